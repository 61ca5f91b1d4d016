/*
 * Drives the exposure linearity editor through its buttons and fields and checks what it shows,
 * what it sets on the meter and what Finish leaves behind. Most tests call openKV610 first, bind a
 * local editor to the bench's simulated meter, then move through the capture page with clicks,
 * captures and typed references. The editor counts capture positions 0 to 3 while its table and
 * its calibration step count ten zones, so actualZoneIndex links the two throughout. One test,
 * built only where KVSIMULATOR_SERVE is defined, runs against a meter reached over TCP instead of
 * the bench.
 */
#include "referenceeditortesting.h"

#include <mendora/base/readingsignalstrengthwidget.h>
#include <mendora/editors/exposurelinearitycalibrationeditor.h>

#include <testsupport/servedmeter.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icolorimeter.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>

#include <optional>

using namespace MendoraTest;

// QTest runs the private slots as tests, with init before and cleanup after each; the functions
// under plain private are helpers it does not run. Editors are locals of the tests, so they are
// gone before cleanup takes away the application and the meter they were given.
class ExposureLinearityCalibrationEditorTest : public QObject
{
    Q_OBJECT

    // The texts checked here are written with a point, as the C locale
    // shows them.
    std::optional<TestSupport::ShownLocale> m_locale;

private:
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    // Null until openKV610 makes it, so a test that skips that call must use neither m_bench nor
    // colorimeter().
    std::unique_ptr<ReferenceBench> m_bench;
    std::unique_ptr<QTemporaryDir> m_storage;

    // Valid only between init and cleanup: outside them the optional is empty and must not be
    // dereferenced.
    Calibrator::CalibrationApplication *application() { return &*m_application; }

    // A KV-610 ("12345") of 12.5 s maximum exposure with the band 2000 to
    // 3000 of 4000 counts, whose pixel records peak at 3000 light counts.
    void openKV610()
    {
        // The maximum exposure is given twice, to the meter and to its sensor element, and the two
        // must agree: 12500000 microseconds are the 12500 ms of the last zone.
        KVImages::Meter meter = KVImages::kv610("12345");
        meter.maximumExposureMicroseconds = 12500000;
        KVImages::CalibrationElements elements;
        elements.sensor.maximumExposureMicroseconds = 12500000;
        elements.sensor.lowCounts = 2000;
        elements.sensor.highCounts = 3000;
        elements.sensor.overloadCounts = 4000;
        elements.sensor.idealCounts = 2500;
        m_bench.reset(new ReferenceBench(meter, elements));
        QVERIFY(m_bench->listening);
        // A peak of 2000 counts on a floor of 1000 gives the 3000 light counts at the top. The
        // dark line is flat at 1000.
        QVector<quint16> const light = KVImages::linePixels(401, { { 200.0, 2000.0, 40.0 } }, 1000);
        QVector<quint16> const dark(401, 1000);
        QByteArray const record
            = KVImages::pixelRecord(m_bench->description, light, dark, KVImages::Conditions());
        // The record is captured by value because the simulator keeps this function after
        // openKV610 has returned and its locals are gone.
        m_bench->simulator->setRecordScript([record](int, short command, QByteArray const &) {
            return command == 12 ? record : QByteArray();
        });
        // A failed QVERIFY returns from this helper only, not from the test that called it. That
        // is why callers ask currentTestFailed() straight afterwards.
        QVERIFY(m_bench->meter->open());
    }

    static Colorimeter::ExposureLinearityCalibrationStep *
    linearityStep(Calibrator::ICalibrationEditor &editor)
    {
        // value(0) gives a default entry when nothing is selected, and the cast gives null for a
        // step of another kind. The tests use the result unchecked, so call this only for an
        // editor whose first selected step is the linearity one.
        return qobject_cast<Colorimeter::ExposureLinearityCalibrationStep *>(
            editor.selectedSteps().value(0).data());
    }

    Colorimeter::IColorimeter *colorimeter() const
    {
        // The exposure is read from the meter itself and not from the editor's labels, so a test
        // can tell a shown value from one really set.
        return dynamic_cast<Colorimeter::IColorimeter *>(m_bench->meter.data());
    }

private slots:
    void init()
    {
        // The locale comes first so that whatever is built later already formats numbers with a
        // point. The isolated home precedes the application, which therefore starts inside it.
        m_locale.emplace(QLocale::c());
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        m_storage.reset(new QTemporaryDir);
    }

    void cleanup()
    {
        // The reverse of init, starting with the bench, which a test makes after init. Resetting
        // it is harmless when the test made none. The application goes before the home it was
        // started in.
        m_bench.reset();
        m_storage.reset();
        m_application.reset();
        m_home.reset();
        m_locale.reset();
    }

    // The four measured zones of a KV-610 walked as the operator does:
    // the zone table, the band, the title's zone count, one capture and one
    // reference per zone, Finish appending the report.
    void linearityCalibrationRun()
    {
        openKV610();
        if (QTest::currentTestFailed())
            return;
        Calibrator::ExposureLinearityCalibrationEditor editor(application(), nullptr);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_bench->meter);
        editor.resize(1100, 800);
        // isVisible() is true only when the ancestors are shown too, so without this the
        // visibility checks below would say nothing about the form.
        editor.show();
        Calibrator::ReferenceCalibrationForm *ui = editor.form();
        QSignalSpy done(&editor, &Calibrator::ICalibrationEditor::done);

        QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageInformation);
        // -1 stands for no zone in capture; Next leads from here to position 0.
        QCOMPARE(editor.captureHint(), -1);
        QCOMPARE(enabledReferenceEditorButtons(&editor), QStringList({ "Cancel", "Next" }));
        QVERIFY(!ui->groupBoxLightSource->isVisible());
        // 2000 and 3000 of 4000 at half the range editor's percentages.
        QCOMPARE(ui->widgetSignalStrength->lowValue(), 25);
        // 3000 of 4000 is 75 percent, half of it 37.5, shown rounded up to 38; 2000 of 4000 gives
        // 50 percent and so exactly 25.
        QCOMPARE(ui->widgetSignalStrength->highValue(), 38);
        QCOMPARE(editor.currentZoneCount(), 4);
        // Positions 0 to 3 lead to table rows 2, 4, 8 and 9. Position 4 lies past the last
        // measured zone and -1 before the first, and both give -1 instead of a row.
        QCOMPARE(QList<int>({ editor.actualZoneIndex(0), editor.actualZoneIndex(1),
                              editor.actualZoneIndex(2), editor.actualZoneIndex(3),
                              editor.actualZoneIndex(4), editor.actualZoneIndex(-1) }),
                 QList<int>({ 2, 4, 8, 9, -1, -1 }));
        QTableWidget *zones = ui->tableWidgetStatus;
        QCOMPARE(zones->rowCount(), 10);
        QStringList labels;
        for (int r = 0; r < zones->rowCount(); ++r)
            labels << zones->verticalHeaderItem(r)->text();
        // The star marks zones that are not measured. Labels count from 1, so the unstarred 3, 5,
        // 9 and 10 are rows 2, 4, 8 and 9.
        QCOMPARE(labels, QStringList({ "1*", "2*", "3", "4*", "5", "6*", "7*", "8*", "9", "10" }));
        QCOMPARE(zones->horizontalHeaderItem(1)->text(), QStringLiteral("Old Factor"));
        QStringList const exposures
            = { "10", "20", "100", "500", "1000", "2000", "3000", "4000", "6000", "12500" };
        // Row 2 is the 100 ms zone, whose factor the others are divided by. It must be above 0
        // before it can serve as divisor below.
        double const normalizer = zones->item(2, 1)->text().toDouble();
        QVERIFY(normalizer > 0);
        for (int r = 0; r < 10; ++r) {
            QCOMPARE(zones->item(r, 0)->text(), exposures.at(r));
            // Before any capture the new factor is the old one over the normalizer, rounded to six
            // significant digits, so row 2 shows 1.
            QCOMPARE(zones->item(r, 2)->text(),
                     QString::number(zones->item(r, 1)->text().toDouble() / normalizer, 'g', 6));
        }
        screenshot(&editor, QStringLiteral("linearity-editor-information.png"));

        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageCapture);
        QStringList const zoneExposures = { "100", "1000", "6000", "12500" };
        for (int position = 0; position < 4; ++position) {
            QCOMPARE(editor.captureHint(), position);
            QVERIFY(ui->labelTitle->fullText().endsWith(
                QStringLiteral(" [%1 of 4]").arg(position + 1)));
            QCOMPARE(ui->labelExposure->text(),
                     QStringLiteral("Exposure: %1 msecs.").arg(zoneExposures.at(position)));
            QCOMPARE(ui->labelLuminance->isVisible(), position > 0);
            // The meter measures this zone at its exposure time.
            QCOMPARE(colorimeter()->exposure(Colorimeter::SensorId(0)),
                     zoneExposures.at(position).toDouble() / 1000.0);
            QVERIFY(ui->radioButtonUnits1->isChecked());
            QVERIFY(captureForEditor(m_bench->meter, editor));
            QVERIFY(!ui->labelMeasurementMessage->isVisible());
            // The peak of 3000 light counts of 4000.
            QCOMPARE(ui->widgetSignalStrength->currentValue(), 75);
            QVERIFY(ui->labelMeasuredValue->text() != QStringLiteral("0.00"));
            // A capture alone does not open the way on: Next stays disabled until the zone has a
            // reference.
            QVERIFY(!referenceEditorButton(&editor, "pushButtonNext")->isEnabled());
            QVERIFY(ui->labelFactorMessage->isVisible());
            QCOMPARE(ui->labelFactorMessage->text(),
                     QStringLiteral("Enter a reference value to proceed."));
            typeInto(ui->lineEditCorrection, QStringLiteral("50"));
            QVERIFY(!ui->labelFactorMessage->isVisible());
            // The step stores references by zone, not by position: the 50 typed at position 0 is
            // found under zone 2.
            QCOMPARE(linearityStep(editor)->referenceValue(editor.actualZoneIndex()), 50.0);
            if (position == 0)
                screenshot(&editor, QStringLiteral("linearity-editor-capture.png"));
            // Finish stays disabled until the last zone has its reference; there it takes the
            // place of Next, which has nowhere left to go.
            if (position < 3) {
                QVERIFY(!referenceEditorButton(&editor, "pushButtonFinish")->isEnabled());
                QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
            }
        }
        // The normalizing zone's factor is 1 once measured.
        QCOMPARE(zones->item(2, 2)->text(), QStringLiteral("1"));
        QVERIFY(!referenceEditorButton(&editor, "pushButtonNext")->isEnabled());
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonFinish"));
        QVERIFY(finishEnded(&editor));
        QCOMPARE(done.count(), 1);
        // Both the folder and the file name carry 610 followed by the serial 12345. Opening for
        // reading fails if Finish wrote no report.
        QFile log(m_storage->path() + QStringLiteral("/61012345/LinCal61012345.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.size() > 0);
    }

    // The first zone (100 ms) is the normalizing one: its reference
    // retyped after the next zone was measured changes every zone's
    // factor over it. The table shows, before Finish, exactly the factors
    // Finish writes into the chromaticity image (a float per zone from
    // byte 828), each in a column wide enough to show it whole.
    void tableShowsWhatFinishWrites()
    {
        openKV610();
        if (QTest::currentTestFailed())
            return;
        Calibrator::ExposureLinearityCalibrationEditor editor(application(), nullptr);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_bench->meter);
        editor.resize(1100, 800);
        editor.show();
        Calibrator::ReferenceCalibrationForm *ui = editor.form();
        QTableWidget *zones = ui->tableWidgetStatus;
        // Empties the field with key presses, so 55 replaces 50 instead of being added to it.
        // Unlike clear(), key presses make the line edit emit textEdited.
        auto retype = [ui](QString const &text) {
            ui->lineEditCorrection->setFocus();
            ui->lineEditCorrection->selectAll();
            QTest::keyClick(ui->lineEditCorrection, Qt::Key_Backspace);
            typeInto(ui->lineEditCorrection, text);
        };
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        for (int position = 0; position < 4; ++position) {
            QVERIFY(captureForEditor(m_bench->meter, editor));
            retype(QStringLiteral("50"));
            // Goes back only once the second zone has its reference, so a factor already worked
            // out has to follow the new normalizer. The walk then returns to position 1, where the
            // loop carries on.
            if (position == 1) {
                QVERIFY(clickReferenceEditorButton(&editor, "pushButtonPrevious"));
                QCOMPARE(editor.captureHint(), 0);
                retype(QStringLiteral("55"));
                QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
                QCOMPARE(editor.captureHint(), 1);
            }
            if (position < 3)
                QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        }
        // Collected before Finish is clicked, since the point is what the operator sees
        // beforehand.
        QStringList shown;
        for (int row = 0; row < zones->rowCount(); ++row)
            shown << zones->item(row, 2)->text();
        // As wide as the view needs for the widest text: nothing elided.
        QAbstractItemView const *view = zones;
        // The size hint is asked through QAbstractItemView because QTableView declares its own
        // override protected.
        QVERIFY2(zones->columnWidth(2) >= view->sizeHintForColumn(2),
                 qPrintable(shown.join(QLatin1Char(' '))));
        QCOMPARE(shown.at(2), QStringLiteral("1"));
        MessageBoxAnswers boxes;
        QString failure;
        // Set up before the click, because a message box would otherwise wait for an answer during
        // Finish. Its text, if any, then becomes the failure message.
        boxes.answerNext(QMessageBox::Ok, &failure);
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonFinish"));
        QVERIFY(finishEnded(&editor));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QByteArray const written = m_bench->simulator->flashImage(22, 0);
        QStringList wrote;
        // Row 2 is read at byte 836 and row 9 at 864. Six significant digits match the table's
        // format, so the texts can be compared directly.
        for (int row = 0; row < zones->rowCount(); ++row)
            wrote << QString::number(double(KVImages::f32(written, 828 + 4 * row)), 'g', 6);
        QCOMPARE(shown, wrote);
    }

    // References no calibration can use, on the first zone.
    void refusedReferences()
    {
        openKV610();
        if (QTest::currentTestFailed())
            return;
        Calibrator::ExposureLinearityCalibrationEditor editor(application(), nullptr);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_bench->meter);
        editor.resize(1100, 800);
        editor.show();
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        // With the capture done, the reference is the one thing still missing for Next.
        QVERIFY(captureForEditor(m_bench->meter, editor));
        Calibrator::ExposureLinearityCalibrationEditor *shown = &editor;
        // A function is passed instead of a number so that the stored reference can be read afresh
        // after an entry; the current zone here is 2.
        checkRefusedReferences(
            editor, *m_bench->simulator,
            [shown] { return linearityStep(*shown)->referenceValue(shown->actualZoneIndex()); },
            "pushButtonNext");
    }

#ifdef KVSIMULATOR_SERVE
    // The KV-610 that kvsimulator-serve offers a person is the calibration
    // meter: type 102, 12.5 s, so its exposure linearity has the ten zones
    // up to 6000 and 12500 ms and the four measured at 100, 1000, 6000 and
    // 12500 ms.
    void servedKV610CalibratesExposureLinearity()
    {
        // Declared first and so destroyed last: the served meter outlives the channel and the
        // editor that use it.
        TestSupport::ServedMeter serve;
        QString const address
            = serve.start(QStringLiteral(KVSIMULATOR_SERVE),
                          { QStringLiteral("--model"), QStringLiteral("KV-610") });
        // An empty address means the start failed; error() then says why.
        QVERIFY2(!address.isEmpty(), qPrintable(serve.error()));
        Meter::MeterPtr const meter(new Tovani::KVColorimeter("KV-610"));
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(address);
        meter->setChannel(channel);
        QVERIFY(meter->open());
        QCOMPARE(int(meter->meterType()), 102);
        {
            // The inner block ends the editor's life before the meter is closed below.
            Calibrator::ExposureLinearityCalibrationEditor editor(application(), nullptr);
            editor.setStorageLocation(m_storage->path());
            editor.ContainsMeter::setMeter(meter);
            editor.resize(1100, 800);
            editor.show();
            Calibrator::ReferenceCalibrationForm *ui = editor.form();
            QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageInformation);
            QCOMPARE(editor.currentZoneCount(), 4);
            QCOMPARE(QList<int>({ editor.actualZoneIndex(0), editor.actualZoneIndex(1),
                                  editor.actualZoneIndex(2), editor.actualZoneIndex(3) }),
                     QList<int>({ 2, 4, 8, 9 }));
            QTableWidget *zones = ui->tableWidgetStatus;
            QCOMPARE(zones->rowCount(), 10);
            QCOMPARE(zones->item(8, 0)->text(), QStringLiteral("6000"));
            QCOMPARE(zones->item(9, 0)->text(), QStringLiteral("12500"));
            QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
            QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageCapture);
            QCOMPARE(ui->labelExposure->text(), QStringLiteral("Exposure: 100 msecs."));
            screenshot(&editor, QStringLiteral("linearity-editor-served.png"));
        }
        meter->close();
    }
#endif

    // Previous walks back zone by zone and then to the information page,
    // where no zone is current and nothing more is set on the meter.
    void previousReturnsThroughTheZones()
    {
        openKV610();
        if (QTest::currentTestFailed())
            return;
        Calibrator::ExposureLinearityCalibrationEditor editor(application(), nullptr);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_bench->meter);
        editor.show();
        Calibrator::ReferenceCalibrationForm *ui = editor.form();
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        QVERIFY(captureForEditor(m_bench->meter, editor));
        typeInto(ui->lineEditCorrection, QStringLiteral("12"));
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        QCOMPARE(editor.captureHint(), 1);
        // The field belongs to the current zone: it is empty for the new one, and the 12 comes
        // back with the first.
        QVERIFY(ui->lineEditCorrection->text().isEmpty());
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonPrevious"));
        QCOMPARE(editor.captureHint(), 0);
        QCOMPARE(ui->lineEditCorrection->text(), QStringLiteral("12"));
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonPrevious"));
        QCOMPARE(editor.captureHint(), -1);
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageInformation);
        // Leaving the zones sets no exposure of 0 s: the first zone's stays.
        QCOMPARE(colorimeter()->exposure(Colorimeter::SensorId(0)), 0.1);
        // On the capture page the title ends in a count such as [1 of 4], so a bracket left here
        // would mean a zone still counted as current.
        QVERIFY(!ui->labelTitle->fullText().contains(QLatin1Char('[')));
        // No zone: a typed value or a unit reaches no zone -1 of the step.
        QCOMPARE(linearityStep(editor)->referenceValueFactor(-1), 0.0);
    }
};

// The class has Q_OBJECT inside a .cpp file, so the .moc include below must stay, after the class
// definition.
VISTREL_TEST(ExposureLinearityCalibrationEditorTest)
#include "tst_exposurelinearitycalibrationeditor.moc"
