#pragma once

#include "temporal.h"

namespace Spectrane {

namespace Internal {
class ResponseTimePrivate;
}

// Holder of a series with response-time queries; the working response-time
// analysis belongs to the response-time editor, so every query answers 0.
class ResponseTime
{
public:
    explicit ResponseTime(Temporal &temporal);
    ResponseTime(ResponseTime const &other);
    ResponseTime &operator=(ResponseTime const &other);
    virtual ~ResponseTime();

    double onTime() const;
    double offTime() const;
    double stepResponseFunction() const;
    double minimum() const;
    double maximum() const;
    double contrast() const;
    void calculateExtremes();

private:
    Internal::ResponseTimePrivate *d;
};

} // namespace Spectrane
