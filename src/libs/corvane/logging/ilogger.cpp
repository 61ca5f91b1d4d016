/*
 * Keeps a switch and a set of level bits that do not affect each other: isLogLevelEnabled() tests
 * the set alone, whatever isEnabled() says.
 */
#include "ilogger.h"

namespace Application {

ILogger::ILogger() = default;

ILogger::~ILogger() = default;

void ILogger::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

bool ILogger::isEnabled() const
{
    return m_enabled;
}

void ILogger::setLogLevelsEnabled(LogLevels levels, bool on)
{
    if (on)
        m_logLevels |= levels;
    else
        m_logLevels &= ~levels;
}

bool ILogger::isLogLevelEnabled(LogLevel level) const
{
    return (m_logLevels & level) != 0;
}

} // namespace Application
