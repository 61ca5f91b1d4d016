#pragma once

#include <meter/imetercorrectionfactors.h>

#include <QByteArray>
#include <QDir>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

namespace Tovani {

class KVArchive;
class KVChromaticityCorrection;
class KVConfiguration;
class KVSystemCorrection;

namespace Internal {

// What a correction-factor set takes hold of before it reads or writes: the
// archive (kept alive for the operation) and those of its records that are of
// the maker's classes; any other record counts as absent.
struct ArchiveHold
{
    QSharedPointer<KVArchive> archive;
    KVConfiguration *configuration = nullptr;
    KVChromaticityCorrection *chromaticity = nullptr;
    KVSystemCorrection *system = nullptr;
};

ArchiveHold holdArchive(QWeakPointer<KVArchive> const &archive);

// The name an archive folder gives the item: model number, cleaned serial
// number, extension and, for a position, its number from 01.
QString correctionFileName(KVConfiguration const &configuration, QString const &extension,
                           int position = -1);

// Whether an image a set changed goes further than the archive's memory: only
// an archive attached to an open meter uploads it and copies it into a
// folder. A detached archive keeps the change in the image it holds, which
// its own save writes to disk.
bool reachesMeter(ArchiveHold const &hold);

// The archive's upload of the image it holds for a kind and position.
bool uploadHeldImage(ArchiveHold const &hold, QString const &extension, short index);

// Stores an image a set has just changed. With a meter: uploaded (with
// read-back) and copied into the folder under the archive's item name
// (filePosition numbers element images); a refused upload puts `before` back
// into the image. Without one the held image is all, and that is a success.
template<typename Image>
bool storeChangedImage(ArchiveHold const &hold, Meter::IMeterCorrectionFactors const &set,
                       Image &image, QByteArray const &before, QString const &extension,
                       short index, QDir const &folder, int filePosition = -1)
{
    if (!reachesMeter(hold))
        return true;
    if (!uploadHeldImage(hold, extension, index)) {
        image.setData(before);
        return false;
    }
    return set.saveData(image.data(), folder.path(),
                        correctionFileName(*hold.configuration, extension, filePosition), true);
}

// |(1 + a) - (1 + b)| * 10^12 <= min(|1 + a|, |1 + b|), in double.
bool fuzzyEqual(double a, double b);
// The same in single precision with 10^5.
bool fuzzyEqualFloat(float a, float b);

} // namespace Internal
} // namespace Tovani
