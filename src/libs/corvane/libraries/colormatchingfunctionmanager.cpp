/*
 * Keeps two lists of shared colour-matching functions, factory ones and the user's, and changes
 * the user list on request, with a signal after a successful change. Functions are compared by
 * address, so two objects with equal contents count as different entries. restoreState() builds a
 * second manager from the bytes, takes over its lists and deletes it.
 */
#include "colormatchingfunctionmanager.h"

#include <corvane/model/serializationcontext.h>

#include <spectrane/colorimetry/colormatchingfunction.h>

namespace Application {
namespace Internal {

class ColorMatchingFunctionManagerPrivate
{
public:
    QList<ColorMatchingFunctionManager::FunctionPtr> factoryFunctions;
    QList<ColorMatchingFunctionManager::FunctionPtr> userFunctions;
};

namespace {

// Compares addresses, so a null argument would match a null entry; the callers here test for null
// first.
bool contains(QList<ColorMatchingFunctionManager::FunctionPtr> const &list,
              Spectrane::ColorMatchingFunction *function)
{
    for (auto const &entry : list)
        if (entry.data() == function)
            return true;
    return false;
}

// Order counts: {A, B} and {B, A} differ. The size test comes first so that the index into b stays
// in range.
bool sameObjects(QList<ColorMatchingFunctionManager::FunctionPtr> const &a,
                 QList<ColorMatchingFunctionManager::FunctionPtr> const &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a.at(i).data() != b.at(i).data())
            return false;
    return true;
}

} // namespace
} // namespace Internal

ColorMatchingFunctionManager::ColorMatchingFunctionManager(QObject *parent)
    : QObject(parent)
    , d(new Internal::ColorMatchingFunctionManagerPrivate)
{ }

ColorMatchingFunctionManager::~ColorMatchingFunctionManager() = default;

void ColorMatchingFunctionManager::serialize(QMap<QString, QVariant> &,
                                             Core::ISerializationContext *) const
{ }

void ColorMatchingFunctionManager::deserialize(QMap<QString, QVariant> const &,
                                               Core::ISerializationContext *)
{ }

bool ColorMatchingFunctionManager::addColorMatchingFunction(FunctionPtr function)
{
    // Refusing null and known objects keeps the user list free of null entries and duplicates.
    if (!function || Internal::contains(d->userFunctions, function.data()))
        return false;
    d->userFunctions.append(function);
    emit colorMatchingFunctionAdded(function);
    return true;
}

bool ColorMatchingFunctionManager::removeColorMatchingFunction(FunctionPtr function)
{
    if (!function || !Internal::contains(d->userFunctions, function.data()))
        return false;
    // Runs from the back because removeAt() shifts the later entries down. The by-value parameter
    // keeps the function alive for the signal below, even when the list held the last other
    // reference.
    for (int i = d->userFunctions.size() - 1; i >= 0; --i)
        if (d->userFunctions.at(i).data() == function.data())
            d->userFunctions.removeAt(i);
    emit colorMatchingFunctionRemoved(function);
    return true;
}

void ColorMatchingFunctionManager::clear()
{
    d->userFunctions.clear();
    // Sent for an empty list too; the factory list stays as it is.
    emit reset();
}

QList<ColorMatchingFunctionManager::FunctionPtr>
ColorMatchingFunctionManager::factoryColorMatchingFunctions() const
{
    return d->factoryFunctions;
}

QList<ColorMatchingFunctionManager::FunctionPtr>
ColorMatchingFunctionManager::colorMatchingFunctions() const
{
    return d->userFunctions;
}

QByteArray ColorMatchingFunctionManager::saveState() const
{
    // The cast is needed because this method is const while the graph writer is handed a non-const
    // pointer.
    return saveObjectGraph(const_cast<ColorMatchingFunctionManager *>(this));
}

bool ColorMatchingFunctionManager::restoreState(QByteArray const &bytes)
{
    SerializationContext context;
    if (!readObjectGraph(bytes, context))
        return false;
    // Object 0 must be the manager itself. An object of another class belongs to this method and
    // is deleted here; deleting null has no effect.
    QObject *object = context.deserialize(QVariant(0));
    auto *restored = qobject_cast<ColorMatchingFunctionManager *>(object);
    if (!restored) {
        delete object;
        return false;
    }
    // The copied shared pointers keep the functions alive after the temporary manager is deleted
    // below.
    if (!Internal::sameObjects(d->userFunctions, restored->d->userFunctions))
        d->userFunctions = restored->d->userFunctions;
    if (!Internal::sameObjects(d->factoryFunctions, restored->d->factoryFunctions))
        d->factoryFunctions = restored->d->factoryFunctions;
    emit reset();
    delete restored;
    return true;
}

} // namespace Application
