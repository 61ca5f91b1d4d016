#pragma once

#include "colorimetersetuppage.h"

#include <QStringList>

#include <memory>

namespace Sondrel {

class Ui_KV410Setup;
class KV410SetupPrivate;

// The setup page of the single-sensor colorimeters (KV-410, KV-430,
// KV-510): name, measuring mode, accessory and filters, synchronisation,
// range and exposure, exposure multiplier, user calibration and the
// temporal sampling. Every edit goes to the meter object at once; the page
// keeps what it read from the meter, reports whether the edits differ from
// it, stores the setup in the instrument on apply() and writes the values
// read back on reset().
class KV410Setup : public ColorimeterSetupPage
{
    Q_OBJECT

public:
    explicit KV410Setup(QWidget *parent = nullptr);
    ~KV410Setup() override;

public slots:
    void rangeModeToggled(bool checked);
    void rangeChanged(int index);
    void maxAutoExposureTimeChanged(double milliseconds);
    void matrixCorrectionToggled(bool checked);
    void matrixCorrectionChanged(int index);
    void samplingRateChanged(double rate);
    void maxFrequencyFlickerSearchChanged(double frequency);
    void colorimeterModeChanged(int id);
    void correctionFactorModeChanged(int id);
    void selectAccessory();

protected:
    void readValues(Colorimeter::IColorimeter &meter) override;
    void restoreValues(Colorimeter::IColorimeter &meter) override;
    void showSetup(Colorimeter::IColorimeter &meter) override;
    void updateUserCorrection(int accessory) override;

private:
    void updateExposure();
    // The sync modes the meter offers with the edited one, the ranges, and
    // the flicker and response-time settings.
    void showSync(Colorimeter::IColorimeter &meter);
    void showRanges(Colorimeter::IColorimeter &meter);
    void showTemporalSettings(Colorimeter::IColorimeter &meter);
    // The accessory's matrix corrections, the meter's current one chosen;
    // answers how many there are.
    short fillMatrixCorrections(Colorimeter::IColorimeter &meter, short index);
    // The correction lists and mode buttons as the edited modes allow them.
    void showCorrectionMode(short matrices, short matches);

    Ui_KV410Setup *ui;
    std::unique_ptr<KV410SetupPrivate> d;
};

} // namespace Sondrel
