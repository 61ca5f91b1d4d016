#pragma once

#include "colorimetersetuppage.h"

#include <QStringList>

#include <memory>

namespace Sondrel {

class Ui_KV550Setup;
class KV550SetupPrivate;

// The setup page of the KV-550, KV-580, KV-610 and KV-650: name, aperture,
// accessory and filters, synchronisation, speed, exposure, averaging, match
// correction, sensor heater and meter emulation. It works as the KV-410
// page does; a change of the sensor heater is stored in the instrument at
// once, and only the heater.
class KV550Setup : public ColorimeterSetupPage
{
    Q_OBJECT

public:
    explicit KV550Setup(QWidget *parent = nullptr);
    ~KV550Setup() override;

public slots:
    void apertureChanged(int index);
    void exposureModeToggled(bool checked);
    void sensorHeaterModeChanged(int id);
    void sensitivityModeChanged(int id);
    void correctionFactorModeChanged(int id);
    void speedChanged(int index);
    void meterEmulationChanged(int index);

protected:
    void readValues(Colorimeter::IColorimeter &meter) override;
    void restoreValues(Colorimeter::IColorimeter &meter) override;
    void showSetup(Colorimeter::IColorimeter &meter) override;
    void updateUserCorrection(int accessory) override;
    // "measurement." for one, else "measurements.".
    void showAverageUnits(short average) override;

private:
    // The sync modes the meter's firmware offers with the edited one, the
    // exposure with its range, the sensor heater where the meter has one,
    // and the meter emulations where it offers them.
    void showSyncModes(Colorimeter::IColorimeter &meter);
    void showExposure(Colorimeter::IColorimeter &meter);
    void showSensorHeater(Colorimeter::IColorimeter &meter);
    void showMeterEmulation(Colorimeter::IColorimeter &meter);
    Ui_KV550Setup *ui;
    std::unique_ptr<KV550SetupPrivate> d;
};

} // namespace Sondrel
