#pragma once

#include <QtGlobal>

// Check values of the meter's images and firmware. The functions keep their
// plain names: the firmware tools and the instrument use the same ones.

// CRC-8, polynomial 0x07, most significant bit first, no final XOR.
quint8 Crc8CCITT(quint8 initial, void const *bytes, quint32 count);
// CRC-16, reflected polynomial 0xA001, no final XOR (CRC-16/ARC from 0).
quint16 Crc16(quint16 initial, void const *bytes, quint32 count);
// Crc16 from 0 over `wordCount` 4-byte words.
quint16 Crc16Array(quint32 wordCount, void const *words);
// Three CRC-16/ARC registers in one pass over `wordCount` 4-byte words:
// results[0] over every byte, results[1] over the bytes at even offsets,
// results[2] over the bytes at odd offsets.
void Crc16Array3(quint32 wordCount, void const *words, quint16 *results);
