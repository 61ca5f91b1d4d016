#pragma once

#include "workedfrom.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace Meter {
class IMeterCorrectionEditor;
} // namespace Meter

namespace Tovani {

class KVMeterParts;

// What one step of a calibration will change, worked out before anything is
// written: the images for the meter, in the order they are written, with the
// file that keeps a copy of each, and how to put the host's records back as
// they were. A process fills it; the commit writes it.
class CalibrationStage
{
public:
    // One image for the meter.
    struct Write
    {
        // The image's name in messages, e.g. "head correction".
        QString name;
        QByteArray image;
        // The file in the instrument folder that keeps a copy of the image.
        QString copyName;
        // Writes exactly these bytes into the meter, read back and compared.
        std::function<bool(QByteArray const &)> upload;
        // The host's record takes the image the meter has verified.
        std::function<void(QByteArray const &)> keep;
        // The image as the host held it before the step changed it: what
        // the calibration was worked out from. Empty when the step did not
        // remember it (nothing to compare with).
        QByteArray startedFrom;
        // Reads the image as the meter holds it now, past the host's copy.
        std::function<bool(QByteArray &)> readHeld;
        // The image as the host's record holds it once taken (the record
        // sets some words of its own), empty for bytes it refuses; not set:
        // byte for byte.
        std::function<QByteArray(QByteArray const &)> asRecord;
    };

    explicit CalibrationStage(KVMeterParts *layer);

    // The step's name in messages; the commit names an untitled step by its
    // place.
    QString title;
    // The meter's configuration image is kept with the copies (never over
    // an earlier copy).
    bool keepsConfiguration = false;
    QList<Write> writes;
    // Copies of images the meter holds already, kept with the others.
    QList<QPair<QString, QByteArray>> copies;
    // The images the step's values were worked out from: each must still
    // be what the meter holds when the stage is written.
    QList<WorkedFrom::Image> workedFrom;

    // Adds what a step or its process kept of the images it worked from.
    void workFrom(WorkedFrom const &from) { workedFrom += from.images(); }

    // Keeps the record's image as it is now, so that undo() can put it back.
    // Call before the first change of a record.
    void remember(Meter::IMeterCorrectionEditor *record);
    // Puts every remembered record back, the last remembered first.
    void undo();

    // The name of a correction image in messages by its archive kind
    // ("kvsystem", "kvchroma", "kvacc" or "kvape") and position: "head
    // correction", "accessory correction 2".
    static QString imageName(QString const &extension, short index);
    // The same name by the kind of image the meter holds.
    static QString imageName(KVImageTransfers::HeldImage kind, short index);

    void writeHeadCorrection(QByteArray const &image, QString const &copyName);
    void writeChromaticityCorrection(QByteArray const &image, QString const &copyName);
    void writeWavelengthCorrection(short index, QByteArray const &image, QString const &copyName);
    void writeApertureCorrection(short index, QByteArray const &image, QString const &copyName);
    void writeAccessoryCorrection(short index, QByteArray const &image, QString const &copyName);

private:
    // The image a remembered record held before the step, for the write of
    // `image` that the record gives; empty when no remembered record gives it.
    QByteArray startedFromOf(QByteArray const &image) const;
    void add(Write write, int heldKind, short index);

    KVMeterParts *m_layer;
    QList<std::function<void()>> m_restores;
    QList<QPair<Meter::IMeterCorrectionEditor *, QByteArray>> m_remembered;
};

} // namespace Tovani
