/*
 * Builds and checks the fixed-size binary records and replies of the firmware commands. A record
 * gets its header and end marker on construction and its content from prepare(), setPage() or
 * setSlot0(). Sealing comes last, because that content lies inside the bytes the check words
 * cover. The free functions work on plain byte arrays and share no state with the records: they
 * cut out the covered firmware, judge status replies and handle the tunnel test.
 */
#include "firmwarerecords.h"

#include <tovani/images/crc.h>

#include <cmath>

namespace Tovani {

namespace {

constexpr int PackageImageSize = 124928;
// The payload area ends at 246 + 124672 = 124918, ten bytes before the end of a full package
// image.
constexpr int PackagePayloadOffset = 246;
constexpr int PackagePayloadArea = 124672;

} // namespace

// The check words are not computed here, so a new record still needs seal(). They must lie beyond
// the checked words: 253 words cover 1012 bytes, and that record's CRC words start at 1014.
FirmwareRecord::FirmwareRecord(int size, quint16 identifier, int checkedWords, int crcOffset,
                               int markerOffset)
    : image(size)
    , m_checkedWords(checkedWords)
    , m_crcOffset(crcOffset)
    , m_markerOffset(markerOffset)
{
    image.setU16(0, quint16(size));
    image.setU16(4, identifier);
    image.setU16(6, 1);
    image.setU16(markerOffset, EndMarker);
}

// The CRC words lie outside the covered bytes, so sealing twice gives the same result. A later
// change to a covered field makes isSealed() fail until the next call.
void FirmwareRecord::seal()
{
    quint16 crc[3];
    Crc16Array3(quint32(m_checkedWords), image.field(0, 4 * m_checkedWords), crc);
    for (int i = 0; i < 3; ++i)
        image.setU16(m_crcOffset + 2 * i, crc[i]);
}

bool FirmwareRecord::isSealed() const
{
    quint16 crc[3];
    Crc16Array3(quint32(m_checkedWords), image.field(0, 4 * m_checkedWords), crc);
    for (int i = 0; i < 3; ++i) {
        if (image.u16(m_crcOffset + 2 * i) != crc[i])
            return false;
    }
    return true;
}

bool FirmwareRecord::hasHeaderOf(FirmwareRecord const &other) const
{
    // Each marker is read at its own record's offset, as this differs by record type (1020 or
    // 5118).
    return image.u16(0) == other.image.u16(0) && image.u16(4) == other.image.u16(4)
        && image.u16(6) == other.image.u16(6)
        && image.u16(m_markerOffset) == other.image.u16(other.m_markerOffset);
}

sBootDirective::sBootDirective()
    : FirmwareRecord(1024, 1021, 253, 1014, 1020)
{ }

void sBootDirective::prepare(quint32 coveredLength)
{
    image.setU16(16, 0x1111);
    // Integer division plus one: 5000 bytes give 4 + 1 = 5 blocks.
    image.setU16(18, quint16(coveredLength / 1024 + 1));
    image.setU32(28, 128000);
}

sFirmwarePage::sFirmwarePage()
    : FirmwareRecord(5120, 1018, 1277, 5112, 5118)
{ }

void sFirmwarePage::setPage(QByteArray const &firmware, int offset, int count)
{
    // The limit protects the count field: data starts at 8, so 5000 bytes end just before 5008.
    count = qBound(0, count, Capacity);
    image.setU16(5008, quint16(count));
    image.write(8, firmware.mid(offset, count), count);
}

sFirmwareSignatures::sFirmwareSignatures()
    : FirmwareRecord(1024, 1020, 253, 1014, 1020)
{
    for (int slot = 0; slot < 6; ++slot) {
        // Slots start at 8, 136 and so on up to 648. Each repeats the record's own scheme of size,
        // identifier, version and end marker.
        int const base = 8 + 128 * slot;
        image.setU16(base, 128);
        image.setU16(base + 4, 1019);
        image.setU16(base + 6, 1);
        image.setU16(base + 126, EndMarker);
    }
}

void sFirmwareSignatures::setSlot0(quint32 coveredLength, quint16 const crc[3], quint32 total)
{
    int const base = 8;
    image.setU16(base + 8, 0);
    image.setU32(base + 12, 5888);
    image.setU32(base + 16, coveredLength);
    image.setU16(base + 20, 0);
    for (int i = 0; i < 3; ++i)
        image.setU16(base + 22 + 2 * i, crc[i]);
    image.setU32(base + 28, total);
}

QByteArray coveredFirmware(QByteArray const &firmware)
{
    // The size test comes first, so the header words and the length at 232 lie within the bytes
    // when they are read.
    bool const packageImage = firmware.size() >= PackagePayloadOffset
        && dwordAt(firmware, 0) == quint32(PackageImageSize) && wordAt(firmware, 4) == 0
        && wordAt(firmware, 6) == 1022 && wordAt(firmware, 8) == 1;
    if (!packageImage)
        return firmware;
    // The stored length comes from the file: it can claim more than the
    // payload area or than the bytes there are.
    quint32 const length = qMin<quint32>(dwordAt(firmware, 232), PackagePayloadArea);
    return firmware.mid(PackagePayloadOffset, int(length));
}

bool replyReadsAsZero(QByteArray const &reply)
{
    if (reply.size() != 2)
        return false;
    // This must precede the cut at the NUL, which would leave two zero bytes as an empty, failing
    // text.
    if (reply.at(0) == '\0' && reply.at(1) == '\0')
        return true;
    QByteArray digits = reply;
    int const end = digits.indexOf('\0');
    if (end >= 0)
        digits.truncate(end);
    // toInt() gives 0 for text it cannot convert, so empty and non-digit replies must be refused
    // before it, or they would pass as success.
    if (digits.isEmpty())
        return false;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return false;
    }
    return digits.toInt() == 0;
}

namespace {

constexpr int FirmwareRecordTunnelSize = 256;

// The interface test's pattern: four u16, four i32, four floats, four u32.
constexpr quint16 PatternWords[4] = { 1, 2, 3, 4 };
constexpr qint32 PatternIntegers[4] = { -1, -2, -3, -4 };
constexpr float PatternFloats[4] = { 10.0f, 20.0f, 30.0f, 40.0f };
constexpr quint32 PatternUnsigned[4] = { 100, 200, 300, 400 };

// Relative comparison to about one part in 100,000; adding 1 keeps it usable near zero. For a
// request of 10, a reply of 10.0001 passes (10 <= 11) and 10.0002 fails (20 > 11). Infinities and
// NaN never match.
bool floatsMatch(float reply, float request)
{
    float const a = 1.0f + reply;
    float const b = 1.0f + request;
    if (!std::isfinite(a) || !std::isfinite(b))
        return false;
    return std::fabs(a - b) * 100000.0f <= qMin(std::fabs(a), std::fabs(b));
}

} // namespace

QByteArray tunnelRequest(quint16 subCommand)
{
    ImageBuffer request(FirmwareRecordTunnelSize);
    request.setU16(8, subCommand);
    // Only sub-command 1 carries the pattern, which fills bytes 12 to 67 without gaps.
    if (subCommand == 1) {
        for (int i = 0; i < 4; ++i) {
            request.setU16(12 + 2 * i, PatternWords[i]);
            request.setI32(20 + 4 * i, PatternIntegers[i]);
            request.setF32(36 + 4 * i, PatternFloats[i]);
            request.setU32(52 + 4 * i, PatternUnsigned[i]);
        }
    }
    return request.bytes();
}

bool tunnelEchoMatches(QByteArray const &request, QByteArray const &reply)
{
    if (request.size() != FirmwareRecordTunnelSize || reply.size() != FirmwareRecordTunnelSize)
        return false;
    ImageBuffer sent(FirmwareRecordTunnelSize), echo(FirmwareRecordTunnelSize);
    sent.assign(request);
    echo.assign(reply);
    // Only the pattern bytes are compared, against the request as sent; the sub-command word is
    // not.
    for (int i = 0; i < 4; ++i) {
        if (echo.u16(12 + 2 * i) != sent.u16(12 + 2 * i)
            || echo.i32(20 + 4 * i) != sent.i32(20 + 4 * i)
            || echo.u32(52 + 4 * i) != sent.u32(52 + 4 * i)
            || !floatsMatch(echo.f32(36 + 4 * i), sent.f32(36 + 4 * i)))
            return false;
    }
    return true;
}

// The six bytes follow directly after the pattern area. A reply of another size gives an empty
// array.
QByteArray tunnelSerialNumber(QByteArray const &reply)
{
    return reply.size() == FirmwareRecordTunnelSize ? reply.mid(68, 6) : QByteArray();
}

} // namespace Tovani
