#include "fielddataloggerbase.h"

#include <corvane/model/measurementdatafield.h>

namespace Application {

FieldDataLoggerBase::FieldDataLoggerBase() = default;

FieldDataLoggerBase::~FieldDataLoggerBase() = default;

void FieldDataLoggerBase::setSelectedDataFieldIds(QList<int> const &ids)
{
    m_selectedDataFieldIds = ids;
    m_headerPending = true;
}

QList<int> FieldDataLoggerBase::selectedDataFieldIds() const
{
    return m_selectedDataFieldIds;
}

bool FieldDataLoggerBase::isHeaderPending() const
{
    return m_headerPending;
}

void FieldDataLoggerBase::onMeasurementDataFields()
{
    DataFieldList const fields = measurementDataFields(m_selectedDataFieldIds);
    // Rows of other columns than the header names (a selected field came or
    // went with the list) begin a block of their own.
    auto const ids = [](DataFieldList const &list) {
        QList<int> result;
        for (QSharedPointer<MeasurementDataField> const &field : list)
            result << field->id();
        return result;
    };
    if (ids(fields) != ids(m_selectedFields))
        m_headerPending = true;
    m_selectedFields = fields;
}

void FieldDataLoggerBase::logMeasurement(IMeasurementPtr measurement)
{
    if (!isEnabled() || m_selectedDataFieldIds.isEmpty())
        return;
    if (m_headerPending || targetLacksHeader()) {
        if (m_headerPending)
            m_selectedFields = measurementDataFields(m_selectedDataFieldIds);
        m_headerPending = false;
        QList<QVariant> header;
        header.reserve(m_selectedFields.size());
        // Each field's header text as it is, markup included
        // (R<sub>a</sub>): readers of the log match on it.
        for (QSharedPointer<MeasurementDataField> const &field : m_selectedFields)
            header.append(field->headerText());
        logHeader(header);
        if (targetLacksHeader())
            return;
    }
    QList<QVariant> row;
    row.reserve(m_selectedFields.size());
    for (QSharedPointer<MeasurementDataField> const &field : m_selectedFields)
        row.append(field->data(measurement, false));
    log(row);
}

} // namespace Application
