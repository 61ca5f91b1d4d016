// Backups of one meter that two programs hold at once, each over a
// connection of its own, as two Toolvane windows hold a served KV-610: the
// served simulator (kvsimulator-serve --model KV-610, a process of its own)
// and two meters of the driver on its address. A backup holds what the
// meter holds, byte for byte, or fails and names the table it could not
// read whole.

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
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <future>

#ifdef KVSIMULATOR_SERVE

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

} // namespace

class SharedMeterBackupTest : public QObject
{
    Q_OBJECT

private:
    TestSupport::ServedMeter m_served;
    QString m_address;
    std::unique_ptr<QTemporaryDir> m_folder;
    // A backup made while the meter is held by no other program.
    Backup m_alone;
    int m_backups = 0;

    QString nextFolder()
    {
        QString const path = m_folder->filePath(QString::number(++m_backups));
        QDir().mkpath(path);
        return path;
    }

    // The backup equals the lone one, or it failed naming the lookup table
    // it could not prove and wrote nothing.
    void checkBackup(Backup const &made, QString const &error, QString const &which)
    {
        if (!made.isEmpty()) {
            QCOMPARE(made.keys(), m_alone.keys());
            for (QString const &name : m_alone.keys())
                QVERIFY2(made.value(name) == m_alone.value(name),
                         qPrintable(QStringLiteral("%1: %2 differs").arg(which, name)));
            return;
        }
        QVERIFY2(error.contains(QRegularExpression(QStringLiteral("table [1-7] \\("))),
                 qPrintable(QStringLiteral("%1: %2").arg(which, error)));
    }

private slots:
    void initTestCase()
    {
        m_address = m_served.start(QStringLiteral(KVSIMULATOR_SERVE),
                                   { QStringLiteral("--model"), QStringLiteral("KV-610") });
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
        for (int which = 0; which < 2; ++which) {
            for (int round = 0; round < 10; ++round)
                checkBackup(made[which].at(round).first, made[which].at(round).second,
                            QStringLiteral("round %1 of the %2 program")
                                .arg(round)
                                .arg(which == 0 ? "first" : "second"));
        }
    }

    // Both programs back up ten times at the same time.
    void backupsAtTheSameTime()
    {
        QSharedPointer<Tovani::KVColorimeter> const meters[]
            = { sharedMeterOpen(m_address), sharedMeterOpen(m_address) };
        QVERIFY(meters[0] && meters[1]);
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
                                .arg(which == 0 ? "first" : "second"));
        }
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
        for (int round = 0; round < 10; ++round) {
            QString error;
            Backup const made = sharedMeterBackup(*backing, nextFolder(), &error);
            checkBackup(made, error, QStringLiteral("round %1").arg(round));
        }
        stop = true;
        link.get();
    }

    // A restore of an archive whose lookup tables a backup of the old
    // kind took from another program's reads, empty after their header
    // (table 3 and table 5 here): the tables are refused, named, and
    // nothing of them reaches the meter; the other items are written.
    void restoreRefusesAnEmptyTable()
    {
        QTemporaryDir home;
        QString const folder = home.filePath(QStringLiteral("archive"));
        QDir().mkpath(folder);
        for (auto it = m_alone.cbegin(); it != m_alone.cend(); ++it) {
            QByteArray bytes = it.value();
            if (it.key().endsWith(QLatin1String(".kvlookup"))) {
                Tovani::KVLookupData tables(bytes);
                for (short table : { short(2), short(4) }) {
                    Tovani::KVCIEData empty { QByteArray() };
                    tables.setCIEData(Tovani::CIEDataIds(table), empty);
                }
                bytes = tables.data();
            }
            QFile file(QDir(folder).filePath(it.key()));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        QSharedPointer<Tovani::KVColorimeter> const meter = sharedMeterOpen(m_address);
        QVERIFY(meter);
        QByteArray const before = meter->archive()->download() ? tablesOf(*meter) : QByteArray();
        QVERIFY(!before.isEmpty());
        QSharedPointer<Meter::IMeterArchive> const archive = meter->archive();
        QVERIFY(archive->open(folder));
        QList<Meter::MeterArchiveItemPtr> const items = archive->openedItems();
        QVERIFY(!items.isEmpty());
        QVERIFY(!archive->upload(items));
        QString const error = archive->errorString();
        QVERIFY2(error.contains(QStringLiteral("Lookup Tables not written: table 3 (CIEz2Deg), "
                                               "table 5 (CIEx10Deg) of the archive holds no "
                                               "function")),
                 qPrintable(error));
        QCOMPARE(tablesOf(*meter), before);
    }
};

VISTREL_TEST(SharedMeterBackupTest)

#endif

#include "tst_sharedmeterbackup.moc"
