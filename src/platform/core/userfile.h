#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace Core {

// The one way to read a file that a user named: chosen in a file dialog,
// dropped on a window or set as a path in the settings.
//
// Only a regular file of at most `maximumSize` bytes is read, and nothing
// ever waits on it: the path is looked at first (a folder, a pipe, a device,
// a socket or a link that leads round in a loop is refused without being
// opened), it is then opened without blocking, and the opened descriptor is
// looked at again, so that a pipe put in the file's place meanwhile is still
// refused at once. A refusal comes with a sentence that says why, for the
// reader to show after the file's name.
class UserFile
{
public:
    // Opens `file` for reading on the descriptor that was checked (so the
    // QFile has no file name of its own: callers keep the path). False,
    // with the reason, when the file is not one to read.
    static bool open(QFile &file, QString const &path, qint64 maximumSize,
                     QString *reason = nullptr);

    // Reads the whole file into *contents: at most `maximumSize` bytes, also
    // when the file grows while it is read.
    static bool read(QString const &path, qint64 maximumSize, QByteArray *contents,
                     QString *reason = nullptr);

    // A size as the messages show it ("64 KB", "16 MB").
    static QString sizeText(qint64 bytes);
};

} // namespace Core
