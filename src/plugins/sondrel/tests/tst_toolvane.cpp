// The plug-in's entry and the meter utility's application object: its
// managers, its launch, and the meters it hands to the activity log.

#include "sondreltesting.h"

#include <testsupport/testregistry.h>

#include <sondrel/sondrelplugin.h>
#include <sondrel/toolvaneapplication.h>

#include <corvane/activities/activity.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatusmodel.h>
#include <corvane/activities/connectactivity.h>
#include <corvane/devices/metermanager.h>

#include <colorimeter/virtualcolorimeter.h>
#include <meter/meterstatus.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

// Runs until it is stopped.
class StoppableActivity : public Application::Activity
{
    Q_OBJECT

public:
    QString toString() const override { return QStringLiteral("Waiting"); }
    void stop() override
    {
        // Counted before any state change, so whatever reacts to the states already sees the stop.
        // Stoppability is withdrawn first, then Stopped and Finished follow within the same call,
        // so the activity is over when stop() returns.
        ++stops;
        setState(StoppableOff);
        setState(Stopped);
        setState(Finished);
    }
    // Static because the count is read after the application has been deleted, when the activity
    // itself can no longer be relied on.
    static int stops;

protected slots:
    void start() override
    {
        // Only the states are set and the method returns. With no Finished state here, the
        // activity stays running until stop() is called.
        setState(Started);
        setState(StoppableOn);
    }
};
int StoppableActivity::stops = 0;

} // namespace

class TestToolvane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SondrelTesting::initialize(); }

    void entry()
    {
        Sondrel::SondrelPlugin plugin;
        QString error = QStringLiteral("untouched");
        // An argument the plug-in does not know must neither fail the start nor write to the error
        // text. The second call passes a null error pointer, which initialize() has to accept.
        QVERIFY(plugin.initialize({ QStringLiteral("--anything") }, &error));
        QCOMPARE(error, QStringLiteral("untouched"));
        QVERIFY(plugin.initialize(QStringList(), nullptr));
        QVERIFY(qobject_cast<IPlugin *>(&plugin));
        // The lookup by string needs the interface declared to Qt's meta-object system; C++
        // inheritance alone would not make it succeed.
        QVERIFY(plugin.qt_metacast("tesmira.IPlugin/1.0"));
        QVERIFY(plugin.qt_metacast("Sondrel::SondrelPlugin"));
        plugin.launch();
        // Looked up after launch(), so the meter factories have to be registered by the time the
        // plug-in is running.
        QVERIFY(Application::MeterManager::factory("KV-510"));
        QVERIFY(Application::MeterManager::factory("KV-900"));
    }

    void managers()
    {
        auto *first = new Sondrel::ToolvaneApplication;
        QVERIFY(first->actionManager());
        QVERIFY(first->meterManager());
        QVERIFY(first->activityManager());
        QVERIFY(first->userCorrectionManager());
        // From here on the managers this application does not provide: callers get null and have
        // to check for it.
        QVERIFY(!first->workspaceManager());
        QVERIFY(!first->referenceManager());
        QVERIFY(!first->lightSourceManager());
        QVERIFY(!first->colorProfileManager());
        QVERIFY(!first->measurementManager());
        QVERIFY(!first->colorFilterManager());
        QVERIFY(!first->loggingManager());
        QVERIFY(!first->daqManager());
        QVERIFY(!first->lampManager());
        QVERIFY(!first->editorManager());
        QVERIFY(!first->settings(QSettings::UserScope));
        QVERIFY(!first->settings(QSettings::SystemScope));
        QVERIFY(!first->canCapture());
        // Called although canCapture() is false: it has to return harmlessly and, as the next line
        // checks, add no meter.
        first->capture();
        QVERIFY(first->meterManager()->meters().isEmpty());

        // QPointer turns null when its object is destroyed, which shows that the manager goes with
        // its application.
        QPointer<Application::MeterManager> meters = first->meterManager();
        delete first;
        QVERIFY(!meters);
        // Another one builds managers of its own.
        Sondrel::ToolvaneApplication second;
        QVERIFY(second.meterManager());
        QVERIFY(second.meterManager()->meters().isEmpty());
    }

    void addedMetersAreSelectedAndLogged()
    {
        Sondrel::ToolvaneApplication application;
        Application::MeterManager *const meters = application.meterManager();
        Meter::MeterPtr const first = meters->addMeter("KV-900", {}, false, false);
        // The first meter added becomes the selected one; adding another leaves that selection
        // alone.
        QCOMPARE(meters->selectedMeter(), first);
        Meter::MeterPtr const second = meters->addMeter("KV-900", {}, false, false);
        QCOMPARE(meters->selectedMeter(), first);

        // Both report into the activity log.
        auto *model = application.activityManager()->statusModel();
        // The rows are counted relative to what the log holds already, so entries made while
        // adding the meters do not matter.
        int const rows = model->rowCount();
        // Invoked by name on the meter, so the report comes from the meter object itself. The
        // direct connection runs it before the call returns, which keeps the first report ahead of
        // the second.
        QMetaObject::invokeMethod(
            first.data(), "status", Qt::DirectConnection,
            Q_ARG(Meter::MeterStatus,
                  Meter::MeterStatus(Meter::MeterStatus::Warning, 7, QStringLiteral("first speaks"),
                                     QDateTime::currentDateTime())));
        QMetaObject::invokeMethod(second.data(), "status", Qt::DirectConnection,
                                  Q_ARG(Meter::MeterStatus,
                                        Meter::MeterStatus(Meter::MeterStatus::Warning, 8,
                                                           QStringLiteral("second speaks"),
                                                           QDateTime::currentDateTime())));
        // Polls while events run, since the rows may arrive later. With 3 rows before, it waits
        // for 5 and then reads rows 3 and 4.
        QTRY_COMPARE(model->rowCount(), rows + 2);
        QCOMPARE(model->status(rows).description(), QStringLiteral("first speaks"));
        QCOMPARE(model->status(rows + 1).description(), QStringLiteral("second speaks"));

        // A removed meter no longer reports.
        meters->removeMeter(second);
        QMetaObject::invokeMethod(
            second.data(), "status", Qt::DirectConnection,
            Q_ARG(Meter::MeterStatus,
                  Meter::MeterStatus(Meter::MeterStatus::Warning, 9, QStringLiteral("gone"),
                                     QDateTime::currentDateTime())));
        // Gives a report still on its way the chance to arrive. A QTRY_COMPARE would prove nothing
        // here, as the count is right from the start.
        QCoreApplication::processEvents();
        QCOMPARE(model->rowCount(), rows + 2);
    }

    void launch_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::newRow("automatic connection off") << false;
        QTest::newRow("automatic connection on") << true;
    }

    void launch()
    {
        QFETCH(bool, automatic);
        Sondrel::ToolvaneApplication application;
        Application::MeterManager *const meters = application.meterManager();
        Meter::MeterPtr const first = meters->addMeter("KV-900", {}, false, false);
        meters->addMeter("KV-900", {}, false, false);
        // Clears the selection made by addMeter(), so that launch() has to select a meter. The spy
        // is created afterwards and therefore counts only the change launch() makes.
        meters->setSelectedMeter(Meter::MeterPtr());
        meters->enableAutoConnect(automatic);
        QSignalSpy selected(meters, &Application::MeterManager::selectedMeterChanged);
        Application::ActivityManager *const activities = application.activityManager();
        application.launch();
        QCOMPARE(meters->selectedMeter(), first);
        QCOMPARE(selected.count(), 1);
        // Taken before any events are processed here, so the connection is still found in the
        // list.
        QList<Application::Activity *> const queued = activities->activities();
        if (!automatic) {
            QVERIFY(queued.isEmpty());
            return;
        }
        // One activity serves both meters: the waits below see the first and the last meter
        // opened, then the list empty again.
        QCOMPARE(queued.size(), 1);
        QVERIFY(qobject_cast<Application::ConnectActivity *>(queued.first()));
        QTRY_VERIFY(first->isOpen());
        QTRY_VERIFY(meters->meters().last()->isOpen());
        QTRY_VERIFY(activities->activities().isEmpty());
    }

    // Going away while a stoppable activity runs stops it before the
    // managers go.
    void destructionStopsTheRunningActivity()
    {
        auto *application = new Sondrel::ToolvaneApplication;
        auto *activity = new StoppableActivity;
        application->activityManager()->addActivity(activity);
        // The activity may start only once events run. Deleting the application before it is
        // stoppable would not test the stop.
        QTRY_VERIFY(application->activityManager()->canStop());
        StoppableActivity::stops = 0;
        delete application;
        // Exactly one: a second stop() during destruction would fail here just as a missing one
        // would.
        QCOMPARE(StoppableActivity::stops, 1);
    }
};

VISTREL_TEST(TestToolvane)
#include "tst_toolvane.moc"
