/*
 * Checks the dark offset, responsivity and stray light processes of a simulated KV-610, first
 * through the functions that work on plain pixel lists, then end to end. An end-to-end test hands
 * startWith() a function that builds a meter record, which the simulator returns when a reading is
 * asked for. prepared() initialises the process and its first step, measure() or verify() takes
 * the reading, and report() renders the result for comparison with the expected text. These tests
 * share m_bench, so startWith() has to run before anything uses the meter, and cleanup() drops the
 * bench after each test.
 */
#include <tovani/testing/calibrationfixture.h>

#include <testsupport/testregistry.h>
#include <tovani/calibration/hardwareperformance.h>
#include <tovani/calibration/kvoffsetcalibration.h>
#include <tovani/calibration/kvresponsivitycalibration.h>
#include <tovani/calibration/kvstraylightcalibration.h>

#include <colorimeter/readings.h>
#include <meter/busyhelper.h>

#include <QBuffer>
#include <QTest>

using namespace CalibrationTest;
using namespace Tovani;

namespace {

// A spectral record whose light minus dark counts are the given values (the
// dark level is 1000 everywhere).
QByteArray differenceRecord(KVImages::Meter const &meter, QVector<int> const &difference,
                            float temperature = 25.f)
{
    // Light is 1000 plus the wanted difference, so a negative difference still fits the unsigned
    // counts: -5 becomes light 995 against dark 1000. Differences must stay between -1000 and
    // 64535, or the cast to quint16 wraps.
    QVector<quint16> light(difference.size()), dark(difference.size(), 1000);
    for (int i = 0; i < difference.size(); ++i)
        light[i] = quint16(1000 + difference.at(i));
    KVImages::Conditions conditions;
    conditions.temperature = temperature;
    return KVImages::pixelRecord(meter, light, dark, conditions);
}

// Logs all steps of the process into memory. A log() that returns false becomes the text
// "(refused)", so a refusal and a report can be checked with the same string comparison.
QString report(Colorimeter::ICalibrationProcess &process, Colorimeter::CalibrationMode mode)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!process.log(buffer, process.steps(), mode))
        return QStringLiteral("(refused)");
    return QString::fromUtf8(buffer.data());
}

} // namespace

class TestHardwarePerformance : public QObject
{
    Q_OBJECT

private:
    // Replaced by startWith(). Record functions that need the images capture this and read
    // m_bench->images when called, so they see the new bench and not the one in place when the
    // lambda was made.
    std::unique_ptr<Bench> m_bench;

    // The bench is replaced and started before the script goes in, since the script belongs to the
    // new bench's simulator. A failing QVERIFY returns from this helper only, not from the calling
    // test.
    void startWith(std::function<QByteArray()> const &record, Elements const &elements = Elements())
    {
        m_bench.reset(new Bench);
        QVERIFY(m_bench->start(kv610(), elements));
        KVImages::Meter const meter = m_bench->images;
        // The script keeps its own copy of record, because it runs after this function has
        // returned. Command 12 gets a freshly built record; other commands get an empty array.
        m_bench->simulator->setRecordScript([record](int, short command, QByteArray const &) {
            return command == 12 ? record() : QByteArray();
        });
    }

    // Initialises the process before asking for its steps, then initialises the first step. A
    // failure of either gives a null pointer, and value(0) turns an empty list into a null step
    // instead of reading past its end, so callers can check the result before casting it.
    template<typename Process> Meter::CalibrationStepPtr prepared(Process &process)
    {
        if (!process.initialize())
            return {};
        Meter::CalibrationStepPtr const step = process.steps().value(0);
        if (!process.initialize(step))
            return {};
        return step;
    }

private slots:
    void cleanup() { m_bench.reset(); }

    // The rows pin down a mean over the pixels left after dropping five at each end, with negative
    // counts ignored and the result truncated. The found flag separates a measured 0 from no
    // measurement at all.
    void darkOffsetOfPixels_data()
    {
        QTest::addColumn<QVector<int>>("pixels");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("found");
        QTest::newRow("ten pixels: none qualifies") << QVector<int>(10, 50) << 0 << false;
        QTest::newRow("empty") << QVector<int>() << 0 << false;
        QTest::newRow("eleven: only the middle one")
            << QVector<int> { 9, 9, 9, 9, 9, 7, 9, 9, 9, 9, 9 } << 7 << true;
        // Only 10, 20 and 0 lie inside the edges: 30 / 3 = 10. Leaving out the zero would give 15.
        QTest::newRow("edges never count")
            << QVector<int> { 900, 900, 900, 900, 900, 10, 20, 0, 900, 900, 900, 900, 900 } << 10
            << true;
        // -40 is left out of both the sum and the count: (5 + 6) / 2 = 5.5, truncated to 5.
        QTest::newRow("negatives skipped, truncated")
            << QVector<int> { 0, 0, 0, 0, 0, 5, -40, 6, 0, 0, 0, 0, 0 } << 5 << true;
        QTest::newRow("all negative")
            << QVector<int> { 0, 0, 0, 0, 0, -1, -2, 0, 0, 0, 0, 0 } << 0 << false;
        // A level of 0 counted is a level, not none.
        QTest::newRow("counted zeros")
            << QVector<int> { 9, 9, 9, 9, 9, 0, 0, 9, 9, 9, 9, 9 } << 0 << true;
    }

    void darkOffsetOfPixels()
    {
        QFETCH(QVector<int>, pixels);
        QFETCH(int, offset);
        QFETCH(bool, found);
        // Starts as the opposite of the expected flag, so a function that forgets to write it
        // fails the comparison below.
        bool counted = !found;
        QCOMPARE(darkOffsetOf(pixels, &counted), offset);
        QCOMPARE(counted, found);
        // The flag argument may be omitted, and the offset must be the same without it.
        QCOMPARE(darkOffsetOf(pixels), offset);
    }

    // Expected result is the largest difference and its pixel index, or 0 at pixel 0 when nothing
    // above zero is found. Eight pixels of 4000 give nothing, even though indexes 4 to 7 lie past
    // the first four.
    void responsivityOfPixels_data()
    {
        QTest::addColumn<QVector<int>>("pixels");
        QTest::addColumn<int>("responsivity");
        QTest::addColumn<int>("pixel");
        QTest::newRow("eight pixels") << QVector<int>(8, 4000) << 0 << 0;
        QTest::newRow("peak among the first four is not seen")
            << QVector<int> { 0, 0, 5000, 0, 10, 20, 10, 0, 0, 0, 0, 0 } << 20 << 5;
        // The value 9 stands at indexes 5 and 7; the tie must go to 5.
        QTest::newRow("equal largest: lower index")
            << QVector<int> { 0, 0, 0, 0, 7, 9, 3, 9, 0, 0, 0, 0, 0 } << 9 << 5;
        QTest::newRow("all negative or zero")
            << QVector<int> { 0, 0, 0, 0, -7, 0, -3, 0, 0, 0, 0, 0 } << 0 << 0;
    }

    void responsivityOfPixels()
    {
        QFETCH(QVector<int>, pixels);
        QFETCH(int, responsivity);
        QFETCH(int, pixel);
        QPair<int, short> const found = responsivityOf(pixels);
        QCOMPARE(found.first, responsivity);
        // The pixel is a short and QCOMPARE wants both sides of one type, hence the cast.
        QCOMPARE(int(found.second), pixel);
    }

    // Each expected value is the mean of the non-negative pixels in a window around the centre,
    // rounded up, and 0 when the window holds none. Windows that reach past either end use just
    // the pixels that exist.
    void straylightWindows_data()
    {
        QTest::addColumn<QVector<int>>("pixels");
        QTest::addColumn<short>("centre");
        QTest::addColumn<short>("width");
        QTest::addColumn<int>("data");
        // (10 + 11 + 11) / 3 = 10.67, which becomes 11.
        QTest::newRow("rounded up")
            << QVector<int> { 0, 10, 11, 11, 0 } << short(2) << short(3) << 11;
        // (6 + 7) / 2 = 6.5 gives 7. Summing the -5 would give 3, and counting it without summing
        // would give 5, so the row tells the three cases apart.
        QTest::newRow("negative neither summed nor counted")
            << QVector<int> { 0, -5, 6, 7, 0 } << short(2) << short(3) << 7;
        QTest::newRow("all negative")
            << QVector<int> { 0, -5, -6, -7, 0 } << short(2) << short(3) << 0;
        QTest::newRow("width 0 is the 3-pixel window")
            << QVector<int> { 90, 10, 20, 30, 90 } << short(2) << short(0) << 20;
        QTest::newRow("width 4 widens to five")
            << QVector<int> { 10, 10, 20, 30, 30 } << short(2) << short(4) << 20;
        // The window covers indexes -1 to 1, of which 0 and 1 exist: (4 + 6) / 2 = 5.
        QTest::newRow("below the first pixel")
            << QVector<int> { 4, 6, 100 } << short(0) << short(3) << 5;
        QTest::newRow("beyond the last pixel")
            << QVector<int> { 100, 3, 4 } << short(2) << short(3) << 4;
        QTest::newRow("window outside the data")
            << QVector<int> { 1, 2 } << short(40) << short(3) << 0;
        QTest::newRow("no pixels") << QVector<int>() << short(1) << short(3) << 0;
    }

    void straylightWindows()
    {
        QFETCH(QVector<int>, pixels);
        QFETCH(short, centre);
        QFETCH(short, width);
        QFETCH(int, data);
        QCOMPARE(straylightDataOf(pixels, { centre }, width), QVector<int> { data });
    }

    void straylightPercentages()
    {
        QCOMPARE(straylightPercentage(30, 2000), 1.5);
        // A maximum of 0 gives 0 percent instead of a division by zero.
        QCOMPARE(straylightPercentage(30, 0), 0.0);
        QCOMPARE(maximumPixelOf({}), 0);
        // The maximum of negative pixels stays negative; 0 is returned for an empty list, not used
        // as a lower limit.
        QCOMPARE(maximumPixelOf({ -9, -3, -4 }), -3);
    }

    void offsetCheck()
    {
        QVector<quint16> dark(40, 0);
        // The bright edges would show at once if they were counted: the mean over all 40 pixels is
        // 2400, against 201 for the inner 30.
        for (int i = 0; i < dark.size(); ++i)
            dark[i] = quint16(i < 5 || i > 34 ? 9000 : 200 + (i % 3));
        KVImages::Conditions conditions;
        // 31.25 is exact in float and in double, so the later comparison and the printed text
        // carry no rounding.
        conditions.temperature = 31.25f;
        startWith([this, dark, conditions] {
            return KVImages::pixelRecord(m_bench->images, QVector<quint16>(40, 5000), dark,
                                         conditions);
        });
        auto const process = m_bench->meter->offsetCalibration();
        Meter::CalibrationStepPtr const step = prepared(*process);
        QVERIFY(step);
        auto *offset = qobject_cast<Tovani::KVOffsetCalibrationStep *>(step.data());
        QVERIFY(onPool([&] { return process->measure(step, 0); }));
        // Pixels 5 to 34: ten each of 200, 201 and 202.
        QCOMPARE(offset->darkOffset(), 201);
        QCOMPARE(offset->temperature(), 31.25);
        // Calibrating succeeds without a folder, yet correct() still returns false and a report in
        // CalibrateMode is refused; only VerifyMode gives text.
        QVERIFY(process->calibrate(step, QString()));
        QVERIFY(!offset->correct());

        QCOMPARE(report(*process, Colorimeter::VerifyMode),
                 header("Offset report for KV-610 S/N 12AB")
                     + QStringLiteral("Offset = 201 @ temperature 31.25 °C\n\n")
                     + " *** Offset test PASSED. *** \n"
                     + footer("Offset completed on " + reportTime()));
        QCOMPARE(report(*process, Colorimeter::CalibrateMode), QString("(refused)"));
        // The minimum exposure is what the offset is measured with.
        QCOMPARE(KVImages::setupExposure(m_bench->simulator->setup()), 0.001);
        QCOMPARE(KVImages::setupExposureModeCode(m_bench->simulator->setup()), qint16(1));
    }

    // The two rows sit on either side of the limit, which is itself a pass.
    void responsivityTest_data()
    {
        QTest::addColumn<int>("peak");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("2999 fails") << 2999
                                    << QString(" *** Responsivity test FAILED. *** \n"
                                               "The responsivity is below 3000 counts.");
        QTest::newRow("3000 passes") << 3000 << QString(" *** Responsivity test PASSED. *** ");
    }

    // The 6000 at index 2 is larger than either peak. If it were seen, the 2999 row would pass and
    // the reported pixel would be 2 instead of 30.
    void responsivityTest()
    {
        QFETCH(int, peak);
        QFETCH(QString, verdict);
        QVector<int> difference(64, 100);
        difference[2] = 6000; // among the first four pixels: not seen
        difference[30] = peak;
        startWith([this, difference] { return differenceRecord(m_bench->images, difference); });
        auto const process = m_bench->meter->responsivityCalibration();
        Meter::CalibrationStepPtr const step = prepared(*process);
        QVERIFY(step);
        // verify() returns true for the 2999 row as well: it tells whether the reading was taken,
        // while the verdict appears in the report.
        QVERIFY(onPool([&] { return process->verify(step, 0); }));
        auto *responsivity = qobject_cast<Tovani::KVResponsivityCalibrationStep *>(step.data());
        QCOMPARE(responsivity->responsivity(), peak);
        QCOMPARE(responsivity->responsivityPixel(), short(30));
        QCOMPARE(responsivity->minimumResponsivity(), 3000);
        QCOMPARE(report(*process, Colorimeter::VerifyMode),
                 header("Responsivity report for KV-610 S/N 12AB")
                     + QStringLiteral("Responsivity = %1 @ 30 pixel\n\n").arg(peak) + verdict + "\n"
                     + footer("Responsivity completed on " + reportTime()));
        QCOMPARE(KVImages::setupExposure(m_bench->simulator->setup()), 1.0);
    }

    // Uses one bright pixel as the maximum and fills the windows around pixels 50 and 70, leaving
    // the one around 90 at zero. The results are (29 + 30 + 31) / 3 = 30, (6 + 7) / 2 = 6.5
    // rounded up to 7 with the -5 ignored, and 0.
    void straylightCheck()
    {
        QVector<int> difference(128, 0);
        difference[10] = 2000;
        difference[49] = 29;
        difference[50] = 30;
        difference[51] = 31;
        difference[69] = -5;
        difference[70] = 6;
        difference[71] = 7;
        startWith([this, difference] { return differenceRecord(m_bench->images, difference); });
        auto const process = m_bench->meter->straylightCalibration()
                                 .dynamicCast<Tovani::KVStraylightCalibration>();
        Meter::CalibrationStepPtr const step = prepared(*process);
        QVERIFY(step);
        QCOMPARE(process->straylightPixelsCount(), 3);
        QCOMPARE(process->straylightPixelIndex(2), short(90));
        // Only indexes 0 to 2 exist; one past the end gives 0 here, and straylight(3) below gives
        // 0.0.
        QCOMPARE(process->straylightPixelIndex(3), short(0));
        auto *straylight = qobject_cast<Tovani::KVStraylightCalibrationStep *>(step.data());
        // Before a reading there are no data, and nothing is read for them.
        QCOMPARE(straylight->straylightPixelData(0), 0);
        QCOMPARE(straylight->straylight(0), 0.0);
        QVERIFY(onPool([&] { return process->measure(step, 0); }));
        QCOMPARE(straylight->maximumPixelData(), 2000);
        QCOMPARE(straylight->straylightPixelData(0), 30);
        QCOMPARE(straylight->straylightPixelData(1), 7);
        QCOMPARE(straylight->straylightPixelData(2), 0);
        QCOMPARE(straylight->straylight(0), 1.5);
        QCOMPARE(straylight->straylight(3), 0.0);
        QString const blanks(20, QLatin1Char(' '));
        QCOMPARE(report(*process, Colorimeter::VerifyMode),
                 header("Stray light report for KV-610 S/N 12AB")
                     + "Maximum raw data =  2000\n\nStray light @ Pixel\n" + blanks
                     + "50 = (30 / 2000) = 1.50%\n" + blanks + "70 = (7 / 2000) = 0.35%\n" + blanks
                     + "90 = (0 / 2000) = 0.00%\n\n"
                     + footer("Stray light completed on " + reportTime()));
        // Automatic exposure, written into the setup record.
        QCOMPARE(KVImages::setupExposureModeCode(m_bench->simulator->setup()), qint16(0));
    }

    void straylightWithoutPixelsOrMaximum()
    {
        // With light equal to dark everywhere the maximum is 0, and the report must still print a
        // plain 0.00% for it.
        startWith([this] { return differenceRecord(m_bench->images, QVector<int>(64, 0)); });
        auto const process = m_bench->meter->straylightCalibration();
        Meter::CalibrationStepPtr const step = prepared(*process);
        QVERIFY(onPool([&] { return process->measure(step, 0); }));
        auto *straylight = qobject_cast<Tovani::KVStraylightCalibrationStep *>(step.data());
        QCOMPARE(straylight->maximumPixelData(), 0);
        QCOMPARE(straylight->straylight(0), 0.0);
        QVERIFY(report(*process, Colorimeter::VerifyMode).contains("= 0.00%\n"));
    }

    // A record without pixels gives fixed values; a reading of another kind
    // gives none.
    void readingsWithoutPixels()
    {
        startWith([] { return QByteArray(5120, '\0'); });
        auto const process = m_bench->meter->offsetCalibration();
        Meter::CalibrationStepPtr const step = prepared(*process);
        // No dark pixel to count: no offset was measured, which the
        // measurement says, and the report too, never as an offset of 0.
        QVERIFY(!onPool([&] { return process->measure(step, 0); }));
        QCOMPARE(m_bench->lastCode(), qint64(-309));
        QCOMPARE(m_bench->lastText(),
                 QString("The reading has no dark pixel to count: the offset could not be "
                         "measured."));
        auto *offset = qobject_cast<Tovani::KVOffsetCalibrationStep *>(step.data());
        // The reading object exists although it is not valid, so a non-null reading() does not
        // mean there is a result. The report prints NA and FAILED in this state.
        QVERIFY(offset->reading());
        QVERIFY(!offset->isReadingValid());
        QCOMPARE(offset->darkOffset(), 0);
        QCOMPARE(offset->temperature(), 0.0);
        QCOMPARE(report(*process, Colorimeter::VerifyMode),
                 header("Offset report for KV-610 S/N 12AB")
                     + QStringLiteral("Offset = NA @ temperature NA °C\n\n")
                     + " *** Offset test FAILED. *** \nNo valid reading was captured.\n"
                     + footer("Offset completed on " + reportTime()));

        // The step has neither process nor meter layer, so its responsivity can come only from the
        // reading it is given.
        Tovani::KVResponsivityCalibrationStep responsivity(nullptr, nullptr,
                                                           Spectrane::RadiometricTypeUnspecified);
        responsivity.setReading(offset->reading());
        QCOMPARE(responsivity.responsivity(), 0);
        // A tristimulus reading is accepted and kept by the step but has no pixels to search, so
        // the responsivity is 0 and its test fails.
        responsivity.setReading(QSharedPointer<Meter::IReading>(
            new Colorimeter::TristimulusReading(12.0, Spectrane::CIE1931_2Degree, QDateTime())));
        QVERIFY(responsivity.reading());
        QCOMPARE(responsivity.responsivity(), 0);
        QVERIFY(!responsivity.testResponsivity());
    }

    // Each call must fail with its own code or message. Both processes are prepared first, so the
    // foreign step is refused for belonging to the other process and not for being uninitialised.
    void refusals()
    {
        startWith([this] { return differenceRecord(m_bench->images, QVector<int>(64, 10)); });
        auto const offset = m_bench->meter->offsetCalibration();
        auto const responsivity = m_bench->meter->responsivityCalibration();
        Meter::CalibrationStepPtr const own = prepared(*offset);
        QVERIFY(prepared(*responsivity));
        Meter::CalibrationStepPtr const foreign = responsivity->steps().value(0);
        QVERIFY(!offset->measure(foreign, 0));
        QCOMPARE(m_bench->lastCode(), qint64(-300));
        QCOMPARE(m_bench->lastText(), QString("Invalid step"));
        QVERIFY(!offset->initialize(foreign));
        QCOMPARE(m_bench->lastCode(), qint64(-305));
        QVERIFY(!offset->calibrate(foreign, QString()));
        QCOMPARE(m_bench->lastText(), QString("Invalid step"));
        // These fail even for the process's own prepared step.
        QVERIFY(!offset->abort(own) && !offset->canAbort(own) && !offset->resetData());
        {
            // The inner braces end the busy state before the meter is closed below.
            Meter::BusyHelper busy(m_bench->meter.get());
            QVERIFY(!offset->measure(own, 0));
            QCOMPARE(m_bench->lastText(), QString("Meter is busy"));
        }
        // own still holds the step after steps() has become empty, so measure() is refused because
        // of the closed meter and not because of a null step.
        QVERIFY(m_bench->meter->close());
        QVERIFY(!offset->initialize());
        QVERIFY(offset->steps().isEmpty());
        QVERIFY(!offset->measure(own, 0));
        QCOMPARE(m_bench->lastText(), QString("Meter is unavailable for calibration"));
        // With no steps left the report is just header and footer, and the serial number of the
        // closed meter prints as empty.
        QCOMPARE(
            report(*offset, Colorimeter::VerifyMode),
            header("Offset report for KV-610 S/N 12AB").replace("KV-610 S/N 12AB", "KV-610 S/N ")
                + footer("Offset completed on " + reportTime()));
    }
};

VISTREL_TEST(TestHardwarePerformance)
#include "tst_hardwareperformance.moc"
