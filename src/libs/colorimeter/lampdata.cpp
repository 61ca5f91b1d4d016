/*
 * Keeps a reference lamp's data as a value type and converts it to and from a keyed map. Each lamp
 * owns a spectrum of its own on the heap, so copying, assigning and cloning duplicate the
 * spectrum's contents. The stream operators wrap the variant operators, so both forms share one
 * layout and a new field has to be added to the variant pair only.
 */
#include "lampdata.h"

#include <spectrane/spectra/spectrum.h>

#include <QDataStream>
#include <QVariant>

namespace Colorimeter {

LampData::LampData()
    : m_type(Spectrane::RadiometricTypeUnspecified)
    , m_spectrum(new Spectrane::Spectrum)
{ }

LampData::LampData(QString const &name, Spectrane::RadiometricType type,
                   Spectrane::Spectrum const &spectrum)
    : m_name(name)
    , m_type(type)
    , m_spectrum(new Spectrane::Spectrum(spectrum))
{ }

LampData::LampData(LampData const &other)
    : m_name(other.m_name)
    , m_notes(other.m_notes)
    , m_type(other.m_type)
    , m_spectrum(new Spectrane::Spectrum(*other.m_spectrum))
    , m_calibrationDue(other.m_calibrationDue)
{ }

// Writes into the spectrum already allocated, so m_spectrum keeps its address for the lamp's whole
// life.
LampData &LampData::operator=(LampData const &other)
{
    if (this != &other) {
        m_name = other.m_name;
        m_notes = other.m_notes;
        m_type = other.m_type;
        *m_spectrum = *other.m_spectrum;
        m_calibrationDue = other.m_calibrationDue;
    }
    return *this;
}

LampData::~LampData()
{
    delete m_spectrum;
}

// A single field that differs from its default is enough to make the lamp count as filled, even
// just a note.
bool LampData::isEmpty() const
{
    return m_name.isEmpty() && m_notes.isEmpty() && m_type == Spectrane::RadiometricTypeUnspecified
        && m_calibrationDue.isNull() && m_spectrum->isEmpty();
}

// Builds a plain LampData through the copy constructor; a derived class must override this for its
// clones to keep their type.
QSharedPointer<LampData> LampData::clone() const
{
    return QSharedPointer<LampData>::create(*this);
}

QDateTime LampData::calibrationDue() const
{
    return m_calibrationDue;
}

void LampData::setCalibrationDue(QDateTime const &due)
{
    // The null states are compared as well, so that going from no date to a date, or back, is
    // stored even where comparing the dates alone shows no difference.
    if (m_calibrationDue != due || m_calibrationDue.isNull() != due.isNull())
        m_calibrationDue = due;
}

bool LampData::hasCalibrationExpired() const
{
    // Compares with the clock on each call, so the answer can change although the lamp does not.
    return m_calibrationDue < QDateTime::currentDateTime();
}

QString LampData::name() const
{
    return m_name;
}

void LampData::setName(QString const &name)
{
    if (m_name != name)
        m_name = name;
}

QString LampData::notes() const
{
    return m_notes;
}

void LampData::setNotes(QString const &notes)
{
    if (m_notes != notes)
        m_notes = notes;
}

Spectrane::RadiometricType LampData::type() const
{
    return m_type;
}

Spectrane::Spectrum LampData::spectrum() const
{
    return *m_spectrum;
}

void LampData::setSpectrum(Spectrane::Spectrum const &spectrum, Spectrane::RadiometricType type)
{
    if (*m_spectrum != spectrum)
        *m_spectrum = spectrum;
    if (m_type != type)
        m_type = type;
}

bool LampData::operator==(LampData const &other) const
{
    return m_name == other.m_name && m_notes == other.m_notes && m_type == other.m_type
        && *m_spectrum == *other.m_spectrum && m_calibrationDue == other.m_calibrationDue
        && m_calibrationDue.isNull() == other.m_calibrationDue.isNull();
}

bool LampData::operator!=(LampData const &other) const
{
    return !(*this == other);
}

static Spectrane::RadiometricType radiometricTypeFrom(QVariant const &value)
{
    // An unregistered name gives UnknownType. That case is excluded first, because an invalid
    // variant has the same type id and its data must not be read as the enumeration.
    int const typeId = QMetaType::type("Spectrane::RadiometricType");
    if (typeId != QMetaType::UnknownType && value.userType() == typeId)
        return *static_cast<Spectrane::RadiometricType const *>(value.constData());
    // Plain numbers take this way: a stored qint16 of 3 gives 3, while the text "abc" leaves ok
    // false and gives 0.
    bool ok = false;
    int const number = value.toInt(&ok);
    return static_cast<Spectrane::RadiometricType>(ok ? number : 0);
}

QVariant &operator<<(QVariant &variant, LampData const &lamp)
{
    QVariantMap map;
    map.insert(QStringLiteral("Name"), lamp.name());
    // Stored as a plain number, so that reading it back does not depend on the enumeration being
    // registered as a meta type.
    map.insert(QStringLiteral("Type"),
               QVariant::fromValue<qint16>(static_cast<qint16>(lamp.type())));
    QVariant spectrum;
    spectrum << lamp.spectrum();
    map.insert(QStringLiteral("Spectrum"), spectrum);
    map.insert(QStringLiteral("Notes"), lamp.notes());
    map.insert(QStringLiteral("DueDate"), lamp.calibrationDue());
    variant = map;
    return variant;
}

QVariant const &operator>>(QVariant const &variant, LampData &lamp)
{
    QVariantMap const map = variant.toMap();
    // Filled from scratch and assigned at the end, so a key the map lacks resets that field to its
    // default instead of leaving the lamp's earlier value in place.
    LampData read;
    read.setName(map.value(QStringLiteral("Name")).toString());
    read.setNotes(map.value(QStringLiteral("Notes")).toString());
    Spectrane::Spectrum spectrum;
    if (map.contains(QStringLiteral("Spectrum")))
        map.value(QStringLiteral("Spectrum")) >> spectrum;
    // A missing type keeps the "none" default; a value that is no number reads as 0.
    Spectrane::RadiometricType type = Spectrane::RadiometricTypeUnspecified;
    if (map.contains(QStringLiteral("Type")))
        type = radiometricTypeFrom(map.value(QStringLiteral("Type")));
    read.setSpectrum(spectrum, type);
    read.setCalibrationDue(map.value(QStringLiteral("DueDate")).toDateTime());
    lamp = read;
    return variant;
}

QDataStream &operator<<(QDataStream &stream, LampData const &lamp)
{
    QVariant variant;
    variant << lamp;
    return stream << variant;
}

QDataStream &operator>>(QDataStream &stream, LampData &lamp)
{
    QVariant variant;
    stream >> variant;
    variant >> lamp;
    return stream;
}

} // namespace Colorimeter
