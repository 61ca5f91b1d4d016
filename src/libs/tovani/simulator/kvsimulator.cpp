/*
 * Plays the meter's side of the wire for a host connected over TCP or a pseudo-terminal. The peer
 * passes its unread bytes to handle(); handleRequest() cuts one frame from them and checks its
 * signature, and answer() picks the reply: silence or a queued misbehaviour first, then the image
 * families, the firmware commands and the command table. Setters and accessors share the meter's
 * state with that path through m_lock, which is not recursive, so code reached from answer() must
 * not take it again. Corrections live in two maps, a working copy that reads and writes use and a
 * flash copy that store and reload exchange with it.
 */
#include "kvsimulator.h"

#include "kvcalibrationimages.h"

#include <QDateTime>
#include <QThread>

using MeterTest::PeerAction;

namespace {

// The image families a meter keeps in working copy and flash: their write,
// read, reload, store and index-select commands (0: none) and image size.
struct ImageFamily
{
    // The read command doubles as the family's key in m_working and m_flash, whichever of the
    // family's commands arrives.
    quint16 write, read, reload, store, select;
    int size;
};

// Two-byte commands all end in 0x40, because that byte goes first on the wire and becomes the low
// byte of the code (see handleRequest).
constexpr ImageFamily ImageFamilies[] = {
    { 21, 22, 23, 24, 0, 3072 }, // chromaticity correction
    { 15, 16, 17, 18, 0, 1024 }, // head correction
    { 48, 49, 50, 51, 0, 6144 }, // reference data
    { 54, 55, 56, 57, 3, 8192 }, // wavelength correction
    { 44, 45, 46, 47, 43, 2048 }, // accessory correction
    { 39, 40, 41, 42, 38, 2048 }, // aperture correction
    { 0x2440, 0x2540, 0x2640, 0x2740, 0x2840, 3072 }, // CIE data blocks
    { 0x2040, 0x2140, 0, 0, 0, 256 }, // control-unit configuration
    { 58, 59, 60, 61, 0, 18636 }, // level correction
    { 4, 5, 6, 7, 0, 2048 }, // bandwidth correction
};

ImageFamily const *familyOf(quint16 code)
{
    for (ImageFamily const &family : ImageFamilies) {
        if (code == family.write || code == family.read || code == family.reload
            || code == family.store || (family.select && code == family.select))
            return &family;
    }
    return nullptr;
}

} // namespace

// The answers to the meter's own commands, each given the simulator with its
// lock held (the image families' and the firmware's commands are answered
// before them); a command not in the table is met with silence.
struct KVSimulator::Commands
{
    using Answer = PeerAction (*)(KVSimulator &meter, short code, QByteArray const &payload);
    struct Row
    {
        // The code is also handed to the answer, since one function may serve several commands and
        // tell them apart by it.
        quint16 code;
        Answer answer;
    };
    static Row const Table[];

    static Answer find(quint16 code);

    static PeerAction nothing(KVSimulator &, short, QByteArray const &)
    {
        return PeerAction::reply(QByteArray());
    }
    static PeerAction twoZeros(KVSimulator &, short, QByteArray const &)
    {
        return PeerAction::reply(QByteArray(2, '\0'));
    }
    // A colour (20) or spectral (12) record, from the script when it gives
    // one, stamped with the time and, when the meter reports it, its setup.
    static PeerAction record(KVSimulator &meter, short code, QByteArray const &)
    {
        // The script runs with the lock held, so it must not call the simulator's public
        // accessors; it gets the setup as an argument instead. Its index advances on every record
        // request, for both commands and also when the script returns nothing.
        QByteArray record;
        if (meter.m_recordScript)
            record = meter.m_recordScript(meter.m_recordIndex++, code, meter.m_setup);
        if (record.isEmpty())
            record = quint16(code) == 12 ? meter.m_spectralRecord : meter.m_colorRecord;
        // Stamps the local copy: the stored record keeps its zero time, so the next request gets a
        // fresh one. A scripted record with a time of its own keeps it.
        KVImages::stampMeasurement(record, quint32(QDateTime::currentSecsSinceEpoch()));
        if (meter.m_reportsSetup)
            KVImages::stampConditions(record, meter.m_setup, meter.m_configuration);
        return PeerAction::reply(record);
    }
    static PeerAction structure(KVSimulator &meter, short, QByteArray const &)
    {
        return PeerAction::reply(meter.m_structure);
    }
    static PeerAction storeConfiguration(KVSimulator &meter, short, QByteArray const &payload)
    {
        // Kept besides m_configuration as the mark that a host has uploaded one; configuration()
        // corrupts the read-back only after that.
        meter.m_pendingConfiguration = payload;
        meter.m_configuration = payload;
        return PeerAction::reply(QByteArray());
    }
    // The configuration, changed in one byte when the read-back is to be
    // corrupt and one was written.
    static PeerAction configuration(KVSimulator &meter, short, QByteArray const &)
    {
        // Works on a copy, so the stored image stays intact and turning the corruption off gives
        // the true bytes again. XOR with a non-zero value changes the byte whatever it held.
        QByteArray image = meter.m_configuration;
        if (meter.m_corruptReadBack && !meter.m_pendingConfiguration.isEmpty()
            && image.size() > 100)
            image[100] = char(image.at(100) ^ 0x5A);
        return PeerAction::reply(image);
    }
    static PeerAction flashStatus(KVSimulator &meter, short, QByteArray const &)
    {
        // The cast keeps the bits of a negative status: -1 travels as 0xFFFF.
        return PeerAction::reply(KVImages::word(quint16(meter.m_flashStatus)));
    }
    // A measurement: its code once the measuring time has passed.
    static PeerAction measure(KVSimulator &meter, short, QByteArray const &)
    {
        return PeerAction::late(KVImages::word(quint16(meter.m_measurementCode)),
                                meter.m_measureDelay);
    }
    static PeerAction startMeasuring(KVSimulator &meter, short, QByteArray const &)
    {
        // Nothing runs in the background: the measurement is this flag and a timer, which
        // measuringLocked() compares with the measuring time at each poll.
        meter.m_asyncRunning = true;
        meter.m_asyncTimer.start();
        return PeerAction::reply(KVImages::word(0));
    }
    static PeerAction stopMeasuring(KVSimulator &meter, short, QByteArray const &)
    {
        // The reply is the same whether or not a measurement was running; a status poll after this
        // reports it as ended, with the measurement code.
        meter.m_asyncRunning = false;
        return PeerAction::reply(KVImages::word(1));
    }
    // Whether a measurement started is still running, and once it is not,
    // its code.
    static PeerAction measuringStatus(KVSimulator &meter, short, QByteArray const &)
    {
        // Clearing the flag makes the end final: a longer delay set afterwards cannot bring the
        // finished measurement back to running.
        bool const running = meter.measuringLocked();
        if (!running)
            meter.m_asyncRunning = false;
        return PeerAction::reply(
            KVImages::status(running ? 1 : 0, running ? 0 : meter.m_measurementCode));
    }
    static PeerAction storeIdentification(KVSimulator &meter, short, QByteArray const &payload)
    {
        meter.m_identification = payload;
        return PeerAction::reply(QByteArray(2, '\0'));
    }
    static PeerAction identification(KVSimulator &meter, short, QByteArray const &)
    {
        return PeerAction::reply(meter.m_identification);
    }
    static PeerAction storeSetup(KVSimulator &meter, short, QByteArray const &payload)
    {
        meter.m_setup = payload;
        // Counts upload commands, not whole setups: one sent in two parts through storeSetupPart()
        // adds 2.
        ++meter.m_setupUploads;
        return PeerAction::reply(QByteArray());
    }
    static PeerAction setup(KVSimulator &meter, short, QByteArray const &)
    {
        return PeerAction::reply(meter.m_setup);
    }
    // The setup sent in two parts of 512 bytes: the part chosen, then its
    // bytes (a part past the two is taken and dropped).
    static PeerAction selectSetupPart(KVSimulator &meter, short, QByteArray const &payload)
    {
        // Stays selected until the next selection, so the part has to be chosen before its bytes
        // are sent.
        meter.m_setupPart = qint16(KVImages::u16(payload, 0));
        return PeerAction::reply(QByteArray());
    }
    static PeerAction storeSetupPart(KVSimulator &meter, short, QByteArray const &payload)
    {
        if (meter.m_setupPart == 0 || meter.m_setupPart == 1) {
            // The parts start after the first 8 bytes: part 0 covers bytes 8 to 519, part 1 bytes
            // 520 to 1031. The payload is as long as the range it replaces, so the bytes around it
            // stay in place.
            meter.m_setup.replace(8 + 512 * meter.m_setupPart, 512, payload);
            ++meter.m_setupUploads;
        }
        return PeerAction::reply(QByteArray());
    }
    // A block of the temporal measurement (0x2940: 8310 bytes, 0x2A40:
    // 12406); silence for an index without a block of that size.
    static PeerAction temporalBlock(KVSimulator &meter, short code, QByteArray const &payload)
    {
        // Read as signed, so 0xFFFF becomes -1 and is refused by the range check.
        int const index = qint16(KVImages::u16(payload, 0));
        int const size = quint16(code) == 0x2940 ? 8310 : 12406;
        if (index < 0 || index >= meter.m_blocks.size() || meter.m_blocks.at(index).size() != size)
            return PeerAction::silent();
        return PeerAction::reply(meter.m_blocks.at(index));
    }
};

// A command added here also needs its length in payloadLength(); without one, handleRequest()
// treats it as unknown and never gets to this table.
KVSimulator::Commands::Row const KVSimulator::Commands::Table[] = {
    { 9, &nothing },
    { 36, &nothing },
    { 12, &record },
    { 20, &record },
    { 14, &structure },
    { 25, &storeConfiguration },
    { 26, &configuration },
    { 27, &flashStatus },
    { 28, &flashStatus },
    { 0x2240, &flashStatus },
    { 0x2340, &flashStatus },
    { 29, &measure },
    { 30, &startMeasuring },
    { 31, &stopMeasuring },
    { 32, &measuringStatus },
    { 33, &storeIdentification },
    { 34, &identification },
    { 35, &identification },
    { 37, &twoZeros },
    { 63, &twoZeros },
    { 52, &storeSetup },
    { 53, &setup },
    { 0x0A40, &selectSetupPart },
    { 0x0B40, &storeSetupPart },
    { 0x2940, &temporalBlock },
    { 0x2A40, &temporalBlock },
};

// Returns null for a code without a row, which answer() turns into silence.
KVSimulator::Commands::Answer KVSimulator::Commands::find(quint16 code)
{
    for (Row const &row : Table) {
        if (row.code == code)
            return row.answer;
    }
    return nullptr;
}

KVSimulator::KVSimulator(KVImages::Meter const &meter, QObject *parent)
    : QObject(parent)
    , m_identification(KVImages::identification(meter))
    , m_structure(KVImages::structureTable())
    , m_configuration(KVImages::configuration(meter))
    , m_setup(KVImages::setup(meter))
    , m_colorRecord(KVImages::colorRecord(meter, 42.f))
    , m_spectralRecord(KVImages::spectralRecord(meter, 0.5f))
{
    // The corrections are seeded before the handler is set, so the first request already finds
    // them.
    seedElementCorrections(meter);
    m_peer.setHandler(
        [this](QByteArray const &pending, PeerAction *action) { return handle(pending, action); });
}

KVSimulator::~KVSimulator()
{
    // The handler captures this object, so it is taken off before the members it uses are
    // destroyed.
    m_peer.setHandler(nullptr);
}

bool KVSimulator::listenTcp(quint16 port)
{
    return m_peer.listenTcp(QHostAddress(QHostAddress::LocalHost), port);
}
quint16 KVSimulator::port() const
{
    return m_peer.port();
}
bool KVSimulator::openPty()
{
    return m_peer.openPty();
}
QString KVSimulator::ptyPath() const
{
    return m_peer.ptyPath();
}

// Holds the lock to the end of the enclosing block. Functions documented as called with the lock
// held must not use it.
#define KV_LOCKED std::lock_guard<std::mutex> locker(m_lock)

// Every accessory and aperture of the configuration has its radiometric
// correction, named after the element, at its list position.
void KVSimulator::seedElementCorrections(KVImages::Meter const &meter)
{
    KV_LOCKED;
    for (int i = 0; i < meter.accessories.size(); ++i) {
        QByteArray const image = KVImages::radiometricCorrection(meter.accessories.at(i).name);
        // Both copies get the image, so a reload before any store brings back the same correction.
        // The keys 45 and 40 are the read commands of the accessory and aperture families, under
        // which imageAnswer() looks them up.
        m_working[qMakePair(short(45), short(i))] = image;
        m_flash[qMakePair(short(45), short(i))] = image;
    }
    for (int i = 0; i < meter.apertures.size(); ++i) {
        QByteArray const image = KVImages::radiometricCorrection(meter.apertures.at(i).name);
        m_working[qMakePair(short(40), short(i))] = image;
        m_flash[qMakePair(short(40), short(i))] = image;
    }
    // A meter reads as a sound one: its seven colour tables are there, each
    // with its function. The wire numbers them from 1.
    for (short table = 1; table <= 7; ++table) {
        QByteArray const image = KVImages::lookupTable(short(table - 1));
        m_working[qMakePair(short(0x2540), table)] = image;
        m_flash[qMakePair(short(0x2540), table)] = image;
    }
}

void KVSimulator::setIdentification(QByteArray const &image)
{
    KV_LOCKED;
    m_identification = image;
}
void KVSimulator::setStructureTable(QByteArray const &table)
{
    KV_LOCKED;
    m_structure = table;
}

void KVSimulator::setStructureWord(int index, quint16 value)
{
    KV_LOCKED;
    // The index counts 2-byte words, so word 3 is bytes 6 and 7; a word not wholly inside the
    // table is ignored.
    if (index >= 0 && 2 * index + 2 <= m_structure.size())
        KVImages::setU16(m_structure, 2 * index, value);
}

void KVSimulator::setConfiguration(QByteArray const &image)
{
    KV_LOCKED;
    // Does not count as an upload: m_pendingConfiguration is left alone, so a corrupt read-back
    // still waits for a host to write one.
    m_configuration = image;
}
QByteArray KVSimulator::configuration() const
{
    KV_LOCKED;
    return m_configuration;
}
void KVSimulator::setSetup(QByteArray const &image)
{
    KV_LOCKED;
    m_setup = image;
}
QByteArray KVSimulator::setup() const
{
    KV_LOCKED;
    return m_setup;
}
void KVSimulator::setColorRecord(QByteArray const &record)
{
    KV_LOCKED;
    m_colorRecord = record;
}
void KVSimulator::setSpectralRecord(QByteArray const &record)
{
    KV_LOCKED;
    m_spectralRecord = record;
}
void KVSimulator::setTemporalBlocks(QList<QByteArray> const &blocks)
{
    KV_LOCKED;
    m_blocks = blocks;
}
void KVSimulator::setRecordScript(RecordScript script)
{
    KV_LOCKED;
    m_recordScript = std::move(script);
    // A new script starts counting at 0, even in the middle of a session.
    m_recordIndex = 0;
}
void KVSimulator::setReportsSetup(bool reports)
{
    KV_LOCKED;
    m_reportsSetup = reports;
}
void KVSimulator::setMeasureDelay(int ms)
{
    KV_LOCKED;
    // Serves both the blocking measurement (29) and the started one (30). A started measurement is
    // compared with it at each poll, so a change also affects one already running.
    m_measureDelay = ms;
}
void KVSimulator::setMeasurementCode(qint16 code)
{
    KV_LOCKED;
    m_measurementCode = code;
}
void KVSimulator::setFlashStatus(qint16 status)
{
    KV_LOCKED;
    m_flashStatus = status;
}
void KVSimulator::setCorruptReadBack(bool corrupt)
{
    KV_LOCKED;
    m_corruptReadBack = corrupt;
}
void KVSimulator::setImage(short readCode, short index, QByteArray const &image)
{
    KV_LOCKED;
    // Families without a select command use index 0. The flash listener is not called, as this is
    // not a store by the host.
    m_working[qMakePair(readCode, index)] = image;
    m_flash[qMakePair(readCode, index)] = image;
}
QByteArray KVSimulator::flashImage(short readCode, short index) const
{
    KV_LOCKED;
    // Empty when nothing was stored there, unlike a read over the wire, which returns zeros of the
    // image's full size.
    return m_flash.value(qMakePair(readCode, index));
}
void KVSimulator::setFlashStored(FlashStored stored)
{
    KV_LOCKED;
    // Called from imageAnswer() with the lock held: the listener must use the image it is given
    // and not call back into the simulator.
    m_flashStored = std::move(stored);
}
QByteArray KVSimulator::workingImage(short readCode, short index) const
{
    KV_LOCKED;
    return m_working.value(qMakePair(readCode, index));
}
void KVSimulator::setCommandStatus(short code, qint16 status)
{
    KV_LOCKED;
    // Replaces the status word of a reload, store or status command. For a reload or store, a
    // value other than its done value also keeps the images from being copied.
    m_commandStatus[code] = status;
}
void KVSimulator::setCorruptImageRead(short readCode, bool corrupt)
{
    KV_LOCKED;
    m_corruptRead[readCode] = corrupt;
}

void KVSimulator::setReplyDelay(int ms)
{
    KV_LOCKED;
    m_replyDelay = qMax(0, ms);
}

void KVSimulator::setSilent(bool silent)
{
    KV_LOCKED;
    m_silent = silent;
    // -2 stands for no command: received codes are a single byte or end in 0x40, so none equals
    // it. Either call of setSilent() therefore cancels a pending setSilentFrom().
    m_silentFrom = -2;
}

void KVSimulator::setSilentFrom(short code)
{
    KV_LOCKED;
    // The named command is itself left unanswered, and the silence then lasts until
    // setSilent(false).
    m_silentFrom = code;
}

void KVSimulator::misbehave(short code, PeerAction const &action, int times, int after)
{
    KV_LOCKED;
    // Repeated calls queue up behind each other. With times 2 and after 3, requests 1 to 3 of this
    // code are answered normally, 4 and 5 get the action, and 6 is normal again.
    for (int i = 0; i < times; ++i)
        m_misbehaviour[code].append(action);
    // An `after` of 0 leaves a count set by an earlier call in force.
    if (after > 0)
        m_servedBeforeMisbehaving[code] = after;
}

QList<short> KVSimulator::commands() const
{
    KV_LOCKED;
    return m_commands;
}
int KVSimulator::count(short code) const
{
    KV_LOCKED;
    return m_commandCounts.value(code);
}
void KVSimulator::clearCommands()
{
    KV_LOCKED;
    m_commands.clear();
    m_commandCounts.clear();
}

void KVSimulator::noteCommand(short code)
{
    // The caller holds the lock. The list keeps the latest CommandWindow codes, while the counts
    // go on, so count() stays right after old entries have dropped out.
    m_commands.append(code);
    ++m_commandCounts[code];
    while (m_commands.size() > CommandWindow)
        m_commands.removeFirst();
}
int KVSimulator::setupUploads() const
{
    KV_LOCKED;
    return m_setupUploads;
}
bool KVSimulator::isMeasuring() const
{
    KV_LOCKED;
    return measuringLocked();
}

// Answers the commands of the image families and of the head-correction
// EEPROM; the lock is held.
PeerAction KVSimulator::imageAnswer(short code, QByteArray const &payload, bool *handled)
{
    *handled = true;
    // These four belong to no family and copy nothing; they report a status, 1 unless set
    // otherwise, or 0 for 0x1440.
    quint16 const ucode = quint16(code);
    if (ucode == 2 || ucode == 0x1240 || ucode == 0x1340 || ucode == 0x1440)
        return PeerAction::reply(
            KVImages::word(quint16(m_commandStatus.value(code, ucode == 0x1440 ? 0 : 1))));
    ImageFamily const *family = familyOf(ucode);
    if (!family) {
        *handled = false;
        // With `handled` false the caller ignores this action and tries the firmware commands
        // next.
        return PeerAction::silent();
    }
    if (family->select && ucode == family->select) {
        // Each family remembers its own index, which then applies to its writes, reads, reloads
        // and stores until the next selection.
        m_selected[short(family->select)] = qint16(KVImages::u16(payload, 0));
        return PeerAction::reply(QByteArray());
    }
    short const index = family->select ? m_selected.value(short(family->select), 0) : 0;
    auto const key = qMakePair(short(family->read), index);
    if (ucode == family->write) {
        // Flash is untouched until a store, so a reload in between undoes the write.
        m_working[key] = payload;
        return PeerAction::reply(QByteArray());
    }
    if (ucode == family->read) {
        // An index never written reads as zeros of the family's size, so the host still gets a
        // reply of the length it expects.
        QByteArray image = m_working.value(key, QByteArray(family->size, '\0'));
        if (m_corruptRead.value(code) && image.size() > 100)
            image[100] = char(image.at(100) ^ 0x5A);
        return PeerAction::reply(image);
    }
    // The level reload and the bandwidth-correction reload and store answer
    // 0 when done; the others 1.
    qint16 const done = (ucode == 60 || ucode == 6 || ucode == 7) ? 0 : 1;
    qint16 const status = m_commandStatus.value(code, done);
    // Any other status is reported without copying: with status 0 set for command 18, a
    // head-correction store answers 0 and flash keeps its old image.
    if (status == done) {
        if (ucode == family->store) {
            // With nothing in the working copy, the store still answers done but leaves flash as
            // it is and does not call the listener.
            if (m_working.contains(key)) {
                m_flash[key] = m_working.value(key);
                if (m_flashStored)
                    m_flashStored(key.first, key.second, m_flash.value(key));
            }
        } else if (m_flash.contains(key)) {
            // Only reload codes get here, the family's other commands having been answered above.
            // Without a flash image the working copy stays.
            m_working[key] = m_flash.value(key);
        }
    }
    return PeerAction::reply(KVImages::word(quint16(status)));
}

bool KVSimulator::measuringLocked() const
{
    // The caller holds the lock. The flag is tested first, so the timer is read only after it was
    // started; with a delay of 0 the measurement is over at once.
    return m_asyncRunning && m_asyncTimer.elapsed() < m_measureDelay;
}

// Gives the number of payload bytes that follow a command, without its code and signature, or -1
// for an unknown command. handleRequest() relies on it to find the end of a frame, as the frames
// carry no length.
int KVSimulator::payloadLength(short code)
{
    int const firmware = firmwarePayloadLength(code);
    if (firmware >= 0)
        return firmware;
    switch (quint16(code)) {
    case 12:
    case 20:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
    case 34:
    case 53:
    case 0x2240:
    case 0x2340:
        return 0;
    case 9:
    case 14:
    case 35:
    case 36:
    case 37:
    case 63:
    case 0x0A40:
    case 0x2940:
    case 0x2A40:
        return 2;
    case 25:
        return 9216;
    case 33:
        return 128;
    case 52:
        return 2048;
    case 0x0B40:
        return 512;
    case 2:
    case 0x1240:
    case 0x1340:
    case 0x1440:
        return quint16(code) == 2 ? 2 : 0;
    default:
        break;
    }
    if (ImageFamily const *family = familyOf(quint16(code))) {
        // A write carries the whole image and a selection a 2-byte index; for wavelength
        // corrections 54 takes 8192 bytes, 3 takes 2 and the read 55 none.
        if (quint16(code) == family->write)
            return family->size;
        return quint16(code) == family->select ? 2 : 0;
    }
    return -1;
}

// Returns how many of the pending bytes were used up; 0 means the request is incomplete and more
// must arrive.
int KVSimulator::handle(QByteArray const &pending, PeerAction *action)
{
    int const taken = handleRequest(pending, action);
    if (taken > 0 && !action->bytes.isEmpty()) {
        // Locked only now, because handleRequest() takes the lock itself. The delay is added to
        // one the action may already have, and a silent action gets none.
        KV_LOCKED;
        action->delayMs += m_replyDelay;
    }
    return taken;
}

int KVSimulator::handleRequest(QByteArray const &pending, PeerAction *action)
{
    if (pending.isEmpty())
        return 0;
    if (pending.at(0) == '{') {
        if (pending.size() < 3)
            return 0;
        KV_LOCKED;
        // This request has 3 bytes and no signature, and is logged as -1. It bypasses answer(), so
        // queued misbehaviour does not apply to it.
        noteCommand(-1);
        *action = m_silent ? PeerAction::silent() : PeerAction::raw("1");
        return 3;
    }
    int header = 1;
    quint16 code = quint8(pending.at(0));
    if (code == 0x40) {
        if (pending.size() < 2)
            return 0;
        // The second byte is the high one: bytes 0x40 0x25 give code 0x2540.
        code = quint16(quint8(pending.at(1)) << 8) | 0x40;
        header = 2;
    }
    int const length = payloadLength(short(code));
    if (length < 0) {
        // An unknown command: take what arrived and stay silent, as a meter does.
        *action = PeerAction::silent();
        // Without a known length the next frame cannot be found, so everything pending is dropped.
        // The command does not appear in commands().
        return pending.size();
    }
    // Code, payload and one signature byte: a configuration upload (25) is 1 + 9216 + 1 = 9218
    // bytes, a CIE block write (0x2440) 2 + 3072 + 1 = 3075.
    int const total = header + length + 1;
    if (pending.size() < total)
        return 0;
    QByteArray const frame = pending.left(total);
    QByteArray const payload = frame.mid(header, length);
    // The signature covers the code and the payload. On a mismatch the whole frame is used up, so
    // the next one starts cleanly, and the command is neither carried out nor counted.
    if (MeterTest::MeterPeer::signature(frame.left(total - 1)) != frame.at(total - 1)) {
        *action = PeerAction::raw(QByteArray(1, char(0x15)));
        return total;
    }
    *action = answer(short(code), payload);
    return total;
}

PeerAction KVSimulator::answer(short code, QByteArray const &payload)
{
    KV_LOCKED;
    // Noted before the silence check, so tests can also count commands that got no answer.
    noteCommand(code);
    if (code == m_silentFrom)
        m_silent = true;
    if (m_silent)
        return PeerAction::silent();
    auto queued = m_misbehaviour.find(code);
    auto served = m_servedBeforeMisbehaving.find(code);
    // While the count lasts, requests fall through to the normal answer; afterwards each takes one
    // queued action. Nothing is used up while the meter is silent, as that returns earlier.
    if (served != m_servedBeforeMisbehaving.end() && *served > 0) {
        --*served;
    } else if (queued != m_misbehaviour.end() && !queued->isEmpty()) {
        // The queued action replaces the command entirely: a write or store met by one changes no
        // state.
        PeerAction const action = queued->takeFirst();
        return action;
    }
    bool handled = false;
    PeerAction const image = imageAnswer(code, payload, &handled);
    if (handled)
        return image;
    PeerAction const firmware = firmwareAnswer(code, payload, &handled);
    if (handled)
        return firmware;
    if (Commands::Answer const answerOf = Commands::find(quint16(code)))
        return answerOf(*this, code, payload);
    return PeerAction::silent();
}
