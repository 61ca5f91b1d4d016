/*
 * Holds a named set of three spectra and moves it in and out of text files, QVariant and
 * QDataStream. The path overload of fromFile opens the file and hands it to the device overload,
 * which parses line by line into three vectors and builds the spectra only once every line has
 * passed. Streaming goes through the QVariant form, so the map keys written by one operator must
 * match those read by the other.
 */
#include "colormatchingfunction.h"

#include <spectrane/spectra/spectrumprivate.h>

#include <core/userfile.h>

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

namespace Spectrane {

namespace {

// A line longer than this is not a line of a colour-matching-function file.
constexpr qint64 maximumLineLength = 4096;

} // namespace

ColorMatchingFunction::ColorMatchingFunction() = default;

ColorMatchingFunction::ColorMatchingFunction(QString const &name, Spectrum const &x,
                                             Spectrum const &y, Spectrum const &z)
    : m_name(name)
    , m_x(x)
    , m_y(y)
    , m_z(z)
{ }

ColorMatchingFunction::ColorMatchingFunction(ColorMatchingFunction const &other) = default;

ColorMatchingFunction &ColorMatchingFunction::operator=(ColorMatchingFunction const &other)
    = default;

QString ColorMatchingFunction::name() const
{
    return m_name;
}

void ColorMatchingFunction::setName(QString const &name)
{
    m_name = name;
}

Spectrum ColorMatchingFunction::X() const
{
    return m_x;
}

Spectrum ColorMatchingFunction::Y() const
{
    return m_y;
}

Spectrum ColorMatchingFunction::Z() const
{
    return m_z;
}

// All four parts must be empty: a function with a name but no spectra is neither empty nor,
// necessarily, valid.
bool ColorMatchingFunction::isEmpty() const
{
    return m_name.isEmpty() && m_x.isEmpty() && m_y.isEmpty() && m_z.isEmpty();
}

// The name plays no part, so an unnamed function can be valid.
bool ColorMatchingFunction::isValid() const
{
    return m_x.isValid() && m_y.isValid() && m_z.isValid();
}

bool ColorMatchingFunction::operator==(ColorMatchingFunction const &other) const
{
    return m_name == other.m_name && m_x == other.m_x && m_y == other.m_y && m_z == other.m_z;
}

bool ColorMatchingFunction::operator!=(ColorMatchingFunction const &other) const
{
    return !(*this == other);
}

ColorMatchingFunction ColorMatchingFunction::fromFile(QString const &path, QChar separator,
                                                      bool *ok, QString *reason)
{
    QFile file;
    // The reason is passed to the opening step alone; a malformed line later is reported through
    // ok and the empty result.
    if (!Core::UserFile::open(file, path, Spectrum::maximumFileSize(), reason)) {
        if (ok)
            *ok = false;
        return ColorMatchingFunction();
    }
    // baseName stops at the first dot, so "observer.v2.csv" gives the name "observer".
    return fromFile(&file, QFileInfo(path).baseName(), separator, ok);
}

ColorMatchingFunction ColorMatchingFunction::fromFile(QIODevice *device, QString const &name,
                                                      QChar separator, bool *ok)
{
    if (!device)
        return ColorMatchingFunction();
    // A device that is already open is read from its current position. If opening fails, the loop
    // below never runs and success stays false.
    if (!device->isOpen())
        device->open(QIODevice::ReadOnly);

    int count = 0;
    double start = 0.0;
    double step = 0.0;
    QVector<double> x, y, z;
    bool success = false;
    while (device->isOpen() && !device->atEnd()) {
        // Cleared at the start of each line and set only at its end, so every break leaves a
        // failure behind, even after many good lines. An empty device fails too, as the loop never
        // sets it.
        success = false;
        QByteArray bytes;
        if (!readBoundedLine(device, maximumLineLength, bytes))
            break;
        QString line = QString::fromLatin1(bytes);
        line.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
        // Empty parts are dropped, so a run of separators counts as one. A blank line yields no
        // parts and therefore fails the file.
        QStringList const parts
            = line.trimmed().split(separator, Qt::SkipEmptyParts, Qt::CaseSensitive);
        if (parts.size() != 4)
            break;
        double values[4];
        bool converted = true;
        for (int i = 0; i < 4 && converted; ++i) {
            // Numbers are parsed in single precision and then widened to double. The loop stops at
            // the first bad part, leaving the rest of values unset, which is why converted is
            // tested before any of them is used.
            float const v = parts.at(i).toFloat(&converted);
            // A NaN or infinite value is no figure of a colour-matching function.
            converted = converted && qIsFinite(v);
            values[i] = v;
        }
        if (!converted)
            break;
        double const w = values[0];
        // Here count is still the index of the current line. The first line fixes the start, the
        // second the step, and each later one must sit exactly count steps above the start: with
        // 380 and 385 the third must be 390, since 390 - 380 = 2 * 5.
        if (count == 0) {
            if (!(w > 0.0))
                break;
            start = w;
        } else if (count == 1) {
            if (!(w > start))
                break;
            step = w - start;
        } else if (!(w > start) || w - start != count * step) {
            break;
        }
        x.append(values[1]);
        y.append(values[2]);
        z.append(values[3]);
        ++count;
        success = true;
    }
    // Closes the device on success and failure alike, including one the caller had opened.
    device->close();
    if (ok)
        *ok = success;
    if (!success)
        return ColorMatchingFunction();
    // The last wavelength follows from the grid: 81 lines from 380 at a step of 5 end at 80 * 5 +
    // 380 = 780.
    double const end = (count - 1) * step + start;
    return ColorMatchingFunction(name, Spectrum(start, end, step, x), Spectrum(start, end, step, y),
                                 Spectrum(start, end, step, z));
}

// Each spectrum is first turned into a QVariant of its own and then nested in the map under its
// key.
void operator<<(QVariant &variant, ColorMatchingFunction const &cmf)
{
    QVariant x, y, z;
    x << cmf.X();
    y << cmf.Y();
    z << cmf.Z();
    QVariantMap map;
    map.insert(QStringLiteral("Name"), cmf.name());
    map.insert(QStringLiteral("X"), x);
    map.insert(QStringLiteral("Y"), y);
    map.insert(QStringLiteral("Z"), z);
    variant = map;
}

// Replaces all four members of cmf. A missing "Name" key gives an empty name. Needs friendship
// because the class has no setters for its spectra.
void operator>>(QVariant const &variant, ColorMatchingFunction &cmf)
{
    QVariantMap const map = variant.toMap();
    cmf.m_name = map.value(QStringLiteral("Name")).toString();
    Spectrum x, y, z;
    map.value(QStringLiteral("X")) >> x;
    map.value(QStringLiteral("Y")) >> y;
    map.value(QStringLiteral("Z")) >> z;
    cmf.m_x = x;
    cmf.m_y = y;
    cmf.m_z = z;
}

// The stream carries a whole QVariant holding the map, so the reader below must extract a QVariant
// as well.
QDataStream &operator<<(QDataStream &stream, ColorMatchingFunction const &cmf)
{
    QVariant v;
    v << cmf;
    return stream << v;
}

QDataStream &operator>>(QDataStream &stream, ColorMatchingFunction &cmf)
{
    QVariant v;
    stream >> v;
    v >> cmf;
    return stream;
}

} // namespace Spectrane
