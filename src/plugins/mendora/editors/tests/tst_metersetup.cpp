// What a calibration, the Inspect mode and the wavelength-alignment tool set
// on the meter for their captures is put back as they found it when they
// end: cancelled after a capture, after a failed capture, or with the meter
// lost and back again. The meter is the simulated KV-410 or KV-610 over TCP,
// and "the setup" is the one the simulated meter holds.

#include "referenceeditortesting.h"

#include <mendora/editors/absolutecalibrationeditor.h>
#include <mendora/editors/darkcalibrationeditor.h>
#include <mendora/editors/rangecalibrationeditor.h>
#include <mendora/editors/wavelengthcalibrationeditor.h>
#include <mendora/inspect/inspectmode.h>
#include <mendora/tools/toolsmode.h>
#include <mendora/tools/wavelengthalignmenttool.h>

#include <testsupport/testregistry.h>

#include <colorimeter/icolorimetersetup.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>

#include <QMessageBox>
#include <QPushButton>

#include <atomic>
#include <memory>

using namespace MendoraTest;

namespace {

enum class Subject { Dark, Wavelength, Range, Absolute, Inspect, Alignment };
enum class Ending { CancelAfterCapture, FailedCapture, LostMeter };

} // namespace

class MeterSetupTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    std::unique_ptr<QTemporaryDir> m_storage;
    std::unique_ptr<SimulatedMeter> m_kv;

    Calibrator::CalibrationApplication *application() { return &*m_application; }

    // The meter of the subject, every capture giving a reading, with a
    // setup none of the calibrations uses: PAL sync, three readings
    // averaged, overloads ignored (which every capture switches off).
    void open(Subject subject)
    {
        bool const filter = subject == Subject::Dark || subject == Subject::Range;
        m_description = filter ? KVImages::kv410("12345") : KVImages::kv610("12345");
        KVImages::Meter const &description = m_description;
        m_kv.reset(new SimulatedMeter(description));
        QVERIFY(m_kv->listening);
        QByteArray record;
        short command = 12;
        if (filter) {
            command = 20;
            quint32 const p = 464000;
            float const y = 80.f;
            record = KVImages::filterRecord(description, { p, p / 2, p / 2 }, { 1, 1, 1 },
                                            { y * 1.1f, y, y * 1.3f }, { y * 1.1f, y, y * 1.3f });
        } else {
            record = KVImages::pixelRecord(
                description, KVImages::linePixels(401, { { 200.0, 2000.0, 40.0 } }, 1000),
                QVector<quint16>(401, 1000), KVImages::Conditions());
        }
        m_records = [record, command](int, short code, QByteArray const &) {
            return code == command ? record : QByteArray();
        };
        m_kv->simulator->setRecordScript(m_records);
        QVERIFY(m_kv->meter->open());
        auto *setup = dynamic_cast<Colorimeter::IColorimeterSetup *>(m_kv->meter->setup());
        QVERIFY(setup);
        setup->setSyncMode(Colorimeter::PALSync);
        setup->setAverage(3);
        setup->setIgnoreOverloadEnabled(true);
        QVERIFY(m_kv->meter->saveSetup());
    }

    // The meter goes away: the exchange under way, or the next one (a
    // measurement, when `measuring` none is under way), fails and the meter
    // is closed.
    void dropMeter(bool measuring = false)
    {
        m_port = m_kv->simulator->port();
        m_kv->simulator.reset();
        if (!measuring)
            m_kv->meter->measure();
        QTRY_VERIFY_WITH_TIMEOUT(!m_kv->meter->isOpen(), 30000);
    }

    // The meter plugged in again on the same port, as a meter that was
    // switched off: with the setup it starts with, and opened.
    void plugInAgain()
    {
        m_kv->simulator.reset(new KVSimulator(m_description));
        KVImages::loadCalibrationImages(*m_kv->simulator, m_description);
        m_kv->simulator->setRecordScript(m_records);
        QVERIFY(m_kv->simulator->listenTcp(m_port));
        QVERIFY(m_kv->simulator->setup() != m_before);
        QVERIFY(m_kv->meter->open());
    }

    // Starts a capture, runs `meanwhile` while it runs, and waits until its
    // activity is gone, so that its receiver has heard of its end.
    bool captureToItsEnd(std::function<void()> const &start,
                         std::function<void()> const &meanwhile = {})
    {
        Application::ActivityManager *activities = application()->activityManager();
        int const before = activities->activities().size();
        start();
        if (activities->activities().size() <= before)
            return false;
        auto gone = std::make_shared<std::atomic<bool>>(false);
        QObject::connect(activities->activities().last(), &QObject::destroyed,
                         [gone] { gone->store(true); });
        if (meanwhile)
            meanwhile();
        bool const ended = QTest::qWaitFor([&gone] { return gone->load(); }, 60000);
        QCoreApplication::sendPostedEvents();
        return ended;
    }

    // An editor brought to its capture page.
    std::unique_ptr<Calibrator::ICalibrationEditor> editorOf(Subject subject)
    {
        std::unique_ptr<Calibrator::ICalibrationEditor> editor;
        switch (subject) {
        case Subject::Dark:
            editor.reset(new Calibrator::DarkCalibrationEditor(application(), nullptr));
            break;
        case Subject::Wavelength:
            editor.reset(new Calibrator::WavelengthCalibrationEditor(application(), nullptr));
            break;
        case Subject::Range:
            editor.reset(new Calibrator::RangeCalibrationEditor(application(), nullptr));
            break;
        default:
            editor.reset(new Calibrator::AbsoluteCalibrationEditor(application(), nullptr));
            break;
        }
        editor->setStorageLocation(m_storage->path());
        editor->ContainsMeter::setMeter(m_kv->meter);
        editor->resize(1100, 800);
        editor->show();
        if (auto *reference = dynamic_cast<Calibrator::ReferenceCalibrationEditor *>(editor.get()))
            chooseLightSource(reference->form()->pushButtonSelectLightSource,
                              QStringLiteral("Lamp 2856 K"));
        for (int i = 0; i < 3 && !editor->canCapture(); ++i)
            clickReferenceEditorButton(editor.get(), "pushButtonNext");
        return editor;
    }

    // Cancel on the editor's bar, confirmed.
    static void cancel(Calibrator::ICalibrationEditor &editor)
    {
        MessageBoxAnswers boxes;
        QSignalSpy done(&editor, &Calibrator::ICalibrationEditor::done);
        QTRY_VERIFY_WITH_TIMEOUT(referenceEditorButton(&editor, "pushButtonCancel")->isEnabled(),
                                 10000);
        boxes.answerNext(QMessageBox::Yes);
        QVERIFY(clickReferenceEditorButton(&editor, "pushButtonCancel"));
        QCOMPARE(done.count(), 1);
    }

    void endEditor(Subject subject, Ending ending)
    {
        std::unique_ptr<Calibrator::ICalibrationEditor> const editor = editorOf(subject);
        QVERIFY(editor->canCapture());
        if (ending == Ending::FailedCapture)
            m_kv->simulator->setMeasurementCode(-305);
        QVERIFY(captureForEditor(m_kv->meter, *editor));
        // The capture set the meter up for the calibration.
        QVERIFY(m_kv->simulator->setup() != m_before);
        if (ending == Ending::LostMeter) {
            // The editor keeps what was captured while the meter is away,
            // and is cancelled once it is back.
            dropMeter();
            QTRY_VERIFY_WITH_TIMEOUT(editor->holdsCapture(), 10000);
            plugInAgain();
            if (QTest::currentTestFailed())
                return;
        }
        cancel(*editor);
    }

    void endInspection(Ending ending)
    {
        application()->meterManager()->setSelectedMeter(m_kv->meter);
        Calibrator::InspectMode mode(application());
        mode.show();
        if (ending == Ending::FailedCapture)
            m_kv->simulator->setMeasurementCode(-305);
        if (ending == Ending::LostMeter) {
            // Lost while it measures: the meter measures until it is lost,
            // however long a loaded machine takes to see it measuring.
            m_kv->simulator->setMeasureDelay(LongMeasurement);
            QVERIFY(captureToItsEnd([&] { mode.capture(); },
                                    [&] {
                                        QTRY_VERIFY_WITH_TIMEOUT(m_kv->simulator->isMeasuring(),
                                                                 20000);
                                        dropMeter(true);
                                    }));
            plugInAgain();
            return;
        }
        QVERIFY(captureToItsEnd([&] { mode.capture(); }));
    }

    void endAlignment(Ending ending)
    {
        application()->meterManager()->setSelectedMeter(m_kv->meter);
        Calibrator::ToolsMode mode(application());
        mode.resize(900, 600);
        mode.show();
        Calibrator::WavelengthAlignmentToolStatus *status = nullptr;
        for (QWidget *widget : mode.statusWidgets())
            if (auto *found = qobject_cast<Calibrator::WavelengthAlignmentToolStatus *>(widget))
                status = found;
        QVERIFY(status);
        QTest::mouseClick(status->runButton(), Qt::LeftButton);
        auto *editor
            = qobject_cast<Calibrator::WavelengthAlignmentToolEditor *>(mode.currentEditor());
        QVERIFY(editor);
        if (ending == Ending::FailedCapture)
            m_kv->simulator->setMeasurementCode(-305);
        if (ending == Ending::LostMeter)
            m_kv->simulator->setMeasureDelay(LongMeasurement);
        mode.capture();
        QVERIFY(editor->isBusy());
        if (ending == Ending::LostMeter) {
            QTRY_VERIFY_WITH_TIMEOUT(m_kv->simulator->isMeasuring(), 20000);
            dropMeter(true);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(m_kv->simulator->count(29) + m_kv->simulator->count(30) > 0,
                                     20000);
        }
        // The technician stops the captures; a lost meter has ended them
        // already.
        if (ending != Ending::LostMeter) {
            QTRY_VERIFY_WITH_TIMEOUT(application()->activityManager()->canStop(), 20000);
            application()->activityManager()->stop();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!editor->isBusy(), 30000);
        QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
        if (ending == Ending::LostMeter)
            plugInAgain();
    }

    // A measurement that lasts until the meter is lost (ms): the lost-meter
    // rows drop the meter once they see it measuring.
    static constexpr int LongMeasurement = 120000;

    QByteArray m_before;
    KVImages::Meter m_description;
    quint16 m_port = 0;
    KVSimulator::RecordScript m_records;

private slots:
    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        m_storage.reset(new QTemporaryDir);
    }

    void cleanup()
    {
        application()->meterManager()->setSelectedMeter(Meter::MeterPtr());
        m_kv.reset();
        m_storage.reset();
        m_application.reset();
        m_home.reset();
    }

    void setupPutBack_data()
    {
        QTest::addColumn<int>("subject");
        QTest::addColumn<int>("ending");
        QList<QPair<char const *, Subject>> const subjects
            = { { "dark", Subject::Dark },       { "wavelength", Subject::Wavelength },
                { "range", Subject::Range },     { "absolute", Subject::Absolute },
                { "inspect", Subject::Inspect }, { "alignment", Subject::Alignment } };
        QList<QPair<char const *, Ending>> const endings
            = { { "cancel after a capture", Ending::CancelAfterCapture },
                { "failed capture", Ending::FailedCapture },
                { "lost meter", Ending::LostMeter } };
        for (auto const &subject : subjects)
            for (auto const &ending : endings)
                QTest::addRow("%s, %s", subject.first, ending.first)
                    << int(subject.second) << int(ending.second);
    }

    void setupPutBack()
    {
        QFETCH(int, subject);
        QFETCH(int, ending);
        auto const who = Subject(subject);
        addReferenceLamp(application(), QStringLiteral("Lamp 2856 K"), 0);
        open(who);
        if (QTest::currentTestFailed())
            return;
        m_before = m_kv->simulator->setup();
        if (who == Subject::Inspect)
            endInspection(Ending(ending));
        else if (who == Subject::Alignment)
            endAlignment(Ending(ending));
        else
            endEditor(who, Ending(ending));
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(m_kv->simulator->setup() == m_before, 10000);
    }
};

VISTREL_TEST(MeterSetupTest)
#include "tst_metersetup.moc"
