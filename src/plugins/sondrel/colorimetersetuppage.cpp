#include "colorimetersetuppage.h"

#include "internal/meternames.h"
#include "internal/setuppages.h"

#include <colorimeter/icolorimeter.h>
#include <utils/fields/typedfield.h>

#include <utils/dialogs/dialogseam.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>

namespace Sondrel {
namespace Internal {

class ColorimeterSetupPagePrivate
{
public:
    QSharedPointer<Colorimeter::IColorimeter> meter;
    QString readAlias;
    QString editedAlias;
    QPointer<QLineEdit> aliasEdit;
};

} // namespace Internal

ColorimeterSetupPage::ColorimeterSetupPage(QWidget *parent)
    : Application::MeterSetupWidget(parent)
    , d(new Internal::ColorimeterSetupPagePrivate)
{ }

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
    connect(edit, &QLineEdit::editingFinished, this, &ColorimeterSetupPage::updateAlias);
    // Typed text stays as typed: a name the meter cannot keep whole and a
    // number outside the meter's limits are refused under their fields and
    // never reach the meter.
    Internal::checkMeterName(edit, Internal::MeterAliasLength, true);
    Utils::TypedField::checkSpinBoxes(this);
}

Colorimeter::IColorimeter *ColorimeterSetupPage::colorimeter() const
{
    return d->meter.data();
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
    if (!isUsable() || d->meter->saveSetup())
        return true;
    showSaveFailure();
    return false;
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
    Utils::MessageBoxRequest box;
    box.icon = QMessageBox::Critical;
    box.title = tr("Meter Setup");
    box.text = tr("The setup could not be stored in the meter.") + QLatin1Char('\n') + reason;
    // The status text comes from the instrument: shown as it stands.
    box.textFormat = Qt::PlainText;
    box.modality = Qt::WindowModal;
    Utils::dialogSeam().openMessageBox(this, box, {});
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
    } else {
        if (held)
            disconnect(held.data(), nullptr, this, nullptr);
        // The meter is on its way out: the page lets go of it, so that no
        // edit can reach it any more.
        d->meter.clear();
    }
    saveSetup();
    displaySetup();
}

void ColorimeterSetupPage::updateMeter()
{
    saveSetup();
    displaySetup();
}

void ColorimeterSetupPage::showEvent(QShowEvent *event)
{
    Application::MeterSetupWidget::showEvent(event);
    saveSetup();
    displaySetup();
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
    readValues(*d->meter);
    d->editedAlias = d->readAlias;
}

void ColorimeterSetupPage::resetSetup()
{
    d->editedAlias = d->readAlias;
    Colorimeter::IColorimeter *usable = isUsable() ? d->meter.data() : nullptr;
    if (usable)
        usable->setAlias(d->readAlias);
    restoreValues(usable);
    displaySetup();
}

void ColorimeterSetupPage::loadSetup() { }

void ColorimeterSetupPage::verifyStateChange()
{
    setSetupChanged(valuesChanged() || d->editedAlias != d->readAlias);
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

} // namespace Sondrel
