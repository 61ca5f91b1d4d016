#pragma once

#include <QList>
#include <QString>

namespace Meter {

// Whether a folder takes the files that must be in place before an
// instrument is changed: the folder is one that may hold instrument files
// (isUsableStorageFolder), exists or is made, takes a probe file as large
// as the largest of the files and lets it be removed again, and its disk
// has room for all of them with some to spare. The calibrations and the
// tools that write a meter prove their folder so before the meter is
// touched; a refusal says what failed, naming the folder.
class StorageProof
{
public:
    static StorageProof check(QString const &folder, QList<qint64> const &sizes);

    bool holds() const { return m_failure.isEmpty(); }
    // Why the folder does not take the files; empty when it does.
    QString failure() const { return m_failure; }
    // The folder refused is no folder for instrument files at all (rather
    // than one the disk or the system would not write).
    bool isUnusableFolder() const { return m_unusable; }

    // Why the folder may not hold instrument files at all (the rule
    // isUsableStorageFolder), naming it; empty when it may. Those who must
    // read the folder's old files to know the sizes ask this before reading.
    static QString folderRefusal(QString const &folder);

    // Why a disk with `available` bytes free cannot take files of `needed`
    // bytes with the room the writes keep spare; empty when it can. The
    // files' size and the spare room are named apart: their sum is no
    // file's size.
    static QString diskRoomRefusal(QString const &folder, qint64 available, qint64 needed);

    // Room kept free beyond the files themselves: the file system's own
    // bookkeeping and the temporary files of the atomic writes.
    static constexpr qint64 spareBytes = 64 * 1024;

private:
    QString m_failure;
    bool m_unusable = false;
};

} // namespace Meter
