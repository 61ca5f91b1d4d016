/*
 * Gives the neutral answers of a lamp factory that serves no model: an empty list, a null lamp and
 * no setup page.
 */
#include "ilampfactory.h"

namespace Application {

ILampFactory::ILampFactory(QObject *parent)
    : QObject(parent)
{ }

ILampFactory::~ILampFactory() = default;

QList<QByteArray> ILampFactory::availableModels() const
{
    return QList<QByteArray>();
}

Lamp::LampPtr ILampFactory::createLamp(QByteArray const &)
{
    return Lamp::LampPtr();
}

LampSetupWidget *ILampFactory::createSetupWidget(QByteArray const &, QWidget *)
{
    return nullptr;
}

} // namespace Application
