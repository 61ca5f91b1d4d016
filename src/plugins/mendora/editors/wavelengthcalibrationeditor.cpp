/*
 * Lets an operator calibrate or verify a colorimeter's wavelength scale against helium lines and
 * shows the result band by band. A meter change leads to updateMeter(), which either keeps the
 * capture already held or fetches a new process and its steps. Each step that becomes current is
 * connected, initialized and given a fresh band table. Its queued reading signals then fill that
 * table, choose the warning and run the step machine, which asks back through stepSituation() what
 * the page may do next. The process pointer may be null at many points, so the methods that use it
 * check it first.
 */
#include "wavelengthcalibrationeditor.h"
#include "sensorcalibrationeditor.h"

#include <mendora/base/calibrationeditorcontrols.h>

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/checkverdict.h>
#include <colorimeter/icalibrationprocess.h>
#include <colorimeter/icolorimeter.h>
#include <colorimeter/ireadings.h>
#include <colorimeter/wavelengthcorrectionband.h>
#include <meter/imeter.h>
#include <numbers/typednumber.h>
#include <numbers/writtenform.h>
#include <spectrane/maths/fixedtext.h>
#include <spectrane/spectra/emissionlines.h>
#include <spectrane/spectra/grating.h>
#include <utils/widgets/elidedlabel.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QSettings>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace Calibrator {

namespace {

// Equals the data of the "60" item, so with nothing stored the constructor selects that item and
// not the first one.
constexpr double wavelengthEditorDefaultFrequency = 120.0;

// Shared by the read in the constructor and the write in syncFrequencyChanged(). Changing the text
// makes every stored choice fall back to the default.
QString wavelengthEditorSettingsKey()
{
    return QStringLiteral("Wavelength Calibration/SyncFrequency");
}

// Model and serial number as ASCII up to the first zero byte.
QString wavelengthEditorAsciiField(QByteArray const &bytes)
{
    // A field such as "AB" followed by zero padding gives end = 2 and keeps "AB". Without a zero
    // byte indexOf() returns -1 and the whole array is used.
    int const end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

// A missing image gives a null pixmap, which is returned as it is because Qt warns when a null
// pixmap is scaled. The picture keeps its proportions, so one side may come out shorter than
// asked.
QPixmap wavelengthEditorIcon(QString const &path, int side)
{
    QPixmap const pixmap(path);
    return pixmap.isNull()
        ? pixmap
        : pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

void WavelengthCalibrationForm::setupUi(QWidget *form)
{
    // Set before the generated setup runs, because code generated by uic names the form only when
    // it has no name yet.
    form->setObjectName(QStringLiteral("Calibrator__WavelengthCalibrationEditor"));
    ::Ui::WavelengthCalibrationForm::setupUi(form);
    // A row for each helium line the calibration fits, named after it from
    // the one table of the lines, until the process names its bands.
    QStringList lines;
    for (double const line : Spectrane::heliumLines())
        lines << Numbers::TypedNumber::numberText(line, 'f', 2);
    // The row count has to come first: setVerticalHeaderLabels() labels existing rows and adds
    // none. initializeBands() later replaces both rows and labels with those of the process.
    tableWidgetStatus->setRowCount(lines.size());
    tableWidgetStatus->setVerticalHeaderLabels(lines);
    labelWarningIcon->setPixmap(
        wavelengthEditorIcon(QStringLiteral(":/calibrator/images/warning.png"), 32));
}

WavelengthCalibrationEditor::WavelengthCalibrationEditor(Application::IApplication *application,
                                                         QWidget *parent)
    : ICalibrationEditor(application, parent, Colorimeter::WavelengthCalibration)
    , m_ui(new WavelengthCalibrationForm)
{
    // Has to come before everything below, since it creates the widgets that the step machine, the
    // title and the combo box work on.
    m_ui->setupUi(this);
    m_machine = std::make_unique<CalibrationStepMachine>(stepRules(), m_ui->stackedWidget);
    m_ui->toolButtonCapture->hide();
    m_ui->stackedWidget->setCurrentIndex(0);
    m_ui->pageSelectSteps->checkBoxSelectAll->hide();
    m_ui->tableWidgetStatus->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_controls = new CalibrationEditorControls(this);
    m_controls->setCalibrationEditor(this);
    m_controls->setSupportSkip(false);
    if (captureAction())
        m_ui->toolButtonCapture->setDefaultAction(captureAction());
    QFont titleFont = m_ui->labelTitle->font();
    titleFont.setPixelSize(16);
    titleFont.setWeight(75);
    m_ui->labelTitle->setFont(titleFont);
    m_ui->mainLayout->addWidget(m_controls);
    updateTitle();

    // The label is half of the data: "50" carries 100.0 and "60" carries 120.0. The data is what
    // gets stored and handed to the process, so a new item needs both values.
    QComboBox *combo = m_ui->comboBoxSourceFrequency;
    combo->clear();
    QVariant const stored
        = QSettings().value(wavelengthEditorSettingsKey(), wavelengthEditorDefaultFrequency);
    combo->addItem(tr("50"), QVariant(100.0));
    combo->addItem(tr("60"), QVariant(120.0));
    // Connected after the items are added, because the first item added to an empty combo box
    // becomes current and would otherwise write 100 over the stored setting.
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &WavelengthCalibrationEditor::syncFrequencyChanged);
    // Only a stored number equal to an item's frequency selects it; text
    // that is no number, or another number, leaves "50" and writes nothing.
    bool numeric = false;
    // Some QSettings backends return numbers as text. Converting here and wrapping the double
    // again gives findData() the same type as the item data, which the exact match needs.
    double const frequency = stored.toDouble(&numeric);
    int const found
        = numeric ? combo->findData(QVariant(frequency), Qt::UserRole, Qt::MatchExactly) : -1;
    // Stored 120 moves the index from 0 to 1 and so runs syncFrequencyChanged(), which writes 120
    // back. Stored 100 is already index 0 and emits nothing. No process exists yet, so neither
    // case reaches one.
    if (found >= 0)
        combo->setCurrentIndex(found);
}

WavelengthCalibrationEditor::~WavelengthCalibrationEditor()
{
    // Frees the form object itself; the widgets it points to are children of this editor and go
    // with the QWidget base. No code that reads m_ui may run after this line.
    delete m_ui;
    m_process.clear();
    m_columnTitles.clear();
}

QSharedPointer<Colorimeter::ICalibrationProcess> WavelengthCalibrationEditor::process() const
{
    return m_process;
}

// Needs both a process and a meter that can serve a capture. A held capture can therefore stay on
// screen while this returns false.
bool WavelengthCalibrationEditor::calibrationSupported()
{
    return m_process && meterServesCapture();
}

bool WavelengthCalibrationEditor::canCapture() const
{
    // The cast is there because calibrationSupported() is not const. Even with a working meter,
    // capture is offered on the Capture page alone.
    return const_cast<WavelengthCalibrationEditor *>(this)->calibrationSupported()
        && m_machine->page() == CalibrationStepMachine::Capture;
}

void WavelengthCalibrationEditor::onModeChanged()
{
    updateTitle();
}

// Rebuilds the whole title from the mode, the meter and the current step, so it can be called
// after a change to any of them. finish() passes the resulting text on, so its wording reaches
// further than this page.
void WavelengthCalibrationEditor::updateTitle()
{
    bool const verifying = mode() == Colorimeter::VerifyMode;
    QString text = verifying ? QStringLiteral("Wavelength Verification")
                             : QStringLiteral("Wavelength Calibration");
    QColor const colour(verifying ? QStringLiteral("#DAA520") : QStringLiteral("#B22222"));
    m_ui->widgetWarning->hide();
    QPalette palette = m_ui->widgetTitle->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(colour));
    m_ui->widgetTitle->setPalette(palette);
    // A plain child widget does not paint its palette's Window brush by itself; without this the
    // mode colour would not show.
    m_ui->widgetTitle->setAutoFillBackground(true);
    QSharedPointer<Meter::IMeter> const bound = meter();
    if (bound && bound->isOpen()) {
        // Both fields go into one arg() call, so a "%2" inside the model name is not taken for a
        // placeholder.
        text += QStringLiteral(" : %1 - %2")
                    .arg(wavelengthEditorAsciiField(bound->model()),
                         wavelengthEditorAsciiField(bound->serialNumber()));
        // Each step calibrates one aperture (and bandwidth): the operator
        // sees which one to fit, as the other editors name their element.
        QString const elements = stepElementsText(currentStep());
        if (!elements.isEmpty())
            text += QStringLiteral(" (%1)").arg(elements);
    }
    m_ui->labelTitle->setText(text);
}

QString WavelengthCalibrationEditor::stepElementsText(Meter::CalibrationStepPtr const &step)
{
    // The cast gives null for a missing step as well as for one of another kind, and both yield an
    // empty text. An element that is absent or has no name is left out: an aperture named "8 mm"
    // without a bandwidth gives "8 mm Aperture".
    auto *wavelength = dynamic_cast<Colorimeter::WavelengthCalibrationStep *>(step.data());
    if (!wavelength)
        return QString();
    QStringList parts;
    if (auto const aperture = wavelength->apertureElement())
        if (!aperture->name().isEmpty())
            parts << QStringLiteral("%1 Aperture").arg(aperture->name());
    if (auto const bandwidth = wavelength->bandwidthElement())
        if (!bandwidth->name().isEmpty())
            parts << QStringLiteral("%1 Bandwidth").arg(bandwidth->name());
    return parts.join(QStringLiteral(", "));
}

// Drops or makes the connections to the meter, then lets updateMeter() bring the page into line in
// either case. The connections are queued, so the slots run from the event loop and not inside the
// meter's own signal.
void WavelengthCalibrationEditor::meterChanged(bool attached)
{
    ICalibrationEditor::meterChanged(attached);
    QSharedPointer<Meter::IMeter> const bound = meter();
    if (!attached) {
        setProcess(nullptr);
        if (bound) {
            disconnect(bound.data(), nullptr, this, nullptr);
            // The busyChanged connection has m_controls as its receiver, so the disconnect for
            // this editor does not remove it.
            disconnect(bound.data(), nullptr, m_controls, nullptr);
        }
    } else if (bound) {
        connect(bound.data(), &Meter::IMeter::opened, this,
                &WavelengthCalibrationEditor::updateMeter, Qt::QueuedConnection);
        connect(bound.data(), &Meter::IMeter::closed, this,
                &WavelengthCalibrationEditor::updateMeter, Qt::QueuedConnection);
        connect(bound.data(), &Meter::IMeter::busyChanged, m_controls, &QWidget::setDisabled,
                Qt::QueuedConnection);
    }
    updateMeter();
}

// The one place where m_process is assigned. A null bundle, or one without a wavelength process,
// leaves it null, which the other methods read as "no calibration possible".
void WavelengthCalibrationEditor::setProcess(
    QSharedPointer<Colorimeter::IColorimeterCalibrationBundle> const &bundle)
{
    if (m_process) {
        // Done while the old pointer is still held. Other owners may keep that process alive, and
        // its setupChanged would go on refreshing this page.
        disconnect(m_process.data(), nullptr, this, nullptr);
        m_process.clear();
    }
    if (bundle)
        m_process = bundle->wavelengthCalibration();
    if (m_process) {
        connect(m_process.data(), &Meter::ICalibrationProcess::setupChanged, this,
                &WavelengthCalibrationEditor::updateSetup, Qt::QueuedConnection);
        // The process measures at the frequency the operator sees chosen,
        // not at one it kept from before.
        m_process->setSyncFrequency(chosenSyncFrequency());
    }
}

void WavelengthCalibrationEditor::updateMeter()
{
    if (keepCaptureOnMeterChange()) {
        // The same steps, readings and page, readable while the meter is
        // away; capture and Finish wait for it (calibrationSupported()).
        m_ui->stackedWidget->setEnabled(true);
        updateTitle();
        updateWarning();
        updateState(NoAction);
        return;
    }
    // From here on nothing of the previous meter is kept: steps, setup rows and page are reset
    // before the new process is taken, so a meter without one ends with an empty step list.
    m_steps.clear();
    clearLayout(m_ui->formLayoutSetup);
    m_machine->restart();
    setProcess(meter().dynamicCast<Colorimeter::IColorimeterCalibrationBundle>());
    if (m_process) {
        // The steps are asked for after initialize(), so the list comes from a process already set
        // up for this meter.
        m_process->initialize();
        m_steps = m_process->steps();
    }
    dropCurrentStep();
    m_ui->stackedWidget->setEnabled(calibrationSupported());
    // Every step starts selected; the constructor hides the select-all box, so there is no such
    // choice on the page.
    m_selectedSteps = m_steps;
    // A step may come with readings from earlier use. Clearing them makes the operator measure
    // anew; null steps and steps without readings are passed over.
    for (auto const &step : qAsConst(m_steps)) {
        if (step && step->supportsReadings())
            step->clearReadings();
    }
    updateTitle();
    updateState(NoAction);
}

void WavelengthCalibrationEditor::updateSetup()
{
    // Cleared before the process is checked, so the rows of a process that has gone do not stay on
    // the page.
    clearLayout(m_ui->formLayoutSetup);
    if (!m_process)
        return;
    for (auto const &pair : m_process->setupParameters()) {
        auto *field = new QLabel(pair.second, m_ui->groupBox);
        // QLabel guesses the format by default, and a value that looks like markup would be
        // rendered instead of shown as written.
        field->setTextFormat(Qt::PlainText);
        m_ui->formLayoutSetup->addRow(pair.first + QLatin1Char(':'), field);
    }
}

CalibrationStepMachine::Rules const &WavelengthCalibrationEditor::stepRules()
{
    // Built on the first call and shared by all editors of this class, so the returned reference
    // stays valid and the rules must not depend on one editor's state. What does depend on it is
    // answered by stepSituation().
    static CalibrationStepMachine::Rules const rules = [] {
        using Machine = CalibrationStepMachine;
        Machine::Rules row;
        // The first step has no earlier capture page to go back to.
        row.backFromFirstInformation = Machine::BackFromFirstStep::Nowhere;
        row.informationBack = Machine::InformationBack::AfterFirstStep;
        row.forwardNeeds = Machine::Measured;
        row.captureNextNeeds = Machine::MemberStep | Machine::ReadingValid | Machine::Usable;
        row.captureFinishNeeds = row.captureNextNeeds;
        return row;
    }();
    return rules;
}

CalibrationStepMachine::Situation WavelengthCalibrationEditor::stepSituation()
{
    return CalibrationStepMachine::Situation::of(
        *this, currentStepIndex(), [this](CalibrationStepMachine::Fact fact) {
            // The step is looked up each time a fact is asked for, so after a move the answer is
            // about the new step.
            auto const step = currentStep();
            auto *wavelength = dynamic_cast<Colorimeter::WavelengthCalibrationStep *>(step.data());
            switch (fact) {
            case CalibrationStepMachine::MemberStep:
                return wavelength != nullptr;
            case CalibrationStepMachine::Measured:
                // A verification keeps no alignment reading (index 0): its
                // band readings let Next go on as its flag says, a failed
                // one's too, which its report records as failed.
                return step
                    && (step->reading() || (wavelength && wavelength->isReadingValid())
                        || (wavelength && mode() == Colorimeter::VerifyMode
                            && wasCaptured(*wavelength)));
            // The fact names do not match the method names: ReadingValid is answered by
            // isStepUsable(), while Usable asks about the meter and process through
            // calibrationSupported().
            case CalibrationStepMachine::ReadingValid:
                return isStepUsable();
            case CalibrationStepMachine::Usable:
                return calibrationSupported();
            default:
                return false;
            }
        });
}

// Runs one action through the step machine. NoAction serves as a plain refresh after a reading, a
// failure or a meter change. The buttons are updated last, because the run may have changed the
// page or the step.
void WavelengthCalibrationEditor::updateState(ActionState action)
{
    CalibrationStepMachine::Hooks hooks;
    hooks.situation = [this] { return stepSituation(); };
    // A new step refreshes the title itself (currentStepChanged()).
    hooks.moveTo = [this](int step, int) { setCurrentStepIndex(step); };
    m_machine->run(this, action, hooks);
    updateButtons();
}

bool WavelengthCalibrationEditor::isStepUsable()
{
    auto *step = dynamic_cast<Colorimeter::WavelengthCalibrationStep *>(currentStep().data());
    if (!step || !calibrationSupported())
        return false;
    // A verification that cannot pass is still finished: its report says it
    // failed and why.
    if (mode() == Colorimeter::VerifyMode)
        return wasCaptured(*step);
    // Calibrating is stricter than verifying: the capture must be valid and the grating fit free
    // of errors. With gratingError() at -2, for instance, the step stays unusable while
    // updateWarning() explains the first usable pixel.
    return step->isCaptureValid() && step->gratingError() == 0;
}

// Tells whether anything was attempted, not whether it succeeded: a failure text counts, and so
// does a single band reading. With three bands of which only index 2 has a reading, the result is
// true. Without a process only the failure text can count.
bool WavelengthCalibrationEditor::wasCaptured(
    Colorimeter::WavelengthCalibrationStep const &step) const
{
    if (!step.captureFailure().isEmpty())
        return true;
    int const bands = m_process ? m_process->bandCount() : 0;
    for (int b = 0; b < bands; ++b) {
        if (step.bandReading(b))
            return true;
    }
    return false;
}

// Both calls are needed: a failure changes the message and, in a verification, also counts as a
// capture in wasCaptured() and so can enable going on.
void WavelengthCalibrationEditor::captureFailureChanged()
{
    updateWarning();
    updateState(NoAction);
}

// Undoes the connections made by currentStepChanged(), so it has to run while currentStep() still
// returns the old step. Otherwise going back to a step would connect it twice and handle each
// reading twice.
void WavelengthCalibrationEditor::currentStepChanging()
{
    if (auto const step = currentStep())
        disconnect(step.data(), nullptr, this, nullptr);
}

void WavelengthCalibrationEditor::currentStepChanged()
{
    auto const step = currentStep();
    if (step) {
        // Connected before initialize(), so signals it emits are not lost. Being queued, they are
        // handled after this method has rebuilt the band table, not against the previous step's
        // rows.
        connect(step.data(), &Meter::ICalibrationStep::readingChanged, this,
                QOverload<int>::of(&WavelengthCalibrationEditor::updateReading),
                Qt::QueuedConnection);
        connect(step.data(), &Meter::ICalibrationStep::captureFailureChanged, this,
                &WavelengthCalibrationEditor::captureFailureChanged, Qt::QueuedConnection);
        step->initialize();
    }
    if (dynamic_cast<Colorimeter::WavelengthCalibrationStep *>(step.data())) {
        if (auto *colorimeter = dynamic_cast<Colorimeter::IColorimeter *>(meter().data()))
            setInstructions(Colorimeter::ColorimeterType(colorimeter->meterType()));
        else
            m_ui->textEditInstructions->clear();
        initializeBands();
        // The page says what this step holds: never the verdict of the
        // step before it over a table not yet measured. (Without its
        // process, on the way out, a step holds nothing to ask.)
        if (m_process)
            updateWarning();
        updateSetup();
        updateTitle();
    }
}

// The meter type is not used: all types get the same text.
void WavelengthCalibrationEditor::setInstructions(Colorimeter::ColorimeterType)
{
    m_ui->textEditInstructions->setHtml(SensorCalibrationEditor::instructionsPage(QStringLiteral(
        "<p>Please setup the helium light source according to the light source User "
        "Manual.</p>\n<ul><li>Align and position the meter with its rubber hood covering and "
        "against the opal glass illuminated area.\n<li>Allow helium light source warm up time "
        "before making a measurement.</ul>\n")));
}

double WavelengthCalibrationEditor::chosenSyncFrequency() const
{
    QComboBox *combo = m_ui->comboBoxSourceFrequency;
    bool numeric = false;
    // Reads the item's data, not its label, so "50" yields 100.0. Without a current item the data
    // is invalid and the result is 0.0.
    double const value = combo->itemData(combo->currentIndex(), Qt::UserRole).toDouble(&numeric);
    return numeric ? value : 0.0;
}

// Stores the choice even when no process is there; setProcess() hands it over once one arrives. An
// index without numeric data, such as -1, is stored and passed as 0.0.
void WavelengthCalibrationEditor::syncFrequencyChanged(int index)
{
    bool numeric = false;
    double value = m_ui->comboBoxSourceFrequency->itemData(index, Qt::UserRole).toDouble(&numeric);
    if (!numeric)
        value = 0.0;
    QSettings().setValue(wavelengthEditorSettingsKey(), value);
    if (m_process)
        m_process->setSyncFrequency(value);
}

void WavelengthCalibrationEditor::reset()
{
    // A verification has no calibration data to put back, so only calibrating resets the process.
    // done() is emitted in either mode, even without a process.
    if (m_process && mode() == Colorimeter::CalibrateMode)
        m_process->resetData();
    emit done();
}

void WavelengthCalibrationEditor::finish()
{
    if (!canFinish() || !m_process)
        return;
    // Any mode besides these two ends here, so the flag passed below means "calibrate" when true
    // and "verify" when false.
    if (mode() != Colorimeter::CalibrateMode && mode() != Colorimeter::VerifyMode)
        return;
    finishSelected(mode() == Colorimeter::CalibrateMode, mode(), m_ui->labelTitle->fullText());
}

// The band table.

void WavelengthCalibrationEditor::initializeBands()
{
    if (!m_process)
        return;
    QTableWidget *table = m_ui->tableWidgetStatus;
    table->clear();
    m_columnTitles.clear();
    // The order is a contract with updateReading(), which fills its cells by position and writes
    // ten blanks for an empty band. The hidden column below is also chosen by its index, so adding
    // or moving a title means changing all three.
    QStringList const titles {
        QStringLiteral("Band\nStart\n(px.)"),        QStringLiteral("Band\nEnd\n(px.)"),
        QStringLiteral("Measured\nStart\n(px.)"),    QStringLiteral("Measured\nEnd\n(px.)"),
        QStringLiteral("Measured\nCentroid\n(px.)"), QStringLiteral("Calculated\nCentroid\n(px.)"),
        QStringLiteral("Centroid\nDelta\n(px.)"),    QStringLiteral("Wavelength\nDelta\n(nm)."),
        QStringLiteral("Bandwidth\n\n(nm.)"),        QStringLiteral("Exposure\n\n(msecs.)")
    };
    for (int column = 0; column < titles.size(); ++column)
        m_columnTitles.insert(column, titles.at(column));
    // A negative count is treated as no bands, leaving a table with headers but no rows.
    int const bands = qMax(0, m_process->bandCount());
    table->setRowCount(bands);
    table->setColumnCount(m_columnTitles.size());
    table->setHorizontalHeaderLabels(m_columnTitles.values());
    for (int b = 0; b < bands; ++b) {
        auto const band = m_process->band(b);
        table->setVerticalHeaderItem(b,
                                     new QTableWidgetItem(band ? Numbers::TypedNumber::numberText(
                                                              band->peakWavelength(), 'f', 2)
                                                               : QString()));
        // The expected pixel range is known before any measurement, so these two columns are
        // filled at once. The others stay without items until updateReading() supplies them.
        table->setItem(
            b, 0, new QTableWidgetItem(band ? QString::number(band->lowerPixel()) : QString()));
        table->setItem(
            b, 1, new QTableWidgetItem(band ? QString::number(band->upperPixel()) : QString()));
    }
    // QTableWidget has no accessor for its corner button, so it is looked up as a child widget.
    if (auto *corner = table->findChild<QAbstractButton *>())
        corner->setText(QStringLiteral("Bands (nm.)"));
    table->resizeColumnsToContents();
    // Column 8 is the bandwidth, shown only at verbosity 1. allText() and selectedText() skip
    // hidden columns, so copies leave it out as well. Visibility is set both ways, so each rebuild
    // follows the current verbosity.
    for (int column = 0; column < table->columnCount(); ++column)
        table->setColumnHidden(column, column == 8 && verbosity() != 1);
}

void WavelengthCalibrationEditor::updateReading(int index)
{
    auto *step = dynamic_cast<Colorimeter::WavelengthCalibrationStep *>(currentStep().data());
    QTableWidget *table = m_ui->tableWidgetStatus;
    // Index 0 is the alignment reading and band b has index b + 1, so index 3 fills row 2.
    // Anything below 1 empties all cells but keeps the headers.
    if (index < 1) {
        table->clearContents();
    } else if (step && m_process) {
        int const b = index - 1;
        // A band the process does not have, or a row the table does not
        // have, changes no cell.
        auto const band = b < m_process->bandCount()
            ? m_process->band(b)
            : Colorimeter::WavelengthCalibrationStep::BandPtr();
        if (band && b < table->rowCount()) {
            QStringList cells;
            bool const measured = step->isBandReadingValid(b);
            // Three cases: a valid band reading fills the row, an invalid one that exists fills it
            // with NA where no number is known, and no reading at all blanks the row.
            if (measured || step->bandReading(b)) {
                // A band whose line was not found has no centroid, delta or
                // width, and one the map places nowhere (a calculated
                // centroid of 0) no delta or width: NA, never a number made
                // from an empty window or a missing place.
                bool const placed = measured && step->calculatedCentroid(band) != 0.0;
                // A difference that rounds to zero is "0.000", not "-0.000".
                auto value = [](bool known, double number, int decimals) {
                    return known
                        ? Numbers::TypedNumber::shownNumbers(Spectrane::fixedText(number, decimals))
                        : notMeasuredText();
                };
                // A reading without a custom pixel range measured the whole
                // sensor: its range is the sensor's, not 0 to 0 beside a
                // centroid of 29.6.
                int start = step->readingCustomLowerPixel(band);
                int end = step->readingCustomUpperPixel(band);
                auto const counts
                    = step->bandReading(b).dynamicCast<Colorimeter::IColorimeterReading>();
                // A sensor of 256 elements is shown as 0 to 255. With an unknown element count the
                // custom limits stay, since the end would otherwise become -1.
                if (counts && !counts->isCustomPixelRangeEnabled() && step->sensorElements() > 0) {
                    start = 0;
                    end = step->sensorElements() - 1;
                }
                cells << QString::number(step->lowerPixel(band))
                      << QString::number(step->upperPixel(band)) << QString::number(start)
                      << QString::number(end) << value(measured, step->measuredCentroid(band), 3)
                      << value(placed, step->calculatedCentroid(band), 3)
                      << value(placed, step->centroidDifference(band), 3)
                      << value(placed, step->wavelengthDifference(band), 3)
                      << value(placed, step->calculatedBandwidth(band), 1)
                      << step->exposureDescription(band);
            } else {
                for (int column = 0; column < 10; ++column)
                    cells << QString();
            }
            // setItem() takes ownership of the new item and deletes the one it replaces, so
            // repeated readings do not pile up items.
            for (int column = 0; column < cells.size() && column < table->columnCount(); ++column)
                table->setItem(b, column, new QTableWidgetItem(cells.at(column)));
        }
    }
    table->resizeColumnsToContents();
    // Runs even when no cell changed, because clearing the readings also alters the message and
    // which buttons apply.
    updateWarning();
    updateState(NoAction);
}

QString WavelengthCalibrationEditor::notMeasuredText()
{
    return QStringLiteral("NA");
}

QString WavelengthCalibrationEditor::measurementRequestText()
{
    return QStringLiteral(
        "Please make a measurement. A valid set of measurements are required to proceed.");
}

// Turns the step's grating error into a message. An empty result means no error, and
// updateWarning() hides the panel on it; an unlisted code falls through to the generic text.
QString WavelengthCalibrationEditor::gratingWarningText(int gratingError,
                                                        QVector<float> const &centres,
                                                        double nominalStart, double nominalEnd)
{
    switch (gratingError) {
    case 0:
        return QString();
    case -1:
        // The texts read the second and the second-to-last centre: a
        // smaller model gets the generic text.
        if (centres.size() < 2)
            break;
        // The second-to-last centre is used: with 256 centres that is index 254. A centre of
        // 771.24 is shown with one decimal as 771.2, and a nominal end of 780.0 as 780.
        return QStringLiteral("Last usable pixel (at %1 nm) is below the high end of the "
                              "range(%2 nm.)")
            .arg(Numbers::TypedNumber::numberText(double(centres.at(centres.size() - 2)), 'f', 1),
                 Numbers::TypedNumber::numberText(nominalEnd, 'f', 0));
    case -2:
        if (centres.size() < 2)
            break;
        return QStringLiteral("First usable pixel (at %1 nm) is above the low end of the "
                              "range(%2 nm.)")
            .arg(Numbers::TypedNumber::numberText(double(centres.at(1)), 'f', 1),
                 Numbers::TypedNumber::numberText(nominalStart, 'f', 0));
    case -3:
        return QStringLiteral("Unable to find starting real pixel for virtual pixel");
    default:
        break;
    }
    return QStringLiteral("Unknown Error has occurred");
}

// Picks one message by priority: a held capture without a usable meter, then a verification
// verdict, then a capture failure, then the grating check. When none applies, the request to
// measure stays, with panel and icon shown.
void WavelengthCalibrationEditor::updateWarning()
{
    QString text = measurementRequestText();
    bool shown = true;
    auto *step = dynamic_cast<Colorimeter::WavelengthCalibrationStep *>(currentStep().data());
    bool problem = true;
    if (holdsCapture() && !calibrationSupported()) {
        text = heldCaptureText();
    } else if (step && m_process && mode() == Colorimeter::VerifyMode && wasCaptured(*step)) {
        // A verification fits no grating: its verdict on the bands is all
        // there is to say, as its report ends with it.
        Colorimeter::CheckVerdict const verdict
            = Colorimeter::wavelengthVerificationVerdict(*step, m_process->bands());
        text = verdict.text + QLatin1Char('\n') + verdict.reason;
        // A passed verification keeps the panel, since the verdict is worth reading, but loses the
        // warning icon.
        problem = !verdict.passed;
    } else if (step && !step->captureFailure().isEmpty()) {
        text = step->captureFailure();
    } else if (step && step->isReadingValid() && step->grating()) {
        QVector<float> const centres = step->grating()->calculatedCenterWavelengths();
        // The centres are used only when there is one for each sensor element. With any other
        // count the request to measure remains.
        if (centres.size() == int(step->sensorElements())) {
            QString const warning
                = gratingWarningText(step->gratingError(), centres, step->nominalStartWavelength(),
                                     step->nominalEndWavelength());
            // The single case that hides the panel: a valid reading whose grating has no error.
            if (warning.isEmpty())
                shown = false;
            else
                text = warning;
        }
    }
    m_ui->labelMeasurementMessage->setText(text);
    m_ui->labelMeasurementIcon->setVisible(problem);
    m_ui->widgetMeasurementWarning->setVisible(shown);
}

QString WavelengthCalibrationEditor::allText(QLatin1Char const &separator, bool headers) const
{
    // The copy keeps its numbers with a point, as the views' copies and
    // exports do, whatever the locale the table shows them in.
    QTableWidget *table = m_ui->tableWidgetStatus;
    auto headerText = [](QTableWidgetItem *item) {
        return item ? Numbers::WrittenForm::numbers(item->text())
                          .replace(QLatin1Char('\n'), QLatin1Char(' '))
                    : QString();
    };
    QString text;
    bool headerWritten = false;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->isRowHidden(row))
            continue;
        // The header is written with the first visible row and not before the loop, so a table
        // without visible rows gives an empty string and copy() leaves the clipboard alone.
        if (headers && !headerWritten) {
            QStringList titles;
            for (int column = 0; column < table->columnCount(); ++column) {
                if (!table->isColumnHidden(column))
                    titles << headerText(table->horizontalHeaderItem(column));
            }
            // The leading separator stands above the row labels. With a tab, the line starts with
            // an empty field followed by "Band Start (px.)", which lines up with the first data
            // column.
            text += separator + titles.join(separator) + QLatin1Char('\n');
            headerWritten = true;
        }
        QStringList fields;
        if (headers)
            fields << headerText(table->verticalHeaderItem(row));
        for (int column = 0; column < table->columnCount(); ++column) {
            if (table->isColumnHidden(column))
                continue;
            QTableWidgetItem *item = table->item(row, column);
            // A cell without an item still adds an empty field; dropping it would shift the later
            // values into the wrong columns.
            fields << (item ? Numbers::WrittenForm::numbers(item->text()) : QString());
        }
        text += fields.join(separator) + QLatin1Char('\n');
    }
    return text;
}

// Copies the visible selected cells without headers; the second argument is ignored.
QString WavelengthCalibrationEditor::selectedText(QLatin1Char const &separator, bool) const
{
    QTableWidget *table = m_ui->tableWidgetStatus;
    QModelIndexList indexes = table->selectionModel()->selectedIndexes();
    // selectedIndexes() promises no order, while the loop below relies on rows being together and
    // columns ascending.
    std::sort(indexes.begin(), indexes.end(), [](QModelIndex const &a, QModelIndex const &b) {
        return a.row() != b.row() ? a.row() < b.row() : a.column() < b.column();
    });
    QString text;
    int currentRow = -1;
    for (QModelIndex const &index : qAsConst(indexes)) {
        if (table->isRowHidden(index.row()) || table->isColumnHidden(index.column()))
            continue;
        // currentRow is -1 until a cell is written. Cells a and b in row 0 and c in row 1, with a
        // tab, give "a", tab, "b", line break, "c" and a final line break.
        if (currentRow >= 0 && index.row() != currentRow)
            text += QLatin1Char('\n');
        else if (currentRow >= 0)
            text += separator;
        currentRow = index.row();
        text += Numbers::WrittenForm::numbers(index.data(Qt::DisplayRole).toString());
    }
    if (currentRow >= 0)
        text += QLatin1Char('\n');
    return text;
}

void WavelengthCalibrationEditor::copy()
{
    // Takes the whole visible table with headers, whatever is selected.
    QString const text = allText(QLatin1Char('\t'), true);
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void WavelengthCalibrationEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        // Accepting the event stops it from going on to the parent widget; all other keys are left
        // to the base class.
        event->accept();
        return;
    }
    ICalibrationEditor::keyPressEvent(event);
}

} // namespace Calibrator
