/*
 * Carries the state that calibration editors share: the selected steps and the current one, the
 * action flags, the storage folder, the remembered meter setup and a running finish. Derived
 * editors supply process() and the steps; the navigation methods move the index and call the
 * changing and changed hooks around a move. finishSelected() checks what it can at once, hands the
 * rest to a device job and comes back through finishEnded(), which leads to done() on success or a
 * message box on failure. Reset, Finish and Cancel also meet in done(), whose first listener
 * restores the meter's setup.
 */
#include "icalibrationeditor.h"

#include "calibrationapplication.h"

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>
#include <colorimeter/lampdata.h>
#include <core/atomicfile.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/activities/devicejobs.h>
#include <corvane/libraries/lightsourcemanager.h>
#include <corvane/logging/logfile.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/iapplication.h>
#include <meter/busyhelper.h>
#include <meter/imeter.h>
#include <meter/imeterconfiguration.h>
#include <meter/safefilename.h>

#include <utils/dialogs/dialogseam.h>

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLayout>
#include <QMessageBox>
#include <QUrl>

#include <algorithm>

namespace Calibrator {

namespace {

// Drops the first zero byte and whatever follows it: the bytes 'K', '7', 0, 0 give "K7". An array
// without a zero comes back whole.
QByteArray editorTextUpToZero(QByteArray const &bytes)
{
    int const zero = bytes.indexOf('\0');
    return zero < 0 ? bytes : bytes.left(zero);
}

} // namespace

// A null application leaves the light source manager and the capture action null as well, so code
// that uses either has to check it first.
ICalibrationEditor::ICalibrationEditor(Application::IApplication *application, QWidget *parent,
                                       Colorimeter::CalibrationType type)
    : QWidget(parent)
    , m_type(type)
    , m_application(application)
    , m_lightSourceManager(application ? application->lightSourceManager() : nullptr)
    , m_captureAction(application && application->actionManager()
                          ? application->actionManager()->action("Varnelle.Meter.Read")
                          : nullptr)
    , m_setupGuard(application)
{
    // Finish, Cancel or Reset: the meter's setup as it was found, before
    // anything else hears that the editor is done.
    connect(this, &ICalibrationEditor::done, this, [this] { m_setupGuard.restore(); });
}

ICalibrationEditor::~ICalibrationEditor() = default;

int ICalibrationEditor::identifier() const
{
    return int(m_type);
}

void ICalibrationEditor::meterChanged(bool attached)
{
    QSharedPointer<Meter::IMeter> const bound = meter();
    if (!attached || !bound) {
        m_setupGuard.restore();
        return;
    }
    m_setupGuard.hold(bound);
    // A meter taken closed is remembered when it opens, before the editor's
    // own handlers (connected after this one) set it up; one that comes back
    // keeps what was remembered of it.
    connect(bound.data(), &Meter::IMeter::opened, this, [this] { m_setupGuard.hold(meter()); });
}

// Like the other capability queries here, answers no until a derived editor overrides it.
bool ICalibrationEditor::supportsAutoCalibration() const
{
    return false;
}

bool ICalibrationEditor::calibrationSupported()
{
    return false;
}

bool ICalibrationEditor::supportsLightSource()
{
    return false;
}

QSharedPointer<Colorimeter::ICalibrationStep> ICalibrationEditor::currentStep()
{
    // Past the last step the index is cleared but the step stays current.
    return m_currentStep.objectCast<Colorimeter::ICalibrationStep>();
}

bool ICalibrationEditor::canCapture() const
{
    return false;
}

bool ICalibrationEditor::abort()
{
    QSharedPointer<Colorimeter::ICalibrationProcess> const calibration = process();
    // A current step that is not a Colorimeter step casts to null, and then nothing is aborted.
    QSharedPointer<Colorimeter::ICalibrationStep> const step = currentStep();
    if (!calibration || !step)
        return false;
    return calibration->abort(step);
}

bool ICalibrationEditor::canAbort() const
{
    QSharedPointer<Colorimeter::ICalibrationProcess> const calibration = process();
    if (!calibration || !m_currentStep)
        return false;
    return calibration->canAbort(m_currentStep);
}

int ICalibrationEditor::captureHint() const
{
    return 0;
}

Colorimeter::CalibrationMode ICalibrationEditor::mode() const
{
    return m_mode;
}

void ICalibrationEditor::setMode(Colorimeter::CalibrationMode mode)
{
    // An unchanged mode returns early, so onModeChanged() runs on real changes only, and m_mode
    // already holds the new value by then.
    if (mode == m_mode)
        return;
    m_mode = mode;
    onModeChanged();
}

int ICalibrationEditor::verbosity() const
{
    QSharedPointer<Colorimeter::ICalibrationProcess> const calibration = process();
    return calibration ? int(calibration->verbosity()) : 0;
}

QString ICalibrationEditor::storageLocation() const
{
    return m_storageLocation;
}

void ICalibrationEditor::setStorageLocation(QString const &location)
{
    m_storageLocation = location;
}

// Touches just the given flags and leaves the others as they are. It emits nothing;
// updateButtons() is what sends statusChanged().
void ICalibrationEditor::setActionState(ActionStates flags, bool on)
{
    if (on)
        m_actionState |= flags;
    else
        m_actionState &= ~flags;
}

ICalibrationEditor::ActionStates ICalibrationEditor::actionState() const
{
    return m_actionState;
}

QString ICalibrationEditor::meterFileName(QSharedPointer<Meter::IMeter> const &meter)
{
    if (!meter || !meter->isOpen() || !meter->configuration())
        return QString();
    // Cut at the first zero byte before it is made safe, so nothing behind the zero gets into the
    // file name. Model number 610 with serial 12345 gives "61012345".
    QString const serial = QString::fromLatin1(editorTextUpToZero(meter->serialNumber()));
    // The serial number comes from the instrument: a separator or ".." in it
    // must not lead the files out of the storage folder.
    return QStringLiteral("%1%2")
        .arg(meter->configuration()->modelNumber())
        .arg(Meter::safeFileNamePart(serial));
}

QString ICalibrationEditor::meterStoragePath(QSharedPointer<Meter::IMeter> const &meter,
                                             QString const &base)
{
    QString const name = meterFileName(meter);
    if (name.isEmpty() || !Meter::isUsableStorageFolder(base))
        return QString();
    // cleanPath() folds the doubled separator of a base that ends in one: "/data/cal/" and
    // "61012345" give "/data/cal/61012345".
    return QDir::cleanPath(base + QDir::separator() + name);
}

bool ICalibrationEditor::openUrl(QString path, bool folder)
{
    // When a folder is wanted but the path is no directory, such as a file or a folder not made
    // yet, the folder around it is opened instead.
    if (folder && !QFileInfo(path).isDir())
        path = QFileInfo(path).absolutePath();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool ICalibrationEditor::openLocation(QWidget *parent, QString const &title, QString const &path,
                                      bool folder)
{
    if (openUrl(path, folder))
        return true;
    // Repeats the folder choice of openUrl(), which changed only its own copy of the path, so that
    // the box names the location that was tried.
    QString const shown = QDir::toNativeSeparators(
        folder && !QFileInfo(path).isDir() ? QFileInfo(path).absolutePath() : path);
    Utils::tell(parent, QMessageBox::Warning, title,
                QCoreApplication::translate(
                    "Calibrator::ICalibrationEditor",
                    "The location could not be opened: no file manager of this desktop "
                    "took it. It is %1.")
                    .arg(shown));
    return false;
}

bool ICalibrationEditor::appendToLog(QString const &folder, QString const &name,
                                     QByteArray const &bytes, QString *path)
{
    return Application::appendToLogFile(folder, name, bytes, path);
}

bool ICalibrationEditor::appendLog(QByteArray const &bytes, int)
{
    QSharedPointer<Colorimeter::ICalibrationProcess> const calibration = process();
    if (!calibration)
        return false;
    return appendToLog(meterStoragePath(meter(), m_storageLocation), calibration->logFileName(),
                       bytes);
}

// The chosen lamp lives in the light source manager, not in this editor. Without a manager there
// is no lamp to return, and setting one does nothing.
QSharedPointer<Colorimeter::LampData>
ICalibrationEditor::selectedLampData(Spectrane::RadiometricType type)
{
    if (!m_lightSourceManager)
        return QSharedPointer<Colorimeter::LampData>();
    return m_lightSourceManager->selectedLampData(type);
}

void ICalibrationEditor::setSelectedLampData(Spectrane::RadiometricType type,
                                             QSharedPointer<Colorimeter::LampData> const &lampData)
{
    if (m_lightSourceManager)
        m_lightSourceManager->setSelectedLampData(type, lampData);
}

bool ICalibrationEditor::saveData(QByteArray const &data, QString const &extension)
{
    QString const folder = meterStoragePath(meter(), m_storageLocation);
    // Empty data is refused before anything touches the disk, so no folder is made for it and no
    // file is written.
    if (folder.isEmpty() || !process() || data.isEmpty())
        return false;
    if (!QDir().mkpath(folder))
        return false;
    // The file carries the folder's own name: extension "csv" gives "61012345/61012345.csv".
    // Saving again with the same extension for the same meter goes to the same path.
    QString const name
        = meterFileName(meter()) + QLatin1Char('.') + Meter::safeFileNamePart(extension);
    return Core::writeFileAtomically(QDir::cleanPath(folder + QDir::separator() + name), data);
}

bool ICalibrationEditor::supportsPromptOnCancel() const
{
    // Only a CalibrationApplication has this setting. With another application, or a null one, the
    // answer is no and cancel(true) asks nothing.
    auto *calibration = qobject_cast<CalibrationApplication *>(m_application);
    return calibration && calibration->confirmOnCancel();
}

QString ICalibrationEditor::meterAwayText()
{
    return tr("The meter is not connected. What was captured is kept: reconnect the meter to go "
              "on (double-click its row under METERS and press Connect).");
}

QString ICalibrationEditor::finishFailureDetails(Colorimeter::CalibrationFinish const &finish)
{
    // The cause comes first if there is one, then whether the meter was changed, which is said in
    // either case, and last how to go on if the meter was lost.
    QStringList lines;
    if (!finish.cause.isEmpty())
        lines << finish.cause;
    if (finish.changedSteps.isEmpty())
        lines << tr("The meter was not changed.");
    else
        lines << tr("These steps were calibrated: %1")
                     .arg(finish.changedSteps.join(QStringLiteral(", ")));
    if (finish.meterLost)
        lines << tr("What was captured is kept: reconnect the meter (double-click its row under "
                    "METERS and press Connect) and press Finish again.");
    return lines.join(QLatin1Char('\n'));
}

void ICalibrationEditor::finishSelected(bool calibrate, Colorimeter::CalibrationMode reportMode,
                                        QString const &title)
{
    // A second request while a job runs is dropped without a message and leaves lastFinish() as it
    // was.
    if (m_finishing)
        return;
    QSharedPointer<Colorimeter::ICalibrationProcess> const calibration = process();
    QString const folder = meterStoragePath(meter(), m_storageLocation);
    QSharedPointer<Meter::IMeter> const bound = meter();
    Colorimeter::CalibrationFinish refused;
    // The order of the checks decides the message. A closed meter also yields an empty folder, so
    // the connection is tested before the folder; the other way round, a lost meter would be
    // reported as an unusable folder.
    if (!calibration) {
        refused.cause = tr("There is no calibration process for this meter.");
    } else if (!bound || !bound->isOpen()) {
        // A bound but closed meter counts as lost, which adds the advice to reconnect. With no
        // meter bound there is nothing to reconnect.
        refused.meterLost = bool(bound);
        refused.cause = tr("The meter is not connected.");
    } else if (folder.isEmpty()) {
        // Nothing reaches the instrument without a folder for its files.
        refused.cause
            = tr("There is no usable calibration folder (\"%1\").").arg(m_storageLocation);
    } else if (calibrate && m_selectedSteps.isEmpty()) {
        // Only a calibrating finish needs a selection; with calibrate false, an empty one goes on
        // to the process.
        refused.cause = tr("No step is selected.");
    } else {
        if (!m_finishJobs)
            m_finishJobs = new Application::DeviceJobs(this);
        // Set before the job is handed over, so that the end handler, whenever it comes, is the
        // one to clear it.
        setFinishing(true, calibrate);
        // The job holds the process, the steps and the meter; the editor
        // may go before it ends. Busy for the whole finish, not only for
        // each exchange: the window names the meter it waits for, and no
        // capture takes the meter between two of the finish's exchanges.
        m_finishJobs->run(
            bound,
            [calibration, steps = m_selectedSteps, folder, calibrate, reportMode, bound] {
                Meter::BusyHelper const busy(bound.data());
                // Runs off the window's thread and must not touch the editor: the lambda captures
                // values and shared pointers, but not this. The list is a copy, while the step
                // objects in it are shared with the editor.
                return calibration->finishCalibration(steps, folder, calibrate, reportMode);
            },
            [this, calibrate, title](Colorimeter::CalibrationFinish const &finish) {
                // Comes first, so that the editor is on again and isFinishing() is false by the
                // time done() is emitted or the box opens.
                setFinishing(false, calibrate);
                finishEnded(finish, calibrate, title);
            });
        return;
    }
    // A refusal leaves by the same way as a failed job. Its list of changed steps is empty, so the
    // box says that the meter was not changed.
    finishEnded(refused, calibrate, title);
}

QString ICalibrationEditor::finishingText() const
{
    if (!m_finishing)
        return QString();
    return m_finishingWrites ? tr("Writing the calibration into the meter\u2026")
                             : tr("Writing the report\u2026");
}

void ICalibrationEditor::setFinishing(bool finishing, bool calibrate)
{
    // Both flags are set before statusChanged() goes out, so that a listener asking isFinishing()
    // or finishingText() gets the new state.
    m_finishing = finishing;
    m_finishingWrites = calibrate;
    // Nothing of the editor takes input meanwhile: what it would change
    // (a reference, the step) is what the finish works with.
    setEnabled(!finishing);
    emit statusChanged();
}

void ICalibrationEditor::finishEnded(Colorimeter::CalibrationFinish const &finish, bool calibrate,
                                     QString const &title)
{
    // Stored before anything is shown or emitted, so a listener of done() already finds this
    // outcome in lastFinish().
    m_lastFinish = finish;
    if (m_lastFinish.succeeded) {
        // The editor closes on success: without a word here the user is
        // left guessing whether anything happened. The outcome comes first:
        // the ACTIVITY strip shows the start of the text and cuts the rest.
        QString text
            = calibrate ? tr("Calibrated: %1.").arg(title) : tr("Finished: %1.").arg(title);
        if (!m_lastFinish.reportPath.isEmpty())
            text += QLatin1Char(' ')
                + tr("The report is in %1.").arg(QDir::toNativeSeparators(m_lastFinish.reportPath));
        if (Application::ActivityManager *activities
            = m_application ? m_application->activityManager() : nullptr)
            activities->report(Application::ActivityStatus::Success, title, text);
        // The qualified call passes over a derived finish(). If such an override starts
        // finishSelected(), a virtual call here would begin another finish instead of emitting
        // done().
        ICalibrationEditor::finish();
        return;
    }
    Utils::MessageBoxRequest box
        = Utils::message(QMessageBox::Critical, title,
                         QStringLiteral("An error occurred while updating calibration"));
    box.informativeText = finishFailureDetails(m_lastFinish);
    // done() is not emitted after a failure, so the editor keeps its steps and readings for
    // another try.
    Utils::tell(this, box);
}

QString ICalibrationEditor::heldCaptureText() const
{
    if (m_otherInstrument.isEmpty())
        return meterAwayText();
    // Both names go in with one arg() call, which fills the places in a single pass; a "%2" inside
    // the first name is therefore not taken for a place.
    return tr("The meter on this connection is now %1, not %2, the meter this calibration was "
              "captured with: nothing is captured from it or written into it. What was captured "
              "is kept: connect %2 again to go on (double-click its row under METERS and press "
              "Connect), or press Cancel.")
        .arg(m_otherInstrument, m_instrumentName);
}

// Relies on m_otherInstrument, which keepCaptureOnMeterChange() brings up to date, so the answer
// is current only once that has run for the latest opening.
bool ICalibrationEditor::meterServesCapture() const
{
    QSharedPointer<Meter::IMeter> const bound = meter();
    return bound && bound->isOpen() && m_otherInstrument.isEmpty();
}

// Sorts the news into three cases. Without a meter, the remembered instrument is forgotten. An
// open meter is compared with the remembered one, which tells the same instrument, another in its
// place, or a fresh start. A closed meter has its capture held if there are readings and a
// remembered instrument.
bool ICalibrationEditor::keepCaptureOnMeterChange()
{
    QSharedPointer<Meter::IMeter> const bound = meter();
    m_otherInstrument.clear();
    if (!bound) {
        m_holdingCapture = false;
        m_instrument.clear();
        m_instrumentName.clear();
        return false;
    }
    if (bound->isOpen()) {
        // The same meter object (whose command layer the held steps use),
        // and behind it the same instrument.
        QByteArray const object
            = QByteArray::number(quintptr(bound.data()), 16) + QByteArray(1, '\0');
        // The zero bytes keep the parts apart: model "A1" with serial "2" and model "A" with
        // serial "12" would otherwise both read "A12". The one after the address also keeps a
        // shorter address from matching the start of a longer one.
        QByteArray const identity
            = object + bound->model() + QByteArray(1, '\0') + bound->serialNumber();
        QString const name = QStringLiteral("%1 %2").arg(
            QString::fromLatin1(editorTextUpToZero(bound->model())),
            QString::fromLatin1(editorTextUpToZero(bound->serialNumber())));
        // The news of the meter's loss may come after it is open again
        // (both queued from the thread that reopened it): captures of the
        // instrument the editor was bound to are held all the same.
        bool const holding
            = (m_holdingCapture || (hasCaptures() && !m_instrument.isEmpty())) && process();
        // The prefix test lets only the same meter object in here. A different object fails it and
        // is taken below as a fresh start, without holding the old capture.
        if (holding && identity != m_instrument && m_instrument.startsWith(object)) {
            // Another instrument answers where the meter was: what was
            // captured stays for the one it was captured with.
            m_otherInstrument = name;
            m_holdingCapture = true;
            // m_instrument still names the instrument of the capture, so that one is recognised
            // when it answers again.
            return true;
        }
        // True tells the caller to keep its steps, false to take up the process anew. Where no
        // capture is held or present, even the same instrument gives false.
        bool const same = holding && identity == m_instrument;
        m_holdingCapture = false;
        m_instrument = identity;
        m_instrumentName = name;
        return same;
    }
    // The remembered identity stays as it is, because the next opening is compared with it. If it
    // is empty, no instrument is known for the readings and nothing is held.
    m_holdingCapture = hasCaptures() && !m_instrument.isEmpty();
    return m_holdingCapture;
}

bool ICalibrationEditor::hasCaptures()
{
    if (!process())
        return false;
    // Looks through all steps, not just the selected ones. Null steps and those without readings
    // are passed over before a count is asked for.
    return std::any_of(m_steps.cbegin(), m_steps.cend(), [](Meter::CalibrationStepPtr const &step) {
        return step && step->supportsReadings() && step->readingCount() > 0;
    });
}

// Empties the layout and deletes the widgets in it; the layout itself stays and can be filled
// again.
void ICalibrationEditor::clearLayout(QLayout *layout)
{
    if (!layout)
        return;
    // A form layout loses its rows, not only their items (taking items
    // leaves empty rows behind), and is never asked past its end, where it
    // warns "QFormLayout::takeAt: Invalid index 0".
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        // removeRow() deletes the row's widgets and nested layouts too, so nothing is left for the
        // loop below.
        while (form->rowCount() > 0)
            form->removeRow(0);
        return;
    }
    while (layout->count() > 0) {
        QLayoutItem *item = layout->takeAt(0);
        if (!item)
            break;
        // A nested layout is its own layout item, so deleting it disposes of the item as well;
        // deleting both would free the same object twice.
        if (QLayout *nested = item->layout()) {
            clearLayout(nested);
            delete nested;
        } else if (QWidget *widget = item->widget()) {
            // The item does not own its widget, so each is deleted. The widget goes at once, not
            // through deleteLater(), so this must not be called from a handler of a widget inside
            // the layout.
            delete widget;
            delete item;
        } else {
            delete item;
        }
    }
}

// Like finish(), only announces the end; the handler connected in the constructor then restores
// the meter. An override has to reach done() as well, or that restore does not happen here.
void ICalibrationEditor::reset()
{
    emit done();
}

void ICalibrationEditor::finish()
{
    emit done();
}

void ICalibrationEditor::cancel(bool confirm)
{
    // The question needs both the caller's wish and the application's setting. Any answer but Yes
    // returns before done(), and the calibration goes on.
    if (confirm && supportsPromptOnCancel()) {
        if (Utils::ask(this,
                       Utils::yesNoQuestion(
                           QMessageBox::Warning, tr("Cancelling Calibration"),
                           tr("You have chosen to cancel the current calibration. Do you want "
                              "continue?"))
                           .withFlags(Qt::Sheet))
            != QMessageBox::Yes)
            return;
    }
    emit done();
}

void ICalibrationEditor::autoCalibration() { }

// This query and its siblings read the flags kept by setActionState(); a derived editor can set
// the flags or override the query.
bool ICalibrationEditor::canNext()
{
    return m_actionState.testFlag(Next);
}

bool ICalibrationEditor::canPrevious()
{
    return m_actionState.testFlag(Previous);
}

bool ICalibrationEditor::canCancel()
{
    return m_actionState.testFlag(Cancel);
}

bool ICalibrationEditor::canFinish()
{
    return m_actionState.testFlag(Finish);
}

bool ICalibrationEditor::canReset()
{
    return m_actionState.testFlag(Reset);
}

bool ICalibrationEditor::canSkip()
{
    return m_actionState.testFlag(Skip);
}

// The flag is tested again because the slot can be called without the button. The move itself is
// left to updateState(), which does nothing until a derived editor overrides it.
void ICalibrationEditor::next()
{
    if (canNext())
        updateState(Next);
}

void ICalibrationEditor::previous()
{
    if (canPrevious())
        updateState(Previous);
}

void ICalibrationEditor::skip()
{
    if (canSkip())
        updateState(Skip);
}

void ICalibrationEditor::updateState(ActionState) { }

void ICalibrationEditor::currentStepChanging() { }

void ICalibrationEditor::currentStepChanged() { }

void ICalibrationEditor::onModeChanged() { }

void ICalibrationEditor::updateButtons()
{
    emit statusChanged();
}

// Walks backwards and wraps: with three steps, index 2 goes to 1, while 0 and -1 both go to 2. A
// single step at index 0 would land on itself, so that returns false and calls no hook.
bool ICalibrationEditor::previousStep()
{
    int const n = m_selectedSteps.size();
    int const c = m_currentStepIndex;
    int target = -1;
    if (n == 0) {
        // With no steps selected, an index that is still set is cleared through the target -1.
        if (c == -1)
            return false;
    } else if (c <= 0) {
        target = n - 1;
        if (c == target)
            return false;
    } else {
        target = c - 1;
    }
    setCurrentStepIndex(target);
    return true;
}

// Passes through -1 at the end: with three steps the index runs 0, 1, 2, -1 and then 0 again.
// Stepping past the last one returns true too, so the end shows in the index, not in the result.
bool ICalibrationEditor::nextStep()
{
    int const n = m_selectedSteps.size();
    int const c = m_currentStepIndex;
    int target = -1;
    if (n == 0) {
        if (c == -1)
            return false;
    } else if (c >= 0) {
        target = c < n - 1 ? c + 1 : -1;
    } else {
        target = 0;
    }
    setCurrentStepIndex(target);
    return true;
}

int ICalibrationEditor::currentStepIndex()
{
    return m_currentStepIndex;
}

void ICalibrationEditor::setCurrentStepIndex(int index)
{
    if (index == -1) {
        clearCurrentStepIndex();
        return;
    }
    // The same index is ignored even if m_selectedSteps was replaced meanwhile. Call
    // dropCurrentStep() first in that case, or m_currentStep keeps the step of the old list.
    if (index < 0 || index >= m_selectedSteps.size() || index == m_currentStepIndex)
        return;
    // This hook still sees the old index and step, currentStepChanged() the new ones. Both members
    // are set in between, so neither hook meets a mixed pair.
    currentStepChanging();
    m_currentStepIndex = index;
    m_currentStep = m_selectedSteps.at(index);
    currentStepChanged();
}

void ICalibrationEditor::dropCurrentStep()
{
    // Tests the step as well as the index: past the last step the index is already -1 while
    // m_currentStep still holds that step.
    if (m_currentStepIndex == -1 && !m_currentStep)
        return;
    currentStepChanging();
    m_currentStepIndex = -1;
    m_currentStep.clear();
    currentStepChanged();
}

void ICalibrationEditor::clearCurrentStepIndex()
{
    if (m_currentStepIndex == -1)
        return;
    currentStepChanging();
    // m_currentStep is left alone, so that currentStep() and abort() still reach the last step
    // after the walk has ended.
    m_currentStepIndex = -1;
    currentStepChanged();
}

} // namespace Calibrator
