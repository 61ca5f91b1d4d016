// An exchange the window asks of a meter and leaves to the calibration
// program (a job of its queue): it runs off the caller's thread with the
// meter marked busy meanwhile, so that a second job finds the meter taken,
// and none outlives the calibration application: the application's end cuts
// a job waiting on a silent meter short.
#include "mendoratesting.h"

#include <corvane/activities/devicejobs.h>

#include <colorimeter/icolorimeter.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>

#include <atomic>
#include <memory>

using namespace MendoraTest;

class MeterJobTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    TestSupport::ServedMeter m_served;
    Meter::MeterPtr m_meter;

    // The served KV-410 open, then silent, with a setup changed on this
    // side: writing it is an exchange the meter does not answer.
    void openSilentMeter()
    {
        QString const address
            = m_served.start(QStringLiteral(KVSIMULATOR_SERVE),
                             { QStringLiteral("--model"), QStringLiteral("KV-410") });
        QVERIFY2(!address.isEmpty(), qPrintable(m_served.error()));
        m_meter = Meter::MeterPtr(new Tovani::KVColorimeter("KV-410"));
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(address);
        m_meter->setChannel(channel);
        QVERIFY(m_meter->open());
        auto *colorimeter = dynamic_cast<Colorimeter::IColorimeter *>(m_meter.data());
        QVERIFY(colorimeter);
        colorimeter->setExposure(colorimeter->exposure() * 2.0 + 1.0);
        QVERIFY(m_served.stop());
    }

private slots:
    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
    }

    void cleanup()
    {
        m_served.resume();
        QVERIFY(QTest::qWaitFor([this] { return !m_meter || !m_meter->isBusy(); }, 60000));
        m_meter.clear();
        m_application.reset();
        m_home.reset();
        m_served.kill();
    }

    // The caller goes on while the job waits for the meter; the meter is
    // busy until the job is over, and a second job is refused meanwhile.
    void runsOffTheCallersThread()
    {
        openSilentMeter();
        if (QTest::currentTestFailed())
            return;
        // Whether the exchange is written or ended by the channel's own
        // watch on a silent meter, it is over only after start() is back.
        std::atomic<bool> over { false };
        Application::DeviceJobs *const jobs = m_application->meterJobs();
        QVERIFY(jobs->runMarkingBusy(m_meter, [&over](Meter::IMeter &meter) {
            meter.saveSetup();
            over = true;
        }));
        QVERIFY(!over);
        QVERIFY(m_meter->isBusy());
        QVERIFY(!jobs->runMarkingBusy(m_meter, [](Meter::IMeter &) {}));
        m_served.resume();
        QTRY_VERIFY_WITH_TIMEOUT(!m_meter->isBusy(), 60000);
        QVERIFY(over);
    }

    // The application ends while a job waits for a silent meter: the job
    // is over when the application is gone, the meter free again.
    void endsWithTheApplication()
    {
        openSilentMeter();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_application->meterJobs()->runMarkingBusy(
            m_meter, [](Meter::IMeter &meter) { meter.saveSetup(); }));
        QVERIFY(m_meter->isBusy());
        m_application.reset();
        QVERIFY(!m_meter->isBusy());
    }
};

VISTREL_TEST(MeterJobTest)
#include "tst_meterjob.moc"
