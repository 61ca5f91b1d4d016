/*
 * Opens or reads a file that a user named, and turns each refusal into a translated sentence.
 * read() gets its file from open(), which runs the same check on the path and then on the opened
 * descriptor. The size limit is applied once more in read(), to the bytes that really arrived,
 * because a file can grow after both checks. The helpers that refuse return false, so a function
 * can store the reason and leave in one statement.
 */
#include "userfile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Core {

namespace {

// Callers fill in "%1" after the translation, so the text that is looked up stays the same
// whatever the value.
QString userFileText(char const *text)
{
    return QCoreApplication::translate("Core::UserFile", text);
}

// The reason may be null. It is written only on a refusal, so after a success it still holds what
// the caller had in it.
bool refuseUserFile(QString *reason, QString const &text)
{
    if (reason)
        *reason = text;
    return false;
}

QString userFileSystemText(int error)
{
    // strerror() answers in the encoding of the locale, hence fromLocal8Bit().
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why the file at a path that stat() or open() refused cannot be read.
QString unreachableUserFile(int error)
{
    // ENOTDIR counts as not existing: in "a.csv/b" with a.csv a plain file, nothing can be found
    // at b.
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return userFileText("The file does not exist.");
    case ELOOP:
        return userFileText("The file is a link that leads round in a loop.");
    case EACCES:
    case EPERM:
        return userFileText("The file cannot be read: the permission is missing.");
    default:
        return userFileText("The file cannot be read (%1).").arg(userFileSystemText(error));
    }
}

// The same checks for what stat() or fstat() found.
bool usableUserFile(struct stat const &status, qint64 maximumSize, QString *reason)
{
    // Comes before the test for a regular file, which would also refuse a folder but with the
    // sentence about pipes and devices.
    if (S_ISDIR(status.st_mode))
        return refuseUserFile(reason, userFileText("It is a folder, not a file."));
    // A pipe, a device or a socket may never end, or never answer.
    if (!S_ISREG(status.st_mode))
        return refuseUserFile(
            reason,
            userFileText("It is not a regular file but a pipe, a device or a socket, which is "
                         "not read."));
    // Comes after the type, as the size tells how much there is to read only for a regular file. A
    // file of exactly maximumSize bytes passes.
    if (qint64(status.st_size) > maximumSize)
        return refuseUserFile(
            reason,
            userFileText("The file is larger than %1, the most a file of its kind holds.")
                .arg(UserFile::sizeText(maximumSize)));
    return true;
}

} // namespace

QString UserFile::sizeText(qint64 bytes)
{
    constexpr qint64 kilobyte = 1024;
    constexpr qint64 megabyte = 1024 * kilobyte;
    // Takes the largest unit that divides the size evenly: 1,572,864 bytes are one and a half
    // megabytes and give "1536 KB". The lower bound keeps 0, which every unit divides, from
    // becoming "0 MB"; it ends as "0 bytes".
    if (bytes >= megabyte && bytes % megabyte == 0)
        return userFileText("%1 MB").arg(bytes / megabyte);
    if (bytes >= kilobyte && bytes % kilobyte == 0)
        return userFileText("%1 KB").arg(bytes / kilobyte);
    return userFileText("%1 bytes").arg(bytes);
}

bool UserFile::open(QFile &file, QString const &path, qint64 maximumSize, QString *reason)
{
    // QFile does not open a second time while it is open. Closing first also means that the file
    // is closed after any refusal.
    if (file.isOpen())
        file.close();
    if (path.isEmpty())
        return refuseUserFile(reason, userFileText("No file was named."));
    QByteArray const name = QFile::encodeName(path);
    struct stat status
    {
    };
    // stat() follows links, so a link is judged by its target, and a loop of links fails here with
    // ELOOP.
    if (::stat(name.constData(), &status) != 0)
        return refuseUserFile(reason, unreachableUserFile(errno));
    if (!usableUserFile(status, maximumSize, reason))
        return false;
    // Without O_NONBLOCK, opening a pipe put here since the look above
    // would wait for a writer that may never come.
    int const descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // From here on the descriptor belongs to this function until the QFile takes it over, so each
    // refusal below has to close it first.
    if (descriptor < 0)
        return refuseUserFile(reason, unreachableUserFile(errno));
    struct stat opened
    {
    };
    if (::fstat(descriptor, &opened) != 0) {
        // Saved because close() may change errno before the reason is made from it.
        int const error = errno;
        ::close(descriptor);
        return refuseUserFile(reason, unreachableUserFile(error));
    }
    if (!usableUserFile(opened, maximumSize, reason)) {
        ::close(descriptor);
        return false;
    }
    // A regular file: blocking reads from here on, as every reader expects.
    int const flags = ::fcntl(descriptor, F_GETFL);
    // If the flags could not be read they are -1, and setting a value made from that would switch
    // on unrelated flags.
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    // With AutoCloseHandle the QFile closes the descriptor from now on. If it could not take it
    // over, it is closed here.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return refuseUserFile(
            reason, userFileText("The file cannot be read (%1).").arg(file.errorString()));
    }
    return true;
}

bool UserFile::read(QString const &path, qint64 maximumSize, QByteArray *contents, QString *reason)
{
    // Emptied before anything can fail, so every refusal leaves an empty array.
    if (contents)
        contents->clear();
    QFile file;
    if (!open(file, path, maximumSize, reason))
        return false;
    // One byte more than allowed tells a file that grew past the limit.
    QByteArray bytes;
    qint64 const want = maximumSize + 1;
    // Starts with the file's size and one spare byte, so a file that does not grow needs no second
    // buffer: the read that finds the end still has room. For 10,000 bytes under a limit of 16 MB
    // that is 10,001; under a limit of 64 bytes it is 65. The sizes are cast to int, so
    // maximumSize + 1 has to fit one.
    bytes.resize(int(qMin<qint64>(want, qMax<qint64>(file.size() + 1, 4096))));
    qint64 filled = 0;
    for (;;) {
        // Makes room before the next read, since a read of zero bytes would return 0 and look like
        // the end of the file. The buffer doubles, from 4096 to 8192 and so on, but never beyond
        // `want`.
        if (filled == bytes.size()) {
            if (filled >= want)
                break;
            bytes.resize(int(qMin<qint64>(want, 2 * filled)));
        }
        // May return fewer bytes than asked for, so only 0 counts as the end.
        qint64 const n = file.read(bytes.data() + filled, bytes.size() - filled);
        if (n < 0)
            return refuseUserFile(
                reason, userFileText("The file cannot be read (%1).").arg(file.errorString()));
        if (n == 0)
            break;
        filled += n;
    }
    // The loop stops at maximumSize + 1 bytes at the latest; reaching that one extra byte proves
    // the file too large, however much more it holds.
    if (filled > maximumSize)
        return refuseUserFile(
            reason,
            userFileText("The file is larger than %1, the most a file of its kind holds.")
                .arg(sizeText(maximumSize)));
    // Cuts off the part of the buffer that was never filled.
    bytes.resize(int(filled));
    if (contents)
        *contents = bytes;
    return true;
}

} // namespace Core
