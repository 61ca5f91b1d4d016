#include "colorimetersetuppage.h"

#include "internal/meternames.h"
#include "internal/meterwait.h"
#include "internal/setuppages.h"
#include "internal/sharedsetupvalues.h"
#include "internal/shownlists.h"

#include <colorimeter/icolorimeter.h>
#include <utils/fields/typedfield.h>
#include <utils/widgets/checkcombobox.h>

#include <utils/dialogs/dialogseam.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSpinBox>

#include <memory>

namespace Sondrel {
namespace Internal {

class ColorimeterSetupPagePrivate
{
public:
    QSharedPointer<Colorimeter::IColorimeter> meter;
    QString readAlias;
    QString editedAlias;
    QPointer<QLineEdit> aliasEdit;
    Internal::SharedSetupValues *read = nullptr;
    Internal::SharedSetupValues *edited = nullptr;
    std::function<void()> restoreEdits;
    std::function<bool()> editsDiffer;
    QDoubleSpinBox *syncFrequency = nullptr;
    QLabel *syncUnits = nullptr;
    // Reads and stores of the meter, off the window's thread.
    MeterWait *wait = nullptr;
    // Counts the readings: only the last one started is shown.
    int readings = 0;
    // What the page's lists show: spectral match corrections, matrices;
    // and what they showed of the meter when it was last read.
    bool spectralLists = false;
    bool matrixLists = false;
    ShownLists lists;
};

} // namespace Internal

ColorimeterSetupPage::ColorimeterSetupPage(QWidget *parent)
    : Application::MeterSetupWidget(parent)
    , d(new Internal::ColorimeterSetupPagePrivate)
{ }

void ColorimeterSetupPage::setShownLists(bool spectral, bool matrices)
{
    d->spectralLists = spectral;
    d->matrixLists = matrices;
}

Internal::MeterWait *ColorimeterSetupPage::meterWait()
{
    // Made once the form is there: its line goes at the top of the page.
    if (!d->wait) {
        d->wait = new Internal::MeterWait(this);
        connect(d->wait, &Internal::MeterWait::runningChanged, this,
                &ColorimeterSetupPage::setWaiting);
    }
    return d->wait;
}

void ColorimeterSetupPage::runWithMeter(std::function<bool(Colorimeter::IColorimeter &)> work,
                                        std::function<void(bool)> then)
{
    Meter::MeterPtr const held = meter();
    if (!isUsable() || held.data() != d->meter.data()) {
        then(false);
        return;
    }
    meterWait()->run(
        held,
        [held, work = std::move(work)] {
            return work(*qobject_cast<Colorimeter::IColorimeter *>(held.data()));
        },
        std::move(then));
}

ColorimeterSetupPage::~ColorimeterSetupPage()
{
    // The alias field goes with the base widget, after this page: the focus
    // it may hold then ends its editing, which must not reach this page.
    if (d->aliasEdit)
        disconnect(d->aliasEdit, nullptr, this, nullptr);
    d->meter.clear();
}

void ColorimeterSetupPage::setAliasEdit(QLineEdit *edit)
{
    d->aliasEdit = edit;
    // The form is there: the line that says what the page waits for takes
    // its room at the top now, before the page is first shown and sized.
    meterWait();
    connect(edit, &QLineEdit::editingFinished, this, &ColorimeterSetupPage::updateAlias);
    // Typed text stays as typed: a name the meter cannot keep whole and a
    // number outside the meter's limits are refused under their fields and
    // never reach the meter.
    Internal::checkMeterName(edit, Internal::MeterAliasLength, true);
    Utils::TypedField::checkSpinBoxes(this);
}

void ColorimeterSetupPage::setValueSet(Internal::SharedSetupValues *read,
                                       Internal::SharedSetupValues *edited,
                                       std::function<void()> restoreEdits,
                                       std::function<bool()> editsDiffer)
{
    d->read = read;
    d->edited = edited;
    d->restoreEdits = std::move(restoreEdits);
    d->editsDiffer = std::move(editsDiffer);
}

void ColorimeterSetupPage::setSharedFields(SharedFields const &fields)
{
    d->syncFrequency = fields.syncFrequency;
    d->syncUnits = fields.syncFrequencyUnits;
    auto const indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    auto const numberChanged = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
    QComboBox *const sync = fields.sync;
    connect(fields.accessory, indexChanged, this, &ColorimeterSetupPage::accessoryChanged);
    connect(fields.addOns, &CheckComboBox::checkedItemsChanged, this,
            &ColorimeterSetupPage::addOnsChanged);
    connect(sync, indexChanged, this,
            [this, sync](int index) { syncChanged(sync->itemText(index)); });
    connect(fields.syncFrequency, numberChanged, this, &ColorimeterSetupPage::syncFrequencyChanged);
    connect(fields.exposure, numberChanged, this, &ColorimeterSetupPage::exposureTimeChanged);
    connect(fields.matchCorrection, indexChanged, this,
            &ColorimeterSetupPage::matchCorrectionChanged);
    connect(fields.average, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ColorimeterSetupPage::averageChanged);
}

void ColorimeterSetupPage::showSyncFrequency(QString const &toolTip)
{
    Internal::SharedSetupValues const &values = *d->edited;
    Internal::showSyncFrequency(d->syncFrequency, d->syncUnits, values.syncMode == 1);
    Internal::fillSyncFrequency(d->syncFrequency, *d->meter, values.syncFrequency, toolTip);
}

Colorimeter::IColorimeter *ColorimeterSetupPage::colorimeter() const
{
    return d->meter.data();
}

Internal::ShownLists const &ColorimeterSetupPage::shownLists() const
{
    return d->lists;
}

bool ColorimeterSetupPage::isUsable() const
{
    return d->meter && d->meter->isOpen();
}

QString ColorimeterSetupPage::readAlias() const
{
    return d->readAlias;
}

QString ColorimeterSetupPage::editedAlias() const
{
    return d->editedAlias;
}

bool ColorimeterSetupPage::apply()
{
    if (!Utils::TypedField::allAccepted(this))
        return false;
    if (!isUsable())
        return true;
    // Stored off the window's thread, only into a meter that still holds
    // the setup the page read; applyEnded() tells how it went.
    setApplying(true);
    auto changed = std::make_shared<QString>();
    runWithMeter(
        [changed](Colorimeter::IColorimeter &meter) {
            bool const stored = meter.saveSetup();
            *changed = meter.changedImage();
            return stored;
        },
        [this, changed](bool stored) {
            if (!changed->isEmpty())
                offerReadAfresh(*changed);
            else if (!stored)
                showSaveFailure();
            endApplying(stored);
        });
    return true;
}

void ColorimeterSetupPage::offerReadAfresh(QString const &image)
{
    // The instrument kept the setup another program or a calibration wrote;
    // nothing of the page's went in.
    QString const text
        = tr("The setup was not stored: the %1 in the meter changed since this page read it (a "
             "calibration, or another program, wrote to it), and nothing was written. Read the "
             "meter afresh now?")
              .arg(image);
    Utils::showBox(
        this, Utils::yesNoQuestion(QMessageBox::Warning, tr("Meter Setup"), text),
        [page = QPointer<ColorimeterSetupPage>(this)](QMessageBox::StandardButton answer) {
            if (page && answer == QMessageBox::Yes)
                page->readMeter(true);
        });
}

void ColorimeterSetupPage::showSaveFailure()
{
    if (!d->meter)
        return;
    // The instrument kept its old setup: the user is told why, in a sheet
    // of the page, so that the options dialog does not wait for it.
    QString reason = d->meter->lastStatus().toString();
    if (reason.isEmpty())
        reason = tr("The meter did not confirm the new setup.");
    // The status text comes from the instrument: shown as it stands (the
    // message's plain text).
    Utils::showBox(this,
                   Utils::message(QMessageBox::Critical, tr("Meter Setup"),
                                  tr("The setup could not be stored in the meter.")
                                      + QLatin1Char('\n') + reason)
                       .withModality(Qt::WindowModal));
}

bool ColorimeterSetupPage::reset()
{
    resetSetup();
    return true;
}

void ColorimeterSetupPage::meterChanged(bool attached)
{
    Meter::MeterPtr const held = meter();
    if (attached) {
        d->meter = Internal::asColorimeter(held);
        if (held) {
            connect(held.data(), &Meter::IMeter::opened, this, &ColorimeterSetupPage::updateMeter);
            connect(held.data(), &Meter::IMeter::closed, this, &ColorimeterSetupPage::updateMeter);
        }
        updateMeter();
        return;
    }
    if (held)
        disconnect(held.data(), nullptr, this, nullptr);
    // The meter is on its way out: the page lets go of it, so that no edit
    // can reach it any more, nor what was being read of it.
    d->meter.clear();
    d->lists = {};
    ++d->readings;
    displaySetup();
}

void ColorimeterSetupPage::updateMeter()
{
    readMeter(false);
}

void ColorimeterSetupPage::readMeter(bool afresh)
{
    int const reading = ++d->readings;
    Meter::MeterPtr const held = meter();
    if (!isUsable() || held.data() != d->meter.data()) {
        d->lists = {};
        saveSetup();
        displaySetup();
        return;
    }
    // What the page shows is read off the window's thread first; showing it
    // then asks the meter nothing, also where the meter did not hand
    // something out in time.
    bool const spectral = d->spectralLists;
    bool const matrices = d->matrixLists;
    meterWait()->run(
        held,
        [held, spectral, matrices, afresh] {
            auto &meter = *qobject_cast<Colorimeter::IColorimeter *>(held.data());
            // Shown again, the page reads the setup afresh: another program
            // or a calibration may have written it since the page last
            // showed it. (A meter just opened holds what it read then.)
            if (afresh)
                meter.readAfresh(Colorimeter::IColorimeter::Edited::Setup, 0);
            return Internal::ShownLists::read(meter, spectral, matrices);
        },
        [this, reading](Internal::ShownLists lists) {
            if (reading != d->readings)
                return;
            d->lists = std::move(lists);
            saveSetup();
            displaySetup();
        });
}

void ColorimeterSetupPage::showEvent(QShowEvent *event)
{
    Application::MeterSetupWidget::showEvent(event);
    readMeter(true);
}

void ColorimeterSetupPage::hideEvent(QHideEvent *event)
{
    Application::MeterSetupWidget::hideEvent(event);
}

void ColorimeterSetupPage::saveSetup()
{
    if (!isUsable())
        return;
    d->readAlias = d->meter->alias();
    d->read->read(*d->meter);
    readValues(*d->meter);
    d->restoreEdits();
    d->editedAlias = d->readAlias;
}

void ColorimeterSetupPage::resetSetup()
{
    d->editedAlias = d->readAlias;
    if (isUsable()) {
        d->meter->setAlias(d->readAlias);
        restoreValues(*d->meter);
    }
    d->restoreEdits();
    displaySetup();
}

void ColorimeterSetupPage::loadSetup() { }

void ColorimeterSetupPage::displaySetup()
{
    if (!isUsable()) {
        setEnabled(false);
        return;
    }
    showSetup(*d->meter);
    verifyStateChange();
    setEnabled(true);
}

void ColorimeterSetupPage::verifyStateChange()
{
    setSetupChanged(d->editsDiffer() || d->editedAlias != d->readAlias);
}

void ColorimeterSetupPage::addOnsChanged(QStringList items)
{
    if (d->meter)
        d->meter->setSelectedAddonAccessories(items);
}

void ColorimeterSetupPage::updateAlias()
{
    if (!d->meter || !d->aliasEdit || !Utils::TypedField::refusal(d->aliasEdit).isEmpty())
        return;
    d->editedAlias = d->aliasEdit->text();
    d->meter->setAlias(d->editedAlias);
}

int ColorimeterSetupPage::syncModeOf(QString const &text) const
{
    return Internal::syncModeOfText(text);
}

void ColorimeterSetupPage::showAverageUnits(short) { }

void ColorimeterSetupPage::accessoryChanged(int index)
{
    if (index < 0 || !d->meter)
        return;
    d->edited->accessory = short(index);
    d->meter->setPrimaryAccessory(short(index));
    updateUserCorrection(index);
    verifyStateChange();
}

void ColorimeterSetupPage::syncChanged(QString const &text)
{
    if (!d->meter)
        return;
    int const value = syncModeOf(text);
    d->edited->syncMode = value;
    d->meter->setSyncMode(Colorimeter::SyncMode(value));
    Internal::showSyncFrequency(d->syncFrequency, d->syncUnits, value == 1);
    verifyStateChange();
}

void ColorimeterSetupPage::syncFrequencyChanged(double frequency)
{
    editNumber(d->edited->syncFrequency, frequency, &Colorimeter::IColorimeter::setSyncFrequency);
}

void ColorimeterSetupPage::editNumber(double &field, double value,
                                      void (Colorimeter::IColorimeter::*send)(double))
{
    if (!d->meter)
        return;
    field = value;
    (d->meter.data()->*send)(value);
    verifyStateChange();
}

void ColorimeterSetupPage::exposureTimeChanged(double milliseconds)
{
    if (!d->meter)
        return;
    d->edited->exposure = milliseconds / 1000.0;
    d->meter->setExposure(milliseconds / 1000.0, Colorimeter::PrimarySensor);
    verifyStateChange();
}

void ColorimeterSetupPage::matchCorrectionChanged(int index)
{
    if (!d->meter)
        return;
    short const accessory = d->meter->currentPrimaryAccessory();
    d->edited->accessory = accessory;
    d->edited->matchCorrection = short(index);
    d->meter->setMatchCorrection(accessory, short(index));
    verifyStateChange();
}

void ColorimeterSetupPage::averageChanged(int average)
{
    if (!d->meter)
        return;
    d->edited->average = short(average);
    d->meter->setAverage(short(average));
    showAverageUnits(short(average));
    verifyStateChange();
}

} // namespace Sondrel
