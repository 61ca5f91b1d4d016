// The KV-610's setup page against a served meter slower than the driver
// waits for some of its answers: every reply held 600 ms, where the driver
// gives the selection of a spectral-match slot 500 ms, so the slots are not
// handed out. The page reads off the window's thread what it shows; showing
// it, choosing the match correction and Cancel ask the meter nothing on the
// window's thread (no request is posted there), which keeps its pace. So does the meter utility's
// summary of the held meter, which reads its setup and version. The test runs alone (cmake): it
// measures the window's pace, which other tests on a loaded machine would
// set.

#include "sondreltesting.h"

#include <testsupport/pacewatch.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>
#include <testsupport/windowthreadexchanges.h>

#include <sondrel/kv550setup.h>
#include <sondrel/metersetupsummary.h>
#include <sondrel/toolvaneapplication.h>

#include <colorimeter/icolorimeter.h>
#include <meter/tcpchannel.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/testing/slowservedmeter.h>

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using SondrelTesting::child;

class TestSetupSlowMeter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SondrelTesting::initialize(); }

    // One session on the page, as a user goes through it: the page shown,
    // the match correction chosen as the user calibration, Cancel. After
    // each the page has read and shown the meter and the window's thread
    // never stood still longer than its own work takes.
    void slowMeterLeavesTheWindowFree()
    {
        TestSupport::ServedMeter serve;
        Meter::MeterPtr const kv = TovaniTesting::openSlowServed(
            serve, QStringLiteral(KVSIMULATOR_SERVE), "KV-610", 600);
        QVERIFY2(kv, qPrintable(serve.error()));
        auto *meter = qobject_cast<Colorimeter::IColorimeter *>(kv.data());
        int const readMode = int(meter->userCorrectionMode());
        QVERIFY(readMode != 1);

        auto exchanges = std::make_unique<TestSupport::NoExchangeOnWindowThread>();
        Sondrel::KV550Setup page;
        page.setMeter(kv);
        auto *match = child<QRadioButton>(&page, "radioButtonMatchCorrection");
        auto *corrections = child<QComboBox>(&page, "comboBoxMatchCorrection");
        std::vector<std::pair<char const *, std::function<void()>>> const actions {
            { "shown",
              [&page] {
                  page.show();
                  QVERIFY(QTest::qWaitForWindowExposed(&page));
              } },
            { "match correction chosen",
              [match, meter] {
                  match->click();
                  QCOMPARE(int(meter->userCorrectionMode()), 1);
              } },
            { "Cancel",
              [&page, meter, readMode] {
                  QVERIFY(page.reset());
                  QCOMPARE(int(meter->userCorrectionMode()), readMode);
              } },
        };
        for (auto const &[name, act] : actions) {
            TestSupport::PaceWatch pace;
            act();
            if (QTest::currentTestFailed())
                return;
            // The page reads the meter meanwhile and says so.
            QVERIFY2(SondrelTesting::answered(&page, 120000), name);
            QVERIFY2(SondrelTesting::settled(120000), name);
            QVERIFY2(page.isEnabled(), name);
            qint64 const longest = pace.longestGap();
            QVERIFY2(longest <= TestSupport::PaceWatch::LongestPause,
                     qPrintable(QStringLiteral("%1: the window stood still for %2 ms")
                                    .arg(QLatin1String(name))
                                    .arg(longest)));
            // The list shows the slots the meter handed out: none in time.
            QVERIFY2(corrections->count() == 0 && !corrections->isEnabled(), name);
        }
        exchanges.reset();
        kv->close();
    }

    // The summary given a meter whose every reply is held 1.5 s: the
    // window goes on meanwhile, the summary names the meter it waits for,
    // then shows the meter's setup rows and version.
    void summaryLeavesTheWindowFree()
    {
        TestSupport::ServedMeter serve;
        Meter::MeterPtr const kv = TovaniTesting::openSlowServed(
            serve, QStringLiteral(KVSIMULATOR_SERVE), "KV-610", 1500);
        QVERIFY2(kv, qPrintable(serve.error()));

        Sondrel::ToolvaneApplication services;
        Sondrel::MeterSetupSummary summary(&services);
        // Shown once before the watch: its first polish and layout are not
        // what is measured.
        summary.show();
        QVERIFY(QTest::qWaitForWindowExposed(&summary));
        auto exchanges = std::make_unique<TestSupport::NoExchangeOnWindowThread>();
        TestSupport::PaceWatch pace;
        summary.setMeter(kv);
        auto *notice = child<QLabel>(&summary, "MeterWaitNotice");
        QVERIFY(notice->isVisible());
        QVERIFY2(notice->text().startsWith(QStringLiteral("Waiting for KV-610 12345")),
                 qPrintable(notice->text()));
        QVERIFY(SondrelTesting::answered(&summary, 120000));
        QVERIFY(SondrelTesting::settled(120000));
        qint64 const longest = pace.longestGap();
        QVERIFY2(longest <= TestSupport::PaceWatch::LongestPause,
                 qPrintable(QStringLiteral("the window stood still for %1 ms").arg(longest)));
        QVERIFY(child<QFormLayout>(&summary, "formLayoutSetup")->rowCount() > 0);
        QCOMPARE(child<QLabel>(&summary, "labelVersion")->text(), QStringLiteral("Version:"));
        QVERIFY(!child<QLabel>(&summary, "labelVersionNumber")->text().isEmpty());
        exchanges.reset();
        kv->close();
    }
};

VISTREL_TEST(TestSetupSlowMeter)
#include "tst_setupslowmeter.moc"
