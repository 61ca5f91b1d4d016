/*
 * Finds out by trial whether a folder can take a set of files. check() applies the path rule,
 * makes the folder, writes and removes a probe, and last compares the free space. The first
 * refusal ends the check and its text becomes the result, so an empty text means success. A folder
 * made on the way is left in place even when a later step refuses.
 */
#include "storageproof.h"

#include "safefilename.h"

#include <core/atomicfile.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <algorithm>

namespace Meter {

namespace {

char const *const probeName = ".calibration-probe";

QString proofText(char const *text)
{
    return QCoreApplication::translate("Meter::StorageProof", text);
}

// The system's reason for a failed file operation; never empty, so that no
// message ends in a bare colon.
QString systemReason(QString const &reason)
{
    return reason.trimmed().isEmpty() ? proofText("the system gave no reason.") : reason;
}

} // namespace

StorageProof StorageProof::check(QString const &folder, QList<qint64> const &sizes)
{
    StorageProof proof;
    proof.m_failure = folderRefusal(folder);
    if (!proof.m_failure.isEmpty()) {
        proof.m_unusable = true;
        return proof;
    }
    QString const base = QDir::cleanPath(folder);
    if (!QDir().mkpath(base)) {
        proof.m_failure = proofText("The folder %1 cannot be made.").arg(base);
        return proof;
    }
    // Sizes of 3000 and 5000 give a probe of 5000 bytes and a need of 8000. An empty list gives an
    // empty probe and asks only for the spare room.
    qint64 largest = 0;
    qint64 total = 0;
    for (qint64 size : sizes) {
        largest = std::max(largest, size);
        total += size;
    }
    QString const probe = base + QLatin1Char('/') + QLatin1String(probeName);
    QString error;
    if (!Core::writeFileAtomically(probe, QByteArray(int(largest), '\0'), &error)) {
        proof.m_failure
            = proofText("The folder %1 does not take files: %2").arg(base, systemReason(error));
        return proof;
    }
    QFile probeFile(probe);
    if (!probeFile.remove()) {
        proof.m_failure = proofText("The folder %1 does not let a file be removed: %2")
                              .arg(base, systemReason(probeFile.errorString()));
        return proof;
    }
    // Asked after the probe is gone, so that its bytes do not count as used. Where the system
    // gives no figure, the written probe has to do as proof.
    QStorageInfo storage(base);
    if (storage.isValid() && storage.bytesAvailable() >= 0)
        proof.m_failure = diskRoomRefusal(base, storage.bytesAvailable(), total);
    return proof;
}

QString StorageProof::folderRefusal(QString const &folder)
{
    if (isUsableStorageFolder(folder))
        return QString();
    return proofText("\"%1\" is no folder to keep calibration files in.").arg(folder);
}

QString StorageProof::diskRoomRefusal(QString const &folder, qint64 available, qint64 needed)
{
    // With 8000 bytes needed, 73536 free are just enough and 73535 are refused.
    if (available >= needed + spareBytes)
        return QString();
    return proofText("The disk of %1 has %2 bytes free; the files need %3 bytes and %4 bytes "
                     "are kept free beside them.")
        .arg(folder, QString::number(available), QString::number(needed),
             QString::number(spareBytes));
}

} // namespace Meter
