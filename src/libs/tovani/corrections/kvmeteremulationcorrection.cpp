/*
 * Reads and writes a meter emulation block in memory that belongs to someone else. Attaching with
 * setData() stores the pointer and puts the header words in order; from then on getters decode
 * little-endian bytes on each call and setters write straight into the block, with no decoded
 * values cached. While no block is attached, numbers read as zero, the matrix is a default one and
 * the field setters have no effect.
 */
#include "kvmeteremulationcorrection.h"

#include <tovani/images/imagebuffer.h>
#include <tovani/images/spectraneadapter.h>

#include <spectrane/corrections/rmatrix.h>

#include <QtEndian>

#include <cstring>

namespace Tovani {

namespace {

int const idOffset = 8;
int const meterEmulationCorrectionVersionOffset = 10;
int const calibratedOffset = 11;
int const matrixOffset = 12;
// The nine matrix floats run from 12 to 12 + 36 = 48, so the overall value follows directly.
int const meterEmulationCorrectionOverallOffset = 48;

quint16 meterEmulationCorrectionWord(char const *block, int offset)
{
    return qFromLittleEndian<quint16>(block + offset);
}

// Leaves a word that is already right unwritten, so attaching a block with a correct header does
// not modify it.
void setWordIfDifferent(char *block, int offset, quint16 value)
{
    if (meterEmulationCorrectionWord(block, offset) != value)
        qToLittleEndian(value, block + offset);
}

// Goes through an integer and memcpy because the value may sit at an unaligned address and in
// foreign byte order; 1.0 has the bits 0x3F800000, stored as 00 00 80 3F.
float single(char const *block, int offset)
{
    quint32 const bits = qFromLittleEndian<quint32>(block + offset);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void setSingle(char *block, int offset, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, block + offset);
}

} // namespace

KVMeterEmulationCorrection::KVMeterEmulationCorrection() = default;

KVMeterEmulationCorrection::KVMeterEmulationCorrection(char const *block)
{
    KVMeterEmulationCorrection::setData(block);
}

// Copies the pointer, not the block: both views then edit the same bytes. The header words were
// already put in order when the source was attached.
KVMeterEmulationCorrection::KVMeterEmulationCorrection(KVMeterEmulationCorrection const &other)
    : Colorimeter::IMeterEmulationCorrectionEditor()
    , m_block(other.m_block)
    , m_empty(other.m_empty)
{ }

KVMeterEmulationCorrection &
KVMeterEmulationCorrection::operator=(KVMeterEmulationCorrection const &other)
{
    m_block = other.m_block;
    m_empty = other.m_empty;
    return *this;
}

KVMeterEmulationCorrection::~KVMeterEmulationCorrection() = default;

bool KVMeterEmulationCorrection::isEmpty() const
{
    return m_empty;
}

char const *KVMeterEmulationCorrection::data() const
{
    return m_block;
}

unsigned short KVMeterEmulationCorrection::ID() const
{
    return m_block ? meterEmulationCorrectionWord(m_block, idOffset) : 0;
}

unsigned short KVMeterEmulationCorrection::version() const
{
    // The cast keeps a byte above 127 positive where char is signed: 0xFF reads as 255.
    return m_block ? quint8(m_block[meterEmulationCorrectionVersionOffset]) : 0;
}

bool KVMeterEmulationCorrection::isCalibrated() const
{
    return m_block && m_block[calibratedOffset] != 0;
}

// The answer is fixed; no flag in the block is consulted.
bool KVMeterEmulationCorrection::isEnabled() const
{
    return true;
}

Spectrane::RMatrix KVMeterEmulationCorrection::matrix() const
{
    if (!m_block)
        return Spectrane::RMatrix();
    float values[3][3];
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            values[row][column] = single(m_block, matrixOffset + 4 * (3 * row + column));
    }
    // The block's version is not handed to the matrix; ask version() for it.
    return Spectrane::RMatrix(values);
}

double KVMeterEmulationCorrection::overall() const
{
    return m_block ? double(single(m_block, meterEmulationCorrectionOverallOffset)) : 0.0;
}

// Attaching normalises the block's header; the block is written through this
// pointer from now on, so it must be writable memory of at least 64 bytes.
bool KVMeterEmulationCorrection::setData(char const *block)
{
    if (!block) {
        m_block = nullptr;
        m_empty = true;
        return false;
    }
    m_block = const_cast<char *>(block);
    // After these three calls the block holds its length 64 at offset 0, 1026 at 4 and 1 at 6,
    // whatever was there before.
    setWordIfDifferent(m_block, 0, BlockSize);
    setWordIfDifferent(m_block, 4, 1026);
    setWordIfDifferent(m_block, 6, 1);
    m_empty = false;
    return true;
}

void KVMeterEmulationCorrection::setID(unsigned short id)
{
    if (m_block)
        qToLittleEndian(quint16(id), m_block + idOffset);
}

void KVMeterEmulationCorrection::setVersion(unsigned short version)
{
    if (m_block)
        m_block[meterEmulationCorrectionVersionOffset] = char(version & 0xFF);
}

void KVMeterEmulationCorrection::setCalibrated(bool calibrated)
{
    if (m_block)
        m_block[calibratedOffset] = calibrated ? 1 : 0;
}

void KVMeterEmulationCorrection::setRMatrix(Spectrane::RMatrix const &matrix)
{
    if (!m_block)
        return;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            setSingle(m_block, matrixOffset + 4 * (3 * row + column),
                      toFloat(matrixElement(matrix, row, column)));
        }
    }
}

void KVMeterEmulationCorrection::setOverall(double overall)
{
    if (m_block)
        setSingle(m_block, meterEmulationCorrectionOverallOffset, toFloat(overall));
}

} // namespace Tovani
