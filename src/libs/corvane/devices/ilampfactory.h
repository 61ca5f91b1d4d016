#pragma once

#include <lamp/ilamp.h>

#include <QByteArray>
#include <QList>
#include <QObject>

class QWidget;

namespace Application {

class LampSetupWidget;

// Makes lamps and their setup pages by model name. The lamp plug-in
// registers one with the lamp manager under every model it serves.
class ILampFactory : public QObject
{
    Q_OBJECT

public:
    explicit ILampFactory(QObject *parent = nullptr);
    ~ILampFactory() override;

    virtual QList<QByteArray> availableModels() const;
    virtual Lamp::LampPtr createLamp(QByteArray const &model);
    virtual LampSetupWidget *createSetupWidget(QByteArray const &model, QWidget *parent);
};

} // namespace Application
