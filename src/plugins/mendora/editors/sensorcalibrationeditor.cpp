/*
 * Runs the sequence that the sensor check editors share: follow a meter, take its calibration
 * process and steps, capture, show the reading with its verdict, and finish. A meter change goes
 * through updateMeter(), which rebuilds everything unless a capture is being kept. Changes then
 * meet in updateState(), where the step machine asks stepSituation() for facts, moves the current
 * step and refreshes message and verdict. A step becoming current has its signals connected to
 * updateReading(), which fills the table and ends in updateState() again. Subclasses supply the
 * process, the test for their step type, the instructions and the result rows.
 */
#include "sensorcalibrationeditor.h"
#include "calibrationreadingtext.h"

#include <mendora/base/calibrationeditorcontrols.h>

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/checkverdict.h>
#include <colorimeter/icalibrationprocess.h>
#include <colorimeter/icolorimeter.h>
#include <colorimeter/ireadings.h>
#include <meter/imeter.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <utils/widgets/elidedlabel.h>

#include <utils/fields/typedfield.h>

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>

namespace Calibrator {

namespace {

// Model and serial number as ASCII up to the first zero byte.
QString sensorEditorAsciiField(QByteArray const &bytes)
{
    // indexOf() gives -1 without a zero byte, and then the whole array is the text; "AB\0\0" has
    // its first zero at 2 and yields "AB".
    int const end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

// A picture scaled into at most `side` by `side` pixels; none when the
// resource is missing.
QPixmap sensorEditorIcon(QString const &path, int side)
{
    QPixmap const pixmap(path);
    return pixmap.isNull()
        ? pixmap
        : pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

void SensorCalibrationForm::setupUi(QWidget *form, QString const &title)
{
    // The editor keeps the name it has (none unless given one).
    QString const name = form->objectName();
    ::Ui::SensorCalibrationForm::setupUi(form);
    // The generated setupUi() gives an unnamed widget the form's name, so the name read before the
    // call is put back.
    form->setObjectName(name);
    // Shortened, whole in its tool tip, where the meter's name makes it
    // longer than the editor is wide; plain text, as the model and serial
    // number come from the instrument.
    labelTitle->setText(title);
    labelWarningIcon->setPixmap(
        sensorEditorIcon(QStringLiteral(":/calibrator/images/warning.png"), 32));
}

SensorCalibrationEditor::SensorCalibrationEditor(Application::IApplication *application,
                                                 QWidget *parent, Colorimeter::CalibrationType type,
                                                 QString const &title)
    : ICalibrationEditor(application, parent, type)
    , m_title(title)
    , m_ui(new SensorCalibrationForm)
{
    m_ui->setupUi(this, title);
    m_machine = std::make_unique<CalibrationStepMachine>(stepRules(), m_ui->stackedWidget);
    m_ui->widgetWarning->hide();
    m_ui->toolButtonCapture->hide();
    m_ui->spinBoxReading->setRange(0, 0);
    // A reading number typed beyond the readings stays as typed, refused.
    Utils::TypedField::check(m_ui->spinBoxReading);
    m_ui->stackedWidget->setCurrentIndex(0);
    m_controls = new CalibrationEditorControls(this);
    m_controls->setCalibrationEditor(this);
    m_controls->setSupportSkip(false);
    if (captureAction())
        m_ui->toolButtonCapture->setDefaultAction(captureAction());
    QFont warningFont = m_ui->widgetWarning->font();
    warningFont.setPixelSize(22);
    warningFont.setWeight(75);
    m_ui->widgetWarning->setFont(warningFont);
    QPalette warningPalette = m_ui->widgetWarning->palette();
    warningPalette.setColor(QPalette::WindowText, QColor(QStringLiteral("#797c7c")));
    m_ui->widgetWarning->setPalette(warningPalette);
    QFont titleFont = m_ui->labelTitle->font();
    titleFont.setPixelSize(16);
    titleFont.setWeight(75);
    m_ui->labelTitle->setFont(titleFont);
    m_ui->mainLayout->addWidget(m_controls);
    connect(m_ui->spinBoxReading, QOverload<int>::of(&QSpinBox::valueChanged), this,
            QOverload<int>::of(&SensorCalibrationEditor::updateReading));
    updateTitle();
}

SensorCalibrationEditor::~SensorCalibrationEditor()
{
    // This frees the form object with its pointers; the widgets are children of the editor and go
    // with it as a QWidget.
    delete m_ui;
    m_process.clear();
}

QSharedPointer<Colorimeter::ICalibrationProcess> SensorCalibrationEditor::process() const
{
    return m_process;
}

bool SensorCalibrationEditor::calibrationSupported()
{
    return m_process && meterServesCapture();
}

// The cast is there because calibrationSupported() is not const. Besides a process and a meter
// that serves captures, the capture page must be the one shown.
bool SensorCalibrationEditor::canCapture() const
{
    return const_cast<SensorCalibrationEditor *>(this)->calibrationSupported()
        && m_machine->page() == CalibrationStepMachine::Capture;
}

int SensorCalibrationEditor::captureHint() const
{
    return 0;
}

bool SensorCalibrationEditor::supportsLightSource()
{
    return true;
}

void SensorCalibrationEditor::lampDataChanged(bool) { }

void SensorCalibrationEditor::meterChanged(bool attached)
{
    ICalibrationEditor::meterChanged(attached);
    QSharedPointer<Meter::IMeter> const bound = meter();
    if (!attached) {
        if (dropsProcessOnDetach())
            setProcess(nullptr);
        if (bound) {
            // Takes back what the attached branch connected, for the editor and for its controls,
            // so attaching the same meter again does not make a slot run twice per signal.
            disconnect(bound.data(), nullptr, this, nullptr);
            disconnect(bound.data(), nullptr, m_controls, nullptr);
        }
    } else if (bound) {
        connect(bound.data(), &Meter::IMeter::opened, this, &SensorCalibrationEditor::updateMeter,
                Qt::QueuedConnection);
        connect(bound.data(), &Meter::IMeter::closed, this, &SensorCalibrationEditor::updateMeter,
                Qt::QueuedConnection);
        connect(bound.data(), &Meter::IMeter::busyChanged, m_controls, &QWidget::setDisabled,
                Qt::QueuedConnection);
        connect(
            bound.data(), &Meter::IMeter::measureCompleted, this, [this] { updateState(NoAction); },
            Qt::QueuedConnection);
    }
    updateMeter();
}

// A null bundle empties the process, so processOf() is called only with a bundle it may
// dereference.
void SensorCalibrationEditor::setProcess(Colorimeter::IColorimeterCalibrationBundle *bundle)
{
    m_process = bundle ? processOf(bundle) : QSharedPointer<Colorimeter::ICalibrationProcess>();
}

// Rebuilds the editor from the meter as it now is. Table, steps and page sequence are emptied
// before the new process is asked for, so a meter that is absent or offers no calibration bundle
// (the cast gives null) leaves no steps and disabled pages.
void SensorCalibrationEditor::updateMeter()
{
    if (keepCaptureOnMeterChange()) {
        // The same steps, readings and page, readable while the meter is
        // away; capture and Finish wait for it (calibrationSupported()).
        m_ui->stackedWidget->setEnabled(true);
        updateTitle();
        updateState(NoAction);
        return;
    }
    initializeReadingTable();
    clearLayout(m_ui->formLayoutSetup);
    m_steps.clear();
    m_machine->restart();
    auto *bundle = dynamic_cast<Colorimeter::IColorimeterCalibrationBundle *>(meter().data());
    setProcess(bundle);
    if (m_process) {
        m_process->initialize();
        m_steps = m_process->steps();
    }
    dropCurrentStep();
    m_ui->stackedWidget->setEnabled(calibrationSupported());
    // A single step leaves nothing to choose and is selected at once; with several, or none, the
    // selection starts empty.
    if (m_steps.size() == 1)
        m_selectedSteps = m_steps;
    else
        m_selectedSteps.clear();
    // The steps may still hold readings from earlier use, which could count as ReadingValid. They
    // are cleared before updateState() looks at them.
    for (auto const &step : qAsConst(m_steps)) {
        if (step && step->supportsReadings())
            step->clearReadings();
    }
    updateState(NoAction);
    updateTitle();
}

void SensorCalibrationEditor::updateTitle()
{
    QString text = m_title;
    QPalette palette = m_ui->widgetTitle->palette();
    palette.setBrush(QPalette::Window, QBrush(QColor(QStringLiteral("#808080"))));
    m_ui->widgetTitle->setPalette(palette);
    m_ui->widgetTitle->setAutoFillBackground(true);
    QSharedPointer<Meter::IMeter> const bound = meter();
    // A missing or closed meter leaves the plain title. arg() with two texts fills both places in
    // one pass, so a "%2" inside the model is not taken for a place.
    if (bound && bound->isOpen())
        text += QStringLiteral(" : %1 - %2")
                    .arg(sensorEditorAsciiField(bound->model()),
                         sensorEditorAsciiField(bound->serialNumber()));
    m_ui->labelTitle->setText(text);
}

// The row order here is the order in which updateReading() collects its cells. There are 9 rows,
// or 10 with the range, which moves the sync row from index 8 to 9.
void SensorCalibrationEditor::initializeReadingTable()
{
    QTableWidget *table = m_ui->tableWidgetReading;
    table->clear();
    m_readingRows.clear();
    QStringList titles;
    titles << QStringLiteral("Date/Time") << QStringLiteral("X") << QStringLiteral("Y")
           << QStringLiteral("Z") << QStringLiteral("x") << QStringLiteral("y")
           << QStringLiteral("CCT (%1K)").arg(QChar(0x00B0)) << QStringLiteral("Exposure (msecs.)");
    if (showsRangeRow())
        titles << QStringLiteral("Range");
    titles << QStringLiteral("Sync (Hz.)");
    for (int row = 0; row < titles.size(); ++row)
        m_readingRows.insert(row, titles.at(row));
    table->setColumnCount(1);
    table->setHorizontalHeaderLabels(QStringList() << QStringLiteral("M1"));
    table->horizontalHeader()->hide();
    table->setRowCount(titles.size());
    table->setVerticalHeaderLabels(titles);
    table->resizeColumnToContents(0);
}

void SensorCalibrationEditor::reset()
{
    if (m_process)
        m_process->resetData();
    ICalibrationEditor::reset();
}

// The rules are built on the first call and kept in a static, so the returned reference stays
// valid and the sensor editors work from the same set.
CalibrationStepMachine::Rules const &SensorCalibrationEditor::stepRules()
{
    static CalibrationStepMachine::Rules const rules = [] {
        using Machine = CalibrationStepMachine;
        Machine::Rules row;
        row.captureStartsAtFirstStep = true;
        row.backFromCaptureNeeds = Machine::MemberStep;
        row.forward = Machine::Forward::Nowhere;
        // A capture that failed, or a meter that went away, keeps the step
        // from being used, whatever readings it holds.
        row.captureNextNeeds = Machine::MemberStep | Machine::ReadingValid | Machine::Usable;
        row.captureFinishNeeds = row.captureNextNeeds | Machine::FinishAllowed;
        return row;
    }();
    return rules;
}

CalibrationStepMachine::Situation SensorCalibrationEditor::stepSituation()
{
    return CalibrationStepMachine::Situation::of(
        *this, currentStepIndex(), [this](CalibrationStepMachine::Fact fact) {
            auto const step = currentStep();
            switch (fact) {
            case CalibrationStepMachine::MemberStep:
                return isMemberStep(step.data());
            // Either a valid capture or an available verdict will do. What the verdict says is not
            // looked at here; only its existence counts.
            case CalibrationStepMachine::ReadingValid: {
                Colorimeter::CheckVerdict verdict;
                return step && step->supportsReadings()
                    && (step->isCaptureValid() || checkVerdict(verdict));
            }
            case CalibrationStepMachine::Usable:
                return calibrationSupported();
            case CalibrationStepMachine::FinishAllowed:
                return canFinishStep();
            default:
                return false;
            }
        });
}

// The machine decides on step and page from facts computed at each call of the situation hook, so
// after moveTo they describe the new step. The buttons come last, when step and page are settled.
void SensorCalibrationEditor::updateState(ActionState action)
{
    CalibrationStepMachine::Hooks hooks;
    hooks.situation = [this] { return stepSituation(); };
    hooks.moveTo = [this](int step, int) {
        setCurrentStepIndex(step);
        updateTitle();
    };
    hooks.refresh = [this](CalibrationStepMachine::Page) {
        updateMeasurementMessage();
        updateVerdict();
    };
    m_machine->run(this, action, hooks);
    updateButtons();
}

void SensorCalibrationEditor::updateMeasurementMessage()
{
    auto const step = currentStep();
    // A null step has to give false here, because the step is dereferenced below without another
    // test.
    if (!isMemberStep(step.data()))
        return;
    // A kept capture whose meter cannot serve is reported before the step's own failure. With
    // neither, the text is empty and the request for a capture is written instead.
    QString const problem
        = holdsCapture() && !calibrationSupported() ? heldCaptureText() : step->captureFailure();
    m_ui->labelMeasurementMessage->setText(
        problem.isEmpty() ? QStringLiteral("Click on capture to make a measurement.\nA valid "
                                           "measurement is required to proceed.")
                          : problem);
    // Without a problem the reading shown decides (updateReading()).
    if (!problem.isEmpty()) {
        m_ui->labelMeasurementIcon->show();
        m_ui->labelMeasurementMessage->show();
    }
}

// No verdict by default: ReadingValid then rests on isCaptureValid() alone, and updateVerdict()
// keeps its label empty. An override returns true once it has filled the verdict.
bool SensorCalibrationEditor::checkVerdict(Colorimeter::CheckVerdict &)
{
    return false;
}

// Made on the first call, by placeVerdictRows() for one. Until something asks for the label there
// is none, and updateVerdict() does nothing.
QLabel *SensorCalibrationEditor::verdictLabel()
{
    if (!m_labelVerdict) {
        m_labelVerdict = new QLabel(m_ui->pageCapture);
        m_labelVerdict->setObjectName(QStringLiteral("labelVerdict"));
        m_labelVerdict->setTextFormat(Qt::PlainText);
        m_labelVerdict->setWordWrap(true);
        QFont bold = m_labelVerdict->font();
        bold.setBold(true);
        m_labelVerdict->setFont(bold);
    }
    return m_labelVerdict;
}

// Moves the content of a designer form to the end of the result column. The widgets get the
// column's parent, so the form's widget may be destroyed afterwards. If its layout is not a box
// layout, the cast gives null and nothing is moved.
void SensorCalibrationEditor::placeResults(QWidget *results)
{
    auto *from = qobject_cast<QBoxLayout *>(results->layout());
    QBoxLayout *column = m_ui->resultColumn;
    while (from && from->count() > 0) {
        // Read before takeAt(), which removes the entry together with its stretch.
        int const stretch = from->stretch(0);
        QLayoutItem *item = from->takeAt(0);
        if (QWidget *widget = item->widget()) {
            // The item is only a wrapper, and addWidget() makes a new one; deleting it leaves the
            // widget alive.
            delete item;
            column->addWidget(widget);
        } else if (QLayout *layout = item->layout()) {
            // A nested layout is its own item, so it must not be deleted. addLayout() accepts only
            // a layout without a parent.
            layout->setParent(nullptr);
            column->addLayout(layout);
        } else {
            column->addItem(item);
        }
        column->setStretch(column->count() - 1, stretch);
    }
}

void SensorCalibrationEditor::placeVerdictRows(QWidget *results, QLabel *heading,
                                               QList<QLabel *> const &rows)
{
    QFont big = heading->font();
    big.setPixelSize(16);
    for (QLabel *label : rows)
        label->setFont(big);
    placeResults(results);
    // With 5 items in the column the verdict goes in at index 4, above the last one, which moves
    // to index 5.
    m_ui->resultColumn->insertWidget(m_ui->resultColumn->count() - 1, verdictLabel());
}

// A failed capture may leave no reading, yet its failure text shows that one was tried, so either
// sign counts.
bool SensorCalibrationEditor::wasCaptured(Meter::ICalibrationStep const &step)
{
    return step.readingCount() > 0 || !step.captureFailure().isEmpty();
}

void SensorCalibrationEditor::updateVerdict()
{
    if (!m_labelVerdict)
        return;
    Colorimeter::CheckVerdict verdict;
    auto const step = currentStep();
    if (!isMemberStep(step.data()) || !checkVerdict(verdict)) {
        m_labelVerdict->clear();
        return;
    }
    QString text = verdict.text;
    // A reason equal to the step's capture failure is left out, since updateMeasurementMessage()
    // can already show that text beside the reading.
    if (!verdict.reason.isEmpty() && verdict.reason != step->captureFailure())
        text += QLatin1Char('\n') + verdict.reason;
    m_labelVerdict->setText(text);
}

// Must run while currentStep() is still the step being left: it drops the editor's connections to
// it, so its later signals do not reach the table. currentStepChanged() makes them for the new
// step.
void SensorCalibrationEditor::currentStepChanging()
{
    if (auto const step = currentStep())
        disconnect(step.data(), nullptr, this, nullptr);
}

void SensorCalibrationEditor::currentStepChanged()
{
    auto const step = currentStep();
    if (step) {
        connect(step.data(), &Meter::ICalibrationStep::readingChanged, this,
                QOverload<int>::of(&SensorCalibrationEditor::updateReading), Qt::QueuedConnection);
        connect(step.data(), &Meter::ICalibrationStep::captureFailureChanged, this,
                &SensorCalibrationEditor::captureFailureChanged, Qt::QueuedConnection);
        if (m_process)
            m_process->initialize(step);
    }
    if (isMemberStep(step.data())) {
        // Without a colorimeter the type is unknown, so the instructions are emptied rather than
        // left from an earlier step.
        if (auto *colorimeter = dynamic_cast<Colorimeter::IColorimeter *>(meter().data()))
            setInstructions(Colorimeter::ColorimeterType(colorimeter->meterType()));
        else
            m_ui->textEditInstructions->clear();
        updateSetup();
        initializeResult();
    }
}

// Clearing first keeps rows from piling up when steps change. A parameter pair such as "Lens" and
// "50 mm" becomes the row "Lens:" with "50 mm" as literal text.
void SensorCalibrationEditor::updateSetup()
{
    clearLayout(m_ui->formLayoutSetup);
    if (!m_process)
        return;
    for (auto const &pair : m_process->setupParameters()) {
        auto *field = new QLabel(pair.second, m_ui->groupBoxSetup);
        field->setTextFormat(Qt::PlainText);
        m_ui->formLayoutSetup->addRow(pair.first + QLatin1Char(':'), field);
    }
}

QString SensorCalibrationEditor::instructionsPage(QString const &body)
{
    QString const head = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
        "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
        "p, li { white-space: pre-wrap; }\n"
        "</style></head><body style=\" font-size:16px; font-weight:400; font-style:normal; "
        "color:#404040;\">\n");
    return head + body + QStringLiteral("</body></html>");
}

void SensorCalibrationEditor::setInstructions(Colorimeter::ColorimeterType)
{
    m_ui->textEditInstructions->setHtml(instructionsPage(instructionBody()));
}

void SensorCalibrationEditor::updateReading(int index)
{
    auto const step = currentStep();
    if (!isMemberStep(step.data()))
        return;
    {
        // Setting the maximum or the value may emit valueChanged, which is connected to this very
        // method; the blocker prevents the nested call. Three readings give a maximum of 2, none
        // gives max(0, -1) = 0.
        QSignalBlocker blocker(m_ui->spinBoxReading);
        m_ui->spinBoxReading->setMaximum(qMax(0, step->readingCount() - 1));
        m_ui->spinBoxReading->setValue(index);
    }
    QTableWidget *table = m_ui->tableWidgetReading;
    table->clearContents();
    // An index outside the step's readings, or a reading that is no colorimeter reading, ends as
    // null: the table stays empty and the message beside it is shown.
    auto const reading = index >= 0 && index < step->readingCount()
        ? step->reading(index).dynamicCast<Colorimeter::IColorimeterReading>()
        : QSharedPointer<Colorimeter::IColorimeterReading>();
    if (!reading) {
        m_ui->labelMeasurementIcon->show();
        m_ui->labelMeasurementMessage->show();
    } else {
        Spectrane::Tristimulus const t
            = reading->tristimulus(Spectrane::ColorMatchingFunctionType(0));
        QPointF const xy = t.CIExy();
        QStringList cells;
        cells << reading->timeStamp().toString(Qt::TextDate) << Internal::tristimulusText(t.X())
              << Internal::tristimulusText(t.Y()) << Internal::tristimulusText(t.Z())
              << Internal::chromaticityText(xy.x()) << Internal::chromaticityText(xy.y())
              << Internal::temperatureText(t.CCT())
              << Internal::exposureText(reading->exposureTime(0), reading->averageCount(),
                                        int(reading->exposureMode()));
        // showsRangeRow() has to answer as it did in initializeReadingTable(); otherwise the sync
        // text would land in the wrong row.
        if (showsRangeRow())
            cells << reading->range();
        cells << Internal::syncText(reading->syncFrequency(), int(reading->syncMode()));
        for (int row = 0; row < cells.size() && row < table->rowCount(); ++row)
            table->setItem(row, 0, new QTableWidgetItem(cells.at(row)));
        m_ui->labelMeasurementIcon->hide();
        m_ui->labelMeasurementMessage->hide();
    }
    table->resizeColumnToContents(0);
    updateResult(index);
    // Has to come after the labels are hidden above: updateMeasurementMessage() shows them again
    // if the step has a problem to report, even with a reading in the table.
    updateState(NoAction);
}

void SensorCalibrationEditor::calibrateAndLog()
{
    // The label may display a shortened title, so fullText() is used to hand over the whole one.
    finishSelected(mode() == Colorimeter::CalibrateMode, Colorimeter::VerifyMode,
                   m_ui->labelTitle->fullText());
}

void SensorCalibrationEditor::finish()
{
    // A request that comes while finishing is not open, or without a process, is dropped silently.
    if (!canFinish() || !m_process)
        return;
    calibrateAndLog();
}

} // namespace Calibrator
