/*
 * Turns measurements into colour rendering and contrast values for display. Both fields take the
 * same path: hasData() tells whether there is a value, and data() gets the quantity, multiplies it
 * by factor() and returns it as a number or as text. The CRI field needs a reading with a valid
 * spectrum and passes on the reference last given to setReference(), null included. The contrast
 * field depends on the class of the measurement instead.
 */
#include "analysisdatafields.h"

#include "../kinds/contrastmeasurement.h"
#include "fieldformat.h"

#include <colorimeter/ireadings.h>
#include <colorimeter/readingcast.h>
#include <spectrane/indices/cri.h>
#include <spectrane/spectra/spectrum.h>

namespace Pexaro {

using Application::IMeasurementPtr;

// ---- CRIField

CRIField::CRIField(int type, int id, QString const &name, QString const &title,
                   QString const &group, double scale, QString const &format, bool showInMenu,
                   bool autoShow, bool visible)
    : MeasurementDataField(id, name, title, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

bool CRIField::supportsUserFormatting() const
{
    return false;
}

void CRIField::setReference(QSharedPointer<Spectrane::Spectrum> reference)
{
    if (reference != m_reference)
        m_reference = reference;
}

QSharedPointer<Spectrane::Spectrum>
CRIField::spectrum(QSharedPointer<Application::Measurement> measurement) const
{
    if (!measurement)
        return QSharedPointer<Spectrane::Spectrum>();
    // The shared pointer has to stay in scope here, because the spectral interface taken from it
    // is a raw pointer into the same reading.
    Meter::IReadingPtr const reading = measurement->reading();
    auto const *spectral = Colorimeter::readingAs<Colorimeter::ISpectralReading>(reading.data());
    return spectral ? spectral->spectrum() : QSharedPointer<Spectrane::Spectrum>();
}

namespace {

// Shared by hasData() and data(), so both apply the same conditions; cri is filled only once a
// valid spectrum has been found.
bool renders(CRIField const &field, IMeasurementPtr const &measurement, Spectrane::CRI &cri)
{
    QSharedPointer<Application::Measurement> const m = Internal::measurementOf(measurement);
    QSharedPointer<Spectrane::Spectrum> const spectrum = field.spectrum(m);
    // A null measurement yields a null spectrum and leaves here, which is why m can be used below
    // without a test of its own.
    if (!spectrum || !spectrum->isValid())
        return false;
    cri = m->cri(field.reference(), Spectrane::CRI::defaultReferenceColorTemperature());
    return cri.isValid();
}

} // namespace

bool CRIField::hasData(IMeasurementPtr measurement) const
{
    Spectrane::CRI cri;
    return renders(*this, measurement, cri);
}

QVariant CRIField::data(IMeasurementPtr measurement, bool formatted) const
{
    Spectrane::CRI cri;
    if (!renders(*this, measurement, cri))
        return QVariant();
    double quantity = 0.0;
    // The kind doubles as the index into the result: R1 is 0 and R14 is 13. Ra, kind 14, lies past
    // the special indices and is their average() instead.
    if (m_type >= R1 && m_type <= R14)
        quantity = cri[m_type];
    else if (m_type == Ra)
        quantity = cri.average();
    else
        return QVariant();
    double const v = quantity * factor();
    if (!formatted)
        return v;
    // Whole numbers whatever the format style, in line with supportsUserFormatting(): 97.6 reads
    // 98.
    return Internal::fixed(v, 0);
}

// ---- ContrastField

ContrastField::ContrastField(ContrastFieldType type, int id, QString const &name,
                             QString const &title, QString const &group, double scale,
                             QString const &format, bool showInMenu, bool autoShow, bool visible)
    : MeasurementDataField(id, name, title, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

bool ContrastField::supportsUserFormatting() const
{
    return m_type >= ContrastRatio && m_type <= DepthOfModulation;
}

bool ContrastField::hasData(IMeasurementPtr measurement) const
{
    // Tests the class of the measurement only; whether its two readings are set is not looked at.
    return Internal::kindOf<ContrastMeasurement>(measurement);
}

QVariant ContrastField::data(IMeasurementPtr measurement, bool formatted) const
{
    auto const m = Internal::kindOf<ContrastMeasurement>(measurement);
    if (!m)
        return QVariant();
    double quantity = 0.0;
    switch (m_type) {
    case ContrastRatio:
        quantity = m->contrastRatio(Spectrane::CIE1931_2Degree);
        break;
    case RasterModulation:
        quantity = m->rasterModulation(Spectrane::CIE1931_2Degree);
        break;
    case DepthOfModulation:
        quantity = m->depthOfModulation(Spectrane::CIE1931_2Degree);
        break;
    default:
        return QVariant();
    }
    double const v = quantity * factor();
    if (!formatted)
        return v;
    // Decimal notation means five significant digits, so 123.456 reads 123.46, but 1234567 still
    // turns into 1.2346e+06.
    if (formatStyle() == Application::DecimalNotationFormat)
        return Internal::significant(v, 5);
    return Internal::scientific(v, 3);
}

} // namespace Pexaro
