/*
 * Implements the descriptive side of a measurement: name, colour, marks, description and voice
 * memo, and their saving and restoring. The setters for name, colour, voice memo and marks compare
 * first, store the new value and then call announceChange(), so listeners read the new state and
 * hear nothing when nothing changed. The rarely used texts sit in a separate block that only
 * writing creates; the readers work without it.
 */
#include "imeasurement.h"

#include "measurementchanges.h"

#include <QVariant>

namespace Application {

struct IMeasurement::Notes
{
    QString description;
    QByteArray voiceMemo;
};

IMeasurement::IMeasurement(MeasurementTypeId type)
    : m_color(Qt::red)
    , m_type(type)
{ }

// Defined here, where Notes is a complete type: the unique_ptr cannot delete the block where Notes
// is only declared.
IMeasurement::~IMeasurement() = default;

// Only for writing, as it makes the block. Readers test m_notes instead, so asking for a
// description costs no memory.
IMeasurement::Notes &IMeasurement::notes()
{
    if (!m_notes)
        m_notes = std::make_unique<Notes>();
    return *m_notes;
}

MeasurementTypeId IMeasurement::type() const
{
    return m_type;
}

bool IMeasurement::isValid() const
{
    return true;
}

QString IMeasurement::name() const
{
    if (m_numberedName)
        return QString(m_name + QString::number(m_nameNumber));
    return m_name;
}

// Compares the composed text: a measurement numbered "M" and 7 ignores setName("M7") and keeps its
// shared prefix.
void IMeasurement::setName(QString const &name)
{
    if (this->name() == name)
        return;
    m_name = name;
    m_numberedName = false;
    announceChange();
}

void IMeasurement::setNumberedName(QString const &prefix, int number)
{
    if (name() == QString(prefix + QString::number(number)))
        return;
    m_name = prefix;
    m_nameNumber = number;
    m_numberedName = true;
    announceChange();
}

QColor IMeasurement::color() const
{
    return m_color;
}

void IMeasurement::setColor(QColor const &color)
{
    if (m_color == color)
        return;
    m_color = color;
    announceChange();
}

// The bit is stored inverted, so the initial value 0x01 (Visible alone) means marked for export;
// unmarking makes it 0x03.
bool IMeasurement::markForExport() const
{
    return !(m_attributes & ExcludedFromExport);
}

void IMeasurement::setMarkForExport(bool mark)
{
    if (markForExport() == mark)
        return;
    if (mark)
        m_attributes &= static_cast<unsigned char>(~ExcludedFromExport);
    else
        m_attributes |= ExcludedFromExport;
    announceChange();
}

QByteArray IMeasurement::voiceMemo() const
{
    return m_notes ? m_notes->voiceMemo : QByteArray();
}

bool IMeasurement::hasVoiceMemo() const
{
    return m_notes && !m_notes->voiceMemo.isEmpty();
}

// A null and an empty QByteArray compare equal, so clearing a memo that was never set makes no
// block and announces nothing.
void IMeasurement::setVoiceMemo(QByteArray const &memo)
{
    if ((m_notes ? m_notes->voiceMemo : QByteArray()) == memo)
        return;
    notes().voiceMemo = memo;
    announceChange();
}

QString IMeasurement::description() const
{
    return m_notes ? m_notes->description : QString();
}

void IMeasurement::setDescription(QString const &description)
{
    // No block for the null text a measurement has until one is set: an
    // empty text that is not null stays as it was given, as files keep it.
    if (!m_notes && description.isNull())
        return;
    notes().description = description;
}

bool IMeasurement::isVisible() const
{
    return m_attributes & Visible;
}

void IMeasurement::setVisible(bool visible)
{
    if (isVisible() == visible)
        return;
    if (visible)
        m_attributes |= Visible;
    else
        m_attributes &= static_cast<unsigned char>(~Visible);
    announceChange();
}

// Call it after the new value is stored, since directly connected slots read it at once. The
// shared announcer may not exist, hence the test.
void IMeasurement::announceChange()
{
    emit changed();
    if (MeasurementChanges *changes = MeasurementChanges::instance())
        changes->announce(this);
}

void IMeasurement::setType(MeasurementTypeId type)
{
    m_type = type;
}

// Writes the composed name, not prefix and number, so a restored name is plain text.
void IMeasurement::serialize(QMap<QString, QVariant> &data, Core::ISerializationContext *) const
{
    data.insert(QStringLiteral("Name"), name());
    data.insert(QStringLiteral("Color"), m_color);
    data.insert(QStringLiteral("MeasurementTypeId"), static_cast<int>(m_type));
    data.insert(QStringLiteral("Description"), m_notes ? m_notes->description : QString());
    data.insert(QStringLiteral("VoiceMemo"), m_notes ? m_notes->voiceMemo : QByteArray());
    data.insert(QStringLiteral("Attributes"), QVariant::fromValue<uchar>(m_attributes));
}

// Assigns the fields directly instead of through the setters, so listeners get one announcement,
// at the end, with everything in place. A missing name, colour, description or memo keeps its
// present value, while type and attributes are always overwritten, with 0 when their keys are
// missing.
void IMeasurement::deserialize(QMap<QString, QVariant> const &data, Core::ISerializationContext *)
{
    auto const name = data.constFind(QStringLiteral("Name"));
    if (name != data.constEnd()) {
        m_name = name->toString();
        m_numberedName = false;
    }
    auto const color = data.constFind(QStringLiteral("Color"));
    if (color != data.constEnd())
        m_color = color->value<QColor>();
    int const type = data.value(QStringLiteral("MeasurementTypeId")).toInt();
    auto const description = data.constFind(QStringLiteral("Description"));
    if (description != data.constEnd()) {
        QString const text = description->toString();
        // A null text makes no block, but it must still overwrite the text of a block that exists.
        if (m_notes || !text.isNull())
            notes().description = text;
    }
    auto const memo = data.constFind(QStringLiteral("VoiceMemo"));
    if (memo != data.constEnd()) {
        QByteArray const voiceMemo = memo->toByteArray();
        if (m_notes || !voiceMemo.isNull())
            notes().voiceMemo = voiceMemo;
    }
    uchar const attributes = data.value(QStringLiteral("Attributes")).value<uchar>();

    m_type = static_cast<MeasurementTypeId>(type);
    m_attributes = attributes;
    announceChange();
}

} // namespace Application
