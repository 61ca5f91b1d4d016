/*
 * Reads and writes network fields of a control-unit record byte by byte in an image buffer. The
 * two IPv4 helpers take the offset of the field itself, while the hardware address and network
 * mode helpers take the start of the record and add the field's offset themselves.
 */
#include "controlunit.h"

#include <QStringList>

namespace Tovani {
namespace ControlUnit {

quint32 address(ImageBuffer const &image, int offset)
{
    return (quint32(image.u8(offset)) << 24) | (quint32(image.u8(offset + 1)) << 16)
        | (quint32(image.u8(offset + 2)) << 8) | quint32(image.u8(offset + 3));
}

void setAddress(ImageBuffer &image, int offset, quint32 value)
{
    image.setU8(offset, quint8(value >> 24));
    image.setU8(offset + 1, quint8((value >> 16) & 0xFF));
    image.setU8(offset + 2, quint8((value >> 8) & 0xFF));
    image.setU8(offset + 3, quint8(value & 0xFF));
}

QString hardwareAddress(ImageBuffer const &image, int offset)
{
    QStringList parts;
    for (int i = 0; i < 6; ++i)
        parts << QStringLiteral("%1").arg(image.u8(offset + HardwareAddress + i), 2, 16,
                                          QLatin1Char('0'));
    return parts.join(QLatin1Char(':'));
}

bool setHardwareAddress(ImageBuffer &image, int offset, QString const &text, QChar separator)
{
    QStringList const parts = text.split(separator);
    // Checked before the first write, so a refused text leaves the buffer as it was.
    if (parts.size() != 6)
        return false;
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        uint const value = parts.at(i).toUInt(&ok, 16);
        // A group that is not hexadecimal is stored as 0, and a larger number keeps its low byte:
        // 1FF becomes FF.
        image.setU8(offset + HardwareAddress + i, ok ? quint8(value & 0xFF) : quint8(0));
    }
    return true;
}

Colorimeter::NetworkMode networkMode(ImageBuffer const &image, int offset)
{
    switch (image.u8(offset + NetworkMode)) {
    case 1:
        return Colorimeter::DhcpNetwork;
    case 2:
        return Colorimeter::StaticNetwork;
    case 3:
        return Colorimeter::FactoryNetwork;
    default:
        return Colorimeter::NetworkMode0;
    }
}

} // namespace ControlUnit
} // namespace Tovani
