/*
 * Keeps a server address, port and delimiter for the logger and tells listeners when one of them
 * changes. Each setter compares first and calls emitChanged() after storing, so a listener that
 * reads the getters sees the new values. The saved state holds just the switch, so the server has
 * to be set again after a restore.
 */
#include "tcpdatalogger.h"

#include <corvane/serialization/statemap.h>

namespace Application {

namespace {

QString const tcpDataLoggerIsEnabledKey = QStringLiteral("IsEnabled");

} // namespace

TcpDataLogger::TcpDataLogger() = default;

TcpDataLogger::~TcpDataLogger() = default;

void TcpDataLogger::setServer(unsigned short port, QHostAddress const &address)
{
    if (m_serverPort == port && m_serverAddress == address)
        return;
    m_serverPort = port;
    m_serverAddress = address;
    emitChanged();
}

void TcpDataLogger::setServerPort(unsigned short port)
{
    if (m_serverPort == port)
        return;
    m_serverPort = port;
    emitChanged();
}

unsigned short TcpDataLogger::serverPort() const
{
    return m_serverPort;
}

void TcpDataLogger::setServerAddress(QHostAddress const &address)
{
    if (m_serverAddress == address)
        return;
    m_serverAddress = address;
    emitChanged();
}

QHostAddress TcpDataLogger::serverAddress() const
{
    return m_serverAddress;
}

void TcpDataLogger::setDelimiter(QLatin1Char const &delimiter)
{
    if (m_delimiter.toLatin1() == delimiter.toLatin1())
        return;
    m_delimiter = delimiter;
    emitChanged();
}

QLatin1Char TcpDataLogger::delimiter() const
{
    return m_delimiter;
}

QByteArray TcpDataLogger::saveState() const
{
    QMap<QString, QVariant> state;
    state.insert(tcpDataLoggerIsEnabledKey, shortVariant(isEnabled()));
    return writeManagerStateMap(state);
}

// The map is read completely before the switch is touched, so a failed read leaves the logger as
// it was. A map without the key still counts as success and keeps the current switch.
bool TcpDataLogger::restoreState(QByteArray const &bytes)
{
    QMap<QString, QVariant> state;
    if (!readManagerStateMap(bytes, state))
        return false;
    auto const flag = state.constFind(tcpDataLoggerIsEnabledKey);
    if (flag != state.constEnd())
        setEnabled(toShort(flag.value()) != 0);
    return true;
}

} // namespace Application
