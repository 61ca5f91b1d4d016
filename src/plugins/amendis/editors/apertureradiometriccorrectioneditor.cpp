/*
 * Forwards the edits and page calls for apertures to the same kind of page object the accessories
 * use, created here in its aperture mode. Field signals come in through the slots, while archive
 * and element changes come from the base class interface; this class keeps no factors of its own.
 */
#include "apertureradiometriccorrectioneditor.h"

#include "../internal/pagefields.h"
#include "radiometriccorrectionpage.h"

#include <QGroupBox>
#include <QLineEdit>

namespace Amendis {

ApertureRadiometricCorrectionEditor::ApertureRadiometricCorrectionEditor(QWidget *parent)
    : IndexedCorrectionEditor(ApertureCorrection, parent)
    , d(new Internal::RadiometricCorrectionPage(this,
                                                Internal::RadiometricCorrectionPage::Aperture))
{
    // Y is filter 0, X filter 1 and Z filter 2; a swapped number would put the value on another
    // filter.
    connect(d->lineEditX, &QLineEdit::editingFinished, this, [this] { chromaticityChanged(1); });
    connect(d->lineEditY, &QLineEdit::editingFinished, this, [this] { chromaticityChanged(0); });
    connect(d->lineEditZ, &QLineEdit::editingFinished, this, [this] { chromaticityChanged(2); });
    connect(d->lineEditLevel, &QLineEdit::editingFinished, this,
            &ApertureRadiometricCorrectionEditor::levelChanged);
    connect(d->lineEditPhotometric, &QLineEdit::editingFinished, this,
            &ApertureRadiometricCorrectionEditor::photometricChanged);
    // The aperture's chromaticity factors are kept but not shown.
    d->groupBoxColorimetric->hide();
}

ApertureRadiometricCorrectionEditor::~ApertureRadiometricCorrectionEditor()
{
    // The field connections would otherwise outlive d, which is freed before the QObject base
    // drops them.
    Internal::disconnectFields(this);
}

void ApertureRadiometricCorrectionEditor::archiveChanged()
{
    d->archiveChanged();
}

void ApertureRadiometricCorrectionEditor::elementIndexChanged()
{
    // Another aperture only needs a new display; the archive is not loaded again as in
    // archiveChanged().
    displayFactors();
}

void ApertureRadiometricCorrectionEditor::displayFactors()
{
    d->displayFactors();
}

void ApertureRadiometricCorrectionEditor::chromaticityChanged(int filter)
{
    d->chromaticityChanged(filter);
}

void ApertureRadiometricCorrectionEditor::levelChanged()
{
    d->levelChanged();
}

void ApertureRadiometricCorrectionEditor::photometricChanged()
{
    d->photometricChanged();
}

void ApertureRadiometricCorrectionEditor::save()
{
    // The page object stores its factors first, then the base class does its own part of the save.
    d->save();
    ICorrectionEditor::save();
}

void ApertureRadiometricCorrectionEditor::reset()
{
    archiveChanged();
    ICorrectionEditor::reset();
}

} // namespace Amendis
