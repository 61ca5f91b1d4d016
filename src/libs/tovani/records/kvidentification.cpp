/*
 * Keeps two fixed-size records as raw byte images and works on their fields at fixed offsets, so
 * data() needs no separate encoding step. Both records take new bytes only when isImage accepts
 * them. Otherwise the held image gives way to a blank one that carries just its header words and
 * end marker, and isEmpty() returns true.
 */
#include "kvidentification.h"

#include <tovani/images/imagebuffer.h>

namespace Tovani {
namespace Internal {

class KVIdentificationPrivate
{
public:
    KVIdentificationPrivate()
        : image(KVIdentification::ImageSize)
    {
        reset();
    }

    void reset()
    {
        // Clearing has to come first, or it would wipe the words set below. The marker at 126
        // fills the last two of the 128 bytes.
        image.clear();
        image.setU16(0, KVIdentification::ImageSize);
        image.setU16(4, 1008);
        image.setU16(6, 1);
        image.setU16(126, EndMarker);
        empty = true;
    }

    QByteArray bytesField(int offset) const
    {
        QByteArray const field = image.mid(offset, 9);
        // A value that fills all nine bytes has no NUL and is returned whole; a shorter one ends
        // before its first NUL.
        int const end = field.indexOf('\0');
        return end < 0 ? field : field.left(end);
    }

    void storeU16(int offset, int value)
    {
        // Both sides are compared as 16 bits, the width that is stored: 65541 is kept as 5, and -1
        // reads back as 65535.
        if (image.u16(offset) != quint16(value))
            image.setU16(offset, quint16(value));
    }

    ImageBuffer image;
    bool empty = true;
};

} // namespace Internal

using namespace Internal;

KVIdentification::KVIdentification()
    : d(new KVIdentificationPrivate)
{ }

KVIdentification::KVIdentification(QByteArray const &image)
    : KVIdentification()
{
    // The delegated constructor has already built the blank image, so refused bytes still leave a
    // complete record.
    setData(image);
}

KVIdentification::~KVIdentification() = default;

bool KVIdentification::isEmpty() const
{
    return d->empty;
}

bool KVIdentification::setData(QByteArray const &image)
{
    if (!isImage(image, ImageSize, 126)) {
        d->reset();
        return false;
    }
    d->image.assign(image);
    d->empty = false;
    return true;
}

QByteArray KVIdentification::data() const
{
    return d->image.bytes();
}
QByteArray KVIdentification::serialNumber() const
{
    return d->bytesField(8);
}
void KVIdentification::setSerialNumber(QByteArray const &serialNumber)
{
    d->image.write(8, serialNumber, qMin(serialNumber.size(), 9));
}
QByteArray KVIdentification::model() const
{
    return d->bytesField(17);
}
void KVIdentification::setModel(QByteArray const &model)
{
    d->image.write(17, model, qMin(model.size(), 9));
}
int KVIdentification::modelNumber() const
{
    return d->image.u16(26);
}
void KVIdentification::setModelNumber(int number)
{
    d->storeU16(26, number);
}
QString KVIdentification::userGivenName() const
{
    return cutAtNul(QString::fromLatin1(d->image.text(30, 33).toLatin1()));
}
void KVIdentification::setUserGivenName(QString const &name)
{
    d->image.setText(30, 33, name);
}
int KVIdentification::majorVersion() const
{
    return d->image.u16(66);
}
void KVIdentification::setMajorVersion(int version)
{
    d->storeU16(66, version);
}
int KVIdentification::minorVersion() const
{
    return d->image.u16(68);
}
void KVIdentification::setMinorVersion(int version)
{
    d->storeU16(68, version);
}
QString KVIdentification::version() const
{
    return cutAtNul(QString::fromLatin1(d->image.text(70, 14).toLatin1()));
}
void KVIdentification::setVersion(QString const &version)
{
    d->image.setText(70, 14, version);
}
bool KVIdentification::supportsAsyncMeasurement() const
{
    return d->image.u16(84) != 0;
}
void KVIdentification::setSupportsAsyncMeasurement(bool supported)
{
    d->storeU16(84, supported ? 1 : 0);
}

KVStatus::KVStatus()
{
    // An empty array is no 80-byte image, so this takes the refusal path, which builds the blank
    // record.
    setData(QByteArray());
}

KVStatus::KVStatus(QByteArray const &image)
{
    setData(image);
}

KVStatus::~KVStatus() = default;

bool KVStatus::isEmpty() const
{
    return m_empty;
}

bool KVStatus::setData(QByteArray const &image)
{
    if (isImage(image, ImageSize, 76)) {
        m_image = image;
        m_empty = false;
        return true;
    }
    ImageBuffer empty(ImageSize);
    empty.setU16(0, ImageSize);
    empty.setU16(4, 1010);
    empty.setU16(6, 1);
    empty.setU16(76, EndMarker);
    m_image = empty.bytes();
    m_empty = true;
    return false;
}

QByteArray KVStatus::data() const
{
    return m_image;
}
quint32 KVStatus::measurementStatus() const
{
    return dwordAt(m_image, 8);
}
int KVStatus::error() const
{
    // The word is read as signed: 0xFFFF gives -1, not 65535.
    return qint16(wordAt(m_image, 24));
}

} // namespace Tovani
