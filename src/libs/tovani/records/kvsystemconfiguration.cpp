/*
 * Holds a control-unit image and gives access to its network fields through the ControlUnit
 * helpers, which know the byte layout. setData() tests the frame, stores the bytes and then
 * compares the check words, while data() computes those words afresh on the way out. Setters
 * therefore need not keep the check words current. Only the address setters announce their edits;
 * after the other setters a caller can use setChanged().
 */
#include "kvsystemconfiguration.h"

#include <tovani/images/controlunit.h>
#include <tovani/images/crc.h>
#include <tovani/images/imagebuffer.h>

namespace Tovani {
namespace Internal {

class KVSystemConfigurationPrivate
{
public:
    KVSystemConfigurationPrivate()
        : image(ControlUnit::Size)
    {
        // A new record already carries the size word and end marker that setData() looks for, so
        // its data() has a proper frame before any image is loaded.
        image.setU16(0, ControlUnit::Size);
        image.setU16(ControlUnit::MarkerOffset, EndMarker);
    }
    virtual ~KVSystemConfigurationPrivate() = default;

    // Fills three words at out, so the caller must provide room for three. The data covered is
    // CheckedWords units of four bytes, counted from the start of the image.
    void checkWords(quint16 *out) const
    {
        Crc16Array3(ControlUnit::CheckedWords, image.field(0, ControlUnit::CheckedWords * 4), out);
    }

    // The buffer is reached through the const data(): the check words are
    // part of what the record hands out, not of its state.
    mutable ImageBuffer image;
    bool empty = true;
};

} // namespace Internal

using namespace Internal;

KVSystemConfiguration::KVSystemConfiguration()
    : d(new KVSystemConfigurationPrivate)
{ }

KVSystemConfiguration::KVSystemConfiguration(QByteArray const &image)
    : KVSystemConfiguration()
{
    setData(image);
}

KVSystemConfiguration::~KVSystemConfiguration() = default;

bool KVSystemConfiguration::isEmpty() const
{
    return d->empty;
}

QByteArray KVSystemConfiguration::data() const
{
    quint16 words[3];
    // The words are computed first and written afterwards, into the mutable buffer, so a const
    // call does change the stored bytes.
    d->checkWords(words);
    d->image.setU16(ControlUnit::ZeroWordOffset, 0);
    for (int i = 0; i < 3; ++i)
        d->image.setU16(ControlUnit::CheckWordsOffset + 2 * i, words[i]);
    return d->image.bytes();
}

bool KVSystemConfiguration::setData(QByteArray const &image)
{
    // A wrong size, size word or marker leaves the old bytes in place and only marks the record
    // empty. The length is tested first, so the words are read only from an image of full size.
    if (image.size() != ImageSize || wordAt(image, 0) != ImageSize
        || wordAt(image, ControlUnit::MarkerOffset) != EndMarker) {
        d->empty = true;
        return false;
    }
    d->image.assign(image);
    d->empty = false;
    quint16 words[3];
    d->checkWords(words);
    for (int i = 0; i < 3; ++i) {
        // By now the image is stored and no longer counts as empty. A mismatch is reported only by
        // the false result and the absent signal, and the fields read from the new bytes.
        if (words[i] != d->image.u16(ControlUnit::CheckWordsOffset + 2 * i))
            return false;
    }
    emit changed();
    return true;
}

short KVSystemConfiguration::dataVersion() const
{
    return d->image.i16(6);
}
void KVSystemConfiguration::setDataVersion(short version)
{
    // Written without a signal, as are the identifier and the hardware address.
    d->image.setI16(6, version);
}
short KVSystemConfiguration::dataIdentifier() const
{
    return d->image.i16(4);
}
void KVSystemConfiguration::setDataIdentifier(short identifier)
{
    d->image.setI16(4, identifier);
}

unsigned int KVSystemConfiguration::dhcpIPv4Address() const
{
    return ControlUnit::address(d->image, ControlUnit::DhcpAddress);
}
unsigned int KVSystemConfiguration::dhcpSubnetMask() const
{
    return ControlUnit::address(d->image, ControlUnit::DhcpMask);
}
unsigned int KVSystemConfiguration::dhcpRouter() const
{
    return ControlUnit::address(d->image, ControlUnit::DhcpRouter);
}
unsigned int KVSystemConfiguration::staticIPv4Address() const
{
    return ControlUnit::address(d->image, ControlUnit::StaticAddress);
}
unsigned int KVSystemConfiguration::staticSubnetMask() const
{
    return ControlUnit::address(d->image, ControlUnit::StaticMask);
}
unsigned int KVSystemConfiguration::staticRouter() const
{
    return ControlUnit::address(d->image, ControlUnit::StaticRouter);
}
unsigned int KVSystemConfiguration::factoryIPv4Address() const
{
    return ControlUnit::address(d->image, ControlUnit::FactoryAddress);
}
unsigned int KVSystemConfiguration::factorySubnetMask() const
{
    return ControlUnit::address(d->image, ControlUnit::FactoryMask);
}

// Common path of the static and factory address setters. An equal value returns early, so
// changed() is emitted only for a real edit.
void KVSystemConfiguration::setAddressField(int offset, unsigned int value)
{
    if (ControlUnit::address(d->image, offset) == value)
        return;
    ControlUnit::setAddress(d->image, offset, value);
    emit changed();
}

void KVSystemConfiguration::setStaticIPv4Address(unsigned int address)
{
    setAddressField(ControlUnit::StaticAddress, address);
}
void KVSystemConfiguration::setStaticSubnetMask(unsigned int mask)
{
    setAddressField(ControlUnit::StaticMask, mask);
}
void KVSystemConfiguration::setStaticRouter(unsigned int address)
{
    setAddressField(ControlUnit::StaticRouter, address);
}
void KVSystemConfiguration::setFactoryIPv4Address(unsigned int address)
{
    setAddressField(ControlUnit::FactoryAddress, address);
}
void KVSystemConfiguration::setFactorySubnetMask(unsigned int mask)
{
    setAddressField(ControlUnit::FactoryMask, mask);
}

QString KVSystemConfiguration::hardwareAddress() const
{
    return ControlUnit::hardwareAddress(d->image, 0);
}

void KVSystemConfiguration::setHardwareAddress(QString address)
{
    ControlUnit::setHardwareAddress(d->image, 0, address, QLatin1Char(':'));
}

Colorimeter::NetworkMode KVSystemConfiguration::networkMode() const
{
    return ControlUnit::networkMode(d->image, 0);
}

bool KVSystemConfiguration::isFactoryNetworkSettings() const
{
    // Compares address and mask only, so a different static router does not affect the result.
    return staticIPv4Address() == factoryIPv4Address() && staticSubnetMask() == factorySubnetMask();
}

void KVSystemConfiguration::setChanged()
{
    emit changed();
}

} // namespace Tovani
