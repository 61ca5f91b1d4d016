/*
 * Checks how a colour map turns an index into a colour of its palette, and a colour and a shape
 * into a small icon. Icons are kept once drawn; the pixmap cache keys show whether a call returned
 * the kept one or drew another. Only reset() is seen to drop them, and a change of palette leaves
 * them in place.
 */
#include <corvane/model/measurementcolormap.h>

#include <testsupport/testregistry.h>

#include <QImage>
#include <QTest>

using namespace Application;

class tst_MeasurementColorMap : public QObject
{
    Q_OBJECT

private slots:
    void tables_data()
    {
        QTest::addColumn<int>("palette");
        QTest::addColumn<long>("index");
        QTest::addColumn<uint>("rgb");
        QTest::addColumn<int>("size");
        QTest::newRow("distinct 0") << 4 << 0L << 0xFF4B0082u << 16;
        QTest::newRow("distinct 15") << 4 << 15L << 0xFF006400u << 16;
        QTest::newRow("distinct 16") << 4 << 16L << 0xFF4B0082u << 16;
        QTest::newRow("distinct -1") << 4 << -1L << 0xFF006400u << 16;
        // The index wraps round the table in both directions: with 16 colours, 16 gives entry 0,
        // and both -1 and -17 give entry 15. A plain % would leave a negative index here.
        QTest::newRow("distinct -17") << 4 << -17L << 0xFF006400u << 16;
        QTest::newRow("rainbow 7") << 0 << 7L << 0xFFFF0000u << 7;
        QTest::newRow("deep 6") << 1 << 6L << 0xFFED5F21u << 7;
        QTest::newRow("pastel 11") << 2 << 11L << 0xFFF6C6E6u << 12;
        QTest::newRow("hue 8") << 3 << 8L << 0xFF5240C3u << 16;
        // An unknown palette falls back to a table of 16 colours, yet type() still returns the 9
        // it was given.
        QTest::newRow("unknown palette") << 9 << 2L << 0xFFFF1493u << 16;
    }

    void tables()
    {
        QFETCH(int, palette);
        QFETCH(long, index);
        QFETCH(uint, rgb);
        QFETCH(int, size);
        MeasurementColorMap map(static_cast<MeasurementColorMap::MapPalette>(palette));
        QCOMPARE(map.rgb(index), rgb);
        QCOMPARE(map.colorTable().size(), size);
        QCOMPARE(int(map.type()), palette);
    }

    void iconsAreColouredAndCached()
    {
        MeasurementColorMap map;
        QPixmap const red = map.pixmap(0xFFFF0000, MeasurementColorMap::SquareIcon);
        QCOMPARE(red.size(), QSize(10, 10));
        QImage const image = red.toImage();
        QCOMPARE(image.pixel(5, 5), 0xFFFF0000u);
        // The colour starts at 1,1, inside a grey border one pixel wide that takes in column 0 and
        // column 9.
        QCOMPARE(image.pixel(1, 1), 0xFFFF0000u);
        QCOMPARE(image.pixel(0, 0), 0xFF808080u);
        QCOMPARE(image.pixel(9, 4), 0xFF808080u);
        QCOMPARE(map.pixmap(0xFFFF0000, MeasurementColorMap::SquareIcon).cacheKey(),
                 red.cacheKey());
        map.reset();
        QPixmap const again = map.pixmap(0xFFFF0000, MeasurementColorMap::SquareIcon);
        // The new key proves a fresh drawing, and the equal images prove that it looks the same.
        QVERIFY(again.cacheKey() != red.cacheKey());
        QCOMPARE(again.toImage(), image);

        QImage const disc = map.pixmap(0xFF0000FF, MeasurementColorMap::CircleIcon).toImage();
        QCOMPARE(disc.pixel(5, 5), 0xFF0000FFu);
        // The corner outside the disc is transparent, not white, so the icon fits on any
        // background.
        QCOMPARE(qAlpha(disc.pixel(0, 0)), 0);
        QImage const audio = map.pixmap(0xFF00FF00, MeasurementColorMap::AudioIcon).toImage();
        QCOMPARE(audio.pixel(1, 4), 0xFF00FF00u);
        QCOMPARE(qAlpha(audio.pixel(0, 0)), 0);

        // A shape value with no drawing gives a null pixmap.
        QVERIFY(map.pixmap(0xFFFF0000, static_cast<MeasurementColorMap::MapIconShape>(3)).isNull());
    }

    void paletteChangeKeepsIcons()
    {
        MeasurementColorMap map;
        QPixmap const icon = map.pixmap(0xFF123456, MeasurementColorMap::SquareIcon);
        map.setType(MeasurementColorMap::DistinctPalette);
        QCOMPARE(map.colorTable().size(), 16);
        map.setType(MeasurementColorMap::PastelPalette);
        QCOMPARE(map.colorTable().size(), 12);
        QCOMPARE(map.rgb(0), 0xFFFFCCCCu);
        // An icon is kept under its colour and shape, not under a palette index, so it stays right
        // when the table changes.
        QCOMPARE(map.pixmap(0xFF123456, MeasurementColorMap::SquareIcon).cacheKey(),
                 icon.cacheKey());
    }
};

VISTREL_TEST(tst_MeasurementColorMap)
#include "tst_measurementcolormap.moc"
