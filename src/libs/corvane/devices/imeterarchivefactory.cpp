/*
 * Gives the neutral answers of a factory that handles no archives: no models, and null for
 * whatever file is named.
 */
#include "imeterarchivefactory.h"

#include <meter/imeterarchive.h>

#include <QString>

namespace Application {

IMeterArchiveFactory::IMeterArchiveFactory(QObject *parent)
    : QObject(parent)
{ }

IMeterArchiveFactory::~IMeterArchiveFactory() = default;

QList<QByteArray> IMeterArchiveFactory::availableModels() const
{
    return QList<QByteArray>();
}

QSharedPointer<Meter::IMeterArchive> IMeterArchiveFactory::loadArchive(QString const &)
{
    return QSharedPointer<Meter::IMeterArchive>();
}

// False tells the caller that nothing was written.
bool IMeterArchiveFactory::saveArchive(QSharedPointer<Meter::IMeterArchive>, QString const &)
{
    return false;
}

} // namespace Application
