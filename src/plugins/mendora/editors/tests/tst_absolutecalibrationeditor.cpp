/*
 * Drives the absolute calibration editor through its real widgets against a simulated KV-610, from
 * choosing a light source to the report on disk. A case opens the simulated meter, registers a
 * reference lamp with the application, binds an editor to the meter and then clicks, types and
 * captures as an operator would. Checks compare two views of the same state: what the form shows,
 * and what the editor's single calibration step holds. The home, application, bench and storage
 * folder are rebuilt around each case, so a remembered unit or lamp is set up by the case that
 * needs it.
 */
#include "referenceeditortesting.h"

#include <mendora/editors/absolutecalibrationeditor.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <colorimeter/calibrationsteps.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>

#include <cmath>

#include <optional>

using namespace MendoraTest;

class AbsoluteCalibrationEditorTest : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private:
    // Created first and released last, so the application and the bench exist only while the home
    // does.
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    std::unique_ptr<ReferenceBench> m_bench;
    std::unique_ptr<QTemporaryDir> m_storage;

    // Valid only between init() and cleanup(); outside them the optional is empty and must not be
    // dereferenced.
    Calibrator::CalibrationApplication *application() { return &*m_application; }

    // A KV-610 ("12345") with one aperture and one accessory of the given
    // radiometric type.
    void openKV610(qint16 accessoryType = 0)
    {
        KVImages::CalibrationElements elements;
        elements.accessories = { { "Objective", 0, 0, accessoryType } };
        m_bench.reset(new ReferenceBench(KVImages::kv610("12345"), elements));
        // A failing QVERIFY returns from this helper only, not from the test that called it, which
        // is why callers ask currentTestFailed() next.
        QVERIFY(m_bench->listening);
        QVector<quint16> const light = KVImages::linePixels(401, { { 200.0, 2000.0, 40.0 } }, 1000);
        QByteArray const record = KVImages::pixelRecord(
            m_bench->description, light, QVector<quint16>(401, 1000), KVImages::Conditions());
        // The record is captured by value, so it outlives this helper. Command 12 gets the same
        // record however often it is sent, which makes repeated captures identical; other commands
        // get an empty answer.
        m_bench->simulator->setRecordScript([record](int, short command, QByteArray const &) {
            return command == 12 ? record : QByteArray();
        });
        QVERIFY(m_bench->meter->open());
    }

private slots:
    void init()
    {
        m_home.reset(new IsolatedHome);
        // Built in place after the home, and before any editor, since the editors take a pointer
        // to it.
        m_application.emplace();
        m_storage.reset(new QTemporaryDir);
    }

    void cleanup()
    {
        // Reverse of the order of need: the editors are locals of the test functions and are
        // already gone here, then the bench goes, and the application before its home.
        m_bench.reset();
        m_storage.reset();
        m_application.reset();
        m_home.reset();
    }

    // The absolute calibration of the KV-610's one accessory against a
    // typed reference: straight to the information page, the light source,
    // a capture, the value, Finish appending the report.
    void absoluteCalibrationRun()
    {
        openKV610();
        // Without this stop the case would go on with a meter that never opened and bury the first
        // failure under later ones.
        if (QTest::currentTestFailed())
            return;
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        Calibrator::AbsoluteCalibrationEditor editor(application(), nullptr);
        editor.setStorageLocation(m_storage->path());
        // The qualified call names the ContainsMeter version of setMeter and bypasses virtual
        // dispatch.
        editor.ContainsMeter::setMeter(m_bench->meter);
        editor.resize(900, 600);
        editor.show();
        Calibrator::ReferenceCalibrationForm *ui = editor.form();
        QSignalSpy done(&editor, &Calibrator::ICalibrationEditor::done);
        QCOMPARE(editor.steps().size(), 1);
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageInformation);
        // The last part of the title comes from the step itself, so this checks how the title is
        // put together and not the step's own wording.
        QCOMPARE(ui->labelTitle->fullText(),
                 QStringLiteral("Absolute Calibration : KV-610 - 12345 (%1)")
                     .arg(editor.steps().at(0)->title(0)));
        QCOMPARE(enabledReferenceEditorButtons(&editor), QStringList { "Cancel" });
        chooseLightSource(ui->pushButtonSelectLightSource, QStringLiteral("Lamp 2856 K"));
        QCOMPARE(enabledReferenceEditorButtons(&editor), QStringList({ "Cancel", "Next" }));
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageCapture);
        QVERIFY(ui->labelMeasurementMessage->isVisible());
        QVERIFY(captureForEditor(m_bench->meter, editor));
        QVERIFY(!ui->labelMeasurementMessage->isVisible());
        auto *step
            = qobject_cast<Colorimeter::AbsoluteCalibrationStep *>(editor.steps().at(0).data());
        QCOMPARE(ui->labelMeasuredValue->text(), QString::number(step->measuredValue(), 'g', 6));
        QVERIFY(step->measuredValue() > 0);
        // A capture alone is not enough to finish: no reference value has been typed yet.
        QVERIFY(!referenceEditorButton(&editor, "pushButtonFinish")->isEnabled());
        // fL: the measured value shows in fL, the choice is remembered.
        QTest::mouseClick(ui->radioButtonUnits2, Qt::LeftButton);
        // The factor scales only what is shown; the step's measured value stays in the first unit.
        // A step value of 100 would have to read 29.1864 here.
        QCOMPARE(ui->labelMeasuredValue->text(),
                 QString::number(step->measuredValue() * 0.291864, 'g', 6));
        QCOMPARE(
            QSettings().value(QStringLiteral("Absolute Calibration Units/Luminance")).toString(),
            QStringLiteral("fL"));
        typeInto(ui->lineEditCorrection, QStringLiteral("29.2"));
        // The number is kept as typed and the factor beside it, not multiplied in: 29.2 fL stays
        // 29.2, though it equals about 100.05 in the first unit.
        QCOMPARE(step->referenceValue(), 29.2);
        QCOMPARE(step->referenceValueFactor(), 0.291864);
        screenshot(&editor, QStringLiteral("absolute-editor-capture.png"));
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonFinish"));
        QVERIFY(finishEnded(&editor));
        QCOMPARE(done.count(), 1);
        // Folder and file name both join the model digits and the serial number: 610 and 12345
        // give 61012345.
        QFile log(m_storage->path() + QStringLiteral("/61012345/AbsCal61012345.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.size() > 0);
    }

    // References no calibration can use, on the one step: Finish stays off
    // while the entry is refused.
    void refusedReferences()
    {
        openKV610();
        if (QTest::currentTestFailed())
            return;
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        Calibrator::AbsoluteCalibrationEditor editor(application(), nullptr);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_bench->meter);
        editor.resize(900, 600);
        editor.show();
        chooseLightSource(editor.form()->pushButtonSelectLightSource,
                          QStringLiteral("Lamp 2856 K"));
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        QVERIFY(captureForEditor(m_bench->meter, editor));
        auto *step
            = qobject_cast<Colorimeter::AbsoluteCalibrationStep *>(editor.steps().at(0).data());
        // The lambda below dereferences the step, so a failed cast has to end the case here.
        QVERIFY(step);
        // The lambda reads the step anew at each call, so the helper can compare the value before
        // and after an entry. It holds a plain pointer, valid as long as the editor lives.
        checkRefusedReferences(
            editor, *m_bench->simulator, [step] { return step->referenceValue(); },
            "pushButtonFinish");
    }

    // An accessory for luminous intensity: millicandelas show the measured
    // candelas times 1000, and the choice stores the factor 1000.
    void millicandelas()
    {
        openKV610(2);
        if (QTest::currentTestFailed())
            return;
        // The lamp is registered under radiometric type 2, the same number given to the accessory
        // above.
        addReferenceLamp(application(), QStringLiteral("Intensity lamp"), 2);
        Calibrator::AbsoluteCalibrationEditor editor(application(), nullptr);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_bench->meter);
        editor.show();
        Calibrator::ReferenceCalibrationForm *ui = editor.form();
        chooseLightSource(ui->pushButtonSelectLightSource, QStringLiteral("Intensity lamp"));
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        QCOMPARE(ui->labelPhotometricType->text(), QStringLiteral("Luminous Intensity"));
        QCOMPARE(ui->radioButtonUnits1->text(), QStringLiteral("candelas"));
        QCOMPARE(ui->radioButtonUnits2->text(), QStringLiteral("millicandelas"));
        QVERIFY(captureForEditor(m_bench->meter, editor));
        auto *step
            = qobject_cast<Colorimeter::AbsoluteCalibrationStep *>(editor.steps().at(0).data());
        double const candelas = step->measuredValue();
        QVERIFY(candelas > 0);
        QTest::mouseClick(ui->radioButtonUnits2, Qt::LeftButton);
        QCOMPARE(step->referenceValueFactor(), 1000.0);
        // Six digits, in plain digits as a typed number is written.
        QString const shown = ui->labelMeasuredValue->text();
        // Six digits in the 'g' format would turn 1234567 into 1.23457e+06; the label must not do
        // that.
        QVERIFY2(!shown.contains(QLatin1Char('e')), qPrintable(shown));
        // Rounding to six significant digits shifts a value by at most 5e-6 of itself. For
        // example, 123456.7 shown as 123457 is off by 0.3, within the 0.617 allowed.
        QVERIFY2(std::fabs(TestSupport::shownValue(shown) - candelas * 1000)
                     <= 5e-6 * candelas * 1000,
                 qPrintable(shown));
    }

    // Clear takes the source off the step only: the warning shows, Next
    // closes, the remembered source stays for the radiometric type.
    void clearLightSource()
    {
        openKV610();
        if (QTest::currentTestFailed())
            return;
        Colorimeter::LampDataPtr const lamp
            = addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        Calibrator::AbsoluteCalibrationEditor editor(application(), nullptr);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_bench->meter);
        editor.show();
        Calibrator::ReferenceCalibrationForm *ui = editor.form();
        chooseLightSource(ui->pushButtonSelectLightSource, QStringLiteral("Lamp 2856 K"));
        QVERIFY(ui->pushButtonClearLightSource->isEnabled());
        QTest::mouseClick(ui->pushButtonClearLightSource, Qt::LeftButton);
        QVERIFY(ui->widgetWarning->isVisible());
        QVERIFY(!ui->groupBoxInformation->isVisible());
        QCOMPARE(ui->labelLightSourceName->fullText(), QStringLiteral("No light source selected"));
        QCOMPARE(enabledReferenceEditorButtons(&editor), QStringList { "Cancel" });
        // The manager must still return the very lamp registered above, which shows that Clear did
        // not reach past the step.
        QCOMPARE(
            application()->lightSourceManager()->selectedLampData(Spectrane::RadiometricType(0)),
            lamp);
        // A cancelled dialog changes nothing.
        chooseLightSource(ui->pushButtonSelectLightSource, QString());
        QCOMPARE(ui->labelLightSourceName->fullText(), QStringLiteral("No light source selected"));
    }

    // A unit remembered in another language matches neither choice: the
    // first is checked and the step keeps no unit of its own.
    void foreignRememberedUnit()
    {
        openKV610();
        if (QTest::currentTestFailed())
            return;
        // Stored before the editor exists, under the same key that the fL choice writes in
        // absoluteCalibrationRun().
        QSettings().setValue(QStringLiteral("Absolute Calibration Units/Luminance"),
                             QStringLiteral("Leuchtdichte-Einheit"));
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        Calibrator::AbsoluteCalibrationEditor editor(application(), nullptr);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_bench->meter);
        editor.show();
        chooseLightSource(editor.form()->pushButtonSelectLightSource,
                          QStringLiteral("Lamp 2856 K"));
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonNext"));
        auto *step
            = qobject_cast<Colorimeter::AbsoluteCalibrationStep *>(editor.steps().at(0).data());
        QVERIFY(editor.form()->radioButtonUnits1->isChecked());
        // A factor of 0 on the step stands for no unit chosen, so it must not be used as a
        // multiplier; the editor's own conversionFactor() answers 1 instead, which leaves values
        // unscaled.
        QCOMPARE(step->referenceValueFactor(), 0.0);
        QCOMPARE(editor.conversionFactor(), 1.0);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a source file,
// not a header.
VISTREL_TEST(AbsoluteCalibrationEditorTest)
#include "tst_absolutecalibrationeditor.moc"
