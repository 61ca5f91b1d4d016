/*
 * Supports the screens' tests in two ways: helpers drive widgets as a user would and wait for
 * them, and SimulatedKV joins a real meter driver to a simulator over a local TCP connection. The
 * kv...() functions describe the models; a description goes to SimulatedKV, which loads the
 * simulator with data, starts it listening and gives the driver a channel to it. The meter is not
 * opened here. initialize() sets up the framework and the plug-in.
 */
#include "sondreltesting.h"

#include <kvcalibrationimages.h>
#include <kvsimulator.h>

#include <sondrel/sondrelplugin.h>

#include <corvane/corvane.h>
#include <corvane/testing/jobssettled.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvciedata.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvlookupdata.h>

#include <spectrane/spectra/spectrum.h>

#include <meter/tcpchannel.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace SondrelTesting {

// Runs once per process however many tests call it, so the factories are not loaded twice. The
// framework is initialised before the plug-in is launched.
void initialize()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Application::Corvane framework;
    framework.initialize(QStringList(), nullptr);
    Sondrel::SondrelPlugin plugin;
    plugin.initialize(QStringList(), nullptr);
    plugin.launch();
}

bool answered(QWidget *part, int timeout)
{
    return QTest::qWaitFor(
        [part] {
            // The labels are searched for anew at each poll, since they may come and go while
            // waiting. isHidden() rather than isVisible() is asked, so a notice counts even when
            // the part itself is not on screen. With no such label the wait ends at once.
            for (QLabel *notice : part->findChildren<QLabel *>(QStringLiteral("MeterWaitNotice")))
                if (!notice->isHidden())
                    return false;
            return true;
        },
        timeout);
}

bool settled(int timeout)
{
    return CorvaneTesting::jobsSettled(timeout);
}

// Selecting everything first makes the typed text replace the old value instead of joining it;
// Enter then commits the value.
void typeInto(QAbstractSpinBox *box, QString const &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Enter);
}

// Without finish the text is typed but not confirmed: textEdited is emitted, while editingFinished
// waits for Enter or the loss of focus.
void typeInto(QLineEdit *edit, QString const &text, bool finish)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    if (finish)
        QTest::keyClick(edit, Qt::Key_Enter);
}

QString screenshot(QWidget *widget, QString const &name)
{
    QDir folder(QStringLiteral(TEST_BINARY_DIR));
    folder.mkpath(QStringLiteral("screenshots"));
    QString const path
        = folder.filePath(QStringLiteral("screenshots/") + name + QStringLiteral(".png"));
    // Pending layout requests first, so the picture shows what a user sees.
    QCoreApplication::sendPostedEvents();
    if (QLayout *layout = widget->layout())
        layout->activate();
    QCoreApplication::processEvents();
    widget->grab().save(path);
    return path;
}

// The simulator gets its images and configuration before it starts to listen, so the driver cannot
// connect to a half-filled one.
SimulatedKV::SimulatedKV(KVImages::Meter const &description, QByteArray const &model,
                         Configure configure)
    : simulator(new KVSimulator(description))
{
    simulator->setImage(16, 0, KVImages::headCorrection());
    simulator->setImage(22, 0, KVImages::chromaticityCorrection());
    simulator->setImage(49, 0, KVImages::referenceData());
    if (description.meterTypeCode == 2) {
        simulator->setImage(55, 0, Tovani::KVWavelengthCorrection(QByteArray()).data());
        // Ids 0 to 6 are stored under 1 to 7, with spectrum values 1.0 to 7.0, so each block
        // differs and a mix-up of two would show.
        for (short id = 0; id < 7; ++id) {
            Tovani::KVCIEData block { QByteArray() };
            block.setSpectrum(Spectrane::Spectrum(380, 780, 5, 1.0 + id));
            block.setSpectrumName("block");
            // The identifier a meter's lookup blocks carry.
            block.setIdentifier(Tovani::KVLookupData::blockIdentifier(Tovani::CIEDataIds(id)));
            simulator->setImage(short(0x2540), short(id + 1), block.data());
        }
    }
    if (configure) {
        Tovani::KVConfiguration configuration(KVImages::configuration(description));
        configure(configuration);
        simulator->setConfiguration(configuration.data());
    }
    // Must come before address() is used below, because the port is asked of the listening
    // simulator.
    listening = simulator->listenTcp();
    auto *kv = new Tovani::KVColorimeter(model);
    meter = Meter::MeterPtr(kv);
    Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(address());
    meter->setChannel(channel);
}

// The meter is closed and released first, while the simulator at the other end of its channel
// still exists. clear() drops only this reference to the meter.
SimulatedKV::~SimulatedKV()
{
    if (meter && meter->isOpen())
        meter->close();
    meter.clear();
    simulator.reset();
}

QString SimulatedKV::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(simulator->port());
}

KVImages::Meter kv510()
{
    KVImages::Meter meter;
    meter.accessories = { { "Lens", 1, 0 }, { "Diffuser", 2, 1 } };
    meter.ranges = { { "Low", 10 }, { "High", 11 } };
    return meter;
}

KVImages::Meter kv420()
{
    KVImages::Meter meter = kv510();
    meter.model = "KV-420";
    meter.modelNumber = 420;
    meter.serialNumber = "SIM00420";
    return meter;
}

// Type code 1 makes SimulatedKV leave out the wavelength correction and the seven blocks it loads
// for code 2.
KVImages::Meter kv410()
{
    KVImages::Meter description = kv510();
    description.model = "KV-410";
    description.modelNumber = 410;
    description.serialNumber = "SIM00410";
    description.meterTypeCode = 1;
    return description;
}

// Each box adds one entry such as "Delete|Are you sure?". The list is captured by reference, so it
// must live as long as boxes may still be answered.
void recordBoxes(TestSupport::MessageBoxAnswers &boxes, QStringList &asked)
{
    boxes.onAsked([&asked](TestSupport::MessageBoxAnswers::Asked const &box) {
        asked << box.box.title + QLatin1Char('|') + box.box.text;
    });
}

// Built from a blank description rather than from kv510(), so it has one accessory and one range,
// and is the only model here with apertures.
KVImages::Meter kv550()
{
    KVImages::Meter meter;
    meter.model = "KV-550";
    meter.modelNumber = 550;
    meter.serialNumber = "SIM00550";
    meter.meterTypeCode = 1;
    meter.accessories = { { "Lens", 1, 0 } };
    meter.apertures = { { "1 deg", 3 }, { "1/4 deg", 4 } };
    meter.ranges = { { "Normal", 10 } };
    return meter;
}

} // namespace SondrelTesting
