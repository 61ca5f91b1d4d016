#pragma once

#include "colorimetersetuppage.h"

#include <QStringList>

#include <memory>

namespace Sondrel {

class Ui_KV420Setup;
class KV420SetupPrivate;

// The setup page of the two-sensor meters (KV-420, KV-520): the main
// sensor's range, synchronisation, multiplier and match correction on the
// photometer page, the second sensor's range, the sampling rate (in
// kilohertz) and the flicker search on the temporal page, switched by the
// measuring mode. It works as the KV-410 page does.
class KV420Setup : public ColorimeterSetupPage
{
    Q_OBJECT

public:
    explicit KV420Setup(QWidget *parent = nullptr);
    ~KV420Setup() override;

public slots:
    void rangeMode0Toggled(bool checked);
    void rangeMode1Toggled(bool checked);
    void range0Changed(int index);
    void range1Changed(int index);
    void samplingRateChanged(double kilohertz);
    void maxFrequencyFlickerSearchChanged(double frequency);
    void colorimeterModeChanged(int id);
    void correctionFactorModeChanged(int id);
    void selectAccessory();
    void temporalFilterModeToggled(bool checked);

protected:
    void readValues(Colorimeter::IColorimeter &meter) override;
    void restoreValues(Colorimeter::IColorimeter &meter) override;
    void showSetup(Colorimeter::IColorimeter &meter) override;
    void updateUserCorrection(int accessory) override;
    // The translated words of the list: the mode is the item's data.
    int syncModeOf(QString const &text) const override;

private:
    void showModePage(int mode);

    Ui_KV420Setup *ui;
    std::unique_ptr<KV420SetupPrivate> d;
};

} // namespace Sondrel
