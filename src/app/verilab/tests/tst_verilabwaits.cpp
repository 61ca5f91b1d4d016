// Verilab's window while its meter does not answer (the served simulator
// stopped, as a meter that hangs): a capture, a calibration's capture, an
// inspection and the wavelength-alignment tool wait for the meter off the
// window's thread. The window keeps its pace, says which meter it waits for
// with the commands that need the meter off, takes a click on another
// control at once and never later, and Escape closes no box. And what is
// going away is reached by nothing: the Inspect mode closed right after
// Stop, the program quit with a live capture, a tool closed or left for
// another mode with its capture running.
#include "calibrationmainwindow.h"
#include "verilabprogram.h"

#include <colorimeter/icolorimeter.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/itool.h>
#include <mendora/base/calibrationapplication.h>
#include <mendora/base/calibrationtitle.h>
#include <mendora/base/icalibrationeditor.h>
#include <mendora/calibrate/calibratemode.h>
#include <mendora/calibrate/calibrationstatus.h>
#include <mendora/calibrate/icalibrationprocessstatus.h>
#include <mendora/inspect/inspectmode.h>
#include <mendora/shell/calibrationworkspace.h>
#include <mendora/tools/toolsmode.h>
#include <mendora/tools/wavelengthalignmenttool.h>
#include <meter/tcpchannel.h>
#include <startup/mainwindowdialogs.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>
#include <utils/dialogs/dialogseam.h>
#include <utils/widgets/elidedlabel.h>

#include <qpa/qwindowsysteminterface.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// The window's thread keeps its pace: the longest time between two ticks
// of a 50 ms timer on it.
class PaceWatch : public QObject
{
public:
    PaceWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this,
                [this] { m_longest = qMax(m_longest, m_since.restart()); });
        m_since.start();
        m_timer.start();
    }
    qint64 longestGap()
    {
        m_longest = qMax(m_longest, m_since.elapsed());
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

// Waits in real time, not in turns of the event loop: a turn held up by a
// wait on the meter counts for as long as it took. True when the
// condition came within `ms`.
bool comesWithin(int ms, std::function<bool()> const &condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QTest::qWait(10);
    return condition() && clock.elapsed() <= ms;
}

// A click as the window system hands it over, queued behind what the
// window's thread has still to do.
void postClick(QWidget *widget)
{
    QWindow *window = widget->window()->windowHandle();
    QPointF const local = widget->mapTo(widget->window(), widget->rect().center());
    QPointF const global = widget->mapToGlobal(widget->rect().center());
    QWindowSystemInterface::handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton,
                                             QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton,
                                             QEvent::MouseButtonRelease);
}

void postKey(QWidget *widget, int key)
{
    QWindow *window = widget->window()->windowHandle();
    QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier);
    QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier);
}

QList<QWidget *> shownBoxes()
{
    QList<QWidget *> boxes;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && qobject_cast<QDialog *>(top))
            boxes << top;
    return boxes;
}

enum class Job { Capture, CalibrationCapture, CalibrationCancelled, Inspect, AlignmentTool };

} // namespace

Q_DECLARE_METATYPE(Job)

class TestVerilabWaits : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TestSupport::MessageBoxAnswers> m_boxes;
    std::unique_ptr<VerilabProgram::Plugins> m_plugins;
    TestSupport::ServedMeter m_served;
    Meter::MeterPtr m_meter;

    static Calibrator::CalibrationApplication *application()
    {
        return Calibrator::CalibrationApplication::instance();
    }
    static Application::ActivityManager *activities() { return application()->activityManager(); }
    static QAction *command(char const *identifier)
    {
        return application()->actionManager()->action(QByteArray(identifier));
    }
    static QToolButton *button(CalibrationMainWindow &window, char const *identifier)
    {
        auto *bar = window.findChild<QToolBar *>(QStringLiteral("toolBar"));
        return bar ? qobject_cast<QToolButton *>(bar->widgetForAction(command(identifier)))
                   : nullptr;
    }
    template<typename T> static T *mode(CalibrationMainWindow &window)
    {
        for (int position = 0; position < window.workspace()->modeCount(); ++position)
            if (auto *found = dynamic_cast<T *>(window.workspace()->mode(position)))
                return found;
        return nullptr;
    }
    static bool settle()
    {
        return QTest::qWaitFor([] { return !activities()->runningActivity(); }, 60000);
    }
    static Calibrator::WavelengthAlignmentTool *alignmentTool(CalibrationMainWindow &window)
    {
        for (auto const &tool : mode<Calibrator::ToolsMode>(window)->tools())
            if (auto *found = qobject_cast<Calibrator::WavelengthAlignmentTool *>(tool.data()))
                return found;
        return nullptr;
    }

    // The window with the served KV-610 open and selected, as a user has
    // it after adding the meter.
    void openMeter(CalibrationMainWindow &window)
    {
        QString const address
            = m_served.start(QStringLiteral(KVSIMULATOR_SERVE),
                             { QStringLiteral("--model"), QStringLiteral("KV-610") });
        QVERIFY2(!address.isEmpty(), qPrintable(m_served.error()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        m_meter = application()->meterManager()->addMeter(
            "KV-610", Meter::TcpChannel::create(address), false, true);
        QVERIFY(m_meter);
        QVERIFY(m_meter->open());
        QVERIFY(settle());
    }

    // The page from which the capture command starts the job.
    void prepare(CalibrationMainWindow &window, Job job)
    {
        switch (job) {
        case Job::Capture:
            command("Calibration.Mode.Test")->trigger();
            break;
        case Job::CalibrationCapture:
        case Job::CalibrationCancelled: {
            command("Calibration.Mode.Calibrate")->trigger();
            auto *calibrate = mode<Calibrator::CalibrateMode>(window);
            QTRY_VERIFY(!calibrate->statusPanel()->rows().isEmpty());
            QPushButton *verify = nullptr;
            for (Calibrator::ICalibrationProcessStatus *row : calibrate->statusPanel()->rows())
                if (row->processTitle() == QLatin1String("Offset Calibration"))
                    verify = row->titleStrip()->action2();
            QVERIFY(verify && verify->isEnabled());
            QTest::mouseClick(verify, Qt::LeftButton);
            Calibrator::ICalibrationEditor *editor = calibrate->openEditor();
            QVERIFY(editor);
            for (int page = 0; page < 4 && !editor->canCapture() && editor->canNext(); ++page)
                editor->next();
            QVERIFY(editor->canCapture());
            if (job == Job::CalibrationCancelled) {
                // The meter set up for the calibration's captures, as an
                // editor does: its setup goes back when the editor ends.
                auto *colorimeter = dynamic_cast<Colorimeter::IColorimeter *>(m_meter.data());
                QVERIFY(colorimeter);
                colorimeter->setExposure(colorimeter->exposure() * 2.0 + 1.0);
                application()->setConfirmOnCancel(false);
            }
            break;
        }
        case Job::Inspect:
            command("Calibration.Mode.Inspect")->trigger();
            break;
        case Job::AlignmentTool: {
            command("Calibration.Mode.Tools")->trigger();
            Calibrator::WavelengthAlignmentTool *tool = alignmentTool(window);
            QVERIFY(tool && tool->status());
            QTRY_VERIFY(tool->status()->isEnabled());
            QTest::mouseClick(tool->status()->runButton(), Qt::LeftButton);
            QVERIFY(tool->editor() && tool->editor()->isVisible());
            break;
        }
        }
        QTRY_VERIFY(command("Varnelle.Meter.Read")->isEnabled());
    }

private slots:
    void initTestCase()
    {
        m_boxes.reset(
            new TestSupport::MessageBoxAnswers(TestSupport::MessageBoxAnswers::DefaultButton,
                                               TestSupport::MessageBoxAnswers::ShowOpened));
    }

    void cleanupTestCase() { m_boxes.reset(); }

    void init()
    {
        m_home.reset(new QTemporaryDir);
        qputenv("XDG_DATA_HOME", m_home->filePath(QStringLiteral("data")).toUtf8());
        QStandardPaths::setTestModeEnabled(false);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           m_home->filePath(QStringLiteral("config")));
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QCoreApplication::setOrganizationName(QStringLiteral("Brenvale"));
        QCoreApplication::setApplicationName(QStringLiteral("Verilab"));
        QSettings().setValue(QStringLiteral("CalibrationDefaultPath"),
                             m_home->filePath(QStringLiteral("storage")));
        m_boxes->clearAsked();
        m_plugins.reset(new VerilabProgram::Plugins);
    }

    void cleanup()
    {
        m_served.resume();
        m_meter.clear();
        m_plugins.reset();
        m_served.kill();
    }

    // Each job started while the meter says nothing; after a second a
    // click on another mode's button, then Escape, then Stop where the job
    // can be stopped, all while the meter is silent; then it answers again.
    void silentMeter_data()
    {
        QTest::addColumn<Job>("job");
        QTest::addColumn<QByteArray>("other");
        QTest::newRow("capture") << Job::Capture << QByteArray("Calibration.Mode.Calibrate");
        QTest::newRow("calibration's capture")
            << Job::CalibrationCapture << QByteArray("Calibration.Mode.Inspect");
        QTest::newRow("calibration cancelled")
            << Job::CalibrationCancelled << QByteArray("Calibration.Mode.Inspect");
        QTest::newRow("inspection") << Job::Inspect << QByteArray("Calibration.Mode.Test");
        QTest::newRow("alignment tool")
            << Job::AlignmentTool << QByteArray("Calibration.Mode.Inspect");
    }

    void silentMeter()
    {
        QFETCH(Job, job);
        QFETCH(QByteArray, other);
        CalibrationMainWindow window;
        openMeter(window);
        if (QTest::currentTestFailed())
            return;
        prepare(window, job);
        if (QTest::currentTestFailed())
            return;
        QToolButton *elsewhere = button(window, other.constData());
        QVERIFY(elsewhere);
        Meter::MeterPtr const meter = m_meter;
        auto const waits
            = [meter] { return !activities()->activities().isEmpty() || meter->isBusy(); };

        PaceWatch pace;
        m_served.suspend();
        if (job == Job::CalibrationCancelled) {
            auto *calibrate = mode<Calibrator::CalibrateMode>(window);
            auto *cancel = calibrate->openEditor()->findChild<QPushButton *>(
                QStringLiteral("pushButtonCancel"));
            QVERIFY(cancel && cancel->isEnabled());
            QTest::mouseClick(cancel, Qt::LeftButton);
            QVERIFY(!calibrate->openEditor());
        } else {
            QTest::mouseClick(button(window, "Varnelle.Meter.Read"), Qt::LeftButton);
        }
        QVERIFY(waits());
        QTest::qWait(1000);
        // The meter says nothing: the job still waits for it.
        QVERIFY(waits());
        // The window says what it waits for, and the commands that need the
        // meter are off.
        auto *waiting = window.findChild<Utils::ElidedLabel *>(QStringLiteral("meterWaitLabel"));
        QVERIFY(waiting);
        QVERIFY(waiting->isVisible() && !waiting->text().isEmpty());
        QVERIFY2(waiting->fullText().contains(QStringLiteral("Waiting for KV-610 12345")),
                 qPrintable(waiting->fullText()));
        QVERIFY(!command("Varnelle.Meter.Read")->isEnabled());

        // A click on another mode's button is taken at once.
        QAction *otherMode = command(other.constData());
        postClick(elsewhere);
        QVERIFY2(comesWithin(1000, [otherMode] { return otherMode->isChecked(); }),
                 "the click was not taken at once");
        // Escape closes no box that the job shows.
        QList<QWidget *> const boxes = shownBoxes();
        postKey(&window, Qt::Key_Escape);
        QTest::qWait(200);
        QCOMPARE(shownBoxes(), boxes);
        // Stopped while the meter is still silent.
        if (activities()->canStop())
            command("Varnelle.Meter.Abort")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !waits(); }, 60000));
        m_served.resume();
        QTest::qWait(300);
        QVERIFY(!waits());
        // Nothing of the click comes again once the job is over.
        QVERIFY(otherMode->isChecked());
        QVERIFY(!waiting->isVisible());
        QVERIFY2(
            pace.longestGap() <= 200,
            qPrintable(QStringLiteral("the window stood still for %1 ms").arg(pace.longestGap())));
    }

    // Inspect, Capture, Stop 0 to 500 ms later and the window closed at
    // once, a hundred times: what the capture still reports on its way out
    // reaches nothing of the window that is going (the sanitizers stop the
    // test at the first call into a half-destroyed mode).
    void inspectClosedRightAfterStop()
    {
        QString const address
            = m_served.start(QStringLiteral(KVSIMULATOR_SERVE),
                             { QStringLiteral("--model"), QStringLiteral("KV-610") });
        QVERIFY2(!address.isEmpty(), qPrintable(m_served.error()));
        for (int run = 0; run < 100; ++run) {
            QPointer<Calibrator::InspectMode> inspect;
            {
                CalibrationMainWindow window;
                window.show();
                Meter::MeterPtr meter = application()->meterManager()->addMeter(
                    "KV-610", Meter::TcpChannel::create(address), false, true);
                QVERIFY(meter && meter->open());
                meter.clear();
                command("Calibration.Mode.Inspect")->trigger();
                inspect = mode<Calibrator::InspectMode>(window);
                QVERIFY(inspect && inspect->canCapture());
                command("Varnelle.Meter.Read")->trigger();
                QTRY_VERIFY(activities()->canStop());
                // From at once to half a second, in steps of 5 ms.
                QTest::qWait(run * 5 % 500);
                command("Varnelle.Meter.Abort")->trigger();
            }
            QVERIFY(!inspect);
        }
    }

    // The alignment tool capturing without pause when the event loop ends
    // and the window goes: the window hears nothing more from the services
    // it leaves, and the capture is stopped and gone with them.
    void quitWithALiveCapture()
    {
        QPointer<Application::Activity> capture;
        {
            CalibrationMainWindow window;
            openMeter(window);
            if (QTest::currentTestFailed())
                return;
            prepare(window, Job::AlignmentTool);
            if (QTest::currentTestFailed())
                return;
            Calibrator::WavelengthAlignmentTool *tool = alignmentTool(window);
            command("Varnelle.Meter.Read")->trigger();
            QTRY_VERIFY(activities()->canStop());
            capture = activities()->runningActivity();
            // Live: readings reach the plot.
            QTRY_VERIFY(tool->editor()->hintLabel()->isHidden());
            m_meter.clear();
        }
        QVERIFY(!capture);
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
        CalibrationMainWindow window;
        openMeter(window);
        if (QTest::currentTestFailed())
            return;
        prepare(window, Job::AlignmentTool);
        if (QTest::currentTestFailed())
            return;
        Calibrator::WavelengthAlignmentTool *tool = alignmentTool(window);
        command("Varnelle.Meter.Read")->trigger();
        QTRY_VERIFY(activities()->canStop());
        QTRY_VERIFY(tool->editor()->hintLabel()->isHidden());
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
};

VISTREL_TEST(TestVerilabWaits)
#include "tst_verilabwaits.moc"
