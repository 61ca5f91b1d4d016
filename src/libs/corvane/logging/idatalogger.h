#pragma once

#include <corvane/model/imeasurement.h>

#include <core/iserializable.h>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

namespace Application {

class MeasurementDataField;

// A switchable receiver of header rows, data rows and whole measurements from
// the logging manager. It keeps the text of its last error, the data fields
// it may write and its settings as state bytes. The interface's own
// operations log nothing.
class IDataLogger : public QObject, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable)

public:
    using DataFieldList = QList<QSharedPointer<MeasurementDataField>>;

    IDataLogger();
    ~IDataLogger() override;

    void setEnabled(bool enabled);
    bool isEnabled() const;
    void emitChanged();

    QString errorDescription() const;
    // A non-empty text also sets the error flag; an empty one leaves it.
    void setErrorDescription(QString const &description);
    void setError(bool error);
    bool hasError() const;
    void clearError();

    // Ignored when the list holds the same field objects in the same order.
    void setMeasurementDataFields(DataFieldList const &fields);
    DataFieldList measurementDataFields() const;
    // For each id in order, the first field with that id; ids without a field
    // are left out, an id given twice gives its field twice.
    DataFieldList measurementDataFields(QList<int> const &ids) const;
    QSharedPointer<MeasurementDataField> measurementDataField(int id) const;

public slots:
    virtual void logHeader(QList<QVariant> const &row);
    virtual void log(QList<QVariant> const &row);
    virtual void logMeasurement(Application::IMeasurementPtr measurement);

public:
    // An empty array here; loggers with settings override both.
    virtual QByteArray saveState() const;
    virtual bool restoreState(QByteArray const &state);
    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;
    // Called after the field list changed.
    virtual void onMeasurementDataFields();

signals:
    void changed();
    // The error flag or its description changed (set or cleared).
    void errorChanged();

private:
    bool m_enabled = false;
    bool m_error = false;
    QString m_errorDescription;
    DataFieldList m_measurementDataFields;
};

using IDataLoggerPtr = QSharedPointer<IDataLogger>;

} // namespace Application
