#pragma once

#include "kvcalibrationbundle.h"

#include <colorimeter/icolorimeter.h>

namespace Meter {
class BusyHelper;
}

namespace Tovani {

namespace Internal {
class KVColorimeterPrivate;
}

// The meter class of the maker's colorimeters and spectroradiometers: a thin
// front over its command layer, which holds the channel, the images and every
// exchange with the instrument.
class KVColorimeter : public Colorimeter::IColorimeter, public KVCalibrationBundle
{
    Q_OBJECT

public:
    KVColorimeter();
    explicit KVColorimeter(QByteArray const &model);
    ~KVColorimeter() override;

    static QList<QByteArray> supportedModels();

    QString version(int component) const override;
    int majorVersion(int component) const override;
    int minorVersion(int component) const override;
    bool checkVersion(int major, int minor, int component) const override;
    QByteArray serialNumber() const override;
    QByteArray model() const override;
    int modelNumber() const override;
    QString provider() const override;
    void setModel(QByteArray const &model) override;
    bool supportsAlias() const override { return true; }
    QString alias() const override;
    bool setAlias(QString const &alias) override;
    ModelList availableModels() const override;
    short meterType() const override;
    bool isOpen() const override;
    bool open() override;
    bool close() override;
    bool supportsAsyncMeasure() const override;
    bool measure() override;
    bool measure(short start, short end);
    void abort() override;
    Meter::IReadingPtr reading() const override;
    Colorimeter::IColorimeterConfiguration *configuration() const override;
    Colorimeter::IColorimeterSetup *setup() override;
    void saveSetup() override;
    bool sensorHeaterEnabled() const override;

    Internal::KVColorimeterPrivate *commandLayer() const { return m_layer; }

protected:
    void onChannelChanged() override;

private:
    // Marks the meter busy for one operation, or reports that it is.
    bool refuseWhenBusy(Meter::BusyHelper const &guard);

    Internal::KVColorimeterPrivate *m_layer;
};

} // namespace Tovani
