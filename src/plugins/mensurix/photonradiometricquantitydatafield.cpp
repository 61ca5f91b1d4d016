/*
 * Shows a measurement's integrated photon quantity for the radiometric type fixed at construction.
 * hasData() and data() make the same radiometricQuantity() call, so a value is offered exactly
 * when it can be read.
 */
#include "photonradiometricquantitydatafield.h"

#include "internal/accessoryquantities.h"
#include "internal/kinddata.h"

#include <corvane/model/fieldvalues.h>

namespace Measurements {

PhotonRadiometricQuantityDataField::PhotonRadiometricQuantityDataField(
    Spectrane::RadiometricType type, int id, QString const &name, QString const &header,
    QString const &group, double scale, QString const &format, bool showInMenu, bool autoShow,
    bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_type(type)
{ }

PhotonRadiometricQuantityDataField::~PhotonRadiometricQuantityDataField() = default;

bool PhotonRadiometricQuantityDataField::supportsUserFormatting() const
{
    return true;
}

bool PhotonRadiometricQuantityDataField::hasData(Application::IMeasurementPtr measurement) const
{
    // The lookup needs somewhere to write its result; here only the returned success flag counts
    // and the number is dropped.
    double value = 0.0;
    return Internal::radiometricQuantity(measurement, m_type, true, value);
}

QVariant PhotonRadiometricQuantityDataField::data(Application::IMeasurementPtr measurement,
                                                  bool formatted) const
{
    double value = 0.0;
    // The true argument selects the photon quantity and must be the same in hasData(). On failure
    // the zero in value must not be shown as a reading.
    if (!Internal::radiometricQuantity(measurement, m_type, true, value))
        return QVariant();
    bool const decimal = formatStyle() == Application::DecimalNotationFormat;
    return Internal::numberValue(value * factor(), formatted, [decimal](double v) {
        return decimal ? Application::fixedText(v, 6) : Application::scientificText(v, 3);
    });
}

} // namespace Measurements
