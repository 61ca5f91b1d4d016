#pragma once

#include <QByteArray>
#include <QObject>
#include <QSharedPointer>
#include <QString>

// The device side behind QHidApi. The default one reaches USB HID devices
// through hidapi (hidraw); tests and simulations install their own with
// QHidApi::setBackend(). Calls may come from several threads at once.
class QHidApiBackend
{
public:
    virtual ~QHidApiBackend();

    // A handle above 0 for the first device with these identifiers, 0 when
    // there is none. An empty serial matches any device.
    virtual uint open(quint16 vendorId, quint16 productId, QString const &serial) = 0;
    virtual void setNonBlocking(uint handle) = 0;
    // data[0] is the report id. Bytes written, or -1 on error.
    virtual int write(uint handle, QByteArray const &data) = 0;
    // The next input report with its id in byte 0; empty after the time-out.
    virtual QByteArray read(uint handle, int timeoutMs) = 0;
    // The feature report as the device gives it: the report id, then its data.
    virtual QByteArray getFeatureReport(uint handle, uint reportId) = 0;
    virtual void close(uint handle) = 0;
};

// A thin Qt wrapper over hidapi: open by vendor and product identifier,
// non-blocking mode, read, write, feature reports, close.
class QHidApi : public QObject
{
    Q_OBJECT

public:
    explicit QHidApi(QObject *parent = nullptr);
    ~QHidApi() override;

    uint open(quint16 vendorId, quint16 productId, QString const &serial = QString());
    void setNonBlocking(uint handle);
    int write(uint handle, QByteArray const &data);
    QByteArray read(uint handle, int timeoutMs);
    // The data of a feature report without its leading report id byte, so
    // byte 0 of the result is the first data byte; empty on failure.
    QByteArray featureReport(uint handle, uint reportId);
    void close(uint handle);

    // The backend that QHidApi objects made from now on use; null brings
    // back the hidapi one. Objects made earlier keep theirs.
    static void setBackend(QSharedPointer<QHidApiBackend> const &backend);
    static QSharedPointer<QHidApiBackend> backend();

private:
    QSharedPointer<QHidApiBackend> m_backend;
};
