/*
 * Switches one stacked area between the status panel and at most one process editor. The panel's
 * calibrate and verify signals carry a process type to launchEditor(), which creates the editor,
 * fills it and brings it to the front; the editor's done signal leads to onExitCalibration(),
 * which puts the panel back. Meter and storage folder changes are passed on to both the panel and
 * the open editor. The openEditor pointer is the shared state: capturing, closing, pending work
 * and launching all depend on it.
 */
#include "calibratemode.h"

#include "calibrationstatus.h"
#include "icalibrationprocessstatus.h"

#include <mendora/base/calibrationapplication.h>
#include <mendora/base/calibrationcaptureactivity.h>
#include <mendora/base/calibrationeditortypes.h>
#include <mendora/base/icalibrationeditor.h>
#include <mendora/base/storagefolder.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/libraries/lightsourcemanager.h>
#include <corvane/shell/iapplication.h>
#include <meter/icalibrationprocess.h>

#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace Calibrator {

namespace Internal {

// The managers stay null when the mode is built without an application, so code that uses them
// checks first.
class CalibrateModePrivate
{
public:
    Application::IApplication *application = nullptr;
    Application::MeterManager *meterManager = nullptr;
    Application::LightSourceManager *lightSourceManager = nullptr;
    Application::ActivityManager *activityManager = nullptr;
    CalibrationStatus *statusPanel = nullptr;
    QStackedLayout *stack = nullptr;
    QVBoxLayout *layout = nullptr;
    // Non-null means an editor is open. A QPointer clears itself if the editor is destroyed by
    // other means, so the mode does not stay locked by a dead editor.
    QPointer<ICalibrationEditor> openEditor;
};

} // namespace Internal

CalibrateMode::CalibrateMode(Application::IApplication *application, QWidget *parent)
    : Application::IModeWidget(application, parent)
    , d(new Internal::CalibrateModePrivate)
{
    setNumber(0);
    d->application = application;
    if (application) {
        d->meterManager = application->meterManager();
        d->activityManager = application->activityManager();
        d->lightSourceManager = application->lightSourceManager();
    }
    d->statusPanel = new CalibrationStatus(this);
    if (application)
        d->statusPanel->setStorageLocation(
            application->namedPath(CalibrationApplication::storageName()));
    d->stack = new QStackedLayout;
    d->stack->setContentsMargins(0, 0, 0, 0);
    d->stack->setSpacing(0);
    d->stack->addWidget(d->statusPanel);
    d->layout = new QVBoxLayout(this);
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->layout->setSpacing(0);
    d->layout->addLayout(d->stack);

    connect(d->statusPanel, &CalibrationStatus::calibrate, this, &CalibrateMode::launchCalibration);
    connect(d->statusPanel, &CalibrationStatus::verify, this, &CalibrateMode::launchVerification);
    connect(d->statusPanel, &CalibrationStatus::completeCalibration, this,
            &CalibrateMode::launchCompleteCalibration);
    if (d->meterManager)
        connect(d->meterManager, &Application::MeterManager::selectedMeterChanged, this,
                &CalibrateMode::onSelectedMeterChanged);
    if (application)
        connect(application, &Application::IApplication::namedPathChanged, this,
                &CalibrateMode::onNamedPathChanged);
    // The signal only reports later changes, so a meter that is already selected is fetched here.
    // This has to come after the panel is created, because meterChanged() uses it.
    onSelectedMeterChanged();
}

CalibrateMode::~CalibrateMode() = default;

bool CalibrateMode::canCapture() const
{
    // A finish works with the steps and the meter until it has ended.
    return d->openEditor && !d->openEditor->isFinishing() && d->openEditor->canCapture();
}

bool CalibrateMode::canClose() const
{
    return !d->openEditor;
}

// Finds the editor's name by matching its identifier with the process type of each row; without a
// match the general name stays. An open editor for the dark row gives "Dark Calibration is open in
// the Calibrate mode." A running finish is tested first, as the editor is open then too.
QString CalibrateMode::pendingWork() const
{
    ICalibrationEditor const *editor = d->openEditor;
    if (!editor)
        return QString();
    QString name = tr("A calibration");
    for (ICalibrationProcessStatus const *row : d->statusPanel->rows())
        if (row->process() && row->process()->type() == editor->identifier())
            name = row->processTitle();
    if (editor->isFinishing())
        return tr("%1 is writing into the meter.").arg(name);
    return tr("%1 is open in the Calibrate mode.").arg(name);
}

CalibrationStatus *CalibrateMode::statusPanel() const
{
    return d->statusPanel;
}

ICalibrationEditor *CalibrateMode::openEditor() const
{
    return d->openEditor;
}

// Does nothing unless the open editor accepts a capture and a meter is selected. The activity is
// given the editor by reference, which is why onExitCalibration() defers the deletion.
void CalibrateMode::capture()
{
    if (!d->meterManager || !canCapture())
        return;
    QSharedPointer<Meter::IMeter> const selected = d->meterManager->selectedMeter();
    if (!selected || !d->activityManager)
        return;
    d->activityManager->addActivity(new CalibrationCaptureActivity(selected, *d->openEditor));
}

void CalibrateMode::meterSetup() { }

void CalibrateMode::launchCompleteCalibration() { }

void CalibrateMode::launchCalibration(int id)
{
    launchEditor(id, Colorimeter::CalibrateMode);
}

void CalibrateMode::launchVerification(int id)
{
    launchEditor(id, Colorimeter::VerifyMode);
}

// Shared by calibration and verification, which differ only in the mode. A type outside the dark
// to absolute range, an editor already open or a type without an editor ends the call with the
// panel still in front.
void CalibrateMode::launchEditor(int type, Colorimeter::CalibrationMode mode)
{
    auto const process = Colorimeter::CalibrationType(type);
    if (process < Colorimeter::DarkCalibration || process > Colorimeter::AbsoluteCalibration
        || d->openEditor)
        return;
    ICalibrationEditor *editor
        = CalibrationEditorTypes::createEditor(process, d->application, this);
    if (!editor)
        return;
    editor->setMode(mode);
    d->stack->addWidget(editor);
    d->stack->setCurrentWidget(editor);
    editor->setStorageLocation(
        d->application ? d->application->namedPath(CalibrationApplication::storageName())
                       : QString());
    // The qualified name calls ContainsMeter's own setMeter(), even if the editor overrides it.
    // Later meter changes reach the editor through meterChanged().
    editor->ContainsMeter::setMeter(meter());
    if (editor->supportsLightSource() && d->lightSourceManager)
        editor->ContainsLampData::setLampData(d->lightSourceManager->selectedLampData());
    d->openEditor = editor;
    connect(editor, &ICalibrationEditor::done, this, &CalibrateMode::onExitCalibration);
}

// Closes whichever editor openEditor points to, without looking at the sender.
void CalibrateMode::onExitCalibration()
{
    ICalibrationEditor *editor = d->openEditor;
    if (!editor)
        return;
    // Taking a widget out of the layout neither hides nor deletes it; it stays a child of the
    // mode, hence the explicit hide().
    d->stack->removeWidget(editor);
    editor->hide();
    d->stack->setCurrentWidget(d->statusPanel);
    // The old editor lives on until deleteLater() takes effect. A late done from it would
    // otherwise close an editor opened in the meantime.
    disconnect(editor, &ICalibrationEditor::done, this, &CalibrateMode::onExitCalibration);
    d->openEditor = nullptr;
    // A capture activity may still hold the editor until it has finished.
    editor->deleteLater();
}

void CalibrateMode::onSelectedMeterChanged()
{
    ContainsMeter::setMeter(d->meterManager ? d->meterManager->selectedMeter()
                                            : QSharedPointer<Meter::IMeter>());
}

void CalibrateMode::meterChanged(bool valid)
{
    // When valid is false, meter() can still return the meter being let go, so null is passed on
    // instead.
    QSharedPointer<Meter::IMeter> const current = valid ? meter() : QSharedPointer<Meter::IMeter>();
    d->statusPanel->setMeter(current);
    if (d->openEditor)
        d->openEditor->ContainsMeter::setMeter(current);
}

// The open calibration follows the folder as the path bar does: its Finish
// writes where the bar says, never into the folder it was opened with.
void CalibrateMode::onNamedPathChanged(QString const &name)
{
    // The signal covers other named paths as well; only the calibration storage folder matters
    // here.
    if (name != CalibrationApplication::storageName() || !d->application)
        return;
    QString const folder = d->application->namedPath(name);
    d->statusPanel->setStorageLocation(folder);
    if (d->openEditor)
        d->openEditor->setStorageLocation(folder);
}

// Leaves the panel and editor alone; they get a new folder in onNamedPathChanged().
void CalibrateMode::changeCalibrationFolder(QString const &folder)
{
    Internal::changeStorageFolder(d->application, this, folder);
}

void CalibrateMode::onChangeFolderClicked()
{
    Internal::openStorageFolderDialog(
        d->application, this, [this](QString const &folder) { changeCalibrationFolder(folder); });
}

} // namespace Calibrator
