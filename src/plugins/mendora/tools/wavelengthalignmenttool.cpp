/*
 * Runs a continuous capture on the selected meter and shows the bandwidths and the primary peak
 * pixel of each reading as it arrives. The status widget's button emits launchTool(), and the
 * editor from createEditor() hosts the plot. capture() hands the activity manager an activity with
 * the tool as its receiver; readings come back through addReading() to the editor, and the end
 * comes through onCaptureCompeted(). Every end has to reach finishCapture(), which puts the
 * meter's setup back and clears the busy state. The tool keeps at most one status widget and one
 * editor, and either may be absent when a call arrives.
 */
#include "wavelengthalignmenttool.h"

#include "ui_wavelengthalignmenttooleditor.h"
#include "ui_wavelengthalignmenttoolstatus.h"
#include "wavelengthalignmentrawpixelsplot.h"

#include <colorimeter/icalibrationprocess.h>
#include <colorimeter/icolorimeter.h>
#include <colorimeter/wavelengthcorrectionband.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/capture/captureactivity.h>
#include <corvane/shell/iapplication.h>
#include <meter/imeter.h>
#include <meter/ireading.h>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace Calibrator {

namespace {

// Compared in isAvailable() with the meter's type after narrowing that to short.
short const spectralMeterType = 102;

} // namespace

// Without an application there is no activity manager: ownCapture() then finds nothing, and
// capture() ends the busy state at once.
WavelengthAlignmentTool::WavelengthAlignmentTool(Application::IApplication *application)
    : Application::IMeterTool(application)
    , m_application(application)
    , m_activityManager(application ? application->activityManager() : nullptr)
    , m_setup(application)
{ }

WavelengthAlignmentTool::~WavelengthAlignmentTool()
{
    // A capture without end ends with the tool; what it still has on its
    // way reaches nothing (it comes through the tool's own thread).
    abort();
    // The tool does not delete the status widget, which may outlive it, so the widget is made to
    // let go of the meter here.
    if (m_status)
        m_status->setMeter(Meter::MeterPtr());
}

Application::IApplication *WavelengthAlignmentTool::application()
{
    return m_application;
}

// Asks only for the calibration interface, not for an open meter. A closed meter that has it is
// supported but not available.
bool WavelengthAlignmentTool::isSupported() const
{
    Meter::MeterPtr const current = meter();
    return current && dynamic_cast<Colorimeter::IColorimeterCalibrationBundle *>(current.data());
}

bool WavelengthAlignmentTool::isAvailable() const
{
    // The local shared pointer keeps the meter alive through the checks, and the null test has to
    // come first.
    Meter::MeterPtr const current = meter();
    bool const spectral
        = current && current->isOpen() && short(current->meterType()) == spectralMeterType;
    return spectral && isSupported();
}

QString WavelengthAlignmentTool::id() const
{
    return QString();
}

QString WavelengthAlignmentTool::displayName() const
{
    return QString();
}

// Either a capture known to the manager or a busy editor counts as work. An editor that is merely
// open gives an empty string and so does not hold up closing.
QString WavelengthAlignmentTool::pendingWork() const
{
    if (canAbort() || (m_editor && m_editor->isBusy()))
        return tr("The wavelength alignment tool is still capturing.");
    return QString();
}

void WavelengthAlignmentTool::setDisplayName(QString const &) { }

bool WavelengthAlignmentTool::supportsLogging() const
{
    return false;
}

QString WavelengthAlignmentTool::logFileName() const
{
    return QString();
}

QString WavelengthAlignmentTool::storageLocation() const
{
    return QString();
}

bool WavelengthAlignmentTool::canCapture() const
{
    return false;
}

// The tool's capture, queued or running: nothing else has it as receiver.
Application::CaptureActivity *WavelengthAlignmentTool::ownCapture() const
{
    if (!m_activityManager)
        return nullptr;
    // Receivers are compared by address. Taking this object as a CaptureReceiver first gives both
    // sides the same type, which matters in a class with several bases.
    Application::CaptureReceiver const *const self = this;
    for (Application::Activity *activity : m_activityManager->activities()) {
        // Activities of other kinds cast to null and are passed over, as are captures for other
        // receivers.
        auto *capture = dynamic_cast<Application::CaptureActivity *>(activity);
        if (capture && &capture->receiver() == self)
            return capture;
    }
    return nullptr;
}

// Stops the tool's capture: a capture without end must not go on with the
// tool closed or out of sight. One that never started is taken back.
void WavelengthAlignmentTool::abort()
{
    Application::CaptureActivity *const capture = ownCapture();
    if (!capture)
        return;
    // A waiting capture is removed and the cleanup is done here directly. A running one is only
    // asked to stop; its cleanup is left to onCaptureCompeted(), so the editor may still be busy
    // when abort() returns. The capture pointer is not used again after the removal.
    if (capture != m_activityManager->runningActivity()) {
        m_activityManager->removeActivity(capture);
        finishCapture();
    } else if (capture->canStop()) {
        m_activityManager->stop();
    }
}

// True for a waiting capture as well as a running one, the two cases that abort() tells apart.
bool WavelengthAlignmentTool::canAbort() const
{
    return ownCapture() != nullptr;
}

bool WavelengthAlignmentTool::process(bool &)
{
    return false;
}

// The meter is held by the ContainsMeter base; the support checks, both widgets and capture() all
// read it through here.
QSharedPointer<Meter::IMeter> WavelengthAlignmentTool::meter() const
{
    return ContainsMeter::meter();
}

// A second call returns the existing widget and ignores the parent passed in.
QWidget *WavelengthAlignmentTool::createStatus(QWidget *parent)
{
    if (!m_status) {
        m_status = new WavelengthAlignmentToolStatus(m_application, this, parent);
        m_status->setMeter(meter());
    }
    return m_status;
}

void WavelengthAlignmentTool::destroyStatus(int)
{
    if (!m_status)
        return;
    WavelengthAlignmentToolStatus *status = m_status;
    // Cleared before the teardown, so status() no longer hands out a widget that is being deleted.
    // The widget then leaves its parent and lets go of the meter before it is deleted.
    m_status = nullptr;
    status->setParent(nullptr);
    status->setMeter(Meter::MeterPtr());
    delete status;
}

QWidget *WavelengthAlignmentTool::createEditor(int, QWidget *parent)
{
    if (!m_editor)
        m_editor = new WavelengthAlignmentToolEditor(m_application, this, parent);
    // A reopened editor works on the meter the captures come from, not on
    // the one it was first built with.
    if (m_editor->meter() != meter())
        m_editor->setMeter(meter());
    return m_editor;
}

// The editor is left as it is, with its plot and last reading, so that createEditor() can return
// the same one again.
void WavelengthAlignmentTool::destroyEditor(int) { }

void WavelengthAlignmentTool::capture()
{
    if (!m_editor)
        return;
    // Set before the activity is handed over. If it were set afterwards, an end reported from
    // inside addActivity() would be overwritten and the controls would stay disabled.
    m_editor->setBusy(true);
    QList<Meter::MeterPtr> meters;
    if (Meter::MeterPtr const current = meter())
        meters.append(current);
    if (!m_activityManager) {
        m_editor->setBusy(false);
        return;
    }
    // The setup must be recorded before the capture is added, since finishCapture() restores what
    // was held here. With no meter this is skipped, yet finishCapture() still calls restore().
    if (!meters.isEmpty())
        m_setup.hold(meters.first());
    // The manager refuses a capture while another activity runs; nothing
    // would then end the busy state, so it ends here.
    if (!m_activityManager->addActivity(
            new Application::CaptureActivity(meters, *this, 0, 0.0, -1)))
        finishCapture();
}

void WavelengthAlignmentTool::onCaptureCompeted()
{
    finishCapture();
}

// Each reading replaces the one before it in the plot; without an editor it is dropped.
void WavelengthAlignmentTool::addReading(QSharedPointer<Meter::IReading> reading, short)
{
    if (m_editor)
        m_editor->setReading(reading);
}

// Stopped, failed or with the meter lost: the meter's setup as the
// captures found it.
void WavelengthAlignmentTool::finishCapture()
{
    // The setup goes back while the controls are still disabled, and they are enabled only after
    // that.
    m_setup.restore();
    if (m_editor)
        m_editor->setBusy(false);
}

// Batches are ignored; the plot is fed one reading at a time by addReading().
void WavelengthAlignmentTool::addReadings(QList<QSharedPointer<Meter::IReading>>, short) { }

// Null before createStatus() and after destroyStatus().
WavelengthAlignmentToolStatus *WavelengthAlignmentTool::status() const
{
    return m_status;
}

WavelengthAlignmentToolEditor *WavelengthAlignmentTool::editor() const
{
    return m_editor;
}

WavelengthAlignmentToolStatus::WavelengthAlignmentToolStatus(Application::IApplication *,
                                                             WavelengthAlignmentTool *tool,
                                                             QWidget *parent)
    : QWidget(parent)
    , m_tool(tool)
{
    ::Ui::WavelengthAlignmentToolStatus form;
    // The form object is only a local helper. The widgets it creates are children of this one and
    // outlive it, so keeping their pointers is enough.
    form.setupUi(this);
    m_run = form.pushButtonExecute;
    connect(m_run, &QPushButton::clicked, this, &WavelengthAlignmentToolStatus::onEditFactors);
}

WavelengthAlignmentToolStatus::~WavelengthAlignmentToolStatus() = default;

// When the meter is being given up and one is still held, every connection from it to this widget
// is cut.
void WavelengthAlignmentToolStatus::meterChanged(bool taken)
{
    if (!taken && meter())
        disconnect(meter().data(), nullptr, this, nullptr);
}

void WavelengthAlignmentToolStatus::onSelectedMeterChanged() { }

void WavelengthAlignmentToolStatus::updateMeter() { }

// Opens the editor indirectly: the tool emits the signal, and whoever listens to it calls
// createEditor().
void WavelengthAlignmentToolStatus::onEditFactors()
{
    if (m_tool)
        emit m_tool->launchTool(0);
}

QPushButton *WavelengthAlignmentToolStatus::runButton() const
{
    return m_run;
}

WavelengthAlignmentToolEditor::WavelengthAlignmentToolEditor(Application::IApplication *,
                                                             WavelengthAlignmentTool *tool,
                                                             QWidget *parent)
    : QWidget(parent)
    , m_tool(tool)
{
    ::Ui::WavelengthAlignmentToolEditor form;
    form.setupUi(this);
    m_average = form.labelAverageBandwidth;
    m_peak = form.labelPeakPixel;
    m_hint = form.labelHint;
    m_plot = form.widgetRawPixelsPlot;
    m_controls = form.widgetControls;
    m_cancel = form.pushButtonCancel;
    m_reset = form.pushButtonReset;
    m_update = form.pushButtonUpdate;

    QWidget *titleBar = form.widgetTitle;
    QPalette palette = titleBar->palette();
    // All three colour groups are set so that the title bar looks the same in an inactive window
    // or when disabled. The palette shows only because the background fill is switched on below.
    for (auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setBrush(group, titleBar->backgroundRole(),
                         QBrush(QColor(QStringLiteral("#808080"))));
    titleBar->setPalette(palette);
    titleBar->setAutoFillBackground(true);

    connect(m_cancel, &QPushButton::clicked, this, &WavelengthAlignmentToolEditor::closeEditor);
    connect(m_reset, &QPushButton::clicked, this, &WavelengthAlignmentToolEditor::clearEditor);
    // The labels are refreshed when the plot reports changed numbers, not for each reading as
    // such.
    connect(m_plot, &WavelengthAlignmentRawPixelsPlot::bandPropertyUpdated, this,
            &WavelengthAlignmentToolEditor::updateBandProperties);
}

WavelengthAlignmentToolEditor::~WavelengthAlignmentToolEditor() = default;

void WavelengthAlignmentToolEditor::setReading(QSharedPointer<Meter::IReading> reading)
{
    m_plot->setReading(std::move(reading));
}

// The enabled flag of the controls is the only record of the busy state. Disabling them for any
// other reason would make isBusy() true and show up in the tool's pendingWork().
void WavelengthAlignmentToolEditor::setBusy(bool busy)
{
    m_controls->setEnabled(!busy);
}

bool WavelengthAlignmentToolEditor::isBusy() const
{
    return !m_controls->isEnabled();
}

void WavelengthAlignmentToolEditor::closeEditor()
{
    if (m_tool)
        emit m_tool->closed();
}

// Clears the reading but not the configuration, so the bands remain for the next capture.
void WavelengthAlignmentToolEditor::clearEditor()
{
    m_plot->setReading(QSharedPointer<Meter::IReading>());
}

void WavelengthAlignmentToolEditor::meterChanged(bool taken)
{
    // Stays null unless a meter is being taken that is both a colorimeter and a calibration
    // bundle; a null configuration makes the plot remove its bands.
    QSharedPointer<Colorimeter::IWavelengthConfiguration> configuration;
    Meter::MeterPtr const held = meter();
    if (taken && held && dynamic_cast<Colorimeter::IColorimeter *>(held.data()))
        if (auto *bundle = dynamic_cast<Colorimeter::IColorimeterCalibrationBundle *>(held.data()))
            configuration = bundle->wavelengthConfiguration();
    m_plot->setWavelengthConfiguration(configuration);
    // Called directly because setting a configuration does not emit bandPropertyUpdated().
    updateBandProperties();
}

void WavelengthAlignmentToolEditor::updateBandProperties()
{
    QSharedPointer<Colorimeter::IWavelengthConfiguration> const configuration
        = m_plot->wavelengthConfiguration();
    double const average = m_plot->averageBandwidth();
    int const peakPixel = m_plot->peakPixelOfPrimary();
    // An average of 0 means no band could be measured. Otherwise two decimals are shown, so 9.456
    // reads as 9.46 nm.
    if (average > 0)
        m_average->setText(tr("Bandwidth Info: Average=<b>%1 nm.</b> Primary Peak=<b>%2 nm.</b>")
                               .arg(average, 2, 'f', 2)
                               .arg(m_plot->primaryPeakBandwidth(), 2, 'f', 2));
    else
        m_average->setText(tr("Bandwidth is <b>NA</b>"));
    QSharedPointer<Colorimeter::WavelengthCorrectionBand> const primary = configuration
        ? configuration->primaryBand()
        : QSharedPointer<Colorimeter::WavelengthCorrectionBand>();
    // The text pairs the wavelength the configuration gives for the primary band with the pixel
    // measured in the reading, so it needs both. A peak pixel of 0 stands for no peak.
    if (peakPixel > 0 && primary)
        m_peak->setText(tr("Peak of line <b>%1 nm.</b> at pixel <b>%2</b>")
                            .arg(primary->peakWavelength(), 2, 'f', 2)
                            .arg(peakPixel));
    else
        m_peak->setText(tr("Peak pixel is <b>NA</b>"));
    m_hint->setVisible(!m_plot->reading());
}

// The plot, like the labels and buttons returned below, is a child of the editor and is deleted
// with it.
WavelengthAlignmentRawPixelsPlot *WavelengthAlignmentToolEditor::plot() const
{
    return m_plot;
}

QLabel *WavelengthAlignmentToolEditor::averageBandwidthLabel() const
{
    return m_average;
}

QLabel *WavelengthAlignmentToolEditor::peakPixelLabel() const
{
    return m_peak;
}

QLabel *WavelengthAlignmentToolEditor::hintLabel() const
{
    return m_hint;
}

QWidget *WavelengthAlignmentToolEditor::controls() const
{
    return m_controls;
}

QPushButton *WavelengthAlignmentToolEditor::cancelButton() const
{
    return m_cancel;
}

QPushButton *WavelengthAlignmentToolEditor::resetButton() const
{
    return m_reset;
}

QPushButton *WavelengthAlignmentToolEditor::updateButton() const
{
    return m_update;
}

} // namespace Calibrator
