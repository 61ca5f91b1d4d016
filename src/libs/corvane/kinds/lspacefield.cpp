/*
 * Picks one L*a*b* or L*u*v* quantity from a measurement and scales it. The measurement is cast to
 * both kinds, and needsLuv tells which of them the field's type belongs to; L is taken from
 * either. The difference types compare the measurement with the reading given to
 * setReferenceSample. The order of the enumerators matters, because range tests use L and DeltaHuv
 * as the ends and DeltaEab as the first difference.
 */
#include "lspacefield.h"

#include "labmeasurement.h"
#include "luvmeasurement.h"

#include <spectrane/colourspaces/lab.h>
#include <spectrane/colourspaces/luv.h>

namespace Application {

namespace {

// L ends in the default branch although both kinds have it, so callers deal with L before they
// rely on the answer.
bool needsLuv(int type)
{
    switch (type) {
    case LSpaceField::u:
    case LSpaceField::v:
    case LSpaceField::Cuv:
    case LSpaceField::Huv:
    case LSpaceField::Suv:
    case LSpaceField::DeltaEuv:
    case LSpaceField::DeltaHuv:
        return true;
    default:
        return false;
    }
}

// The comparison is exact and one component is enough; a NaN counts as non-zero.
bool anyNonZero(Vector3D const &value)
{
    return value.x() != 0.0 || value.y() != 0.0 || value.z() != 0.0;
}

double labQuantity(int type, Spectrane::Lab const &value)
{
    switch (type) {
    case LSpaceField::a:
        return value.a();
    case LSpaceField::b:
        return value.b();
    case LSpaceField::Cab:
        return value.Cab();
    // Stands for Hab: quantityOf handles L and the differences itself and turns the Luv types away
    // from a Lab measurement.
    default:
        return value.Hab();
    }
}

double luvQuantity(int type, Spectrane::Luv const &value)
{
    switch (type) {
    case LSpaceField::u:
        return value.u();
    case LSpaceField::v:
        return value.v();
    case LSpaceField::Cuv:
        return value.Cuv();
    case LSpaceField::Huv:
        return value.Huv();
    // Stands for Suv, the one type left once quantityOf has taken out L and the differences.
    default:
        return value.Suv();
    }
}

} // namespace

LSpaceField::LSpaceField(LSpaceDataType type, int id, QString const &name, QString const &header,
                         QString const &group, double scale, QString const &format, bool showInMenu,
                         bool autoShow, bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

LSpaceField::~LSpaceField() = default;

bool LSpaceField::supportsUserFormatting() const
{
    return m_type >= L && m_type <= DeltaHuv;
}

void LSpaceField::setReferenceSample(Meter::IReadingPtr reading)
{
    if (reading != m_reference)
        m_reference = reading;
}

int LSpaceField::decimals() const
{
    switch (m_type) {
    case u:
    case v:
    case Huv:
    case Suv:
        return 4;
    default:
        return 1;
    }
}

bool LSpaceField::hasData(IMeasurementPtr measurement) const
{
    if (m_type < L || m_type > DeltaHuv)
        return false;
    auto const lab = qSharedPointerObjectCast<Kinds::LabMeasurement>(measurement);
    auto const luv = qSharedPointerObjectCast<Kinds::LuvMeasurement>(measurement);
    if (!lab && !luv)
        return false;
    if (m_type == L)
        return true;
    // The reference sample is not looked at, so a difference type can pass here while quantityOf
    // returns false for want of one.
    if (needsLuv(m_type))
        return luv && anyNonZero(luv->Luv(Spectrane::CIE1931_2Degree));
    return lab && anyNonZero(lab->Lab(Spectrane::CIE1931_2Degree));
}

bool LSpaceField::quantityOf(IMeasurementPtr const &measurement, double &out) const
{
    auto const lab = qSharedPointerObjectCast<Kinds::LabMeasurement>(measurement);
    auto const luv = qSharedPointerObjectCast<Kinds::LuvMeasurement>(measurement);
    if ((!lab && !luv) || m_type < L || m_type > DeltaHuv)
        return false;
    // Refuses a type of the other kind. Cab with a Luv measurement compares false with true, and
    // Cuv with a Lab measurement compares true with false; both differ and return. Past this line
    // the pointer that the type needs is set.
    if (m_type != L && needsLuv(m_type) != bool(luv))
        return false;
    // Works because the differences come last: Suv is 9 and DeltaEab is 10. A new plain quantity
    // placed after them would be taken for a difference.
    bool const difference = m_type >= DeltaEab;
    if (difference && !m_reference)
        return false;
    double quantity = 0.0;
    if (m_type == L) {
        quantity = lab ? lab->Lab(Spectrane::CIE1931_2Degree).L()
                       : luv->Luv(Spectrane::CIE1931_2Degree).L();
    } else if (lab && difference) {
        Spectrane::Lab const own = lab->Lab(Spectrane::CIE1931_2Degree);
        // The reference is a bare reading without a white of its own, so it is evaluated through
        // this measurement.
        Spectrane::Lab const other = lab->Lab(m_reference, Spectrane::CIE1931_2Degree);
        quantity = m_type == DeltaEab ? Spectrane::Lab::deltaEab(own, other)
                                      : Spectrane::Lab::deltaHab(own, other);
    } else if (luv && difference) {
        Spectrane::Luv const own = luv->Luv(Spectrane::CIE1931_2Degree);
        Spectrane::Luv const other = luv->Luv(m_reference, Spectrane::CIE1931_2Degree);
        quantity = m_type == DeltaEuv ? Spectrane::Luv::deltaEuv(own, other)
                                      : Spectrane::Luv::deltaHuv(own, other);
    } else if (lab) {
        quantity = labQuantity(m_type, lab->Lab(Spectrane::CIE1931_2Degree));
    } else {
        quantity = luvQuantity(m_type, luv->Luv(Spectrane::CIE1931_2Degree));
    }
    // The only write to out, so the caller's value is untouched whenever false is returned.
    out = quantity * factor();
    return true;
}

} // namespace Application
