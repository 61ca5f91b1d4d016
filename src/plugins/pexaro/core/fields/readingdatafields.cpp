#include "readingdatafields.h"

#include "fieldformat.h"

#include <corvane/model/fieldvalues.h>

#include <colorimeter/ireadings.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectralrange.h>
#include <spectrane/spectra/spectrum.h>

namespace Pexaro {

namespace {

using Application::IMeasurementPtr;
using Application::MeasurementDataField;

bool usable(Spectrane::Tristimulus const &t, bool luminanceOnly)
{
    if (t.isEmpty())
        return false;
    return luminanceOnly || t.isTristimulus();
}

} // namespace

// ---- CIEDataField

CIEDataField::CIEDataField(CIEFieldType type, int id, QString const &name, QString const &title,
                           QString const &group, double scale, QString const &format,
                           bool showInMenu, bool autoShow, bool visible)
    : ChromaticityField(type, ChromaticityField::Form { /*followsColorMatchingFunction*/ true }, id,
                        name, title, group, scale, format, showInMenu, autoShow, visible)
{ }

// ---- CCTDataField

CCTDataField::CCTDataField(CCTFieldType type, int id, QString const &name, QString const &title,
                           QString const &group, double scale, QString const &format,
                           bool showInMenu, bool autoShow, bool visible)
    : CCTField(type, CCTField::Form { /*followsColorMatchingFunction*/ true }, id, name, title,
               group, scale, format, showInMenu, autoShow, visible)
{ }

// ---- TristimulusDataField

TristimulusDataField::TristimulusDataField(TristimulusFieldType type, int id, QString const &name,
                                           QString const &title, QString const &group, double scale,
                                           QString const &format, bool showInMenu, bool autoShow,
                                           bool visible)
    : MeasurementDataField(id, name, title, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

bool TristimulusDataField::supportsUserFormatting() const
{
    return m_type >= 0 && m_type < 6;
}

bool TristimulusDataField::supportsColorMatchingFunction() const
{
    return m_type >= 0 && m_type < 3;
}

bool TristimulusDataField::hasData(IMeasurementPtr measurement) const
{
    if (m_type < 0 || m_type >= 6)
        return false;
    Spectrane::Tristimulus t;
    return Application::observedTristimulus(*this, measurement, m_type >= X10, t)
        && usable(t, m_type == Y || m_type == Y10);
}

QVariant TristimulusDataField::data(IMeasurementPtr measurement, bool formatted) const
{
    Spectrane::Tristimulus t;
    if (!Application::observedTristimulus(*this, measurement, m_type >= X10, t))
        return QVariant();
    return value(t, formatted);
}

QVariant TristimulusDataField::data(IMeasurementPtr measurement,
                                    Spectrane::SpectralRange const &range, bool formatted) const
{
    Spectrane::Tristimulus t;
    if (!Application::observedSpectrumTristimulus(*this, measurement, range, m_type >= X10, t))
        return QVariant();
    return value(t, formatted);
}

QVariant TristimulusDataField::value(Spectrane::Tristimulus const &t, bool formatted) const
{
    if (!usable(t, m_type == Y || m_type == Y10))
        return QVariant();
    double quantity = 0.0;
    switch (m_type) {
    case X:
    case X10:
        quantity = t.X();
        break;
    case Y:
    case Y10:
        quantity = t.Y();
        break;
    case Z:
    case Z10:
        quantity = t.Z();
        break;
    default:
        return QVariant();
    }
    double const v = quantity * factor();
    if (!formatted)
        return v;
    if (formatStyle() == Application::DecimalNotationFormat)
        return Internal::significant(v, 5);
    return Internal::scientific(v, 3);
}

} // namespace Pexaro
