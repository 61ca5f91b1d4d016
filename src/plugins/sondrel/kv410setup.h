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
    void accessoryChanged(int index);
    void syncChanged(QString const &text);
    void syncFrequencyChanged(double frequency);
    void rangeModeToggled(bool checked);
    void rangeChanged(int index);
    void exposureTimeChanged(double milliseconds);
    void maxAutoExposureTimeChanged(double milliseconds);
    void matrixCorrectionToggled(bool checked);
    void matrixCorrectionChanged(int index);
    void matchCorrectionChanged(int index);
    void averageChanged(int average);
    void samplingRateChanged(double rate);
    void maxFrequencyFlickerSearchChanged(double searchFreauency);
    void colorimeterModeChanged(int id);
    void correctionFactorModeChanged(int id);
    void selectAccessory();
    void displaySetup() override;

protected:
    void readValues(Colorimeter::IColorimeter &meter) override;
    void restoreValues(Colorimeter::IColorimeter *meter) override;
    bool valuesChanged() const override;

private:
    void updateExposure();
    void updateUserCorrection(int accessory);

    Ui_KV410Setup *ui;
    std::unique_ptr<KV410SetupPrivate> d;
};

} // namespace Sondrel
