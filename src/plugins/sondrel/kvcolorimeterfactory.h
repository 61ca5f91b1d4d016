#pragma once

#include <corvane/devices/imeterfactory.h>

#include <QString>

// The meter factory of the maker's meters: the meter objects of the eight
// KV models, the setup page and picture of each model, and the instrument
// images of a meter as plain files in a folder named after the instrument.
class KVColorimeterFactory : public Application::IMeterFactory
{
    Q_OBJECT

public:
    explicit KVColorimeterFactory(QObject *parent = nullptr);
    ~KVColorimeterFactory() override;

    QList<QByteArray> availableModels() const override;
    QSharedPointer<Meter::IMeter> createMeter(QByteArray const &model) override;
    Application::MeterSetupWidget *createSetupWidget(QByteArray const &model,
                                                     QWidget *parent) override;
    QPixmap createMeterImage(QByteArray const &model, QSize const &size) const override;

    // Image files. A load answers null for a folder, a file that cannot be
    // read, a file larger than the image it should hold and bytes the record
    // refuses; an empty path gives a new empty record. A save answers false
    // when the instrument folder or any file of it could not be written.
    QSharedPointer<Meter::IMeterConfiguration>
    loadConfiguration(QByteArray const &model, QList<QSharedPointer<Meter::IMeterData>> &data,
                      QString const &path) override;
    bool saveConfiguration(QSharedPointer<Meter::IMeterConfiguration> const &configuration,
                           QDir const &folder, QList<QSharedPointer<Meter::IMeterData>> &data,
                           bool withDefaults) override;
    QSharedPointer<Meter::IMeterReferenceData> loadReferenceData(QByteArray const &model,
                                                                 QString const &path) override;
    bool saveReferenceData(QSharedPointer<Meter::IMeterReferenceData> const &data,
                           QDir const &folder) override;
    QSharedPointer<Meter::IMeterFirmwarePackage> loadFirmware(QString const &path) override;
    bool saveFirmware(QSharedPointer<Meter::IMeterFirmwarePackage> package,
                      QString const &path) override;
    QSharedPointer<Meter::IMeterData> loadData(short kind, QByteArray const &model,
                                               QString const &path) override;
    bool saveData(short kind, QSharedPointer<Meter::IMeterData> const &data,
                  QDir const &folder) override;

    // Writes the configuration image into the instrument's folder and, with
    // `withDefaults`, the default companion images of such an instrument.
    virtual bool
    saveConfigurationFiles(QSharedPointer<Meter::IMeterConfiguration> const &configuration,
                           QDir const &folder, QList<QSharedPointer<Meter::IMeterData>> &data,
                           bool withDefaults);
    // Not supported: false, nothing written.
    virtual bool
    saveConfigurationArchive(QSharedPointer<Meter::IMeterConfiguration> const &configuration,
                             QDir const &folder, QList<QSharedPointer<Meter::IMeterData>> &data,
                             bool withDefaults);

    // The data kinds: 0 configuration, 1 control-unit configuration,
    // 2 reference tables, 3 lookup tables, 4 setup.
    QString dataExtension(short kind) const;
    QSharedPointer<Meter::IMeterData> newData(short kind) const;
    QSharedPointer<Meter::IMeterData>
    retrieveMeterData(short kind, QList<QSharedPointer<Meter::IMeterData>> &list) const;

    // Registers the factory under its models and files the factory
    // correction matrices of the KV-410 with the user-correction library.
    // The factory and the matrices are made once per process; a later call
    // registers the same factory again and files nothing twice.
    static void LoadMeterFactory();
};
