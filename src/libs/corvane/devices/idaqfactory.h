#pragma once

#include <daq/idaq.h>

#include <QByteArray>
#include <QList>
#include <QObject>

namespace Application {

// Makes data-acquisition devices by model name. Plug-ins register one with
// the data-acquisition manager under every model it serves.
class IDaqFactory : public QObject
{
    Q_OBJECT

public:
    explicit IDaqFactory(QObject *parent = nullptr);
    ~IDaqFactory() override;

    virtual QList<QByteArray> availableModels() const;
    virtual Daq::DaqPtr createDaq(QByteArray const &model);
};

} // namespace Application
