#include "colorimetricdatafields.h"

#include "../kinds/labmeasurement.h"
#include "../kinds/luvmeasurement.h"
#include "fieldformat.h"

#include <corvane/model/fieldvalues.h>

#include <colorimeter/ireadings.h>
#include <colorimeter/readingcast.h>
#include <spectrane/colorimetry/dominantwavelength.h>
#include <spectrane/colourspaces/lab.h>
#include <spectrane/colourspaces/luv.h>

#include <QCoreApplication>

namespace Pexaro {

namespace {

using Application::IMeasurementPtr;

// The full CIE 1931 tristimulus of the measurement's last reading.
bool readingTristimulus(IMeasurementPtr const &measurement, Spectrane::Tristimulus &out)
{
    QSharedPointer<Application::Measurement> const m = Internal::measurementOf(measurement);
    if (!m)
        return false;
    Meter::IReadingPtr const reading = m->reading();
    auto const *tristimulus
        = Colorimeter::readingAs<Colorimeter::ITristimulusReading>(reading.data());
    if (!tristimulus)
        return false;
    out = tristimulus->tristimulus(Spectrane::CIE1931_2Degree);
    return out.isTristimulus() && !out.isEmpty();
}

} // namespace

// ---- DominantWavelengthDataField

DominantWavelengthDataField::DominantWavelengthDataField(DominantWavelengthType type, int id,
                                                         QString const &name, QString const &title,
                                                         QString const &group, double scale,
                                                         QString const &format, bool showInMenu,
                                                         bool autoShow, bool visible)
    : MeasurementDataField(id, name, title, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{
    updateTooltip();
}

bool DominantWavelengthDataField::supportsUserFormatting() const
{
    return m_type == Wavelength || m_type == Purity;
}

bool DominantWavelengthDataField::hasAdvancedSettings() const
{
    return true;
}

QWidget *DominantWavelengthDataField::advancedSettingsWidget()
{
    return nullptr;
}

void DominantWavelengthDataField::setIlluminant(Spectrane::Tristimulus const &illuminant)
{
    if (!(illuminant != m_illuminant))
        return;
    m_illuminant = illuminant;
    updateTooltip();
}

void DominantWavelengthDataField::updateTooltip()
{
    if (m_type != Wavelength)
        return;
    QPointF const xy = m_illuminant.CIExy();
    setTooltipText(QCoreApplication::translate(
                       "Pexaro::DominantWavelengthDataField",
                       "Dominant Wavelength<hr><div align='left'><b>Reference:</b><br/><font "
                       "color='#999' size='+1'>%1</font><br/><i>x=</i> <b>%2</b><br/><i>y=</i> "
                       "<b>%3</b></div>")
                       .arg(QString(), Internal::fixed(xy.x(), 4), Internal::fixed(xy.y(), 4)));
}

bool DominantWavelengthDataField::hasData(IMeasurementPtr measurement) const
{
    // Without an illuminant there is nothing to compute against: asked
    // first, it spares integrating the spectrum.
    Spectrane::Tristimulus t;
    return !m_illuminant.isEmpty() && readingTristimulus(measurement, t);
}

QVariant DominantWavelengthDataField::data(IMeasurementPtr measurement, bool formatted) const
{
    if (!Internal::measurementOf(measurement) || m_illuminant.isEmpty())
        return QVariant();
    Spectrane::Tristimulus t;
    if (!readingTristimulus(measurement, t))
        return QVariant();
    QPointF const white = m_illuminant.CIExy();
    QPointF const sample = t.CIExy();
    Spectrane::DominantWavelength result(Spectrane::CIE1931_2Degree, white.x(), white.y(),
                                         sample.x(), sample.y());
    if (result.error() != 0)
        return QVariant();
    bool const decimal = formatStyle() == Application::DecimalNotationFormat;
    if (m_type == Purity) {
        double const purity = result.purity();
        if (!formatted)
            return purity;
        return decimal ? Internal::fixed(purity, 1) : Internal::scientific(purity, 1);
    }
    if (m_type != Wavelength)
        return QVariant();
    double const wavelength = result.dominantWavelength();
    // A wavelength reads in nanometres in fixed notation unless the user
    // asks for the scientific one.
    QString const number = formatStyle() == Application::ScientificNotationFormat
        ? Internal::scientific(wavelength, 1)
        : Internal::fixed(wavelength, 1);
    if (!result.isComplimentary())
        return formatted ? QVariant(number) : QVariant(wavelength);
    // A complementary wavelength is marked text even unformatted, so that
    // the data logs carry the mark: six significant digits at most there.
    return QStringLiteral("%1[C]").arg(formatted ? number : Internal::significant(wavelength, 6));
}

// ---- LSpaceDataField

QVariant LSpaceDataField::data(IMeasurementPtr measurement, bool formatted) const
{
    double value = 0.0;
    if (!quantityOf(measurement, value))
        return QVariant();
    if (!formatted)
        return value;
    if (formatStyle() == Application::DecimalNotationFormat)
        return Internal::fixed(value, decimals());
    return Internal::scientific(value, 3);
}

// ---- RGBDataField

RGBDataField::RGBDataField(RGBDataType type, int id, QString const &name, QString const &title,
                           QString const &group, double scale, QString const &format,
                           bool showInMenu, bool autoShow, bool visible)
    : MeasurementDataField(id, name, title, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

bool RGBDataField::supportsUserFormatting() const
{
    return m_type >= R && m_type <= B;
}

void RGBDataField::setColorProfile(Spectrane::ColorProfile const &profile)
{
    if (profile != m_profile)
        m_profile = profile;
}

void RGBDataField::updateTooltip() { }

bool RGBDataField::hasData(IMeasurementPtr measurement) const
{
    Spectrane::Tristimulus t;
    return m_profile.isValid() && readingTristimulus(measurement, t);
}

QVariant RGBDataField::data(IMeasurementPtr measurement, bool formatted) const
{
    Spectrane::Tristimulus t;
    if (!Internal::measurementOf(measurement) || !m_profile.isValid()
        || !readingTristimulus(measurement, t))
        return QVariant();
    return Application::rgbFieldValue(m_profile, t, m_type, factor(), formatStyle(), formatted);
}

} // namespace Pexaro
