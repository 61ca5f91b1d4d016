/*
 * Exercises the IPlugin base through two local subclasses, one that records its calls and one that
 * leaves launch() alone. The calls go through base pointers, so virtual dispatch is covered along
 * with the lookup by interface identifier. CountingPlugin's initialize() fails only when the
 * arguments contain "-fail", which lets one test see both results.
 */
#include <extensions/iplugin.h>
#include <testsupport/testregistry.h>

#include <QTest>

namespace {

class CountingPlugin : public IPlugin
{
    Q_OBJECT

public:
    bool initialize(QStringList const &arguments, QString *errorString) override
    {
        initialized = arguments;
        if (errorString)
            *errorString = QStringLiteral("ok");
        return !arguments.contains(QStringLiteral("-fail"));
    }
    void launch() override { ++launches; }

    QStringList initialized;
    int launches = 0;
};

class PlainPlugin : public IPlugin
{
    Q_OBJECT

public:
    bool initialize(QStringList const &, QString *) override { return true; }
};

} // namespace

class TestIPlugin : public QObject
{
    Q_OBJECT

private slots:
    void answersInterfaceIdentifier()
    {
        CountingPlugin plugin;
        QObject *object = &plugin;
        // CountingPlugin has no Q_INTERFACES of its own, so its generated cast must pass the
        // identifier on to IPlugin's.
        QVERIFY(object->qt_metacast("tesmira.IPlugin/1.0") != nullptr);
        QCOMPARE(qobject_cast<IPlugin *>(object), static_cast<IPlugin *>(&plugin));

        QObject unrelated;
        QVERIFY(qobject_cast<IPlugin *>(&unrelated) == nullptr);
    }

    void initializeAndLaunchReachTheSubclass()
    {
        CountingPlugin plugin;
        IPlugin *base = &plugin;
        QString error;
        QVERIFY(base->initialize({ QStringLiteral("a") }, &error));
        QCOMPARE(plugin.initialized, QStringList { QStringLiteral("a") });
        QCOMPARE(error, QStringLiteral("ok"));
        // Also covers a null errorString, which this subclass checks before writing.
        QVERIFY(!base->initialize({ QStringLiteral("-fail") }, nullptr));
        base->launch();
        base->launch();
        QCOMPARE(plugin.launches, 2);
    }

    void launchDefaultsToNothing()
    {
        PlainPlugin plugin;
        IPlugin *base = &plugin;
        base->launch(); // must not be pure
        QVERIFY(base->initialize({}, nullptr));
    }
};

VISTREL_TEST(TestIPlugin)
#include "tst_iplugin.moc"
