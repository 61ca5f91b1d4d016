/*
 * Keeps a sorted map from folder path to the filters read from that folder, and reports changes by
 * signals. Adding a folder reads its files through ColorFilter::fromFile() and stores the record
 * before any signal goes out; removing takes the record out first and then reports it. The saved
 * state holds folder paths and update flags only, so restoring clears the library and adds each
 * folder again, which reads the files anew.
 */
#include "colorfiltermanager.h"

#include <corvane/serialization/statemap.h>

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMap>

namespace Application {
namespace Internal {

// One added folder; the folder text equals the key under which the record is stored.
struct ColorFilterDirectory
{
    QString folder;
    ColorFilterList colorFilters;
    bool autoUpdate = true;
};

class ColorFilterManagerPrivate
{
public:
    // Keyed by the path as it was passed in, not by the absolute path. QMap keeps its keys sorted,
    // which gives the path order that callers see.
    QMap<QString, ColorFilterDirectory> directories;
    QFileSystemWatcher watcher;
};

} // namespace Internal

namespace {

QString const foldersKey = QStringLiteral("Folders");
QString const folderKey = QStringLiteral("Folder");
QString const autoUpdateKey = QStringLiteral("AutoUpdate");

} // namespace

ColorFilterManager::ColorFilterManager(QObject *parent)
    : QObject(parent)
    , d(new Internal::ColorFilterManagerPrivate)
{
    connect(&d->watcher, &QFileSystemWatcher::directoryChanged, this,
            &ColorFilterManager::directoryChanged);
    connect(&d->watcher, &QFileSystemWatcher::fileChanged, this, &ColorFilterManager::fileChanged);
}

// Defined here because the unique_ptr needs the complete private class to delete it, and the
// header only declares that class.
ColorFilterManager::~ColorFilterManager() = default;

void ColorFilterManager::addColorFilterDirectory(QString const &directory, bool autoUpdate)
{
    // Paths are compared as text, so "lib" and "./lib" count as two folders.
    if (d->directories.contains(directory))
        return;
    QFileInfo const info(directory);
    if (directory.isEmpty() || !info.isDir())
        return;
    QDir dir(info.absoluteFilePath());
    // QDir matches name filters without regard to case unless QDir::CaseSensitive is set, so
    // "*.VAR" also finds "a.var".
    dir.setNameFilters({ QStringLiteral("*.VAR"), QStringLiteral("*.FIX"), QStringLiteral("*.txt"),
                         QStringLiteral("*.TAR") });
    dir.setFilter(QDir::Files | QDir::Readable | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);

    Internal::ColorFilterDirectory record;
    record.folder = directory;
    record.autoUpdate = autoUpdate;
    for (QFileInfo const &entry : dir.entryInfoList()) {
        if (!entry.isFile())
            continue;
        // A file that cannot be read as a filter is skipped and the rest go on. The folder is
        // added even if no filter comes out of it.
        ColorFilterPtr const filter = ColorFilter::fromFile(entry.absoluteFilePath());
        if (!filter)
            continue;
        // The file itself holds no tag, so the origin has to be noted here.
        filter->setTag(entry.absoluteFilePath());
        record.colorFilters.append(filter);
    }
    // Stored before the signals, so a slot that calls colorFilters() already finds the new
    // entries.
    d->directories.insert(directory, record);
    if (autoUpdate)
        d->watcher.addPath(directory);
    emit colorFiltersAdded(record.colorFilters);
    emit colorFilterDirectoryAdded(directory);
}

void ColorFilterManager::removeColorFilterDirectory(QString const &directory)
{
    auto const found = d->directories.find(directory);
    if (found == d->directories.end())
        return;
    // A copy, because erase() destroys the stored record and the signal below still needs its
    // filters.
    Internal::ColorFilterDirectory const record = found.value();
    d->directories.erase(found);
    // A folder added without automatic update was never given to the watcher.
    if (d->watcher.directories().contains(directory))
        d->watcher.removePath(directory);
    emit colorFiltersRemoved(record.colorFilters);
    emit colorFilterDirectoryRemoved(directory);
}

QStringList ColorFilterManager::colorFilterDirectories() const
{
    return d->directories.keys();
}

ColorFilterList ColorFilterManager::colorFilters() const
{
    ColorFilterList filters;
    // d points to a non-const object even in this const method; qAsConst keeps the loop from
    // detaching the map.
    for (Internal::ColorFilterDirectory const &record : qAsConst(d->directories))
        filters.append(record.colorFilters);
    return filters;
}

void ColorFilterManager::clear()
{
    d->directories.clear();
    QStringList const watched = d->watcher.directories() + d->watcher.files();
    // Qt prints a warning when removePaths() gets an empty list.
    if (!watched.isEmpty())
        d->watcher.removePaths(watched);
    emit reset();
}

// Passes a filter on to whoever listens. It need not belong to the library; a null pointer is
// dropped.
void ColorFilterManager::dispatchColorFilter(ColorFilterPtr colorFilter)
{
    if (colorFilter)
        emit colorFilterDispatched(colorFilter);
}

// The layout is "Folders", then one entry per path, each a map with "Folder" and "AutoUpdate".
QByteArray ColorFilterManager::saveState() const
{
    QMap<QString, QVariant> folders;
    for (auto it = d->directories.constBegin(); it != d->directories.constEnd(); ++it) {
        QMap<QString, QVariant> entry;
        entry.insert(folderKey, it.value().folder);
        entry.insert(autoUpdateKey, it.value().autoUpdate);
        folders.insert(it.key(), entry);
    }
    QMap<QString, QVariant> state;
    state.insert(foldersKey, folders);
    return writeManagerStateMap(state);
}

bool ColorFilterManager::restoreState(QByteArray const &bytes)
{
    QMap<QString, QVariant> state;
    if (!readManagerStateMap(bytes, state))
        return false;
    auto const folders = state.constFind(foldersKey);
    // A readable state without the folder entry is accepted and leaves the present folders as they
    // are.
    if (folders == state.constEnd())
        return true;
    // Folders that are no map are damage, not an empty library.
    if (folders.value().userType() != QMetaType::QVariantMap)
        return false;
    // The checks that return false come before this call, so a refused state costs no folder. From
    // here listeners get one reset() and then the added signals folder by folder.
    clear();
    QMap<QString, QVariant> const entries = folders.value().toMap();
    for (QVariant const &value : entries) {
        QMap<QString, QVariant> const entry = value.toMap();
        QVariant const flag = entry.value(autoUpdateKey);
        // Only a real bool counts; a missing flag or a text such as "true" means no automatic
        // update.
        bool const autoUpdate = flag.userType() == QMetaType::Bool && flag.toBool();
        // A folder that has since vanished is passed over by this call, and the restore still
        // returns true.
        addColorFilterDirectory(entry.value(folderKey).toString(), autoUpdate);
    }
    return true;
}

void ColorFilterManager::addColorFilterDefaultDirectories() { }

void ColorFilterManager::directoryChanged(QString const &) { }

void ColorFilterManager::fileChanged(QString const &) { }

void ColorFilterManager::setApplicationPath(QString const &) { }

QString ColorFilterManager::applicationPath() const
{
    return QString();
}

void ColorFilterManager::serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const
{ }

void ColorFilterManager::deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *)
{ }

} // namespace Application
