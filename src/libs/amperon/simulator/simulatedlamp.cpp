/*
 * Plays the device end of the HID backend, so the driver can run without a lamp. write() records
 * each output report, checks its form, acts on the simulated flash, setup values and control
 * flags, and queues an answer that read() later hands out. The setters prepare device state or
 * make it misbehave: silence, short or delayed replies, failing writes. One mutex guards all this
 * state. Public methods take it, while the private helpers expect it to be held already and must
 * not lock it again.
 */
#include "simulatedlamp.h"

#include <QtEndian>

#include <chrono>
#include <cstring>

namespace AMPERON {

namespace {

constexpr quint16 Vendor = 3188;
constexpr uchar LampOn = 0x80;
constexpr uchar AutoUpdate = 0x10;
// Bits 5 and 6 must be clear in the control flags the host sends. In the status report going the
// other way, bit 5 carries DirectScale.
constexpr uchar ReservedBits = 0x60;
constexpr uchar DirectScale = 0x20;

QString hex(QByteArray const &report)
{
    return QString::fromLatin1(report.toHex(' '));
}

} // namespace

SimulatedLamp::SimulatedLamp() = default;

SimulatedLamp::~SimulatedLamp() = default;

void SimulatedLamp::install(QSharedPointer<SimulatedLamp> const &lamp)
{
    QHidApi::setBackend(lamp);
}

void SimulatedLamp::uninstall()
{
    QHidApi::setBackend({});
}

// Gives the number of value bytes a setup type has in reports 5 and 6, or 0 for a type that
// carries none. Type 6 has two, so setting it uses four bytes: report id, type and value.
int SimulatedLamp::width(int type)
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
    case 14:
    case 16:
    case 17:
    case 18:
    case 254:
        return 4;
    default:
        return 0;
    }
}

void SimulatedLamp::setProductIds(QList<quint16> const &products)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_products = products;
}

QList<quint16> SimulatedLamp::openAttempts() const
{
    std::unique_lock<std::mutex> locker(m_mutex);
    return m_openAttempts;
}

void SimulatedLamp::clearOpenAttempts()
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_openAttempts.clear();
}

QByteArray SimulatedLamp::flash() const
{
    std::unique_lock<std::mutex> locker(m_mutex);
    return QByteArray(reinterpret_cast<char const *>(m_flash.data()), int(m_flash.size()));
}

void SimulatedLamp::setFlash(QByteArray const &image)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_flash.fill(0);
    // A shorter image leaves the rest zero, and a longer one is cut at 256 bytes.
    std::memcpy(m_flash.data(), image.constData(), size_t(qMin(image.size(), 256)));
}

void SimulatedLamp::setSerialNumber(quint32 serial)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    qToBigEndian<quint32>(serial, m_flash.data());
}

void SimulatedLamp::setFirmwareVersion(float version)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    quint32 bits;
    // Copies the float's bit pattern rather than converting its value. Flash holds it high byte
    // first, so 1.5 is stored as 3F C0 00 00, whereas numbers in reports travel low byte first.
    std::memcpy(&bits, &version, sizeof bits);
    qToBigEndian<quint32>(bits, m_flash.data() + 84);
}

// The six currents fill bytes 136 to 159 and the six temperatures 160 to 183. Index 2 therefore
// writes at 144 and 168.
void SimulatedLamp::setLevel(int index, float amperes, float kelvin)
{
    if (index < 0 || index > 5)
        return;
    std::unique_lock<std::mutex> locker(m_mutex);
    quint32 bits;
    std::memcpy(&bits, &amperes, sizeof bits);
    qToBigEndian<quint32>(bits, m_flash.data() + 136 + 4 * index);
    std::memcpy(&bits, &kelvin, sizeof bits);
    qToBigEndian<quint32>(bits, m_flash.data() + 160 + 4 * index);
}

void SimulatedLamp::setSetupValue(int type, qint64 value)
{
    if (type < 0 || type > 255)
        return;
    std::unique_lock<std::mutex> locker(m_mutex);
    // The value is kept whole; a report 5 answer sends just the low width(type) bytes of it.
    m_setup[size_t(type)] = value;
}

qint64 SimulatedLamp::setupValue(int type) const
{
    if (type < 0 || type > 255)
        return 0;
    std::unique_lock<std::mutex> locker(m_mutex);
    return m_setup[size_t(type)];
}

void SimulatedLamp::setMonitorWord(quint16 value)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_monitor = value;
}

void SimulatedLamp::setDisplayValue(quint16 value)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_display = value;
}

void SimulatedLamp::setStateBits(uchar bits)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_stateBits = bits;
}

void SimulatedLamp::setDirectScale(bool on)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_directScale = on;
}

void SimulatedLamp::setRampStep(int milliamperes)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    // The step applies per stepCurrent() call, not per unit of time. Zero makes the current jump
    // straight to its target.
    m_rampStep = qMax(0, milliamperes);
}

uchar SimulatedLamp::controlFlags() const
{
    std::unique_lock<std::mutex> locker(m_mutex);
    return m_control;
}

bool SimulatedLamp::isLampOn() const
{
    return controlFlags() & LampOn;
}

bool SimulatedLamp::isAutoUpdate() const
{
    return controlFlags() & AutoUpdate;
}

int SimulatedLamp::targetMilliamperes() const
{
    std::unique_lock<std::mutex> locker(m_mutex);
    // Setup value 6 is the target current, set by both report 1 and report 6. It is stored signed,
    // so it is read back through quint16.
    return int(quint16(m_setup[6]));
}

int SimulatedLamp::lampCurrentMilliamperes() const
{
    std::unique_lock<std::mutex> locker(m_mutex);
    return m_current;
}

QList<QByteArray> SimulatedLamp::outputReports() const
{
    std::unique_lock<std::mutex> locker(m_mutex);
    return m_output;
}

void SimulatedLamp::clearOutputReports()
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_output.clear();
}

QStringList SimulatedLamp::violations() const
{
    std::unique_lock<std::mutex> locker(m_mutex);
    return m_violations;
}

int SimulatedLamp::flashByteWrites() const
{
    std::unique_lock<std::mutex> locker(m_mutex);
    return m_flashWrites;
}

// Goes around reply(), so the report is neither padded nor altered and is delivered even while the
// device is silent. It still waits behind a delayed reply queued earlier.
void SimulatedLamp::queueInputReport(QByteArray const &report)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_input.enqueue({ report, std::chrono::steady_clock::now() });
    m_arrived.notify_all();
}

void SimulatedLamp::setSilent(bool silent)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_silent = silent;
    // Answers already on their way are lost too.
    if (silent)
        m_input.clear();
}

void SimulatedLamp::setShortReplies(int length)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_shortReplies = qMax(0, length);
}

void SimulatedLamp::setReplyId(int id)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    // A negative id leaves replies with their own.
    m_replyId = id;
}

void SimulatedLamp::failWrites(int count)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_failWrites = qMax(0, count);
}

// Counts flash writes since the simulator was made, and a negative count turns this off. With 3,
// the first two writes are acknowledged; the third is stored, but its reply is already withheld,
// and nothing is answered afterwards.
void SimulatedLamp::dropAfterFlashWrites(int count)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_dropAfter = count;
}

void SimulatedLamp::setFeatureReportEmpty(bool empty)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_featureEmpty = empty;
}

void SimulatedLamp::setReplyDelay(int milliseconds)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    m_replyDelay = std::chrono::milliseconds(qMax(0, milliseconds));
}

// Device side --------------------------------------------------------------

uint SimulatedLamp::open(quint16 vendorId, quint16 productId, QString const &)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    if (vendorId == Vendor)
        m_openAttempts.append(productId);
    if (vendorId != Vendor || !m_products.contains(productId) || m_handle != 0)
        return 0;
    m_handle = ++m_lastHandle;
    return m_handle;
}

void SimulatedLamp::setNonBlocking(uint) { }

void SimulatedLamp::close(uint handle)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    if (handle == m_handle && handle != 0) {
        m_handle = 0;
        m_input.clear();
        // Wakes a read() blocked in another thread, which then sees that its handle is gone and
        // returns empty.
        m_arrived.notify_all();
    }
}

bool SimulatedLamp::answering() const
{
    return !m_silent && !(m_dropAfter >= 0 && m_flashWrites >= m_dropAfter);
}

void SimulatedLamp::violation(QString const &text)
{
    m_violations.append(text);
}

// Only records violations; write() still acts on the report. Here used counts the bytes that carry
// meaning, and everything after them must be zero.
void SimulatedLamp::check(QByteArray const &report)
{
    if (report.isEmpty()) {
        violation(QStringLiteral("empty output report"));
        return;
    }
    int const id = uchar(report.at(0));
    if (id == 0) {
        if (report.size() != 1)
            violation(QStringLiteral("report 0 is not one byte: %1").arg(hex(report)));
        return;
    }
    if (id > 6) {
        violation(QStringLiteral("unknown output report %1").arg(hex(report)));
        return;
    }
    if (report.size() != 8) {
        violation(QStringLiteral("report %1 is %2 bytes: %3")
                      .arg(id)
                      .arg(report.size())
                      .arg(hex(report)));
        return;
    }
    int used = 0;
    switch (id) {
    case 1:
        used = 4;
        if (uchar(report.at(1)) & ReservedBits)
            violation(QStringLiteral("control flags 5-6 set: %1").arg(hex(report)));
        break;
    case 2:
    case 4:
        used = 3;
        break;
    case 3: {
        used = 4;
        int const address = uchar(report.at(1)) | (uchar(report.at(2)) << 8);
        if (address > 235)
            violation(QStringLiteral("flash write above 235: %1").arg(hex(report)));
        break;
    }
    case 5:
        used = 2;
        break;
    case 6: {
        int const type = uchar(report.at(1));
        used = 2 + width(type);
        if (type != 1 && type != 2 && type != 6 && type != 7)
            violation(QStringLiteral("setup set of type %1: %2").arg(type).arg(hex(report)));
        break;
    }
    }
    for (int i = used; i < report.size(); ++i) {
        if (report.at(i) != '\0') {
            violation(QStringLiteral("report %1 not zero filled: %2").arg(id).arg(hex(report)));
            break;
        }
    }
}

// The order matters: padding to eight bytes comes first and cutting last, so a short length set by
// the test is what read() returns.
void SimulatedLamp::reply(QByteArray report)
{
    if (!answering())
        return;
    if (report.size() < 8)
        report.append(QByteArray(8 - report.size(), '\0'));
    if (m_replyId >= 0)
        report[0] = char(m_replyId);
    if (m_shortReplies > 0)
        report.truncate(m_shortReplies);
    m_input.enqueue({ report, std::chrono::steady_clock::now() + m_replyDelay });
    m_arrived.notify_all();
}

// Moves the current one step towards the target, or towards 0 with the lamp off, without
// overshooting. With a step of 2500 and a target of 6000 it goes 0, 2500, 5000, 6000.
void SimulatedLamp::stepCurrent()
{
    int const target = (m_control & LampOn) ? int(quint16(m_setup[6])) : 0;
    if (m_rampStep == 0 || qAbs(target - m_current) <= m_rampStep)
        m_current = target;
    else
        m_current += target > m_current ? m_rampStep : -m_rampStep;
}

// Building a report also advances the ramp, so successive status reports show the current moving.
// Words go low byte first: 6000 mA is 0x1770, sent as 70 17.
QByteArray SimulatedLamp::statusReport()
{
    stepCurrent();
    uchar flags = uchar(m_control & ~ReservedBits);
    if (m_directScale)
        flags |= DirectScale;
    int const voltage = m_current * 3; // a 3 ohm filament, near enough
    QByteArray report(8, '\0');
    report[0] = 1;
    report[1] = char(flags);
    report[2] = char(m_monitor & 0xff);
    report[3] = char(m_monitor >> 8);
    report[4] = char(m_current & 0xff);
    report[5] = char((m_current >> 8) & 0xff);
    report[6] = char(voltage & 0xff);
    report[7] = char((voltage >> 8) & 0xff);
    return report;
}

int SimulatedLamp::write(uint handle, QByteArray const &data)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    if (handle == 0 || handle != m_handle)
        return -1;
    // Recorded before the failure test, so outputReports() also shows writes that were made to
    // fail.
    m_output.append(data);
    if (m_failWrites > 0) {
        --m_failWrites;
        return -1;
    }
    check(data);
    if (data.isEmpty())
        return -1;
    int const id = uchar(data.at(0));
    // Bytes missing from a short report read as 0, so it can still be carried out after check()
    // has noted it.
    auto byteAt = [&data](int i) { return i < data.size() ? uchar(data.at(i)) : uchar(0); };
    switch (id) {
    case 1:
        m_control = byteAt(1);
        m_setup[6] = qint16(quint16(byteAt(2) | (byteAt(3) << 8)));
        // statusReport() steps again, so one control report can move the current by two steps.
        stepCurrent();
        reply(statusReport());
        break;
    case 2: {
        int const address = byteAt(1) | (byteAt(2) << 8);
        // getFeatureReport() starts its block at this address, so a report 2 has to come first to
        // choose it.
        m_lastAddress = address & 0xff;
        QByteArray answer(4, '\0');
        answer[0] = 2;
        answer[1] = char(address & 0xff);
        answer[2] = char(address >> 8);
        answer[3] = char(m_flash[size_t(address & 0xff)]);
        reply(answer);
        break;
    }
    case 3: {
        int const address = byteAt(1) | (byteAt(2) << 8);
        // A device that no longer answers neither stores nor counts the write.
        if (!answering())
            break;
        // Addresses above 235 are acknowledged and counted, but leave the flash as it was.
        if (address <= 235)
            m_flash[size_t(address)] = byteAt(3);
        ++m_flashWrites;
        reply(data.left(4));
        break;
    }
    case 4:
        reply(data.left(3));
        break;
    case 5: {
        int const type = byteAt(1);
        QByteArray answer;
        answer.append(char(5));
        answer.append(char(type));
        for (int i = 0; i < width(type); ++i)
            answer.append(char((quint64(m_setup[size_t(type)]) >> (8 * i)) & 0xff));
        reply(answer);
        break;
    }
    case 6: {
        int const type = byteAt(1);
        quint64 value = 0;
        for (int i = 0; i < width(type); ++i)
            value |= quint64(byteAt(2 + i)) << (8 * i);
        // Sign-extends from the type's own width: a one-byte 0xFF is stored as -1. A type of width
        // 0 stores nothing and is still answered.
        if (width(type) == 1)
            m_setup[size_t(type)] = qint8(value);
        else if (width(type) == 2)
            m_setup[size_t(type)] = qint16(value);
        else if (width(type) == 4)
            m_setup[size_t(type)] = qint32(value);
        if (type == 6)
            stepCurrent();
        reply(data.left(2 + width(type)));
        break;
    }
    default:
        break;
    }
    return data.size();
}

QByteArray SimulatedLamp::read(uint handle, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> locker(m_mutex);
    if (handle == 0 || handle != m_handle)
        return QByteArray();
    Clock::time_point const now = Clock::now();
    // A spontaneous report is made only when nothing is queued, so pending replies come first.
    // Successive ones rotate through status, display value and state bits.
    if (m_input.isEmpty() && answering() && (m_control & AutoUpdate)) {
        // The device reports by itself while auto update is on.
        QByteArray report(8, '\0');
        switch (m_autoCycle++ % 3) {
        case 0:
            report = statusReport();
            break;
        case 1:
            report[0] = 8;
            report[1] = char(m_display & 0xff);
            report[2] = char(m_display >> 8);
            break;
        default:
            report[0] = 9;
            report[1] = char(m_stateBits);
            break;
        }
        m_input.enqueue({ report, now });
    }
    Clock::time_point const deadline = now + std::chrono::milliseconds(qMax(0, timeoutMs));
    // A reply still on its way is waited for until it is readable or the
    // read's time is up.
    for (;;) {
        // Waiting releases the mutex, so the handle may have been closed in the meantime and is
        // checked on every pass.
        if (handle != m_handle)
            return QByteArray();
        Clock::time_point const at = Clock::now();
        if (!m_input.isEmpty() && m_input.head().readable <= at)
            return m_input.dequeue().report;
        if (at >= deadline)
            return QByteArray();
        // Sleeps until the first queued report is due or the time is up, whichever is earlier. A
        // new report or a close wakes it sooner, and the loop then looks at everything again.
        Clock::time_point const wake
            = m_input.isEmpty() ? deadline : qMin(deadline, m_input.head().readable);
        m_arrived.wait_until(locker, wake);
    }
}

QByteArray SimulatedLamp::getFeatureReport(uint handle, uint reportId)
{
    std::unique_lock<std::mutex> locker(m_mutex);
    if (handle == 0 || handle != m_handle || reportId != 2 || m_featureEmpty || !answering())
        return QByteArray();
    QByteArray report(1, char(2));
    // The block wraps at the end of the flash: starting from 240 it holds bytes 240 to 255 and
    // then 0 to 47.
    for (int i = 0; i < 64; ++i)
        report.append(char(m_flash[size_t((m_lastAddress + i) & 0xff)]));
    return report;
}

} // namespace AMPERON
