#pragma once

#include <corvane/logging/idatalogger.h>

namespace Application {

// The base of the loggers that write rows of text. It keeps the ids of the
// selected data fields and turns each measurement into a header row, when
// the selection was set since the last header, the fields it finds among
// the data fields changed, or the target lacks one (targetLacksHeader()),
// and one row of raw values, of the fields the header names. A row whose
// header could not be written is not written either.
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

protected:
    // Whether the rows now go where the last header is not (another file,
    // or a header that could not be written): they begin with one there.
    virtual bool targetLacksHeader() const { return false; }

private:
    bool m_headerPending = true;
    DataFieldList m_selectedFields;
    QList<int> m_selectedDataFieldIds;
};

} // namespace Application
