#include "editortesting.h"

#include <mendora/editors/wavelengthcalibrationeditor.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <colorimeter/wavelengthcorrectionband.h>
#include <spectrane/spectra/grating.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

using namespace MendoraTest;

namespace {

// The helium lines of the source, in nm.
double const heliumLineWavelengths[]
    = { 388.8649, 447.1477, 501.57, 587.5622, 667.815, 706.519, 777.72 };

constexpr short wavelengthCorrectionRead = 55;

// Where a wavelength falls between the pixels of a rising map, by linear
// interpolation between the two pixels around it.
double fractionalPixelOf(QVector<float> const &map, double wavelength)
{
    for (int i = 1; i < map.size(); ++i) {
        if (map[i] >= wavelength)
            return (i - 1) + (wavelength - map[i - 1]) / (map[i] - map[i - 1]);
    }
    return -1.0;
}

// The fractional centres of the helium lines on a KV-610 whose grating sits
// at 49.25 mm with the 587.56 nm line on pixel 266.
QList<KVImages::Line> heliumLinesOfAKV610()
{
    Spectrane::Grating grating;
    grating.setGratingConfiguration(Spectrane::Grating::Centered);
    grating.setNominalStartWavelength(380.0);
    grating.setNominalEndWavelength(780.0);
    grating.setGratingConstant(600.0);
    grating.setPixelWidth(0.025);
    grating.setSensorElements(512);
    grating.setAlignmentWavelength(587.56);
    grating.setAlignmentWavelengthCenterPixelIndex(266.0);
    grating.setGratingDistance(49.25);
    QString warning;
    grating.gratt_600(warning);
    QVector<float> const map = grating.centerWavelengths();
    QList<KVImages::Line> lines;
    for (double wavelength : heliumLineWavelengths)
        lines.append({ fractionalPixelOf(map, wavelength), 20000.0, 1.2 });
    return lines;
}

QPushButton *wavelengthEditorButton(QWidget *editor, char const *name)
{
    return editor->findChild<QPushButton *>(QLatin1String(name));
}

QString wavelengthCell(QTableWidget *table, int row, int column)
{
    QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

class WavelengthCalibrationEditorTest : public QObject
{
    Q_OBJECT

private:
    // The texts checked here are written with a point, as the C locale
    // shows them (but where a case sets another).
    std::optional<TestSupport::ShownLocale> m_locale;
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    std::unique_ptr<SimulatedMeter> m_kv;
    std::unique_ptr<QTemporaryDir> m_storage;
    QList<KVImages::Line> m_lines;
    // Whether the records show the lines; changed between captures.
    std::shared_ptr<std::atomic<bool>> m_linesShown;

    Calibrator::CalibrationApplication *application() { return &*m_application; }

    // A meter of type 102 ("12345") with one bandwidth per aperture whose
    // pixel records show the helium lines (or a dark sensor without them);
    // opened. With `gratingMap` its wavelength correction holds the map of
    // that grating, which places the lines where the records show them.
    void openSpectroradiometer(KVImages::Meter const &description, int apertures = 1,
                               bool withLines = true, bool gratingMap = false)
    {
        m_kv.reset(new SimulatedMeter(description));
        QVERIFY(m_kv->listening);
        KVImages::CalibrationElements elements;
        elements.apertures.clear();
        for (int i = 0; i < apertures; ++i)
            elements.apertures.append(
                { QByteArray("Aperture ") + QByteArray::number(i + 1), qint16(i), 0, 0 });
        elements.bandwidths = { { "5 nm", 0 } };
        KVImages::loadCalibrationImages(*m_kv->simulator, description, elements);
        if (gratingMap)
            m_kv->simulator->setImage(wavelengthCorrectionRead, 0,
                                      KVImages::gratingWavelengthCorrection(description.model));
        m_lines = withLines ? heliumLinesOfAKV610() : QList<KVImages::Line>();
        QList<KVImages::Line> const lines = m_lines;
        m_linesShown = std::make_shared<std::atomic<bool>>(true);
        std::shared_ptr<std::atomic<bool>> const shown = m_linesShown;
        m_kv->simulator->setRecordScript(
            [description, lines, shown](int, short command, QByteArray const &) {
                if (command != 12)
                    return QByteArray();
                KVImages::Conditions conditions;
                conditions.exposureMicroseconds = 250000;
                conditions.exposureModeCode = 0;
                QList<KVImages::Line> const seen = shown->load() ? lines : QList<KVImages::Line>();
                return KVImages::pixelRecord(description, KVImages::linePixels(512, seen, 1000),
                                             QVector<quint16>(512, 1000), conditions);
            });
        QVERIFY(m_kv->meter->open());
    }

    void setVerbosity(Colorimeter::CalibrationVerbosity verbosity)
    {
        auto *bundle
            = dynamic_cast<Colorimeter::IColorimeterCalibrationBundle *>(m_kv->meter.data());
        QVERIFY(bundle);
        bundle->setVerbosityLevel(verbosity);
    }

    std::unique_ptr<Calibrator::WavelengthCalibrationEditor>
    boundEditor(Colorimeter::CalibrationMode mode = Colorimeter::CalibrateMode)
    {
        std::unique_ptr<Calibrator::WavelengthCalibrationEditor> editor(
            new Calibrator::WavelengthCalibrationEditor(application(), nullptr));
        editor->setMode(mode);
        editor->setStorageLocation(m_storage->path());
        editor->ContainsMeter::setMeter(m_kv->meter);
        editor->resize(1180, 760);
        editor->show();
        return editor;
    }

    static QString stripColour(Calibrator::WavelengthCalibrationEditor &editor)
    {
        return editor.form()->widgetTitle->palette().color(QPalette::Window).name(QColor::HexRgb);
    }

private slots:
    void init()
    {
        m_locale.emplace(QLocale::c());
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        m_storage.reset(new QTemporaryDir);
    }

    void cleanup()
    {
        m_kv.reset();
        m_storage.reset();
        m_application.reset();
        m_home.reset();
        m_locale.reset();
    }

    // The warning for a step with every band reading valid, by the grating
    // model's code; -1 and -2 read the second-to-last and the second centre
    // wavelength, which a model of fewer than two elements does not have.
    void gratingWarningTexts_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QVector<float>>("centres");
        QTest::addColumn<QString>("text");
        QVector<float> const centres { 379.5f, 381.26f, 500.f, 778.94f, 780.5f };
        QString const unknown = QStringLiteral("Unknown Error has occurred");
        QTest::newRow("success hides") << 0 << centres << QString();
        QTest::newRow("last usable pixel")
            << -1 << centres
            << "Last usable pixel (at 778.9 nm) is below the high end of the range(780 nm.)";
        QTest::newRow("first usable pixel")
            << -2 << centres
            << "First usable pixel (at 381.3 nm) is above the low end of the range(380 nm.)";
        QTest::newRow("virtual pixel")
            << -3 << centres << "Unable to find starting real pixel for virtual pixel";
        QTest::newRow("positive code") << 7 << centres << unknown;
        QTest::newRow("below the known codes") << -4 << centres << unknown;
        QTest::newRow("lowest int") << std::numeric_limits<int>::min() << centres << unknown;
        QTest::newRow("-1 with one centre") << -1 << QVector<float> { 500.f } << unknown;
        QTest::newRow("-2 without centres") << -2 << QVector<float>() << unknown;
        QTest::newRow("-2 with two centres")
            << -2 << QVector<float> { 380.f, 382.04f }
            << "First usable pixel (at 382.0 nm) is above the low end of the range(380 nm.)";
        QTest::newRow("not a number")
            << -2 << QVector<float> { 380.f, std::numeric_limits<float>::quiet_NaN() }
            << "First usable pixel (at nan nm) is above the low end of the range(380 nm.)";
    }

    void gratingWarningTexts()
    {
        QFETCH(int, error);
        QFETCH(QVector<float>, centres);
        QFETCH(QString, text);
        QCOMPARE(Calibrator::WavelengthCalibrationEditor::gratingWarningText(error, centres, 380.0,
                                                                             780.0),
                 text);
    }

    // The stored source frequency picks the item; only a number equal to an
    // item's frequency does, and then nothing is written; no setting gives
    // "60", written as 120.
    void storedSourceFrequency_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("after");
        QTest::newRow("none") << QVariant() << "60" << QVariant(120.0);
        QTest::newRow("100") << QVariant(100.0) << "50" << QVariant(100.0);
        QTest::newRow("120") << QVariant(120.0) << "60" << QVariant(120.0);
        QTest::newRow("another number") << QVariant(75.0) << "50" << QVariant(75.0);
        QTest::newRow("text") << QVariant(QStringLiteral("fast")) << "50"
                              << QVariant(QStringLiteral("fast"));
        QTest::newRow("not a number")
            << QVariant(std::numeric_limits<double>::quiet_NaN()) << "50" << QVariant();
    }

    void storedSourceFrequency()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QFETCH(QVariant, after);
        QString const key = QStringLiteral("Wavelength Calibration/SyncFrequency");
        if (stored.isValid())
            QSettings().setValue(key, stored);
        Calibrator::WavelengthCalibrationEditor editor(application(), nullptr);
        QCOMPARE(editor.form()->comboBoxSourceFrequency->currentText(), shown);
        QCOMPARE(editor.form()->comboBoxSourceFrequency->count(), 2);
        QVariant const now = QSettings().value(key);
        if (after.isValid())
            QCOMPARE(now.toString(), after.toString());
        else
            QVERIFY(std::isnan(now.toDouble()));
    }

    // The frequency the operator sees is the one the process measures
    // with: handed over when the editor takes the process, and on every
    // change.
    void sourceFrequencyReachesTheProcess()
    {
        QSettings().setValue(QStringLiteral("Wavelength Calibration/SyncFrequency"), 100.0);
        openSpectroradiometer(KVImages::kv610("12345"));
        if (QTest::currentTestFailed())
            return;
        auto editor = boundEditor();
        auto *process
            = dynamic_cast<Colorimeter::IWavelengthCalibration *>(editor->process().data());
        QVERIFY(process);
        QComboBox *combo = editor->form()->comboBoxSourceFrequency;
        QCOMPARE(combo->currentText(), QStringLiteral("50"));
        QCOMPARE(process->syncFrequency(), 100.0);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("60"));
        QCOMPARE(process->syncFrequency(), 120.0);
        QCOMPARE(
            QSettings().value(QStringLiteral("Wavelength Calibration/SyncFrequency")).toDouble(),
            120.0);
        // The setup shown follows the process's setup change.
        QTRY_VERIFY(editor->form()->formLayoutSetup->rowCount() > 0);
    }

    // A KV-410 has no wavelength process.
    void withoutTheProcess()
    {
        m_kv.reset(new SimulatedMeter(KVImages::kv410("12345")));
        QVERIFY(m_kv->listening);
        QVERIFY(m_kv->meter->open());
        auto editor = boundEditor();
        QCOMPARE(editor->state(), Calibrator::CalibrationStepMachine::NoState);
        QVERIFY(!editor->process());
        QCOMPARE(
            editor->actionState(),
            Calibrator::ICalibrationEditor::ActionStates(Calibrator::ICalibrationEditor::Cancel));
        QVERIFY(!editor->form()->stackedWidget->isEnabled());
        QVERIFY(!editor->canCapture());
        QVERIFY(wavelengthEditorButton(editor.get(), "pushButtonCancel")->isEnabled());
        QVERIFY(!wavelengthEditorButton(editor.get(), "pushButtonNext")->isEnabled());
        // No process names the bands: the table's rows are the seven
        // helium lines a wavelength calibration fits, to two decimals.
        QTableWidget *table = editor->form()->tableWidgetStatus;
        QStringList rows;
        for (int row = 0; row < table->rowCount(); ++row)
            rows << table->verticalHeaderItem(row)->text();
        QCOMPARE(
            rows,
            QStringList({ "388.86", "447.15", "501.57", "587.56", "667.82", "706.52", "777.72" }));
    }

    // The operator's calibration on the simulated KV-610: instructions,
    // Next, one capture filling the band table, Finish writing the new
    // correction into the instrument and appending the report.
    void calibrationRun()
    {
        openSpectroradiometer(KVImages::kv610("12345"));
        if (QTest::currentTestFailed())
            return;
        setVerbosity(Colorimeter::DetailedVerbosity);
        QByteArray const before = m_kv->simulator->flashImage(wavelengthCorrectionRead, 0);
        auto editor = boundEditor();
        QSignalSpy done(editor.get(), &Calibrator::ICalibrationEditor::done);
        Calibrator::WavelengthCalibrationForm *ui = editor->form();
        // The step's aperture and bandwidth follow the meter.
        QCOMPARE(ui->labelTitle->fullText(),
                 QStringLiteral("Wavelength Calibration : KV-610 - 12345 (Aperture 1 Aperture, 5 "
                                "nm Bandwidth)"));
        QCOMPARE(stripColour(*editor), QStringLiteral("#b22222"));
        QVERIFY(!ui->widgetWarning->isVisible());
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageInstructions);
        QVERIFY(wavelengthEditorButton(editor.get(), "pushButtonNext")->isEnabled());
        QVERIFY(!wavelengthEditorButton(editor.get(), "pushButtonPrevious")->isEnabled());
        QVERIFY(ui->textEditInstructions->toPlainText().contains(
            QStringLiteral("Allow helium light source warm up time")));
        screenshot(editor.get(), QStringLiteral("wavelength-editor-instructions.png"));

        // The band table before any capture: the seven helium bands, their
        // pixel ranges, empty results; the bandwidth shown at verbosity 1.
        QTableWidget *table = ui->tableWidgetStatus;
        QStringList rows;
        for (int row = 0; row < table->rowCount(); ++row)
            rows << table->verticalHeaderItem(row)->text();
        QCOMPARE(
            rows,
            QStringList({ "388.86", "447.15", "501.57", "587.56", "667.82", "706.52", "777.72" }));
        QCOMPARE(table->columnCount(), 10);
        QCOMPARE(table->horizontalHeaderItem(7)->text(),
                 QStringLiteral("Wavelength\nDelta\n(nm)."));
        QVERIFY(!table->isColumnHidden(8));
        auto const primary
            = editor->process().dynamicCast<Colorimeter::IWavelengthCalibration>()->band(3);
        QCOMPARE(wavelengthCell(table, 3, 0), QString::number(primary->lowerPixel()));
        QCOMPARE(wavelengthCell(table, 3, 1), QString::number(primary->upperPixel()));
        QCOMPARE(wavelengthCell(table, 3, 4), QString());
        QAbstractButton *corner = table->findChild<QAbstractButton *>();
        QVERIFY(corner);
        QCOMPARE(corner->text(), QStringLiteral("Bands (nm.)"));

        QTest::mouseClick(wavelengthEditorButton(editor.get(), "pushButtonNext"), Qt::LeftButton);
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageCalibrate);
        QVERIFY(wavelengthEditorButton(editor.get(), "pushButtonPrevious")->isEnabled());
        QVERIFY(!wavelengthEditorButton(editor.get(), "pushButtonNext")->isEnabled());
        QVERIFY(!wavelengthEditorButton(editor.get(), "pushButtonFinish")->isEnabled());
        QVERIFY(ui->widgetMeasurementWarning->isVisible());
        QVERIFY(editor->canCapture());

        QVERIFY(captureForEditor(m_kv->meter, *editor));
        // Each line found where it was placed, within a twentieth of a
        // pixel, and the exposure of the records (250 ms, automatic).
        for (int b = 0; b < 7; ++b) {
            bool numeric = false;
            double const centroid = wavelengthCell(table, b, 4).toDouble(&numeric);
            QVERIFY2(numeric, qPrintable(wavelengthCell(table, b, 4)));
            QVERIFY2(std::fabs(centroid - m_lines.at(b).centre) < 0.05,
                     qPrintable(QStringLiteral("band %1: %2 against %3")
                                    .arg(b)
                                    .arg(centroid)
                                    .arg(m_lines.at(b).centre)));
            QCOMPARE(wavelengthCell(table, b, 4).section(QLatin1Char('.'), 1).size(), 3);
            QVERIFY(std::fabs(wavelengthCell(table, b, 7).toDouble()) < 0.05);
            QCOMPARE(wavelengthCell(table, b, 9), QStringLiteral("250 [Auto]"));
        }
        QVERIFY(!ui->widgetMeasurementWarning->isVisible());
        QVERIFY(wavelengthEditorButton(editor.get(), "pushButtonFinish")->isEnabled());
        screenshot(editor.get(), QStringLiteral("wavelength-editor-bands.png"));

        QTest::mouseClick(wavelengthEditorButton(editor.get(), "pushButtonFinish"), Qt::LeftButton);
        QVERIFY(finishEnded(editor.get()));
        QCOMPARE(done.count(), 1);
        QByteArray const flash = m_kv->simulator->flashImage(wavelengthCorrectionRead, 0);
        QVERIFY(flash != before);
        // The correction names the instrument (serial at byte 8, model at 17).
        QCOMPARE(flash.mid(17, 6), QByteArray("KV-610"));
        QFile log(m_storage->path() + QStringLiteral("/61012345/WavCal61012345.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("Wavelength calibration report for KV-610 S/N 12345"));
    }

    // Verification: the gold strip, nothing written into the instrument,
    // the verification report appended, and the table copied with Ctrl+C
    // (in a German locale the table shows commas, as the page's fields take
    // them; its copy keeps points, as the views' copies do).
    void verificationRunAndCopy()
    {
        openSpectroradiometer(KVImages::kv610("12345"), 1, true, true);
        if (QTest::currentTestFailed())
            return;
        setVerbosity(Colorimeter::SummaryVerbosity);
        QByteArray const before = m_kv->simulator->flashImage(wavelengthCorrectionRead, 0);
        TestSupport::ShownLocale const german(QLocale(QLocale::German, QLocale::Germany));
        auto editor = boundEditor(Colorimeter::VerifyMode);
        QSignalSpy done(editor.get(), &Calibrator::ICalibrationEditor::done);
        Calibrator::WavelengthCalibrationForm *ui = editor->form();
        QCOMPARE(ui->labelTitle->fullText(),
                 QStringLiteral("Wavelength Verification : KV-610 - 12345 (Aperture 1 Aperture, "
                                "5 nm Bandwidth)"));
        QCOMPARE(stripColour(*editor), QStringLiteral("#daa520"));
        QTableWidget *table = ui->tableWidgetStatus;
        QVERIFY(table->isColumnHidden(8));
        QTest::mouseClick(wavelengthEditorButton(editor.get(), "pushButtonNext"), Qt::LeftButton);
        QVERIFY(captureForEditor(m_kv->meter, *editor));
        QVERIFY(wavelengthCell(table, 0, 4).contains(QLatin1Char(',')));
        QVERIFY(!wavelengthCell(table, 0, 4).contains(QLatin1Char('.')));
        // Every band measured: a verification fits no grating, so its
        // verdict on the bands is all the line says, without a warning icon,
        // as Finish comes on.
        QVERIFY(ui->widgetMeasurementWarning->isVisible());
        QCOMPARE(ui->labelMeasurementMessage->text(),
                 QStringLiteral("Wavelength verification PASSED.\nWavelength accuracy is within "
                                "factory specifications."));
        QVERIFY(!ui->labelMeasurementIcon->isVisible());
        QVERIFY(wavelengthEditorButton(editor.get(), "pushButtonFinish")->isEnabled());

        QApplication::clipboard()->clear();
        QTest::keySequence(editor.get(), QKeySequence::Copy);
        QString const copied = QApplication::clipboard()->text();
        QStringList const lines = copied.split(QLatin1Char('\n'));
        // Eight lines and the empty text after the last line feed.
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines.last(), QString());
        QVERIFY(lines.first().startsWith(QLatin1Char('\t')));
        QCOMPARE(lines.first(),
                 QStringLiteral("\tBand Start (px.)\tBand End (px.)\tMeasured Start (px.)\t"
                                "Measured End (px.)\tMeasured Centroid (px.)\tCalculated Centroid "
                                "(px.)\tCentroid Delta (px.)\tWavelength Delta (nm).\tExposure  "
                                "(msecs.)"));
        for (int line = 1; line <= 7; ++line) {
            QStringList const fields = lines.at(line).split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 10);
            QCOMPARE(fields.first(),
                     table->verticalHeaderItem(line - 1)->text().replace(QLatin1Char(','),
                                                                         QLatin1Char('.')));
            QCOMPARE(
                fields.at(5),
                wavelengthCell(table, line - 1, 4).replace(QLatin1Char(','), QLatin1Char('.')));
            QVERIFY(!lines.at(line).contains(QLatin1Char(',')));
            QVERIFY(!lines.at(line).endsWith(QLatin1Char('\t')));
        }

        QTest::mouseClick(wavelengthEditorButton(editor.get(), "pushButtonFinish"), Qt::LeftButton);
        QVERIFY(finishEnded(editor.get()));
        QCOMPARE(done.count(), 1);
        QCOMPARE(m_kv->simulator->flashImage(wavelengthCorrectionRead, 0), before);
        QFile log(m_storage->path() + QStringLiteral("/61012345/WavCal61012345.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QByteArray const report = log.readAll();
        QVERIFY(report.contains("Wavelength verification report for KV-610 S/N 12345"));
        QVERIFY(!report.contains("Wavelength calibration report"));
        QVERIFY(report.contains(" *** Wavelength verification PASSED. *** \n"));
    }

    // Two bands left visible at verbosity 0: three lines; hidden rows and
    // columns are left out. Without bands the table is empty and copy
    // leaves the clipboard alone.
    void copyOfPartAndOfAnEmptyTable()
    {
        openSpectroradiometer(KVImages::kv610("12345"));
        if (QTest::currentTestFailed())
            return;
        setVerbosity(Colorimeter::SummaryVerbosity);
        auto editor = boundEditor();
        QTableWidget *table = editor->form()->tableWidgetStatus;
        for (int row = 2; row < table->rowCount(); ++row)
            table->setRowHidden(row, true);
        editor->copy();
        QStringList const lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines.at(0).startsWith(QLatin1Char('\t')));
        QCOMPARE(lines.at(0).count(QLatin1Char('\t')), 9);
        QCOMPARE(lines.at(1).section(QLatin1Char('\t'), 0, 0), QStringLiteral("388.86"));
        QCOMPARE(lines.at(2).section(QLatin1Char('\t'), 0, 0), QStringLiteral("447.15"));
        // Nine fields after the title, the results still empty.
        QCOMPARE(lines.at(1).split(QLatin1Char('\t')).size(), 10);
        QCOMPARE(lines.at(2).split(QLatin1Char('\t')).mid(1, 2),
                 QStringList({ wavelengthCell(table, 1, 0), wavelengthCell(table, 1, 1) }));

        m_kv.reset();
        editor.reset();
        // Two steps, so that the table is built when the first step becomes
        // current, after the process lost its bands.
        openSpectroradiometer(KVImages::kv610("12345"), 2);
        if (QTest::currentTestFailed())
            return;
        auto bandless = boundEditor();
        bandless->process().dynamicCast<Colorimeter::IWavelengthCalibration>()->clearBands();
        QTest::mouseClick(wavelengthEditorButton(bandless.get(), "pushButtonNext"), Qt::LeftButton);
        QCOMPARE(bandless->form()->stackedWidget->currentWidget(),
                 bandless->form()->pageInstructions);
        QCOMPARE(bandless->form()->tableWidgetStatus->rowCount(), 0);
        QCOMPARE(bandless->allText(QLatin1Char('\t'), true), QString());
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        QTest::keySequence(bandless.get(), QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    // Three apertures, three steps: the selection page with Next on, then
    // the instructions and capture of each step in turn; Next on a capture
    // page needs the step's valid reading, Finish comes on the last step
    // only; Previous walks back. A step's verdict shows only once that step
    // is captured, never the step before's over an empty table.
    void threeStepWalk()
    {
        openSpectroradiometer(KVImages::kv610("12345"), 3, true, true);
        if (QTest::currentTestFailed())
            return;
        auto editor = boundEditor(Colorimeter::VerifyMode);
        Calibrator::WavelengthCalibrationForm *ui = editor->form();
        QCOMPARE(editor->steps().size(), 3);
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageSelectSteps);
        QPushButton *next = wavelengthEditorButton(editor.get(), "pushButtonNext");
        QPushButton *previous = wavelengthEditorButton(editor.get(), "pushButtonPrevious");
        QPushButton *finish = wavelengthEditorButton(editor.get(), "pushButtonFinish");
        QVERIFY(next->isEnabled());
        for (int step = 0; step < 3; ++step) {
            QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageInstructions);
            QCOMPARE(previous->isEnabled(), step > 0);
            QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageCalibrate);
            QVERIFY(!next->isEnabled());
            QVERIFY(!finish->isEnabled());
            QCOMPARE(ui->labelMeasurementMessage->text(),
                     Calibrator::WavelengthCalibrationEditor::measurementRequestText());
            QVERIFY(wavelengthCell(ui->tableWidgetStatus, 3, 4).isEmpty());
            QVERIFY(captureForEditor(m_kv->meter, *editor));
            QTRY_VERIFY2(ui->labelMeasurementMessage->text().startsWith(
                             QStringLiteral("Wavelength verification PASSED.")),
                         qPrintable(ui->labelMeasurementMessage->text()));
            QCOMPARE(next->isEnabled(), step < 2);
            QCOMPARE(finish->isEnabled(), step == 2);
        }
        // Back: the last step's instructions, then the second step's capture
        // page with its readings still valid.
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageInstructions);
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageCalibrate);
        QCOMPARE(editor->currentStep(), editor->steps().at(1));
        QVERIFY(next->isEnabled());
        QVERIFY(!finish->isEnabled());
    }

    // The band table's reading indexes: 0 and -1 empty every cell (titles
    // stay), an index past the bands touches nothing, and the warning asks
    // for a measurement again.
    void readingIndexesOutsideTheBands()
    {
        openSpectroradiometer(KVImages::kv610("12345"));
        if (QTest::currentTestFailed())
            return;
        auto editor = boundEditor();
        QTest::mouseClick(wavelengthEditorButton(editor.get(), "pushButtonNext"), Qt::LeftButton);
        QVERIFY(captureForEditor(m_kv->meter, *editor));
        QTableWidget *table = editor->form()->tableWidgetStatus;
        QVERIFY(!wavelengthCell(table, 6, 4).isEmpty());
        auto *step = editor->currentStep().data();
        table->setItem(2, 2, new QTableWidgetItem(QStringLiteral("kept")));
        emit step->readingChanged(99);
        emit step->readingChanged(8);
        // The editor takes the step's signals queued: deliver them, then
        // check that no cell changed.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(wavelengthCell(table, 2, 2), QStringLiteral("kept"));
        QCOMPARE(table->rowCount(), 7);
        emit step->readingChanged(-1);
        QTRY_COMPARE(wavelengthCell(table, 2, 2), QString());
        QCOMPARE(wavelengthCell(table, 3, 0), QString());
        QCOMPARE(table->verticalHeaderItem(3)->text(), QStringLiteral("587.56"));
        // The step's readings cleared: the warning asks again, Finish off.
        step->clearReadings();
        QTRY_VERIFY(editor->form()->widgetMeasurementWarning->isVisible());
        QCOMPARE(editor->form()->labelMeasurementMessage->text(),
                 Calibrator::WavelengthCalibrationEditor::measurementRequestText());
        QVERIFY(!wavelengthEditorButton(editor.get(), "pushButtonFinish")->isEnabled());
    }

    // No usable storage: the error box titled with the editor's title,
    // nothing reaches the instrument or the disk, the editor stays.
    void finishWithoutInstrumentFolder()
    {
        MessageBoxAnswers boxes;
        openSpectroradiometer(KVImages::kv610("12345"));
        if (QTest::currentTestFailed())
            return;
        auto editor = boundEditor();
        editor->setStorageLocation(QString());
        QByteArray const before = m_kv->simulator->flashImage(wavelengthCorrectionRead, 0);
        QTest::mouseClick(wavelengthEditorButton(editor.get(), "pushButtonNext"), Qt::LeftButton);
        QVERIFY(captureForEditor(m_kv->meter, *editor));
        QSignalSpy done(editor.get(), &Calibrator::ICalibrationEditor::done);
        QString text;
        QString title;
        boxes.answerNext(QMessageBox::Ok, &text, &title);
        QTest::mouseClick(wavelengthEditorButton(editor.get(), "pushButtonFinish"), Qt::LeftButton);
        QVERIFY(finishEnded(editor.get()));
        QCOMPARE(text, QStringLiteral("An error occurred while updating calibration"));
        QCOMPARE(title,
                 QStringLiteral("Wavelength Calibration : KV-610 - 12345 (Aperture 1 Aperture, 5 "
                                "nm Bandwidth)"));
        QCOMPARE(done.count(), 0);
        QCOMPARE(m_kv->simulator->flashImage(wavelengthCorrectionRead, 0), before);
        QCOMPARE(editor->form()->stackedWidget->currentWidget(), editor->form()->pageCalibrate);
        QVERIFY(
            QDir(m_storage->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    // A record without lines (the helium source off): every band is read
    // but no band holds a line. The capture fails and says so on the page,
    // the bands' centroids, deltas and widths read NA instead of the numbers
    // an empty window gives. A calibration cannot go on from it; a
    // verification can be finished as failed, its report saying why.
    void captureWithoutLinesStaysInvalid_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("calibrate") << int(Colorimeter::CalibrateMode);
        QTest::newRow("verify") << int(Colorimeter::VerifyMode);
    }

    void captureWithoutLinesStaysInvalid()
    {
        QFETCH(int, mode);
        openSpectroradiometer(KVImages::kv610("12345"), 1, true, true);
        if (QTest::currentTestFailed())
            return;
        setVerbosity(Colorimeter::DetailedVerbosity);
        m_linesShown->store(false);
        auto editor = boundEditor(Colorimeter::CalibrationMode(mode));
        QTest::mouseClick(wavelengthEditorButton(editor.get(), "pushButtonNext"), Qt::LeftButton);
        QVERIFY(captureForEditor(m_kv->meter, *editor));
        auto *step
            = dynamic_cast<Colorimeter::WavelengthCalibrationStep *>(editor->currentStep().data());
        QVERIFY(step);
        QVERIFY(!step->isReadingValid());
        QString const reason
            = QStringLiteral("The capture failed: No spectral line was found in the bands at "
                             "388.86, 447.15, 501.57, 587.56, 667.82, 706.52, 777.72 nm.");
        bool const verify = mode == int(Colorimeter::VerifyMode);
        QTRY_COMPARE(editor->form()->labelMeasurementMessage->text(),
                     verify ? QStringLiteral("Wavelength verification FAILED.\n") + reason
                            : reason);
        QVERIFY(editor->form()->widgetMeasurementWarning->isVisible());
        QVERIFY(editor->form()->labelMeasurementIcon->isVisible());
        QTableWidget *table = editor->form()->tableWidgetStatus;
        auto process = editor->process().dynamicCast<Colorimeter::IWavelengthCalibration>();
        for (int b = 0; b < 7; ++b) {
            QCOMPARE(wavelengthCell(table, b, 0), QString::number(process->band(b)->lowerPixel()));
            QCOMPARE(wavelengthCell(table, b, 1), QString::number(process->band(b)->upperPixel()));
            for (int column = 4; column <= 8; ++column)
                QCOMPARE(wavelengthCell(table, b, column), QStringLiteral("NA"));
            QCOMPARE(wavelengthCell(table, b, 9), QStringLiteral("250 [Auto]"));
        }
        QCOMPARE(wavelengthEditorButton(editor.get(), "pushButtonFinish")->isEnabled(), verify);
        QVERIFY(!wavelengthEditorButton(editor.get(), "pushButtonNext")->isEnabled());
        screenshot(
            editor.get(),
            QStringLiteral("wavelength-editor-no-lines-%1.png").arg(mode ? "verify" : "calibrate"));

        // The source on again: the next capture is valid and Finish comes
        // on, the warning gone or the verification's verdict passed.
        m_linesShown->store(true);
        QVERIFY(captureForEditor(m_kv->meter, *editor));
        QTRY_VERIFY(wavelengthEditorButton(editor.get(), "pushButtonFinish")->isEnabled());
        QCOMPARE(editor->form()->widgetMeasurementWarning->isVisible(), verify);
        QVERIFY(!editor->form()->labelMeasurementIcon->isVisible());
        bool numeric = false;
        wavelengthCell(table, 3, 4).toDouble(&numeric);
        QVERIFY(numeric);
    }

    // A verification that cannot pass (no lines) is finished as failed: the
    // meter keeps its image, and the report ends with the step's reason and
    // the failed verdict the page showed.
    void failedVerificationIsRecorded()
    {
        openSpectroradiometer(KVImages::kv610("12345"));
        if (QTest::currentTestFailed())
            return;
        m_linesShown->store(false);
        QByteArray const before = m_kv->simulator->flashImage(wavelengthCorrectionRead, 0);
        auto editor = boundEditor(Colorimeter::VerifyMode);
        QSignalSpy done(editor.get(), &Calibrator::ICalibrationEditor::done);
        QTest::mouseClick(wavelengthEditorButton(editor.get(), "pushButtonNext"), Qt::LeftButton);
        QVERIFY(captureForEditor(m_kv->meter, *editor));
        QString const reason
            = QStringLiteral("The capture failed: No spectral line was found in the bands at "
                             "388.86, 447.15, 501.57, 587.56, 667.82, 706.52, 777.72 nm.");
        QTRY_VERIFY(wavelengthEditorButton(editor.get(), "pushButtonFinish")->isEnabled());
        QTest::mouseClick(wavelengthEditorButton(editor.get(), "pushButtonFinish"), Qt::LeftButton);
        QVERIFY(finishEnded(editor.get()));
        QCOMPARE(done.count(), 1);
        QCOMPARE(m_kv->simulator->flashImage(wavelengthCorrectionRead, 0), before);
        QFile log(m_storage->path() + QStringLiteral("/61012345/WavCal61012345.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QStringList const lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
        int const footer
            = lines.indexOf(QRegularExpression("^Wavelength verification completed on .*"));
        QVERIFY(footer > 3);
        QCOMPARE(lines.at(footer - 3), QStringLiteral("Aperture 1, 5 nm: ") + reason);
        QCOMPARE(lines.at(footer - 2), QStringLiteral(" *** Wavelength verification FAILED. *** "));
    }

    // Three steps, the second captured without lines: its capture fails, so
    // Next stays off there with the reason shown; captured again with the
    // lines, the walk goes on, and Finish calibrates all three.
    void stepWithoutLinesKeepsNextOff()
    {
        openSpectroradiometer(KVImages::kv610("12345"), 3);
        if (QTest::currentTestFailed())
            return;
        auto editor = boundEditor();
        QPushButton *next = wavelengthEditorButton(editor.get(), "pushButtonNext");
        QPushButton *finish = wavelengthEditorButton(editor.get(), "pushButtonFinish");
        for (int step = 0; step < 3; ++step) {
            m_linesShown->store(step != 1);
            QTest::mouseClick(next, Qt::LeftButton);
            QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(editor->form()->stackedWidget->currentWidget(), editor->form()->pageCalibrate);
            QVERIFY(captureForEditor(m_kv->meter, *editor));
            if (step == 1) {
                QTRY_VERIFY(editor->form()->labelMeasurementMessage->text().startsWith(
                    QStringLiteral("The capture failed: No spectral line was found")));
                QVERIFY(!next->isEnabled());
                QVERIFY(!finish->isEnabled());
                m_linesShown->store(true);
                QVERIFY(captureForEditor(m_kv->meter, *editor));
            }
            QTRY_COMPARE(next->isEnabled(), step < 2);
            QCOMPARE(finish->isEnabled(), step == 2);
        }
        m_kv->simulator->clearCommands();
        QSignalSpy done(editor.get(), &Calibrator::ICalibrationEditor::done);
        QTest::mouseClick(finish, Qt::LeftButton);
        QVERIFY(finishEnded(editor.get()));
        QCOMPARE(done.count(), 1);
        // One correction upload per step.
        QCOMPARE(m_kv->simulator->count(54), 3);
    }

    // Closing the meter: the title loses the meter, the pages are disabled
    // and nothing can be captured.
    void closingTheMeter()
    {
        openSpectroradiometer(KVImages::kv610("12345"));
        if (QTest::currentTestFailed())
            return;
        auto editor = boundEditor();
        QVERIFY(editor->form()->stackedWidget->isEnabled());
        QVERIFY(m_kv->meter->close());
        QTRY_COMPARE(editor->form()->labelTitle->fullText(),
                     QStringLiteral("Wavelength Calibration"));
        QVERIFY(!editor->form()->stackedWidget->isEnabled());
        QVERIFY(!editor->canCapture());
        QCOMPARE(
            editor->actionState(),
            Calibrator::ICalibrationEditor::ActionStates(Calibrator::ICalibrationEditor::Cancel));
    }
};

VISTREL_TEST(WavelengthCalibrationEditorTest)
#include "tst_wavelengthcalibrationeditor.moc"
