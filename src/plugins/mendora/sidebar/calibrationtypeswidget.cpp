/*
 * Passes the meter registry's current selection on to setMeter, once while the panel is built and
 * again on each selectedMeterChanged signal. The registry comes from the application object; when
 * either is null the panel still builds, makes no connection and is given an empty meter pointer.
 */
#include "calibrationtypeswidget.h"

#include <corvane/devices/metermanager.h>
#include <corvane/shell/iapplication.h>

#include <QVBoxLayout>

namespace Calibrator {

namespace Internal {

class CalibrationTypesWidgetPrivate
{
public:
    Application::MeterManager *meterManager = nullptr;
    Application::IApplication *application = nullptr;
    QVBoxLayout *layout = nullptr;
};

} // namespace Internal

CalibrationTypesWidget::CalibrationTypesWidget(Application::IApplication *application,
                                               QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("CALIBRATIONS"), 24, false)
    , d(new Internal::CalibrationTypesWidgetPrivate)
{
    d->application = application;
    d->meterManager = application ? application->meterManager() : nullptr;
    d->layout = new QVBoxLayout;
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->layout->addWidget(new QWidget(this));
    setWidgetLayout(d->layout);
    if (d->meterManager)
        connect(d->meterManager, &Application::MeterManager::selectedMeterChanged, this,
                &CalibrationTypesWidget::onSelectedMeterChanged);
    // The signal reports later changes, so a meter selected before this panel existed has to be
    // fetched by hand. This must follow the assignment of d->meterManager, which the slot reads.
    onSelectedMeterChanged();
}

CalibrationTypesWidget::~CalibrationTypesWidget() = default;

// Nothing in the panel depends on the meter's state yet.
void CalibrationTypesWidget::meterChanged(bool) { }

void CalibrationTypesWidget::onSelectedMeterChanged()
{
    setMeter(d->meterManager ? d->meterManager->selectedMeter() : Meter::MeterPtr());
}

} // namespace Calibrator

namespace Sondrel {

CalibrationToolsWidget::CalibrationToolsWidget(QWidget *parent)
    : QWidget(parent)
{ }

} // namespace Sondrel
