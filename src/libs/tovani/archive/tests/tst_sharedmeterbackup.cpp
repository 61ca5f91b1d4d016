// Backups of one meter that two programs hold at once, each over a
// connection of its own, as two Toolvane windows hold a served KV-610: the
// served simulator (kvsimulator-serve --model KV-610, a process of its own)
// and two meters of the driver on its address. Every backup holds what the
// meter holds, byte for byte: a table whose reply answered the other
// program's request is read again, so that both technicians get their
// archive. Each table prints how many backups it made and how many of them
// were refused.

#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>

#include <tovani/archive/kvarchive.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvciedata.h>
#include <tovani/records/kvlookupdata.h>

#include <meter/tcpchannel.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <future>

#if defined(KVSIMULATOR_SERVE) && defined(KVMAINTAIN)

namespace {

// The files a backup wrote into its folder, by name.
using Backup = QMap<QString, QByteArray>;

QSharedPointer<Tovani::KVColorimeter> sharedMeterOpen(QString const &address)
{
    QSharedPointer<Tovani::KVColorimeter> meter(new Tovani::KVColorimeter("KV-610"));
    Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(address);
    meter->setChannel(channel);
    if (!meter->open())
        return {};
    return meter;
}

// A backup of the meter into `folder`, as Toolvane makes one: the archive
// read, then read again and saved. The files it wrote, or none and the
// reason in `error`.
Backup sharedMeterBackup(Tovani::KVColorimeter &meter, QString const &folder, QString *error)
{
    QSharedPointer<Meter::IMeterArchive> const archive = meter.archive();
    archive->download();
    if (!archive->download() || !archive->save(folder, false)) {
        *error = archive->errorString();
        return {};
    }
    Backup written;
    QDirIterator files(folder, QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            written.insert(QFileInfo(file).fileName(), file.readAll());
    }
    return written;
}

// What a connected Toolvane window's panes read of the meter beside its
// link check: the user colour-matching functions, block by block.
void readPanes(Tovani::KVColorimeter &meter)
{
    for (short slot = 0; slot < meter.maximumUserColorMatchingFunctions(); ++slot)
        meter.userColorMatchingFunction(slot);
}

// The lookup tables the meter holds now, read afresh.
QByteArray tablesOf(Tovani::KVColorimeter &meter)
{
    QSharedPointer<Meter::IMeterArchive> const archive = meter.archive();
    if (!archive->download())
        return {};
    QByteArray tables;
    for (Meter::MeterArchiveItemPtr const &item : archive->savedItems())
        if (item->fileName.endsWith(QLatin1String(".kvlookup")))
            tables = item->data;
    return tables;
}

// The lookup image with table 7's block replaced by table 2's, as it is
// (its identifier that of table 2): what a backup that took another
// program's reply keeps, or a hand copying blocks.
QByteArray withAnotherTable(QByteArray bytes)
{
    Tovani::KVLookupData const tables(bytes);
    QByteArray const seventh = tables.CIEData(Tovani::CIEz10Deg).data();
    int const at = bytes.indexOf(seventh);
    if (at >= 0)
        bytes.replace(at, seventh.size(), tables.CIEData(Tovani::CIEy2Deg).data());
    return bytes;
}

// The lookup image with tables 3 and 5 empty after their header.
QByteArray withEmptyTables(QByteArray const &bytes)
{
    Tovani::KVLookupData tables(bytes);
    for (Tovani::CIEDataIds table : { Tovani::CIEz2Deg, Tovani::CIEx10Deg })
        tables.setCIEData(table, Tovani::KVCIEData(QByteArray()));
    return tables.data();
}

} // namespace

class SharedMeterBackupTest : public QObject
{
    Q_OBJECT

private:
    TestSupport::ServedMeter m_served;
    QString m_address;
    std::unique_ptr<QTemporaryDir> m_folder;
    // Where the served meter keeps its flash images, one file each.
    QTemporaryDir m_flash;
    // A backup made while the meter is held by no other program.
    Backup m_alone;
    QByteArray m_aloneTables;
    int m_backups = 0;

    // The lookup tables in the served meter's flash, by file name.
    QMap<QString, QByteArray> flashTables() const
    {
        QMap<QString, QByteArray> tables;
        for (int table = 1; table <= 7; ++table) {
            QString const name = QStringLiteral("%1-%2.bin").arg(0x2540).arg(table);
            QFile file(QDir(m_flash.path()).filePath(name));
            if (file.open(QIODevice::ReadOnly))
                tables.insert(name, file.readAll());
        }
        return tables;
    }

    // What kvmaintain said, run on the served meter with the arguments
    // after its port.
    QString kvmaintain(QStringList const &arguments) const
    {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(QStringLiteral(KVMAINTAIN),
                   QStringList { m_address.section(QLatin1Char(':'), 1) } + arguments);
        if (!tool.waitForFinished(120000))
            return QStringLiteral("kvmaintain did not end: %1").arg(tool.errorString());
        return QString::fromLocal8Bit(tool.readAll());
    }

    QString nextFolder()
    {
        QString const path = m_folder->filePath(QString::number(++m_backups));
        QDir().mkpath(path);
        return path;
    }

    // The backups a table made, and those refused with their reasons.
    struct Tally
    {
        int made = 0;
        QStringList refused;
    };

    // The backup equals the lone one; a refused one is counted with its
    // reason, which must name the lookup table it could not prove (it wrote
    // nothing).
    void checkBackup(Backup const &made, QString const &error, QString const &which, Tally &tally)
    {
        ++tally.made;
        if (!made.isEmpty()) {
            QCOMPARE(made.keys(), m_alone.keys());
            for (QString const &name : m_alone.keys())
                QVERIFY2(made.value(name) == m_alone.value(name),
                         qPrintable(QStringLiteral("%1: %2 differs").arg(which, name)));
            return;
        }
        tally.refused << QStringLiteral("%1: %2").arg(which, error.trimmed());
        QVERIFY2(error.contains(QRegularExpression(QStringLiteral("table [1-7] \\("))),
                 qPrintable(tally.refused.last()));
    }

    // Prints the table's counts, then requires every backup proved.
    static void requireEveryBackup(Tally const &tally)
    {
        qInfo("%d backups, %d proved, %d refused", tally.made,
              tally.made - int(tally.refused.size()), int(tally.refused.size()));
        QVERIFY2(tally.refused.isEmpty(), qPrintable(tally.refused.join(QLatin1Char('\n'))));
    }

private slots:
    void initTestCase()
    {
        m_address = m_served.start(QStringLiteral(KVSIMULATOR_SERVE),
                                   { QStringLiteral("--model"), QStringLiteral("KV-610"),
                                     QStringLiteral("--flash-folder"), m_flash.path() });
        QVERIFY2(!m_address.isEmpty(), qPrintable(m_served.error()));
        m_folder.reset(new QTemporaryDir);
        QSharedPointer<Tovani::KVColorimeter> const alone = sharedMeterOpen(m_address);
        QVERIFY(alone);
        QString error;
        m_alone = sharedMeterBackup(*alone, nextFolder(), &error);
        QVERIFY2(!m_alone.isEmpty(), qPrintable(error));
        // The seven lookup tables are among what a KV-610 backup holds.
        QVERIFY2(std::any_of(m_alone.keyBegin(), m_alone.keyEnd(),
                             [](QString const &name) { return name.endsWith(".kvlookup"); }),
                 qPrintable(m_alone.keys().join(QLatin1Char(' '))));
        m_aloneTables = tablesOf(*alone);
        QVERIFY(!m_aloneTables.isEmpty());
        alone->close();
    }

    // Both programs back up ten times, in turn: the one backs up while the
    // other reads what its panes show, as a Toolvane window reads them again
    // after its own backup, the user colour-matching functions among it
    // (blocks of the same table as the lookup tables, empty on this meter).
    void backupsInTurn()
    {
        QSharedPointer<Tovani::KVColorimeter> const meters[]
            = { sharedMeterOpen(m_address), sharedMeterOpen(m_address) };
        QVERIFY(meters[0] && meters[1]);
        QStringList folders;
        for (int i = 0; i < 20; ++i)
            folders << nextFolder();
        // Whose backup it is: the second program's first.
        std::atomic<int> turn { 1 };
        auto rounds = [&](int which) {
            QList<QPair<Backup, QString>> made;
            for (int round = 0; round < 10; ++round) {
                // Its panes read until its turn comes; at least once.
                do {
                    readPanes(*meters[which]);
                } while (turn != which);
                QString error;
                Backup const backup
                    = sharedMeterBackup(*meters[which], folders.at(2 * round + which), &error);
                made.append({ backup, error });
                turn = 1 - which;
            }
            return made;
        };
        std::future<QList<QPair<Backup, QString>>> first
            = std::async(std::launch::async, [&] { return rounds(0); });
        std::future<QList<QPair<Backup, QString>>> second
            = std::async(std::launch::async, [&] { return rounds(1); });
        QList<QPair<Backup, QString>> const made[] = { first.get(), second.get() };
        Tally tally;
        for (int which = 0; which < 2; ++which) {
            for (int round = 0; round < 10; ++round)
                checkBackup(made[which].at(round).first, made[which].at(round).second,
                            QStringLiteral("round %1 of the %2 program")
                                .arg(round)
                                .arg(which == 0 ? "first" : "second"),
                            tally);
        }
        requireEveryBackup(tally);
    }

    // Both programs back up ten times at the same time.
    void backupsAtTheSameTime()
    {
        QSharedPointer<Tovani::KVColorimeter> const meters[]
            = { sharedMeterOpen(m_address), sharedMeterOpen(m_address) };
        QVERIFY(meters[0] && meters[1]);
        Tally tally;
        for (int round = 0; round < 10; ++round) {
            QString const folders[] = { nextFolder(), nextFolder() };
            QString errors[2];
            std::future<Backup> first = std::async(std::launch::async, [&] {
                return sharedMeterBackup(*meters[0], folders[0], &errors[0]);
            });
            std::future<Backup> second = std::async(std::launch::async, [&] {
                return sharedMeterBackup(*meters[1], folders[1], &errors[1]);
            });
            Backup const made[] = { first.get(), second.get() };
            for (int which = 0; which < 2; ++which)
                checkBackup(made[which], errors[which],
                            QStringLiteral("round %1 of the %2 program")
                                .arg(round)
                                .arg(which == 0 ? "first" : "second"),
                            tally);
        }
        requireEveryBackup(tally);
    }

    // One program backs up while the other only holds its link, as a
    // connected Toolvane window does: it checks the link and reads what its
    // panes show, the user colour-matching functions among it (blocks of the
    // same table as the lookup tables, empty on this meter).
    void backupWhileTheOtherHoldsTheLink()
    {
        QSharedPointer<Tovani::KVColorimeter> const holder = sharedMeterOpen(m_address);
        QVERIFY(holder);
        holder->archive()->download();
        std::atomic<bool> stop { false };
        std::future<void> link = std::async(std::launch::async, [&] {
            while (!stop) {
                holder->checkLink();
                readPanes(*holder);
            }
        });
        QSharedPointer<Tovani::KVColorimeter> const backing = sharedMeterOpen(m_address);
        QVERIFY(backing);
        Tally tally;
        for (int round = 0; round < 10; ++round) {
            QString error;
            Backup const made = sharedMeterBackup(*backing, nextFolder(), &error);
            checkBackup(made, error, QStringLiteral("round %1").arg(round), tally);
        }
        stop = true;
        link.get();
        requireEveryBackup(tally);
    }

    // A restore of an archive whose lookup tables a backup would refuse:
    // one that a backup of the old kind took from another program's reads,
    // or edited by hand. Table 7 holds table 2's block, or tables 3 and 5
    // are empty after their header. Restored through the driver (as
    // Toolvane's Recover does) or by kvmaintain, the tables are refused,
    // named, and nothing of them reaches the meter: its flash holds the
    // tables it held.
    void restoreRefusesATableABackupWouldRefuse_data()
    {
        QTest::addColumn<bool>("tool");
        QTest::addColumn<bool>("anotherTable");
        QTest::addColumn<QString>("refusal");
        QString const another = QStringLiteral("Lookup Tables not written: table 7 (CIEz10Deg) of "
                                               "the archive holds table 2 instead, so the archive "
                                               "is not a whole copy of them");
        QString const empty = QStringLiteral("Lookup Tables not written: table 3 (CIEz2Deg), "
                                             "table 5 (CIEx10Deg) of the archive holds no "
                                             "function, as no table a meter holds does, so the "
                                             "archive is not a whole copy of them");
        QTest::newRow("restore, another table") << false << true << another;
        QTest::newRow("restore, empty tables") << false << false << empty;
        QTest::newRow("kvmaintain restore, another table") << true << true << another;
        QTest::newRow("kvmaintain restore, empty tables") << true << false << empty;
    }

    void restoreRefusesATableABackupWouldRefuse()
    {
        QFETCH(bool, tool);
        QFETCH(bool, anotherTable);
        QFETCH(QString, refusal);
        QTemporaryDir home;
        QString const folder = home.filePath(QStringLiteral("archive"));
        QDir().mkpath(folder);
        for (auto it = m_alone.cbegin(); it != m_alone.cend(); ++it) {
            QByteArray bytes = it.value();
            if (it.key().endsWith(QLatin1String(".kvlookup")))
                bytes = anotherTable ? withAnotherTable(bytes) : withEmptyTables(bytes);
            QFile file(QDir(folder).filePath(it.key()));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        QMap<QString, QByteArray> const flashBefore = flashTables();
        QCOMPARE(flashBefore.size(), 7);
        QString said;
        if (tool) {
            said = kvmaintain({ QStringLiteral("restore"), folder });
            QVERIFY2(said.contains(QStringLiteral("restore FAILED")), qPrintable(said));
        } else {
            QSharedPointer<Tovani::KVColorimeter> const meter = sharedMeterOpen(m_address);
            QVERIFY(meter);
            QSharedPointer<Meter::IMeterArchive> const archive = meter->archive();
            QVERIFY(archive->open(folder));
            QList<Meter::MeterArchiveItemPtr> const items = archive->openedItems();
            QVERIFY(!items.isEmpty());
            QVERIFY(!archive->upload(items));
            said = archive->errorString();
            QCOMPARE(tablesOf(*meter), m_aloneTables);
        }
        QVERIFY2(said.contains(refusal), qPrintable(said));
        QCOMPARE(flashTables(), flashBefore);
    }
};

VISTREL_TEST(SharedMeterBackupTest)

#endif

#include "tst_sharedmeterbackup.moc"
