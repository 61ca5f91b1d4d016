// What goes away in Verilab's window is reached by nothing, and takes
// what it runs with it: the Inspect mode closed right after Stop, the
// program quit with a live capture, the wavelength-alignment tool closed or
// left for another mode while it captures without pause.
#include "verilabservedtest.h"

#include <mendora/inspect/inspectmode.h>
#include <testsupport/testregistry.h>
#include <testsupport/windowthreadexchanges.h>

#include <corvane/activities/activitymanager.h>

#include <QAbstractEventDispatcher>
#include <QPointer>
#include <QSignalSpy>

#include <algorithm>
#include <memory>

class TestVerilabEndings : public VerilabServedTest
{
    Q_OBJECT

private slots:
    // Inspect, Capture, Stop 0 to 500 ms later and the window closed at
    // once, a hundred times: what the capture still reports on its way out
    // reaches nothing of the window that is going (the sanitizers stop the
    // test at the first call into a half-destroyed mode), the capture goes
    // with the window, the meter is let go once the end of the program has
    // waited for its close, and the next window starts with no activity
    // running, the meter answering its Read.
    void inspectClosedRightAfterStop()
    {
        QString const address
            = m_served.start(QStringLiteral(KVSIMULATOR_SERVE),
                             { QStringLiteral("--model"), QStringLiteral("KV-610") });
        QVERIFY2(!address.isEmpty(), qPrintable(m_served.error()));
        for (int run = 0; run < 100; ++run) {
            QPointer<Calibrator::InspectMode> inspect;
            QPointer<Application::Activity> capture;
            QPointer<QObject> meterAlive;
            {
                CalibrationMainWindow window(s_services.forWindow());
                window.show();
                // No activity of the run before runs on here.
                QVERIFY(!activities()->runningActivity());
                Meter::MeterPtr meter = application()->meterManager()->addMeter(
                    "KV-610", Meter::TcpChannel::create(address), false, true);
                QVERIFY(meter && meter->open());
                meterAlive = meter.data();
                meter.clear();
                command("Calibration.Mode.Inspect")->trigger();
                inspect = mode<Calibrator::InspectMode>(window);
                QVERIFY(inspect && inspect->canCapture());
                // The last run's capture is over for the log too: a Read
                // while another activity runs is refused.
                QTRY_VERIFY_WITH_TIMEOUT(!activities()->runningActivity(), 30000);
                QSignalSpy states(activities(), &Application::ActivityManager::stateChanged);
                // The capture, as it starts.
                Application::ActivityManager *const manager = activities();
                connect(manager, &Application::ActivityManager::stateChanged, &window,
                        [manager, &capture](Application::Activity::ActivityState state) {
                            if (state == Application::Activity::Started)
                                capture = manager->runningActivity();
                        });
                command("Varnelle.Meter.Read")->trigger();
                // The capture has started (it may be over already: one
                // reading of a served meter takes a few milliseconds).
                // A capture's start on a loaded machine took over 5 s.
                QTRY_VERIFY_WITH_TIMEOUT(
                    std::any_of(states.cbegin(), states.cend(),
                                [](QList<QVariant> const &state) {
                                    return state.at(0).value<Application::Activity::ActivityState>()
                                        == Application::Activity::StoppableOn;
                                }),
                    60000);
                // From at once to half a second, in steps of 5 ms.
                QTest::qWait(run * 5);
                command("Varnelle.Meter.Abort")->trigger();
            }
            QVERIFY(!inspect);
            // The capture went with the window's activities; the close of its
            // meter, left to the end of the program, ends and lets it go.
            QTRY_VERIFY_WITH_TIMEOUT(!capture, 30000);
            QVERIFY(Application::MeterManager::finishClosings(120000));
            QTRY_VERIFY_WITH_TIMEOUT(!meterAlive, 30000);
        }
    }

    // The alignment tool capturing without pause when the event loop ends
    // and the window goes: the window hears nothing more from the services
    // it leaves, and the capture is stopped and gone with them.
    void quitWithALiveCapture()
    {
        QPointer<Application::Activity> capture;
        {
            CalibrationMainWindow window(s_services.forWindow());
            captureLiveAlignment(window);
            if (QTest::currentTestFailed())
                return;
            capture = activities()->runningActivity();
            m_meter.clear();
        }
        QVERIFY(!capture);
    }

    // A quit is refused only for a task it would cut short, and the box
    // names the task beside the workspace's sentence: a wavelength-alignment
    // tool left open and idle after Stop held the quit back, and a
    // calibration left open while another mode shows was refused without a
    // word of which task.
    void quitRefusedOnlyForAPendingTask_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("quits");
        // What the refusing box says, its text and then its informative text.
        QTest::addColumn<QString>("said");
        QString const workspace = QStringLiteral(
            "The workspace cannot be closed at this time! Please complete pending tasks before "
            "closing.");
        QTest::newRow("nothing open") << "nothing" << true << QString();
        QTest::newRow("an idle tool open") << "idle tool" << true << QString();
        QTest::newRow("a calibration open under another mode")
            << "calibration" << false
            << workspace + QStringLiteral("\nOffset Calibration is open in the Calibrate mode.");
        QTest::newRow("a capture running")
            << "capture" << false
            << QStringLiteral("Verilab is busy! Please let the application finish pending tasks "
                              "before closing.\n");
    }

    void quitRefusedOnlyForAPendingTask()
    {
        QFETCH(QString, state);
        QFETCH(bool, quits);
        QFETCH(QString, said);
        CalibrationMainWindow window(s_services.forWindow());
        if (state == QLatin1String("nothing")) {
            openMeter(window);
        } else if (state == QLatin1String("calibration")) {
            openMeter(window);
            if (QTest::currentTestFailed())
                return;
            prepare(window, VerilabJob::CalibrationCapture);
            QTest::mouseClick(button(window, "Calibration.Mode.Test"), Qt::LeftButton);
        } else {
            captureLiveAlignment(window);
            if (state == QLatin1String("idle tool") && !QTest::currentTestFailed()) {
                command("Varnelle.Meter.Abort")->trigger();
                QTRY_VERIFY_WITH_TIMEOUT(!activities()->runningActivity(), 30000);
                QTRY_VERIFY(!alignmentTool(window)->editor()->isBusy());
                QVERIFY(alignmentTool(window)->editor()->isVisible());
            }
        }
        if (QTest::currentTestFailed())
            return;
        {
            // A refusing box is held open until the test has read it.
            TestSupport::MessageBoxAnswers held(TestSupport::MessageBoxAnswers::Declined,
                                                TestSupport::MessageBoxAnswers::HoldOpened);
            bool const closed = window.close();
            QCOMPARE(closed, quits);
            QCOMPARE(window.isVisible(), !quits);
            auto const *box = held.waitingOver(&window);
            QCOMPARE(box != nullptr, !quits);
            // No other box was asked on the way.
            QCOMPARE(held.asked().size(), quits ? 0 : 1);
            if (box) {
                QCOMPARE(box->box.title, QStringLiteral("Closing Workspace"));
                QCOMPARE(box->box.text + QLatin1Char('\n') + box->box.informativeText, said);
                QVERIFY(held.answerWaiting(&window, QMessageBox::Ok));
            }
        }
        if (state == QLatin1String("capture")) {
            command("Varnelle.Meter.Abort")->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(!activities()->runningActivity(), 30000);
        }
        m_meter.clear();
    }

    // A tool's live capture ends with the tool: closed, or left for another
    // mode, nothing goes on capturing with nothing showing it.
    void leavingTheToolStopsItsCapture_data()
    {
        QTest::addColumn<bool>("otherMode");
        QTest::newRow("tool closed") << false;
        QTest::newRow("another mode chosen") << true;
    }

    void leavingTheToolStopsItsCapture()
    {
        QFETCH(bool, otherMode);
        CalibrationMainWindow window(s_services.forWindow());
        captureLiveAlignment(window);
        if (QTest::currentTestFailed())
            return;
        Calibrator::WavelengthAlignmentTool *tool = alignmentTool(window);
        if (otherMode)
            QTest::mouseClick(button(window, "Calibration.Mode.Calibrate"), Qt::LeftButton);
        else
            emit tool->closed();
        QTRY_VERIFY(!activities()->runningActivity());
        QVERIFY(!command("Varnelle.Meter.Abort")->isEnabled());
        QVERIFY(command("Varnelle.Meter.Read")->isEnabled());
        // Back in the tool: it shows itself idle, ready for a capture.
        command("Calibration.Mode.Tools")->trigger();
        if (!otherMode)
            QTest::mouseClick(tool->status()->runButton(), Qt::LeftButton);
        QVERIFY(tool->editor()->isVisible());
        QVERIFY(!tool->editor()->isBusy());
    }

    // The window goes while a calibration has the meter set up for its
    // captures: the setup goes back as the editor ends. A meter that
    // answers has it back before the program ends, never the
    // calibration's; for one that has hung (its attempts would take half a
    // minute) the window's end waits for nothing (no event loop of its own,
    // no exchange on its thread), and the end of the program waits a bounded
    // time only, then lets the meter go.
    void quitPutsTheSetupBack_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("meter answers") << false;
        QTest::newRow("meter hangs") << true;
    }

    void quitPutsTheSetupBack()
    {
        QFETCH(bool, silent);
        auto window = std::make_unique<CalibrationMainWindow>(s_services.forWindow());
        openMeter(*window);
        if (QTest::currentTestFailed())
            return;
        auto *colorimeter = dynamic_cast<Colorimeter::IColorimeter *>(m_meter.data());
        QVERIFY(colorimeter);
        double const before = colorimeter->exposure();
        prepare(*window, VerilabJob::CalibrationCancelled);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(settle());
        QVERIFY(colorimeter->exposure() != before);
        QPointer<QObject> const meterAlive(m_meter.data());
        m_meter.clear();
        if (silent)
            QVERIFY(m_served.stop());
        int wakes = 0;
        QObject counter;
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &counter,
                [&wakes] { ++wakes; });
        {
            TestSupport::NoExchangeOnWindowThread exchanges;
            window.reset();
            QVERIFY2(TestSupport::NoExchangeOnWindowThread::posted().isEmpty(),
                     qPrintable(TestSupport::NoExchangeOnWindowThread::posted()));
        }
        QCOMPARE(wakes, 0);
        QVERIFY(Application::MeterManager::finishClosings(
            silent ? Application::MeterManager::ClosingsBound : 120000));
        if (silent) {
            // Let go: the meter went with the last of its holders.
            QTRY_VERIFY_WITH_TIMEOUT(!meterAlive, 30000);
            return;
        }
        // Opened again, as the next start of a program does: the meter
        // holds the setup it had before the calibration.
        auto registry = std::make_unique<Application::MeterManager>();
        Meter::MeterPtr again
            = registry->addMeter("KV-610", Meter::TcpChannel::create(m_address), true, true);
        QTRY_VERIFY_WITH_TIMEOUT(again && again->isOpen(), 30000);
        auto *reopened = dynamic_cast<Colorimeter::IColorimeter *>(again.data());
        QVERIFY(reopened);
        QCOMPARE(reopened->exposure(), before);
        again.reset();
        registry.reset();
        QVERIFY(Application::MeterManager::finishClosings());
    }
};

VISTREL_TEST(TestVerilabEndings)
#include "tst_verilabendings.moc"
