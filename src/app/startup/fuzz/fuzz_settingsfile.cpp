// Reads outside bytes as a program's settings file, as every program checks
// it at its start, and writes settings made from the bytes as the programs
// write them.
//
// The file: the check of the file on disk and of its contents give the
// same verdict and reason; a damaged file is told with a reason; the verdict
// does not depend on the line ends (LF or CR LF) nor on a byte-order mark in
// front; and a file the check lets through is one the settings reader reads
// without a format error, unless it begins with a byte-order mark or holds
// comments after "#": people's files have them, and the reader reads the
// rest of such a file while it reports a format error.
//
// The settings written: whatever keys and values (any characters, byte
// arrays, lists, sizes, points, rectangles, numbers, dates, nothing) the
// programs' settings object writes, the file it leaves passes the check: no
// program's own settings are ever kept aside as damaged.
//
// Input for the written settings, read from the start of the same bytes:
// up to 16 entries, each
//   u8 value kind (modulo 12), a string (the key),
//   then the value of that kind;
// a string is u8 length, then that many 16-bit code units.

#include <startup/settingsfile.h>

#include <testsupport/fuzzcheck.h>
#include <testsupport/fuzzinput.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QTemporaryDir>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace FuzzSettingsFile {

using Startup::SettingsFile;

QString const &folder()
{
    static QTemporaryDir *const dir = new QTemporaryDir;
    static QString const path = dir->path();
    return path;
}

bool writeFile(QString const &path, QByteArray const &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

QByteArray readFile(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString takeString(Testing::FuzzInput &input)
{
    int const length = qMax(input.byte(), 0);
    QString text;
    for (int i = 0; i < length && input.remaining() >= 2; ++i)
        text.append(QChar(input.take<quint16>()));
    return text;
}

QVariant takeValue(Testing::FuzzInput &input, int kind, int depth = 0)
{
    switch (kind % 12) {
    case 0:
        return takeString(input);
    case 1:
        return input.bytes(qMax(input.byte(), 0));
    case 2: {
        QStringList list;
        for (int n = qMax(input.byte(), 0) % 5; n > 0; --n)
            list << takeString(input);
        return list;
    }
    case 3: {
        // A list of values of any kind but lists.
        QVariantList list;
        for (int n = qMax(input.byte(), 0) % 5; n > 0 && depth == 0; --n) {
            int const element = qMax(input.byte(), 0);
            list << takeValue(input, element % 12 == 3 ? 0 : element, depth + 1);
        }
        return list;
    }
    case 4:
        return QSize(input.take<qint32>(), input.take<qint32>());
    case 5:
        return QPoint(input.take<qint32>(), input.take<qint32>());
    case 6: {
        // Made from its corners, which any numbers are; from a width and
        // height, the corner would overflow.
        QPoint const topLeft(input.take<qint32>(), input.take<qint32>());
        return QRect(topLeft, QPoint(input.take<qint32>(), input.take<qint32>()));
    }
    case 7:
        return input.take<qint64>();
    case 8:
        return input.take<double>();
    case 9:
        return bool(input.byte() & 1);
    case 10:
        return QDateTime::fromMSecsSinceEpoch(input.take<qint64>() % (qint64(1) << 46), Qt::UTC);
    default:
        return QVariant();
    }
}

bool hasHashComment(QByteArray const &bytes)
{
    QByteArray lines = bytes;
    lines.replace('\r', '\n');
    for (QByteArray const &line : lines.split('\n')) {
        if (line.trimmed().startsWith('#'))
            return true;
    }
    return false;
}

// The bytes as a file: the verdicts of the file and of its contents.
void checkFile(QByteArray const &bytes)
{
    QString const path = folder() + QStringLiteral("/read.ini");
    Testing::fuzzCheck(writeFile(path, bytes), QStringLiteral("writing the file"));
    QString reason = QStringLiteral("untouched");
    SettingsFile::Status const status = SettingsFile::checkText(bytes, &reason);
    Testing::fuzzCheck(status != SettingsFile::Missing,
                       QStringLiteral("contents are never missing"));
    Testing::fuzzCheck(status == SettingsFile::Usable
                           ? reason == QStringLiteral("untouched")
                           : !reason.isEmpty() && reason != QStringLiteral("untouched"),
                       reason);
    QString fileReason = QStringLiteral("untouched");
    Testing::fuzzCheck(SettingsFile::check(path, &fileReason) == status && fileReason == reason,
                       reason + QStringLiteral(" / ") + fileReason);

    if (!bytes.contains('\r')) {
        QByteArray crlf = bytes;
        crlf.replace("\n", "\r\n");
        QString crlfReason;
        Testing::fuzzCheck(SettingsFile::checkText(crlf, &crlfReason) == status,
                           QStringLiteral("CR LF: ") + crlfReason);
    }
    if (!bytes.isEmpty() && !bytes.startsWith("\xEF\xBB\xBF")) {
        QString marked;
        Testing::fuzzCheck(SettingsFile::checkText("\xEF\xBB\xBF" + bytes, &marked) == status,
                           QStringLiteral("byte-order mark: ") + marked);
    }
    if (status == SettingsFile::Usable && !bytes.startsWith("\xEF\xBB\xBF")
        && !hasHashComment(bytes)) {
        QSettings settings(path, QSettings::IniFormat);
        (void)settings.allKeys();
        Testing::fuzzCheck(settings.status() == QSettings::NoError,
                           QStringLiteral("the settings reader found a format error"));
    }
}

// Settings made from the bytes, written as the programs write them.
void checkWritten(QByteArray const &bytes)
{
    QString const path = folder() + QStringLiteral("/written.ini");
    QFile::remove(path);
    Testing::FuzzInput input(reinterpret_cast<uint8_t const *>(bytes.constData()),
                             size_t(bytes.size()));
    int entries = 0;
    {
        QSettings settings(path, QSettings::IniFormat);
        for (int n = 0; n < 16 && !input.atEnd(); ++n) {
            int const kind = qMax(input.byte(), 0);
            QString const key = takeString(input);
            QVariant const value = takeValue(input, kind);
            if (key.isEmpty())
                continue;
            settings.setValue(key, value);
            ++entries;
        }
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return;
    }
    if (entries == 0 || !QFile::exists(path))
        return;
    QByteArray const written = readFile(path);
    QString reason;
    Testing::fuzzCheck(SettingsFile::checkText(written, &reason) == SettingsFile::Usable,
                       reason + QStringLiteral("\n") + QString::fromLatin1(written));
}

} // namespace FuzzSettingsFile

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzSettingsFile;
    static int argc = 1;
    static char name[] = "fuzz_settingsfile";
    static char *argv[] = { name, nullptr };
    static QCoreApplication const application(argc, argv);
    QByteArray const bytes(reinterpret_cast<char const *>(data), int(size));
    checkFile(bytes);
    checkWritten(bytes);
    return 0;
}
