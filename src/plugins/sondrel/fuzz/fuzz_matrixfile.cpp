// Reads arbitrary bytes as a calibration-matrix text file, with commas and
// with tabs. Nothing may crash; every matrix read has finite values and a
// name no longer than asked, and what is written of the matrices read is
// read back to the same names and versions and to the same values, to the
// six significant digits the file keeps (a relative difference of at most
// 5e-6; values far below any a matrix holds, where doubles lose digits,
// within 1e-300).

#include <sondrel/correction/matrixfile.h>

#include <testsupport/fuzzcheck.h>

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    QByteArray const bytes(reinterpret_cast<char const *>(data), int(size));
    for (QChar separator : { QLatin1Char(','), QLatin1Char('\t') }) {
        Sondrel::MatrixFile::ReadResult const found
            = Sondrel::MatrixFile::read(bytes, separator, 26);
        QList<Spectrane::RMatrixPtr> copies;
        for (auto const &matrix : found.matrices) {
            if (matrix->name().size() > 26)
                std::abort();
            for (unsigned r = 0; r < 3; ++r) {
                for (unsigned c = 0; c < 3; ++c) {
                    if (!std::isfinite((*matrix)(r, c)))
                        std::abort();
                }
            }
            copies.append(Spectrane::RMatrixPtr(matrix->clone()));
        }
        Sondrel::MatrixFile::ReadResult const back = Sondrel::MatrixFile::read(
            Sondrel::MatrixFile::write(copies, separator), separator, 26);
        if (back.matrices.size() != copies.size() || back.skipped != 0)
            std::abort();
        for (int i = 0; i < copies.size(); ++i) {
            if (back.matrices.at(i)->name() != copies.at(i)->name()
                || back.matrices.at(i)->version() != copies.at(i)->version())
                std::abort();
            for (unsigned r = 0; r < 3; ++r) {
                for (unsigned c = 0; c < 3; ++c) {
                    double const value = (*copies.at(i))(r, c);
                    double const read = (*back.matrices.at(i))(r, c);
                    Testing::fuzzCheck(std::fabs(read - value)
                                           <= 5.0000001e-6 * std::fabs(value) + 1e-300,
                                       QStringLiteral("%1 read back as %2").arg(value).arg(read));
                }
            }
        }
    }
    return 0;
}
