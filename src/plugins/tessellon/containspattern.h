#pragma once

#include <tessellon/ipattern.h>

namespace Tessellon {

// Holds the one pattern a widget shows or edits and tells the widget when
// it changes: patternChanged(false) while the old one is still held,
// patternChanged(true) once a new one is.
class ContainsPattern
{
public:
    ContainsPattern();
    virtual ~ContainsPattern();

    virtual PatternPtr pattern() const;
    virtual void setPattern(PatternPtr const &pattern);
    virtual void patternChanged(bool hasPattern);

private:
    PatternPtr m_pattern;
};

} // namespace Tessellon

#define Tessellon_ContainsPattern_iid "ContainsPattern"
Q_DECLARE_INTERFACE(Tessellon::ContainsPattern, Tessellon_ContainsPattern_iid)
