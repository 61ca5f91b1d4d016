#pragma once

#include <amperon/oltimings.h>

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QThread>

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>

class QHidApi;

namespace Lamp {
class ILamp;
}

namespace AMPERON {
class OLLamp;

namespace Internal {

// Setup-information types of the device's setup reports 5 and 6.
enum OL_SetupInfoType : int {
    SetupFirst = 1,
    SetupMonitorUnits = 2,
    SetupLampTimer = 3,
    SetupTargetCurrent = 6,
    SetupLampUnits = 7,
    SetupLifetime = 254
};

// The link to one OL current source over USB HID: speaks its numbered
// reports, keeps what it last reported and its flash image, and polls it on
// its own thread while open. State written by the polling thread is kept
// under a mutex of its own; exchanges with the device run one at a time.
// The locks are the standard ones, so a thread checker sees every hand-over.
class OLLampPrivate : public QThread
{
    Q_OBJECT

public:
    static constexpr quint16 VendorId = 3188;
    static constexpr int FlashSize = 256;
    static constexpr int LastWrittenAddress = 235;

    explicit OLLampPrivate(OLLamp *lamp);
    ~OLLampPrivate() override;

    virtual int maximumUserCalibrations() const;
    virtual int maximumColorTemperatures() const;

    Lamp::ILamp *lamp() const;

    bool open();
    bool close();
    bool isOpen() const;

    void setModel(QByteArray const &model);
    QByteArray model() const;

    // Per-model tables.
    static QList<quint16> productId(QByteArray const &model);
    static double minimumCurrentTarget(QByteArray const &model);
    static double maximumCurrentTarget(QByteArray const &model);
    QStringList unitsLabels(QByteArray const &model) const;
    static QStringList lampUnitsLabels(QByteArray const &model);
    static QStringList ranges(QByteArray const &model);
    static bool isRadiometer(QByteArray const &model);
    static bool supportsDetectorLibrary(QByteArray const &model);
    static bool supportsLampLibrary(QByteArray const &model);
    static bool supportsColorTemperature(QByteArray const &model);

    // Commands; each sends one output report and returns its exchange's result.
    bool setLampTarget(double amperes);
    bool setLampOn(bool on);
    bool setAutoRange(bool on);
    bool setAutoUpdate(bool on);
    bool setRangeUnits(uchar range);
    bool setMonitorUnits(uchar units);
    bool setLampUnits(uchar units);

    bool isLampOn() const;
    bool isAutoRange() const;
    bool isAutoUpdate() const;
    int rangeUnits() const;
    int monitorUnits() const;
    int lampUnits() const;
    bool statusBit(int bit) const;
    quint32 statusWord() const;
    qint64 setupValue(int type) const;
    quint16 displayValue() const;
    quint16 monitorWord() const;
    quint16 lampCurrentWord() const;
    quint16 lampVoltageWord() const;
    uchar controlFlags() const;

    double monitorValue() const;
    double lampReading(int index) const;

    // Flash image.
    quint32 serialNumber() const;
    double firmwareVersion() const;
    float userCalibrationFactor(int index) const;
    void setUserCalibrationFactor(int index, float factor);
    QString userCalibrationName(int index) const;
    void setUserCalibrationName(int index, QString const &name);
    float colorTemperatureAmperes(int index) const;
    float colorTemperatureKelvin(int index) const;
    void setColorTemperatureAmperes(int index, float amperes);
    void setColorTemperatureKelvin(int index, float kelvin);
    bool readFlash();
    bool readFlashPage(quint16 page);
    // The four pages read again: the image takes what the lamp holds now
    // (another program or a calibration may have written it since it was
    // read), as every write starts from.
    bool readFlashAfresh();
    // Writes the image into the lamp, only while the lamp still holds what
    // this link last read or wrote of it; otherwise nothing is written,
    // flashChanged() says so, and the image stays as it is until read
    // afresh.
    bool writeFlash();
    bool flashChanged() const { return m_flashChanged.load(); }
    QByteArray saveState() const;
    bool restoreState(QByteArray const &data);

    // The factor encoding of the flash: mantissa times ten to the exponent.
    static bool encodeFactor(float factor, float *mantissa, qint16 *exponent);
    // Bytes a setup value of the type takes on the wire; 0 for no value.
    static int setupWidth(int type);

    void setTimings(OLTimings const &timings);
    OLTimings timings() const;

signals:
    void reportReceived(uchar id);

public slots:
    void handleReadyRead(QByteArray report);

protected:
    void run() override;

private:
    bool sendData(uchar id, QByteArray report, bool pause, int timeoutMs);
    bool sendControl();
    bool sendSetupQuery(uchar type);
    bool sendSetupSet(uchar type);
    void pausePoller();
    void resumePoller();
    void stopThread();
    void resetState();
    void decodeStatus(QByteArray const &report, bool *reading, bool *status);
    float readReal(int offset) const;
    // One page of the flash as the lamp holds it now; empty when it did not
    // hand it out.
    QByteArray fetchFlashPage(quint16 page);
    // Whether the lamp's flash, read now, differs from what this link last
    // read or wrote where a write reaches.
    bool lampChangedFlash();
    void writeReal(int offset, float value);

    OLLamp *m_lamp;
    std::atomic<QHidApi *> m_hid { nullptr };
    std::atomic<uint> m_handle { 0 };
    std::atomic<bool> m_open { false };
    std::atomic<bool> m_stop { false };
    // Cleared by the polling thread as its last act: reading it after the
    // thread ended hands everything the thread did over to the reader.
    std::atomic<bool> m_polling { false };
    bool m_pause = false;
    // Set while the lamp is closed: the polling thread sleeps.
    bool m_closed = true;

    // Guards the pause flag and the polling read.
    std::mutex m_pollMutex;
    std::condition_variable m_pauseCondition;
    // One exchange, or one sequence of them, at a time.
    mutable std::recursive_mutex m_exchangeMutex;
    // Guards everything the device reports, the flash image and the model.
    mutable std::mutex m_stateMutex;

    QByteArray m_model;
    std::array<uchar, 4> m_control { { 1, 0, 0, 0 } };
    std::array<qint64, 256> m_setup {};
    quint32 m_status = 0;
    quint16 m_display = 0;
    quint16 m_monitor = 0;
    quint16 m_lampCurrent = 0;
    quint16 m_lampVoltage = 0;
    std::array<uchar, FlashSize> m_flash {};
    // The flash as the lamp held it when this link last read or wrote it;
    // empty before the first read.
    QByteArray m_flashAsExchanged;
    std::atomic<bool> m_flashChanged { false };
    OLTimings m_timings;
};

} // namespace Internal
} // namespace AMPERON
