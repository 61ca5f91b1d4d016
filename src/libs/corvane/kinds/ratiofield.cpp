/*
 * Turns a ratio measurement into the number or text of a field. hasData() and data() both cast the
 * measurement to the kind that the field's ratio type names, so a measurement of another kind
 * gives nothing. data() takes the ratio from ratioOf(), scales it, drops a value that is not
 * finite if the field asks for that, and formats the rest. Reflectance has a branch of its own in
 * both paths, because its class is not a SourceSampleMeasurement.
 */
#include "ratiofield.h"

#include "absorptancemeasurement.h"
#include "opticaldensitymeasurement.h"
#include "reflectancemeasurement.h"
#include "transmittancemeasurement.h"

#include <corvane/model/fieldvalues.h>

#include <cmath>

namespace Application {

namespace {

// The measurement as a source-and-sample kind of the ratio, or null.
QSharedPointer<Kinds::SourceSampleMeasurement> sourceSampleKind(int type, IMeasurementPtr const &m)
{
    switch (type) {
    case RatioField::Transmittance:
        return qSharedPointerObjectCast<Kinds::TransmittanceMeasurement>(m);
    case RatioField::Absorptance:
        return qSharedPointerObjectCast<Kinds::AbsorptanceMeasurement>(m);
    case RatioField::OpticalDensity:
        return qSharedPointerObjectCast<Kinds::OpticalDensityMeasurement>(m);
    // Reflectance would end here too, as null, so callers handle it before they ask.
    default:
        return {};
    }
}

// The static casts rely on sourceSampleKind() having checked the object's class for the same
// `type`; a mismatched pair is undefined behaviour.
double photometricRatio(int type, Kinds::SourceSampleMeasurement const &kind)
{
    switch (type) {
    case RatioField::Transmittance:
        return static_cast<Kinds::TransmittanceMeasurement const &>(kind).photometricTransmittance(
            Spectrane::CIE1931_2Degree);
    case RatioField::Absorptance:
        return static_cast<Kinds::AbsorptanceMeasurement const &>(kind).photometricAbsorptance(
            Spectrane::CIE1931_2Degree);
    default:
        return static_cast<Kinds::OpticalDensityMeasurement const &>(kind)
            .photometricOpticalDensity(Spectrane::CIE1931_2Degree);
    }
}

double radiometricRatio(int type, Kinds::SourceSampleMeasurement const &kind)
{
    switch (type) {
    case RatioField::Transmittance:
        return static_cast<Kinds::TransmittanceMeasurement const &>(kind)
            .radiometricTransmittance();
    case RatioField::Absorptance:
        return static_cast<Kinds::AbsorptanceMeasurement const &>(kind).radiometricAbsorptance();
    default:
        return static_cast<Kinds::OpticalDensityMeasurement const &>(kind)
            .radiometricOpticalDensity();
    }
}

} // namespace

RatioField::RatioField(Basis basis, RatioType type, bool nonFiniteShowsNothing, int id,
                       QString const &name, QString const &header, QString const &group,
                       double scale, QString const &format, bool showInMenu, bool autoShow,
                       bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_basis(basis)
    , m_type(type)
    , m_nonFiniteShowsNothing(nonFiniteShowsNothing)
{ }

RatioField::~RatioField() = default;

bool RatioField::supportsUserFormatting() const
{
    // The ratio types run from 0 to 3, so this refuses only a number cast from outside the
    // enumeration.
    return m_type >= Transmittance && m_type <= OpticalDensity;
}

bool RatioField::hasData(IMeasurementPtr measurement) const
{
    if (m_type == Reflectance) {
        auto const reflectance
            = qSharedPointerObjectCast<Kinds::ReflectanceMeasurement>(measurement);
        return reflectance && (m_basis == Photometric || reflectance->isSpectral());
    }
    auto const kind = sourceSampleKind(m_type, measurement);
    return kind && (m_basis == Photometric || kind->isSpectral());
}

bool RatioField::ratioOf(IMeasurementPtr const &measurement, double &out) const
{
    if (m_type == Reflectance) {
        auto const reflectance
            = qSharedPointerObjectCast<Kinds::ReflectanceMeasurement>(measurement);
        if (!reflectance)
            return false;
        if (m_basis == Radiometric) {
            out = reflectance->radiometricReflectance();
            return true;
        }
        // Without this test a measurement with a spectral reference would show 0, which
        // photometricReflectance() returns while the reference slot is filled; the field stays
        // empty instead.
        if (reflectance->hasReference())
            return false;
        out = reflectance->photometricReflectance(Spectrane::CIE1931_2Degree);
        return true;
    }
    auto const kind = sourceSampleKind(m_type, measurement);
    if (!kind)
        return false;
    if (m_basis == Photometric) {
        out = photometricRatio(m_type, *kind);
        return true;
    }
    // Of the radiometric ratios only the transmittance asks for a spectrum
    // first; the others are worked out as they are.
    if (m_type == Transmittance && !kind->isSpectral())
        return false;
    out = radiometricRatio(m_type, *kind);
    return true;
}

QVariant RatioField::data(IMeasurementPtr measurement, bool formatted) const
{
    double ratio = 0.0;
    if (!ratioOf(measurement, ratio))
        return QVariant();
    double const v = ratio * factor();
    // Tested after scaling, so that a product that overflows is caught along with a ratio that was
    // infinite already, such as the optical density of a zero sample.
    if (m_nonFiniteShowsNothing && !std::isfinite(v))
        return QVariant();
    if (!formatted)
        return v;
    if (formatStyle() != DecimalNotationFormat)
        return scientificText(v, 3);
    // A value of 45.678912 reads 45.679 as a photometric ratio and 45.678912 as a radiometric one.
    return m_basis == Photometric ? significantText(v, 5) : fixedText(v, 6);
}

} // namespace Application
