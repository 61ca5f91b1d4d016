/*
 * Exercises the logging manager from outside: finding loggers by name, registering and replacing
 * them, handing data on, and saving and restoring state. Signal spies watch what the manager
 * announces, while a recording logger keeps what it passes on, so its filtering can be told apart
 * from the work of a real logger. Where the written result matters, a file logger writes CSV into
 * a temporary directory and the bytes are read back. The last test emits from a second thread and
 * depends on the main event loop running afterwards.
 */
#include "loggertesting.h"
#include <corvane/testing/corvanetesting.h>

#include <corvane/logging/filedatalogger.h>
#include <corvane/logging/ilogger.h>
#include <corvane/logging/loggingmanager.h>
#include <corvane/logging/tcpdatalogger.h>

#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace Application;
using namespace LoggerTesting;

namespace {

// Counts what the manager hands over.
class RecordingLogger : public IDataLogger
{
    Q_OBJECT

public:
    // None of the three overrides looks at isEnabled(). Lists that stay empty for a disabled
    // logger therefore prove that the manager skipped it.
    void logHeader(QList<QVariant> const &row) override { headers.append(row); }
    void log(QList<QVariant> const &row) override { rows.append(row); }
    void logMeasurement(IMeasurementPtr measurement) override { measurements.append(measurement); }

    QList<QList<QVariant>> headers;
    QList<QList<QVariant>> rows;
    QList<IMeasurementPtr> measurements;
};

// Opens up the bytes from saveState() so that single keys can be checked. The stream status is not
// examined, so a failed read shows up as missing keys in the comparisons that follow.
QMap<QString, QVariant> loggingManagerStateMap(QByteArray const &bytes)
{
    QDataStream stream(bytes);
    // Set before reading, and to the same version as in loggingManagerStateBytes(), because the
    // encoding of a QVariant depends on the stream version.
    stream.setVersion(QDataStream::Qt_4_8);
    QMap<QString, QVariant> map;
    stream >> map;
    return map;
}

// The reverse of loggingManagerStateMap(). It lets state() build a state that holds a single key.
QByteArray loggingManagerStateBytes(QMap<QString, QVariant> const &map)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << map;
    return bytes;
}

// Where the field was asked for its value.
std::atomic<QThread *> valueThread { nullptr };

// Has the parameter list that the numeric field expects of its value callback. Each call
// overwrites valueThread, so only the thread of the latest call is kept.
QVariant threadRecordingValue(QSharedPointer<IMeasurement> measurement, bool, double, QString)
{
    valueThread = QThread::currentThread();
    return measurement->property("value");
}

// Stands for the workspace: announces measurements from the capture thread.
class CaptureSource : public QObject
{
    Q_OBJECT

signals:
    void measurementAdded(Application::IMeasurementPtr measurement);
};

} // namespace

class tst_LoggingManager : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this slot once before the test functions, so the registration is in place when
    // the first manager looks up a logger by name.
    void initTestCase() { CorvaneTesting::registerClasses(); }

    // The first lookup of a known name creates and announces the logger; later lookups return the
    // same object.
    void loggersByName()
    {
        LoggingManager manager;
        QSignalSpy added(&manager, &LoggingManager::dataLoggerAdded);
        QSharedPointer<IDataLogger> const file
            = manager.dataLogger(QStringLiteral("FileDataLogger"));
        QVERIFY(qobject_cast<FileDataLogger *>(file.data()));
        QCOMPARE(manager.dataLogger(QStringLiteral("FileDataLogger")), file);
        QCOMPARE(added.count(), 1);
        // The empty name, wrong case, a namespace prefix and an unknown name must all give null.
        // The count checked after the loop stays at 1, so a failed lookup announces nothing
        // either.
        for (QString const &name :
             { QString(), QStringLiteral("filedatalogger"),
               QStringLiteral("Application::FileDataLogger"), QStringLiteral("Other") })
            QVERIFY(!manager.dataLogger(name));
        QCOMPARE(added.count(), 1);
        QVERIFY(manager.dataLogger(QStringLiteral("TcpDataLogger")));
        QVERIFY(manager.dataLogger(QStringLiteral("DaqDataLogger")));
        QCOMPARE(added.count(), 3);

        // A later field list reaches the three real loggers only.
        auto const fields = QList<MeasurementDataFieldPtr> { nameField(1, QStringLiteral("A")) };
        manager.setMeasurementDataFields(fields);
        QCOMPARE(file->measurementDataFields(), fields);
        // Three entries, one for each name that was found; the four refused names left nothing in
        // the table.
        QCOMPARE(loggingManagerStateMap(manager.saveState()).value("DataLoggers").toMap().size(),
                 3);
    }

    // A logger is registered under a name, and one logger may stand under several names. The steps
    // build on each other, so the expected counts depend on their order.
    void registering()
    {
        LoggingManager manager;
        QSignalSpy added(&manager, &LoggingManager::dataLoggerAdded);
        QSignalSpy updated(&manager, &LoggingManager::dataLoggerUpdated);
        QSignalSpy removed(&manager, &LoggingManager::dataLoggerRemoved);
        // The signal is overloaded, so the variant taking a single QString has to be picked
        // explicitly. Its argument 0 is the registered name.
        QSignalSpy property(&manager,
                            QOverload<QString>::of(&LoggingManager::dataLoggerPropertyChanged));
        auto first = QSharedPointer<RecordingLogger>::create();
        auto second = QSharedPointer<RecordingLogger>::create();
        // An empty name and a null logger are both ignored without a signal.
        manager.addDataLogger(QString(), first);
        manager.addDataLogger(QStringLiteral("x"), QSharedPointer<IDataLogger>());
        QCOMPARE(added.count(), 0);

        manager.addDataLogger(QStringLiteral("x"), first);
        manager.addDataLogger(QStringLiteral("y"), first);
        first->setEnabled(true);
        // One change on the logger is reported twice, once for each name it is registered under.
        QCOMPARE(property.count(), 2);
        // Compared as sets because the order in which the two names are reported is not part of
        // the expectation.
        QCOMPARE(
            QSet<QString>({ property.at(0).at(0).toString(), property.at(1).at(0).toString() }),
            QSet<QString>({ QStringLiteral("x"), QStringLiteral("y") }));

        // Reusing a taken name replaces the logger and counts as an update. The two additions
        // remain those of x and y.
        manager.addDataLogger(QStringLiteral("x"), second);
        QCOMPARE(updated.count(), 1);
        QCOMPARE(added.count(), 2);
        property.clear();
        first->setEnabled(false);
        // The replaced logger is no longer followed under x, so its change is reported for y
        // alone.
        QCOMPARE(property.count(), 1);
        QCOMPARE(property.at(0).at(0).toString(), QStringLiteral("y"));

        manager.removeDataLogger(QStringLiteral("y"));
        // Removing a name that is already gone does nothing, hence one removed signal for two
        // calls.
        manager.removeDataLogger(QStringLiteral("y"));
        QCOMPARE(removed.count(), 1);
        property.clear();
        first->setEnabled(true);
        // With its last name removed, the logger can change without the manager reporting it.
        QCOMPARE(property.count(), 0);
        // Whoever keeps the removed logger keeps it alive.
        QVERIFY(first->isEnabled());
    }

    // Nothing passes while the switch is off; disabled loggers are skipped.
    void dispatch()
    {
        LoggingManager manager;
        auto on = QSharedPointer<RecordingLogger>::create();
        auto off = QSharedPointer<RecordingLogger>::create();
        on->setEnabled(true);
        manager.addDataLogger(QStringLiteral("on"), on);
        manager.addDataLogger(QStringLiteral("off"), off);
        auto const m = measurement(QStringLiteral("m"));
        manager.logMeasurement(m);
        manager.logData({ 1 });
        manager.logDataHeader({ QStringLiteral("h") });
        // The logger "on" is enabled itself, so only the manager's own switch, which starts off,
        // can have held these three calls back.
        QVERIFY(on->measurements.isEmpty() && on->rows.isEmpty() && on->headers.isEmpty());

        manager.setDataLoggingEnabled(true);
        manager.logMeasurement(m);
        manager.logData({ 1 });
        manager.logDataHeader({ QStringLiteral("h") });
        // Exactly one entry in each list: the calls made while the switch was off were dropped,
        // not kept for later delivery.
        QCOMPARE(on->measurements, QList<IMeasurementPtr>({ m }));
        QCOMPARE(on->rows, QList<QList<QVariant>>({ { 1 } }));
        QCOMPARE(on->headers, QList<QList<QVariant>>({ { QStringLiteral("h") } }));
        QVERIFY(off->measurements.isEmpty() && off->rows.isEmpty() && off->headers.isEmpty());
    }

    // Setting a value that is already in force must be silent, for the switch, the selection and
    // the field list alike.
    void switchAndSelection()
    {
        LoggingManager manager;
        QSignalSpy enabled(&manager, &LoggingManager::dataLoggingEnableChanged);
        QSignalSpy selection(&manager, &LoggingManager::selectedDataFieldsChanged);
        QSignalSpy fields(&manager, &LoggingManager::measurementDataFieldsChanged);
        manager.setDataLoggingEnabled(false);
        QCOMPARE(enabled.count(), 0);
        // Off to on and back to off gives two signals, and the second carries false.
        manager.toggleDataLogging();
        manager.toggleDataLogging();
        QCOMPARE(enabled.count(), 2);
        QCOMPARE(enabled.at(1).at(0).toBool(), false);

        auto file = qSharedPointerObjectCast<FileDataLogger>(
            manager.dataLogger(QStringLiteral("FileDataLogger")));
        // The logger exists already, so the new selection is passed straight on to it.
        manager.setSelectedDataFieldIds({ 1, 2 });
        QCOMPARE(file->selectedDataFieldIds(), QList<int>({ 1, 2 }));
        QCOMPARE(selection.count(), 1);
        // An equal list neither signals nor asks the logger for a header.
        manager.setMeasurementDataFields({ nameField(1, QStringLiteral("A")) });
        manager.setDataLoggingEnabled(true);
        file->setEnabled(true);
        QTemporaryDir dir;
        file->setFileName(dir.filePath(QStringLiteral("s.csv")));
        manager.logMeasurement(measurement(QStringLiteral("a")));
        manager.setSelectedDataFieldIds({ 1, 2 });
        manager.logMeasurement(measurement(QStringLiteral("b")));
        QCOMPARE(selection.count(), 1);
        // Only column A appears because no field with id 2 is in the list. Had the equal selection
        // asked for a new header, a second header line would stand between a and b.
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("s.csv"))), QByteArray("##A\na\nb\n"));

        // Handing back the manager's own list is no change, so the count stays at 1 from the
        // earlier call.
        QList<MeasurementDataFieldPtr> const list = manager.measurementDataFields();
        manager.setMeasurementDataFields(list);
        QCOMPARE(fields.count(), 1);
    }

    // Covers a full round trip, a state with a single key and truncated bytes. The target keeps
    // its values from one step to the next.
    void state()
    {
        LoggingManager fresh;
        QByteArray const empty = fresh.saveState();
        QMap<QString, QVariant> const map = loggingManagerStateMap(empty);
        QCOMPARE(map.value("DataLoggers").toMap(), QVariantMap());
        // The stored type is checked as well as the value: the switch is written as a short, not
        // as a bool.
        QCOMPARE(map.value("DataLoggingEnabled").userType(), int(QMetaType::Short));
        QCOMPARE(map.value("DataLoggingEnabled").toInt(), 0);
        QCOMPARE(map.value("SelectedDataFieldIds").toList(), QVariantList());

        LoggingManager other;
        QSignalSpy enabled(&other, &LoggingManager::dataLoggingEnableChanged);
        QSignalSpy selection(&other, &LoggingManager::selectedDataFieldsChanged);
        // Restoring default values into a new manager succeeds but changes nothing, so no signal
        // is due. An empty byte array, in contrast, is refused.
        QVERIFY(other.restoreState(empty));
        QCOMPARE(enabled.count() + selection.count(), 0);
        QVERIFY(!other.restoreState(QByteArray()));

        LoggingManager source;
        source.setDataLoggingEnabled(true);
        source.setSelectedDataFieldIds({ 4, 2 });
        auto file = qSharedPointerObjectCast<FileDataLogger>(
            source.dataLogger(QStringLiteral("FileDataLogger")));
        file->setFileName(QStringLiteral("log.csv"));
        file->setEnabled(true);
        // The source now saves entries for the file and TCP loggers, while the target below holds
        // the file and DAQ loggers. Only the file logger is in both.
        source.dataLogger(QStringLiteral("TcpDataLogger"))->setEnabled(true);
        QByteArray const bytes = source.saveState();

        // Loggers come back only into the table; a logger without an entry
        // keeps its settings and still receives the selection.
        LoggingManager target;
        auto targetFile = qSharedPointerObjectCast<FileDataLogger>(
            target.dataLogger(QStringLiteral("FileDataLogger")));
        auto targetDaq = target.dataLogger(QStringLiteral("DaqDataLogger"));
        targetDaq->setEnabled(true);
        QVERIFY(target.restoreState(bytes));
        QVERIFY(target.isDataLoggingEnabled());
        QCOMPARE(target.selectedDataFieldIds(), QList<int>({ 4, 2 }));
        QCOMPARE(targetFile->fileName(), QStringLiteral("log.csv"));
        QVERIFY(targetFile->isEnabled());
        QCOMPARE(targetFile->selectedDataFieldIds(), QList<int>({ 4, 2 }));
        // A restored file logger still has its header to write.
        QVERIFY(targetFile->isHeaderPending());
        QVERIFY(targetDaq->isEnabled());
        // Two entries, file and DAQ. A third would mean that restoring had created the TCP logger.
        QCOMPARE(loggingManagerStateMap(target.saveState()).value("DataLoggers").toMap().size(), 2);

        // Only the switch: the selection stays.
        QVERIFY(target.restoreState(loggingManagerStateBytes(
            { { QStringLiteral("DataLoggingEnabled"), QVariant::fromValue<short>(0) } })));
        QVERIFY(!target.isDataLoggingEnabled());
        QCOMPARE(target.selectedDataFieldIds(), QList<int>({ 4, 2 }));

        // Damaged bytes change nothing at all.
        for (int size : { 1, 4, bytes.size() / 2, bytes.size() - 1 })
            QVERIFY2(!target.restoreState(bytes.left(size)), qPrintable(QString::number(size)));
        // The complete bytes carry the switch as on while the target is off by now, so a state
        // applied in part would show here.
        QVERIFY(!target.isDataLoggingEnabled());
        QCOMPARE(targetFile->fileName(), QStringLiteral("log.csv"));
    }

    // Message loggers are accepted but not stored, so the lookup after addLogger() gives null. The
    // info() and log() calls only have to return.
    void messageLoggingDoesNothing()
    {
        LoggingManager manager;
        QVERIFY(manager.isDaqLoggingSupported());
        // Reported as unsupported even though dataLogger() hands out a TcpDataLogger, as
        // loggersByName() shows.
        QVERIFY(!manager.isTcpLoggingSupported());
        manager.addLogger(QStringLiteral("x"), QSharedPointer<ILogger>::create());
        QVERIFY(!manager.logger(QStringLiteral("x")));
        manager.info({ 1 });
        manager.log(ErrorLevel, { 1 });

        ILogger logger;
        QVERIFY(!logger.isEnabled());
        logger.setLogLevelsEnabled(LogLevels(InfoLevel) | WarningLevel, true);
        QVERIFY(logger.isLogLevelEnabled(InfoLevel));
        QVERIFY(!logger.isLogLevelEnabled(ErrorLevel));
        // Only the named level changes: Info and Warning were on, and clearing Info leaves Warning
        // set.
        logger.setLogLevelsEnabled(InfoLevel, false);
        QVERIFY(!logger.isLogLevelEnabled(InfoLevel));
        QVERIFY(logger.isLogLevelEnabled(WarningLevel));
    }

    // Measurements announced on a capture thread reach the manager queued:
    // every row is written in the main thread, in the order announced.
    void measurementsFromCaptureThread()
    {
        QTemporaryDir dir;
        LoggingManager manager;
        // Loggers take the fields and the selection that are set after them.
        auto file = manager.dataLogger(QStringLiteral("FileDataLogger"));
        // The value callback notes its thread, which reveals where the row was put together.
        MeasurementDataFieldPtr const value(
            new MeasurementNumericDataField(threadRecordingValue, 2, QStringLiteral("Value"),
                                            QStringLiteral("B"), QString(), true, true, true));
        manager.setMeasurementDataFields({ nameField(1, QStringLiteral("A")), value });
        manager.setSelectedDataFieldIds({ 1, 2 });
        manager.setDataLoggingEnabled(true);
        qSharedPointerObjectCast<FileDataLogger>(file)->setFileName(
            dir.filePath(QStringLiteral("thread.csv")));
        file->setEnabled(true);

        int const count = 200;
        QList<IMeasurementPtr> measurements;
        // Name and value differ by one: the first measurement is M1 with 0, the last M200 with
        // 199.
        for (int i = 0; i < count; ++i)
            measurements.append(measurement(QStringLiteral("M%1").arg(i + 1), i));
        CaptureSource source;
        // The automatic connection type compares the emitting thread with the thread the manager
        // lives in. They differ here, so each call is queued.
        connect(&source, &CaptureSource::measurementAdded, &manager,
                &LoggingManager::logMeasurement);
        valueThread = nullptr;
        // The lambda captures locals by reference, so the thread must have finished before this
        // function returns.
        QThread *capture = QThread::create([&] {
            for (IMeasurementPtr const &m : measurements)
                emit source.measurementAdded(m);
        });
        capture->start();
        // Waiting blocks the main thread without running its event loop, so the queued calls are
        // still undelivered when this returns.
        QVERIFY(capture->wait(10000));
        delete capture;

        QString const path = dir.filePath(QStringLiteral("thread.csv"));
        // The macro runs the event loop while it polls, and this is what delivers the rows. It
        // expects 201 records: the header and 200 measurements.
        QTRY_COMPARE_WITH_TIMEOUT(readCsv(fileBytes(path)).size(), count + 1, 10000);
        QCOMPARE(valueThread.load(), QThread::currentThread());
        QList<QStringList> const records = readCsv(fileBytes(path));
        QCOMPARE(records.first(), QStringList({ QStringLiteral("##A"), QStringLiteral("B") }));
        // Record 0 is the header, so measurement i is found at i + 1. For i = 0 that is M1 with
        // value 0.
        for (int i = 0; i < count; ++i)
            QCOMPARE(records.at(i + 1),
                     QStringList({ QStringLiteral("M%1").arg(i + 1), QString::number(i) }));
    }
};

// The moc include after this line is needed because classes with Q_OBJECT are defined in this
// source file and not in a header.
VISTREL_TEST(tst_LoggingManager)
#include "tst_loggingmanager.moc"
