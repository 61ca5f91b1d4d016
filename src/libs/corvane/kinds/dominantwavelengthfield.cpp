/*
 * Works out the dominant wavelength or the purity of a reading's colour against a white point
 * given to setIlluminant(). sampleOf() supplies the reading's xy to hasData() and data() alike;
 * data() computes the result anew on each call and passes it through number() for the checks and
 * the notation. While the white point is empty there is no data, and a change of it also rewrites
 * the wavelength field's tooltip.
 */
#include "dominantwavelengthfield.h"

#include <corvane/model/fieldvalues.h>

#include <colorimeter/ireadings.h>
#include <spectrane/colorimetry/dominantwavelength.h>

#include <cmath>

namespace Application {

DominantWavelengthField::DominantWavelengthField(DominantWavelengthType type, Form const &form,
                                                 int id, QString const &name, QString const &header,
                                                 QString const &group, double scale,
                                                 QString const &format, bool showInMenu,
                                                 bool autoShow, bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
    , m_form(form)
{
    // Reads m_type and m_form, so it has to run after the initializers.
    updateTooltip();
}

DominantWavelengthField::~DominantWavelengthField() = default;

bool DominantWavelengthField::supportsUserFormatting() const
{
    return m_type == Wavelength || m_type == Purity;
}

bool DominantWavelengthField::hasAdvancedSettings() const
{
    return true;
}

QWidget *DominantWavelengthField::advancedSettingsWidget()
{
    return nullptr;
}

void DominantWavelengthField::setIlluminant(Spectrane::Tristimulus const &illuminant)
{
    if (!(illuminant != m_illuminant))
        return;
    m_illuminant = illuminant;
    updateTooltip();
}

void DominantWavelengthField::updateTooltip()
{
    if (m_type != Wavelength)
        return;
    QPointF const xy = m_illuminant.CIExy();
    // The first place in the tooltip is filled with nothing, the next two with the white point's x
    // and y.
    setTooltipText(m_form.tooltip.arg(QString(), fixedText(xy.x(), 4), fixedText(xy.y(), 4)));
}

bool DominantWavelengthField::sampleOf(IMeasurementPtr const &measurement, QPointF &xy) const
{
    // Declared out here so that a reference placed in it lasts as long as the raw pointer is used.
    Meter::IReadingPtr hold;
    Colorimeter::ITristimulusReading const *reading = tristimulusReadingOf(measurement, hold);
    if (!reading)
        return false;
    Spectrane::Tristimulus const value = reading->tristimulus(Spectrane::CIE1931_2Degree);
    // A value that is no tristimulus is always refused; an empty one passes if the form counts it.
    // xy is written on success only.
    if (!value.isTristimulus() || (!m_form.emptyReadingCounts && value.isEmpty()))
        return false;
    xy = value.CIExy();
    return true;
}

bool DominantWavelengthField::hasData(IMeasurementPtr measurement) const
{
    // Without a white point there is nothing to work against: asked first,
    // it spares integrating the spectrum.
    QPointF xy;
    // True does not promise a value: a failed computation or a non-finite result shows up only in
    // data().
    return !m_illuminant.isEmpty() && sampleOf(measurement, xy);
}

QVariant DominantWavelengthField::number(double value, bool formatted) const
{
    if (m_form.nonFiniteShowsNothing && !std::isfinite(value))
        return QVariant();
    if (!formatted)
        return value;
    // The kinds differ in their default: a wavelength is decimal unless scientific notation is
    // chosen, a purity scientific unless decimal is chosen.
    bool const scientific = m_type == Wavelength ? formatStyle() == ScientificNotationFormat
                                                 : formatStyle() != DecimalNotationFormat;
    return scientific ? scientificText(value, 1) : fixedText(value, 1);
}

QVariant DominantWavelengthField::data(IMeasurementPtr measurement, bool formatted) const
{
    QPointF sample;
    // The cheap tests come first, so the reading is not evaluated when no result is possible.
    if (m_illuminant.isEmpty() || (m_type != Wavelength && m_type != Purity)
        || !sampleOf(measurement, sample))
        return QVariant();
    QPointF const white = m_illuminant.CIExy();
    Spectrane::DominantWavelength const result(Spectrane::CIE1931_2Degree, white.x(), white.y(),
                                               sample.x(), sample.y());
    if (result.error() != 0)
        return QVariant();
    // Returned ahead of the complementary case, so a purity never carries the mark.
    if (m_type == Purity)
        return number(result.purity(), formatted);
    double const wavelength = result.dominantWavelength();
    if (!result.isComplimentary())
        return number(wavelength, formatted);
    // Asked for as text even when a number is wanted, because here it serves to find out whether
    // the value may be shown.
    QVariant const shown = number(wavelength, true);
    if (!shown.isValid())
        return shown;
    // A complementary wavelength is text in both cases, as a bare number would lose the mark. In
    // decimal notation 498.1234 gives "498.1[C]" formatted and "498.123[C]" unformatted, so
    // callers cannot count on a number.
    return QStringLiteral("%1[C]").arg(formatted ? shown.toString()
                                                 : significantText(wavelength, 6));
}

} // namespace Application
