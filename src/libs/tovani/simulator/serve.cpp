// Serves a simulated KV meter on 127.0.0.1 so the programs can be run
// against a meter on this machine:
//   kvsimulator-serve [port] [--pty] [--model KV-420] [--line <pixel>]
//                     [--flash-folder <folder>] [--reply-delay <ms>
//                     [--slow-on-signal]] [--end-with-parent <pid>]
// (--help lists them, --version names the program's version).
// "--model KV-610" (or KV-650) serves a spectroradiometer (meter type 102)
// with the blocks of user colour-matching functions. Every served meter's
// elements are identified by their positions, its setup holds the first of
// each, its configuration gives the manual sync frequency a range (20 to
// 500 Hz), and its records tell the conditions it measured with, the time
// of the capture and, when spectral, the tristimulus values of the spectrum
// they hold. The KV-610 is the one of the calibrations: serial number
// "12345", a hardware serial number, the centre-wavelength map of its
// grating and, in every measurement, the helium lamp's seven lines on the
// pixels that map gives them; its sensor block has a 12.5 s maximum
// exposure, a bandwidth besides the apertures and accessories, and a
// neutral radiometric correction per element slot. With --line it is the
// one of the inspection instead: a centre-wavelength map rising 0.8 nm per
// pixel from 380 nm and one helium line at that pixel. --flash-folder
// writes the images the meter holds in its flash into the folder before the
// meter is served, then each one it stores before the store is answered, as
// <read command>-<index>.bin. A boot directive (the end of a firmware
// upgrade) is announced on a line of its own. --reply-delay holds every
// reply that long before its first byte, as a slow meter or link does;
// with --slow-on-signal only from the moment the process receives SIGUSR1
// (`kill -USR1`), announced on a line of its own, so that a test opens the
// meter at full speed and then finds a link that has turned slow.
// --end-with-parent ends the server once the process that started it,
// whose id it names, has ended: a test that aborts leaves no served meter.
#include "kvcalibrationimages.h"
#include "kvsimulator.h"

#include <core/atomicfile.h>
#include <projectversion.h>
#include <spectrane/spectra/spectrum.h>
#include <tovani/records/kvciedata.h>
#include <tovani/records/kvlookupdata.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <limits>
#include <memory>
#include <unistd.h>

namespace {

// What the command line asks for: a port (0, the default, takes a free
// one), a pseudo-terminal besides, the model and the helium line's pixel
// (negative: none).
struct ServeArguments
{
    quint16 port = 0;
    bool pty = false;
    QByteArray model;
    double linePixel = -1.0;
    QString flashFolder;
    int replyDelay = 0;
    bool slowOnSignal = false;
    qint64 parent = -1;
};

// Set by SIGUSR1 under --slow-on-signal; the event loop applies the delay
// (a signal handler may not take the simulator's lock).
volatile std::sig_atomic_t slowSignalled = 0;

extern "C" void noteSlowSignal(int)
{
    slowSignalled = 1;
}

char const serveSynopsis[]
    = "usage: kvsimulator-serve [port] [--pty] [--model KV-420] [--line <pixel>]\n"
      "                         [--flash-folder <folder>] [--reply-delay <ms>\n"
      "                         [--slow-on-signal]] [--end-with-parent <pid>]\n";

int usage(QString const &problem)
{
    QTextStream err(stderr);
    err << "kvsimulator-serve: " << problem << "\n"
        << serveSynopsis << "  port: 0 (a free port, the default) to 65535\n"
        << "  pixel: where the KV-610's helium line lies, 0 to 511\n"
        << "  ms: how long every reply is held, 0 to 60000\n"
        << "  pid: the id of the process that starts the server\n"
        << "Try kvsimulator-serve --help for the options.\n";
    return 2;
}

// A number of digits only, at most `largest`: a sign, a fraction or a word
// is refused, not read as 0, and a larger number does not wrap around.
bool readDigits(QString const &text, qint64 largest, qint64 &value)
{
    bool const digits = !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    bool ok = false;
    value = digits ? text.toLongLong(&ok, 10) : 0;
    return digits && ok && value <= largest;
}

// Reads the command line; returns -1 to go on serving, else the exit code
// (0 after --help or --version, 2 after a wrong argument, said on stderr).
int readArguments(QCoreApplication const &app, ServeArguments &result)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serves a simulated KV meter on 127.0.0.1 and prints its address."));
    QCommandLineOption const help = parser.addHelpOption();
    QCommandLineOption const version = parser.addVersionOption();
    QCommandLineOption const pty(QStringLiteral("pty"),
                                 QStringLiteral("Serves it on a pseudo-terminal too."));
    QCommandLineOption const model(
        QStringLiteral("model"),
        QStringLiteral("The model served, KV-510 (the default), or such as KV-410 or KV-610."),
        QStringLiteral("model"));
    QCommandLineOption const line(
        QStringLiteral("line"),
        QStringLiteral("With KV-610: a helium line at this pixel (0 to 511) of every "
                       "measurement."),
        QStringLiteral("pixel"));
    QCommandLineOption const flashFolder(
        QStringLiteral("flash-folder"),
        QStringLiteral("Writes every image the meter stores in its flash into this existing "
                       "folder."),
        QStringLiteral("folder"));
    QCommandLineOption const replyDelay(
        QStringLiteral("reply-delay"),
        QStringLiteral("Holds every reply this many milliseconds (0 to 60000), as a slow meter "
                       "does."),
        QStringLiteral("ms"));
    QCommandLineOption const slowOnSignal(
        QStringLiteral("slow-on-signal"),
        QStringLiteral("Holds the replies (--reply-delay) only once the process receives "
                       "SIGUSR1, as a link that turns slow."));
    QCommandLineOption const endWithParent(
        QStringLiteral("end-with-parent"),
        QStringLiteral("Ends once the process with this id, the one that starts the server, has "
                       "ended."),
        QStringLiteral("pid"));
    parser.addOptions({ pty, model, line, flashFolder, replyDelay, slowOnSignal, endWithParent });
    parser.addPositionalArgument(
        QStringLiteral("port"),
        QStringLiteral("The TCP port, 0 (a free one, the default) to 65535."),
        QStringLiteral("[port]"));
    if (!parser.parse(app.arguments()))
        return usage(parser.errorText());
    if (parser.isSet(help)) {
        QTextStream(stdout) << parser.helpText();
        return 0;
    }
    if (parser.isSet(version)) {
        QTextStream(stdout) << "kvsimulator-serve " << app.applicationVersion() << "\n";
        return 0;
    }
    result.pty = parser.isSet(pty);
    if (parser.isSet(model)) {
        result.model = parser.value(model).toLatin1();
        if (result.model.isEmpty())
            return usage(QStringLiteral("--model needs a model name"));
    }
    if (parser.isSet(line)) {
        bool ok = false;
        double const pixel = parser.value(line).toDouble(&ok);
        if (!ok || !(pixel >= 0.0 && pixel <= 511.0))
            return usage(QStringLiteral("--line needs a pixel from 0 to 511"));
        result.linePixel = pixel;
    }
    if (parser.isSet(flashFolder)) {
        result.flashFolder = parser.value(flashFolder);
        if (!QDir(result.flashFolder).exists())
            return usage(QStringLiteral("--flash-folder needs an existing folder"));
    }
    qint64 number = 0;
    if (parser.isSet(replyDelay)) {
        if (!readDigits(parser.value(replyDelay), 60000, number))
            return usage(QStringLiteral("--reply-delay needs milliseconds from 0 to 60000"));
        result.replyDelay = int(number);
    }
    if (parser.isSet(endWithParent)) {
        if (!readDigits(parser.value(endWithParent), std::numeric_limits<pid_t>::max(), number)
            || number < 2)
            return usage(QStringLiteral("--end-with-parent needs a process id"));
        result.parent = number;
    }
    result.slowOnSignal = parser.isSet(slowOnSignal);
    if (result.slowOnSignal && !parser.isSet(replyDelay))
        return usage(QStringLiteral("--slow-on-signal needs --reply-delay"));
    QStringList const positional = parser.positionalArguments();
    if (positional.size() > 1)
        return usage(QStringLiteral("one port only: %1").arg(positional.join(QLatin1Char(' '))));
    if (!positional.isEmpty()) {
        if (!readDigits(positional.first(), 65535, number))
            return usage(QStringLiteral("not a port: %1").arg(positional.first()));
        result.port = quint16(number);
    }
    return -1;
}

// The images of the families a calibration stores, by read command and
// index, in the folder: all of them before the meter is served (a user who
// has its address finds the folder whole), then each one a store puts into
// the flash, written before the store is answered (a user told the store is
// done finds it there).
class FlashFolder
{
public:
    explicit FlashFolder(QString const &folder)
        : m_folder(folder)
    { }

    bool writeAll(KVSimulator const &simulator, QTextStream &out) const
    {
        bool written = true;
        for (auto const &family : Families)
            for (short index = 0; index < family[1]; ++index) {
                QString error;
                if (!write(family[0], index, simulator.flashImage(family[0], index), &error)) {
                    out << error << "\n";
                    written = false;
                }
            }
        out.flush();
        return written;
    }

    bool write(short readCode, short index, QByteArray const &image, QString *error) const
    {
        if (image.isEmpty()
            || std::none_of(std::begin(Families), std::end(Families),
                            [readCode](auto const &family) { return family[0] == readCode; }))
            return true;
        QString const path
            = QDir(m_folder).filePath(QStringLiteral("%1-%2.bin").arg(readCode).arg(index));
        QString reason;
        if (Core::writeFileAtomically(path, image, &reason))
            return true;
        *error = QStringLiteral("Cannot write %1: %2").arg(path, reason);
        return false;
    }

private:
    // By read command, with the number of indexes: wavelength (55, by
    // bandwidth), head (16), accessory (45) and aperture (40) corrections,
    // the chromaticity correction (22), the reference data (49) and the
    // blocks of the colour table (0x2540, numbered from 1: the seven lookup
    // tables, then the user functions').
    static constexpr short Families[][2]
        = { { 55, 4 }, { 16, 1 }, { 45, 8 }, { 40, 8 }, { 22, 1 }, { 49, 1 }, { 0x2540, 20 } };

    QString m_folder;
};

// The folder given its images, then told of each store.
bool keepFlashIn(QString const &folder, KVSimulator &simulator, QTextStream &out)
{
    FlashFolder const flash(folder);
    if (!flash.writeAll(simulator, out))
        return false;
    // On the peer's thread, the simulator locked: a failure goes to the
    // error output, which that thread may write.
    simulator.setFlashStored([flash](short readCode, short index, QByteArray const &image) {
        QString error;
        if (!flash.write(readCode, index, image, &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
    });
    return true;
}

// Under --slow-on-signal: SIGUSR1 turns the reply delay on, and the server
// says so. The handler is taken before the address is printed: a signal
// sent once it is known is never the default one, which ends the server.
void slowOnSignal(KVSimulator &simulator, int ms, QTextStream &out, QTimer &watch)
{
    struct sigaction action = {};
    action.sa_handler = noteSlowSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, nullptr);
    QObject::connect(&watch, &QTimer::timeout, [&simulator, &watch, &out, ms] {
        if (!slowSignalled)
            return;
        watch.stop();
        simulator.setReplyDelay(ms);
        out << "KV meter holds every reply " << ms << " ms\n";
        out.flush();
    });
    watch.start(20);
}

// The meter the model names (none: the KV-510 of the simulator), with the
// elements and corrections a backup holds; false, said on stderr, for a
// model that is no KV name or a helium line asked of another model than the
// KV-610.
bool describeMeter(QByteArray const &model, double linePixel, KVImages::Meter &description)
{
    if (!model.isEmpty()) {
        // The model number is the digits of the name ("KV-420": 420).
        QByteArray digits;
        for (char const c : model) {
            if (c >= '0' && c <= '9')
                digits.append(c);
        }
        bool ok = false;
        quint16 const number = quint16(digits.toUInt(&ok));
        if (!ok || model.size() > 16) {
            QTextStream(stderr) << "Unknown model " << QString::fromLatin1(model) << "\n";
            return false;
        }
        description.model = model;
        description.modelNumber = number;
        // The spectral models of the family: the KV-550 measures as meter
        // type 101, the KV-610 and KV-650 as type 102.
        if (number == 550)
            description.meterTypeCode = 1;
        if (number == 610 || number == 650)
            description.meterTypeCode = 2;
        if (number == 610)
            description.serialNumber = "12345";
    }
    if (linePixel >= 0.0 && description.modelNumber != 610) {
        QTextStream(stderr) << "--line needs --model KV-610\n";
        return false;
    }
    // A meter addresses its elements by their positions in its lists: the
    // identifiers the setup stores are those positions.
    description.accessories = { { "Lens", 0, 0 }, { "Diffuser", 1, 1 } };
    description.apertures = { { "1 deg", 0 }, { "1/4 deg", 1 } };
    description.ranges = { { "Low", 0 }, { "High", 1 } };
    return true;
}

// What a type-102 meter holds besides: the wavelength correction, the seven
// blocks of the built-in colour-matching functions and the nine empty
// blocks of the three user slots.
void holdSpectralImages(KVSimulator &simulator, KVImages::Meter const &description,
                        double linePixel)
{
    QByteArray correction = KVImages::wavelengthCorrection();
    if (description.modelNumber == 610)
        correction = linePixel >= 0.0 ? KVImages::risingWavelengthCorrection(description.model)
                                      : KVImages::gratingWavelengthCorrection(description.model);
    simulator.setImage(55, 0, correction);
    for (short id = 0; id < 16; ++id) {
        Tovani::KVCIEData block { QByteArray() };
        if (id < 7) {
            block.setSpectrum(Spectrane::Spectrum(380, 780, 5, 1.0 + id));
            block.setSpectrumName("block");
            // The identifier a meter's lookup blocks carry.
            block.setIdentifier(Tovani::KVLookupData::blockIdentifier(Tovani::CIEDataIds(id)));
        }
        simulator.setImage(short(0x2540), short(id + 1), block.data());
    }
}

// The KV-610 of the calibrations (of the inspection, with a helium line at
// a pixel): its elements, longest exposure, neutral corrections, hardware
// serial number and the lamp's record of every measurement.
void setUpCalibrationMeter(KVSimulator &simulator, KVImages::Meter const &description,
                           double linePixel)
{
    // Above 6000 ms the exposure-linearity process adds a zone at the
    // maximum exposure: 12.5 s gives the zones up to 6000 and 12500 ms.
    KVImages::CalibrationElements elements;
    elements.apertures = description.apertures;
    elements.accessories = description.accessories;
    elements.ranges = description.ranges;
    elements.bandwidths = { { "5 nm", 0 } };
    elements.sensor.maximumExposureMicroseconds = 12500000;
    simulator.setConfiguration(KVImages::calibrationConfiguration(description, elements));
    // The slots past the elements hold a neutral correction without a
    // name; those of the elements keep theirs.
    for (short slot = short(description.accessories.size()); slot < 8; ++slot)
        simulator.setImage(45, slot, KVImages::radiometricCorrection());
    for (short slot = short(description.apertures.size()); slot < 8; ++slot)
        simulator.setImage(40, slot, KVImages::radiometricCorrection());
    simulator.setHardwareSerialNumber(QByteArray::fromHex("0a0b0c0d0e0f"));
    QByteArray const record = linePixel >= 0.0
        ? KVImages::heliumRecord(description, linePixel)
        : KVImages::lampRecord(description, KVImages::gratingCentreWavelengths());
    simulator.setRecordScript([record](int, short command, QByteArray const &) {
        return command == 12 ? record : QByteArray();
    });
}

// The manual sync frequency's range, 20 to 500 Hz: the type-0 sync periods
// of the primary sensor (50000 and 2000 us), and a setup at 120 Hz
// (8333 us). An average of 1 to 50 measurements.
void setSyncAndAverageRanges(KVSimulator &simulator)
{
    QByteArray configuration = simulator.configuration();
    KVImages::setU32(configuration, 4512 + 296, 2000);
    KVImages::setU32(configuration, 4512 + 300, 50000);
    KVImages::setU16(configuration, 4512 + 348, 1);
    KVImages::setU16(configuration, 4512 + 350, 50);
    simulator.setConfiguration(configuration);
    QByteArray setup = simulator.setup();
    KVImages::setU32(setup, 276, 8333);
    simulator.setSetup(setup);
}

// A boot directive arrives on the simulator's own thread: the watch looks
// for a new one and announces it.
void announceBootDirectives(KVSimulator &simulator, QTextStream &out, QTimer &watch)
{
    QObject::connect(
        &watch, &QTimer::timeout, [&simulator, &out, announced = QByteArray()]() mutable {
            QByteArray const directive = simulator.bootDirective();
            if (directive.isEmpty() || directive == announced)
                return;
            announced = directive;
            out << "KV meter received a boot directive (" << directive.size() << " bytes)\n";
            out.flush();
        });
    watch.start(200);
}

// The server ends once its parent has: the system gives an orphan another
// parent, so a parent id other than the one named means it has gone (also
// when it went before this started).
void endWithParent(qint64 parent, QTimer &watch)
{
    QObject::connect(&watch, &QTimer::timeout, [parent]() {
        if (qint64(getppid()) != parent)
            QCoreApplication::exit(0);
    });
    watch.start(200);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kvsimulator-serve"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VISTREL_PROJECT_VERSION));
    ServeArguments arguments;
    int const exitCode = readArguments(app, arguments);
    if (exitCode >= 0)
        return exitCode;
    KVImages::Meter description;
    if (!describeMeter(arguments.model, arguments.linePixel, description))
        return 1;
    KVSimulator simulator(description);
    simulator.setReportsSetup(true);
    simulator.setImage(16, 0, KVImages::headCorrection());
    simulator.setImage(22, 0, KVImages::chromaticityCorrection());
    simulator.setImage(49, 0, KVImages::referenceData());
    if (description.meterTypeCode == 2)
        holdSpectralImages(simulator, description, arguments.linePixel);
    if (description.modelNumber == 610)
        setUpCalibrationMeter(simulator, description, arguments.linePixel);
    setSyncAndAverageRanges(simulator);
    simulator.setMeasureDelay(200);
    simulator.setReplyDelay(arguments.slowOnSignal ? 0 : arguments.replyDelay);
    QTextStream out(stdout);
    QTimer slowWatch;
    if (arguments.slowOnSignal)
        slowOnSignal(simulator, arguments.replyDelay, out, slowWatch);
    if (!arguments.flashFolder.isEmpty() && !keepFlashIn(arguments.flashFolder, simulator, out))
        return 1;
    if (!simulator.listenTcp(arguments.port)) {
        out << "Cannot listen on 127.0.0.1:" << arguments.port << "\n";
        return 1;
    }
    out << "KV meter on 127.0.0.1:" << simulator.port() << "\n";
    if (arguments.pty && simulator.openPty())
        out << "KV meter on " << simulator.ptyPath() << "\n";
    out.flush();
    QTimer bootWatch;
    announceBootDirectives(simulator, out, bootWatch);
    QTimer parentWatch;
    if (arguments.parent > 0)
        endWithParent(arguments.parent, parentWatch);
    return app.exec();
}
