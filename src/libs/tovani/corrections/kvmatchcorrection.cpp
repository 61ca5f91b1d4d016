/*
 * Stores a match correction in a 72-byte element image and translates between its fields and the
 * interface types. Identifier, name, version and index calls go to ElementImage, while the flags
 * and the four tristimulus floats are read and written here at fixed offsets. Both setData() and
 * the byte constructor take an image with the Full check; the other constructor builds one field
 * by field from another correction.
 */
#include "kvmatchcorrection.h"

#include <tovani/images/elementimage.h>

#include <spectrane/colorimetry/tristimulus.h>

namespace Tovani {

namespace {
ElementLayout const matchCorrectionLayout = { 72, 21, -1, 1 };
}

KVMatchCorrection::KVMatchCorrection(QByteArray const &bytes)
    : m_image(new ElementImage(matchCorrectionLayout))
{
    m_image->take(bytes, ElementImage::Full);
}

// Reads the source through its interface, so it may be another implementation. Its enabled and
// initialized flags are not read.
KVMatchCorrection::KVMatchCorrection(Colorimeter::IMatchCorrection const &other)
    : m_image(new ElementImage(matchCorrectionLayout))
{
    m_image->setIdentifierIndex(other.identifierIndex());
    m_image->setDataIdentifier(other.dataIdentifier());
    m_image->setDataVersion(other.dataVersion());
    m_image->setName(other.name());
    setTristimulus(other.tristimulus());
}

KVMatchCorrection::~KVMatchCorrection() = default;

QByteArray KVMatchCorrection::data() const
{
    return m_image->data();
}
short KVMatchCorrection::dataVersion() const
{
    return m_image->dataVersion();
}
short KVMatchCorrection::dataIdentifier() const
{
    return m_image->dataIdentifier();
}
bool KVMatchCorrection::isEmpty() const
{
    return m_image->isEmpty();
}
bool KVMatchCorrection::isEnabled() const
{
    return m_image->image.u8(52) != 0;
}
bool KVMatchCorrection::isInitialized() const
{
    return m_image->image.u8(53) != 0;
}
QByteArray KVMatchCorrection::identifier() const
{
    return m_image->identifier();
}
short KVMatchCorrection::identifierIndex() const
{
    return m_image->identifierIndex();
}
QString KVMatchCorrection::name() const
{
    return m_image->name();
}

// The constructor wants Xr, Xb, Y, Z while the image keeps Y, Xr, Z, Xb from offset 32 on, hence
// the crossed offsets 36, 44, 32, 40. They must stay in step with setTristimulus().
Spectrane::Tristimulus KVMatchCorrection::tristimulus() const
{
    ImageBuffer const &image = m_image->image;
    return Spectrane::Tristimulus(double(image.f32(36)), double(image.f32(44)),
                                  double(image.f32(32)), double(image.f32(40)));
}

bool KVMatchCorrection::setData(QByteArray const &bytes)
{
    return m_image->take(bytes, ElementImage::Full);
}

void KVMatchCorrection::setDataIdentifier(short value)
{
    m_image->setDataIdentifier(value);
}
void KVMatchCorrection::setDataVersion(short value)
{
    m_image->setDataVersion(value);
}
void KVMatchCorrection::setEnabled(bool enabled)
{
    m_image->image.setU8(52, enabled ? 1 : 0);
}

void KVMatchCorrection::setInitialized(bool initialized)
{
    m_image->image.setU8(53, initialized ? 1 : 0);
}

void KVMatchCorrection::setIdentifier(QByteArray const &identifier)
{
    m_image->setIdentifier(identifier);
}

void KVMatchCorrection::setName(QString const &name)
{
    m_image->setName(name);
}
void KVMatchCorrection::setIdentifierIndex(short index)
{
    m_image->setIdentifierIndex(index);
}

void KVMatchCorrection::setTristimulus(Spectrane::Tristimulus const &value)
{
    ImageBuffer &image = m_image->image;
    image.setF32(32, toFloat(value.Y()));
    image.setF32(36, toFloat(value.Xr()));
    image.setF32(40, toFloat(value.Z()));
    image.setF32(44, toFloat(value.Xb()));
    // The word after the four floats, at 32 + 4 * 4 = 48, is zeroed with each change of the
    // tristimulus.
    image.setU32(48, 0);
}

} // namespace Tovani
