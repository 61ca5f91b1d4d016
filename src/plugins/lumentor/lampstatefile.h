#pragma once

#include <QByteArray>
#include <QString>

namespace Lamp {
class ILamp;
}

namespace Lumentor {

// The lamp state file ".olfd": the 256-byte flash image of an OL current
// source, kept in the calibration storage folder, one folder per lamp
// named after its model and serial number, with a SHA-256 checksum beside
// it. A file goes back into a lamp only when it is that lamp's image.
class LampStateFile
{
public:
    enum Result {
        Saved,
        SaveFailed,
        NoLamp, // no lamp, or it is closed: nothing happens
        Restored,
        NoFile, // nothing saved for this lamp: nothing happens
        OpenFailed,
        Refused, // not this lamp's image; nothing reached the lamp
        RestoreFailed
    };

    static constexpr int ImageSize = 256;

    // The documents folder followed by "Brenvale"; without a documents
    // folder the program's per-user data folder.
    static QString defaultCalibrationStorage();
    // The settings key "CalibrationDefaultPath", or the default.
    static QString storageFolder();

    static QString lampTag(QByteArray const &model);
    static QString serialText(QByteArray const &serialNumber);
    static QString lampFolder(QString const &storage, QByteArray const &model,
                              QByteArray const &serialNumber);
    static QString filePath(QString const &storage, QByteArray const &model,
                            QByteArray const &serialNumber);
    static QString checksumPath(QString const &file);
    static QByteArray checksum(QByteArray const &image);

    // Whether the bytes are the flash image of the lamp with this serial
    // number (its decimal text): 256 bytes, the serial number in bytes 0-3,
    // finite reals, and the checksum when one is given.
    static bool checkImage(QByteArray const &image, QByteArray const &serialNumber,
                           QByteArray const *checksum, QString *error);

    static bool exists(Lamp::ILamp const *lamp, QString const &storage);
    static Result save(Lamp::ILamp *lamp, QString const &storage, QString *message);
    static Result restore(Lamp::ILamp *lamp, QString const &storage, QString *message);
};

} // namespace Lumentor
