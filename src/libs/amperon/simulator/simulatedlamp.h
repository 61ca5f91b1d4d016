#pragma once

#include <qhidapi/qhidapi.h>

#include <QByteArray>
#include <QList>
#include <QQueue>
#include <QStringList>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace AMPERON {

// A simulated OL lamp current source behind the QHidApi backend: it serves
// every report of the device from settable state (flash, setup values, a
// lamp current that ramps to its target), records and checks each output
// report, and misbehaves on demand. Install it with install(); every
// QHidApi made afterwards reaches it. All calls are thread-safe.
class SimulatedLamp : public QHidApiBackend
{
public:
    SimulatedLamp();
    ~SimulatedLamp() override;

    // Makes this device the one QHidApi objects reach; uninstall() undoes it.
    static void install(QSharedPointer<SimulatedLamp> const &lamp);
    static void uninstall();

    // Identity: the USB product identifiers the device answers to.
    void setProductIds(QList<quint16> const &products);
    QList<quint16> openAttempts() const; // products asked for, in order
    void clearOpenAttempts();

    // Flash memory, 256 bytes, big-endian fields.
    QByteArray flash() const;
    void setFlash(QByteArray const &image);
    void setSerialNumber(quint32 serial);
    void setFirmwareVersion(float version);
    void setLevel(int index, float amperes, float kelvin);

    // Setup values by setup-information type.
    void setSetupValue(int type, qint64 value);
    qint64 setupValue(int type) const;

    // Readings the device reports.
    void setMonitorWord(quint16 value);
    void setDisplayValue(quint16 value);
    void setStateBits(uchar bits); // byte 1 of input report 9
    void setDirectScale(bool on);
    // How far the lamp current moves toward its target with each status
    // report, in milliamperes; 0 reaches it at once.
    void setRampStep(int milliamperes);

    uchar controlFlags() const;
    bool isLampOn() const;
    bool isAutoUpdate() const;
    int targetMilliamperes() const;
    int lampCurrentMilliamperes() const;

    // Traffic.
    QList<QByteArray> outputReports() const;
    void clearOutputReports();
    QStringList violations() const; // output reports the device would reject
    int flashByteWrites() const;
    void queueInputReport(QByteArray const &report);

    // Misbehaviour.
    void setSilent(bool silent); // answers nothing, reports nothing
    void setShortReplies(int length); // replies cut to this length; 0: whole
    void setReplyId(int id); // replies carry this id; -1: their own
    void failWrites(int count); // the next count writes return -1
    void dropAfterFlashWrites(int count); // silent after count flash byte writes; -1: never
    void setFeatureReportEmpty(bool empty);
    // Each reply becomes readable this long after the report it answers,
    // as from a slow device; 0: at once.
    void setReplyDelay(int milliseconds);

    uint open(quint16 vendorId, quint16 productId, QString const &serial) override;
    void setNonBlocking(uint handle) override;
    int write(uint handle, QByteArray const &data) override;
    QByteArray read(uint handle, int timeoutMs) override;
    QByteArray getFeatureReport(uint handle, uint reportId) override;
    void close(uint handle) override;

private:
    void check(QByteArray const &report);
    void violation(QString const &text);
    void reply(QByteArray report);
    QByteArray statusReport();
    void stepCurrent();
    static int width(int type);
    bool answering() const;

    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    QList<quint16> m_products { 16 };
    QList<quint16> m_openAttempts;
    uint m_handle = 0;
    uint m_lastHandle = 0;
    std::array<uchar, 256> m_flash {};
    std::array<qint64, 256> m_setup {};
    uchar m_control = 0;
    quint16 m_monitor = 0;
    quint16 m_display = 0;
    uchar m_stateBits = 0;
    bool m_directScale = false;
    int m_current = 0;
    int m_rampStep = 0;
    int m_autoCycle = 0;
    int m_lastAddress = 0;
    // An input report and the moment it becomes readable.
    struct Pending
    {
        QByteArray report;
        std::chrono::steady_clock::time_point readable;
    };
    QQueue<Pending> m_input;
    QList<QByteArray> m_output;
    QStringList m_violations;
    int m_flashWrites = 0;
    bool m_silent = false;
    int m_shortReplies = 0;
    int m_replyId = -1;
    int m_failWrites = 0;
    int m_dropAfter = -1;
    bool m_featureEmpty = false;
    std::chrono::milliseconds m_replyDelay { 0 };
};

} // namespace AMPERON
