/*
 * Connects the input fields of an accessory page to a shared page object that does the loading,
 * display and saving. Each finished edit goes through a slot here to that object, and the calls
 * for archive, element, save and reset take the same way.
 */
#include "accessoryradiometriccorrectioneditor.h"

#include "../internal/pagefields.h"
#include "radiometriccorrectionpage.h"

#include <QGroupBox>
#include <QLineEdit>

namespace Amendis {

AccessoryRadiometricCorrectionEditor::AccessoryRadiometricCorrectionEditor(QWidget *parent)
    : IndexedCorrectionEditor(AccessoryCorrection, parent)
    , d(new Internal::RadiometricCorrectionPage(this,
                                                Internal::RadiometricCorrectionPage::Accessory))
{
    // The numbers are filter positions, not the order of the fields: X is 1, Y is 0 and Z is 2.
    connect(d->lineEditX, &QLineEdit::editingFinished, this, [this] { chromaticityChanged(1); });
    connect(d->lineEditY, &QLineEdit::editingFinished, this, [this] { chromaticityChanged(0); });
    connect(d->lineEditZ, &QLineEdit::editingFinished, this, [this] { chromaticityChanged(2); });
    connect(d->lineEditLevel, &QLineEdit::editingFinished, this,
            &AccessoryRadiometricCorrectionEditor::levelChanged);
    connect(d->lineEditPhotometric, &QLineEdit::editingFinished, this,
            &AccessoryRadiometricCorrectionEditor::photometricChanged);
}

AccessoryRadiometricCorrectionEditor::~AccessoryRadiometricCorrectionEditor()
{
    // Done while d still exists: the connections last until the QObject base is destroyed, and a
    // late editingFinished would reach a freed page.
    Internal::disconnectFields(this);
}

void AccessoryRadiometricCorrectionEditor::archiveChanged()
{
    d->archiveChanged();
}

void AccessoryRadiometricCorrectionEditor::elementIndexChanged()
{
    displayFactors();
}

void AccessoryRadiometricCorrectionEditor::displayFactors()
{
    d->displayFactors();
}

void AccessoryRadiometricCorrectionEditor::chromaticityChanged(int filter)
{
    d->chromaticityChanged(filter);
}

void AccessoryRadiometricCorrectionEditor::levelChanged()
{
    d->levelChanged();
}

void AccessoryRadiometricCorrectionEditor::photometricChanged()
{
    d->photometricChanged();
}

void AccessoryRadiometricCorrectionEditor::save()
{
    d->save();
    ICorrectionEditor::save();
}

void AccessoryRadiometricCorrectionEditor::reset()
{
    // Takes the same path as a newly set archive, so the fields return to what the archive holds.
    archiveChanged();
    ICorrectionEditor::reset();
}

} // namespace Amendis
