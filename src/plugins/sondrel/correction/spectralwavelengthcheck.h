#pragma once

#include <corvane/devices/containsmeter.h>

#include <meter/imeter.h>
#include <meter/meterstatus.h>
#include <spectrane/spectra/emissionlines.h>

#include <QSharedPointer>
#include <QWidget>

namespace Application {
class IApplication;
class DeviceJobs;
} // namespace Application

namespace Colorimeter {
class IColorimeter;
}

namespace Spectrane {
class Spectrum;
}

namespace Sondrel {

class Ui_SpectralWavelengthCheck;

// The "Wavelength Check" page of the correction pane: one measurement of a
// mercury or helium lamp, the centroid of the lamp's line in the measured
// spectrum against its known wavelength, and a verdict. It changes nothing
// in the meter.
class SpectralWavelengthCheck : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    using LampType = Spectrane::EmissionLamp;

    explicit SpectralWavelengthCheck(QWidget *parent = nullptr);
    ~SpectralWavelengthCheck() override;

    // The application whose closing a running capture holds back.
    void setApplication(Application::IApplication *app) { application = app; }

    virtual void meterChanged(bool hasMeter) override;

    void setReferenceWavelength(LampType lamp);
    double referenceWavelength(LampType lamp) const;
    void resetResult();
    void calculateCentroid(QSharedPointer<Spectrane::Spectrum> spectrum, bool showDeviation);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void meterModified();
    void updateMeter();
    void lampIndexChanged(int index);
    void captureSpectrum();

private:
    // What a capture brought back from the meter.
    struct Captured
    {
        bool measured = false;
        Meter::IReadingPtr reading;
        Meter::MeterStatus status;
    };
    void showCapture(QSharedPointer<Meter::IMeter> const &held, Captured const &captured,
                     bool showDeviation);

    Ui_SpectralWavelengthCheck *form;
    Application::IApplication *application = nullptr;
    // The captures, off the window's thread.
    Application::DeviceJobs *jobs;
    Colorimeter::IColorimeter *colorimeter = nullptr;
    LampType lampType = Spectrane::Mercury;
};

} // namespace Sondrel
