// The inspect editor's checks and pages: the wavelength check of a helium
// line, the chromaticity page's units and references, and the text report,
// first as numbers, then as the user sees them in the editor.

#include "inspecttesting.h"

#include <mendora/inspect/colorimeterinspecteditor.h>
#include <mendora/inspect/inspectchecks.h>
#include <mendora/inspect/inspectreport.h>
#include <mendora/sidebar/selectlampdatadialog.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <colorimeter/iwavelengthcorrection.h>
#include <corvane/libraries/lightsourcemanager.h>
#include <utils/fields/typedfield.h>

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace MendoraTest;
using Calibrator::WavelengthOutcome;

Q_DECLARE_METATYPE(Calibrator::WavelengthOutcome)

namespace {

// The contrast ratio of two colours (WCAG 2): the lighter's relative
// luminance over the darker's, each plus 0.05.
double contrast(QColor const &a, QColor const &b)
{
    auto luminance = [](QColor const &c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF())
            + 0.0722 * channel(c.blueF());
    };
    double const la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

} // namespace

class InspectTest : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private:
    std::optional<TestSupport::ShownLocale> m_locale;
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    QTemporaryDir m_storage;

    Calibrator::CalibrationApplication *application() { return &*m_application; }

    // The correction of the rising map (380 nm + 0.8 nm per pixel) with the
    // KV-610 band 250..280 at 587.5622 nm.
    static Calibrator::WavelengthCorrectionData risingCorrection()
    {
        Calibrator::WavelengthCorrectionData data;
        data.present = true;
        data.hasBand = true;
        for (int i = 0; i < 512; ++i)
            data.centreWavelengths.append(380.f + 0.8f * float(i));
        data.lowerPixel = 250;
        data.upperPixel = 280;
        data.peakWavelength = 587.5622;
        data.halfWidth = 3;
        return data;
    }

private slots:
    void init()
    {
        // The page's numbers as the checks below write them: with a point.
        m_locale.emplace(QLocale::c());
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        application()->setNamedPath(QStringLiteral("CalibrationStorage"), m_storage.path());
    }

    void cleanup()
    {
        m_application.reset();
        m_home.reset();
        m_locale.reset();
    }

    // The verdict thresholds: below 0.6 nm, 0.6 up to below 1.0, from 1.0.
    void verdictOfADeviation_data()
    {
        QTest::addColumn<double>("deviation");
        QTest::addColumn<WavelengthOutcome>("outcome");
        QTest::newRow("none") << 0.0 << WavelengthOutcome::WithinSpecification;
        QTest::newRow("-0.354") << -0.354 << WavelengthOutcome::WithinSpecification;
        QTest::newRow("just below 0.6") << 0.5999 << WavelengthOutcome::WithinSpecification;
        QTest::newRow("0.6") << 0.6 << WavelengthOutcome::OutsideSpecification;
        QTest::newRow("-0.6") << -0.6 << WavelengthOutcome::OutsideSpecification;
        QTest::newRow("just below 1.0") << 0.9999 << WavelengthOutcome::OutsideSpecification;
        QTest::newRow("1.0") << 1.0 << WavelengthOutcome::Recalibrate;
        QTest::newRow("-1.5") << -1.5 << WavelengthOutcome::Recalibrate;
    }

    void verdictOfADeviation()
    {
        QFETCH(double, deviation);
        QFETCH(WavelengthOutcome, outcome);
        QCOMPARE(Calibrator::wavelengthVerdict(deviation), outcome);
    }

    // The line must stand ten times above its surroundings within 10 nm of
    // 587.562 nm (samples 197..216 of a 380 nm + 1 nm grid).
    void peakToValleyRatio_data()
    {
        QTest::addColumn<QSharedPointer<Spectrane::Spectrum>>("spectrum");
        QTest::addColumn<double>("reference");
        QTest::addColumn<bool>("passes");
        QTest::newRow("9.99") << heliumSpectrum(100, 999) << 587.562 << false;
        QTest::newRow("10.0") << heliumSpectrum(100, 1000) << 587.562 << true;
        QTest::newRow("valley 0") << heliumSpectrum(0, 5) << 587.562 << true;
        QTest::newRow("all zero") << heliumSpectrum(0, 0) << 587.562 << false;
        QTest::newRow("negative valley") << heliumSpectrum(-1, 100) << 587.562 << false;
        // The window starts past the last sample: nothing to judge.
        QTest::newRow("reference past the end") << heliumSpectrum(1, 1000) << 900.0 << false;
        QTest::newRow("reference below the start") << heliumSpectrum(1, 1000) << 100.0 << false;
        // A grid ending at 584 nm, short of the line: the window is cut to
        // samples 197..204 (577..584 nm), where the line's 1000 at 583 nm
        // stands out, and the check goes on.
        QVector<double> shortOfTheLine(205, 1.0);
        shortOfTheLine[203] = 1000.0;
        QTest::newRow("window cut at the grid's end")
            << QSharedPointer<Spectrane::Spectrum>::create(380.0, 584.0, 1.0, shortOfTheLine)
            << 587.5622 << true;
        // A sample that is no number, first in the window or amid it, leaves
        // the line unjudged wherever it sits.
        auto damaged = [](int sample) {
            QSharedPointer<Spectrane::Spectrum> spectrum = heliumSpectrum(10, 1000);
            QVector<double> amplitudes = spectrum->data();
            amplitudes[sample] = std::nan("");
            return QSharedPointer<Spectrane::Spectrum>::create(380.0, 780.0, 1.0, amplitudes);
        };
        QTest::newRow("no number first") << damaged(197) << 587.5622 << false;
        QTest::newRow("no number amid") << damaged(205) << 587.5622 << false;
        // The grid claims 401 points, the data holds 100.
        QTest::newRow("short data") << QSharedPointer<Spectrane::Spectrum>::create(
            380.0, 780.0, 1.0, QVector<double>(100, 1.0))
                                    << 587.562 << false;
        QTest::newRow("zero step") << QSharedPointer<Spectrane::Spectrum>::create(
            380.0, 780.0, 0.0, QVector<double>(401, 1.0))
                                   << 587.562 << false;
        QTest::newRow("empty") << QSharedPointer<Spectrane::Spectrum>::create() << 587.562 << false;
    }

    void peakToValleyRatio()
    {
        QFETCH(QSharedPointer<Spectrane::Spectrum>, spectrum);
        QFETCH(double, reference);
        QFETCH(bool, passes);
        QCOMPARE(Calibrator::peakMeetsRatio(*spectrum, reference), passes);
    }

    // Hand computations on the rising map: 587.5622 nm lies between pixel
    // 259 (587.2 nm) and 260 (588.0 nm), at 259 + 0.3622 / 0.8 = 259.45275,
    // dispersion 0.8. A spike of 100 at pixel n has its half-area centroid
    // at n - 0.012, so a spike at 259 deviates (258.988 - 259.45275) x 0.8 =
    // -0.3718 nm and one at 262 (261.988 - 259.45275) x 0.8 = 2.0283 nm.
    void wavelengthCheck_data()
    {
        QTest::addColumn<QSharedPointer<Spectrane::Spectrum>>("spectrum");
        QTest::addColumn<QVector<int>>("pixels");
        QTest::addColumn<int>("change"); // 0 none, 1 no correction, 2 no band, 3 flat map,
                                         // 4 one-entry map, 5 band past the sensor
        QTest::addColumn<WavelengthOutcome>("outcome");
        QTest::addColumn<double>("deviation");
        auto const line = heliumSpectrum(10, 1000);
        QTest::newRow("spike at 259")
            << line << spikeAt(259) << 0 << WavelengthOutcome::WithinSpecification << -0.3718;
        QTest::newRow("spike at 262")
            << line << spikeAt(262) << 0 << WavelengthOutcome::Recalibrate << 2.0283;
        QTest::newRow("no spectrum") << QSharedPointer<Spectrane::Spectrum>() << spikeAt(259) << 0
                                     << WavelengthOutcome::Blank << 0.0;
        QTest::newRow("weak peak first")
            << heliumSpectrum(10, 50) << spikeAt(259) << 1 << WavelengthOutcome::WeakPeak << 0.0;
        QTest::newRow("no pixels")
            << line << QVector<int>() << 0 << WavelengthOutcome::InvalidConfiguration << 0.0;
        QTest::newRow("no correction")
            << line << spikeAt(259) << 1 << WavelengthOutcome::InvalidConfiguration << 0.0;
        QTest::newRow("no band") << line << spikeAt(259) << 2
                                 << WavelengthOutcome::InvalidConfiguration << 0.0;
        QTest::newRow("flat map") << line << spikeAt(259) << 3
                                  << WavelengthOutcome::InvalidConfiguration << 0.0;
        QTest::newRow("one-entry map")
            << line << spikeAt(259) << 4 << WavelengthOutcome::InvalidConfiguration << 0.0;
        QTest::newRow("band past the sensor")
            << line << spikeAt(259) << 5 << WavelengthOutcome::InvalidConfiguration << 0.0;
        // The spectrum shows the helium line, the band's pixels (250..280)
        // hold none: nothing to place, no deviation.
        QTest::newRow("line outside the band")
            << line << spikeAt(100) << 0 << WavelengthOutcome::NoLineInBand << 0.0;
        QTest::newRow("all pixels zero")
            << line << QVector<int>(512, 0) << 0 << WavelengthOutcome::NoLineInBand << 0.0;
    }

    void wavelengthCheck()
    {
        QFETCH(QSharedPointer<Spectrane::Spectrum>, spectrum);
        QFETCH(QVector<int>, pixels);
        QFETCH(int, change);
        QFETCH(WavelengthOutcome, outcome);
        QFETCH(double, deviation);
        Calibrator::WavelengthCorrectionData correction = risingCorrection();
        if (change == 1)
            correction.present = false;
        if (change == 2)
            correction.hasBand = false;
        if (change == 3)
            correction.centreWavelengths = QVector<float>(512, 500.f);
        if (change == 4)
            correction.centreWavelengths = { 587.5622f };
        if (change == 5) {
            correction.lowerPixel = 600;
            correction.upperPixel = 700;
        }
        Calibrator::WavelengthResult const result
            = Calibrator::checkWavelength(spectrum.data(), pixels, correction, 587.562);
        QCOMPARE(result.outcome, outcome);
        QVERIFY2(qAbs(result.deviation - deviation) < 1e-3,
                 qPrintable(QString::number(result.deviation, 'f', 6)));
    }

    // The units of each radiometric type, a closed meter's (none) as
    // luminance; one candela is 1000 millicandelas, and a flux has lumens
    // alone.
    void photometricUnits_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<double>("factor");
        QTest::newRow("none") << -1 << "Luminance" << QString::fromUtf8("cd/m\u00b2 = nits") << "fL"
                              << 0.291864;
        QTest::newRow("radiance") << 0 << "Luminance" << QString::fromUtf8("cd/m\u00b2 = nits")
                                  << "fL" << 0.291864;
        QTest::newRow("irradiance") << 1 << "Illuminance"
                                    << "lux"
                                    << "fc" << 0.092903;
        QTest::newRow("intensity") << 2 << "Luminous Intensity"
                                   << "candelas"
                                   << "millicandelas" << 1000.0;
        QTest::newRow("flux") << 3 << "Luminous Flux"
                              << "lumens" << QString() << 1.0;
        QTest::newRow("other") << 7 << QString() << QString() << QString() << 1.0;
    }

    void photometricUnits()
    {
        QFETCH(int, type);
        QFETCH(QString, quantity);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(double, factor);
        Spectrane::PhotometricQuantity const units
            = Calibrator::photometricUnits(Spectrane::RadiometricType(type));
        QCOMPARE(units.name, quantity);
        QCOMPARE(units.firstUnit, first);
        QCOMPARE(units.secondUnit, second);
        QCOMPARE(units.secondFactor, factor);
    }

    // D65 (x 0.3127, y 0.3290): about 6504 K, 0.0032 above the locus.
    void chromaticityOfD65()
    {
        Calibrator::ChromaticityValues const values
            = Calibrator::chromaticityOf(Spectrane::Tristimulus::fromYxy(100.0, 0.3127, 0.3290));
        QVERIFY(qAbs(values.Y - 100.0) < 1e-9);
        QVERIFY(qAbs(values.x - 0.3127) < 1e-9);
        QVERIFY(qAbs(values.y - 0.3290) < 1e-9);
        QVERIFY2(qAbs(values.cct - 6504.0) < 10.0, qPrintable(QString::number(values.cct)));
        QVERIFY2(qAbs(values.uvDeviation - 0.0032) < 0.0005,
                 qPrintable(QString::number(values.uvDeviation)));
    }

    // The framed report, line by line, from the layout's own widths: the
    // helium line (587.5622 nm) and a deviation of 0.0123 nm give 587.57,
    // 587.56 and 0.012, each filled to 14; a long row name or value pushes,
    // never cuts, and keeps one space before the next column. The verdict
    // and the reasons of NA values follow the sections.
    void reportLines()
    {
        Calibrator::InspectionResult result;
        result.model = QStringLiteral("KV-610");
        result.serialNumber = QStringLiteral("12345");
        result.wavelength = true;
        result.spectralMeter = true;
        result.lampName = QStringLiteral("Helium (He)");
        result.reference = Calibrator::referenceWavelength(Calibrator::Helium);
        result.wavelengthMeasured = true;
        result.deviation = 0.0123;
        result.wavelengthVerdict
            = QStringLiteral("Wavelength accuracy is within factory specifications.");
        result.chromaticity = true;
        // The values with the page's forms: fixed with 4 decimals, general
        // with 6 digits, fixed without decimals; references with the
        // decimals they were entered with.
        Calibrator::ReportRow x;
        x.name = QStringLiteral("CIE x");
        x.measured = 0.3127;
        x.reference = 0.3333;
        x.referenceDecimals = 4;
        x.deviation = 0.3127 - 0.3333;
        Calibrator::ReportRow intensity;
        intensity.name = QStringLiteral("Luminous Intensity (millicandelas)");
        intensity.measured = 2500;
        intensity.reference = 1;
        intensity.deviation = 2499;
        intensity.format = 'g';
        intensity.precision = 6;
        Calibrator::ReportRow temperature;
        temperature.name = QStringLiteral("CCT (K)");
        temperature.reference = 99999999999999.0;
        temperature.precision = 0;
        result.rows = { x, intensity, temperature };
        result.chromaticityReasons = QStringList { QStringLiteral("No temperature.") };
        QString const rule79 = QString(79, '-') + '\n';
        QString const expected = rule79 + "| Calibration inspection report for KV-610 S/N 12345\n"
            + rule79 + "Wavelength Inspection:\n" + "Checking wavelength using Helium (He) source\n"
            + "\n" + "Measured     Reference     Deviation   \n"
            + "  (nm.)        (nm.)        (nm.) \n" + QString(34, '-') + '\n'
            + "587.57        587.56        0.012         \n" + "\n" + "Chromaticity Inspection:\n"
            + QString(27, ' ') + "Measured     Reference     Deviation   \n" + QString(69, '-')
            + '\n' + "CIE x                         0.3127        0.3333        -0.0206        \n"
            + "Luminous Intensity (millicandelas) 2500          1             2499           \n"
            + "CCT (K)                       NA            99999999999999 NA             \n" + "\n"
            + "Wavelength inspection result: Wavelength accuracy is within factory "
            + "specifications.\n" + "Chromaticity inspection: No temperature.\n" + "\n"
            + "Calibration inspection completed on Mon Dec 14 10:20:30 2026\n" + "\n" + "****\n"
            + "\n";
        Calibrator::InspectReport const report(result);
        QString const text = Calibrator::reportHeader(report.title()) + report.body()
            + Calibrator::reportFooter(Calibrator::InspectReport::completion(
                QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30))));
        QCOMPARE(text, expected);
        // A title of two lines keeps the frame on each.
        QCOMPARE(Calibrator::reportHeader(QStringLiteral("a\nb")),
                 rule79 + QStringLiteral("| a\n| b\n") + rule79);
    }

    // The report says what the wavelength page says, for each kind of
    // check on the KV-610 with the rising map: a placed line with its
    // deviation (a spike at 259: -0.3718 nm, at 262: 2.0283 nm, worked out
    // in wavelengthCheck), and NA with the page's reason where the check
    // failed or could not measure, never the reference as measured.
    void reportSaysWhatThePageSays_data()
    {
        QTest::addColumn<Meter::IReadingPtr>("reading");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("within") << Meter::IReadingPtr(
            new InspectReading(heliumSpectrum(10, 1000), spikeAt(259)))
                                << "587.19        587.56        -0.372        "
                                << "Wavelength accuracy is within factory specifications.";
        QTest::newRow("recalibrate")
            << Meter::IReadingPtr(new InspectReading(heliumSpectrum(10, 1000), spikeAt(262)))
            << "589.59        587.56        2.028         "
            << "Reduced wavelength accuracy, unit should be recalibrated.";
        QTest::newRow("weak peak")
            << Meter::IReadingPtr(new InspectReading(heliumSpectrum(100, 999), spikeAt(259)))
            << "NA            587.56        NA            "
            << "Peak does not meet peak/valley ratio requirements.";
        QTest::newRow("no raw pixels")
            << Meter::IReadingPtr(new InspectReading(heliumSpectrum(10, 1000), {}))
            << "NA            587.56        NA            "
            << "Invalid configuration is encountered.";
        QTest::newRow("no line in the band")
            << Meter::IReadingPtr(new InspectReading(heliumSpectrum(10, 1000), spikeAt(100)))
            << "NA            587.56        NA            "
            << "There is no line in the band: the wavelength cannot be measured.";
        QTest::newRow("no spectrum") << Meter::IReadingPtr(new Colorimeter::TristimulusReading(
            50.0, Spectrane::ColorMatchingFunctionType(0), QDateTime()))
                                     << "NA            587.56        NA            "
                                     << "No spectrum was measured.";
    }

    void reportSaysWhatThePageSays()
    {
        QFETCH(Meter::IReadingPtr, reading);
        QFETCH(QString, row);
        QFETCH(QString, verdict);
        auto kv = heliumKV610(259.0);
        QVERIFY(kv->meter->open());
        Calibrator::ColorimeterInspectEditor editor(application());
        editor.setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30)); });
        editor.setMeter(kv->meter);
        QVERIFY(meterAnswered());
        editor.setReading(Calibrator::Wavelength, reading);
        if (verdict != QStringLiteral("No spectrum was measured."))
            QCOMPARE(editor.form()->labelWavelengthResult->text(), verdict);
        QString const rule79 = QString(79, '-') + '\n';
        QString const expected = rule79 + "| Calibration inspection report for KV-610 S/N 12345\n"
            + rule79 + "Wavelength Inspection:\n" + "Checking wavelength using Helium (He) source\n"
            + "\n" + "Measured     Reference     Deviation   \n"
            + "  (nm.)        (nm.)        (nm.) \n" + QString(34, '-') + '\n' + row + "\n\n"
            + "Wavelength inspection result: " + verdict + "\n\n"
            + "Calibration inspection completed on Mon Dec 14 10:20:30 2026\n\n****\n\n";
        QCOMPARE(editor.reportText(), expected);
    }

    // The report holds every inspection of the job, whichever page is
    // chosen when Report is pressed: a chromaticity check, then a
    // wavelength check, gives both sections. A new job (the Inspect page
    // opened again) holds nothing of the one before.
    void reportHoldsEveryInspectionOfTheJob()
    {
        auto kv = heliumKV610(259.0);
        QVERIFY(kv->meter->open());
        Calibrator::ColorimeterInspectEditor editor(application());
        editor.setMeter(kv->meter);
        QVERIFY(meterAnswered());
        editor.setLampData(flatLightSource(QStringLiteral("E")));
        QTest::mouseClick(editor.form()->toolButtonSelectChromaticity, Qt::LeftButton);
        editor.setReading(Calibrator::Chromaticity,
                          Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                              Spectrane::Tristimulus::fromYxy(50.0, 0.3127, 0.3290),
                              Spectrane::ColorMatchingFunctionType(0), QDateTime())));
        QString const chromaticity = editor.reportText();
        QVERIFY2(chromaticity.contains(QStringLiteral("Chromaticity Inspection:\n")),
                 qPrintable(chromaticity));
        QVERIFY2(!chromaticity.contains(QStringLiteral("Wavelength Inspection:")),
                 qPrintable(chromaticity));

        QTest::mouseClick(editor.form()->toolButtonSelectWavelength, Qt::LeftButton);
        QCOMPARE(editor.inspectType(), Calibrator::Wavelength);
        editor.setReading(
            Calibrator::Wavelength,
            Meter::IReadingPtr(new InspectReading(heliumSpectrum(10, 1000), spikeAt(259))));
        for (QAbstractButton *page : { editor.form()->toolButtonSelectWavelength,
                                       editor.form()->toolButtonSelectChromaticity }) {
            QTest::mouseClick(page, Qt::LeftButton);
            QStringList const lines = editor.reportText().split(QLatin1Char('\n'));
            int const wavelength = lines.indexOf(QStringLiteral("Wavelength Inspection:"));
            int const chromaticityAt = lines.indexOf(QStringLiteral("Chromaticity Inspection:"));
            QVERIFY2(wavelength > 0 && chromaticityAt > wavelength,
                     qPrintable(editor.reportText()));
            QVERIFY(lines.contains(QStringLiteral("587.19        587.56        -0.372        ")));
            QVERIFY(lines.contains(
                QStringLiteral("CIE x                         0.3127        0.3333        -0.0206 "
                               "       ")));
        }

        editor.startJob();
        QVERIFY(!editor.reading(Calibrator::Wavelength));
        QVERIFY(!editor.reading(Calibrator::Chromaticity));
        QVERIFY(editor.reportText().isEmpty());
        QCOMPARE(editor.form()->labelMeasuredCIEx->text(), QStringLiteral("NA"));
    }

    // In a German locale the page shows its numbers with the comma its
    // reference fields take, and the reports keep their form: the text
    // report and the PDF page write every number from its value, with a
    // point (they copied the page's texts: a reference typed "0,3333" beside
    // a measured "0.3127"), and a refusal's bounds with a point too.
    void reportKeepsItsFormInAGermanLocale()
    {
        TestSupport::ShownLocale const german(QLocale(QLocale::German, QLocale::Germany));
        auto kv = heliumKV610(259.0);
        QVERIFY(kv->meter->open());
        Calibrator::ColorimeterInspectEditor editor(application());
        Calibrator::Ui_ColorimeterInspectEditor *ui = editor.form();
        editor.setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30)); });
        editor.setMeter(kv->meter);
        QVERIFY(meterAnswered());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        TestSupport::typeInto(ui->lineEditReferenceY, QStringLiteral("137,05"));
        TestSupport::typeInto(ui->lineEditReferenceCIEx, QStringLiteral("0,3333"));
        TestSupport::typeInto(ui->lineEditReferenceCIEy, QStringLiteral("0,33"));
        TestSupport::typeInto(ui->lineEditReferenceCCT, QStringLiteral("5455,5"));
        TestSupport::typeInto(ui->lineEditReferenceCCTuvDev, QStringLiteral("1,5"));
        editor.setReading(Calibrator::Chromaticity,
                          Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                              Spectrane::Tristimulus::fromYxy(50.0, 0.3127, 0.3290),
                              Spectrane::ColorMatchingFunctionType(0), QDateTime())));
        editor.setReading(
            Calibrator::Wavelength,
            Meter::IReadingPtr(new InspectReading(heliumSpectrum(10, 1000), spikeAt(259))));

        // The page: commas, as its fields take them.
        QCOMPARE(ui->labelMeasuredCIEx->text(), QStringLiteral("0,3127"));
        QCOMPARE(ui->labelDeltaCIEx->text(), QStringLiteral("-0,0206"));
        QCOMPARE(ui->labelDeltaCIEy->text(), QStringLiteral("-0,0010"));
        QCOMPARE(ui->labelDeltaY->text(), QStringLiteral("-87,05"));
        QCOMPARE(ui->labelWavelengthDetails->text(),
                 QStringLiteral("Wavelength deviation is -0,37 nm."));
        QCOMPARE(ui->labelCentroidDescription->text(),
                 QStringLiteral("Calculating the centroid at reference value 587,56 nm"));

        // The report: points, the references as they were typed.
        QStringList const lines = editor.reportText().split(QLatin1Char('\n'));
        QStringList const expected = {
            QStringLiteral("587.19        587.56        -0.372        "),
            QStringLiteral("Luminance (cd/m² = nits)      50            137.05        -87.05   "
                           "      "),
            QStringLiteral("CIE x                         0.3127        0.3333        -0.0206  "
                           "      "),
            QStringLiteral("CIE y                         0.3290        0.33          -0.0010  "
                           "      "),
            QStringLiteral("Chromaticity inspection: The reference uv Deviation \"1,5\" is "
                           "refused: Must be from 0 to 0.9999. Its deviation is NA."),
            QStringLiteral("Calibration inspection completed on Mon Dec 14 10:20:30 2026"),
        };
        for (QString const &line : expected)
            QVERIFY2(lines.contains(line),
                     qPrintable(line + QStringLiteral("\n---\n") + editor.reportText()));
        QVERIFY2(lines.filter(QRegularExpression(
                                  QStringLiteral("^CCT \\(°K\\) +\\d+ +5455\\.5 +-?\\d+ +$")))
                         .size()
                     == 1,
                 qPrintable(editor.reportText()));
        // No comma between digits but in the quote of what was typed.
        QString const report = editor.reportText();
        QVERIFY2(QString(report)
                         .remove(QStringLiteral("\"1,5\""))
                         .indexOf(QRegularExpression(QStringLiteral("\\d,\\d")))
                     < 0,
                 qPrintable(report));

        // The PDF page: the same numbers; its date alone is the locale's.
        QString const page = Calibrator::InspectReport(editor.inspectionResult())
                                 .page(QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30)));
        for (QString const &value :
             { QStringLiteral("0.3127"), QStringLiteral("0.3333"), QStringLiteral("-0.0206"),
               QStringLiteral("137.05"), QStringLiteral("587.19"), QStringLiteral("-0.372"),
               QStringLiteral("Mon Dec 14 10:20:30 2026") })
            QVERIFY2(page.contains(value), qPrintable(value));
        QString const withoutDate
            = QString(page)
                  .remove(QLocale::system().toString(QDate(2026, 12, 14), QLocale::ShortFormat))
                  .remove(QStringLiteral("&quot;1,5&quot;"));
        QVERIFY2(!withoutDate.contains(QRegularExpression(QStringLiteral(">[^<]*\\d,\\d"))),
                 qPrintable(withoutDate));
    }

    // A chromaticity without a correlated colour temperature: the page
    // says why CCT and uv deviation read NA, and the report ends with it.
    void reportGivesTheReasonOfNA()
    {
        std::unique_ptr<SimulatedMeter> kv(new SimulatedMeter(KVImages::kv410("12AB")));
        QVERIFY(kv->meter->open());
        Calibrator::ColorimeterInspectEditor editor(application());
        editor.setMeter(kv->meter);
        QVERIFY(meterAnswered());
        // Every reference given: the temperature is the one reason.
        editor.setLampData(flatLightSource(QStringLiteral("E")));
        editor.setReading(Calibrator::Chromaticity,
                          Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                              Spectrane::Tristimulus::fromYxy(50.0, 0.0, 1.0),
                              Spectrane::ColorMatchingFunctionType(0), QDateTime())));
        QString const reason
            = QStringLiteral("The measured chromaticity lies too far from the Planckian locus for "
                             "a correlated colour temperature: CCT and uv deviation are NA.");
        QCOMPARE(editor.form()->labelMeasuredCCT->text(), QStringLiteral("NA"));
        QCOMPARE(editor.form()->labelReportResult->text(), reason);
        QStringList const lines = editor.reportText().split(QLatin1Char('\n'));
        int const footer
            = lines.indexOf(QRegularExpression("^Calibration inspection completed on .*"));
        QVERIFY(footer > 2);
        QCOMPARE(lines.at(footer - 2), QStringLiteral("Chromaticity inspection: ") + reason);
        QVERIFY(!editor.reportText().contains(QStringLiteral("Wavelength inspection")));
    }

    // A light source's uv deviation is the editor's own value: shown and
    // used as it is, however far from the locus (about +0.08 for a flat
    // spectrum with a strong green hump, about -0.08 with green notched
    // out), although typing takes 0 to 0.9999 only. Measured D65 (Duv
    // 0.0032) against it: the deviation is the difference of the two.
    void lightSourceUvDeviationAsGiven_data()
    {
        QTest::addColumn<double>("hump");
        QTest::addColumn<int>("sign");
        QTest::newRow("above the locus") << 6.0 << 1;
        QTest::newRow("below the locus") << -0.85 << -1;
    }

    void lightSourceUvDeviationAsGiven()
    {
        QFETCH(double, hump);
        QFETCH(int, sign);
        QVector<double> amplitudes;
        for (int i = 0; i <= 80; ++i) {
            double const nm = 380.0 + 5.0 * i;
            amplitudes.append(hump > 0.0
                                  ? 1.0 + hump * std::exp(-0.5 * std::pow((nm - 540.0) / 20.0, 2))
                                  : 1.0 + hump * std::exp(-0.5 * std::pow((nm - 545.0) / 40.0, 2)));
        }
        std::unique_ptr<SimulatedMeter> kv(new SimulatedMeter(KVImages::kv410("12AB")));
        QVERIFY(kv->meter->open());
        Calibrator::ColorimeterInspectEditor editor(application());
        Calibrator::Ui_ColorimeterInspectEditor *ui = editor.form();
        editor.setMeter(kv->meter);
        QVERIFY(meterAnswered());
        editor.show();
        editor.setReading(Calibrator::Chromaticity,
                          Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                              Spectrane::Tristimulus::fromYxy(50.0, 0.3127, 0.3290),
                              Spectrane::ColorMatchingFunctionType(0), QDateTime())));
        editor.setLampData(Colorimeter::LampDataPtr::create(
            QStringLiteral("Off the locus"), Spectrane::RadiometricType(0),
            Spectrane::Spectrum(380.0, 780.0, 5.0, amplitudes)));
        QString const reference = ui->lineEditReferenceCCTuvDev->text();
        double const value = reference.toDouble();
        QVERIFY2(sign * value > 0.07 && sign * value < 0.095, qPrintable(reference));
        QVERIFY(Utils::TypedField::refusal(ui->lineEditReferenceCCTuvDev).isEmpty());
        QCOMPARE(ui->labelReportResult->text(), QString());
        QString const measured = ui->labelMeasuredCCTuvDev->text();
        QString const deviation = ui->labelDeltaCCTuvDev->text();
        QVERIFY2(qAbs(deviation.toDouble() - (measured.toDouble() - value)) <= 0.00011,
                 qPrintable(measured + QLatin1Char(' ') + deviation));
        QStringList const lines = editor.reportText().split(QLatin1Char('\n'));
        QCOMPARE(lines
                     .filter(QRegularExpression(QStringLiteral("^uv Deviation +%1 +%2 +%3 +$")
                                                    .arg(QRegularExpression::escape(measured),
                                                         QRegularExpression::escape(reference),
                                                         QRegularExpression::escape(deviation))))
                     .size(),
                 1);
        QVERIFY(!editor.reportText().contains(QStringLiteral("Chromaticity inspection")));
    }

    // No reference entered: the report prints the measured values and NA
    // where a deviation would stand, never the measured value again, and
    // says why; so does the page, before any reading as well.
    void reportWithoutReferences()
    {
        std::unique_ptr<SimulatedMeter> kv(new SimulatedMeter(KVImages::kv410("12AB")));
        QVERIFY(kv->meter->open());
        Calibrator::ColorimeterInspectEditor editor(application());
        Calibrator::Ui_ColorimeterInspectEditor *ui = editor.form();
        editor.setMeter(kv->meter);
        QVERIFY(meterAnswered());
        editor.show();
        for (QLabel *label : { ui->labelMeasuredY, ui->labelMeasuredCIEx, ui->labelDeltaY,
                               ui->labelDeltaCIEx, ui->labelDeltaCCTuvDev })
            QCOMPARE(label->text(), QStringLiteral("NA"));
        QVERIFY2(ui->labelReportResult->text().startsWith(
                     QStringLiteral("No chromaticity was measured on this meter")),
                 qPrintable(ui->labelReportResult->text()));

        editor.setReading(Calibrator::Chromaticity,
                          Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                              Spectrane::Tristimulus::fromYxy(50.0, 0.3127, 0.3290),
                              Spectrane::ColorMatchingFunctionType(0), QDateTime())));
        QCOMPARE(ui->labelMeasuredCIEx->text(), QStringLiteral("0.3127"));
        for (QLabel *label : { ui->labelDeltaY, ui->labelDeltaCIEx, ui->labelDeltaCIEy,
                               ui->labelDeltaCCT, ui->labelDeltaCCTuvDev })
            QCOMPARE(label->text(), QStringLiteral("NA"));
        QString const reason
            = QStringLiteral("No reference entered for Luminance, CIE x, CIE y, CCT, uv "
                             "Deviation: their deviations are NA.");
        QCOMPARE(ui->labelReportResult->text(), reason);
        QStringList const lines = editor.reportText().split(QLatin1Char('\n'));
        QStringList const expected = {
            QStringLiteral("Luminance (cd/m² = nits)      50                          NA      "
                           "       "),
            QStringLiteral(
                "CIE x                         0.3127                      NA             "),
            QStringLiteral(
                "CIE y                         0.3290                      NA             "),
        };
        for (QString const &line : expected)
            QVERIFY2(lines.contains(line), qPrintable(editor.reportText()));
        // D65 is about 6504 K (within 10 K) with a Duv of about 0.0032.
        QCOMPARE(lines
                     .filter(QRegularExpression(
                         QStringLiteral("^CCT \\(°K\\) +(649[4-9]|650\\d|651[0-4]) {10,}NA +$")))
                     .size(),
                 1);
        QCOMPARE(
            lines.filter(QRegularExpression(QStringLiteral("^uv Deviation +0\\.003\\d {10,}NA +$")))
                .size(),
            1);
        QVERIFY(lines.contains(QStringLiteral("Chromaticity inspection: ") + reason));
    }

    // The spectral-domain check on a grid from 380 nm with one line of 250
    // on zeros (250/100 and 250/1000 add up exactly): the half-area point
    // lies 0.012 sample below the line's sample. On a 0.5 nm grid a line at
    // sample 416 (588 nm) reads 587.994 nm, 0.4318 nm above 587.5622 nm;
    // at 417, 588.494 nm; on a 1 nm grid at 210 (590 nm), 589.988 nm. A line
    // only 9 times its surroundings is no line.
    void centroidOnTheSpectrum_data()
    {
        QTest::addColumn<double>("delta");
        QTest::addColumn<int>("sample");
        QTest::addColumn<double>("background");
        QTest::addColumn<bool>("show");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("details");
        QTest::addColumn<double>("deviation");
        QTest::newRow("within") << 0.5 << 416 << 0.0 << true << "thumbs_up.png"
                                << "Wavelength accuracy is within factory specifications."
                                << "Wavelength deviation is -0.43 nm." << 0.4318;
        QTest::newRow("within, deviation hidden")
            << 0.5 << 416 << 0.0 << false << "thumbs_up.png"
            << "Wavelength accuracy is within factory specifications."
            << "Wavelength deviation is -0.43 nm." << 0.4318;
        QTest::newRow("outside") << 0.5 << 417 << 0.0 << true << "warning.png"
                                 << "Wavelength accuracy does not meet factory specifications."
                                 << "Wavelength deviation is -0.93 nm." << 0.9318;
        QTest::newRow("recalibrate") << 1.0 << 210 << 0.0 << true << "thumbs_down.png"
                                     << "Reduced wavelength accuracy, unit should be recalibrated."
                                     << "Wavelength deviation is -2.43 nm." << 2.4258;
        QTest::newRow("weak line")
            << 1.0 << 208 << 27.8 << true << "error.png"
            << "Invalid measurement spectrum is encountered." << QString() << 0.0;
    }

    void centroidOnTheSpectrum()
    {
        QFETCH(double, delta);
        QFETCH(int, sample);
        QFETCH(double, background);
        QFETCH(bool, show);
        QFETCH(QString, icon);
        QFETCH(QString, result);
        QFETCH(QString, details);
        QFETCH(double, deviation);
        Calibrator::ColorimeterInspectEditor editor(application());
        Calibrator::Ui_ColorimeterInspectEditor *ui = editor.form();
        editor.show();
        QVector<double> amplitudes(int(400.0 / delta) + 1, background);
        amplitudes[sample] = 250.0;
        editor.calculateCentroid(
            QSharedPointer<Spectrane::Spectrum>::create(380.0, 780.0, delta, amplitudes), show);
        QCOMPARE(ui->labelIcon->property("iconName").toString(), icon);
        QVERIFY(!ui->labelIcon->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(ui->labelWavelengthResult->text(), result);
        QCOMPARE(ui->labelWavelengthDetails->text(), details);
        QCOMPARE(ui->labelWavelengthDetails->isVisible(), show);
        QVERIFY2(qAbs(editor.wavelengthDeviation() - deviation) < 1e-6,
                 qPrintable(QString::number(editor.wavelengthDeviation(), 'f', 6)));

        // No spectrum, or a damaged one, leaves the page blank.
        editor.calculateCentroid(QSharedPointer<Spectrane::Spectrum>(), true);
        QVERIFY(ui->labelWavelengthResult->text().isEmpty());
        editor.calculateCentroid(QSharedPointer<Spectrane::Spectrum>::create(), true);
        QVERIFY(ui->labelWavelengthResult->text().isEmpty());
        QCOMPARE(editor.wavelengthDeviation(), 0.0);
    }

    // Typed references that the field refuses, or none at all, give no
    // deviation and say why; a uv deviation is typed from 0 to 0.9999. A
    // reading far from the Planckian locus (x 0, y 1) has no temperature and
    // no uv deviation. The report keeps its columns apart. The other
    // references come from a light source (E), so only the typed one can
    // give a reason. D65 measured: x 0.3127, y 0.3290, Duv 0.0032.
    void chromaticityReferencesAndReadingsWithoutTemperature_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("delta");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("row");
        QString const refused = QStringLiteral("The reference ");
        QTest::newRow("x of fourteen nines") << "lineEditReferenceCIEx"
                                             << "99999999999999"
                                             << "labelDeltaCIEx"
                                             << "NA" << refused + "CIE x"
                                             << "CIE x";
        QTest::newRow("x 0.3") << "lineEditReferenceCIEx"
                               << "0.3"
                               << "labelDeltaCIEx"
                               << "0.0127" << QString() << "CIE x";
        QTest::newRow("x abc") << "lineEditReferenceCIEx"
                               << "abc"
                               << "labelDeltaCIEx"
                               << "NA" << refused + "CIE x \"abc\" is refused: "
                               << "CIE x";
        QTest::newRow("y 1.5") << "lineEditReferenceCIEy"
                               << "1.5"
                               << "labelDeltaCIEy"
                               << "NA" << refused + "CIE y"
                               << "CIE y";
        // Above the field's 0.9999: refused, never a deviation from 1.
        QTest::newRow("y 1") << "lineEditReferenceCIEy"
                             << "1"
                             << "labelDeltaCIEy"
                             << "NA" << refused + "CIE y \"1\" is refused: "
                             << "CIE y";
        QTest::newRow("y emptied") << "lineEditReferenceCIEy" << QString() << "labelDeltaCIEy"
                                   << "NA"
                                   << "No reference entered for CIE y: its deviation is NA."
                                   << "CIE y";
        QTest::newRow("uv deviation 0.06") << "lineEditReferenceCCTuvDev"
                                           << "0.06"
                                           << "labelDeltaCCTuvDev"
                                           << "-0.0568" << QString() << "uv Deviation";
        QTest::newRow("uv deviation 0.9") << "lineEditReferenceCCTuvDev"
                                          << "0.9"
                                          << "labelDeltaCCTuvDev"
                                          << "-0.8968" << QString() << "uv Deviation";
        // A luminance reference is bounded as every reference of light is
        // (a billion in its unit); a colour temperature by the locus: the
        // table's lines run from 620 mired (1613 K, rounded up) to 10
        // mired (100000 K). Measured: Y 50 cd/m2, about 6504 K.
        QTest::newRow("luminance 10 to the 10")
            << "lineEditReferenceY"
            << "10000000000"
            << "labelDeltaY"
            << "NA" << refused + "Luminance \"10000000000\" is refused: Must be at most 1000000000."
            << "Luminance";
        QTest::newRow("luminance 512") << "lineEditReferenceY"
                                       << "512"
                                       << "labelDeltaY"
                                       << "-462" << QString() << "Luminance";
        QTest::newRow("CCT 390 K")
            << "lineEditReferenceCCT"
            << "390"
            << "labelDeltaCCT"
            << "NA" << refused + "CCT \"390\" is refused: Must be from 1613 to 100000."
            << "CCT";
        QTest::newRow("CCT 1000000 K")
            << "lineEditReferenceCCT"
            << "1000000"
            << "labelDeltaCCT"
            << "NA" << refused + "CCT \"1000000\" is refused: Must be from 1613 to 100000."
            << "CCT";
        QTest::newRow("uv deviation -0.01")
            << "lineEditReferenceCCTuvDev"
            << "-0.01"
            << "labelDeltaCCTuvDev"
            << "NA" << refused + "uv Deviation \"-0.01\" is refused: "
            << "uv Deviation";
    }

    void chromaticityReferencesAndReadingsWithoutTemperature()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, delta);
        QFETCH(QString, expected);
        QFETCH(QString, reason);
        QFETCH(QString, row);
        std::unique_ptr<SimulatedMeter> kv(new SimulatedMeter(KVImages::kv410("12AB")));
        QVERIFY(kv->meter->open());
        Calibrator::ColorimeterInspectEditor editor(application());
        Calibrator::Ui_ColorimeterInspectEditor *ui = editor.form();
        editor.setMeter(kv->meter);
        QVERIFY(meterAnswered());
        editor.show();
        editor.setLampData(flatLightSource(QStringLiteral("E")));
        auto reading = [](double x, double y) {
            return Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                Spectrane::Tristimulus::fromYxy(50.0, x, y),
                Spectrane::ColorMatchingFunctionType(0), QDateTime()));
        };
        editor.setReading(Calibrator::Chromaticity, reading(0.3127, 0.3290));
        // D65 is about 6504 K.
        int const kelvin = ui->labelMeasuredCCT->text().toInt();
        QVERIFY2(kelvin >= 6494 && kelvin <= 6514, qPrintable(ui->labelMeasuredCCT->text()));

        auto *edit = editor.findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);
        QCOMPARE(editor.findChild<QLabel *>(delta)->text(), expected);
        QCOMPARE(ui->labelReportResult->text().isEmpty(), reason.isEmpty());
        QVERIFY2(ui->labelReportResult->text().startsWith(reason),
                 qPrintable(ui->labelReportResult->text()));
        if (!reason.isEmpty())
            QVERIFY2(editor.reportText().contains(QStringLiteral("\nChromaticity inspection: ")
                                                  + reason),
                     qPrintable(editor.reportText()));
        // The report's row keeps a reference taken as it was typed, apart
        // from the deviation; a refused one stands in the reason alone (its
        // row reads the measured value and NA).
        QStringList const lines = editor.reportText().split(QLatin1Char('\n'));
        QStringList const rows = lines.filter(QRegularExpression(QLatin1Char('^') + row));
        QCOMPARE(rows.size(), 1);
        if (reason.startsWith(QStringLiteral("The reference "))) {
            QString const measured
                = editor.findChild<QLabel *>(QString(delta).replace("Delta", "Measured"))->text();
            QVERIFY2(rows.first().simplified().endsWith(QLatin1Char(' ') + measured
                                                        + QStringLiteral(" NA")),
                     qPrintable(rows.first()));
        } else {
            QVERIFY2(rows.first().contains(QLatin1Char(' ') + typed + QLatin1Char(' ')),
                     qPrintable(rows.first()));
        }
        QVERIFY2(rows.first().contains(QLatin1Char(' ') + expected + QLatin1Char(' ')),
                 qPrintable(rows.first()));

        editor.setReading(Calibrator::Chromaticity, reading(0.0, 1.0));
        QCOMPARE(ui->labelMeasuredCCT->text(), QStringLiteral("NA"));
        QCOMPARE(ui->labelDeltaCCT->text(), QStringLiteral("NA"));
        QCOMPARE(ui->labelMeasuredCCTuvDev->text(), QStringLiteral("NA"));
        QCOMPARE(ui->labelDeltaCCTuvDev->text(), QStringLiteral("NA"));
        QCOMPARE(ui->labelMeasuredCIEy->text(), QStringLiteral("1.0000"));
    }

    // A new editor: enabled, the wavelength page current and blank, its
    // description naming 587.56 nm; the two "Select" buttons swap the page.
    void newEditorAndPageChoice()
    {
        Calibrator::ColorimeterInspectEditor editor(application());
        Calibrator::Ui_ColorimeterInspectEditor *ui = editor.form();
        editor.resize(700, 900);
        editor.show();
        QVERIFY(editor.isEnabled());
        QCOMPARE(editor.inspectType(), Calibrator::Wavelength);
        QVERIFY(ui->toolButtonSelectWavelength->isChecked());
        QVERIFY(ui->labelIcon->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(ui->labelWavelengthResult->text().isEmpty());
        QCOMPARE(ui->labelCentroidDescription->text(),
                 QStringLiteral("Calculating the centroid at reference value 587.56 nm"));
        QVERIFY(ui->labelWavelengthLamp->isHidden());
        QVERIFY(ui->comboBoxWavelengthLamp->isHidden());
        auto brightness
            = [](QWidget *w) { return w->palette().color(w->backgroundRole()).value(); };
        QVERIFY(brightness(ui->frameChromaticity) < brightness(ui->frameWavelength));

        QTest::mouseClick(ui->toolButtonSelectChromaticity, Qt::LeftButton);
        QCOMPARE(editor.inspectType(), Calibrator::Chromaticity);
        QVERIFY(ui->toolButtonSelectChromaticity->isChecked());
        QVERIFY(!ui->toolButtonSelectWavelength->isChecked());
        QVERIFY(brightness(ui->frameWavelength) < brightness(ui->frameChromaticity));
        QTest::mouseClick(ui->toolButtonSelectChromaticity, Qt::LeftButton);
        QCOMPARE(editor.inspectType(), Calibrator::Chromaticity);
        QTest::mouseClick(ui->toolButtonSelectWavelength, Qt::LeftButton);
        QCOMPARE(editor.inspectType(), Calibrator::Wavelength);
    }

    // The three section headings and the two unit labels are white on the
    // dark title bars (#404142), as the user sees them on the grabbed
    // window: at least the 4.5:1 contrast of ordinary text. Also with an
    // application style sheet, as the calibration program sets one.
    void titleBarsAreLegible_data()
    {
        QTest::addColumn<QString>("styleSheet");
        QTest::newRow("no style sheet") << QString();
        QTest::newRow("program style sheet")
            << QStringLiteral("QListView { show-decoration-selected: 1; } "
                              "QListView::item:alternate { background: #EEEEEE; }");
    }

    void titleBarsAreLegible()
    {
        QFETCH(QString, styleSheet);
        qApp->setStyleSheet(styleSheet);
        {
            // Built first, then placed in the window that shows it, as the
            // Inspect mode places it.
            QWidget host;
            auto *editor = new Calibrator::ColorimeterInspectEditor(application());
            auto *layout = new QVBoxLayout(&host);
            layout->addWidget(editor);
            Calibrator::Ui_ColorimeterInspectEditor *ui = editor->form();
            host.resize(700, 900);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            QImage const shown = host.grab().toImage();
            auto at = [&](QWidget *widget, QPoint point) {
                return QColor(shown.pixel(widget->mapTo(&host, point)));
            };
            // The brightest pixel of a part of a widget: its text.
            auto brightest = [&](QWidget *widget, QRect part) {
                QColor best(Qt::black);
                for (int y = part.top(); y <= part.bottom(); ++y)
                    for (int x = part.left(); x <= part.right(); ++x) {
                        QColor const c = at(widget, QPoint(x, y));
                        if (c.lightness() > best.lightness())
                            best = c;
                    }
                return best;
            };
            for (QWidget *bar :
                 { ui->widgetTitleWavelength, ui->widgetTitleChromaticity, ui->widgetTitleReport })
                QCOMPARE(at(bar, QPoint(2, 2)).name(), QStringLiteral("#404142"));
            for (QLabel *title :
                 { ui->labelTitleWavelength, ui->labelTitleChromaticity, ui->labelTitleReport }) {
                QColor const background = at(title->parentWidget(), QPoint(2, 2));
                QColor const text = brightest(title, title->rect());
                QVERIFY2(contrast(text, background) >= 4.5,
                         qPrintable(QStringLiteral("%1: %2 on %3")
                                        .arg(title->text(), text.name(), background.name())));
            }
            for (QRadioButton *unit : { ui->radioButtonUnits1, ui->radioButtonUnits2 }) {
                QColor const background = at(ui->widgetTitleChromaticity, QPoint(2, 2));
                // Right of the round mark: the unit's name.
                int const mark = unit->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth)
                    + unit->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
                QColor const text = brightest(unit, unit->rect().adjusted(mark + 1, 0, 0, 0));
                QVERIFY2(contrast(text, background) >= 4.5,
                         qPrintable(QStringLiteral("%1: %2 on %3")
                                        .arg(unit->text(), text.name(), background.name())));
            }
            // The page not inspected is the darker one.
            QVERIFY(
                at(ui->frameChromaticity,
                   QPoint(ui->frameChromaticity->width() - 3, ui->frameChromaticity->height() - 3))
                    .lightness()
                < at(ui->frameWavelength,
                     QPoint(ui->frameWavelength->width() - 3, ui->frameWavelength->height() - 3))
                      .lightness());
            MendoraTest::screenshot(&host, QStringLiteral("inspect-titles.png"));
        }
        qApp->setStyleSheet(QString());
    }

    // A reading is recomputed once, however often it is set; a reading of
    // each inspection stays when the page changes.
    void readingsAreKeptPerInspection()
    {
        Calibrator::ColorimeterInspectEditor editor(application());
        auto *wavelength = new InspectReading(heliumSpectrum(10, 1000), spikeAt(259));
        Meter::IReadingPtr const shared(wavelength);
        editor.setReading(Calibrator::Wavelength, shared);
        editor.setReading(Calibrator::Wavelength, shared);
        QCOMPARE(wavelength->spectrumCalls.load(), 1);
        editor.setReading(Calibrator::Chromaticity, Meter::IReadingPtr());
        QVERIFY(!editor.reading(Calibrator::Chromaticity));
        Meter::IReadingPtr const colour(new Colorimeter::TristimulusReading(
            Spectrane::Tristimulus::fromYxy(50.0, 0.3127, 0.3290),
            Spectrane::ColorMatchingFunctionType(0), QDateTime()));
        editor.setReading(Calibrator::Chromaticity, colour);
        editor.setInspectType(Calibrator::Chromaticity);
        editor.setInspectType(Calibrator::Wavelength);
        QCOMPARE(editor.reading(Calibrator::Chromaticity), colour);
        QCOMPARE(editor.reading(Calibrator::Wavelength), shared);
        QCOMPARE(editor.form()->labelMeasuredCIEx->text(), QStringLiteral("0.3127"));
    }

    // The wavelength page on an open KV-610 with the rising map: the verdict
    // icon and texts the user sees for each kind of reading.
    void wavelengthPageOnAKV610()
    {
        auto kv = heliumKV610(259.0);
        QVERIFY(kv->listening);
        QVERIFY(kv->meter->open());
        Calibrator::ColorimeterInspectEditor editor(application());
        Calibrator::Ui_ColorimeterInspectEditor *ui = editor.form();
        editor.setMeter(kv->meter);
        QVERIFY(meterAnswered());
        editor.resize(700, 900);
        editor.show();
        QVERIFY(editor.isEnabled());
        QVERIFY(ui->frameWavelength->isVisible());
        QVERIFY(editor.correction());

        editor.setReading(
            Calibrator::Wavelength,
            Meter::IReadingPtr(new InspectReading(heliumSpectrum(10, 1000), spikeAt(259))));
        QVERIFY(showsIcon(ui->labelIcon, "thumbs_up.png"));
        QCOMPARE(ui->labelWavelengthDetails->text(),
                 QStringLiteral("Wavelength deviation is -0.37 nm."));
        QCOMPARE(ui->labelWavelengthResult->text(),
                 QStringLiteral("Wavelength accuracy is within factory specifications."));
        // The scroll area lays out the new icon on a posted layout request.
        QCoreApplication::sendPostedEvents();
        screenshot(&editor, QStringLiteral("mendora-inspect-wavelength.png"));
        // The spectral form with its deviation hidden leaves the next
        // check's deviation in sight.
        editor.calculateCentroid(heliumSpectrum(10, 1000), false);
        QVERIFY(ui->labelWavelengthDetails->isHidden());

        editor.setReading(
            Calibrator::Wavelength,
            Meter::IReadingPtr(new InspectReading(heliumSpectrum(10, 1000), spikeAt(262))));
        QVERIFY(showsIcon(ui->labelIcon, "thumbs_down.png"));
        QVERIFY(ui->labelWavelengthDetails->isVisible());
        QCOMPARE(ui->labelWavelengthDetails->text(),
                 QStringLiteral("Wavelength deviation is 2.03 nm."));
        QCOMPARE(ui->labelWavelengthResult->text(),
                 QStringLiteral("Reduced wavelength accuracy, unit should be recalibrated."));

        editor.setReading(
            Calibrator::Wavelength,
            Meter::IReadingPtr(new InspectReading(heliumSpectrum(100, 999), spikeAt(259))));
        QVERIFY(showsIcon(ui->labelIcon, "error.png"));
        QCOMPARE(ui->labelWavelengthResult->text(),
                 QStringLiteral("Peak does not meet peak/valley ratio requirements."));
        QVERIFY(ui->labelWavelengthDetails->text().isEmpty());
        QCOMPARE(editor.wavelengthDeviation(), 0.0);

        // A reading without raw pixels is never judged.
        editor.setReading(Calibrator::Wavelength,
                          Meter::IReadingPtr(new InspectReading(heliumSpectrum(10, 1000), {})));
        QVERIFY(showsIcon(ui->labelIcon, "error.png"));
        QCOMPARE(ui->labelWavelengthResult->text(),
                 QStringLiteral("Invalid configuration is encountered."));

        // A reading that is no spectral reading leaves the page blank.
        editor.setReading(Calibrator::Wavelength,
                          Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                              50.0, Spectrane::ColorMatchingFunctionType(0), QDateTime())));
        QVERIFY(ui->labelIcon->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(ui->labelWavelengthResult->text().isEmpty());

        // Busy greys the editor out.
        emit kv->meter->busyChanged(true);
        QVERIFY(!editor.isEnabled());
        emit kv->meter->busyChanged(false);
        QVERIFY(editor.isEnabled());
    }

    // A KV-410 (type 100): no wavelength page, the chromaticity page current;
    // after Clear the references are those of 40 fL and no light source.
    void chromaticityReferencesAfterClear()
    {
        std::unique_ptr<SimulatedMeter> kv(new SimulatedMeter(KVImages::kv410("12AB")));
        QVERIFY(kv->listening);
        QVERIFY(kv->meter->open());
        Calibrator::ColorimeterInspectEditor editor(application());
        Calibrator::Ui_ColorimeterInspectEditor *ui = editor.form();
        editor.setMeter(kv->meter);
        QVERIFY(meterAnswered());
        editor.show();
        QVERIFY(!ui->frameWavelength->isVisible());
        QCOMPARE(editor.inspectType(), Calibrator::Chromaticity);
        QCOMPARE(ui->labelY->text(), QStringLiteral("Luminance"));
        QVERIFY(ui->radioButtonUnits1->isChecked());

        editor.setLampData(flatLightSource(QStringLiteral("<i>Lamp</i> E")));
        QCOMPARE(ui->labelLightSourceName->fullText(), QStringLiteral("<i>Lamp</i> E"));
        QCOMPARE(ui->labelLightSourceName->textFormat(), Qt::PlainText);
        QCOMPARE(ui->lineEditReferenceCIEx->text(), QStringLiteral("0.3333"));
        QCOMPARE(ui->lineEditReferenceCIEy->text(), QStringLiteral("0.3333"));
        QVERIFY(ui->pushButtonClearLightSource->isEnabled());

        QTest::mouseClick(ui->pushButtonClearLightSource, Qt::LeftButton);
        QCOMPARE(ui->lineEditReferenceY->text(), QStringLiteral("137.05"));
        QCOMPARE(ui->lineEditReferenceCIEx->text(), QStringLiteral("0.0000"));
        QCOMPARE(ui->lineEditReferenceCIEy->text(), QStringLiteral("0.0000"));
        QCOMPARE(ui->lineEditReferenceCCT->text(), QStringLiteral("0"));
        QCOMPARE(ui->lineEditReferenceCCTuvDev->text(), QStringLiteral("0.0000"));
        QCOMPARE(ui->labelLightSourceName->fullText(), QStringLiteral("No light source selected"));
        QVERIFY(!ui->pushButtonClearLightSource->isEnabled());

        // 137.05 cd/m² is 40 fL; the choice is kept per quantity.
        QTest::mouseClick(ui->radioButtonUnits2, Qt::LeftButton);
        QCOMPARE(ui->lineEditReferenceY->text(), QStringLiteral("40"));
        QCOMPARE(
            QSettings().value(QStringLiteral("Inspect Photometric Units/Luminance")).toString(),
            QStringLiteral("fL"));
        // A typed reference stays as typed when the unit changes.
        ui->lineEditReferenceY->setText(QStringLiteral("150"));
        QTest::mouseClick(ui->radioButtonUnits1, Qt::LeftButton);
        QCOMPARE(ui->lineEditReferenceY->text(), QStringLiteral("150"));
    }

    // "Select" picks a light source from the library in the dialog; choosing
    // the same one again recomputes every reference and drops a typed Y;
    // Cancel changes nothing.
    void selectLightSourceThroughTheDialog()
    {
        std::unique_ptr<SimulatedMeter> kv(new SimulatedMeter(KVImages::kv410("12AB")));
        QVERIFY(kv->meter->open());
        Colorimeter::LampDataPtr const record = flatLightSource(QStringLiteral("Lamp E"));
        record->setCalibrationDue(QDateTime(QDate::currentDate().addDays(9), QTime(12, 0)));
        application()->lightSourceManager()->addLampData(record);
        Calibrator::ColorimeterInspectEditor editor(application());
        Calibrator::Ui_ColorimeterInspectEditor *ui = editor.form();
        editor.setMeter(kv->meter);
        QVERIFY(meterAnswered());
        editor.show();
        TestSupport::DialogAnswers dialogs;
        auto choose = [&record, &dialogs](bool accept) {
            dialogs.actOnNext([&record, accept](QWidget *modal) {
                auto *dialog = qobject_cast<Calibrator::SelectLampDataDialog *>(modal);
                if (!dialog)
                    return;
                dialog->setSelectedLampData(record);
                dialog->form()
                    ->buttonBox->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                    ->click();
            });
        };
        choose(true);
        QTest::mouseClick(ui->pushButtonSelectLightSource, Qt::LeftButton);
        QCOMPARE(editor.lampData(), record);
        QCOMPARE(ui->labelLightSourceName->fullText(), QStringLiteral("Lamp E"));
        QCOMPARE(ui->lineEditReferenceCIEx->text(), QStringLiteral("0.3333"));
        QCOMPARE(ui->lineEditReferenceY->text(), QStringLiteral("137.05"));

        ui->lineEditReferenceY->setText(QStringLiteral("150"));
        ui->lineEditReferenceCIEx->setText(QStringLiteral("0.1"));
        choose(false);
        QTest::mouseClick(ui->pushButtonSelectLightSource, Qt::LeftButton);
        QCOMPARE(ui->lineEditReferenceY->text(), QStringLiteral("150"));
        choose(true);
        QTest::mouseClick(ui->pushButtonSelectLightSource, Qt::LeftButton);
        QCOMPARE(ui->lineEditReferenceY->text(), QStringLiteral("137.05"));
        QCOMPARE(ui->lineEditReferenceCIEx->text(), QStringLiteral("0.3333"));
    }

    // An open KV-610 with a light source: 100 fL, 342.625 cd/m².
    void spectralMeterReferenceLuminance()
    {
        auto kv = heliumKV610(259.0);
        QVERIFY(kv->meter->open());
        Calibrator::ColorimeterInspectEditor editor(application());
        Calibrator::Ui_ColorimeterInspectEditor *ui = editor.form();
        editor.setMeter(kv->meter);
        QVERIFY(meterAnswered());
        editor.show();
        editor.setLampData(flatLightSource(QStringLiteral("E")));
        QCOMPARE(ui->lineEditReferenceY->text(), QStringLiteral("342.625"));
        QTest::mouseClick(ui->radioButtonUnits2, Qt::LeftButton);
        QCOMPARE(ui->lineEditReferenceY->text(), QStringLiteral("100"));
    }

    // Luminous intensity: 2.5 cd read in millicandelas is 2500.
    void millicandelas()
    {
        auto *virtualMeter = new RadiometricMeter(2);
        Meter::MeterPtr const held(virtualMeter);
        QVERIFY(virtualMeter->open());
        Calibrator::ColorimeterInspectEditor editor(application());
        Calibrator::Ui_ColorimeterInspectEditor *ui = editor.form();
        editor.setMeter(held);
        editor.show();
        QCOMPARE(ui->labelY->text(), QStringLiteral("Luminous Intensity"));
        QCOMPARE(ui->radioButtonUnits2->text(), QStringLiteral("millicandelas"));
        editor.setReading(Calibrator::Chromaticity,
                          Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                              Spectrane::Tristimulus::fromYxy(2.5, 0.3127, 0.3290),
                              Spectrane::ColorMatchingFunctionType(0), QDateTime())));
        QCOMPARE(ui->labelMeasuredY->text(), QStringLiteral("2.5"));
        QTest::mouseClick(ui->radioButtonUnits2, Qt::LeftButton);
        QCOMPARE(ui->labelMeasuredY->text(), QStringLiteral("2500"));
        virtualMeter->close();
    }
};

VISTREL_TEST(InspectTest)
#include "tst_inspect.moc"
