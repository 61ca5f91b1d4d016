/*
 * Drives an OL lamp current source over HID: numbered reports go out, and the answers are decoded
 * into a copy of the device's status, setup values and flash. sendData() is the one path for
 * output reports and reads their answers; between exchanges a polling thread reads what else
 * arrives, and both hand input to handleReadyRead(). Locks are taken in the order m_exchangeMutex,
 * m_pollMutex, m_stateMutex: the first is recursive and serializes exchanges, the second covers a
 * poller read, the third guards the decoded copy. Flash setters change only that copy;
 * writeFlash() sends it.
 */
#include "ollampprivate.h"

#include <amperon/ollamp.h>

#include <core/stringconversion.h>
#include <qhidapi/qhidapi.h>

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace AMPERON {
namespace Internal {

namespace {

// Control flag bits of output report 1 and status bits of input report 1.
constexpr uchar ControlRangeMask = 0x07;
// These flags share byte 1 of m_control with the range in bits 0-2, so each setter masks in its
// own bits and leaves the others as they were.
constexpr uchar ControlAutoRange = 0x08;
constexpr uchar ControlAutoUpdate = 0x10;
constexpr uchar ControlDirectScale = 0x20;
constexpr uchar ControlLampOn = 0x80;

// Positions in m_status, not the device's bit order. Report 1 fills bits 0-2 and 11-14, report 9
// bits 3-10, so neither overwrites what the other said.
enum StatusBit : int {
    StatusAutoUpdate = 0,
    StatusAutoRange = 1,
    StatusLampOn = 2,
    StatusFirstStateBit = 3, // bits 3-10 mirror byte 1 of input report 9
    StatusRangeShift = 11,
    StatusDirectScale = 14
};
constexpr quint32 RangeBits = 0x7u << StatusRangeShift;

// Flash layout.
constexpr int FlashFirmware = 84;
// The blocks lie end to end: four 4-byte mantissas from 88 reach 104, four 2-byte exponents 112,
// four 6-byte names 136, six 4-byte currents 160. A wider entry in one block would run into the
// next.
constexpr int FlashMantissas = 88;
constexpr int FlashExponents = 104;
constexpr int FlashNames = 112;
constexpr int FlashNameWidth = 6;
constexpr int FlashLevelAmperes = 136;
constexpr int FlashLevelKelvin = 160;

// A device that keeps reporting while it should be quiet must not hold
// the flash write forever.
constexpr int MaximumDrainReads = 256;

// Asked for one at a time by readFlash(), so the serial number (0-3), the firmware version (84-87)
// and the last two reach the image even when the device hands out no pages.
constexpr quint8 SingleBytes[] = { 0, 1, 2, 3, 84, 85, 86, 87, 234, 235 };

// Little-endian: bytes C8 19 give 0x19C8, or 6600. The casts to uchar keep a byte above 127 from
// being sign-extended over the other half. The caller checks that offset + 1 lies inside the
// report.
quint16 word(QByteArray const &report, int offset)
{
    return quint16(uchar(report.at(offset)) | (uchar(report.at(offset + 1)) << 8));
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(char(value & 0xff));
    return result;
}

bool isModel(QByteArray const &model, char const *name)
{
    return model == QByteArray(name);
}

bool isOL400(QByteArray const &model)
{
    return isModel(model, "OL-400C") || isModel(model, "OL-400CS");
}

} // namespace

OLLampPrivate::OLLampPrivate(OLLamp *lamp)
    : QThread(lamp)
    , m_lamp(lamp)
{ }

// close() comes first because it still exchanges a report with the device. The polling thread
// outlives a close and is ended here, as Qt does not allow a running QThread to be destroyed.
OLLampPrivate::~OLLampPrivate()
{
    close();
    stopThread();
}

int OLLampPrivate::maximumUserCalibrations() const
{
    return 4;
}

int OLLampPrivate::maximumColorTemperatures() const
{
    return 6;
}

Lamp::ILamp *OLLampPrivate::lamp() const
{
    return m_lamp;
}

bool OLLampPrivate::isOpen() const
{
    return m_open;
}

// A name the lamp does not list is ignored and the old model stays. On an open lamp a new model
// does not reconnect; its product ids count from the next open().
void OLLampPrivate::setModel(QByteArray const &model)
{
    if (!m_lamp->availableModels().contains(model))
        return;
    std::lock_guard<std::mutex> locker(m_stateMutex);
    m_model = model;
}

QByteArray OLLampPrivate::model() const
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return m_model;
}

// Product ids in the order open() tries them, the first that opens being taken. An unlisted model
// gets an empty list, so its open() fails.
QList<quint16> OLLampPrivate::productId(QByteArray const &model)
{
    if (isModel(model, "OL-730E") || isModel(model, "OL-730E-HV"))
        return { 14 };
    if (isModel(model, "OL-400CS"))
        return { 16 };
    if (isModel(model, "OL-400C"))
        return { 7, 18 };
    if (isModel(model, "OL-401C"))
        return { 15 };
    if (isModel(model, "OL-410-150-6") || isModel(model, "OL-410-200-8")
        || isModel(model, "OL-410-1000-8"))
        return { 12 };
    return {};
}

double OLLampPrivate::minimumCurrentTarget(QByteArray const &model)
{
    if (isOL400(model) || isModel(model, "OL-410-150-6") || isModel(model, "OL-410-200-8")
        || isModel(model, "OL-410-1000-8"))
        return 3.0;
    return 0.0;
}

double OLLampPrivate::maximumCurrentTarget(QByteArray const &model)
{
    if (isOL400(model) || isModel(model, "OL-410-150-6"))
        return 6.6;
    if (isModel(model, "OL-401C"))
        return 0.5;
    if (isModel(model, "OL-410-200-8"))
        return 8.0;
    if (isModel(model, "OL-410-1000-8"))
        return 8.4;
    return 0.0;
}

// A label's position is the index lampReading() takes: 0 is the plain value, 1-4 are scaled by
// user calibrations 0-3, whose names come from the flash image.
QStringList OLLampPrivate::unitsLabels(QByteArray const &model) const
{
    if (!isOL400(model))
        return {};
    QStringList labels { QStringLiteral("A") };
    for (int i = 0; i < maximumUserCalibrations(); ++i)
        labels.append(userCalibrationName(i));
    return labels;
}

QStringList OLLampPrivate::lampUnitsLabels(QByteArray const &model)
{
    if (!isOL400(model))
        return {};
    return { QStringLiteral("A & V"), QStringLiteral("A & K"), QStringLiteral("A & hr") };
}

// Eight labels, E-3 to E-10, as many as the three range bits can number.
QStringList OLLampPrivate::ranges(QByteArray const &model)
{
    if (!isOL400(model))
        return {};
    QStringList labels;
    for (int exponent = 3; exponent <= 10; ++exponent)
        labels.append(QStringLiteral("E-%1").arg(exponent));
    return labels;
}

bool OLLampPrivate::isRadiometer(QByteArray const &model)
{
    return isOL400(model) || isModel(model, "OL-401C") || isModel(model, "OL-730E");
}

bool OLLampPrivate::supportsDetectorLibrary(QByteArray const &model)
{
    return isModel(model, "OL-730E");
}

bool OLLampPrivate::supportsLampLibrary(QByteArray const &model)
{
    return isModel(model, "OL-401C") || isModel(model, "OL-410-150-6")
        || isModel(model, "OL-410-200-8") || isModel(model, "OL-410-1000-8");
}

bool OLLampPrivate::supportsColorTemperature(QByteArray const &model)
{
    return isOL400(model) || isModel(model, "OL-410-150-6") || isModel(model, "OL-410-200-8")
        || isModel(model, "OL-410-1000-8");
}

void OLLampPrivate::setTimings(OLTimings const &timings)
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    m_timings = timings;
}

OLTimings OLLampPrivate::timings() const
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return m_timings;
}

// Bytes a setup value takes in reports 5 and 6. For a type of width 0, handleReadyRead() drops the
// answer and sendSetupSet() sends the type alone.
int OLLampPrivate::setupWidth(int type)
{
    switch (type) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 7:
    case 9:
    case 10:
    case 11:
    case 12:
        return 1;
    case 6:
    case 8:
    case 13:
    case 15:
        return 2;
    case 3:
    case 254:
        return 4;
    case 14:
    case 16:
    case 17:
    case 18:
        return 4; // single-precision real
    default:
        return 0;
    }
}

// Opening and closing ------------------------------------------------------

bool OLLampPrivate::open()
{
    std::lock_guard<std::recursive_mutex> exchange(m_exchangeMutex);
    if (m_open)
        return false;
    // Owned here and let go by close(), not a child: a lamp may be opened
    // on a thread of the pool, where this object's children cannot be made.
    if (!m_hid)
        m_hid = new QHidApi;
    QHidApi *hid = m_hid;
    for (quint16 product : productId(model())) {
        uint const handle = hid->open(VendorId, product, QString());
        if (handle != 0) {
            hid->setNonBlocking(handle);
            m_handle = handle;
            m_open = true;
            break;
        }
        m_open = false;
    }
    if (m_open) {
        // Id 0 sends the single byte unpadded, and a timeout of 0 means no answer is waited for.
        sendData(0, QByteArray(1, '\0'), false, 0);
        sendSetupQuery(SetupFirst);
        {
            // sendSetupSet() sends what m_setup holds, so the value is stored first. The lock ends
            // before the call because setupValue() takes the same non-recursive mutex.
            std::lock_guard<std::mutex> locker(m_stateMutex);
            m_setup[SetupFirst] = 10;
        }
        sendSetupSet(SetupFirst);
        for (uchar type = 2; type <= 14; ++type)
            sendSetupQuery(type);
        sendSetupQuery(uchar(SetupLifetime));
        // The result is not looked at: a lamp that hands out no pages still opens, with the bytes
        // the requests themselves brought in.
        readFlash();
        {
            std::lock_guard<std::mutex> locker(m_stateMutex);
            m_setup[SetupMonitorUnits] = 0;
        }
        sendSetupSet(SetupMonitorUnits);
        {
            // The exchanges above called resumePoller(), but a poller from an earlier open slept
            // on through m_closed. Clearing it last keeps the poller from reading before the start
            // sequence is done.
            std::lock_guard<std::mutex> locker(m_pollMutex);
            m_closed = false;
        }
        m_pauseCondition.notify_all();
        // One polling thread for the life of the lamp, asleep while it is
        // closed: a thread started at every open and ended at every close
        // left, under the sanitizers, a record of each ended thread, and a
        // lamp opened and closed all day grew without end.
        if (!isRunning()) {
            m_stop = false;
            m_polling.store(true, std::memory_order_release);
            start(QThread::InheritPriority);
        }
    } else {
        close();
    }
    return m_open;
}

// Answers true when there was an HID object to let go, so a second close answers false. The order
// matters: the last report needs the handle, and the poller must be barred before the handle is
// closed and the object deleted.
bool OLLampPrivate::close()
{
    std::lock_guard<std::recursive_mutex> exchange(m_exchangeMutex);
    bool result = false;
    if (QHidApi *hid = m_hid) {
        if (uint const handle = m_handle) {
            m_control[1] &= uchar(~ControlAutoUpdate);
            sendControl();
            {
                // Taken while no read runs: the poller reads no more until
                // the lamp is opened again.
                std::lock_guard<std::mutex> locker(m_pollMutex);
                m_pause = false;
                m_closed = true;
            }
            hid->close(handle);
        }
        m_hid = nullptr;
        delete hid;
        resetState();
        result = true;
    }
    m_open = false;
    m_handle = 0;
    return result;
}

// m_control belongs to m_exchangeMutex, which close() holds, so it is set before the state lock is
// taken. With m_flashAsExchanged cleared, the next lamp's flash is not compared with this one's.
void OLLampPrivate::resetState()
{
    m_control = { { 1, 0, 0, 0 } };
    std::lock_guard<std::mutex> locker(m_stateMutex);
    m_status = 0;
    m_display = 0;
    m_monitor = 0;
    m_lampCurrent = 0;
    m_lampVoltage = 0;
    m_setup.fill(0);
    m_flash.fill(0);
    m_flashAsExchanged.clear();
}

void OLLampPrivate::stopThread()
{
    {
        std::lock_guard<std::mutex> locker(m_pollMutex);
        m_stop = true;
    }
    m_pauseCondition.notify_all();
    // A plain wait: a local event loop here would let queued slots call
    // back into the lamp while it is half closed.
    wait();
    // The value is dropped; the acquiring read pairs with the release at the end of run(), so what
    // the poller wrote is visible from here on.
    m_polling.load(std::memory_order_acquire);
    m_stop = false;
}

// m_pollMutex is held over both the read and the dispatch, so once pausePoller() has the mutex no
// read is under way and no polled report is half handled.
void OLLampPrivate::run()
{
    while (!m_stop) {
        OLTimings const pace = timings();
        {
            std::unique_lock<std::mutex> locker(m_pollMutex);
            // Held again before it woke (an exchange right after another),
            // it keeps waiting: a read now would take that exchange's reply.
            m_pauseCondition.wait(locker, [this] { return (!m_pause && !m_closed) || m_stop; });
            QHidApi *hid = m_hid;
            if (hid && !m_stop) {
                QByteArray const report = hid->read(m_handle, pace.pollReadMs);
                if (!report.isEmpty())
                    handleReadyRead(report);
            }
        }
        // Slept without the mutex, which gives pausePoller() its chance to get in between two
        // reads.
        if (pace.pollSleepMs > 0)
            msleep(ulong(pace.pollSleepMs));
    }
    m_polling.store(false, std::memory_order_release);
}

// Returns only after a read in progress has ended. The pause is a flag, not a count: one
// resumePoller() undoes it however often it was set, so code that holds the poller over several
// exchanges must send them with pause set to false.
void OLLampPrivate::pausePoller()
{
    std::lock_guard<std::mutex> locker(m_pollMutex);
    m_pause = true;
}

void OLLampPrivate::resumePoller()
{
    {
        std::lock_guard<std::mutex> locker(m_pollMutex);
        m_pause = false;
    }
    m_pauseCondition.notify_all();
}

// Exchanges ----------------------------------------------------------------

bool OLLampPrivate::sendData(uchar id, QByteArray report, bool pause, int timeoutMs)
{
    // Writes the report and waits for an answer with the same id: up to 3 writes, each followed by
    // up to 5 reads. At a timeout of 200 ms a silent device can thus hold the caller for 15 reads,
    // or 3 s. Only the id is matched, not the type or address inside.
    std::lock_guard<std::recursive_mutex> exchange(m_exchangeMutex);
    QHidApi *hid = m_hid;
    uint const handle = m_handle;
    if (!hid || handle == 0)
        return false;
    if (id != 0 && report.size() < 8)
        report.append(QByteArray(8 - report.size(), '\0'));
    // Without the pause the poller could read the answer first, and this call would wait in vain.
    if (pause)
        pausePoller();
    bool success = false;
    for (int attempt = 0; attempt < 3 && !success; ++attempt) {
        int const written = hid->write(handle, report);
        if (written < 0 || written < report.size())
            continue;
        if (timeoutMs == 0) {
            success = true;
            break;
        }
        for (int read = 0; read < 5; ++read) {
            QByteArray const reply = hid->read(handle, timeoutMs);
            if (reply.isEmpty())
                continue;
            // Reports with another id are dispatched too, so input that arrives in between is not
            // lost.
            handleReadyRead(reply);
            if (uchar(reply.at(0)) == id) {
                success = true;
                break;
            }
        }
    }
    if (pause)
        resumePoller();
    int const sleep = timings().exchangeSleepMs;
    if (sleep > 0)
        msleep(ulong(sleep));
    return success;
}

// Report 1 carries flags and target together, so a change of flags repeats the target held in
// m_setup. A target of 6600 mA is 0x19C8 and goes out as C8 19 in bytes 2 and 3.
bool OLLampPrivate::sendControl()
{
    std::lock_guard<std::recursive_mutex> exchange(m_exchangeMutex);
    quint16 const target = quint16(setupValue(SetupTargetCurrent));
    m_control[2] = uchar(target & 0xff);
    m_control[3] = uchar(target >> 8);
    QByteArray const report(reinterpret_cast<char const *>(m_control.data()), 4);
    return sendData(1, report, true, timings().replyTimeoutMs);
}

bool OLLampPrivate::sendSetupQuery(uchar type)
{
    return sendData(5, bytes({ 5, type }), true, timings().replyTimeoutMs);
}

// Sends the value m_setup holds, lowest byte first: 6600 at width 2 becomes C8 19. A complete
// report 6 in answer overwrites m_setup, so the copy then holds what the device said.
bool OLLampPrivate::sendSetupSet(uchar type)
{
    int const width = setupWidth(type);
    QByteArray report = bytes({ 6, type });
    qint64 const value = setupValue(type);
    for (int i = 0; i < width; ++i)
        report.append(char((quint64(value) >> (8 * i)) & 0xff));
    return sendData(6, report, true, timings().replyTimeoutMs);
}

// The target is cut to whole milliamperes, not rounded: 4.0045 A is 4004500 microamperes and
// becomes 4004.
bool OLLampPrivate::setLampTarget(double amperes)
{
    std::lock_guard<std::recursive_mutex> exchange(m_exchangeMutex);
    // Whole microamperes first: 4.004 A times 1000 is 4003.9999... in binary.
    qint64 const milliamperes = qRound64(amperes * 1e6) / 1000;
    {
        std::lock_guard<std::mutex> locker(m_stateMutex);
        m_setup[SetupTargetCurrent] = qint16(quint16(milliamperes & 0xffff));
    }
    return sendSetupSet(SetupTargetCurrent);
}

// Changes the flag in m_control, the state asked for. isLampOn() reads m_status, the state
// reported, and follows only when a report 1 is decoded.
bool OLLampPrivate::setLampOn(bool on)
{
    std::lock_guard<std::recursive_mutex> exchange(m_exchangeMutex);
    m_control[1] = on ? uchar(m_control[1] | ControlLampOn) : uchar(m_control[1] & ~ControlLampOn);
    return sendControl();
}

bool OLLampPrivate::setAutoRange(bool on)
{
    std::lock_guard<std::recursive_mutex> exchange(m_exchangeMutex);
    m_control[1]
        = on ? uchar(m_control[1] | ControlAutoRange) : uchar(m_control[1] & ~ControlAutoRange);
    return sendControl();
}

bool OLLampPrivate::setAutoUpdate(bool on)
{
    std::lock_guard<std::recursive_mutex> exchange(m_exchangeMutex);
    m_control[1]
        = on ? uchar(m_control[1] | ControlAutoUpdate) : uchar(m_control[1] & ~ControlAutoUpdate);
    return sendControl();
}

// Bits above the range field are cut off, so 9 selects range 1.
bool OLLampPrivate::setRangeUnits(uchar range)
{
    std::lock_guard<std::recursive_mutex> exchange(m_exchangeMutex);
    m_control[1] = uchar((m_control[1] & ~ControlRangeMask) | (range & ControlRangeMask));
    return sendControl();
}

bool OLLampPrivate::setMonitorUnits(uchar units)
{
    std::lock_guard<std::recursive_mutex> exchange(m_exchangeMutex);
    {
        std::lock_guard<std::mutex> locker(m_stateMutex);
        m_setup[SetupMonitorUnits] = qint8(units);
    }
    return sendSetupSet(SetupMonitorUnits);
}

bool OLLampPrivate::setLampUnits(uchar units)
{
    std::lock_guard<std::recursive_mutex> exchange(m_exchangeMutex);
    {
        std::lock_guard<std::mutex> locker(m_stateMutex);
        m_setup[SetupLampUnits] = qint8(units);
    }
    return sendSetupSet(SetupLampUnits);
}

// Takes the exchange mutex, so a call from another thread waits for a running exchange, or for the
// whole of a flash write.
uchar OLLampPrivate::controlFlags() const
{
    std::lock_guard<std::recursive_mutex> exchange(m_exchangeMutex);
    return m_control[1];
}

// Reported state -----------------------------------------------------------

bool OLLampPrivate::statusBit(int bit) const
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return (m_status >> bit) & 1u;
}

quint32 OLLampPrivate::statusWord() const
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return m_status;
}

bool OLLampPrivate::isLampOn() const
{
    return statusBit(StatusLampOn);
}

bool OLLampPrivate::isAutoRange() const
{
    return statusBit(StatusAutoRange);
}

bool OLLampPrivate::isAutoUpdate() const
{
    return statusBit(StatusAutoUpdate);
}

int OLLampPrivate::rangeUnits() const
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return int((m_status & RangeBits) >> StatusRangeShift);
}

int OLLampPrivate::monitorUnits() const
{
    return int(setupValue(SetupMonitorUnits));
}

int OLLampPrivate::lampUnits() const
{
    return int(setupValue(SetupLampUnits));
}

// A type outside 0-255 answers 0, as does a value cleared by close(). A single-precision real
// comes back as its bit pattern, not as a number.
qint64 OLLampPrivate::setupValue(int type) const
{
    if (type < 0 || type > 255)
        return 0;
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return m_setup[size_t(type)];
}

quint16 OLLampPrivate::displayValue() const
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return m_display;
}

quint16 OLLampPrivate::monitorWord() const
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return m_monitor;
}

quint16 OLLampPrivate::lampCurrentWord() const
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return m_lampCurrent;
}

quint16 OLLampPrivate::lampVoltageWord() const
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return m_lampVoltage;
}

// A monitor word of 12345 is 12.345 with direct scale and 1.2345 without.
double OLLampPrivate::monitorValue() const
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    bool const direct = (m_status >> StatusDirectScale) & 1u;
    return m_monitor * (direct ? 0.001 : 0.0001);
}

double OLLampPrivate::lampReading(int index) const
{
    quint32 status;
    quint16 monitor;
    {
        // Status and word are copied together so that they belong to the same moment, and the lock
        // is released before userCalibrationFactor() takes it.
        std::lock_guard<std::mutex> locker(m_stateMutex);
        status = m_status;
        monitor = m_monitor;
    }
    if ((status >> StatusDirectScale) & 1u)
        return monitor * 0.001;
    int const exponent = int((status & RangeBits) >> StatusRangeShift);
    double const base = monitor * 0.001 * (0.0001 / std::pow(10.0, exponent));
    if (index < 1 || index > 4)
        return base;
    return base * double(userCalibrationFactor(index - 1));
}

// Input dispatch -----------------------------------------------------------

void OLLampPrivate::handleReadyRead(QByteArray report)
{
    // Runs on the polling thread or on the thread of an exchange, whichever read the report.
    // Lengths are checked before bytes are used; a report too short for its id changes nothing in
    // the copy.
    if (report.isEmpty())
        return;
    uchar const id = uchar(report.at(0));
    // Emitted before decoding, so a directly connected slot still sees the old state.
    emit reportReceived(id);
    bool reading = false;
    bool status = false;
    {
        std::lock_guard<std::mutex> locker(m_stateMutex);
        switch (id) {
        case 1:
            if (m_model != QByteArray("OL-730E"))
                decodeStatus(report, &reading, &status);
            break;
        case 2:
            if (report.size() >= 4) {
                uchar const address = uchar(report.at(1));
                // Address 255 is left out of the image. The answer to a page request lands here
                // too and puts the first byte of that page into the image.
                if (address != 255)
                    m_flash[address] = uchar(report.at(3));
            }
            break;
        case 5:
        case 6:
            if (report.size() >= 2) {
                uchar const type = uchar(report.at(1));
                int const width = setupWidth(type);
                // An answer too short for its type is left alone.
                if (width > 0 && report.size() >= 2 + width) {
                    // Bytes come lowest first, and the casts below extend the sign: FF at width 1
                    // is -1, C8 19 at width 2 is 6600. Reals pass through as their 32 bits.
                    quint32 raw = 0;
                    for (int i = 0; i < width; ++i)
                        raw |= quint32(uchar(report.at(2 + i))) << (8 * i);
                    qint64 value = raw;
                    if (width == 1)
                        value = qint8(raw);
                    else if (width == 2)
                        value = qint16(raw);
                    else
                        value = qint32(raw);
                    m_setup[type] = value;
                    // Only the answer to a query signals a new reading; report 6, the answer to a
                    // set, does not.
                    if (id == 5 && type == SetupMonitorUnits)
                        reading = true;
                }
            }
            break;
        case 8:
            if (report.size() >= 8) {
                quint16 const value = word(report, 1);
                if (value != m_display) {
                    m_display = value;
                    reading = true;
                }
            }
            break;
        case 9:
            if (report.size() >= 8) {
                // Byte 1 replaces bits 3-10 whole: 0x81 sets bits 3 and 10 and clears the six
                // between.
                quint32 const bits = quint32(uchar(report.at(1))) << StatusFirstStateBit;
                m_status = (m_status & ~(0xffu << StatusFirstStateBit)) | bits;
            }
            break;
        default:
            break;
        }
    }
    // Emitted after the lock is gone, as a directly connected slot may call getters that take
    // m_stateMutex again.
    if (reading)
        emit m_lamp->readingChanged();
    if (status)
        emit m_lamp->statusChanged();
}

// The caller holds m_stateMutex. Flags 0x92 (lamp on, auto update, range 2) set bits 2, 0 and 12,
// or 0x1005, beside whatever report 9 left in bits 3-10.
void OLLampPrivate::decodeStatus(QByteArray const &report, bool *reading, bool *status)
{
    if (report.size() < 8)
        return;
    uchar const flags = uchar(report.at(1));
    quint32 next = m_status;
    auto setBit
        = [&next](int bit, bool on) { next = on ? (next | (1u << bit)) : (next & ~(1u << bit)); };
    setBit(StatusAutoUpdate, flags & ControlAutoUpdate);
    setBit(StatusAutoRange, flags & ControlAutoRange);
    setBit(StatusLampOn, flags & ControlLampOn);
    next = (next & ~RangeBits) | (quint32(flags & ControlRangeMask) << StatusRangeShift);
    setBit(StatusDirectScale, flags & ControlDirectScale);
    quint32 const changed = next ^ m_status;
    m_status = next;

    quint16 const monitor = word(report, 2);
    quint16 const current = word(report, 4);
    quint16 const voltage = word(report, 6);
    bool const wordChanged
        = monitor != m_monitor || current != m_lampCurrent || voltage != m_lampVoltage;
    m_monitor = monitor;
    m_lampCurrent = current;
    m_lampVoltage = voltage;

    // Range and scale decide what lampReading() makes of the same word, so a change in them counts
    // as a new reading. Lamp on and auto update alone change only the status.
    quint32 const readingBits = (1u << StatusAutoRange) | RangeBits | (1u << StatusDirectScale);
    *reading = wordChanged || (changed & readingBits);
    *status = changed != 0;
}

// Flash image --------------------------------------------------------------

float OLLampPrivate::readReal(int offset) const
{
    // Reals are stored big-endian: 1.0 is 3F 80 00 00. The callers hold m_stateMutex.
    quint32 const bits = qFromBigEndian<quint32>(m_flash.data() + offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void OLLampPrivate::writeReal(int offset, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToBigEndian<quint32>(bits, m_flash.data() + offset);
}

quint32 OLLampPrivate::serialNumber() const
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return qFromBigEndian<quint32>(m_flash.data());
}

double OLLampPrivate::firmwareVersion() const
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return double(readReal(FlashFirmware));
}

// The mantissa times ten to the exponent: 50 with -2 gives 0.5. An index outside 0-3 gives 1,
// which leaves a product unchanged.
float OLLampPrivate::userCalibrationFactor(int index) const
{
    if (index < 0 || index >= maximumUserCalibrations())
        return 1.0f;
    std::lock_guard<std::mutex> locker(m_stateMutex);
    float const mantissa = readReal(FlashMantissas + 4 * index);
    qint16 const exponent = qFromBigEndian<qint16>(m_flash.data() + FlashExponents + 2 * index);
    return float(double(mantissa) * std::pow(10.0, exponent));
}

// Splits a factor so that userCalibrationFactor() can put it together again. Above 10 it is
// divided down: 250 becomes 2.5 with exponent 2. A magnitude up to 1 is multiplied until it
// reaches 10: 0.5 passes 5 and stops at 50, giving 50 with exponent -2. Zero, values above 1 up to
// 10 and values below -1 keep exponent 0.
bool OLLampPrivate::encodeFactor(float c, float *mantissa, qint16 *exponent)
{
    // A factor that is not a number would be kept as one and turn every
    // reading of that unit into garbage.
    if (!std::isfinite(c))
        return false;
    // The loops only count the exponent; the mantissa is worked out from c in one double division,
    // so the rounding of the float steps does not add up in it.
    int p = 0;
    float const magnitude = std::fabs(c);
    if (c > 10.0f) {
        float d = c;
        do {
            ++p;
            d /= 10.0f;
        } while (d > 10.0f);
    } else if (c > 0.0f && c <= 1.0f) {
        float d = c;
        do {
            --p;
            d *= 10.0f;
        } while (d < 10.0f);
    } else if (c < 0.0f && c >= -1.0f) {
        // Mirrors the positive small factors, so it reads back as itself.
        float d = magnitude;
        do {
            --p;
            d *= 10.0f;
        } while (d < 10.0f);
    }
    *mantissa = float(double(c) / std::pow(10.0, p));
    *exponent = qint16(p);
    return std::isfinite(*mantissa);
}

// Changes the image only; the device gets it with the next writeFlash(). A factor that
// encodeFactor() refuses leaves the old one in place.
void OLLampPrivate::setUserCalibrationFactor(int index, float factor)
{
    if (index < 0 || index >= maximumUserCalibrations())
        return;
    float mantissa;
    qint16 exponent;
    if (!encodeFactor(factor, &mantissa, &exponent))
        return;
    std::lock_guard<std::mutex> locker(m_stateMutex);
    writeReal(FlashMantissas + 4 * index, mantissa);
    qToBigEndian<qint16>(exponent, m_flash.data() + FlashExponents + 2 * index);
}

QString OLLampPrivate::userCalibrationName(int index) const
{
    if (index < 0 || index >= maximumUserCalibrations())
        return QString();
    std::lock_guard<std::mutex> locker(m_stateMutex);
    // The erased flash's U+00FF go before the name is trimmed: around a
    // space they would otherwise leave it with a space at its end.
    QString name = Core::StringConversion::fromChar(
        m_flash.data() + FlashNames + FlashNameWidth * index, FlashNameWidth);
    name.remove(QChar(0x00ff));
    return name.trimmed();
}

void OLLampPrivate::setUserCalibrationName(int index, QString const &name)
{
    if (index < 0 || index >= maximumUserCalibrations())
        return;
    std::lock_guard<std::mutex> locker(m_stateMutex);
    uchar *field = m_flash.data() + FlashNames + FlashNameWidth * index;
    // Cleared first, so a shorter name is not followed by the tail of a longer one.
    std::memset(field, 0, FlashNameWidth);
    Core::StringConversion::toChar(name.trimmed(), field, FlashNameWidth);
}

float OLLampPrivate::colorTemperatureAmperes(int index) const
{
    if (index < 0 || index >= maximumColorTemperatures())
        return 0.0f;
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return readReal(FlashLevelAmperes + 4 * index);
}

float OLLampPrivate::colorTemperatureKelvin(int index) const
{
    if (index < 0 || index >= maximumColorTemperatures())
        return 0.0f;
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return readReal(FlashLevelKelvin + 4 * index);
}

void OLLampPrivate::setColorTemperatureAmperes(int index, float amperes)
{
    if (index < 0 || index >= maximumColorTemperatures())
        return;
    std::lock_guard<std::mutex> locker(m_stateMutex);
    writeReal(FlashLevelAmperes + 4 * index, amperes);
}

void OLLampPrivate::setColorTemperatureKelvin(int index, float kelvin)
{
    if (index < 0 || index >= maximumColorTemperatures())
        return;
    std::lock_guard<std::mutex> locker(m_stateMutex);
    writeReal(FlashLevelKelvin + 4 * index, kelvin);
}

// Auto update is switched off first and not switched back on; a caller that wants it must ask
// again. The single bytes come first, then the pages, whose data replaces them.
bool OLLampPrivate::readFlash()
{
    std::lock_guard<std::recursive_mutex> exchange(m_exchangeMutex);
    m_control[1] &= uchar(~ControlAutoUpdate);
    sendControl();
    int const timeout = timings().replyTimeoutMs;
    for (quint8 address : SingleBytes)
        sendData(2, bytes({ 2, address, 0 }), true, timeout);
    bool result = false;
    for (quint16 page = 0; page < 4; ++page)
        result = readFlashPage(page);
    return result;
}

// Gets 64 bytes in two steps: a report 2 names the start address, low byte first (page 3 is 192,
// sent as C0 00), then feature report 2 hands out the data. The request's own answer passes
// through handleReadyRead(), which writes the page's first byte into the image, so even a fetch
// made only to compare can alter m_flash.
QByteArray OLLampPrivate::fetchFlashPage(quint16 page)
{
    if (page > 3)
        return QByteArray();
    std::lock_guard<std::recursive_mutex> exchange(m_exchangeMutex);
    QHidApi *hid = m_hid;
    if (!hid)
        return QByteArray();
    int const address = page * 64;
    bool const requested
        = sendData(2, bytes({ 2, address & 0xff, address >> 8 }), true, timings().replyTimeoutMs);
    QByteArray const data = hid->featureReport(m_handle, 2);
    int const sleep = timings().pageSleepMs;
    if (!data.isEmpty() && sleep > 0)
        msleep(ulong(sleep));
    if (data.isEmpty() || !requested)
        return QByteArray();
    // A short page is filled up with zeros and a long one cut, so callers get 64 bytes or none.
    QByteArray pageBytes(64, '\0');
    for (int i = 0; i < 64 && i < data.size(); ++i)
        pageBytes[i] = data.at(i);
    return pageBytes;
}

// Stores a page twice: in m_flash, which the setters edit, and in m_flashAsExchanged, the record
// of what the device itself held, against which writeFlash() looks for outside changes.
bool OLLampPrivate::readFlashPage(quint16 page)
{
    QByteArray const data = fetchFlashPage(page);
    if (data.isEmpty())
        return false;
    int const address = page * 64;
    std::lock_guard<std::mutex> locker(m_stateMutex);
    for (int i = 0; i < 64; ++i)
        m_flash[size_t(address + i)] = uchar(data.at(i));
    if (m_flashAsExchanged.size() != FlashSize)
        m_flashAsExchanged = QByteArray(FlashSize, '\0');
    m_flashAsExchanged.replace(address, 64, data);
    return true;
}

// Replaces edits in the image that were not written. Each page is tried even after one failed,
// since the call stands before && read; only four good pages clear m_flashChanged.
bool OLLampPrivate::readFlashAfresh()
{
    std::lock_guard<std::recursive_mutex> exchange(m_exchangeMutex);
    bool read = true;
    for (quint16 page = 0; page < 4; ++page)
        read = readFlashPage(page) && read;
    if (read)
        m_flashChanged = false;
    return read;
}

bool OLLampPrivate::lampChangedFlash()
{
    QByteArray known;
    {
        std::lock_guard<std::mutex> locker(m_stateMutex);
        known = m_flashAsExchanged;
    }
    // Nothing read yet: nothing to compare with.
    if (known.size() != FlashSize)
        return false;
    QByteArray now;
    for (quint16 page = 0; page < 4; ++page) {
        QByteArray const data = fetchFlashPage(page);
        // A page not handed out is no change: the write finds the lamp as
        // it finds it, as before.
        if (data.isEmpty())
            return false;
        now += data;
    }
    // Only the part writeFlash() sends is compared; a write would not undo a change above
    // LastWrittenAddress.
    return now.left(LastWrittenAddress + 1) != known.left(LastWrittenAddress + 1);
}

// Sends the image up to LastWrittenAddress, one byte per exchange, with lamp and auto update
// switched off meanwhile. When the device's flash no longer matches the record, m_flashChanged is
// set and nothing is written.
bool OLLampPrivate::writeFlash()
{
    std::lock_guard<std::recursive_mutex> exchange(m_exchangeMutex);
    QHidApi *hid = m_hid;
    if (!hid || m_handle == 0)
        return false;
    // Another program or a calibration wrote the lamp since this link read
    // it: the image holds what it held before, and writing it would undo
    // that. Nothing is written.
    QByteArray const intended = saveState();
    m_flashChanged = lampChangedFlash();
    // The pages' requests echo the lamp's bytes into the image: it holds
    // what is to be written again.
    {
        std::lock_guard<std::mutex> locker(m_stateMutex);
        std::memcpy(m_flash.data(), intended.constData(), FlashSize);
    }
    if (m_flashChanged)
        return false;
    uchar const before = m_control[1];
    OLTimings const pace = timings();

    m_control[1] &= uchar(~ControlAutoUpdate);
    sendControl();
    m_control[1] &= uchar(~ControlLampOn);
    sendControl();

    // The drain and the start report run with the poller held, so no
    // second reader takes the device's answers.
    pausePoller();
    // Stops at the first read that brings nothing, and after 256 reads in any case. What was
    // waiting is dispatched, not thrown away.
    for (int read = 0; read < MaximumDrainReads; ++read) {
        QByteArray const report = hid->read(m_handle, pace.drainReadMs);
        if (report.isEmpty())
            break;
        handleReadyRead(report);
    }
    if (!sendData(4, bytes({ 4, 0, 0 }), false, pace.replyTimeoutMs)) {
        resumePoller();
        return false;
    }
    // One copy serves the loop and the record below, so a setter called from another thread
    // meanwhile does not mix old and new values in the write.
    QByteArray const image = saveState();
    for (int address = 0; address <= LastWrittenAddress; ++address) {
        QByteArray const report
            = bytes({ 3, address & 0xff, address >> 8, uchar(image.at(address)), 0, 0, 0, 0 });
        if (!sendData(3, report, false, pace.replyTimeoutMs)) {
            resumePoller();
            return false;
        }
    }
    resumePoller();

    {
        std::lock_guard<std::mutex> locker(m_stateMutex);
        // Without this the next writeFlash() would take this write for a change made by another
        // program.
        if (m_flashAsExchanged.size() == FlashSize)
            m_flashAsExchanged.replace(0, LastWrittenAddress + 1,
                                       image.left(LastWrittenAddress + 1));
    }

    // Back to the lamp and reporting state the write found.
    sendControl();
    m_control[1] = uchar((m_control[1] & ~ControlAutoUpdate) | (before & ControlAutoUpdate));
    sendControl();
    m_control[1] = uchar((m_control[1] & ~ControlLampOn) | (before & ControlLampOn));
    sendControl();
    return true;
}

QByteArray OLLampPrivate::saveState() const
{
    std::lock_guard<std::mutex> locker(m_stateMutex);
    return QByteArray(reinterpret_cast<char const *>(m_flash.data()), FlashSize);
}

// Anything but exactly FlashSize bytes is refused before the image is touched. If the device's
// flash had changed, the former image comes back; if the write fails with m_flashChanged false,
// the image keeps data.
bool OLLampPrivate::restoreState(QByteArray const &data)
{
    if (data.size() != FlashSize)
        return false;
    std::lock_guard<std::recursive_mutex> exchange(m_exchangeMutex);
    QByteArray const held = saveState();
    {
        std::lock_guard<std::mutex> locker(m_stateMutex);
        std::memcpy(m_flash.data(), data.constData(), FlashSize);
    }
    if (writeFlash())
        return true;
    // Refused as the lamp changed: the image keeps what was read.
    if (m_flashChanged) {
        std::lock_guard<std::mutex> locker(m_stateMutex);
        std::memcpy(m_flash.data(), held.constData(), FlashSize);
    }
    return false;
}

} // namespace Internal
} // namespace AMPERON
