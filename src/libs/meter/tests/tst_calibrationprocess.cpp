/*
 * Runs the calibration base classes through minimal subclasses with fixed answers, so that what
 * the tests see comes from the base classes. Process decides through a public list which steps it
 * owns, Step logs its hooks in order, and the meter hands out a set serial number and
 * configuration. The first tests cover log framing, step ownership and stored readings. The later
 * ones write into a temporary folder and read file names and bytes back.
 */
#include <meter/icalibrationprocess.h>
#include <meter/imeter.h>
#include <meter/imeterconfiguration.h>
#include <meter/reading.h>
#include <testsupport/filesizelimit.h>
#include <testsupport/testregistry.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Meter;

namespace {

class Process : public ICalibrationProcess
{
public:
    // steps() returns this list, so a test makes a step belong to the process by adding it here;
    // constructing the step with the process is not enough.
    QList<CalibrationStepPtr> ownSteps;

    QDateTime timeStamp(CalibrationStepPtr const &) const override { return {}; }
    bool isCalibrationSupported() const override { return true; }
    bool isVerificationSupported() const override { return false; }
    bool isCalibrationInterdependentBetweenSteps() const override { return false; }
    int type() const override { return 1; }
    bool resetData() override { return false; }
    bool initialize() override { return true; }
    bool initialize(CalibrationStepPtr const &) override { return true; }
    bool measure(CalibrationStepPtr const &, int) override { return false; }
    bool abort(CalibrationStepPtr const &) override { return false; }
    bool canAbort(CalibrationStepPtr const &) const override { return false; }
    bool calibrate(CalibrationStepPtr const &, QString const &) override { return false; }
    bool verify(CalibrationStepPtr const &, int) override { return false; }
    bool canSkipSteps() const override { return false; }
    QList<CalibrationStepPtr> steps() const override { return ownSteps; }
};

class Step : public ICalibrationStep
{
public:
    explicit Step(ICalibrationProcess *process, bool readings = true)
        : ICalibrationStep(process)
        , m_readings(readings)
    { }
    // Both hooks append here, so the list shows their order as well as how often they ran.
    QStringList hooks;

    int type() const override { return 1; }
    bool initialize() override { return true; }
    bool supportsReadings() const override { return m_readings; }

protected:
    void onReadingChanging(int index) override
    {
        hooks << QStringLiteral("changing %1").arg(index);
    }
    void onReadingChanged(int index) override { hooks << QStringLiteral("changed %1").arg(index); }

private:
    bool m_readings;
};

class Configuration : public IMeterConfigurationEditor
{
public:
    bool isEmpty() const override { return false; }
    short dataVersion() const override { return 0; }
    short dataIdentifier() const override { return 0; }
    void setDataVersion(short) override { }
    void setDataIdentifier(short) override { }
    QByteArray data() const override { return QByteArrayLiteral("CONFIG"); }
};

class Meter_ : public IMeter
{
public:
    QByteArray serial = QByteArrayLiteral("A1B2");
    // When false, configuration() returns null, which is how a test gets a meter that has nothing
    // to save.
    bool hasConfiguration = true;
    Configuration image;

    QByteArray serialNumber() const override { return serial; }
    int modelNumber() const override { return 1; }
    IMeterConfiguration *configuration() const override
    {
        // The method is const but its result is not, hence the cast. The pointer refers to a
        // member, so it is valid only as long as the meter and must not be deleted by the caller.
        return hasConfiguration ? const_cast<Configuration *>(&image) : nullptr;
    }
};

// The rule above and below a header: 79 dashes and a newline, 80 characters in all.
QString dashes()
{
    return QString(79, QLatin1Char('-')) + QLatin1Char('\n');
}

} // namespace

class TestCalibrationProcess : public QObject
{
    Q_OBJECT

private slots:
    void logFrame()
    {
        Process process;
        QCOMPARE(process.formatHeader(QStringLiteral("A\nB")),
                 dashes() + QStringLiteral("| A\n| B\n") + dashes());
        // A null string still gives one prefixed line, so the frame is never without a body.
        QCOMPARE(process.formatHeader(QString()), dashes() + QStringLiteral("| \n") + dashes());
        // Text after the last newline counts as a line even when empty: "A\n" gives "| A" and then
        // a bare "| ".
        QCOMPARE(process.formatHeader(QStringLiteral("A\n")),
                 dashes() + QStringLiteral("| A\n| \n") + dashes());
        QCOMPARE(process.formatFooter(QStringLiteral("done")),
                 QStringLiteral("\ndone\n\n****\n\n"));
    }

    // Both steps name the same process as their parent, but only one is in its list. The other is
    // refused, which shows that the list decides and not calibration(). A null pointer is refused
    // as well.
    void validSteps()
    {
        Process process;
        CalibrationStepPtr const own(new Step(&process));
        CalibrationStepPtr const other(new Step(&process));
        process.ownSteps << own;
        QVERIFY(process.isValidStep(own));
        QVERIFY(!process.isValidStep(other));
        QVERIFY(!process.isValidStep(CalibrationStepPtr()));
        QCOMPARE(own->calibration(), &process);
        QCOMPARE(own->title(0), QStringLiteral("Generic"));
        QVERIFY(process.setupParameters().isEmpty());
        QSignalSpy spy(&process, &ICalibrationProcess::changed);
        // The method is looked up by its name at run time, so renaming it would still compile and
        // show up only as a missing signal in the count below.
        QMetaObject::invokeMethod(&process, "processChanged");
        QCOMPARE(spy.count(), 1);
    }

    void stepReadings()
    {
        Process process;
        Step step(&process);
        QSignalSpy spy(&step, &ICalibrationStep::readingChanged);
        QSharedPointer<IReading> const r(new Reading);

        step.setReading(2, r);
        // Readings are counted by how many are stored, not by the highest index: index 2 alone
        // gives 1, and the reading without an index stays null.
        QCOMPARE(step.readingCount(), short(1));
        QVERIFY(step.reading().isNull());
        QCOMPARE(step.reading(2), r);
        QVERIFY(step.isReadingValid(2));
        QCOMPARE(spy.count(), 1);
        // takeFirst() also empties the spy, so the counts below start again from 0.
        QCOMPARE(spy.takeFirst().at(0).toInt(), 2);
        QCOMPARE(step.hooks,
                 (QStringList { QStringLiteral("changing 2"), QStringLiteral("changed 2") }));

        // Setting the same pointer at the same index is no change: no signal comes and the hooks
        // stay at two entries.
        step.setReading(2, r);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(step.hooks.size(), 2);

        // A null reading at an unused index emits nothing, since null was there before, yet the
        // index now counts as an entry. The count is 2 while the reading at 1 is invalid.
        step.setReading(1, QSharedPointer<IReading>());
        QCOMPARE(spy.count(), 0);
        QCOMPARE(step.readingCount(), short(2));
        QVERIFY(!step.isReadingValid(1));

        step.setReading(r);
        QVERIFY(step.isReadingValid());
        QCOMPARE(step.reading(), r);

        step.clearReadings();
        // One signal came from setReading(r) and one from clearing everything, which announces
        // index -1 instead of one signal for each index. Clearing again finds nothing stored and
        // stays silent.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.last().at(0).toInt(), -1);
        step.clearReadings();
        QCOMPARE(spy.count(), 2);
        QCOMPARE(step.readingCount(), short(0));
    }

    // With supportsReadings() false, setReading() drops the reading before storing or announcing
    // it.
    void stepWithoutReadingsIgnoresThem()
    {
        Process process;
        Step step(&process, false);
        QSignalSpy spy(&step, &ICalibrationStep::readingChanged);
        step.setReading(QSharedPointer<IReading>(new Reading));
        QCOMPARE(step.readingCount(), short(0));
        QCOMPARE(spy.count(), 0);
        QVERIFY(!step.isReadingValid());
    }

    void saveConfigWritesOnce()
    {
        QTemporaryDir dir;
        // This folder does not exist yet; saveConfig() has to create it.
        QString const folder = dir.filePath(QStringLiteral("calibration"));
        Process process;
        Meter_ meter;
        QVERIFY(!process.saveConfig(nullptr, folder, QStringLiteral("cfg")));
        QVERIFY(process.saveConfig(&meter, folder, QStringLiteral("cfg")));
        // The name is built from 1, the serial number A1B2 and the suffix cfg.
        QFile file(folder + QStringLiteral("/1A1B2.cfg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("CONFIG"));
        file.close();
        // Saving the same configuration again succeeds and leaves a single file, so a repeated
        // save is not an error.
        QVERIFY(process.saveConfig(&meter, folder, QStringLiteral("cfg")));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);

        meter.hasConfiguration = false;
        meter.serial = "ZZ";
        QVERIFY(!process.saveConfig(&meter, folder, QStringLiteral("cfg")));
    }

    // A calibration file that cannot be written whole (the file-size limit
    // stands for a full disk) fails and leaves the earlier one byte for
    // byte; one that fits replaces it.
    void savedDataIsWholeOrNotAtAll_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("fits");
        QTest::newRow("100 bytes") << 100 << true;
        QTest::newRow("5,000 bytes") << 5000 << false;
        QTest::newRow("20,000 bytes") << 20000 << false;
    }

    void savedDataIsWholeOrNotAtAll()
    {
        QFETCH(int, size);
        QFETCH(bool, fits);
        QTemporaryDir dir;
        Process process;
        // 3000 bytes fit under the 4096 set below, and the letter differs from the new data, so a
        // mixed or shortened file would show in the comparison.
        QByteArray const earlier(3000, 'e');
        QVERIFY(process.saveData(earlier, dir.path(), QStringLiteral("factors.dat"), true));
        bool saved = false;
        {
            // The inner block keeps the limit to this one save; the result is declared outside it
            // so that it can be checked afterwards.
            Testing::FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            saved = process.saveData(QByteArray(size, 'n'), dir.path(),
                                     QStringLiteral("factors.dat"), true);
        }
        QCOMPARE(saved, fits);
        QFile file(dir.filePath(QStringLiteral("factors.dat")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), fits ? QByteArray(size, 'n') : earlier);
        // Hidden files are counted too, so a temporary file left behind by a failed save would
        // make this 2.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // Each separator, control character and dot of a ".." becomes one underscore, so the length is
    // kept: "../../evil" has six such characters before "evil" and gives six underscores after the
    // 1. A single dot stays, as in SN.42.
    void hostileSerialNumbersStayInTheFolder_data()
    {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QString>("expected");
        QTest::newRow("parent") << QByteArray("../../evil") << QStringLiteral("1______evil.cfg");
        QTest::newRow("absolute") << QByteArray("/tmp/evil") << QStringLiteral("1_tmp_evil.cfg");
        QTest::newRow("backslash") << QByteArray("..\\evil") << QStringLiteral("1___evil.cfg");
        QTest::newRow("control") << QByteArray("A\x01\nB") << QStringLiteral("1A__B.cfg");
        QTest::newRow("one dot stays") << QByteArray("SN.42") << QStringLiteral("1SN.42.cfg");
        QTest::newRow("zero byte ends it")
            << QByteArray("AB\0/../x", 8) << QStringLiteral("1AB.cfg");
    }

    void hostileSerialNumbersStayInTheFolder()
    {
        QFETCH(QByteArray, serial);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QString const folder = dir.filePath(QStringLiteral("inner/calibration"));
        Process process;
        Meter_ meter;
        meter.serial = serial;
        QVERIFY(process.saveConfig(&meter, folder, QStringLiteral("cfg")));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList { expected });
        // Looks one level above the target as well: only "inner" may be there, so a name that
        // climbed out of the folder would be noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList { QStringLiteral("inner") });
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/evil.cfg")));
    }
};

VISTREL_TEST(TestCalibrationProcess)
#include "tst_calibrationprocess.moc"
