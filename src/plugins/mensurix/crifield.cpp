/*
 * Turns a measurement's spectrum into one colour rendering index. Both hasData() and data() go
 * through renders(), which unwraps the measurement, requires a valid spectrum and computes the
 * whole index set against m_reference. data() then picks the one number that m_type asks for. The
 * field keeps no result between calls, so a new reference takes effect at the next query.
 */
#include "crifield.h"

#include "internal/kinddata.h"

#include <corvane/model/fieldvalues.h>
#include <corvane/model/readingresults.h>

#include <colorimeter/ireadings.h>
#include <spectrane/indices/cri.h>
#include <spectrane/spectra/spectrum.h>

namespace Measurements {

namespace {

// The colour rendering result of a measurement whose reading holds a valid
// spectrum; false otherwise or when no index could be computed.
bool renders(Application::IMeasurementPtr const &measurement,
             QSharedPointer<Spectrane::Spectrum> const &reference, Spectrane::CRI &cri)
{
    QSharedPointer<Application::Measurement> const m = Internal::measurementOf(measurement);
    if (!m)
        return false;
    Colorimeter::ISpectralReading *spectral = Application::spectralReading(m->reading());
    QSharedPointer<Spectrane::Spectrum> const spectrum
        = spectral ? spectral->spectrum() : QSharedPointer<Spectrane::Spectrum>();
    if (!spectrum || !spectrum->isValid())
        return false;
    // The output is written before its validity is known, so callers may use it only when this
    // returns true.
    cri = m->cri(reference, Spectrane::CRI::defaultReferenceColorTemperature());
    return cri.isValid();
}

} // namespace

CRIField::CRIField(CRIDataType type, int id, QString const &name, QString const &header,
                   QString const &group, double scale, QString const &format, bool showInMenu,
                   bool autoShow, bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

CRIField::~CRIField() = default;

bool CRIField::supportsUserFormatting() const
{
    return false;
}

QSharedPointer<Spectrane::Spectrum> CRIField::reference() const
{
    return m_reference;
}

void CRIField::setReference(QSharedPointer<Spectrane::Spectrum> reference)
{
    if (reference != m_reference)
        m_reference = reference;
}

bool CRIField::hasData(Application::IMeasurementPtr measurement) const
{
    // The full computation runs here too, because a valid spectrum alone does not prove that an
    // index can be computed.
    Spectrane::CRI cri;
    return renders(measurement, m_reference, cri);
}

QVariant CRIField::data(Application::IMeasurementPtr measurement, bool formatted) const
{
    Spectrane::CRI cri;
    if (!renders(measurement, m_reference, cri))
        return QVariant();
    double index = 0.0;
    // The kind doubles as the subscript: R1 is 0 and reads cri[0], R14 is 13 and reads cri[13].
    // Kind 14 takes the average, while -1 or 15 ends in the empty value.
    if (m_type >= R1 && m_type <= R14)
        index = cri[m_type];
    else if (m_type == Ra)
        index = cri.average();
    else
        return QVariant();
    // Scaling comes before rounding, so with a factor of 1 an index of 87.6 reads "88".
    return Internal::numberValue(index * factor(), formatted,
                                 [](double v) { return Application::fixedText(v, 0); });
}

} // namespace Measurements
