#pragma once

#include <colorimeter/lampdata.h>
#include <core/iserializable.h>
#include <spectrane/spectra/spectrum.h>

#include <QByteArray>
#include <QList>
#include <QObject>

#include <memory>

namespace Application {

namespace Internal {
class LightSourceManagerPrivate;
}

// The library of reference lamp records that the calibration editors use as
// light sources of known spectrum: one list, one selected record and one
// selected record per radiometric type. The list and the selections per
// type are kept as state bytes; the single selection is not. Records are
// told apart by object.
class LightSourceManager : public QObject, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable)

public:
    explicit LightSourceManager(QObject *parent = nullptr);
    ~LightSourceManager() override;

    // False for an empty spectrum.
    bool addLampData(QString const &name, Spectrane::RadiometricType type,
                     Spectrane::Spectrum const &spectrum);
    // False for a null pointer or one already in the list.
    bool addLampData(Colorimeter::LampDataPtr lampData);
    bool removeLampData(Colorimeter::LampDataPtr lampData);

    void setSelectedLampData(Colorimeter::LampDataPtr const &lampData);
    // Ignored for a record of another type; emits nothing.
    void setSelectedLampData(Spectrane::RadiometricType type,
                             Colorimeter::LampDataPtr const &lampData);
    Colorimeter::LampDataPtr selectedLampData() const;
    // Creates an empty entry for a type without one.
    Colorimeter::LampDataPtr selectedLampData(Spectrane::RadiometricType type);

    QList<Colorimeter::LampDataPtr> lampDataList() const;
    QList<Colorimeter::LampDataPtr> lampDataList(Spectrane::RadiometricType type) const;
    void clear();

    QByteArray saveState() const;
    // False, nothing changed, for empty or damaged bytes and for bytes that
    // hold no light-source library.
    bool restoreState(QByteArray const &state);

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

signals:
    void lampDataAdded(Colorimeter::LampDataPtr const &lampData);
    void lampDataRemoved(Colorimeter::LampDataPtr const &lampData);
    void reset();
    void selectedLampDataChanged();

private:
    std::unique_ptr<Internal::LightSourceManagerPrivate> d;
};

} // namespace Application
