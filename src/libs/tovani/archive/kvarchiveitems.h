#pragma once

#include <meter/meterarchiveitem.h>

#include <QByteArray>
#include <QList>
#include <QString>

namespace Tovani {

// The kinds of image a backup archive holds, as columns of the extension table.
enum ArchiveKind {
    ArchiveConfiguration = 0,
    ArchiveSetup = 1,
    ArchiveSystemCorrection = 2,
    ArchiveChromaticityCorrection = 3,
    ArchiveApertureCorrection = 4,
    ArchiveAccessoryCorrection = 5,
    ArchiveReferenceTables = 6,
    ArchiveLookupTables = 7,
    ArchiveWavelengthCorrection = 8,
    ArchiveKindCount = 9
};

// Extension sets: older unpacked archives and the set written today.
enum ArchiveExtensionSet { ArchiveOldSet = 0, ArchiveNewSet = 1, ArchiveSetCount = 2 };

// File extensions (without the dot) by extension set and kind.
extern char const *const archiveExtensions[ArchiveSetCount][ArchiveKindCount];

// The suffix of the archive file itself.
extern char const *const archiveFileExtension;

// Name of an item file or entry: "<base>.<extension>" or, for a position,
// "<base>.<extension><position + 1, at least two digits>".
QString archiveItemName(QString const &base, QString const &extension, int position = -1);

// Makes the item for one image read from an archive and appends it to
// `items`; returns null when the extension names no listed kind or the image
// is not a valid one of its kind.
Meter::MeterArchiveItemPtr makeArchiveItem(int set, QString const &extension,
                                           QString const &fileName, QByteArray const &data,
                                           QList<Meter::MeterArchiveItemPtr> &items);

} // namespace Tovani
