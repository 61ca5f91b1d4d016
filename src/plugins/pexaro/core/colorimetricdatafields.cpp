/*
 * Computes field values from a measurement: dominant wavelength and purity, Lab and Luv quantities
 * with their differences from a reference, and RGB channels. Each field object is fixed to one
 * type at construction, and that type selects the quantity in data(). The illuminant, reference
 * reading or colour profile is stored by a setter and read afresh on each call; no result is
 * cached here, so a new setting shows at the next data(). An invalid QVariant means there is no
 * value. The wavelength and RGB fields start from the CIE 1931 tristimulus of the reading, while
 * the Lab and Luv fields ask the measurement itself.
 */
#include "colorimetricdatafields.h"

#include "fieldformat.h"
#include "labmeasurement.h"
#include "luvmeasurement.h"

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
    // The cast yields null for a reading that carries no tristimulus, which counts as no data
    // rather than as an error.
    if (!tristimulus)
        return false;
    out = tristimulus->tristimulus(Spectrane::CIE1931_2Degree);
    // The output is already overwritten when this test fails, so callers may use it only after a
    // true result.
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
    // Gives a Wavelength field its reference text from the start, before setIlluminant() has been
    // called.
    updateTooltip();
}

bool DominantWavelengthDataField::supportsUserFormatting() const
{
    // These are the two types for which data() produces a value.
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
    // Setting an equal illuminant returns early and leaves the tooltip text alone.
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
    // The chromaticity is shown with four decimals, so an x of 0.31271 reads 0.3127. The text is
    // built once here, which is why setIlluminant() has to call this again after a change.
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
    // The dominant wavelength itself is not computed here, so data() can still return an invalid
    // value after a true answer, for instance when the computation reports an error.
    return !m_illuminant.isEmpty() && readingTristimulus(measurement, t);
}

QVariant DominantWavelengthDataField::data(IMeasurementPtr measurement, bool formatted) const
{
    // The cheap checks come first, so the tristimulus is not requested when no result is possible.
    if (!Internal::measurementOf(measurement) || m_illuminant.isEmpty())
        return QVariant();
    Spectrane::Tristimulus t;
    if (!readingTristimulus(measurement, t))
        return QVariant();
    // The computation works on xy chromaticities alone: the illuminant is the white point and the
    // reading is the sample, so luminance plays no part.
    QPointF const white = m_illuminant.CIExy();
    QPointF const sample = t.CIExy();
    Spectrane::DominantWavelength result(Spectrane::CIE1931_2Degree, white.x(), white.y(),
                                         sample.x(), sample.y());
    if (result.error() != 0)
        return QVariant();
    bool const decimal = formatStyle() == Application::DecimalNotationFormat;
    // Purity is written in scientific notation unless the decimal style is set; the wavelength
    // below has the opposite default.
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
    // An ordinary wavelength of 520.04 gives the number 520.04 unformatted and the text 520.0 in
    // fixed notation. Code that reads unformatted values must also accept a string, because of the
    // complementary case below.
    if (!result.isComplimentary())
        return formatted ? QVariant(number) : QVariant(wavelength);
    // A complementary wavelength is marked text even unformatted, so that
    // the data logs carry the mark: six significant digits at most there.
    return QStringLiteral("%1[C]").arg(formatted ? number : Internal::significant(wavelength, 6));
}

// ---- LSpaceDataField

LSpaceDataField::LSpaceDataField(LSpaceDataType type, int id, QString const &name,
                                 QString const &title, QString const &group, double scale,
                                 QString const &format, bool showInMenu, bool autoShow,
                                 bool visible)
    : MeasurementDataField(id, name, title, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

bool LSpaceDataField::supportsUserFormatting() const
{
    // The bounds are numeric and hasData() repeats them, so a type added beyond 13 needs both
    // places changed, as well as a case in data().
    return m_type >= 0 && m_type <= 13;
}

void LSpaceDataField::setReferenceSample(Meter::IReadingPtr reading)
{
    // A null reading clears the reference, after which the four difference types return no value.
    if (reading != m_reference)
        m_reference = reading;
}

namespace {

bool needsLuv(int type)
{
    // L falls under the default too, so hasData() must deal with it before it takes false to mean
    // Lab.
    switch (type) {
    case LSpaceDataField::u:
    case LSpaceDataField::v:
    case LSpaceDataField::Cuv:
    case LSpaceDataField::Huv:
    case LSpaceDataField::Suv:
    case LSpaceDataField::DeltaEuv:
    case LSpaceDataField::DeltaHuv:
        return true;
    default:
        return false;
    }
}

bool anyNonZero(Vector3D const &v)
{
    // One component other than zero is enough: (0, -0.5, 0) passes, (0, 0, 0) does not.
    return v.x() != 0.0 || v.y() != 0.0 || v.z() != 0.0;
}

int decimals(int type)
{
    // Used for decimal notation only, on the scaled value: 0.19784 reads 0.1978 for u, and 53.27
    // reads 53.3 for L.
    switch (type) {
    case LSpaceDataField::u:
    case LSpaceDataField::v:
    case LSpaceDataField::Huv:
    case LSpaceDataField::Suv:
        return 4;
    default:
        return 1;
    }
}

} // namespace

bool LSpaceDataField::hasData(IMeasurementPtr measurement) const
{
    if (m_type < 0 || m_type > 13)
        return false;
    auto const lab = Internal::kindOf<LabMeasurement>(measurement);
    auto const luv = Internal::kindOf<LuvMeasurement>(measurement);
    if (!lab && !luv)
        return false;
    // Lightness is available from either kind of measurement and is accepted even when it is zero.
    if (m_type == L)
        return true;
    // The reference reading is not consulted, so a difference type can answer true here while
    // data() returns no value until a reference is set.
    if (needsLuv(m_type))
        return luv && anyNonZero(luv->Luv(Spectrane::CIE1931_2Degree));
    return lab && anyNonZero(lab->Lab(Spectrane::CIE1931_2Degree));
}

QVariant LSpaceDataField::data(IMeasurementPtr measurement, bool formatted) const
{
    auto const lab = Internal::kindOf<LabMeasurement>(measurement);
    auto const luv = Internal::kindOf<LuvMeasurement>(measurement);
    if (!lab && !luv)
        return QVariant();
    double quantity = 0.0;
    switch (m_type) {
    case L:
        // L* is defined alike in both CIE 1976 spaces, so Luv can stand in when the measurement is
        // not a Lab one.
        quantity = lab ? lab->Lab(Spectrane::CIE1931_2Degree).L()
                       : luv->Luv(Spectrane::CIE1931_2Degree).L();
        break;
    case a:
    case b:
    case Cab:
    case Hab: {
        if (!lab)
            return QVariant();
        Spectrane::Lab const value = lab->Lab(Spectrane::CIE1931_2Degree);
        quantity = m_type == a ? value.a()
            : m_type == b      ? value.b()
            : m_type == Cab    ? value.Cab()
                               : value.Hab();
        break;
    }
    case u:
    case v:
    case Cuv:
    case Huv:
    case Suv: {
        if (!luv)
            return QVariant();
        Spectrane::Luv const value = luv->Luv(Spectrane::CIE1931_2Degree);
        quantity = m_type == u ? value.u()
            : m_type == v      ? value.v()
            : m_type == Cuv    ? value.Cuv()
            : m_type == Huv    ? value.Huv()
                               : value.Suv();
        break;
    }
    case DeltaEab:
    case DeltaHab: {
        if (!lab || !m_reference)
            return QVariant();
        Spectrane::Lab const first = lab->Lab(Spectrane::CIE1931_2Degree);
        // The reference reading is converted by the same measurement object as the sample, so it
        // need not be a Lab measurement itself.
        Spectrane::Lab const second = lab->Lab(m_reference, Spectrane::CIE1931_2Degree);
        quantity = m_type == DeltaEab ? Spectrane::Lab::deltaEab(first, second)
                                      : Spectrane::Lab::deltaHab(first, second);
        break;
    }
    case DeltaEuv:
    case DeltaHuv: {
        if (!luv || !m_reference)
            return QVariant();
        Spectrane::Luv const first = luv->Luv(Spectrane::CIE1931_2Degree);
        Spectrane::Luv const second = luv->Luv(m_reference, Spectrane::CIE1931_2Degree);
        quantity = m_type == DeltaEuv ? Spectrane::Luv::deltaEuv(first, second)
                                      : Spectrane::Luv::deltaHuv(first, second);
        break;
    }
    default:
        return QVariant();
    }
    // Scaling comes before formatting, so both forms describe the same quantity: 0.5 with a factor
    // of 100 gives 50 or, for a type with one decimal, the text 50.0.
    double const value = quantity * factor();
    if (!formatted)
        return value;
    if (formatStyle() == Application::DecimalNotationFormat)
        return Internal::fixed(value, decimals(m_type));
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
    // Relies on the numeric order of the enumerators: a type placed between R and B becomes
    // formattable as well.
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
    // The profile is tested first, so without a valid one the reading is never asked for its
    // tristimulus.
    return m_profile.isValid() && readingTristimulus(measurement, t);
}

QVariant RGBDataField::data(IMeasurementPtr measurement, bool formatted) const
{
    Spectrane::Tristimulus t;
    // The last condition also fills the tristimulus used below, so it has to stay in this test.
    if (!Internal::measurementOf(measurement) || !m_profile.isValid()
        || !readingTristimulus(measurement, t))
        return QVariant();
    // The shared helper receives the channel type, factor and notation together, so the notation
    // choice is not made here as it is in the other fields.
    return Application::rgbFieldValue(m_profile, t, m_type, factor(), formatStyle(), formatted);
}

} // namespace Pexaro
