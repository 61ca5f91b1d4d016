/*
 * Shows one photometric ratio of a measurement, chosen by the type fixed at construction.
 * hasData() goes through isKind(), which looks only at the measurement's class. data() finds the
 * class again, reads the ratio for the CIE 1931 2 degree observer, scales it and gives it to
 * numberValue() along with a function that makes the text.
 */
#include "photometrydatafield.h"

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

// The numbers must stay in step with the enumerators data() switches on, because hasData() passes
// m_type here as a plain int. Type 3 with an optical density measurement gives true, type 3 with a
// transmittance measurement gives false.
bool isKind(int type, IMeasurementPtr const &m)
{
    switch (type) {
    case 0:
        return kindOf<TransmittanceMeasurement>(m);
    case 1:
        return kindOf<ReflectanceMeasurement>(m);
    case 2:
        return kindOf<AbsorptanceMeasurement>(m);
    case 3:
        return kindOf<OpticalDensityMeasurement>(m);
    default:
        return false;
    }
}

} // namespace

PhotometryDataField::PhotometryDataField(PhotometryFieldType type, int id, QString const &name,
                                         QString const &header, QString const &group, double scale,
                                         QString const &format, bool showInMenu, bool autoShow,
                                         bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

PhotometryDataField::~PhotometryDataField() = default;

bool PhotometryDataField::supportsUserFormatting() const
{
    // The range test relies on Transmittance being the lowest and OpticalDensity the highest of
    // the four ratio types.
    return m_type >= Transmittance && m_type <= OpticalDensity;
}

bool PhotometryDataField::hasData(IMeasurementPtr measurement) const
{
    return isKind(m_type, measurement);
}

QVariant PhotometryDataField::data(IMeasurementPtr measurement, bool formatted) const
{
    double ratio = 0.0;
    switch (m_type) {
    case Transmittance: {
        auto const m = kindOf<TransmittanceMeasurement>(measurement);
        if (!m)
            return QVariant();
        ratio = m->photometricTransmittance(Spectrane::CIE1931_2Degree);
        break;
    }
    case Reflectance: {
        auto const m = kindOf<ReflectanceMeasurement>(measurement);
        if (!m || m->hasReference())
            return QVariant();
        ratio = m->photometricReflectance(Spectrane::CIE1931_2Degree);
        break;
    }
    case Absorptance: {
        auto const m = kindOf<AbsorptanceMeasurement>(measurement);
        if (!m)
            return QVariant();
        ratio = m->photometricAbsorptance(Spectrane::CIE1931_2Degree);
        break;
    }
    case OpticalDensity: {
        auto const m = kindOf<OpticalDensityMeasurement>(measurement);
        if (!m)
            return QVariant();
        ratio = m->photometricOpticalDensity(Spectrane::CIE1931_2Degree);
        break;
    }
    default:
        return QVariant();
    }
    // The style is read once and captured by value, so the text function does not need the field.
    // The factor is applied before the text is made: a ratio of 0.5 with a factor of 100 is passed
    // on as 50.
    bool const decimal = formatStyle() == Application::DecimalNotationFormat;
    return Internal::numberValue(ratio * factor(), formatted, [decimal](double v) {
        return decimal ? Application::significantText(v, 5) : Application::scientificText(v, 3);
    });
}

} // namespace Measurements
