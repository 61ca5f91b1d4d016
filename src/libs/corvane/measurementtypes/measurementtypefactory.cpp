/*
 * Owns the types a subclass puts into m_types, hands out their list and deletes them with itself.
 */
#include "measurementtypefactory.h"

#include "measurementtype.h"

namespace Application {

MeasurementTypeFactory::MeasurementTypeFactory(QObject *parent)
    : QObject(parent)
{ }

MeasurementTypeFactory::~MeasurementTypeFactory()
{
    qDeleteAll(m_types);
    m_types.clear();
}

QList<MeasurementType *> MeasurementTypeFactory::types() const
{
    return m_types;
}

} // namespace Application
