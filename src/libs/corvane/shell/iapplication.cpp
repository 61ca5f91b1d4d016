/*
 * Keeps the state shared by front ends: a count of closing locks and a map of named paths. Capture
 * and launch do nothing unless overridden.
 */
#include "iapplication.h"

#include <QMap>

namespace Application {
namespace Internal {

class IApplicationPrivate
{
public:
    int closingLocks = 0;
    QMap<QString, QString> namedPaths;
};

} // namespace Internal

IApplication::IApplication(QObject *parent)
    : QObject(parent)
    , d(new Internal::IApplicationPrivate)
{ }

IApplication::~IApplication() = default;

bool IApplication::canCapture() const
{
    return false;
}

void IApplication::capture() { }

void IApplication::launch() { }

bool IApplication::canClose() const
{
    return d->closingLocks < 1;
}

// Calls must be paired: false, false, true leaves one lock, so canClose() stays false. A surplus
// true is ignored.
void IApplication::setAllowClosing(bool canClose)
{
    if (!canClose)
        ++d->closingLocks;
    else if (d->closingLocks > 0)
        --d->closingLocks;
}

void IApplication::setNamedPath(QString const &name, QString const &path)
{
    if (name.isEmpty())
        return;
    // A null and an empty path are the same path.
    if (d->namedPaths.value(name) == path)
        return;
    // Stored before the signal, so slots calling namedPath() read the new value.
    d->namedPaths.insert(name, path);
    emit namedPathChanged(name);
}

QString IApplication::namedPath(QString const &name) const
{
    if (name.isEmpty())
        return QString();
    return d->namedPaths.value(name);
}

} // namespace Application
