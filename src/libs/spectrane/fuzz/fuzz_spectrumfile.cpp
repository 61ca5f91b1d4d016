// Feeds arbitrary bytes to the spectrum text reader, then uses what it read
// the way the views do: statistics, resampling, integration. A valid
// spectrum is written back in the readable format and read again: it must
// come back as that format holds it, its name as it was, the start, end and
// delta with one decimal and each amplitude with five significant digits
// as Qt formats them, all read as single-precision numbers (worked out here
// from the spectrum read first). The same bytes in a file, read through the
// file's path as a user's file is, give the same spectrum and name.

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/interpolation.h>
#include <spectrane/spectra/spectrum.h>

#include <testsupport/fuzzcheck.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace FuzzSpectrumFile {

// A number printed as the format asks (Qt's number formatting, which the
// format names) and read back as the reader reads it, a single-precision
// number widened.
double printedAndRead(char format, int precision, double value)
{
    return double(QString::number(value, format, precision).toFloat());
}

// The writer's point counter holds up to this many points.
constexpr int WritablePoints = 32767;

// The bytes written to a file and read through its path: the spectrum and
// the name the reader of a device gave.
void checkFromPath(QByteArray const &bytes, Spectrane::Spectrum const &read, QString const &name)
{
    static QTemporaryDir *const folder = new QTemporaryDir;
    QString const path = folder->filePath(QStringLiteral("input.spectrum"));
    {
        QFile file(path);
        Testing::fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                               && file.write(bytes) == bytes.size(),
                           QStringLiteral("the input cannot be written"));
    }
    QString fileName;
    QString reason;
    Spectrane::Spectrum const fromPath = Spectrane::Spectrum::fromFile(path, fileName, &reason);
    Testing::fuzzCheck(
        fromPath.isValid() == read.isValid() && fileName == name && fromPath.start() == read.start()
            && fromPath.end() == read.end() && fromPath.delta() == read.delta()
            && fromPath.data() == read.data(),
        QStringLiteral("read from the path otherwise than from the bytes (%1)").arg(reason));
}

} // namespace FuzzSpectrumFile

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzSpectrumFile;
    QBuffer buffer;
    buffer.setData(reinterpret_cast<char const *>(data), int(size));
    QString name;
    Spectrane::Spectrum const s = Spectrane::Spectrum::fromFile(&buffer, name);
    checkFromPath(QByteArray::fromRawData(reinterpret_cast<char const *>(data), int(size)), s,
                  name);
    if (!s.isValid() || s.length() > 100000)
        return 0;
    Spectrane::Tristimulus const t = s.tristimulus(Spectrane::CIE1931_2Degree);
    (void)t.CCT();
    (void)Spectrane::Interpolation::linear(s, 380, 780, 5);
    (void)Spectrane::Interpolation::lagrange5(s, 380, 780, 1);
    (void)s.integral();
    int const points = s.length();
    if (points > WritablePoints)
        return 0;

    QBuffer out;
    if (!Spectrane::Spectrum::toFile(s, &out, name, Spectrane::Spectrum::Readable))
        std::abort();
    QString const untouched = QStringLiteral("\x01untouched");
    QString backName = untouched;
    out.open(QIODevice::ReadOnly);
    Spectrane::Spectrum const back = Spectrane::Spectrum::fromFile(&out, backName);

    // A name that was read comes back; without one the caller's stays.
    if (backName != (name.isEmpty() ? untouched : name))
        std::abort();
    double const start = printedAndRead('f', 1, s.start());
    double const end = printedAndRead('f', 1, s.end());
    if (!(start < end)) {
        // One decimal can make the end meet the start: no spectrum then.
        if (!back.isEmpty() || back.length() != 0)
            std::abort();
        return 0;
    }
    QVector<double> expected(points);
    QVector<double> const amplitudes = s.data();
    for (int i = 0; i < points; ++i)
        expected[i] = printedAndRead('e', 4, amplitudes.at(i));
    if (back.start() != start || back.end() != end
        || back.delta() != printedAndRead('f', 1, s.delta()) || back.data() != expected)
        std::abort();
    return 0;
}
