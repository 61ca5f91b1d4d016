// Serves a simulated KV meter on 127.0.0.1 so the programs can be run
// against a meter on this machine:
//   kvsimulator-serve [port] [--pty] [--model KV-420] [--line <pixel>]
//                     [--flash-folder <folder>]
// "--model KV-610" (or KV-650) serves a spectroradiometer (meter type 102)
// with the blocks of user colour-matching functions. Every served meter's
// elements are identified by their positions, its setup holds the first of
// each, its configuration gives the manual sync frequency a range (20 to
// 500 Hz), and its records tell the conditions it measured with. The KV-610
// is the one of the calibrations: serial number "12345", a hardware serial
// number, the centre-wavelength map of its grating and, in every
// measurement, the helium lamp's seven lines on the pixels that map gives
// them; its sensor block has a 12.5 s maximum exposure, a bandwidth besides
// the apertures and accessories, and a neutral radiometric correction per
// element slot. With --line it is the one of the inspection instead: a
// centre-wavelength map rising 0.8 nm per pixel from 380 nm and one helium
// line at that pixel. --flash-folder writes every image the meter stores
// in its flash into the folder, as <read command>-<index>.bin. A boot
// directive (the end of a firmware upgrade) is announced on a line of its
// own.
#include "kvcalibrationimages.h"
#include "kvsimulator.h"

#include <core/atomicfile.h>
#include <spectrane/spectrum.h>
#include <tovani/kvciedata.h>

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

void printUsage(QTextStream &out)
{
    out << "usage: kvsimulator-serve [port] [--pty] [--model KV-420] [--line <pixel>]\n"
        << "                         [--flash-folder <folder>]\n"
        << "  port: 0 (a free port, the default) to 65535\n"
        << "  pixel: where the KV-610's one helium line lies, 0 to 511 (for the\n"
        << "         inspection; without it the KV-610 sees the whole lamp)\n"
        << "  folder: receives every image stored in the meter's flash\n";
}

int usage(QString const &problem)
{
    QTextStream err(stderr);
    err << "kvsimulator-serve: " << problem << "\n";
    printUsage(err);
    return 2;
}

// The images of the families a calibration stores, by read command and
// index, written into the folder whenever the meter's flash copy changes.
class FlashFolder
{
public:
    FlashFolder(KVSimulator &simulator, QString const &folder)
        : m_simulator(simulator)
        , m_folder(folder)
    { }

    void look(QTextStream &out)
    {
        // Wavelength (55, by bandwidth), head (16), accessory (45) and
        // aperture (40) corrections.
        static constexpr short families[][2]
            = { { 55, 4 }, { 16, 1 }, { 45, 8 }, { 40, 8 }, { 22, 1 }, { 49, 1 } };
        for (auto const &family : families) {
            for (short index = 0; index < family[1]; ++index) {
                QByteArray const image = m_simulator.flashImage(family[0], index);
                QPair<short, short> const key(family[0], index);
                if (image.isEmpty() || m_written.value(key) == image)
                    continue;
                QString const path = QDir(m_folder).filePath(
                    QStringLiteral("%1-%2.bin").arg(family[0]).arg(index));
                QString error;
                if (Core::writeFileAtomically(path, image, &error)) {
                    m_written.insert(key, image);
                } else {
                    out << "Cannot write " << path << ": " << error << "\n";
                    out.flush();
                    m_written.insert(key, image);
                }
            }
        }
    }

private:
    KVSimulator &m_simulator;
    QString m_folder;
    QHash<QPair<short, short>, QByteArray> m_written;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList const arguments = app.arguments().mid(1);
    quint16 port = 0;
    bool pty = false;
    bool portGiven = false;
    QByteArray model;
    double linePixel = -1.0;
    QString flashFolder;
    for (int i = 0; i < arguments.size(); ++i) {
        QString const &argument = arguments.at(i);
        if (argument == QLatin1String("--help")) {
            QTextStream out(stdout);
            printUsage(out);
            return 0;
        } else if (argument == QLatin1String("--flash-folder")) {
            if (i + 1 >= arguments.size() || !QDir(arguments.at(i + 1)).exists())
                return usage(QStringLiteral("--flash-folder needs an existing folder"));
            flashFolder = arguments.at(++i);
        } else if (argument == QLatin1String("--pty")) {
            pty = true;
        } else if (argument == QLatin1String("--model")) {
            if (i + 1 >= arguments.size())
                return usage(QStringLiteral("--model needs a model name"));
            model = arguments.at(++i).toLatin1();
        } else if (argument == QLatin1String("--line")) {
            bool ok = false;
            double const pixel = i + 1 < arguments.size() ? arguments.at(i + 1).toDouble(&ok) : 0.0;
            if (!ok || !(pixel >= 0.0 && pixel <= 511.0))
                return usage(QStringLiteral("--line needs a pixel from 0 to 511"));
            linePixel = pixel;
            ++i;
        } else {
            // Digits only, within the port range: a larger number would wrap
            // around to another port and a word would become port 0.
            bool ok = false;
            uint const value = argument.toUInt(&ok, 10);
            bool const digits = !argument.isEmpty()
                && std::all_of(argument.cbegin(), argument.cend(), [](QChar c) {
                       return c >= QLatin1Char('0') && c <= QLatin1Char('9');
                   });
            if (portGiven || !ok || !digits || value > 65535)
                return usage(QStringLiteral("not a port: %1").arg(argument));
            port = quint16(value);
            portGiven = true;
        }
    }
    // A meter with the elements and corrections a backup holds.
    KVImages::Meter description;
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
            return 1;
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
        return 1;
    }
    // A meter addresses its elements by their positions in its lists: the
    // identifiers the setup stores are those positions.
    description.accessories = { { "Lens", 0, 0 }, { "Diffuser", 1, 1 } };
    description.apertures = { { "1 deg", 0 }, { "1/4 deg", 1 } };
    description.ranges = { { "Low", 0 }, { "High", 1 } };
    KVSimulator simulator(description);
    simulator.setReportsSetup(true);
    simulator.setImage(16, 0, KVImages::headCorrection());
    simulator.setImage(22, 0, KVImages::chromaticityCorrection());
    simulator.setImage(49, 0, KVImages::referenceData());
    if (description.meterTypeCode == 2) {
        // The wavelength correction, the seven blocks of the built-in
        // colour-matching functions and the nine empty blocks of the three
        // user slots a type-102 meter holds.
        QByteArray correction = KVImages::wavelengthCorrection();
        if (description.modelNumber == 610)
            correction = linePixel >= 0.0
                ? KVImages::risingWavelengthCorrection(description.model)
                : KVImages::gratingWavelengthCorrection(description.model);
        simulator.setImage(55, 0, correction);
        for (short id = 0; id < 16; ++id) {
            Tovani::KVCIEData block { QByteArray() };
            if (id < 7) {
                block.setSpectrum(Spectrane::Spectrum(380, 780, 5, 1.0 + id));
                block.setSpectrumName("block");
            }
            simulator.setImage(short(0x2540), short(id + 1), block.data());
        }
    }
    if (description.modelNumber == 610) {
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
    // The manual sync frequency's range, 20 to 500 Hz: the type-0 sync
    // periods of the primary sensor (50000 and 2000 us), and a setup at
    // 120 Hz (8333 us). An average of 1 to 50 measurements.
    QByteArray configuration = simulator.configuration();
    KVImages::setU32(configuration, 4512 + 296, 2000);
    KVImages::setU32(configuration, 4512 + 300, 50000);
    KVImages::setU16(configuration, 4512 + 348, 1);
    KVImages::setU16(configuration, 4512 + 350, 50);
    simulator.setConfiguration(configuration);
    QByteArray setup = simulator.setup();
    KVImages::setU32(setup, 276, 8333);
    simulator.setSetup(setup);
    simulator.setMeasureDelay(200);
    QTextStream out(stdout);
    if (!simulator.listenTcp(port)) {
        out << "Cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    out << "KV meter on 127.0.0.1:" << simulator.port() << "\n";
    if (pty && simulator.openPty())
        out << "KV meter on " << simulator.ptyPath() << "\n";
    out.flush();
    // The directive arrives on the simulator's own thread: looked for here.
    QByteArray announced;
    QTimer bootWatch;
    QObject::connect(&bootWatch, &QTimer::timeout, [&simulator, &announced, &out] {
        QByteArray const directive = simulator.bootDirective();
        if (directive.isEmpty() || directive == announced)
            return;
        announced = directive;
        out << "KV meter received a boot directive (" << directive.size() << " bytes)\n";
        out.flush();
    });
    bootWatch.start(200);
    std::unique_ptr<FlashFolder> flash;
    QTimer flashWatch;
    if (!flashFolder.isEmpty()) {
        flash.reset(new FlashFolder(simulator, flashFolder));
        flash->look(out);
        QObject::connect(&flashWatch, &QTimer::timeout, [&flash, &out] { flash->look(out); });
        flashWatch.start(200);
    }
    return app.exec();
}
