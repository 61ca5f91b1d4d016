// Verify captures of a KV-610's offset calibration on the simulated meter at
// zero delay, the way the operator runs them: the capture command reaches
// the Calibrate mode, which hands a capture activity to the activity
// manager; the activity runs the verify() on the global thread pool and the
// step's reading reaches the editor. Beside the same verify() calls made
// directly on a pool thread. The figure: captures per second through the
// mode and activity as a share of the direct calls (at least 0.8 expected).
// Then one reference keystroke in the exposure linearity editor of a KV-610
// with ten zones (the driver's recomputation, the factor rows, the state
// refresh) beside the bare step's setReferenceValue(): the 99th percentile
// of the keystroke is to stay under 16 ms.
// Then a KV-410's dark calibration over four ranges, each capture eight
// measurements: captures through the activity with the dark editor bound
// (its reading and offset tables filled on the main thread) beside the
// same measure() calls on a pool thread (at least 0.9 expected).
#include "../benchsupport.h"

#include <mendora/base/calibrationapplication.h>
#include <mendora/base/calibrationcaptureactivity.h>
#include <mendora/base/calibrationeditortypes.h>
#include <mendora/base/icalibrationeditor.h>
#include <mendora/calibrate/calibratemode.h>
#include <mendora/editors/darkcalibrationeditor.h>
#include <mendora/editors/exposurelinearitycalibrationeditor.h>
#include <sondrel/kvcolorimeterfactory.h>

#include <kvcalibrationimages.h>
#include <kvsimulator.h>

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <meter/tcpchannel.h>
#include <tovani/kvcolorimeter.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The offset process of the bound meter, its one step current.
class BenchEditor : public Calibrator::ICalibrationEditor
{
public:
    // The type passed to the base is the one main() registers this class under and the one
    // meterChanged() looks for; the three have to agree.
    BenchEditor(Application::IApplication *application, QWidget *parent)
        : Calibrator::ICalibrationEditor(application, parent, Colorimeter::OffsetCalibration)
    { }

    // Null until meterChanged() has found an offset process, which is why main() tests it right
    // after openEditor().
    QSharedPointer<Colorimeter::ICalibrationProcess> process() const override { return m_process; }
    bool canCapture() const override { return true; }

    // Takes the offset process from the bound meter and makes all its steps the selected ones. A
    // call with `valid` false, or with a meter that is no calibration bundle, returns early and
    // leaves the former process and steps in place.
    void meterChanged(bool valid) override
    {
        auto *bundle = dynamic_cast<Colorimeter::IColorimeterCalibrationBundle *>(meter().data());
        if (!valid || !bundle)
            return;
        // The loop runs to its end, so of several offset processes the last one counts. A failed
        // cast stores null, which the test after the loop catches.
        for (auto const &process : bundle->calibrationProcessList()) {
            if (process->type() == Colorimeter::OffsetCalibration)
                m_process = process.objectCast<Colorimeter::ICalibrationProcess>();
        }
        if (!m_process)
            return;
        // The steps are read after initialize(), and index 0 is chosen last, once both lists it
        // refers to are filled.
        m_process->initialize();
        m_steps = m_process->steps();
        m_selectedSteps = m_steps;
        setCurrentStepIndex(0);
    }
    void lampDataChanged(bool) override { }

private:
    QSharedPointer<Colorimeter::ICalibrationProcess> m_process;
};

// Handles the calling thread's events until `done` holds or more than `ms` milliseconds have
// passed. The condition is tested before the clock, so one that already holds gives true without
// handling an event. It has to run on the main thread here: calls queued from pool threads to
// objects of the main thread are delivered by the processEvents() below. A condition that never
// holds turns it into a pause during which events are still handled.
bool waitFor(std::function<bool()> const &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        // The 5 ms are an upper limit: the call returns as soon as no event is pending. The loop
        // therefore polls without sleeping, and the timed sections notice the end of a capture
        // with little delay.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The dark part: a simulated KV-410 with four ranges whose filter records
// answer every range and exposure with counts well inside the limits.
struct DarkBench
{
    // Both times are wall time divided by the number of captures, failed ones included.
    double throughEditorNs = 0;
    double directNs = 0;
    // Captures that did not finish in time or left the step without a valid reading; the direct
    // count below holds measure() calls that returned false.
    int failed = 0;
    int directFailed = 0;
    // Set only after both halves were timed. Every earlier way out leaves it false, and main()
    // then ends with an error instead of printing the zero figures.
    bool ran = false;
};

// Times the captures through the activity first, then the direct calls, on the same meter, process
// and step. `captures` must be above zero, as both times are divided by it.
DarkBench runDarkBench(Calibrator::CalibrationApplication *application, int captures)
{
    DarkBench result;
    KVImages::Meter const description = KVImages::kv410("12345");
    KVSimulator simulator(description);
    KVImages::CalibrationElements elements;
    elements.ranges = { { "R1", 0 }, { "R2", 1 }, { "R3", 2 }, { "R4", 3 } };
    KVImages::loadCalibrationImages(simulator, description, elements);
    simulator.setMeasureDelay(0);
    simulator.setRecordScript([description](int, short command, QByteArray const &setup) {
        if (command != 20)
            return QByteArray();
        int const range = KVImages::setupRangeId(setup);
        // The range id is added to the first count so that the ranges differ. Range 2 at an
        // exposure of 0.01 or more gives 1102, 1110 and 1120; below 0.01 it gives 102, 110 and
        // 120.
        quint32 const level = KVImages::setupExposure(setup) < 0.01 ? 100 : 1100;
        std::array<quint32, 3> const light { level + quint32(range), level + 10, level + 20 };
        return KVImages::filterRecord(description, light, { 1, 1, 1 }, { 1.f, 1.f, 1.f },
                                      { 1.f, 1.f, 1.f });
    });
    if (!simulator.listenTcp())
        return result;
    Meter::IChannel::ChannelPtr channel
        = Meter::TcpChannel::create(QStringLiteral("127.0.0.1:%1").arg(simulator.port()));
    Meter::MeterPtr const meter
        = application->meterManager()->addMeter("KV-410", channel, false, true);
    if (!meter || !meter->open())
        return result;
    {
        // The enclosing block ends the editor's life before the meter is closed and removed.
        std::unique_ptr<Calibrator::DarkCalibrationEditor> editor(
            new Calibrator::DarkCalibrationEditor(application, nullptr));
        editor->ContainsMeter::setMeter(meter);
        editor->next();
        QSharedPointer<Colorimeter::ICalibrationProcess> const process = editor->process();
        // Read after next(), so this is the step the editor stands on once it has moved; the
        // captures and the direct calls both use it.
        Meter::CalibrationStepPtr const step = editor->currentStep();
        if (process && step && editor->canCapture()) {
            Application::ActivityManager *activities = application->activityManager();
            int finished = 0;
            // Being the connection's context, this object has the slot run in the main thread even
            // when the signal comes from another one, so a plain int is enough for the count. It
            // is declared after `finished` and so destroyed before it, which ends the connection
            // while the counter still exists.
            QObject context;
            QObject::connect(activities, &Application::ActivityManager::stateChanged, &context,
                             [&finished](Application::Activity::ActivityState state) {
                                 if (state == Application::Activity::Finished)
                                     ++finished;
                             });
            int failed = 0;
            auto const start = std::chrono::steady_clock::now();
            for (int i = 0; i < captures; ++i) {
                // Taken before the activity is added, so that one finishing within addActivity()
                // is still seen as an increase.
                int const before = finished;
                activities->addActivity(new Calibrator::CalibrationCaptureActivity(meter, *editor));
                // The reading is looked at only when the activity finished in time, and a capture
                // that fails either test is counted once.
                if (!waitFor([&] { return finished > before; }, 20000) || !step->isReadingValid())
                    ++failed;
            }
            result.throughEditorNs
                = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                      .count()
                / captures;
            result.failed = failed;

            std::atomic<int> done { 0 };
            std::atomic<int> directFailed { 0 };
            auto const directStart = std::chrono::steady_clock::now();
            QThreadPool::globalInstance()->start([&] {
                for (int i = 0; i < captures; ++i) {
                    if (!process->measure(step, 0))
                        ++directFailed;
                    // Raised after the failure count, so once `done` reaches `captures` the number
                    // of failures is final.
                    ++done;
                }
            });
            // The main thread goes on handling events during the direct calls, so the editor,
            // still bound, gets its queued updates in this half as well.
            if (waitFor([&] { return done.load() == captures; }, 120000)) {
                result.directNs = std::chrono::duration<double, std::nano>(
                                      std::chrono::steady_clock::now() - directStart)
                                      .count()
                    / captures;
                result.directFailed = directFailed.load();
                result.ran = true;
            }
            // The readings queued to the editor are handled before it goes.
            waitFor([] { return false; }, 200);
        }
        // The editor lets go of the meter while the meter is still open.
        editor->ContainsMeter::setMeter(Meter::MeterPtr());
    }
    meter->close();
    application->meterManager()->removeMeter(meter);
    return result;
}

// The 99th percentile of the samples, in nanoseconds.
double percentile99(std::vector<double> samples)
{
    // `samples` is a copy, so sorting leaves the caller's order alone. Of 400 samples the index is
    // 396, which leaves three larger ones out; of the 20 in a smoke run it is 19, the largest.
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}

// sendEvent() delivers at once and returns when the widget has handled the event, so the events
// can live on the stack and a caller's timing covers the work done directly in the handlers. Work
// posted for later is not in it.
void pressKey(QWidget *widget, int key, QString const &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Keystrokes in the ten-zone editor, on the first measured zone after one
// capture; false when the editor cannot be brought there.
bool benchLinearityKeystroke(Application::IApplication *application)
{
    KVImages::Meter description = KVImages::kv610("12345");
    // The same limit, 12.5 seconds, goes into the meter's description and into the sensor element
    // below, so that the two agree.
    description.maximumExposureMicroseconds = 12500000;
    KVImages::CalibrationElements elements;
    elements.sensor.maximumExposureMicroseconds = 12500000;
    KVSimulator simulator(description);
    KVImages::loadCalibrationImages(simulator, description, elements);
    simulator.setMeasureDelay(0);
    if (!simulator.listenTcp())
        return false;
    // Made directly rather than by the application's meter manager, so closing it at the end is
    // enough and nothing has to be removed there.
    Meter::MeterPtr const meter(new Tovani::KVColorimeter(description.model));
    Meter::IChannel::ChannelPtr channel
        = Meter::TcpChannel::create(QStringLiteral("127.0.0.1:%1").arg(simulator.port()));
    meter->setChannel(channel);
    if (!meter->open())
        return false;
    // Stays false when the editor does not reach a step, process and zone to type into, which
    // main() reports like a missed goal.
    bool ok = false;
    {
        Calibrator::ExposureLinearityCalibrationEditor editor(application, nullptr);
        editor.ContainsMeter::setMeter(meter);
        editor.next();
        // Null when the current step is of another kind; the condition below then skips the
        // measurement.
        auto const step
            = editor.currentStep().dynamicCast<Colorimeter::ExposureLinearityCalibrationStep>();
        QSharedPointer<Colorimeter::ICalibrationProcess> const process = editor.process();
        if (step && process && editor.captureHint() == 0 && editor.currentZoneCount() > 0) {
            std::atomic<bool> measured { false };
            QThreadPool::globalInstance()->start([&] {
                process->measure(step, 0);
                measured = true;
            });
            waitFor([&] { return measured.load(); }, 30000);
            // `measured` is set after measure() returns, so updates queued by it may still be
            // waiting. They are handled here, before the zone is read and the first key is sent.
            QCoreApplication::processEvents();
            QLineEdit *entry = editor.form()->lineEditCorrection;
            int const zone = editor.actualZoneIndex();
            int const strokes = Bench::sized(400, 20);
            std::vector<double> keystrokes;
            std::vector<double> bare;
            // An untimed first digit. The timed strokes then alternate between adding a 5 and
            // deleting it, so the entry goes from 1 to 15 and back, and each stroke changes the
            // value.
            pressKey(entry, Qt::Key_1, QStringLiteral("1"));
            for (int i = 0; i < strokes; ++i) {
                bool const add = i % 2 == 0;
                auto const start = std::chrono::steady_clock::now();
                if (add)
                    pressKey(entry, Qt::Key_5, QStringLiteral("5"));
                else
                    pressKey(entry, Qt::Key_Backspace, QString());
                keystrokes.push_back(std::chrono::duration<double, std::nano>(
                                         std::chrono::steady_clock::now() - start)
                                         .count());
            }
            for (int i = 0; i < strokes; ++i) {
                auto const start = std::chrono::steady_clock::now();
                // The same two values the keystrokes produce, on the same zone, without the
                // editor's input handling.
                step->setReferenceValue(zone, i % 2 == 0 ? 15.0 : 1.0);
                bare.push_back(std::chrono::duration<double, std::nano>(
                                   std::chrono::steady_clock::now() - start)
                                   .count());
            }
            double const key99 = percentile99(keystrokes);
            double const bare99 = percentile99(bare);
            Bench::report("reference keystroke, ten zones (p99)", key99,
                          "setReferenceValue() (p99)", bare99);
            std::printf("keystroke 99th percentile %.3f ms (under 16 ms expected), bare step "
                        "%.3f ms\n",
                        key99 / 1e6, bare99 / 1e6);
            // The limit is 16 ms in nanoseconds, and a smoke run passes it whatever the time. The
            // text is checked in both cases: the number of strokes is even, so with every key
            // accepted the entry ends as 1 again.
            ok = Bench::goalMet(key99 < 16e6) && entry->text() == QStringLiteral("1");
        }
    }
    meter->close();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the QApplication, which loads its platform plugin when it is constructed;
    // with this one no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Default-constructed QSettings objects are stored under these names, so they are set before
    // the application services are created.
    QCoreApplication::setOrganizationName(QStringLiteral("Brenvale"));
    QCoreApplication::setApplicationName(QStringLiteral("CalibrationCaptureBench"));
    KVColorimeterFactory::LoadMeterFactory();
    // Registered before the mode opens its editor, so that the offset type is served by the class
    // above.
    Calibrator::CalibrationEditorTypes::registerEditor(
        Colorimeter::OffsetCalibration,
        [](Application::IApplication *application, QWidget *parent) {
            return new BenchEditor(application, parent);
        });

    KVImages::Meter const description = KVImages::kv610("12345");
    KVSimulator simulator(description);
    KVImages::loadCalibrationImages(simulator, description);
    simulator.setMeasureDelay(0);
    if (!simulator.listenTcp()) {
        std::fprintf(stderr, "the simulated meter does not listen\n");
        return 1;
    }
    // Kept to the process's end, as the editors made over it are.
    auto *application = new Calibrator::CalibrationApplication;
    Meter::IChannel::ChannelPtr channel
        = Meter::TcpChannel::create(QStringLiteral("127.0.0.1:%1").arg(simulator.port()));
    Meter::MeterPtr const meter
        = application->meterManager()->addMeter("KV-610", channel, false, true);
    if (!meter || !meter->open()) {
        std::fprintf(stderr, "the simulated meter does not open\n");
        return 1;
    }
    Calibrator::CalibrateMode mode(application);
    mode.launchVerification(3);
    auto *editor = mode.openEditor();
    if (!editor || !editor->process() || !editor->currentStep()) {
        std::fprintf(stderr, "no offset process\n");
        return 1;
    }
    QSharedPointer<Colorimeter::ICalibrationProcess> const process = editor->process();
    Meter::CalibrationStepPtr const step = editor->currentStep();
    // Counted in the main thread, as `app` is the connection's context: a reading reported by a
    // pool thread arrives only when waitFor() handles events. A rise therefore means the reading
    // got as far as an editor would see it. Negative indexes are not counted as readings.
    std::atomic<int> readings { 0 };
    QObject::connect(step.data(), &Meter::ICalibrationStep::readingChanged, &app,
                     [&readings](int index) {
                         if (index >= 0)
                             ++readings;
                     });

    int const captures = Bench::sized(200, 10);
    Application::ActivityManager *activities = application->activityManager();

    // Baseline: the same verify() calls, one after the other on a pool thread.
    std::atomic<int> directDone { 0 };
    std::atomic<int> directFailed { 0 };
    auto const directStart = std::chrono::steady_clock::now();
    QThreadPool::globalInstance()->start([&] {
        for (int i = 0; i < captures; ++i) {
            if (!process->verify(step, 0))
                ++directFailed;
            // Raised last in each turn, so the failure count is complete when the wait below ends.
            ++directDone;
        }
    });
    if (!waitFor([&] { return directDone.load() == captures; }, 120000)) {
        std::fprintf(stderr, "the direct verify calls did not end\n");
        return 1;
    }
    double const directNs
        = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - directStart)
              .count()
        / captures;

    // Through the mode and the activity, one capture after the other.
    readings = 0;
    int failed = 0;
    auto const modeStart = std::chrono::steady_clock::now();
    for (int i = 0; i < captures; ++i) {
        int const before = readings.load();
        mode.capture();
        // Both conditions are needed, as the end of the activity and the arrival of its reading
        // are seen separately. Waiting for both keeps one capture from starting while another
        // runs.
        if (!waitFor([&] { return !activities->runningActivity() && readings.load() > before; },
                     10000)) {
            ++failed;
            // After a failure the activity gets another 10 seconds to end, so that the next
            // capture does not meet it still running. This time counts in the average too.
            waitFor([&] { return !activities->runningActivity(); }, 10000);
        }
    }
    double const modeNs
        = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - modeStart)
              .count()
        / captures;

    Bench::report("verify capture through mode and activity", modeNs, "verify() on a pool thread",
                  directNs);
    // The share is the direct time over the time through the mode: 1.0 ms against 1.25 ms gives
    // 0.80.
    std::printf("captures per second through the activity as a share of the direct calls: "
                "%.2f (at least 0.80 expected); failed %d and %d\n",
                modeNs > 0 ? directNs / modeNs : 0.0, failed, directFailed.load());
    // The offset editor is told it is done before its meter closes; the application stays for the
    // two parts that follow.
    emit editor->done();
    meter->close();
    int const darkCaptures = Bench::sized(60, 4);
    DarkBench const dark = runDarkBench(application, darkCaptures);
    if (!dark.ran) {
        std::fprintf(stderr, "the dark capture bench did not run\n");
        delete application;
        return 1;
    }
    Bench::report("4-range dark capture, dark editor bound", dark.throughEditorNs,
                  "dark measure() on a pool thread", dark.directNs);
    std::printf("dark captures per second through the activity as a share of the direct calls: "
                "%.2f (at least 0.90 expected); failed %d and %d\n",
                dark.throughEditorNs > 0 ? dark.directNs / dark.throughEditorNs : 0.0, dark.failed,
                dark.directFailed);
    bool const keystroke = benchLinearityKeystroke(application);
    if (!keystroke)
        std::printf("the keystroke in the exposure linearity editor failed or took too long\n");
    delete application;
    // The status depends on failed captures and on the keystroke part. The shares of 0.80 and 0.90
    // are printed only and do not change it.
    return failed == 0 && directFailed.load() == 0 && dark.failed == 0 && dark.directFailed == 0
            && keystroke
        ? 0
        : 1;
}
