// The Inspect page in the calibration workspace, driven as the user does:
// the selected meter, Ctrl+R capturing the simulated KV-610 over TCP, the
// verdict, the text report against its golden file and the PDF report read
// back through pdftotext and pdftoppm.

#include "calibrationhost.h"
#include "inspecttesting.h"

#include <mendora/base/calibrationtitle.h>
#include <mendora/inspect/colorimeterinspecteditor.h>
#include <mendora/inspect/inspectmode.h>

#include <testsupport/servedmeter.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <sondrel/kvcolorimeterfactory.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>

#include <QDesktopServices>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>

using namespace MendoraTest;

namespace {

// Catches the folder the report offers to open.
class InspectUrlCatcher : public QObject
{
    Q_OBJECT

public:
    InspectUrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~InspectUrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;

public slots:
    void open(QUrl const &url) { opened.append(url); }
};

QDateTime const inspectReportTime(QDate(2026, 12, 14), QTime(10, 20, 30));

QByteArray inspectFileBytes(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of a PDF as pdftotext reads it; empty when it cannot.
QString inspectPdfText(QString const &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  { QStringLiteral("-layout"), path, QStringLiteral("-") });
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    // The page's font joins "fi" and "fl" into one glyph.
    return QString::fromUtf8(process.readAllStandardOutput())
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"));
}

} // namespace

class InspectModeTest : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private:
    std::optional<TestSupport::ShownLocale> m_locale;
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    std::unique_ptr<QTemporaryDir> m_storage;

    Calibrator::CalibrationApplication *application() { return &*m_application; }

    static Calibrator::InspectMode *inspectMode(Host &host)
    {
        return dynamic_cast<Calibrator::InspectMode *>(host.workspace->mode(1));
    }

    // The meter of a simulator, added to the meter manager as the METERS
    // panel adds it, and selected.
    Meter::MeterPtr addAndSelect(SimulatedMeter &kv, QByteArray const &model)
    {
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(kv.address());
        Meter::MeterPtr const meter
            = application()->meterManager()->addMeter(model, channel, false, true);
        if (meter)
            application()->meterManager()->setSelectedMeter(meter);
        return meter;
    }

    // The host shown and active on the Inspect page of the simulated
    // KV-610, added, selected and opened as the METERS panel does it; the
    // reports' clock fixed and their folder the test's storage. The page's
    // editor, none when a step failed.
    Calibrator::ColorimeterInspectEditor *inspectOn(Host &host, SimulatedMeter &kv)
    {
        application()->setNamedPath(QStringLiteral("CalibrationStorage"), m_storage->path());
        host.show();
        QApplication::setActiveWindow(&host);
        if (!QTest::qWaitForWindowActive(&host))
            return nullptr;
        Meter::MeterPtr const meter = addAndSelect(kv, "KV-610");
        if (!meter || !meter->open())
            return nullptr;
        host.command("Calibration.Mode.Inspect")->trigger();
        Calibrator::InspectMode *mode = inspectMode(host);
        if (!mode || !host.workspace->isModeActive(Calibrator::CalibrationModeInspect))
            return nullptr;
        mode->editor()->setClock([] { return inspectReportTime; });
        return mode->editor();
    }

    bool waitForIdle()
    {
        bool const idle = QTest::qWaitFor(
            [this] { return !application()->activityManager()->runningActivity(); }, 20000);
        // The run posted its readings to this thread before it finished:
        // deliver them before the checks that follow.
        QCoreApplication::sendPostedEvents();
        return idle;
    }

private slots:
    void init()
    {
        // The page's numbers as the checks below write them: with a point.
        m_locale.emplace(QLocale::c());
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        m_storage.reset(new QTemporaryDir);
        KVColorimeterFactory::LoadMeterFactory();
    }

    void cleanup()
    {
        for (Meter::MeterPtr const &meter : application()->meterManager()->meters()) {
            if (meter->isOpen())
                meter->close();
            application()->meterManager()->removeMeter(meter);
        }
        m_application.reset();
        m_storage.reset();
        m_home.reset();
        m_locale.reset();
    }

    // The page follows the selected meter: none, a closed KV-410, the same
    // meter opened, and the selection cleared again.
    void followsTheSelectedMeter()
    {
        Host host(application());
        Calibrator::InspectMode *mode = inspectMode(host);
        QVERIFY(mode);
        QCOMPARE(mode->number(), 3);
        QCOMPARE(mode->currentPage(), 0);
        QVERIFY(mode->findChild<QLabel *>() != nullptr);
        bool emptyShown = false;
        for (QLabel *label : mode->findChildren<QLabel *>())
            emptyShown |= label->text() == QStringLiteral("No inspectors available.");
        QVERIFY(emptyShown);
        QCOMPARE(mode->title()->title(), QStringLiteral("Inspect Calibration"));
        QVERIFY(!mode->canCapture());

        std::unique_ptr<SimulatedMeter> kv(new SimulatedMeter(KVImages::kv410("12AB")));
        QVERIFY(kv->listening);
        Meter::MeterPtr const meter = addAndSelect(*kv, "KV-410");
        QVERIFY(meter);
        QCOMPARE(mode->meter(), meter);
        QCOMPARE(mode->currentPage(), 1);
        // No serial number until the meter is open; the title keeps its text
        // without the blank at its end.
        QVERIFY(
            mode->title()->title().startsWith(QStringLiteral("Inspect Calibration : KV-410 -")));
        QVERIFY(!mode->canCapture());
        QVERIFY(!mode->editor()->isEnabled());

        QVERIFY(meter->open());
        QTRY_COMPARE(mode->title()->title(), QStringLiteral("Inspect Calibration : KV-410 - 12AB"));
        QVERIFY(mode->canCapture());
        QVERIFY(mode->editor()->isEnabled());
        QCOMPARE(mode->editor()->inspectType(), Calibrator::Chromaticity);

        application()->meterManager()->setSelectedMeter(Meter::MeterPtr());
        QCOMPARE(mode->currentPage(), 0);
        QCOMPARE(mode->title()->title(), QStringLiteral("Inspect Calibration"));
        QVERIFY(!mode->editor()->meter());
        QVERIFY(!mode->canCapture());
        // The released meter no longer reaches the page.
        meter->close();
        QCoreApplication::processEvents();
        QCOMPARE(mode->title()->title(), QStringLiteral("Inspect Calibration"));
    }

    // Ctrl+R on the wavelength page of the simulated KV-610 (line at pixel
    // 259 of the rising map): 258.988 against 259.4527 x 0.8 nm/pixel is
    // -0.372 nm, a thumbs up. The report equals the golden file, a second
    // one is appended, and the folder offered is the instrument folder.
    void ctrlRInspectsTheHeliumLine()
    {
        MessageBoxAnswers boxes;
        Host host(application());
        auto kv = heliumKV610(259.0);
        QVERIFY(kv->listening);
        Calibrator::ColorimeterInspectEditor *editor = inspectOn(host, *kv);
        QVERIFY(editor);
        Calibrator::InspectMode *mode = inspectMode(host);
        Calibrator::Ui_ColorimeterInspectEditor *ui = editor->form();
        QCOMPARE(editor->inspectType(), Calibrator::Wavelength);
        QVERIFY(mode->canCapture());

        QTest::keyClick(&host, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(QTest::qWaitFor([&] { return !editor->reading(Calibrator::Wavelength).isNull(); },
                                20000));
        QVERIFY(waitForIdle());
        QVERIFY(showsIcon(ui->labelIcon, "thumbs_up.png"));
        QCOMPARE(ui->labelWavelengthDetails->text(),
                 QStringLiteral("Wavelength deviation is -0.37 nm."));
        QVERIFY(!editor->reading(Calibrator::Chromaticity));
        screenshot(&host, QStringLiteral("mendora-inspect-mode.png"));

        InspectUrlCatcher urls;
        QString question;
        boxes.answerNext(QMessageBox::Ok, &question);
        QTest::mouseClick(ui->toolButtonPrintReport, Qt::LeftButton);
        QCOMPARE(question,
                 QStringLiteral("An inspection report has been generated. Do you want "
                                "to open the location?"));
        QString const folder = m_storage->path() + QStringLiteral("/61012345");
        QCOMPARE(urls.opened.size(), 1);
        QCOMPARE(QDir::cleanPath(urls.opened.at(0).toLocalFile()), QDir::cleanPath(folder));
        QByteArray const golden = inspectFileBytes(
            QStringLiteral(TEST_SOURCE_DIR "/inspect/tests/golden/Inspect61012345.txt"));
        QVERIFY(!golden.isEmpty());
        QString const log = folder + QStringLiteral("/Inspect61012345.txt");
        QCOMPARE(inspectFileBytes(log), golden);

        boxes.answerNext(QMessageBox::Cancel);
        QTest::mouseClick(ui->toolButtonPrintReport, Qt::LeftButton);
        QCOMPARE(inspectFileBytes(log), golden + golden);
        QCOMPARE(urls.opened.size(), 1);
    }

#ifdef KVSIMULATOR_SERVE
    // The simulated KV-610 as its own process with the helium line at a
    // pixel: a spectral meter of type 102, serial "12345". At 262 the line
    // lies (261.988 - 259.4527) x 0.8 = 2.03 nm too high: thumbs down. At
    // 100 the band (250..280) holds no line: nothing is measured, the
    // report reads NA where the measured wavelength and deviation stand.
    void servedKV610WithALine_data()
    {
        QTest::addColumn<QString>("pixel");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("row");
        QTest::newRow("line at 262") << "262"
                                     << "thumbs_down.png"
                                     << "Wavelength deviation is 2.03 nm."
                                     << "Reduced wavelength accuracy, unit should be recalibrated."
                                     << "589.59        587.56        2.028         ";
        QTest::newRow("no line in the band")
            << "100"
            << "error.png" << QString()
            << "There is no line in the band: the wavelength cannot be measured."
            << "NA            587.56        NA            ";
    }

    void servedKV610WithALine()
    {
        QFETCH(QString, pixel);
        QFETCH(QString, icon);
        QFETCH(QString, details);
        QFETCH(QString, result);
        QFETCH(QString, row);
        TestSupport::ServedMeter serve;
        QString const address = serve.start(QStringLiteral(KVSIMULATOR_SERVE),
                                            { QStringLiteral("--model"), QStringLiteral("KV-610"),
                                              QStringLiteral("--line"), pixel });
        QVERIFY2(!address.isEmpty(), qPrintable(serve.error()));
        Host host(application());
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(address);
        Meter::MeterPtr const meter
            = application()->meterManager()->addMeter("KV-610", channel, false, true);
        QVERIFY(meter);
        application()->meterManager()->setSelectedMeter(meter);
        QVERIFY(meter->open());
        QCOMPARE(int(meter->meterType()), 102);
        Calibrator::InspectMode *mode = inspectMode(host);
        QTRY_COMPARE(mode->title()->title(),
                     QStringLiteral("Inspect Calibration : KV-610 - 12345"));
        Calibrator::ColorimeterInspectEditor *editor = mode->editor();
        editor->setClock([] { return inspectReportTime; });
        QCOMPARE(editor->inspectType(), Calibrator::Wavelength);
        mode->capture();
        QVERIFY(QTest::qWaitFor([&] { return !editor->reading(Calibrator::Wavelength).isNull(); },
                                20000));
        QVERIFY(waitForIdle());
        QVERIFY(showsIcon(editor->form()->labelIcon, icon));
        QCOMPARE(editor->form()->labelWavelengthDetails->text(), details);
        QCOMPARE(editor->form()->labelWavelengthResult->text(), result);
        QStringList const lines = editor->reportText().split(QLatin1Char('\n'));
        QVERIFY2(lines.contains(row), qPrintable(editor->reportText()));
        QVERIFY(lines.contains(QStringLiteral("Wavelength inspection result: ") + result));
        meter->close();
    }
#endif

    // Another meter selected: the page keeps nothing of the meter before,
    // neither what was measured nor a reading still on its way, and there
    // is nothing to report; the first meter selected again brings nothing
    // back.
    void changingMeterClearsTheResults()
    {
        MessageBoxAnswers boxes;
        application()->setNamedPath(QStringLiteral("CalibrationStorage"), m_storage->path());
        Host host(application());
        auto kv610 = heliumKV610(259.0);
        Meter::MeterPtr const first = addAndSelect(*kv610, "KV-610");
        QVERIFY(first && first->open());
        Calibrator::InspectMode *mode = inspectMode(host);
        Calibrator::ColorimeterInspectEditor *editor = mode->editor();
        Calibrator::Ui_ColorimeterInspectEditor *ui = editor->form();
        mode->capture();
        QVERIFY(QTest::qWaitFor([&] { return !editor->reading(Calibrator::Wavelength).isNull(); },
                                20000));
        QVERIFY(waitForIdle());
        editor->setReading(Calibrator::Chromaticity,
                           Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                               Spectrane::Tristimulus::fromYxy(50.0, 0.3127, 0.3290),
                               Spectrane::ColorMatchingFunctionType(0), QDateTime())));
        QVERIFY(showsIcon(ui->labelIcon, "thumbs_up.png"));
        QCOMPARE(ui->labelMeasuredCIEx->text(), QStringLiteral("0.3127"));
        QVERIFY(!editor->reportText().isEmpty());

        std::unique_ptr<SimulatedMeter> kv410(new SimulatedMeter(KVImages::kv410("12AB")));
        Meter::MeterPtr const second = addAndSelect(*kv410, "KV-410");
        QVERIFY(second && second->open());
        QCOMPARE(editor->meter(), second);
        QVERIFY(!editor->reading(Calibrator::Wavelength));
        QVERIFY(!editor->reading(Calibrator::Chromaticity));
        QVERIFY(ui->labelWavelengthResult->text().isEmpty());
        QVERIFY(ui->labelWavelengthDetails->text().isEmpty());
        for (QLabel *label : { ui->labelMeasuredY, ui->labelMeasuredCIEx, ui->labelMeasuredCIEy,
                               ui->labelDeltaCIEx, ui->labelDeltaCIEy })
            QCOMPARE(label->text(), QStringLiteral("NA"));
        QVERIFY(editor->reportText().isEmpty());
        QString text;
        boxes.answerNext(QMessageBox::Ok, &text);
        QTest::mouseClick(ui->toolButtonPrintReport, Qt::LeftButton);
        QCOMPARE(text, QStringLiteral("There is no valid report to generate"));

        // A capture of the first meter that ends after the second is
        // selected shows nothing on the second's page.
        application()->meterManager()->setSelectedMeter(first);
        QVERIFY(!editor->reading(Calibrator::Wavelength));
        QVERIFY(!editor->reading(Calibrator::Chromaticity));
        editor->setInspectType(Calibrator::Wavelength);
        kv610->simulator->setMeasureDelay(800);
        mode->capture();
        QTRY_VERIFY(application()->activityManager()->runningActivity());
        application()->meterManager()->setSelectedMeter(second);
        QVERIFY(waitForIdle());
        QVERIFY(!editor->reading(Calibrator::Wavelength));
        QVERIFY(ui->labelWavelengthResult->text().isEmpty());
    }

    // One report for what this job checked: on the KV-610, Ctrl+R for the
    // wavelength and then for the chromaticity gives a report holding both
    // sections, whichever page is in front at Report. What was captured
    // before the Inspect page was opened again (another mode shown between),
    // or is still on its way then, is of another job: none of it is shown
    // or reported.
    void reportHoldsEveryCheckOfThisJob()
    {
        MessageBoxAnswers boxes;
        Host host(application());
        auto kv = heliumKV610(259.0);
        Calibrator::ColorimeterInspectEditor *editor = inspectOn(host, *kv);
        QVERIFY(editor);
        Calibrator::Ui_ColorimeterInspectEditor *ui = editor->form();
        QVERIFY(meterAnswered());

        // An earlier job: a chromaticity captured, then the Calibrate mode
        // shown and Inspect opened again.
        QTest::mouseClick(ui->toolButtonSelectChromaticity, Qt::LeftButton);
        QTest::keyClick(&host, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(QTest::qWaitFor([&] { return !editor->reading(Calibrator::Chromaticity).isNull(); },
                                20000));
        QVERIFY(waitForIdle());
        QVERIFY(ui->labelMeasuredCIEx->text() != QStringLiteral("NA"));
        host.command("Calibration.Mode.Calibrate")->trigger();
        host.command("Calibration.Mode.Inspect")->trigger();
        QVERIFY(host.workspace->isModeActive(Calibrator::CalibrationModeInspect));
        QVERIFY(!editor->reading(Calibrator::Chromaticity));
        QCOMPARE(ui->labelMeasuredCIEx->text(), QStringLiteral("NA"));
        QString text;
        boxes.answerNext(QMessageBox::Ok, &text);
        QTest::mouseClick(ui->toolButtonPrintReport, Qt::LeftButton);
        QCOMPARE(text, QStringLiteral("There is no valid report to generate"));

        // A capture still on its way when Inspect is opened again.
        kv->simulator->setMeasureDelay(800);
        QTest::keyClick(&host, Qt::Key_R, Qt::ControlModifier);
        QTRY_VERIFY(application()->activityManager()->runningActivity());
        host.command("Calibration.Mode.Calibrate")->trigger();
        host.command("Calibration.Mode.Inspect")->trigger();
        QVERIFY(waitForIdle());
        QVERIFY(!editor->reading(Calibrator::Chromaticity));
        kv->simulator->setMeasureDelay(0);

        // This job: the wavelength, then the chromaticity.
        QTest::mouseClick(ui->toolButtonSelectWavelength, Qt::LeftButton);
        QTest::keyClick(&host, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(QTest::qWaitFor([&] { return !editor->reading(Calibrator::Wavelength).isNull(); },
                                20000));
        QVERIFY(waitForIdle());
        QTest::mouseClick(ui->toolButtonSelectChromaticity, Qt::LeftButton);
        QTest::keyClick(&host, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(QTest::qWaitFor([&] { return !editor->reading(Calibrator::Chromaticity).isNull(); },
                                20000));
        QVERIFY(waitForIdle());
        boxes.answerNext(QMessageBox::Cancel);
        QTest::mouseClick(ui->toolButtonPrintReport, Qt::LeftButton);
        QString const report = QString::fromUtf8(
            inspectFileBytes(m_storage->path() + QStringLiteral("/61012345/Inspect61012345.txt")));
        QStringList const lines = report.split(QLatin1Char('\n'));
        QCOMPARE(lines.count(QString(79, QLatin1Char('-'))), 2);
        int const wavelength = lines.indexOf(QStringLiteral("Wavelength Inspection:"));
        int const chromaticity = lines.indexOf(QStringLiteral("Chromaticity Inspection:"));
        QVERIFY2(wavelength > 0 && chromaticity > wavelength, qPrintable(report));
        // The line at pixel 259: -0.372 nm, as ctrlRInspectsTheHeliumLine
        // works it out.
        QVERIFY2(lines.contains(QStringLiteral("587.19        587.56        -0.372        ")),
                 qPrintable(report));
        QVERIFY2(lines.filter(QRegularExpression(QStringLiteral("^CIE x +0\\.\\d{4} "))).size()
                     == 1,
                 qPrintable(report));
        QVERIFY(lines.contains(
            QStringLiteral("Calibration inspection completed on Mon Dec 14 10:20:30 2026")));
    }

    // A reading lands on the page that was current when the capture began;
    // a second capture while one runs is refused.
    void captureKeepsItsInspection()
    {
        Host host(application());
        auto kv = heliumKV610(259.0);
        Meter::MeterPtr const meter = addAndSelect(*kv, "KV-610");
        QVERIFY(meter && meter->open());
        Calibrator::InspectMode *mode = inspectMode(host);
        Calibrator::ColorimeterInspectEditor *editor = mode->editor();
        editor->setInspectType(Calibrator::Chromaticity);
        kv->simulator->setMeasureDelay(800);
        mode->capture();
        QTRY_VERIFY(application()->activityManager()->runningActivity());
        editor->setInspectType(Calibrator::Wavelength);
        mode->capture();
        QCOMPARE(application()->activityManager()->activities().size(), 1);
        QVERIFY(QTest::qWaitFor([&] { return !editor->reading(Calibrator::Chromaticity).isNull(); },
                                20000));
        QVERIFY(waitForIdle());
        QVERIFY(!editor->reading(Calibrator::Wavelength));
    }

    // The PDF report: the meter's texts literal, the figures of the page,
    // "text" and "Y" where there is no reading.
    void pdfReport()
    {
        application()->setNamedPath(QStringLiteral("CalibrationStorage"), m_storage->path());
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        auto kv = heliumKV610(259.0, "12345", "<b>K</b>");
        QVERIFY(kv->meter->open());
        Calibrator::ColorimeterInspectEditor editor(application());
        editor.setClock([] { return inspectReportTime; });
        editor.setMeter(kv->meter);
        QVERIFY(meterAnswered());
        QString error;
        QVERIFY2(editor.generatePdf(&error), qPrintable(error));
        QString const pdf = m_storage->path() + QStringLiteral("/61012345/Inspect61012345.pdf");
        QVERIFY(QFileInfo::exists(pdf));
        QString text = inspectPdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("<b>K</b>")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Calibration Inspection Report")));
        QVERIFY(text.contains(QStringLiteral("12345")));
        QVERIFY(text.contains(QStringLiteral("Mon Dec 14 10:20:30 2026")));
        QVERIFY(text.count(QStringLiteral("text")) >= 18);
        QVERIFY(!text.contains(QStringLiteral("[WL_Reference]")));

        editor.setReading(
            Calibrator::Wavelength,
            Meter::IReadingPtr(new InspectReading(heliumSpectrum(10, 1000), spikeAt(259))));
        QVERIFY(editor.generatePdf(&error));
        text = inspectPdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("587.19")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("-0.372")));
        // The verdict under the tables, however the page wraps it.
        QVERIFY2(text.simplified().contains(QStringLiteral(
                     "Wavelength inspection result: Wavelength accuracy is within factory "
                     "specifications.")),
                 qPrintable(text.right(400)));

        // A check that failed: NA where the measured values stand, and why.
        editor.setReading(
            Calibrator::Wavelength,
            Meter::IReadingPtr(new InspectReading(heliumSpectrum(100, 999), spikeAt(259))));
        QVERIFY(editor.generatePdf(&error));
        QString const failed = inspectPdfText(pdf);
        QVERIFY2(!failed.contains(QStringLiteral("587.19")), qPrintable(failed));
        QVERIFY(failed.contains(QRegularExpression(QStringLiteral("587\\.56\\s+NA\\s+NA"))));
        QVERIFY(failed.simplified().contains(QStringLiteral(
            "Wavelength inspection result: Peak does not meet peak/valley ratio requirements.")));
        editor.setReading(
            Calibrator::Wavelength,
            Meter::IReadingPtr(new InspectReading(heliumSpectrum(10, 1000), spikeAt(259))));
        QVERIFY(editor.generatePdf(&error));
        QDir().mkpath(QStringLiteral(TEST_BINARY_DIR "/screenshots"));
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                       QStringLiteral("-singlefile"), pdf,
                       QStringLiteral(TEST_BINARY_DIR "/screenshots/mendora-inspect-report") });
        QVERIFY(render.waitForFinished(30000));
        QCOMPARE(render.exitCode(), 0);
        QImage const page(
            QStringLiteral(TEST_BINARY_DIR "/screenshots/mendora-inspect-report.png"));
        QVERIFY(!page.isNull());
        QVERIFY(page.height() > page.width()); // portrait A4
    }

    // What the report button says when there is nothing to report, when the
    // file cannot be written, and where an unsafe serial number leads.
    void reportFailuresAndUnsafeSerial()
    {
        MessageBoxAnswers boxes;
        QString const storage = m_storage->path() + QStringLiteral("/storage");
        QVERIFY(QDir().mkpath(storage));
        application()->setNamedPath(QStringLiteral("CalibrationStorage"), storage);
        std::unique_ptr<SimulatedMeter> kv410(new SimulatedMeter(KVImages::kv410("12AB")));
        QVERIFY(kv410->meter->open());
        Calibrator::ColorimeterInspectEditor editor(application());
        editor.setClock([] { return inspectReportTime; });
        editor.setMeter(kv410->meter);
        editor.setReading(
            Calibrator::Wavelength,
            Meter::IReadingPtr(new InspectReading(heliumSpectrum(10, 1000), spikeAt(259))));
        QString text;
        boxes.answerNext(QMessageBox::Ok, &text);
        QTest::mouseClick(editor.form()->toolButtonPrintReport, Qt::LeftButton);
        QCOMPARE(text, QStringLiteral("There is no valid report to generate"));
        QVERIFY(QDir(storage).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

        // A file where the instrument folder belongs: a warning names the
        // report file, no question is asked.
        editor.setReading(Calibrator::Chromaticity,
                          Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                              50.0, Spectrane::ColorMatchingFunctionType(0), QDateTime())));
        QString const blocked = storage + QStringLiteral("/41012AB");
        QFile blocker(blocked);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        InspectUrlCatcher urls;
        boxes.answerNext(QMessageBox::Ok, &text);
        int const asked = boxes.count();
        QTest::mouseClick(editor.form()->toolButtonPrintReport, Qt::LeftButton);
        QCOMPARE(boxes.count(), asked + 1);
        QCOMPARE(boxes.last().box.icon, QMessageBox::Warning);
        QVERIFY2(text.contains(QStringLiteral("Inspect41012AB.txt")), qPrintable(text));
        QVERIFY(urls.opened.isEmpty());
        QVERIFY(editor.form()->labelReportResult->text().contains(
            QStringLiteral("Inspect41012AB.txt")));

        // A serial number with a path in it stays inside the storage folder.
        auto unsafe = heliumKV610(259.0, "../x");
        QVERIFY(unsafe->meter->open());
        editor.setMeter(unsafe->meter);
        QVERIFY(meterAnswered());
        // The readings of the meter before are gone with it.
        QVERIFY(!editor.reading(Calibrator::Chromaticity));
        // The KV-410 had only the chromaticity inspection; the wavelength
        // inspection is chosen for the spectral meter.
        QTest::mouseClick(editor.form()->toolButtonSelectWavelength, Qt::LeftButton);
        QCOMPARE(editor.inspectType(), Calibrator::Wavelength);
        editor.setReading(
            Calibrator::Wavelength,
            Meter::IReadingPtr(new InspectReading(heliumSpectrum(10, 1000), spikeAt(259))));
        boxes.answerNext(QMessageBox::Cancel);
        QTest::mouseClick(editor.form()->toolButtonPrintReport, Qt::LeftButton);
        QVERIFY(QFileInfo::exists(storage + QStringLiteral("/610___x/Inspect610___x.txt")));
        QVERIFY(!QFileInfo::exists(m_storage->path() + QStringLiteral("/x")));
    }
};

VISTREL_TEST(InspectModeTest)
#include "tst_inspectmode.moc"
