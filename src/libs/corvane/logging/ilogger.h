#pragma once

#include <QFlags>

namespace Application {

// Levels of message logging, used as a set of bit flags.
enum LogLevel : unsigned int {
    TraceLevel = 0x01,
    DebugLevel = 0x02,
    InfoLevel = 0x04,
    WarningLevel = 0x08,
    ErrorLevel = 0x10,
    CriticalLevel = 0x20,
    FatalLevel = 0x40
};
Q_DECLARE_FLAGS(LogLevels, LogLevel)
Q_DECLARE_OPERATORS_FOR_FLAGS(LogLevels)

// A message logger: a switch and a set of levels. Nothing in the system
// derives from it or creates one.
class ILogger
{
public:
    ILogger();
    virtual ~ILogger();

    void setEnabled(bool enabled);
    bool isEnabled() const;
    // On: the levels join the set; off: they leave it.
    void setLogLevelsEnabled(LogLevels levels, bool on);
    // True when the level shares at least one bit with the set.
    bool isLogLevelEnabled(LogLevel level) const;

private:
    LogLevels m_logLevels;
    bool m_enabled = false;
};

} // namespace Application
