/*
 * Holds one pattern and announces its replacement: patternChanged(false) runs while the old one is
 * still set, patternChanged(true) once the new one is, and neither for null.
 */
#include "containspattern.h"

namespace Tessellon {

ContainsPattern::ContainsPattern() = default;

ContainsPattern::~ContainsPattern() = default;

PatternPtr ContainsPattern::pattern() const
{
    return m_pattern;
}

void ContainsPattern::setPattern(PatternPtr const &pattern)
{
    if (pattern == m_pattern)
        return;
    if (m_pattern)
        patternChanged(false);
    m_pattern = pattern;
    if (m_pattern)
        patternChanged(true);
}

void ContainsPattern::patternChanged(bool) { }

} // namespace Tessellon
