#pragma once

#include <corvane/devices/idaqfactory.h>

// Makes the USB analog-output devices of the MCC bridge.
class MccbridgeFactory : public Application::IDaqFactory
{
    Q_OBJECT

public:
    explicit MccbridgeFactory(QObject *parent = nullptr);

    // Creates one factory and registers it with the data-acquisition manager
    // for all of its models.
    static void LoadDaqFactory();

    QList<QByteArray> availableModels() const override;
    Daq::DaqPtr createDaq(QByteArray const &model) override;
};

// Makes the simulated data-acquisition device.
class VirtualDaqFactory : public Application::IDaqFactory
{
    Q_OBJECT

public:
    explicit VirtualDaqFactory(QObject *parent = nullptr);

    // Creates one factory and registers it with the data-acquisition manager
    // for all of its models; a second call does nothing.
    static void LoadDaqFactory();

    QList<QByteArray> availableModels() const override;
    Daq::DaqPtr createDaq(QByteArray const &model) override;
};
