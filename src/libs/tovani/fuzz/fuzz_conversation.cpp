// Plays outside bytes as a meter's side of a whole conversation with the
// driver: opening (identification, structure table, configuration, setup),
// a run of one of the driver's calibration processes, a measurement
// (status polls, the record and its extended blocks), reading the backup
// images, and closing. Each command the driver sends is answered from the
// input: a well-formed reply whose payload is zeros patched by the input, a
// reply with a wrong signature or handshake, raw bytes, or silence.
// Whatever the replies, every call returns; nothing may crash, hang or leak.
//
// Once the meter is open, the versions its identification gave pass a
// check of themselves and fail one of a later version. At the end a link
// check says linked exactly when the meter stays open.
//
// Once the meter is open, the wavelength configuration of the calibration
// processes is filled from the configuration those replies gave: the
// sensor elements of the primary sensor, and for the models 610 and 550
// their seven preset bands with the third (index 3) as primary band, for
// any other model no band and every number 0. Filling it again gives the
// same, and a band outside the sensor's usable pixels is refused.
//
// Then the calibration process the input names (dark, responsivity,
// offset, stray-light, wavelength, radiometric, exposure-linearity, range
// or absolute) is built on the open meter, whatever model the replies
// gave, and run as the calibration program runs it: set up (the wavelength
// calibration of a spectroradiometer then has one step per aperture and
// bandwidth its configuration lists, any other meter none), then each of
// its steps set up, captured, verified and calibrated into a folder, and
// its report written. Every step it lists is one of its own and no null
// step is; no call leaves the meter busy, so the next capture may start;
// a report it says it wrote is not empty, and one it says it did not write
// left nothing behind. Once the meter is closed, setting the process up
// again leaves it no steps, and those it had are no longer its own and
// capture nothing.
//
// Input: u8 the calibration process (its value modulo 9, in the order
// above) and the reading index a capture is given (bits 4-7, modulo 4),
// then a sequence of replies, one per command, each
//   u8 kind: 0 proper, 1 wrong signature, 2 wrong handshake, 3 raw, 4 silence
//   proper and wrong: u8 patch count, then per patch u16 offset (LE), u8
//     length, the bytes (laid over the payload the command expects)
//   raw: u8 length, the bytes
// An input that ends answers every later command with silence.

#include <tovani/archive/kvarchive.h>
#include <tovani/calibration/kvabsolutecalibration.h>
#include <tovani/calibration/kvdarkcalibration.h>
#include <tovani/calibration/kvexposurelinearitycalibration.h>
#include <tovani/calibration/kvoffsetcalibration.h>
#include <tovani/calibration/kvradiometriccalibration.h>
#include <tovani/calibration/kvrangecalibration.h>
#include <tovani/calibration/kvresponsivitycalibration.h>
#include <tovani/calibration/kvstraylightcalibration.h>
#include <tovani/calibration/kvwavelengthcalibration.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvreading.h>

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>
#include <colorimeter/icolorimeterconfiguration.h>
#include <colorimeter/wavelengthcorrectionband.h>
#include <meter/binarymessage.h>
#include <meter/ichannel.h>

#include <testsupport/fuzzcheck.h>
#include <testsupport/fuzzinput.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QIODevice>
#include <QPair>
#include <QSet>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace FuzzConversation {

// The meter's replies, taken one per command from the input.
class ReplyScript
{
public:
    explicit ReplyScript(Testing::FuzzInput &input)
        : m_input(input)
    { }

    // The bytes the meter sends back for a command that expects `length`
    // payload bytes.
    QByteArray next(qint64 length)
    {
        int const kind = m_input.byte();
        if (kind < 0 || kind % 5 == 4)
            return QByteArray();
        if (kind % 5 == 3)
            return m_input.bytes(m_input.byte());
        QByteArray payload(int(qBound<qint64>(0, length, 1 << 16)), '\0');
        int const patches = qMax(m_input.byte(), 0);
        for (int p = 0; p < patches; ++p) {
            int const low = m_input.byte();
            int const high = m_input.byte();
            int const n = m_input.byte();
            if (low < 0 || high < 0 || n < 0)
                break;
            QByteArray const patch = m_input.bytes(n);
            int const offset = low | (high << 8);
            for (int i = 0; i < patch.size() && offset + i < payload.size(); ++i)
                payload[offset + i] = patch.at(i);
        }
        char sum = 0;
        for (char c : payload)
            sum = char(sum + c);
        QByteArray reply;
        reply.append(kind % 5 == 2 ? char(0x15) : char(0x06));
        if (!payload.isEmpty()) {
            reply.append(payload);
            reply.append(char(-sum + (kind % 5 == 1 ? 1 : 0)));
        }
        return reply;
    }

private:
    Testing::FuzzInput &m_input;
};

// One command's exchange: takes every write, delivers the scripted reply
// once the command is complete, then nothing more (a silent link answers
// a wait at once).
class ExchangeDevice : public QIODevice
{
public:
    explicit ExchangeDevice(QByteArray const &reply)
        : m_reply(reply)
    {
        open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_reply.size() - m_position; }
    bool waitForReadyRead(int) override { return false; }
    bool waitForBytesWritten(int) override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        qint64 const n = qMin<qint64>(maxSize, m_reply.size() - m_position);
        memcpy(data, m_reply.constData() + m_position, size_t(n));
        m_position += int(n);
        return n;
    }
    qint64 writeData(char const *, qint64 maxSize) override { return maxSize; }

private:
    QByteArray m_reply;
    int m_position = 0;
};

// A channel whose meter answers from the script. Waits and pauses of the
// driver's commands are cut to nothing: the replies are there or not.
class ScriptedChannel : public Meter::IChannel
{
public:
    explicit ScriptedChannel(ReplyScript &script)
        : m_script(script)
    { }
    QString channelName() const override { return QStringLiteral("scripted"); }
    Meter::ChannelCommunicationType type() const override { return Meter::Network; }
    bool supportsAutoConnect() const override { return false; }
    bool requiresInitialization() override { return false; }
    bool open() override { return m_open = true; }
    bool isOpen() const override { return m_open; }
    // Not valid: the driver's closing then skips its waits.
    bool isValid() const override { return false; }
    void close() override { m_open = false; }
    bool executeMessage(Meter::IMessage *message, short attempts) override
    {
        if (!message || !m_open)
            return false;
        message->setPause(0);
        auto *binary = dynamic_cast<Meter::BinaryMessage *>(message);
        ExchangeDevice device(m_script.next(binary ? binary->binaryReadSize() : 0));
        return message->run(&device, qMin<short>(attempts, 2), Meter::IMessage::WholeFrame);
    }

private:
    ReplyScript &m_script;
    bool m_open = false;
};

// The wavelength configuration an open meter gives, as its configuration
// says.
void checkWavelengthConfiguration(Tovani::KVColorimeter &meter)
{
    QSharedPointer<Colorimeter::IWavelengthConfiguration> const bands
        = meter.wavelengthConfiguration();
    Testing::fuzzCheck(bands != nullptr);
    bands->initialize();
    Colorimeter::IColorimeterConfiguration const *configuration = meter.configuration();
    if (!configuration || !meter.isOpen())
        return;
    short const elements = configuration->sensorElements(Colorimeter::PrimarySensor);
    int const model = configuration->modelNumber();
    bool const preset = model == 610 || model == 550;
    Testing::fuzzCheck(bands->sensorElements() == elements);
    Testing::fuzzCheck(bands->bandCount() == (preset ? 7 : 0) && bands->maximumBandCount() == 7);
    Testing::fuzzCheck(bands->primaryBandIndex() == (preset ? 3 : 0));
    Testing::fuzzCheck(bands->pixelRange() == (model == 610 ? 5 : model == 550 ? 3 : 0));
    Testing::fuzzCheck(bands->dispersion() == (model == 610 ? 0.835 : model == 550 ? 1.84 : 0.0));
    Testing::fuzzCheck(bands->alignmentExposure()
                       == (model == 610       ? 42.0
                               : model == 550 ? 25.0
                                              : 0.0));
    Testing::fuzzCheck((bands->primaryBand() != nullptr) == preset);
    for (int i = 0; i < bands->bandCount(); ++i)
        Testing::fuzzCheck(bands->indexOfBand(bands->band(i)) == i);
    Testing::fuzzCheck(!bands->band(bands->bandCount()) && !bands->band(-1));
    QList<QSharedPointer<Colorimeter::WavelengthCorrectionBand>> const before = bands->bands();
    bands->initialize();
    Testing::fuzzCheck(bands->bandCount() == before.size());
    for (int i = 0; i < before.size(); ++i)
        Testing::fuzzCheck(bands->band(i)->lowerPixel() == before.at(i)->lowerPixel()
                           && bands->band(i)->upperPixel() == before.at(i)->upperPixel()
                           && bands->band(i)->peakWavelength() == before.at(i)->peakWavelength());
    if (preset) {
        Colorimeter::WavelengthCorrectionBand const outside(1, 10, 500.0, true);
        Testing::fuzzCheck(!bands->setBand(0, outside) && bands->band(0)->lowerPixel() != 1);
    }
}

// The versions the identification reply gave: the meter passes a check of
// its own version and fails one of a later version; the version text is
// the field's text up to its first NUL, at most 14 characters.
void checkVersions(Tovani::KVColorimeter const &meter)
{
    int const major = meter.majorVersion(0);
    int const minor = meter.minorVersion(0);
    QString const text = meter.version(0);
    Testing::fuzzCheck(major >= 0 && major <= 0xFFFF && minor >= 0 && minor <= 0xFFFF);
    Testing::fuzzCheck(meter.checkVersion(major, minor, 0) && meter.checkVersion(major, 0, 0));
    Testing::fuzzCheck(!meter.checkVersion(major + 1, 0, 0)
                       && !meter.checkVersion(major, minor + 1, 0)
                       && !meter.checkVersion(major, minor, 1));
    Testing::fuzzCheck(text.size() <= 14 && !text.contains(QChar(0)));
}

// A link check at the end of the conversation answers as the meter then
// shows: linked and open, or gone and closed.
void checkLink(Tovani::KVColorimeter &meter)
{
    bool const linked = meter.checkLink();
    Testing::fuzzCheck(linked == meter.isOpen(),
                       QStringLiteral("link check %1, meter %2")
                           .arg(linked ? "passed" : "failed", meter.isOpen() ? "open" : "closed"));
}

// The calibration process of the given kind on the meter's command layer.
std::unique_ptr<Colorimeter::ICalibrationProcess> makeProcess(int kind,
                                                              Tovani::KVColorimeter &meter)
{
    Tovani::KVMeterParts *const layer = &meter.parts();
    Tovani::KVCalibrationBundle *const bundle = &meter;
    switch (kind % 9) {
    case 0:
        return std::make_unique<Tovani::KVDarkCalibration>(bundle, layer);
    case 1:
        return std::make_unique<Tovani::KVResponsivityCalibration>(bundle, layer);
    case 2:
        return std::make_unique<Tovani::KVOffsetCalibration>(bundle, layer);
    case 3:
        return std::make_unique<Tovani::KVStraylightCalibration>(bundle, layer);
    case 4:
        return std::make_unique<Tovani::KVWavelengthCalibration>(bundle, layer);
    case 5:
        return std::make_unique<Tovani::KVRadiometricCalibration>(bundle, layer);
    case 6:
        return std::make_unique<Tovani::KVExposureLinearityCalibration>(bundle, layer);
    case 7:
        return std::make_unique<Tovani::KVRangeCalibration>(bundle, layer);
    default:
        return std::make_unique<Tovani::KVAbsoluteCalibration>(bundle, layer);
    }
}

// A report into memory: what the process says of it, and what it wrote.
void checkReport(Colorimeter::ICalibrationProcess &process,
                 QList<Meter::CalibrationStepPtr> const &steps, Colorimeter::CalibrationMode mode)
{
    QBuffer report;
    report.open(QIODevice::WriteOnly);
    bool const written = process.log(report, steps, mode);
    Testing::fuzzCheck(written == !report.data().isEmpty());
}

// The wavelength calibration of an open spectroradiometer (meter type 102)
// has one step per aperture and bandwidth of its configuration (one per
// aperture when it lists no bandwidth), each pair once, and any other meter
// none.
void checkWavelengthSteps(Colorimeter::ICalibrationProcess &process, Tovani::KVColorimeter &meter)
{
    if (!dynamic_cast<Tovani::KVWavelengthCalibration *>(&process))
        return;
    auto const *configuration
        = dynamic_cast<Tovani::KVConfiguration const *>(meter.configuration());
    QList<Meter::CalibrationStepPtr> const steps = process.steps();
    if (!configuration || configuration->isEmpty() || configuration->meterType() != 102) {
        Testing::fuzzCheck(steps.isEmpty());
        return;
    }
    int const apertures = configuration->apertures().size();
    int const bandwidths = qMax(1, int(configuration->bandwidths().size()));
    Testing::fuzzCheck(steps.size() == apertures * bandwidths,
                       QStringLiteral("%1 steps for %2 apertures and %3 bandwidths")
                           .arg(steps.size())
                           .arg(apertures)
                           .arg(bandwidths));
    QSet<QPair<short, short>> pairs;
    for (Meter::CalibrationStepPtr const &step : steps) {
        auto const *wavelength
            = dynamic_cast<Colorimeter::WavelengthCalibrationStep const *>(step.data());
        Testing::fuzzCheck(wavelength != nullptr);
        short const aperture = wavelength->apertureId();
        short const bandwidth = wavelength->bandwidthId();
        Testing::fuzzCheck(aperture >= 0 && aperture < apertures && bandwidth >= 0
                           && bandwidth < bandwidths);
        pairs.insert(qMakePair(aperture, bandwidth));
    }
    Testing::fuzzCheck(pairs.size() == steps.size());
}

// One run of a calibration process, as the calibration program makes it:
// each step set up, captured, verified and calibrated into `folder`.
void runCalibration(Colorimeter::ICalibrationProcess &process, Tovani::KVColorimeter &meter,
                    int hint, QString const &folder)
{
    Testing::fuzzCheck(!process.isValidStep(Meter::CalibrationStepPtr()));
    process.initialize();
    checkWavelengthSteps(process, meter);
    QList<Meter::CalibrationStepPtr> const steps = process.steps();
    for (Meter::CalibrationStepPtr const &step : steps) {
        Testing::fuzzCheck(step && process.isValidStep(step));
        process.initialize(step);
        Testing::fuzzCheck(!meter.isBusy());
        process.measure(step, hint);
        Testing::fuzzCheck(!meter.isBusy());
        process.verify(step, hint);
        Testing::fuzzCheck(!meter.isBusy());
        process.calibrate(step, folder);
        Testing::fuzzCheck(!meter.isBusy());
    }
    checkReport(process, steps, Colorimeter::CalibrateMode);
    checkReport(process, steps, Colorimeter::VerifyMode);
}

// The same process once its meter is closed: setting up again replaces
// its steps by none, and those it had are no longer its own.
void checkClosed(Colorimeter::ICalibrationProcess &process)
{
    QList<Meter::CalibrationStepPtr> const steps = process.steps();
    process.initialize();
    Testing::fuzzCheck(process.steps().isEmpty());
    for (Meter::CalibrationStepPtr const &step : steps)
        Testing::fuzzCheck(!process.isValidStep(step) && !process.measure(step, 0));
}

// The folder calibrations write their copies to, emptied for each input.
QString calibrationFolder()
{
    static QTemporaryDir const folder;
    return folder.path();
}

} // namespace FuzzConversation

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzConversation;
    // The driver's reports travel through queued signals.
    static int argc = 1;
    static char name[] = "fuzz_conversation";
    static char *argv[] = { name, nullptr };
    static QCoreApplication const application(argc, argv);

    Testing::FuzzInput input(data, size);
    int const choice = qMax(input.byte(), 0);
    int const hint = (choice >> 4) % 4;
    ReplyScript script(input);
    Meter::IChannel::ChannelPtr channel(new ScriptedChannel(script));
    std::unique_ptr<Colorimeter::ICalibrationProcess> process;
    Tovani::KVColorimeter meter("KV-510");
    meter.setChannel(channel);
    if (meter.open()) {
        checkVersions(meter);
        checkWavelengthConfiguration(meter);
        QDir folder(calibrationFolder());
        folder.removeRecursively();
        folder.mkpath(QStringLiteral("."));
        process = makeProcess(choice, meter);
        runCalibration(*process, meter, hint, folder.path());
        (void)meter.serialNumber();
        (void)meter.setupParameters();
        if (meter.measure()) {
            Meter::IReadingPtr const reading = meter.reading();
            if (auto *kv = dynamic_cast<Tovani::KVReading *>(reading.data()))
                (void)kv->extendedDataCount();
        }
        QSharedPointer<Meter::IMeterArchive> const archive = meter.archive();
        if (archive)
            archive->download();
        checkLink(meter);
        meter.close();
        checkClosed(*process);
    }
    // The process holds the meter's command layer: it goes first.
    process.reset();
    QCoreApplication::processEvents();
    return 0;
}
