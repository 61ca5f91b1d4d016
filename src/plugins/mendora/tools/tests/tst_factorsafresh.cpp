// Tools > Correction Factors holds a copy of the meter's photometric set
// across other work: a calibration of this program, or another program
// on the same served KV-410, writes the meter while the editor is open.
// Shown again, the editor shows what the meter holds; a Save writes only
// the factors the user changed, the meter's other values (the
// calibration's among them) kept; a Save over an image that changed since
// the editor read it is refused naming the image, nothing written, and the
// editor offers to read it afresh. The question before Save names what it
// changes.
#include "factorcells.h"
#include "mendoratesting.h"

#include <mendora/tools/correctionfactorstool.h>
#include <mendora/tools/toolsmode.h>

#include <testsupport/testregistry.h>

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icolorimeter.h>
#include <colorimeter/lampdata.h>
#include <meter/tcpchannel.h>
#include <tovani/commands/kvcommandlayer.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/kvcolorimeter.h>

#include <QTableView>
#include <QThreadPool>

#include <atomic>
#include <memory>

using namespace MendoraTest;

namespace {

// Who writes the meter while the editor is open, and what.
enum class Writer {
    // The Range Calibration of this program, to Finish: the Overall.
    CalibrationOverall,
    // Another program: the Overall, or the Lens's photometric factor.
    OtherOverall,
    OtherLens,
};

constexpr short FactorsAccessoryRead = 45;
constexpr short FactorsChromaticityRead = 22;
constexpr Colorimeter::SensorId FactorsOverall = Colorimeter::SensorId(1);

float overallOf(KVSimulator const &simulator)
{
    return Tovani::KVChromaticityCorrection(simulator.flashImage(FactorsChromaticityRead, 0))
        .overallFactor(FactorsOverall);
}

double accessoryFactorOf(KVSimulator const &simulator, short index)
{
    return Tovani::KVAccessoryRadiometricCorrection(
               simulator.flashImage(FactorsAccessoryRead, index))
        .absolutePhotometricIntensityFactor(Colorimeter::FactorMode0);
}

// Every image the correction factors live in, as the flash holds them.
QList<QByteArray> factorImages(KVSimulator const &simulator)
{
    QList<QByteArray> images { simulator.flashImage(16, 0),
                               simulator.flashImage(FactorsChromaticityRead, 0) };
    for (short index = 0; index < 3; ++index)
        images << simulator.flashImage(FactorsAccessoryRead, index)
               << simulator.flashImage(40, index);
    return images;
}

} // namespace

class FactorsAfreshTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    std::unique_ptr<MessageBoxAnswers> m_boxes;
    QStringList m_questions;
    QStringList m_messages;

    std::unique_ptr<KVSimulator> m_simulator;
    Meter::MeterPtr m_meter;
    // The other program's connection to the same meter.
    std::unique_ptr<Tovani::KVColorimeter> m_other;

    Calibrator::CalibrationApplication *application() { return &*m_application; }

    // A KV-410 with the accessories Objective, Lens and Diffuser, each
    // photometric factor 1 and the Overall 1, whose filter channels read
    // as a range calibration's light.
    void serve()
    {
        KVImages::Meter const description = KVImages::kv410("12345");
        KVImages::CalibrationElements elements;
        elements.accessories
            = { { "Objective", 0, 0, 0 }, { "Lens", 1, 0, 0 }, { "Diffuser", 2, 0, 0 } };
        m_simulator.reset(new KVSimulator(description));
        KVImages::loadCalibrationImages(*m_simulator, description, elements);
        Tovani::KVChromaticityCorrection chromaticity(
            m_simulator->flashImage(FactorsChromaticityRead, 0));
        chromaticity.setOverallFactor(1.f, FactorsOverall);
        m_simulator->setImage(FactorsChromaticityRead, 0, chromaticity.data());
        m_simulator->setRecordScript([description](int, short command, QByteArray const &) {
            if (command != 20)
                return QByteArray();
            return KVImages::filterRecord(description, { 1, 1, 1 }, { 0, 0, 0 },
                                          { 90.f, 80.f, 110.f }, { 45.f, 40.f, 1.f });
        });
        QVERIFY(m_simulator->listenTcp());
        QString const address = QStringLiteral("127.0.0.1:%1").arg(m_simulator->port());
        m_meter = Meter::MeterPtr(new Tovani::KVColorimeter("KV-410"));
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(address);
        m_meter->setChannel(channel);
        QVERIFY(m_meter->open());
        m_other.reset(new Tovani::KVColorimeter("KV-410"));
        Meter::IChannel::ChannelPtr otherChannel = Meter::TcpChannel::create(address);
        m_other->setChannel(otherChannel);
        QVERIFY(m_other->open());
    }

    // This program's Range Calibration of the low range, to Finish: it
    // writes the head correction and the Overall of the chromaticity one.
    void calibrateRange()
    {
        auto *bundle = dynamic_cast<Colorimeter::IColorimeterCalibrationBundle *>(m_meter.data());
        QVERIFY(bundle);
        QSharedPointer<Colorimeter::IRangeCalibration> const process = bundle->rangeCalibration();
        QVERIFY(process && process->initialize());
        Meter::CalibrationStepPtr const step = process->steps().value(0);
        QVERIFY(process->initialize(step));
        auto *range = qobject_cast<Colorimeter::RangeCalibrationStep *>(step.data());
        QVERIFY(range);
        auto lamp = QSharedPointer<Colorimeter::LampData>::create();
        lamp->setSpectrum(Spectrane::Spectrum(380.0, 780.0, 5.0, QVector<double>(81, 1.0)),
                          Spectrane::RadiometricTypeRadiance);
        range->setLampData(lamp);
        range->setCorrectedValueFactor(1.0);
        range->setCorrectedValue(100.0);
        range->setCorrectedValueUnits(QStringLiteral("cd/m2"));
        // Captured off the window's thread, as the Calibrate mode captures.
        auto done = std::make_shared<std::atomic<int>>(0);
        QThreadPool::globalInstance()->start(
            [process, step, done] { *done = process->measure(step, 0) ? 1 : -1; });
        QVERIFY(QTest::qWaitFor([done] { return *done != 0; }, 60000));
        QCOMPARE(done->load(), 1);
        QVERIFY(process->calibrate(step,
                                   application()->namedPath(QStringLiteral("CalibrationStorage"))));
    }

    void write(Writer writer)
    {
        Tovani::KVCommandLayer *other = m_other->commandLayer();
        switch (writer) {
        case Writer::CalibrationOverall:
            calibrateRange();
            break;
        case Writer::OtherOverall: {
            Tovani::KVChromaticityCorrection chromaticity(
                m_simulator->flashImage(FactorsChromaticityRead, 0));
            chromaticity.setOverallFactor(3.f, FactorsOverall);
            QVERIFY(other->uploadChromaticityCorrection(&chromaticity));
            break;
        }
        case Writer::OtherLens: {
            Tovani::KVAccessoryRadiometricCorrection lens(
                m_simulator->flashImage(FactorsAccessoryRead, 1));
            lens.setAbsolutePhotometricIntensityFactor(Colorimeter::FactorMode0, 1.2);
            QVERIFY(other->uploadAccessoryCorrection(1, &lens));
            break;
        }
        }
    }

private slots:
    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        m_questions.clear();
        m_messages.clear();
        m_boxes.reset(new MessageBoxAnswers);
        m_boxes->onAsked([this](MessageBoxAnswers::Asked const &asked) {
            QString const shown = asked.box.title + QLatin1Char('|') + asked.box.text;
            if (asked.box.buttons & QMessageBox::Yes)
                m_questions << shown;
            else
                m_messages << shown;
        });
    }

    void cleanup()
    {
        application()->meterManager()->setSelectedMeter(Meter::MeterPtr());
        m_boxes.reset();
        m_other.reset();
        if (m_meter && m_meter->isOpen())
            m_meter->close();
        m_meter.clear();
        m_simulator.reset();
        m_application.reset();
        m_home.reset();
    }

    void editorFollowsTheMeter_data()
    {
        QTest::addColumn<int>("writer");
        // Whether the editor is shown again (another mode chosen while the
        // meter is written, then Tools again) or stays on show.
        QTest::addColumn<bool>("shownAgain");
        // The factors typed, by row, and whether the save is refused.
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("refusedImage");

        QTest::newRow("a Range Calibration sets the Overall, then Lens and Diffuser are saved")
            << int(Writer::CalibrationOverall) << true << QStringList { "Lens", "Diffuser" }
            << QStringList { "1.7", "0.8" } << QString();
        QTest::newRow("another program sets the Overall, then the Lens is saved")
            << int(Writer::OtherOverall) << true << QStringList { "Lens" } << QStringList { "1.7" }
            << QString();
        QTest::newRow("a Range Calibration sets the Overall under the editor, then the Lens is "
                      "saved")
            << int(Writer::CalibrationOverall) << false << QStringList { "Lens" }
            << QStringList { "1.7" } << QString();
        QTest::newRow("another program sets the Lens under the editor, whose Lens is refused")
            << int(Writer::OtherLens) << false << QStringList { "Lens" } << QStringList { "1.7" }
            << QStringLiteral("accessory correction 2");
        QTest::newRow("a Range Calibration sets the Overall under the editor, whose is refused")
            << int(Writer::CalibrationOverall) << false << QStringList { "Overall" }
            << QStringList { "1.5" } << QStringLiteral("chromaticity correction");
    }

    void editorFollowsTheMeter()
    {
        QFETCH(int, writer);
        QFETCH(bool, shownAgain);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, typed);
        QFETCH(QString, refusedImage);
        serve();
        if (QTest::currentTestFailed())
            return;
        Calibrator::ToolsMode mode(application());
        Calibrator::CorrectionFactorsToolEditor *editor
            = openFactorsTool(application(), mode, m_meter);
        QVERIFY(editor);
        QCOMPARE(editor->titleLabel()->fullText(),
                 QStringLiteral("Correction Factors: Photometric"));
        QTableView *view = editor->tableView();
        QCOMPARE(cellNamed(view->model(), QStringLiteral("Overall"), QString()).data().toDouble(),
                 1.0);
        for (short index = 0; index < 3; ++index)
            QCOMPARE(accessoryFactorOf(*m_simulator, index), 1.0);

        // The meter written while the editor is open: another mode on show
        // meanwhile, or the editor still on show.
        if (shownAgain)
            mode.hide();
        write(Writer(writer));
        if (QTest::currentTestFailed())
            return;
        float const overall = overallOf(*m_simulator);
        double const lens = accessoryFactorOf(*m_simulator, 1);
        QVERIFY(Writer(writer) == Writer::OtherLens ? lens != 1.0 : overall != 1.f);
        if (shownAgain) {
            mode.show();
            QVERIFY(editorSettled(editor));
            // Shown again, the editor shows what the meter holds.
            QCOMPARE(
                cellNamed(view->model(), QStringLiteral("Overall"), QString()).data().toDouble(),
                double(overall));
        }

        QStringList changes;
        for (int i = 0; i < rows.size(); ++i) {
            QModelIndex const cell = cellNamed(view->model(), rows.at(i), QString());
            QVERIFY2(cell.isValid(), qPrintable(rows.at(i)));
            changes << QStringLiteral("<li>%1: %2 \u2192 %3</li>")
                           .arg(rows.at(i), cell.data(Qt::EditRole).toString(), typed.at(i));
            QVERIFY(typeInCell(view, cell, typed.at(i)));
        }
        QList<QByteArray> const before = factorImages(*m_simulator);
        m_questions.clear();
        m_messages.clear();
        m_boxes->answerNext(QMessageBox::Yes);
        // A refusal's offer to read the meter afresh is taken.
        m_boxes->answerNext(QMessageBox::Yes);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        QVERIFY(editorSettled(editor));
        QVERIFY(!m_questions.isEmpty());
        QCOMPARE(m_questions.first(),
                 QStringLiteral("Save Correction Factors|Are you sure you want to save the "
                                "modified <b>Photometric</b> Correction Factors to the "
                                "instrument? Only these values change:<ul>%1</ul>")
                     .arg(changes.join(QString())));

        if (!refusedImage.isEmpty()) {
            // Nothing written: the meter holds what the other writer left.
            QCOMPARE(factorImages(*m_simulator), before);
            QCOMPARE(m_questions.size(), 2);
            QVERIFY2(m_questions.at(1).startsWith(
                         QStringLiteral("Save Correction Factors|The Photometric Correction "
                                        "Factors were not saved.\nThe %1 in the meter changed "
                                        "since it was read")
                             .arg(refusedImage)),
                     qPrintable(m_questions.at(1)));
            // Read afresh: the table shows the meter's values, the edit of
            // the value the meter changed dropped and said so.
            QModelIndex const cell = cellNamed(view->model(), rows.first(), QString());
            QCOMPARE(cell.data().toDouble(),
                     Writer(writer) == Writer::OtherLens ? lens : double(overall));
            QCOMPARE(m_messages.size(), 1);
            QVERIFY2(m_messages.first().contains(QStringLiteral("<li>%1: %2, the instrument holds")
                                                     .arg(rows.first(), typed.first())),
                     qPrintable(m_messages.first()));
            return;
        }
        QCOMPARE(m_messages,
                 QStringList { "Save Correction Factors|The Photometric Correction Factors were "
                               "saved to the instrument." });
        // The factors typed reach the meter; the Overall stays what the
        // other writer set.
        QCOMPARE(overallOf(*m_simulator), overall);
        QCOMPARE(float(accessoryFactorOf(*m_simulator, 1)), 1.7f);
        QCOMPARE(float(accessoryFactorOf(*m_simulator, 2)),
                 rows.contains(QStringLiteral("Diffuser")) ? 0.8f : 1.f);
        QCOMPARE(accessoryFactorOf(*m_simulator, 0), 1.0);
    }
};

VISTREL_TEST(FactorsAfreshTest)
#include "tst_factorsafresh.moc"
