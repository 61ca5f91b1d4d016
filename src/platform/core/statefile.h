#pragma once

#include <QByteArray>
#include <QString>

namespace Core {

// The one reader and writer of the program's state files: what a part of the
// program held at the last quit, kept in the user's data folder.
//
// Layout: the header of a DataSerializer (the caller's magic number and the
// format numbers 1 and 1), one byte array as a data stream writes it, then a
// checksum: the tag "SHA2" and the SHA-256 of everything before it. A file
// of the same layout without the checksum (as earlier versions wrote them)
// still reads; a file with anything else after the byte array, a checksum
// that does not match, a wrong magic number or a cut-off byte array is
// damaged. Only regular files up to maximumSize() are read, whole, before
// any of it is trusted.
//
// Writing goes through writeFileAtomically(): a failed write leaves the
// previous file as it was.
class StateFile
{
public:
    enum Status {
        Read, // the byte array is in *bytes
        Missing, // there is no file: nothing to read, nothing wrong
        Damaged // a file is there that cannot be used; *reason says why
    };

    static Status read(QString const &path, unsigned int magic, QByteArray *bytes,
                       QString *reason = nullptr);
    // The same for the contents of a file already in memory.
    static Status parse(QByteArray const &contents, unsigned int magic, QByteArray *bytes,
                        QString *reason = nullptr);

    // The file's contents for these bytes, checksum included.
    static QByteArray compose(unsigned int magic, QByteArray const &bytes);
    // False, with the reason, when the file could not be replaced.
    static bool write(QString const &path, unsigned int magic, QByteArray const &bytes,
                      QString *error = nullptr);

    // Renames what stands at the path (a file or a folder) to a free name
    // beside it ending in ".damaged", so that the next save cannot replace
    // it. The new path, or an empty text with the reason when it stays.
    static QString keepAside(QString const &path, QString *error = nullptr);

    static qint64 maximumSize();
};

} // namespace Core
