/*
 * Keeps the host's copy of the meter's identification, configuration and setup, and moves the
 * identification and the setup over the exchange. Edits of the setup record arrive through its
 * changed signal as bits in an atomic mask, and uploadSetup() turns that mask into one write of
 * the whole image or into writes of its parts. downloadSetup(), uploadSetup() and takeSetupImage()
 * also remember the bytes last exchanged, under a lock, so that unsent edits can be told from the
 * meter's own values. The identification is read on first demand and also feeds the check the
 * channel makes when it connects again by itself.
 */
#include "kvsession.h"

#include "internal/commandwords.h"
#include "kvcommandcodes.h"
#include "kvexchange.h"

#include <tovani/images/imagebuffer.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvidentification.h>
#include <tovani/records/kvsetup.h>

#include <colorimeter/icolorimeter.h>
#include <meter/binarymessage.h>
#include <meter/busyhelper.h>

namespace Tovani {

using Internal::commandWord;

namespace {

// One rule of the structure check: the 16-bit word `index` of the table read from the meter must
// equal `expected`, or `text` is reported.
struct StructureWord
{
    // Counted in words, not bytes: index 12 is read at byte 24 of the table.
    int index;
    quint16 expected;
    // The untranslated source text, passed through tr() only when it is reported. Null means that
    // verifyStructures() chooses the text.
    char const *text;
};

// Word 12 is checked separately: its text depends on the meter type.
constexpr StructureWord StructureWords[] = {
    { 0, 256, QT_TRANSLATE_NOOP("Tovani::KVSession", "Firmware verification failed") },
    { 3, 1, QT_TRANSLATE_NOOP("Tovani::KVSession", "Firmware version mismatch") },
    { 4, 9216, QT_TRANSLATE_NOOP("Tovani::KVSession", "Configuration mismatch") },
    { 5, 116, QT_TRANSLATE_NOOP("Tovani::KVSession", "Accessory mismatch") },
    { 6, 512, QT_TRANSLATE_NOOP("Tovani::KVSession", "Measurement setup mismatch") },
    { 7, 512, QT_TRANSLATE_NOOP("Tovani::KVSession", "System configuration mismatch") },
    { 8, 256, QT_TRANSLATE_NOOP("Tovani::KVSession", "Control unit calibration mismatch") },
    { 9, 128, QT_TRANSLATE_NOOP("Tovani::KVSession", "Identification data mismatch") },
    { 10, 72, QT_TRANSLATE_NOOP("Tovani::KVSession", "Calibration source mismatch") },
    { 11, 68, QT_TRANSLATE_NOOP("Tovani::KVSession", "Reference illuminants mismatch") },
    { 12, 52, nullptr },
    { 13, 2048, QT_TRANSLATE_NOOP("Tovani::KVSession", "Setup mismatch") },
    { 14, 80, QT_TRANSLATE_NOOP("Tovani::KVSession", "Status mismatch") },
    { 15, 3072, QT_TRANSLATE_NOOP("Tovani::KVSession", "Colorimetry calibration mismatch") },
    { 16, 2048, QT_TRANSLATE_NOOP("Tovani::KVSession", "Radiometric calibration mismatch") },
    { 17, 8192, QT_TRANSLATE_NOOP("Tovani::KVSession", "Wavelength calibration mismatch") },
    { 18, 256, QT_TRANSLATE_NOOP("Tovani::KVSession", "Hardware command mismatch") },
    { 19, 256, QT_TRANSLATE_NOOP("Tovani::KVSession", "Hardware response mismatch") },
    { 20, 192, QT_TRANSLATE_NOOP("Tovani::KVSession", "Measured data mismatch") },
    { 21, 92, QT_TRANSLATE_NOOP("Tovani::KVSession", "Measured secondary data mismatch") },
    { 22, 88, QT_TRANSLATE_NOOP("Tovani::KVSession", "Photometery measurement header mismatch") },
    { 23, 6144, QT_TRANSLATE_NOOP("Tovani::KVSession", "Reference data mismatch") },
    { 24, 60, QT_TRANSLATE_NOOP("Tovani::KVSession", "Spectral data mismatch") },
    { 25, 88, QT_TRANSLATE_NOOP("Tovani::KVSession", "Spectral data calculated values mismatch") },
    { 26, 132, QT_TRANSLATE_NOOP("Tovani::KVSession", "CIE calculations mismatch") },
    { 27, 3660, QT_TRANSLATE_NOOP("Tovani::KVSession", "Combined spectral data mismatch") },
    { 28, 5120, QT_TRANSLATE_NOOP("Tovani::KVSession", "Measurement mismatch") },
    { 29, 1280, QT_TRANSLATE_NOOP("Tovani::KVSession", "Color measurement mismatch") },
    { 30, 184, QT_TRANSLATE_NOOP("Tovani::KVSession", "Aperture controller mismatch") },
    { 31, 52, QT_TRANSLATE_NOOP("Tovani::KVSession", "Filter mismatch") },
    { 32, 44, QT_TRANSLATE_NOOP("Tovani::KVSession", "Neutral density mismatch") },
    { 33, 4, QT_TRANSLATE_NOOP("Tovani::KVSession", "Software options mismatch") },
    { 34, 1024, QT_TRANSLATE_NOOP("Tovani::KVSession", "System calibration mismatch") },
    { 35, 1604, QT_TRANSLATE_NOOP("Tovani::KVSession", "Correction factors mismatch") },
    { 36, 5120, QT_TRANSLATE_NOOP("Tovani::KVSession", "Firmware page mismatch") },
    { 37, 128, QT_TRANSLATE_NOOP("Tovani::KVSession", "Firmware signature1 mismatch") },
    { 38, 1024, QT_TRANSLATE_NOOP("Tovani::KVSession", "Firmware signatures mismatch") },
    { 39, 1024, QT_TRANSLATE_NOOP("Tovani::KVSession", "Boot directive mismatch") },
};

// With the size below, part 0 is bytes 8 to 519 of the setup image and part 1 bytes 520 to 1031.
// Bytes outside these two ranges travel only with the whole image.
constexpr int SetupPartOffset = 8;
constexpr int SetupPartSize = 512;

} // namespace

// Both records exist from the start, though empty, so config() and setup() can be used before
// opening; the identification stays null until it is read. The connection names no receiver object
// and so lasts as long as the setup record, which this session owns.
KVSession::KVSession(KVExchange &exchange)
    : m_exchange(exchange)
    , m_configuration(new KVConfiguration)
    , m_setup(new KVSetup)
{
    // At once, on the thread that edits the record.
    QObject::connect(m_setup.data(), &Meter::IMeterSetup::changed,
                     [this](int part) { setupChanged(part); });
}

// Defined here because the scoped pointers need the complete record types to delete them, and the
// header only declares those types.
KVSession::~KVSession() = default;

bool KVSession::isOpen() const
{
    return m_exchange.isOpen();
}

// The major number must be equal, not just high enough: a requirement of 1.8 accepts 1.9 but
// refuses 2.0. Without an identification the version counts as 0.0.
bool KVSession::checkVersion(int major, int minor)
{
    KVIdentification *identification = idData();
    int const recordMajor = identification ? identification->majorVersion() : 0;
    int const recordMinor = identification ? identification->minorVersion() : 0;
    return recordMajor >= 0 && recordMinor >= 0 && recordMajor == major && recordMinor >= minor;
}

KVConfiguration *KVSession::config() const
{
    return m_configuration.data();
}
KVSetup *KVSession::setup() const
{
    return m_setup.data();
}

// A record already held is returned without asking the meter. The session keeps ownership, and
// cleanUp() deletes the record, so callers must not hold the pointer beyond a close.
KVIdentification *KVSession::idData()
{
    if (!m_identification && isOpen()) {
        // Marks the meter busy only for the time of the read.
        Meter::BusyHelper guard(m_exchange.meter());
        if (!getHeadIDBuffer())
            return nullptr;
    }
    return m_identification.data();
}

int KVSession::modelNumber() const
{
    return isOpen() ? m_configuration->modelNumber() : 0;
}
// While the meter is open its configuration decides; otherwise the name given to setModel() is
// returned, which may be empty.
QByteArray KVSession::model() const
{
    return isOpen() ? m_configuration->model() : m_model;
}
QByteArray KVSession::serialNumber() const
{
    return isOpen() ? m_configuration->serialNumber() : QByteArray();
}

// A name the meter object does not list is ignored silently, and the earlier one stays.
void KVSession::setModel(QByteArray const &model)
{
    Colorimeter::IColorimeter *meter = m_exchange.meter();
    if (meter && meter->availableModels().contains(model))
        m_model = model;
}

// Parts 0, 1 and 2 set the bits 1, 2 and 4; other numbers are ignored. The bit is added atomically
// because edits and uploads can run on different threads.
void KVSession::setupChanged(int part)
{
    if (part >= 0 && part <= 2)
        m_setupChangeMask.fetch_or(quint8(1u << part));
}

bool KVSession::verifyConnect()
{
    if (isOpen())
        return true;
    return m_exchange.report(Meter::MeterStatus::Error, -102,
                             tr("A connection is not established"));
}

void KVSession::cleanUp()
{
    // The mask is cleared after the setup record is emptied, so that a change signalled by the
    // emptying leaves no mark behind.
    m_setup->setData(QByteArray());
    m_identification.reset();
    m_configuration->setData(QByteArray());
    m_setupChangeMask = 0;
    m_setupFlashPending = false;
}

// Identification and structure check

bool KVSession::getHeadIDBuffer()
{
    // The record changes only after a complete reply; a failed read leaves the former one in
    // place.
    QByteArray reply;
    if (!m_exchange.command(KVCommandCode::ReadHeadIdentificationWithArgument, commandWord(0),
                            KVIdentification::ImageSize, 3000, &reply))
        return false;
    // An existing record is refilled rather than replaced, so pointers handed out by idData() stay
    // valid.
    if (m_identification)
        m_identification->setData(reply);
    else
        m_identification.reset(new KVIdentification(reply));
    return true;
}

// Reads into the caller's record and leaves the session's own identification alone. With null the
// command is still sent, and only its success is answered.
bool KVSession::getHeadID(KVIdentification *record)
{
    QByteArray reply;
    if (!m_exchange.command(KVCommandCode::ReadHeadIdentification, QByteArray(),
                            KVIdentification::ImageSize, 3000, &reply))
        return false;
    if (record)
        record->setData(reply);
    return true;
}

// Null writes the record the session holds, and fails without sending anything if there is none.
bool KVSession::setHeadID(KVIdentification *record)
{
    KVIdentification *source = record ? record : m_identification.data();
    if (!source)
        return false;
    if (!m_exchange.command(KVCommandCode::WriteHeadIdentification, source->data(), 2, 3000,
                            nullptr))
        return false;
    // The meter names itself so from now on.
    if (isOpen())
        expectOnReconnect(source);
    return true;
}

// Gives the channel a check that asks a newly connected device who it is. Serial number and model
// are compared with those in `expected`; the name taken from the configuration serves only the
// message to the user.
void KVSession::expectOnReconnect(KVIdentification const *expected)
{
    Meter::IChannel::ChannelPtr const channel = m_exchange.channel();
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
    // The check may run long after this call, so it captures copies and refers neither to
    // `expected` nor to this session.
    channel->setReconnectCheck([serial, model, known](QIODevice *device) {
        QByteArray request = commandWord(0);
        Meter::BinaryMessage message(KVCommandCode::ReadHeadIdentificationWithArgument,
                                     request.data(), request.size(), nullptr,
                                     KVIdentification::ImageSize, 3000, 0);
        if (!message.run(device, 1, Meter::IMessage::WholeFrame)) {
            // Nothing at all: the meter hangs, its address still taking
            // connections. Anything else is a meter that does not say who
            // it is.
            return message.bytesHeard() == 0 ? Meter::LinkLoss(Meter::LinkLoss::Silent)
                                             : Meter::LinkLoss::stranger(QString(), known);
        }
        KVIdentification const found(message.readBuffer().left(KVIdentification::ImageSize));
        // Both serial number and model must match; another meter of the same model is a stranger
        // too.
        if (found.serialNumber() == serial && found.model() == model)
            return Meter::LinkLoss();
        return Meter::LinkLoss::stranger(
            QStringLiteral("%1 %2").arg(QString::fromLatin1(found.model()),
                                        QString::fromLatin1(found.serialNumber())),
            known);
    });
}

// Checks the whole table instead of stopping at the first mismatch, so that one opening reports
// them all.
bool KVSession::verifyStructures()
{
    QByteArray table;
    if (!m_exchange.command(KVCommandCode::ReadStructureTable, commandWord(0), 256, 5000, &table))
        return false;
    // Guards the reads below: the last row, index 39, needs bytes 78 and 79.
    if (table.size() != 256)
        return m_exchange.report(Meter::MeterStatus::Error, -101,
                                 tr("Firmware verification failed"));
    bool result = true;
    for (StructureWord const &row : StructureWords) {
        if (wordAt(table, 2 * row.index) == row.expected)
            continue;
        // Only row 12 has no text of its own; the configuration's meter type selects one, so the
        // configuration record is consulted even here.
        QString const text = row.text             ? tr(row.text)
            : m_configuration->meterType() == 102 ? tr("Speed mismatch")
                                                  : tr("Range mismatch");
        // report() stands before the && so that it also runs once the result is already false.
        result = m_exchange.report(Meter::MeterStatus::Error, -101, text) && result;
    }
    return result;
}

// Setup transfers

bool KVSession::downloadSetup(KVSetup *target)
{
    // Replaces the session's setup, unsent edits included, or fills only `target` when one is
    // given. takeSetupImage() is the variant that keeps the edits.
    QByteArray image;
    if (!m_exchange.command(KVCommandCode::ReadSetup, QByteArray(), KVSetup::ImageSize, 5000,
                            &image))
        return false;
    // A separate target touches neither the change mask nor the image remembered as exchanged.
    if (target)
        return target->setData(image);
    bool const accepted = m_setup->setData(image);
    m_setupChangeMask = 0;
    // A refused image must not become the basis by which takeSetupImage() recognises edits.
    if (accepted) {
        std::lock_guard<std::mutex> locker(m_exchangedLock);
        m_setupAsExchanged = image;
    }
    return accepted;
}

// Sends the marked parts of the setup. Bit 0 stands for the whole image and bits 1 and 2 for parts
// 0 and 1; with no bit set there is nothing to do, and the answer is true.
bool KVSession::uploadSetup(KVSetup *source, bool readBack, bool force)
{
    Meter::BusyHelper guard(m_exchange.meter());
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
    // The whole image takes precedence: it already contains both parts, so their bits need no
    // writes of their own.
    if (source || (mask & 1u)) {
        sent = m_exchange.command(KVCommandCode::WriteSetup, image, 0, 10000, nullptr);
    } else if (mask & 6u) {
        // Each part is selected, then written: nothing of another thread
        // comes between.
        KVExchange::Hold const hold(m_exchange);
        sent = true;
        for (int part = 0; part < 2 && sent; ++part) {
            // With a mask of 4, part 0 is skipped because bit 1 is clear, and part 1 is sent as
            // the 512 bytes from offset 520.
            if (!(mask & (1u << (part + 1))))
                continue;
            // The && keeps a failed selection from being followed by a write, which would
            // otherwise go to whichever part was selected before.
            sent = m_exchange.command(KVCommandCode::SelectSetupPart, commandWord(qint16(part)), 0,
                                      500, nullptr, 0)
                && m_exchange.command(
                    KVCommandCode::WriteSetupPart,
                    image.mid(SetupPartOffset + SetupPartSize * part, SetupPartSize), 0, 10000,
                    nullptr, 0);
        }
    } else {
        return false;
    }
    if (sent && readBack)
        sent = downloadSetup(nullptr);
    if (!sent)
        return false;
    // After a read-back downloadSetup() has already remembered the image that came from the meter.
    if (!readBack && !source) {
        std::lock_guard<std::mutex> locker(m_exchangedLock);
        m_setupAsExchanged = image;
    }
    m_setupChangeMask.fetch_and(quint8(~mask));
    // The write is not yet a store in flash; the flag tells the closing code that one is due, and
    // cleanUp() resets it.
    m_setupFlashPending = true;
    return true;
}

QByteArray KVSession::setupAsExchanged() const
{
    std::lock_guard<std::mutex> locker(m_exchangedLock);
    return m_setupAsExchanged;
}

// Merges byte by byte. If a byte was last exchanged as 1, is now edited to 3 and arrives as 2, the
// 3 is kept; a byte not edited takes the arriving value.
void KVSession::takeSetupImage(QByteArray const &image)
{
    QByteArray merged = image;
    QByteArray const held = m_setup->data();
    QByteArray const exchanged = setupAsExchanged();
    bool pending = false;
    // Without a full record and a full exchanged image there is nothing to compare, and `image` is
    // taken whole. The test also keeps the indexing within all three arrays.
    if (held.size() == image.size() && exchanged.size() == image.size()) {
        for (int i = 0; i < image.size(); ++i) {
            if (held.at(i) != exchanged.at(i)) {
                merged[i] = held.at(i);
                pending = true;
            }
        }
    }
    m_setup->setData(merged);
    // Kept edits still have to be sent, so their marks stay.
    if (!pending)
        m_setupChangeMask = 0;
    // The meter's image is remembered, not the merged one: kept edits must go on differing from it
    // to be recognised next time. The lock is taken only here because setupAsExchanged() takes the
    // same non-recursive mutex.
    std::lock_guard<std::mutex> locker(m_exchangedLock);
    m_setupAsExchanged = image;
}

} // namespace Tovani
