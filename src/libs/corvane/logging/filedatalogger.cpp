#include "filedatalogger.h"

#include <corvane/serialization/statemap.h>

#include <QFile>

namespace Application {

namespace {

QString const fileDataLoggerIsEnabledKey = QStringLiteral("IsEnabled");
QString const fileNameKey = QStringLiteral("FileName");

} // namespace

constexpr QLatin1String FileDataLogger::FILEDATALOGGER_HEADER_MARKER;

FileDataLogger::FileDataLogger() = default;

FileDataLogger::~FileDataLogger() = default;

void FileDataLogger::setFileName(QString const &fileName)
{
    if (m_fileName == fileName)
        return;
    m_fileName = fileName;
    emitChanged();
}

QString FileDataLogger::fileName() const
{
    return m_fileName;
}

void FileDataLogger::setDelimiter(QLatin1Char const &delimiter)
{
    if (m_delimiter.toLatin1() == delimiter.toLatin1())
        return;
    m_delimiter = delimiter;
    emitChanged();
}

QLatin1Char FileDataLogger::delimiter() const
{
    return m_delimiter;
}

void FileDataLogger::log(QString const &line)
{
    append(line);
}

bool FileDataLogger::append(QString const &line)
{
    if (m_fileName.isEmpty() || line.isEmpty())
        return false;
    // Appended, not replaced: a data log grows by one line at a time, and
    // every step is checked, so a full disk or a lost folder shows as an
    // error instead of rows that silently went missing.
    QFile file(m_fileName);
    // Unbuffered: a row cut short must not be completed later by a buffer
    // flushed at closing.
    if (!file.open(QIODevice::Append | QIODevice::Text | QIODevice::Unbuffered)) {
        setErrorDescription(
            tr("The data log %1 cannot be opened: %2").arg(m_fileName, file.errorString()));
        return false;
    }
    QByteArray const bytes = (line + QLatin1Char('\n')).toUtf8();
    qint64 const before = file.size();
    bool const written = file.write(bytes) == bytes.size() && file.flush();
    // A write cut short without a system error leaves Qt no reason to give.
    QString const reason = file.error() == QFileDevice::NoError || file.size() > before
        ? tr("only part of the row reached the disk; it may be full.")
        : file.errorString();
    // Part of a line would read as a row of wrong values: cut it off.
    if (!written)
        file.resize(before);
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        setErrorDescription(
            tr("A row could not be written to the data log %1: %2").arg(m_fileName, reason));
        return false;
    }
    clearError();
    return true;
}

bool FileDataLogger::targetLacksHeader() const
{
    return !m_fileName.isEmpty() && m_headerWrittenTo != m_fileName;
}

QString FileDataLogger::joinRow(QList<QVariant> const &row) const
{
    QChar const delimiter(m_delimiter);
    QString line;
    for (int i = 0; i < row.size(); ++i) {
        if (i > 0)
            line += delimiter;
        QString const text = row.at(i).toString();
        bool const quote = text.contains(delimiter) || text.contains(QLatin1Char('"'))
            || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
        if (!quote) {
            line += text;
            continue;
        }
        QString escaped = text;
        escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
        line += QLatin1Char('"') + escaped + QLatin1Char('"');
    }
    return line;
}

void FileDataLogger::logHeader(QList<QVariant> const &row)
{
    m_headerWrittenTo.clear();
    if (append(QString(FILEDATALOGGER_HEADER_MARKER + joinRow(row))))
        m_headerWrittenTo = m_fileName;
}

void FileDataLogger::log(QList<QVariant> const &row)
{
    log(joinRow(row));
}

QByteArray FileDataLogger::saveState() const
{
    QMap<QString, QVariant> state;
    state.insert(fileDataLoggerIsEnabledKey, shortVariant(isEnabled()));
    state.insert(fileNameKey, m_fileName);
    return writeManagerStateMap(state);
}

bool FileDataLogger::restoreState(QByteArray const &bytes)
{
    QMap<QString, QVariant> state;
    if (!readManagerStateMap(bytes, state))
        return false;
    bool enabled = isEnabled();
    auto const flag = state.constFind(fileDataLoggerIsEnabledKey);
    if (flag != state.constEnd())
        enabled = toShort(flag.value()) != 0;
    QString fileName = m_fileName;
    auto const name = state.constFind(fileNameKey);
    if (name != state.constEnd())
        fileName = name.value().toString();
    setEnabled(enabled);
    // Taken as stored, an empty name as empty: QString's comparison holds an
    // empty name equal to none, and the state saved again would differ.
    bool const changed = fileName != m_fileName;
    m_fileName = fileName;
    if (changed)
        emitChanged();
    return true;
}

} // namespace Application
