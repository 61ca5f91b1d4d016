/*
 * Restricts a reading property to spectral readings and describes the held one in a label. The
 * storing path ends in setReading, which passes a spectral reading to the base class and turns any
 * other into an empty property. During a drag readingChanging only previews in the label,
 * readingAccepted stores, and readingRejected draws the held reading again to undo the preview.
 */
#include "crireferenceproperty.h"

#include <pexaro/workspaceviews.h>

#include <colorimeter/ireadings.h>
#include <numbers/typednumber.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>

#include <QLabel>

namespace {

QString const autoText = QStringLiteral("[Auto create reference]");

Colorimeter::ISpectralReading *spectralOf(Meter::IReadingPtr const &reading)
{
    // Null and non-spectral readings both give null here. The result is a borrowed pointer, so the
    // caller must keep its IReadingPtr for as long as it uses it.
    return dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
}

} // namespace

SpectralReadingProperty::SpectralReadingProperty(int id, QString const &title,
                                                 Application::IApplication *application,
                                                 QWidget *parent)
    : ReadingProperty(id, title, application, parent)
{ }

Meter::IReadingPtr SpectralReadingProperty::reading() const
{
    return ReadingProperty::reading();
}

void SpectralReadingProperty::setReading(Meter::IReadingPtr reading)
{
    Meter::IReadingPtr const held = ReadingProperty::reading();
    // Readings are compared by pointer, so handing over the held one again, or null while empty,
    // changes and reports nothing.
    if (reading == held)
        return;
    if (reading && spectralOf(reading)) {
        ReadingProperty::setReading(reading);
        return;
    }
    // Anything else empties the property, and is reported even when it was
    // empty already: the caller's value was not taken.
    if (held)
        ReadingProperty::setReading(Meter::IReadingPtr());
    else
        setChanged();
}

bool SpectralReadingProperty::canAcceptReading(Meter::IReadingPtr reading)
{
    return reading && spectralOf(reading);
}

CRIReferenceProperty::CRIReferenceProperty(Application::IApplication *application, QWidget *parent)
    : SpectralReadingProperty(Pexaro::CRIReferenceId, tr("Color Rendering Index"), application,
                              parent)
{
    valueLabel()->setText(autoText);
}

void CRIReferenceProperty::displayProperty(Meter::IReadingPtr reading, bool)
{
    // The automatic text stays for a null, non-spectral or empty reading and for one without a
    // spectrum. A spectrum from 380 to 780 in steps of 5 starts with "380 nm. to 780 nm. every 5
    // nm."
    QString text = autoText;
    Colorimeter::ISpectralReading *spectral = spectralOf(reading);
    if (spectral && !reading->isEmpty()) {
        Spectrane::Tristimulus const value = spectral->tristimulus(Spectrane::CIE1931_2Degree);
        QPointF const uv = value.CIEuv();
        QSharedPointer<Spectrane::Spectrum> const spectrum = spectral->spectrum();
        if (spectrum)
            text = QStringLiteral("%1 nm. to %2 nm. every %3 nm.<br/>Y:%4 <br/>u: %5 v: %6")
                       .arg(spectrum->start())
                       .arg(spectrum->end())
                       .arg(spectrum->delta())
                       .arg(value.Y())
                       .arg(Numbers::TypedNumber::numberText(uv.x(), 'f', 4))
                       .arg(Numbers::TypedNumber::numberText(uv.y(), 'f', 4));
    }
    valueLabel()->setText(text);
}

void CRIReferenceProperty::readingChanging(Meter::IReadingPtr reading)
{
    displayProperty(reading, true);
}

void CRIReferenceProperty::readingAccepted(Meter::IReadingPtr reading)
{
    setReading(reading);
}

void CRIReferenceProperty::readingRejected()
{
    displayProperty(reading(), true);
}
