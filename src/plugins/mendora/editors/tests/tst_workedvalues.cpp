// What the reference calibrations work out from an absurd reference: each
// editor walked as the operator walks it against its simulated meter over
// TCP, with a reference (or a light source) far beyond what any meter reads,
// one near the smallest number the meter keeps, and one typed absurdly and
// then retyped after a later step. Either the entry or Finish refuses,
// naming the step or zone and what to retype, and the meter's flash stays
// as it was; or Finish writes, and every value it wrote is a number the
// image can keep, worked out from the references that stand.

#include "factorcells.h"
#include "referenceeditortesting.h"

#include <mendora/editors/absolutecalibrationeditor.h>
#include <mendora/editors/exposurelinearitycalibrationeditor.h>
#include <mendora/editors/radiometriccalibrationeditor.h>
#include <mendora/editors/rangecalibrationeditor.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/ireadings.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvsystemcorrection.h>

#include <QTableView>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

#include <optional>

using namespace MendoraTest;

namespace {

enum class Kind { Absolute, Range, Radiometric, ExposureLinearity };
// What the first step (or zone) is given: a reference of 3e38 or 1.2e-38 in
// the first or the second unit, or 3e38 retyped as 50 after the next step
// was taken; for the radiometric calibration a light source whose spectrum
// peaks at 3e38 or 1.2e-38, or such a one chosen again for a good one.
enum class Entry {
    HugeFirstUnit,
    HugeSecondUnit,
    BeyondFirstUnit,
    TinyFirstUnit,
    TinySecondUnit,
    RetypedLater
};
enum class Outcome { EntryRefused, FinishRefused, Written };

// A normal 32-bit float, or 0 where a spectral correction may have nothing.
bool keepable(double value, bool zeroTaken)
{
    if (zeroTaken && value == 0.0)
        return true;
    return std::isfinite(value) && value >= double(std::numeric_limits<float>::min())
        && value <= double(std::numeric_limits<float>::max());
}

// The 2856 K blackbody of 380 to 780 nm scaled to peak at `peak`.
Colorimeter::LampDataPtr peakingLamp(Application::IApplication *application, QString const &name,
                                     double peak)
{
    Spectrane::Spectrum spectrum = Spectrane::Spectrum::blackbody(380, 780, 5, 2856);
    spectrum *= peak / spectrum.maximum();
    auto lamp
        = Colorimeter::LampDataPtr::create(name, Spectrane::RadiometricTypeRadiance, spectrum);
    lamp->setCalibrationDue(QDateTime(QDate(2099, 1, 1), QTime(12, 0)));
    application->lightSourceManager()->addLampData(lamp);
    return lamp;
}

} // namespace

class WorkedValuesTest : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private:
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    std::unique_ptr<ReferenceBench> m_bench;
    std::unique_ptr<QTemporaryDir> m_storage;
    std::unique_ptr<Calibrator::ReferenceCalibrationEditor> m_editor;

    Calibrator::CalibrationApplication *application() { return &*m_application; }

    Calibrator::ReferenceCalibrationForm *ui() const { return m_editor->form(); }

    // The meter of `kind` with two steps to calibrate (two accessories, two
    // ranges, two apertures) or four measured zones, every capture giving
    // the same reading, and its editor on show.
    //
    // `hold` changes the images before the meter is opened; a filter meter
    // (`filterMeter`, always for the range calibration) reads tristimulus
    // values `scale` times those of the light, as a meter whose images hold
    // that factor measures.
    void open(Kind kind, std::function<void(KVSimulator &)> const &hold = {}, double scale = 1.0,
              bool filterMeter = false)
    {
        filterMeter = filterMeter || kind == Kind::Range;
        KVImages::Meter meter = filterMeter ? KVImages::kv410("12345") : KVImages::kv610("12345");
        KVImages::CalibrationElements elements;
        elements.accessories = { { "Objective", 0, 0, 0 }, { "Lens", 1, 0, 0 } };
        elements.apertures = { { "1 deg", 0, 0, 0 }, { "2 deg", 1, 0, 0 } };
        if (kind == Kind::ExposureLinearity) {
            meter.maximumExposureMicroseconds = 12500000;
            elements.sensor.maximumExposureMicroseconds = 12500000;
        }
        m_bench.reset(new ReferenceBench(meter, elements));
        QVERIFY(m_bench->listening);
        // The apertures' corrections on the grid of 380 to 780 nm, 1 at
        // every point: what the radiometric calibration corrects from.
        for (short aperture : { short(0), short(1) }) {
            QByteArray image
                = KVImages::radiometricCorrection(elements.apertures.at(aperture).name);
            KVImages::setF32(image, 36, 380.f);
            KVImages::setF32(image, 40, 780.f);
            KVImages::setF32(image, 44, 1.f);
            m_bench->simulator->setImage(40, aperture, image);
        }
        QByteArray record;
        short command = 12;
        if (filterMeter) {
            command = 20;
            quint32 const p = 464000;
            auto const y = float(80.0 * scale);
            record = KVImages::filterRecord(m_bench->description, { p, p / 2, p / 2 }, { 0, 0, 0 },
                                            { y * 1.1f, y, y * 1.3f }, { y * 1.1f, y, y * 1.3f });
        } else {
            record = KVImages::pixelRecord(
                m_bench->description, KVImages::linePixels(401, { { 200.0, 2000.0, 40.0 } }, 1000),
                QVector<quint16>(401, 1000), KVImages::Conditions());
        }
        m_bench->simulator->setRecordScript([record, command](int, short code, QByteArray const &) {
            return code == command ? record : QByteArray();
        });
        if (hold)
            hold(*m_bench->simulator);
        QVERIFY(m_bench->meter->open());
        startEditor(kind);
    }

    // A new editor of `kind` on the bench's meter, on show.
    void startEditor(Kind kind)
    {
        m_editor.reset();
        switch (kind) {
        case Kind::Absolute:
            m_editor.reset(new Calibrator::AbsoluteCalibrationEditor(application(), nullptr));
            break;
        case Kind::Range:
            m_editor.reset(new Calibrator::RangeCalibrationEditor(application(), nullptr));
            break;
        case Kind::Radiometric:
            m_editor.reset(new Calibrator::RadiometricCalibrationEditor(application(), nullptr));
            break;
        case Kind::ExposureLinearity:
            m_editor.reset(
                new Calibrator::ExposureLinearityCalibrationEditor(application(), nullptr));
            break;
        }
        m_editor->setStorageLocation(m_storage->path());
        m_editor->ContainsMeter::setMeter(m_bench->meter);
        m_editor->resize(1100, 800);
        m_editor->show();
        QCoreApplication::processEvents();
    }

    // From the first page to the first step's capture page: every step
    // chosen, the light source picked.
    void toFirstCapture(QString const &lightSource)
    {
        if (ui()->stackedWidget->currentWidget() == ui()->pageSelectSteps) {
            QTest::mouseClick(ui()->pageSelectSteps->checkBoxSelectAll, Qt::LeftButton,
                              Qt::NoModifier,
                              QPoint(8, ui()->pageSelectSteps->checkBoxSelectAll->height() / 2));
            QVERIFY(clickReferenceEditorButton(m_editor.get(), "pushButtonNext"));
        }
        if (ui()->groupBoxLightSource->isVisible())
            chooseLightSource(ui()->pushButtonSelectLightSource, lightSource);
        QVERIFY(clickReferenceEditorButton(m_editor.get(), "pushButtonNext"));
        QCOMPARE(ui()->stackedWidget->currentWidget(), ui()->pageCapture);
    }

    // The reading of the step (or zone) on show, and the reference typed
    // over what the entry holds, in the chosen unit.
    void captureAndType(QString const &reference, bool secondUnit)
    {
        QVERIFY(captureForEditor(m_bench->meter, *m_editor));
        if (reference.isEmpty())
            return;
        QTest::mouseClick(secondUnit ? ui()->radioButtonUnits2 : ui()->radioButtonUnits1,
                          Qt::LeftButton);
        ui()->lineEditCorrection->selectAll();
        QTest::keyClick(ui()->lineEditCorrection, Qt::Key_Delete);
        typeInto(ui()->lineEditCorrection, reference);
    }

    // Next or Previous until another step's (or zone's) capture page shows.
    void move(char const *button)
    {
        QString const title = ui()->labelTitle->fullText();
        for (int i = 0; i < 4; ++i) {
            QVERIFY2(clickReferenceEditorButton(m_editor.get(), button), button);
            if (ui()->stackedWidget->currentWidget() == ui()->pageCapture
                && ui()->labelTitle->fullText() != title)
                return;
        }
        QFAIL(qPrintable(QStringLiteral("%1 did not reach another capture page from %2")
                             .arg(QString::fromLatin1(button), title)));
    }

    // On a radiometric step's capture page: its information page, the good
    // light source chosen there, back to the capture page.
    void chooseGoodLightSource()
    {
        QVERIFY(clickReferenceEditorButton(m_editor.get(), "pushButtonPrevious"));
        QCOMPARE(ui()->stackedWidget->currentWidget(), ui()->pageInformation);
        chooseLightSource(ui()->pushButtonSelectLightSource, QStringLiteral("Lamp 2856 K"));
        QCOMPARE(ui()->labelLightSourceName->fullText(), QStringLiteral("Lamp 2856 K"));
        QVERIFY(clickReferenceEditorButton(m_editor.get(), "pushButtonNext"));
        QCOMPARE(ui()->stackedWidget->currentWidget(), ui()->pageCapture);
    }

    // Finish, and the details of the box that refuses it.
    QString finishRefused()
    {
        MessageBoxAnswers boxes;
        boxes.answerNext(QMessageBox::Ok);
        if (!clickReferenceEditorButton(m_editor.get(), "pushButtonFinish"))
            return QStringLiteral("<Finish was off on %1>").arg(ui()->labelTitle->fullText());
        if (!finishEnded(m_editor.get()))
            return QStringLiteral("<Finish did not end>");
        return boxes.count() > 0 ? boxes.last().box.informativeText : QString();
    }

    // Every step (or zone) captured with the reference typed, from the
    // first page on.
    void captureEveryStep(Kind kind, QString const &reference)
    {
        toFirstCapture(QStringLiteral("Lamp 2856 K"));
        if (QTest::currentTestFailed())
            return;
        captureAndType(reference, false);
        for (int step = 1; step < stepCount(kind); ++step) {
            move("pushButtonNext");
            if (QTest::currentTestFailed())
                return;
            captureAndType(reference, false);
        }
    }

    // Finish, and no box: the editor is done.
    void finishWithoutBox()
    {
        QSignalSpy done(m_editor.get(), &Calibrator::ICalibrationEditor::done);
        MessageBoxAnswers boxes;
        boxes.answerNext(QMessageBox::Ok);
        QVERIFY(clickReferenceEditorButton(m_editor.get(), "pushButtonFinish"));
        QVERIFY(finishEnded(m_editor.get()));
        QVERIFY2(boxes.count() == 0,
                 qPrintable(boxes.count() ? boxes.last().box.informativeText : QString()));
        QCOMPARE(done.count(), 1);
    }

    // The steps chosen, or the measured zones of the one linearity step.
    int stepCount(Kind kind) const
    {
        return kind == Kind::ExposureLinearity ? 4 : m_editor->selectedSteps().size();
    }

private slots:
    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        m_storage.reset(new QTemporaryDir);
    }

    void cleanup()
    {
        m_editor.reset();
        m_bench.reset();
        m_storage.reset();
        m_application.reset();
        m_home.reset();
    }

    void absurdReferences_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("outcome");
        // 1e9 cd/m2, the largest reference the entry takes, over a reading
        // of 0.5 (the spectral meter) or 80 (the filter meter) is a factor
        // beyond 1e7 times the one the meter holds; 3e38, in either unit,
        // is no reference of light, so the entry refuses it; 1.2e-38 in
        // either unit gives a factor below 1e-36 times the one held. A
        // radiometric light source that peaks at 3e38 or 1.2e-38 is as far
        // from the reading of 0.5.
        struct Row
        {
            char const *name;
            Kind kind;
            Entry entry;
            Outcome outcome;
        };
        QList<Row> const rows = {
            { "absolute 1e9 cd/m2", Kind::Absolute, Entry::HugeFirstUnit, Outcome::FinishRefused },
            { "absolute 3e38 cd/m2", Kind::Absolute, Entry::BeyondFirstUnit,
              Outcome::EntryRefused },
            { "absolute 3e38 fL", Kind::Absolute, Entry::HugeSecondUnit, Outcome::EntryRefused },
            { "absolute 1.2e-38 cd/m2", Kind::Absolute, Entry::TinyFirstUnit,
              Outcome::FinishRefused },
            { "absolute 1.2e-38 fL", Kind::Absolute, Entry::TinySecondUnit,
              Outcome::FinishRefused },
            { "absolute retyped", Kind::Absolute, Entry::RetypedLater, Outcome::Written },
            { "range 1e9 cd/m2", Kind::Range, Entry::HugeFirstUnit, Outcome::FinishRefused },
            { "range 3e38 cd/m2", Kind::Range, Entry::BeyondFirstUnit, Outcome::EntryRefused },
            { "range 3e38 fL", Kind::Range, Entry::HugeSecondUnit, Outcome::EntryRefused },
            { "range 1.2e-38 cd/m2", Kind::Range, Entry::TinyFirstUnit, Outcome::FinishRefused },
            { "range 1.2e-38 fL", Kind::Range, Entry::TinySecondUnit, Outcome::FinishRefused },
            { "range retyped", Kind::Range, Entry::RetypedLater, Outcome::Written },
            { "radiometric 3e38", Kind::Radiometric, Entry::HugeFirstUnit, Outcome::FinishRefused },
            { "radiometric 1.2e-38", Kind::Radiometric, Entry::TinyFirstUnit,
              Outcome::FinishRefused },
            { "radiometric chosen again", Kind::Radiometric, Entry::RetypedLater,
              Outcome::Written },
            { "linearity 1e9 cd/m2", Kind::ExposureLinearity, Entry::HugeFirstUnit,
              Outcome::FinishRefused },
            { "linearity 3e38 cd/m2", Kind::ExposureLinearity, Entry::BeyondFirstUnit,
              Outcome::EntryRefused },
            { "linearity 3e38 fL", Kind::ExposureLinearity, Entry::HugeSecondUnit,
              Outcome::EntryRefused },
            // Typed in plain digits from an empty entry, the linearity
            // zone's reference is the fuzzy equal of the 0 it held and is
            // not stored: the way on stays closed.
            { "linearity 1.2e-38 cd/m2", Kind::ExposureLinearity, Entry::TinyFirstUnit,
              Outcome::EntryRefused },
            { "linearity 1.2e-38 fL", Kind::ExposureLinearity, Entry::TinySecondUnit,
              Outcome::EntryRefused },
            { "linearity retyped", Kind::ExposureLinearity, Entry::RetypedLater, Outcome::Written },
        };
        for (Row const &row : rows)
            QTest::newRow(row.name) << int(row.kind) << int(row.entry) << int(row.outcome);
    }

    void absurdReferences()
    {
        QFETCH(int, kind);
        QFETCH(int, entry);
        QFETCH(int, outcome);
        auto const calibration = Kind(kind);
        auto const given = Entry(entry);
        auto const expected = Outcome(outcome);
        bool const radiometric = calibration == Kind::Radiometric;
        bool const beyond = given == Entry::HugeSecondUnit || given == Entry::BeyondFirstUnit;
        bool const huge = beyond || given == Entry::HugeFirstUnit || given == Entry::RetypedLater;
        bool const secondUnit = given == Entry::HugeSecondUnit || given == Entry::TinySecondUnit;
        // Typed in plain digits, as every number field takes them.
        QString const absurd = beyond ? QString(QStringLiteral("3") + QString(38, QLatin1Char('0')))
            : huge
            ? QString(QStringLiteral("1") + QString(9, QLatin1Char('0')))
            : QString(QStringLiteral("0.") + QString(37, QLatin1Char('0')) + QStringLiteral("12"));
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        peakingLamp(application(), QStringLiteral("Absurd lamp"), huge ? 3e38 : 1.2e-38);
        open(calibration);
        if (QTest::currentTestFailed())
            return;
        QList<QByteArray> const flash = referenceBenchFlash(*m_bench->simulator);

        // The first step (or zone) gets the absurd value.
        toFirstCapture(radiometric ? QStringLiteral("Absurd lamp") : QStringLiteral("Lamp 2856 K"));
        if (QTest::currentTestFailed())
            return;
        captureAndType(radiometric ? QString() : absurd, secondUnit);
        QString const first = radiometric            ? m_editor->currentStep()->title(0)
            : calibration == Kind::ExposureLinearity ? QStringLiteral("the zone at 100 ms (1 of 4)")
                                                     : m_editor->currentStep()->title(0);
        if (expected == Outcome::EntryRefused) {
            // Refused beside the entry, as typed, with the unit's reason.
            QCOMPARE(ui()->lineEditCorrection->text(), absurd);
            QVERIFY(ui()->labelFactorMessage->isVisible());
            QVERIFY2(ui()->labelFactorMessage->text().contains(
                         huge ? QStringLiteral("Must be at most") : QStringLiteral("Enter")),
                     qPrintable(ui()->labelFactorMessage->text()));
            // The way on leads nowhere: the step keeps its capture page.
            QString const title = ui()->labelTitle->fullText();
            clickReferenceEditorButton(m_editor.get(), "pushButtonNext");
            QCOMPARE(ui()->stackedWidget->currentWidget(), ui()->pageCapture);
            QCOMPARE(ui()->labelTitle->fullText(), title);
            QCOMPARE(referenceBenchFlash(*m_bench->simulator), flash);
            return;
        }
        // The steps after it are captured with good references.
        for (int step = 1; step < stepCount(calibration); ++step) {
            move("pushButtonNext");
            if (QTest::currentTestFailed())
                return;
            // The second radiometric step would take the first's light
            // source.
            if (radiometric)
                chooseGoodLightSource();
            captureAndType(radiometric ? QString() : QStringLiteral("50"), false);
            if (calibration == Kind::Range && step == 1 && huge) {
                // The suggestion after 1e9: 1e9 x 2/7 with six figures,
                // not a number of nine digits and more that widens the page.
                QCOMPARE(ui()->labelLuminance->text(),
                         QString::fromUtf8("Suggested Luminance: 2.85714e+08 cd/m\u00b2 = nits"));
            }
        }
        if (expected == Outcome::FinishRefused) {
            QString const informative = finishRefused();
            QString const retype = radiometric
                ? QStringLiteral("Choose the light source of %1 again").arg(first)
                : QStringLiteral("Retype the reference of %1").arg(first);
            QVERIFY2(informative.contains(retype), qPrintable(informative));
            QVERIFY2(informative.contains(QStringLiteral(" cannot be calibrated: ")),
                     qPrintable(informative));
            QVERIFY2(informative.endsWith(QStringLiteral("\nThe meter was not changed.")),
                     qPrintable(informative));
            QCOMPARE(referenceBenchFlash(*m_bench->simulator), flash);
            return;
        }

        // Back to the first step (zone), the value retyped (the light source
        // chosen again), forward to the last, Finish.
        for (int step = stepCount(calibration) - 1; step > 0; --step)
            move("pushButtonPrevious");
        if (QTest::currentTestFailed())
            return;
        if (radiometric) {
            chooseGoodLightSource();
        } else {
            ui()->lineEditCorrection->selectAll();
            QTest::keyClick(ui()->lineEditCorrection, Qt::Key_Delete);
            typeInto(ui()->lineEditCorrection, QStringLiteral("50"));
        }
        for (int step = 1; step < stepCount(calibration); ++step)
            move("pushButtonNext");
        if (QTest::currentTestFailed())
            return;
        QSignalSpy done(m_editor.get(), &Calibrator::ICalibrationEditor::done);
        QVERIFY(clickReferenceEditorButton(m_editor.get(), "pushButtonFinish"));
        QVERIFY(finishEnded(m_editor.get()));
        QCOMPARE(done.count(), 1);
        checkWritten(calibration, flash);
    }

    // A meter whose images hold a factor no calibration gives (what a
    // faulty earlier build wrote, or a stray value), calibrated against a
    // correct reference of 50 cd/m2 for every step or zone. The span of
    // three decades holds the new factor against 1, not against the held
    // one: where the meter's readings carry the held factor (a filter meter
    // reads tristimulus values the factor times those of the light), the
    // calibration repairs it, and the factors come out as they would from a
    // factor of 1; where the new factor is far from 1 (the reading does
    // not carry the held factor), Finish refuses, names the factor the
    // meter holds and how to reset it, and the flash stays as it was.
    void heldFactors_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("place");
        QTest::addColumn<double>("held");
        QTest::addColumn<bool>("carried");
        // Where the refusal says to set the held factor: its set and cell.
        QTest::addColumn<QString>("where");
        QTest::newRow("range factors 4e-38, read with them")
            << int(Kind::Range) << int(HeldPlace::RangeFactors) << 4e-38 << true << QString();
        QTest::newRow("accessory factors 4e-38, read with them")
            << int(Kind::Absolute) << int(HeldPlace::AccessoryFactors) << 4e-38 << true
            << QString();
        QTest::newRow("overall factor 2.447e37")
            << int(Kind::Range) << int(HeldPlace::OverallFactor) << 2.447e37 << false
            << QStringLiteral("Photometric, row Overall");
        QTest::newRow("zone factors 4.9e-40")
            << int(Kind::ExposureLinearity) << int(HeldPlace::ZoneFactors) << 4.9e-40 << false
            << QStringLiteral("Exposure Linearity, row 100");
        QTest::newRow("accessory factors 1e-30")
            << int(Kind::Absolute) << int(HeldPlace::AccessoryFactors) << 1e-30 << false
            << QStringLiteral("Photometric, row Objective");
    }

    void heldFactors()
    {
        QFETCH(int, kind);
        QFETCH(int, place);
        QFETCH(double, held);
        QFETCH(bool, carried);
        QFETCH(QString, where);
        auto const calibration = Kind(kind);
        // Only a filter meter's readings can carry the factor.
        bool const filterMeter = carried;
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        open(
            calibration,
            [place, held, filterMeter](KVSimulator &simulator) {
                holdFactor(simulator, HeldPlace(place), held, filterMeter);
            },
            carried ? held : 1.0, filterMeter);
        if (QTest::currentTestFailed())
            return;
        QList<QByteArray> const flash = referenceBenchFlash(*m_bench->simulator);
        toFirstCapture(QStringLiteral("Lamp 2856 K"));
        if (QTest::currentTestFailed())
            return;
        captureAndType(QStringLiteral("50"), false);
        for (int step = 1; step < stepCount(calibration); ++step) {
            move("pushButtonNext");
            if (QTest::currentTestFailed())
                return;
            captureAndType(QStringLiteral("50"), false);
        }
        if (!carried) {
            QString const informative = finishRefused();
            QString const heldText = QString::number(double(float(held)), 'g', 6);
            QVERIFY2(informative.contains(
                         QStringLiteral("The meter holds %1 for it, which no calibration gives. "
                                        "Set it to 1 under Tools > Correction Factors (Edit, "
                                        "choose %2), Save, and calibrate again.")
                             .arg(heldText, where)),
                     qPrintable(informative));
            QVERIFY2(informative.contains(QStringLiteral(" cannot be calibrated: ")),
                     qPrintable(informative));
            QVERIFY2(informative.endsWith(QStringLiteral("\nThe meter was not changed.")),
                     qPrintable(informative));
            QCOMPARE(referenceBenchFlash(*m_bench->simulator), flash);
            return;
        }
        finishWithoutBox();
        if (QTest::currentTestFailed())
            return;
        KVSimulator const &simulator = *m_bench->simulator;
        if (calibration == Kind::Absolute) {
            // 50 over a reading of Y 80 times the held factor, times the
            // held factor: 50 / 80 for each accessory.
            for (short index : { short(0), short(1) })
                QCOMPARE(
                    float(Tovani::KVAccessoryRadiometricCorrection(simulator.flashImage(45, index))
                              .absolutePhotometricIntensityFactor(Colorimeter::FactorMode0)),
                    0.625f);
            return;
        }
        // Every photopic factor as from a held 1: the Low range, which
        // normalizes, to 1, with its red and blue factors; the High range's
        // 50 / 80 over the overall factor's move of 50 / 80. The overall
        // factor moves from its held 1 by 50 / 80.
        Tovani::KVSystemCorrection const head(simulator.flashImage(16, 0));
        for (short channel : { short(0), short(1) }) {
            for (short range : { short(0), short(1) })
                QCOMPARE(head.rangeFactor(range, Colorimeter::PhotopicFilter, channel), 1.f);
            QCOMPARE(head.rangeFactor(0, Colorimeter::RedFilter, channel), 1.f);
            QCOMPARE(head.rangeFactor(0, Colorimeter::BlueFilter, channel), 1.f);
        }
        QCOMPARE(Tovani::KVChromaticityCorrection(simulator.flashImage(22, 0))
                     .overallFactor(Colorimeter::SecondSensor),
                 0.625f);
    }

    // A meter holding a factor no calibration gives, from which the factors
    // of a correct reference (50 cd/m2, every step or zone) are worked out,
    // its readings not carrying it: the range calibration's Low range
    // photopic factors of both channels at 4e-38, the exposure-linearity
    // calibration's overall factor at 2.447e37. Finish refuses naming that
    // held factor and where it is set by hand, not the sound factors it led
    // astray (the chromaticity set, which holds 1); following it (1 typed
    // under Tools > Correction Factors, Save) and calibrating again writes
    // the factors a calibration from a held 1 gives.
    void heldFactorRepaired_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("named");
        QTest::newRow("range, Low photopic 4e-38")
            << int(Kind::Range)
            << QStringLiteral(
                   "It was worked out from the Photopic factor of channel A, which the meter "
                   "holds as 4e-38 and no calibration gives (set it to 1 under Tools > "
                   "Correction Factors: Edit, choose Range, row Low (1), column Photopic, "
                   "Save); the Photopic factor of channel B, which the meter holds as 4e-38 and "
                   "no calibration gives (set it to 1 under Tools > Correction Factors: Edit, "
                   "choose Range, row Low (2), column Photopic, Save); calibrate again once "
                   "that is done.");
        QTest::newRow("exposure linearity, overall 2.447e37")
            << int(Kind::ExposureLinearity)
            << QStringLiteral("The meter holds 2.447e+37 for it, which no calibration gives. Set "
                              "it to 1 under Tools > Correction Factors (Edit, choose Exposure "
                              "Linearity, row Overall), Save, and calibrate again.");
    }

    void heldFactorRepaired()
    {
        QFETCH(int, kind);
        QFETCH(QString, named);
        auto const calibration = Kind(kind);
        bool const range = calibration == Kind::Range;
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        open(calibration, [range](KVSimulator &simulator) {
            if (range) {
                Tovani::KVSystemCorrection head(simulator.flashImage(16, 0));
                for (short channel : { short(0), short(1) })
                    head.setRangeFactor(0, Colorimeter::PhotopicFilter, channel, 4e-38f);
                simulator.setImage(16, 0, head.data());
            } else {
                Tovani::KVChromaticityCorrection chromaticity(simulator.flashImage(22, 0));
                chromaticity.setOverallFactor(2.447e37f, Colorimeter::PrimarySensor);
                simulator.setImage(22, 0, chromaticity.data());
            }
        });
        if (QTest::currentTestFailed())
            return;
        QList<QByteArray> const flash = referenceBenchFlash(*m_bench->simulator);
        captureEveryStep(calibration, QStringLiteral("50"));
        if (QTest::currentTestFailed())
            return;
        QString const informative = finishRefused();
        QVERIFY2(informative.contains(named), qPrintable(informative));
        for (QString const &sound :
             { QStringLiteral("choose Chromaticity"), QStringLiteral("choose Photometric") })
            QVERIFY2(!informative.contains(sound), qPrintable(informative));
        QCOMPARE(referenceBenchFlash(*m_bench->simulator), flash);

        // As the refusal says: the calibration left, the factor set to 1
        // under Tools > Correction Factors, Save.
        m_editor.reset();
        // The calibration's end puts the meter's setup back off the
        // window's thread: the user saves once the meter is free again.
        QTRY_VERIFY_WITH_TIMEOUT(!m_bench->meter->isBusy(), 30000);
        {
            MessageBoxAnswers boxes;
            boxes.answerUnsetWith(QMessageBox::Yes);
            Calibrator::ToolsMode mode(application());
            Calibrator::CorrectionFactorsToolEditor *tool
                = openFactorsTool(application(), mode, m_bench->meter);
            QVERIFY(tool);
            QVERIFY(chooseFactorSet(
                tool, range ? QStringLiteral("Range") : QStringLiteral("Exposure Linearity")));
            QList<QPair<QString, QString>> const cells = range
                ? QList<QPair<QString, QString>> { { QStringLiteral("Low (1)"),
                                                     QStringLiteral("Photopic") },
                                                   { QStringLiteral("Low (2)"),
                                                     QStringLiteral("Photopic") } }
                : QList<QPair<QString, QString>> { { QStringLiteral("Overall"), QString() } };
            QTableView *view = tool->tableView();
            for (auto const &cell : cells) {
                QModelIndex const index = cellNamed(view->model(), cell.first, cell.second);
                QVERIFY2(index.isValid(), qPrintable(cell.first));
                QVERIFY(typeInCell(view, index, QStringLiteral("1")));
            }
            QTest::mouseClick(tool->saveButton(), Qt::LeftButton);
            // Written off the window's thread.
            QVERIFY(QTest::qWaitFor([tool] { return !tool->isWaiting(); }, 60000));
            QCOMPARE(
                boxes.last().box.text,
                QStringLiteral("The %1 Correction Factors were saved to the instrument.")
                    .arg(range ? QStringLiteral("Range") : QStringLiteral("Exposure Linearity")));
            application()->meterManager()->setSelectedMeter(Meter::MeterPtr());
        }
        KVSimulator const &simulator = *m_bench->simulator;
        Tovani::KVChromaticityCorrection const heldChromaticity(simulator.flashImage(22, 0));
        if (range) {
            Tovani::KVSystemCorrection const head(simulator.flashImage(16, 0));
            for (short channel : { short(0), short(1) })
                QCOMPARE(head.rangeFactor(0, Colorimeter::PhotopicFilter, channel), 1.f);
        } else {
            QCOMPARE(heldChromaticity.overallFactor(Colorimeter::PrimarySensor), 1.f);
        }

        // The calibration again: Finish writes.
        startEditor(calibration);
        captureEveryStep(calibration, QStringLiteral("50"));
        if (QTest::currentTestFailed())
            return;
        finishWithoutBox();
        if (QTest::currentTestFailed())
            return;
        Tovani::KVChromaticityCorrection const written(simulator.flashImage(22, 0));
        if (range) {
            // The Low range normalizes: its factors 1. The overall factor
            // moves from the one held by 50 / 80; the chromaticity factors
            // are those of the lamp (CIE illuminant A: x 0.44757, y
            // 0.40745) against the reading's X 88, Y 80, Z 104: x / y times
            // 80 / 88 and z / y times 80 / 104.
            Tovani::KVSystemCorrection const head(simulator.flashImage(16, 0));
            for (short channel : { short(0), short(1) })
                for (int filter = 0; filter < 3; ++filter)
                    QCOMPARE(head.rangeFactor(0, Colorimeter::FilterType(filter), channel), 1.f);
            float const held = heldChromaticity.overallFactor(Colorimeter::SecondSensor);
            QVERIFY(qAbs(written.overallFactor(Colorimeter::SecondSensor)
                         - (held > 0.f ? held : 1.f) * 0.625f)
                    < 1e-6f);
            Spectrane::Tristimulus const factor = written.internalAccessoryChromaticityFactor(0);
            double const x = 0.44757;
            double const y = 0.40745;
            QVERIFY2(qAbs(factor.X() - x / y * 80.0 / 88.0) < 1e-3,
                     qPrintable(QString::number(factor.X())));
            QVERIFY2(qAbs(factor.Z() - (1.0 - x - y) / y * 80.0 / 104.0) < 1e-3,
                     qPrintable(QString::number(factor.Z())));
            return;
        }
        // Every zone read the same light with the same reference: each
        // zone's factor is 50 over the reading, 1 once normalized, and the
        // overall factor moves from the 1 now held to 50 over the reading.
        auto const reading
            = m_editor->currentStep()->reading(0).dynamicCast<Colorimeter::IColorimeterReading>();
        QVERIFY(reading);
        double const measured = reading->tristimulus(Spectrane::CIE1931_2Degree).Y();
        QVERIFY(measured > 0.0);
        for (int zone = 0; zone < 10; ++zone)
            QVERIFY(qAbs(written.linearityFactor(Colorimeter::ExposureLinearity, zone,
                                                 Colorimeter::PrimarySensor)
                         - 1.0)
                    < 1e-6);
        QVERIFY2(qAbs(written.overallFactor(Colorimeter::PrimarySensor) / (50.0 / measured) - 1.0)
                     < 1e-6,
                 qPrintable(QString::number(written.overallFactor(Colorimeter::PrimarySensor))));
    }

private:
    // Where a meter holds the factor no calibration gives.
    enum class HeldPlace { AccessoryFactors, RangeFactors, OverallFactor, ZoneFactors };

    static void holdFactor(KVSimulator &simulator, HeldPlace place, double held, bool filterMeter)
    {
        switch (place) {
        case HeldPlace::AccessoryFactors:
            for (short index : { short(0), short(1) }) {
                Tovani::KVAccessoryRadiometricCorrection image(simulator.flashImage(45, index));
                image.setAbsolutePhotometricIntensityFactor(
                    filterMeter ? Colorimeter::FactorMode0 : Colorimeter::FactorMode1, held);
                simulator.setImage(45, index, image.data());
            }
            break;
        case HeldPlace::RangeFactors: {
            Tovani::KVSystemCorrection head(simulator.flashImage(16, 0));
            for (short range : { short(0), short(1) })
                for (int filter = 0; filter < 3; ++filter)
                    for (short channel : { short(0), short(1) })
                        head.setRangeFactor(range, Colorimeter::FilterType(filter), channel,
                                            float(held));
            simulator.setImage(16, 0, head.data());
            break;
        }
        case HeldPlace::OverallFactor:
        case HeldPlace::ZoneFactors: {
            Tovani::KVChromaticityCorrection chromaticity(simulator.flashImage(22, 0));
            if (place == HeldPlace::OverallFactor)
                chromaticity.setOverallFactor(float(held), Colorimeter::SecondSensor);
            else
                for (int zone = 0; zone < 10; ++zone)
                    chromaticity.setLinearityFactor(Colorimeter::ExposureLinearity, zone, held,
                                                    Colorimeter::PrimarySensor);
            simulator.setImage(22, 0, chromaticity.data());
            break;
        }
        }
    }

    // The Y the served spectrometer works out of its flat spectrum of 0.5 from
    // 380 to 780 nm: 683.002 x 0.5 x 106.856426 (the sum of the published
    // CIE 1931 y-bar over those wavelengths).
    static constexpr double servedY = 683.002 * 0.5 * 106.856426;

    // Every value of the images Finish changed is one the image keeps, and
    // the factors follow the references that stand (50 cd/m2 for every step
    // or zone), not the 3e38 typed before.
    void checkWritten(Kind calibration, QList<QByteArray> const &before)
    {
        KVSimulator const &simulator = *m_bench->simulator;
        QVERIFY(referenceBenchFlash(simulator) != before);
        switch (calibration) {
        case Kind::Absolute:
            // The reading's Y and the factor 1 the images held: 50 / Y for
            // each accessory.
            for (short index : { short(0), short(1) }) {
                Tovani::KVAccessoryRadiometricCorrection const image(
                    simulator.flashImage(45, index));
                double const factor
                    = image.absolutePhotometricIntensityFactor(Colorimeter::FactorMode1);
                QCOMPARE(float(factor), float(50.0 / servedY));
                Spectrane::XYZ const chromaticity = image.chromaticityFactor();
                QVERIFY(keepable(chromaticity.X(), false) && keepable(chromaticity.Z(), false));
            }
            break;
        case Kind::Range: {
            Tovani::KVSystemCorrection const head(simulator.flashImage(16, 0));
            for (short range : { short(0), short(1) })
                for (int filter = 0; filter < 3; ++filter)
                    for (short channel : { short(0), short(1) })
                        QVERIFY(keepable(
                            head.rangeFactor(range, Colorimeter::FilterType(filter), channel),
                            false));
            // The overall factor moves by the Low range's reference over
            // its reading (Y of 80), from the factor 1 held: 50 / 80.
            Tovani::KVChromaticityCorrection const chromaticity(simulator.flashImage(22, 0));
            QCOMPARE(chromaticity.overallFactor(Colorimeter::SecondSensor), 0.625f);
            break;
        }
        case Kind::Radiometric:
            for (short index : { short(0), short(1) }) {
                // The 401 points of the correction, from byte 428.
                QByteArray const image = simulator.flashImage(40, index);
                QCOMPARE(image.size(), 2048);
                for (int point = 0; point < 401; ++point) {
                    float value = 0.f;
                    quint32 const bits
                        = qFromLittleEndian<quint32>(image.constData() + 428 + 4 * point);
                    std::memcpy(&value, &bits, sizeof value);
                    QVERIFY2(keepable(double(value), false), qPrintable(QString::number(value)));
                }
            }
            break;
        case Kind::ExposureLinearity: {
            // Every zone read alike: the factors of the measured zones are
            // equal, so every zone's normalized factor is 1 (the 1000 ms
            // zone's among them), and the overall factor moves by the
            // normalizing zone's reference over the reading, from 1: 50 / Y.
            Tovani::KVChromaticityCorrection const chromaticity(simulator.flashImage(22, 0));
            for (int zone = 0; zone < 10; ++zone)
                QCOMPARE(float(chromaticity.linearityFactor(Colorimeter::ExposureLinearity, zone,
                                                            Colorimeter::PrimarySensor)),
                         1.f);
            QCOMPARE(chromaticity.overallFactor(Colorimeter::PrimarySensor), float(50.0 / servedY));
            break;
        }
        }
    }
};

VISTREL_TEST(WorkedValuesTest)
#include "tst_workedvalues.moc"
