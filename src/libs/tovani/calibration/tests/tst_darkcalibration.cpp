/*
 * Takes the dark calibration of a simulated KV-410 from its measurement to the written head image,
 * the saved files and the report, and checks what is refused on the way. The simulator answers
 * captures with counts computed from range, filter and exposure, and the tests compute what they
 * expect from the same formula. Each test begins on a bench with process and step already
 * initialized; a test that needs other counts, another serial number or other elements opens a new
 * bench, which discards the first. A calibration is written only after a measurement, so most
 * tests measure first.
 */
#include <tovani/testing/calibrationfixture.h>

#include <testsupport/testregistry.h>
#include <tovani/calibration/kvdarkcalibration.h>
#include <tovani/corrections/kvsystemcorrection.h>

#include <meter/busyhelper.h>

#include <QBuffer>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace CalibrationTest;

namespace {

// Dark counts of a simulated KV-410: by range, filter and exposure, so that
// every value lands where the process must put it; `high` replaces the
// Photopic count of one range at the short exposure.
struct DarkCounts
{
    // No range has the index -1, so by default the formula holds everywhere.
    int highRange = -1;
    quint32 high = 0;

    quint32 count(int range, int filter, int slot) const
    {
        if (range == highRange && filter == 0 && slot == 0)
            return high;
        // Range 1, filter 2 at the long exposure gives 200 + 20 + 1000 = 1220. Over two ranges,
        // three filters and two slots no count occurs twice, so a swapped index shows up as a
        // wrong value.
        return quint32(100 * (range + 1) + 10 * filter + 1000 * slot);
    }
};

void scriptDarkCounts(KVSimulator &simulator, KVImages::Meter const &meter, DarkCounts counts)
{
    // The script runs during later captures, so it holds copies of the meter and the counts;
    // references could outlive the temporaries that open() is called with.
    simulator.setRecordScript([meter, counts](int, short command, QByteArray const &setup) {
        if (command != 20)
            return QByteArray();
        int const range = KVImages::setupRangeId(setup);
        // The process captures at 0.001 and 4.99999, so a bound of 0.01 tells the two slots apart
        // without comparing floating point values for equality.
        int const slot = KVImages::setupExposure(setup) < 0.01 ? 0 : 1;
        std::array<quint32, 3> light {};
        for (int f = 0; f < 3; ++f)
            light[size_t(f)] = counts.count(range, f, slot);
        // Only the first set of counts varies; the other arguments are constant, so a difference
        // between captures can come from the dark counts alone.
        return KVImages::filterRecord(meter, light, { 1, 1, 1 }, { 1.f, 1.f, 1.f },
                                      { 1.f, 1.f, 1.f });
    });
}

} // namespace

class TestDarkCalibration : public QObject
{
    Q_OBJECT

private:
    // The process comes from the bench's meter and the step from the process, so they are released
    // in the reverse order: step, process, bench.
    std::unique_ptr<Bench> m_bench;
    QSharedPointer<Tovani::KVDarkCalibration> m_process;
    Meter::CalibrationStepPtr m_step;

    // The pointer is owned by m_step and is stale once open() has replaced it, so call step()
    // afresh instead of keeping the result.
    Tovani::KVDarkCalibrationStep *step() const
    {
        return qobject_cast<Tovani::KVDarkCalibrationStep *>(m_step.data());
    }

    void open(KVImages::Meter const &meter, DarkCounts const &counts = DarkCounts(),
              Elements const &elements = Elements())
    {
        // Also runs in the middle of a test, after init() has opened a bench. The new bench brings
        // its own simulator, so command counts start from zero again.
        m_step.reset();
        m_process.reset();
        m_bench.reset(new Bench);
        QVERIFY(m_bench->start(meter, elements));
        scriptDarkCounts(*m_bench->simulator, meter, counts);
        m_process = m_bench->meter->darkCalibration().dynamicCast<Tovani::KVDarkCalibration>();
        QVERIFY(m_process);
        QVERIFY(m_process->initialize());
        // The steps are there only after the process has been initialized. An empty list would
        // give a null pointer here, which the next check catches before the step is used.
        m_step = m_process->steps().value(0);
        QVERIFY(m_step);
        QVERIFY(m_process->initialize(m_step));
    }

private slots:
    void init() { open(kv410()); }

    void cleanup()
    {
        m_step.reset();
        m_process.reset();
        m_bench.reset();
    }

    // An index outside the ranges, filters or slots gets an empty name, NoFilter or 0, so callers
    // may probe one past the end.
    void preparesRangesFiltersAndLimits()
    {
        QCOMPARE(m_process->rangeCount(), short(2));
        QCOMPARE(m_process->rangeName(1), QString("High"));
        QVERIFY(m_process->rangeName(2).isEmpty());
        QCOMPARE(m_process->filterCount(), short(3));
        QCOMPARE(m_process->filterType(2), Colorimeter::BlueFilter);
        QCOMPARE(m_process->filterType(-1), Colorimeter::NoFilter);
        QVERIFY(m_process->filterName(Colorimeter::FilterType(3)).isEmpty());
        QCOMPARE(m_process->offsetCount(), short(2));
        QCOMPARE(m_process->offsetHiLimit(0), 8000);
        QCOMPARE(m_process->offsetHiLimit(1), 16000);
        QCOMPARE(m_process->offsetLoLimit(1), 10);
        QCOMPARE(m_process->offsetExposure(0), 0.001);
        // The long exposure is just short of 5 seconds. QCOMPARE allows doubles a relative
        // difference of about 1e-12, so a plain 5.0 would fail here; the report still prints it as
        // 5000 msec.
        QCOMPARE(m_process->offsetExposure(1), 5.0 - 0.00001);
        QCOMPARE(m_process->offsetExposure(2), 0.0);
        QCOMPARE(m_process->offsetLabel(1), QString("Max."));
        QVERIFY(m_process->offsetLabel(2).isEmpty());
        // Only slots 0 and 1 exist: the limit set for slot 2 is dropped, and reading it back gives
        // 0.
        m_process->setOffsetHiLimit(2, 5);
        QCOMPARE(m_process->offsetHiLimit(2), 0);
        QVERIFY(!m_process->resetData());
        QVERIFY(!m_process->abort(m_step));
        QVERIFY(!m_process->verify(m_step, 0));
        // The stored offsets of the image are where the step starts.
        QCOMPARE(step()->darkOffsetValue(1, Colorimeter::RedFilter, 1), 0);
        QVERIFY(step()->isDarkOffsetValuesValid());
        QVERIFY(!step()->isReadingValid());
    }

    void measuresEveryRangeAtBothExposures()
    {
        QSignalSpy setups(m_process.data(), &Meter::ICalibrationProcess::setupChanged);
        QVERIFY(onPool([&] { return m_process->measure(m_step, 0); }));
        // Two ranges at two exposures make four captures. One record carries all three filters, so
        // the filters do not multiply the count.
        QCOMPARE(setups.count(), 4);
        QCOMPARE(m_bench->simulator->count(20), 4);
        for (short range = 0; range < 2; ++range) {
            for (int f = 0; f < 3; ++f) {
                auto const filter = Colorimeter::FilterType(f);
                QCOMPARE(step()->darkOffsetValue(range, filter, 0),
                         DarkCounts().count(range, f, 0));
                QCOMPARE(step()->maximumOffset(range, filter),
                         int(DarkCounts().count(range, f, 1)));
                // Measuring leaves the saved offsets at the 0 read from the image, so old and new
                // values can be compared before the calibration is written.
                QCOMPARE(step()->savedDarkOffsetValue(range, filter, 0), 0);
            }
        }
        QVERIFY(step()->isReadingValid());
        // Readings lie slot by slot, range by range.
        QCOMPARE(step()->rangeIndexFromReading(3), short(1));
        QCOMPARE(step()->offsetIndexFromReading(3), short(1));
        // Readings 2 and 1 settle the order: with two ranges, index % 2 is the range and index / 2
        // the slot. Reading 2 is range 0 at the long exposure; if the slots ran fastest it would
        // be range 1.
        QCOMPARE(step()->rangeIndexFromReading(2), short(0));
        QCOMPARE(step()->offsetIndexFromReading(1), short(0));
    }

    void darkOffsetAboveItsLimitStopsTheMeasurement()
    {
        DarkCounts counts;
        counts.highRange = 0;
        // One above the upper limit of 8000 for the short exposure.
        counts.high = 8001;
        open(kv410(), counts);
        QVERIFY(!onPool([&] { return m_process->measure(m_step, 0); }));
        QCOMPARE(m_bench->lastCode(), qint64(-307));
        QCOMPARE(m_bench->lastText(), QString("Dark offset is not within expected range."));
        // Range 0 at the short exposure is captured first, so the measurement ends after one of
        // its four captures. The refused value stays in the step, which is why the validity
        // queries below fail.
        QCOMPARE(m_bench->simulator->count(20), 1);
        QCOMPARE(step()->darkOffsetValue(0, Colorimeter::PhotopicFilter, 0), 8001);
        QVERIFY(!step()->isDarkOffsetValueValid(0, Colorimeter::PhotopicFilter, 0));
        QVERIFY(!step()->isDarkOffsetValuesValid());

        // The limit itself is valid.
        counts.high = 8000;
        open(kv410(), counts);
        QVERIFY(onPool([&] { return m_process->measure(m_step, 0); }));
        QVERIFY(step()->isDarkOffsetValuesValid());
    }

    void calibrateUploadsSavesAndReports()
    {
        QVERIFY(onPool([&] { return m_process->measure(m_step, 0); }));
        // A fixed time makes image and report reproducible: 2024-01-02 03:04:05 UTC is the
        // 1704164645 expected in the image below.
        step()->setTimeStamp(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC));
        // The file name is 410 followed by the serial number 12AB. A configuration already there
        // has to survive the calibration, while the .kvsystem file is written.
        QFile kept(m_bench->path("41012AB.kvconfig"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("an earlier configuration");
        kept.close();

        QVERIFY(m_process->calibrate(m_step, m_bench->folder.path()));

        // Starts from the standard head image and changes only serial number, model, time and
        // offsets, so the comparison also proves that every other byte is kept.
        QByteArray golden = KVImages::headCorrection();
        KVImages::setText(golden, 8, "12AB", 9);
        KVImages::setText(golden, 17, "KV-410", 9);
        KVImages::setU32(golden, 344, 1704164645);
        for (int f = 0; f < 3; ++f) {
            for (int range = 0; range < 2; ++range) {
                // Filter blocks lie 72 bytes apart, with two bytes per range. For filter 2 and
                // range 1 the short exposure is at 152 + 144 + 2 = 298 and holds 220; the long one
                // is at 306 and holds 1220.
                KVImages::setU16(golden, 152 + 72 * f + 2 * range,
                                 quint16(DarkCounts().count(range, f, 0)));
                KVImages::setU16(golden, 160 + 72 * f + 2 * range,
                                 quint16(DarkCounts().count(range, f, 1)));
            }
        }
        QCOMPARE(m_bench->simulator->flashImage(HeadRead, 0), golden);
        QCOMPARE(fileBytes(m_bench->path("41012AB.kvsystem")), golden);
        QCOMPARE(fileBytes(m_bench->path("41012AB.kvconfig")),
                 QByteArray("an earlier configuration"));

        QBuffer report;
        report.open(QIODevice::WriteOnly);
        QVERIFY(m_process->log(report, m_process->steps(), Colorimeter::CalibrateMode));
        QString expected = header("Dark calibration report for KV-410 S/N 12AB");
        for (int range = 0; range < 2; ++range) {
            expected += QStringLiteral("Dark Offsets for Range %1\n").arg(range ? "High" : "Low");
            // Padded to ten characters so that the colons line up. The first line for range Low
            // ends in "1 msec=100  5000 msec=1100".
            char const *names[] = { "  Photopic", "       Red", "      Blue" };
            for (int f = 0; f < 3; ++f)
                expected += QStringLiteral("  %1 : 1 msec=%2  5000 msec=%3\n")
                                .arg(names[f])
                                .arg(DarkCounts().count(range, f, 0))
                                .arg(DarkCounts().count(range, f, 1));
        }
        expected += "\n" + footer("Dark calibration completed on " + reportTime());
        QCOMPARE(QString::fromUtf8(report.data()), expected);

        // The summary leaves the offsets out; verification has no report.
        m_bench->meter->setVerbosityLevel(Colorimeter::SummaryVerbosity);
        QBuffer summary;
        summary.open(QIODevice::WriteOnly);
        QVERIFY(m_process->log(summary, m_process->steps(), Colorimeter::CalibrateMode));
        QCOMPARE(QString::fromUtf8(summary.data()),
                 header("Dark calibration report for KV-410 S/N 12AB") + "\n"
                     + footer("Dark calibration completed on " + reportTime()));
        QBuffer none;
        none.open(QIODevice::WriteOnly);
        QVERIFY(!m_process->log(none, m_process->steps(), Colorimeter::VerifyMode));
        QVERIFY(none.data().isEmpty());
    }

    void failedReadBackWritesNoFile()
    {
        QVERIFY(onPool([&] { return m_process->measure(m_step, 0); }));
        // The image is read as the meter holds it before the write (it is
        // the one the calibration started from); the read-back after the
        // write differs from what was written.
        m_bench->simulator->misbehave(HeadRead,
                                      MeterTest::PeerAction::reply(QByteArray(
                                          Tovani::KVSystemCorrection::ImageSize, char(0x5A))),
                                      1, 1);
        QVERIFY(!m_process->calibrate(m_step, m_bench->folder.path()));
        QCOMPARE(m_bench->lastCode(), qint64(-105));
        // Files are saved only once the read-back matches, so no file is left behind that
        // describes an image the meter may not hold.
        QVERIFY(QDir(m_bench->folder.path()).entryList(QDir::Files).isEmpty());
    }

    // The folder comes from a setting: only an absolute folder other than a
    // root is a place to save into, and the meter is not changed otherwise.
    void storageFolderIsChecked_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("empty") << QString();
        // Not empty as a string, so a test for emptiness alone would let it through.
        QTest::newRow("blank") << QString("  ");
        QTest::newRow("relative") << QString("calibration/files");
        QTest::newRow("root") << QString("/");
        // Resolves to the root, which a comparison of the unresolved text would miss.
        QTest::newRow("root by a detour") << QString("/tmp/..");
    }

    void storageFolderIsChecked()
    {
        QFETCH(QString, folder);
        // Calibrating without a measurement fails with -305 as well, so measuring first makes sure
        // that the folder is what is refused. The text is compared for the same reason.
        QVERIFY(onPool([&] { return m_process->measure(m_step, 0); }));
        m_bench->simulator->clearCommands();
        QVERIFY(!m_process->calibrate(m_step, folder));
        QCOMPARE(m_bench->lastCode(), qint64(-305));
        QCOMPARE(m_bench->lastText(), QString("Invalid calibration folder"));
        QCOMPARE(m_bench->simulator->count(15), 0);
    }

    void serialNumberCannotLeadOutOfTheFolder_data()
    {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QString>("stem");
        // Each dot and separator becomes one underscore, so "../x" turns into "___x" behind the
        // 410.
        QTest::newRow("parent") << QByteArray("../x") << QString("410___x");
        QTest::newRow("separator") << QByteArray("a/b") << QString("410a_b");
    }

    void serialNumberCannotLeadOutOfTheFolder()
    {
        QFETCH(QByteArray, serial);
        QFETCH(QString, stem);
        open(kv410(serial));
        QVERIFY(onPool([&] { return m_process->measure(m_step, 0); }));
        QDir const root(m_bench->folder.path());
        // Saving one level down keeps the parent inside the temporary folder, where the last check
        // would find a file that had strayed there.
        QVERIFY(root.mkdir("inner"));
        QString const folder = root.filePath("inner");
        QVERIFY(m_process->calibrate(m_step, folder));
        // QDir sorts by name, so .kvconfig comes first. It is written here because no earlier
        // configuration exists.
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 (QStringList { stem + ".kvconfig", stem + ".kvsystem" }));
        QCOMPARE(root.entryList(QDir::Files), QStringList());
    }

    void refusals()
    {
        // Another process's step, or a step of no process.
        Meter::CalibrationStepPtr foreign(new Tovani::KVDarkCalibrationStep(
            m_process.data(), m_bench->layer(), Spectrane::RadiometricTypeUnspecified));
        // Being constructed with this process is not enough: the step is not among the process's
        // steps().
        QVERIFY(!m_process->calibrate(foreign, m_bench->folder.path()));
        QCOMPARE(m_bench->lastCode(), qint64(-305));
        QCOMPARE(m_bench->lastText(), QString("Invalid step"));
        QVERIFY(!m_process->measure(Meter::CalibrationStepPtr(), 0));
        QCOMPARE(m_bench->lastCode(), qint64(-300));
        QVERIFY(!m_process->initialize(Meter::CalibrationStepPtr()));
        QCOMPARE(m_bench->lastText(), QString("Invalid exposure linearity calibration setup"));

        // Nothing measured yet: nothing to write.
        QVERIFY(!m_process->calibrate(m_step, m_bench->folder.path()));
        QCOMPARE(m_bench->lastCode(), qint64(-305));
        QCOMPARE(m_bench->simulator->count(15), 0);

        // A second capture while one runs finds the meter busy.
        Meter::BusyHelper busy(m_bench->meter.get());
        // Holding the helper is enough to make the meter busy, so no real capture has to run
        // alongside and the refusal does not depend on timing.
        QVERIFY(!m_process->measure(m_step, 0));
        QCOMPARE(m_bench->lastText(), QString("Meter is busy"));
    }

    void meterWithoutHeadCorrectionOrRanges()
    {
        Elements elements;
        elements.ranges.clear();
        open(kv410(), DarkCounts(), elements);
        QCOMPARE(m_process->rangeCount(), short(0));
        // Without ranges there is no range count to divide the reading number by; both indices
        // answer 0.
        QCOMPARE(step()->rangeIndexFromReading(3), short(0));
        QCOMPARE(step()->offsetIndexFromReading(3), short(0));
        // With no range to capture the measurement succeeds without sending a capture, but it
        // yields nothing to write, so calibrate() still refuses.
        QVERIFY(onPool([&] { return m_process->measure(m_step, 0); }));
        QCOMPARE(m_bench->simulator->count(20), 0);
        QVERIFY(!m_process->calibrate(m_step, m_bench->folder.path()));
        QCOMPARE(m_bench->simulator->count(15), 0);

        Bench bare;
        // The meter is left closed so that the head image can be replaced before open() reads the
        // records.
        QVERIFY(bare.start(kv410(), Elements(), false));
        bare.simulator->setImage(HeadRead, 0, QByteArray(1024, '\0'));
        QVERIFY(bare.meter->open());
        // Declared after the bench, process and step are destroyed before it, the same order that
        // cleanup() keeps.
        auto const process = bare.meter->darkCalibration();
        QVERIFY(process->initialize());
        Meter::CalibrationStepPtr const first = process->steps().value(0);
        // A head image without a usable correction is noticed at the step, not at the process,
        // whose initialize() still succeeds.
        QVERIFY(!process->initialize(first));
        QCOMPARE(bare.lastCode(), qint64(-303));
        QVERIFY(!process->calibrate(first, bare.folder.path()));
        QCOMPARE(bare.simulator->count(15), 0);
    }

    void closedMeter()
    {
        QVERIFY(m_bench->meter->close());
        QVERIFY(!m_process->initialize());
        // The failed initialize() leaves the process without steps. m_step still holds the old
        // one, so the calls below test a step that outlived its list.
        QVERIFY(m_process->steps().isEmpty());
        QVERIFY(!m_process->initialize(m_step));
        QCOMPARE(m_bench->lastText(), QString("Meter is unavailable for calibration"));
        QVERIFY(!step()->initialize());
        QVERIFY(m_process->logFileName().isEmpty());
    }
};

// A Q_OBJECT class defined in a source file needs its moc output included after the class.
VISTREL_TEST(TestDarkCalibration)
#include "tst_darkcalibration.moc"
