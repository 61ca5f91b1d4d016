#pragma once

#include <tovani/commit/calibrationstage.h>

#include <meter/correctionsaveoutcome.h>

#include <QByteArray>
#include <QDir>
#include <QMap>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

namespace Meter {
class IMeterCorrectionEditor;
}

namespace Tovani {

class KVAccessoryRadiometricCorrection;
class KVApertureRadiometricCorrection;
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
    // The element images by position.
    QMap<short, QSharedPointer<KVAccessoryRadiometricCorrection>> accessories;
    QMap<short, QSharedPointer<KVApertureRadiometricCorrection>> apertures;
    // Copies of the head and chromaticity images, when the hold is one of
    // copies (SetStart::copies()); the pointers above name them.
    QSharedPointer<KVChromaticityCorrection> chromaticityCopy;
    QSharedPointer<KVSystemCorrection> systemCopy;

    KVAccessoryRadiometricCorrection *accessory(short index) const;
    KVApertureRadiometricCorrection *aperture(short index) const;
    // The record of an image by its archive kind ("kvsystem", "kvchroma",
    // "kvacc", "kvape") and position; null without one.
    Meter::IMeterCorrectionEditor *record(QString const &extension, short index) const;
};

ArchiveHold holdArchive(QWeakPointer<KVArchive> const &archive);

// What a set of an archive attached to a meter was read from: the bytes of
// every image it took its factors from, as its load() found them. A save
// works the edits out against these copies, so that only the factors the
// user changed reach the meter, and writes only into a meter that still
// holds them; an image another program or a calibration changed since is
// refused by name. Reading afresh makes the archive's records take what the
// meter holds.
class SetStart
{
public:
    void clear() { m_images.clear(); }
    // The image the set took its factors from now.
    void took(QString const &extension, short index, QByteArray const &image);
    QByteArray image(QString const &extension, short index) const;
    // A hold whose records are copies of the images taken (the configuration
    // and archive are the live ones'); the live hold itself for an archive
    // that reaches no meter, whose edits stay in its records.
    ArchiveHold copies(ArchiveHold const &live) const;
    // Every image taken, read afresh from the meter into the archive's
    // records (the meter's own, for a downloaded archive); false when one
    // could not be read, true without a meter (nothing to read). The set's
    // factors are not touched: its load() takes them from the records.
    bool readAfresh(ArchiveHold const &live) const;

private:
    QMap<QPair<QString, short>, QByteArray> m_images;
};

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
    // `title` names the set in messages ("photometric correction factors");
    // `hold` is the live hold, `start` what the set was read from (null:
    // not kept), which takes each image the meter stores.
    FactorImages(ArchiveHold const &hold, QString const &title, SetStart *start = nullptr);

    // An image the set has just changed (a copy of what the set was read
    // from, with a meter), `before` the bytes it held; `filePosition`
    // numbers the copy of an element image.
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
        addWrite(changed, before, extension, index, filePosition);
    }

    // Writes what was added. Succeeds when every image reached the meter, or
    // there was none to write (unchanged() when no image was changed); a
    // failure carries the commit's cause and the images the meter took
    // before it.
    Meter::CorrectionSaveOutcome commit(QDir const &folder);

private:
    // The write of `changed` into the meter's image, which must still hold
    // `before`; the archive's live record takes what the meter stored.
    void addWrite(QByteArray const &changed, QByteArray const &before, QString const &extension,
                  short index, int filePosition);

    ArchiveHold m_hold;
    SetStart *m_start = nullptr;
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
