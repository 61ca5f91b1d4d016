// Reads outside bytes as a colour-filter text file. The first byte picks the
// file's suffix ("txt" converts the values, the others keep them). A filter
// that is read is written back, which always succeeds on an open device,
// and read again. Where the written file can carry the filter, it must come
// back as the writer put it: its name as Latin-1 text, each number as
// printf writes it with "%.6g" and read as a single-precision number, all
// worked out here from the filter read first. A file cannot carry a number
// beyond the single-precision range or so small that it reads as 0, a grid
// that six digits change, a name with numbers among its comma-separated
// parts (the reader may take them for the grid) or a name whose Latin-1
// bytes read as other UTF-8 text. Nothing may be freed twice, read out of
// bounds or take memory or time out of proportion to the input. The same
// bytes in a file of the same name, read through its path as a user's file
// is, give the same filter or none.

#include <corvane/libraries/colorfilter.h>

#include <testsupport/fuzzcheck.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextCodec>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace FuzzColorFilterFile {

// A number as the writer prints it and the reader takes it back; false when
// the reader cannot take it: beyond the single-precision range, or so small
// that it would read as 0.
bool writtenAndRead(double value, double &read)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    double const parsed = std::strtod(text, nullptr);
    if (!std::isfinite(parsed) || std::fabs(parsed) > double(FLT_MAX)
        || (parsed != 0.0 && float(parsed) == 0.0f))
        return false;
    read = double(float(parsed));
    return true;
}

// Points of a grid: none when the end is not above the start, else the
// whole part of (end - start) / step + 1.
int gridLength(double start, double end, double step)
{
    if (!(end > start) || !(step > 0.0))
        return 0;
    double const points = (end - start) / step + 1.0;
    return points < double(1 << 30) ? int(points) : (1 << 30);
}

// Whether one of the name's comma-separated parts is a number: read as the
// first line of a file, it may set the grid. A part is taken as the reader
// takes it, in UTF-8 when its bytes are UTF-8 (a line that is no UTF-8 as a
// whole may hold parts that are), else in Latin-1, white space around it
// (a next-line character too) ignored.
bool holdsNumbers(QString const &name)
{
    for (QByteArray const &bytes : name.toLatin1().split(',')) {
        QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
        QString part
            = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
        if (state.invalidChars != 0 || state.remainingChars != 0)
            part = QString::fromLatin1(bytes);
        bool isNumber = false;
        part.toFloat(&isNumber);
        if (isNumber)
            return true;
    }
    return false;
}

// Whether the name's Latin-1 bytes are valid UTF-8 for another text: the
// reader takes a line as UTF-8 first.
bool readsAsOtherText(QString const &name)
{
    QByteArray const latin1 = name.toLatin1();
    QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
    QString const text
        = QTextCodec::codecForName("UTF-8")->toUnicode(latin1.constData(), latin1.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0 && text != name;
}

// The bytes written to a file named as `path` names it and read through the
// file's path: the filter read from the device, or none.
void checkFromPath(QByteArray const &bytes, QString const &path,
                   Application::ColorFilterPtr const &read)
{
    static QTemporaryDir *const folder = new QTemporaryDir;
    QString const file = folder->filePath(QFileInfo(path).fileName());
    {
        QFile out(file);
        Testing::fuzzCheck(out.open(QIODevice::WriteOnly | QIODevice::Truncate)
                               && out.write(bytes) == bytes.size(),
                           QStringLiteral("the input cannot be written"));
    }
    QString reason;
    Application::ColorFilterPtr const fromPath = Application::ColorFilter::fromFile(file, &reason);
    QFile::remove(file);
    Testing::fuzzCheck(
        bool(fromPath) == bool(read),
        QStringLiteral("read from the path otherwise than from the bytes (%1)").arg(reason));
    if (!read)
        return;
    Spectrane::Spectrum const a = read->spectrum();
    Spectrane::Spectrum const b = fromPath->spectrum();
    Testing::fuzzCheck(fromPath->name() == read->name()
                           && fromPath->thickness() == read->thickness() && a.start() == b.start()
                           && a.end() == b.end() && a.delta() == b.delta() && a.data() == b.data(),
                       QStringLiteral("another filter from the path than from the bytes"));
}

} // namespace FuzzColorFilterFile

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace Application;
    using namespace FuzzColorFilterFile;
    if (size == 0)
        return 0;
    static char const *const suffixes[] = { "txt", "VAR", "FIX", "TAR" };
    QString const path = QStringLiteral("/filters/input.") + QLatin1String(suffixes[data[0] % 4]);
    QBuffer buffer;
    buffer.setData(reinterpret_cast<char const *>(data + 1), int(size - 1));
    ColorFilterPtr const filter = ColorFilter::fromFile(&buffer, path);
    checkFromPath(QByteArray::fromRawData(reinterpret_cast<char const *>(data + 1), int(size - 1)),
                  path, filter);
    if (!filter)
        return 0;
    Spectrane::Spectrum const spectrum = filter->spectrum();
    spectrum.sum();
    QBuffer written;
    bool const wrote = ColorFilter::toFile(filter, &written);

    // What the file read back must hold.
    double start = 0.0, end = 0.0, step = 0.0, thickness = 0.0;
    bool readable = writtenAndRead(spectrum.start(), start) && writtenAndRead(spectrum.end(), end)
        && writtenAndRead(spectrum.delta(), step) && writtenAndRead(filter->thickness(), thickness);
    QVector<double> const values = spectrum.data();
    QVector<double> expected(values.size());
    for (int i = 0; readable && i < values.size(); ++i)
        readable = writtenAndRead(values.at(i), expected[i]);

    QString const name = QString::fromLatin1(filter->name().toLatin1());
    if (!wrote)
        std::abort();
    if (!readable || gridLength(start, end, step) != values.size() || !(thickness > 0.0)
        || holdsNumbers(name) || readsAsOtherText(name))
        return 0;
    ColorFilterPtr const back
        = ColorFilter::fromFile(&written, QStringLiteral("/filters/written.VAR"));
    if (!back)
        std::abort();
    Spectrane::Spectrum const read = back->spectrum();
    if (back->name() != name || back->thickness() != thickness || read.start() != start
        || read.end() != end || read.delta() != step || read.data() != expected)
        std::abort();
    return 0;
}
