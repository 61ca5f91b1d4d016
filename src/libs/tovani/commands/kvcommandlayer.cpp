#include "kvcommandlayer.h"

#include "internal/kvcommandcodes.h"

#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvcorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/images/imagebuffer.h>
#include <tovani/records/firmwarerecords.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvidentification.h>
#include <tovani/records/kvlookupdata.h>
#include <tovani/records/kvreading.h>
#include <tovani/records/kvsetup.h>
#include <tovani/records/kvsystemconfiguration.h>

#include <meter/asciimessage.h>
#include <meter/binarymessage.h>
#include <meter/busyhelper.h>
#include <meter/messagestatus.h>

#include <QDataStream>

#include <cmath>

namespace Tovani {

namespace KVCommandCode = Internal::KVCommandCode;

namespace {

struct StructureWord
{
    int index;
    quint16 expected;
    char const *text;
};

// Word 12 is checked separately: its text depends on the meter type.
constexpr StructureWord StructureWords[] = {
    { 0, 256, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Firmware verification failed") },
    { 3, 1, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Firmware version mismatch") },
    { 4, 9216, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Configuration mismatch") },
    { 5, 116, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Accessory mismatch") },
    { 6, 512, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Measurement setup mismatch") },
    { 7, 512, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "System configuration mismatch") },
    { 8, 256, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Control unit calibration mismatch") },
    { 9, 128, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Identification data mismatch") },
    { 10, 72, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Calibration source mismatch") },
    { 11, 68, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Reference illuminants mismatch") },
    { 12, 52, nullptr },
    { 13, 2048, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Setup mismatch") },
    { 14, 80, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Status mismatch") },
    { 15, 3072, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Colorimetry calibration mismatch") },
    { 16, 2048, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Radiometric calibration mismatch") },
    { 17, 8192, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Wavelength calibration mismatch") },
    { 18, 256, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Hardware command mismatch") },
    { 19, 256, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Hardware response mismatch") },
    { 20, 192, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Measured data mismatch") },
    { 21, 92, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Measured secondary data mismatch") },
    { 22, 88,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Photometery measurement header mismatch") },
    { 23, 6144, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Reference data mismatch") },
    { 24, 60, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Spectral data mismatch") },
    { 25, 88,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Spectral data calculated values mismatch") },
    { 26, 132, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "CIE calculations mismatch") },
    { 27, 3660, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Combined spectral data mismatch") },
    { 28, 5120, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Measurement mismatch") },
    { 29, 1280, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Color measurement mismatch") },
    { 30, 184, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Aperture controller mismatch") },
    { 31, 52, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Filter mismatch") },
    { 32, 44, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Neutral density mismatch") },
    { 33, 4, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Software options mismatch") },
    { 34, 1024, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "System calibration mismatch") },
    { 35, 1604, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Correction factors mismatch") },
    { 36, 5120, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Firmware page mismatch") },
    { 37, 128, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Firmware signature1 mismatch") },
    { 38, 1024, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Firmware signatures mismatch") },
    { 39, 1024, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Boot directive mismatch") },
};

struct MeasurementCode
{
    int code;
    Meter::MeterStatus::Type type;
    char const *text;
};

constexpr MeasurementCode MeasurementCodes[] = {
    { -336, Meter::MeterStatus::Warning,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Incorrect calibration matrix selection") },
    { -335, Meter::MeterStatus::Warning,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "CMF tables are not initialized") },
    { -334, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "CIE tables are not initialized") },
    { -333, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Matrix index is not valid") },
    { -332, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Matrix version mismatch") },
    { -331, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Hardware malfunction") },
    { -318, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Measurement was aborted") },
    { -312, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Measurement is taking too long") },
    { -307, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Light over range") },
    { -306, Meter::MeterStatus::Error, nullptr }, // "Light overload", not translated
    { -305, Meter::MeterStatus::Error, QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Weak light") },
    { -304, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Light under range") },
    { -303, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Variable light levels") },
    { -302, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Unable to sync to light source") },
    { -301, Meter::MeterStatus::Error,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Unable to sync due to invalid sync frequency") },
    { 100, Meter::MeterStatus::Warning,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Light intensity too low for automatic sync") },
    { 101, Meter::MeterStatus::Warning,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Cannot sync to constant light source") },
    { 102, Meter::MeterStatus::Warning,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Cannot find sync, max limit selected") },
    { 103, Meter::MeterStatus::Warning,
      QT_TRANSLATE_NOOP("Tovani::KVCommandLayer", "Sync level too low for reliable sync") },
};

qint16 wordOf(QByteArray const &reply)
{
    qint16 value = 0;
    QDataStream stream(reply);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream >> value;
    return value;
}

QByteArray word(qint16 value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << value;
    return bytes;
}

constexpr int SetupPartOffset = 8;
// Status polls that may fail one after the other before a measurement is
// given up; each poll already makes its own attempts.
constexpr int MaximumFailedPolls = 3;
constexpr int SetupPartSize = 512;

} // namespace

KVCommandLayer::KVCommandLayer(Colorimeter::IColorimeter *owner)
    : Colorimeter::Internal::IColorimeterPrivate(owner)
    , m_owner(owner)
    , m_configuration(new KVConfiguration)
    , m_setup(new KVSetup)
    , m_firmwareSignatures(new sFirmwareSignatures)
{
    setParent(owner);
    if (owner)
        channel = owner->channel();
    connect(m_setup.data(), &Meter::IMeterSetup::changed, this, &KVCommandLayer::setupChanged,
            Qt::DirectConnection);
    if (owner)
        connect(owner, &Meter::IMeter::channelChanged, this, &KVCommandLayer::channelChanged);
}

KVCommandLayer::~KVCommandLayer()
{
    // Whoever lets the meter go last (a window, a registry, a program that
    // ends) is not kept waiting by a meter that does not answer.
    dropLink();
    cleanUp();
    disconnect(m_setup.data(), nullptr, this, nullptr);
}

bool KVCommandLayer::report(Meter::MeterStatus::Type type, qint64 code, QString const &text)
{
    return m_owner ? m_owner->setStatus(type, code, text, QDateTime::currentDateTime())
                   : !(type == Meter::MeterStatus::Error || type == Meter::MeterStatus::Failure);
}

KVCommandLayer::ExchangeHold::ExchangeHold(KVCommandLayer &layer)
    : m_layer(layer)
{
    // One exchange at a time: a second one on the channel is refused ("in
    // use"), so an exchange of another thread (a setup put back, a link
    // check, another thread's transfer) is waited for; it ends within its
    // own waits.
    std::thread::id const me = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(layer.m_exchangeLock);
    layer.m_checkEnded.wait(lock, [&layer, me] {
        return (!layer.m_checking || layer.m_checkingThread == me)
            && (layer.m_exchanges == 0 || layer.m_exchangeThread == me);
    });
    ++layer.m_exchanges;
    layer.m_exchangeThread = me;
}

KVCommandLayer::ExchangeHold::~ExchangeHold()
{
    {
        std::lock_guard<std::mutex> lock(m_layer.m_exchangeLock);
        --m_layer.m_exchanges;
    }
    m_layer.m_checkEnded.notify_all();
}

bool KVCommandLayer::executeMessage(Meter::IMessage &message, short attempts)
{
    bool done;
    {
        ExchangeHold const hold(*this);
        // Without a channel the exchange fails, and says so like any other.
        if (m_dropped.load())
            done = message.setStatus(-13, Meter::IMessage::tr("Communication aborted"));
        else
            done = channel ? message.run(channel, attempts)
                           : message.setStatus(
                               -1, Meter::IMessage::tr("Communication channel is not available"));
    }
    if (!done && message.status().isError() && m_owner)
        m_owner->setStatus(Meter::MeterStatus::Error, message.status().code(),
                           message.status().toString(), message.status().timeStamp());
    // A channel that closed itself has lost the meter: the meter is closed
    // too, so that nobody takes it for open and measuring.
    if (!done && channel && !channel->isOpen())
        loseLink();
    return done;
}

bool KVCommandLayer::dropLink()
{
    m_dropped.store(true);
    {
        // The exchange under way (another thread's, a link check) is cut
        // short, and so is each one that began before it saw the flag; the
        // abort ends a wait at once, so this is no wait on the meter.
        std::thread::id const me = std::this_thread::get_id();
        std::unique_lock<std::mutex> lock(m_exchangeLock);
        // (This thread's own exchange, should it let go from within one,
        // ends when it returns.)
        auto const othersUnderWay = [this, me] {
            return (m_exchanges > 0 && m_exchangeThread != me)
                || (m_checking && m_checkingThread != me);
        };
        do {
            lock.unlock();
            if (channel)
                channel->abort();
            lock.lock();
        } while (othersUnderWay()
                 && !m_checkEnded.wait_for(lock, std::chrono::milliseconds(5),
                                           [&othersUnderWay] { return !othersUnderWay(); }));
    }
    // A close() under way goes on without its exchanges and tells itself.
    if (m_closing.load() || !m_open.exchange(false))
        return false;
    if (channel && channel->isOpen())
        channel->close();
    m_linkLost.store(false);
    return true;
}

void KVCommandLayer::loseLink()
{
    if (m_closing.load() || !m_open.exchange(false))
        return;
    // A meter that stopped answering may answer late on the same connection:
    // a new opening starts on a new one.
    if (channel && channel->isOpen())
        channel->close();
    m_linkLost.store(true);
    emit linkLost();
}

bool KVCommandLayer::command(short code, QByteArray const &payload, int replyLength, int readWait,
                             QByteArray *reply, int pause, short attempts)
{
    QByteArray transmit = payload;
    Meter::BinaryMessage message;
    message.setCommand(code);
    message.setBinaryBuffers(transmit.isEmpty() ? nullptr : transmit.data(), transmit.size(),
                             nullptr, replyLength);
    message.setReadWait(readWait);
    message.setPause(pause);
    Meter::BusyHelper guard(m_owner);
    bool const done = executeMessage(message, attempts);
    if (done && reply)
        *reply = message.readBuffer().left(replyLength);
    return done;
}

bool KVCommandLayer::checkVersion(int major, int minor)
{
    KVIdentification *identification = idData();
    int const recordMajor = identification ? identification->majorVersion() : 0;
    int const recordMinor = identification ? identification->minorVersion() : 0;
    return recordMajor >= 0 && recordMinor >= 0 && recordMajor == major && recordMinor >= minor;
}

KVConfiguration *KVCommandLayer::config() const
{
    return m_configuration.data();
}
KVSetup *KVCommandLayer::setup() const
{
    return m_setup.data();
}

KVIdentification *KVCommandLayer::idData()
{
    if (!m_identification && m_open) {
        Meter::BusyHelper guard(m_owner);
        if (!getHeadIDBuffer())
            return nullptr;
    }
    return m_identification.data();
}

Meter::IReadingPtr KVCommandLayer::lastReading() const
{
    std::lock_guard<std::mutex> guard(m_readingLock);
    return m_lastReading;
}

void KVCommandLayer::setLastReading(Meter::IReadingPtr reading)
{
    // The old reading is let go outside the lock: its last owner may be here.
    std::unique_lock<std::mutex> guard(m_readingLock);
    m_lastReading.swap(reading);
    guard.unlock();
}
int KVCommandLayer::modelNumber() const
{
    return m_open ? m_configuration->modelNumber() : 0;
}
QByteArray KVCommandLayer::model() const
{
    return m_open ? m_configuration->model() : m_model;
}
QByteArray KVCommandLayer::serialNumber() const
{
    return m_open ? m_configuration->serialNumber() : QByteArray();
}

void KVCommandLayer::setModel(QByteArray const &model)
{
    if (m_owner && m_owner->availableModels().contains(model))
        m_model = model;
}

void KVCommandLayer::channelChanged(Meter::IChannel::ChannelPtr newChannel)
{
    channel = newChannel;
}

void KVCommandLayer::setupChanged(int part)
{
    if (part >= 0 && part <= 2)
        m_setupChangeMask.fetch_or(quint8(1u << part));
}

void KVCommandLayer::systemConfigurationChanged()
{
    m_systemConfigurationChanged = true;
}

// Opening and closing

bool KVCommandLayer::open()
{
    Meter::BusyHelper guard(m_owner);
    m_linkLost.store(false);
    m_dropped.store(false);
    if (!channel)
        return report(Meter::MeterStatus::Error, -1,
                      Meter::IMessage::tr("Communication channel is not available"));
    // Whoever answers an opening is read afresh.
    expectOnReconnect(nullptr);
    if (!channel->isOpen() && !channel->open()) {
        // Named with the meter and the channel: "No such port" alone said
        // neither which port nor which meter.
        QString reason = channel->lastError();
        if (reason.isEmpty())
            reason = Meter::IMessage::tr("Communication channel is not open");
        QByteArray const model = m_owner ? m_owner->model() : QByteArray();
        report(Meter::MeterStatus::Error, -1,
               Meter::IMessage::tr("%1 could not be reached on %2: %3")
                   .arg(model.isEmpty() ? Meter::IMessage::tr("The meter")
                                        : QString::fromLatin1(model),
                        channel->channelName(), reason));
        m_open = false;
        return false;
    }
    bool ok = true;
    if (channel->requiresInitialization()) {
        Meter::IMessage::wait(500);
        Meter::AsciiMessage start;
        start.setAsciiWrite(QByteArray("{1\r"));
        start.setReadMode(0);
        start.setReadCount(1);
        ok = executeMessage(start, 3);
        if (ok)
            Meter::IMessage::wait(200);
    }
    ok = ok && getHeadIDBuffer() && verifyStructures() && downloadConfig(nullptr)
        && downloadSetup(nullptr);
    if (ok) {
        expectOnReconnect(m_identification.data());
        m_open = true;
        return true;
    }
    m_open = false;
    close();
    return false;
}

bool KVCommandLayer::close()
{
    Meter::BusyHelper guard(m_owner);
    // The meter is being closed: a link that fails now is no news.
    m_closing.store(true);
    m_linkLost.store(false);
    if (channel && channel->isOpen()) {
        // A meter let go meanwhile is sent nothing more.
        bool const valid = channel->isValid() && !m_dropped.load();
        if (valid) {
            if (m_owner && m_owner->canAbort())
                abortMeasure(nullptr);
            uploadSetup(nullptr, false, false);
            if (m_setupFlashPending)
                writeSetupToFlash(nullptr);
            QByteArray closing = word(0x00AA);
            Meter::BinaryMessage message(KVCommandCode::Closing, closing.data(), closing.size(),
                                         nullptr, 2, 1000, 10);
            // Held like any exchange, so that a meter let go meanwhile cuts
            // it short or sends it no more.
            ExchangeHold const hold(*this);
            if (!m_dropped.load())
                message.run(channel, 1);
        }
        cleanUp();
        expectOnReconnect(nullptr);
        channel->close();
        if (valid && !m_dropped.load())
            Meter::IMessage::wait(500);
    }
    m_open = false;
    m_closing.store(false);
    return true;
}

void KVCommandLayer::cleanUp()
{
    m_setup->setData(QByteArray());
    m_identification.reset();
    m_configuration->setData(QByteArray());
    m_setupChangeMask = 0;
    m_setupFlashPending = false;
    clearImageCaches();
}

bool KVCommandLayer::verifyConnect()
{
    if (m_open)
        return true;
    return report(Meter::MeterStatus::Error, -102, tr("A connection is not established"));
}

// Identification and structure check

bool KVCommandLayer::getHeadIDBuffer()
{
    QByteArray reply;
    if (!command(KVCommandCode::ReadHeadIdentificationWithArgument, word(0),
                 KVIdentification::ImageSize, 3000, &reply))
        return false;
    if (m_identification)
        m_identification->setData(reply);
    else
        m_identification.reset(new KVIdentification(reply));
    return true;
}

bool KVCommandLayer::getHeadID(KVIdentification *record)
{
    QByteArray reply;
    if (!command(KVCommandCode::ReadHeadIdentification, QByteArray(), KVIdentification::ImageSize,
                 3000, &reply))
        return false;
    if (record)
        record->setData(reply);
    return true;
}

bool KVCommandLayer::setHeadID(KVIdentification *record)
{
    KVIdentification *source = record ? record : m_identification.data();
    if (!source)
        return false;
    if (!command(KVCommandCode::WriteHeadIdentification, source->data(), 2, 3000, nullptr))
        return false;
    // The meter names itself so from now on.
    if (m_open)
        expectOnReconnect(source);
    return true;
}

void KVCommandLayer::expectOnReconnect(KVIdentification const *expected)
{
    if (!channel)
        return;
    if (!expected) {
        channel->setReconnectCheck(nullptr);
        return;
    }
    QByteArray const serial = expected->serialNumber();
    QByteArray const model = expected->model();
    // Named as the user knows the meter: by its configuration, as the lists
    // of meters name it.
    bool const configured = m_configuration && !m_configuration->isEmpty();
    QString const known = QStringLiteral("%1 %2").arg(
        QString::fromLatin1(configured ? m_configuration->model() : model),
        QString::fromLatin1(configured ? m_configuration->serialNumber() : serial));
    channel->setReconnectCheck([serial, model, known](QIODevice *device) {
        QByteArray request = word(0);
        Meter::BinaryMessage message(35, request.data(), request.size(), nullptr,
                                     KVIdentification::ImageSize, 3000, 0);
        if (!message.run(device, 1, Meter::IMessage::WholeFrame)) {
            // Nothing at all: the meter hangs, its address still taking
            // connections. Anything else is a meter that does not say who
            // it is.
            return message.bytesHeard() == 0 ? Meter::LinkLoss(Meter::LinkLoss::Silent)
                                             : Meter::LinkLoss::stranger(QString(), known);
        }
        KVIdentification const found(message.readBuffer().left(KVIdentification::ImageSize));
        if (found.serialNumber() == serial && found.model() == model)
            return Meter::LinkLoss();
        return Meter::LinkLoss::stranger(
            QStringLiteral("%1 %2").arg(QString::fromLatin1(found.model()),
                                        QString::fromLatin1(found.serialNumber())),
            known);
    });
}

bool KVCommandLayer::verifyStructures()
{
    QByteArray table;
    if (!command(KVCommandCode::ReadStructureTable, word(0), 256, 5000, &table))
        return false;
    if (table.size() != 256)
        return report(Meter::MeterStatus::Error, -101, tr("Firmware verification failed"));
    bool result = true;
    for (StructureWord const &row : StructureWords) {
        if (wordAt(table, 2 * row.index) == row.expected)
            continue;
        QString const text = row.text             ? tr(row.text)
            : m_configuration->meterType() == 102 ? tr("Speed mismatch")
                                                  : tr("Range mismatch");
        result = report(Meter::MeterStatus::Error, -101, text) && result;
    }
    return result;
}

// Status words: the 2-byte replies of the flash commands

bool KVCommandLayer::statusWordCommand(short code, int readWait, short *status)
{
    QByteArray reply;
    if (!command(code, QByteArray(), 2, readWait, &reply))
        return false;
    *status = wordOf(reply);
    return true;
}

// Setup transfers (its flash commands are with the image transfers)

bool KVCommandLayer::downloadSetup(KVSetup *target)
{
    QByteArray image;
    if (!command(KVCommandCode::ReadSetup, QByteArray(), KVSetup::ImageSize, 5000, &image))
        return false;
    if (target)
        return target->setData(image);
    bool const accepted = m_setup->setData(image);
    m_setupChangeMask = 0;
    if (accepted) {
        std::lock_guard<std::mutex> locker(m_headCorrectionLock);
        m_setupAsExchanged = image;
    }
    return accepted;
}

bool KVCommandLayer::uploadSetup(KVSetup *source, bool readBack, bool force)
{
    Meter::BusyHelper guard(m_owner);
    if (force)
        m_setupChangeMask = 0xFF;
    // The parts to send are taken once: an edit made meanwhile on another
    // thread keeps its mark and goes with the next upload.
    quint8 const mask = m_setupChangeMask.load();
    if (mask == 0)
        return true;
    KVSetup *record = source ? source : m_setup.data();
    // An empty record is the all-zero placeholder, never the meter's setup.
    if (record->isEmpty())
        return false;
    QByteArray const image = record->data();
    bool sent = false;
    if (source || (mask & 1u)) {
        sent = command(KVCommandCode::WriteSetup, image, 0, 10000, nullptr);
    } else if (mask & 6u) {
        // Each part is selected, then written: nothing of another thread
        // comes between.
        ExchangeHold const hold(*this);
        sent = true;
        for (int part = 0; part < 2 && sent; ++part) {
            if (!(mask & (1u << (part + 1))))
                continue;
            sent = command(KVCommandCode::SelectSetupPart, word(qint16(part)), 0, 500, nullptr, 0)
                && command(KVCommandCode::WriteSetupPart,
                           image.mid(SetupPartOffset + SetupPartSize * part, SetupPartSize), 0,
                           10000, nullptr, 0);
        }
    } else {
        return false;
    }
    if (sent && readBack)
        sent = downloadSetup(nullptr);
    if (!sent)
        return false;
    if (!readBack && !source) {
        std::lock_guard<std::mutex> locker(m_headCorrectionLock);
        m_setupAsExchanged = image;
    }
    m_setupChangeMask.fetch_and(quint8(~mask));
    m_setupFlashPending = true;
    return true;
}

// Measuring

int KVCommandLayer::measureReadWait() const
{
    double const exposure = m_configuration->maximumExposureTime(0, Colorimeter::PrimarySensor);
    int const average = m_setup->average();
    double const first = exposure * 1000.0 * (2.0 * average);
    qint32 const truncated = std::isfinite(first) && std::fabs(first) < 2.0e9 ? qint32(first) : 0;
    return truncated + 2000 * average + 7000;
}

bool KVCommandLayer::forceStandardMeasurementSetup(KVSetup *setup)
{
    if (!setup)
        return false;
    bool any = false;
    if (setup->isCustomPixelRangeEnabled()) {
        setup->setCustomPixelRangeEnabled(false);
        any = true;
    }
    if (setup->isIgnoreOverload()) {
        setup->setIgnoreOverloadEnabled(false);
        any = true;
    }
    if (setup->isIgnoreWeakSignal()) {
        setup->setIgnoreWeakSignalEnabled(false);
        any = true;
    }
    return any;
}

bool KVCommandLayer::takeMeasurement(bool force)
{
    if (!uploadSetup(m_setup.data(), true, force))
        return false;
    QByteArray reply;
    if (!command(KVCommandCode::Measure, QByteArray(), 2, measureReadWait(), &reply))
        return false;
    qint16 const code = wordOf(reply);
    logMeasurementStatus(code);
    if (code < 0)
        return false;
    return downloadRecord();
}

bool KVCommandLayer::measure(bool keepOptions)
{
    Meter::BusyHelper guard(m_owner);
    if (m_owner)
        m_owner->startMeasure();
    setLastReading(Meter::IReadingPtr());
    bool const force = keepOptions ? false : forceStandardMeasurementSetup(m_setup.data());
    bool const result = takeMeasurement(force);
    if (m_owner)
        m_owner->completeMeasure();
    return result;
}

bool KVCommandLayer::measure(short start, short end)
{
    Meter::BusyHelper guard(m_owner);
    if (m_owner)
        m_owner->startMeasure();
    setLastReading(Meter::IReadingPtr());
    m_setup->setCustomPixelRangeEnabled(true);
    m_setup->setCustomPixelRangeIndex(start, end);
    bool const result = takeMeasurement(true);
    if (m_owner)
        m_owner->completeMeasure();
    return result;
}

bool KVCommandLayer::measureAsync()
{
    return measureAsynchronously(nullptr);
}

// The pixel range is applied as the synchronous measure(start, end) applies
// it: switched on in the own setup and the whole setup sent before the start.
// The asynchronous measure() sends the setup as it stands, so the range the
// setup had before comes back afterwards (and goes to the meter with the next
// upload); otherwise every later measurement would keep to this range.
bool KVCommandLayer::measureAsync(short start, short end)
{
    bool const enabled = m_setup->isCustomPixelRangeEnabled();
    int const first = m_setup->customPixelRangeStartIndex();
    int const last = m_setup->customPixelRangeEndIndex();
    short const range[2] = { start, end };
    bool const result = measureAsynchronously(range);
    if (!m_setup->isEmpty()) {
        m_setup->setCustomPixelRangeIndex(first, last);
        m_setup->setCustomPixelRangeEnabled(enabled);
    }
    return result;
}

bool KVCommandLayer::measureAsynchronously(short const *range)
{
    Meter::BusyHelper guard(m_owner);
    if (m_owner)
        m_owner->startMeasure();
    setLastReading(Meter::IReadingPtr());
    bool sent = false;
    if (range) {
        m_setup->setCustomPixelRangeEnabled(true);
        m_setup->setCustomPixelRangeIndex(range[0], range[1]);
        sent = uploadSetup(m_setup.data(), true, true);
    } else {
        sent = uploadSetup(nullptr, true, false);
    }
    bool result = sent
        && command(KVCommandCode::StartAsynchronousMeasurement, QByteArray(), 2, 2000, nullptr);
    if (result) {
        if (m_owner)
            m_owner->setCanAbort(true);
        bool aborted = false;
        qint16 code = 0;
        int failedPolls = 0;
        forever
        {
            if (m_owner && !m_owner->canAbort()) {
                if (abortMeasure(nullptr))
                    report(Meter::MeterStatus::Error, -106, QStringLiteral("Measurement aborted."));
                aborted = true;
                break;
            }
            QByteArray status;
            if (!command(KVCommandCode::ReadMeasurementStatus, QByteArray(), KVStatus::ImageSize,
                         3000, &status)) {
                // Each failed poll has been reported. A link that is gone
                // (or a meter that stopped answering) will not bring the
                // status back; polling it on would only spin.
                if (!channel || !channel->isValid() || ++failedPolls >= MaximumFailedPolls) {
                    aborted = true;
                    break;
                }
                continue;
            }
            failedPolls = 0;
            if (dwordAt(status, 8) != 0)
                continue;
            code = qint16(wordAt(status, 24));
            logMeasurementStatus(code);
            break;
        }
        // The record download can still be aborted: the flag drops after it.
        result = !aborted && code == 0 && downloadRecord(true);
        if (m_owner)
            m_owner->setCanAbort(false);
    }
    if (m_owner)
        m_owner->completeMeasure();
    return result;
}

bool KVCommandLayer::downloadRecord(bool abortable)
{
    if (abortRequested(abortable))
        return report(Meter::MeterStatus::Error, -106, QStringLiteral("Measurement aborted."));
    short const type = m_configuration->meterType();
    if ((type == 100 || type == 101) && m_setup->colorimeterMode() == Colorimeter::PhotometricMode)
        return downloadColorMeasurement();
    return downloadSpectralRecord(abortable);
}

bool KVCommandLayer::abortRequested(bool abortable) const
{
    return abortable && m_owner && !m_owner->canAbort();
}

bool KVCommandLayer::getStatus()
{
    QByteArray status;
    return command(KVCommandCode::ReadMeasurementStatus, QByteArray(), KVStatus::ImageSize, 3000,
                   &status);
}

KVCommandLayer::LinkAnswer KVCommandLayer::checkLink()
{
    {
        std::lock_guard<std::mutex> lock(m_exchangeLock);
        if (m_exchanges > 0 || m_checking)
            return LinkAnswer::NotAsked;
        m_checking = true;
        m_checkingThread = std::this_thread::get_id();
    }
    Meter::BinaryMessage message(32, nullptr, 0, nullptr, KVStatus::ImageSize, 3000, 10);
    // A meter let go meanwhile is not asked: no news of a lost link.
    bool const dropped = m_dropped.load();
    if (dropped)
        message.setStatus(-13, Meter::IMessage::tr("Communication aborted"));
    bool const answered = channel && !dropped && message.run(channel, 3);
    {
        std::lock_guard<std::mutex> lock(m_exchangeLock);
        m_checking = false;
    }
    m_checkEnded.notify_all();
    if (answered)
        return LinkAnswer::Answered;
    // The channel is held by another meter that shares it, or the check was
    // cut short (the program ends): not asked now.
    qint64 const code = message.status().code();
    if (channel && channel->isOpen() && (code == -5 || code == -13))
        return LinkAnswer::NotAsked;
    if (message.status().isError())
        report(Meter::MeterStatus::Error, message.status().code(), message.status().toString());
    loseLink();
    return LinkAnswer::Unanswered;
}

bool KVCommandLayer::answersNow()
{
    QByteArray status;
    return command(KVCommandCode::ReadMeasurementStatus, QByteArray(), KVStatus::ImageSize, 3000,
                   &status, 10, 1);
}

bool KVCommandLayer::abortMeasure(short *status)
{
    QByteArray reply;
    if (!command(KVCommandCode::AbortMeasurement, QByteArray(), 2, 1000, &reply))
        return false;
    if (status)
        *status = wordOf(reply);
    return true;
}

bool KVCommandLayer::downloadColorMeasurement()
{
    QByteArray record;
    if (!command(KVCommandCode::ReadColourMeasurement, QByteArray(), KVReading::ColorRecordSize,
                 10000, &record))
        return false;
    setLastReading(Meter::IReadingPtr(new KVReading(record)));
    return true;
}

bool KVCommandLayer::downloadMeasurement()
{
    return downloadSpectralRecord(false);
}

// The record announces its extended blocks (up to 65535 of them) and their
// kind; only the blocks the reading keeps are fetched, and only of the two
// temporal kinds. The first block that cannot be fetched ends the download
// (it has been reported); the reading is kept without it. An abort requested
// meanwhile ends the download after the attempt under way.
bool KVCommandLayer::downloadSpectralRecord(bool abortable)
{
    QByteArray record;
    bool const done = command(KVCommandCode::ReadSpectralMeasurement, QByteArray(),
                              KVReading::RecordSize, 5000, &record);
    setLastReading(Meter::IReadingPtr());
    if (!done)
        return false;
    auto *reading = new KVReading(record);
    Meter::IReadingPtr const pointer(reading);
    int const type = reading->extendedDatatType();
    short const code = type == 1 ? 0x2940 : type == 2 ? 0x2A40 : 0;
    int const size = type == 1 ? KVReading::Temporal4KSize : KVReading::Temporal6KSize;
    int const blocks
        = code ? qMin(reading->extendedDataCount(), KVReading::StoredExtendedBlocks) : 0;
    for (int i = 0; i < blocks; ++i) {
        QByteArray block;
        bool aborted = false;
        if (!downloadTemporal(code, size, short(i), block, abortable, &aborted)) {
            if (aborted) {
                report(Meter::MeterStatus::Error, -106, QStringLiteral("Measurement aborted."));
                return false;
            }
            setLastReading(pointer);
            return false;
        }
        reading->setExtendedData(i, block);
    }
    setLastReading(pointer);
    return true;
}

// One extended block, with the three attempts of every command. When the
// download can be aborted, each attempt is a run of its own and an abort
// requested before the next one ends the download (`aborted` is set); the
// failure of the last attempt is reported as executeMessage does.
bool KVCommandLayer::downloadTemporal(short code, int size, short index, QByteArray &block,
                                      bool abortable, bool *aborted)
{
    if (!abortable) {
        QByteArray reply;
        if (!command(code, word(index), size, 5000, &reply))
            return false;
        block = reply;
        return true;
    }
    QByteArray payload = word(index);
    Meter::BinaryMessage message(code, payload.data(), payload.size(), nullptr, size, 5000, 10);
    Meter::BusyHelper guard(m_owner);
    if (!channel)
        return executeMessage(message, 3);
    for (short attempt = 0; attempt < 3 && !m_dropped.load(); ++attempt) {
        if (abortRequested(abortable)) {
            *aborted = true;
            return false;
        }
        if (message.run(channel, 1)) {
            block = message.readBuffer().left(size);
            return true;
        }
    }
    if (message.status().isError() && m_owner)
        m_owner->setStatus(Meter::MeterStatus::Error, message.status().code(),
                           message.status().toString(), message.status().timeStamp());
    return false;
}

bool KVCommandLayer::download4KTemporal(short index, QByteArray &block)
{
    return downloadTemporal(0x2940, KVReading::Temporal4KSize, index, block, false, nullptr);
}

bool KVCommandLayer::download6KTemporal(short index, QByteArray &block)
{
    return downloadTemporal(0x2A40, KVReading::Temporal6KSize, index, block, false, nullptr);
}

void KVCommandLayer::logMeasurementStatus(long long code)
{
    if (code == 0)
        return;
    for (MeasurementCode const &known : MeasurementCodes) {
        if (known.code != code)
            continue;
        report(known.type, code, known.text ? tr(known.text) : QStringLiteral("Light overload"));
        return;
    }
    if (code < 0)
        report(Meter::MeterStatus::Error, code, tr("An unknown error (%1) has occurred").arg(code));
    else
        report(Meter::MeterStatus::Warning, code,
               tr("An unknown warning (%1) has occurred").arg(code));
}

bool KVCommandLayer::setMeasurementTransferIndex(short index)
{
    return command(KVCommandCode::SelectMeasurementTransferIndex, word(index), 0, 500, nullptr);
}
bool KVCommandLayer::setLastMeasurementHeadIndex()
{
    return command(KVCommandCode::SelectLastMeasurementHeadIndex, word(0), 0, 500, nullptr);
}

bool KVCommandLayer::setApertureToPosition()
{
    return command(KVCommandCode::MoveApertureToPosition, word(m_setup->apertureId()), 2, 10000,
                   nullptr);
}

bool KVCommandLayer::uploadMeasurement()
{
    Meter::BusyHelper guard(m_owner);
    return false;
}

} // namespace Tovani
