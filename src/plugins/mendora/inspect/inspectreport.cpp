/*
 * Renders one inspection result as plain text, as an HTML page and as a PDF of that page. The
 * result is taken over at construction and only read afterwards. The text sections and the page
 * share the same value formatters and verdictLines(), so a missing value reads alike in both.
 * page() fills the placeholders of a template resource, and pdf() lays that page out with its
 * style sheet and logo. body() holds only the sections and verdict lines; title, header, footer
 * and completion line come from separate functions.
 */
#include "inspectreport.h"

#include <numbers/writtenform.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPair>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>

#include <cmath>
#include <utility>

namespace Calibrator {

namespace {

// The line break is part of the rule, so a width of 34 gives 35 characters and the next text
// starts on a fresh line.
QString inspectRule(int width)
{
    return QString(width, QLatin1Char('-')) + QLatin1Char('\n');
}

// What stands where a check gave no value.
QString const notMeasured = QStringLiteral("NA");

// A value of a row as the reports write it: NA where there is none.
QString reportValue(double value, char format, int precision)
{
    // NaN and infinity both count as no value, so a check without a result must leave one of them
    // in the row; a 0 would print as a measured zero.
    return std::isfinite(value) ? QString::number(value, format, precision) : notMeasured;
}

QString reportMeasured(ReportRow const &row)
{
    return reportValue(row.measured, row.format, row.precision);
}

// Uses the row's own format and precision, as the measured value does, so both columns show the
// same number of decimals.
QString reportDeviation(ReportRow const &row)
{
    return reportValue(row.deviation, row.format, row.precision);
}

// The reference as it was entered: its decimals, a point; blank without one.
QString reportReference(ReportRow const &row)
{
    // The decimals are clamped because they come with the row: -1 prints none and 20 prints 16.
    return std::isfinite(row.reference)
        ? QString::number(row.reference, 'f', qBound(0, row.referenceDecimals, 16))
        : QString();
}

QString readResource(QString const &path)
{
    QFile file(path);
    // A resource that cannot be opened gives empty text, not an error. page() then has no
    // placeholders to fill and returns an empty string.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream stream(&file);
    // Without a codec the stream would decode by the system's locale, and characters beyond ASCII
    // in the template could change from machine to machine.
    stream.setCodec("UTF-8");
    return stream.readAll();
}

} // namespace

QString leftAligned(QString const &text, int width)
{
    // The last argument forbids truncation: text longer than the width is kept whole.
    return text.leftJustified(width, QLatin1Char(' '), false);
}

QString reportColumn(QString const &text, int width)
{
    // Text that fills its column still gets one space, so neighbouring values never run together.
    // At width 14, 13 characters are padded to 14, while 14 characters become 15 and push the rest
    // of the row right by one.
    return text.size() < width ? leftAligned(text, width) : text + QLatin1Char(' ');
}

QString reportHeader(QString const &title)
{
    QString const prefix = QStringLiteral("| ");
    QString body = title;
    // Each further line of the title needs its own bar: "A\nB" comes out as "| A" above "| B".
    body.replace(QLatin1Char('\n'), QLatin1Char('\n') + prefix);
    return inspectRule(79) + prefix + body + QLatin1Char('\n') + inspectRule(79);
}

QString reportFooter(QString const &text)
{
    return QLatin1Char('\n') + text + QStringLiteral("\n\n****\n\n");
}

InspectReport::InspectReport(InspectionResult result)
    : m_result(std::move(result))
{ }

QString InspectReport::title() const
{
    // Both arguments are filled in one pass, so a model name that itself contains "%2" is not
    // filled in again.
    return QStringLiteral("Calibration inspection report for %1 S/N %2")
        .arg(m_result.model, m_result.serialNumber);
}

QString InspectReport::completion(QDateTime const &time)
{
    return QStringLiteral("Calibration inspection completed on %1")
        .arg(Numbers::WrittenForm::time(time));
}

QString InspectReport::body() const
{
    QString out;
    // The section needs both flags, and verdict() passes the same condition on, so the text never
    // shows a wavelength result without its table.
    if (m_result.wavelength && m_result.spectralMeter)
        out += wavelengthSection();
    if (m_result.chromaticity)
        out += chromaticitySection();
    for (QString const &line : verdict())
        out += line + QLatin1Char('\n');
    return out;
}

QStringList InspectReport::verdict() const
{
    return verdictLines(m_result.wavelength && m_result.spectralMeter);
}

QStringList InspectReport::verdictLines(bool wavelength) const
{
    QStringList lines;
    if (wavelength)
        lines << QStringLiteral("Wavelength inspection result: %1").arg(m_result.wavelengthVerdict);
    if (m_result.chromaticity) {
        // Each reason gets a line of its own; an empty list adds nothing, not even a heading.
        for (QString const &reason : m_result.chromaticityReasons)
            lines << QStringLiteral("Chromaticity inspection: %1").arg(reason);
    }
    return lines;
}

QString InspectReport::wavelengthSection() const
{
    bool const measured = m_result.wavelengthMeasured;
    // The measured wavelength is not stored but rebuilt as reference plus deviation: 587.60 with a
    // deviation of 0.25 prints 587.85 and 0.250.
    double const reference = m_result.reference;
    QString out = QStringLiteral("Wavelength Inspection:\n");
    out += QStringLiteral("Checking wavelength using %1 source\n").arg(m_result.lampName);
    out += QLatin1Char('\n');
    out += QStringLiteral("Measured     Reference     Deviation   \n");
    out += QStringLiteral("  (nm.)        (nm.)        (nm.) \n");
    out += inspectRule(34);
    // A check without a verdict measured no wavelength: never the
    // reference in its place.
    out += reportColumn(
               measured ? QString::number(reference + m_result.deviation, 'f', 2) : notMeasured, 14)
        + reportColumn(QString::number(reference, 'f', 2), 14)
        + reportColumn(measured ? QString::number(m_result.deviation, 'f', 3) : notMeasured, 14)
        + QLatin1Char('\n');
    out += QLatin1Char('\n');
    return out;
}

QString InspectReport::chromaticitySection() const
{
    QString out = QStringLiteral("Chromaticity Inspection:\n");
    out += QString(27, QLatin1Char(' '))
        + QStringLiteral("Measured     Reference     Deviation   \n");
    out += inspectRule(69);
    // Prints however many rows there are, in list order, whereas page() picks its rows by index.
    for (ReportRow const &row : m_result.rows) {
        out += reportColumn(row.name, 30) + reportColumn(reportMeasured(row), 14)
            + reportColumn(reportReference(row), 14) + reportColumn(reportDeviation(row), 14)
            + QStringLiteral(" \n");
    }
    out += QLatin1Char('\n');
    return out;
}

QString InspectReport::page(QDateTime const &time) const
{
    QString page = readResource(QStringLiteral(":/calibrator/templates/colorimeter_report.html"));
    bool const wavelength = m_result.wavelength;
    bool const chromaticity = m_result.chromaticity;
    bool const measured = m_result.wavelengthMeasured;
    // Fills the placeholders of an inspection that was not made. It differs from NA, which marks
    // an inspection that was made but gave no value.
    QString const none = QStringLiteral("text");
    auto text = [&none](bool present, QString const &value) { return present ? value : none; };
    // value() returns a default row for an index past the end, so a short list is harmless. The
    // order of the rows is fixed by the placeholders: 0 is Y, 1 and 2 are x and y, 3 is CCT, 4 is
    // the uv deviation. Reordering them would put numbers under the wrong labels.
    auto row = [this](int index) { return m_result.rows.value(index); };
    double const reference = m_result.reference;
    QList<QPair<QString, QString>> const values = {
        { QStringLiteral("[Model]"), m_result.model },
        { QStringLiteral("[SerialNumber]"), m_result.serialNumber },
        { QStringLiteral("[Date]"), QLocale::system().toString(time.date(), QLocale::ShortFormat) },
        { QStringLiteral("[TimeStamp]"), Numbers::WrittenForm::time(time) },
        { QStringLiteral("[Comments]"), QStringLiteral("None.") },
        { QStringLiteral("[WL_Reference]"), text(wavelength, QString::number(reference, 'f', 2)) },
        { QStringLiteral("[WL_Measurement]"),
          text(wavelength,
               measured ? QString::number(reference + m_result.deviation, 'f', 2) : notMeasured) },
        { QStringLiteral("[WL_Delta]"),
          text(wavelength, measured ? QString::number(m_result.deviation, 'f', 3) : notMeasured) },
        { QStringLiteral("[Y_Label]"), chromaticity ? m_result.yLabel : QStringLiteral("Y") },
        { QStringLiteral("[Y_Reference]"), text(chromaticity, reportReference(row(0))) },
        { QStringLiteral("[Y_Measurement]"), text(chromaticity, reportMeasured(row(0))) },
        { QStringLiteral("[Y_Delta]"), text(chromaticity, reportDeviation(row(0))) },
        { QStringLiteral("[CIEx_Reference]"), text(chromaticity, reportReference(row(1))) },
        { QStringLiteral("[CIEx_Measurement]"), text(chromaticity, reportMeasured(row(1))) },
        { QStringLiteral("[CIEx_Delta]"), text(chromaticity, reportDeviation(row(1))) },
        { QStringLiteral("[CIEy_Reference]"), text(chromaticity, reportReference(row(2))) },
        { QStringLiteral("[CIEy_Measurement]"), text(chromaticity, reportMeasured(row(2))) },
        { QStringLiteral("[CIEy_Delta]"), text(chromaticity, reportDeviation(row(2))) },
        { QStringLiteral("[CCT_Reference]"), text(chromaticity, reportReference(row(3))) },
        { QStringLiteral("[CCT_Measurement]"), text(chromaticity, reportMeasured(row(3))) },
        { QStringLiteral("[CCT_Delta]"), text(chromaticity, reportDeviation(row(3))) },
        { QStringLiteral("[uvDev_Reference]"), text(chromaticity, reportReference(row(4))) },
        { QStringLiteral("[uvDev_Measurement]"), text(chromaticity, reportMeasured(row(4))) },
        { QStringLiteral("[uvDev_Delta]"), text(chromaticity, reportDeviation(row(4))) },
        { QStringLiteral("[Verdict]"), verdictLines(wavelength).join(QLatin1Char('\n')) },
    };
    // Every value is text, never markup: a model or serial number such as
    // "<b>K</b>" shows as written.
    for (auto const &value : values)
        page.replace(value.first, value.second.toHtmlEscaped());
    return page;
}

QByteArray InspectReport::pdf(QDateTime const &time) const
{
    QTextDocument document;
    // Registers the image under the URL by which the page can refer to it, so the document finds
    // it in memory.
    document.addResource(QTextDocument::ImageResource,
                         QUrl(QStringLiteral("calibrator://logo.png")),
                         QImage(QStringLiteral(":/calibrator/images/BrenvaleLogo_211x64.png")));
    // A default style sheet applies only to HTML set after it, so this must stay ahead of
    // setHtml().
    document.setDefaultStyleSheet(
        readResource(QStringLiteral(":/calibrator/templates/colorimeter_report.css")));
    document.setHtml(page(time));

    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        // The writer holds a pointer to the buffer, so the inner scope ends its life before the
        // buffer is closed and its bytes are returned.
        QPdfWriter writer(&bytes);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setTitle(QStringLiteral("Calibration Inspection Report"));
        document.print(&writer);
    }
    bytes.close();
    return bytes.data();
}

} // namespace Calibrator
