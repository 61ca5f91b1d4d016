// Feeds arbitrary bytes to the colour-matching-function reader. A function
// it accepts has its three spectra on one grid, starting above zero and
// ending where its points end, with finite values; it goes into a document
// and comes back equal, as a variant and through a data stream; a spectrum
// integrated with it gives finite values when its values are of a sane size.
// The same bytes in a file, read through the file's path as a user's file
// is, give the same verdict and function, named after the file.

#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>

#include <testsupport/fuzzcheck.h>

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace FuzzCmfFile {

bool sameGrid(Spectrane::Spectrum const &a, Spectrane::Spectrum const &b)
{
    return a.start() == b.start() && a.end() == b.end() && a.delta() == b.delta()
        && a.data().size() == b.data().size();
}

// True when every value is finite; `largest` gets the largest magnitude.
bool finite(Spectrane::Spectrum const &s, double &largest)
{
    for (double v : s.data()) {
        if (!std::isfinite(v))
            return false;
        largest = std::fmax(largest, std::fabs(v));
    }
    return true;
}

// The bytes written to a file named "fuzz" and read through its path.
void checkFromPath(QByteArray const &bytes, bool ok, Spectrane::ColorMatchingFunction const &read)
{
    static QTemporaryDir *const folder = new QTemporaryDir;
    QString const path = folder->filePath(QStringLiteral("fuzz.cmf"));
    {
        QFile file(path);
        Testing::fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                               && file.write(bytes) == bytes.size(),
                           QStringLiteral("the input cannot be written"));
    }
    bool fromPathOk = !ok;
    QString reason;
    Spectrane::ColorMatchingFunction const fromPath
        = Spectrane::ColorMatchingFunction::fromFile(path, QLatin1Char(','), &fromPathOk, &reason);
    Testing::fuzzCheck(
        fromPathOk == ok && fromPath == read && fromPath.name() == read.name(),
        QStringLiteral("read from the path otherwise than from the bytes (%1)").arg(reason));
}

} // namespace FuzzCmfFile

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzCmfFile;
    using Spectrane::ColorMatchingFunction;
    QBuffer buffer;
    buffer.setData(reinterpret_cast<char const *>(data), int(size));
    bool ok = false;
    auto cmf = QSharedPointer<ColorMatchingFunction>::create(
        ColorMatchingFunction::fromFile(&buffer, QStringLiteral("fuzz"), QLatin1Char(','), &ok));
    checkFromPath(QByteArray::fromRawData(reinterpret_cast<char const *>(data), int(size)), ok,
                  *cmf);
    if (!ok) {
        if (!cmf->X().data().isEmpty() || !cmf->Y().data().isEmpty() || !cmf->Z().data().isEmpty())
            std::abort();
        return 0;
    }
    Spectrane::Spectrum const x = cmf->X();
    int const count = x.data().size();
    double largest = 0.0;
    if (cmf->name() != QLatin1String("fuzz") || count < 1 || !sameGrid(x, cmf->Y())
        || !sameGrid(x, cmf->Z()) || !(x.start() > 0.0) || !(x.delta() >= 0.0)
        || (count > 1 && !(x.delta() > 0.0)) || x.end() != (count - 1) * x.delta() + x.start()
        || !finite(x, largest) || !finite(cmf->Y(), largest) || !finite(cmf->Z(), largest))
        std::abort();

    QVariant variant;
    variant << *cmf;
    ColorMatchingFunction fromVariant;
    variant >> fromVariant;
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << *cmf;
    }
    QDataStream in(bytes);
    ColorMatchingFunction fromStream;
    in >> fromStream;
    if (fromVariant != *cmf || fromStream != *cmf || in.status() != QDataStream::Ok)
        std::abort();

    if (!cmf->isValid() || count > 100000)
        return 0;
    Spectrane::Spectrum const flat(380, 780, 5, 1.0);
    Spectrane::Tristimulus const t = flat.tristimulus(cmf);
    if (largest < 1e30 && (!std::isfinite(t.X()) || !std::isfinite(t.Y()) || !std::isfinite(t.Z())))
        std::abort();
    (void)t.CIExy();
    return 0;
}
