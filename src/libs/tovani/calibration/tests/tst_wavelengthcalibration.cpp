/*
 * Tests the wavelength calibration and verification of a KV-610, first its free helper functions
 * on small hand-made maps, then the whole process on a simulated meter. linesOfAKV610() computes
 * where the lamp lines fall for a known grating distance, lineRecord() turns them into a record,
 * and open() makes the simulator answer command 12 with it. A capture must then recover that
 * distance, and calibrate() must store the fitted map before verify() can compare new readings
 * against it. The expected reports are built as text here and compared whole, so a changed blank
 * or column width fails a test. Failures are told apart by the negative code the bench last
 * received.
 */
#include <tovani/testing/calibrationfixture.h>

#include <testsupport/testregistry.h>
#include <tovani/calibration/kvwavelengthcalibration.h>
#include <tovani/calibration/spectrallines.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <tovani/records/kvreading.h>

#include <colorimeter/ireadings.h>
#include <colorimeter/wavelengthcorrectionband.h>
#include <spectrane/spectra/grating.h>
#include <spectrane/spectra/spectrallines.h>

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>

#include <cmath>

using namespace CalibrationTest;
using Tovani::KVWavelengthCalibration;
using Tovani::KVWavelengthCalibrationStep;
using BandPtr = QSharedPointer<Colorimeter::WavelengthCorrectionBand>;

namespace {

// These are the lines the synthetic lamp emits, one for each of the seven bands of the process and
// in the same order. The fourth, 587.5622 nm, is the one the grating is aligned on.
double const LineWavelengths[] = { 388.8649, 447.1477, 501.57, 587.5622, 667.815, 706.519, 777.72 };

// Where the lines of the lamp fall on a KV-610 whose grating sits at
// `distance` with the alignment line on pixel 266.
QList<KVImages::Line> linesOfAKV610(double distance)
{
    // The distance is the one free setting here. A capture of these lines has to find it again,
    // which is how calibratesOnSyntheticLines() can expect 49.25 without a real instrument.
    Spectrane::Grating grating;
    grating.setGratingConfiguration(Spectrane::Grating::Centered);
    grating.setNominalStartWavelength(380.0);
    grating.setNominalEndWavelength(780.0);
    grating.setGratingConstant(600.0);
    grating.setPixelWidth(0.025);
    grating.setSensorElements(512);
    grating.setAlignmentWavelength(587.56);
    grating.setAlignmentWavelengthCenterPixelIndex(266.0);
    grating.setGratingDistance(distance);
    QString warning;
    // The settings above have to be complete before this call, and the map is read only after it.
    // The warning text is not looked at.
    grating.gratt_600(warning);
    QVector<float> const map = grating.centerWavelengths();
    QList<KVImages::Line> lines;
    for (double wavelength : LineWavelengths) {
        // This is the map read backwards: from a wavelength to the fractional pixel where it
        // falls. With the alignment set as above, 587.56 nm belongs on pixel 266, inside the 250
        // to 280 window of band 3.
        Spectrane::MapPosition const at = Spectrane::positionOnMap(map, wavelength);
        lines.append({ double(at.centroid), 20000.0, 1.2 });
    }
    return lines;
}

// Builds the 512-pixel record the simulated meter returns. With an empty list of lines the
// spectrum is flat, which the tests of missing lines rely on.
QByteArray lineRecord(KVImages::Meter const &meter, QList<KVImages::Line> const &lines)
{
    KVImages::Conditions conditions;
    // 250000 microseconds are 250 ms, and exposure mode 0 adds the "[Auto]" mark, so every band of
    // the reports shows "250 [Auto]".
    conditions.exposureMicroseconds = 250000;
    conditions.exposureModeCode = 0;
    return KVImages::pixelRecord(meter, KVImages::linePixels(512, lines, 1000),
                                 QVector<quint16>(512, 1000), conditions);
}

QString right(QString const &text, int width)
{
    // Text longer than the width is kept whole, not cut, so an oversized value pushes the columns
    // after it to the right.
    return text.rightJustified(width, QLatin1Char(' '));
}

// Fixed notation; a value that rounds to zero is written without a sign.
QString fixed(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    // For example -0.0004 with three decimals becomes "-0.000", which reads back as zero and loses
    // its sign, while -0.0006 becomes "-0.001" and keeps it.
    if (text.startsWith(QLatin1Char('-')) && text.toDouble() == 0.0)
        text.remove(0, 1);
    return text;
}

// The report of one step, made from the format the report follows.
QString expectedSection(KVWavelengthCalibration &process, KVWavelengthCalibrationStep &step,
                        int level, bool calibration)
{
    // The heading is fixed, so this function only serves steps of the 1 deg aperture and the 5 nm
    // bandwidth. The row values are asked from the step itself: a match proves layout, order and
    // rounding, while the size of the numbers is checked separately by the tests.
    QString text = "Aperture: 1 deg  Bandwidth: 5 nm\n\n";
    QString const rule = QString(94, QLatin1Char('-')) + "\n";
    // Level 1 is the detailed report and has a Bandwidth column that the summary lacks. The blanks
    // that end the second heading line differ by the same amount: "Bandwidth" and its two blanks
    // are 11 characters, hence 24 blanks against 13.
    if (level == 1)
        text += "Reference   Band   Band   Measured  Calculated  Centroid  Wavelength  "
                "Bandwidth  Exposure \n"
                "Wavelength  Start  End    Centroid   Centroid    Delta       Delta"
            + QString(24, ' ')
            + "\n"
              "   (nm.)    (px.)  (px.)   (px.)       (px.)     (px.)       (nm.)      "
              "(nm.)    (msecs.) \n";
    else
        text += "Reference   Band   Band   Measured  Calculated  Centroid  Wavelength  "
                "Exposure \n"
                "Wavelength  Start  End    Centroid   Centroid    Delta       Delta"
            + QString(13, ' ')
            + "\n"
              "   (nm.)    (px.)  (px.)   (px.)       (px.)     (px.)       (nm.)    "
              "(msecs.) \n";
    text += rule;
    // One row per band in the order of the process. The widths are part of the format, and fixed()
    // keeps a tiny negative delta from showing as "-0.000".
    for (BandPtr const &band : process.bands()) {
        text += right(fixed(band->peakWavelength(), 2), 8)
            + right(QString::number(step.lowerPixel(band)), 8)
            + right(QString::number(step.upperPixel(band)), 7)
            + right(fixed(step.measuredCentroid(band), 3), 11)
            + right(fixed(step.calculatedCentroid(band), 3), 11)
            + right(fixed(step.centroidDifference(band), 3), 10)
            + right(fixed(step.wavelengthDifference(band), 3), 12);
        if (level == 1)
            text += right(fixed(step.calculatedBandwidth(band), 1), 8);
        text += right(step.exposureDescription(band), 20) + "\n";
    }
    text += "\n";
    // The range of the grating distance belongs to a fit, so only the detailed calibration report
    // has this line. The two line ends around it are written in every case, so a section without
    // it ends in two empty lines.
    if (level == 1 && calibration)
        text += QStringLiteral("Min a=%1   Max a= %2   Selected a=%3   Max Wav Diff=%4\n")
                    .arg(fixed(step.minimumGratingDistance(), 2),
                         fixed(step.maximumGratingDistance(), 2), fixed(step.gratingDistance(), 2),
                         fixed(step.maximumWavelengthDifference(), 3));
    text += "\n";
    // A summary or a verification section ends here. The tables of the maps below follow only in
    // the detailed calibration report.
    if (level != 1 || !calibration)
        return text;

    // From here on the step must have a correction, because it is dereferenced and its maps are
    // indexed up to the counts it reports.
    Tovani::KVWavelengthCorrection const &image = *step.wavelengthCorrection();
    QVector<float> const w = image.centerWavelengthMap();
    QString const stars = QString(29, '*') + "\n";
    text += stars + "* Verbose wavelength report\n" + stars + "\n";
    text += QStringLiteral("First usable real pixel = %1\n").arg(image.firstUsablePixel());
    text += QStringLiteral("Last  usable real pixel = %1\n").arg(image.lastUsablePixel());
    text += "\n\nReal  Center wavelength   Dispersion\npixel       (nm)           (nm/pix) \n"
        + QString(39, '-') + "\n";
    int const n = image.sensorElements();
    for (int p = 0; p < n; ++p) {
        // Dispersion is the step to the next pixel, except for the last two pixels, which use the
        // step from the previous one. With 512 elements, pixels 0 to 509 look forward and 510 and
        // 511 look back, so rows 509 and 510 show the same dispersion.
        float const dispersion = p < n - 2 ? w[p + 1] - w[p] : w[p] - w[p - 1];
        text += QString::number(p).rightJustified(3, '0') + "     " + right(fixed(w[p], 3), 8)
            + "       " + right(fixed(dispersion, 3), 8) + "\n";
    }
    text += "\n\n";
    // The count is 401 for this meter: 380 to 780 nm in steps of 1 nm with both ends included. The
    // four values after it are written as constants and match those stored in the correction
    // image.
    text += QStringLiteral("Number of virtual pixels           = %1\n").arg(image.pixelCount());
    text += "Wavelength of first virtual pixel  = 380.0 nm\n"
            "Wavelength of last virtual pixel   = 780.0 nm\n"
            "Virtual pixel spacing              =  1.00 nm\n"
            "Center wavelength                  = 580.00 nm\n\n\n";
    text += "Virtual   Wavelength  Index of 1st   1st coef  2nd coef  3rd coef\n"
            " Pixel     (nm)       real pixel\n"
        + QString(65, '-') + "\n";
    QVector<short> const starts = image.startPixelMap();
    QVector<float> const c = image.virtualPixelMapCoefficients();
    for (int v = 0; v < image.pixelCount(); ++v) {
        // Virtual pixel v stands for 380 + v nm, so row 200 reads 580.0. The start index is first
        // padded to three digits with zeros and then to the column width with blanks.
        text += "  " + QString::number(v).rightJustified(3, '0') + "     "
            + right(fixed(380.0 + v, 1), 8) + "      "
            + right(QString::number(starts[v]).rightJustified(3, '0'), 8) + " ";
        // The coefficients lie in one flat array, three for each virtual pixel: those of pixel 1
        // are c[3], c[4] and c[5]. For 401 pixels that makes 1203 values.
        for (int j = 0; j < 3; ++j)
            text += "   " + right(fixed(c[3 * v + j], 5), 8);
        text += "\n";
    }
    return text + "\n\n";
}

// Logs all steps of the process into memory and returns the text. A log() that returns false gives
// "(refused)", so that a refusal can be compared like a report and cannot be mistaken for an empty
// one.
QString wavelengthCalibrationReport(KVWavelengthCalibration &process,
                                    Colorimeter::CalibrationMode mode)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!process.log(buffer, process.steps(), mode))
        return QStringLiteral("(refused)");
    return QString::fromUtf8(buffer.data());
}

} // namespace

// Each slot builds the bench it needs with open() and shares it with the helpers through the two
// members. Slots that only test free functions leave both members null.
class TestWavelengthCalibration : public QObject
{
    Q_OBJECT

private:
    // The process comes from the meter inside this bench. It is declared after the bench, and so
    // destroyed before it, the same order that open() and cleanup() follow by hand.
    std::unique_ptr<Bench> m_bench;
    QSharedPointer<KVWavelengthCalibration> m_process;

    // Returns null for an index without a step, since value() then yields an empty pointer. The
    // raw pointer owns nothing and is good only as long as the process keeps the step.
    KVWavelengthCalibrationStep *step(int index = 0) const
    {
        return qobject_cast<KVWavelengthCalibrationStep *>(m_process->steps().value(index).data());
    }

    // Starts a fresh simulated KV-610 and initializes its calibration process. Elements without a
    // bandwidth get a single 5 nm one, and the default lines are those of a grating at 49.25.
    // Callers that want another sensor, more apertures or no lines pass their own arguments.
    void open(Elements elements = Elements(),
              QList<KVImages::Line> const &lines = linesOfAKV610(49.25))
    {
        // The old process is dropped before the bench it came from is replaced.
        m_process.reset();
        m_bench.reset(new Bench);
        if (elements.bandwidths.isEmpty())
            elements.bandwidths = { { "5 nm", 0 } };
        QVERIFY(m_bench->start(kv610(), elements));
        KVImages::Meter const meter = m_bench->images;
        // Meter and lines are captured by value because the script is called long after open() has
        // returned. Only command 12 gets a line record; for other commands the script returns an
        // empty array.
        m_bench->simulator->setRecordScript([meter, lines](int, short command, QByteArray const &) {
            return command == 12 ? lineRecord(meter, lines) : QByteArray();
        });
        m_process = m_bench->meter->wavelengthCalibration().dynamicCast<KVWavelengthCalibration>();
        QVERIFY(m_process && m_process->initialize());
    }

    // Captures one step through onPool() and returns what measure() returned. The step pointer is
    // captured by reference, which is fine because it lives in this frame until onPool() has
    // delivered the result.
    bool measure(int index = 0)
    {
        Meter::CalibrationStepPtr const shared = m_process->steps().value(index);
        return onPool([&] { return m_process->measure(shared, 0); }, 60000);
    }

private slots:
    // Qt Test calls this after each test function and after each data row, also when a check has
    // failed, so no bench is carried over to the next one.
    void cleanup()
    {
        m_process.reset();
        m_bench.reset();
    }

    void placesOnAMap()
    {
        // The map has a rising part, a flat pair at pixels 2 and 3 and a steeper end. 403 nm lies
        // halfway between pixel 1 (402) and pixel 2 (404), which gives centroid 1.5 and a
        // dispersion of 2 nm per pixel.
        QVector<float> const map { 400.f, 402.f, 404.f, 404.f, 410.f };
        Spectrane::MapPosition at = Spectrane::positionOnMap(map, 403.0);
        QVERIFY(!at.missing);
        QCOMPARE(at.centroid, 1.5f);
        QCOMPARE(at.dispersion, 2.0f);
        // Below the map: extrapolated from the first two entries.
        QCOMPARE(Spectrane::positionOnMap(map, 399.0).centroid, -0.5f);
        // Past the upper end nothing is extrapolated, unlike below the lower end: 420 nm is beyond
        // the last entry, 410, and counts as missing.
        QVERIFY(Spectrane::positionOnMap(map, 420.0).missing);
        QVERIFY(Spectrane::positionOnMap(map, 400.0).missing); // at pixel 0: zero
        // A position needs a slope. One entry has none, and two equal entries have a slope of zero
        // that cannot be divided by, so both are reported as missing.
        QVERIFY(Spectrane::positionOnMap({ 400.f }, 400.0).missing);
        QVERIFY(Spectrane::positionOnMap({ 400.f, 400.f }, 400.0).missing);

        using Tovani::exposureDescription;
        using Tovani::exposureOfDescription;
        // The arguments are the exposure in seconds, the number of exposures and the mode. 0.25 s
        // gives 250 ms, a count of 1 is not written, and 12.6 ms is rounded to 13.
        QCOMPARE(exposureDescription(0.25, 1, 0), QString("250 [Auto]"));
        QCOMPARE(exposureDescription(0.25, 3, 0), QString("250 x 3 [Auto]"));
        QCOMPARE(exposureDescription(0.0126, 1, 1), QString("13"));
        QCOMPARE(exposureOfDescription("250 [Auto]"), short(250));
        QCOMPARE(exposureOfDescription("250 x 3 [Auto]"), short(250));
        // The number is narrowed to 16 bits, so 70000 wraps to 70000 - 65536 = 4464. Text that
        // does not start with a number gives zero.
        QCOMPARE(exposureOfDescription("70000"), short(4464));
        QCOMPARE(exposureOfDescription("[Auto]"), short(0));
        QCOMPARE(exposureOfDescription("0"), short(0));
    }

    void largestErrorOfLines_data()
    {
        QTest::addColumn<QVector<double>>("centroids");
        QTest::addColumn<QVector<double>>("wavelengths");
        QTest::addColumn<float>("largest");
        // On the map 400 + 0.8 p nm, 480 nm lies at pixel 100, 560 nm at
        // 200 and 440 nm at 50; the error is 0.8 nm per pixel of distance.
        QTest::newRow("no lines") << QVector<double> {} << QVector<double> {} << 0.0f;
        QTest::newRow("on its place")
            << QVector<double> { 200.0 } << QVector<double> { 560.0 } << 0.0f;
        // Pixel 100.5 is 480.4 nm on the map, 0.4 nm from the line at 480 nm. The second line is
        // exact and must not lower the result.
        QTest::newRow("half a pixel high")
            << QVector<double> { 100.5, 200.0 } << QVector<double> { 480.0, 560.0 } << 0.4f;
        // 440 nm lies at pixel 50, so a centroid of 49 is 0.8 nm too low. A largest value taken
        // with the sign would give 0.4 here instead.
        QTest::newRow("a pixel low counts by its size")
            << QVector<double> { 100.5, 49.0 } << QVector<double> { 480.0, 440.0 } << 0.8f;
        // The last pixel, 511, is at 808.8 nm. A line at 900 nm has no place on the map, and its
        // centroid must not enter the result.
        QTest::newRow("off the map counts nothing")
            << QVector<double> { 10.0, 100.5 } << QVector<double> { 900.0, 480.0 } << 0.4f;
        QTest::newRow("unpaired centroid ignored")
            << QVector<double> { 100.5, 10.0 } << QVector<double> { 480.0 } << 0.4f;
    }

    void largestErrorOfLines()
    {
        QFETCH(QVector<double>, centroids);
        QFETCH(QVector<double>, wavelengths);
        QFETCH(float, largest);
        QVector<float> map(512);
        for (int p = 0; p < map.size(); ++p)
            map[p] = 400.0f + 0.8f * float(p);
        float const error = Tovani::largestWavelengthError(map, centroids, wavelengths);
        // The map is held in single precision, so the result is compared within 0.001 nm rather
        // than exactly.
        QVERIFY2(std::fabs(error - largest) < 1e-3f, qPrintable(QString::number(error)));
    }

    void bandsAndSteps()
    {
        // Two apertures and two bandwidths make four steps. The aperture is the outer loop and the
        // bandwidth the inner one, as the expected order further down shows.
        Elements elements;
        elements.apertures = { { "1 deg", 0 }, { "1/8 deg", 1 } };
        elements.bandwidths = { { "5 nm", 0 }, { "2 nm", 1 } };
        open(elements);
        QCOMPARE(m_process->bandCount(), 7);
        QCOMPARE(m_process->maximumBandCount(), 7);
        // Band 3 is the window around the alignment line. The pointer is kept because the last
        // checks of this test look the band up by it.
        BandPtr const primary = m_process->band(3);
        QCOMPARE(primary->lowerPixel(), 250);
        QCOMPARE(primary->upperPixel(), 280);
        QCOMPARE(primary->peakWavelength(), 587.5622);
        QVERIFY(primary->useForAverage());
        // The table holds seven bands; an eighth is refused.
        QVERIFY(!m_process->registerBand(20, 40, 400.0));
        QCOMPARE(m_process->bandCount(), 7);

        QList<QPair<int, int>> order;
        QMap<int, Tovani::KVWavelengthCorrection *> corrections;
        for (Meter::CalibrationStepPtr const &shared : m_process->steps()) {
            auto *own = qobject_cast<KVWavelengthCalibrationStep *>(shared.data());
            order << qMakePair(int(own->apertureId()), int(own->bandwidthId()));
            // Each step works on a copy of the correction of its own
            // bandwidth, one for the steps of that bandwidth; the host's
            // record stays what the meter holds.
            Tovani::KVWavelengthCorrection *copy = own->wavelengthCorrection().data();
            QVERIFY(copy);
            QVERIFY(
                copy
                != m_bench->layer()->elements().wavelengthCorrection(own->bandwidthId()).data());
            // The first step of a bandwidth finds no entry and compares the copy with itself. The
            // second step of that bandwidth finds the pointer stored by the first, and only then
            // does the check say that the two share one copy.
            QCOMPARE(corrections.value(own->bandwidthId(), copy), copy);
            corrections.insert(own->bandwidthId(), copy);
            QCOMPARE(m_bench->layer()->elements().wavelengthCorrection(own->bandwidthId())->data(),
                     m_bench->simulator->flashImage(WavelengthRead, own->bandwidthId()));
            QCOMPARE(own->pixelRange(), 5);
            QCOMPARE(own->minimumGratingDistance(), 47.5);
            QCOMPARE(own->sensorElements(), short(512));
        }
        QCOMPARE(order, (QList<QPair<int, int>> { { 0, 0 }, { 0, 1 }, { 1, 0 }, { 1, 1 } }));
        QVERIFY(!m_process->initialize(m_process->steps().value(0)));
        QVERIFY(m_process->initialize(m_process->steps().value(1)));
        QVERIFY(m_process->canAbort({}));
        QVERIFY(m_process->timeStampAvailable({}));
        QVERIFY(!m_process->timeStamp({}).isValid());

        // A window may not start below pixel 2, so a start at 1 is refused and a start at 3 is
        // taken. The refused call must leave the band usable for the next one.
        QVERIFY(!m_process->setBand(0, Colorimeter::WavelengthCorrectionBand(1, 40, 400.0, true)));
        QVERIFY(m_process->setBand(0, Colorimeter::WavelengthCorrectionBand(3, 40, 400.0, true)));
        QCOMPARE(m_process->band(0)->lowerPixel(), 3);
        // Bands are found by identity, not by value: a new band with the same window and the same
        // peak has no index. Replacing band 0 has not moved band 3.
        QCOMPARE(m_process->indexOfBand(primary), 3);
        QCOMPARE(m_process->indexOfBand(BandPtr::create(250, 280, 587.5622, true)), -1);
    }

    // A sensor with fewer elements than the bands reach: each bound past
    // the data is moved to the last pixel, and nothing is read beyond it.
    void bandWindowPastTheSensor()
    {
        // The sensor has 300 elements, so 299 is the last pixel. The window 450 to 510 lies wholly
        // beyond it and shrinks to that one pixel, while 280 to 510 keeps its start and still
        // holds the line at 295.
        KVImages::Conditions conditions;
        Tovani::KVReading const reading(KVImages::pixelRecord(
            kv610(), KVImages::linePixels(300, { { 295.0, 5000.0, 1.0 } }, 1000),
            QVector<quint16>(300, 1000), conditions));
        QMap<int, QVariant> const values
            = Tovani::evaluateBand(QVector<float>(300, 500.f), 450, 510, 777.72, 5, &reading);
        QCOMPARE(values.value(Colorimeter::IWavelengthCalibration::BandStartPixel).toInt(), 299);
        QCOMPARE(values.value(Colorimeter::IWavelengthCalibration::BandEndPixel).toInt(), 299);
        QMap<int, QVariant> const inside
            = Tovani::evaluateBand(QVector<float>(300, 500.f), 280, 510, 777.72, 5, &reading);
        QCOMPARE(inside.value(Colorimeter::IWavelengthCalibration::BandEndPixel).toInt(), 299);
        QVERIFY(qAbs(inside.value(Colorimeter::IWavelengthCalibration::MeasuredCentroid).toDouble()
                     - 295.0)
                < 0.05);
        // Not a spectral reading: no values.
        QVERIFY(Tovani::evaluateBand({}, 0, 10, 500.0, 5, nullptr).isEmpty());
    }

    void meterWithoutApertures()
    {
        // Steps are made from pairs of aperture and bandwidth, so without an aperture there are
        // none. The bands belong to the process and remain, and initialize() still succeeds, as
        // open() checks.
        Elements elements;
        elements.apertures.clear();
        open(elements);
        QVERIFY(m_process->steps().isEmpty());
        QCOMPARE(m_process->bandCount(), 7);
    }

    void bandWindowsOfTheSensor()
    {
        Elements elements;
        elements.sensor.elements = 300;
        open(elements);
        // Two pixels at either end are kept out of the windows: with 300 elements, 0 to 299, a
        // band may run from 2 to 297. A window whose ends are equal is refused as well.
        QVERIFY(m_process->verifyBand(2, 297));
        QVERIFY(!m_process->verifyBand(2, 298));
        QVERIFY(!m_process->verifyBand(1, 10));
        QVERIFY(!m_process->verifyBand(10, 10));
        // The limits follow the element count set here. With 1024 elements the last pixel is 1023,
        // so the upper bound 9999 is pulled down to 1021 and the lower bound 0 is raised to 2.
        m_process->setSensorElements(1024);
        short lower = 0, upper = 9999;
        m_process->limitBandToBoundaries(lower, upper);
        QCOMPARE(lower, short(2));
        QCOMPARE(upper, short(1021));
    }

    // Lines at known places: the step aligns, scans, fits a rising map and
    // writes the correction of its bandwidth; the reports follow their
    // format.
    void calibratesOnSyntheticLines()
    {
        // The default elements give a single aperture and a single bandwidth, hence exactly one
        // step.
        open();
        QCOMPARE(m_process->steps().size(), 1);
        QVERIFY(measure());
        KVWavelengthCalibrationStep &own = *step();
        QCOMPARE(own.gratingError(), 0);
        QVERIFY(qAbs(own.gratingDistance() - 49.25) < 0.05);
        QVERIFY(own.maximumWavelengthDifference() < 0.5);
        QVERIFY(qAbs(own.alignmentWavelengthCenterPixelIndex() - 266.0) < 0.05);
        QVERIFY(own.isReadingValid());
        // One record is taken for the alignment line and one for each of the seven bands.
        QCOMPARE(m_bench->simulator->count(12), 8);
        QVector<float> const map = own.grating()->calculatedCenterWavelengths();
        QCOMPARE(map.size(), 512);
        // The map has to rise strictly, because a flat or falling stretch would give a wavelength
        // no single place on it.
        for (int i = 1; i < map.size(); ++i)
            QVERIFY(map[i] > map[i - 1]);
        for (BandPtr const &band : m_process->bands()) {
            QVERIFY(qAbs(own.wavelengthDifference(band)) < 0.05);
            QCOMPARE(own.exposureDescription(band), QString("250 [Auto]"));
            QCOMPARE(own.exposure(band), 250.0);
            QVERIFY(own.calculatedBandwidth(band) > 1.0);
        }

        QVERIFY(m_process->calibrate(m_process->steps().value(0), m_bench->folder.path()));
        // The expected image is the fixture's correction with the fields a calibration writes
        // replaced. Map, start pixels and coefficients are taken from the fitted model, so the
        // comparison proves that each lands at its offset in the right format; the quality of the
        // fit has been checked above.
        Spectrane::Grating const &model = *own.grating();
        QByteArray golden = KVImages::wavelengthCorrection();
        KVImages::setText(golden, 8, "12AB", 9);
        KVImages::setText(golden, 17, "KV-610", 9);
        KVImages::setU32(golden, 28, quint32(fixedNow().toSecsSinceEpoch()));
        putI32(golden, 32, 1);
        putI32(golden, 36, 1);
        putI32(golden, 40, 1);
        putI32(golden, 44, model.calculatedLowerPixel());
        putI32(golden, 48, model.calculatedUpperPixel());
        putI32(golden, 52, 512);
        putI32(golden, 56, 401);
        KVImages::setF32(golden, 60, 380.f);
        KVImages::setF32(golden, 64, 780.f);
        KVImages::setF32(golden, 68, 1.f);
        KVImages::setF32(golden, 72, 580.f);
        // The arrays follow one another: 512 floats from 104 end at 2152, and 401 two-byte start
        // pixels from there end at 2954. The coefficients begin at 2956, on a multiple of four,
        // and the two bytes between keep what the fixture's image holds.
        for (int i = 0; i < 512; ++i)
            KVImages::setF32(golden, 104 + 4 * i, map[i]);
        QVector<short> const starts = model.startPixels();
        for (int i = 0; i < 401; ++i)
            KVImages::setU16(golden, 2152 + 2 * i, quint16(starts[i]));
        QVector<float> const coefficients = model.virtualCoefficients();
        for (int i = 0; i < 1203; ++i)
            KVImages::setF32(golden, 2956 + 4 * i, coefficients[i]);
        // calibrate() leaves the same bytes in two places, the meter's flash and a file in the
        // folder it was given. It also saves the meter's configuration beside that file.
        QCOMPARE(m_bench->simulator->flashImage(WavelengthRead, 0), golden);
        QCOMPARE(fileBytes(m_bench->path("61012AB.kvwav")), golden);
        QCOMPARE(fileBytes(m_bench->path("61012AB.kvconfig")), m_bench->simulator->configuration());

        QString const title = header("Wavelength calibration report for KV-610 S/N 12AB");
        QString const done = footer("Wavelength calibration completed on " + reportTime());
        QCOMPARE(wavelengthCalibrationReport(*m_process, Colorimeter::CalibrateMode),
                 title + expectedSection(*m_process, own, 1, true) + done);
        // The same results are logged again without a new capture. The summary drops the Bandwidth
        // column, the line of distances and the tables of the maps.
        m_bench->meter->setVerbosityLevel(Colorimeter::SummaryVerbosity);
        QCOMPARE(wavelengthCalibrationReport(*m_process, Colorimeter::CalibrateMode),
                 title + expectedSection(*m_process, own, 0, true) + done);
    }

    void verifiesAgainstTheStoredMap()
    {
        open();
        QVERIFY(measure());
        QVERIFY(m_process->calibrate(m_process->steps().value(0), m_bench->folder.path()));
        // Without this the count below would include the eight records of the calibration.
        // Verification takes seven, one per band, since it fits nothing and needs no separate
        // alignment record.
        m_bench->simulator->clearCommands();
        Meter::CalibrationStepPtr const shared = m_process->steps().value(0);
        QVERIFY(onPool([&] { return m_process->verify(shared, 0); }));
        QCOMPARE(m_bench->simulator->count(12), 7);
        for (BandPtr const &band : m_process->bands())
            QVERIFY(qAbs(step()->wavelengthDifference(band)) < 0.05);
        QString const expected = header("Wavelength verification report for KV-610 S/N 12AB")
            + expectedSection(*m_process, *step(), 1, false)
            + "1 deg, 5 nm: Wavelength accuracy is within factory specifications.\n"
              " *** Wavelength verification PASSED. *** \n"
            + footer("Wavelength verification completed on " + reportTime());
        QCOMPARE(wavelengthCalibrationReport(*m_process, Colorimeter::VerifyMode), expected);
        // A mode that is neither of the two above makes log() return false.
        QCOMPARE(wavelengthCalibrationReport(*m_process, Colorimeter::CalibrationMode(2)),
                 QString("(refused)"));

        // With no bands left, verification ends with -306. When the correction is taken away too,
        // the code becomes -303 although the bands are still missing, so the correction is the
        // first of the two to be checked.
        m_process->clearBands();
        QVERIFY(!m_process->verify(shared, 0));
        QCOMPARE(m_bench->lastCode(), qint64(-306));
        step()->setCorrection({});
        QVERIFY(!m_process->verify(shared, 0));
        QCOMPARE(m_bench->lastCode(), qint64(-303));
        QCOMPARE(m_bench->lastText(), QString("Correction is not set"));
    }

    // The verification's verdict by the largest wavelength delta against the
    // factory's limits (below 0.6 nm within, from 1.0 nm recalibrate). The
    // lines measured a pixel or two off where the calibration found them lie
    // about 0.78 nm per pixel off (400 nm over 512 pixels): one pixel is
    // between the limits, two past the second.
    void verificationVerdictOfTheLines_data()
    {
        QTest::addColumn<double>("shift");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("in place") << 0.0 << "Wavelength accuracy is within factory specifications."
                                  << " *** Wavelength verification PASSED. *** ";
        QTest::newRow("a pixel off")
            << 1.0 << "Wavelength accuracy does not meet factory specifications."
            << " *** Wavelength verification FAILED. *** ";
        QTest::newRow("two pixels off")
            << 2.0 << "Reduced wavelength accuracy, unit should be recalibrated."
            << " *** Wavelength verification FAILED. *** ";
    }

    void verificationVerdictOfTheLines()
    {
        QFETCH(double, shift);
        QFETCH(QString, reason);
        QFETCH(QString, verdict);
        open();
        QVERIFY(measure());
        Meter::CalibrationStepPtr const shared = m_process->steps().value(0);
        QVERIFY(m_process->calibrate(shared, m_bench->folder.path()));
        // The calibration above has seen the lines in their true places. Only the script set below
        // returns the shifted ones, so the stored map stays right and the whole shift shows up as
        // wavelength error in verify().
        QList<KVImages::Line> lines = linesOfAKV610(49.25);
        for (KVImages::Line &line : lines)
            line.centre += shift;
        KVImages::Meter const meter = m_bench->images;
        m_bench->simulator->setRecordScript([meter, lines](int, short command, QByteArray const &) {
            return command == 12 ? lineRecord(meter, lines) : QByteArray();
        });
        QVERIFY(onPool([&] { return m_process->verify(shared, 0); }));
        QStringList const report
            = wavelengthCalibrationReport(*m_process, Colorimeter::VerifyMode).split('\n');
        int const footer = report.indexOf("Wavelength verification completed on " + reportTime());
        // The two lines wanted are found by counting back from the completion line: the verdict
        // two lines above it and the reason three. indexOf() gives -1 when the report has no such
        // line, and the check stops the test before a negative index is used.
        QVERIFY(footer > 3);
        QCOMPARE(report.at(footer - 3), "1 deg, 5 nm: " + reason);
        QCOMPARE(report.at(footer - 2), verdict);
    }

    // Each step verifies through the aperture it stands for, as its
    // calibration measured: the second step's band readings name "1/4 deg"
    // (the meter's default is "1 deg"), and so does its section's heading.
    void verifiesThroughTheStepsAperture()
    {
        Elements elements;
        elements.apertures = { { "1 deg", 0 }, { "1/4 deg", 1 } };
        open(elements);
        m_bench->simulator->setReportsSetup(true);
        // The index is 1 because the first step uses the default aperture and could not show
        // whether a step's own aperture was selected.
        QVERIFY(measure(1));
        Meter::CalibrationStepPtr const shared = m_process->steps().value(1);
        QVERIFY(m_process->calibrate(shared, m_bench->folder.path()));
        QVERIFY(onPool([&] { return m_process->verify(shared, 0); }));
        for (int band = 0; band < m_process->bandCount(); ++band) {
            auto const reading
                = step(1)->bandReading(band).dynamicCast<Colorimeter::IColorimeterReading>();
            QVERIFY(reading);
            QCOMPARE(reading->aperture(), QString("1/4 deg"));
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(m_process->log(buffer, { shared }, Colorimeter::VerifyMode));
        QStringList const lines = QString::fromUtf8(buffer.data()).split('\n');
        QCOMPARE(lines.value(3), QString("Aperture: 1/4 deg  Bandwidth: 5 nm"));
    }

    // A verification of a meter whose lines are gone (the source is off): no
    // band holds a line, so the capture fails naming every band, and the
    // verification report shows each unmeasured band's centroids, deltas
    // and width as NA, never as the numbers an empty window gives (its
    // "centroid" half a pixel before the window, its width -1), and says
    // which lines were not found.
    void verificationWithoutLinesReportsThemUnmeasured_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("detailed") << 1;
        QTest::newRow("summary") << 0;
    }

    void verificationWithoutLinesReportsThemUnmeasured()
    {
        QFETCH(int, level);
        // The meter is first calibrated with its lines in place, so that verification has a valid
        // correction and fails only because the lines are gone.
        open();
        QVERIFY(measure());
        QVERIFY(m_process->calibrate(m_process->steps().value(0), m_bench->folder.path()));
        m_bench->meter->setVerbosityLevel(Colorimeter::CalibrationVerbosity(level));
        KVImages::Meter const meter = m_bench->images;
        m_bench->simulator->setRecordScript([meter](int, short command, QByteArray const &) {
            return command == 12 ? lineRecord(meter, {}) : QByteArray();
        });
        Meter::CalibrationStepPtr const shared = m_process->steps().value(0);
        // The failed capture still leaves enough in the step for a report: the windows and
        // exposures are known, only what depends on a line is missing.
        QVERIFY(!onPool([&] { return m_process->verify(shared, 0); }));
        QCOMPARE(m_bench->lastCode(), qint64(-302));
        QCOMPARE(m_bench->lastText(),
                 QString("No spectral line was found in the bands at 388.86, 447.15, 501.57, "
                         "587.56, 667.82, 706.52, 777.72 nm."));
        QVERIFY(!step()->isReadingValid());

        // The band windows of the KV-610 and the peaks, as the band table
        // gives them; the exposure as the records report it.
        int const windows[7][2] = { { 12, 42 },   { 82, 112 },  { 147, 177 }, { 250, 280 },
                                    { 346, 376 }, { 392, 419 }, { 450, 510 } };
        // The peaks are written as the report and the error text round them, to two decimals:
        // 667.815 becomes 667.82.
        char const *const peaks[7]
            = { "388.86", "447.15", "501.57", "587.56", "667.82", "706.52", "777.72" };
        QString expected = header("Wavelength verification report for KV-610 S/N 12AB")
            + "Aperture: 1 deg  Bandwidth: 5 nm\n\n";
        if (level == 1)
            expected += "Reference   Band   Band   Measured  Calculated  Centroid  Wavelength  "
                        "Bandwidth  Exposure \n"
                        "Wavelength  Start  End    Centroid   Centroid    Delta       Delta"
                + QString(24, ' ')
                + "\n   (nm.)    (px.)  (px.)   (px.)       (px.)     (px.)       (nm.)      "
                  "(nm.)    (msecs.) \n";
        else
            expected += "Reference   Band   Band   Measured  Calculated  Centroid  Wavelength  "
                        "Exposure \n"
                        "Wavelength  Start  End    Centroid   Centroid    Delta       Delta"
                + QString(13, ' ')
                + "\n   (nm.)    (px.)  (px.)   (px.)       (px.)     (px.)       (nm.)    "
                  "(msecs.) \n";
        expected += QString(94, '-') + "\n";
        // Windows and exposure keep their numbers while the four columns for centroids and deltas
        // read NA. The detailed level has a fifth NA for the bandwidth.
        for (int b = 0; b < 7; ++b) {
            expected += right(peaks[b], 8) + right(QString::number(windows[b][0]), 8)
                + right(QString::number(windows[b][1]), 7) + right("NA", 11) + right("NA", 11)
                + right("NA", 10) + right("NA", 12);
            if (level == 1)
                expected += right("NA", 8);
            expected += right("250 [Auto]", 20) + "\n";
        }
        // The missing lines are named twice: under the table, and again as the reason in front of
        // the verdict, there with the aperture and the bandwidth of the step.
        expected += "Not measured: no spectral line at 388.86, 447.15, 501.57, 587.56, 667.82, "
                    "706.52, 777.72 nm.\n\n\n";
        expected += "1 deg, 5 nm: Not measured: no spectral line at 388.86, 447.15, 501.57, "
                    "587.56, 667.82, 706.52, 777.72 nm.\n"
                    " *** Wavelength verification FAILED. *** \n";
        expected += footer("Wavelength verification completed on " + reportTime());
        QCOMPARE(wavelengthCalibrationReport(*m_process, Colorimeter::VerifyMode), expected);
    }

    // A record without lines: every window is flat, so no band has a line
    // to centre or measure. The capture fails naming the bands, no band
    // reading counts as valid, and nothing is fitted or written.
    void failedFitIsNotWritten()
    {
        open(Elements(), {});
        QVERIFY(!measure());
        QCOMPARE(m_bench->lastCode(), qint64(-302));
        QCOMPARE(m_bench->lastText(),
                 QString("No spectral line was found in the bands at 388.86, 447.15, 501.57, "
                         "587.56, 667.82, 706.52, 777.72 nm."));
        QVERIFY(!step()->isReadingValid());
        for (int band = 0; band < m_process->bandCount(); ++band) {
            // A reading is kept for each band even though it has no line. A maintainer must
            // therefore ask for validity and not take an existing reading as a success.
            QVERIFY(step()->bandReading(band));
            QVERIFY(!step()->isBandReadingValid(band));
            QVERIFY(step()->isBandLineMissing(m_process->band(band)));
        }
        QVERIFY(!m_process->calibrate(m_process->steps().value(0), m_bench->folder.path()));
        QCOMPARE(m_bench->simulator->count(54), 0);
        QVERIFY(QDir(m_bench->folder.path()).entryList(QDir::Files).isEmpty());
    }

    void abortAfterTheFirstBand()
    {
        open();
        Meter::CalibrationStepPtr const shared = m_process->steps().value(0);
        // The delay makes each record last long enough for the checks below to catch the meter in
        // the middle of one.
        m_bench->simulator->setMeasureDelay(300);
        std::atomic<bool> done { false };
        std::atomic<bool> result { true };
        // The capture is started without waiting for it, because this thread has to call abort()
        // while it runs. The result is stored before the done flag, so once the flag is seen the
        // result is final.
        QThreadPool::globalInstance()->start([&] {
            result = m_process->measure(shared, 0);
            done = true;
        });
        // The alignment line is in; band 1 is being measured.
        QTRY_VERIFY_WITH_TIMEOUT(m_bench->simulator->count(12) == 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_bench->simulator->isMeasuring(), 10000);
        QVERIFY(m_process->abort(shared));
        // A second abort of the same capture returns false, since one has already been asked for.
        QVERIFY(!m_process->abort(shared));
        // A second capture while this one runs finds the meter busy.
        QVERIFY(!m_bench->meter->measure());
        QCOMPARE(m_bench->lastText(), QString("Meter is busy"));
        // The abort does not cut off the record being taken. That one finishes and makes band 0
        // valid, band 1 is never measured, and the count stops at two: the alignment record and
        // one band.
        QTRY_VERIFY_WITH_TIMEOUT(done.load(), 20000);
        QVERIFY(!result.load());
        QCOMPARE(m_bench->lastCode(), qint64(-301));
        QVERIFY(step()->isBandReadingValid(0));
        QVERIFY(!step()->isBandReadingValid(1));
        QCOMPARE(m_bench->simulator->count(12), 2);
    }

    void scanRefusesAnIncrementThatDoesNotAdvance()
    {
        open();
        // With an increment of zero the scan could never get from the minimum to the maximum
        // distance. It is refused before the first record, hence no command 12.
        step()->setGratingDistanceIncrement(0.0);
        QVERIFY(!measure());
        QCOMPARE(m_bench->lastCode(), qint64(-305));
        QCOMPARE(m_bench->simulator->count(12), 0);
        // Without a scan the model is taken at the minimum distance.
        step()->setMaximumGratingDistance(step()->minimumGratingDistance());
        // The increment is still zero, but with equal limits there is nothing to step through and
        // the capture succeeds. The distance is the minimum, 47.5, and the wavelength difference
        // reads 100.0 because no scan has lowered it.
        QVERIFY(measure());
        QCOMPARE(step()->gratingDistance(), 47.5);
        QCOMPARE(step()->maximumWavelengthDifference(), 100.0);
    }

    void stepsOfOtherProcessesAndClosedMeters()
    {
        open();
        Meter::CalibrationStepPtr const foreign(
            new KVWavelengthCalibrationStep(nullptr, m_bench->layer(), 0, {}, 0, {}));
        // A step without a process has no bands to measure.
        QVERIFY(!m_process->measure(foreign, 0));
        QCOMPARE(m_bench->lastCode(), qint64(-306));
        // The same empty step gives -300 from measure() but -305 from verify() and calibrate().
        QVERIFY(!m_process->measure(Meter::CalibrationStepPtr(), 0));
        QCOMPARE(m_bench->lastCode(), qint64(-300));
        QVERIFY(!m_process->verify(Meter::CalibrationStepPtr(), 0));
        QCOMPARE(m_bench->lastCode(), qint64(-305));
        QVERIFY(!m_process->calibrate(Meter::CalibrationStepPtr(), m_bench->folder.path()));
        QCOMPARE(m_bench->lastCode(), qint64(-305));
        QVERIFY(!m_process->abort(Meter::CalibrationStepPtr()));
        m_process->clearBands();
        // A step of the process without bands ends with the same code as the foreign step above.
        QVERIFY(!step()->measure());
        QCOMPARE(m_bench->lastCode(), qint64(-306));
        QVERIFY(!step()->isReadingValid());
        // The checks that use step() have to come before the meter is closed, since closing
        // empties the list of steps and step() would return null.
        QVERIFY(m_process->resetData());
        QVERIFY(!step()->reading());

        QVERIFY(m_bench->meter->close());
        QVERIFY(!m_process->initialize());
        QVERIFY(m_process->steps().isEmpty());
        QVERIFY(m_process->logFileName().isEmpty());
    }

    // The verbose tables stop where the correction's maps stop.
    void mapsShorterThanTheirCounts()
    {
        // The counts claim 600 real and 900 virtual pixels, far more than the maps hold. Three
        // wavelengths allow three rows. Two start pixels would allow two virtual rows, but five
        // coefficients make only one full set of three, so one row is written.
        Tovani::KVWavelengthCorrection image(KVImages::wavelengthCorrection());
        image.setSensorElements(600);
        image.setPixelCount(900);
        image.setCenterWavelengthMap({ 400.f, 401.f, 402.5f });
        image.setStartPixelMap({ 0, 1 });
        image.setVirtualPixelMapCoefficients({ 1.f, 0.f, 0.f, 0.5f, 0.5f });
        QString text;
        QTextStream out(&text);
        Tovani::writeWavelengthMaps(out, image);
        out.flush();
        // The multiline option lets the anchor match at every line start. Rows of real pixels
        // begin with the digits and virtual rows with two blanks, so neither pattern counts the
        // other's rows.
        QRegularExpression const real(QStringLiteral("^\\d{3}     "),
                                      QRegularExpression::MultilineOption);
        QRegularExpression const virtualRow(QStringLiteral("^  \\d{3}     "),
                                            QRegularExpression::MultilineOption);
        QCOMPARE(text.count(real), 3);
        QCOMPARE(text.count(virtualRow), 1);
        // The last real row takes its dispersion from the pixel before it, 402.5 - 401 = 1.5.
        // Seven fixed blanks and three of padding stand between the numbers.
        QVERIFY(text.contains(QStringLiteral("402.500          1.500\n\n\n")));
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included after it, at the end of this file.
VISTREL_TEST(TestWavelengthCalibration)
#include "tst_wavelengthcalibration.moc"
