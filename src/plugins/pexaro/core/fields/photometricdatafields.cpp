/*
 * Computes light quantities from a measurement's last reading: photometric ones from the Y of its
 * tristimulus, radiometric ones from its spectrum. A field applies only when the reading's
 * accessory mode equals the field's m_type, so a reading made in another mode gives no data.
 * Values are multiplied by factor() and then returned raw or passed to text(). The two radiometric
 * subclasses differ only in the flag they hand to the base, which selects photon or integrated
 * radiometry.
 */
#include "photometricdatafields.h"

#include "fieldformat.h"

#include <colorimeter/ireadings.h>
#include <colorimeter/readingcast.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/radiometry.h>
#include <spectrane/spectra/spectrum.h>

namespace Pexaro {

namespace {

using Application::IMeasurementPtr;

// Scientific notation unless "Decimal Notation" asks for the class's own
// decimal rule.
QString text(double v, Application::MeasurementDataFieldFormat style, bool sixDecimals)
{
    // For 0.0001234567, six decimals give 0.000123, five significant digits give 0.00012346, and
    // scientific notation gives 1.235e-04.
    if (style == Application::DecimalNotationFormat)
        return sixDecimals ? Internal::fixed(v, 6) : Internal::significant(v, 5);
    return Internal::scientific(v, 3);
}

} // namespace

// ---- PhotometricQuantityDataField

PhotometricQuantityDataField::PhotometricQuantityDataField(
    int photometricType, int id, QString const &name, QString const &title, QString const &group,
    double scale, QString const &format, bool showInMenu, bool autoShow, bool visible)
    : MeasurementDataField(id, name, title, group, scale, format, showInMenu, autoShow, visible)
    , m_type(photometricType)
{ }

bool PhotometricQuantityDataField::supportsUserFormatting() const
{
    return true;
}

bool PhotometricQuantityDataField::supportsColorMatchingFunction() const
{
    return true;
}

namespace {

// Returns the last reading if its photometric mode is the wanted type, otherwise null. The result
// points into the object owned by hold, so hold must outlive it.
Colorimeter::IColorimeterReading *photometricReading(IMeasurementPtr const &measurement, int type,
                                                     Meter::IReadingPtr &hold)
{
    QSharedPointer<Application::Measurement> const m = Internal::measurementOf(measurement);
    if (!m)
        return nullptr;
    hold = m->reading();
    auto *reading = Colorimeter::readingAs<Colorimeter::IColorimeterReading>(hold.data());
    if (!reading || int(reading->accessoryPhotometricMode()) != type)
        return nullptr;
    return reading;
}

} // namespace

bool PhotometricQuantityDataField::hasData(IMeasurementPtr measurement) const
{
    Meter::IReadingPtr hold;
    Colorimeter::IColorimeterReading *reading = photometricReading(measurement, m_type, hold);
    // Judged with the CIE 1931 2° observer whatever function the field has been given; data()
    // tests the tristimulus it actually uses once more.
    return reading && !reading->tristimulus(Spectrane::CIE1931_2Degree).isEmpty();
}

QVariant PhotometricQuantityDataField::data(IMeasurementPtr measurement, bool formatted) const
{
    Meter::IReadingPtr hold;
    Colorimeter::IColorimeterReading *reading = photometricReading(measurement, m_type, hold);
    if (!reading)
        return QVariant();
    QSharedPointer<Spectrane::ColorMatchingFunction> const function = colorMatchingFunction();
    // A colour matching function set on the field takes precedence; the CIE 1931 2° observer is
    // the fallback.
    Spectrane::Tristimulus const t = function ? reading->tristimulus(function)
                                              : reading->tristimulus(Spectrane::CIE1931_2Degree);
    // An empty tristimulus gives an invalid QVariant, so that missing data is not shown as a
    // value.
    if (t.isEmpty())
        return QVariant();
    double const v = t.Y() * factor();
    if (!formatted)
        return v;
    return text(v, formatStyle(), false);
}

// The spectral range is ignored: the answer is the same as for the whole reading.
QVariant PhotometricQuantityDataField::data(IMeasurementPtr measurement,
                                            Spectrane::SpectralRange const &, bool formatted) const
{
    return data(measurement, formatted);
}

// ---- Radiometric quantities

RadiometricQuantityDataField::RadiometricQuantityDataField(bool photons, int radiometricType,
                                                           int id, QString const &name,
                                                           QString const &title,
                                                           QString const &group, double scale,
                                                           QString const &format, bool showInMenu,
                                                           bool autoShow, bool visible)
    : MeasurementDataField(id, name, title, group, scale, format, showInMenu, autoShow, visible)
    , m_photons(photons)
    , m_type(radiometricType)
{ }

bool RadiometricQuantityDataField::supportsUserFormatting() const
{
    return true;
}

// Writes value only when it returns true, so callers must test the result before using the number.
bool RadiometricQuantityDataField::quantity(IMeasurementPtr const &measurement, double &value) const
{
    QSharedPointer<Application::Measurement> const m = Internal::measurementOf(measurement);
    if (!m)
        return false;
    Meter::IReadingPtr const reading = m->reading();
    // Both pointers are views of the same reading object, kept alive by the local shared pointer.
    // The mode comes from the colorimeter interface and the spectrum from the spectral one, so a
    // reading that offers just one of them has no radiometric value.
    auto *colorimeter = Colorimeter::readingAs<Colorimeter::IColorimeterReading>(reading.data());
    auto *spectral = Colorimeter::readingAs<Colorimeter::ISpectralReading>(reading.data());
    // The null test has to come before the mode comparison, which dereferences the pointer.
    if (!colorimeter || int(colorimeter->accessoryRadiometricMode()) != m_type || !spectral)
        return false;
    QSharedPointer<Spectrane::Spectrum> const spectrum = spectral->spectrum();
    if (!spectrum)
        return false;
    value = m_photons ? Spectrane::Radiometry::photonRadiometric(spectrum)
                      : Spectrane::Radiometry::integratedRadiometric(spectrum);
    return true;
}

bool RadiometricQuantityDataField::hasData(IMeasurementPtr measurement) const
{
    double value = 0.0;
    // Runs the full computation and drops the number. Only the presence of a spectrum in the right
    // mode counts, so a quantity of 0 is still data.
    return quantity(measurement, value);
}

QVariant RadiometricQuantityDataField::data(IMeasurementPtr measurement, bool formatted) const
{
    double value = 0.0;
    if (!quantity(measurement, value))
        return QVariant();
    double const v = value * factor();
    if (!formatted)
        return v;
    // Radiometric values use the six-decimal rule in decimal notation, whereas the photometric
    // field asks for five significant digits.
    return text(v, formatStyle(), true);
}

IntegratedRadiometricQuantityDataField::IntegratedRadiometricQuantityDataField(
    int radiometricType, int id, QString const &name, QString const &title, QString const &group,
    double scale, QString const &format, bool showInMenu, bool autoShow, bool visible)
    : RadiometricQuantityDataField(false, radiometricType, id, name, title, group, scale, format,
                                   showInMenu, autoShow, visible)
{ }

PhotonRadiometricQuantityDataField::PhotonRadiometricQuantityDataField(
    int radiometricType, int id, QString const &name, QString const &title, QString const &group,
    double scale, QString const &format, bool showInMenu, bool autoShow, bool visible)
    : RadiometricQuantityDataField(true, radiometricType, id, name, title, group, scale, format,
                                   showInMenu, autoShow, visible)
{ }

} // namespace Pexaro
