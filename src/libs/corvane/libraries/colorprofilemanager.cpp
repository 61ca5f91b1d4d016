/*
 * Holds the standard RGB profiles, copied once at construction, beside a user list that can be
 * edited, saved and restored. Membership goes by object address, while saving goes by value:
 * serialize() writes the profiles' contents and deserialize() creates new objects from them. A
 * pointer obtained before a restore is therefore not found in the restored list. restoreState()
 * reads the bytes into a second manager first, so a failed read leaves the present list alone.
 */
#include "colorprofilemanager.h"

#include <corvane/model/serializationcontext.h>

#include <spectrane/colourspaces/standardtables.h>

#include <QVariant>

namespace Application {
namespace Internal {

class ColorProfileManagerPrivate
{
public:
    QList<Spectrane::ColorProfilePtr> factoryColorProfiles;
    QList<Spectrane::ColorProfilePtr> colorProfiles;
};

} // namespace Internal

namespace {

// Key of the user list in the saved map. A map without it yields an empty list, because an invalid
// QVariant converts to one.
QString const colorProfilesKey = QStringLiteral("ColorProfiles");

bool colorProfileManagerContains(QList<Spectrane::ColorProfilePtr> const &list,
                                 Spectrane::ColorProfile const *profile)
{
    for (Spectrane::ColorProfilePtr const &entry : list)
        if (entry.data() == profile)
            return true;
    return false;
}

} // namespace

ColorProfileManager::ColorProfileManager(QObject *parent)
    : QObject(parent)
    , d(new Internal::ColorProfileManagerPrivate)
{
    using namespace Spectrane::StandardColorProfiles;
    // Pointers to accessor functions, not profiles; the accessors run in the loop below. The order
    // here is the order factoryColorProfiles() returns.
    Spectrane::ColorProfile const &(*const standard[])() = { ntsc1953,
                                                             ebu,
                                                             smpteC,
                                                             palSecam1970,
                                                             sRGB,
                                                             uhdtv,
                                                             cie1931Rgb,
                                                             adobeWideGamutRgb,
                                                             hdtvBt709,
                                                             ntsc1987,
                                                             dciP3,
                                                             adobeRgb1998,
                                                             dciP3D65At60Nits,
                                                             dciP3D65At120Nits };
    // The accessor returns a const reference and create() copies from it, so this manager's
    // entries are its own objects, distinct from those of another manager.
    for (auto profile : standard)
        d->factoryColorProfiles.append(Spectrane::ColorProfilePtr::create(profile()));
}

ColorProfileManager::~ColorProfileManager() = default;

bool ColorProfileManager::addColorProfile(Spectrane::ColorProfilePtr profile)
{
    // Keeps null out of the list, which serialize() relies on when it dereferences the entries.
    if (!profile || colorProfileManagerContains(d->colorProfiles, profile.data()))
        return false;
    d->colorProfiles.append(profile);
    emit colorProfileAdded(profile);
    return true;
}

bool ColorProfileManager::removeColorProfile(Spectrane::ColorProfilePtr profile)
{
    if (!profile || !colorProfileManagerContains(d->colorProfiles, profile.data()))
        return false;
    // Backwards, so that a removal does not shift entries still to be visited.
    for (int i = d->colorProfiles.size() - 1; i >= 0; --i)
        if (d->colorProfiles.at(i).data() == profile.data())
            d->colorProfiles.removeAt(i);
    return true;
}

void ColorProfileManager::clear()
{
    d->colorProfiles.clear();
    emit reset();
}

QList<Spectrane::ColorProfilePtr> ColorProfileManager::factoryColorProfiles() const
{
    return d->factoryColorProfiles;
}

QList<Spectrane::ColorProfilePtr> ColorProfileManager::colorProfiles() const
{
    return d->colorProfiles;
}

void ColorProfileManager::serialize(QMap<QString, QVariant> &data,
                                    Core::ISerializationContext *) const
{
    // One QVariant per profile, in list order, so the order survives a save and restore.
    QList<QVariant> profiles;
    for (Spectrane::ColorProfilePtr const &profile : qAsConst(d->colorProfiles)) {
        QVariant element;
        element << *profile;
        profiles.append(element);
    }
    data.insert(colorProfilesKey, profiles);
}

void ColorProfileManager::deserialize(QMap<QString, QVariant> const &data,
                                      Core::ISerializationContext *)
{
    // Collected in a local list and then assigned, so the stored profiles replace the present ones
    // instead of joining them. No signal is sent from here; restoreState() emits reset().
    QList<Spectrane::ColorProfilePtr> profiles;
    for (QVariant const &element : data.value(colorProfilesKey).toList()) {
        Spectrane::ColorProfile profile;
        element >> profile;
        profiles.append(Spectrane::ColorProfilePtr::create(profile));
    }
    d->colorProfiles = profiles;
}

QByteArray ColorProfileManager::saveState() const
{
    return saveObjectGraph(const_cast<ColorProfileManager *>(this));
}

bool ColorProfileManager::restoreState(QByteArray const &bytes)
{
    SerializationContext context;
    if (!readObjectGraph(bytes, context))
        return false;
    // The graph's object 0 has to be a profile manager; anything else is deleted here and refused.
    QObject *object = context.deserialize(QVariant(0));
    auto *restored = qobject_cast<ColorProfileManager *>(object);
    if (!restored) {
        delete object;
        return false;
    }
    // Takes over the user profiles alone: the factory list stays, so factory pointers handed out
    // earlier still match its entries. Sharing the pointers lets the profiles outlive the
    // temporary manager.
    d->colorProfiles = restored->d->colorProfiles;
    delete restored;
    emit reset();
    return true;
}

} // namespace Application
