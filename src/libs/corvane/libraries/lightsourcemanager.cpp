/*
 * Keeps a list of lamps with one general selection and one selection per radiometric type. Lamps
 * are told apart by address, and removing a lamp also drops the selections that point to it. Since
 * addresses do not survive saving, the per-type selections are stored as positions in the lamp
 * list and turned back into pointers once that list has been rebuilt. restoreState() does this in
 * a second manager and then takes over its members.
 */
#include "lightsourcemanager.h"

#include <corvane/model/serializationcontext.h>

#include <QMap>
#include <QVariant>

namespace Application {
namespace Internal {

class LightSourceManagerPrivate
{
public:
    // Position of this very object, or -1. It serves as the membership test and gives the index
    // under which a selection is saved.
    int indexOf(Colorimeter::LampData const *lampData) const
    {
        for (int i = 0; i < lampDataList.size(); ++i)
            if (lampDataList.at(i).data() == lampData)
                return i;
        return -1;
    }

    QList<Colorimeter::LampDataPtr> lampDataList;
    // Null means that no lamp is selected.
    Colorimeter::LampDataPtr selectedLampData;
    // A value can be null, after a removal or a lookup of a type not yet selected; readers must
    // allow for it.
    QMap<Spectrane::RadiometricType, Colorimeter::LampDataPtr> selectedLampDataByType;
};

} // namespace Internal

namespace {

QString const listKey = QStringLiteral("LampDataList");
// Holds a map from the type's number, as decimal text, to an index into the list saved under the
// other key.
QString const byTypeKey = QStringLiteral("SelectedLampDataByType");

} // namespace

LightSourceManager::LightSourceManager(QObject *parent)
    : QObject(parent)
    , d(new Internal::LightSourceManagerPrivate)
{ }

LightSourceManager::~LightSourceManager() = default;

bool LightSourceManager::addLampData(QString const &name, Spectrane::RadiometricType type,
                                     Spectrane::Spectrum const &spectrum)
{
    if (spectrum.isEmpty())
        return false;
    // A new object is made per call, so adding the same name, type and spectrum twice gives two
    // separate lamps.
    auto const lampData = Colorimeter::LampDataPtr::create(name, type, spectrum);
    d->lampDataList.append(lampData);
    emit lampDataAdded(lampData);
    return true;
}

bool LightSourceManager::addLampData(Colorimeter::LampDataPtr lampData)
{
    if (!lampData || d->indexOf(lampData.data()) >= 0)
        return false;
    d->lampDataList.append(lampData);
    emit lampDataAdded(lampData);
    return true;
}

bool LightSourceManager::removeLampData(Colorimeter::LampDataPtr lampData)
{
    if (!lampData || d->indexOf(lampData.data()) < 0)
        return false;
    // Backwards, as removeAt() moves the later entries down.
    for (int i = d->lampDataList.size() - 1; i >= 0; --i)
        if (d->lampDataList.at(i).data() == lampData.data())
            d->lampDataList.removeAt(i);
    if (d->selectedLampData.data() == lampData.data()) {
        d->selectedLampData.reset();
        emit selectedLampDataChanged();
    }
    // Entries are set to null rather than erased, which keeps the iterator valid during the loop.
    for (auto it = d->selectedLampDataByType.begin(); it != d->selectedLampDataByType.end(); ++it)
        if (it.value().data() == lampData.data())
            it.value().reset();
    // Comes last, so its receivers find the lamp gone from the list and from both kinds of
    // selection. The by-value parameter still keeps it alive here.
    emit lampDataRemoved(lampData);
    return true;
}

void LightSourceManager::setSelectedLampData(Colorimeter::LampDataPtr const &lampData)
{
    // Choosing the present lamp again sends no signal; passing null clears the selection.
    if (d->selectedLampData.data() == lampData.data())
        return;
    d->selectedLampData = lampData;
    emit selectedLampDataChanged();
}

void LightSourceManager::setSelectedLampData(Spectrane::RadiometricType type,
                                             Colorimeter::LampDataPtr const &lampData)
{
    // A lamp of another type is ignored without notice. Null passes the test and clears the
    // selection for this type.
    if (lampData && lampData->type() != type)
        return;
    d->selectedLampDataByType[type] = lampData;
}

Colorimeter::LampDataPtr LightSourceManager::selectedLampData() const
{
    return d->selectedLampData;
}

Colorimeter::LampDataPtr LightSourceManager::selectedLampData(Spectrane::RadiometricType type)
{
    // operator[] inserts a null entry for an unknown type, which is why this overload is not
    // const. serialize() leaves such entries out.
    return d->selectedLampDataByType[type];
}

QList<Colorimeter::LampDataPtr> LightSourceManager::lampDataList() const
{
    return d->lampDataList;
}

QList<Colorimeter::LampDataPtr>
LightSourceManager::lampDataList(Spectrane::RadiometricType type) const
{
    QList<Colorimeter::LampDataPtr> list;
    for (Colorimeter::LampDataPtr const &lampData : qAsConst(d->lampDataList))
        if (lampData->type() == type)
            list.append(lampData);
    return list;
}

void LightSourceManager::clear()
{
    // An already empty library sends no signal.
    if (d->lampDataList.isEmpty())
        return;
    if (d->selectedLampData) {
        d->selectedLampData.reset();
        emit selectedLampDataChanged();
    }
    d->lampDataList.clear();
    emit reset();
}

void LightSourceManager::serialize(QMap<QString, QVariant> &data,
                                   Core::ISerializationContext *) const
{
    QList<QVariant> list;
    for (Colorimeter::LampDataPtr const &lampData : qAsConst(d->lampDataList)) {
        QVariant element;
        element << *lampData;
        list.append(element);
    }
    data.insert(listKey, list);
    QMap<QString, QVariant> byType;
    for (auto it = d->selectedLampDataByType.constBegin();
         it != d->selectedLampDataByType.constEnd(); ++it) {
        // With lamps {A, B} and B selected for the type numbered 2, this writes "2" -> 1. A null
        // selection, or a lamp that is not in the list, gives -1 and is left out.
        int const index = it.value() ? d->indexOf(it.value().data()) : -1;
        if (index >= 0)
            byType.insert(QString::number(int(it.key()), 10), index);
    }
    data.insert(byTypeKey, byType);
}

void LightSourceManager::deserialize(QMap<QString, QVariant> const &data,
                                     Core::ISerializationContext *)
{
    QList<Colorimeter::LampDataPtr> list;
    for (QVariant const &element : data.value(listKey).toList()) {
        Colorimeter::LampData lampData;
        element >> lampData;
        list.append(Colorimeter::LampDataPtr::create(lampData));
    }
    // Must be in place before the selections are read, as their indices refer to this new list.
    d->lampDataList = list;

    QMap<QString, QVariant> const byType = data.value(byTypeKey).toMap();
    for (auto it = byType.constBegin(); it != byType.constEnd(); ++it) {
        bool ok = false;
        int type = it.key().toInt(&ok, 10);
        // An unreadable type or index counts as 0 and still has to pass the checks below.
        if (!ok)
            type = 0;
        int index = it.value().toInt(&ok);
        if (!ok)
            index = 0;
        // With three lamps the indices 0 to 2 pass; 3 or -1 skips this entry and reading goes on.
        if (index < 0 || index >= list.size())
            continue;
        Colorimeter::LampDataPtr const &lampData = list.at(index);
        // Keeps the rule of setSelectedLampData(): a lamp can be selected only for its own type.
        if (int(lampData->type()) != type)
            continue;
        d->selectedLampDataByType[static_cast<Spectrane::RadiometricType>(type)] = lampData;
    }
}

QByteArray LightSourceManager::saveState() const
{
    return saveObjectGraph(const_cast<LightSourceManager *>(this));
}

bool LightSourceManager::restoreState(QByteArray const &bytes)
{
    SerializationContext context;
    if (!readObjectGraph(bytes, context))
        return false;
    // Object 0 must be a light source manager. The result is owned here, so it is deleted on both
    // paths.
    QObject *object = context.deserialize(QVariant(0));
    auto *restored = qobject_cast<LightSourceManager *>(object);
    if (!restored) {
        delete object;
        return false;
    }
    // List and selections are taken from the same manager, so the per-type pointers refer to
    // objects in the new list and indexOf() can find them at the next save.
    d->lampDataList = restored->d->lampDataList;
    d->selectedLampData = restored->d->selectedLampData;
    d->selectedLampDataByType = restored->d->selectedLampDataByType;
    delete restored;
    emit reset();
    return true;
}

} // namespace Application
