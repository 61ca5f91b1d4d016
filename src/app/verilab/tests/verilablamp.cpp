// A test-only launcher of the calibration program (never installed, not
// started by scripts/run.sh): Verilab's own start-up with the simulated OL
// lamp current source behind the HID backend and a KV-900 that sees that
// lamp, so that a journey can set up and calibrate a lamp without hardware.
// At exit it writes the simulated lamp's flash memory to the file named by
// its one argument and ends with the program's status (2 when the flash
// could not be written).
#include "verilabprogram.h"

#include <followingmeter.h>

#include <amperon/ollamp.h>
#include <amperon/oltimings.h>
#include <colorimeter/icalibrationprocess.h>
#include <corvane/devices/imeterfactory.h>
#include <corvane/devices/metermanager.h>
#include <lumentor/lightsourcecalibrationtool.h>
#include <mendora/tools/toolsmode.h>
#include <startup/startup.h>

#include <QApplication>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>

namespace {

// The following meter as the light-source calibration tool asks for it: a
// spectral meter (type 102) that carries calibrations. It offers none of
// them; the tool only needs the kind.
class CalibratableFollowingMeter : public FollowingMeter,
                                   public Colorimeter::IColorimeterCalibrationBundle
{
public:
    using FollowingMeter::FollowingMeter;

    short meterType() const override { return 102; }

    QString user() const override { return QString(); }
    void setUser(QString const &) override { }
    int calibrationProcessCount() const override { return 0; }
    QList<QSharedPointer<Meter::ICalibrationProcess>> calibrationProcessList() const override
    {
        return {};
    }
    QSharedPointer<Meter::ICalibrationProcess> calibrationProcess(int) const override { return {}; }
    int correctionFactorsCount() const override { return 0; }
    QList<QSharedPointer<Meter::IMeterCorrectionFactors>> correctionFactorsList() const override
    {
        return {};
    }
    QSharedPointer<Meter::IMeterCorrectionFactors> correctionFactors(int) const override
    {
        return {};
    }
    QSharedPointer<Colorimeter::IWavelengthConfiguration> wavelengthConfiguration() const override
    {
        return {};
    }
    QSharedPointer<Colorimeter::IWavelengthCalibration> wavelengthCalibration() const override
    {
        return {};
    }
    QSharedPointer<Colorimeter::IAbsoluteCalibration> absoluteCalibration() const override
    {
        return {};
    }
    QSharedPointer<Colorimeter::IRadiometricCalibration> radiometricCalibration() const override
    {
        return {};
    }
    QSharedPointer<Colorimeter::IExposureLinearityCalibration>
    exposureLinearityCalibration() const override
    {
        return {};
    }
    QSharedPointer<Colorimeter::IRangeCalibration> rangeCalibration() const override { return {}; }
    QSharedPointer<Colorimeter::IDarkCalibration> darkCalibration() const override { return {}; }
    QSharedPointer<Colorimeter::IStraylightCalibration> straylightCalibration() const override
    {
        return {};
    }
    QSharedPointer<Colorimeter::IResponsivityCalibration> responsivityCalibration() const override
    {
        return {};
    }
    QSharedPointer<Colorimeter::IOffsetCalibration> offsetCalibration() const override
    {
        return {};
    }
    Colorimeter::CalibrationVerbosity verbosity() const override
    {
        return Colorimeter::SummaryVerbosity;
    }
    void onOpened() override { }
    void onClosed() override { }
    void setVerbosityLevel(Colorimeter::CalibrationVerbosity) override { }
    // A light source may be calibrated against it.
    bool isFactoryCalibrationSupported() const override { return true; }
};

// Makes the KV-900 the meter that follows the simulated lamp.
class FollowingMeterFactory : public Application::IMeterFactory
{
public:
    explicit FollowingMeterFactory(QSharedPointer<AMPERON::SimulatedLamp> lamp)
        : m_lamp(std::move(lamp))
    { }

    QList<QByteArray> availableModels() const override { return { QByteArrayLiteral("KV-900") }; }
    QSharedPointer<Meter::IMeter> createMeter(QByteArray const &model) override
    {
        if (model != "KV-900")
            return {};
        return QSharedPointer<Meter::IMeter>(new CalibratableFollowingMeter(m_lamp));
    }
    // It sees the simulated lamp, through no channel.
    bool needsChannel(QByteArray const &) const override { return false; }
    Application::MeterSetupWidget *createSetupWidget(QByteArray const &, QWidget *) override
    {
        return nullptr;
    }
    QPixmap createMeterImage(QByteArray const &, QSize const &) const override { return {}; }

private:
    QSharedPointer<AMPERON::SimulatedLamp> m_lamp;
};

// The simulated lamp answers at once and its current is reached when set:
// the device's pauses (100 ms after every exchange, half a second a read,
// five seconds of settling after each change of current) only make the
// journey wait.
void shortenLampPauses()
{
    AMPERON::OLTimings timings;
    timings.exchangeSleepMs = 0;
    timings.replyTimeoutMs = 2000;
    timings.pollReadMs = 50;
    timings.pollSleepMs = 10;
    timings.drainReadMs = 20;
    timings.pageSleepMs = 0;
    AMPERON::OLLamp::setDefaultTimings(timings);
}

// True once the light-source calibration tool was found and shortened.
bool shortenToolSettling()
{
    bool found = false;
    for (QWidget *window : QApplication::topLevelWidgets())
        for (auto *mode : window->findChildren<Calibrator::ToolsMode *>())
            for (QSharedPointer<Application::ITool> const &tool : mode->tools())
                if (auto *lampTool
                    = qobject_cast<Lumentor::LightSourceCalibrationTool *>(tool.data())) {
                    lampTool->setSettleTime(300);
                    found = true;
                }
    return found;
}

bool writeLampFlash(QString const &path, QByteArray const &flash)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(flash) == flash.size() && file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        QTextStream(stderr) << "usage: verilab-lamp <file for the simulated lamp's flash>\n";
        return 2;
    }
    QString const flashPath = QString::fromLocal8Bit(argv[1]);
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication application(argc, argv);

    auto lamp = QSharedPointer<AMPERON::SimulatedLamp>::create();
    // An OL-400CS as it leaves the factory: a serial number, a firmware
    // version, a monitor that reads light, and the six colour-temperature
    // levels of 2000 K to 3000 K in steps of 200 K with their currents.
    lamp->setProductIds({ 16 });
    lamp->setSerialNumber(4242);
    lamp->setFirmwareVersion(1.25f);
    lamp->setMonitorWord(2000);
    for (int level = 0; level < 6; ++level)
        lamp->setLevel(level, 3.25f + 0.5f * float(level), 2000.0f + 200.0f * float(level));
    AMPERON::SimulatedLamp::install(lamp);
    shortenLampPauses();
    // The window and its tools come once the program's start-up has run.
    QTimer toolWatch;
    toolWatch.setInterval(100);
    QObject::connect(&toolWatch, &QTimer::timeout, [&toolWatch] {
        if (shortenToolSettling())
            toolWatch.stop();
    });
    toolWatch.start();
    FollowingMeterFactory meters(lamp);
    VerilabProgram::Surroundings surroundings = VerilabProgram::realSurroundings();
    surroundings.ports = [] { return QList<Meter::IChannel::ChannelPtr>(); };
    surroundings.afterPlugins = [&meters] {
        Application::MeterManager::registerFactories(meters.availableModels(), &meters);
    };
    int const status = VerilabProgram::run(application, surroundings);
    Application::MeterManager::unregisterFactories(meters.availableModels(), &meters);
    AMPERON::SimulatedLamp::uninstall();
    if (!writeLampFlash(flashPath, lamp->flash())) {
        QTextStream(stderr) << "verilab-lamp: the lamp's flash could not be written to "
                            << flashPath << "\n";
        return 2;
    }
    return status;
}
