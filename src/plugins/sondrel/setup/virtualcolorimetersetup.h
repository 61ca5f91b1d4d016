#pragma once

#include <colorimeter/virtualcolorimeter.h>
#include <corvane/devices/metersetupwidget.h>

namespace Sondrel {

class Ui_VirtualColorimeterSetup;

// The setup page of the simulated meter: what it measures (photometer,
// tristimulus, spectral or temporal readings), the spectrum model and its
// colour temperature, the normalised Y level and the flicker waveform. Every
// edit reaches the meter at once; there is nothing to apply. reset() (the
// dialog's Cancel) puts back what the meter held when the page took it up,
// so that nothing typed and cancelled is used by the next capture.
class VirtualColorimeterSetup : public Application::MeterSetupWidget
{
    Q_OBJECT

public:
    explicit VirtualColorimeterSetup(QWidget *parent = nullptr);
    ~VirtualColorimeterSetup() override;

    bool apply() override;
    bool reset() override;
    void meterChanged(bool attached) override;

private slots:
    void meterUpdate();
    void cctChanged(double value);
    void modeClicked(int id);
    void photometricTypeChanged(int index);
    void temporalSimulationTypeChanged(int index);
    void spectralSimulationTypeChanged(int id);
    void normalYLevelChanged(double value);
    void normalizeYClicked(bool checked);

private:
    void updateMode(int mode);
    // What the meter simulates, as the page shows it.
    void showSimulation(Colorimeter::VirtualColorimeter &meter);

    // The meter's settings as the page found them.
    struct Settings
    {
        Colorimeter::VirtualColorimeter::Mode mode;
        double cct;
        Spectrane::PhotometricType photometric;
        Spectrane::TemporalSimulationType temporal;
        Colorimeter::SpectralSimulationType spectral;
        bool normalizeY;
        double normalYLevel;
    };

    Ui_VirtualColorimeterSetup *ui;
    Settings m_found {};
    bool m_hasFound = false;
    // The held meter as the simulated meter, null for any other; it is only
    // valid while the meter is held.
    Colorimeter::VirtualColorimeter *m_meter = nullptr;
};

} // namespace Sondrel
