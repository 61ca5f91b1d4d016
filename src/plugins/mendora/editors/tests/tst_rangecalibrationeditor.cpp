#include "referenceeditortesting.h"

#include <mendora/base/calibrationeditortypes.h>
#include <mendora/base/readingsignalstrengthwidget.h>
#include <mendora/editors/calibrationreadingtext.h>
#include <mendora/editors/rangecalibrationeditor.h>
#include <mendora/editors/referenceeditorregistration.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <lampfixture.h>
#include <lumentor/ol400setup.h>

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <limits>

#include <optional>

using namespace MendoraTest;

// What the scripted KV-410 answers to a measurement: the photopic light
// count of channel 0 and the tristimulus values. With a lamp, the meter sees
// it: 100 counts and 1/50 cd/m² per milliampere of lamp current.
struct RangeEditorFilterScript
{
    std::atomic<quint32> photopic { 464000 };
    std::atomic<int> luminance { 80 };
    QSharedPointer<AMPERON::SimulatedLamp> lamp;
};

// Pixels of the signal gauge in the pure green of a reading in the band and
// the pure red of one outside it.
QPair<int, int> rangeEditorGaugeColours(QWidget *gauge)
{
    QImage const image = gauge->grab().toImage();
    int green = 0;
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QColor const c = image.pixelColor(x, y);
            green += c == QColor(Qt::green) ? 1 : 0;
            red += c == QColor(Qt::red) ? 1 : 0;
        }
    }
    return qMakePair(green, red);
}

// A range step of a chosen radiometric type, with or without a reference,
// beside the driver's steps: the driver gives all its ranges one type.
class RangeEditorTypedStep : public Colorimeter::RangeCalibrationStep
{
public:
    RangeEditorTypedStep(Colorimeter::ICalibrationProcess *process, int type, bool reference)
        : Colorimeter::RangeCalibrationStep(process, Spectrane::RadiometricType(type), 0, {})
        , m_reference(reference)
    { }
    bool supportsReadings() const override { return true; }
    bool supportsReference() const override { return m_reference; }
    double suggestedValue() const override { return 0; }
    void setSuggestedValue(double) override { }
    double calculateSuggestedValue(int, double) const override { return 0; }
    Colorimeter::CorrectionPtr correction() override { return {}; }
    Colorimeter::CorrectionEditorPtr correctionEditor() override { return {}; }
    double savedCorrectionFactor(Colorimeter::FilterType, int) const override { return 1; }
    double correctionFactor(Colorimeter::FilterType, int) const override { return 1; }
    void setCorrectionFactor(Colorimeter::FilterType, int, double) override { }

private:
    bool m_reference;
};

// The range editor with steps of other types added to its selection.
class RangeEditorWithTypedSteps : public Calibrator::RangeCalibrationEditor
{
public:
    using Calibrator::RangeCalibrationEditor::RangeCalibrationEditor;
    void addStep(Meter::CalibrationStepPtr const &step)
    {
        m_steps.append(step);
        m_selectedSteps.append(step);
    }
};

// Pixels of a label as shown that are within a few levels of `colour`.
int rangeEditorIconPixels(QLabel *label, QColor const &colour)
{
    QImage const image = label->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QColor const c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) <= 8 && qAbs(c.green() - colour.green()) <= 8
                && qAbs(c.blue() - colour.blue()) <= 8)
                ++count;
        }
    }
    return count;
}

class RangeCalibrationEditorTest : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private:
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    std::unique_ptr<ReferenceBench> m_bench;
    std::unique_ptr<QTemporaryDir> m_storage;
    std::shared_ptr<RangeEditorFilterScript> m_script;

    Calibrator::CalibrationApplication *application() { return &*m_application; }

    // A KV-410 ("12345") with these ranges and a full scale of 928000
    // counts, whose filter records follow m_script.
    void openKV410(QList<KVImages::Element> const &ranges)
    {
        KVImages::CalibrationElements elements;
        elements.ranges = ranges;
        elements.sensor.overloadCounts = 928000;
        m_bench.reset(new ReferenceBench(KVImages::kv410("12345"), elements));
        QVERIFY(m_bench->listening);
        KVImages::Meter const description = m_bench->description;
        std::shared_ptr<RangeEditorFilterScript> script = m_script;
        m_bench->simulator->setRecordScript(
            [description, script](int, short command, QByteArray const &) {
                if (command != 20)
                    return QByteArray();
                quint32 p = script->photopic.load();
                float y = float(script->luminance.load());
                if (script->lamp) {
                    int const milliamperes = script->lamp->lampCurrentMilliamperes();
                    p = quint32(milliamperes) * 100;
                    y = float(milliamperes) / 50.f;
                }
                return KVImages::filterRecord(description, { p, p / 2, p / 2 }, { 0, 0, 0 },
                                              { y * 1.1f, y, y * 1.3f }, { y * 1.1f, y, y * 1.3f });
            });
        QVERIFY(m_bench->meter->open());
    }

    static QList<KVImages::Element> fourRanges()
    {
        return { { "A", 0 }, { "B", 1 }, { "C", 2 }, { "D", 3 } };
    }

    std::unique_ptr<Calibrator::RangeCalibrationEditor> openEditor()
    {
        std::unique_ptr<Calibrator::RangeCalibrationEditor> editor(
            new Calibrator::RangeCalibrationEditor(application(), nullptr));
        editor->setStorageLocation(m_storage->path());
        editor->ContainsMeter::setMeter(m_bench->meter);
        editor->resize(1100, 760);
        editor->show();
        return editor;
    }

    static Colorimeter::RangeCalibrationStep *rangeStep(Calibrator::ICalibrationEditor &editor,
                                                        int index)
    {
        return qobject_cast<Colorimeter::RangeCalibrationStep *>(
            editor.selectedSteps().value(index).data());
    }

private slots:
    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        m_storage.reset(new QTemporaryDir);
        m_script = std::make_shared<RangeEditorFilterScript>();
    }

    void cleanup()
    {
        m_bench.reset();
        m_storage.reset();
        m_application.reset();
        m_home.reset();
    }

    // Figures worked by hand from the rules: the suggested reference's
    // decimals, the signal percentage and the two bands.
    void numberTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Written here, before init(): in the C locale too.
        TestSupport::ShownLocale const shown(QLocale::c());
        using E = Calibrator::ReferenceCalibrationEditor;
        QTest::newRow("0.5") << E::formatReference(0.5) << "0.500";
        QTest::newRow("1") << E::formatReference(1) << "1.00";
        QTest::newRow("10") << E::formatReference(10) << "10.0";
        QTest::newRow("9.999 keeps two decimals") << E::formatReference(9.999) << "10.00";
        QTest::newRow("99.99 keeps one decimal") << E::formatReference(99.99) << "100.0";
        QTest::newRow("250") << E::formatReference(250) << "250";
        QTest::newRow("negative") << E::formatReference(-2) << "-2.000";
        QTest::newRow("not a number")
            << E::formatReference(std::numeric_limits<double>::quiet_NaN()) << "";
        QTest::newRow("half scale") << QString::number(E::signalPercent(464000, 928000)) << "50";
        QTest::newRow("a little more") << QString::number(E::signalPercent(464001, 928000)) << "51";
        QTest::newRow("above full scale")
            << QString::number(E::signalPercent(2000000, 928000)) << "100";
        QTest::newRow("full scale 0") << QString::number(E::signalPercent(5000, 0)) << "0";
        QTest::newRow("count near INT_MAX")
            << QString::number(E::signalPercent(2147483647.0, 1)) << "100";
        QTest::newRow("count no number")
            << QString::number(E::signalPercent(std::numeric_limits<double>::quiet_NaN(), 10))
            << "0";
        QTest::newRow("range band low") << QString::number(E::bandLow(2000, 4000, 100)) << "50";
        QTest::newRow("range band high") << QString::number(E::bandHigh(3000, 4000, 100)) << "75";
        QTest::newRow("linearity band low") << QString::number(E::bandLow(2000, 4000, 50)) << "25";
        QTest::newRow("linearity band high")
            << QString::number(E::bandHigh(3000, 4000, 50)) << "38";
        QTest::newRow("band past full scale")
            << QString::number(E::bandHigh(9000, 4000, 100)) << "100";
        QTest::newRow("exposure 0.25 s, 4 averages, automatic")
            << Calibrator::Internal::exposureText(0.25, 4, 0) << "250 x 4 [Auto]";
    }

    void numberTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // The whole range calibration of a four-range KV-410 in cd/m²: the
    // band, the saved factors, the light source, a capture per range with
    // the indicator in the band, the suggested references, Finish with the
    // report appended.
    void rangeCalibrationRun()
    {
        openKV410(fourRanges());
        if (QTest::currentTestFailed())
            return;
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        auto editor = openEditor();
        Calibrator::ReferenceCalibrationForm *ui = editor->form();
        QSignalSpy done(editor.get(), &Calibrator::ICalibrationEditor::done);
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageInformation);
        QCOMPARE(ui->labelTitle->fullText(),
                 QStringLiteral("Range Calibration : KV-410 - 12345 (Range A)"));
        QCOMPARE(ui->labelRange->text(), QStringLiteral("Range: A"));
        QVERIFY(ui->widgetWarning->isVisible());
        // The warning shows its picture, the amber triangle.
        QVERIFY(ui->labelWarningIcon->isVisible());
        QVERIFY(rangeEditorIconPixels(ui->labelWarningIcon, QColor(0xf5, 0xb4, 0x00)) > 50);
        QCOMPARE(ui->labelLightSourceName->fullText(), QStringLiteral("No light source selected"));
        QCOMPARE(enabledReferenceEditorButtons(editor.get()), QStringList { "Cancel" });
        // Overload 928000: 464000 and 560000 are 50 % and 60.3 %.
        QCOMPARE(ui->widgetSignalStrength->lowValue(), 50);
        QCOMPARE(ui->widgetSignalStrength->highValue(), 61);
        // The factor table: one row per range, the saved factors (the
        // neutral image holds none, which shows as 1).
        QTableWidget *factors = ui->tableWidgetFactors;
        QCOMPARE(factors->columnCount(), 6);
        QStringList headers;
        for (int c = 0; c < 6; ++c)
            headers << factors->horizontalHeaderItem(c)->text();
        QCOMPARE(headers,
                 QStringList({ "Photopic (A)", "Photopic (B)", "Red (A)", "Red (B)", "Blue (A)",
                               "Blue (B)" }));
        QCOMPARE(factors->rowCount(), 4);
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(factors->verticalHeaderItem(r)->text(), QString(QChar('A' + r)));
            for (int c = 0; c < 6; ++c)
                QCOMPARE(factors->item(r, c)->text(), QStringLiteral("1"));
        }
        screenshot(editor.get(), QStringLiteral("range-editor-information.png"));

        QStringList listed;
        chooseLightSource(ui->pushButtonSelectLightSource, QStringLiteral("Lamp 2856 K"), &listed);
        QCOMPARE(listed, QStringList { "Lamp 2856 K [Radiance]" });
        QCOMPARE(ui->labelLightSourceName->fullText(), QStringLiteral("Lamp 2856 K"));
        QVERIFY(!ui->widgetWarning->isVisible());
        QVERIFY(ui->groupBoxInformation->isVisible());
        // The blue information sign beside the instructions.
        QVERIFY(ui->labelIcon->isVisible());
        QVERIFY(rangeEditorIconPixels(ui->labelIcon, QColor(0x2a, 0x6f, 0xdb)) > 500);
        QVERIFY(ui->textEditInstructions->toPlainText().contains(
            QStringLiteral("Allow light source warm up time before making a measurement.")));
        QVERIFY(clickReferenceEditorButton(editor.get(), "pushButtonNext"));
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageCapture);
        QCOMPARE(ui->labelPhotometricType->text(), QStringLiteral("Luminance"));
        QVERIFY(ui->radioButtonUnits1->isChecked());
        QCOMPARE(ui->radioButtonUnits1->text(), QString::fromUtf8("cd/m² = nits"));
        QVERIFY(ui->labelMeasurementMessage->isVisible());
        QVERIFY(ui->labelFactorMessage->isVisible());

        QStringList const references = { "350", "120", "50", "20" };
        // The factors worked by hand. Both channels read X, Y, Z = 88, 80,
        // 104 in every range and every saved factor is 1. Range A, the
        // normaliser: raw factor = reference / measured, each divided by
        // channel A's, so all six are 1; the overall factor becomes 350/80
        // and the chromaticity factor holds channel A's Red and Blue
        // relative to Photopic. Any later range: (reference / 80) divided
        // by the overall change 350/80 (the lamp's X/Y and Z/Y and the
        // chromaticity change cancel for Red and Blue) = reference / 350.
        QStringList const factorsShown = { "1", "0.342857", "0.142857", "0.0571429" };
        QStringList const suggestions
            = { QString(), QString::fromUtf8("Suggested Luminance: 100 cd/m² = nits"),
                QString::fromUtf8("Suggested Luminance: 60.0 cd/m² = nits"),
                QString::fromUtf8("Suggested Luminance: 12.0 cd/m² = nits") };
        for (int range = 0; range < 4; ++range) {
            QCOMPARE(ui->labelRange->text(), QStringLiteral("Range: %1").arg(QChar('A' + range)));
            QCOMPARE(ui->labelLuminance->isVisible(), range > 0);
            if (range > 0)
                QCOMPARE(ui->labelLuminance->text(), suggestions.at(range));
            // Every range got the light source chosen once.
            QCOMPARE(rangeStep(*editor, range)->lampData()->name(), QStringLiteral("Lamp 2856 K"));
            QVERIFY(!referenceEditorButton(editor.get(), "pushButtonNext")->isEnabled());
            QVERIFY(captureForEditor(m_bench->meter, *editor));
            QCOMPARE(ui->widgetSignalStrength->currentValue(), 50);
            QVERIFY(!ui->labelMeasurementMessage->isVisible());
            QCOMPARE(ui->labelMeasuredValue->text(), QStringLiteral("80"));
            QCOMPARE(ui->tableWidgetReading->item(2, 0)->text(), QStringLiteral("8.000e+01"));
            // A reading alone opens nothing: the reference is missing.
            QVERIFY(!referenceEditorButton(editor.get(), "pushButtonNext")->isEnabled());
            QVERIFY(!referenceEditorButton(editor.get(), "pushButtonFinish")->isEnabled());
            QString const overallBefore = ui->lineEditOverall->text();
            typeInto(ui->lineEditCorrection, references.at(range));
            QVERIFY(!ui->labelFactorMessage->isVisible());
            QCOMPARE(rangeStep(*editor, range)->correctedValue(), references.at(range).toDouble());
            // The driver's recomputed factors fill this range's row; the
            // normaliser range also moves the overall factor.
            for (int c = 0; c < 6; ++c)
                QCOMPARE(factors->item(range, c)->text(), factorsShown.at(range));
            if (range == 0)
                QVERIFY(ui->lineEditOverall->text() != overallBefore);
            if (range == 0)
                screenshot(editor.get(), QStringLiteral("range-editor-capture.png"));
            if (range < 3) {
                QVERIFY(!referenceEditorButton(editor.get(), "pushButtonFinish")->isEnabled());
                QVERIFY(clickReferenceEditorButton(editor.get(), "pushButtonNext"));
                QVERIFY(ui->lineEditCorrection->text().isEmpty());
            }
        }
        QVERIFY(!referenceEditorButton(editor.get(), "pushButtonNext")->isEnabled());
        QVERIFY(clickReferenceEditorButton(editor.get(), "pushButtonFinish"));
        QVERIFY(finishEnded(editor.get()));
        QCOMPARE(done.count(), 1);
        QFile log(m_storage->path() + QStringLiteral("/41012345/RangeCal41012345.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.size() > 0);
    }

    // The lamp bridge: the KV-410 looks into the simulated OL-400's lamp.
    // The operator raises the target current on the lamp's setup page until
    // the gauge turns green, then calibrates every range in fL. Overload
    // 928000 gives the band 50..61 %: 4.5 A gives 450000 counts, 48.5 %
    // shown as 49 (red); 5.0 A gives 500000 counts, 53.9 % shown as 54
    // (green), and 100 cd/m², 29.1864 fL.
    void rangeCalibrationAgainstTheLamp()
    {
        LampFixture lampFixture;
        Lamp::LampPtr lamp(lampFixture.lamp.release());
        Lumentor::OL400Setup lampPage;
        lampPage.setLamp(lamp);
        lampPage.show();
        QVERIFY(lamp->open());
        QTRY_VERIFY(lampPage.isEnabled());
        // The lamp manager polls an open lamp; its reports move the current.
        lamp->autoUpdate(true);
        QTest::mouseClick(lampPage.findChild<QRadioButton *>(QStringLiteral("radioButtonLampOn")),
                          Qt::LeftButton);
        QTRY_VERIFY(lamp->isLampOn());

        m_script->lamp = lampFixture.device;
        openKV410(fourRanges());
        if (QTest::currentTestFailed())
            return;
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        auto editor = openEditor();
        Calibrator::ReferenceCalibrationForm *ui = editor->form();
        QSignalSpy done(editor.get(), &Calibrator::ICalibrationEditor::done);
        chooseLightSource(ui->pushButtonSelectLightSource, QStringLiteral("Lamp 2856 K"));
        QVERIFY(clickReferenceEditorButton(editor.get(), "pushButtonNext"));
        QTest::mouseClick(ui->radioButtonUnits2, Qt::LeftButton);
        QCOMPARE(ui->radioButtonUnits2->text(), QStringLiteral("fL"));

        auto *currentField
            = lampPage.findChild<QLineEdit *>(QStringLiteral("lineEditTargetCurrent"));
        auto *setCurrent
            = lampPage.findChild<QPushButton *>(QStringLiteral("pushButtonTargetCurrent"));
        QVERIFY(currentField && setCurrent);
        QStringList walked;
        QString inBandAt;
        for (int milliamperes = 3000; milliamperes <= 6500 && inBandAt.isEmpty();
             milliamperes += 500) {
            QString const amperes = QString::number(milliamperes / 1000.0, 'f', 1);
            // The page takes the next target once the lamp has the last one.
            QTRY_VERIFY(currentField->isEnabled());
            currentField->selectAll();
            QTest::keyClicks(currentField, amperes);
            QTest::mouseClick(setCurrent, Qt::LeftButton);
            QTRY_COMPARE(lampFixture.device->lampCurrentMilliamperes(), milliamperes);
            QVERIFY(captureForEditor(m_bench->meter, *editor));
            QPair<int, int> const colours = rangeEditorGaugeColours(ui->widgetSignalStrength);
            walked << QStringLiteral("%1 A: %2 %3")
                          .arg(amperes)
                          .arg(ui->widgetSignalStrength->currentValue())
                          .arg(colours.first > 0        ? "green"
                                   : colours.second > 0 ? "red"
                                                        : "-");
            if (colours.first > 0)
                inBandAt = amperes;
        }
        QCOMPARE(walked,
                 QStringList({ "3.0 A: 33 red", "3.5 A: 38 red", "4.0 A: 44 red", "4.5 A: 49 red",
                               "5.0 A: 54 green" }));
        QCOMPARE(ui->labelMeasuredValue->text(), QStringLiteral("29.1864"));
        screenshot(editor.get(), QStringLiteral("range-editor-lamp-in-band.png"));
        screenshot(&lampPage, QStringLiteral("range-editor-lamp-page.png"));

        QStringList const references = { "29.2", "14.6", "7.3", "2.9" };
        for (int range = 0; range < 4; ++range) {
            if (range > 0) {
                QVERIFY(captureForEditor(m_bench->meter, *editor));
                QCOMPARE(ui->widgetSignalStrength->currentValue(), 54);
            }
            QVERIFY(ui->radioButtonUnits2->isChecked());
            typeInto(ui->lineEditCorrection, references.at(range));
            QCOMPARE(rangeStep(*editor, range)->correctedValue(), references.at(range).toDouble());
            QCOMPARE(rangeStep(*editor, range)->correctedValueUnits(), QStringLiteral("fL"));
            if (range < 3)
                QVERIFY(clickReferenceEditorButton(editor.get(), "pushButtonNext"));
        }
        // What the factor table shows before Finish is what reaches the flash.
        QTableWidget *factors = ui->tableWidgetFactors;
        QVector<double> shown;
        for (int f = 0; f < 3; ++f)
            for (int c = 0; c < 2; ++c)
                for (int r = 0; r < 4; ++r)
                    shown << factors->item(r, 2 * f + c)->text().toDouble();
        QVERIFY(clickReferenceEditorButton(editor.get(), "pushButtonFinish"));
        QVERIFY(finishEnded(editor.get()));
        QCOMPARE(done.count(), 1);

        // The head image: float factors at 100 + 72 × filter + 16 × channel
        // + 4 × range, neutral 1 before the calibration.
        QByteArray const head = m_bench->simulator->flashImage(16, 0);
        QVERIFY(head.size() >= 100 + 72 * 3);
        int changed = 0;
        for (int f = 0; f < 3; ++f) {
            for (int c = 0; c < 2; ++c) {
                for (int r = 0; r < 4; ++r) {
                    float stored = 0;
                    std::memcpy(&stored, head.constData() + 100 + 72 * f + 16 * c + 4 * r, 4);
                    double const expected = shown.at(f * 8 + c * 4 + r);
                    QVERIFY2(qAbs(double(stored) - expected) <= 1e-5 * qAbs(expected),
                             qPrintable(QStringLiteral("filter %1 channel %2 range %3: %4 vs %5")
                                            .arg(f)
                                            .arg(c)
                                            .arg(r)
                                            .arg(double(stored))
                                            .arg(expected)));
                    changed += qAbs(double(stored) - 1.0) > 1e-3 ? 1 : 0;
                }
            }
        }
        QVERIFY(changed > 0);
        QFile log(m_storage->path() + QStringLiteral("/41012345/RangeCal41012345.txt"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QByteArray const report = log.readAll();
        QVERIFY(report.contains("Range calibration report for KV-410 S/N 12345"));
        VERIFY_CLEAN_TRAFFIC(lampFixture);
        lamp->autoUpdate(false);
        lamp->close();
    }

    // Units: "fL" goes to the settings and the step, the next range comes
    // up in fL, every keystroke stores the number, a return refills it.
    void referenceUnitsAndEntry()
    {
        openKV410(fourRanges());
        if (QTest::currentTestFailed())
            return;
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        auto editor = openEditor();
        Calibrator::ReferenceCalibrationForm *ui = editor->form();
        chooseLightSource(ui->pushButtonSelectLightSource, QStringLiteral("Lamp 2856 K"));
        QVERIFY(clickReferenceEditorButton(editor.get(), "pushButtonNext"));
        Colorimeter::RangeCalibrationStep *first = rangeStep(*editor, 0);
        QCOMPARE(first->correctedValueFactor(), 1.0);
        QTest::mouseClick(ui->radioButtonUnits2, Qt::LeftButton);
        QVERIFY(ui->radioButtonUnits2->isChecked());
        QCOMPARE(QSettings().value(QStringLiteral("Range Calibration Units/Luminance")).toString(),
                 QStringLiteral("fL"));
        QCOMPARE(first->correctedValueFactor(), 0.291864);
        QCOMPARE(first->correctedValueUnits(), QStringLiteral("fL"));
        QList<double> stored;
        for (QChar const c : QStringLiteral("350")) {
            QTest::keyClicks(ui->lineEditCorrection, QString(c));
            stored << first->correctedValue();
        }
        QCOMPARE(stored, QList<double>({ 3, 35, 350 }));
        QVERIFY(captureForEditor(m_bench->meter, *editor));
        QCOMPARE(ui->labelMeasuredValue->text(), QString::number(80 * 0.291864, 'g', 6));
        // Letters stay as typed and are refused in words; taking them out
        // brings the number back.
        QTest::keyClicks(ui->lineEditCorrection, QStringLiteral("-x"));
        QCOMPARE(ui->lineEditCorrection->text(), QStringLiteral("350-x"));
        QCOMPARE(first->correctedValue(), 0.0);
        QCOMPARE(ui->labelFactorMessage->text(), QStringLiteral("Not a number."));
        QTest::keyClick(ui->lineEditCorrection, Qt::Key_Backspace);
        QTest::keyClick(ui->lineEditCorrection, Qt::Key_Backspace);
        QCOMPARE(first->correctedValue(), 350.0);
        QVERIFY(clickReferenceEditorButton(editor.get(), "pushButtonNext"));
        Colorimeter::RangeCalibrationStep *second = rangeStep(*editor, 1);
        QVERIFY(ui->radioButtonUnits2->isChecked());
        QCOMPARE(second->correctedValueFactor(), 0.291864);
        // 350 fL × 2/7 in fL again: 100 up to the rounding of the factor.
        QStringList const words = ui->labelLuminance->text().split(QLatin1Char(' '));
        QCOMPARE(words.size(), 4);
        QCOMPARE(words.at(0) + words.at(1) + words.at(3),
                 QStringLiteral("Suggested") + "Luminance:fL");
        QVERIFY(qAbs(words.at(2).toDouble() - 100.0) < 0.05);
        // Back on the first range its value comes back into the entry.
        QVERIFY(clickReferenceEditorButton(editor.get(), "pushButtonPrevious"));
        QCOMPARE(ui->lineEditCorrection->text(), QStringLiteral("350"));
        // An emptied entry is no reference: the way on closes.
        ui->lineEditCorrection->selectAll();
        QTest::keyClick(ui->lineEditCorrection, Qt::Key_Delete);
        QCOMPARE(first->correctedValue(), 0.0);
        QVERIFY(ui->labelFactorMessage->isVisible());
        QVERIFY(!referenceEditorButton(editor.get(), "pushButtonNext")->isEnabled());
        // Cleared readings leave an empty table with the warning.
        first->clearReadings();
        QTRY_VERIFY(ui->labelMeasurementMessage->isVisible());
        QVERIFY(!ui->tableWidgetReading->item(2, 0));
    }

    // References no calibration can use, on the first of four ranges.
    void refusedReferences()
    {
        openKV410(fourRanges());
        if (QTest::currentTestFailed())
            return;
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        auto editor = openEditor();
        chooseLightSource(editor->form()->pushButtonSelectLightSource,
                          QStringLiteral("Lamp 2856 K"));
        QVERIFY(clickReferenceEditorButton(editor.get(), "pushButtonNext"));
        QVERIFY(captureForEditor(m_bench->meter, *editor));
        Calibrator::RangeCalibrationEditor *shown = editor.get();
        checkRefusedReferences(
            *editor, *m_bench->simulator,
            [shown] { return rangeStep(*shown, 0)->correctedValue(); }, "pushButtonNext");
    }

    // Typed in a German locale: "12,5" stores 12.5 and comes back as "12,5".
    void germanLocaleEntry()
    {
        QLocale const previous;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        struct Restore
        {
            QLocale locale;
            ~Restore() { QLocale::setDefault(locale); }
        } restore { previous };
        openKV410(fourRanges());
        if (QTest::currentTestFailed())
            return;
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        auto editor = openEditor();
        Calibrator::ReferenceCalibrationForm *ui = editor->form();
        chooseLightSource(ui->pushButtonSelectLightSource, QStringLiteral("Lamp 2856 K"));
        QVERIFY(clickReferenceEditorButton(editor.get(), "pushButtonNext"));
        QVERIFY(captureForEditor(m_bench->meter, *editor));
        typeInto(ui->lineEditCorrection, QStringLiteral("12,5"));
        QCOMPARE(rangeStep(*editor, 0)->correctedValue(), 12.5);
        QVERIFY(clickReferenceEditorButton(editor.get(), "pushButtonNext"));
        QVERIFY(clickReferenceEditorButton(editor.get(), "pushButtonPrevious"));
        QCOMPARE(ui->lineEditCorrection->text(), QStringLiteral("12,5"));
        // The suggestion reads in the same locale, without grouping.
        QCOMPARE(Calibrator::ReferenceCalibrationEditor::formatReference(12.5),
                 QStringLiteral("12,5"));
        QCOMPARE(Calibrator::ReferenceCalibrationEditor::formatReference(1234.4),
                 QStringLiteral("1234"));
        screenshot(editor.get(), QStringLiteral("range-editor-german.png"));
    }

    // A closed meter lists no ranges: pages disabled, nothing to capture,
    // Cancel alone; opening it brings the first range up.
    void followsTheMeterOpening()
    {
        openKV410(fourRanges());
        if (QTest::currentTestFailed())
            return;
        m_bench->meter->close();
        auto editor = openEditor();
        Calibrator::ReferenceCalibrationForm *ui = editor->form();
        QCOMPARE(editor->steps().size(), 0);
        QVERIFY(!ui->stackedWidget->isEnabled());
        QVERIFY(!editor->canCapture());
        QCOMPARE(editor->state(), Calibrator::CalibrationStepMachine::NoState);
        QCOMPARE(enabledReferenceEditorButtons(editor.get()), QStringList { "Cancel" });
        QCOMPARE(ui->labelTitle->fullText(), QStringLiteral("Range Calibration"));
        QVERIFY(m_bench->meter->open());
        QTRY_COMPARE(editor->steps().size(), 4);
        QVERIFY(ui->stackedWidget->isEnabled());
        QCOMPARE(ui->stackedWidget->currentWidget(), ui->pageInformation);
        QCOMPARE(ui->labelTitle->fullText(),
                 QStringLiteral("Range Calibration : KV-410 - 12345 (Range A)"));
        // Taken away while open: the ranges stay, capturing is over.
        editor->ContainsMeter::setMeter(Meter::MeterPtr());
        QCOMPARE(editor->steps().size(), 4);
        QVERIFY(!editor->canCapture());
        QVERIFY(!editor->calibrationSupported());
    }

    // A reading of Y 0 opens Next with a reference, but Next stays on the
    // range, and Finish never opens on such a reading.
    void darkReadingDoesNotAdvance()
    {
        m_script->luminance = 0;
        openKV410(fourRanges());
        if (QTest::currentTestFailed())
            return;
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        auto editor = openEditor();
        Calibrator::ReferenceCalibrationForm *ui = editor->form();
        chooseLightSource(ui->pushButtonSelectLightSource, QStringLiteral("Lamp 2856 K"));
        QVERIFY(clickReferenceEditorButton(editor.get(), "pushButtonNext"));
        QVERIFY(captureForEditor(m_bench->meter, *editor));
        typeInto(ui->lineEditCorrection, QStringLiteral("100"));
        QVERIFY(clickReferenceEditorButton(editor.get(), "pushButtonNext"));
        QCOMPARE(ui->labelRange->text(), QStringLiteral("Range: A"));
        QCOMPARE(editor->currentStep(),
                 editor->selectedSteps().at(0).objectCast<Colorimeter::ICalibrationStep>());
    }

    // Select on a range chooses from the current range's type and gives the
    // source to every selected range that takes a reference, whatever its
    // type; only the current range's type remembers it. Clear empties them
    // all again.
    void selectAllLightSourcesOverMixedTypes()
    {
        openKV410(fourRanges());
        if (QTest::currentTestFailed())
            return;
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        addReferenceLamp(application(), QStringLiteral("Illuminance lamp"), 1);
        RangeEditorWithTypedSteps editor(application(), nullptr);
        editor.setStorageLocation(m_storage->path());
        editor.ContainsMeter::setMeter(m_bench->meter);
        editor.resize(1100, 760);
        editor.show();
        Calibrator::ReferenceCalibrationForm *ui = editor.form();
        QCOMPARE(editor.selectedSteps().size(), 4);
        auto *process = qobject_cast<Colorimeter::ICalibrationProcess *>(editor.process().data());
        QVERIFY(process);
        auto irradiance = QSharedPointer<RangeEditorTypedStep>::create(process, 1, true);
        auto noReference = QSharedPointer<RangeEditorTypedStep>::create(process, 1, false);
        editor.addStep(irradiance);
        editor.addStep(noReference);
        auto const current = editor.currentStep();
        QVERIFY(current);
        QCOMPARE(int(current->radiometricType()), 0);

        QStringList listed;
        chooseLightSource(ui->pushButtonSelectLightSource, QStringLiteral("Lamp 2856 K"), &listed);
        QCOMPARE(listed, QStringList { "Lamp 2856 K [Radiance]" });
        for (int range = 0; range < 4; ++range)
            QCOMPARE(rangeStep(editor, range)->lampData()->name(), QStringLiteral("Lamp 2856 K"));
        QVERIFY(irradiance->lampData());
        QCOMPARE(irradiance->lampData()->name(), QStringLiteral("Lamp 2856 K"));
        QVERIFY(!noReference->lampData());
        QCOMPARE(editor.selectedLampData(Spectrane::RadiometricType(0))->name(),
                 QStringLiteral("Lamp 2856 K"));
        QVERIFY(!editor.selectedLampData(Spectrane::RadiometricType(1)));
        QVERIFY(!ui->widgetWarning->isVisible());

        QTest::mouseClick(ui->pushButtonClearLightSource, Qt::LeftButton);
        for (int range = 0; range < 4; ++range)
            QVERIFY(!rangeStep(editor, range)->lampData());
        QVERIFY(!irradiance->lampData());
        QVERIFY(ui->widgetWarning->isVisible());
        // The remembered source stays for the next calibration.
        QCOMPARE(editor.selectedLampData(Spectrane::RadiometricType(0))->name(),
                 QStringLiteral("Lamp 2856 K"));
    }

    // Reset ends the calibration as it stands: the editor closes without a
    // box, nothing is written to the meter or the instrument folder.
    void resetClosesWithoutCalibrating()
    {
        openKV410(fourRanges());
        if (QTest::currentTestFailed())
            return;
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        QByteArray const headBefore = m_bench->simulator->flashImage(16, 0);
        auto editor = openEditor();
        Calibrator::ReferenceCalibrationForm *ui = editor->form();
        chooseLightSource(ui->pushButtonSelectLightSource, QStringLiteral("Lamp 2856 K"));
        QVERIFY(clickReferenceEditorButton(editor.get(), "pushButtonNext"));
        QVERIFY(captureForEditor(m_bench->meter, *editor));
        typeInto(ui->lineEditCorrection, QStringLiteral("100"));
        QVERIFY(referenceEditorButton(editor.get(), "pushButtonNext")->isEnabled());
        QSignalSpy done(editor.get(), &Calibrator::ICalibrationEditor::done);
        // A box the reset asked would be kept (and answered No) here.
        MessageBoxAnswers boxes;
        QVERIFY(QMetaObject::invokeMethod(editor.get(), "reset"));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(done.count(), 1);
        QCOMPARE(boxes.count(), 0);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(m_bench->simulator->flashImage(16, 0), headBefore);
        QCOMPARE(QDir(m_storage->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }

    // The plug-in's start fills the Calibrate mode's table for the four
    // reference processes.
    void registeredForTheirProcessTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("className");
        QTest::newRow("radiometric") << 6 << "Calibrator::RadiometricCalibrationEditor";
        QTest::newRow("exposure linearity")
            << 7 << "Calibrator::ExposureLinearityCalibrationEditor";
        QTest::newRow("range") << 8 << "Calibrator::RangeCalibrationEditor";
        QTest::newRow("absolute") << 9 << "Calibrator::AbsoluteCalibrationEditor";
    }

    void registeredForTheirProcessTypes()
    {
        QFETCH(int, type);
        Calibrator::registerReferenceCalibrationEditors();
        std::unique_ptr<Calibrator::ICalibrationEditor> editor(
            Calibrator::CalibrationEditorTypes::createEditor(Colorimeter::CalibrationType(type),
                                                             application(), nullptr));
        QVERIFY(editor);
        QTEST(QString::fromLatin1(editor->metaObject()->className()), "className");
        QCOMPARE(editor->identifier(), type);
    }

    // A meter of one range is calibrated like one of several.
    void singleRangeStartsOnInformation()
    {
        openKV410({ { "A", 0 } });
        if (QTest::currentTestFailed())
            return;
        auto editor = openEditor();
        QCOMPARE(editor->form()->stackedWidget->currentWidget(), editor->form()->pageInformation);
        QCOMPARE(editor->state(), Calibrator::CalibrationStepMachine::Information);
        QCOMPARE(editor->form()->tableWidgetFactors->rowCount(), 1);
    }

    // Without an instrument folder Finish writes nothing and says so.
    void finishWithoutFolderShowsTheError()
    {
        MessageBoxAnswers boxes;
        openKV410({ { "A", 0 } });
        if (QTest::currentTestFailed())
            return;
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        auto editor = openEditor();
        editor->setStorageLocation(QString());
        Calibrator::ReferenceCalibrationForm *ui = editor->form();
        chooseLightSource(ui->pushButtonSelectLightSource, QStringLiteral("Lamp 2856 K"));
        QVERIFY(clickReferenceEditorButton(editor.get(), "pushButtonNext"));
        QVERIFY(captureForEditor(m_bench->meter, *editor));
        typeInto(ui->lineEditCorrection, QStringLiteral("100"));
        QSignalSpy done(editor.get(), &Calibrator::ICalibrationEditor::done);
        QString text, title;
        boxes.answerNext(QMessageBox::Ok, &text, &title);
        QVERIFY(clickReferenceEditorButton(editor.get(), "pushButtonFinish"));
        QVERIFY(finishEnded(editor.get()));
        QCOMPARE(text, QStringLiteral("An error occurred while updating calibration"));
        QCOMPARE(title, ui->labelTitle->fullText());
        QCOMPARE(done.count(), 0);
        QCOMPARE(QDir(m_storage->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }
};

VISTREL_TEST(RangeCalibrationEditorTest)
#include "tst_rangecalibrationeditor.moc"
