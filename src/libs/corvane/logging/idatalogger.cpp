/*
 * Holds what the data loggers share: a switch, an error flag with its text, and the list of data
 * fields they may write. The setters compare first and signal only a real change, after the
 * members are set, so a slot reads the new values. The logging and state methods are empty
 * defaults, which lets a logger override just those it uses.
 */
#include "idatalogger.h"

#include <corvane/model/measurementdatafield.h>

namespace Application {

IDataLogger::IDataLogger() = default;

IDataLogger::~IDataLogger() = default;

void IDataLogger::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit changed();
}

bool IDataLogger::isEnabled() const
{
    return m_enabled;
}

void IDataLogger::emitChanged()
{
    emit changed();
}

QString IDataLogger::errorDescription() const
{
    return m_errorDescription;
}

// Flag and text change together under one signal. With the flag set and the text "disk full", an
// empty text leaves hasError() true.
void IDataLogger::setErrorDescription(QString const &description)
{
    bool const error = m_error || !description.isEmpty();
    if (description == m_errorDescription && error == m_error)
        return;
    m_errorDescription = description;
    m_error = error;
    emit errorChanged();
}

// Clearing the flag this way keeps the text; clearError() drops both.
void IDataLogger::setError(bool error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

bool IDataLogger::hasError() const
{
    return m_error;
}

void IDataLogger::clearError()
{
    if (!m_error && m_errorDescription.isEmpty())
        return;
    m_errorDescription.clear();
    m_error = false;
    emit errorChanged();
}

void IDataLogger::setMeasurementDataFields(DataFieldList const &fields)
{
    bool same = fields.size() == m_measurementDataFields.size();
    // A difference in size ends the loop before its first step, so at() is not called past the end
    // of the shorter list.
    for (int i = 0; same && i < fields.size(); ++i)
        same = fields.at(i).data() == m_measurementDataFields.at(i).data();
    if (same)
        return;
    // Stored before the hook runs, because overrides such as FieldDataLoggerBase's look their
    // fields up in the new list.
    m_measurementDataFields = fields;
    onMeasurementDataFields();
}

IDataLogger::DataFieldList IDataLogger::measurementDataFields() const
{
    return m_measurementDataFields;
}

IDataLogger::DataFieldList IDataLogger::measurementDataFields(QList<int> const &ids) const
{
    DataFieldList fields;
    for (int id : ids)
        if (QSharedPointer<MeasurementDataField> const field = measurementDataField(id))
            fields.append(field);
    return fields;
}

// Null entries in the list are skipped, and an id without a field gives a null pointer that
// callers have to check.
QSharedPointer<MeasurementDataField> IDataLogger::measurementDataField(int id) const
{
    for (QSharedPointer<MeasurementDataField> const &field : m_measurementDataFields)
        if (field && field->id() == id)
            return field;
    return QSharedPointer<MeasurementDataField>();
}

void IDataLogger::logHeader(QList<QVariant> const &) { }

void IDataLogger::log(QList<QVariant> const &) { }

void IDataLogger::logMeasurement(IMeasurementPtr) { }

QByteArray IDataLogger::saveState() const
{
    return QByteArray();
}

bool IDataLogger::restoreState(QByteArray const &)
{
    return false;
}

void IDataLogger::serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const { }

void IDataLogger::deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) { }

void IDataLogger::onMeasurementDataFields() { }

} // namespace Application
