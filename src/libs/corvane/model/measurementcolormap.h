#pragma once

#include <QHash>
#include <QMetaType>
#include <QPixmap>
#include <QVector>

namespace Application {

// The colour table of one palette, by which every new measurement gets a
// colour from its running number, and the small coloured icons the item
// models show for measurements.
class MeasurementColorMap
{
public:
    enum MapPalette : int {
        RainbowPalette = 0,
        DeepPalette = 1,
        PastelPalette = 2,
        HuePalette = 3,
        DistinctPalette = 4
    };

    enum MapIconShape : int { SquareIcon = 0, AudioIcon = 1, CircleIcon = 2 };

    MeasurementColorMap();
    explicit MeasurementColorMap(MapPalette palette);
    virtual ~MeasurementColorMap();

    // The entry at index modulo the table size; a negative index counts
    // back from the end of the table.
    virtual unsigned int rgb(long index) const;
    // The template of the shape with its black pixels in the colour; painted
    // once per shape and colour, then served from the cache. Callable through
    // a constant map: the cache is not part of the map's value.
    virtual QPixmap pixmap(unsigned int rgb, MapIconShape shape) const;
    virtual QVector<unsigned int> colorTable() const;

    MapPalette type() const;
    void setType(MapPalette palette);
    void updateCache(int shape, unsigned int rgb, QPixmap &pixmap) const;
    void reset();
    void generateMap();

private:
    QPixmap shapeTemplate(MapIconShape shape) const;

    QVector<unsigned int> m_colorTable;
    MapPalette m_palette;
    mutable QHash<int, QPixmap> m_templates;
    mutable QHash<int, QHash<unsigned int, QPixmap>> m_iconCache;
};

} // namespace Application

Q_DECLARE_METATYPE(Application::MeasurementColorMap *)
