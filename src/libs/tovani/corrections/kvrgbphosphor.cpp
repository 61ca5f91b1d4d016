/*
 * Maps the RGB phosphor interface onto one ElementImage. Each primary is a pair of floats, x and
 * then y, and the shared helpers primary and setPrimary turn a base offset into that pair. Colours
 * given as tristimulus values are reduced to chromaticity before they are stored, so their
 * luminance is lost. Header fields are passed straight to the image's accessors.
 */
#include "kvrgbphosphor.h"

#include <tovani/images/elementimage.h>

#include <tovani/images/spectraneadapter.h>

#include <spectrane/colorimetry/tristimulus.h>

namespace Tovani {

namespace {
// The first number is the image size; the end marker at 74 fills its last two bytes.
ElementLayout const rgbPhosphorLayout = { 76, 21, -1, 0 };
// The three pairs are 8 bytes each and adjacent, covering 32 to 55: red x at 32, red y at 36,
// green x at 40 and so on.
int const redOffset = 32;
int const greenOffset = 40;
int const blueOffset = 48;
} // namespace

KVRGBPhosphor::KVRGBPhosphor(QByteArray const &bytes)
    : m_image(new ElementImage(rgbPhosphorLayout))
{
    m_image->take(bytes, ElementImage::Full);
}

// Reads the source through the interface, so the primaries arrive as doubles and are narrowed to
// floats. setPrimary is not virtual and can be called during construction without concern for
// overrides.
KVRGBPhosphor::KVRGBPhosphor(Colorimeter::IRGBPhosphor const &other)
    : m_image(new ElementImage(rgbPhosphorLayout))
{
    m_image->setDataIdentifier(other.dataIdentifier());
    m_image->setDataVersion(other.dataVersion());
    m_image->setIdentifierIndex(other.identifierIndex());
    m_image->setName(other.name());
    setPrimary(redOffset, other.redCIEx(), other.redCIEy());
    setPrimary(greenOffset, other.greenCIEx(), other.greenCIEy());
    setPrimary(blueOffset, other.blueCIEx(), other.blueCIEy());
    // Written by hand because this path assembles the image itself instead of taking over a
    // complete one.
    m_image->image.setU16(74, EndMarker);
}

// Defined here, where ElementImage is complete, as QScopedPointer needs for deleting it.
KVRGBPhosphor::~KVRGBPhosphor() = default;

QByteArray KVRGBPhosphor::data() const
{
    return m_image->data();
}
short KVRGBPhosphor::dataVersion() const
{
    return m_image->dataVersion();
}
short KVRGBPhosphor::dataIdentifier() const
{
    return m_image->dataIdentifier();
}
bool KVRGBPhosphor::isEmpty() const
{
    return m_image->isEmpty();
}
QByteArray KVRGBPhosphor::identifier() const
{
    return m_image->identifier();
}
short KVRGBPhosphor::identifierIndex() const
{
    return m_image->identifierIndex();
}
QString KVRGBPhosphor::name() const
{
    return m_image->name();
}

// Uses a luminance of 1 because none is stored. For x 0.64 and y 0.33 the result is about X 1.94,
// Y 1, Z 0.09, so the three primaries carry no relative brightness and their sum is not the
// display's white.
Spectrane::Tristimulus KVRGBPhosphor::primary(int offset) const
{
    return Spectrane::Tristimulus::fromYxy(1.0, double(m_image->image.f32(offset)),
                                           double(m_image->image.f32(offset + 4)));
}

// Does not check the offset; callers pass one of the three constants above.
void KVRGBPhosphor::setPrimary(int offset, double x, double y)
{
    m_image->image.setF32(offset, toFloat(x));
    m_image->image.setF32(offset + 4, toFloat(y));
}

Spectrane::Tristimulus KVRGBPhosphor::red() const
{
    return primary(redOffset);
}
double KVRGBPhosphor::redCIEx() const
{
    return double(m_image->image.f32(redOffset));
}
double KVRGBPhosphor::redCIEy() const
{
    return double(m_image->image.f32(redOffset + 4));
}
Spectrane::Tristimulus KVRGBPhosphor::blue() const
{
    return primary(blueOffset);
}
double KVRGBPhosphor::blueCIEx() const
{
    return double(m_image->image.f32(blueOffset));
}
double KVRGBPhosphor::blueCIEy() const
{
    return double(m_image->image.f32(blueOffset + 4));
}
Spectrane::Tristimulus KVRGBPhosphor::green() const
{
    return primary(greenOffset);
}
double KVRGBPhosphor::greenCIEx() const
{
    return double(m_image->image.f32(greenOffset));
}
double KVRGBPhosphor::greenCIEy() const
{
    return double(m_image->image.f32(greenOffset + 4));
}

bool KVRGBPhosphor::setData(QByteArray const &bytes)
{
    return m_image->take(bytes, ElementImage::Full);
}

void KVRGBPhosphor::setDataIdentifier(short value)
{
    m_image->setDataIdentifier(value);
}
void KVRGBPhosphor::setDataVersion(short value)
{
    m_image->setDataVersion(value);
}
void KVRGBPhosphor::setIdentifier(QByteArray const &identifier)
{
    m_image->setIdentifier(identifier);
}
void KVRGBPhosphor::setName(QString const &name)
{
    m_image->setName(name);
}
void KVRGBPhosphor::setIdentifierIndex(short index)
{
    m_image->setIdentifierIndex(index);
}

// Drops the luminance: a red set with Y 21 reads back through red with Y 1 and the same
// chromaticity, within float precision.
void KVRGBPhosphor::setRed(Spectrane::Tristimulus const &value)
{
    QPointF const xy = chromaticity(value);
    setRed(xy.x(), xy.y());
}

void KVRGBPhosphor::setRed(double x, double y)
{
    setPrimary(redOffset, x, y);
}

// Goes through the two-number overload, so both forms end in the same setPrimary call.
void KVRGBPhosphor::setGreen(Spectrane::Tristimulus const &value)
{
    QPointF const xy = chromaticity(value);
    setGreen(xy.x(), xy.y());
}

void KVRGBPhosphor::setGreen(double x, double y)
{
    setPrimary(greenOffset, x, y);
}

void KVRGBPhosphor::setBlue(Spectrane::Tristimulus const &value)
{
    QPointF const xy = chromaticity(value);
    setBlue(xy.x(), xy.y());
}

void KVRGBPhosphor::setBlue(double x, double y)
{
    setPrimary(blueOffset, x, y);
}

} // namespace Tovani
