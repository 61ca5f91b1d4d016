#pragma once

#include <tovani/commit/calibrationstage.h>

#include <meter/correctionsaveoutcome.h>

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

// The images a set's save changed, written as the calibrations write theirs
// (CalibrationCommit): with a meter, an image goes back to what it held,
// the copies are written into the folder under the archive's item names,
// and only then does the meter take the new images, each read back, the
// image holding the new bytes once the meter holds them. Without a meter
// the change stays in the image, which the archive's own save writes.
class FactorImages
{
public:
    // `title` names the set in messages ("photometric correction factors").
    FactorImages(ArchiveHold const &hold, QString const &title);

    // An image the set has just changed, `before` the bytes it held;
    // `filePosition` numbers the copy of an element image.
    template<typename Image>
    void add(Image &image, QByteArray const &before, QString const &extension, short index,
             int filePosition = -1)
    {
        if (image.data() != before)
            ++m_changes;
        if (!reachesMeter(m_hold))
            return;
        QByteArray const changed = image.data();
        image.setData(before);
        ArchiveHold const hold = m_hold;
        Image *record = &image;
        m_stage.writes.append({ CalibrationStage::imageName(extension, index),
                                changed,
                                correctionFileName(*m_hold.configuration, extension, filePosition),
                                [hold, record, before, extension, index](QByteArray const &bytes) {
                                    record->setData(bytes);
                                    if (uploadHeldImage(hold, extension, index))
                                        return true;
                                    record->setData(before);
                                    return false;
                                },
                                {},
                                QByteArray(),
                                {},
                                {} });
    }

    // Writes what was added. Succeeds when every image reached the meter, or
    // there was none to write (unchanged() when no image was changed); a
    // failure carries the commit's cause and the images the meter took
    // before it.
    Meter::CorrectionSaveOutcome commit(QDir const &folder);

private:
    ArchiveHold m_hold;
    CalibrationStage m_stage;
    // Images added with bytes other than the ones they held.
    int m_changes = 0;
};

// |(1 + a) - (1 + b)| * 10^12 <= min(|1 + a|, |1 + b|), in double.
bool fuzzyEqual(double a, double b);
// The same in single precision with 10^5.
bool fuzzyEqualFloat(float a, float b);

} // namespace Internal
} // namespace Tovani
