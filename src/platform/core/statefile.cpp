/*
 * Turns a byte array into the contents of a state file and back, guarded by a checksum. compose()
 * builds the contents and parse() checks them against the same layout, so a change to one needs
 * the matching change to the other. write() hands the composed contents to writeFileAtomically(),
 * while read() first refuses whatever is not a regular file of bounded size, then loads it whole
 * and passes it to parse(). keepAside() moves an unusable file out of the way.
 */
#include "statefile.h"

#include "atomicfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace Core {

namespace {

constexpr int kStateStreamVersion = 12; // as DataSerializer writes
constexpr int kHeaderSize = 12; // magic, major and minor format number
constexpr quint32 kChecksumTag = 0x53484132; // "SHA2"
constexpr int kDigestSize = 32;
// Tag and digest: 4 + 32 = 36 bytes.
constexpr int kTrailerSize = 4 + kDigestSize;
// Far more than any state the program keeps (the largest, the measurement
// types' settings, are a few hundred kilobytes).
constexpr qint64 kMaximumSize = qint64(64) * 1024 * 1024;

QString tr(char const *text)
{
    return QCoreApplication::translate("Core::StateFile", text);
}

// Hashes the first length bytes in place: fromRawData() makes no copy, which holds because the
// hash is finished before the call returns.
QByteArray digest(QByteArray const &bytes, int length)
{
    return QCryptographicHash::hash(QByteArray::fromRawData(bytes.constData(), length),
                                    QCryptographicHash::Sha256);
}

// Lets a failed check set the optional reason and return in one statement.
StateFile::Status damaged(QString *reason, QString const &text)
{
    if (reason)
        *reason = text;
    return StateFile::Damaged;
}

} // namespace

qint64 StateFile::maximumSize()
{
    return kMaximumSize;
}

QByteArray StateFile::compose(unsigned int magic, QByteArray const &bytes)
{
    QByteArray contents;
    {
        QDataStream stream(&contents, QIODevice::WriteOnly);
        stream.setVersion(kStateStreamVersion);
        stream << quint32(magic) << qint32(1) << qint32(1) << bytes;
    }
    QByteArray tag(4, Qt::Uninitialized);
    qToBigEndian<quint32>(kChecksumTag, tag.data());
    // Taken before the tag is appended, so the sum covers the header and the byte array only, the
    // range parse() hashes again. For 10 bytes of state that is 12 + 4 + 10 = 26 bytes, and with
    // the trailer of 36 the file has 62.
    QByteArray const sum = digest(contents, contents.size());
    contents += tag;
    contents += sum;
    return contents;
}

StateFile::Status StateFile::parse(QByteArray const &contents, unsigned int magic,
                                   QByteArray *bytes, QString *reason)
{
    if (contents.size() < kHeaderSize)
        return damaged(reason, tr("The file is too short to hold a state."));
    if (qFromBigEndian<quint32>(contents.constData()) != quint32(magic))
        return damaged(reason, tr("The file is not a state file of this kind."));
    // The length field takes bytes 12 to 15 and must be there before it is read.
    if (contents.size() < kHeaderSize + 4)
        return damaged(reason, tr("The file ends before its state."));
    quint32 const length = qFromBigEndian<quint32>(contents.constData() + kHeaderSize);
    qint64 const start = kHeaderSize + 4;
    qint64 end = start;
    // 0xFFFFFFFF is how a data stream writes a null byte array.
    if (length != 0xFFFFFFFFu) {
        // Compared in 64 bits against what is left, so a damaged length near 4 GiB cannot wrap
        // round and pass.
        if (qint64(length) > contents.size() - start)
            return damaged(reason, tr("The file ends before its state."));
        end = start + qint64(length);
    }
    qint64 const rest = contents.size() - end;
    if (rest != 0) {
        // What follows must be exactly the checksum of what went before.
        if (rest != kTrailerSize
            || qFromBigEndian<quint32>(contents.constData() + end) != kChecksumTag)
            return damaged(reason, tr("The file has unexpected bytes after its state."));
        // The rest is known to be 36 bytes here, so what follows the tag is exactly the 32 of the
        // digest.
        if (contents.mid(int(end) + 4) != digest(contents, int(end)))
            return damaged(reason, tr("The file does not match its checksum."));
    }
    // Set only after every check has passed: a damaged file leaves the caller's array as it was.
    if (bytes)
        *bytes = length == 0xFFFFFFFFu ? QByteArray() : contents.mid(int(start), int(length));
    return Read;
}

StateFile::Status StateFile::read(QString const &path, unsigned int magic, QByteArray *bytes,
                                  QString *reason)
{
    QFileInfo const info(path);
    // exists() follows links, so a link to nothing needs the second test; it then fails isFile()
    // and counts as damaged, not missing.
    if (!info.exists() && !info.isSymLink())
        return Missing;
    if (info.isDir())
        return damaged(reason, tr("A folder stands where the file belongs."));
    // A pipe or a device would never end or never answer.
    if (!info.isFile())
        return damaged(reason, tr("It is not a regular file."));
    if (info.size() > kMaximumSize)
        return damaged(reason, tr("The file is too large to be a state file."));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return damaged(reason, tr("The file cannot be read: %1").arg(file.errorString()));
    // Read to its end, which a file that grows meanwhile may move; the
    // limit still holds.
    QByteArray contents(int(info.size()) + 1, Qt::Uninitialized);
    qint64 filled = 0;
    // A file of 100 bytes gets a buffer of 101, so the read that returns 0 ends the loop without
    // growing it. Only a file that grew fills the spare byte; the buffer then doubles, up to one
    // byte past the limit, which is enough to tell that the file is too large.
    for (;;) {
        if (filled == contents.size()) {
            if (filled > kMaximumSize)
                return damaged(reason, tr("The file is too large to be a state file."));
            contents.resize(int(qMin<qint64>(kMaximumSize + 1, 2 * filled)));
        }
        qint64 const n = file.read(contents.data() + filled, contents.size() - filled);
        if (n < 0)
            return damaged(reason, tr("The file cannot be read: %1").arg(file.errorString()));
        if (n == 0)
            break;
        filled += n;
    }
    if (filled > kMaximumSize)
        return damaged(reason, tr("The file is too large to be a state file."));
    contents.resize(int(filled));
    return parse(contents, magic, bytes, reason);
}

bool StateFile::write(QString const &path, unsigned int magic, QByteArray const &bytes,
                      QString *error)
{
    return writeFileAtomically(path, compose(magic, bytes), error);
}

QString StateFile::keepAside(QString const &path, QString *error)
{
    QFileInfo const info(path);
    QString const base = info.absoluteFilePath() + QStringLiteral(".damaged");
    // Tries ".damaged", then ".damaged-2" up to ".damaged-999".
    for (int i = 1; i < 1000; ++i) {
        QString const target
            = i == 1 ? base : QStringLiteral("%1-%2").arg(base, QString::number(i));
        QFileInfo const taken(target);
        if (taken.exists() || taken.isSymLink())
            continue;
        // A failed rename ends the search; further names are not tried.
        if (QDir().rename(info.absoluteFilePath(), target))
            return target;
        if (error)
            *error = tr("%1 could not be renamed.").arg(QDir::toNativeSeparators(path));
        return QString();
    }
    if (error)
        *error = tr("There is no free name beside %1.").arg(QDir::toNativeSeparators(path));
    return QString();
}

} // namespace Core
