#include "matrixfile.h"

#include "matrixpoints.h"

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/corrections/fourcolormatrix.h>

#include <QStringList>

#include <cfloat>
#include <cmath>

namespace Sondrel {
namespace MatrixFile {

namespace {

// One line of the file as split into its fields; `broken` when it cannot
// be read whole (overlong, an unclosed quote).
struct MatrixFileRecord
{
    QList<QByteArray> fields;
    bool hasData = false;
    bool broken = false;
    // The file's line the record starts on, from 1; why it is broken.
    int line = 1;
    QString brokenReason;
};

bool isMatrixFileSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Splits the bytes into records: a line feed outside quotes ends one, "#"
// outside quotes and a zero byte start a comment that runs to the end of
// the line, a quote at the start of a field (after the line's leading
// white space) opens a quoted field in which "" stands for a quote. White
// space at both ends of the line is dropped, not around each field.
class MatrixFileSplitter
{
public:
    MatrixFileSplitter(QByteArray const &bytes, char separator)
        : m_bytes(bytes)
        , m_separator(separator)
    { }

    QList<MatrixFileRecord> split()
    {
        int const size = m_bytes.size();
        for (int i = 0; i < size; ++i) {
            char const c = m_bytes.at(i);
            // Counted before the record it ends is finished: the next record
            // starts on the next line.
            if (c == '\n')
                ++m_line;
            if (m_skipping || m_inComment) {
                if (c == '\n')
                    finishRecord();
            } else if (++m_length > MaximumLineLength) {
                skipOverlongLine(c);
            } else if (m_inQuotes) {
                i = readQuoted(i);
            } else {
                readPlain(c);
            }
        }
        if (m_length > 0 || !m_record.fields.isEmpty() || m_inComment || m_skipping)
            finishRecord();
        return m_records;
    }

private:
    void finishField()
    {
        m_record.fields.append(m_current);
        m_current.clear();
        m_currentQuoted = false;
    }

    void finishRecord()
    {
        if (!m_skipping) {
            if (m_inQuotes) {
                m_record.broken = true;
                m_record.brokenReason = QStringLiteral("a quote is not closed");
            } else {
                // White space at the line's end goes, unless quoted.
                if (!m_currentQuoted) {
                    while (!m_current.isEmpty() && isMatrixFileSpace(m_current.back()))
                        m_current.chop(1);
                }
                finishField();
            }
        }
        m_records.append(m_record);
        m_record = MatrixFileRecord();
        m_record.line = m_line;
        m_current.clear();
        m_currentQuoted = false;
        m_inQuotes = false;
        m_inComment = false;
        m_skipping = false;
        m_length = 0;
    }

    // The rest of the line is dropped; a quote left open does not carry the
    // record past the next line feed.
    void skipOverlongLine(char c)
    {
        m_record.broken = true;
        m_record.brokenReason = QStringLiteral("longer than %1 characters").arg(MaximumLineLength);
        m_record.hasData = true;
        m_skipping = true;
        m_inQuotes = false;
        if (c == '\n')
            finishRecord();
    }

    // The byte at i inside quotes; answers the last index read (a doubled
    // quote takes two).
    int readQuoted(int i)
    {
        char const c = m_bytes.at(i);
        if (c == '"') {
            if (i + 1 < m_bytes.size() && m_bytes.at(i + 1) == '"') {
                m_current.append('"');
                ++i;
            } else {
                m_inQuotes = false;
            }
        } else if (c == '\0') {
            // A zero byte ends what the line holds.
            m_record.broken = true;
            m_record.brokenReason = QStringLiteral("a zero byte inside quotes");
            m_inQuotes = false;
            m_inComment = true;
        } else {
            m_current.append(c);
        }
        return i;
    }

    void readPlain(char c)
    {
        if (c == '\n') {
            finishRecord();
        } else if (c == '#' || c == '\0') {
            m_inComment = true;
        } else if (c == m_separator) {
            finishField();
            m_record.hasData = true;
        } else if (m_record.fields.isEmpty() && m_current.isEmpty() && !m_currentQuoted
                   && isMatrixFileSpace(c)) {
            // The line's leading white space.
        } else if (c == '"' && m_current.isEmpty() && !m_currentQuoted) {
            m_inQuotes = true;
            m_currentQuoted = true;
            m_record.hasData = true;
        } else {
            if (!isMatrixFileSpace(c))
                m_record.hasData = true;
            m_current.append(c);
        }
    }

    QByteArray const &m_bytes;
    char const m_separator;
    QList<MatrixFileRecord> m_records;
    MatrixFileRecord m_record;
    QByteArray m_current;
    bool m_currentQuoted = false;
    bool m_inQuotes = false;
    bool m_inComment = false;
    bool m_skipping = false;
    int m_length = 0;
    int m_line = 1;
};

QList<MatrixFileRecord> splitMatrixFileRecords(QByteArray const &bytes, char separator)
{
    return MatrixFileSplitter(bytes, separator).split();
}

// A value field: empty reads as 0; anything else must be a finite number
// that single precision holds, as the meter keeps it.
bool matrixFileNumber(QByteArray const &text, double *value)
{
    QByteArray const trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        *value = 0.0;
        return true;
    }
    bool ok = false;
    double const parsed = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(parsed) || std::fabs(parsed) > double(FLT_MAX))
        return false;
    *value = parsed;
    return true;
}

QString matrixFileName(QByteArray const &text, int maximumNameLength)
{
    QString name = QString::fromUtf8(text);
    if (maximumNameLength > 0 && name.size() > maximumNameLength) {
        // A character of two code units stays whole or goes whole.
        int length = maximumNameLength;
        if (name.at(length - 1).isHighSurrogate())
            --length;
        name.truncate(length);
    }
    return name;
}

// A colour point of the four-colour line: luminance Y at chromaticity x, y;
// y must not be 0.
bool matrixFilePoint(double Y, double x, double y, Spectrane::Tristimulus *point)
{
    if (y == 0.0)
        return false;
    *point = Spectrane::Tristimulus::fromYxy(Y, x, y);
    return std::isfinite(point->X()) && std::isfinite(point->Y()) && std::isfinite(point->Z());
}

bool matrixFileProfile(double const *v, QString const &name, Spectrane::ColorProfile *profile)
{
    Spectrane::Tristimulus red, green, blue, white;
    if (!matrixFilePoint(1.0, v[0], v[1], &red) || !matrixFilePoint(1.0, v[2], v[3], &green)
        || !matrixFilePoint(1.0, v[4], v[5], &blue) || !matrixFilePoint(v[6], v[7], v[8], &white))
        return false;
    profile->setName(name);
    profile->setRed(red);
    profile->setGreen(green);
    profile->setBlue(blue);
    profile->setWhite(white);
    return true;
}

QSharedPointer<const Spectrane::RMatrix> matrixFromRecord(MatrixFileRecord const &record,
                                                          int maximumNameLength, QString *why)
{
    QList<QByteArray> const &fields = record.fields;
    int const count = fields.size();
    if (count != 10 && count != 11 && count != 19) {
        *why = QStringLiteral("%1 fields, where a matrix has 10, 11 or 19").arg(count);
        return {};
    }
    QString const name = matrixFileName(fields.at(0), maximumNameLength);
    int const first = count == 11 ? 2 : 1;
    double values[18];
    for (int i = first; i < count; ++i) {
        if (!matrixFileNumber(fields.at(i), &values[i - first])) {
            *why = QStringLiteral("field %1 (\"%2\") is no finite number of single precision")
                       .arg(i + 1)
                       .arg(QString::fromUtf8(fields.at(i).trimmed().left(20)));
            return {};
        }
    }
    if (count == 19) {
        Spectrane::ColorProfile reference, measured;
        if (!matrixFileProfile(values, QStringLiteral("Reference"), &reference)
            || !matrixFileProfile(values + 9, QStringLiteral("Measurement"), &measured)) {
            *why = QStringLiteral("a colour point has the chromaticity y = 0");
            return {};
        }
        auto *matrix = new Spectrane::FourColorMatrix;
        QSharedPointer<const Spectrane::RMatrix> held(matrix);
        matrix->setName(name);
        matrix->setVersion(0);
        matrix->setMeasurement(measured);
        matrix->setReference(reference);
        // Points without a solution (primaries on one line, a white outside
        // their triangle) give no matrix.
        if (!MatrixPoints::isSolvable(*matrix)) {
            *why = QStringLiteral("the four colour points give no matrix (primaries on one line, "
                                  "or the white outside their triangle)");
            return {};
        }
        return held;
    }
    unsigned short version = 0;
    if (count == 11) {
        bool ok = false;
        unsigned short const shown = fields.at(1).trimmed().toUShort(&ok);
        version = ok && shown > 0 ? shown - 1 : 0;
    }
    return QSharedPointer<const Spectrane::RMatrix>(
        new Spectrane::RMatrix(name, version, values[0], values[1], values[2], values[3], values[4],
                               values[5], values[6], values[7], values[8]));
}

} // namespace

QChar separatorFor(QString const &fileName)
{
    int const dot = fileName.lastIndexOf(QLatin1Char('.'));
    int const slash
        = qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    if (dot > slash && fileName.mid(dot + 1) == QLatin1String("csv"))
        return QLatin1Char(',');
    return QLatin1Char('\t');
}

ReadResult read(QByteArray const &bytes, QChar separator, int maximumNameLength)
{
    ReadResult result;
    if (bytes.size() > MaximumFileSize) {
        result.error = QStringLiteral("The file is larger than %1 bytes.").arg(MaximumFileSize);
        return result;
    }
    char const split = separator.toLatin1();
    for (MatrixFileRecord const &record : splitMatrixFileRecords(bytes, split)) {
        if (!record.hasData && !record.broken)
            continue; // empty and comment lines
        QString why = record.brokenReason;
        QSharedPointer<const Spectrane::RMatrix> const matrix
            = record.broken ? nullptr : matrixFromRecord(record, maximumNameLength, &why);
        if (matrix) {
            result.matrices.append(matrix);
            continue;
        }
        ++result.skipped;
        result.skippedLines << QStringLiteral("line %1: %2").arg(record.line).arg(why);
    }
    return result;
}

QByteArray field(QString const &text, QChar separator)
{
    QByteArray const bytes = text.toUtf8();
    bool const needsQuotes = text.contains(separator) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('#')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r')) || text.contains(QChar(0))
        || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!needsQuotes)
        return bytes;
    QByteArray quoted = bytes;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

QByteArray write(QList<Spectrane::RMatrixPtr> const &matrices, QChar separator)
{
    QByteArray out;
    char const split = separator.toLatin1();
    bool any = false;
    for (Spectrane::RMatrixPtr const &matrix : matrices) {
        if (matrix)
            any = true;
    }
    if (!any)
        return out;
    QStringList const header { QStringLiteral("MatrixName"), QStringLiteral("Version"),
                               QStringLiteral("R00"),        QStringLiteral("R01"),
                               QStringLiteral("R02"),        QStringLiteral("R10"),
                               QStringLiteral("R11"),        QStringLiteral("R12"),
                               QStringLiteral("R20"),        QStringLiteral("R21"),
                               QStringLiteral("R22") };
    out += '#' + header.join(separator).toLatin1() + '\n';
    for (Spectrane::RMatrixPtr const &matrix : matrices) {
        if (!matrix)
            continue;
        QByteArray line = field(matrix->name(), separator);
        line += split + QByteArray::number(int(matrix->version()) + 1);
        for (unsigned r = 0; r < 3; ++r) {
            for (unsigned c = 0; c < 3; ++c)
                line += split + QString::number((*matrix)(r, c), 'g', 6).toLatin1();
        }
        out += line + '\n';
    }
    return out;
}

} // namespace MatrixFile
} // namespace Sondrel
