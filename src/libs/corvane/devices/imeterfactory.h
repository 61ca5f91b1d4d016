#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSharedPointer>

class QDir;
class QSize;
class QString;
class QWidget;

namespace Meter {
class IMeter;
class IMeterConfiguration;
class IMeterData;
class IMeterFirmwarePackage;
class IMeterReferenceData;
} // namespace Meter

namespace Application {

class MeterSetupWidget;

// Knows a family of meter models by name and makes everything that depends
// on the model: the meter object, its setup page, its picture and its data
// files. Plug-ins register one factory under every model it serves with the
// meter manager; every operation has a default, so a factory overrides only
// what its models support.
class IMeterFactory : public QObject
{
    Q_OBJECT

public:
    explicit IMeterFactory(QObject *parent = nullptr);
    ~IMeterFactory() override;

    virtual QList<QByteArray> availableModels() const;
    // A new meter of the model, without a channel.
    virtual QSharedPointer<Meter::IMeter> createMeter(QByteArray const &model);
    // Whether a meter of the model reaches its instrument through a port or
    // an address (a simulated meter measures without one): the forms that
    // add a meter refuse an empty channel for such a model.
    virtual bool needsChannel(QByteArray const &model) const;
    virtual MeterSetupWidget *createSetupWidget(QByteArray const &model, QWidget *parent);
    // The default is a pixmap of exactly `size`, not filled.
    virtual QPixmap createMeterImage(QByteArray const &model, QSize const &size) const;
    virtual QSharedPointer<Meter::IMeterConfiguration>
    loadConfiguration(QByteArray const &model, QList<QSharedPointer<Meter::IMeterData>> &data,
                      QString const &fileName);
    virtual bool saveConfiguration(QSharedPointer<Meter::IMeterConfiguration> const &configuration,
                                   QDir const &folder,
                                   QList<QSharedPointer<Meter::IMeterData>> &data, bool flag);
    virtual QSharedPointer<Meter::IMeterReferenceData> loadReferenceData(QByteArray const &model,
                                                                         QString const &fileName);
    virtual bool saveReferenceData(QSharedPointer<Meter::IMeterReferenceData> const &referenceData,
                                   QDir const &folder);
    // Firmware files carry no model: a factory answers null (or false) for
    // a file or package that is not its own.
    virtual QSharedPointer<Meter::IMeterFirmwarePackage> loadFirmware(QString const &fileName);
    virtual bool saveFirmware(QSharedPointer<Meter::IMeterFirmwarePackage> package,
                              QString const &fileName);
    virtual QSharedPointer<Meter::IMeterData> loadData(short kind, QByteArray const &model,
                                                       QString const &fileName);
    virtual bool saveData(short kind, QSharedPointer<Meter::IMeterData> const &data,
                          QDir const &folder);
};

} // namespace Application
