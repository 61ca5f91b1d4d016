#pragma once

#include <corvane/logging/ilogger.h>
#include <corvane/model/imeasurement.h>

#include <core/iserializable.h>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace Application {

class IDataLogger;
class MeasurementDataField;

namespace Internal {
class LoggingManagerPrivate;
}

// The application's register of data loggers. It holds the loggers by name,
// creates the three built-in kinds ("FileDataLogger", "TcpDataLogger",
// "DaqDataLogger") on demand, keeps the global data-logging switch, the data
// fields loggers may write and the ids the user selected, and hands every
// new measurement, header row or data row to each enabled logger. It lives
// in the main thread; measurements from the capture thread reach
// logMeasurement() through queued connections.
class LoggingManager : public QObject, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable)

public:
    using DataFieldList = QList<QSharedPointer<MeasurementDataField>>;

    explicit LoggingManager(QObject *parent = nullptr);
    ~LoggingManager() override;

    // The logger of that name, a built-in one created on first use; null for
    // an empty name or one that is neither registered nor a built-in kind.
    QSharedPointer<IDataLogger> dataLogger(QString const &name);
    void addDataLogger(QString const &name, QSharedPointer<IDataLogger> logger);
    void removeDataLogger(QString const &name);

    bool isDataLoggingEnabled() const;
    bool isTcpLoggingSupported() const;
    bool isDaqLoggingSupported() const;

    void setSelectedDataFieldIds(QList<int> const &ids);
    QList<int> selectedDataFieldIds() const;
    void setMeasurementDataFields(DataFieldList const &fields);
    DataFieldList measurementDataFields() const;

    QByteArray saveState() const;
    // False, nothing changed, for empty or damaged bytes. Loggers must be in
    // the table (dataLogger()) for their settings to come back.
    bool restoreState(QByteArray const &state);

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

    // Message loggers are an interface only.
    QSharedPointer<ILogger> logger(QString const &name);
    void addLogger(QString const &name, QSharedPointer<ILogger> logger);

public slots:
    void setDataLoggingEnabled(bool enabled);
    void toggleDataLogging();
    void logDataHeader(QList<QVariant> const &row);
    void logData(QList<QVariant> const &row);
    void logMeasurement(Application::IMeasurementPtr measurement);

    // Entries for callers to connect to; they do nothing.
    void info(QList<QVariant> const &values);
    void trace(QList<QVariant> const &values);
    void warning(QList<QVariant> const &values);
    void error(QList<QVariant> const &values);
    void debug(QList<QVariant> const &values);
    void critical(QList<QVariant> const &values);
    void fatal(QList<QVariant> const &values);
    void write(QList<QVariant> const &values);
    void log(Application::LogLevel level, QList<QVariant> const &values);

signals:
    void dataLoggingEnableChanged(bool enabled);
    void measurementDataFieldsChanged();
    void selectedDataFieldsChanged();
    void dataLoggerPropertyChanged(QString name);
    void dataLoggerUpdated(QString name);
    void dataLoggerAdded(QString name);
    void dataLoggerRemoved(QString name);
    // The logger of that name started or stopped failing, or failed anew
    // for another reason (IDataLogger::hasError(), errorDescription()).
    void dataLoggerErrorChanged(QString name);

private slots:
    void dataLoggerPropertyChanged();
    void relayDataLoggerError();

private:
    void watch(QSharedPointer<IDataLogger> const &logger);
    void release(QSharedPointer<IDataLogger> const &logger);
    QStringList namesOf(IDataLogger *logger) const;

    std::unique_ptr<Internal::LoggingManagerPrivate> d;
};

} // namespace Application
