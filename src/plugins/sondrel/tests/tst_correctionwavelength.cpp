// The wavelength check of the correction pane, driven as a user does: a
// lamp chosen, Capture pressed on a spectroradiometer whose spectrum the
// test scripts, and the verdict, icon and deviation line the page shows;
// a refused measurement, a capture interrupted by a second press, a closed
// meter and no meter; the simulated spectroradiometer.

#include "sondreltesting.h"
#include "spectralfakecolorimeter.h"

#include <testsupport/testregistry.h>

#include <sondrel/correction/spectralwavelengthcheck.h>
#include <sondrel/toolvaneapplication.h>

#include <kvsimulator.h>
#include <tovani/kvcolorimeter.h>

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <limits>

using SondrelTesting::child;
using SondrelTesting::SpectralFakeColorimeter;

namespace {

// 500-600 nm every 1 nm, every amplitude 1 except the given ones.
Spectrane::Spectrum checkLineSpectrum(QList<QPair<int, double>> const &lines, double start = 500,
                                      double end = 600, double step = 1)
{
    int const count = int((end - start) / step + 1.0);
    QVector<double> amplitudes(count, 1.0);
    for (auto const &line : lines)
        amplitudes[int((line.first - start) / step)] = line.second;
    return Spectrane::Spectrum(start, end, step, amplitudes);
}

// A mercury line as a meter sampling every nanometre records it, symmetric
// about its peak so that its centroid is 546 nm: 544 and 548 nm at 100, 545
// and 547 nm at 500, 546 nm at 1000.
Spectrane::Spectrum mercuryLine()
{
    return checkLineSpectrum(
        { { 544, 100 }, { 545, 500 }, { 546, 1000 }, { 547, 500 }, { 548, 100 } });
}

enum IconColour { NoIcon, Green, Yellow, Red };

// The verdict icons differ in colour near their top edge: the thumbs-up
// is green, the warning triangle yellow, the thumbs-down red.
IconColour iconColourOf(QLabel *icon)
{
    QPixmap const pixmap = icon->pixmap(Qt::ReturnByValue);
    if (pixmap.isNull())
        return NoIcon;
    QColor const c = pixmap.toImage().pixelColor(pixmap.width() / 2, pixmap.height() / 10);
    if (c.green() > 150 && c.red() < 100)
        return Green;
    if (c.red() > 200 && c.green() > 150)
        return Yellow;
    if (c.red() > 150 && c.green() < 100)
        return Red;
    return NoIcon;
}

struct CheckRig
{
    Sondrel::ToolvaneApplication application;
    QSharedPointer<SpectralFakeColorimeter> fake { new SpectralFakeColorimeter };
    std::unique_ptr<Sondrel::SpectralWavelengthCheck> page;

    CheckRig()
    {
        page.reset(new Sondrel::SpectralWavelengthCheck);
        page->setApplication(&application);
        page->setMeter(fake);
        page->show();
    }
    QPushButton *capture() const { return child<QPushButton>(page.get(), "pushButtonCapture"); }
    QLabel *label(char const *name) const { return child<QLabel>(page.get(), name); }
    QString result() const { return label("labelResult")->text(); }
    QString details() const { return label("labelDetails")->text(); }
};

} // namespace

class TestCorrectionWavelength : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SondrelTesting::initialize(); }

    // The verdicts over scripted spectra: the deviations are the hand
    // computations of the half-area walk (a symmetric line on sample k
    // gives k - 0.012; see each row).
    void verdicts_data()
    {
        QTest::addColumn<Spectrane::Spectrum>("spectrum");
        QTest::addColumn<int>("lamp");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("details");
        QTest::addColumn<bool>("detailsShown");
        QTest::addColumn<int>("icon");
        QString const within
            = QStringLiteral("Wavelength accuracy is within factory specifications.");
        QString const outside
            = QStringLiteral("Wavelength accuracy does not meet factory specifications.");
        QString const recalibrate
            = QStringLiteral("Reduced wavelength accuracy, unit should be recalibrated.");
        QString const weak = QStringLiteral("Peak does not meet peak/valley ratio requirements.");
        QString const photo = QStringLiteral("Photo Research, Inc.");
        QString const own = QStringLiteral("Brenvale, Inc.");
        double const nan = std::numeric_limits<double>::quiet_NaN();

        // Centroid 545.988 nm: 546.07 - 545.988 = 0.082.
        QTest::newRow("mercury, outside maker")
            << mercuryLine() << 0 << photo << within
            << QStringLiteral("Wavelength deviation is 0.08 nm.") << true << int(Green);
        QTest::newRow("mercury, own meter")
            << mercuryLine() << 0 << own << within
            << QStringLiteral("Wavelength deviation is 0.08 nm.") << false << int(Green);
        // Two equal samples: the half area splits 0.012 below 546.5 nm:
        // 546.07 - 546.488 = -0.418.
        QTest::newRow("twin peak")
            << checkLineSpectrum({ { 546, 800 }, { 547, 800 } }) << 0 << photo << outside
            << QStringLiteral("Wavelength deviation is -0.42 nm.") << true << int(Yellow);
        // One sample at 547 nm: centroid 546.988, deviation -0.918.
        QTest::newRow("line a nanometre off")
            << checkLineSpectrum({ { 547, 1000 } }) << 0 << photo << recalibrate
            << QStringLiteral("Wavelength deviation is -0.92 nm.") << true << int(Red);
        // Peak 5 over valley 1.
        QTest::newRow("weak peak")
            << checkLineSpectrum({ { 546, 5 } }) << 0 << photo << weak
            << QStringLiteral("Wavelength deviation is 0.08 nm.") << true << int(Yellow);
        // The whole window at 1 but the line at 10 exactly: passes.
        QTest::newRow("ratio exactly 10")
            << checkLineSpectrum({ { 546, 10 } }) << 0 << photo << within
            << QStringLiteral("Wavelength deviation is 0.08 nm.") << true << int(Green);
        // A negative valley under a positive peak fails the ratio.
        QTest::newRow("negative valley")
            << checkLineSpectrum({ { 546, 1000 }, { 540, -3 } }) << 0 << photo << weak
            << QStringLiteral("Wavelength deviation is 0.08 nm.") << true << int(Yellow);
        // A value that is no number in the first window: the ratio is no
        // number either.
        QTest::newRow("not a number in the window")
            << checkLineSpectrum({ { 546, 1000 }, { 540, nan } }) << 0 << photo << weak
            << QStringLiteral("Wavelength deviation is 0.08 nm.") << true << int(Yellow);
        // No number within the line's area: no position to show.
        QTest::newRow("not a number on the line")
            << checkLineSpectrum({ { 546, 1000 }, { 545, nan } }) << 0 << photo << weak << QString()
            << false << int(Yellow);
        // 540-550 nm, shorter than the 20 nm window: the window is cut to it.
        QTest::newRow("shorter than the window")
            << checkLineSpectrum({ { 546, 1000 } }, 540, 550) << 0 << photo << within
            << QStringLiteral("Wavelength deviation is 0.08 nm.") << true << int(Green);
        // A step above 10 nm: a window of one sample (536 nm, index 3),
        // ratio 1; its half area lies at 2.988, so at 535.856 nm:
        // 546.07 - 535.856 = 10.214.
        QTest::newRow("coarse step")
            << checkLineSpectrum({ { 548, 1000 } }, 500, 596, 12) << 0 << photo << weak
            << QStringLiteral("Wavelength deviation is 10.21 nm.") << true << int(Yellow);
        // 380-500 nm does not hold 546.07 nm: nothing to judge.
        QTest::newRow("line outside the spectrum")
            << checkLineSpectrum({}, 380, 500) << 0 << photo << QString() << QString() << false
            << int(NoIcon);
        // Helium's 587.56 nm on a spectrum with its line at 587 nm:
        // centroid 586.988, deviation 0.572.
        QTest::newRow("helium") << checkLineSpectrum({ { 587, 1000 } }) << 1 << photo << recalibrate
                                << QStringLiteral("Wavelength deviation is 0.57 nm.") << true
                                << int(Red);
        QTest::newRow("empty spectrum") << Spectrane::Spectrum() << 0 << photo << QString()
                                        << QString() << false << int(NoIcon);
    }

    void verdicts()
    {
        QFETCH(Spectrane::Spectrum, spectrum);
        QFETCH(int, lamp);
        QFETCH(QString, provider);
        QFETCH(QString, result);
        QFETCH(QString, details);
        QFETCH(bool, detailsShown);
        QFETCH(int, icon);
        CheckRig rig;
        rig.fake->providerText = provider;
        rig.fake->scriptSpectrum(spectrum);
        child<QComboBox>(rig.page.get(), "comboBoxLamp")->setCurrentIndex(lamp);
        QVERIFY(rig.page->isEnabled());
        QTest::mouseClick(rig.capture(), Qt::LeftButton);
        // Measured off the window's thread; closing is held until the end.
        QTRY_VERIFY(rig.application.canClose());
        QCOMPARE(rig.fake->count(QStringLiteral("measure")), 1);
        QCOMPARE(rig.result(), result);
        QCOMPARE(rig.details(), details);
        QCOMPARE(rig.label("labelDetails")->isVisible(), detailsShown);
        QCOMPARE(int(iconColourOf(rig.label("labelIcon"))), icon);
        QVERIFY(rig.capture()->isEnabled());
        QVERIFY(rig.application.canClose());
        SondrelTesting::screenshot(rig.page.get(),
                                   QStringLiteral("wavelengthcheck-") + QTest::currentDataTag());
    }

    // Choosing the lamp rewrites the description and clears the result.
    void lampChoiceClearsTheResult()
    {
        CheckRig rig;
        rig.fake->providerText = QStringLiteral("Photo Research");
        rig.fake->scriptSpectrum(mercuryLine());
        QTest::mouseClick(rig.capture(), Qt::LeftButton);
        QTRY_VERIFY(rig.application.canClose());
        QVERIFY(!rig.result().isEmpty());
        QCOMPARE(rig.label("labelCentroidDescription")->text(),
                 QStringLiteral("Calculating the centroid at reference value 546.07 nm"));
        child<QComboBox>(rig.page.get(), "comboBoxLamp")->setCurrentIndex(1);
        QCOMPARE(rig.label("labelCentroidDescription")->text(),
                 QStringLiteral("Calculating the centroid at reference value 587.56 nm"));
        QCOMPARE(rig.result(), QString());
        QCOMPARE(rig.details(), QString());
        QCOMPARE(int(iconColourOf(rig.label("labelIcon"))), int(NoIcon));
        child<QComboBox>(rig.page.get(), "comboBoxLamp")->setCurrentIndex(0);
        QCOMPARE(rig.label("labelCentroidDescription")->text(),
                 QStringLiteral("Calculating the centroid at reference value 546.07 nm"));
    }

    // A refused measurement shows the status text in an "Error" box only
    // when the status is an error; the result stays empty either way.
    void refusedMeasurement_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("told");
        QTest::newRow("error") << int(Meter::MeterStatus::Error) << true;
        QTest::newRow("warning") << int(Meter::MeterStatus::Warning) << false;
    }

    void refusedMeasurement()
    {
        QFETCH(int, type);
        QFETCH(bool, told);
        CheckRig rig;
        rig.fake->scriptSpectrumFailure(QStringLiteral("Meter is <b>busy</b>"),
                                        Meter::MeterStatus::Type(type));
        // The page measures off the window's thread and asks its box at
        // the end.
        TestSupport::MessageBoxAnswers boxes;
        boxes.answerNext(QMessageBox::Ok);
        QTest::mouseClick(rig.capture(), Qt::LeftButton);
        QTRY_VERIFY(rig.application.canClose());
        QCOMPARE(boxes.count(), told ? 1 : 0);
        if (told) {
            QCOMPARE(boxes.last().box.title, QStringLiteral("Error"));
            QCOMPARE(boxes.last().box.text, QStringLiteral("Meter is <b>busy</b>"));
            QCOMPARE(boxes.last().box.textFormat, Qt::PlainText);
            QCOMPARE(boxes.last().box.icon, QMessageBox::Critical);
        }
        QCOMPARE(rig.result(), QString());
        QVERIFY(rig.capture()->isEnabled());
        QVERIFY(rig.application.canClose());
    }

    // While the meter measures the button is off and closing is held; a
    // second press does nothing; the meter closed and the page handed no
    // meter meanwhile: one measurement, the lock released, nothing shown,
    // the page disabled.
    void captureInterrupted()
    {
        CheckRig rig;
        rig.fake->measureDelayMs = 300;
        rig.fake->scriptSpectrum(mercuryLine());
        rig.fake->scriptSpectrum(mercuryLine());
        bool heldDuring = false;
        bool buttonOffDuring = false;
        QTimer::singleShot(100, [&]() {
            heldDuring = !rig.application.canClose();
            buttonOffDuring = !rig.capture()->isEnabled();
            QTest::mouseClick(rig.capture(), Qt::LeftButton);
            rig.fake->close();
            rig.page->setMeter(Meter::MeterPtr());
            rig.fake.reset();
        });
        QTest::mouseClick(rig.capture(), Qt::LeftButton);
        // The page answers while the meter measures.
        QTRY_VERIFY(heldDuring && rig.application.canClose());
        QVERIFY(buttonOffDuring);
        QCOMPARE(rig.result(), QString());
        QVERIFY(!rig.page->isEnabled());
        QVERIFY(rig.capture()->isEnabledTo(rig.page.get()));
    }

    // The page destroyed while the meter measures: the lock is released
    // and the meter's second scripted spectrum is untouched.
    void pageGoneMidCapture()
    {
        CheckRig rig;
        rig.fake->measureDelayMs = 200;
        rig.fake->scriptSpectrum(mercuryLine());
        rig.fake->scriptSpectrum(mercuryLine());
        QTimer::singleShot(50, [&]() { rig.page.reset(); });
        QTimer::singleShot(0, [&]() {
            QMetaObject::invokeMethod(rig.page.get(), "captureSpectrum", Qt::DirectConnection);
        });
        QTRY_VERIFY(!rig.page);
        QTRY_COMPARE(rig.fake->measuring, 0);
        QVERIFY(rig.application.canClose());
        QCOMPARE(rig.fake->spectra.size(), 1);
    }

    // Enabled exactly while the held meter is an open colorimeter.
    void followsTheMeter()
    {
        CheckRig rig;
        QVERIFY(rig.page->isEnabled());
        rig.fake->close();
        QVERIFY(!rig.page->isEnabled());
        rig.fake->open();
        QVERIFY(rig.page->isEnabled());
        // Hidden, it catches up when shown again.
        rig.page->hide();
        rig.fake->close();
        rig.page->show();
        QVERIFY(!rig.page->isEnabled());
        rig.fake->open();
        rig.page->setMeter(Meter::MeterPtr());
        QVERIFY(!rig.page->isEnabled());
        QTest::mouseClick(rig.capture(), Qt::LeftButton);
        QCOMPARE(rig.fake->count(QStringLiteral("measure")), 0);
        SondrelTesting::screenshot(rig.page.get(), QStringLiteral("wavelengthcheck-no-meter"));
    }

    // The simulated spectroradiometer measuring that mercury line (its
    // spectral record on 380-780 nm every 1 nm): the driver's
    // reading reaches the verdict; the deviation line stays hidden for the
    // maker's own meter. At firmware 1.39 as well.
    void simulatedMeter_data()
    {
        QTest::addColumn<int>("minor");
        QTest::newRow("firmware 1.40") << 40;
        QTest::newRow("firmware 1.39") << 39;
    }

    void simulatedMeter()
    {
        QFETCH(int, minor);
        KVImages::Meter description;
        description.meterTypeCode = 2;
        description.minorVersion = quint16(minor);
        SondrelTesting::SimulatedKV kv(description, "KV-610");
        QVERIFY(kv.isListening());
        QByteArray record = KVImages::spectralRecord(description, 1.0f);
        for (auto const &line : QList<QPair<int, float>> { { 544, 100.f },
                                                           { 545, 500.f },
                                                           { 546, 1000.f },
                                                           { 547, 500.f },
                                                           { 548, 100.f } }) {
            float const value = line.second;
            std::memcpy(record.data() + 1452 + 4 * (line.first - 380), &value, 4);
        }
        kv.simulator->setSpectralRecord(record);
        QVERIFY(kv.meter->open());
        Sondrel::ToolvaneApplication application;
        Sondrel::SpectralWavelengthCheck page;
        page.setApplication(&application);
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(page.isEnabled());
        QTest::mouseClick(child<QPushButton>(&page, "pushButtonCapture"), Qt::LeftButton);
        QTRY_VERIFY(application.canClose());
        QCOMPARE(child<QLabel>(&page, "labelResult")->text(),
                 QStringLiteral("Wavelength accuracy is within factory specifications."));
        QCOMPARE(child<QLabel>(&page, "labelDetails")->text(),
                 QStringLiteral("Wavelength deviation is 0.08 nm."));
        QVERIFY(!child<QLabel>(&page, "labelDetails")->isVisible());
        SondrelTesting::screenshot(&page,
                                   QStringLiteral("wavelengthcheck-simulated-%1").arg(minor));
        kv.meter->close();
        QVERIFY(!page.isEnabled());
    }
};

VISTREL_TEST(TestCorrectionWavelength)
#include "tst_correctionwavelength.moc"
