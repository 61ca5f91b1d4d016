// Verilab's window while its meter does not answer (the served simulator
// stopped, as a meter that hangs): a capture, a calibration's capture (and
// the setup put back when a calibration is cancelled), an inspection and
// the wavelength-alignment tool wait for the meter off the window's thread.
// The window keeps its pace, says which meter it waits for with the
// capture command off, takes a click on another control at once, refuses a
// press of the capture command, and executes neither later; no exchange
// with the meter is made on the window's thread. So does the hardware
// serial number read by the Tools mode. The test runs alone (cmake): it
// measures the window's pace, which other tests on a loaded machine would
// set.
#include "verilabservedtest.h"

#include <corvane/activities/devicejobs.h>
#include <corvane/testing/activitiesstarted.h>
#include <testsupport/pacewatch.h>
#include <testsupport/postedinput.h>
#include <testsupport/testregistry.h>
#include <testsupport/windowthreadexchanges.h>
#include <utils/widgets/elidedlabel.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace {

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

} // namespace

Q_DECLARE_METATYPE(VerilabJob)

class TestVerilabWaits : public VerilabServedTest
{
    Q_OBJECT

private slots:
    // Each job started while the meter says nothing; after a second a
    // press of Read's button (off), a click on another mode's button, then
    // Stop where the job can be stopped, all while the meter is silent;
    // then it answers again and the job ends, Read on again and nothing
    // started since its press. None of the jobs shows a box meanwhile.
    void silentMeter_data()
    {
        QTest::addColumn<VerilabJob>("job");
        QTest::addColumn<QByteArray>("other");
        QTest::newRow("capture") << VerilabJob::Capture << QByteArray("Calibration.Mode.Inspect");
        QTest::newRow("calibration's capture")
            << VerilabJob::CalibrationCapture << QByteArray("Calibration.Mode.Inspect");
        QTest::newRow("calibration cancelled")
            << VerilabJob::CalibrationCancelled << QByteArray("Calibration.Mode.Inspect");
        QTest::newRow("inspection") << VerilabJob::Inspect << QByteArray("Calibration.Mode.Test");
        QTest::newRow("alignment tool")
            << VerilabJob::AlignmentTool << QByteArray("Calibration.Mode.Inspect");
        QTest::newRow("hardware serial number read")
            << VerilabJob::HardwareSerialRead << QByteArray("Calibration.Mode.Test");
    }

    void silentMeter()
    {
        QFETCH(VerilabJob, job);
        QFETCH(QByteArray, other);
        CalibrationMainWindow window(s_services.forWindow());
        openMeter(window);
        if (QTest::currentTestFailed())
            return;
        prepare(window, job);
        if (QTest::currentTestFailed())
            return;
        QToolButton *elsewhere = button(window, other.constData());
        QVERIFY(elsewhere);
        // The other mode shown once before: the first showing of a page (its
        // polish and layout) is not what is measured here.
        QAction *here = nullptr;
        for (char const *mode : { "Calibration.Mode.Calibrate", "Calibration.Mode.Inspect",
                                  "Calibration.Mode.Test", "Calibration.Mode.Tools" })
            if (command(mode)->isChecked())
                here = command(mode);
        QVERIFY(here);
        command(other.constData())->trigger();
        QTest::qWait(100);
        here->trigger();
        QTest::qWait(100);
        Meter::MeterPtr const meter = m_meter;
        // A job waits as an activity, as an exchange with the meter, or
        // queued for it (off the window's thread, not yet at the meter).
        auto const waits = [meter] {
            return !activities()->activities().isEmpty() || meter->isBusy()
                || Application::DeviceJobs::pending() > 0;
        };

        // The window is not drawn meanwhile: under the sanitizers on a
        // loaded machine one repaint of it took up to 600 ms, which tells
        // nothing of a wait for the meter. Everything else runs as shown.
        window.setUpdatesEnabled(false);
        TestSupport::NoExchangeOnWindowThread exchanges;
        TestSupport::PaceWatch pace;
        QVERIFY(m_served.stop());
        if (job == VerilabJob::CalibrationCancelled) {
            auto *calibrate = mode<Calibrator::CalibrateMode>(window);
            auto *cancel = calibrate->openEditor()->findChild<QPushButton *>(
                QStringLiteral("pushButtonCancel"));
            QVERIFY(cancel && cancel->isEnabled());
            QTest::mouseClick(cancel, Qt::LeftButton);
            QVERIFY(!calibrate->openEditor());
        } else if (job == VerilabJob::HardwareSerialRead) {
            QTest::mouseClick(hardwareStatus(window)->verifyButton(), Qt::LeftButton);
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
        // Read at the window's first size, not cut before the meter's name.
        QVERIFY2(waiting->text().startsWith(QStringLiteral("Waiting for KV-610 12345")),
                 qPrintable(QStringLiteral("\"%1\" at %2 px of a %3 px window")
                                .arg(waiting->text())
                                .arg(waiting->width())
                                .arg(window.width())));
        QVERIFY(!command("Varnelle.Meter.Read")->isEnabled());
        // Read's button pressed as a user does: refused, the job's own
        // activity the only one.
        QToolButton *const read = button(window, "Varnelle.Meter.Read");
        QVERIFY(read && read->isVisible() && !read->isEnabled());
        CorvaneTesting::ActivitiesStarted started(activities());
        TestSupport::postClick(read);
        TestSupport::deliverPostedInput();
        QVERIFY(!read->isEnabled());
        QVERIFY2(started.lines().isEmpty(), qPrintable(started.lines().join(QLatin1Char('\n'))));

        // A click on another mode's button is taken at once.
        QAction *otherMode = command(other.constData());
        TestSupport::postClick(elsewhere);
        QVERIFY2(comesWithin(1000, [otherMode] { return otherMode->isChecked(); }),
                 "the click was not taken at once");
        // Stopped while the meter is still silent; what cannot be stopped
        // ends once the meter answers again.
        if (activities()->canStop())
            command("Varnelle.Meter.Abort")->trigger();
        // The pace while the meter was silent. Once it answers, the window
        // does its own work: the serial number read appends its report to
        // the log (written through to the disk, which a busy machine can
        // hold for half a second) and shows the result.
        qint64 const silentGap = pace.longestGap();
        m_served.resume();
        QVERIFY(QTest::qWaitFor([&] { return !waits(); }, 60000));
        // Read on again: a press kept until now would be taken now.
        QTRY_VERIFY_WITH_TIMEOUT(read->isEnabled(), 30000);
        QTest::qWait(300);
        QVERIFY(!waits());
        // Nothing of the click comes again once the job is over, nor of the
        // refused press: it has started nothing.
        QVERIFY(otherMode->isChecked());
        QVERIFY(!waiting->isVisible());
        QVERIFY2(started.lines().isEmpty(), qPrintable(started.lines().join(QLatin1Char('\n'))));
        QVERIFY2(silentGap <= TestSupport::PaceWatch::LongestPause,
                 qPrintable(QStringLiteral("the window stood still for %1 ms").arg(silentGap)));
    }
};

VISTREL_TEST(TestVerilabWaits)
#include "tst_verilabwaits.moc"
