/*
 * Computes the CRC-8 and CRC-16 sums by table, one look-up per input byte. Two constexpr builders
 * fill the tables at compile time, so no start-up order matters. The CRC-16 functions all advance
 * their registers through the same step, which keeps the one-register and three-register results
 * in agreement.
 */
#include "crc.h"

namespace {

// Plain arrays indexed by a byte: a look-up is one load in every build,
// also where a sanitizer keeps std::array's operator[] a call (the sums run
// over whole 125 kB images).
template<typename T> struct ByteTable
{
    T values[256];
};

constexpr ByteTable<quint8> makeCrc8Table()
{
    ByteTable<quint8> table {};
    for (int i = 0; i < 256; ++i) {
        quint8 crc = quint8(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80) ? quint8((crc << 1) ^ 0x07) : quint8(crc << 1);
        // Entry 1, for example, is shifted left seven times to 0x80, and the eighth shift drops
        // that bit and leaves 0x07.
        table.values[i] = crc;
    }
    return table;
}

constexpr ByteTable<quint16> makeCrc16Table()
{
    ByteTable<quint16> table {};
    for (int i = 0; i < 256; ++i) {
        quint16 crc = quint16(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
        table.values[i] = crc;
    }
    return table;
}

constexpr ByteTable<quint8> crc8Table = makeCrc8Table();
constexpr ByteTable<quint16> crc16Table = makeCrc16Table();

// The reflected form shifts right, so the low byte of the register meets the next input byte.
inline quint16 step16(quint16 crc, quint8 byte)
{
    return quint16((crc >> 8) ^ crc16Table.values[quint8(crc ^ byte)]);
}

} // namespace

// With no final XOR, a result can be passed as `initial` to continue over the next block.
quint8 Crc8CCITT(quint8 initial, void const *bytes, quint32 count)
{
    auto const *p = static_cast<quint8 const *>(bytes);
    quint8 crc = initial;
    for (quint32 i = 0; i < count; ++i)
        crc = crc8Table.values[quint8(crc ^ p[i])];
    return crc;
}

quint16 Crc16(quint16 initial, void const *bytes, quint32 count)
{
    auto const *p = static_cast<quint8 const *>(bytes);
    quint16 crc = initial;
    for (quint32 i = 0; i < count; ++i)
        crc = step16(crc, p[i]);
    return crc;
}

quint16 Crc16Array(quint32 wordCount, void const *words)
{
    return Crc16(0, words, wordCount * 4u);
}

// `results` must have room for three values; zero words give three zeros.
void Crc16Array3(quint32 wordCount, void const *words, quint16 *results)
{
    auto const *p = static_cast<quint8 const *>(words);
    quint16 all = 0;
    quint16 even = 0;
    quint16 odd = 0;
    for (quint32 w = 0; w < wordCount; ++w, p += 4) {
        all = step16(all, p[0]);
        all = step16(all, p[1]);
        all = step16(all, p[2]);
        all = step16(all, p[3]);
        even = step16(even, p[0]);
        even = step16(even, p[2]);
        odd = step16(odd, p[1]);
        odd = step16(odd, p[3]);
    }
    results[0] = all;
    results[1] = even;
    results[2] = odd;
}
