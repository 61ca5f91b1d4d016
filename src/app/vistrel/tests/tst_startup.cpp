// Start-up steps of the measuring program: which meters the listed ports
// become, and the optional plug-in's guarded loading.
#include <startup/startup.h>

#include <pexarotesting.h>

#include <colorimeter/virtualcolorimeter.h>
#include <corvane/devices/imeterfactory.h>
#include <corvane/devices/metermanager.h>
#include <meter/ichannel.h>
#include <meter/imeter.h>
#include <pexaro/pexaroapplication.h>
#include <projectversion.h>
#include <testsupport/testregistry.h>

#include <QFile>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Carries nothing but a vendor string, which identifier() hands back unchanged. offered() prints
// that string after "port ", so the expected lists can tell which port a meter was made for.
class PortChannel : public Meter::IChannel
{
public:
    explicit PortChannel(QString vendor)
        : m_vendor(std::move(vendor))
    { }
    QString identifier() const override { return m_vendor; }
    Meter::ChannelCommunicationType type() const override { return Meter::SerialFast; }
    bool supportsAutoConnect() const override { return false; }
    // Refuses every message, so a meter on this channel never gets an exchange through; the tests
    // here look only at which meters exist and whether they are open or selected.
    bool executeMessage(Meter::IMessage *, short) override { return false; }
    bool requiresInitialization() override { return false; }

private:
    QString m_vendor;
};

// The maker's models as the meter plug-in serves them, here as virtual
// colorimeters under the model's name.
class MakerFactory : public Application::IMeterFactory
{
public:
    // The same two names that initTestCase() registers and cleanupTestCase() unregisters; keep the
    // three lists in step.
    QList<QByteArray> availableModels() const override { return { "KV-900", "KV-410" }; }
    QSharedPointer<Meter::IMeter> createMeter(QByteArray const &model) override
    {
        // Makes a new meter on each call and passes the model on unchecked, so the registration
        // decides which names reach this factory.
        return QSharedPointer<Colorimeter::VirtualColorimeter>::create(model);
    }
};

// Builds one channel per vendor in the order given, and an empty list for no vendors. The order
// matters, since the expected models are compared as ordered lists.
QList<Meter::IChannel::ChannelPtr> ports(QStringList const &vendors)
{
    QList<Meter::IChannel::ChannelPtr> list;
    for (QString const &vendor : vendors)
        list << Meter::IChannel::ChannelPtr(new PortChannel(vendor));
    return list;
}

// Turns the manager's meters into comparable text, in the manager's order. A meter with a channel
// reads as its port, such as "port 1027"; one without a channel reads as its model, such as
// "KV-900".
QStringList offered(Application::MeterManager *meters)
{
    QStringList models;
    for (Meter::MeterPtr const &meter : meters->meters())
        models << (meter->channel() ? QStringLiteral("port ") + meter->channel()->identifier()
                                    : QString::fromLatin1(meter->model()));
    return models;
}

// Filled by recordWarning() and read by optionalPluginRefusals(). It lives at namespace scope
// because a Qt message handler is a plain function that can carry no state of its own.
QStringList warnings;
void recordWarning(QtMsgType type, QMessageLogContext const &, QString const &text)
{
    // Only warnings are kept. While this handler is installed, messages of other levels are
    // dropped unprinted, so a refusal logged at another level would not count as warned.
    if (type == QtWarningMsg)
        warnings << text;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

    MakerFactory m_factory;

private slots:
    // Qt Test runs this once before the first test, so the factories registered here serve every
    // row of every test.
    void initTestCase()
    {
        PexaroTesting::initializePlugin();
        for (QByteArray const &model : { QByteArray("KV-900"), QByteArray("KV-410") }) {
            // A factory already registered for the model stays in place; m_factory only fills the
            // gap.
            if (!Application::MeterManager::factory(model))
                Application::MeterManager::registerFactory(model, &m_factory);
        }
    }
    void cleanupTestCase()
    {
        // Passes the address of m_factory, a member, so the registration is taken back while the
        // test object still exists.
        Application::MeterManager::unregisterFactories({ "KV-900", "KV-410" }, &m_factory);
    }

    // The command line: help and version end the program at once (before
    // any window), a wrong option or argument says what was wrong with the
    // usage, and Qt's own options pass through to the application object.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("start");
        QTest::addColumn<int>("exitCode");
        // The output and error columns hold the expected beginning of each text, not the whole of
        // it; an empty entry means that the text must be empty.
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing") << QStringList { "vistrel" } << true << 0 << ""
                                 << "";
        QTest::newRow("help") << QStringList { "vistrel", "--help" } << false << 0
                              << "Usage: vistrel [options]"
                              << "";
        // The program is called by its full path here, yet the usage line must show only
        // "vistrel".
        QTest::newRow("short help")
            << QStringList { "/opt/bin/vistrel", "-h" } << false << 0 << "Usage: vistrel [options]"
            << "";
        // The closing newline belongs to the expected beginning, so a longer version that merely
        // starts with the same digits does not match.
        QTest::newRow("version") << QStringList { "vistrel", "--version" } << false << 0
                                 << "Vistrel App " VISTREL_PROJECT_VERSION "\n"
                                 << "";
        QTest::newRow("unknown option")
            << QStringList { "vistrel", "--frobnicate" } << false << 2 << ""
            << "vistrel: Unknown option 'frobnicate'.";
        // A file name is refused with exit code 2 like an unknown option, not taken as something
        // to open.
        QTest::newRow("stray argument")
            << QStringList { "vistrel", "readings.pexa" } << false << 2 << ""
            << "vistrel: unexpected argument 'readings.pexa'";
        QTest::newRow("Qt's platform option")
            << QStringList { "vistrel", "-platform", "offscreen" } << true << 0 << ""
            << "";
        QTest::newRow("Qt's style option")
            << QStringList { "vistrel", "-style", "fusion" } << true << 0 << ""
            << "";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, start);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, error);
        // Set before the command line is read: the version row expects this name at the start of
        // the output.
        Startup::setApplicationIdentity(QStringLiteral("Vistrel App"));
        Startup::CommandLine const command = Startup::readCommandLine(
            arguments, QStringLiteral("measuring light and colour with the maker's meters."));
        QCOMPARE(command.start, start);
        QCOMPARE(command.exitCode, exitCode);
        // An empty expectation needs its own check, because startsWith() with an empty string is
        // true for any text and unexpected output would pass.
        if (output.isEmpty())
            QVERIFY(command.output.isEmpty());
        else
            QVERIFY2(command.output.startsWith(output), qPrintable(command.output));
        if (error.isEmpty()) {
            QVERIFY(command.error.isEmpty());
        } else {
            QVERIFY2(command.error.startsWith(error), qPrintable(command.error));
            QVERIFY(command.error.contains(QLatin1String("Usage: vistrel [options]")));
        }
        // Matches the tags "help" and "short help", so both spellings must list the other options
        // too.
        if (QByteArray(QTest::currentDataTag()).contains("help"))
            QVERIFY(command.output.contains(QLatin1String("--version")));
    }

    // Without a display the program says so instead of ending in Qt's abort.
    void displayProblem_data()
    {
        // Platform and displays are passed in as plain values, so no row has to change the
        // environment of the test process.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<bool>("problem");
        QStringList const plain { "vistrel" };
        QTest::newRow("X11 display") << plain << ""
                                     << ":0"
                                     << "" << false;
        QTest::newRow("no display") << plain << ""
                                    << ""
                                    << "" << true;
        QTest::newRow("xcb named, no display") << plain << "xcb"
                                               << ""
                                               << "" << true;
        // The offscreen platform draws without a display server, so both displays may be empty.
        QTest::newRow("offscreen") << plain << "offscreen"
                                   << ""
                                   << "" << false;
        QTest::newRow("offscreen argument")
            << QStringList { "vistrel", "-platform", "offscreen" } << ""
            << ""
            << "" << false;
        // The two sources disagree: offscreen alone would give no problem, while xcb without a
        // display does. Expecting a problem proves that the argument wins.
        QTest::newRow("argument over variable")
            << QStringList { "vistrel", "-platform", "xcb" } << "offscreen"
            << ""
            << "" << true;
        QTest::newRow("wayland without its display") << plain << "wayland"
                                                     << ""
                                                     << "" << true;
        QTest::newRow("wayland") << plain << "wayland"
                                 << ""
                                 << "wayland-0" << false;
    }

    void displayProblem()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(bool, problem);
        QString const text = Startup::displayProblem(arguments, platform, display, wayland);
        // An empty text stands for no problem, so the flag is compared with whether there is any
        // text.
        QCOMPARE(!text.isEmpty(), problem);
        if (problem)
            QVERIFY2(text.startsWith(QLatin1String("no display")), qPrintable(text));
    }

    void modelForPort_data()
    {
        QTest::addColumn<QString>("vendor");
        QTest::addColumn<QByteArray>("model");
        // The one row that gives PR-670. The vendor is matched as exact text: "06155" and "6155 "
        // would equal 6155 once converted to a number, yet both must give KV-410, as must an empty
        // vendor.
        QTest::newRow("outside maker") << "6155" << QByteArray("PR-670");
        QTest::newRow("maker") << "1027" << QByteArray("KV-410");
        QTest::newRow("empty") << "" << QByteArray("KV-410");
        QTest::newRow("leading zero") << "06155" << QByteArray("KV-410");
        QTest::newRow("trailing blank") << "6155 " << QByteArray("KV-410");
    }
    void modelForPort()
    {
        QFETCH(QString, vendor);
        QFETCH(QByteArray, model);
        QCOMPARE(Startup::modelForPort(vendor), model);
    }

    // No port: the virtual meter when allowed, selected once launched;
    // ports: one meter each (the virtual one never); a PR-670 port gives no
    // meter while no plug-in serves that model.
    void offeredMeters_data()
    {
        QTest::addColumn<bool>("allowVirtual");
        QTest::addColumn<QStringList>("vendors");
        QTest::addColumn<QStringList>("models");
        QTest::newRow("no port") << true << QStringList() << QStringList { "KV-900" };
        QTest::newRow("no port, virtual forbidden") << false << QStringList() << QStringList();
        QTest::newRow("two maker ports")
            << true << QStringList { "1027", "1028" } << QStringList { "port 1027", "port 1028" };
        // Holds only while no factory serves PR-670. Qt Test runs the slots in the order of
        // declaration, so optionalPluginServesPR670(), which makes one available, has to stay
        // after this test.
        QTest::newRow("PR-670 port without plug-in")
            << true << QStringList { "6155", "1027" } << QStringList { "port 1027" };
    }
    void offeredMeters()
    {
        QFETCH(bool, allowVirtual);
        QFETCH(QStringList, vendors);
        QFETCH(QStringList, models);
        PexaroTesting::Fixture fixture;
        Application::MeterManager *meters = fixture.application()->meterManager();
        // Both settings come before offerMeters(), since the checks after it want the meters still
        // closed and none selected until launch().
        meters->enableAutoConnect(false);
        meters->setAllowVirtualMeter(allowVirtual);
        Startup::offerMeters(meters, ports(vendors));
        QCOMPARE(offered(meters), models);
        for (Meter::MeterPtr const &meter : meters->meters())
            QVERIFY(!meter->isOpen());
        QVERIFY(meters->selectedMeter().isNull());
        fixture.application()->launch();
        // The guard keeps first() from being called on an empty list, as in the row that forbids
        // the virtual meter.
        if (!models.isEmpty())
            QCOMPARE(meters->selectedMeter(), meters->meters().first());
    }

    // Only a file of the program's own folder that other users cannot change
    // is loaded; a missing one is skipped without a word, every other
    // refusal is logged.
    void optionalPluginRefusals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("warned");
        // No branch of the test matches "absent", so the folder simply stays empty.
        QTest::newRow("absent") << "absent" << false;
        QTest::newRow("not a library") << "garbage" << true;
        QTest::newRow("group writable") << "group-writable" << true;
        QTest::newRow("link out of the folder") << "link-out" << true;
        QTest::newRow("dangling link") << "dangling" << true;
    }
    void optionalPluginRefusals()
    {
        QFETCH(QString, kind);
        QFETCH(bool, warned);
        QTemporaryDir program;
        QTemporaryDir elsewhere;
        QString const path = program.filePath(Startup::optionalPluginFileName());
        if (kind == "garbage") {
            // The file object ends with this block, which closes it and writes its buffer out
            // before the loader looks at the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a shared object");
        } else if (kind == "group-writable") {
            // This is the same library that optionalPluginServesPR670() starts successfully, so
            // the added group write bit has to be what gets it refused.
            QVERIFY(QFile::copy(QStringLiteral(FAKE_VELMORA_PATH), path));
            QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteGroup);
        } else if (kind == "link-out") {
            // The target is a loadable library as well; what differs is that it lies in another
            // folder than the link.
            QString const outside = elsewhere.filePath(QStringLiteral("libVelmora.so"));
            QVERIFY(QFile::copy(QStringLiteral(FAKE_VELMORA_PATH), outside));
            QVERIFY(QFile::link(outside, path));
        } else if (kind == "dangling") {
            // QFile::exists() reports a dangling link as missing, so a plain existence check would
            // treat this like "absent" and stay silent, where a warning is expected.
            QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("gone.so")), path));
        }
        // The list outlives a row, so warnings of the row before would otherwise count for this
        // one.
        warnings.clear();
        QtMessageHandler const previous = qInstallMessageHandler(&recordWarning);
        QPluginLoader loader;
        bool const started = Startup::startOptionalPlugin(program.path(), {}, loader);
        // The former handler returns before the first check: a failing QVERIFY leaves the function
        // at once and would keep recordWarning() installed for later tests.
        qInstallMessageHandler(previous);
        QVERIFY(!started);
        QCOMPARE(!warnings.isEmpty(), warned);
        // A refused file must not have left a factory behind either.
        QVERIFY(!Application::MeterManager::factory("PR-670"));
    }

    // The real thing: the plug-in answers "tesmira.IPlugin/1.0" and its
    // factory turns a port of vendor 6155 into a "PR-670".
    void optionalPluginServesPR670()
    {
        QTemporaryDir program;
        QString const path = program.filePath(Startup::optionalPluginFileName());
        QVERIFY(QFile::copy(QStringLiteral(FAKE_VELMORA_PATH), path));
        // Sets the whole permission set instead of adding to it, so no write bit for group or
        // others can come along with the copy.
        QFile::setPermissions(path,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                  | QFile::ReadGroup | QFile::ReadOther);
        QPluginLoader loader;
        QVERIFY(Startup::startOptionalPlugin(program.path(), {}, loader));
        QVERIFY(Application::MeterManager::factory("PR-670"));

        PexaroTesting::Fixture fixture;
        Application::MeterManager *meters = fixture.application()->meterManager();
        meters->enableAutoConnect(false);
        Startup::offerMeters(meters, ports({ "6155", "1027" }));
        // The stand-in's meters are virtual colorimeters, which keep no
        // channel: the first meter is the plug-in's, the second the KV-410.
        QStringList const models = offered(meters);
        // With the plug-in started both ports give a meter; the same two vendors give only one in
        // offeredMeters().
        QCOMPARE(models.size(), 2);
        QCOMPARE(models.last(), QStringLiteral("port 1027"));
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a source file and
// not in a header.
VISTREL_TEST(TestStartup)
#include "tst_startup.moc"
