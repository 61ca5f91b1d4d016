#pragma once

#include <spectrane/corrections/rmatrix.h>

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace Sondrel {

// The calibration-matrix text file: one matrix per line, fields split by a
// comma (files named *.csv) or a tab (any other name), "#" starting a
// comment. A line of 11 fields is a plain matrix with its shown version
// (stored version + 1), one of 10 fields a plain matrix of version 0, one
// of 19 fields a four-colour matrix given by the chromaticities of its
// reference and measured red, green, blue and white. Fields holding the
// separator, a quote, "#" or a line break are quoted as in RFC 4180.
namespace MatrixFile {

// Bounds of what is read: larger files are refused whole, longer lines
// are skipped.
constexpr qint64 MaximumFileSize = 1024 * 1024;
constexpr int MaximumLineLength = 4096;

struct ReadResult
{
    // The matrices found, in file order.
    QList<QSharedPointer<const Spectrane::RMatrix>> matrices;
    // Lines that held data but gave no matrix: a wrong number of fields, a
    // value that is no number, not finite or beyond single precision, an
    // overlong line, an unclosed quote, four colour points without
    // solution.
    int skipped = 0;
    // The same lines, one text each: where in the file and why, such as
    // "line 3: 12 fields, where a matrix has 10, 11 or 19".
    QStringList skippedLines;
    // Set when the whole file was refused.
    QString error;
};

// A comma for a file name whose suffix is exactly "csv", else a tab.
QChar separatorFor(QString const &fileName);

// Reads the file's bytes. Names longer than `maximumNameLength` are cut to
// it (no cut when it is not positive).
ReadResult read(QByteArray const &bytes, QChar separator, int maximumNameLength);

// The file's bytes for the matrices, in order, with the header line when
// there is at least one; null entries are left out. Names are written in
// UTF-8, quoted when they need it; values with six significant digits.
QByteArray write(QList<Spectrane::RMatrixPtr> const &matrices, QChar separator);

// A field as written: quoted, with quotes doubled, when it holds the
// separator, a quote, "#", a line break or white space at either end.
QByteArray field(QString const &text, QChar separator);

} // namespace MatrixFile
} // namespace Sondrel
