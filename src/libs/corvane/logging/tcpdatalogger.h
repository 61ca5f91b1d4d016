#pragma once

#include <corvane/logging/fielddataloggerbase.h>

#include <QHostAddress>
#include <QLatin1Char>

namespace Application {

// The logger kind registered as "TcpDataLogger". It keeps a server address,
// a port and a delimiter and takes part in field logging, but opens no
// connection and sends nothing: its rows end in the interface's empty
// operations. Only its switch is saved.
class TcpDataLogger : public FieldDataLoggerBase
{
    Q_OBJECT

public:
    TcpDataLogger();
    ~TcpDataLogger() override;

    // Emits changed() once when either value changed.
    void setServer(unsigned short port, QHostAddress const &address);
    void setServerPort(unsigned short port);
    unsigned short serverPort() const;
    void setServerAddress(QHostAddress const &address);
    QHostAddress serverAddress() const;
    void setDelimiter(QLatin1Char const &delimiter);
    QLatin1Char delimiter() const;

    QByteArray saveState() const override;
    // False, nothing changed, for empty or damaged bytes.
    bool restoreState(QByteArray const &state) override;

private:
    QHostAddress m_serverAddress;
    unsigned short m_serverPort = 0;
    QLatin1Char m_delimiter = QLatin1Char(',');
};

} // namespace Application
