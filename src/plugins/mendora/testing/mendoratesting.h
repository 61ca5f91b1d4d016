/*
 * Gives tests the objects a calibration editor works with, in forms whose answers can be set and
 * whose calls can be counted. A test fills a CountingProcess with steps and hands it to a
 * TestEditor through setProcess() and selectSteps(), or lets meterChanged() pick a process from
 * the bound meter's bundle. SimulatedMeter supplies a meter that talks to a simulator inside the
 * test process. IsolatedHome has to exist before code under test touches settings or HOME, because
 * it changes both for the whole process until it is destroyed.
 */
#pragma once

// What the calibration plug-in's tests share: a calibration process and step
// that count what is asked of them, a small editor over them, the simulated
// KV meter on 127.0.0.1, isolated settings and HOME, answers to modal boxes
// and screenshots in the build tree.

#include <mendora/base/calibrationapplication.h>
#include <mendora/base/icalibrationeditor.h>

#include <kvcalibrationimages.h>
#include <kvsimulator.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/messageboxanswers.h>

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>
#include <meter/tcpchannel.h>
#include <spectrane/spectra/spectrum.h>
#include <tovani/kvcolorimeter.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace MendoraTest {

// A step of the counting process.
class CountingStep : public Colorimeter::ICalibrationStep
{
    Q_OBJECT

public:
    explicit CountingStep(Colorimeter::ICalibrationProcess *process)
        : Colorimeter::ICalibrationStep(process, Spectrane::RadiometricType(-1))
    { }

    // The same number as the default type of CountingProcess and TestEditor. It is fixed, so a
    // process built with another type still has steps that report 3.
    int type() const override { return 3; }
    bool initialize() override { return true; }
    bool supportsReadings() const override { return true; }
    bool supportsReference() const override { return false; }
};

// A calibration process that records the calls the capture and the rows
// make; measure() and verify() answer `result`, optionally after a pause.
class CountingProcess : public Colorimeter::ICalibrationProcess
{
    Q_OBJECT

public:
    // TestEditor::meterChanged() compares this type with the editor's identifier(), so a process
    // meant to be found there needs the editor's type.
    explicit CountingProcess(int processType = 3)
        : m_type(processType)
    { }

    QDateTime timeStamp(Meter::CalibrationStepPtr const &) const override { return QDateTime(); }
    bool isCalibrationSupported() const override { return supported.load(); }
    bool isVerificationSupported() const override { return true; }
    bool isCalibrationInterdependentBetweenSteps() const override { return false; }
    int type() const override { return m_type; }
    bool resetData() override { return true; }
    bool initialize() override { return true; }
    bool initialize(Meter::CalibrationStepPtr const &) override { return true; }
    bool measure(Meter::CalibrationStepPtr const &step, int hint) override
    {
        return called(measures, step, hint);
    }
    bool verify(Meter::CalibrationStepPtr const &step, int hint) override
    {
        return called(verifies, step, hint);
    }
    bool abort(Meter::CalibrationStepPtr const &) override
    {
        // Only counts the request. A measure() or verify() that is pausing sleeps on to its end
        // and still returns `result`. The count rises even while `abortable` is false.
        ++aborts;
        return true;
    }
    bool canAbort(Meter::CalibrationStepPtr const &) const override { return abortable.load(); }
    bool calibrate(Meter::CalibrationStepPtr const &, QString const &) override { return true; }
    bool canSkipSteps() const override { return false; }
    QList<Meter::CalibrationStepPtr> steps() const override { return processSteps; }
    QString logFileName() const override { return logName; }
    bool log(QIODevice &, QList<Meter::CalibrationStepPtr> const &,
             Colorimeter::CalibrationMode) override
    {
        return false;
    }
    int errorCode() override { return 0; }
    QString errorDescription() override { return QString(); }
    Colorimeter::CalibrationVerbosity verbosity() const override
    {
        return Colorimeter::SummaryVerbosity;
    }

    // Nothing in this class announces a change by itself, so a test calls this at the moment it
    // wants listeners to react.
    void announceChange() { processChanged(); }

    // The counters and switches are atomic so that a test can read or set them while measure() or
    // verify() runs on another thread.
    std::atomic<int> measures { 0 };
    std::atomic<int> verifies { 0 };
    std::atomic<int> aborts { 0 };
    // Starts at a value unlike the editor's default hint of 0, so a call with hint 0 can be told
    // from no call at all.
    std::atomic<int> lastHint { -100 };
    std::atomic<bool> supported { true };
    std::atomic<bool> abortable { false };
    std::atomic<bool> result { true };
    std::atomic<int> pauseMs { 0 };
    // Does not keep the step alive. Compare it with a step the test still holds rather than
    // reading through it.
    std::atomic<Meter::ICalibrationStep *> lastStep { nullptr };
    // Unlike the members above, the list and the log name have no protection between threads, so
    // set them before a capture starts.
    QList<Meter::CalibrationStepPtr> processSteps;
    QString logName = QStringLiteral("TestLog.txt");

private:
    // The call is counted before the pause and the answer is read after it. A test can therefore
    // wait for the counter to rise and then still choose the outcome: with pauseMs at 200, setting
    // `result` to false after 50 ms makes that same call return false.
    bool called(std::atomic<int> &counter, Meter::CalibrationStepPtr const &step, int hint)
    {
        ++counter;
        lastHint = hint;
        lastStep = step.data();
        if (pauseMs.load() > 0)
            QThread::msleep(ulong(pauseMs.load()));
        return result.load();
    }

    int m_type;
};

// An editor of one process with the hooks counted and the protected state
// reachable.
class TestEditor : public Calibrator::ICalibrationEditor
{
    Q_OBJECT

public:
    TestEditor(Application::IApplication *application, QWidget *parent, int type = 3)
        : Calibrator::ICalibrationEditor(application, parent, Colorimeter::CalibrationType(type))
    { }

    QSharedPointer<Colorimeter::ICalibrationProcess> process() const override { return m_process; }
    bool canCapture() const override { return capturing; }
    bool supportsLightSource() override { return lightSource; }
    int captureHint() const override { return hint; }

    // Swaps the process only. The steps stay those of the former process until selectSteps() is
    // called.
    void setProcess(QSharedPointer<Colorimeter::ICalibrationProcess> const &process)
    {
        m_process = process;
    }
    // The process of the bound meter's bundle of this editor's type.
    void meterChanged(bool valid) override
    {
        // The base class handles the change first, and the call is counted whether or not the
        // meter is valid. An invalid meter leaves the process and steps as they were, as does
        // followMeter set to false, which protects a process given through setProcess().
        Calibrator::ICalibrationEditor::meterChanged(valid);
        ++meterChanges;
        if (!valid || !followMeter)
            return;
        // A null meter ends here too, since casting a null pointer gives null.
        auto *bundle = dynamic_cast<Colorimeter::IColorimeterCalibrationBundle *>(meter().data());
        if (!bundle)
            return;
        // The loop runs to the end, so the last process of a matching type wins. Without a match
        // the former process stays and is initialized again below.
        for (auto const &process : bundle->calibrationProcessList()) {
            if (process->type() == identifier())
                m_process = process.objectCast<Colorimeter::ICalibrationProcess>();
        }
        if (m_process) {
            m_process->initialize();
            selectSteps(m_process->steps());
        }
    }
    void lampDataChanged(bool) override { ++lampChanges; }

    void selectSteps(QList<Meter::CalibrationStepPtr> const &list)
    {
        // The index is cleared while the old lists are still in place, so that it never points
        // into a list it was not made for. Both lists then become the same one, which means that
        // every step counts as selected.
        clearCurrentStepIndex();
        m_steps = list;
        m_selectedSteps = list;
    }
    using Calibrator::ICalibrationEditor::clearCurrentStepIndex;
    using Calibrator::ICalibrationEditor::currentStepIndex;
    using Calibrator::ICalibrationEditor::nextStep;
    using Calibrator::ICalibrationEditor::previousStep;
    using Calibrator::ICalibrationEditor::setCurrentStepIndex;
    using Calibrator::ICalibrationEditor::updateButtons;

    int changing = 0;
    int changed = 0;
    int modeChanges = 0;
    int meterChanges = 0;
    int lampChanges = 0;
    // Keeps each action in the order updateState() received it, repeats included.
    QList<ActionState> actions;
    bool capturing = true;
    bool lightSource = false;
    bool followMeter = true;
    int hint = 0;

protected:
    void currentStepChanging() override { ++changing; }
    void currentStepChanged() override { ++changed; }
    void onModeChanged() override { ++modeChanges; }
    void updateState(ActionState action) override { actions.append(action); }

private:
    QSharedPointer<Colorimeter::ICalibrationProcess> m_process;
};

// The maker's meter on the simulated instrument over TCP on 127.0.0.1.
struct SimulatedMeter
{
    explicit SimulatedMeter(KVImages::Meter const &description)
        : simulator(new KVSimulator(description))
    {
        // The order matters: the simulator gets its images before it accepts connections, and
        // address() needs the port that listenTcp() has settled. The meter is given its channel
        // but not opened. A failure to listen shows only in `listening`, which a test should check
        // first.
        KVImages::loadCalibrationImages(*simulator, description);
        listening = simulator->listenTcp();
        meter = Meter::MeterPtr(new Tovani::KVColorimeter(description.model));
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(address());
        meter->setChannel(channel);
    }
    ~SimulatedMeter()
    {
        // The meter is closed and released while the simulator still exists, so that its last
        // exchange has a partner to answer it.
        if (meter && meter->isOpen())
            meter->close();
        meter.clear();
        simulator.reset();
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(simulator->port()); }

    std::unique_ptr<KVSimulator> simulator;
    Meter::MeterPtr meter;
    bool listening = false;
};

// Settings and HOME of one test: a HOME of its own (with or without a
// Documents folder) so that nothing reaches the user's files.
class IsolatedHome
{
public:
    explicit IsolatedHome(bool documents = true)
        : m_oldHome(qgetenv("HOME"))
    {
        qputenv("HOME", m_home.path().toLocal8Bit());
        if (documents)
            QDir(m_home.path()).mkpath(QStringLiteral("Documents"));
        // A default-constructed QSettings takes its store from the application's names, so the
        // name is set before clear() empties that store. The destructor does not put the former
        // name back.
        QCoreApplication::setApplicationName(QStringLiteral("MendoraTest"));
        QSettings().clear();
    }
    ~IsolatedHome()
    {
        // Cleared while HOME still names the temporary folder, since after the next line the same
        // call could reach the user's settings. The folder itself goes afterwards, with m_home.
        QSettings().clear();
        qputenv("HOME", m_oldHome);
    }
    QString path() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
    QByteArray m_oldHome;
};

using TestSupport::MessageBoxAnswers;

// A spectral file as the light-source dialog reads it: an optional name line,
// then the start, end and step, then one value a line.
inline QString lightSourceCsv(QString const &name, Spectrane::Spectrum const &spectrum)
{
    // A spectrum from 400 to 420 in steps of 10 with the values 0.1, 0.2 and 0.3, named Lamp,
    // gives the lines Lamp, 400, 420, 10, 0.1, 0.2, 0.3. With an empty name the first line is 400.
    // Values keep up to ten significant digits.
    QStringList lines;
    if (!name.isEmpty())
        lines << name;
    lines << QString::number(spectrum.start()) << QString::number(spectrum.end())
          << QString::number(spectrum.delta());
    for (double value : spectrum.data())
        lines << QString::number(value, 'g', 10);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

inline QString writeLightSourceFile(QTemporaryDir const &folder, QString const &name,
                                    QByteArray const &bytes)
{
    QString const path = folder.filePath(name);
    QFile file(path);
    // Replaces a file of that name. The path is returned even when the file could not be opened,
    // so the failure shows only when the file is read.
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

inline QString screenshot(QWidget *widget, QString const &name)
{
    // Children added to a shown layout appear once the events are handled.
    QCoreApplication::processEvents();
    // Succeeds as well when the folder is already there. The name needs an image suffix such as
    // .png, because save() chooses the format by it.
    QDir().mkpath(QStringLiteral(TEST_BINARY_DIR "/screenshots"));
    QString const path = QStringLiteral(TEST_BINARY_DIR "/screenshots/") + name;
    widget->grab().save(path);
    return path;
}

} // namespace MendoraTest
