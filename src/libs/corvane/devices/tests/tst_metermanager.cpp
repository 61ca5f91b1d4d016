/*
 * Drives the meter registry through its public calls, from the factory table to captures and saved
 * setups. A test registers factories in the static model table, builds a MeterManager and adds
 * meters through it; a SignalJournal then shows which signals came and in what order. What a
 * direct call causes on the same thread is compared at once, while openings and closings done on
 * another thread are waited for with the QTRY macros. TableCleaner empties the shared table when a
 * test ends, so that no pointer to a factory on that test's stack stays behind.
 */
#include <corvane/testing/shelltesting.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/devices/imeterarchivefactory.h>
#include <corvane/devices/metermanager.h>

#include <kvsimulator.h>
#include <tovani/kvcolorimeter.h>

#include <meter/imeterarchive.h>
#include <meter/imeterconfiguration.h>
#include <meter/imeterdata.h>
#include <meter/imeterfirmwarepackage.h>
#include <meter/imeterreferencedata.h>
#include <meter/imetersetup.h>
#include <meter/serialchannel.h>
#include <meter/tcpchannel.h>

#include <testsupport/filesizelimit.h>
#include <testsupport/testregistry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Application;
using namespace ShellTesting;

namespace {

// Writes every manager signal into a journal, in the order emitted.
class SignalJournal : public QObject
{
    Q_OBJECT

public:
    // Connects the signals about meters and the selection. Those of the settings and
    // meterResponseChanged() are not noted here; the tests that need them use a QSignalSpy.
    explicit SignalJournal(MeterManager *manager)
    {
        // Builds one slot per signal. The slot keeps a copy of the name pointer, which stays valid
        // because the names are string literals, and it takes no arguments, so it fits signals
        // with different parameters.
        auto note = [this](char const *name) { return [this, name] { entries << name; }; };
        connect(manager, &MeterManager::openedMetersChanged, this, note("openedMetersChanged"));
        connect(manager, &MeterManager::meterOpened, this, note("meterOpened"));
        connect(manager, &MeterManager::meterClosed, this, note("meterClosed"));
        connect(manager, &MeterManager::meterAdded, this, note("meterAdded"));
        connect(manager, &MeterManager::meterRemoved, this, note("meterRemoved"));
        connect(manager, &MeterManager::recentMetersChanged, this, note("recentMetersChanged"));
        connect(manager, &MeterManager::selectedMeterChanged, this, note("selectedMeterChanged"));
        connect(manager, &MeterManager::meterFriendlyNameChanged, this,
                note("meterFriendlyNameChanged"));
        connect(manager, &MeterManager::meterBusyChanged, this, note("meterBusyChanged"));
    }
    QStringList entries;
};

// A KV-900 of a chosen meter type.
class TypedKV900 : public Colorimeter::VirtualColorimeter
{
    Q_OBJECT

public:
    explicit TypedKV900(short type)
        : m_type(type)
    {
        // Opened before the manager gets to see it, so the meter is listed as open as soon as it
        // is added and referenceMeters() has nothing to wait for.
        open();
    }
    short meterType() const override { return m_type; }

private:
    short m_type;
};

// The maker's meters, on whatever channel the manager gives them.
class KVFactory : public IMeterFactory
{
    Q_OBJECT

public:
    QList<QByteArray> availableModels() const override { return { "KV-510" }; }
    Meter::MeterPtr createMeter(QByteArray const &model) override
    {
        return Meter::MeterPtr(new Tovani::KVColorimeter(model));
    }
};

// Answers the firmware requests, counting them.
class FirmwareFactory : public IMeterFactory
{
    Q_OBJECT

public:
    // Overrides nothing but saveFirmware(), so other requests, loadFirmware() among them, get the
    // neutral answers of the base class. The models it stands for are chosen at registration.
    explicit FirmwareFactory(bool accepts)
        : m_accepts(accepts)
    { }
    bool saveFirmware(QSharedPointer<Meter::IMeterFirmwarePackage>, QString const &) override
    {
        // Counted before the answer, so that a factory that refuses shows it was asked as well.
        ++calls;
        return m_accepts;
    }
    int calls = 0;

private:
    bool m_accepts;
};

// Unregisters every model a test registered.
struct TableCleaner
{
    // Declare it after the factories it has to cover: locals are destroyed in reverse order, so
    // the table is emptied while those factories still exist. As a destructor it also runs when a
    // failed check leaves the test early.
    ~TableCleaner()
    {
        // The entry's own factory is passed back, because a name is released only to the factory
        // that holds it, as factoryTable() shows.
        for (QByteArray const &model : MeterManager::supportedModels())
            MeterManager::unregisterFactory(model, MeterManager::factory(model));
    }
};

} // namespace

class tst_MeterManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initializeFramework(); }

    void defaultFactoriesAnswerNeutrally()
    {
        // The base class is used bare: a factory that overrides nothing must still answer each
        // request, with null, false or an empty list.
        IMeterFactory factory;
        QList<QSharedPointer<Meter::IMeterData>> data;
        QVERIFY(factory.availableModels().isEmpty());
        QVERIFY(!factory.createMeter("KV-410"));
        QVERIFY(!factory.createSetupWidget("KV-410", nullptr));
        // The default image takes its size from the request, here 40 by 30, and does not depend on
        // a known model. The default QSize in the next check is invalid and gives a null image.
        QCOMPARE(factory.createMeterImage("KV-410", QSize(40, 30)).size(), QSize(40, 30));
        QVERIFY(factory.createMeterImage("KV-410", QSize()).isNull());
        QVERIFY(!factory.loadConfiguration("KV-410", data, "x"));
        QVERIFY(!factory.saveConfiguration(nullptr, QDir(), data, true));
        QVERIFY(!factory.loadReferenceData("KV-410", "x"));
        QVERIFY(!factory.saveReferenceData(nullptr, QDir()));
        QVERIFY(!factory.loadFirmware("x"));
        QVERIFY(!factory.saveFirmware(nullptr, "x"));
        QVERIFY(!factory.loadData(1, "KV-410", "x"));
        QVERIFY(!factory.saveData(1, nullptr, QDir()));
        // The refused loads left the caller's list as it was.
        QVERIFY(data.isEmpty());

        IMeterArchiveFactory archives;
        QVERIFY(archives.availableModels().isEmpty());
        QVERIFY(!archives.loadArchive("x"));
        QVERIFY(!archives.saveArchive(nullptr, "x"));
    }

    void factoryTable()
    {
        KV900Factory first, second;
        QObject notAFactory;
        TableCleaner cleaner;
        // An object that is no meter factory leaves the table empty, even though the model name is
        // a usable one.
        MeterManager::registerFactory("KV-900", &notAFactory);
        QVERIFY(MeterManager::supportedModels().isEmpty());
        MeterManager::registerFactories({ "KV-900", "b", "B", "a" }, &first);
        MeterManager::registerFactory("KV-410", &first);
        // The names of both registrations in one list, sorted by byte value: "B" (66), "K" (75),
        // "a" (97), "b" (98).
        QCOMPARE(MeterManager::supportedModels(),
                 Meter::IMeter::ModelList({ "B", "KV-410", "KV-900", "a", "b" }));
        // One entry for each of the five models, although they lead to the same factory.
        QCOMPARE(MeterManager::factories().size(), 5);
        MeterManager manager;
        QCOMPARE(manager.availableModels(), MeterManager::supportedModels());
        QCOMPARE(manager.property("supportedModels").value<Meter::IMeter::ModelList>(),
                 MeterManager::supportedModels());

        // Registering a name again replaces its factory. The first one no longer holds "KV-900",
        // so its attempt to unregister it below has no effect.
        MeterManager::registerFactory("KV-900", &second);
        QCOMPARE(MeterManager::factory("KV-900"), &second);
        MeterManager::unregisterFactory("KV-900", &first);
        QCOMPARE(MeterManager::factory("KV-900"), &second);
        MeterManager::unregisterFactories({ "a", "b", "B" }, &first);
        MeterManager::unregisterFactory("KV-900", &second);
        // "KV-410" is the one name still registered; the cleaner removes it.
        QCOMPARE(MeterManager::supportedModels(), Meter::IMeter::ModelList({ "KV-410" }));
        // Model names are looked up with their case.
        QVERIFY(!MeterManager::factory("kv-410"));
    }

    void requestsAreRouted()
    {
        KV900Factory kv900s;
        TableCleaner cleaner;
        MeterManager::registerFactories(kv900s.availableModels(), &kv900s);
        MeterManager manager;
        QVERIFY(manager.createMeter("KV-900"));
        QCOMPARE(kv900s.created, 1);
        // "KV-410" is not among the models registered here, so there is no factory to ask and the
        // result is null.
        QVERIFY(!manager.createMeter("KV-410"));
        Meter::MeterPtr invoked;
        // Called by name, as code that knows the manager just as a QObject would do. It works only
        // while createMeter() is known to the meta-object system with these types.
        QVERIFY(QMetaObject::invokeMethod(&manager, "createMeter",
                                          Q_RETURN_ARG(Meter::MeterPtr, invoked),
                                          Q_ARG(QByteArray, "KV-900")));
        QVERIFY(invoked);
        // No factory is registered for this model, and the image still has the requested size.
        QCOMPARE(manager.createMeterImage("KV-410", QSize(5, 6)).size(), QSize(5, 6));
        QVERIFY(!manager.saveFirmware(nullptr, "x"));

        // saveFirmware() gets no model, so the manager cannot look up one factory and has to try
        // them. The refusal of the first factory must not end the search, and once one has
        // accepted, the other must not be called: the two counts add up to 1 in whatever order
        // they are tried.
        FirmwareFactory refusing(false), accepting(true), alsoAccepting(true);
        MeterManager::registerFactory("R", &refusing);
        MeterManager::registerFactory("A", &accepting);
        MeterManager::registerFactory("C", &alsoAccepting);
        QVERIFY(manager.saveFirmware(nullptr, "x"));
        QCOMPARE(accepting.calls + alsoAccepting.calls, 1);
        // None of the registered factories supplies a package for this file, so the result is
        // null.
        QVERIFY(!manager.loadFirmware("x"));
        // These three were declared after the cleaner and are gone by the time it runs, so they
        // have to be taken out by hand.
        MeterManager::unregisterFactory("R", &refusing);
        MeterManager::unregisterFactory("A", &accepting);
        MeterManager::unregisterFactory("C", &alsoAccepting);
    }

    void addingSignalsInOrder()
    {
        KV900Factory kv900s;
        TableCleaner cleaner;
        MeterManager::registerFactories(kv900s.availableModels(), &kv900s);
        MeterManager manager;
        SignalJournal journal(&manager);
        // The last two arguments say whether to open the meter and whether to select it. Here it
        // stays closed and becomes the selected one.
        Meter::MeterPtr const closed = manager.addMeter("KV-900", nullptr, false, true);
        QVERIFY(closed);
        QVERIFY(!closed->isOpen());
        QCOMPARE(journal.entries, QStringList({ "meterAdded", "selectedMeterChanged" }));
        QCOMPARE(manager.selectedMeter(), closed);

        journal.entries.clear();
        // The factory now hands out meters that are already open. The manager announces such a
        // meter as opened right after adding it, although it was not asked to open it.
        kv900s.openOnCreate = true;
        Meter::MeterPtr const open = manager.addMeter("KV-900", nullptr, false, false);
        QCOMPARE(journal.entries,
                 QStringList({ "meterAdded", "meterOpened", "openedMetersChanged" }));
        QCOMPARE(manager.openMeters(), Meter::MeterList { open });
        // Listed in the order they were added, whether open or not.
        QCOMPARE(manager.meters(), Meter::MeterList({ closed, open }));
        QVERIFY(manager.recentMeters().isEmpty());

        QVERIFY(!manager.addMeter("KV-410", nullptr, true, true));
        QVERIFY(!manager.addMeter(MeterInfo("n", "KV-900", "1", "c", 1), true, true));
        // Both refused calls returned null and left nothing in the list.
        QCOMPARE(manager.meters().size(), 2);
    }

    // The maker's meter added open on a network channel opens off the
    // window's thread: it is remembered, announced open and listed; removed,
    // it is closed the same way.
    void kvMeterOpensWhenAdded()
    {
        KVFactory kvs;
        TableCleaner cleaner;
        MeterManager::registerFactories(kvs.availableModels(), &kvs);
        SimulatedKV kv;
        QVERIFY(kv.isListening());
        MeterManager manager;
        SignalJournal journal(&manager);
        Meter::MeterPtr const meter = manager.addMeter(
            "KV-510", Meter::TcpChannel::create("127.0.0.1", kv.simulator().port()), true, false);
        QVERIFY(meter);
        // openedMetersChanged is the last signal of an opening, so once it is there the others can
        // be compared.
        QTRY_VERIFY(journal.entries.contains("openedMetersChanged"));
        // The busy signals during the opening are not part of the order checked here, so they are
        // dropped first.
        journal.entries.removeAll("meterBusyChanged");
        QCOMPARE(journal.entries,
                 QStringList({ "meterAdded", "recentMetersChanged", "meterOpened",
                               "openedMetersChanged" }));
        QCOMPARE(manager.recentMeters().size(), 1);
        QCOMPARE(manager.recentMeters().first().model(), QByteArray("KV-510"));
        // The simulator's port is not the meters' own: the name keeps it, so
        // the remembered connection reaches the same meter again.
        QCOMPARE(manager.recentMeters().first().connection(),
                 QString("127.0.0.1:%1").arg(kv.simulator().port()));
        QCOMPARE(manager.recentMeters().first().channelType(), int(Meter::Network));
        QVERIFY(manager.removeMeter(meter));
        QTRY_VERIFY(!meter->isOpen());
    }

    // A meter nobody uses stops answering: its program killed, another
    // meter started on its address, or its program paused (its connection
    // stands, nothing answers). The link check of every period finds it:
    // the paused one is first said not to answer, while the check waits on
    // it, then each is closed and says why in its status. Until then the
    // checks were answered, and the meter stayed open.
    void idleMeterThatStopsAnsweringIsShown_data()
    {
        // change selects the branch taken in the test; reason is a piece of text that the meter's
        // last status must contain once it is closed.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("killed") << "killed"
                                << "Communication connection lost";
        QTest::newRow("replaced") << "replaced"
                                  << "another meter answers there now";
        QTest::newRow("paused") << "paused"
                                << "Communication timed out";
    }

    void idleMeterThatStopsAnsweringIsShown()
    {
        QFETCH(QString, change);
        QFETCH(QString, reason);
        KVFactory kvs;
        TableCleaner cleaner;
        MeterManager::registerFactories(kvs.availableModels(), &kvs);
        // Held by pointer because the test destroys the simulator while the meter is connected
        // and, for "replaced", puts another in its place.
        auto simulator = std::make_unique<KVSimulator>();
        QVERIFY(simulator->listenTcp());
        // Noted while the first simulator exists: the second one has to listen on the very same
        // port.
        quint16 const port = simulator->port();
        MeterManager manager;
        manager.setLinkCheckPeriod(200);
        QSignalSpy responses(&manager, &MeterManager::meterResponseChanged);
        Meter::MeterPtr const meter
            = manager.addMeter("KV-510", Meter::TcpChannel::create("127.0.0.1", port), true, true);
        QVERIFY(meter);
        // A meter added open is opened off the window's thread.
        QTRY_VERIFY_WITH_TIMEOUT(meter->isOpen(), 10000);
        // Waits until requests have reached the simulator several times. Only after that do the
        // next checks say something: the meter is still open and no change of its response was
        // reported while it was being asked.
        QTRY_VERIFY_WITH_TIMEOUT(simulator->count(32) >= 3, 10000);
        QVERIFY(meter->isOpen());
        QCOMPARE(manager.meterResponse(meter).state, Meter::ReplyWatch::Answering);
        QCOMPARE(responses.count(), 0);

        if (change == QLatin1String("paused")) {
            simulator->setSilent(true);
            // This state lies between the first unanswered check and the closing, so it has to be
            // waited for before the wait for the closed meter below.
            QTRY_VERIFY_WITH_TIMEOUT(
                manager.meterResponse(meter).state == Meter::ReplyWatch::NotAnswering, 20000);
            QVERIFY(meter->isOpen());
            QVERIFY(responses.count() >= 1);
            // The signal's first argument is the meter it concerns.
            QCOMPARE(responses.first().first().value<Meter::MeterPtr>(), meter);
        } else {
            // Destroying the simulator drops the connection and frees the port, which has to
            // happen before another one can listen there.
            simulator.reset();
            if (change == QLatin1String("replaced")) {
                KVImages::Meter other;
                // Same address and port, but another serial number.
                other.serialNumber = "SIM00002";
                simulator = std::make_unique<KVSimulator>(other);
                QVERIFY(simulator->listenTcp(port));
            }
        }
        // The times are upper limits: the macro goes on as soon as the condition holds, so a long
        // limit costs time just in a failing run.
        QTRY_VERIFY_WITH_TIMEOUT(!meter->isOpen(), 30000);
        // The manager hears of it through the meter's queued signal.
        QTRY_VERIFY(!manager.openMeters().contains(meter));
        QString const said = meter->lastStatus().toString();
        QVERIFY2(said.contains(reason), qPrintable(said));
    }

    // One meter reached over a serial port (a pseudo-terminal here) and
    // over the network, as a bench does with the same serial number on both:
    // each connection is remembered, both come back after a restart, and
    // removing one entry leaves the other.
    void sameMeterOnTwoConnectionsIsRememberedTwice()
    {
        KVFactory kvs;
        TableCleaner cleaner;
        MeterManager::registerFactories(kvs.availableModels(), &kvs);
        SimulatedKV kv;
        QVERIFY(kv.isListening());
        QVERIFY(kv.simulator().openPty());
        QString const address = QString("127.0.0.1:%1").arg(kv.simulator().port());
        QString const port = kv.simulator().ptyPath();
        // Turns each remembered meter into one line of model, serial number, connection and
        // channel type. The lines of expected have the same form, so the two lists can be compared
        // directly. The channel type needs an arg() call of its own, since the form with several
        // arguments takes strings.
        auto const entries = [](MeterManager const &manager) {
            QStringList listed;
            for (MeterInfo const &info : manager.recentMeters())
                listed << QStringLiteral("%1 %2 %3 %4")
                              .arg(QString::fromLatin1(info.model()),
                                   QString::fromLatin1(info.serialNumber()), info.connection())
                              .arg(info.channelType());
            return listed;
        };
        QByteArray state;
        QStringList expected;
        {
            // Lives in a block of its own, so that it is gone before the second manager reads the
            // state, as at a restart.
            MeterManager manager;
            QList<Meter::IChannel::ChannelPtr> const channels {
                Meter::TcpChannel::create("127.0.0.1", kv.simulator().port()),
                Meter::SerialChannel::create(port, true)
            };
            for (Meter::IChannel::ChannelPtr const &channel : channels) {
                Meter::MeterPtr const meter = manager.addMeter("KV-510", channel, true, false);
                QVERIFY(meter);
                QTRY_VERIFY(manager.openMeters().contains(meter));
                // An empty number would end up in the expected line too and could match an entry
                // that lacks it.
                QVERIFY(!meter->serialNumber().isEmpty());
                expected << QStringLiteral("KV-510 %1 %2 %3")
                                .arg(QString::fromLatin1(meter->serialNumber()),
                                     channel->channelName())
                                .arg(int(channel->type()));
                // Takes the meter out of the open and listed ones but not out of the remembered
                // ones, which are compared after the loop.
                QVERIFY(manager.removeMeter(meter));
            }
            // Makes sure the two expected lines do name different connections; the comparisons
            // below would prove little if the channel names were empty or equal.
            QVERIFY(expected.first().contains(address));
            QVERIFY(expected.last().contains(QFileInfo(port).fileName()));
            QCOMPARE(entries(manager), expected);
            state = manager.saveState();
        }
        MeterManager restarted;
        QVERIFY(restarted.restoreState(state));
        QCOMPARE(entries(restarted), expected);
        // Removes the network entry. Model and serial number are the same in both, so the
        // connection has to count in the match; expected.mid(1) is the serial port's line.
        QVERIFY(restarted.removeFromRecentMeters(restarted.recentMeters().first()));
        QCOMPARE(entries(restarted), expected.mid(1));
    }

    // The simulated KV-900 is open beside a real meter (as at a launch with
    // no serial port): a capture takes the simulated meter only when the
    // user picked it, whatever the linking.
    void simulatedMeterJoinsARealCaptureOnlyWhenPicked_data()
    {
        // realOpen says whether the real meter gets opened, linked goes to setLinkMeters(),
        // selected names the picked meter and several is passed to captureMeters(). expected holds
        // the names of the meters taken, in sorted order.
        QTest::addColumn<bool>("realOpen");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("several");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("linked, real picked")
            << true << true << "real" << true << QStringList { "real" };
        // Linking brings in the real meter although it is not the picked one, and the simulated
        // meter takes part because it is. The row before differs in the pick alone and leaves the
        // simulated one out.
        QTest::newRow("linked, simulated picked")
            << true << true << "virtual" << true << QStringList { "real", "virtual" };
        QTest::newRow("linked, one meter per capture")
            << true << true << "real" << false << QStringList { "real" };
        QTest::newRow("not linked, real picked")
            << true << false << "real" << true << QStringList { "real" };
        // Without linking the picked meter is taken by itself, even with the real one open.
        QTest::newRow("not linked, simulated picked")
            << true << false << "virtual" << true << QStringList { "virtual" };
        // The chosen meter is not there: nothing stands in for it.
        QTest::newRow("linked, real meter closed")
            << false << true << "real" << true << QStringList {};
        QTest::newRow("not linked, real meter closed")
            << false << false << "real" << true << QStringList {};
        // Linking has no other open meter to add here, so the simulated one is taken alone.
        QTest::newRow("linked, real meter closed, simulated picked")
            << false << true << "virtual" << true << QStringList { "virtual" };
    }

    void simulatedMeterJoinsARealCaptureOnlyWhenPicked()
    {
        QFETCH(bool, realOpen);
        QFETCH(bool, linked);
        QFETCH(QString, selected);
        QFETCH(bool, several);
        QFETCH(QStringList, expected);
        KV900Factory kv900s;
        kv900s.openOnCreate = true;
        KVFactory kvs;
        TableCleaner cleaner;
        MeterManager::registerFactories(kv900s.availableModels(), &kv900s);
        MeterManager::registerFactories(kvs.availableModels(), &kvs);
        SimulatedKV kv;
        QVERIFY(kv.isListening());
        MeterManager manager;
        // Open from its creation and first in the list; neither of these may get it into a
        // capture.
        Meter::MeterPtr const simulated = manager.addMeter("KV-900", nullptr, false, false);
        // With realOpen false the meter is listed and can be selected, but stays closed.
        Meter::MeterPtr const real = manager.addMeter(
            "KV-510", Meter::TcpChannel::create("127.0.0.1", kv.simulator().port()), realOpen,
            false);
        QVERIFY(simulated && simulated->isOpen());
        // Waits for the opening on the other thread when realOpen is true; when it is false the
        // condition holds at once.
        QTRY_COMPARE(manager.openMeters().contains(real), realOpen);
        manager.setLinkMeters(linked);
        manager.setSelectedMeter(selected == "real" ? real : simulated);
        QStringList taken;
        QString refusal;
        // A meter that is neither of the two is named "other", which no row expects, so it would
        // fail the comparison.
        for (Meter::MeterPtr const &meter : manager.captureMeters(several, &refusal))
            taken << (meter == real ? "real" : meter == simulated ? "virtual" : "other");
        // The order in which the manager returns the meters is not checked, so the names are
        // sorted as in the rows.
        taken.sort();
        QCOMPARE(taken, expected);
        // An empty choice says which meter is missing.
        QCOMPARE(refusal.isEmpty(), !expected.isEmpty());
        // The rows that expect no meter have the real one selected, so the message has to begin
        // with its model.
        if (!refusal.isEmpty())
            QVERIFY2(refusal.startsWith(QLatin1String("KV-510")), qPrintable(refusal));
        if (realOpen)
            QVERIFY(manager.removeMeter(real));
    }

    void removingSignalsInOrder()
    {
        KV900Factory kv900s;
        TableCleaner cleaner;
        kv900s.openOnCreate = true;
        MeterManager::registerFactories(kv900s.availableModels(), &kv900s);
        MeterManager manager;
        Meter::MeterPtr const meter = manager.addMeter("KV-900", nullptr, false, true);
        // Watches the meter itself. The manager's meterClosed is announced within removeMeter(),
        // while the meter may close later on another thread.
        QSignalSpy closed(meter.data(), &Meter::IMeter::closed);
        SignalJournal journal(&manager);
        QVERIFY(manager.removeMeter(meter));
        // The selection is given up first, then the meter leaves the list, and the open meters are
        // reported last.
        QCOMPARE(journal.entries,
                 QStringList({ "selectedMeterChanged", "meterRemoved", "meterClosed",
                               "openedMetersChanged" }));
        // Closed off the window's thread.
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(manager.meters().isEmpty());
        QVERIFY(manager.openMeters().isEmpty());
        QVERIFY(!manager.selectedMeter());

        // Its later signals no longer reach the manager.
        journal.entries.clear();
        meter->open();
        QVERIFY(journal.entries.isEmpty());

        // Never opened: still announced closed. Not listed: false.
        kv900s.openOnCreate = false;
        Meter::MeterPtr const never = manager.addMeter("KV-900", nullptr, false, false);
        journal.entries.clear();
        QVERIFY(manager.removeMeter(never));
        QCOMPARE(journal.entries,
                 QStringList({ "meterRemoved", "meterClosed", "openedMetersChanged" }));
        // A meter that is not in the list can be selected all the same. The removal that follows
        // returns false but still gives up the selection, which is the one signal noted after the
        // clear.
        manager.setSelectedMeter(never);
        journal.entries.clear();
        QVERIFY(!manager.removeMeter(never));
        QCOMPARE(journal.entries, QStringList({ "selectedMeterChanged" }));
        QVERIFY(!manager.removeMeter(Meter::MeterPtr()));
    }

    // A meter that reports opened() twice is listed open once, so a capture
    // takes it once per cycle.
    void openedTwiceIsListedOnce()
    {
        KV900Factory kv900s;
        TableCleaner cleaner;
        MeterManager::registerFactories(kv900s.availableModels(), &kv900s);
        MeterManager manager;
        Meter::MeterPtr const meter = manager.addMeter("KV-900", nullptr, true, false);
        // The meter was added with a request to open it, which is carried out later, so the list
        // of open meters is waited for.
        QTRY_COMPARE(manager.openMeters().size(), 1);
        SignalJournal journal(&manager);
        // Emitted by hand on a meter that is already open: the list does not grow and the manager
        // passes nothing on.
        emit meter->opened();
        QCOMPARE(manager.openMeters().size(), 1);
        QVERIFY(journal.entries.isEmpty());
        meter->close();
        // The meter is closed directly and not through the manager, which learns of it from the
        // meter's own signal.
        QCOMPARE(journal.entries, QStringList({ "meterClosed", "openedMetersChanged" }));
        QVERIFY(manager.openMeters().isEmpty());
        // A second closed() is ignored in the same way: the journal still has the 2 entries of the
        // real closing.
        emit meter->closed();
        QCOMPARE(journal.entries.size(), 2);
        // A real opening after that is listed again, so ignoring repeats does not shut the meter
        // out.
        meter->open();
        QCOMPARE(manager.openMeters().size(), 1);
        emit meter->busyChanged(true);
        meter->setAlias("bench");
        QVERIFY(journal.entries.contains("meterBusyChanged"));
    }

    // Receivers connected directly may add and remove meters from their
    // handlers: no signal is emitted under the list lock.
    void receiversMayChangeTheList()
    {
        KV900Factory kv900s;
        TableCleaner cleaner;
        kv900s.openOnCreate = true;
        MeterManager::registerFactories(kv900s.availableModels(), &kv900s);
        MeterManager manager;
        Meter::MeterPtr added;
        bool adding = false;
        connect(&manager, &MeterManager::meterAdded, this, [&](Meter::MeterPtr const &) {
            if (adding)
                return;
            // Set before the nested addMeter(), because the signal of that call enters this
            // handler again and must return at once.
            adding = true;
            added = manager.addMeter("KV-900", nullptr, false, false);
        });
        Meter::MeterPtr const first = manager.addMeter("KV-900", nullptr, false, false);
        // The handler runs inside the outer addMeter(), so added is set by the time that call
        // returns.
        QVERIFY(added);
        QCOMPARE(manager.meters().size(), 2);
        // Runs twice: for first, where it removes added from within the handler, and for added,
        // where the comparison fails and the nesting ends. A list lock held during the signal
        // would block the nested removeMeter() and update().
        connect(&manager, &MeterManager::meterRemoved, this, [&](Meter::MeterPtr const &m) {
            if (m == first)
                manager.removeMeter(added);
            manager.update(true);
        });
        QVERIFY(manager.removeMeter(first));
        QVERIFY(manager.meters().isEmpty());
        QVERIFY(manager.openMeters().isEmpty());
    }

    void referenceMeters()
    {
        KV900Factory kv900s;
        TableCleaner cleaner;
        MeterManager::registerFactory("KV-900", &kv900s);
        MeterManager manager;
        // Listed through the factory table: a typed meter is added by hand
        // through a one-model factory of its own.
        class TypedFactory : public IMeterFactory
        {
        public:
            Meter::MeterPtr createMeter(QByteArray const &model) override
            {
                // "t" gives meter type 100; the other registered name, "u", gives 101.
                return Meter::MeterPtr(new TypedKV900(model == "t" ? 100 : 101));
            }
        } typed;
        MeterManager::registerFactories({ "t", "u" }, &typed);
        // typed is declared after the first cleaner and would be gone when that one runs. This
        // second cleaner is destroyed before typed and empties the table in time.
        TableCleaner typedCleaner;
        Meter::MeterPtr const m = manager.addMeter("t", nullptr, false, false);
        Meter::MeterPtr const a = manager.addMeter("t", nullptr, false, false);
        Meter::MeterPtr const b = manager.addMeter("u", nullptr, false, false);
        QCOMPARE(manager.openMeters(), Meter::MeterList({ m, a, b }));
        // m and a have type 100. m is in the list of meters to leave out, so a remains.
        QCOMPARE(manager.referenceMeters(100, { m }), Meter::MeterList { a });
        // Nothing is left out here, and b is the one meter of type 101.
        QCOMPARE(manager.referenceMeters(101, {}), Meter::MeterList { b });
        QVERIFY(manager.referenceMeters(7, {}).isEmpty());
    }

    void selection()
    {
        KV900Factory kv900s;
        TableCleaner cleaner;
        MeterManager::registerFactory("KV-900", &kv900s);
        MeterManager manager;
        QSignalSpy changed(&manager, &MeterManager::selectedMeterChanged);
        // With no meter in the list there is nothing to select; the call returns false and emits
        // no signal, as the count of 1 below confirms.
        QVERIFY(!manager.selectFirstMeter());
        Meter::MeterPtr const first = manager.addMeter("KV-900", nullptr, false, false);
        manager.addMeter("KV-900", nullptr, false, false);
        QVERIFY(manager.selectFirstMeter());
        // The first meter is already selected: the call succeeds again without a second signal.
        QVERIFY(manager.selectFirstMeter());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(manager.selectedMeter(), first);
        QCOMPARE(manager.property("selectedMeter").value<Meter::MeterPtr>(), first);
        manager.setSelectedMeter(Meter::MeterPtr());
        QCOMPARE(changed.count(), 2);
        // Clearing an empty selection is no change, so the count stays at 2.
        manager.setSelectedMeter(Meter::MeterPtr());
        QCOMPARE(changed.count(), 2);
    }

    void settings()
    {
        MeterManager manager;
        // The values a new manager starts with, checked before anything is set.
        QVERIFY(manager.autoConnectEnabled());
        QVERIFY(manager.linkMeters());
        QVERIFY(!manager.isTimerEnabled());
        QCOMPARE(manager.repeat(), -1);
        QCOMPARE(manager.delay(), 0.0);
        QVERIFY(!manager.abortCaptureOnError());
        QVERIFY(manager.allowSelection());
        QVERIFY(manager.allowVirtualMeter());
        QSignalSpy autoConnect(&manager, &MeterManager::autoConnectChanged);
        QSignalSpy link(&manager, &MeterManager::linkMetersChanged);
        QSignalSpy timer(&manager, &MeterManager::timerChanged);
        QSignalSpy virtualMeter(&manager, &MeterManager::allowVirtualMeterChanged);
        // The second round sets what is already set. Counts of 1 below mean that each of these
        // setters emitted on the change and kept quiet on the repeat.
        for (int i = 0; i < 2; ++i) {
            manager.enableAutoConnect(false);
            manager.setLinkMeters(false);
            manager.setTimerEnabled(true);
            manager.setAllowVirtualMeter(false);
        }
        QCOMPARE(autoConnect.count(), 1);
        QCOMPARE(link.count(), 1);
        QCOMPARE(timer.count(), 1);
        QCOMPARE(virtualMeter.count(), 1);
        manager.setDelay(0.0);
        // A negative count is kept as given and not turned into the starting value of -1. Likewise
        // a delay of 0.0 reads back as 0.0, although minimumDelay() is 0.1.
        manager.setRepeat(-5);
        QCOMPARE(manager.delay(), 0.0);
        QCOMPARE(manager.repeat(), -5);
        QCOMPARE(manager.minimumDelay(), 0.1);
        QCOMPARE(manager.maximumDelay(), 3600.0);
        manager.setPath("/somewhere");
        QCOMPARE(manager.path(), QString("/somewhere"));
        QVERIFY(manager.serialMeters().isEmpty());
        QVERIFY(manager.bluetoothMeters().isEmpty());
    }

    void autoConnectQueuesOneConnect()
    {
        KV900Factory kv900s;
        TableCleaner cleaner;
        MeterManager::registerFactory("KV-900", &kv900s);
        // Supplies the manager together with the activity manager in which the connecting is
        // queued.
        ShellApplication application;
        MeterManager *const manager = application.meterManager();
        // There is no meter to connect yet, so no activity is queued.
        manager->autoConnect();
        QCOMPARE(application.activityManager()->activities().size(), 0);
        Meter::MeterPtr const a = manager->addMeter("KV-900", nullptr, false, false);
        Meter::MeterPtr const b = manager->addMeter("KV-900", nullptr, false, false);
        manager->autoConnect();
        // One activity serves both closed meters; it is not one for each.
        QCOMPARE(application.activityManager()->activities().size(), 1);
        QTRY_VERIFY(a->isOpen() && b->isOpen());
        // The registry hears of each opening by a queued call.
        QTRY_COMPARE(manager->openMeters().size(), 2);

        // A manager made outside the application: its autoConnect() returns and leaves the meter
        // closed.
        MeterManager orphan;
        orphan.addMeter("KV-900", nullptr, false, false);
        orphan.autoConnect();
        QVERIFY(!orphan.meters().first()->isOpen());
    }

    // The selected meter's setup image goes to a file, which is replaced
    // only when everything was written.
    void selectedMeterSetupToFile()
    {
        QTemporaryDir folder;
        QString const target = folder.filePath("setup.kvsetup");
        MeterManager manager;
        // No meter is selected, so there is no setup to write and the call fails.
        QVERIFY(!manager.saveSelectedMeterSetup(target));
        manager.setSelectedMeter(kv900());
        // A selected meter alone is not enough: the call fails for this KV-900 too.
        QVERIFY(!manager.saveSelectedMeterSetup(target));

        // Made directly and not opened: the setup image is there without a connection, and the
        // meter need not be in the manager's list to be selected.
        auto const kv = QSharedPointer<Tovani::KVColorimeter>::create(QByteArray("KV-510"));
        QByteArray const image = kv->setup()->data();
        // The image has to be clearly longer than the 64 bytes allowed further down, or the write
        // there would not fall short.
        QVERIFY(image.size() > 100);
        manager.setSelectedMeter(kv);
        QVERIFY(manager.saveSelectedMeterSetup(target));
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), image);
        written.close();

        // The folder "missing" does not exist, and the call reports failure.
        QVERIFY(!manager.saveSelectedMeterSetup(folder.filePath("missing/setup.kvsetup")));

        // A disk that takes only 64 bytes: the write falls short, the call
        // fails and the earlier file stays whole.
        bool saved64 = true;
        {
            Testing::FileSizeLimit const limit(64);
            QVERIFY(limit.isActive());
            // The result is carried out of the block, so that it is checked after the limit has
            // ended. saved64 starts as true, so the check after the block passes only if the call
            // really returned false.
            saved64 = manager.saveSelectedMeterSetup(target);
        }
        QVERIFY(!saved64);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), image);
        // The failed write leaves no partial or temporary file beside the target.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList { "setup.kvsetup" });
    }
};

VISTREL_TEST(tst_MeterManager)
#include "tst_metermanager.moc"
