/*
 * Maps the reference illuminant interface onto the fields of one ElementImage. Header fields such
 * as name and identifiers go through the image's own accessors, while the description and the
 * three colour values sit at fixed offsets used directly here. No value is kept beside the image,
 * so getters and setters work on the same bytes.
 */
#include "kvreferenceilluminant.h"

#include <tovani/images/elementimage.h>

#include <tovani/images/spectraneadapter.h>

#include <spectrane/colorimetry/tristimulus.h>

namespace Tovani {

namespace {
// The first number is the image size. The description takes bytes 31 to 43, followed by the floats
// x at 44, y at 48 and Y at 52; the end marker fills the last two bytes, 66 and 67.
ElementLayout const referenceIlluminantLayout = { 68, 21, -1, 0 };
}

// The result of take is dropped here; setData hands it to the caller.
KVReferenceIlluminant::KVReferenceIlluminant(QByteArray const &bytes)
    : m_image(new ElementImage(referenceIlluminantLayout))
{
    m_image->take(bytes, ElementImage::Full);
}

// Builds the image field by field through the interface, so the source need not hold its data in
// this layout.
KVReferenceIlluminant::KVReferenceIlluminant(Colorimeter::IReferenceIlluminant const &other)
    : m_image(new ElementImage(referenceIlluminantLayout))
{
    m_image->setDataIdentifier(other.dataIdentifier());
    m_image->setDataVersion(other.dataVersion());
    m_image->setIdentifierIndex(other.identifierIndex());
    m_image->setName(other.name());
    KVReferenceIlluminant::setTristimulus(other.Y(), other.CIEx(), other.CIEy());
    // No finished image is taken over here, so the end marker has to be written separately.
    m_image->image.setU16(66, EndMarker);
}

// Defined here because ElementImage is an incomplete type in the header.
KVReferenceIlluminant::~KVReferenceIlluminant() = default;

QByteArray KVReferenceIlluminant::data() const
{
    return m_image->data();
}
short KVReferenceIlluminant::dataVersion() const
{
    return m_image->dataVersion();
}
short KVReferenceIlluminant::dataIdentifier() const
{
    return m_image->dataIdentifier();
}
bool KVReferenceIlluminant::isEmpty() const
{
    return m_image->isEmpty();
}
QByteArray KVReferenceIlluminant::identifier() const
{
    return m_image->identifier();
}
short KVReferenceIlluminant::identifierIndex() const
{
    return m_image->identifierIndex();
}
QString KVReferenceIlluminant::name() const
{
    return m_image->name();
}

QString KVReferenceIlluminant::description() const
{
    // The width of 13 ends the text right before x at 44; a wider field would run into it.
    return cutAtNul(m_image->image.text(31, 13));
}

Spectrane::Tristimulus KVReferenceIlluminant::tristimulus() const
{
    return Spectrane::Tristimulus::fromYxy(Y(), CIEx(), CIEy());
}

double KVReferenceIlluminant::Y() const
{
    return double(m_image->image.f32(52));
}
double KVReferenceIlluminant::CIEx() const
{
    return double(m_image->image.f32(44));
}
double KVReferenceIlluminant::CIEy() const
{
    return double(m_image->image.f32(48));
}

bool KVReferenceIlluminant::setData(QByteArray const &bytes)
{
    return m_image->take(bytes, ElementImage::Full);
}

void KVReferenceIlluminant::setDataIdentifier(short value)
{
    m_image->setDataIdentifier(value);
}
void KVReferenceIlluminant::setDataVersion(short value)
{
    m_image->setDataVersion(value);
}

void KVReferenceIlluminant::setIdentifier(QByteArray const &identifier)
{
    m_image->setIdentifier(identifier);
}

void KVReferenceIlluminant::setName(QString const &name)
{
    m_image->setName(name);
}

void KVReferenceIlluminant::setDescription(QString const &description)
{
    m_image->image.setText(31, 13, description);
}

void KVReferenceIlluminant::setIdentifierIndex(short index)
{
    m_image->setIdentifierIndex(index);
}

void KVReferenceIlluminant::setTristimulus(Spectrane::Tristimulus const &value)
{
    // Splits the colour into luminance and chromaticity: X 50, Y 100, Z 50 is stored as Y 100, x
    // 0.25, y 0.5.
    QPointF const xy = chromaticity(value);
    setTristimulus(value.Y(), xy.x(), xy.y());
}

void KVReferenceIlluminant::setTristimulus(double Y, double x, double y)
{
    m_image->image.setF32(52, toFloat(Y));
    m_image->image.setF32(44, toFloat(x));
    m_image->image.setF32(48, toFloat(y));
}

} // namespace Tovani
