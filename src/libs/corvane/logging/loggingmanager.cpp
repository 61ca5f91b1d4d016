/*
 * Keeps data loggers by name and passes header rows, data rows and measurements on to them,
 * provided that both the manager's switch and the logger's own are on. It also holds the data
 * fields and the selected ids and hands a change to the loggers registered at that moment; the
 * selection goes only to those derived from FieldDataLoggerBase. Change and error signals of a
 * logger are relayed under every name it is registered with. The saved state nests the bytes of
 * each logger under its name.
 */
#include "loggingmanager.h"

#include "daqdatalogger.h"
#include "fielddataloggerbase.h"
#include "filedatalogger.h"
#include "idatalogger.h"
#include "tcpdatalogger.h"
#include <corvane/serialization/statemap.h>

#include <QHash>

namespace Application {
namespace Internal {

class LoggingManagerPrivate
{
public:
    bool dataLoggingEnabled = false;
    // Holds no null pointers: addDataLogger() refuses them and dataLogger() stores only a logger
    // it has made, so the loops below do not check. One logger may stand under several names.
    QHash<QString, QSharedPointer<IDataLogger>> dataLoggers;
    QList<QSharedPointer<MeasurementDataField>> measurementDataFields;
    QList<int> selectedDataFieldIds;
};

} // namespace Internal

namespace {

// These texts are the keys inside the saved bytes; with one renamed, restoreState() would no
// longer find that entry in a state saved earlier.
QString const dataLoggersKey = QStringLiteral("DataLoggers");
QString const enabledKey = QStringLiteral("DataLoggingEnabled");
QString const selectionKey = QStringLiteral("SelectedDataFieldIds");

QSharedPointer<IDataLogger> createBuiltIn(QString const &name)
{
    if (name == QLatin1String("FileDataLogger"))
        return QSharedPointer<IDataLogger>(new FileDataLogger);
    if (name == QLatin1String("TcpDataLogger"))
        return QSharedPointer<IDataLogger>(new TcpDataLogger);
    if (name == QLatin1String("DaqDataLogger"))
        return QSharedPointer<IDataLogger>(new DaqDataLogger);
    return QSharedPointer<IDataLogger>();
}

} // namespace

LoggingManager::LoggingManager(QObject *parent)
    : QObject(parent)
    , d(new Internal::LoggingManagerPrivate)
{ }

LoggingManager::~LoggingManager() = default;

// A lookup that can also create: the first call with a built-in name registers a new logger, and
// later calls return it until it is replaced or removed. An unknown name gives null and registers
// nothing.
QSharedPointer<IDataLogger> LoggingManager::dataLogger(QString const &name)
{
    auto const found = d->dataLoggers.constFind(name);
    if (found != d->dataLoggers.constEnd())
        return found.value();
    if (name.isEmpty())
        return QSharedPointer<IDataLogger>();
    QSharedPointer<IDataLogger> const logger = createBuiltIn(name);
    if (!logger)
        return logger;
    // Connected and stored before it is announced, so a slot on dataLoggerAdded() can already look
    // the name up.
    watch(logger);
    d->dataLoggers.insert(name, logger);
    emit dataLoggerAdded(name);
    return logger;
}

void LoggingManager::addDataLogger(QString const &name, QSharedPointer<IDataLogger> logger)
{
    if (name.isEmpty() || !logger)
        return;
    auto const found = d->dataLoggers.find(name);
    bool const replacing = found != d->dataLoggers.end();
    if (replacing) {
        // The copy keeps the old logger alive until it is disconnected. The map takes the new
        // logger first because release() searches it: an old entry still there would count as
        // another registration and keep the connections.
        QSharedPointer<IDataLogger> const old = found.value();
        found.value() = logger;
        release(old);
    } else {
        d->dataLoggers.insert(name, logger);
    }
    watch(logger);
    if (replacing)
        emit dataLoggerUpdated(name);
    else
        emit dataLoggerAdded(name);
}

void LoggingManager::removeDataLogger(QString const &name)
{
    auto const found = d->dataLoggers.find(name);
    if (found == d->dataLoggers.end())
        return;
    // Held here because erase() may drop the map's last reference. The erase comes first, as
    // release() leaves a logger connected while the map still has it.
    QSharedPointer<IDataLogger> const logger = found.value();
    d->dataLoggers.erase(found);
    release(logger);
    emit dataLoggerRemoved(name);
}

void LoggingManager::release(QSharedPointer<IDataLogger> const &logger)
{
    // A logger registered under another name still reports its changes.
    for (QSharedPointer<IDataLogger> const &other : qAsConst(d->dataLoggers))
        if (other == logger)
            return;
    disconnect(logger.data(), &IDataLogger::changed, this,
               QOverload<>::of(&LoggingManager::dataLoggerPropertyChanged));
    disconnect(logger.data(), &IDataLogger::errorChanged, this,
               &LoggingManager::relayDataLoggerError);
}

void LoggingManager::watch(QSharedPointer<IDataLogger> const &logger)
{
    // A unique connection matters for a logger under two names: connected twice, each relay would
    // run twice and emit for both names, giving four signals instead of two.
    connect(logger.data(), &IDataLogger::changed, this,
            QOverload<>::of(&LoggingManager::dataLoggerPropertyChanged), Qt::UniqueConnection);
    connect(logger.data(), &IDataLogger::errorChanged, this, &LoggingManager::relayDataLoggerError,
            Qt::UniqueConnection);
}

QStringList LoggingManager::namesOf(IDataLogger *logger) const
{
    QStringList names;
    for (auto it = d->dataLoggers.constBegin(); it != d->dataLoggers.constEnd(); ++it)
        if (it.value().data() == logger)
            names.append(it.key());
    return names;
}

void LoggingManager::dataLoggerPropertyChanged()
{
    // Outside the delivery of a signal sender() is null, so a direct call does nothing.
    auto *changed = qobject_cast<IDataLogger *>(sender());
    if (!changed)
        return;
    // The names are collected before the first signal goes out, so a slot may add or remove
    // loggers without disturbing this loop.
    for (QString const &name : namesOf(changed))
        emit dataLoggerPropertyChanged(name);
}

void LoggingManager::relayDataLoggerError()
{
    auto *changed = qobject_cast<IDataLogger *>(sender());
    if (!changed)
        return;
    for (QString const &name : namesOf(changed))
        emit dataLoggerErrorChanged(name);
}

bool LoggingManager::isDataLoggingEnabled() const
{
    return d->dataLoggingEnabled;
}

void LoggingManager::setDataLoggingEnabled(bool enabled)
{
    if (d->dataLoggingEnabled == enabled)
        return;
    d->dataLoggingEnabled = enabled;
    emit dataLoggingEnableChanged(enabled);
}

void LoggingManager::toggleDataLogging()
{
    d->dataLoggingEnabled = !d->dataLoggingEnabled;
    emit dataLoggingEnableChanged(d->dataLoggingEnabled);
}

bool LoggingManager::isTcpLoggingSupported() const
{
    return false;
}

bool LoggingManager::isDaqLoggingSupported() const
{
    return true;
}

void LoggingManager::setSelectedDataFieldIds(QList<int> const &ids)
{
    // The early return saves more than a signal: a field logger plans a new header even when it is
    // given the ids it already has. Order counts, so 3, 5 and 5, 3 are different selections.
    if (ids == d->selectedDataFieldIds)
        return;
    d->selectedDataFieldIds = ids;
    for (QSharedPointer<IDataLogger> const &logger : d->dataLoggers.values())
        if (auto *fieldLogger = qobject_cast<FieldDataLoggerBase *>(logger.data()))
            fieldLogger->setSelectedDataFieldIds(ids);
    emit selectedDataFieldsChanged();
}

QList<int> LoggingManager::selectedDataFieldIds() const
{
    return d->selectedDataFieldIds;
}

void LoggingManager::setMeasurementDataFields(DataFieldList const &fields)
{
    // Compared by object and position, not by content: a new object with the same id is a change,
    // a field altered in place is not.
    bool same = fields.size() == d->measurementDataFields.size();
    for (int i = 0; same && i < fields.size(); ++i)
        same = fields.at(i).data() == d->measurementDataFields.at(i).data();
    if (same)
        return;
    d->measurementDataFields = fields;
    for (QSharedPointer<IDataLogger> const &logger : d->dataLoggers.values())
        logger->setMeasurementDataFields(fields);
    emit measurementDataFieldsChanged();
}

LoggingManager::DataFieldList LoggingManager::measurementDataFields() const
{
    return d->measurementDataFields;
}

void LoggingManager::logDataHeader(QList<QVariant> const &row)
{
    if (!d->dataLoggingEnabled)
        return;
    for (QSharedPointer<IDataLogger> const &logger : d->dataLoggers.values())
        if (logger->isEnabled())
            logger->logHeader(row);
}

void LoggingManager::logData(QList<QVariant> const &row)
{
    if (!d->dataLoggingEnabled)
        return;
    for (QSharedPointer<IDataLogger> const &logger : d->dataLoggers.values())
        if (logger->isEnabled())
            logger->log(row);
}

// Unlike logData(), which hands every enabled logger the same finished row, this leaves it to each
// logger to pick its values from the measurement.
void LoggingManager::logMeasurement(IMeasurementPtr measurement)
{
    if (!d->dataLoggingEnabled)
        return;
    // values() is a separate list with its own references, so loggers may be added or removed by a
    // slot, for instance on a write error, while the loop runs.
    for (QSharedPointer<IDataLogger> const &logger : d->dataLoggers.values())
        if (logger->isEnabled())
            logger->logMeasurement(measurement);
}

QByteArray LoggingManager::saveState() const
{
    QMap<QString, QVariant> loggers;
    for (auto it = d->dataLoggers.constBegin(); it != d->dataLoggers.constEnd(); ++it)
        loggers.insert(it.key(), it.value()->saveState());
    QList<QVariant> ids;
    for (int id : qAsConst(d->selectedDataFieldIds))
        ids.append(id);
    QMap<QString, QVariant> state;
    state.insert(dataLoggersKey, loggers);
    state.insert(enabledKey, shortVariant(d->dataLoggingEnabled));
    state.insert(selectionKey, ids);
    return writeManagerStateMap(state);
}

bool LoggingManager::restoreState(QByteArray const &bytes)
{
    QMap<QString, QVariant> state;
    if (!readManagerStateMap(bytes, state))
        return false;

    // An entry missing from the state leaves the current value in force, for this flag as for the
    // selection below.
    bool enabled = d->dataLoggingEnabled;
    auto const flag = state.constFind(enabledKey);
    if (flag != state.constEnd())
        enabled = toShort(flag.value()) != 0;
    QMap<QString, QVariant> const loggers = state.value(dataLoggersKey).toMap();
    QList<int> ids = d->selectedDataFieldIds;
    auto const selection = state.constFind(selectionKey);
    if (selection != state.constEnd()) {
        ids.clear();
        for (QVariant const &value : selection.value().toList()) {
            // An id that does not convert becomes 0 instead of being dropped: 4, "x", 7 is
            // restored as 4, 0, 7.
            bool ok = false;
            int const id = value.toInt(&ok);
            ids.append(ok ? id : 0);
        }
    }

    // Goes by the loggers registered now, so a stored name without a logger creates none. A logger
    // the state does not mention gets an empty array, which FileDataLogger and DaqDataLogger
    // refuse, keeping their settings.
    for (auto it = d->dataLoggers.constBegin(); it != d->dataLoggers.constEnd(); ++it) {
        it.value()->restoreState(loggers.value(it.key()).toByteArray());
        // Given to the logger directly, since setSelectedDataFieldIds() below returns early for
        // unchanged ids; this way a restore makes a header due in any case.
        if (auto *fieldLogger = qobject_cast<FieldDataLoggerBase *>(it.value().data()))
            fieldLogger->setSelectedDataFieldIds(ids);
    }
    if (enabled != d->dataLoggingEnabled) {
        d->dataLoggingEnabled = enabled;
        emit dataLoggingEnableChanged(enabled);
    }
    // Updates the manager's own list and signals a changed selection, once the loggers have their
    // restored settings.
    setSelectedDataFieldIds(ids);
    return true;
}

void LoggingManager::serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const { }

void LoggingManager::deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) { }

// Null for every name, as addLogger() keeps nothing; a caller has to check the result before using
// it.
QSharedPointer<ILogger> LoggingManager::logger(QString const &)
{
    return QSharedPointer<ILogger>();
}

void LoggingManager::addLogger(QString const &, QSharedPointer<ILogger>) { }

void LoggingManager::info(QList<QVariant> const &) { }

void LoggingManager::trace(QList<QVariant> const &) { }

void LoggingManager::warning(QList<QVariant> const &) { }

void LoggingManager::error(QList<QVariant> const &) { }

void LoggingManager::debug(QList<QVariant> const &) { }

void LoggingManager::critical(QList<QVariant> const &) { }

void LoggingManager::fatal(QList<QVariant> const &) { }

void LoggingManager::write(QList<QVariant> const &) { }

void LoggingManager::log(LogLevel, QList<QVariant> const &) { }

} // namespace Application
