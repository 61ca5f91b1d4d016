#include "dominantwavelengthdatafield.h"

#include "internal/tristimulusvalues.h"

#include <spectrane/colorimetry/dominantwavelength.h>

namespace Measurements {

DominantWavelengthDataField::DominantWavelengthDataField(DominantWavelengthType type, int id,
                                                         QString const &name, QString const &header,
                                                         QString const &group, double scale,
                                                         QString const &format, bool showInMenu,
                                                         bool autoShow, bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{
    updateTooltip();
}

DominantWavelengthDataField::~DominantWavelengthDataField() = default;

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
    setTooltipText(tr("Dominant Wavelength<hr><div align='left'><b>Reference:<b><br/><font "
                      "color='#999' size='+1'>%1</font><br/><i>x=</i> <b>%2</b><br/><i>y=</i> "
                      "<b>%3</b></div>")
                       .arg(QString())
                       .arg(xy.x(), 0, 'f', 4)
                       .arg(xy.y(), 0, 'f', 4));
}

bool DominantWavelengthDataField::hasData(Application::IMeasurementPtr measurement) const
{
    Meter::IReadingPtr hold;
    Colorimeter::ITristimulusReading *reading = Internal::tristimulusOf(measurement, hold);
    return reading && reading->tristimulus(Spectrane::CIE1931_2Degree).isTristimulus()
        && !m_illuminant.isEmpty();
}

QVariant DominantWavelengthDataField::data(Application::IMeasurementPtr measurement,
                                           bool formatted) const
{
    if (!Internal::measurementOf(measurement) || m_illuminant.isEmpty())
        return QVariant();
    Meter::IReadingPtr hold;
    Colorimeter::ITristimulusReading *reading = Internal::tristimulusOf(measurement, hold);
    if (!reading)
        return QVariant();
    Spectrane::Tristimulus const t = reading->tristimulus(Spectrane::CIE1931_2Degree);
    if (!t.isTristimulus())
        return QVariant();
    QPointF const white = m_illuminant.CIExy();
    QPointF const sample = t.CIExy();
    Spectrane::DominantWavelength const result(Spectrane::CIE1931_2Degree, white.x(), white.y(),
                                               sample.x(), sample.y());
    if (result.error() != 0)
        return QVariant();
    bool const decimal = formatStyle() == Application::DecimalNotationFormat;
    auto const text = [decimal](double v) {
        return decimal ? Application::fixedText(v, 1) : Application::scientificText(v, 1);
    };
    if (m_type == Purity)
        return Internal::numberValue(result.purity(), formatted, text);
    if (m_type != Wavelength)
        return QVariant();
    // A wavelength reads in nanometres in fixed notation unless the user
    // asks for the scientific one.
    auto const wavelengthText = [this](double v) {
        return formatStyle() == Application::ScientificNotationFormat
            ? Application::scientificText(v, 1)
            : Application::fixedText(v, 1);
    };
    double const wavelength = result.dominantWavelength();
    if (!result.isComplimentary())
        return Internal::numberValue(wavelength, formatted, wavelengthText);
    // A complementary wavelength is marked text even unformatted, so that
    // the data logs carry the mark: six significant digits at most there.
    return Internal::numberValue(wavelength, true, [&](double v) {
        return QStringLiteral("%1[C]").arg(formatted ? wavelengthText(v)
                                                     : Application::significantText(v, 6));
    });
}

} // namespace Measurements
