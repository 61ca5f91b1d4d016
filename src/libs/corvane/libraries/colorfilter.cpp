/*
 * Holds one optical filter and moves it between three forms: the comma-separated text file, a
 * QVariant map and a QDataStream. Reading by path goes through the device overload, where the
 * parsed content is checked against its grid, corrected for "txt" files and only then built into a
 * filter. Writing by path also goes through the device overload, into a memory buffer first. The
 * stream operators wrap the QVariant ones, so the same map keys serve both of those forms.
 */
#include "colorfilter.h"

#include "internal/colorfilterreader.h"

#include <core/atomicfile.h>
#include <core/userfile.h>

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QVariant>

#include <charconv>
#include <cmath>

namespace Application {

namespace {

// These keys are part of the stored form: both QVariant operators use them, and after a rename the
// value under the old key is no longer found in states saved before.
QString const nameKey = QStringLiteral("Name");
QString const tagKey = QStringLiteral("Tag");
QString const noteKey = QStringLiteral("Note");
QString const thicknessKey = QStringLiteral("Thickness");
QString const reflectanceKey = QStringLiteral("ReflectanceFactor");
QString const spectrumKey = QStringLiteral("Spectrum");
QString const timeStampKey = QStringLiteral("TimeStamp");

// The surface reflection behind which "txt" files give their transmittance.
double const txtSurfaceFactor = 0.92;

// True for a value too small against 1 to divide by, such as 0 or 1e-13 (0.1 <= 1). 1e-11 gives 10
// and counts as non-zero. fromFile() asks this before it forms 1 / thickness.
bool isRelativeZero(double value)
{
    return std::fabs(value) * 1e12 <= qMin(std::fabs(1.0 + value), 1.0);
}

// A number as C's printf writes it with "%.6g", whatever the locale: Qt's
// own formatting rounds a tie up where printf keeps the even digit.
QString number(double value)
{
    // Six significant digits with sign, point and exponent stay far below 64 characters, so the
    // error code needs no test. to_chars writes no terminating zero, which is why the length is
    // taken from written.ptr. 1234567 becomes 1.23457e+06.
    char text[64];
    auto const written
        = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return QString::fromLatin1(text, int(written.ptr - text));
}

} // namespace

ColorFilter::ColorFilter() = default;

// The comparison is false for NaN as well, so a NaN thickness also becomes 1. The two setters test
// the same way and then keep their old value.
ColorFilter::ColorFilter(QString const &name, double thickness, Spectrane::Spectrum const &spectrum)
    : m_name(name)
    , m_thickness(thickness > 0.0 ? thickness : 1.0)
    , m_reflectanceFactor(1.0)
    , m_spectrum(spectrum)
{ }

ColorFilter::ColorFilter(ColorFilter const &other) = default;

ColorFilter &ColorFilter::operator=(ColorFilter const &other) = default;

ColorFilter::~ColorFilter() = default;

// Compares doubles exactly and includes tag and time stamp. A filter written with toFile() and
// read back can therefore differ, since the file keeps six digits and neither of those two fields.
bool ColorFilter::operator==(ColorFilter const &other) const
{
    return m_name == other.m_name && m_tag == other.m_tag && m_notes == other.m_notes
        && m_thickness == other.m_thickness && m_reflectanceFactor == other.m_reflectanceFactor
        && m_spectrum == other.m_spectrum && m_timeStamp == other.m_timeStamp;
}

bool ColorFilter::operator!=(ColorFilter const &other) const
{
    return !(*this == other);
}

bool ColorFilter::isEmpty() const
{
    return m_spectrum.isEmpty();
}

bool ColorFilter::isValid() const
{
    return m_spectrum.isValid();
}

// Copies through the ColorFilter copy constructor, so a derived class has to override this to keep
// its own type and fields.
ColorFilterPtr ColorFilter::clone() const
{
    return ColorFilterPtr::create(*this);
}

QDateTime ColorFilter::timeStamp() const
{
    return m_timeStamp;
}

void ColorFilter::setTimeStamp(QDateTime const &timeStamp)
{
    m_timeStamp = timeStamp;
}

QString ColorFilter::name() const
{
    return m_name;
}

void ColorFilter::setName(QString const &name)
{
    m_name = name;
}

QString ColorFilter::tag() const
{
    return m_tag;
}

void ColorFilter::setTag(QString const &tag)
{
    m_tag = tag;
}

QString ColorFilter::notes() const
{
    return m_notes;
}

void ColorFilter::setNotes(QString const &notes)
{
    m_notes = notes;
}

double ColorFilter::thickness() const
{
    return m_thickness;
}

void ColorFilter::setThickness(double thickness)
{
    if (thickness > 0.0)
        m_thickness = thickness;
}

double ColorFilter::reflectanceFactor() const
{
    return m_reflectanceFactor;
}

void ColorFilter::setReflectanceFactor(double factor)
{
    if (factor > 0.0)
        m_reflectanceFactor = factor;
}

Spectrane::Spectrum ColorFilter::spectrum() const
{
    return m_spectrum;
}

void ColorFilter::setSpectrum(Spectrane::Spectrum const &spectrum)
{
    m_spectrum = spectrum;
}

// Checks and opens the file, then leaves parsing to the device overload. *reason is handed only to
// the opening step; a file that opens but does not parse returns null without a text from here.
ColorFilterPtr ColorFilter::fromFile(QString const &path, QString *reason)
{
    QFile file;
    if (!Core::UserFile::open(file, path, Spectrane::Spectrum::maximumFileSize(), reason))
        return ColorFilterPtr();
    return fromFile(&file, path);
}

ColorFilterPtr ColorFilter::fromFile(QIODevice *device, QString const &path)
{
    if (!device)
        return ColorFilterPtr();
    // Remembered before opening, because it decides below who closes: a device that came in open
    // stays open after a failed read or an early stop, and is closed after a complete read.
    bool const opened = !device->isOpen();
    if (opened)
        device->open(QIODevice::ReadOnly);

    // For "red.v2.txt" baseName() gives "red", the default name, while suffix() gives "txt", which
    // selects the correction below.
    QFileInfo const info(path);
    Internal::ColorFilterFileContent content;
    bool stoppedEarly = false;
    bool const read = Internal::readColorFilterFile(device, info.baseName(), content, stoppedEarly);
    // A device left open by an early stop is closed when it was opened here.
    if ((read && !stoppedEarly) || opened)
        device->close();
    if (!read)
        return ColorFilterPtr();

    int const length = Spectrane::Spectrum::length(content.start, content.end, content.step);
    // The comparisons are written negated so that NaN is refused too. The count must match
    // exactly, since the values carry no wavelengths of their own and are placed by the grid
    // alone.
    if (!(content.start < content.end) || !(content.start > 0.0) || !(content.end > 0.0)
        || !(content.step > 0.0) || length < 1 || length != content.values.size())
        return ColorFilterPtr();

    QVector<double> values = content.values;
    if (info.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0) {
        // With thickness 2, a file value of 0.46 becomes 0.46 / 0.92 = 0.5 and then 0.5 to the
        // power 1/2, about 0.707, the transmittance at thickness 1. A thickness of practically 0
        // has no usable inverse, so then only the division is done.
        bool const raise = !isRelativeZero(content.thickness);
        for (double &v : values) {
            v /= txtSurfaceFactor;
            if (raise)
                v = std::pow(v, 1.0 / content.thickness);
        }
    }
    // A value that is no finite number (a power of a negative value, an
    // overflow) makes the filter useless for every computation.
    for (double v : qAsConst(values))
        if (!std::isfinite(v))
            return ColorFilterPtr();
    return ColorFilterPtr::create(
        content.name, content.thickness,
        Spectrane::Spectrum(content.start, content.end, content.step, values));
}

bool ColorFilter::toFile(ColorFilterPtr const &filter, QString const &path)
{
    // Made in memory, then put in place whole or not at all: a failed write
    // keeps the file that was there.
    QBuffer buffer;
    // The device overload closes the buffer, but a closed QBuffer still hands out its bytes
    // through data(). The target path is touched only after the text was made.
    return buffer.open(QIODevice::WriteOnly | QIODevice::Text) && toFile(filter, &buffer)
        && Core::writeFileAtomically(path, buffer.data());
}

// Writes name, grid, thickness and values; tag, notes, reflectance factor and time stamp have no
// place in the layout. The device is closed at the end even when the caller had opened it.
bool ColorFilter::toFile(ColorFilterPtr const &filter, QIODevice *device)
{
    if (!device || !filter)
        return false;
    if (!device->isOpen())
        device->open(QIODevice::WriteOnly | QIODevice::Text);
    if (!device->isOpen()) {
        device->close();
        return false;
    }
    Spectrane::Spectrum const spectrum = filter->spectrum();
    device->write(QStringLiteral("%1\n").arg(filter->name()).toLatin1());
    device->write(QStringLiteral("%1,%2,%3,%4\n")
                      .arg(number(spectrum.start()), number(spectrum.end()),
                           number(spectrum.delta()), number(filter->thickness()))
                      .toLatin1());
    QVector<double> const values = spectrum.data();
    // The smaller of the two counts keeps values.at(i) in range if the grid and the data disagree.
    int const points = qMin(spectrum.length(), values.size());
    double wavelength = spectrum.start();
    for (int i = 0; i < points; ++i) {
        device->write(
            QStringLiteral("%1,%2\n").arg(number(wavelength), number(values.at(i))).toLatin1());
        wavelength += spectrum.delta();
    }
    device->close();
    return true;
}

// Replaces whatever the variant held with a map. The spectrum is nested as a variant of its own,
// written by the spectrum's operator.
QVariant &operator<<(QVariant &variant, ColorFilter const &filter)
{
    QVariantMap map;
    map.insert(nameKey, filter.name());
    map.insert(tagKey, filter.tag());
    map.insert(noteKey, filter.notes());
    map.insert(thicknessKey, filter.thickness());
    map.insert(reflectanceKey, filter.reflectanceFactor());
    QVariant spectrum;
    spectrum << filter.spectrum();
    map.insert(spectrumKey, spectrum);
    map.insert(timeStampKey, filter.timeStamp());
    variant = map;
    return variant;
}

// Sets the fields directly as a friend, not through the setters: a missing or unreadable thickness
// or reflectance factor becomes 0, a value the setters would ignore. A variant that is no map
// reads as an empty one, so the texts become empty too.
QVariant const &operator>>(QVariant const &variant, ColorFilter &filter)
{
    QVariantMap const map = variant.toMap();
    auto number = [&map](QString const &key) {
        bool ok = false;
        double const value = map.value(key).toDouble(&ok);
        return ok ? value : 0.0;
    };
    filter.m_name = map.value(nameKey).toString();
    filter.m_tag = map.value(tagKey).toString();
    filter.m_notes = map.value(noteKey).toString();
    filter.m_thickness = number(thicknessKey);
    filter.m_reflectanceFactor = number(reflectanceKey);
    Spectrane::Spectrum spectrum;
    map.value(spectrumKey) >> spectrum;
    filter.m_spectrum = spectrum;
    filter.m_timeStamp = map.value(timeStampKey).toDateTime();
    return variant;
}

// Streams the variant form, so the bytes also depend on the version set on the stream; reader and
// writer must agree on it.
QDataStream &operator<<(QDataStream &stream, ColorFilter const &filter)
{
    QVariant variant;
    variant << filter;
    return stream << variant;
}

QDataStream &operator>>(QDataStream &stream, ColorFilter &filter)
{
    QVariant variant;
    stream >> variant;
    variant >> filter;
    return stream;
}

} // namespace Application
