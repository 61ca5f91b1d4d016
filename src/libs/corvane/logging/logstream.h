#pragma once

namespace Application {

// A stream for log text; it holds nothing yet.
class LogStream
{
public:
    LogStream();
    ~LogStream();
};

} // namespace Application
