#include "lspacedatafield.h"

#include "internal/kinddata.h"
#include "labmeasurement.h"
#include "luvmeasurement.h"

#include <corvane/model/fieldvalues.h>

namespace Measurements {

namespace {

bool needsLuv(int type)
{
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

bool anyNonZero(Vector3D const &value)
{
    return value.x() != 0.0 || value.y() != 0.0 || value.z() != 0.0;
}

int decimals(int type)
{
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

LSpaceDataField::LSpaceDataField(LSpaceDataType type, int id, QString const &name,
                                 QString const &header, QString const &group, double scale,
                                 QString const &format, bool showInMenu, bool autoShow,
                                 bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

LSpaceDataField::~LSpaceDataField() = default;

bool LSpaceDataField::supportsUserFormatting() const
{
    return m_type >= L && m_type <= DeltaHuv;
}

void LSpaceDataField::setReferenceSample(Meter::IReadingPtr reading)
{
    if (reading != m_reference)
        m_reference = reading;
}

bool LSpaceDataField::hasData(Application::IMeasurementPtr measurement) const
{
    if (m_type < L || m_type > DeltaHuv)
        return false;
    auto const lab = Internal::kindOf<LabMeasurement>(measurement);
    auto const luv = Internal::kindOf<LuvMeasurement>(measurement);
    if (!lab && !luv)
        return false;
    if (m_type == L)
        return true;
    if (needsLuv(m_type))
        return luv && anyNonZero(luv->Luv(Spectrane::CIE1931_2Degree));
    return lab && anyNonZero(lab->Lab(Spectrane::CIE1931_2Degree));
}

QVariant LSpaceDataField::data(Application::IMeasurementPtr measurement, bool formatted) const
{
    auto const lab = Internal::kindOf<LabMeasurement>(measurement);
    auto const luv = Internal::kindOf<LuvMeasurement>(measurement);
    if ((!lab && !luv) || m_type < L || m_type > DeltaHuv)
        return QVariant();
    if (m_type != L && needsLuv(m_type) != bool(luv))
        return QVariant();
    double quantity = 0.0;
    switch (m_type) {
    case L:
        quantity = lab ? lab->Lab(Spectrane::CIE1931_2Degree).L()
                       : luv->Luv(Spectrane::CIE1931_2Degree).L();
        break;
    case a:
        quantity = lab->Lab(Spectrane::CIE1931_2Degree).a();
        break;
    case b:
        quantity = lab->Lab(Spectrane::CIE1931_2Degree).b();
        break;
    case Cab:
        quantity = lab->Lab(Spectrane::CIE1931_2Degree).Cab();
        break;
    case Hab:
        quantity = lab->Lab(Spectrane::CIE1931_2Degree).Hab();
        break;
    case u:
        quantity = luv->Luv(Spectrane::CIE1931_2Degree).u();
        break;
    case v:
        quantity = luv->Luv(Spectrane::CIE1931_2Degree).v();
        break;
    case Cuv:
        quantity = luv->Luv(Spectrane::CIE1931_2Degree).Cuv();
        break;
    case Huv:
        quantity = luv->Luv(Spectrane::CIE1931_2Degree).Huv();
        break;
    case Suv:
        quantity = luv->Luv(Spectrane::CIE1931_2Degree).Suv();
        break;
    case DeltaEab:
    case DeltaHab: {
        if (!m_reference)
            return QVariant();
        Spectrane::Lab const own = lab->Lab(Spectrane::CIE1931_2Degree);
        Spectrane::Lab const other = lab->Lab(m_reference, Spectrane::CIE1931_2Degree);
        quantity = m_type == DeltaEab ? Spectrane::Lab::deltaEab(own, other)
                                      : Spectrane::Lab::deltaHab(own, other);
        break;
    }
    case DeltaEuv:
    case DeltaHuv: {
        if (!m_reference)
            return QVariant();
        Spectrane::Luv const own = luv->Luv(Spectrane::CIE1931_2Degree);
        Spectrane::Luv const other = luv->Luv(m_reference, Spectrane::CIE1931_2Degree);
        quantity = m_type == DeltaEuv ? Spectrane::Luv::deltaEuv(own, other)
                                      : Spectrane::Luv::deltaHuv(own, other);
        break;
    }
    }
    bool const decimal = formatStyle() == Application::DecimalNotationFormat;
    int const places = decimals(m_type);
    return Internal::numberValue(quantity * factor(), formatted, [decimal, places](double value) {
        return decimal ? Application::fixedText(value, places)
                       : Application::scientificText(value, 3);
    });
}

} // namespace Measurements
