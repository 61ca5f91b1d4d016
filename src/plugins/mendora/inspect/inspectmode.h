#pragma once

#include <corvane/capture/capturereceiver.h>
#include <corvane/devices/containsmeter.h>
#include <corvane/shell/imodewidget.h>

#include <memory>

namespace Application {
class ActivityManager;
class MeterManager;
} // namespace Application

namespace Calibrator {

class CalibrationTitle;
class ColorimeterInspectEditor;

namespace Internal {
class InspectModePrivate;
}

// The Inspect page of the calibration workspace: a title naming the
// selected meter over the inspect editor (or "No inspectors available."
// without a meter). A capture measures the meter once for the inspection
// the editor shows at that moment; the reading reaches the editor in the
// main thread, in capture order, tagged with that inspection.
class InspectMode : public Application::IModeWidget,
                    public ContainsMeter,
                    public Application::CaptureReceiver
{
    Q_OBJECT

public:
    InspectMode(Application::IApplication *application, QWidget *parent = nullptr);
    ~InspectMode() override;

    bool canCapture() const override;
    QSharedPointer<Meter::IMeter> meter() const override;
    void meterChanged(bool valid) override;
    void addReading(QSharedPointer<Meter::IReading> reading, short captureHint) override;
    // The capture ended (measured, failed or stopped): the meter's setup is
    // put back as the capture found it.
    void onCaptureCompeted() override;

    ColorimeterInspectEditor *editor() const;
    CalibrationTitle *title() const;
    // 0: the empty page, 1: the editor.
    int currentPage() const;

protected:
    // The page opened again after another mode was shown starts a new job
    // of inspections: its report holds only what is captured from then on.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

public slots:
    void capture() override;
    void meterSetup() override;
    void onSelectedMeterChanged();
    void updateMeter();

private:
    std::unique_ptr<Internal::InspectModePrivate> d;
};

} // namespace Calibrator

namespace Mendora {

// An empty inspect editor of spectroradiometers; nothing shows it.
class SpectroradiometerInspectEditor : public QWidget
{
    Q_OBJECT

public:
    explicit SpectroradiometerInspectEditor(QWidget *parent = nullptr);
};

} // namespace Mendora
