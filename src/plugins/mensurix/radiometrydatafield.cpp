/*
 * Shows one radiometric ratio of a measurement, chosen by the type fixed at construction.
 * hasData() asks isSpectralKind(), which wants both the matching measurement class and spectral
 * data. data() switches on the same type, reads the ratio from the matching class, scales it and
 * gives it to numberValue() along with a function that makes the text.
 */
#include "radiometrydatafield.h"

#include "absorptancemeasurement.h"
#include "internal/kinddata.h"
#include "opticaldensitymeasurement.h"
#include "reflectancemeasurement.h"
#include "transmittancemeasurement.h"

#include <corvane/model/fieldvalues.h>

namespace Measurements {

namespace {

using Application::IMeasurementPtr;
using Internal::kindOf;

// The class is checked first and isSpectral() is asked only of a non-null result, so a measurement
// of another kind gives false without being dereferenced. Type 1 with a transmittance measurement,
// for example, fails at kindOf() and returns false. The numbers must stay in step with the
// enumerators used in data().
bool isSpectralKind(int type, IMeasurementPtr const &m)
{
    switch (type) {
    case 0:
        if (auto const kind = kindOf<TransmittanceMeasurement>(m))
            return kind->isSpectral();
        return false;
    case 1:
        if (auto const kind = kindOf<ReflectanceMeasurement>(m))
            return kind->isSpectral();
        return false;
    case 2:
        if (auto const kind = kindOf<AbsorptanceMeasurement>(m))
            return kind->isSpectral();
        return false;
    case 3:
        if (auto const kind = kindOf<OpticalDensityMeasurement>(m))
            return kind->isSpectral();
        return false;
    default:
        return false;
    }
}

} // namespace

RadiometryDataField::RadiometryDataField(RadiometryFieldType type, int id, QString const &name,
                                         QString const &header, QString const &group, double scale,
                                         QString const &format, bool showInMenu, bool autoShow,
                                         bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

RadiometryDataField::~RadiometryDataField() = default;

bool RadiometryDataField::supportsUserFormatting() const
{
    // Holds only while the four ratio types stay contiguous, from Transmittance up to
    // OpticalDensity.
    return m_type >= Transmittance && m_type <= OpticalDensity;
}

bool RadiometryDataField::hasData(IMeasurementPtr measurement) const
{
    return isSpectralKind(m_type, measurement);
}

QVariant RadiometryDataField::data(IMeasurementPtr measurement, bool formatted) const
{
    double ratio = 0.0;
    switch (m_type) {
    case Transmittance: {
        auto const m = kindOf<TransmittanceMeasurement>(measurement);
        if (!m || !m->isSpectral())
            return QVariant();
        ratio = m->radiometricTransmittance();
        break;
    }
    case Reflectance: {
        auto const m = kindOf<ReflectanceMeasurement>(measurement);
        if (!m)
            return QVariant();
        ratio = m->radiometricReflectance();
        break;
    }
    case Absorptance: {
        auto const m = kindOf<AbsorptanceMeasurement>(measurement);
        if (!m)
            return QVariant();
        ratio = m->radiometricAbsorptance();
        break;
    }
    case OpticalDensity: {
        auto const m = kindOf<OpticalDensityMeasurement>(measurement);
        if (!m)
            return QVariant();
        ratio = m->radiometricOpticalDensity();
        break;
    }
    // Returning here keeps the initial 0.0 from being shown as a measured ratio when the type is
    // none of the four.
    default:
        return QVariant();
    }
    // A ratio of 0.25 with a factor of 100 goes to numberValue() as 25; the style then decides
    // between six fixed decimals and three decimals with an exponent.
    bool const decimal = formatStyle() == Application::DecimalNotationFormat;
    return Internal::numberValue(ratio * factor(), formatted, [decimal](double v) {
        return decimal ? Application::fixedText(v, 6) : Application::scientificText(v, 3);
    });
}

} // namespace Measurements
