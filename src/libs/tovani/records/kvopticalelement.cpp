/*
 * Supplies the neutral answers of an optical element without an image: getters return empty, false
 * or zero values and setters ignore their argument. A record that misses an override falls back to
 * these silently.
 */
#include "kvopticalelement.h"

namespace Tovani {

KVOpticalElement::KVOpticalElement() = default;
KVOpticalElement::~KVOpticalElement() = default;

QByteArray KVOpticalElement::data() const
{
    return QByteArray();
}
bool KVOpticalElement::isEmpty() const
{
    return true;
}
bool KVOpticalElement::isEnabled() const
{
    return false;
}
QByteArray KVOpticalElement::identifier() const
{
    return QByteArray();
}
QString KVOpticalElement::name() const
{
    return QString();
}
QString KVOpticalElement::description() const
{
    return QString();
}
short KVOpticalElement::identifierIndex() const
{
    return 0;
}
// Returning false tells the caller that the bytes were not taken, since there is no image to hold
// them.
bool KVOpticalElement::setData(QByteArray const &)
{
    return false;
}
void KVOpticalElement::setEnabled(bool) { }
void KVOpticalElement::setIdentifier(QByteArray const &) { }
void KVOpticalElement::setName(QString const &) { }
void KVOpticalElement::setDescription(QString const &) { }
void KVOpticalElement::setIdentifierIndex(short) { }

KVOpticalHead::KVOpticalHead() = default;
KVSensor::KVSensor() = default;

} // namespace Tovani
