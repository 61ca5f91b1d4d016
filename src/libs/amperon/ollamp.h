#pragma once

#include <amperon/olcalibration.h>
#include <amperon/oltimings.h>

#include <lamp/ilamp.h>

namespace AMPERON {

namespace Internal {
class OLLampPrivate;
}

// The driver of OL programmable lamp current sources (OL-400C, OL-400CS)
// over USB HID. Answers come from the state the device last reported and
// from its flash image; readingChanged() and statusChanged() may arrive
// from the polling thread.
class OLLamp : public Lamp::ILamp, public OLCalibration
{
    Q_OBJECT
    Q_INTERFACES(Lamp::ILamp AMPERON::OLCalibration)

public:
    OLLamp();
    explicit OLLamp(QByteArray const &model);
    ~OLLamp() override;

    static QList<QByteArray> supportedModels();

    // The pacing that lamps made from now on start with.
    static void setDefaultTimings(OLTimings const &timings);
    static OLTimings defaultTimings();
    void setTimings(OLTimings const &timings);
    OLTimings timings() const;

    QByteArray serialNumber() const override;
    QByteArray model() const override;
    QString version() const override;
    void setModel(QByteArray const &model) override;
    QByteArray saveState() const override;
    // Writes the image into the lamp only while the lamp still holds what
    // this driver last read or wrote of it (changedImage() says why not).
    bool restoreState(QByteArray const &state) override;
    // The flash read afresh from the lamp: what the page shows and every
    // write starts from (another program or a calibration may have written
    // the lamp since it was read). Off the window's thread.
    bool readAfresh();
    // "the lamp's memory" when the last write was refused as the lamp held
    // other values than those read; empty otherwise.
    QString changedImage() const;
    QList<QByteArray> availableModels() const override;
    bool isOpen() const override;
    bool open() override;
    bool close() override;
    double minimumTargetCurrent() const override;
    double maximumTargetCurrent() const override;
    double targetCurrent() const override;
    bool setTargetCurrent(double amperes, bool wait) override;
    double colorTemperature() const override;
    double lampVoltage() const override;
    double lampCurrent() const override;
    double lampReading(int index) const override;
    double displayReading() const override;
    bool isApertureEnabled() const override;
    bool isApertureSeeking() const override;
    bool isApertureAtMinimum() const override;
    bool isApertureAtMaximum() const override;
    void setAutoRange(bool on) const override;
    bool isAutoRange() const override;
    void autoUpdate(bool on) override;
    bool isAutoUpdate() const override;
    bool isDisplayOff() const override;
    QStringList unitsLabels() const override;
    int units() const override;
    void setUnits(int units) const override;
    bool isLampOn() const override;
    void setLampStatus(bool on) override;
    bool isLampStable() const override;
    bool isLampRamping() const override;
    bool isShutterOpen() const override;
    QStringList rangeLabels() const override;
    int range() const override;
    void setRange(int range) const override;
    qint64 lifetimeElapsedTime() const override;

    QStringList lampUnitsLabels() const;
    int lampUnits() const;
    void setLampUnits(int units) const;
    quint64 lampTimer() const;
    void setLampTimer(quint64 seconds);
    bool isCalibrationSupported() const override;
    double userCalibrationFactor(int index) const;
    void setUserCalibrationFactor(int index, double factor);
    double colorTemperatureAmperes(int index) const;
    double colorTemperatureKelvin(int index) const;
    void setColorTemperatureAmperes(int index, double amperes);
    void setColorTemperatureKelvin(int index, double kelvin);
    int maximumColorTemperatures() const;
    QList<QSharedPointer<Lamp::ICalibrationProcess>> calibrationProcessList() const override;
    QSharedPointer<Lamp::ICalibrationProcess> calibrationProcess(int key) const override;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

    // The device link, for the library's tests and tools.
    Internal::OLLampPrivate *link() const;

private:
    Internal::OLLampPrivate *d;
};

} // namespace AMPERON
