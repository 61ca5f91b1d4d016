/*
 * Turns lamp, tool and button events into what the calibration page shows and which of its buttons
 * work. The tool carries the wizard state; updateState() moves that state and rebuilds the action
 * flags, and updateButtons() copies the flags to the buttons. Connect hands a new lamp to the
 * tool, lampChanged(true) wires its signals and starts the job that opens it, and
 * lampIsOpenChanged() fetches the calibration object. That object is shared by the
 * colour-temperature table, finish() and process(), so they do nothing useful before a lamp has
 * opened. Opening and closing run as device jobs, bracketed by waitForLamp() and lampWaitOver().
 */
#include "lightsourcecalibrationeditor.h"

#include "internal/lampswitch.h"
#include "lampsetupdialog.h"
#include "ui_lightsourcecalibrationeditor.h"
#include <utils/dialogs/dialogseam.h>

#include <colorimeter/ireadings.h>
#include <corvane/activities/devicejobs.h>
#include <corvane/devices/lampmanager.h>
#include <corvane/devices/lampsetupwidget.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/iapplication.h>
#include <lamp/icalibration.h>
#include <lamp/ilamp.h>
#include <meter/imeter.h>
#include <numbers/typednumber.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <QAction>
#include <QSignalBlocker>

namespace Lumentor {

namespace Internal {

// The editor's private state. It holds plain pointers to the application, the lamp manager and the
// tool, which the editor uses but does not delete.
class LightSourceCalibrationEditorPrivate
{
public:
    Application::IApplication *application = nullptr;
    // Stays null when the editor is built without an application; lampConnect() and onLampSetup()
    // then return without acting.
    Application::LampManager *lampManager = nullptr;
    LightSourceCalibrationTool *tool = nullptr;
    // Null until a lamp that implements ICalibration has opened, so its users test it first. It is
    // shared, so it outlives the editor's hold on it if process() has handed it out.
    QSharedPointer<Lamp::IChromaticityCalibration> calibration;
    // The actions allowed now. updateState() rebuilds the set from scratch, and the can...()
    // methods read it.
    LightSourceCalibrationEditor::ActionStates actions;
    // The lamp's opening and closing, off the window's thread.
    Application::DeviceJobs *jobs = nullptr;
    // What the lamp row says while no lamp is connected.
    QString lampMessage;
};

} // namespace Internal

namespace {

// The degree sign spelled as its two UTF-8 bytes, so the result does not depend on the encoding of
// the source file.
QString const Degree = QString::fromUtf8("\xc2\xb0");

} // namespace

// Builds the page in a fixed order: the tool goes to idle, the widgets are created, the signals
// are connected, and then updateState() takes the tool from idle to the lamp page. The widgets
// must exist before connectControls() and updateState() touch them.
LightSourceCalibrationEditor::LightSourceCalibrationEditor(Application::IApplication *application,
                                                           LightSourceCalibrationTool *tool,
                                                           QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_LightSourceCalibrationEditor)
    , d(new Internal::LightSourceCalibrationEditorPrivate)
{
    // Registered by name so that a reading can travel through a queued connection when it is
    // emitted on another thread.
    qRegisterMetaType<Meter::IReadingPtr>("Meter::IReadingPtr");
    d->application = application;
    d->tool = tool;
    // Set before connectControls(), so the editor's own slot does not react to it. The idle state
    // is what makes updateState(NoAction) below step on to StateSelectLamp.
    d->tool->setState(StateIdle);
    if (application)
        d->lampManager = application->lampManager();

    ui->setupUi(this);
    // A child of the editor, so Qt deletes it with the editor and the destructor does not.
    d->jobs = new Application::DeviceJobs(this);
    // Keeps the text from the form, because waitForLamp() overwrites the label and lampWaitOver()
    // has to put it back.
    d->lampMessage = ui->labelLightSourceMessage->text();
    // Wide enough for either text.
    ui->pushButtonConnect->setText(tr("Disconnect"));
    ui->pushButtonConnect->setMinimumSize(ui->pushButtonConnect->sizeHint());
    ui->pushButtonConnect->setText(tr("Connect"));
    ui->toolButtonCapture->hide();
    if (application && application->actionManager()) {
        if (QAction *read = application->actionManager()->action("Varnelle.Meter.Read"))
            ui->toolButtonCapture->setDefaultAction(read);
    }
    ui->groupBoxSetup->hide();
    QPalette palette = ui->widgetTitle->palette();
    palette.setBrush(ui->widgetTitle->backgroundRole(), QColor(0x80, 0x80, 0x80));
    ui->widgetTitle->setPalette(palette);
    // A plain child widget does not paint its own background; without this the grey brush set
    // above would not show.
    ui->widgetTitle->setAutoFillBackground(true);

    ui->buttonGroupCalibrationMode->setExclusive(true);
    // These ids are the mode argument of onCalibrationModesClicked(): 0 is partial and 1 is
    // complete. Change them together with that slot.
    ui->buttonGroupCalibrationMode->setId(ui->radioButtonPartialCalibration, 0);
    ui->buttonGroupCalibrationMode->setId(ui->radioButtonCompleteCalibration, 1);

    connectControls();

    // The model goes in twice, as the visible text and as the item's data. lampConnect() reads the
    // data, so it gets back the exact bytes the manager listed.
    for (QByteArray const &model : Application::LampManager::supportedModels())
        ui->comboBoxModels->addItem(QString::fromLatin1(model), model);
    ui->pushButtonLampSetup->setEnabled(false);
    connect(ui->comboBoxModels, QOverload<int>::of(&QComboBox::activated), this,
            &LightSourceCalibrationEditor::modelActivated);
    ui->pushButtonConnect->setEnabled(ui->comboBoxModels->count() > 0);

    // The mode is taken from the tool. setChecked() does not emit idClicked, so setting the button
    // here does not write the mode back to the tool.
    if (tool->calibrationMode() == PartialCalibration)
        ui->radioButtonPartialCalibration->setChecked(true);
    else
        ui->radioButtonCompleteCalibration->setChecked(true);

    updateButtons();
    updateState(NoAction);
    // Picks the page from the tool's current state directly, so the first page does not depend on
    // a stateChanged signal having arrived.
    showStatePage();
    initReading();
}

void LightSourceCalibrationEditor::showStatePage()
{
    switch (d->tool->state()) {
    case StateTargetCurrent:
        ui->stackedWidget->setCurrentIndex(1);
        break;
    case StateSelectLamp:
        ui->stackedWidget->setCurrentIndex(0);
        break;
    default:
        // QStackedWidget ignores an index that has no page, so in the other states the page
        // already shown stays.
        ui->stackedWidget->setCurrentIndex(-1);
        break;
    }
}

void LightSourceCalibrationEditor::connectControls()
{
    connect(ui->pushButtonCancel, &QPushButton::clicked, this,
            &LightSourceCalibrationEditor::cancel);
    connect(ui->pushButtonFinish, &QPushButton::clicked, this,
            &LightSourceCalibrationEditor::finish);
    connect(ui->pushButtonNext, &QPushButton::clicked, this, &LightSourceCalibrationEditor::next);
    connect(ui->pushButtonPrevious, &QPushButton::clicked, this,
            &LightSourceCalibrationEditor::previous);
    connect(ui->pushButtonConnect, &QPushButton::clicked, this,
            &LightSourceCalibrationEditor::onLampConnect);
    connect(ui->pushButtonLampSetup, &QPushButton::clicked, this,
            &LightSourceCalibrationEditor::onLampSetup);
    connect(ui->buttonGroupCalibrationMode, &QButtonGroup::idClicked, this,
            &LightSourceCalibrationEditor::onCalibrationModesClicked);
    connect(this, &LightSourceCalibrationEditor::statusChanged, this,
            &LightSourceCalibrationEditor::updateButtons);
    connect(d->tool, &LightSourceCalibrationTool::stateChanged, this,
            &LightSourceCalibrationEditor::onStateChanged);
    // The lambda drops the slot's second parameter, which has a default value and no counterpart
    // in the signal.
    connect(d->tool, &LightSourceCalibrationTool::readingChanged, this,
            [this](Meter::IReadingPtr const &reading) { updateReading(reading); });
    connect(d->tool, &LightSourceCalibrationTool::factorCompleted, this,
            &LightSourceCalibrationEditor::updateColorTemperatureFactor);
    // The editor is disabled while a step runs. The step that completes a
    // run reports its reading before it marks the run completed, so the
    // buttons are looked at again once the step is over.
    connect(d->tool, &LightSourceCalibrationTool::busyChanged, this, [this](bool busy) {
        // Disabling the whole editor also blocks its child buttons, so Cancel and Connect cannot
        // be clicked in the middle of a step.
        setDisabled(busy);
        if (!busy)
            updateState(NoAction);
    });
}

// The lamp is shared and may live on after the editor. Its connections are cut first, because the
// slots use d and ui, and Qt's own disconnection in the QObject destructor would come after both
// are deleted.
LightSourceCalibrationEditor::~LightSourceCalibrationEditor()
{
    if (Lamp::LampPtr const held = lamp())
        disconnect(held.data(), nullptr, this, nullptr);
    delete d;
    delete ui;
}

QSharedPointer<Lamp::IChromaticityCalibration> LightSourceCalibrationEditor::process() const
{
    return d->calibration;
}

// Adds or removes the given flags and leaves the others alone. With Cancel set (8), switching
// Previous (1) on gives 9, and switching Cancel off then gives 1. The buttons follow at the next
// updateButtons().
void LightSourceCalibrationEditor::setActionState(ActionStates flags, bool on)
{
    if (on)
        d->actions |= flags;
    else
        d->actions &= ~flags;
}

bool LightSourceCalibrationEditor::canNext()
{
    return d->actions.testFlag(ActionNext);
}

bool LightSourceCalibrationEditor::canPrevious()
{
    return d->actions.testFlag(ActionPrevious);
}

bool LightSourceCalibrationEditor::canCancel()
{
    return d->actions.testFlag(ActionCancel);
}

bool LightSourceCalibrationEditor::canFinish()
{
    return d->actions.testFlag(ActionFinish);
}

bool LightSourceCalibrationEditor::canReset()
{
    return d->actions.testFlag(ActionReset);
}

bool LightSourceCalibrationEditor::canSkip()
{
    return d->actions.testFlag(ActionSkip);
}

// Asks canNext() again before moving, since this is a public slot and can be called without the
// button, whose enabled state would otherwise be the gate.
void LightSourceCalibrationEditor::next()
{
    if (canNext())
        updateState(ActionNext);
}

void LightSourceCalibrationEditor::previous()
{
    if (canPrevious())
        updateState(ActionPrevious);
}

void LightSourceCalibrationEditor::skip()
{
    if (canSkip())
        updateState(ActionSkip);
}

// The wizard's transition table. It first moves the tool's state if the action allows it, then
// derives the permitted actions from the state that results. Calling it with NoAction just
// refreshes the flags, except in the idle state, which it leaves for StateSelectLamp.
void LightSourceCalibrationEditor::updateState(ActionState action)
{
    // Starts from Cancel alone, so a flag from the previous state cannot linger. Example: Next on
    // the lamp page with an open lamp leads to StateTargetCurrent with Cancel and Previous, 8 + 1
    // = 9; once the run is completed Finish joins, 9 + 32 = 41.
    d->actions = ActionCancel;
    LightSourceCalibrationState state = d->tool->state();
    Lamp::LampPtr const held = lamp();
    bool const open = held && held->isOpen();
    if (action != NoAction || state == StateIdle) {
        if (state == StateIdle)
            d->tool->setState(StateSelectLamp);
        else if (state == StateTargetCurrent && action == ActionPrevious)
            d->tool->setState(StateSelectLamp);
        else if (state == StateSelectLamp && action == ActionNext && open)
            d->tool->setState(StateTargetCurrent);
        // Read again, because the flags must match the state the tool is in after the move.
        state = d->tool->state();
    }
    if (state == StateTargetCurrent) {
        setActionState(ActionPrevious, true);
        setActionState(ActionNext, false);
        // Finish depends on the tool's completed mark at this moment, so updateState() has to run
        // again after the mark changes; the busyChanged handler sees to that.
        setActionState(ActionFinish, d->tool->isCalibrationCompleted());
    } else if (open) {
        setActionState(ActionNext, true);
    }
    updateButtons();
}

void LightSourceCalibrationEditor::updateButtons()
{
    bool const hasTool = d->tool;
    ui->pushButtonCancel->setEnabled(hasTool && canCancel());
    ui->pushButtonFinish->setEnabled(hasTool && canFinish());
    ui->pushButtonNext->setEnabled(hasTool && canNext());
    ui->pushButtonPrevious->setEnabled(hasTool && canPrevious());
}

// Follows the tool's state by number: the page index is the state's value minus one. It must agree
// with showStatePage(), which names the pages explicitly, so a new or reordered state affects
// both.
void LightSourceCalibrationEditor::onStateChanged(LightSourceCalibrationState state)
{
    if (state >= StateIdle && state <= StateTargetCurrent)
        ui->stackedWidget->setCurrentIndex(int(state) - 1);
}

void LightSourceCalibrationEditor::modelActivated(int) { }

void LightSourceCalibrationEditor::updateMeter() { }

void LightSourceCalibrationEditor::lampStatusChanged() { }

void LightSourceCalibrationEditor::onLampConnect()
{
    QSignalBlocker blocker(ui->pushButtonConnect);
    // One lamp job at a time: a click while a lamp is still opening or closing is dropped.
    if (d->jobs->isRunning())
        return;
    Lamp::LampPtr const held = lamp();
    if (held && held->isOpen())
        lampDisconnect();
    else
        lampConnect();
}

// Creates the driver for the chosen model and hands it to the tool. The lamp is not opened here;
// that is the job started by lampChanged(true), which also reports a missing driver when there is
// no lamp.
void LightSourceCalibrationEditor::lampConnect()
{
    QByteArray const model = ui->comboBoxModels->currentData().toByteArray();
    if (!d->lampManager)
        return;
    d->tool->setLamp(d->lampManager->createLamp(model));
}

// The tool lets go of the lamp at once; the lamp is closed off the window's
// thread, the row naming it meanwhile.
void LightSourceCalibrationEditor::lampDisconnect()
{
    // Taken before the tool lets go. This shared pointer keeps the lamp alive for its name in the
    // message and for the closing job.
    Lamp::LampPtr const held = lamp();
    d->tool->setLamp(Lamp::LampPtr());
    if (!held)
        return;
    waitForLamp(tr("Waiting for %1 to disconnect...").arg(Internal::lampName(*held)));
    d->jobs->run(
        held, [](Lamp::ILamp &lamp) { lamp.close(); }, [this] { lampWaitOver(); });
}

// The row above the lamp's controls says what the editor waits for, and
// Connect is off until the lamp has answered.
void LightSourceCalibrationEditor::waitForLamp(QString const &text)
{
    ui->labelLightSourceMessage->setText(text);
    ui->pushButtonConnect->setEnabled(false);
    ui->comboBoxModels->setEnabled(false);
}

// Ends the wait begun by waitForLamp(), after a connect or a disconnect and whether or not it
// succeeded. The model list stays locked while a lamp is open, since the choice has to match the
// connected lamp; after a failed open it is free again.
void LightSourceCalibrationEditor::lampWaitOver()
{
    Lamp::LampPtr const held = lamp();
    bool const open = held && held->isOpen();
    ui->labelLightSourceMessage->setText(d->lampMessage);
    ui->pushButtonConnect->setEnabled(ui->comboBoxModels->count() > 0);
    ui->comboBoxModels->setEnabled(!open);
}

// Attaches the editor to the current lamp, or detaches it. It works on what lamp() returns, so a
// call with false has to come while the old lamp is still the current one; otherwise that lamp's
// connections would stay.
void LightSourceCalibrationEditor::lampChanged(bool connectLamp)
{
    Lamp::LampPtr const held = lamp();
    if (!held) {
        if (connectLamp)
            Utils::showBox(this,
                           Utils::message(QMessageBox::Critical, tr("New Lamp"),
                                          tr("Unable not find a driver for the lamp"))
                               .withModality(Qt::WindowModal));
        return;
    }
    Lamp::ILamp *const source = held.data();
    // Undoes exactly the four connections made below. A signal added there has to be added here
    // too.
    if (!connectLamp) {
        disconnect(source, &Lamp::ILamp::opened, this,
                   &LightSourceCalibrationEditor::lampIsOpenChanged);
        disconnect(source, &Lamp::ILamp::closed, this,
                   &LightSourceCalibrationEditor::lampIsOpenChanged);
        disconnect(source, &Lamp::ILamp::readingChanged, this,
                   &LightSourceCalibrationEditor::lampReadingChanged);
        disconnect(source, &Lamp::ILamp::statusChanged, this,
                   &LightSourceCalibrationEditor::lampStatusChanged);
        return;
    }
    // Connected before the job starts, so the opened signal cannot be missed; lampIsOpenChanged()
    // relies on it to fetch the calibration.
    connect(source, &Lamp::ILamp::opened, this, &LightSourceCalibrationEditor::lampIsOpenChanged);
    connect(source, &Lamp::ILamp::closed, this, &LightSourceCalibrationEditor::lampIsOpenChanged);
    connect(source, &Lamp::ILamp::readingChanged, this,
            &LightSourceCalibrationEditor::lampReadingChanged);
    connect(source, &Lamp::ILamp::statusChanged, this,
            &LightSourceCalibrationEditor::lampStatusChanged);
    // Opened, updating and switched on off the window's thread: a lamp that
    // does not answer holds the editor's row, not the window.
    waitForLamp(tr("Waiting for %1 to connect...").arg(Internal::lampName(*held)));
    d->jobs->run(
        held,
        [](Lamp::ILamp &lamp) {
            // A lamp that does not open is neither set to update nor switched on, and the false
            // result leads to the message box below.
            if (!lamp.open())
                return false;
            lamp.autoUpdate(true);
            lamp.setLampStatus(true);
            return true;
        },
        [this](bool opened) {
            // The row is restored before the result is looked at, so the controls work again on
            // failure as well.
            lampWaitOver();
            if (!opened)
                Utils::showBox(this,
                               Utils::message(QMessageBox::Critical, tr("Connection"),
                                              tr("Unable not connect to lamp"))
                                   .withModality(Qt::WindowModal));
        });
}

// Serves both the opened and the closed signal by asking the lamp for its present state. On
// opening it also loads the calibration object and fills the tables from it.
void LightSourceCalibrationEditor::lampIsOpenChanged()
{
    Lamp::LampPtr const held = lamp();
    bool const open = held && held->isOpen();
    ui->comboBoxModels->setEnabled(!open);
    ui->pushButtonConnect->setText(open ? tr("Disconnect") : tr("Connect"));
    ui->pushButtonLampSetup->setEnabled(open);
    ui->widgetSelectLampWarning->setVisible(!open);
    if (open) {
        // Not every lamp driver has to offer calibration; the cast gives null for one that does
        // not.
        if (auto calibration = held.dynamicCast<Lamp::ICalibration>())
            d->calibration = calibration->chromaticityCalibration();
        if (d->calibration) {
            // Initialised first, then given its default reference temperature. The text field and
            // the table below are read from the object after both steps, so the order matters.
            d->calibration->initialize();
            d->calibration->setReferenceColorTemperature(
                d->calibration->defaultReferenceColorTemperature());
            ui->lineEditTargetColorTemp->setText(
                QString::number(d->calibration->referenceColorTemperature(), 'g', 6));
            initReading();
            initColorTemperature();
        }
    }
    // The lamp's state decides whether Next is allowed, so the flags are rebuilt on opening and on
    // closing.
    updateState(NoAction);
}

void LightSourceCalibrationEditor::lampReadingChanged()
{
    Lamp::LampPtr const held = lamp();
    // A reading signal may still arrive when the lamp is closed or released; it is then ignored
    // and the last text stays.
    if (held && held->isOpen())
        ui->lineEditCurrentReading->setText(QString::number(held->lampCurrent(), 'f', 3));
}

void LightSourceCalibrationEditor::onLampSetup()
{
    Lamp::LampPtr const held = lamp();
    if (!held || !d->lampManager)
        return;
    // Each model has its own setup page, and a model without one gives null, in which case no
    // dialog opens. The page is made without a parent and passed to the dialog.
    Application::LampSetupWidget *page = d->lampManager->createSetupWidget(held->model(), nullptr);
    if (!page)
        return;
    page->setLamp(held);
    auto *dialog = new LampSetupDialog(d->application, page, this, Qt::WindowTitleHint);
    // The dialog is opened without keeping a pointer to it, so it has to delete itself when it
    // closes.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("%1 Setup").arg(QString::fromLatin1(held->model())));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setModal(true);
    Utils::dialogSeam().openDialog(dialog);
}

void LightSourceCalibrationEditor::onCalibrationModesClicked(int mode)
{
    d->tool->setCalibrationMode(mode != 0 ? CompleteCalibration : PartialCalibration);
}

void LightSourceCalibrationEditor::onCalibrationModeChanged(LightSourceCalibrationMode mode)
{
    if (mode == PartialCalibration)
        ui->radioButtonPartialCalibration->setChecked(true);
    else
        ui->radioButtonCompleteCalibration->setChecked(true);
    // The table is rebuilt from the calibration object; without one the call does nothing.
    initColorTemperature();
}

// Writes one level, kelvin and amperes, from the calibration object. Callers must have checked
// that the object exists and that the row is within the table. setItem() takes ownership of the
// new item and deletes the one it replaces.
void LightSourceCalibrationEditor::setRow(int row)
{
    QTableWidget *const table = ui->tableWidgetColorTemp;
    table->setItem(
        row, 0,
        new QTableWidgetItem(QString::number(d->calibration->colorTemperatureKelvin(row), 'g', 6)));
    table->setItem(row, 1,
                   new QTableWidgetItem(
                       QString::number(d->calibration->colorTemperatureAmperes(row), 'f', 3)));
}

void LightSourceCalibrationEditor::initColorTemperature()
{
    if (!d->calibration)
        return;
    QTableWidget *const table = ui->tableWidgetColorTemp;
    // clear() removes the header texts as well as the cells, which is why both sets of labels are
    // written again below.
    table->clear();
    int const levels = d->calibration->maximumColorTemperatureLevels();
    table->setColumnCount(2);
    // The rows must exist before setRow() runs, since setItem() does not add rows to the table.
    table->setRowCount(levels);
    table->setHorizontalHeaderLabels(
        { QStringLiteral("Color Temp (%1K)").arg(Degree), tr("Amperes (A)") });
    QStringList labels;
    for (int i = 0; i < levels; ++i) {
        // Rows are numbered from 1 for the user while the level index starts at 0: level 0 is
        // labelled 1.
        labels << QString::number(i + 1);
        setRow(i);
    }
    table->setVerticalHeaderLabels(labels);
    table->resizeColumnsToContents();
}

// Refreshes the row of a level that has just been settled, and the two reference fields with it.
// The index is checked against the table, which has no rows until a calibration has been loaded.
void LightSourceCalibrationEditor::updateColorTemperatureFactor(int factorIndex)
{
    if (!d->calibration || factorIndex < 0 || factorIndex >= ui->tableWidgetColorTemp->rowCount())
        return;
    setRow(factorIndex);
    ui->lineEditReferenceCurrent->setText(
        QString::number(d->calibration->referenceTargetCurrent(), 'f', 3));
    ui->lineEditReferenceLuminance->setText(
        QString::number(d->calibration->referenceLuminance(), 'g', 6));
}

void LightSourceCalibrationEditor::initReading()
{
    QTableWidget *const table = ui->tableWidgetReading;
    table->clear();
    table->setColumnCount(1);
    // One row for each of the nine cells that updateReading() fills, in the same order as the
    // labels below. Change the count, the labels and the cells together.
    table->setRowCount(9);
    table->setHorizontalHeaderLabels({ QStringLiteral("M1") });
    table->setVerticalHeaderLabels({ tr("Date/Time"), tr("X"), tr("Y"), tr("Z"), tr("x"), tr("y"),
                                     tr("CCT (%1K)").arg(Degree), tr("Exposure (msecs.)"),
                                     tr("Sync (Hz.)") });
    table->resizeColumnsToContents();
}

// Shows one reading in the single column. A null reading, or one that is not a colorimeter
// reading, leaves the cells empty and brings up the icon and message instead.
void LightSourceCalibrationEditor::updateReading(Meter::IReadingPtr const &reading, int)
{
    QTableWidget *const table = ui->tableWidgetReading;
    // clearContents() keeps the headers set by initReading(); clear() would drop them.
    table->clearContents();
    auto const *colorimeter
        = dynamic_cast<Colorimeter::IColorimeterReading const *>(reading.data());
    if (colorimeter) {
        Spectrane::Tristimulus const value
            = colorimeter->tristimulus(Spectrane::ColorMatchingFunctionType(0));
        QPointF const xy = value.CIExy();
        // The row is labelled in milliseconds, hence the factor of 1000: an exposure time of 0.025
        // becomes 25. With an average count of 4 and exposure mode 0 the cell reads "25 x 4
        // [Auto]".
        QString exposure
            = Numbers::TypedNumber::numberText(colorimeter->exposureTime(0) * 1000.0, 'g', 6);
        // arg() replaces the lowest-numbered marker present, so the lone %2 is filled by this one
        // call.
        if (colorimeter->averageCount() > 1)
            exposure += QStringLiteral(" x %2").arg(colorimeter->averageCount());
        if (colorimeter->exposureMode() == 0)
            exposure += QStringLiteral(" [Auto]");
        QString const frequency
            = Numbers::TypedNumber::numberText(colorimeter->syncFrequency(), 'f', 2);
        QString sync;
        // The listed modes add a name after the frequency; mode 1 and unknown values show the
        // frequency alone.
        switch (int(colorimeter->syncMode())) {
        case 0:
            sync = QStringLiteral("%1 [Auto]").arg(frequency);
            break;
        case 2:
            sync = QStringLiteral("%1 [NTSC]").arg(frequency);
            break;
        case 3:
            sync = QStringLiteral("%1 [PAL]").arg(frequency);
            break;
        case 4:
            sync = QStringLiteral("%1 [CINEMA]").arg(frequency);
            break;
        default:
            sync = frequency;
            break;
        }
        double const cct = value.CCT();
        QStringList const cells {
            colorimeter->timeStamp().toString(Qt::TextDate),
            Numbers::TypedNumber::numberText(value.X(), 'e', 3),
            Numbers::TypedNumber::numberText(value.Y(), 'e', 3),
            Numbers::TypedNumber::numberText(value.Z(), 'e', 3),
            Numbers::TypedNumber::numberText(xy.x(), 'f', 4),
            Numbers::TypedNumber::numberText(xy.y(), 'f', 4),
            // A chromaticity far from the Planckian locus has none (0).
            cct != 0.0 ? QStringLiteral("%1 K.").arg(Numbers::TypedNumber::numberText(cct, 'f', 0))
                       : QStringLiteral("NA"),
            exposure,
            sync,
        };
        // The row number is the position in the list, so the list's order must match the labels in
        // initReading().
        for (int row = 0; row < cells.size(); ++row)
            table->setItem(row, 0, new QTableWidgetItem(cells.at(row)));
    }
    ui->labelMeasurementIcon->setVisible(!colorimeter);
    ui->labelMeasurementMessage->setVisible(!colorimeter);
    table->resizeColumnsToContents();
    updateState(NoAction);
}

// Runs the calibration object's calibrate() and closes the tool only if that succeeds. On failure
// the lamp stays connected and the page stays open, so the measured values are still there for
// another try.
void LightSourceCalibrationEditor::finish()
{
    if (!d->calibration)
        return;
    if (d->calibration->calibrate()) {
        // The lamp is released before closed is emitted, so it is let go of whatever the receivers
        // of that signal do.
        lampDisconnect();
        emit d->tool->closed();
        return;
    }
    // The user may retry or cancel, but should know what went wrong.
    Utils::showBox(
        this,
        Utils::message(QMessageBox::Critical, tr("Calibration"), d->calibration->errorDescription())
            .withModality(Qt::WindowModal));
}

// Leaves without calling calibrate(): the lamp is released first and then the tool is told to
// close.
void LightSourceCalibrationEditor::cancel()
{
    lampDisconnect();
    emit d->tool->closed();
}

void LightSourceCalibrationEditor::reset()
{
    emit d->tool->closed();
}

// Attaches or detaches the current meter. As with the lamp, a call with false must come while
// meter() still returns the old meter. Detaching drops all of that meter's connections to the
// editor at once, so later additions need no matching line.
void LightSourceCalibrationEditor::meterChanged(bool connectMeter)
{
    Meter::MeterPtr const held = meter();
    if (!held)
        return;
    if (connectMeter) {
        connect(held.data(), &Meter::IMeter::opened, this,
                &LightSourceCalibrationEditor::updateMeter);
        connect(held.data(), &Meter::IMeter::closed, this,
                &LightSourceCalibrationEditor::updateMeter);
    } else {
        disconnect(held.data(), nullptr, this, nullptr);
    }
}

} // namespace Lumentor
