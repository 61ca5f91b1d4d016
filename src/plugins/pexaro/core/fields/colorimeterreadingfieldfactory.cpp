/*
 * Answers each request with nothing: createField() returns a null pointer whatever the id, so
 * callers must test it, and fields() returns a list that no method of the class fills.
 */
#include "colorimeterreadingfieldfactory.h"

namespace Pexaro {
namespace Internal {

ColorimeterReadingFieldFactory::ColorimeterReadingFieldFactory(QObject *parent)
    : Application::MeasurementDataFieldFactory(parent)
{ }

ColorimeterReadingFieldFactory::~ColorimeterReadingFieldFactory() = default;

QSharedPointer<Application::MeasurementDataField>
ColorimeterReadingFieldFactory::createField(int) const
{
    return QSharedPointer<Application::MeasurementDataField>();
}

QList<QSharedPointer<Application::MeasurementDataField>>
ColorimeterReadingFieldFactory::fields() const
{
    return m_fields;
}

} // namespace Internal
} // namespace Pexaro
