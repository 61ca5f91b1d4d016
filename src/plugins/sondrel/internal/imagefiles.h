#pragma once

#include <QByteArray>
#include <QString>

class QDir;

namespace Sondrel {
namespace Internal {

// What reading an instrument image file found.
enum class ImageFile {
    Read, // the bytes were read
    NotNamed, // the path is empty: no file was asked for
    Unusable // a folder, a missing or unreadable file, or one larger than the limit
};

// Reads a whole file of at most `limit` bytes. A larger file is refused
// without being read: an image file is never larger than its image. Why a
// file is unusable goes to *reason.
ImageFile readImageFile(QString const &path, int limit, QByteArray *bytes,
                        QString *reason = nullptr);

// Replaces the file's contents with `bytes`, whole or not at all; true only
// when every byte reached the file, which otherwise stays as it was.
bool writeImageFile(QString const &path, QByteArray const &bytes);

// The name of an instrument's folder and files: its model number followed
// by its serial number (the bytes before the first zero byte), made safe as
// part of a file name.
QString instrumentBaseName(int modelNumber, QByteArray const &serialNumber);

// The instrument's folder inside `folder`, created when missing; an empty
// text when it could not be created.
QString instrumentFolder(QDir const &folder, QString const &baseName);

} // namespace Internal
} // namespace Sondrel
