#pragma once

#include <corvane/idatalogger.h>

namespace Application {

// The base of the loggers that write rows of text. It keeps the ids of the
// selected data fields and turns each measurement into a header row, when
// the selection was set since the last header, and one row of raw values.
class FieldDataLoggerBase : public IDataLogger
{
    Q_OBJECT

public:
    FieldDataLoggerBase();
    ~FieldDataLoggerBase() override;

    // Also for the current list: the next measurement is preceded by a header.
    void setSelectedDataFieldIds(QList<int> const &ids);
    QList<int> selectedDataFieldIds() const;
    bool isHeaderPending() const;

    void onMeasurementDataFields() override;

public slots:
    void logMeasurement(Application::IMeasurementPtr measurement) override;

private:
    bool m_headerPending = true;
    DataFieldList m_selectedFields;
    QList<int> m_selectedDataFieldIds;
};

} // namespace Application
