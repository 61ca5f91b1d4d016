#include "readingdatafields.h"

#include "fieldformat.h"

#include <corvane/model/fieldvalues.h>

#include <colorimeter/ireadings.h>
#include <spectrane/colorimetry/cct.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectralrange.h>
#include <spectrane/spectra/spectrum.h>

namespace Pexaro {

namespace {

using Application::IMeasurementPtr;
using Application::MeasurementDataField;

// The observer a field computes with: the CIE 1964 one for its 10-degree
// types, else the field's colour-matching function when it follows one and
// has one, else the CIE 1931 one.
template<typename Source>
Spectrane::Tristimulus observe(MeasurementDataField const &field, Source const &source,
                               bool tenDegree)
{
    if (tenDegree)
        return source.tristimulus(Spectrane::CIE1964_10Degree);
    QSharedPointer<Spectrane::ColorMatchingFunction> const function = field.colorMatchingFunction();
    if (field.supportsColorMatchingFunction() && function)
        return source.tristimulus(function);
    return source.tristimulus(Spectrane::CIE1931_2Degree);
}

// The tristimulus of the measurement's last reading; false without one.
bool readingFieldsReadingTristimulus(MeasurementDataField const &field,
                                     IMeasurementPtr const &measurement, bool tenDegree,
                                     Spectrane::Tristimulus &out)
{
    Meter::IReadingPtr hold;
    Colorimeter::ITristimulusReading const *tristimulus
        = Application::tristimulusReadingOf(measurement, hold);
    if (!tristimulus)
        return false;
    out = observe(field, *tristimulus, tenDegree);
    return true;
}

// The same from the measurement's spectrum over the range.
bool spectrumTristimulus(MeasurementDataField const &field, IMeasurementPtr const &measurement,
                         Spectrane::SpectralRange const &range, bool tenDegree,
                         Spectrane::Tristimulus &out)
{
    if (!Internal::measurementOf(measurement))
        return false;
    QSharedPointer<Spectrane::Spectrum> const spectrum = field.spectrum(measurement, range);
    if (!spectrum)
        return false;
    out = observe(field, *spectrum, tenDegree);
    return true;
}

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
    : MeasurementDataField(id, name, title, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

Application::MeasurementDataFieldType CIEDataField::type() const
{
    return Application::PrecisionDataField;
}

bool CIEDataField::supportsUserFormatting() const
{
    return m_type >= 0 && m_type < 12;
}

bool CIEDataField::supportsColorMatchingFunction() const
{
    return m_type < CIEx10 || m_type > CIEz10;
}

bool CIEDataField::hasData(IMeasurementPtr measurement) const
{
    if (m_type < 0 || m_type >= 12)
        return false;
    Spectrane::Tristimulus t;
    return readingFieldsReadingTristimulus(*this, measurement, m_type >= CIEx10, t)
        && usable(t, false);
}

QVariant CIEDataField::data(IMeasurementPtr measurement, bool formatted) const
{
    Spectrane::Tristimulus t;
    if (!readingFieldsReadingTristimulus(*this, measurement, m_type >= CIEx10, t))
        return QVariant();
    return value(t, formatted);
}

QVariant CIEDataField::data(IMeasurementPtr measurement, Spectrane::SpectralRange const &range,
                            bool formatted) const
{
    Spectrane::Tristimulus t;
    if (!spectrumTristimulus(*this, measurement, range, m_type >= CIEx10, t))
        return QVariant();
    return value(t, formatted);
}

QVariant CIEDataField::value(Spectrane::Tristimulus const &t, bool formatted) const
{
    if (!usable(t, false))
        return QVariant();
    switch (m_type) {
    case CIEx:
    case CIEx10:
        return formatData(t.CIExy().x(), formatted);
    case CIEy:
    case CIEy10:
        return formatData(t.CIExy().y(), formatted);
    case CIEu:
        return formatData(t.CIEuv().x(), formatted);
    case CIEv:
        return formatData(t.CIEuv().y(), formatted);
    case CIEup:
        return formatData(t.CIEupvp().x(), formatted);
    case CIEvp:
        return formatData(t.CIEupvp().y(), formatted);
    default:
        return QVariant();
    }
}

QVariant CIEDataField::formatData(double value, bool formatted) const
{
    double const v = value * factor();
    if (!formatted)
        return v;
    return Internal::fixed(v, formatStyle() == Application::ExtendedPrecisionFormat ? 8 : 4);
}

// ---- CCTDataField

CCTDataField::CCTDataField(CCTFieldType type, int id, QString const &name, QString const &title,
                           QString const &group, double scale, QString const &format,
                           bool showInMenu, bool autoShow, bool visible)
    : MeasurementDataField(id, name, title, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

Application::MeasurementDataFieldType CCTDataField::type() const
{
    return Application::NumericDataField;
}

bool CCTDataField::supportsUserFormatting() const
{
    return m_type >= 0 && m_type < 3;
}

bool CCTDataField::supportsColorMatchingFunction() const
{
    return m_type >= 0 && m_type < 3;
}

bool CCTDataField::hasData(IMeasurementPtr measurement) const
{
    if (m_type < 0 || m_type >= 3)
        return false;
    Spectrane::Tristimulus t;
    return readingFieldsReadingTristimulus(*this, measurement, false, t) && usable(t, false);
}

QVariant CCTDataField::data(IMeasurementPtr measurement, bool formatted) const
{
    Spectrane::Tristimulus t;
    if (!readingFieldsReadingTristimulus(*this, measurement, false, t))
        return QVariant();
    return value(t, formatted);
}

QVariant CCTDataField::data(IMeasurementPtr measurement, Spectrane::SpectralRange const &range,
                            bool formatted) const
{
    Spectrane::Tristimulus t;
    if (!spectrumTristimulus(*this, measurement, range, false, t))
        return QVariant();
    return value(t, formatted);
}

QVariant CCTDataField::value(Spectrane::Tristimulus const &t, bool formatted) const
{
    if (!usable(t, false))
        return QVariant();
    QPointF const uv = t.CIEuv();
    double cct = 0.0;
    double mired = 0.0;
    double duv = 0.0;
    if (Spectrane::CCT::uv_to_CCT(uv.x(), uv.y(), cct, mired, duv) < 0)
        return QVariant();
    double v = 0.0;
    int precision = 0;
    switch (m_type) {
    case CCT:
        v = cct;
        precision = 0;
        break;
    case MK:
        v = mired;
        precision = 1;
        break;
    case UVDeviation:
        v = duv;
        precision = 4;
        break;
    default:
        return QVariant();
    }
    if (!formatted)
        return v;
    return format().arg(v, 0, 'f', precision);
}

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
    return readingFieldsReadingTristimulus(*this, measurement, m_type >= X10, t)
        && usable(t, m_type == Y || m_type == Y10);
}

QVariant TristimulusDataField::data(IMeasurementPtr measurement, bool formatted) const
{
    Spectrane::Tristimulus t;
    if (!readingFieldsReadingTristimulus(*this, measurement, m_type >= X10, t))
        return QVariant();
    return value(t, formatted);
}

QVariant TristimulusDataField::data(IMeasurementPtr measurement,
                                    Spectrane::SpectralRange const &range, bool formatted) const
{
    Spectrane::Tristimulus t;
    if (!spectrumTristimulus(*this, measurement, range, m_type >= X10, t))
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
