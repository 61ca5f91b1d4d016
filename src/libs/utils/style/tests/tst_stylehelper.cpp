/*
 * Checks the style helper by painting into small images and reading pixels back, and by comparing
 * the colours it returns. Two helpers serve the arrow and icon tests: one paints an arrow on a
 * transparent image, the other counts the pixels that were touched. The base colour and the pixmap
 * cache belong to the whole process, so the tests that depend on them set or clear them first.
 * Expected numbers are written out as the arithmetic that yields them.
 */
#include <testsupport/testregistry.h>
#include <utils/style/rizuvivastylehelper.h>

#include <QApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QTest>
#include <QWidget>

using Utils::RizuvivaStyleHelper;

namespace {

// Counts its paint events, which makes a repaint caused by a colour change observable.
class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// Returns a 40 by 40 image holding just the arrow, so each pixel that is not transparent was
// painted by drawArrow(). The state holds the enabled flag or nothing, which keeps hover and focus
// out of the result.
QImage arrowImage(QStyle::PrimitiveElement element, const QRect &rect, bool enabled,
                  const QPalette &palette = QPalette())
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOption option;
    option.rect = rect;
    option.palette = palette;
    option.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
    RizuvivaStyleHelper::drawArrow(element, &painter, &option);
    return image;
}

// Counts each pixel with an alpha above 0, so half-transparent edges and shadows count too.
int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

} // namespace

class TestStyleHelper : public QObject
{
    Q_OBJECT

private slots:
    void colours()
    {
        QCOMPARE(RizuvivaStyleHelper::sidebarFontSize(), 10.0);
        QCOMPARE(RizuvivaStyleHelper::panelTextColor(false), QColor(Qt::white));
        QCOMPARE(RizuvivaStyleHelper::panelTextColor(true), QColor(Qt::black));
        const QPalette palette = RizuvivaStyleHelper::sidebarFontPalette(QPalette());
        QCOMPARE(palette.color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
        // darker(200) halves the brightness, so text in an inactive window is expected as mid
        // grey.
        QCOMPARE(palette.color(QPalette::Inactive, QPalette::Text), QColor(Qt::white).darker(200));
    }

    void mergedColors_data()
    {
        QTest::addColumn<int>("factor");
        QTest::addColumn<QColor>("expected");
        const QColor a(200, 100, 50, 128);
        QTest::newRow("all a") << 100 << a;
        // The second colour has an alpha of 255, so the expected 128 shows that alpha comes from
        // the first colour.
        QTest::newRow("all b") << 0 << QColor(10, 20, 30, 128);
        // Each product is cut to an integer before the sum. For blue, 50 * 25 / 100 gives 12 and
        // 30 * 75 / 100 gives 22, so 34 is expected, where rounding after the sum would give 35.
        QTest::newRow("quarter") << 25 << QColor(50 + 7, 25 + 15, 12 + 22, 128);
    }

    void mergedColors()
    {
        QFETCH(int, factor);
        QFETCH(QColor, expected);
        const QColor merged = RizuvivaStyleHelper::mergedColors(QColor(200, 100, 50, 128),
                                                                QColor(10, 20, 30), factor);
        QCOMPARE(merged, expected);
    }

    void baseColourRepaintsOnlyOnChange()
    {
        PaintCounter widget;
        widget.resize(50, 50);
        widget.show();
        // The widget has to be on screen, since a hidden one gets no paint events and the counts
        // below would mean nothing.
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QTRY_VERIFY(widget.paints > 0);

        RizuvivaStyleHelper::setBaseColor(QColor(0x66, 0x66, 0x99));
        QCOMPARE(RizuvivaStyleHelper::requestedBaseColor(), QColor(0x66, 0x66, 0x99));
        const QColor base = RizuvivaStyleHelper::baseColor();
        // The value of a colour is its largest channel, here 0x99 = 153, so 153 / 3 + 64 = 115 is
        // expected.
        QCOMPARE(base.value(), 0x99 / 3 + 64);
        QTRY_VERIFY(widget.paints > 0);
        // Delivers repaints still waiting from the first call, so that they are not counted
        // against the second one.
        QCoreApplication::processEvents();
        const int paintsAfterFirst = widget.paints;
        // The same colour again must not cause a repaint.
        RizuvivaStyleHelper::setBaseColor(QColor(0x66, 0x66, 0x99));
        QCoreApplication::processEvents();
        QCOMPARE(widget.paints, paintsAfterFirst);

        // The border has half the base's value: 115 / 2 = 57 in integer division.
        QCOMPARE(RizuvivaStyleHelper::borderColor().value(), base.value() / 2);
        QCOMPARE(RizuvivaStyleHelper::baseColor(true), base.lighter(230));
        QVERIFY(RizuvivaStyleHelper::shadowColor().value() < base.value());
    }

    void arrows()
    {
        // Empties the cache so that the pixmap looked up further down must have been stored by
        // this test's own drawing.
        QPixmapCache::clear();
        // A rectangle one pixel wide leaves no room for an arrow, and nothing may be painted.
        QVERIFY(opaquePixels(arrowImage(QStyle::PE_IndicatorArrowDown, QRect(0, 0, 1, 20), true))
                == 0);

        const QImage down = arrowImage(QStyle::PE_IndicatorArrowDown, QRect(0, 0, 20, 20), true);
        const QImage up = arrowImage(QStyle::PE_IndicatorArrowUp, QRect(0, 0, 20, 20), true);
        QVERIFY(opaquePixels(down) > 10);
        QVERIFY(down != up);

        QStyleOption option;
        // Size and state must match what arrowImage() used for the down arrow, or the key would
        // name another cache entry.
        option.rect = QRect(0, 0, 20, 20);
        option.state = QStyle::State_Enabled;
        const QString downKey
            = RizuvivaStyleHelper::arrowCacheKey(QStyle::PE_IndicatorArrowDown, &option);
        QVERIFY(downKey.startsWith(QStringLiteral("arrow-$qt_ia-")));
        QVERIFY(downKey
                != RizuvivaStyleHelper::arrowCacheKey(QStyle::PE_IndicatorArrowUp, &option));
        // Size is part of the key; otherwise an arrow drawn for 20 pixels would be reused at 30.
        option.rect = QRect(0, 0, 30, 30);
        QVERIFY(downKey
                != RizuvivaStyleHelper::arrowCacheKey(QStyle::PE_IndicatorArrowDown, &option));
        QPixmap cached;
        QVERIFY(QPixmapCache::find(downKey, &cached));

        // A disabled arrow is painted once in the palette's mid colour.
        QPalette palette;
        palette.setColor(QPalette::Mid, QColor(10, 200, 30));
        const QImage disabled
            = arrowImage(QStyle::PE_IndicatorArrowLeft, QRect(0, 0, 20, 20), false, palette);
        bool sawMid = false;
        for (int y = 0; y < disabled.height(); ++y) {
            for (int x = 0; x < disabled.width(); ++x) {
                const QColor c = QColor::fromRgba(disabled.pixel(x, y));
                // Only fully opaque pixels are compared, because the colour of a partly
                // transparent one can be changed by rounding in the premultiplied image.
                if (c.alpha() == 255) {
                    QCOMPARE(c.rgb(), QColor(10, 200, 30).rgb());
                    sawMid = true;
                }
            }
        }
        // Without this check an image with no opaque pixel at all would pass the loop.
        QVERIFY(sawMid);
    }

    void gradientsFillTheClip()
    {
        RizuvivaStyleHelper::setBaseColor(QColor(0x40, 0x60, 0x80));
        QImage image(60, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // The three clips do not overlap: columns 10 to 29, then columns 30 to 59 down to row 23,
        // then the full width from row 24. Each pixel read below therefore belongs to one gradient
        // or to none.
        RizuvivaStyleHelper::verticalGradient(&painter, QRect(0, 0, 60, 30), QRect(10, 0, 20, 30));
        RizuvivaStyleHelper::horizontalGradient(&painter, QRect(0, 0, 60, 24), QRect(30, 0, 30, 24),
                                                true);
        RizuvivaStyleHelper::menuGradient(&painter, QRect(0, 0, 60, 30), QRect(0, 24, 60, 6));
        painter.end();
        // Column 0 at row 10 lies outside all three clips and must stay transparent, although it
        // is inside the spans.
        QCOMPARE(qAlpha(image.pixel(0, 10)), 0);
        QCOMPARE(qAlpha(image.pixel(15, 10)), 255);
        QVERIFY(qAbs(qRed(image.pixel(45, 0)) - 240) <= 1);
        // The light gradient has to get darker from its top row to its last row, 23.
        QVERIFY(qRed(image.pixel(45, 23)) < qRed(image.pixel(45, 0)));
        QCOMPARE(qAlpha(image.pixel(5, 27)), 255);
    }

    void tintKeepsTransparencyAndLightness()
    {
        QImage image(2, 1, QImage::Format_ARGB32);
        // One fully transparent pixel and one grey pixel with partial alpha: the first must stay
        // untouched, the second may change in hue only.
        image.setPixel(0, 0, qRgba(0, 0, 0, 0));
        image.setPixel(1, 0, qRgba(128, 128, 128, 200));
        RizuvivaStyleHelper::tintImage(image, QColor(Qt::red));
        QCOMPARE(image.pixel(0, 0), qRgba(0, 0, 0, 0));
        const QColor tinted = QColor::fromRgba(image.pixel(1, 0));
        QCOMPARE(tinted.alpha(), 200);
        QCOMPARE(tinted.hslHue(), 0);
        // Converting between HSL and RGB rounds to integers, hence the tolerance of 1.
        QVERIFY(qAbs(tinted.lightness() - 128) <= 1);
    }

    void cornerImageStretchesTheMiddle()
    {
        QImage source(9, 9, QImage::Format_ARGB32);
        source.fill(Qt::blue);
        // Marks the top left 3 by 3 corner in red, the same size as the borders passed to
        // drawCornerImage().
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                source.setPixel(i, j, qRgb(255, 0, 0));
        QImage target(30, 30, QImage::Format_ARGB32);
        target.fill(Qt::white);
        QPainter painter(&target);
        RizuvivaStyleHelper::drawCornerImage(source, &painter, QRect(0, 0, 30, 30), 3, 3, 3, 3);
        painter.end();
        // (1, 1) lies in the red corner, (15, 15) in the stretched middle and (28, 28) in the
        // bottom right corner, which is blue in the source.
        QCOMPARE(QColor(target.pixel(1, 1)), QColor(Qt::red));
        QCOMPARE(QColor(target.pixel(15, 15)), QColor(Qt::blue));
        QCOMPARE(QColor(target.pixel(28, 28)), QColor(Qt::blue));
    }

    void iconWithShadow()
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::yellow);
        const QIcon icon(pixmap);
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        RizuvivaStyleHelper::drawIconWithShadow(icon, QRect(12, 12, 16, 16), &painter,
                                                QIcon::Normal);
        RizuvivaStyleHelper::drawIconWithShadow(icon, QRect(12, 12, 16, 16), &painter,
                                                QIcon::Disabled);
        painter.end();
        // The icon's own rectangle holds 256 pixels, so a higher count proves that the shadow
        // reaches beyond it.
        QVERIFY(opaquePixels(image) > 16 * 16);
    }
};

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
VISTREL_TEST(TestStyleHelper)
#include "tst_stylehelper.moc"
