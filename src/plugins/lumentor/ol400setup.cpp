/*
 * Shows an open lamp's settings and memory on a setup page and sends the user's changes to the
 * lamp. A change runs as a job: the controls are disabled, the command is sent, its effect is read
 * back from the lamp, and the page is then filled again from what the lamp holds. Backup and
 * restore take the same path through the jobs but return a result code with a message, shown in a
 * box. displaySetup() is the one place that fills the page, and it also runs whenever the lamp
 * opens, closes or changes its status.
 */
#include "ol400setup.h"

#include "lampstatefile.h"
#include "ui_ol400setup.h"

#include <amperon/ollamp.h>
#include <corvane/activities/devicejobs.h>
#include <lamp/ilamp.h>
#include <numbers/typednumber.h>
#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <utils/dialogs/dialogseam.h>

#include <QSignalBlocker>

#include <cmath>
#include <utility>

namespace Lumentor {

namespace Internal {

class OL400SetupPrivate
{
public:
    // The held lamp seen as an OLLamp, null for another kind of lamp. lampChanged() sets it; the
    // timers, factors and colour-temperature table are shown through it.
    QSharedPointer<AMPERON::OLLamp> driver;
    Utils::TypedFieldValidator *validator = nullptr;
    Application::DeviceJobs *jobs = nullptr;
};

} // namespace Internal

namespace {

// Cuts a text field at its first zero byte: the bytes A, B, 0, C give "AB". Without a zero the
// whole array is the text.
QString ol400UpToZero(QByteArray const &bytes)
{
    int const end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

bool isUsable(Lamp::LampPtr const &lamp)
{
    return lamp && lamp->isOpen();
}

// The lamp as the page names it: its model and serial number.
QString lampName(Lamp::ILamp const &lamp)
{
    QString const model = ol400UpToZero(lamp.model());
    QString const serial = ol400UpToZero(lamp.serialNumber());
    // Without a serial number the model stands alone, with no trailing space.
    return serial.isEmpty() ? model : model + QLatin1Char(' ') + serial;
}

using FileOutcome = std::pair<int, QString>;
// A restore refused as the lamp changed since the page read it; the text
// names what changed.
constexpr int LampChangedSinceRead = -1;

} // namespace

OL400Setup::OL400Setup(QWidget *parent)
    : Application::LampSetupWidget(parent)
    , ui(new Ui_OL400Setup)
    , d(new Internal::OL400SetupPrivate)
{
    ui->setupUi(this);
    d->jobs = new Application::DeviceJobs(this);
    ui->labelLampCommand->hide();
    ui->labelVersion->setText(QString());
    ui->labelVersionNumber->setText(QString());

    // The target current stays as typed; one the lamp cannot take is
    // refused under the field, and Update waits.
    d->validator = Utils::TypedFieldValidator::number(0, 0, this);
    d->validator->setDecimals(4);
    connect(Utils::TypedField::check(ui->lineEditTargetCurrent, d->validator),
            &Utils::TypedField::acceptedChanged, ui->pushButtonTargetCurrent,
            &QPushButton::setEnabled);

    // Numbers the buttons of a group upwards from first. The four active-unit buttons start at 1
    // and get 1 to 4, the units numbers that showDriverRecord() compares with k + 1.
    auto ids = [](QButtonGroup *group, QList<QAbstractButton *> const &buttons, int first) {
        group->setExclusive(true);
        int id = first;
        for (QAbstractButton *button : buttons)
            group->setId(button, id++);
    };
    ui->buttonGroupLampStatus->setExclusive(true);
    // onLampStateClicked() takes id 1 as on and any other id as off.
    ui->buttonGroupLampStatus->setId(ui->radioButtonLampOn, 1);
    ui->buttonGroupLampStatus->setId(ui->radioButtonLampOff, 0);
    ids(ui->buttonGroupLampUnits,
        { ui->radioButtonLampUnits0, ui->radioButtonLampUnits1, ui->radioButtonLampUnits2 }, 0);
    ids(ui->buttonGroupActiveUnits,
        { ui->radioButtonUnitSelect0, ui->radioButtonUnitSelect1, ui->radioButtonUnitSelect2,
          ui->radioButtonUnitSelect3 },
        1);
    // The ids 0 and 1 are used directly as page indexes of the stacked widget in
    // onSetupModeClicked().
    ids(ui->buttonGroupSetupMode, { ui->radioButtonBasic, ui->radioButtonAdvanced }, 0);

    connect(ui->pushButtonTargetCurrent, &QPushButton::clicked, this,
            &OL400Setup::onUpdateTargetCurrent);
    // idClicked follows a click, not setChecked(), so displaySetup() can set these buttons without
    // sending a command to the lamp.
    connect(ui->buttonGroupLampStatus, &QButtonGroup::idClicked, this,
            &OL400Setup::onLampStateClicked);
    connect(ui->buttonGroupSetupMode, &QButtonGroup::idClicked, this,
            &OL400Setup::onSetupModeClicked);
    // Unlike a click signal, currentIndexChanged also fires when the code fills or sets the box.
    // showLampSettings() therefore blocks the signals of both combo boxes while it works on them.
    connect(ui->comboBoxUnits, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OL400Setup::onLampUnitsChanged);
    connect(ui->comboBoxRange, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &OL400Setup::onLampRangeChanged);
    connect(ui->checkBoxAutoRange, &QCheckBox::clicked, this, &OL400Setup::onLampAutoRangeChanged);
    connect(ui->pushButtonBackup, &QPushButton::clicked, this, &OL400Setup::onLampBackup);
    connect(ui->pushButtonRestore, &QPushButton::clicked, this, &OL400Setup::onLampRestore);

    ui->radioButtonBasic->setChecked(true);
    ui->radioButtonAdvanced->setChecked(false);
    // Checking the basic button in code does not emit idClicked, so its page has to be chosen here
    // as well.
    ui->stackedWidget->setCurrentIndex(0);
}

OL400Setup::~OL400Setup()
{
    // A job still under way ends unheard.
    delete d->jobs;
    // The jobs went first because their completion callbacks use d and ui through this page.
    delete d;
    delete ui;
}

void OL400Setup::initialize() { }

void OL400Setup::verifyStateChange() { }

QString OL400Setup::getDefaultCalibrationStorage()
{
    return LampStateFile::defaultCalibrationStorage();
}

// Nothing is held back for an apply: the controls send their commands to the lamp as they are
// used.
bool OL400Setup::apply()
{
    return true;
}

bool OL400Setup::reset()
{
    return false;
}

void OL400Setup::showEvent(QShowEvent *event)
{
    Application::LampSetupWidget::showEvent(event);
    // The page first shows what is known already; the fresh read follows as a job and fills the
    // page again when it is done.
    displaySetup();
    // Shown again, the page reads the lamp's memory afresh: a calibration
    // or another program may have written it meanwhile.
    readAfresh();
}

void OL400Setup::readAfresh()
{
    // Only an OLLamp can read its memory afresh, so the page does nothing here for another kind of
    // lamp.
    Lamp::LampPtr const held = lamp();
    if (!isUsable(held) || !d->driver)
        return;
    QString const name = lampName(*held);
    runLampCommand(tr("Reading the memory of %1...").arg(name), [name](Lamp::ILamp &lamp) {
        auto *driver = dynamic_cast<AMPERON::OLLamp *>(&lamp);
        // An empty text means there is nothing to report: the read worked, or the lamp in the job
        // is no OLLamp.
        if (!driver || driver->readAfresh())
            return QString();
        return tr("%1 did not hand out its memory: the page shows what was read before.").arg(name);
    });
}

void OL400Setup::hideEvent(QHideEvent *event)
{
    Application::LampSetupWidget::hideEvent(event);
}

void OL400Setup::lampChanged(bool attached)
{
    // With attached false, lamp() must still return the lamp that is leaving, or the disconnects
    // below would not reach it and its signals would go on updating this page.
    Lamp::LampPtr const held = lamp();
    d->driver = held.dynamicCast<AMPERON::OLLamp>();
    if (held) {
        if (attached) {
            connect(held.data(), &Lamp::ILamp::opened, this, &OL400Setup::updateLamp);
            connect(held.data(), &Lamp::ILamp::closed, this, &OL400Setup::updateLamp);
            connect(held.data(), &Lamp::ILamp::statusChanged, this, &OL400Setup::updateLamp);
        } else {
            disconnect(held.data(), &Lamp::ILamp::opened, this, &OL400Setup::updateLamp);
            disconnect(held.data(), &Lamp::ILamp::closed, this, &OL400Setup::updateLamp);
            disconnect(held.data(), &Lamp::ILamp::statusChanged, this, &OL400Setup::updateLamp);
        }
    }
    displaySetup();
}

void OL400Setup::updateLamp()
{
    displaySetup();
}

void OL400Setup::saveSetup() { }

void OL400Setup::resetSetup() { }

void OL400Setup::loadSetup() { }

void OL400Setup::rangeChanged(int) { }

void OL400Setup::startBackup(QString const &) { }

// Fills the whole page from the lamp. Without an open lamp the page is disabled and keeps its
// former texts; the opened signal leads back here and enables it again.
void OL400Setup::displaySetup()
{
    Lamp::LampPtr const held = lamp();
    if (!isUsable(held)) {
        setEnabled(false);
        return;
    }
    // The page is usable again once its lamp is open.
    setEnabled(true);

    int const units = held->units();
    // A label's position in this list is its units number, which both the units box and the unit
    // rows rely on.
    QStringList const labels = held->unitsLabels();
    showLampSettings(*held, labels, units);
    if (d->driver)
        showDriverRecord(labels, units);
}

// Shows what the Lamp::ILamp interface offers, so this part works for any open lamp. Nothing set
// here may send a command back to the lamp, hence the signal blockers below.
void OL400Setup::showLampSettings(Lamp::ILamp &lamp, QStringList const &labels, int units)
{
    QString const version = lamp.version();
    ui->labelVersionNumber->setText(version);
    ui->labelVersion->setText(version.isEmpty() ? QString() : tr("Version:"));
    QString const serial = ol400UpToZero(lamp.serialNumber());
    ui->labelSerialNumber->setText(serial);
    ui->labelSerial->setText(serial.isEmpty() ? QString() : tr("S/N:"));

    double const maximum = lamp.maximumTargetCurrent();
    // The limit is set before the text further down, so that the lamp's current is checked against
    // this lamp's maximum and not against an earlier one.
    d->validator->setRange(0, maximum);
    ui->lineEditTargetCurrent->setToolTip(
        QStringLiteral("Current range is 0 - %1 A").arg(Numbers::TypedNumber::numberText(maximum)));
    // Six significant digits: 6.512387 A is shown as 6.51239.
    ui->lineEditTargetCurrent->setText(
        Numbers::TypedNumber::numberText(lamp.targetCurrent(), 'g', 6));

    if (lamp.isLampOn())
        ui->radioButtonLampOn->setChecked(true);
    else
        ui->radioButtonLampOff->setChecked(true);

    {
        QSignalBlocker blocker(ui->checkBoxAutoRange);
        ui->checkBoxAutoRange->setChecked(lamp.isAutoRange());
    }
    {
        // clear(), addItems() and setCurrentIndex() can each emit currentIndexChanged; unblocked,
        // filling the box would send range commands to the lamp through onLampRangeChanged().
        QSignalBlocker blocker(ui->comboBoxRange);
        ui->comboBoxRange->clear();
        int const range = lamp.range();
        ui->comboBoxRange->addItems(lamp.rangeLabels());
        ui->comboBoxRange->setCurrentIndex(range);
        // A range can be picked by hand just while automatic ranging is off. This reads the check
        // box, which therefore has to be set before the range box.
        ui->comboBoxRange->setEnabled(!ui->checkBoxAutoRange->isChecked());
    }
    {
        QSignalBlocker blocker(ui->comboBoxUnits);
        ui->comboBoxUnits->clear();
        // Blank labels get no entry, so each entry carries its units number as item data: the
        // labels "A", "", "B" give two entries with the data 0 and 2. onLampUnitsChanged() reads
        // that data and not the entry's position.
        for (int i = 0; i < labels.size(); ++i) {
            if (!labels.at(i).isEmpty())
                ui->comboBoxUnits->addItem(labels.at(i), i);
        }
        ui->comboBoxUnits->setCurrentIndex(units);
    }
}

// Shows what only the OLLamp driver knows; displaySetup() calls it just when d->driver is set, as
// it is used here without a check.
void OL400Setup::showDriverRecord(QStringList const &labels, int units)
{
    AMPERON::OLLamp *const driver = d->driver.data();
    // Every number of the page with the decimal mark a user types.
    using Numbers::TypedNumber;
    // The timers count seconds and the page shows hours: 5400 becomes 1.5. The division is done in
    // double, so parts of an hour are kept.
    ui->lineEditLampTimer->setText(
        TypedNumber::numberText(double(driver->lampTimer()) / 3600.0, 'g', 6));
    ui->lineEditLampLifeTime->setText(
        TypedNumber::numberText(double(quint64(driver->lifetimeElapsedTime())) / 3600.0, 'g', 6));
    int const lampUnits = driver->lampUnits();
    ui->radioButtonLampUnits0->setChecked(lampUnits == 0);
    ui->radioButtonLampUnits1->setChecked(lampUnits == 1);
    ui->radioButtonLampUnits2->setChecked(lampUnits == 2);

    QLineEdit *const names[] = { ui->lineEditUnitName0, ui->lineEditUnitName1,
                                 ui->lineEditUnitName2, ui->lineEditUnitName3 };
    QLineEdit *const factors[]
        = { ui->lineEditFactor0, ui->lineEditFactor1, ui->lineEditFactor2, ui->lineEditFactor3 };
    QRadioButton *const active[] = { ui->radioButtonUnitSelect0, ui->radioButtonUnitSelect1,
                                     ui->radioButtonUnitSelect2, ui->radioButtonUnitSelect3 };
    // Qt does not let the checked button of an exclusive group be unchecked. With the rule off for
    // the loop, units 0 can leave all four buttons unchecked.
    ui->buttonGroupActiveUnits->setExclusive(false);
    for (int k = 0; k < 4; ++k) {
        // The four rows stand for units 1 to 4, so row k takes label k + 1, and units 2 checks the
        // second button. value() gives an empty text where the list is shorter.
        names[k]->setText(labels.value(k + 1));
        // Scientific notation with six decimals keeps very small factors readable: 0.00125 is
        // shown as 1.250000e-03.
        factors[k]->setText(TypedNumber::numberText(driver->userCalibrationFactor(k), 'e', 6));
        active[k]->setChecked(units == k + 1);
    }
    ui->buttonGroupActiveUnits->setExclusive(true);

    QLineEdit *const amperes[]
        = { ui->lineEditColorTempA0, ui->lineEditColorTempA1, ui->lineEditColorTempA2,
            ui->lineEditColorTempA3, ui->lineEditColorTempA4, ui->lineEditColorTempA5 };
    QLineEdit *const kelvin[]
        = { ui->lineEditColorTempK0, ui->lineEditColorTempK1, ui->lineEditColorTempK2,
            ui->lineEditColorTempK3, ui->lineEditColorTempK4, ui->lineEditColorTempK5 };
    // The table has six pairs of current and colour temperature, a pair sharing its index: amperes
    // with three decimals, kelvin as a whole number.
    for (int i = 0; i < 6; ++i) {
        amperes[i]->setText(TypedNumber::numberText(driver->colorTemperatureAmperes(i), 'f', 3));
        kelvin[i]->setText(TypedNumber::numberText(driver->colorTemperatureKelvin(i), 'f', 0));
    }
}

void OL400Setup::onUpdateTargetCurrent()
{
    Lamp::LampPtr const held = lamp();
    if (!isUsable(held))
        return;
    // The number the field's rule read; none (NaN) when it refuses the
    // text: an empty or unreadable field would otherwise send 0 A.
    double const value = Utils::TypedFieldValidator::numberOf(ui->lineEditTargetCurrent);
    // Two refusals are needed: NaN stands for a text that gave no number, while refusal() also
    // catches a number the field's rule does not accept, such as one above the maximum.
    if (std::isnan(value) || !Utils::TypedField::refusal(ui->lineEditTargetCurrent).isEmpty()) {
        Utils::showBox(this,
                       Utils::message(QMessageBox::Warning, tr("Target Current"),
                                      tr("Please enter a target current between 0 and %1 A.")
                                          .arg(held->maximumTargetCurrent()))
                           .withModality(Qt::WindowModal));
        return;
    }
    using Numbers::TypedNumber;
    // The name, the number and the range are put into texts here and captured by value, so the
    // command needs neither the page nor its fields while it runs.
    QString const name = lampName(*held);
    QString const amperes = TypedNumber::numberText(value, 'g', 6);
    QString const range = tr("%1 to %2 A")
                              .arg(TypedNumber::numberText(held->minimumTargetCurrent(), 'g', 6),
                                   TypedNumber::numberText(held->maximumTargetCurrent(), 'g', 6));
    runLampCommand(
        tr("Waiting for %1 to take the target current %2 A...").arg(name, amperes),
        [value, name, amperes, range](Lamp::ILamp &lamp) -> QString {
            QString const failed
                = tr("%1 did not take the target current %2 A: ").arg(name, amperes);
            // Sent without waiting for the current to settle on it: the page
            // gives its controls back once the lamp has the target.
            if (lamp.setTargetCurrent(value, false)) {
                // The lamp's answer holds the target it keeps, in whole
                // milliamperes.
                if (std::fabs(lamp.targetCurrent() - value) < 0.001)
                    return QString();
                // The two may differ by less than 1 mA, because the lamp rounds: 6.5004 A asked
                // and 6.500 A kept is 0.0004 apart and passes, while 6.502 A kept is 0.0016 apart
                // and ends here.
                return failed + tr("it answered with another target.");
            }
            // The likely causes are tried in turn, a closed lamp before a value out of range; "did
            // not answer" is what remains when neither holds.
            if (!lamp.isOpen())
                return failed + tr("it is closed.");
            // The field accepts values from 0, so one below the lamp's own minimum is first
            // noticed here. Written as a negation, the test also holds when one of the numbers is
            // NaN.
            if (!(value >= lamp.minimumTargetCurrent() && value <= lamp.maximumTargetCurrent()))
                return failed + tr("it takes %1.").arg(range);
            return failed + tr("it did not answer.");
        });
}

void OL400Setup::onLampStateClicked(int id)
{
    Lamp::LampPtr const held = lamp();
    if (!isUsable(held))
        return;
    bool const on = id == 1;
    QString const name = lampName(*held);
    runLampCommand(on ? tr("Waiting for %1 to switch the lamp on...").arg(name)
                      : tr("Waiting for %1 to switch the lamp off...").arg(name),
                   [on, name](Lamp::ILamp &lamp) -> QString {
                       // Success is judged by the state the lamp reports afterwards and not by the
                       // call itself.
                       lamp.setLampStatus(on);
                       // The lamp's answer to the command holds its state.
                       if (lamp.isLampOn() == on)
                           return QString();
                       return on ? tr("%1 did not switch the lamp on.").arg(name)
                                 : tr("%1 did not switch the lamp off.").arg(name);
                   });
}

void OL400Setup::onSetupModeClicked(int id)
{
    // Changes just the visible page; nothing is sent, so this also works while a command is under
    // way.
    ui->stackedWidget->setCurrentIndex(id);
}

void OL400Setup::onLampUnitsChanged(int index)
{
    Lamp::LampPtr const held = lamp();
    if (!isUsable(held))
        return;
    // The units number comes from the entry's data, as the entry's position falls behind it once a
    // blank label was left out.
    int const units = ui->comboBoxUnits->itemData(index, Qt::UserRole).toInt();
    QString const name = lampName(*held);
    QString const label = ui->comboBoxUnits->itemText(index);
    runLampCommand(tr("Waiting for %1 to take the units %2...").arg(name, label),
                   [units, name, label](Lamp::ILamp &lamp) -> QString {
                       // Set and then read back: a lamp that kept its former units gives the
                       // failure text.
                       lamp.setUnits(units);
                       if (lamp.units() == units)
                           return QString();
                       return tr("%1 did not take the units %2.").arg(name, label);
                   });
    // The unit buttons follow the choice at once, before the job has ended. If the lamp refuses,
    // showLampDone() fills the page again and they return to the units it kept. Units 0 leaves all
    // four unchecked, which needs the exclusive rule switched off.
    ui->buttonGroupActiveUnits->setExclusive(false);
    ui->radioButtonUnitSelect0->setChecked(units == 1);
    ui->radioButtonUnitSelect1->setChecked(units == 2);
    ui->radioButtonUnitSelect2->setChecked(units == 3);
    ui->radioButtonUnitSelect3->setChecked(units == 4);
    ui->buttonGroupActiveUnits->setExclusive(true);
}

void OL400Setup::onLampRangeChanged(int index)
{
    Lamp::LampPtr const held = lamp();
    if (!isUsable(held))
        return;
    QString const name = lampName(*held);
    QString const label = ui->comboBoxRange->itemText(index);
    // The position in the box is itself the range number, as all range labels are added in their
    // order with none left out.
    runLampCommand(tr("Waiting for %1 to take the range %2...").arg(name, label),
                   [index, name, label](Lamp::ILamp &lamp) -> QString {
                       lamp.setRange(index);
                       // The lamp's answer to the command holds its range.
                       if (lamp.range() == index)
                           return QString();
                       return tr("%1 did not take the range %2.").arg(name, label);
                   });
}

void OL400Setup::onLampAutoRangeChanged(bool checked)
{
    Lamp::LampPtr const held = lamp();
    if (!isUsable(held))
        return;
    QString const name = lampName(*held);
    runLampCommand(checked ? tr("Waiting for %1 to turn automatic ranging on...").arg(name)
                           : tr("Waiting for %1 to turn automatic ranging off...").arg(name),
                   [checked, name](Lamp::ILamp &lamp) -> QString {
                       // When the job ends, the page is filled again, and the range box is then
                       // enabled or disabled to match what the lamp reports here.
                       lamp.setAutoRange(checked);
                       if (lamp.isAutoRange() == checked)
                           return QString();
                       return checked ? tr("%1 did not turn automatic ranging on.").arg(name)
                                      : tr("%1 did not turn automatic ranging off.").arg(name);
                   });
}

// Sends one command to the lamp as a job. The command returns an empty text on success, or the
// failure to show under the controls. It gets the lamp as its argument and should use that and its
// own captured values, not the page.
void OL400Setup::runLampCommand(QString const &waitingFor,
                                std::function<QString(Lamp::ILamp &)> command)
{
    Lamp::LampPtr const held = lamp();
    // Leaving before showLampWaiting() matters: the controls it disables are enabled again by the
    // job's callback, which would not come without a job.
    if (!isUsable(held))
        return;
    showLampWaiting(waitingFor);
    d->jobs->run(held, std::move(command),
                 [this](QString const &failure) { showLampDone(failure); });
}

// Has to be paired with showLampDone(), which the callback of each job calls; without it the
// controls would stay disabled.
void OL400Setup::showLampWaiting(QString const &text)
{
    // The lamp's controls wait with the lamp; choosing the basic or the
    // advanced page does not.
    ui->pageBasic->setEnabled(false);
    ui->pushButtonBackup->setEnabled(false);
    ui->pushButtonRestore->setEnabled(false);
    ui->labelLampCommand->setText(text);
    ui->labelLampCommand->show();
}

// Ends the wait begun by showLampWaiting(). A failure stays readable in the label until the next
// command replaces it, and an empty text hides the label. If the lamp has closed meanwhile,
// displaySetup() disables the whole page.
void OL400Setup::showLampDone(QString const &failure)
{
    ui->pageBasic->setEnabled(true);
    ui->pushButtonBackup->setEnabled(true);
    ui->pushButtonRestore->setEnabled(true);
    ui->labelLampCommand->setText(failure);
    ui->labelLampCommand->setVisible(!failure.isEmpty());
    // What the lamp holds now, whatever it took.
    displaySetup();
}

void OL400Setup::onLampBackup()
{
    Lamp::LampPtr const held = lamp();
    if (!isUsable(held))
        return;
    // With no saved state for this lamp there is nothing to lose, so the backup is written without
    // a question.
    if (!LampStateFile::exists(held.data(), LampStateFile::storageFolder())) {
        writeBackup();
        return;
    }
    // A saved state is the only way back to the lamp's former calibration;
    // it is not replaced without asking.
    Utils::MessageBoxRequest box
        = Utils::question(
              QMessageBox::Warning, tr("Save"),
              tr("A saved state of this light source exists already. Do you want to replace it?"),
              QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, QMessageBox::Cancel)
              .withFlags(Qt::Sheet)
              .withModality(Qt::WindowModal);
    box.objectName = QStringLiteral("replaceBackupBox");
    // The answer arrives in a callback, and only OK writes; Cancel, the default button, leaves the
    // saved state as it is.
    Utils::showBox(this, box, [this](QMessageBox::StandardButton result) {
        if (result == QMessageBox::Ok)
            writeBackup();
    });
}

void OL400Setup::writeBackup()
{
    // The lamp is fetched and checked again, since it may have closed or changed while the
    // question was open.
    Lamp::LampPtr const held = lamp();
    if (!isUsable(held))
        return;
    QString const storage = LampStateFile::storageFolder();
    showLampWaiting(tr("Saving the state of %1...").arg(lampName(*held)));
    // Uses the jobs directly and not runLampCommand(), because the outcome is a result code with a
    // message and not just a failure text.
    d->jobs->run(
        held,
        [storage](Lamp::ILamp &lamp) {
            // What the lamp holds now, not what was read before.
            if (auto *driver = dynamic_cast<AMPERON::OLLamp *>(&lamp))
                driver->readAfresh();
            FileOutcome outcome;
            outcome.first = LampStateFile::save(&lamp, storage, &outcome.second);
            return outcome;
        },
        [this](FileOutcome const &outcome) {
            // The controls are given back before the box appears, and the label is cleared because
            // the box tells the result.
            showLampDone(QString());
            showSaveResult(outcome.first, outcome.second);
        });
}

// Success and failure get a box with the message from LampStateFile; any other result code shows
// nothing.
void OL400Setup::showSaveResult(int result, QString const &message)
{
    if (result == LampStateFile::Saved)
        Utils::showBox(this,
                       Utils::message(QMessageBox::Information, QStringLiteral("Save"), message)
                           .withModality(Qt::WindowModal));
    else if (result == LampStateFile::SaveFailed)
        Utils::showBox(this,
                       Utils::message(QMessageBox::Critical, QStringLiteral("Save"), message)
                           .withModality(Qt::WindowModal));
}

// Asks before anything else happens; the lamp is not looked at until startRestore() has the
// answer.
void OL400Setup::onLampRestore()
{
    Utils::MessageBoxRequest box
        = Utils::okCancelQuestion(QMessageBox::Critical, tr("Restore light source"),
                                  tr("Are you sure you want to start the restore process?"))
              .withFlags(Qt::Sheet)
              .withModality(Qt::WindowModal);
    box.objectName = QStringLiteral("restoreBox");
    Utils::showBox(this, box, [this](QMessageBox::StandardButton result) { startRestore(result); });
}

void OL400Setup::startRestore(int result)
{
    // Cancelling, or closing the box, ends here before the page is changed or a job is started.
    if (result != QMessageBox::Ok)
        return;
    Lamp::LampPtr const held = lamp();
    if (!isUsable(held))
        return;
    QString const storage = LampStateFile::storageFolder();
    showLampWaiting(tr("Waiting for %1 to take the saved state...").arg(lampName(*held)));
    d->jobs->run(
        held,
        [storage](Lamp::ILamp &lamp) {
            FileOutcome outcome;
            // The result code lands in the first half of the pair and the message for the user in
            // the second.
            outcome.first = LampStateFile::restore(&lamp, storage, &outcome.second);
            // For another kind of lamp this is null, and a failed restore then stays a plain
            // RestoreFailed with its own message.
            auto *driver = dynamic_cast<AMPERON::OLLamp *>(&lamp);
            // Refused as the lamp changed since the page read it.
            if (outcome.first == LampStateFile::RestoreFailed && driver
                && !driver->changedImage().isEmpty())
                outcome = { LampChangedSinceRead, driver->changedImage() };
            return outcome;
        },
        [this](FileOutcome const &outcome) {
            // The page is released first, as the read that offerReadAfresh() may start disables
            // the controls again for its own job.
            showLampDone(QString());
            if (outcome.first == LampChangedSinceRead) {
                offerReadAfresh(outcome.second);
                return;
            }
            showRestoreResult(outcome.first, outcome.second);
        });
}

// Explains the refused restore, naming what changed in the lamp, and offers a fresh read. Yes only
// reads the memory; the restore is not repeated by itself, so the user has to start it again.
void OL400Setup::offerReadAfresh(QString const &image)
{
    Utils::MessageBoxRequest box
        = Utils::yesNoQuestion(
              QMessageBox::Warning, QStringLiteral("Restore"),
              tr("The saved state was not written: %1 changed since this page read it (a "
                 "calibration, or another program, wrote it), and nothing was written. Read the "
                 "lamp afresh now?")
                  .arg(image))
              .withModality(Qt::WindowModal);
    box.objectName = QStringLiteral("restoreChangedBox");
    Utils::showBox(this, box, [this](QMessageBox::StandardButton answer) {
        if (answer == QMessageBox::Yes)
            readAfresh();
    });
}

// Turns the result of a restore into a box. A file that could not be opened gets its own title,
// while a refused and a failed restore share one and differ just in the message.
void OL400Setup::showRestoreResult(int result, QString const &message)
{
    switch (result) {
    case LampStateFile::Restored:
        Utils::showBox(this,
                       Utils::message(QMessageBox::Information, QStringLiteral("Restore"), message)
                           .withModality(Qt::WindowModal));
        break;
    case LampStateFile::OpenFailed:
        Utils::showBox(this,
                       Utils::message(QMessageBox::Critical, QStringLiteral("File open"), message)
                           .withModality(Qt::WindowModal));
        break;
    case LampStateFile::Refused:
    case LampStateFile::RestoreFailed:
        Utils::showBox(this,
                       Utils::message(QMessageBox::Critical, QStringLiteral("Restore"), message)
                           .withModality(Qt::WindowModal));
        break;
    // Other results end without a box; LampChangedSinceRead does not come this far, as
    // startRestore() handles it before.
    default:
        break;
    }
}

} // namespace Lumentor
