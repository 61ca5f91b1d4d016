#pragma once

#include <corvane/logging/fielddataloggerbase.h>

#include <QLatin1Char>
#include <QLatin1String>

namespace Application {

// Writes the data log: a delimited text file to which every logged
// measurement appends one line of values, preceded by a header line
// ("##" and the header texts) whenever the selection of data fields was set
// since the last header, and in every file the lines go to: a file chosen
// since the last header, or one the header could not be written to, gets
// one before its first line. The file is opened and closed for every line.
//
// A text that holds the delimiter, a double quote or a line break is written
// in double quotes with its inner quotes doubled (RFC 4180), so that a name
// or description cannot add columns or lines; every other text is written
// as it stands.
class FileDataLogger : public FieldDataLoggerBase
{
    Q_OBJECT

public:
    static constexpr QLatin1String FILEDATALOGGER_HEADER_MARKER = QLatin1String("##", 2);

    FileDataLogger();
    ~FileDataLogger() override;

    void setFileName(QString const &fileName);
    QString fileName() const;
    void setDelimiter(QLatin1Char const &delimiter);
    QLatin1Char delimiter() const;

    // Appends one line; nothing for an empty file name or line. A file that
    // cannot be opened, or a line that could not be written, flushed and
    // closed whole, sets the error with its reason; a line written clears
    // an earlier error. Every line is tried anew.
    void log(QString const &line);

    // The texts of a row joined by the delimiter, each quoted when it must be.
    QString joinRow(QList<QVariant> const &row) const;

public slots:
    void logHeader(QList<QVariant> const &row) override;
    void log(QList<QVariant> const &row) override;

public:
    QByteArray saveState() const override;
    // False, nothing changed, for empty or damaged bytes.
    bool restoreState(QByteArray const &state) override;

protected:
    bool targetLacksHeader() const override;

private:
    // Appends the line; true when it was written whole.
    bool append(QString const &line);

    QString m_fileName;
    // The file the last header line was written to; none while it could
    // not be.
    QString m_headerWrittenTo;
    QLatin1Char m_delimiter = QLatin1Char(',');
};

} // namespace Application
