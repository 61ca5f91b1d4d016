/*
 * Reads and edits one zone table held in its own buffer, with floats in the image and doubles at
 * the interface. setData() swaps the whole table; the setters change single fields in place, and
 * data() returns the current bytes. The getters and setters of zones and factors share one index
 * check, isZoneIndex().
 */
#include "kvlinearityzonecorrection.h"

#include <tovani/images/imagebuffer.h>

namespace Tovani {

namespace {
int const zonesOffset = 4;
// Ten 4-byte zones from 4 on end at 4 + 40 = 44, where the factors start; those end at 84.
int const factorsOffset = 44;

bool isZoneIndex(int index)
{
    return index >= 0 && index < KVLinearityZoneCorrection::MaximumZones;
}
} // namespace

KVLinearityZoneCorrection::KVLinearityZoneCorrection(int type, QByteArray const &data)
    : m_image(new ImageBuffer(ImageSize))
    , m_type(type)
{
    KVLinearityZoneCorrection::setData(data);
}

KVLinearityZoneCorrection::~KVLinearityZoneCorrection() = default;

int KVLinearityZoneCorrection::type() const
{
    return m_type;
}

QByteArray KVLinearityZoneCorrection::data() const
{
    return m_image->bytes();
}
bool KVLinearityZoneCorrection::isEmpty() const
{
    return m_empty;
}
short KVLinearityZoneCorrection::zoneCount() const
{
    return m_image->i16(0);
}
int KVLinearityZoneCorrection::maximumZones() const
{
    return MaximumZones;
}

// Indices outside the table read as an unused zone and are never written.
double KVLinearityZoneCorrection::zone(int index) const
{
    return isZoneIndex(index) ? double(m_image->f32(zonesOffset + 4 * index)) : 0.0;
}

// An index outside the table gives the neutral factor 1.0.
double KVLinearityZoneCorrection::factor(int index) const
{
    return isZoneIndex(index) ? double(m_image->f32(factorsOffset + 4 * index)) : 1.0;
}

// Empty input leaves the table as it is; a wrong length clears it and sets the type to -1.
bool KVLinearityZoneCorrection::setData(QByteArray const &bytes)
{
    if (bytes.isEmpty())
        return false;
    if (bytes.size() != ImageSize) {
        m_image->clear();
        m_empty = true;
        m_type = -1;
        return false;
    }
    m_image->assign(bytes);
    m_empty = false;
    return true;
}

// The count is stored as given, without a limit at MaximumZones.
void KVLinearityZoneCorrection::setZoneCount(short count)
{
    if (m_image->i16(0) != count)
        m_image->setI16(0, count);
}

void KVLinearityZoneCorrection::setZone(int index, double value)
{
    if (!isZoneIndex(index))
        return;
    int const offset = zonesOffset + 4 * index;
    // Narrowing comes first so that two floats are compared; a value that counts as equal leaves
    // the stored bytes alone.
    float const single = toFloat(value);
    if (!fuzzyEqualShifted(m_image->f32(offset), single))
        m_image->setF32(offset, single);
}

void KVLinearityZoneCorrection::setFactor(int index, double value)
{
    if (!isZoneIndex(index))
        return;
    int const offset = factorsOffset + 4 * index;
    float const single = toFloat(value);
    if (!fuzzyEqualShifted(m_image->f32(offset), single))
        m_image->setF32(offset, single);
}

} // namespace Tovani
