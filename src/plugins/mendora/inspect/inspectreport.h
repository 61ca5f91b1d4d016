#pragma once

// The inspection's reports apart from the editor: what its checks found
// (InspectionResult) made into the framed text the report button appends
// to the instrument's log, and into the PDF page of the plug-in's template.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <limits>

namespace Calibrator {

// One row of the chromaticity table: its name and the numbers the page
// works out. The reports write them from these values, whatever the locale
// the page shows them in: the measured value and the deviation in the
// page's format (`format` and `precision` as QString::number takes them),
// NA where there is none (not finite); the reference with the decimals it
// was entered with, blank where none was entered or taken.
struct ReportRow
{
    QString name;
    double measured = std::numeric_limits<double>::quiet_NaN();
    double reference = std::numeric_limits<double>::quiet_NaN();
    double deviation = std::numeric_limits<double>::quiet_NaN();
    char format = 'f';
    int precision = 4;
    int referenceDecimals = 0;
};

// What the inspect editor's two checks found, as the reports need it.
struct InspectionResult
{
    QString model;
    QString serialNumber;

    // The wavelength check: a wavelength reading exists; the text report
    // shows it for a spectral meter only.
    bool wavelength = false;
    bool spectralMeter = false;
    QString lampName;
    double reference = 0.0; // nm
    // Whether the check placed the line (a verdict on its deviation); a
    // check that failed or could not measure has no measured wavelength.
    bool wavelengthMeasured = false;
    double deviation = 0.0; // nm
    // The verdict, or the reason there is none, as the page says it.
    QString wavelengthVerdict;

    // The chromaticity page, reported when a chromaticity reading exists.
    bool chromaticity = false;
    QString yLabel; // the first row's name: quantity and unit
    QList<ReportRow> rows;
    // Why values of the rows read NA, as the page says it (its numbers with
    // a point).
    QStringList chromaticityReasons;
};

// `text` filled with spaces on the right to `width`, never cut.
QString leftAligned(QString const &text, int width);
// A column of the text report: `text` filled to `width`, and a text that
// fills the width or more followed by one space, so that columns never run
// together.
QString reportColumn(QString const &text, int width);

// The framed report's pieces: a 79-hyphen rule, "| " before every line of
// the title, the rule again; and the completion block.
QString reportHeader(QString const &title);
QString reportFooter(QString const &text);

// The reports of one inspection result.
class InspectReport
{
public:
    explicit InspectReport(InspectionResult result);

    // "Calibration inspection report for <model> S/N <serial>".
    QString title() const;
    // Between the header and the footer: the wavelength section, the
    // chromaticity section, then the verdict lines. A check that failed or
    // could not measure reads NA where its measured values stand.
    QString body() const;
    // What the screen says of the checks: the wavelength verdict and the
    // reasons of the chromaticity page's NA values.
    QStringList verdict() const;
    // "Calibration inspection completed on <time>", the time in Qt's text
    // date layout with the C locale's names.
    static QString completion(QDateTime const &time);

    // The PDF page from the template, the values filled in as text: "[Date]"
    // in the system locale's short date, every other value as the text
    // report writes it.
    QString page(QDateTime const &time) const;
    // The PDF document of that page.
    QByteArray pdf(QDateTime const &time) const;

private:
    // The verdict lines, the wavelength's when `wavelength` (the PDF shows
    // it for any meter with a wavelength reading, the text for a spectral
    // one only).
    QStringList verdictLines(bool wavelength) const;
    QString wavelengthSection() const;
    QString chromaticitySection() const;

    InspectionResult m_result;
};

} // namespace Calibrator
