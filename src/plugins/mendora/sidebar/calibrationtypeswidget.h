#pragma once

#include <corvane/devices/containsmeter.h>
#include <utils/widgets/toolbarwidget.h>

#include <memory>

namespace Application {
class IApplication;
}

namespace Calibrator {

namespace Internal {
class CalibrationTypesWidgetPrivate;
}

// The "CALIBRATIONS" panel: it follows the meter registry's selected meter;
// its content is a placeholder.
class CalibrationTypesWidget : public Utils::ToolBarWidget, public ContainsMeter
{
    Q_OBJECT

public:
    explicit CalibrationTypesWidget(Application::IApplication *application,
                                    QWidget *parent = nullptr);
    ~CalibrationTypesWidget() override;

    void meterChanged(bool valid) override;

public slots:
    void onSelectedMeterChanged();

private:
    std::unique_ptr<Internal::CalibrationTypesWidgetPrivate> d;
};

} // namespace Calibrator

namespace Sondrel {

// A page kept for the meter utility's calibration tools; it adds nothing.
class CalibrationToolsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CalibrationToolsWidget(QWidget *parent = nullptr);
};

} // namespace Sondrel
