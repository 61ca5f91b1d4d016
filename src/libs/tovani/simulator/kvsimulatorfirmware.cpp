// The firmware commands and the hardware tunnel of the simulated meter.
#include "kvsimulator.h"

using MeterTest::PeerAction;

namespace {

// Answers the firmware upgrade and tunnel commands from state held in memory. A page travels from
// the page buffer (0x1840) to the upload area (0x1A40), under the number 0x1740 selected, and from
// there to the saved firmware (0x1F40); 0x1B40 loads a stored page into the buffer and 0x1940
// reads the buffer back. The public accessors lock the mutex themselves. firmwareAnswer runs with
// it held and reads the members directly, as std::mutex is not recursive and a second lock would
// deadlock.
constexpr int PageSize = 5120;
// The upload area holds a full package image (124,928 bytes in pages of
// 5000) and no more.
constexpr int AreaPages = 26;

} // namespace

#define KV_LOCKED std::lock_guard<std::mutex> locker(m_lock)

int KVSimulator::firmwarePayloadLength(short code)
{
    switch (quint16(code)) {
    case 0x0E40:
        return 256;
    case 0x1640:
    case 0x1C40:
        return 1024;
    case 0x1840:
        return PageSize;
    case 0x1740:
    case 0x1A40:
    case 0x1B40:
    case 0x1F40:
        return 2;
    case 0x1940:
    case 0x1D40:
        return 0;
    // -1 marks a code that is no firmware command; 0 is a valid length, for the two reads that
    // carry no payload.
    default:
        return -1;
    }
}

QByteArray KVSimulator::firmwareSignatureRecord() const
{
    KV_LOCKED;
    return m_signatures.isEmpty() ? KVImages::firmwareSignatures() : m_signatures;
}

void KVSimulator::setFirmwareSignatureRecord(QByteArray const &record)
{
    KV_LOCKED;
    m_signatures = record;
}

QByteArray KVSimulator::bootDirective() const
{
    KV_LOCKED;
    return m_bootDirective;
}

QByteArray KVSimulator::firmwarePage(int area, int page) const
{
    KV_LOCKED;
    return (area == 2 ? m_savedArea : m_uploadArea).value(page);
}

int KVSimulator::storedPageCount(int area) const
{
    KV_LOCKED;
    return (area == 2 ? m_savedArea : m_uploadArea).size();
}

void KVSimulator::setFirmwareDoneReply(QByteArray const &reply)
{
    KV_LOCKED;
    // Pads with zero bytes and cuts to exactly two: "0" becomes 30 00 in hex, "000" becomes 30 30.
    m_firmwareDone = reply.leftJustified(2, '\0', true);
}

void KVSimulator::setCorruptPageRead(bool corrupt)
{
    KV_LOCKED;
    m_corruptPageRead = corrupt;
}

QByteArray KVSimulator::hardwareSerialNumber() const
{
    KV_LOCKED;
    return m_hardwareSerial;
}

void KVSimulator::setHardwareSerialNumber(QByteArray const &serial)
{
    KV_LOCKED;
    m_hardwareSerial = serial.left(6);
}

void KVSimulator::setTunnelEchoPatch(int offset, QByteArray const &bytes)
{
    KV_LOCKED;
    m_tunnelPatches.append(qMakePair(offset, bytes));
}

QList<QByteArray> KVSimulator::tunnelRequests() const
{
    KV_LOCKED;
    return m_tunnelRequests;
}

// The lock is held.
PeerAction KVSimulator::firmwareAnswer(short code, QByteArray const &payload, bool *handled)
{
    *handled = true;
    switch (quint16(code)) {
    case 0x0E40: {
        if (m_tunnelRequests.size() >= 64)
            m_tunnelRequests.removeFirst();
        m_tunnelRequests.append(payload);
        QByteArray reply(256, '\0');
        quint16 const subCommand = KVImages::u16(payload, 8);
        reply.replace(8, 2, payload.mid(8, 2));
        if (subCommand == 1) {
            reply.replace(12, 56, payload.mid(12, 56));
            // Offsets count from the start of the reply, so 12 is the first byte of the echoed
            // pattern. Patches go on in the order they were added; a later one wins where they
            // overlap.
            for (auto const &patch : m_tunnelPatches)
                reply.replace(patch.first, patch.second.size(), patch.second);
        } else if (subCommand >= 2 && subCommand <= 4) {
            reply.replace(68, 6, m_hardwareSerial.leftJustified(6, '\0', true));
        }
        return PeerAction::reply(reply);
    }
    case 0x1640:
        m_bootDirective = payload;
        return PeerAction::reply(m_firmwareDone);
    case 0x1740:
        m_selectedPage = qint16(KVImages::u16(payload, 0));
        return PeerAction::reply(QByteArray());
    case 0x1840:
        // The page buffer takes only a sealed page record.
        if (KVImages::u16(payload, 0) != PageSize || !KVImages::isSealed(payload))
            return PeerAction::reply(KVImages::word(1));
        m_pageBuffer = payload;
        return PeerAction::reply(m_firmwareDone);
    case 0x1940: {
        QByteArray page = m_pageBuffer.isEmpty() ? QByteArray(PageSize, '\0') : m_pageBuffer;
        if (m_corruptPageRead && !m_pageBuffer.isEmpty()) {
            // Changes the copy only; the buffer keeps its page. Sealing it again makes the
            // checksums match, so only comparing the content reveals the change.
            page[8] = char(page.at(8) ^ 0x5A);
            KVImages::sealFirmwareRecord(page);
        }
        return PeerAction::reply(page);
    }
    case 0x1A40:
        // Pages 0 to 25 are accepted; a selection of 0xFFFF was read as -1 and is refused.
        if (m_pageBuffer.isEmpty() || m_selectedPage < 0 || m_selectedPage >= AreaPages)
            return PeerAction::reply(KVImages::word(1));
        m_uploadArea[m_selectedPage] = m_pageBuffer;
        return PeerAction::reply(m_firmwareDone);
    case 0x1B40: {
        auto const &area = KVImages::u16(payload, 0) == 2 ? m_savedArea : m_uploadArea;
        // Replaces the buffer even when the page is missing: it is then empty and the answer is 1.
        m_pageBuffer = area.value(m_selectedPage);
        return PeerAction::reply(m_pageBuffer.isEmpty() ? KVImages::word(1) : m_firmwareDone);
    }
    case 0x1C40:
        m_signatures = payload;
        return PeerAction::reply(m_firmwareDone);
    case 0x1D40:
        return PeerAction::reply(m_signatures.isEmpty() ? KVImages::firmwareSignatures()
                                                        : m_signatures);
    case 0x1F40:
        // Replaces the whole saved set, so a page saved earlier but absent from the upload area is
        // gone.
        m_savedArea = m_uploadArea;
        return PeerAction::reply(m_firmwareDone);
    default:
        *handled = false;
        return PeerAction::silent();
    }
}
