#pragma once

#include <corvane/devices/imeterfactory.h>

// The meter factory of the simulated meter, model "KV-900": its meter
// object, its setup page and its picture.
class VirtualColorimeterFactory : public Application::IMeterFactory
{
    Q_OBJECT

public:
    explicit VirtualColorimeterFactory(QObject *parent = nullptr);
    ~VirtualColorimeterFactory() override;

    QList<QByteArray> availableModels() const override;
    QSharedPointer<Meter::IMeter> createMeter(QByteArray const &model) override;
    // The simulated meter measures without an instrument.
    bool needsChannel(QByteArray const &) const override { return false; }
    // A page for "KV-900" only.
    Application::MeterSetupWidget *createSetupWidget(QByteArray const &model,
                                                     QWidget *parent) override;
    // The same picture for every model.
    QPixmap createMeterImage(QByteArray const &model, QSize const &size) const override;

    // Registers the factory under its models; the factory is made once per
    // process and a later call registers it again.
    static void LoadMeterFactory();
};
