// The spectrum text file and the generated (blackbody, daylight) spectra.

#include "spectrum.h"

#include "ciedata.h"
#include "interpolation.h"
#include "spectrumprivate.h"

#include <core/atomicfile.h>
#include <core/userfile.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTextStream>

#include <cmath>

namespace Spectrane {

namespace {

// Lines longer than this are not part of a spectrum file; such a file is
// refused rather than read into memory without bound.
constexpr qint64 spectrumFileMaximumLineLength = 1 << 20;

} // namespace

// Joins pieces until a newline or the end of the data; false means only that the line is too long.
// QIODevice::readLine() keeps one byte of the chunk for a closing NUL, so a line of 5000 bytes
// arrives as 4095 and 905. A read error also ends the line, with true and whatever came before it.
bool readBoundedLine(QIODevice *device, qint64 maximumLength, QByteArray &line)
{
    line.clear();
    char chunk[4096];
    while (true) {
        qint64 const n = device->readLine(chunk, sizeof chunk);
        if (n <= 0)
            return true;
        line.append(chunk, int(n));
        // Tested after each piece, so line outgrows the limit by less than one chunk. The newline
        // counts towards the length.
        if (line.size() > maximumLength)
            return false;
        if (line.endsWith('\n'))
            return true;
    }
}

qint64 Spectrum::maximumFileSize()
{
    // Far more than a spectrum of a few thousand points in text.
    return qint64(4) * 1024 * 1024;
}

Spectrum Spectrum::fromFile(QString const &path, QString &name, QString *reason)
{
    QFile file;
    if (!Core::UserFile::open(file, path, maximumFileSize(), reason))
        return Spectrum();
    // The other overload closes the file when it has read it.
    return fromFile(&file, name);
}

// Reads one run of tokens in which commas and line ends separate alike. The first token may be a
// name; the numbers are start, end, an optional step and then amplitudes. The device is closed at
// the end, even if the caller had opened it.
Spectrum Spectrum::fromFile(QIODevice *device, QString &name)
{
    if (!device)
        return Spectrum();
    if (!device->isOpen())
        device->open(QIODevice::ReadOnly);

    double start = 0.0, end = 0.0, delta = 0.0;
    QVector<double> amplitudes;
    int accepted = 0;
    int tokenIndex = 0;
    bool failed = false;
    while (!failed && device->isOpen() && !device->atEnd()) {
        QByteArray bytes;
        if (!readBoundedLine(device, spectrumFileMaximumLineLength, bytes)) {
            failed = true;
            break;
        }
        QString line = QString::fromUtf8(bytes.constData()); // up to a NUL byte
        line.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        QStringList const tokens = line.split(QLatin1Char(','), Qt::KeepEmptyParts);
        for (QString const &token : tokens) {
            // Counts empty and unreadable tokens too, so only the very first token can become the
            // name; accepted counts just the numbers.
            int const index = tokenIndex++;
            if (token.trimmed().isEmpty())
                continue;
            bool ok = false;
            // Values pass through float, which leaves about seven significant digits.
            float const f = token.toFloat(&ok);
            if (!ok) {
                if (index == 0)
                    name = token;
                continue;
            }
            if (!qIsFinite(f)) {
                // "nan" or "inf" in a spectrum file is corrupt data.
                failed = true;
                break;
            }
            double const v = f;
            if (accepted == 0) {
                start = v;
            } else if (accepted == 1) {
                end = v;
                // The end must lie above the start; equal values are refused as well.
                if (start >= end) {
                    failed = true;
                    break;
                }
            } else if (accepted == 2) {
                // The step may be left out. After 380 and 780, a 5 is taken as the step, while
                // 0.25 becomes the first amplitude and the step is 1.
                if (v >= 1.0 && v <= 20.0) {
                    delta = v;
                } else {
                    delta = 1.0;
                    amplitudes.append(v);
                }
            } else {
                amplitudes.append(v);
            }
            ++accepted;
        }
    }
    device->close();
    // No token at all means the device was empty or could not be opened. Too few amplitudes are
    // not refused here; isValid() tells the caller.
    if (failed || tokenIndex == 0)
        return Spectrum();
    return Spectrum(start, end, delta, amplitudes);
}

bool Spectrum::toFile(Spectrum const &s, QString const &path, FileFormat format)
{
    // Made in memory, then put in place whole or not at all: a failed write
    // keeps the file that was there.
    QBuffer buffer;
    // The name ends at the first dot: lamp.v2.txt gives lamp.
    QString const name = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
    // The buffer is opened here, so the other overload uses it as it is. That overload closes it,
    // but its data stays readable for the last step.
    return buffer.open(QIODevice::WriteOnly) && toFile(s, &buffer, name, format)
        && Core::writeFileAtomically(path, buffer.data());
}

// Closes the device once it has tried to use it, even one the caller opened; the returns for a
// null device or missing amplitudes come earlier and leave it alone.
bool Spectrum::toFile(Spectrum const &s, QIODevice *device, QString const &name, FileFormat format)
{
    if (!device)
        return false;
    int const n = s.length();
    QVector<double> const amplitudes = s.data();
    // A grid with more points than amplitudes cannot be written.
    if (n > amplitudes.size())
        return false;
    if (!device->isOpen())
        device->open(QIODevice::WriteOnly | QIODevice::Text);
    if (!device->isOpen() || !device->isWritable()) {
        device->close();
        return false;
    }
    // One value per line in the order fromFile() reads. The grid is rounded to one decimal and
    // amplitudes to five significant digits, so 0.12345678 becomes 1.2346e-01.
    if (format == Readable) {
        QTextStream out(device);
        out << name << '\n';
        out << QString::number(s.start(), 'f', 1) << '\n';
        out << QString::number(s.end(), 'f', 1) << '\n';
        out << QString::number(s.delta(), 'f', 1) << '\n';
        for (int i = 0; i < n; ++i)
            out << QString::number(amplitudes.at(i), 'e', 4) << '\n';
        out.flush();
    } else {
        QByteArray text = name.toLatin1() + '\n';
        text += QByteArray::number(s.start(), 'g') + ',' + QByteArray::number(s.end(), 'g') + ','
            + QByteArray::number(s.delta(), 'g') + '\n';
        double w = s.start();
        for (int i = 0; i < n; ++i, w += s.delta())
            text += QByteArray::number(w, 'g') + ',' + QByteArray::number(amplitudes.at(i), 'g')
                + '\n';
        device->write(text);
    }
    device->close();
    return true;
}

Spectrum Spectrum::blackbody(double temperature)
{
    return blackbody(360.0, 1100.0, 2.0, temperature);
}

Spectrum Spectrum::blackbody(double start, double end, double delta, double temperature)
{
    // The negated tests also refuse NaN. A step of 0 or less must not reach the point count.
    if (!(delta > 0.0) || !(end > 0.0) || !(start >= 0.0) || !(start < end) || !(temperature > 0.0))
        return Spectrum();
    int const n = length(start, end, delta);
    QVector<double> values(n);
    // The formula works in metres, so the grid in nanometres is divided by 1e9.
    double w = start / 1e9;
    double const step = delta / 1e9;
    for (int i = 0; i < n; ++i, w += step) {
        double const w5 = w * w * w * w * w;
        // Planck's law. At 500 nm and 2856 K the exponent is 0.014388 / 2856 / 5e-7, about 10.08.
        values[i] = 3.7418e-25 / (w5 * (std::exp((0.014388 / temperature) / w) - 1.0)) / 620360.0;
    }
    return Spectrum(start, end, delta, values);
}

Spectrum Spectrum::daylight(double temperature)
{
    // The requested temperature is scaled by a band factor before it is
    // placed on the daylight locus.
    double factor = 1.04;
    if (temperature >= 4000.0 && temperature <= 5500.0)
        factor = 1.02;
    else if (temperature > 5500.0 && temperature <= 11000.0)
        factor = 1.025;
    // 5000 K becomes 5100 K and 6500 K becomes 6662.5 K. The range check sees the scaled value:
    // 3900 K passes as 4056 K, while 3800 K gives 3952 K and an empty spectrum.
    return cieDaylight(factor * temperature);
}

namespace {

// The CIE factors M1 and M2 of daylight at the daylight-locus temperature t;
// false outside 4000 to 25000 K.
bool daylightFactors(double t, double &m1, double &m2)
{
    // The locus has two branches; 7000 K itself belongs to the first. A NaN fails both tests and
    // returns false.
    double xd;
    if (t >= 4000.0 && t <= 7000.0)
        xd = -4.6070e9 / (t * t * t) + 2.9678e6 / (t * t) + 0.09911e3 / t + 0.244063;
    else if (t > 7000.0 && t <= 25000.0)
        xd = -2.0064e9 / (t * t * t) + 1.9018e6 / (t * t) + 0.24748e3 / t + 0.23704;
    else
        return false;
    double const yd = -3.000 * xd * xd + 2.870 * xd - 0.275;
    // The common divisor of both factors, tested before m1 and m2 are written, so they keep their
    // old values on failure.
    double const m = 0.0241 + 0.2562 * xd - 0.7341 * yd;
    if (m == 0.0)
        return false;
    m1 = (-1.3515 - 1.7703 * xd + 5.9114 * yd) / m;
    m2 = (0.0300 - 31.4424 * xd + 30.0717 * yd) / m;
    return true;
}

Spectrum daylightFromFactors(double m1, double m2)
{
    Spectrum const &s0 = daylightComponent(0);
    Spectrum const &s1 = daylightComponent(1);
    Spectrum const &s2 = daylightComponent(2);
    // The components are added index by index, which is only right if all three share one grid.
    if (!s0.isSimilar(s1) || !s0.isSimilar(s2))
        return Spectrum();
    int const n = qMin(s0.length(), qMin(s1.length(), s2.length()));
    QVector<double> values(n);
    // The tables' own arrays, read without a call per value.
    QVector<double> const a0 = s0.data(), a1 = s1.data(), a2 = s2.data();
    // Read without a bounds check, so each table needs at least n amplitudes.
    double const *p0 = a0.constData(), *p1 = a1.constData(), *p2 = a2.constData();
    double *v = values.data();
    for (int i = 0; i < n; ++i)
        v[i] = p0[i] + m1 * p1[i] + m2 * p2[i];
    return Spectrum(s0.start(), s0.end(), s0.delta(), values);
}

} // namespace

// Takes t as the locus temperature itself, without the band factor of Spectrum::daylight().
Spectrum cieDaylight(double t)
{
    double m1 = 0.0;
    double m2 = 0.0;
    if (!daylightFactors(t, m1, m2))
        return Spectrum();
    return daylightFromFactors(m1, m2);
}

Spectrum cieTabulatedDaylight(double t)
{
    double m1 = 0.0;
    double m2 = 0.0;
    if (!daylightFactors(t, m1, m2))
        return Spectrum();
    // Rounds both factors to three decimals before they are used: -0.29634 becomes -296 / 1000 =
    // -0.296. The result can therefore differ slightly from cieDaylight() at the same t.
    return daylightFromFactors(std::round(m1 * 1000.0) / 1000.0, std::round(m2 * 1000.0) / 1000.0);
}

Spectrum Spectrum::daylight(double start, double end, double delta, double temperature)
{
    Spectrum const d = daylight(temperature);
    // A temperature off the locus gives an empty spectrum, which must not go on to the resampling.
    if (!d.isValid())
        return Spectrum();
    return Interpolation::linear(d, start, end, delta);
}

} // namespace Spectrane
