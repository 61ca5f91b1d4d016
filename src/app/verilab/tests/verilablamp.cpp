// A test-only launcher of the calibration program (never installed, not
// started by scripts/run.sh): Verilab's own start-up with the simulated OL
// lamp current source behind the HID backend and a KV-900 that sees that
// lamp, so that a journey can set up and calibrate a lamp without hardware.
// At exit it writes the simulated lamp's flash memory to the file named by
// its one argument and ends with the program's status (2 when the flash
// could not be written).
#include "verilabprogram.h"

#include <followingmeter.h>

#include <corvane/imeterfactory.h>
#include <corvane/metermanager.h>
#include <startup/startup.h>

#include <QApplication>
#include <QSaveFile>
#include <QTextStream>

namespace {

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
        return QSharedPointer<Meter::IMeter>(new FollowingMeter(m_lamp));
    }
    Application::MeterSetupWidget *createSetupWidget(QByteArray const &, QWidget *) override
    {
        return nullptr;
    }
    QPixmap createMeterImage(QByteArray const &, QSize const &) const override { return {}; }

private:
    QSharedPointer<AMPERON::SimulatedLamp> m_lamp;
};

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
    AMPERON::SimulatedLamp::install(lamp);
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
