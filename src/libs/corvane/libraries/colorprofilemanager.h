#pragma once

#include <core/iserializable.h>
#include <spectrane/colourspaces/colorprofile.h>

#include <QByteArray>
#include <QList>
#include <QObject>

#include <memory>

namespace Application {

namespace Internal {
class ColorProfileManagerPrivate;
}

// The library of RGB colour profiles: fourteen standard profiles copied at
// construction and the profiles the user adds. Only the user profiles are
// kept as state bytes. Profiles are told apart by object, never by value.
class ColorProfileManager : public QObject, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable)

public:
    explicit ColorProfileManager(QObject *parent = nullptr);
    ~ColorProfileManager() override;

    // False for a null pointer or one already in the user list.
    bool addColorProfile(Spectrane::ColorProfilePtr profile);
    // False for a profile not in the user list; emits nothing.
    bool removeColorProfile(Spectrane::ColorProfilePtr profile);
    // Empties the user list and emits reset(), also when it was empty.
    void clear();

    QList<Spectrane::ColorProfilePtr> factoryColorProfiles() const;
    QList<Spectrane::ColorProfilePtr> colorProfiles() const;

    QByteArray saveState() const;
    // False, nothing changed, for empty or damaged bytes and for bytes that
    // hold no colour-profile library.
    bool restoreState(QByteArray const &state);

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

signals:
    void colorProfileAdded(Spectrane::ColorProfilePtr profile);
    void colorProfileRemoved(Spectrane::ColorProfilePtr profile);
    void reset();

private:
    std::unique_ptr<Internal::ColorProfileManagerPrivate> d;
};

} // namespace Application
