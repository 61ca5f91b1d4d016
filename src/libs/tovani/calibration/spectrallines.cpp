/*
 * Turns a reading's pixel counts into wavelength errors by comparing where a known line is
 * measured with where a map of centre wavelengths places it. The reading's counts are clipped at
 * zero, the line's centroid is found inside a pixel window, and the distance to the mapped place
 * is scaled by the local dispersion into nanometres. A band can be evaluated in full from a
 * reading, or reduced to its error alone, so that a caller trying several maps can reuse centroids
 * it already has. The functions keep no state between calls. The last one prints a correction's
 * maps as fixed-width tables.
 */
#include "spectrallines.h"

#include <colorimeter/icalibrationprocess.h>
#include <colorimeter/ireadings.h>
#include <colorimeter/iwavelengthcorrection.h>
#include <spectrane/spectra/spectrallines.h>

#include <QTextStream>

#include <cmath>

namespace Tovani {

namespace {

using Fields = Colorimeter::IWavelengthCalibration;

QString fixed(double value, int decimals)
{
    // QString::number ignores the default locale, so the decimal separator is a point on every
    // machine.
    return QString::number(value, 'f', decimals);
}

QString right(QString const &text, int width)
{
    // Text longer than the width is kept whole, so an oversized number shifts its row instead of
    // losing digits.
    return text.rightJustified(width, QLatin1Char(' '));
}

QString zeros(QString const &text, int width)
{
    return text.rightJustified(width, QLatin1Char('0'));
}

QString rule(int width, char c)
{
    return QString(width, QLatin1Char(c)) + QLatin1Char('\n');
}

} // namespace

QVector<int> differencePixels(Colorimeter::IColorimeterReading const *reading)
{
    if (!reading)
        return QVector<int>();
    QVector<int> pixels = reading->pixels(Colorimeter::CorrectedPixelData);
    // Writing through the reference detaches this vector from any data it shares, so the reading
    // keeps its negative counts.
    for (int &value : pixels)
        value = qMax(value, 0);
    return pixels;
}

QString exposureDescription(double exposureSeconds, int averageCount, int exposureMode)
{
    // Rounded to whole milliseconds: 0.25 s gives "250", and 0.0004 s gives "0".
    QString text = QString::number(exposureSeconds * 1000.0, 'f', 0);
    // arg() fills the lowest-numbered marker present, so the lone %2 takes the count.
    if (averageCount >= 2)
        text += QStringLiteral(" x %2").arg(averageCount);
    if (exposureMode == Colorimeter::AutomaticExposure)
        text += QStringLiteral(" [Auto]");
    return text;
}

short exposureOfDescription(QString const &description)
{
    // Undoes exposureDescription as far as the number: "250 x 3 [Auto]" is cut at the first space
    // to "250". Text that is no number converts to 0.
    QString const number = description.section(QLatin1Char(' '), 0, 0);
    double const value = number.toDouble();
    if (!std::isfinite(value) || std::fabs(value) >= 2.0e9)
        return 0;
    return short(qint32(value));
}

QMap<int, QVariant> evaluateBand(QVector<float> const &map, int lowerPixel, int upperPixel,
                                 double peakWavelength, int range, Meter::IReading const *reading,
                                 bool *lineFound)
{
    // Set before the early return, so the caller's flag is defined even when the result is empty.
    if (lineFound)
        *lineFound = false;
    // A null reading fails this cast as well and takes the same way out as one of the wrong kind.
    auto const *counts = dynamic_cast<Colorimeter::IColorimeterReading const *>(reading);
    if (!counts || !dynamic_cast<Colorimeter::ISpectralReading const *>(reading))
        return {};
    QString const exposure = exposureDescription(counts->exposureTime(0), counts->averageCount(),
                                                 counts->exposureMode());
    QVector<int> const pixels = differencePixels(counts);
    int const n = pixels.size();
    short lower = short(lowerPixel);
    short upper = short(upperPixel);
    // Pulls the window back onto the pixels present: with 256 pixels, a band of 250 to 280 becomes
    // 250 to 255. A band wholly past the end shrinks to the last pixel, and with no pixels both
    // limits become -1.
    if (n <= lower)
        lower = short(n - 1);
    if (n <= upper)
        upper = short(n - 1);
    double const measured = Spectrane::halfAreaCentroid(pixels, lower, upper, range);
    double const width = Spectrane::fullWidthHalfMaximum(pixels, lower, upper, range);
    Spectrane::MapPosition const position = Spectrane::positionOnMap(map, peakWavelength);
    // These stay 0 when the map has no place for the wavelength; the measured centroid is still
    // reported. Otherwise, a centroid of 120.5 against a mapped 120.0 at 0.8 nm per pixel gives a
    // difference of 0.5 pixels and an error of 0.4 nm.
    float difference = 0.0f, wavelengthDifference = 0.0f, bandwidth = 0.0f;
    if (!position.missing) {
        difference = float(measured) - position.centroid;
        wavelengthDifference = position.dispersion * difference;
        bandwidth = position.dispersion * float(width);
    }
    QMap<int, QVariant> values;
    // The limits stored are the ones actually evaluated, after the clamping above, not those
    // passed in.
    values.insert(Fields::BandStartPixel, int(lower));
    values.insert(Fields::BandEndPixel, int(upper));
    values.insert(Fields::ReadingCustomRangeStart, counts->customPixelRangeStartIndex());
    values.insert(Fields::ReadingCustomRangeEnd, counts->customPixelRangeEndIndex());
    values.insert(Fields::MeasuredCentroid, float(measured));
    values.insert(Fields::CalculatedCentroid, position.missing ? 0.0f : position.centroid);
    values.insert(Fields::CentroidDifference, difference);
    values.insert(Fields::WavelengthDifference, wavelengthDifference);
    values.insert(Fields::Bandwidth, bandwidth);
    values.insert(Fields::ExposureDescription, exposure);
    // Depends on the window alone: a line can be found although the map has no place for it and
    // the differences are 0.
    if (lineFound)
        *lineFound = width > 0.0;
    return values;
}

// Unlike evaluateBand, hands the window on without clamping it to the pixels first.
float bandWavelengthError(QVector<float> const &map, QVector<int> const &pixels, int lowerPixel,
                          int upperPixel, double peakWavelength, int range)
{
    return lineWavelengthError(
        map, Spectrane::halfAreaCentroid(pixels, lowerPixel, upperPixel, range), peakWavelength);
}

float lineWavelengthError(QVector<float> const &map, double centroid, double peakWavelength)
{
    Spectrane::MapPosition const position = Spectrane::positionOnMap(map, peakWavelength);
    if (position.missing)
        return 0.0f;
    // Positive when the line is measured at a higher pixel than the map gives it, with a positive
    // dispersion. The centroid is narrowed to float before subtracting, as in evaluateBand, so
    // both give the same error.
    return position.dispersion * (float(centroid) - position.centroid);
}

float largestWavelengthError(QVector<float> const &map, QVector<double> const &centroids,
                             QVector<double> const &peakWavelengths)
{
    float largest = 0.0f;
    // Entries without a partner in the other list are ignored.
    int const count = qMin(centroids.size(), peakWavelengths.size());
    // Signs are dropped, so errors of -0.3 and 0.2 nm give 0.3. A line missing from the map counts
    // as 0 and cannot raise the result.
    for (int i = 0; i < count; ++i)
        largest = qMax(largest,
                       std::fabs(lineWavelengthError(map, centroids.at(i), peakWavelengths.at(i))));
    return largest;
}

void writeWavelengthMaps(QTextStream &out, Colorimeter::IWavelengthCorrection const &correction)
{
    QVector<float> const w = correction.centerWavelengthMap();
    out << rule(29, '*') << "* Verbose wavelength report\n" << rule(29, '*') << '\n';
    out << QStringLiteral("First usable real pixel = %1\n").arg(correction.firstUsablePixel());
    out << QStringLiteral("Last  usable real pixel = %1\n").arg(correction.lastUsablePixel());
    out << "\n\n";

    out << "Real  Center wavelength   Dispersion\n"
        << "pixel       (nm)           (nm/pix) \n"
        << rule(39, '-');
    int const elements = correction.sensorElements();
    int const realRows = qMin(elements, w.size());
    for (int p = 0; p < realRows; ++p) {
        float dispersion = 0.0f;
        // The dispersion is the step to the next pixel, except in the last two rows, which use the
        // step from the previous one. With 256 elements, row 254 therefore repeats the value of
        // row 253. A map of a single pixel shows 0.
        if (p < elements - 2 && p + 1 < w.size())
            dispersion = w.at(p + 1) - w.at(p);
        else if (p >= 1)
            dispersion = w.at(p) - w.at(p - 1);
        out << zeros(QString::number(p), 3) << "     " << right(fixed(w.at(p), 3), 8) << "       "
            << right(fixed(dispersion, 3), 8) << '\n';
    }
    out << "\n\n";

    out << QStringLiteral("Number of virtual pixels           = %1\n").arg(correction.pixelCount());
    out << QStringLiteral("Wavelength of first virtual pixel  = %1 nm\n")
               .arg(right(fixed(correction.nominalStartWavelength(), 1), 5));
    out << QStringLiteral("Wavelength of last virtual pixel   = %1 nm\n")
               .arg(right(fixed(correction.nominalEndWavelength(), 1), 5));
    out << QStringLiteral("Virtual pixel spacing              = %1 nm\n")
               .arg(right(fixed(correction.nominalWavelengthDelta(), 2), 5));
    out << QStringLiteral("Center wavelength                  = %1 nm\n")
               .arg(right(fixed(correction.centerWavelength(), 2), 5));
    out << "\n\n";

    out << "Virtual   Wavelength  Index of 1st   1st coef  2nd coef  3rd coef\n"
        << " Pixel     (nm)       real pixel\n"
        << rule(65, '-');
    QVector<short> const starts = correction.startPixelMap();
    QVector<float> const coefficients = correction.virtualPixelMapCoefficients();
    double lambda = correction.nominalStartWavelength();
    // Each virtual pixel needs a start pixel and three coefficients; the integer division drops an
    // incomplete last triple.
    int const virtualRows
        = qMin(qMin(correction.pixelCount(), starts.size()), coefficients.size() / 3);
    for (int v = 0; v < virtualRows; ++v) {
        out << "  " << zeros(QString::number(v), 3) << "     " << right(fixed(lambda, 1), 8)
            << "      " << right(zeros(fixed(starts.at(v), 0), 3), 8) << ' ';
        // Coefficients lie in one flat list, three per virtual pixel: row 2 prints entries 6, 7
        // and 8.
        for (int j = 0; j < 3; ++j)
            out << "   " << right(fixed(coefficients.at(3 * v + j), 5), 8);
        out << '\n';
        // Wavelengths are not read from a map here but stepped from the nominal start, so this
        // must run once per row, after the row is printed.
        lambda += correction.nominalWavelengthDelta();
    }
    out << "\n\n";
}

} // namespace Tovani
