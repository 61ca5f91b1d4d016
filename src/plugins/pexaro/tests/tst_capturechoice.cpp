// Which meters a capture measures: the ones the user chose, never another
// one in their place. A KV-510 served by the simulated KV meter over TCP
// beside the simulated KV-900 the main program connects at start; the real
// meter's link is cut by ending its server, as a pulled cable or a crashed
// meter would.
#include "pexarotesting.h"

#include <pexaro/core/kinds/standardmeasurement.h>
#include <pexaro/core/workspace/colorimeterworkspace.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatusmodel.h>
#include <corvane/devices/imeterfactory.h>
#include <corvane/devices/metermanager.h>
#include <corvane/model/measurementproject.h>
#include <corvane/workspace/workspacemanager.h>
#include <kvsimulator.h>
#include <meter/ireading.h>
#include <meter/tcpchannel.h>
#include <testsupport/testregistry.h>
#include <tovani/kvcolorimeter.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>

namespace {

// The maker's KV-510 over the network, as the meter plug-in makes it.
class CaptureChoiceKVFactory : public Application::IMeterFactory
{
    Q_OBJECT

public:
    QList<QByteArray> availableModels() const override { return { "KV-510" }; }
    Meter::MeterPtr createMeter(QByteArray const &model) override
    {
        return Meter::MeterPtr(new Tovani::KVColorimeter(model));
    }
};

// The models of the meters whose readings the project holds.
QStringList readingModels(Application::MeasurementProject const &project)
{
    QStringList models;
    for (Application::IMeasurementPtr const &measurement : project.measurements()) {
        auto const *held = dynamic_cast<Application::Measurement const *>(measurement.data());
        Meter::IReadingPtr const reading = held ? held->reading() : Meter::IReadingPtr();
        auto const *fromMeter = dynamic_cast<Meter::IMeterReading const *>(reading.data());
        models << (fromMeter ? QString::fromLatin1(fromMeter->model()) : QStringLiteral("?"));
    }
    return models;
}

// Starts a capture and waits until its activity, if one was queued, is
// gone: it goes on its own thread only after the readings it still had to
// hand over, and what those posted to this thread is then delivered. False
// when it did not end within twenty seconds.
bool captureAndSettle(Application::ActivityManager &activities,
                      std::function<void()> const &startCapture)
{
    if (!QTest::qWaitFor([&] { return !activities.runningActivity(); }, 10000))
        return false;
    int const queued = activities.activities().size();
    startCapture();
    if (activities.activities().size() == queued)
        return true; // refused before any activity
    auto gone = std::make_shared<std::atomic<bool>>(false);
    // Without a context object the lambda runs on the thread that
    // destroys the activity.
    QObject::connect(activities.activities().last(), &QObject::destroyed,
                     [gone] { gone->store(true); });
    if (!QTest::qWaitFor([&] { return gone->load(); }, 20000))
        return false;
    QCoreApplication::sendPostedEvents();
    return true;
}

QStringList errorsLogged(Application::ActivityManager &activities)
{
    QStringList texts;
    Application::ActivityStatusModel const *log = activities.statusModel();
    for (int row = 0; row < log->rowCount(); ++row) {
        Application::ActivityStatus const status = log->status(row);
        if (status.type() == Application::ActivityStatus::Error)
            texts << status.description();
    }
    return texts;
}

} // namespace

class TestCaptureChoice : public QObject
{
    Q_OBJECT

private slots:
    // The user selected the KV-510 (or, in the last rows, the KV-900).
    // While the selected meter is reachable it alone is measured (the
    // KV-900 is not the user's choice); once its link is lost, no capture
    // adds anything, the simulated meter does not stand in for it, and the
    // log says which meter is not connected.
    void capturesOnlyTheChosenMeters_data()
    {
        QTest::addColumn<bool>("realReachable");
        QTest::addColumn<bool>("virtualOpen");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("captured");
        QStringList const real { "KV-510" };
        QStringList const none;
        QTest::newRow("real open, virtual open, linked") << true << true << true << "real" << real;
        QTest::newRow("real open, virtual open, not linked")
            << true << true << false << "real" << real;
        QTest::newRow("real open, virtual closed, linked")
            << true << false << true << "real" << real;
        QTest::newRow("real open, virtual closed, not linked")
            << true << false << false << "real" << real;
        QTest::newRow("real lost, virtual open, linked") << false << true << true << "real" << none;
        QTest::newRow("real lost, virtual open, not linked")
            << false << true << false << "real" << none;
        QTest::newRow("real lost, virtual closed, linked")
            << false << false << true << "real" << none;
        QTest::newRow("real lost, virtual closed, not linked")
            << false << false << false << "real" << none;
        // The KV-900 chosen by the user measures at every capture, the lost
        // meter beside it or not. Of the two captures when the link is cut,
        // the one that finds it cut still hands over the KV-900's reading
        // (a linked meter that fails takes nothing from the others), and
        // the one after measures the KV-900 alone.
        QTest::newRow("virtual chosen, real lost, linked")
            << false << true << true << "virtual" << QStringList { "KV-900", "KV-900" };
        QTest::newRow("virtual chosen, real open, not linked")
            << true << true << false << "virtual" << QStringList { "KV-900" };
    }

    void capturesOnlyTheChosenMeters()
    {
        QFETCH(bool, realReachable);
        QFETCH(bool, virtualOpen);
        QFETCH(bool, linked);
        QFETCH(QString, selected);
        QFETCH(QStringList, captured);

        PexaroTesting::Fixture fixture;
        CaptureChoiceKVFactory kvs;
        Application::MeterManager::registerFactories(kvs.availableModels(), &kvs);
        std::shared_ptr<void> const unregister(nullptr, [&kvs](void *) {
            Application::MeterManager::unregisterFactories(kvs.availableModels(), &kvs);
        });
        Application::MeterManager *meters = fixture.application()->meterManager();
        Application::ActivityManager *activities = fixture.application()->activityManager();
        Pexaro::ColorimeterWorkspace workspace(fixture.application());
        fixture.application()->workspaceManager()->activateWorkspace(&workspace);
        Pexaro::StandardMeasurementType type;

        auto server = std::make_unique<KVSimulator>();
        QVERIFY(server->listenTcp());
        Meter::MeterPtr const kv900 = fixture.addKV900();
        QVERIFY(kv900 && kv900->isOpen());
        Meter::MeterPtr const kv510 = meters->addMeter(
            "KV-510", Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), server->port()), true,
            false);
        QVERIFY(kv510);
        QTRY_VERIFY(meters->openMeters().contains(kv510));
        if (!virtualOpen) {
            QVERIFY(kv900->close());
            QTRY_VERIFY(!meters->openMeters().contains(kv900));
        }
        meters->setLinkMeters(linked);
        meters->setTimerEnabled(false);
        meters->setSelectedMeter(selected == QLatin1String("real") ? kv510 : kv900);

        auto capture = [&]() {
            return captureAndSettle(*activities,
                                    [&] { type.capture(*fixture.application(), workspace); });
        };
        if (!realReachable) {
            // The server goes; the first capture after it finds the link
            // gone, and the meter shows itself closed.
            server.reset();
            QVERIFY(capture());
            QTRY_VERIFY_WITH_TIMEOUT(!kv510->isOpen(), 10000);
            QTRY_VERIFY(!meters->openMeters().contains(kv510));
        }
        QVERIFY(capture());
        QCOMPARE(readingModels(*workspace.project()), captured);

        if (!realReachable && selected == QLatin1String("real")) {
            QStringList const errors = errorsLogged(*activities);
            QVERIFY2(!errors.isEmpty(), "nothing says why nothing was captured");
            QVERIFY2(errors.last().startsWith(QLatin1String("KV-510"))
                         && errors.last().contains(QLatin1String("not connected")),
                     qPrintable(errors.last()));
        }
        QVERIFY(meters->removeMeter(kv510));
    }

    // The workspace's own capture keeps the same rule: nothing from the
    // KV-900 while the chosen KV-510 is lost.
    void workspaceCaptureRefusesForALostMeter()
    {
        PexaroTesting::Fixture fixture;
        CaptureChoiceKVFactory kvs;
        Application::MeterManager::registerFactories(kvs.availableModels(), &kvs);
        std::shared_ptr<void> const unregister(nullptr, [&kvs](void *) {
            Application::MeterManager::unregisterFactories(kvs.availableModels(), &kvs);
        });
        Application::MeterManager *meters = fixture.application()->meterManager();
        Application::ActivityManager *activities = fixture.application()->activityManager();
        Pexaro::ColorimeterWorkspace workspace(fixture.application());
        auto server = std::make_unique<KVSimulator>();
        QVERIFY(server->listenTcp());
        QVERIFY(fixture.addKV900());
        Meter::MeterPtr const kv510 = meters->addMeter(
            "KV-510", Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), server->port()), true,
            true);
        QTRY_VERIFY(meters->openMeters().contains(kv510));
        server.reset();
        QSignalSpy added(&workspace, &Application::IWorkspaceWidget::measurementAdded);
        QVERIFY(captureAndSettle(*activities, [&] { workspace.capture(); }));
        QTRY_VERIFY_WITH_TIMEOUT(!kv510->isOpen(), 10000);
        QVERIFY(captureAndSettle(*activities, [&] { workspace.capture(); }));
        QCOMPARE(added.count(), 0);
        QCOMPARE(workspace.project()->count(), 0);
        QStringList const errors = errorsLogged(*activities);
        QVERIFY(!errors.isEmpty());
        QVERIFY2(errors.last().contains(QLatin1String("not connected")), qPrintable(errors.last()));
        QVERIFY(meters->removeMeter(kv510));
    }
};

VISTREL_TEST(TestCaptureChoice)
#include "tst_capturechoice.moc"
