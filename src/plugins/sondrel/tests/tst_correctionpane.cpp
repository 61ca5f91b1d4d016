// The correction pane over the test colorimeter and the simulated KV
// meters: the tabs each meter type gets, the meter handed on to all five
// pages, tabs kept when the meter opens or closes, and a cleared meter
// handed on so that every page is off.

#include "fakecolorimeter.h"
#include "sondreltesting.h"

#include <testsupport/testregistry.h>

#include <sondrel/correction/calibrationpane.h>
#include <sondrel/correction/matchcorrectionsetup.h>
#include <sondrel/correction/matrixcorrectionsetup.h>
#include <sondrel/correction/overallcorrectionsetup.h>
#include <sondrel/correction/spectralmatchcorrectionsetup.h>
#include <sondrel/correction/spectralwavelengthcheck.h>

#include <QTabWidget>
#include <QTest>
#include <QVector>

using SondrelTesting::child;
using SondrelTesting::FakeColorimeter;
using SondrelTesting::SimulatedKV;

namespace {

QStringList paneTestTabs(Sondrel::CalibrationPane &pane)
{
    auto *tabs = child<QTabWidget>(&pane, "tabWidget");
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

QString paneTestCurrent(Sondrel::CalibrationPane &pane)
{
    auto *tabs = child<QTabWidget>(&pane, "tabWidget");
    return tabs->currentIndex() < 0 ? QString() : tabs->tabText(tabs->currentIndex());
}

// The five pages of the pane, as the mix-in each is.
QList<QWidget *> paneTestPages(Sondrel::CalibrationPane &pane)
{
    return { pane.findChild<Sondrel::OverallCorrectionSetup *>(),
             pane.findChild<Sondrel::MatrixCorrectionSetup *>(),
             pane.findChild<Sondrel::MatchCorrrectionSetup *>(),
             pane.findChild<Sondrel::SpectralMatchCorrrectionSetup *>(),
             pane.findChild<Sondrel::SpectralWavelengthCheck *>() };
}

QVector<Meter::IMeter *> paneTestHeld(Sondrel::CalibrationPane &pane)
{
    QVector<Meter::IMeter *> held;
    for (QWidget *page : paneTestPages(pane)) {
        auto *holder = dynamic_cast<ContainsMeter *>(page);
        held << (holder ? holder->meter().data() : reinterpret_cast<Meter::IMeter *>(-1));
    }
    return held;
}

} // namespace

class TestCorrectionPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SondrelTesting::initialize(); }

    void builtEmpty()
    {
        Sondrel::CalibrationPane pane(nullptr);
        QCOMPARE(pane.windowTitle(), QStringLiteral("Correction"));
        QCOMPARE(paneTestTabs(pane),
                 (QStringList { "Overall", "Four Color Matrix", "Match", "Spectral Match",
                                "Wavelength Check" }));
        QCOMPARE(paneTestCurrent(pane), QStringLiteral("Wavelength Check"));
        for (QWidget *page : paneTestPages(pane))
            QVERIFY(page);
        QCOMPARE(paneTestHeld(pane), QVector<Meter::IMeter *>(5, nullptr));
    }

    // The tabs of each type, the meter with all five pages;
    // opening or closing keeps the tabs; null turns every page off.
    void tabsByType_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("current");
        QTest::newRow("100") << 100 << QStringList { "Match", "Overall" } << "Match";
        QTest::newRow("101") << 101 << QStringList { "Match", "Four Color Matrix", "Overall" }
                             << "Four Color Matrix";
        QTest::newRow("102") << 102
                             << QStringList { "Spectral Match", "Wavelength Check", "Overall" }
                             << "Spectral Match";
        QTest::newRow("103") << 103 << QStringList() << QString();
        QTest::newRow("no colorimeter") << -1 << QStringList() << QString();
    }
    void tabsByType()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, tabs);
        QSharedPointer<FakeColorimeter> fake;
        Meter::MeterPtr held;
        if (kind > 0) {
            fake.reset(new FakeColorimeter(short(kind)));
            held = fake;
        } else {
            held.reset(new Meter::IMeter);
        }
        Sondrel::CalibrationPane pane(nullptr);
        pane.resize(700, 450);
        pane.setMeter(held);
        pane.show();
        QVERIFY(SondrelTesting::settled());
        // An open meter's corrections are read off the window's thread
        // before the pages get it.
        QVERIFY(SondrelTesting::answered(&pane));
        QCOMPARE(paneTestTabs(pane), tabs);
        QTEST(paneTestCurrent(pane), "current");
        QCOMPARE(paneTestHeld(pane), QVector<Meter::IMeter *>(5, held.data()));
        SondrelTesting::screenshot(
            &pane,
            QStringLiteral("correction-pane-%1")
                .arg(kind > 0 ? QString::number(kind) : QStringLiteral("plain")));

        // Handing the same meter again changes nothing.
        pane.setMeter(held);
        QVERIFY(SondrelTesting::answered(&pane));
        QCOMPARE(paneTestTabs(pane), tabs);
        if (fake) {
            fake->close();
            QCOMPARE(paneTestTabs(pane), tabs);
            fake->open();
            QVERIFY(SondrelTesting::answered(&pane));
            QCOMPARE(paneTestTabs(pane), tabs);
            QCOMPARE(paneTestHeld(pane), QVector<Meter::IMeter *>(5, held.data()));
        }

        pane.setMeter({});
        QCOMPARE(paneTestHeld(pane), QVector<Meter::IMeter *>(5, nullptr));
        for (QWidget *page : paneTestPages(pane))
            QVERIFY2(!page->isEnabled(), page->metaObject()->className());
        if (fake) {
            // Nothing reaches the let-go meter.
            fake->calls.clear();
            fake->open();
            QVERIFY2(fake->calls == QStringList { QStringLiteral("open") },
                     qPrintable(fake->calls.join(QLatin1Char(','))));
        }
    }

    // A type-101 meter replaced by a type-102 one: only the spectral tabs
    // and Overall; the old meter is let go by every page.
    void replacedMeter()
    {
        auto first = QSharedPointer<FakeColorimeter>::create(short(101));
        auto second = QSharedPointer<FakeColorimeter>::create(short(102));
        Sondrel::CalibrationPane pane(nullptr);
        pane.setMeter(first);
        pane.show();
        QVERIFY(SondrelTesting::settled());
        pane.setMeter(second);
        QVERIFY(SondrelTesting::answered(&pane));
        QCOMPARE(paneTestTabs(pane),
                 (QStringList { "Spectral Match", "Wavelength Check", "Overall" }));
        QCOMPARE(paneTestHeld(pane), QVector<Meter::IMeter *>(5, second.data()));
        first->calls.clear();
        first->close();
        QCOMPARE(first->calls, QStringList { QStringLiteral("close") });
    }

    // The pane over the maker's meters of the three types.
    void simulatedMeters_data()
    {
        QTest::addColumn<qint16>("typeCode");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("type 100") << qint16(0) << QStringList { "Match", "Overall" };
        QTest::newRow("type 101") << qint16(1)
                                  << QStringList { "Match", "Four Color Matrix", "Overall" };
        QTest::newRow("type 102") << qint16(
            2) << QStringList { "Spectral Match", "Wavelength Check", "Overall" };
    }
    void simulatedMeters()
    {
        QFETCH(qint16, typeCode);
        KVImages::Meter description = SondrelTesting::kv510();
        description.meterTypeCode = typeCode;
        SimulatedKV kv(description);
        QVERIFY(kv.meter->open());
        Sondrel::CalibrationPane pane(nullptr);
        pane.resize(700, 450);
        pane.setMeter(kv.meter);
        pane.show();
        QVERIFY(SondrelTesting::settled());
        QVERIFY(SondrelTesting::answered(&pane));
        QTEST(paneTestTabs(pane), "tabs");
        QCOMPARE(paneTestHeld(pane), QVector<Meter::IMeter *>(5, kv.meter.data()));
        SondrelTesting::screenshot(&pane,
                                   QStringLiteral("correction-pane-kv-%1").arg(100 + typeCode));
    }
};

VISTREL_TEST(TestCorrectionPane)
#include "tst_correctionpane.moc"
