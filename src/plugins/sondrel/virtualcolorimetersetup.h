#pragma once

#include <corvane/metersetupwidget.h>

namespace Colorimeter {
class VirtualColorimeter;
}

namespace Sondrel {

class Ui_VirtualColorimeterSetup;

// The setup page of the simulated meter: what it measures (photometer,
// tristimulus, spectral or temporal readings), the spectrum model and its
// colour temperature, the normalised Y level and the flicker waveform. Every
// edit reaches the meter at once; there is nothing to apply.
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

    Ui_VirtualColorimeterSetup *ui;
    // The held meter as the simulated meter, null for any other; it is only
    // valid while the meter is held.
    Colorimeter::VirtualColorimeter *m_meter = nullptr;
};

} // namespace Sondrel
