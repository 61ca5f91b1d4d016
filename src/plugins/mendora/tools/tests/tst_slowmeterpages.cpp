// The calibration program's pages that ask their meter something of their
// own, against a served meter whose every reply is held 1.5 s. The
// correction-factors editor's Save writes the set off the window's thread:
// meanwhile its controls are off and its title names the meter it waits
// for, a press of Save meanwhile is refused and never taken later, and the
// outcome is told once the meter has answered. The Inspect
// page given a KV-650 (a spectral meter whose opening reads no calibration
// bundle) asks for its wavelength correction off the window's thread, the
// page off until the meter has answered. The window keeps its pace meanwhile,
// and no exchange with the meter is made on its thread. The test runs
// alone (cmake): it measures the window's pace, which other tests on a
// loaded machine would set.
#include "factorcells.h"
#include "mendoratesting.h"

#include <mendora/inspect/colorimeterinspecteditor.h>
#include <mendora/tools/correctionfactorstool.h>
#include <mendora/tools/toolsmode.h>

#include <amendis/correctionfactorsmodel.h>
#include <sondrel/kvcolorimeterfactory.h>
#include <utils/widgets/elidedlabel.h>

#include <testsupport/pacewatch.h>
#include <testsupport/postedinput.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>
#include <testsupport/windowthreadexchanges.h>

#include <corvane/activities/devicejobs.h>
#include <corvane/devices/metermanager.h>
#include <corvane/testing/jobssettled.h>
#include <meter/tcpchannel.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/testing/slowservedmeter.h>

#include <QPushButton>
#include <QTableView>

#include <memory>
#include <optional>

using namespace MendoraTest;

class SlowMeterPagesTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    std::unique_ptr<MessageBoxAnswers> m_boxes;
    // The boxes told (not asked), by their text.
    QStringList m_told;

    Calibrator::CalibrationApplication *application() { return &*m_application; }

private slots:
    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        KVColorimeterFactory::LoadMeterFactory();
        m_told.clear();
        m_boxes.reset(new MessageBoxAnswers);
        m_boxes->onAsked([this](MessageBoxAnswers::Asked const &asked) {
            if (!(asked.box.buttons & QMessageBox::Yes))
                m_told << asked.box.text;
        });
    }

    void cleanup()
    {
        application()->meterManager()->setSelectedMeter(Meter::MeterPtr());
        QVERIFY(CorvaneTesting::jobsSettled(120000));
        m_boxes.reset();
        m_application.reset();
        m_home.reset();
    }

#ifdef KVSIMULATOR_SERVE
    void saveLeavesTheWindowFree()
    {
        TestSupport::ServedMeter serve;
        QString const address = serve.start(
            QStringLiteral(KVSIMULATOR_SERVE),
            { QStringLiteral("--model"), QStringLiteral("KV-610"), QStringLiteral("--reply-delay"),
              QStringLiteral("1500"), QStringLiteral("--slow-on-signal") });
        QVERIFY2(!address.isEmpty(), qPrintable(serve.error()));
        Meter::MeterPtr const meter = application()->meterManager()->addMeter(
            "KV-610", Meter::TcpChannel::create(address), false, true);
        QVERIFY(meter);
        // Opened at full speed (the opening's exchanges held would take
        // minutes), then slow.
        QVERIFY(meter->open());
        Calibrator::ToolsMode mode(application());
        application()->meterManager()->setSelectedMeter(meter);
        QVERIFY(CorvaneTesting::jobsSettled(60000));
        for (QWidget *widget : mode.statusWidgets())
            if (auto *status = qobject_cast<Calibrator::CorrectionFactorsToolStatus *>(widget))
                QTest::mouseClick(status->editButton(), Qt::LeftButton);
        auto *editor
            = qobject_cast<Calibrator::CorrectionFactorsToolEditor *>(mode.currentEditor());
        QVERIFY(editor);
        // Shown once before the watch: the first polish and layout are not
        // what is measured.
        mode.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mode));
        // Shown, the editor reads its set afresh, at full speed still.
        QVERIFY(editorSettled(editor));
        auto *model = qobject_cast<Amendis::CorrectionFactorsModel *>(editor->tableView()->model());
        QVERIFY(model);
        QModelIndex const cell = firstEditableCell(model);
        QVERIFY(cell.isValid());
        QVERIFY(model->setData(cell, 1.25, Qt::EditRole));
        QVERIFY(serve.slowDown());

        // The page is not drawn meanwhile: under the sanitizers on a loaded
        // machine a repaint tells nothing of a wait for the meter.
        mode.setUpdatesEnabled(false);
        auto exchanges = std::make_unique<TestSupport::NoExchangeOnWindowThread>();
        TestSupport::PaceWatch pace;
        m_boxes->answerNext(QMessageBox::Yes);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        // While the meter is written the editor says so, its controls off.
        QVERIFY(editor->isWaiting());
        for (QWidget *control : std::initializer_list<QWidget *> {
                 editor->saveButton(), editor->loadButton(), editor->resetButton(),
                 editor->cancelButton(), editor->tableView() })
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        QVERIFY2(editor->titleLabel()->fullText().startsWith(
                     QStringLiteral("Correction Factors: Photometric - saving, waiting for "
                                    "KV-610 12345")),
                 qPrintable(editor->titleLabel()->fullText()));
        QVERIFY(m_told.isEmpty());
        // Save pressed again as a user does: refused while it is off. Only
        // the first press's question has been asked.
        int const asked = m_boxes->count();
        TestSupport::postClick(editor->saveButton());
        TestSupport::deliverPostedInput();
        QVERIFY(editor->isWaiting() && !editor->saveButton()->isEnabled());
        // A quit meanwhile would cut the write short: it is refused, named.
        QCOMPARE(mode.pendingWork(),
                 QStringLiteral("The correction factors tool is saving into the meter."));
        QVERIFY(QTest::qWaitFor([editor] { return !editor->isWaiting(); }, 300000));
        qint64 const longest = pace.longestGap();
        QVERIFY2(longest <= TestSupport::PaceWatch::LongestPause,
                 qPrintable(QStringLiteral("the window stood still for %1 ms").arg(longest)));

        // The outcome is told, once, and the editor is as before: Save, on
        // again, has not taken the press refused meanwhile.
        QVERIFY(QTest::qWaitFor([editor] { return editor->saveButton()->isEnabled(); }, 30000));
        QVERIFY(CorvaneTesting::jobsSettled(60000));
        TestSupport::deliverPostedInput();
        QVERIFY(!editor->isWaiting());
        // Nothing asked since, but the outcome told.
        QCOMPARE(m_boxes->count(), asked + 1);
        QCOMPARE(m_told,
                 QStringList { "The Photometric Correction Factors were saved to the "
                               "instrument." });
        QVERIFY(editor->saveButton()->isEnabled());
        QVERIFY(editor->tableView()->isEnabled());
        QCOMPARE(editor->titleLabel()->fullText(),
                 QStringLiteral("Correction Factors: Photometric"));
        QVERIFY(mode.canClose());
        mode.setUpdatesEnabled(true);
        exchanges.reset();
        meter->close();
    }

    void inspectPageReadsTheCorrectionOffTheWindow()
    {
        TestSupport::ServedMeter serve;
        Meter::MeterPtr const meter = TovaniTesting::openSlowServed(
            serve, QStringLiteral(KVSIMULATOR_SERVE), "KV-650", 1500);
        QVERIFY2(meter, qPrintable(serve.error()));
        QCOMPARE(int(meter->meterType()), 102);
        Calibrator::ColorimeterInspectEditor editor(application());
        // Shown once before the watch, and not drawn meanwhile.
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.setUpdatesEnabled(false);

        auto exchanges = std::make_unique<TestSupport::NoExchangeOnWindowThread>();
        TestSupport::PaceWatch pace;
        editor.setMeter(meter);
        // Asked, not answered yet: the page is off while the meter reads it.
        QVERIFY(!editor.correction());
        QVERIFY(Application::DeviceJobs::pending() > 0);
        QVERIFY(QTest::qWaitFor([&editor] { return !editor.isEnabled(); }, 30000));
        QVERIFY(CorvaneTesting::jobsSettled(300000));
        qint64 const longest = pace.longestGap();
        QVERIFY2(longest <= TestSupport::PaceWatch::LongestPause,
                 qPrintable(QStringLiteral("the window stood still for %1 ms").arg(longest)));
        // The driver gives the selection of the image 500 ms: the meter's
        // answer came too late, and the page, on again, has no correction.
        QVERIFY(!editor.correction());
        QTRY_VERIFY(editor.isEnabled());
        editor.setUpdatesEnabled(true);
        exchanges.reset();
        meter->close();
    }
#endif
};

VISTREL_TEST(SlowMeterPagesTest)
#include "tst_slowmeterpages.moc"
