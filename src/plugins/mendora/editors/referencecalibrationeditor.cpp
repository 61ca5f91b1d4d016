/*
 * Runs the calibration editors that compare a meter with a light source: shared pages plus a
 * capture page per kind, with virtual methods through which an editor supplies its process, units
 * and stored reference. When the meter changes, updateMeter() takes the process from the meter's
 * bundle, reads its steps and restarts the step machine. User actions write into the current step
 * or the process and then call updateState(), whose hooks read the situation back, move between
 * steps and refresh the page shown. The steps and the process therefore hold the results, and the
 * widgets are refilled from them. A refused reference is stored as 0, which counts as no
 * reference.
 */
#include "referencecalibrationeditor.h"
#include "calibrationreadingtext.h"
#include "ui_absolutecapturepage.h"
#include "ui_exposurelinearitycapturepage.h"
#include "ui_radiometriccapturepage.h"
#include "ui_rangecapturepage.h"

#include <mendora/base/calibrationeditorcontrols.h>
#include <mendora/base/readingsignalstrengthwidget.h>
#include <mendora/sidebar/selectlampdatadialog.h>

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>
#include <colorimeter/icolorimeter.h>
#include <colorimeter/ireadings.h>
#include <colorimeter/lampdata.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/shell/iapplication.h>
#include <meter/imeter.h>
#include <meter/valuecheck.h>
#include <numbers/typednumber.h>
#include <spectrane/colorimetry/photometricquantity.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <utils/widgets/elidedlabel.h>

#include <utils/dialogs/dialogseam.h>
#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>
#include <utility>

namespace Calibrator {

namespace {

// Reads a text field that may be padded with zero bytes: the text ends at the first one. The bytes
// L, S, 1, 0, 0 give "LS1"; without a zero byte indexOf() returns -1 and the whole array is used.
QString referenceEditorAsciiField(QByteArray const &bytes)
{
    int const end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

QLabel *referenceEditorPlainLabel(QString const &text, QWidget *parent)
{
    // Names of meters, ranges, elements and light sources come from
    // outside: plain text, shortened (whole in the tool tip) where one is
    // longer than the editor is wide.
    auto *label = new Utils::ElidedLabel(parent);
    // Set before the text: with its default format a label guesses, and a name that looks like
    // markup would be drawn as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace

namespace {

// Finds a widget or layout by type and object name, at any depth below the page. The member is
// passed by reference and becomes null when the page has no such child, which is how the editor
// can tell what a kind's page offers.
template<typename Widget> void referenceEditorTake(Widget *&member, QWidget *page, char const *name)
{
    member = page->findChild<Widget *>(QLatin1String(name));
}

// The stack laid its pages out before the capture page of the form's kind
// was made on the page it keeps for it: the layouts of that page work
// their sizes and places out now, so a page not yet shown asks for the
// room of what it holds.
void referenceEditorLayOutAgain(QWidget *page)
{
    // Three steps in this order: the widgets report that their size hints may have changed, the
    // layouts drop their cached sizes, and the page's top layout then computes everything anew.
    // The page must already have its layout when this is called.
    for (QWidget *widget : page->findChildren<QWidget *>())
        widget->updateGeometry();
    for (QLayout *layout : page->findChildren<QLayout *>())
        layout->invalidate();
    page->layout()->activate();
}

} // namespace

// The shared pages come from one designer file, the capture page from the
// kind's own.
void ReferenceCalibrationForm::setupUi(QWidget *form, Kind formKind)
{
    kind = formKind;
    // Both arrays are indexed by the kind, so their entries must stay in the order of the Kind
    // values.
    static char const *const objectNames[]
        = { "Calibrator__RangeCalibrationEditor", "Calibrator__RadiometricCalibrationEditor",
            "Calibrator__AbsoluteCalibrationEditor",
            "Calibrator__ExposureLinearityCalibrationEditor" };
    static char const *const titles[]
        = { "Range Calibration", "Radiometric Calibration", "Absolute Calibration",
            "Exposure Linearity Calibration" };
    // The generated setupUi() names the form only if it has no name yet. Setting the kind's name
    // first therefore keeps the designer file's shared name from being used for all the kinds.
    if (form->objectName().isEmpty())
        form->setObjectName(QLatin1String(objectNames[kind]));
    ::Ui::ReferenceCalibrationForm::setupUi(form);
    // The generated page object is a temporary and its pointers are gone after the statement. The
    // widgets live on as children of pageCapture, from where takeCapturePage() collects them by
    // name.
    switch (kind) {
    case Range:
        ::Ui::RangeCapturePage().setupUi(pageCapture);
        break;
    case Radiometric:
        ::Ui::RadiometricCapturePage().setupUi(pageCapture);
        break;
    case Absolute:
        ::Ui::AbsoluteCapturePage().setupUi(pageCapture);
        break;
    case ExposureLinearity:
        ::Ui::ExposureLinearityCapturePage().setupUi(pageCapture);
        break;
    }
    // Has to follow the switch, which creates the children, and precede the code below, which
    // already uses labelFactorMessage.
    takeCapturePage();
    labelTitle->setText(QLatin1String(titles[kind]));
    labelWarningIcon->setPixmap(QPixmap(QStringLiteral(":/calibrator/images/warning.png"))
                                    .scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Null for a kind whose capture page has no such label.
    if (labelFactorMessage) {
        labelFactorMessage->setText(ReferenceCalibrationEditor::referencePrompt(kind));
        // The row's room, whatever the message says: a reason moves and
        // widens nothing; one longer than the room is said whole in its
        // tool tip.
        labelFactorMessage->setToolTip(labelFactorMessage->text());
    }
    if (kind == Range)
        pageSelectSteps->label->setText(
            QStringLiteral("Select only the ranges that require calibration"));
    if (kind == ExposureLinearity)
        labelLightSourceMessage->setText(QStringLiteral(
            "The linearity of this instrument is very stable and normally recalibration is not "
            "necessary.  \nRefer to the User Manual if you are not sure about this step."));
    referenceEditorLayOutAgain(pageCapture);
}

// Fills the members for the capture page from its children. The names must equal the object names
// in the designer files: a widget renamed there still compiles but leaves its member null. A
// member that is missing on one kind's page is null as well, so code shared by the kinds tests
// members such as spinBoxReading, buttonGroupUnits and lineEditCorrection before using them.
void ReferenceCalibrationForm::takeCapturePage()
{
    QWidget *page = pageCapture;
    referenceEditorTake(measurementRow, page, "measurementRow");
    referenceEditorTake(labelMeasurementIcon, page, "labelMeasurementIcon");
    referenceEditorTake(labelMeasurementMessage, page, "labelMeasurementMessage");
    referenceEditorTake(labelRange, page, "labelRange");
    referenceEditorTake(labelExposure, page, "labelExposure");
    referenceEditorTake(labelLuminance, page, "labelLuminance");
    referenceEditorTake(widgetSignalStrength, page, "widgetSignalStrength");
    referenceEditorTake(tableWidgetFactors, page, "tableWidgetFactors");
    referenceEditorTake(tableWidgetStatus, page, "tableWidgetStatus");
    referenceEditorTake(lineEditOverall, page, "lineEditOverall");
    referenceEditorTake(lineEditPhotopic, page, "lineEditPhotopic");
    referenceEditorTake(lineEditRed, page, "lineEditRed");
    referenceEditorTake(lineEditBlue, page, "lineEditBlue");
    referenceEditorTake(groupBoxSetup, page, "groupBoxSetup");
    referenceEditorTake(formLayoutSetup, page, "formLayoutSetup");
    referenceEditorTake(spinBoxReading, page, "spinBoxReading");
    referenceEditorTake(tableWidgetReading, page, "tableWidgetReading");
    referenceEditorTake(toolButtonCapture, page, "toolButtonCapture");
    referenceEditorTake(labelPhotometricType, page, "labelPhotometricType");
    referenceEditorTake(labelFactorIcon, page, "labelFactorIcon");
    referenceEditorTake(labelFactorMessage, page, "labelFactorMessage");
    referenceEditorTake(labelMeasuredValue, page, "labelMeasuredValue");
    referenceEditorTake(lineEditCorrection, page, "lineEditCorrection");
    referenceEditorTake(radioButtonUnits1, page, "radioButtonUnits1");
    referenceEditorTake(radioButtonUnits2, page, "radioButtonUnits2");
    referenceEditorTake(buttonGroupUnits, page, "buttonGroupUnits");
}

// The table that shows the reading has one of two names, depending on the kind's page;
// tableWidgetReading wins if it is there. The row methods go through this method and need not know
// the kind.
QTableWidget *ReferenceCalibrationForm::readingTable() const
{
    return tableWidgetReading ? tableWidgetReading : tableWidgetStatus;
}

ReferenceCalibrationEditor::ReferenceCalibrationEditor(
    Application::IApplication *application, QWidget *parent, Colorimeter::CalibrationType type,
    ReferenceCalibrationForm::Kind kind, QString const &title,
    CalibrationStepMachine::Rules const &stepRules)
    : ICalibrationEditor(application, parent, type)
    , m_title(title)
    , m_ui(new ReferenceCalibrationForm)
{
    // The form comes first: the step machine takes its stacked widget, and the controls and
    // connections below use its other widgets.
    m_ui->setupUi(this, kind);
    m_machine = std::make_unique<CalibrationStepMachine>(stepRules, m_ui->stackedWidget);
    m_ui->toolButtonCapture->hide();
    // With no reading yet, 0 is the one number that can be chosen.
    if (m_ui->spinBoxReading)
        m_ui->spinBoxReading->setRange(0, 0);
    // A reading number typed beyond the readings stays as typed, refused.
    if (m_ui->spinBoxReading)
        Utils::TypedField::check(m_ui->spinBoxReading);
    m_ui->stackedWidget->setCurrentIndex(0);
    m_controls = new CalibrationEditorControls(this);
    m_controls->setCalibrationEditor(this);
    m_controls->setSupportSkip(false);
    m_ui->stackedWidget->setCurrentIndex(0);
    if (captureAction())
        m_ui->toolButtonCapture->setDefaultAction(captureAction());
    QFont warningFont = m_ui->widgetWarning->font();
    warningFont.setPixelSize(22);
    warningFont.setWeight(75);
    m_ui->widgetWarning->setFont(warningFont);
    QPalette warningPalette = m_ui->widgetWarning->palette();
    warningPalette.setBrush(QPalette::WindowText, QBrush(QColor(QStringLiteral("#797c7c"))));
    m_ui->widgetWarning->setPalette(warningPalette);
    QFont titleFont;
    titleFont.setPixelSize(16);
    titleFont.setWeight(75);
    m_ui->labelTitle->setFont(titleFont);
    checkReference();
    m_ui->mainLayout->addWidget(m_controls);
    if (Application::ActivityManager *activities
        = application ? application->activityManager() : nullptr)
        connect(activities, &Application::ActivityManager::stateChanged, this,
                [this](Application::Activity::ActivityState state) {
                    // The end of an activity brings the refresh that the measureCompleted handler
                    // in meterChanged() leaves out while a capture is running. Without it the page
                    // would not show the new reading.
                    if (state == Application::Activity::Finished)
                        updateState(NoAction);
                });
    connectForm(kind);
}

// The reference value's units take one choice at a time; the typed
// reference is checked as typed.
void ReferenceCalibrationEditor::checkReference()
{
    // Null on a capture page without a choice of units; such a page gets no reference check here.
    if (m_ui->buttonGroupUnits) {
        m_ui->buttonGroupUnits->setExclusive(true);
        m_ui->buttonGroupUnits->setId(m_ui->radioButtonUnits1, 0);
        m_ui->buttonGroupUnits->setId(m_ui->radioButtonUnits2, 1);
        // Kept as typed and checked whole (1e39 stays 1e39, never 139); the
        // message beside the entry says why a text is refused.
        ReferenceCalibrationForm::Kind const kind = m_ui->kind;
        // The kind is copied into the rule so that the rule does not depend on m_ui: the
        // destructor deletes m_ui first, while the rule, a child of the editor, goes later with
        // the base class. The rule judges the typed text alone; the check in the meter's own unit
        // is made in referenceRefusal().
        auto *rule = Utils::TypedFieldValidator::custom(
            [kind](QString const &typed) {
                if (typed.trimmed().isEmpty())
                    return referencePrompt(kind);
                return Meter::ValueCheck::text(typed, Meter::ValueCheck::Reference).refusal();
            },
            this);
        Utils::TypedField::check(m_ui->lineEditCorrection, rule, m_ui->labelFactorMessage);
    }
}

// The step selection, the light source buttons (all the ranges' for the
// range editor), the typed reference and its units.
void ReferenceCalibrationEditor::connectForm(ReferenceCalibrationForm::Kind kind)
{
    // Keeps a copy of the ticked steps. Setting and clearing all light sources work on this list,
    // so it has to follow each change of the selection before the state is worked out again.
    connect(m_ui->pageSelectSteps, &StepSelectionPage::selectionChanged, this, [this] {
        m_selectedSteps = m_ui->pageSelectSteps->checkedSteps();
        updateState(NoAction);
    });
    if (kind == ReferenceCalibrationForm::Range) {
        connect(m_ui->pushButtonSelectLightSource, &QPushButton::clicked, this,
                &ReferenceCalibrationEditor::selectAllLightSources);
        connect(m_ui->pushButtonClearLightSource, &QPushButton::clicked, this,
                &ReferenceCalibrationEditor::clearAllLightSources);
    } else {
        connect(m_ui->pushButtonSelectLightSource, &QPushButton::clicked, this,
                &ReferenceCalibrationEditor::selectLightSource);
        connect(m_ui->pushButtonClearLightSource, &QPushButton::clicked, this,
                &ReferenceCalibrationEditor::clearLightSource);
    }
    if (m_ui->lineEditCorrection) {
        // textEdited is emitted for the user's typing but not for setText(), so refillReference()
        // can write into the entry without storing the shortened number it shows as a new
        // reference.
        connect(m_ui->lineEditCorrection, &QLineEdit::textEdited, this,
                &ReferenceCalibrationEditor::correctedValueChanged);
        connect(m_ui->buttonGroupUnits, &QButtonGroup::idClicked, this,
                &ReferenceCalibrationEditor::unitsChanged);
    }
}

ReferenceCalibrationEditor::~ReferenceCalibrationEditor()
{
    // This frees the structure of pointers; the widgets belong to their Qt parents and are deleted
    // with the editor.
    delete m_ui;
    m_process.clear();
}

QSharedPointer<Colorimeter::ICalibrationProcess> ReferenceCalibrationEditor::process() const
{
    return m_process;
}

// True only with both a process and a meter that can serve a capture. The page's enabled state,
// the capture action and the Usable fact all rest on it.
bool ReferenceCalibrationEditor::calibrationSupported()
{
    return m_process && meterServesCapture();
}

bool ReferenceCalibrationEditor::canCapture() const
{
    // calibrationSupported() is not declared const, hence the cast. Even with a usable meter,
    // capturing is refused on pages other than the capture page.
    return const_cast<ReferenceCalibrationEditor *>(this)->calibrationSupported()
        && m_machine->page() == CalibrationStepMachine::Capture;
}

// No application or no activity manager counts as no capture running, so a completed measurement
// is then shown at once.
bool ReferenceCalibrationEditor::captureRunning() const
{
    Application::ActivityManager *activities
        = application() ? application()->activityManager() : nullptr;
    return activities && activities->runningActivity();
}

bool ReferenceCalibrationEditor::supportsLightSource()
{
    return true;
}

void ReferenceCalibrationEditor::lampDataChanged(bool) { }

// meterChanged() and updateMeter() replace the process through this method, so that an editor
// overriding it sees the change.
void ReferenceCalibrationEditor::setHeldProcess(
    QSharedPointer<Colorimeter::ICalibrationProcess> const &process)
{
    m_process = process;
}

// Connects to the meter when it is attached, lets go of it when it is detached, and in both cases
// ends in updateMeter(), which rebuilds the steps or keeps a capture that is in progress.
void ReferenceCalibrationEditor::meterChanged(bool attached)
{
    ICalibrationEditor::meterChanged(attached);
    QSharedPointer<Meter::IMeter> const bound = meter();
    if (attached) {
        if (bound) {
            connect(bound.data(), &Meter::IMeter::opened, this,
                    &ReferenceCalibrationEditor::updateMeter);
            connect(bound.data(), &Meter::IMeter::closed, this,
                    &ReferenceCalibrationEditor::updateMeter);
            // The busy flag goes straight into setDisabled(): busy disables the controls and idle
            // enables them again.
            connect(bound.data(), &Meter::IMeter::busyChanged, m_controls, &QWidget::setDisabled);
            // The driver stores the reading in the step after the meter
            // reports the measurement complete, on the capture thread: while
            // a capture runs, the refresh waits for its end.
            connect(bound.data(), &Meter::IMeter::measureCompleted, this, [this] {
                if (!captureRunning())
                    updateState(NoAction);
            });
        }
    } else {
        // The other kinds drop their process here because updateMeter() leaves it alone when it
        // finds no bundle. The range kind needs no such step: updateMeter() sets its process
        // either from the bundle or to null.
        if (m_ui->kind != ReferenceCalibrationForm::Range)
            setHeldProcess(QSharedPointer<Colorimeter::ICalibrationProcess>());
        if (bound) {
            // There are two receivers, the editor and its controls, so both need disconnecting. A
            // connection left behind would make each signal act twice once the same meter is
            // attached again.
            disconnect(bound.data(), nullptr, this, nullptr);
            disconnect(bound.data(), nullptr, m_controls, nullptr);
        }
    }
    updateMeter();
}

// Starts the editor afresh for the present meter, unless a capture is to be kept. The order
// matters: the old rows and steps go first, then the process is fetched and initialized, and only
// then are its steps read. processTaken() runs when m_steps is filled, and finishUpdate() comes
// last, when selection and readings are settled.
void ReferenceCalibrationEditor::updateMeter()
{
    if (keepCaptureOnMeterChange()) {
        // The same steps, readings and page, readable while the meter is
        // away; capture and Finish wait for it (calibrationSupported()).
        m_ui->stackedWidget->setEnabled(true);
        updateState(NoAction);
        return;
    }
    bool const range = m_ui->kind == ReferenceCalibrationForm::Range;
    // Of the kinds handled here, only exposure linearity hides the column header.
    if (!range)
        initializeReadingRows(m_ui->kind == ReferenceCalibrationForm::ExposureLinearity);
    // An empty form layout warns when asked for its first item.
    if (m_ui->formLayoutSetup->count() > 0)
        clearLayout(m_ui->formLayoutSetup);
    m_steps.clear();
    m_machine->restart();
    // Casting a null pointer gives null, so having no meter and having a meter without a bundle
    // take the same path below.
    auto *bundle = dynamic_cast<Colorimeter::IColorimeterCalibrationBundle *>(meter().data());
    if (range)
        setHeldProcess(bundle ? processOf(bundle)
                              : QSharedPointer<Colorimeter::ICalibrationProcess>());
    else if (bundle)
        setHeldProcess(processOf(bundle));
    if (m_process) {
        // The process is initialized before its steps are asked for, so the list is the one that
        // belongs to this start.
        m_process->initialize();
        m_steps = m_process->steps();
    }
    processTaken();
    dropCurrentStep();
    m_ui->stackedWidget->setEnabled(calibrationSupported());
    // With one step there is nothing to choose, so it is selected at once. With three steps of a
    // kind other than range, none is selected until the operator ticks some.
    if (range || m_steps.size() == 1)
        m_selectedSteps = m_steps;
    else
        m_selectedSteps.clear();

    // The ranges are all calibrated: no choice of steps.
    m_ui->pageSelectSteps->showSteps(range ? QList<Meter::CalibrationStepPtr>() : m_steps);
    for (Meter::CalibrationStepPtr const &step : qAsConst(m_steps)) {
        if (range && m_process && initializesEveryStep())
            m_process->initialize(step);
        // Readings left from an earlier run are dropped, so that none of them can count as a
        // reading of this calibration.
        if (step && step->supportsReadings())
            step->clearReadings();
    }
    finishUpdate();
}

// Lets the operator pick a light source and gives it either to the current step or, with all set,
// to each selected step that takes a reference. The current step's radiometric type decides what
// the dialog offers in both cases. Cancelling keeps the light sources as they were.
void ReferenceCalibrationEditor::runLampDialog(bool all)
{
    // Fetched before the dialog opens: the choice goes to the step it was opened for, even if the
    // current step changes meanwhile.
    auto const step = currentStep();
    if (!step || !step->supportsReference())
        return;
    Colorimeter::LampDataPtr chosen;
    {
        SelectLampDataDialog dialog(application(), this, Qt::Dialog);
        dialog.setRadiometricType(step->radiometricType());
        // An expired standard is no reference.
        dialog.setFilterExpired(true);
        if (dialog.layout())
            dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
        // The choice is copied out in this inner block, so the dialog is gone before the state is
        // updated and pages may change.
        if (Utils::dialogSeam().runDialog(&dialog) == QDialog::Accepted)
            chosen = dialog.selectedLampData();
    }
    if (chosen) {
        if (all) {
            for (auto const &selected : qAsConst(m_selectedSteps)) {
                // The selected steps are held by their general meter type. The cast gives null for
                // a step of another sort, which is then passed over.
                auto *colorimeterStep
                    = qobject_cast<Colorimeter::ICalibrationStep *>(selected.data());
                if (colorimeterStep && colorimeterStep->supportsReference())
                    colorimeterStep->setLampData(chosen);
            }
        } else {
            step->setLampData(chosen);
        }
        // Remembered by radiometric type, so that prepareStep() can offer the same light source to
        // a later step that has none.
        if (remembersLampData())
            setSelectedLampData(step->radiometricType(), chosen);
        updateState(NoAction);
    }
    m_ui->widgetWarning->setVisible(!step->lampData());
}

void ReferenceCalibrationEditor::selectLightSource()
{
    runLampDialog(false);
}

void ReferenceCalibrationEditor::selectAllLightSources()
{
    runLampDialog(true);
}

// Takes the light source from the current step only. The choice remembered for its radiometric
// type is not touched here.
void ReferenceCalibrationEditor::clearLightSource()
{
    auto const step = currentStep();
    if (!step || !step->supportsReference())
        return;
    step->setLampData(Colorimeter::LampDataPtr());
    updateState(NoAction);
    m_ui->widgetWarning->setVisible(!step->lampData());
}

// Works on the selected steps and, unlike clearLightSource(), does not need a current step.
void ReferenceCalibrationEditor::clearAllLightSources()
{
    for (auto const &selected : qAsConst(m_selectedSteps)) {
        auto *colorimeterStep = qobject_cast<Colorimeter::ICalibrationStep *>(selected.data());
        if (colorimeterStep && colorimeterStep->supportsReference())
            colorimeterStep->setLampData(Colorimeter::LampDataPtr());
    }
    updateState(NoAction);
    m_ui->widgetWarning->show();
}

QString ReferenceCalibrationEditor::instructionsText()
{
    return QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
        "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
        "p, li { white-space: pre-wrap; }\n"
        "</style></head><body style=\" font-size:16px; font-weight:400; font-style:normal; "
        "color:#404040;\">\n"
        "<p>Please setup the light source according to the light source User Manual.</p>\n"
        "<ul><li>Align and position the meter with its rubber hood covering and against the "
        "light source exit port.</li>\n"
        "<li>Allow light source warm up time before making a measurement.</li></ul>"
        "</body></html>");
}

// The instructions are the same for every meter type, so the parameter is not used.
void ReferenceCalibrationEditor::setInstructions(Colorimeter::ColorimeterType)
{
    m_ui->textEditInstructions->setHtml(instructionsText());
}

// Rebuilds the setup rows from the process. The old rows are removed before the process is tested,
// so that without a process the box is empty instead of showing the last meter's setup.
void ReferenceCalibrationEditor::updateSetup()
{
    // An empty form layout warns when asked for its first item.
    if (m_ui->formLayoutSetup->count() > 0)
        clearLayout(m_ui->formLayoutSetup);
    if (!m_process)
        return;
    for (auto const &pair : m_process->setupParameters()) {
        auto *field = referenceEditorPlainLabel(pair.second, m_ui->groupBoxSetup);
        m_ui->formLayoutSetup->addRow(pair.first + QLatin1Char(':'), field);
    }
}

// Gathers what the step machine needs for its decision. Usability and light source are answered
// here for the current step; the remaining facts go to stepFact().
CalibrationStepMachine::Situation ReferenceCalibrationEditor::stepSituation()
{
    auto now = CalibrationStepMachine::Situation::of(
        *this, currentStepIndex(), [this](CalibrationStepMachine::Fact fact) {
            auto const step = currentStep();
            switch (fact) {
            case CalibrationStepMachine::Usable:
                // The same three conditions as in guardCapture(): a step, no reported capture
                // failure, and a process with a serving meter. The two have to agree, or the
                // warning and the way forward would contradict each other.
                return step && step->captureFailure().isEmpty() && calibrationSupported();
            case CalibrationStepMachine::LightSource:
                return step && step->supportsReference() && step->lampData();
            default:
                return stepFact(fact);
            }
        });
    now.zone = currentZone();
    now.zones = zoneCount();
    return now;
}

// The one path by which pages and steps change. Callers that have only altered data pass NoAction,
// so that the machine judges the new facts without a button press. The hooks capture this and are
// made anew for each run.
void ReferenceCalibrationEditor::updateState(ActionState action)
{
    CalibrationStepMachine::Hooks hooks;
    hooks.situation = [this] { return stepSituation(); };
    hooks.moveTo = [this](int step, int zone) { moveToStep(step, zone); };
    hooks.refresh = [this](CalibrationStepMachine::Page page) {
        if (page == CalibrationStepMachine::Information)
            refreshInformationPage();
        else if (page == CalibrationStepMachine::Capture)
            refreshCapturePage();
    };
    m_machine->run(this, action, hooks);
    // After the run, because the machine may have changed the page or step on which the buttons
    // depend.
    updateButtons();
}

// The zone is ignored here. The title follows the step, so it is renewed after the index is set.
void ReferenceCalibrationEditor::moveToStep(int step, int)
{
    setCurrentStepIndex(step);
    updateTitle();
}

// The plain capture page needs just the capture warning; the range editor overrides this to
// refresh its reference entry and reading too.
void ReferenceCalibrationEditor::refreshCapturePage()
{
    guardCapture(currentStep());
}

// Answers facts from two sources: ReadingShown looks at the current step, the others at
// memberStep(). A missing step makes each of them false, and so does a fact not listed here.
bool ReferenceCalibrationEditor::stepFact(CalibrationStepMachine::Fact fact)
{
    Meter::ICalibrationStep *const step = memberStep();
    switch (fact) {
    case CalibrationStepMachine::MemberStep:
        return step;
    case CalibrationStepMachine::ReadingShown:
        return showsTristimulus(currentStep() ? currentStep()->reading() : Meter::IReadingPtr());
    case CalibrationStepMachine::ReadingValid:
        return step && step->isReadingValid();
    case CalibrationStepMachine::ReferenceValid:
        // The step is tested first, so memberReferenceValid() is not called without one.
        return step && memberReferenceValid();
    default:
        return false;
    }
}

// A null reading casts to null and so counts as not shown, just like a reading without tristimulus
// values.
bool ReferenceCalibrationEditor::showsTristimulus(QSharedPointer<Meter::IReading> const &shown)
{
    auto const step = currentStep();
    return step && step->supportsReadings()
        && shown.dynamicCast<Colorimeter::ITristimulusReading>();
}

// Refreshes a capture page that has a reference entry: the entry is refilled from the stored
// value, the reading is shown if there is one, and the prompt with its icon stays visible for as
// long as the reference is not valid. guardCapture() comes last, so a capture problem has the
// final word on the warning.
void ReferenceCalibrationEditor::refreshReferencePage(int readingIndex)
{
    bool const shown = stepFact(CalibrationStepMachine::ReadingShown);
    if (stepFact(CalibrationStepMachine::MemberStep))
        refillReference();
    bool const valid = stepFact(CalibrationStepMachine::ReferenceValid);
    if (shown)
        updateReading(readingIndex);
    m_ui->labelFactorIcon->setVisible(!valid);
    m_ui->labelFactorMessage->setVisible(!valid);
    guardCapture(currentStep());
}

// Builds the title and also paints the title bar grey, so calling it resets a colour set earlier.
// Model and serial number are added only while the meter is open.
QString ReferenceCalibrationEditor::baseTitle() const
{
    QString text = m_title;
    QPalette palette = m_ui->widgetTitle->palette();
    palette.setBrush(QPalette::Window, QBrush(QColor(QStringLiteral("#808080"))));
    m_ui->widgetTitle->setPalette(palette);
    m_ui->widgetTitle->setAutoFillBackground(true);
    QSharedPointer<Meter::IMeter> const bound = meter();
    // Both texts go into one arg() call, which replaces the markers in a single pass: a percent
    // sign followed by a digit in a model name is left as it is.
    if (bound && bound->isOpen())
        text += QStringLiteral(" : %1 - %2")
                    .arg(referenceEditorAsciiField(bound->model()),
                         referenceEditorAsciiField(bound->serialNumber()));
    return text;
}

// Gets a step ready to be worked on: instructions for the meter, the remembered light source if
// wanted, and the connection that reports capture failures.
void ReferenceCalibrationEditor::prepareStep(
    QSharedPointer<Colorimeter::ICalibrationStep> const &step, bool remember)
{
    if (auto *colorimeter = dynamic_cast<Colorimeter::IColorimeter *>(meter().data()))
        setInstructions(Colorimeter::ColorimeterType(colorimeter->meterType()));
    else
        m_ui->textEditInstructions->clear();
    // Only a step without a light source gets the remembered one; a choice already made for it is
    // kept.
    if (remember && step && !step->lampData())
        step->setLampData(selectedLampData(step->radiometricType()));
    // Queued, the slot runs later in the editor's own thread, whichever thread reports the
    // failure. Unique, a step prepared several times is still connected once.
    if (step)
        connect(step.data(), &Meter::ICalibrationStep::captureFailureChanged, this,
                &ReferenceCalibrationEditor::captureFailureChanged,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

// Shows the current step's light source. For no step, or a step that takes no reference, lamp
// stays null and the clear button is disabled along with it.
void ReferenceCalibrationEditor::refreshInformation()
{
    auto const step = currentStep();
    Colorimeter::LampDataPtr lamp;
    if (step && step->supportsReference()) {
        lamp = step->lampData();
        m_ui->groupBoxLightSource->show();
        m_ui->groupBoxInformation->setVisible(bool(lamp));
    } else {
        m_ui->groupBoxLightSource->hide();
        m_ui->groupBoxInformation->hide();
    }
    m_ui->pushButtonClearLightSource->setEnabled(bool(lamp));
    if (lamp)
        m_ui->labelLightSourceName->setText(lamp->name());
    else
        m_ui->labelLightSourceName->setText(QStringLiteral("No light source selected"));
    m_ui->widgetWarning->setVisible(!lamp);
}

// Units and reference values.

QLocale ReferenceCalibrationEditor::referenceLocale()
{
    return Numbers::TypedNumber::numberLocale();
}

// Writes a reference with fewer decimals the larger it is; a value that is not a number gives an
// empty text.
QString ReferenceCalibrationEditor::formatReference(double value)
{
    if (std::isnan(value))
        return QString();
    // A suggestion of a million or more is shown with six figures and its
    // power of ten: written out whole it would widen the page past the
    // screen, and no light standard is set that finely.
    if (std::isfinite(value) && std::fabs(value) >= 1.0e6)
        return referenceLocale().toString(value, 'g', 6);
    // The limits apply to the value before rounding: 0.25 gets three decimals (0.250), 5.678 two
    // (5.68), 56.78 one (56.8) and 567.8 none (568). 9.999 still gets two and reads 10.00.
    int decimals = 0;
    if (value < 1.0)
        decimals = 3;
    else if (value < 10.0)
        decimals = 2;
    else if (value < 100.0)
        decimals = 1;
    if (std::isinf(value))
        return referenceLocale().toString(value);
    return referenceLocale().toString(value, 'f', decimals);
}

// Signal as a whole percentage, rounded up so that a weak signal does not read as none: 1 count of
// 65536 gives 1, and 33000 of 65536 (50.35) gives 51.
int ReferenceCalibrationEditor::signalPercent(double counts, double fullScale)
{
    // Written as a negated comparison so that a full scale that is not a number is caught together
    // with zero and negative ones.
    if (!(fullScale > 0.0))
        return 0;
    double const percent = std::ceil(100.0 * counts / fullScale);
    if (std::isnan(percent))
        return 0;
    // Limited before the conversion, since turning a double outside the range of int into an int
    // is undefined. A signal above full scale reads 100.
    return int(qBound(0.0, percent, 100.0));
}

// The lower edge is rounded down and bandHigh() rounds the upper edge up, so the drawn band never
// becomes narrower than the real one within 0 to 100. With a full scale of 3000 and a scale of
// 100, a band from 1000 to 2000 becomes 33 to 67.
int ReferenceCalibrationEditor::bandLow(double low, double fullScale, double scale)
{
    double const value = std::floor(low / fullScale * scale);
    return std::isnan(value) ? 0 : int(qBound(0.0, value, 100.0));
}

int ReferenceCalibrationEditor::bandHigh(double high, double fullScale, double scale)
{
    // With a full scale of zero the division gives infinity for a positive edge, limited to 100,
    // or not a number for a zero edge, turned into 0.
    double const value = std::ceil(high / fullScale * scale);
    return std::isnan(value) ? 0 : int(qBound(0.0, value, 100.0));
}

// The result is always finite and above zero, because referenceRefusal() divides by it. No unit
// choice, no checked button, or a missing or unusable Factor property all give 1.
double ReferenceCalibrationEditor::conversionFactor() const
{
    if (!m_ui->buttonGroupUnits)
        return 1.0;
    QAbstractButton *checked = m_ui->buttonGroupUnits->checkedButton();
    if (!checked)
        return 1.0;
    bool ok = false;
    double const factor = checked->property("Factor").toDouble(&ok);
    return ok && std::isfinite(factor) && factor > 0.0 ? factor : 1.0;
}

QString ReferenceCalibrationEditor::conversionUnits() const
{
    if (!m_ui->buttonGroupUnits)
        return QString();
    QAbstractButton *checked = m_ui->buttonGroupUnits->checkedButton();
    return checked ? checked->text() : QString();
}

// Sets up the two unit buttons for a radiometric type and chooses one. A factor already stored by
// the process comes first, then the unit remembered in the settings, then the first unit.
void ReferenceCalibrationEditor::setupUnits(Spectrane::RadiometricType radiometricType)
{
    Spectrane::PhotometricQuantity const choice
        = Spectrane::PhotometricQuantity::of(radiometricType);
    m_ui->labelPhotometricType->setText(choice.name);
    m_ui->radioButtonUnits1->setText(choice.firstUnit);
    // The first unit is the meter's own, so its factor is 1; the second one's factor is relative
    // to it.
    m_ui->radioButtonUnits1->setProperty("Factor", 1.0);
    m_ui->radioButtonUnits1->setVisible(!choice.firstUnit.isEmpty());
    m_ui->radioButtonUnits2->setText(choice.secondUnit);
    m_ui->radioButtonUnits2->setProperty("Factor", choice.secondFactor);
    m_ui->radioButtonUnits2->setVisible(!choice.secondUnit.isEmpty());

    QSettings settings;
    settings.beginGroup(unitsGroup());
    // The key is the quantity's name, the same text that labelPhotometricType shows and
    // unitsChanged() saves under.
    QString remembered = settings.value(choice.name, choice.firstUnit).toString();
    settings.endGroup();

    double const stored = storedUnitFactor();
    if (stored > 0.0) {
        // qFuzzyCompare() is unreliable near zero, so 1 is added to both sides. A stored factor
        // that does not match the second unit selects the first.
        bool const second = !choice.secondUnit.isEmpty()
            && qFuzzyCompare(1.0 + choice.secondFactor, 1.0 + stored);
        remembered = second ? choice.secondUnit : choice.firstUnit;
    }
    // setChecked() does not emit idClicked, so unitsChanged() does not run and the unit has to be
    // stored here.
    if (remembered == choice.firstUnit) {
        m_ui->radioButtonUnits1->setChecked(true);
        storeUnit(1.0, choice.firstUnit);
    }
    // An empty second unit is accepted only if the first is empty as well. Otherwise an empty
    // remembered text would check a button that was hidden above.
    if (remembered == choice.secondUnit
        && (!choice.secondUnit.isEmpty() || choice.firstUnit.isEmpty())) {
        m_ui->radioButtonUnits2->setChecked(true);
        storeUnit(choice.secondFactor, choice.secondUnit);
    }
    // A remembered name that matches neither unit checks nothing above; a group still without a
    // choice gets the first button.
    if (!m_ui->buttonGroupUnits->checkedButton())
        m_ui->radioButtonUnits1->setChecked(true);
}

// Stores and remembers the newly chosen unit, then judges the reference again. The number passed
// in is not needed, as the group knows its checked button. The unit has to be stored before the
// state, the suggestion and the typed number are worked out from it.
void ReferenceCalibrationEditor::unitsChanged(int)
{
    if (!hasReferenceTarget())
        return;
    if (QAbstractButton *checked = m_ui->buttonGroupUnits->checkedButton()) {
        storeUnit(conversionFactor(), conversionUnits());
        QSettings settings;
        settings.beginGroup(unitsGroup());
        settings.setValue(m_ui->labelPhotometricType->text(), checked->text());
        settings.endGroup();
    }
    updateState(NoAction);
    unitsApplied();
    // The number typed stays and is now read in the new unit: checked again.
    if (!m_ui->lineEditCorrection->text().trimmed().isEmpty())
        correctedValueChanged();
}

QString ReferenceCalibrationEditor::referencePrompt(ReferenceCalibrationForm::Kind kind)
{
    // The linearity editor's message ends with a full stop, the others'
    // without one.
    return kind == ReferenceCalibrationForm::ExposureLinearity
        ? QStringLiteral("Enter a reference value to proceed.")
        : QStringLiteral("Enter a reference value to proceed");
}

// A refused entry stores 0, the reference that is not valid: the way
// forward stays closed, and the message beside it says why instead of
// asking for a value.
void ReferenceCalibrationEditor::correctedValueChanged()
{
    QString const typed = m_ui->lineEditCorrection->text();
    QString const refusal = referenceRefusal(typed);
    Meter::ValueCheck const checked = Meter::ValueCheck::text(typed, Meter::ValueCheck::Reference);
    // An empty entry gets the prompt, not a refusal, since nothing wrong has been typed yet.
    m_ui->labelFactorMessage->setText(
        refusal.isEmpty() || typed.trimmed().isEmpty() ? referencePrompt(m_ui->kind) : refusal);
    // The label may shorten its text, so the tool tip is renewed together with it.
    m_ui->labelFactorMessage->setToolTip(m_ui->labelFactorMessage->text());
    // The number is passed on in the unit it was typed in; the converted value serves only for the
    // check in referenceRefusal().
    setCorrectedValue(refusal.isEmpty() ? checked.value() : 0.0);
}

// A reference is checked as typed and as the number the calibration divides
// by: the value in the meter's own unit (the first choice), which a unit
// of another size can take past what the meter holds.
QString ReferenceCalibrationEditor::referenceRefusal(QString const &typed) const
{
    // Returns an empty text for an accepted reference. Two checks are made: the text as typed,
    // then the number divided by the unit's factor. With a factor of 0.25, a typed 100 is checked
    // a second time as 400.
    Meter::ValueCheck const checked = Meter::ValueCheck::text(typed, Meter::ValueCheck::Reference);
    if (!checked.isAccepted())
        return checked.refusal();
    double const factor = conversionFactor();
    Meter::ValueCheck const converted
        = Meter::ValueCheck::number(checked.value() / factor, Meter::ValueCheck::Reference);
    if (converted.isAccepted())
        return QString();
    // This message is used when the typed number passes but the converted one does not. It names
    // both units, because the number in the entry looks acceptable by itself.
    return tr("The reference %1 %2 in the meter's unit, %3: %4")
        .arg(typed.trimmed(), conversionUnits(), m_ui->radioButtonUnits1->text(),
             converted.refusal());
}

void ReferenceCalibrationEditor::setCorrectedValue(double value)
{
    if (!hasReferenceTarget())
        return;
    // Checked here as well, so that a caller passing a bare number cannot store one outside the
    // accepted range.
    if (!Meter::ValueCheck::number(value, Meter::ValueCheck::Reference).isAccepted())
        value = 0.0;
    storeReferenceValue(value);
    updateState(NoAction);
}

void ReferenceCalibrationEditor::refillReference()
{
    // Page refreshes also run while the user types, since each edit ends in updateState(). Only an
    // empty entry is filled, so a half-typed number is not overwritten.
    if (!m_ui->lineEditCorrection->text().isEmpty())
        return;
    double const stored = storedReferenceValue();
    // Shown with six significant digits, so a stored 123.456789 appears as 123.457 while the
    // stored value keeps its precision. A stored value of 0 leaves the entry empty.
    m_ui->lineEditCorrection->setText(
        stored > 0.0 ? Numbers::TypedNumber::numberText(stored, 'g', 6) : QString());
}

// Empties the entry and restores the prompt without touching the stored reference. The next
// refillReference() can then fill in the value of whichever step is current.
void ReferenceCalibrationEditor::clearReferenceEntry()
{
    // Blocks the entry's signals until the method returns, so that clearing it is not taken for a
    // change of the reference.
    QSignalBlocker blocker(m_ui->lineEditCorrection);
    m_ui->lineEditCorrection->clear();
    m_ui->labelFactorMessage->setText(referencePrompt(m_ui->kind));
    m_ui->labelFactorMessage->setToolTip(m_ui->labelFactorMessage->text());
}

// The reading table.

void ReferenceCalibrationEditor::initializeReadingRows(bool hideHeader)
{
    QTableWidget *table = m_ui->readingTable();
    // clear() removes the header labels along with the cells, which is why both headers are set
    // again below.
    table->clear();
    m_readingRows.clear();
    // The order of these titles must match the order of the cells in fillReadingRows(), which are
    // placed by row number alone.
    QStringList const titles = { QStringLiteral("Date/Time"),
                                 QStringLiteral("X"),
                                 QStringLiteral("Y"),
                                 QStringLiteral("Z"),
                                 QStringLiteral("x"),
                                 QStringLiteral("y"),
                                 QStringLiteral("CCT (%1K)").arg(QChar(0x00B0)),
                                 QStringLiteral("Exposure (msecs.)"),
                                 QStringLiteral("Sync (Hz.)") };
    for (int row = 0; row < titles.size(); ++row)
        m_readingRows.insert(row, titles.at(row));
    table->setColumnCount(1);
    table->setHorizontalHeaderLabels({ QStringLiteral("M1") });
    if (hideHeader)
        table->horizontalHeader()->hide();
    // The row count comes before the labels, because labels are set only for rows that exist.
    table->setRowCount(m_readingRows.size());
    table->setVerticalHeaderLabels(m_readingRows.values());
    table->resizeColumnsToContents();
}

// Writes one reading into the rows that initializeReadingRows() has titled.
void ReferenceCalibrationEditor::fillReadingRows(Colorimeter::IColorimeterReading const &reading)
{
    Spectrane::Tristimulus const t = reading.tristimulus(Spectrane::ColorMatchingFunctionType(0));
    QPointF const xy = t.CIExy();
    QStringList const cells
        = { reading.timeStamp().toString(Qt::TextDate),
            Internal::tristimulusText(t.X()),
            Internal::tristimulusText(t.Y()),
            Internal::tristimulusText(t.Z()),
            Internal::chromaticityText(xy.x()),
            Internal::chromaticityText(xy.y()),
            Internal::temperatureText(t.CCT()),
            Internal::exposureText(reading.exposureTime(0), reading.averageCount(),
                                   int(reading.exposureMode())),
            Internal::syncText(reading.syncFrequency(), int(reading.syncMode())) };
    QTableWidget *table = m_ui->readingTable();
    // Stops at the shorter of cells and rows, so a table with fewer rows is filled as far as it
    // goes. The table takes ownership of each item and deletes the one it replaces.
    for (int row = 0; row < cells.size() && row < table->rowCount(); ++row)
        table->setItem(row, 0, new QTableWidgetItem(cells.at(row)));
}

// Gives the reason why capturing is not possible, or an empty text. A capture held while the meter
// cannot serve it comes before the step's own failure.
QString ReferenceCalibrationEditor::captureProblem()
{
    if (holdsCapture() && !calibrationSupported())
        return heldCaptureText();
    auto const step = currentStep();
    return step ? step->captureFailure() : QString();
}

void ReferenceCalibrationEditor::showReadingWarning(bool show)
{
    // The label's first text, the normal request to measure, is saved before a problem can
    // overwrite it, so that it can be put back once the problem is gone.
    if (m_measurementRequest.isEmpty())
        m_measurementRequest = m_ui->labelMeasurementMessage->text();
    QString const problem = captureProblem();
    m_ui->labelMeasurementMessage->setText(problem.isEmpty() ? m_measurementRequest : problem);
    // A problem is shown even if the caller did not ask for the warning.
    m_ui->labelMeasurementIcon->setVisible(show || !problem.isEmpty());
    m_ui->labelMeasurementMessage->setVisible(show || !problem.isEmpty());
}

// Tells whether the step can be captured and shows the warning if not. For a usable step the
// warning is left as it is.
bool ReferenceCalibrationEditor::guardCapture(Meter::CalibrationStepPtr const &step)
{
    bool const usable = step && step->captureFailure().isEmpty() && calibrationSupported();
    if (!usable)
        showReadingWarning(true);
    return usable;
}

// Ending.

void ReferenceCalibrationEditor::finish()
{
    if (!canFinish() || !m_process)
        return;
    // The title label may be shortened on screen, so its full text is passed on.
    finishSelected(true, Colorimeter::CalibrateMode, m_ui->labelTitle->fullText());
}

void ReferenceCalibrationEditor::reset()
{
    // The process drops its data before the base class resets the editor, which then no longer
    // meets the old results.
    if (m_process)
        m_process->resetData();
    ICalibrationEditor::reset();
}

} // namespace Calibrator
