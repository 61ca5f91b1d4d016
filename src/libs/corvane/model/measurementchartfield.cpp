/*
 * Gives trend charts their quantities to plot and a list model to pick them from. The base field
 * yields no value of its own; the text variant asks a formatter function for it. A field's state
 * travels as a one-entry map inside a QVariant, written by saveState through operator<< and read
 * by restoreState through operator>>, both with the same fixed stream version. The model shares
 * ownership of its fields and brackets its changes to the list with begin and end calls, so that
 * attached views keep step.
 */
#include "measurementchartfield.h"

#include "measurement.h"

#include <corvane/serialization/variantcheck.h>

#include <QDataStream>
#include <QDateTime>

namespace Application {

namespace {

QString const measurementChartFieldAttributesKey = QStringLiteral("Attributes");
QDataStream::Version const measurementChartFieldStateStreamVersion
    = QDataStream::Qt_4_8; // version 12
unsigned char const visibleBit = 0x01;

} // namespace

MeasurementChartField::MeasurementChartField(int id, QString const &name, QString const &headerText,
                                             double factor, QString const &format, bool visible)
    : m_id(id)
    , m_name(name)
    , m_headerText(headerText)
    , m_factor(factor)
    , m_format(format)
    , m_attributes(visible ? visibleBit : 0)
{ }

MeasurementChartField::MeasurementChartField() = default;

MeasurementChartField::~MeasurementChartField() = default;

bool MeasurementChartField::hasData(QSharedPointer<IMeasurement>) const
{
    return false;
}

QVariant MeasurementChartField::data(QSharedPointer<IMeasurement>) const
{
    return QVariant();
}

// Only a Measurement has a reading to ask. Another kind, a null pointer or a measurement without a
// reading gives an invalid QVariant, which a caller can tell from a real time.
QVariant MeasurementChartField::timeStamp(QSharedPointer<IMeasurement> measurement) const
{
    auto *plain = qobject_cast<Measurement *>(measurement.data());
    if (!plain)
        return QVariant();
    Meter::IReadingPtr const reading = plain->reading();
    if (!reading)
        return QVariant();
    return QVariant(reading->timeStamp());
}

// The stream version is set before anything is written, because it decides the byte layout;
// restoreState must set the same one to read the bytes back.
QByteArray MeasurementChartField::saveState() const
{
    QVariant state;
    state << *this;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(measurementChartFieldStateStreamVersion);
    stream << state;
    return bytes;
}

bool MeasurementChartField::restoreState(QByteArray const &bytes)
{
    if (bytes.isEmpty() || !isReadableVariant(bytes))
        return false;
    QDataStream stream(bytes);
    stream.setVersion(measurementChartFieldStateStreamVersion);
    QVariant state;
    stream >> state;
    // Both the stream status and the map conversion are checked before the field is touched, so a
    // failure here leaves the visibility as it was.
    if (stream.status() != QDataStream::Ok || !state.canConvert<QVariantMap>())
        return false;
    state >> *this;
    return true;
}

bool MeasurementChartField::isVisible() const
{
    return m_attributes & visibleBit;
}

void MeasurementChartField::setVisible(bool visible)
{
    // Listeners hear of real changes only: restoring a state with the same visibility emits
    // nothing.
    if (isVisible() == visible)
        return;
    if (visible)
        m_attributes |= visibleBit;
    else
        m_attributes &= static_cast<unsigned char>(~visibleBit);
    emit visibleChanged();
}

QVariant &operator<<(QVariant &variant, MeasurementChartField const &field)
{
    QMap<QString, QVariant> map;
    map.insert(measurementChartFieldAttributesKey,
               QVariant::fromValue<signed char>(static_cast<signed char>(field.attributes())));
    variant = map;
    return variant;
}

QVariant const &operator>>(QVariant const &variant, MeasurementChartField &field)
{
    // A map without the key gives an invalid QVariant and so 0, which hides the field. The bit
    // goes in through setVisible, so a restored change reaches the listeners.
    auto const attributes
        = variant.toMap().value(measurementChartFieldAttributesKey).value<signed char>();
    field.setVisible(attributes & visibleBit);
    return variant;
}

MeasurementTextChartField::MeasurementTextChartField(ChartFieldFormatter formatter, int id,
                                                     QString const &name, QString const &headerText,
                                                     double factor, QString const &format,
                                                     bool visible)
    : MeasurementChartField(id, name, headerText, factor, format, false)
    , m_formatter(formatter)
{
    setVisible(visible);
}

QVariant MeasurementTextChartField::data(QSharedPointer<IMeasurement> measurement) const
{
    return m_formatter ? m_formatter(measurement, factor()) : QVariant();
}

MeasurementChartFieldModel::MeasurementChartFieldModel(QObject *parent)
    : QAbstractItemModel(parent)
{ }

MeasurementChartFieldModel::~MeasurementChartFieldModel() = default;

QModelIndex MeasurementChartFieldModel::index(int row, int column, QModelIndex const &parent) const
{
    // The list is flat: nothing lies below a valid parent.
    if (parent.isValid() || row < 0 || row >= m_fields.size() || column < 0 || column > 1)
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex MeasurementChartFieldModel::parent(QModelIndex const &) const
{
    return QModelIndex();
}

int MeasurementChartFieldModel::rowCount(QModelIndex const &parent) const
{
    return parent.isValid() ? 0 : m_fields.size();
}

int MeasurementChartFieldModel::columnCount(QModelIndex const &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant MeasurementChartFieldModel::data(QModelIndex const &index, int role) const
{
    if (!index.isValid() || index.row() >= m_fields.size())
        return QVariant();
    if (role < Qt::UserRole && index.column() != 0)
        return QVariant();
    // addField does not refuse a null pointer, so a row may hold one; it then shows nothing.
    MeasurementChartFieldPtr const &field = m_fields.at(index.row());
    if (!field)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return field->name();
    case Qt::ToolTipRole:
        return field->headerText().isEmpty() ? field->name() : field->headerText();
    default:
        return QVariant();
    }
}

QList<MeasurementChartFieldPtr> MeasurementChartFieldModel::fields()
{
    return m_fields;
}

QList<MeasurementChartFieldPtr> MeasurementChartFieldModel::chartFields() const
{
    return m_fields;
}

void MeasurementChartFieldModel::addField(MeasurementChartFieldPtr field)
{
    int const row = m_fields.size();
    beginInsertRows(QModelIndex(), row, row);
    m_fields.append(field);
    endInsertRows();
}

void MeasurementChartFieldModel::addFields(QList<MeasurementChartFieldPtr> fields)
{
    // An empty list must not reach beginInsertRows, whose last row would then lie before the
    // first. Two fields added to three take rows 3 to 4 (3 + 2 - 1).
    if (fields.isEmpty())
        return;
    int const first = m_fields.size();
    beginInsertRows(QModelIndex(), first, first + fields.size() - 1);
    m_fields.append(fields);
    endInsertRows();
}

void MeasurementChartFieldModel::removeField(MeasurementChartFieldPtr field)
{
    // A field added twice loses its first row only; a null or unknown field gives -1 and the list
    // stays as it is.
    int const row = rowOfField(field);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_fields.removeAt(row);
    endRemoveRows();
}

MeasurementChartFieldPtr MeasurementChartFieldModel::fieldAtRow(int row) const
{
    // For a row outside the list value() returns a null pointer, where at() would need a valid
    // row.
    return m_fields.value(row);
}

int MeasurementChartFieldModel::rowOfField(MeasurementChartFieldPtr field) const
{
    if (!field)
        return -1;
    // Fields match by address, not by id or name, so two fields with equal contents keep separate
    // rows.
    for (int row = 0; row < m_fields.size(); ++row)
        if (m_fields.at(row).data() == field.data())
            return row;
    return -1;
}

void MeasurementChartFieldModel::clear()
{
    beginResetModel();
    m_fields.clear();
    endResetModel();
}

} // namespace Application
