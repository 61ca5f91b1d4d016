/*
 * Gives the neutral answers of a factory that serves no model: an empty list and a null device.
 */
#include "idaqfactory.h"

namespace Application {

IDaqFactory::IDaqFactory(QObject *parent)
    : QObject(parent)
{ }

IDaqFactory::~IDaqFactory() = default;

QList<QByteArray> IDaqFactory::availableModels() const
{
    return QList<QByteArray>();
}

Daq::DaqPtr IDaqFactory::createDaq(QByteArray const &)
{
    return Daq::DaqPtr();
}

} // namespace Application
