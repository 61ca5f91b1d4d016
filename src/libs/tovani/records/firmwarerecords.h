#pragma once

#include <tovani/images/imagebuffer.h>

namespace Tovani {

// A record of the firmware commands: a fixed-size little-endian image with
// size word, identifier, version, three CRC-16 words over its leading words
// (all bytes, even-offset bytes, odd-offset bytes) and an end marker.
class FirmwareRecord
{
public:
    int size() const { return image.size(); }
    QByteArray bytes() const { return image.bytes(); }
    // Takes the bytes when they have the record's size; else nothing changes.
    bool take(QByteArray const &bytes) { return image.assign(bytes); }
    // Computes the three check words afresh, as before every send.
    void seal();
    bool isSealed() const;
    // Size word, identifier, version and end marker equal those of `other`.
    bool hasHeaderOf(FirmwareRecord const &other) const;

    ImageBuffer image;

protected:
    FirmwareRecord(int size, quint16 identifier, int checkedWords, int crcOffset, int markerOffset);

private:
    int m_checkedWords;
    int m_crcOffset;
    int m_markerOffset;
};

// The boot directive (1024 bytes, identifier 1021): the meter boots the
// uploaded firmware of the given size.
struct sBootDirective : FirmwareRecord
{
    sBootDirective();
    // Boot flag 0x1111, the size in 1024-byte blocks of `coveredLength` and
    // the fixed 128,000 at 28.
    void prepare(quint32 coveredLength);
    quint16 bootFlag() const { return image.u16(16); }
    quint16 blockCount() const { return image.u16(18); }
};

// One page of firmware (5120 bytes, identifier 1018) with up to 5000 bytes.
struct sFirmwarePage : FirmwareRecord
{
    static constexpr int Capacity = 5000;
    sFirmwarePage();
    // Copies `count` bytes of `firmware` from `offset` to the page's data
    // area and sets the valid count; bytes beyond it stay as they were.
    void setPage(QByteArray const &firmware, int offset, int count);
    int validCount() const { return image.u16(5008); }
    QByteArray pageData(int count) const { return image.mid(8, count); }
};

// The firmware signature record (1024 bytes, identifier 1020) with six
// 128-byte signature slots.
struct sFirmwareSignatures : FirmwareRecord
{
    sFirmwareSignatures();
    // Slot 0 after an upload: covered length, the CRC words of the covered
    // bytes and the total number of bytes sent.
    void setSlot0(quint32 coveredLength, quint16 const crc[3], quint32 total);
    quint32 coveredLength() const { return image.u32(8 + 16); }
    quint16 slotCrc(int i) const { return image.u16(8 + 22 + 2 * i); }
    quint32 totalLength() const { return image.u32(8 + 28); }
};

// The part of a package image that its CRC words in the signature cover: the
// stored payload of a package image, else every byte.
QByteArray coveredFirmware(QByteArray const &firmware);

// A 2-byte status reply of the firmware commands passes when it reads as the
// decimal 0 (ASCII digits, up to a NUL) or is two zero bytes. A binary 1
// (01 00) is no success.
bool replyReadsAsZero(QByteArray const &reply);

// The hardware tunnel (0x0E40): its 256-byte request for a sub-command, the
// comparison of the echoed test pattern and the serial number of a reply.
QByteArray tunnelRequest(quint16 subCommand);
bool tunnelEchoMatches(QByteArray const &request, QByteArray const &reply);
QByteArray tunnelSerialNumber(QByteArray const &reply);

} // namespace Tovani
