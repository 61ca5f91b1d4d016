// The inspect editor's checks over arbitrary readings and corrections, and
// its text report over arbitrary values and texts.
//
// The wavelength check. The input holds, in this order: the spectrum's
// start and step and the reference wavelength (three doubles), the band's
// lower and upper pixel and half width and the counts of amplitudes, pixels
// and map entries (six 16-bit values), the band's peak wavelength (a
// double), then the amplitudes (doubles), the pixels (32-bit counts) and
// the centre map (floats), each as far as the bytes reach. Nothing may
// crash or read outside the data, a verdict must agree with its deviation
// and only come from a placed line, and the band's width over the pixels
// is 0, -1 or positive.
//
// The chromaticity check, on the tristimulus of the next three doubles
// (X, Y, Z): Y is the tristimulus' own (0 for one that is no finite
// number), x and y are X / (X + Y + Z) and Y / (X + Y + Z) for a positive
// sum, and a chromaticity without a colour temperature shows a CCT and a uv
// deviation of 0. Then on a point of the
// Planckian locus (Krystek's rational approximation in CIE 1960 uv) at the
// temperature of the next u16 (2000 K plus it modulo 8000), moved at right
// angles to the locus by the next i8 / 12700 (at most 0.01, upwards when
// positive): it has a colour temperature within 1 % of that temperature
// and a uv deviation of that move within 0.001.
//
// The report, with the next u8 rows (modulo 5) of a name (a text without
// white space) and three doubles, measured, reference and deviation, then
// the row's form (a u8 modulo 3: fixed with 4 decimals, general with 6
// digits, fixed without decimals) and the reference's decimals (a u8 modulo
// 11), a lamp name, a verdict and a title (texts: u8 length, the bytes):
// the header is the title's lines, each after "| ", between two rules of 79
// hyphens; each row is a line of its name, the measured value and the
// deviation (NA when not finite, else within half a unit of the last place
// written), with the reference between them when it is finite (within half
// a unit of its decimals), apart from each other; the wavelength line gives
// the reference to
// two decimals and, when the check placed the line, the measured
// wavelength (reference plus deviation) to two decimals and the deviation
// to three, else NA for both; the verdict stands on a line of its own; a
// column is its text filled to the column's width, and a text as wide or
// wider is followed by a space.

#include "../inspect/inspectchecks.h"
#include "../inspect/inspectreport.h"

#include <spectrane/spectra/spectrallines.h>
#include <spectrane/spectra/spectrum.h>

#include <testsupport/fuzzcheck.h>
#include <testsupport/fuzzinput.h>

#include <QRegularExpression>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace FuzzInspect {

bool near(double value, double expected, double tolerance)
{
    return std::fabs(value - expected) <= tolerance;
}

// The Planckian locus in CIE 1960 uv (Krystek 1985, 1000 K to 15000 K).
QPointF planckian(double t)
{
    double const u = (0.860117757 + 1.54118254e-4 * t + 1.28641212e-7 * t * t)
        / (1.0 + 8.42420235e-4 * t + 7.08145163e-7 * t * t);
    double const v = (0.317398726 + 4.22806245e-5 * t + 4.20481691e-8 * t * t)
        / (1.0 - 2.89741816e-5 * t + 1.61456053e-7 * t * t);
    return QPointF(u, v);
}

void checkChromaticity(Testing::FuzzInput &input)
{
    double const X = input.take<double>();
    double const Y = input.take<double>();
    double const Z = input.take<double>();
    Calibrator::ChromaticityValues const values
        = Calibrator::chromaticityOf(Spectrane::Tristimulus(X, Y, Z));
    // A tristimulus keeps a value that is no finite number as 0.
    Testing::fuzzCheck(values.Y == (std::isfinite(Y) ? Y : 0.0));
    double const sum = X + Y + Z;
    if (X >= 0.0 && Y >= 0.0 && Z >= 0.0 && std::isfinite(sum) && sum > 0.0)
        Testing::fuzzCheck(near(values.x, X / sum, 1e-12) && near(values.y, Y / sum, 1e-12));
    if (!values.hasTemperature)
        Testing::fuzzCheck(values.cct == 0.0 && values.uvDeviation == 0.0);

    double const temperature = 2000.0 + input.take<quint16>() % 8000;
    double const move = input.take<qint8>() / 12700.0;
    // Moved at right angles to the locus, upwards (to higher v) for a
    // positive move: the point's nearest locus temperature stays.
    QPointF const locus = planckian(temperature);
    QPointF const along = planckian(temperature + 1.0) - planckian(temperature - 1.0);
    double const length = std::hypot(along.x(), along.y());
    double const normalU = (along.x() < 0.0 ? along.y() : -along.y()) / length;
    double const normalV = std::fabs(along.x()) / length;
    double const u = locus.x() + move * normalU;
    double const v = locus.y() + move * normalV;
    // CIE 1960 uv to 1931 xy.
    double const d = 2.0 * u - 8.0 * v + 4.0;
    double const x = 3.0 * u / d;
    double const y = 2.0 * v / d;
    Calibrator::ChromaticityValues const placed = Calibrator::chromaticityOf(
        Spectrane::Tristimulus(x / y * 50.0, 50.0, (1.0 - x - y) / y * 50.0));
    QString const shown = QStringLiteral("%1 K, Duv %2: CCT %3, Duv %4")
                              .arg(temperature)
                              .arg(move)
                              .arg(placed.cct)
                              .arg(placed.uvDeviation);
    Testing::fuzzCheck(placed.hasTemperature, shown);
    Testing::fuzzCheck(near(placed.cct, temperature, 0.01 * temperature), shown);
    Testing::fuzzCheck(near(placed.uvDeviation, move, 0.001), shown);
}

QString takeText(Testing::FuzzInput &input, bool words)
{
    QByteArray bytes = input.bytes(qMax(input.byte(), 0));
    for (char &c : bytes) {
        int const b = quint8(c);
        c = words ? char('!' + b % 94) : (b % 8 == 0 ? '\n' : char(' ' + b % 95));
    }
    return QString::fromLatin1(bytes);
}

QStringList fields(QString const &line)
{
    return line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

void checkReport(Testing::FuzzInput &input, double reference,
                 Calibrator::WavelengthResult const &wavelength)
{
    QList<Calibrator::ReportRow> rows;
    for (int n = qMax(input.byte(), 0) % 5; n > 0; --n) {
        Calibrator::ReportRow row;
        row.name = takeText(input, true);
        row.measured = input.take<double>();
        row.reference = input.take<double>();
        row.deviation = input.take<double>();
        static char const formats[] = { 'f', 'g', 'f' };
        static int const precisions[] = { 4, 6, 0 };
        int const form = qMax(input.byte(), 0) % 3;
        row.format = formats[form];
        row.precision = precisions[form];
        row.referenceDecimals = qMax(input.byte(), 0) % 11;
        rows << row;
    }
    QString const lamp = takeText(input, false).remove(QLatin1Char('\n'));
    QString const verdict = takeText(input, false).remove(QLatin1Char('\n'));
    QString const title = takeText(input, false);

    QStringList const header = Calibrator::reportHeader(title).split(QLatin1Char('\n'));
    QString const rule(79, QLatin1Char('-'));
    QStringList const titleLines = title.split(QLatin1Char('\n'));
    Testing::fuzzCheck(header.size() == titleLines.size() + 3 && header.first() == rule
                       && header.at(header.size() - 2) == rule && header.last().isEmpty());
    for (int i = 0; i < titleLines.size(); ++i)
        Testing::fuzzCheck(header.at(i + 1) == QStringLiteral("| ") + titleLines.at(i));

    for (int width : { 0, 14, 30 }) {
        for (Calibrator::ReportRow const &row : rows) {
            QString const column = Calibrator::reportColumn(row.name, width);
            Testing::fuzzCheck(column.startsWith(row.name) && column.size() >= width
                               && column.mid(row.name.size()).trimmed().isEmpty()
                               && (row.name.size() < width || column.endsWith(QLatin1Char(' '))));
        }
    }

    Calibrator::InspectionResult result;
    result.wavelength = true;
    result.spectralMeter = true;
    result.lampName = lamp;
    result.reference = reference;
    result.wavelengthMeasured = Calibrator::placesTheLine(wavelength.outcome);
    result.deviation = wavelength.deviation;
    result.wavelengthVerdict = verdict;
    result.chromaticity = !rows.isEmpty();
    result.rows = rows;
    QStringList const lines = Calibrator::InspectReport(result).body().split(QLatin1Char('\n'));
    int const lampLine
        = lines.indexOf(QStringLiteral("Checking wavelength using %1 source").arg(lamp));
    Testing::fuzzCheck(lampLine >= 0, QStringLiteral("the lamp's line"));
    int const wavelengthRule = lines.indexOf(QString(34, QLatin1Char('-')));
    Testing::fuzzCheck(wavelengthRule > lampLine && wavelengthRule + 1 < lines.size());
    QStringList const values = fields(lines.at(wavelengthRule + 1));
    Testing::fuzzCheck(values.size() == 3, lines.at(wavelengthRule + 1));
    // A check that placed no line measured nothing: NA, never a number.
    Testing::fuzzCheck((values.at(0) == QLatin1String("NA")) != result.wavelengthMeasured
                           && (values.at(2) == QLatin1String("NA")) != result.wavelengthMeasured,
                       lines.at(wavelengthRule + 1));
    double const measured = reference + wavelength.deviation;
    if (std::isfinite(measured) && std::isfinite(reference) && std::fabs(measured) < 1e15
        && std::fabs(reference) < 1e15) {
        Testing::fuzzCheck(
            near(values.at(1).toDouble(), reference, 0.005 + 1e-15 * std::fabs(reference)));
        if (result.wavelengthMeasured) {
            Testing::fuzzCheck(
                near(values.at(0).toDouble(), measured, 0.005 + 1e-15 * std::fabs(measured)));
            Testing::fuzzCheck(near(values.at(2).toDouble(), wavelength.deviation,
                                    0.0005 + 1e-15 * std::fabs(wavelength.deviation)));
        }
    }
    Testing::fuzzCheck(
        lines.contains(QStringLiteral("Wavelength inspection result: %1").arg(verdict)),
        QStringLiteral("the verdict's line"));
    if (rows.isEmpty())
        return;
    int const chromaticityRule = lines.indexOf(QString(69, QLatin1Char('-')));
    Testing::fuzzCheck(chromaticityRule > wavelengthRule
                       && chromaticityRule + rows.size() < lines.size());
    for (int i = 0; i < rows.size(); ++i) {
        Calibrator::ReportRow const &row = rows.at(i);
        QString const line = lines.at(chromaticityRule + 1 + i);
        QStringList values = fields(line);
        // The name first (an empty one is only spaces in its column).
        if (!row.name.isEmpty()) {
            Testing::fuzzCheck(!values.isEmpty() && values.takeFirst() == row.name, line);
        }
        bool const referenced = std::isfinite(row.reference);
        Testing::fuzzCheck(values.size() == (referenced ? 3 : 2), line);
        // A value written from its number: NA when it has none, else the
        // number to half a unit of the last place written.
        auto written = [&line](QString const &text, double value, char format, int precision) {
            if (!std::isfinite(value)) {
                Testing::fuzzCheck(text == QLatin1String("NA"), line);
                return;
            }
            bool isNumber = false;
            double const read = text.toDouble(&isNumber);
            Testing::fuzzCheck(isNumber, line);
            if (std::fabs(value) >= 1e15)
                return;
            double const unit = format == 'g' ? std::fabs(value) * std::pow(10.0, 1 - precision)
                                              : std::pow(10.0, -precision);
            Testing::fuzzCheck(near(read, value, 0.5 * unit + 1e-15 * std::fabs(value) + 1e-300),
                               line);
        };
        written(values.at(0), row.measured, row.format, row.precision);
        if (referenced)
            written(values.at(1), row.reference, 'f', row.referenceDecimals);
        written(values.last(), row.deviation, row.format, row.precision);
    }
}
} // namespace FuzzInspect

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    Testing::FuzzInput input(data, size);
    double const start = input.take<double>();
    double const delta = input.take<double>();
    double const reference = input.take<double>();
    int16_t const lower = input.take<int16_t>();
    int16_t const upper = input.take<int16_t>();
    int16_t const halfWidth = input.take<int16_t>();
    uint16_t const amplitudeCount = input.take<uint16_t>();
    uint16_t const pixelCount = input.take<uint16_t>();
    uint16_t const mapCount = input.take<uint16_t>();
    double const peakWavelength = input.take<double>();
    QVector<double> amplitudes;
    while (input.remaining() >= sizeof(double)
           && amplitudes.size() < qMin<int>(amplitudeCount, 2048))
        amplitudes.append(input.take<double>());
    QVector<int> pixels;
    while (input.remaining() >= sizeof(int32_t) && pixels.size() < qMin<int>(pixelCount, 2048))
        pixels.append(input.take<int32_t>());
    QVector<float> map;
    while (input.remaining() >= sizeof(float) && map.size() < qMin<int>(mapCount, 2048))
        map.append(input.take<float>());

    // The grid may claim more points than there are amplitudes.
    double const end = start + delta * double(amplitudeCount);
    Spectrane::Spectrum const spectrum(start, end, delta, amplitudes);
    Calibrator::WavelengthCorrectionData correction;
    correction.present = (lower & 1) == 0;
    correction.hasBand = (upper & 1) == 0;
    correction.lowerPixel = lower;
    correction.upperPixel = upper;
    correction.halfWidth = halfWidth;
    correction.centreWavelengths = map;
    correction.peakWavelength = peakWavelength;

    (void)Calibrator::peakMeetsRatio(spectrum, reference);
    Calibrator::WavelengthResult const result
        = Calibrator::checkWavelength(&spectrum, pixels, correction, reference);
    using Outcome = Calibrator::WavelengthOutcome;
    switch (result.outcome) {
    case Outcome::Blank:
        std::abort(); // a spectrum was given
    case Outcome::WeakPeak:
    case Outcome::InvalidConfiguration:
    case Outcome::NoLineInBand:
        if (result.deviation != 0.0)
            std::abort();
        break;
    case Outcome::WithinSpecification:
    case Outcome::OutsideSpecification:
    case Outcome::Recalibrate:
        if (pixels.isEmpty() || !correction.present || !correction.hasBand
            || Spectrane::positionOnMap(map, peakWavelength).missing)
            std::abort();
        if (Calibrator::wavelengthVerdict(result.deviation) != result.outcome)
            std::abort();
        break;
    }
    if (result.outcome == Outcome::WithinSpecification && !(std::fabs(result.deviation) < 0.6))
        std::abort();

    // The alignment's band measurement over the same band: no width of a
    // line is 0 (no data) or -1 (no half-maximum crossing); a found width
    // of counts is positive by construction.
    double const width = Spectrane::fullWidthHalfMaximum(pixels, lower, upper, halfWidth);
    if (!(width == 0.0 || width == -1.0 || (std::isfinite(width) && width > 0.0)))
        std::abort();
    (void)Spectrane::fullWidthHalfMaximum(amplitudes, lower, upper, halfWidth);

    FuzzInspect::checkChromaticity(input);
    FuzzInspect::checkReport(input, reference, result);
    return 0;
}
