/*
 * Turns running numbers into colours and colours into small icons. The constructor and setType
 * fill the colour table from the fixed palettes, and rgb reads it cyclically. pixmap paints a
 * shape's template in a colour and keeps the result. Both caches are mutable and filled from const
 * methods without a lock, so calls on one map from several threads need guarding by the caller.
 */
#include "measurementcolormap.h"

#include <utils/style/pngimage.h>

#include <QBitmap>
#include <QPainter>

namespace Application {

namespace {

unsigned int const rainbow[]
    = { 0xFF0000, 0xFF7F00, 0xFFFF00, 0x00FF00, 0x0000FF, 0x6600FF, 0x8B00FF };
unsigned int const deep[]
    = { 0xCC0000, 0x990A0C, 0x500A9C, 0xCA0D9C, 0x5B9C0A, 0xFAE300, 0xED5F21 };
unsigned int const pastel[] = { 0xFFCCCC, 0xFFE0CC, 0xFFEACC, 0xFFF4CC, 0xFFFECC, 0xEFFAC8,
                                0xC7F5C4, 0xC4F0F4, 0xC4DAF4, 0xC9C4F4, 0xE1C4F4, 0xF6C6E6 };
unsigned int const hue[]
    = { 0xFFFF54, 0xC8E64C, 0x8CD446, 0x4DC742, 0x45D2B0, 0x46ACD3, 0x438CCB, 0x4262C7,
        0x5240C3, 0x8C3FC0, 0xD145C1, 0xE64C8D, 0xFF5454, 0xFF8054, 0xFFA054, 0xFFB554 };
unsigned int const distinct[]
    = { 0x4B0082, 0xFFD700, 0xFF1493, 0x008000, 0x800080, 0xFF4500, 0x0000FF, 0x2F4F4F,
        0xFF00FF, 0x000080, 0x8B0000, 0x8A2BE2, 0xFF0000, 0x5240C3, 0xC71585, 0x006400 };

// Adds the opaque alpha byte that the tables leave out, so 0x4B0082 becomes 0xFF4B0082. pixmap
// reads the alpha too, and with 0 there the colour would be fully transparent.
template<std::size_t N> QVector<unsigned int> table(unsigned int const (&entries)[N])
{
    QVector<unsigned int> colors;
    colors.reserve(int(N));
    for (unsigned int entry : entries)
        colors.append(0xFF000000u | entry);
    return colors;
}

// Indexed by MapIconShape, so the order must follow the enum values 0 to 2.
char const *const templatePaths[]
    = { ":/application/images/measurement_square.png", ":/application/images/measurement_audio.png",
        ":/application/images/measurement_round.png" };

} // namespace

MeasurementColorMap::MeasurementColorMap()
    : MeasurementColorMap(DistinctPalette)
{ }

MeasurementColorMap::MeasurementColorMap(MapPalette palette)
    : m_palette(palette)
{
    generateMap();
}

MeasurementColorMap::~MeasurementColorMap() = default;

unsigned int MeasurementColorMap::rgb(long index) const
{
    long const size = m_colorTable.size();
    if (size == 0)
        return 0xFF000000u;
    // The remainder takes the sign of the index in C++, so a negative one is moved up by the table
    // size. With 16 entries, 18 gives 2, and -1 gives -1 + 16 = 15, the last entry.
    long position = index % size;
    if (position < 0)
        position += size;
    return m_colorTable.at(int(position));
}

QPixmap MeasurementColorMap::pixmap(unsigned int rgb, MapIconShape shape) const
{
    auto const cached = m_iconCache.value(shape).constFind(rgb);
    if (cached != m_iconCache.value(shape).constEnd())
        return cached.value();

    QPixmap icon = shapeTemplate(shape);
    if (!icon.isNull()) {
        // MaskOutColor makes the black pixels the opaque part of the mask. Drawing a bitmap paints
        // its set pixels in the pen colour, so the rest of the template stays untouched.
        QBitmap const mask = icon.createMaskFromColor(Qt::black, Qt::MaskOutColor);
        QPainter painter(&icon);
        painter.setPen(QColor::fromRgba(rgb));
        painter.drawPixmap(icon.rect(), mask, mask.rect());
    }
    // The painter has ended with its block before the icon is copied. A null icon is stored too,
    // so a template that could not be read is not tried again for this colour.
    updateCache(shape, rgb, icon);
    return icon;
}

QVector<unsigned int> MeasurementColorMap::colorTable() const
{
    return m_colorTable;
}

MeasurementColorMap::MapPalette MeasurementColorMap::type() const
{
    return m_palette;
}

void MeasurementColorMap::setType(MapPalette palette)
{
    if (palette == m_palette)
        return;
    // The icon cache can stay as it is: icons are keyed by colour, not by palette position.
    m_palette = palette;
    generateMap();
}

void MeasurementColorMap::updateCache(int shape, unsigned int rgb, QPixmap &pixmap) const
{
    m_iconCache[shape].insert(rgb, pixmap);
}

void MeasurementColorMap::reset()
{
    // Drops the painted icons only; the templates stay loaded.
    m_iconCache.clear();
}

// Read on the first icon of its shape rather than with the map, which every
// program builds before its first window: work the window does not need
// before it shows. The templates do not depend on the palette.
QPixmap MeasurementColorMap::shapeTemplate(MapIconShape shape) const
{
    // Keeps a number outside the enum from indexing past templatePaths.
    if (shape < SquareIcon || shape > CircleIcon)
        return QPixmap();
    auto found = m_templates.constFind(shape);
    if (found == m_templates.constEnd())
        found = m_templates.insert(shape,
                                   Utils::readPngPixmap(QString::fromLatin1(templatePaths[shape])));
    return found.value();
}

void MeasurementColorMap::generateMap()
{
    switch (m_palette) {
    case RainbowPalette:
        m_colorTable = table(rainbow);
        break;
    case DeepPalette:
        m_colorTable = table(deep);
        break;
    case PastelPalette:
        m_colorTable = table(pastel);
        break;
    case HuePalette:
        m_colorTable = table(hue);
        break;
    // An unknown palette number gets the distinct colours too, so the table is never left empty.
    default:
        m_colorTable = table(distinct);
        break;
    }
    m_colorTable.squeeze();
}

} // namespace Application
