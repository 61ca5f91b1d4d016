/*
 * Drives the file, TCP and DAQ loggers, directly or through a LoggingManager, and judges them by
 * what comes out: the bytes of files in a temporary folder, the calls a recording device received,
 * the connections a local server saw. A typical test gives the fields, the switches and the
 * selection first and then logs measurements, because these settings decide whether a header or
 * row is written. The fields in m_fields are shared and stay as initTestCase() made them, while
 * each test that writes a file uses names of its own, so the tests do not depend on each other's
 * output.
 */
#include "loggertesting.h"
#include <corvane/testing/corvanetesting.h>

#include <corvane/logging/daqdatalogger.h>
#include <corvane/logging/filedatalogger.h>
#include <corvane/logging/loggingmanager.h>
#include <corvane/logging/tcpdatalogger.h>

#include <daq/daqunits.h>

#include <testsupport/filesizelimit.h>
#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Application;
using namespace LoggerTesting;

namespace {

// Decodes saved state without the loggers' own reading code. The stream version has to be the one
// the loggers write with, since it fixes the byte layout of the map and its variants.
QMap<QString, QVariant> stateMap(QByteArray const &bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_8);
    QMap<QString, QVariant> map;
    stream >> map;
    return map;
}

// The counterpart of stateMap(), with the same stream version, for handing a logger a state that
// saveState() would not produce.
QByteArray stateBytes(QMap<QString, QVariant> const &map)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << map;
    return bytes;
}

// Levels are the span of the measured value and units the span of the output. With levels 0 to 100
// and units 0 to 10, a value of 50 becomes 5.
Daq::DaqUnits unitsOf(int range, double lowerLevel, double upperLevel, double lowerUnits,
                      double upperUnits)
{
    Daq::DaqUnits units;
    units.setRangeId(range);
    units.setLowerLevel(lowerLevel);
    units.setUpperLevel(upperLevel);
    units.setLowerUnits(lowerUnits);
    units.setUpperUnits(upperUnits);
    return units;
}

} // namespace

class tst_DataLoggers : public QObject
{
    Q_OBJECT

private:
    // The folder and the files in it are deleted together with the test object.
    QTemporaryDir m_dir;
    // Id 1 is a text field titled A that gives the name, id 2 a numeric field titled B that gives
    // the value. Expected file contents below rest on these ids and titles.
    QList<MeasurementDataFieldPtr> m_fields;

    QString path(QString const &name) const { return m_dir.filePath(name); }

    // A manager with logging on and an enabled file logger writing `file`.
    QSharedPointer<FileDataLogger> fileLogger(LoggingManager &manager, QString const &file)
    {
        // A new logger gets the manager's fields with their next change.
        auto logger = qSharedPointerObjectCast<FileDataLogger>(
            manager.dataLogger(QStringLiteral("FileDataLogger")));
        manager.setMeasurementDataFields(m_fields);
        manager.setDataLoggingEnabled(true);
        logger->setFileName(path(file));
        logger->setEnabled(true);
        return logger;
    }

private slots:
    void initTestCase()
    {
        CorvaneTesting::registerClasses();
        QVERIFY(m_dir.isValid());
        m_fields = { nameField(1, QStringLiteral("A")), valueField(2, QStringLiteral("B")) };
    }

    // The file holds a header before the first row and again after the
    // logger's own selection was given anew; a selection that matches no
    // field writes only the marker.
    void fileLogLines()
    {
        LoggingManager manager;
        QSharedPointer<FileDataLogger> logger = fileLogger(manager, QStringLiteral("log.csv"));
        // Nothing is written yet. The first measurement brings the header line ##A,B and then its
        // row, the second just a row.
        manager.setSelectedDataFieldIds({ 1, 2 });
        auto const m = measurement(QStringLiteral("x"), 2.5);
        manager.logMeasurement(m);
        manager.logMeasurement(m);
        QCOMPARE(fileBytes(path("log.csv")), QByteArray("##A,B\nx,2.5\nx,2.5\n"));

        // The ids are the same as before, yet giving them to the logger itself makes the header
        // due again, so the next row starts a second block.
        logger->setSelectedDataFieldIds({ 1, 2 });
        manager.logMeasurement(m);
        QCOMPARE(fileBytes(path("log.csv")), QByteArray("##A,B\nx,2.5\nx,2.5\n##A,B\nx,2.5\n"));
        // The manager's equal selection does not start a new block.
        manager.setSelectedDataFieldIds({ 1, 2 });
        manager.logMeasurement(m);
        // Two headers and four rows make six records; a third header would make seven.
        QCOMPARE(readCsv(fileBytes(path("log.csv"))).size(), 6);

        // Ids 7 and 8 are not among the fields, so no column is left. The first measurement writes
        // the bare ## marker and the second adds nothing, not even an empty line.
        LoggingManager other;
        fileLogger(other, QStringLiteral("none.csv"));
        other.setSelectedDataFieldIds({ 7, 8 });
        other.logMeasurement(m);
        other.logMeasurement(m);
        QCOMPARE(fileBytes(path("none.csv")), QByteArray("##\n"));
    }

    // Column titles that the views show with markup (a subscript, an
    // entity) go into the data file's header as the fields' header texts,
    // markup and all: readers of the log match on them.
    void headerIsTheFieldsHeaderText()
    {
        LoggingManager manager;
        auto logger = qSharedPointerObjectCast<FileDataLogger>(
            manager.dataLogger(QStringLiteral("FileDataLogger")));
        // Fields 2 and 3 read the same value property, so the row carries 2.5 twice and the header
        // texts are all that differs.
        manager.setMeasurementDataFields({ nameField(1, QStringLiteral("A")),
                                           valueField(2, QStringLiteral("CRI R<sub>a</sub>")),
                                           valueField(3, QStringLiteral("x &amp; y")) });
        manager.setDataLoggingEnabled(true);
        logger->setFileName(path("plain.csv"));
        logger->setEnabled(true);
        manager.setSelectedDataFieldIds({ 1, 2, 3 });
        manager.logMeasurement(measurement(QStringLiteral("x"), 2.5));
        QCOMPARE(fileBytes(path("plain.csv")),
                 QByteArray("##A,CRI R<sub>a</sub>,x &amp; y\nx,2.5,2.5\n"));
    }

    void quoting_data()
    {
        // The column "line" is the whole expected data row without its line feed: the text as the
        // logger should write it, the delimiter, and the value 1.
        QTest::addColumn<QString>("text");
        QTest::addColumn<char>("delimiter");
        QTest::addColumn<QByteArray>("line");

        QTest::newRow("plain") << QStringLiteral("x y") << ',' << QByteArray("x y,1");
        // Both rules meet here: the comma forces quotes around the field and the inner quote is
        // doubled, so x,"y is written as "x,""y".
        QTest::newRow("comma and quote")
            << QStringLiteral("x,\"y") << ',' << QByteArray("\"x,\"\"y\",1");
        // A quote forces quoting by itself, without a delimiter in the text.
        QTest::newRow("quote only")
            << QStringLiteral("say \"hi\"") << ',' << QByteArray("\"say \"\"hi\"\"\",1");
        QTest::newRow("line feed") << QStringLiteral("a\nb") << ',' << QByteArray("\"a\nb\",1");
        QTest::newRow("carriage return")
            << QStringLiteral("a\rb") << ',' << QByteArray("\"a\rb\",1");
        // What needs quotes depends on the delimiter in use. Under a tab the comma is ordinary
        // text and stays bare, while the next row's tab has to be quoted.
        QTest::newRow("comma under tab") << QStringLiteral("a,b") << '\t' << QByteArray("a,b\t1");
        QTest::newRow("tab under tab")
            << QStringLiteral("a\tb") << '\t' << QByteArray("\"a\tb\"\t1");
    }

    // A text that holds the delimiter, a quote or a line break adds no
    // column or line: an RFC 4180 reader gets it back whole.
    void quoting()
    {
        QFETCH(QString, text);
        QFETCH(char, delimiter);
        QFETCH(QByteArray, line);
        // The data tag gives every row a file of its own. The logger appends, so a shared file
        // would still hold the lines of the rows before.
        QString const file = QStringLiteral("quoted-%1.csv").arg(QTest::currentDataTag());
        LoggingManager manager;
        QSharedPointer<FileDataLogger> logger = fileLogger(manager, file);
        // Set before the first measurement, so that the header line is joined with this delimiter
        // as well.
        logger->setDelimiter(QLatin1Char(delimiter));
        manager.setSelectedDataFieldIds({ 1, 2 });
        manager.logMeasurement(measurement(text, 1));

        QByteArray const header = QByteArray("##A") + delimiter + "B\n";
        QByteArray const expected = header + line + '\n';
        QCOMPARE(fileBytes(path(file)), expected);
        // The byte comparison pins the exact form; this second check shows that an independent
        // reader gets two records and the original text, even when the text contains a line feed.
        QList<QStringList> const records = readCsv(fileBytes(path(file)), QLatin1Char(delimiter));
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(1), QStringList({ text, QStringLiteral("1") }));
    }

    void fieldLoggerRows()
    {
        // Used without a manager, the logger depends on its own switch, fields and selection
        // alone; the manager's global switch plays no part.
        FileDataLogger logger;
        logger.setFileName(path("rows.csv"));
        logger.setMeasurementDataFields(m_fields);
        auto const m = measurement(QStringLiteral("n"), 3);

        // Disabled, then without selection: nothing, and the header waits.
        logger.setSelectedDataFieldIds({ 2 });
        logger.logMeasurement(m);
        QVERIFY(!QFile::exists(path("rows.csv")));
        logger.setEnabled(true);
        logger.setSelectedDataFieldIds({});
        logger.logMeasurement(m);
        QVERIFY(!QFile::exists(path("rows.csv")));
        // Neither the disabled call nor the one without selection may use up the header, or the
        // first row written later would stand without one.
        QVERIFY(logger.isHeaderPending());

        // Columns follow the order of the selection and not that of the fields: ids 2, 1 give the
        // header ##B,A and the row 3,n.
        logger.setSelectedDataFieldIds({ 2, 1 });
        logger.logMeasurement(m);
        // New field objects with the same ids are used without a header.
        logger.setMeasurementDataFields(
            { valueField(2, QStringLiteral("B2")), nameField(1, QStringLiteral("A2")) });
        // The row 4,o comes under the old titles B and A, because replaced field objects with the
        // same ids leave the columns unchanged.
        logger.logMeasurement(measurement(QStringLiteral("o"), 4));
        // Another file begins with the header of the fields whose values
        // it gets, before its first line.
        logger.setFileName(path("rows2.csv"));
        // The new file's header shows the current titles B2 and A2, which proves that the replaced
        // fields are in use.
        logger.logMeasurement(m);
        logger.logMeasurement(m);
        QCOMPARE(fileBytes(path("rows.csv")), QByteArray("##B,A\n3,n\n4,o\n"));
        QCOMPARE(fileBytes(path("rows2.csv")), QByteArray("##B2,A2\n3,n\n3,n\n"));

        // A lookup by ids skips unknown ones and keeps repeats: of 2, 9, 2 the 9 drops out and
        // field 2 comes back twice. The lookup of a single unknown id returns null.
        QCOMPARE(logger.measurementDataFields({ 2, 9, 2 }).size(), 2);
        QCOMPARE(logger.measurementDataFields({ 2, 9, 2 }).at(1)->headerText(),
                 QStringLiteral("B2"));
        QVERIFY(!logger.measurementDataField(9));
    }

    // Every row has the columns of the header above it: when a selected
    // field leaves the data fields or comes back, the rows that follow begin
    // a block with their own header, and no row carries a column its header
    // does not name.
    void rowsHaveTheColumnsOfTheirHeader()
    {
        FileDataLogger logger;
        logger.setEnabled(true);
        logger.setFileName(path("columns.csv"));
        logger.setMeasurementDataFields(m_fields);
        logger.setSelectedDataFieldIds({ 1, 2 });
        auto const m = measurement(QStringLiteral("p"), 5);
        logger.logMeasurement(m);
        // The selection still names ids 1 and 2, but just field 1 can be resolved now. The next
        // row therefore starts a block headed ##A, and the row after it shares that header.
        logger.setMeasurementDataFields({ m_fields.first() });
        logger.logMeasurement(m);
        logger.logMeasurement(m);
        // With field 2 back the columns grow again, so a third block begins although nobody set
        // the selection anew.
        logger.setMeasurementDataFields(m_fields);
        logger.logMeasurement(m);
        QCOMPARE(fileBytes(path("columns.csv")), QByteArray("##A,B\np,5\n##A\np\np\n##A,B\np,5\n"));
    }

    // A file that cannot be opened keeps its error until a line is written;
    // the file the log is then pointed at begins with the header that could
    // not be written, and no line goes where no header went.
    void errorsClearOnSuccess()
    {
        FileDataLogger logger;
        QSignalSpy changed(&logger, &IDataLogger::changed);
        logger.setEnabled(true);
        // Switching on a logger that is already on is no change, so the spy counts one signal for
        // the two calls.
        logger.setEnabled(true);
        QCOMPARE(changed.count(), 1);
        logger.setMeasurementDataFields(m_fields);
        logger.setSelectedDataFieldIds({ 1 });
        // The parent folders do not exist, so opening fails. The check further down that "missing"
        // is still absent shows that the logger does not create folders for its file.
        logger.setFileName(path("missing/folder/log.csv"));
        logger.logMeasurement(measurement(QStringLiteral("a")));
        QVERIFY(logger.hasError());
        QVERIFY(!logger.errorDescription().isEmpty());
        // A second failure must not clear the error, nor may it count the header as written.
        logger.logMeasurement(measurement(QStringLiteral("b")));
        QVERIFY(logger.hasError());

        QVERIFY(!QFile::exists(path("missing")));

        logger.setFileName(path("recovered.csv"));
        logger.logMeasurement(measurement(QStringLiteral("c")));
        logger.logMeasurement(measurement(QStringLiteral("d")));
        QVERIFY(!logger.hasError());
        QVERIFY(logger.errorDescription().isEmpty());
        // Rows a and b are lost, not kept for later: the new file begins with the header and holds
        // just the rows logged after the file name changed.
        QCOMPARE(fileBytes(path("recovered.csv")), QByteArray("##A\nc\nd\n"));

        // An empty description does not end the error state. The flag stays set until clearError()
        // is called here, or until a line is written as above.
        logger.setErrorDescription(QStringLiteral("boom"));
        logger.setErrorDescription(QString());
        QVERIFY(logger.hasError());
        logger.clearError();
        QVERIFY(!logger.hasError());
    }

    // A full disk (the file-size limit stands for it) fails the rows that
    // do not fit: the logger says so, with a new report only when the
    // reason changes, not for every row; it leaves no half row and writes
    // again as soon as it can.
    void fullDiskIsReportedAndRowsAreTriedAgain()
    {
        LoggingManager manager;
        QSharedPointer<FileDataLogger> logger = fileLogger(manager, QStringLiteral("full.csv"));
        manager.setSelectedDataFieldIds({ 1, 2 });
        QStringList reports;
        // The description is read inside the signal handler, so it has to be up to date by the
        // time the manager relays the change.
        connect(&manager, &LoggingManager::dataLoggerErrorChanged, this, [&](QString const &name) {
            QCOMPARE(name, QStringLiteral("FileDataLogger"));
            reports << logger->errorDescription();
        });
        // A row takes 200 letters plus a comma, the digit 1 and a line feed, 203 bytes. After the
        // 6-byte header, 20 such rows reach 4066 bytes and the next would pass the limit of 4096.
        auto const row = measurement(QString(200, QLatin1Char('n')), 1.0);
        int failed = 0;
        {
            // The limit holds for this block alone. Everything after the closing brace relies on
            // files being able to grow again.
            Testing::FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            for (int i = 0; i < 40; ++i) {
                manager.logMeasurement(row);
                failed += logger->hasError() ? 1 : 0;
            }
            QVERIFY(logger->hasError());
            QVERIFY2(logger->errorDescription().contains(QStringLiteral("full.csv")),
                     qPrintable(logger->errorDescription()));
        }
        // By the sizes above about 20 of the 40 rows fail; asking for 15 leaves some room.
        QVERIFY(failed >= 15);
        // One report for the first failure and at most one more if the reason changes. The loop
        // after it makes sure that two neighbouring reports differ, so a repeated reason is
        // caught.
        QVERIFY(!reports.isEmpty() && reports.size() <= 2);
        for (int i = 1; i < reports.size(); ++i)
            QVERIFY(reports.at(i) != reports.at(i - 1));
        QByteArray const kept = fileBytes(path("full.csv"));
        QVERIFY(kept.size() <= 4096);
        // Each complete row ends in a line feed, so a file that ends otherwise would hold part of
        // a failed row.
        QVERIFY(kept.endsWith('\n'));
        QList<QStringList> const rows = readCsv(kept);
        // Record 0 is the header; from there on every record has to be a whole row.
        for (int i = 1; i < rows.size(); ++i)
            QCOMPARE(rows.at(i), (QStringList { QString(200, QLatin1Char('n')), "1" }));

        int const before = reports.size();
        manager.logMeasurement(row);
        QVERIFY(!logger->hasError());
        // Recovery is reported once too, with an empty description.
        QCOMPARE(reports.size(), before + 1);
        QVERIFY(reports.last().isEmpty());
        // Exactly one record is added: the failed rows are not written afterwards, and no second
        // header appears.
        QCOMPARE(readCsv(fileBytes(path("full.csv"))).size(), rows.size() + 1);
    }

    void fileLoggerState()
    {
        FileDataLogger logger;
        logger.setFileName(QStringLiteral("a.csv"));
        logger.setEnabled(true);
        // Changed from the default on purpose: the delimiter is not part of the saved state, so
        // the restored logger below still has the comma.
        logger.setDelimiter(QLatin1Char(';'));
        QByteArray const bytes = logger.saveState();
        QMap<QString, QVariant> const map = stateMap(bytes);
        QCOMPARE(map.keys(),
                 QStringList({ QStringLiteral("FileName"), QStringLiteral("IsEnabled") }));
        // The switch is stored as a short and not as a bool, a type that readers of saved states
        // may depend on.
        QCOMPARE(map.value("IsEnabled").userType(), int(QMetaType::Short));

        FileDataLogger restored;
        QSignalSpy changed(&restored, &IDataLogger::changed);
        QVERIFY(restored.restoreState(bytes));
        QCOMPARE(restored.fileName(), QStringLiteral("a.csv"));
        QVERIFY(restored.isEnabled());
        QCOMPARE(restored.delimiter().toLatin1(), ',');
        // One signal for the file name and one for the switch; the delimiter adds none.
        QCOMPARE(changed.count(), 2);

        // Damaged bytes change nothing.
        restored.setFileName(QStringLiteral("b.csv"));
        QVERIFY(!restored.restoreState(QByteArray()));
        // Cutting three bytes damages the last entry while the first is still readable. That b.csv
        // stays in place shows that no entry is applied before the whole map has been read.
        QVERIFY(!restored.restoreState(bytes.left(bytes.size() - 3)));
        // Four 0xff bytes stand where the map's entry count belongs, so they announce far more
        // entries than follow.
        QVERIFY(!restored.restoreState(QByteArray("\xff\xff\xff\xff", 4)));
        QCOMPARE(restored.fileName(), QStringLiteral("b.csv"));
        QVERIFY(restored.isEnabled());

        // Missing keys keep the current values.
        QVERIFY(
            restored.restoreState(stateBytes({ { QStringLiteral("IsEnabled"), QVariant("no") } })));
        // The text "no" does not make the restore fail; it counts as off.
        QVERIFY(!restored.isEnabled());
        QCOMPARE(restored.fileName(), QStringLiteral("b.csv"));
    }

    // The TCP logger keeps its server but connects nowhere: a real server
    // sees only the connection the test itself makes afterwards.
    void tcpLoggerSendsNothing()
    {
        QTcpServer server;
        // Port 0 lets the system choose a free port, which serverPort() then returns.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        LoggingManager manager;
        manager.setMeasurementDataFields(m_fields);
        manager.setDataLoggingEnabled(true);
        QVERIFY(!manager.isTcpLoggingSupported());
        auto logger = qSharedPointerObjectCast<TcpDataLogger>(
            manager.dataLogger(QStringLiteral("TcpDataLogger")));
        QVERIFY(logger);
        QSignalSpy changed(logger.data(), &IDataLogger::changed);
        logger->setServer(server.serverPort(), QHostAddress::LocalHost);
        // Repeating the same address and port is no change, so the count stays at one.
        logger->setServer(server.serverPort(), QHostAddress::LocalHost);
        QCOMPARE(changed.count(), 1);
        logger->setServerAddress(QHostAddress(QStringLiteral("127.0.0.2")));
        QCOMPARE(logger->serverAddress(), QHostAddress(QStringLiteral("127.0.0.2")));
        logger->setServerAddress(QHostAddress::LocalHost);
        // Two real changes of the address, there and back, add one signal each to the first.
        QCOMPARE(changed.count(), 3);
        logger->setEnabled(true);
        manager.setSelectedDataFieldIds({ 1, 2 });
        for (int i = 0; i < 5; ++i)
            manager.logMeasurement(measurement(QStringLiteral("m%1").arg(i), i));
        // Rows sent directly through the manager take another way than measurements, so they are
        // tried as well.
        manager.logDataHeader({ QStringLiteral("h") });
        manager.logData({ QStringLiteral("d") });

        // The probe connects last. Had the logger connected before, its connection would come
        // first in the server's queue; the port comparison shows that the first one belongs to the
        // probe, and the check after it that no other is waiting.
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(probe.waitForConnected(5000));
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 5000);
        QTcpSocket *first = server.nextPendingConnection();
        QCOMPARE(first->peerPort(), probe.localPort());
        QVERIFY(!server.hasPendingConnections());

        QMap<QString, QVariant> const state = stateMap(logger->saveState());
        QCOMPARE(state.keys(), QStringList({ QStringLiteral("IsEnabled") }));
        TcpDataLogger restored;
        QVERIFY(restored.restoreState(logger->saveState()));
        QVERIFY(restored.isEnabled());
        // Neither server value is in the saved state, so the restored logger has its defaults,
        // port 0 and a null address.
        QCOMPARE(restored.serverPort(), quint16(0));
        QVERIFY(restored.serverAddress().isNull());
        // Two bytes are too few even for the map's four-byte entry count.
        QVERIFY(!restored.restoreState(QByteArray("\0\0", 2)));
    }

    // An empty "outputs" list means that the device must not be called at all, which differs from
    // an output of 0.
    void analogOutput_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<Daq::DaqUnits>("units");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QList<double>>("outputs");

        // Range id 5, with levels 0 to 100 mapped to outputs 0 to 10. Finite values outside the
        // levels are held at the nearer end: -5 gives 0 and 150 gives 10.
        Daq::DaqUnits const r = unitsOf(5, 0, 100, 0, 10);
        QTest::newRow("below") << QVariant(-5.0) << r << "numeric" << QList<double> { 0 };
        QTest::newRow("lower") << QVariant(0.0) << r << "numeric" << QList<double> { 0 };
        QTest::newRow("middle") << QVariant(50.0) << r << "numeric" << QList<double> { 5 };
        QTest::newRow("upper") << QVariant(100.0) << r << "numeric" << QList<double> { 10 };
        QTest::newRow("above") << QVariant(150.0) << r << "numeric" << QList<double> { 10 };
        QTest::newRow("number text")
            << QVariant(QStringLiteral("50")) << r << "numeric" << QList<double> { 5 };
        // Single precision before scaling: 0.1 is not 0.1 then.
        QTest::newRow("single precision") << QVariant(0.1) << unitsOf(5, 0, 1, 0, 1) << "numeric"
                                          << QList<double> { double(0.1f) };
        // The scale divides by the difference of the levels, which is 10 - 10 = 0 here, so no
        // output can be derived.
        QTest::newRow("equal levels")
            << QVariant(50.0) << unitsOf(5, 10, 10, 0, 10) << "numeric" << QList<double> {};
        QTest::newRow("inverted levels")
            << QVariant(50.0) << unitsOf(5, 100, 0, 0, 10) << "numeric" << QList<double> {};
        // The outputs have to rise as well; a falling span from 10 to 0 is refused and not used as
        // an inverted scale.
        QTest::newRow("inverted outputs")
            << QVariant(50.0) << unitsOf(5, 0, 100, 10, 0) << "numeric" << QList<double> {};
        QTest::newRow("empty units")
            << QVariant(50.0) << Daq::DaqUnits() << "numeric" << QList<double> {};
        QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << r
                                      << "numeric" << QList<double> {};
        // Infinity is not held at the upper end as 150 is; it gives no output.
        QTest::newRow("infinite") << QVariant(std::numeric_limits<double>::infinity()) << r
                                  << "numeric" << QList<double> {};
        // 1e300 is finite as a double but too large for a float, so after the conversion to single
        // precision it is treated like infinity.
        QTest::newRow("beyond single precision")
            << QVariant(1e300) << r << "numeric" << QList<double> {};
        // The text has to be a number as a whole: "50" above gives 5, while "50 cd" gives nothing.
        QTest::newRow("unit suffix")
            << QVariant(QStringLiteral("50 cd")) << r << "numeric" << QList<double> {};
        QTest::newRow("no value") << QVariant() << r << "numeric" << QList<double> {};
        // The value and units are those of the row "middle", so the field's type alone keeps these
        // two rows from giving an output.
        QTest::newRow("text field") << QVariant(50.0) << r << "text" << QList<double> {};
        QTest::newRow("precision field") << QVariant(50.0) << r << "precision" << QList<double> {};
    }

    // One call for the one assigned channel of a four-channel device, with
    // the channel's range id; no call when the value or the units cannot
    // give an output (the output keeps its last value).
    void analogOutput()
    {
        QFETCH(QVariant, value);
        QFETCH(Daq::DaqUnits, units);
        QFETCH(QString, kind);
        QFETCH(QList<double>, outputs);

        // All three kinds have id 3 and read the same property, so the channel assignment below is
        // the same for each.
        MeasurementDataFieldPtr field = kind == QLatin1String("text")
            ? valueTextField(3, QStringLiteral("V"))
            : kind == QLatin1String("precision") ? valuePrecisionField(3, QStringLiteral("V"))
                                                 : valueField(3, QStringLiteral("V"));
        LoggingManager manager;
        manager.setMeasurementDataFields({ nameField(1, QStringLiteral("A")), field });
        manager.setDataLoggingEnabled(true);
        auto logger = qSharedPointerObjectCast<DaqDataLogger>(
            manager.dataLogger(QStringLiteral("DaqDataLogger")));
        auto daq = QSharedPointer<RecordingDaq>::create(4);
        logger->setDaq(daq);
        logger->setEnabled(true);
        logger->setFieldId(2, 3);
        logger->setUnits(2, units);
        // Channel 1 has units but no field, channel 3 a field but no units.
        logger->setUnits(1, unitsOf(5, 0, 100, 0, 10));
        logger->setFieldId(3, 3);
        // Manager changes after the logger exists reach it.
        manager.setMeasurementDataFields({ nameField(1, QStringLiteral("A")), field });

        manager.logMeasurement(measurement(QStringLiteral("m"), value));
        // Compared before the loop, so that indexing calls stays within its bounds.
        QCOMPARE(daq->calls.size(), outputs.size());
        for (int i = 0; i < outputs.size(); ++i) {
            // Channel 2 is the one channel with both a field and units; a call for 1 or 3 would
            // mean that half an assignment was enough.
            QCOMPARE(daq->calls.at(i).channel, 2);
            QCOMPARE(daq->calls.at(i).value, outputs.at(i));
            QCOMPARE(daq->calls.at(i).range, 5);
        }
        // Rows sent through the manager never reach the outputs.
        manager.logDataHeader({ QStringLiteral("V") });
        manager.logData({ 50.0 });
        QCOMPARE(daq->calls.size(), outputs.size());
    }

    void analogOutputSettings()
    {
        DaqDataLogger logger;
        QCOMPARE(logger.channels(), 0);
        // Without a device there are no channels, and logging has to pass without effect.
        logger.logMeasurement(measurement(QStringLiteral("m"), 1));
        QSignalSpy changed(&logger, &IDataLogger::changed);
        QCOMPARE(logger.fieldId(0), -1);
        // -1 means that no field is assigned. Setting it, or empty units, on an untouched channel
        // changes nothing and must not emit.
        logger.setFieldId(0, -1);
        logger.setUnits(0, Daq::DaqUnits());
        QCOMPARE(changed.count(), 0);
        logger.setFieldId(0, 7);
        logger.setFieldId(0, 7);
        logger.setUnits(1, unitsOf(3, 0, 1, 0, 5));
        logger.setUnits(1, unitsOf(3, 0, 1, 0, 5));
        auto daq = QSharedPointer<RecordingDaq>::create(2);
        logger.setDaq(daq);
        logger.setDaq(daq);
        // Field, units and device each emit once; the repeated call of each pair stays silent.
        QCOMPARE(changed.count(), 3);
        // The channel count comes from the device, not from the channels that have settings.
        QCOMPARE(logger.channels(), 2);

        QByteArray const bytes = logger.saveState();
        QMap<QString, QVariant> const map = stateMap(bytes);
        QCOMPARE(map.value("Daq").toMap(), QVariantMap());
        // Channels are stored as text keys, since the keys of a QVariantMap are strings: channel 0
        // with field 7 becomes "0" and 7.
        QCOMPARE(map.value("DaqFields").toMap(), QVariantMap({ { QStringLiteral("0"), 7 } }));
        QVariant const stored = map.value("DaqUnits").toMap().value("1");
        QCOMPARE(stored.userType(), qMetaTypeId<Daq::DaqUnits>());

        DaqDataLogger restored;
        // Channel 5 does not occur in the saved state. Its field 9 survives below, so a restore
        // adds to the existing assignments and does not clear them first.
        restored.setFieldId(5, 9);
        QSignalSpy restoredChanged(&restored, &IDataLogger::changed);
        QVERIFY(restored.restoreState(bytes));
        QCOMPARE(restored.fieldId(0), 7);
        QCOMPARE(restored.fieldId(5), 9);
        QCOMPARE(restored.units(1), unitsOf(3, 0, 1, 0, 5));
        // The device is not saved, so it has to be given to a restored logger again.
        QVERIFY(!restored.daq());
        // Restoring emits no change here although field and units are new, unlike the file
        // logger's restore, which emits one signal per changed value.
        QCOMPARE(restoredChanged.count(), 0);

        QMap<QString, QVariant> odd = map;
        odd.insert(QStringLiteral("DaqFields"),
                   QVariantMap({ { QStringLiteral("x1"), 4 }, { QStringLiteral("2"), 6 } }));
        // The number 12 is not a DaqUnits value. Channel 3 had units before the restore and ends
        // with empty ones, so a value of the wrong type replaces the old setting.
        odd.insert(QStringLiteral("DaqUnits"), QVariantMap({ { QStringLiteral("3"), 12 } }));
        DaqDataLogger other;
        other.setUnits(3, unitsOf(1, 0, 1, 0, 1));
        QVERIFY(other.restoreState(stateBytes(odd)));
        QCOMPARE(other.fieldId(2), 6);
        // The key "x1" must not be read as channel 1.
        QCOMPARE(other.fieldId(1), -1);
        QCOMPARE(other.units(3), Daq::DaqUnits());
        QVERIFY(!other.isEnabled());

        QVERIFY(!other.restoreState(QByteArray()));
        QVERIFY(!other.restoreState(bytes.left(bytes.size() / 2)));
        // Both failed restores leave the assignment made by the successful one.
        QCOMPARE(other.fieldId(2), 6);
    }

    void interfaceDefaults()
    {
        // The interface can be created by itself, and its defaults are what a logger gets that
        // overrides nothing: no state, disabled, no error, and a restore that refuses even
        // non-empty bytes.
        IDataLogger logger;
        QVERIFY(logger.saveState().isEmpty());
        QVERIFY(!logger.restoreState(QByteArray("x")));
        QVERIFY(!logger.isEnabled());
        QVERIFY(!logger.hasError());
    }
};

VISTREL_TEST(tst_DataLoggers)
#include "tst_dataloggers.moc"
