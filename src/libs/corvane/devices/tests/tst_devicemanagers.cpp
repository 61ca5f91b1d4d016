/*
 * Exercises the DAQ and lamp managers with test devices that count how often they are opened or
 * closed. A test registers a factory under its model names, lets a manager add devices through it
 * and compares the signal names a Journal collected with the expected order. The factory tables
 * are static and shared by the managers, so a test takes its factories out again at its end,
 * before they go out of scope; daqFactoryTable() relies on starting with an empty table.
 */
#include <corvane/testing/shelltesting.h>

#include <corvane/devices/daqmanager.h>
#include <corvane/devices/lampinfo.h>
#include <corvane/devices/lampmanager.h>
#include <corvane/devices/lampsetupwidget.h>

#include <daq/virtualdaq.h>
#include <lamp/genericlamp.h>

#include <testsupport/testregistry.h>

#include <QSignalSpy>
#include <QTest>

using namespace Application;

namespace {

// A lamp that only opens and closes.
class TestLamp : public Lamp::GenericLamp
{
    Q_OBJECT

public:
    // Presets the state without a signal, so that a lamp can reach the manager already open.
    explicit TestLamp(bool open)
        : m_open(open)
    { }
    bool isOpen() const override { return m_open; }
    bool open() override
    {
        // The state changes before the signal, so a receiver that asks isOpen() gets the new
        // answer.
        m_open = true;
        emit opened();
        return true;
    }
    bool close() override
    {
        // Counts calls, not changes of state: closing a lamp that is already closed would show up
        // here too.
        ++closes;
        m_open = false;
        emit closed();
        return true;
    }
    int closes = 0;

    // From here on the overrides give neutral answers (zero, false, empty); no test below checks
    // them.
    void serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const override { }
    void deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) override { }
    QByteArray saveState() const override { return {}; }
    bool restoreState(QByteArray const &) override { return false; }
    double minimumTargetCurrent() const override { return 0; }
    double maximumTargetCurrent() const override { return 0; }
    double targetCurrent() const override { return 0; }
    bool setTargetCurrent(double, bool) override { return false; }
    double colorTemperature() const override { return 0; }
    double lampVoltage() const override { return 0; }
    double lampCurrent() const override { return 0; }
    double lampReading(int) const override { return 0; }
    double displayReading() const override { return 0; }
    bool isApertureEnabled() const override { return false; }
    bool isApertureSeeking() const override { return false; }
    bool isApertureAtMinimum() const override { return false; }
    bool isApertureAtMaximum() const override { return false; }
    void setAutoRange(bool) const override { }
    bool isAutoRange() const override { return false; }
    void autoUpdate(bool) override { }
    bool isAutoUpdate() const override { return false; }
    bool isDisplayOff() const override { return false; }
    QStringList unitsLabels() const override { return {}; }
    int units() const override { return 0; }
    void setUnits(int) const override { }
    bool isLampOn() const override { return false; }
    void setLampStatus(bool) override { }
    bool isLampStable() const override { return false; }
    bool isLampRamping() const override { return false; }
    bool isShutterOpen() const override { return false; }
    QStringList rangeLabels() const override { return {}; }
    int range() const override { return 0; }
    void setRange(int) const override { }
    qint64 lifetimeElapsedTime() const override { return 0; }

private:
    bool m_open;
};

// A page with nothing to store, so both calls report success at once.
class LampPage : public LampSetupWidget
{
    Q_OBJECT

public:
    explicit LampPage(QWidget *parent)
        : LampSetupWidget(parent)
    { }
    bool apply() override { return true; }
    bool reset() override { return true; }
};

// The model picks the state the lamp starts in: "LS-2" gives an open lamp, "LS-1" a closed one. A
// test chooses by the name whether the manager meets an open lamp.
class LampFactory : public ILampFactory
{
    Q_OBJECT

public:
    QList<QByteArray> availableModels() const override { return { "LS-1", "LS-2" }; }
    Lamp::LampPtr createLamp(QByteArray const &model) override
    {
        return Lamp::LampPtr(new TestLamp(model == "LS-2"));
    }
    LampSetupWidget *createSetupWidget(QByteArray const &, QWidget *parent) override
    {
        // The parent owns the page, as usual with Qt widgets, so lampList() does not delete it.
        return new LampPage(parent);
    }
};

// The simulated device, which counts the closes asked of it.
class CountingDaq : public Daq::VirtualDaq
{
    Q_OBJECT

public:
    // Does not call the base class: the call is counted and reported as a success, and nothing
    // else happens to the device.
    bool open() override
    {
        ++opens;
        return true;
    }
    bool close() override
    {
        ++closes;
        return true;
    }
    int opens = 0;
    int closes = 0;
};

// Makes a CountingDaq whatever the model, which is what lets daqList() cast the manager's devices
// to that type.
class DaqFactory : public IDaqFactory
{
    Q_OBJECT

public:
    QList<QByteArray> availableModels() const override
    {
        return Daq::VirtualDaq::supportedModels();
    }
    Daq::DaqPtr createDaq(QByteArray const &) override { return Daq::DaqPtr(new CountingDaq); }
};

// Collects the names of a manager's signals in the order they arrive. Journal and manager live on
// one thread, so a signal emitted there is noted before the emitting call returns, and the tests
// compare without waiting.
class Journal : public QObject
{
    Q_OBJECT

public:
    void watch(LampManager *manager)
    {
        connect(manager, &LampManager::lampAdded, this, [this] { entries << "lampAdded"; });
        connect(manager, &LampManager::lampOpened, this, [this] { entries << "lampOpened"; });
        connect(manager, &LampManager::lampRemoved, this, [this] { entries << "lampRemoved"; });
        connect(manager, &LampManager::lampClosed, this, [this] { entries << "lampClosed"; });
        connect(manager, &LampManager::selectedLampChanged, this,
                [this] { entries << "selectedLampChanged"; });
    }
    void watch(DaqManager *manager)
    {
        connect(manager, &DaqManager::daqAdded, this, [this] { entries << "daqAdded"; });
        connect(manager, &DaqManager::daqRemoved, this, [this] { entries << "daqRemoved"; });
        connect(manager, &DaqManager::selectedDaqChanged, this,
                [this] { entries << "selectedDaqChanged"; });
    }
    QStringList entries;
};

} // namespace

class tst_DeviceManagers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ShellTesting::initializeFramework(); }

    void daqFactoryTable()
    {
        DaqFactory first, second;
        QObject other;
        QVERIFY(DaqManager::supportedModels().isEmpty());
        // A QObject that is no DAQ factory is offered for "b" first; the next call must still get
        // its three names into the table.
        DaqManager::registerFactory("b", &other);
        DaqManager::registerFactories({ "b", "B", "a" }, &first);
        // Sorted by byte value: "B" (66) comes before "a" (97) and "b" (98). Names that differ in
        // case are separate models.
        QCOMPARE(DaqManager::supportedModels(), QList<QByteArray>({ "B", "a", "b" }));
        // A later registration takes the name over. The entry is replaced and not doubled, hence
        // the count of 1.
        DaqManager::registerFactory("a", &second);
        QCOMPARE(DaqManager::factory("a"), &second);
        QCOMPARE(DaqManager::supportedModels().count("a"), 1);
        // first has lost "a" to second, so this call changes nothing. Without that rule a factory
        // on its way out would remove its successor's entry.
        DaqManager::unregisterFactory("a", &first);
        QCOMPARE(DaqManager::factory("a"), &second);
        // Counted by model: "B" and "b" lead to first and "a" to second, which makes 3 with two
        // factories.
        QCOMPARE(DaqManager::factories().size(), 3);
        DaqManager::unregisterFactories({ "b", "B" }, &first);
        DaqManager::unregisterFactory("a", &second);
        QVERIFY(DaqManager::supportedModels().isEmpty());
    }

    void daqList()
    {
        DaqFactory factory;
        DaqManager::registerFactories(factory.availableModels(), &factory);
        QByteArray const model = factory.availableModels().first();
        DaqManager manager;
        Journal journal;
        journal.watch(&manager);
        QVERIFY(!manager.addDaq("none"));
        QVERIFY(manager.addDaq(model));
        QVERIFY(manager.addDaq(model));
        QCOMPARE(manager.daqs().size(), 2);
        QVERIFY(manager.daqs().at(0) != manager.daqs().at(1));
        // Adding a device opens it, once.
        QCOMPARE(static_cast<CountingDaq *>(manager.daqs().at(0).data())->opens, 1);
        QCOMPARE(journal.entries, QStringList({ "daqAdded", "daqAdded" }));
        QVERIFY(!manager.selectedDaq());

        // Keeps the device alive past its removal, so that its close count can still be read.
        Daq::DaqPtr const first = manager.daqs().first();
        manager.setSelectedDaq(first);
        manager.setSelectedDaq(first);
        journal.entries.clear();
        QVERIFY(manager.removeDaq(first));
        // The selection is given up before the removal is announced.
        QCOMPARE(journal.entries, QStringList({ "selectedDaqChanged", "daqRemoved" }));
        QCOMPARE(static_cast<CountingDaq *>(first.data())->closes, 1);
        QVERIFY(!manager.removeDaq(Daq::DaqPtr()));
        QVERIFY(!manager.removeDaq(first));
        // Neither a null device nor one already removed causes a signal: there are still the 2
        // entries of the removal that succeeded.
        QCOMPARE(journal.entries.size(), 2);
        manager.setSelectedDaq(manager.daqs().first());
        manager.setSelectedDaq(Daq::DaqPtr());
        // The 2 entries from before, one for selecting the remaining device and one for clearing
        // the selection.
        QCOMPARE(journal.entries.size(), 4);
        QVERIFY(manager.createDaq(model));
        QVERIFY(!manager.createDaq("none"));
        QCOMPARE(manager.availableModels(), DaqManager::supportedModels());
        DaqManager::unregisterFactories(factory.availableModels(), &factory);
    }

    void lampList()
    {
        LampFactory factory;
        LampManager::registerFactories(factory.availableModels(), &factory);
        LampManager manager;
        Journal journal;
        journal.watch(&manager);
        QVERIFY(!manager.addLamp("none"));
        // A default LampInfo has an empty model, for which no factory is registered.
        QVERIFY(!manager.addLamp(LampInfo()));
        QVERIFY(journal.entries.isEmpty());
        Lamp::LampPtr const closed = manager.addLamp("LS-1");
        QCOMPARE(journal.entries, QStringList({ "lampAdded" }));
        Lamp::LampPtr const open = manager.addLamp("LS-2");
        // "LS-2" is open from its construction, so lampOpened follows lampAdded; the closed "LS-1"
        // caused lampAdded alone.
        QCOMPARE(journal.entries, QStringList({ "lampAdded", "lampAdded", "lampOpened" }));
        QVERIFY(!manager.selectedLamp());

        manager.setSelectedLamp(open);
        journal.entries.clear();
        QVERIFY(manager.removeLamp(open));
        QCOMPARE(journal.entries,
                 QStringList({ "selectedLampChanged", "lampRemoved", "lampClosed" }));
        QCOMPARE(static_cast<TestLamp *>(open.data())->closes, 1);
        journal.entries.clear();
        QVERIFY(manager.removeLamp(closed));
        QCOMPARE(journal.entries, QStringList({ "lampRemoved", "lampClosed" }));
        // A lamp that was not open is announced as closed all the same, but its close() is not
        // called. The open one above was closed once.
        QCOMPARE(static_cast<TestLamp *>(closed.data())->closes, 0);
        QVERIFY(!manager.removeLamp(closed));

        QWidget parent;
        LampSetupWidget *const page = manager.createSetupWidget("LS-1", &parent);
        QVERIFY(page);
        QCOMPARE(page->parentWidget(), &parent);
        QVERIFY(!manager.createSetupWidget("none", &parent));
        QVERIFY(manager.path().isEmpty());
        LampManager::unregisterFactories(factory.availableModels(), &factory);
    }

    // Handlers may add and remove lamps: nothing is emitted under the lock.
    void lampReceiversMayChangeTheList()
    {
        LampFactory factory;
        LampManager::registerFactories(factory.availableModels(), &factory);
        LampManager manager;
        Lamp::LampPtr extra;
        bool adding = false;
        connect(&manager, &LampManager::lampAdded, this, [&] {
            if (adding)
                return;
            // Set before the nested addLamp(), whose own lampAdded signal runs this handler again;
            // without the flag the adding would not end.
            adding = true;
            extra = manager.addLamp("LS-1");
        });
        Lamp::LampPtr const lamp = manager.addLamp("LS-2");
        // "LS-2" from the outer call and "LS-1" from the handler.
        QCOMPARE(manager.lamps().size(), 2);
        // Removing lamp runs this handler, which removes extra and so runs it a second time. In
        // that inner round removed is extra, the comparison fails and the nesting ends;
        // update(true) is called in both rounds.
        connect(&manager, &LampManager::lampRemoved, this, [&](Lamp::LampPtr const &removed) {
            if (removed == lamp)
                manager.removeLamp(extra);
            manager.update(true);
        });
        QVERIFY(manager.removeLamp(lamp));
        QVERIFY(manager.lamps().isEmpty());
        LampManager::unregisterFactories(factory.availableModels(), &factory);
    }

    void lampInfoValues()
    {
        QCOMPARE(LampInfo(), LampInfo());
        LampInfo copy;
        copy = LampInfo();
        // Tests operator!= separately, since QCOMPARE goes through operator==.
        QVERIFY(!(copy != LampInfo()));
        QVERIFY(copy.name().isEmpty() && copy.model().isEmpty() && copy.serialNumber().isEmpty());
    }

    void lampStateStreams()
    {
        LampManager manager;
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // The layout QDataStream uses depends on its version, so the writing and the reading
            // stream are set to the same one.
            out.setVersion(QDataStream::Qt_4_8);
            out << manager;
        }
        // The stream operator writes just the bytes of saveState(), with no length or header
        // around them.
        QCOMPARE(bytes, manager.saveState());
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_8);
        in >> manager;
        QCOMPARE(in.status(), QDataStream::Ok);
        // Reading must use up what was written; leftover bytes would shift whatever follows the
        // manager in a longer stream.
        QVERIFY(in.atEnd());
    }
};

VISTREL_TEST(tst_DeviceManagers)
#include "tst_devicemanagers.moc"
