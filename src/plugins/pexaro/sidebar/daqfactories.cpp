/*
 * Makes two kinds of device known to the DaqManager, each under the model names its device class
 * reports. LoadDaqFactory() has to run first; after that the registered factory builds devices
 * through createDaq(), which returns a new object on each call.
 */
#include "daqfactories.h"

#include <corvane/devices/daqmanager.h>
#include <daq/virtualdaq.h>
#include <mccbridge/mccbridge.h>

MccbridgeFactory::MccbridgeFactory(QObject *parent)
    : Application::IDaqFactory(parent)
{ }

void MccbridgeFactory::LoadDaqFactory()
{
    // The pointer outlives the call, so a second call returns early instead of registering the
    // same models twice.
    static MccbridgeFactory *factory = nullptr;
    if (factory)
        return;
    factory = new MccbridgeFactory;
    Application::DaqManager::registerFactories(factory->availableModels(), factory);
}

QList<QByteArray> MccbridgeFactory::availableModels() const
{
    return Mcc::Mccbridge().availableModels();
}

Daq::DaqPtr MccbridgeFactory::createDaq(QByteArray const &model)
{
    return Daq::DaqPtr(new Mcc::Mccbridge(model));
}

VirtualDaqFactory::VirtualDaqFactory(QObject *parent)
    : Application::IDaqFactory(parent)
{ }

void VirtualDaqFactory::LoadDaqFactory()
{
    static VirtualDaqFactory *factory = nullptr;
    if (factory)
        return;
    factory = new VirtualDaqFactory;
    Application::DaqManager::registerFactories(factory->availableModels(), factory);
}

QList<QByteArray> VirtualDaqFactory::availableModels() const
{
    return Daq::VirtualDaq().availableModels();
}

// The model name is ignored: each registered name yields the same kind of device.
Daq::DaqPtr VirtualDaqFactory::createDaq(QByteArray const &)
{
    return Daq::DaqPtr(new Daq::VirtualDaq);
}
