/*
 * Stores one spectral function in a fixed 3072-byte block and converts it to and from a Spectrane
 * spectrum. Whole blocks enter through setData(), which swaps in a blank framed block when the
 * bytes are refused; the other setters edit the buffer in place. The name lies inside the spectral
 * part that setSpectrum() wipes, so a name has to be set after the spectrum. The empty flag is
 * kept beside the buffer and is cleared by an accepted block, an identifier or a non-empty
 * spectrum.
 */
#include "kvciedata.h"

#include <tovani/images/imagebuffer.h>

#include <tovani/images/spectraneadapter.h>

#include <spectrane/spectra/spectrum.h>

namespace Tovani {

namespace {
int const markerOffset = 3068;
int const identifierOffset = 8;
int const partSizeOffset = 16;
// Covers 16 up to 3048: the values start at 84 and 741 floats of 4 bytes take 2964, which ends
// exactly there.
int const partSize = 3032;
int const nameOffset = 18;
int const nameWidth = 32;
int const startOffset = 56;
int const endOffset = 64;
int const deltaOffset = 72;
int const countOffset = 80;
int const valuesOffset = 84;
} // namespace

KVCIEData::KVCIEData(QByteArray const &data)
    : m_image(new ImageBuffer(ImageSize))
{
    // The qualified name states that no override in a derived class runs during construction.
    KVCIEData::setData(data);
}

KVCIEData::KVCIEData(KVCIEData const &other)
    : Colorimeter::ICIEData(other)
    , m_image(new ImageBuffer(*other.m_image))
    , m_empty(other.m_empty)
{ }

KVCIEData &KVCIEData::operator=(KVCIEData const &other)
{
    if (this != &other) {
        *m_image = *other.m_image;
        m_empty = other.m_empty;
    }
    return *this;
}

KVCIEData::~KVCIEData() = default;

void KVCIEData::makeEmpty()
{
    // Clearing comes first, since it would wipe the size word and end marker written after it.
    m_image->clear();
    m_image->setU16(0, ImageSize);
    m_image->setU16(4, 1025);
    m_image->setU16(6, 1);
    m_image->setU16(markerOffset, EndMarker);
    m_empty = true;
}

bool KVCIEData::isEmpty() const
{
    return m_empty;
}

bool KVCIEData::setData(QByteArray const &bytes)
{
    if (!isImage(bytes, ImageSize, markerOffset)) {
        makeEmpty();
        return false;
    }
    m_image->assign(bytes);
    m_empty = false;
    return true;
}

QByteArray KVCIEData::data() const
{
    return m_image->bytes();
}
short KVCIEData::identifier() const
{
    return m_image->i16(identifierOffset);
}

void KVCIEData::setIdentifier(short identifier)
{
    m_image->setI16(identifierOffset, identifier);
    m_empty = false;
}

void KVCIEData::setSpectrumName(QByteArray const &name)
{
    m_image->write(nameOffset, name, nameWidth);
}

QByteArray KVCIEData::spectrumName() const
{
    QByteArray name = m_image->mid(nameOffset, nameWidth);
    // A name that fills all 32 bytes has no NUL, so the whole field is returned.
    int const end = name.indexOf('\0');
    return end < 0 ? name : name.left(end);
}

// The grid points beyond the spectrum's amplitudes are stored as 0; a grid of
// more points than the block holds keeps its first 741.
void KVCIEData::setSpectrum(Spectrane::Spectrum const &spectrum)
{
    if (spectrum.isEmpty())
        return;
    m_empty = false;
    int const count = gridLength(spectrum, MaximumValues);
    QVector<double> const amplitudes = spectrum.data();
    m_image->fill(partSizeOffset, partSize, 0);
    m_image->setU16(partSizeOffset, partSize);
    m_image->setF64(startOffset, spectrum.start());
    m_image->setF64(endOffset, spectrum.end());
    m_image->setF64(deltaOffset, spectrum.delta());
    m_image->setU16(countOffset, quint16(count));
    for (int i = 0; i < count; ++i) {
        float const value = i < amplitudes.size() ? toFloat(amplitudes.at(i)) : 0.0f;
        m_image->setF32(valuesOffset + 4 * i, value);
    }
}

// As many values as the block stores for its grid: the stored point count,
// never more than the block holds nor than the grid has points. A grid the
// block could not hold whole ends at its last stored point.
Spectrane::Spectrum KVCIEData::spectrum() const
{
    double const start = m_image->f64(startOffset);
    double end = m_image->f64(endOffset);
    double const delta = m_image->f64(deltaOffset);
    int const grid = Spectrane::Spectrum::length(start, end, delta);
    int const count = qMin(qMin(int(m_image->u16(countOffset)), int(MaximumValues)), grid);
    QVector<double> values(qMax(count, 0));
    for (int i = 0; i < values.size(); ++i)
        values[i] = double(m_image->f32(valuesOffset + 4 * i));
    // A grid from 380 to 780 in steps of 0.5 has 801 points but only 741 are stored, so the end
    // becomes 380 + 740 * 0.5 = 750 and matches the values.
    if (count > 0 && count < grid)
        end = start + (count - 1) * delta;
    return Spectrane::Spectrum(start, end, delta, values);
}

bool KVCIEData::holdsFunction() const
{
    int const count = m_image->u16(countOffset);
    return !m_empty && m_image->u16(partSizeOffset) == partSize && count > 0
        && count <= MaximumValues;
}

bool KVCIEData::isUsable() const
{
    // Works on the stored words alone, without the empty flag, and unlike holdsFunction() requires
    // a nonzero identifier and both frame words.
    return m_image->i16(identifierOffset) != 0 && m_image->u16(0) == ImageSize
        && m_image->u16(6) == 1 && m_image->u16(partSizeOffset) == partSize
        && m_image->u16(countOffset) != 0 && m_image->u16(markerOffset) == EndMarker;
}

} // namespace Tovani
