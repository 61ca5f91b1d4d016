/*
 * Derives a family of colours from one shared base colour and paints gradients, arrows, shadowed
 * icons and stretched images for widgets. setBaseColor() stores a toned-down form of the colour it
 * is given, and the highlight, shadow and border colours are worked out from it on each call.
 * Gradients, arrows and icons are painted once into a pixmap, kept in QPixmapCache under a text
 * key, and copied to the target from then on. What a cached drawing depends on therefore has to be
 * matched by its key.
 */
#include "rizuvivastylehelper.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QStyleOption>
#include <QWidget>

// Qt Widgets exports this function but has no public header for it, so it is declared by hand and
// has to match Qt's own signature. The namespace macros let it resolve in a Qt built with a
// namespace.
QT_BEGIN_NAMESPACE
Q_WIDGETS_EXPORT void qt_blurImage(QPainter *p, QImage &blurImage, qreal radius, bool quality,
                                   bool alphaOnly, int transposed = 0);
QT_END_NAMESPACE

namespace Utils {

// Both start as invalid colours and are shared by the whole process. The first is the adjusted
// colour used for painting, the second the colour as it was passed to setBaseColor().
QColor RizuvivaStyleHelper::m_baseColor;
QColor RizuvivaStyleHelper::m_requestedBaseColor;

static int clamp(float x)
{
    // The fraction is cut off, not rounded: 172.84 becomes 172. The limits matter because
    // QColor::setHsv() does not accept components above 255.
    const int value = int(x);
    return value > 255 ? 255 : value < 0 ? 0 : value;
}

qreal RizuvivaStyleHelper::sidebarFontSize()
{
    return 10;
}

QPalette RizuvivaStyleHelper::sidebarFontPalette(const QPalette &original)
{
    QPalette palette = original;
    // Only the text roles of the active and inactive groups change; the disabled group and the
    // other roles stay as in the original. Inactive text is white at half brightness.
    palette.setColor(QPalette::Active, QPalette::Text, Qt::white);
    palette.setColor(QPalette::Active, QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::Text, QColor(Qt::white).darker(200));
    palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(Qt::white).darker(200));
    return palette;
}

QColor RizuvivaStyleHelper::panelTextColor(bool lightColored)
{
    return lightColored ? Qt::black : Qt::white;
}

QColor RizuvivaStyleHelper::baseColor(bool lightColored)
{
    // The light variant is computed from the stored colour on each call, so it follows
    // setBaseColor() without a field of its own.
    return lightColored ? m_baseColor.lighter(230) : m_baseColor;
}

QColor RizuvivaStyleHelper::highlightColor(bool lightColored)
{
    QColor result = baseColor(lightColored);
    // A base value of 149 gives 172 for the dark variant. The light one is raised by only 6
    // percent, as it is already near the top of the range.
    result.setHsv(result.hue(), clamp(result.saturation()),
                  clamp(result.value() * (lightColored ? 1.06f : 1.16f)));
    return result;
}

QColor RizuvivaStyleHelper::shadowColor(bool lightColored)
{
    QColor result = baseColor(lightColored);
    // Saturation goes up while value goes down: saturation 178 and value 149 become 195 and 104.
    // Only the saturation can pass 255 here.
    result.setHsv(result.hue(), clamp(result.saturation() * 1.1f), clamp(result.value() * 0.70f));
    return result;
}

QColor RizuvivaStyleHelper::borderColor(bool lightColored)
{
    QColor result = baseColor(lightColored);
    // Halving cannot leave the valid range, so no clamping is needed.
    result.setHsv(result.hue(), result.saturation(), result.value() / 2);
    return result;
}

void RizuvivaStyleHelper::setBaseColor(const QColor &newColor)
{
    // Kept as given, before the adjustment below, because the original cannot be worked back from
    // the rounded result.
    m_requestedBaseColor = newColor;
    QColor color;
    // Limits how strong and how dark or bright the base can get. Saturation 255 becomes 178, and
    // value 0 to 255 is squeezed into 64 to 149, which leaves room for the lighter and darker
    // shades derived from it.
    color.setHsv(newColor.hue(), int(newColor.saturation() * 0.7), 64 + newColor.value() / 3);
    // An unchanged result skips the repaint, so two requests that round to the same colour cause
    // only one.
    if (color.isValid() && color != m_baseColor) {
        m_baseColor = color;
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (QWidget *widget : widgets)
            widget->update();
    }
}

QColor RizuvivaStyleHelper::mergedColors(const QColor &colorA, const QColor &colorB, int factor)
{
    // The factor is the percentage of colorA: 100 gives colorA, 0 gives colorB. It is not clamped,
    // so callers have to stay within 0 to 100. Alpha is taken from colorA.
    const int maxFactor = 100;
    QColor tmp = colorA;
    // Both products are rounded down separately, so mixing 255 with 255 at factor 25 gives 63 +
    // 191 = 254.
    tmp.setRed((tmp.red() * factor) / maxFactor
               + (colorB.red() * (maxFactor - factor)) / maxFactor);
    tmp.setGreen((tmp.green() * factor) / maxFactor
                 + (colorB.green() * (maxFactor - factor)) / maxFactor);
    tmp.setBlue((tmp.blue() * factor) / maxFactor
                + (colorB.blue() * (maxFactor - factor)) / maxFactor);
    return tmp;
}

static void verticalGradientHelper(QPainter *p, const QRect &spanRect, const QRect &rect,
                                   bool lightColored)
{
    const QColor highlight = RizuvivaStyleHelper::highlightColor(lightColored);
    const QColor shadow = RizuvivaStyleHelper::shadowColor(lightColored);
    // The gradient runs from right to left, so stop 0, the light end, is at the right edge.
    QLinearGradient grad(spanRect.topRight(), spanRect.topLeft());
    grad.setColorAt(0, highlight.lighter(117));
    grad.setColorAt(1, shadow.darker(109));
    p->fillRect(rect, grad);

    p->setPen(QColor(255, 255, 255, 80));
    // QRect::right() is the last column inside the rectangle, so this line is one column further
    // in: for a width of 50 it is at column 48. The dark line takes column 0.
    p->drawLine(rect.topRight() - QPoint(1, 0), rect.bottomRight() - QPoint(1, 0));
    p->setPen(QColor(0, 0, 0, 90));
    p->drawLine(rect.topLeft(), rect.bottomLeft());
}

static void horizontalGradientHelper(QPainter *p, const QRect &spanRect, const QRect &rect,
                                     bool lightColored)
{
    // The light variant uses fixed greys and does not depend on the base colour.
    if (lightColored) {
        QLinearGradient shadowGradient(rect.topLeft(), rect.bottomLeft());
        shadowGradient.setColorAt(0, QColor(240, 240, 240));
        shadowGradient.setColorAt(1, QColor(207, 207, 207));
        p->fillRect(rect, shadowGradient);
        return;
    }
    const QColor base = RizuvivaStyleHelper::baseColor(false);
    const QColor highlight = RizuvivaStyleHelper::highlightColor(false);
    const QColor shadow = RizuvivaStyleHelper::shadowColor(false);
    QLinearGradient grad(rect.topLeft(), rect.bottomLeft());
    grad.setColorAt(0, highlight.lighter(120));
    // Two stops only 0.001 apart make a hard edge instead of a blend. At this height it falls at
    // 0.4 * 24 = 9.6, so between the tenth row and the rows next to it.
    if (rect.height() == 24) {
        grad.setColorAt(0.4, highlight);
        grad.setColorAt(0.401, base);
    }
    grad.setColorAt(1, shadow);
    p->fillRect(rect, grad);

    // A translucent layer over the vertical shading: it darkens both ends of the span and
    // brightens it most at 70 percent of the width. It follows spanRect, so a clip shows its own
    // part of the whole.
    QLinearGradient shadowGradient(spanRect.topLeft(), spanRect.topRight());
    shadowGradient.setColorAt(0, QColor(0, 0, 0, 30));
    QColor lighterHighlight = highlight.lighter(130);
    lighterHighlight.setAlpha(100);
    shadowGradient.setColorAt(0.7, lighterHighlight);
    shadowGradient.setColorAt(1, QColor(0, 0, 0, 40));
    p->fillRect(rect, shadowGradient);
}

static void menuGradientHelper(QPainter *p, const QRect &spanRect, const QRect &rect)
{
    QLinearGradient grad(spanRect.topLeft(), spanRect.bottomLeft());
    // One quarter base colour and three quarters light grey: a channel of 100 becomes 25 + 183 =
    // 208.
    const QColor menuColor = RizuvivaStyleHelper::mergedColors(RizuvivaStyleHelper::baseColor(),
                                                               QColor(244, 244, 244), 25);
    grad.setColorAt(0, menuColor.lighter(112));
    grad.setColorAt(1, menuColor);
    p->fillRect(rect, grad);
}

using GradientHelper = void (*)(QPainter *, const QRect &, const QRect &, bool);

static void cachedGradient(QPainter *painter, const QString &key, const QRect &spanRect,
                           const QRect &clipRect, bool lightColored, GradientHelper helper)
{
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // A new pixmap has undefined content, so the helper has to cover the whole rect with
        // opaque colour.
        pixmap = QPixmap(clipRect.size());
        QPainter p(&pixmap);
        // The helper paints in the pixmap's own coordinates, starting at 0, 0; the clip position
        // is applied only when the pixmap is drawn below.
        const QRect rect(0, 0, clipRect.width(), clipRect.height());
        helper(&p, spanRect, rect, lightColored);
        // Painting has to be finished before the pixmap is handed to the cache.
        p.end();
        QPixmapCache::insert(key, pixmap);
    }
    painter->drawPixmap(clipRect.topLeft(), pixmap);
}

void RizuvivaStyleHelper::verticalGradient(QPainter *painter, const QRect &spanRect,
                                           const QRect &clipRect, bool lightColored)
{
    // The colour is part of the key, so after setBaseColor() pixmaps of the former colour are
    // simply not found any more and new ones are made.
    const QString key = QString::asprintf("mh_vertical %d %d %d %d %d", spanRect.width(),
                                          spanRect.height(), clipRect.width(), clipRect.height(),
                                          int(baseColor(lightColored).rgb()));
    cachedGradient(painter, key, spanRect, clipRect, lightColored, verticalGradientHelper);
}

void RizuvivaStyleHelper::horizontalGradient(QPainter *painter, const QRect &spanRect,
                                             const QRect &clipRect, bool lightColored)
{
    // The span's x is in the key because the sideways shading starts there, and two clips of equal
    // size at different places in a bar would look different.
    const QString key = QString::asprintf("mh_horizontal %d %d %d %d %d %d", spanRect.width(),
                                          spanRect.height(), clipRect.width(), clipRect.height(),
                                          int(baseColor(lightColored).rgb()), spanRect.x());
    cachedGradient(painter, key, spanRect, clipRect, lightColored, horizontalGradientHelper);
}

void RizuvivaStyleHelper::menuGradient(QPainter *painter, const QRect &spanRect,
                                       const QRect &clipRect)
{
    const QString key
        = QString::asprintf("mh_menu %d %d %d %d %d", spanRect.width(), spanRect.height(),
                            clipRect.width(), clipRect.height(), int(baseColor().rgb()));
    // A lambda without captures converts to the plain function pointer that cachedGradient()
    // takes; it drops the light flag, which the menu helper has no use for.
    cachedGradient(painter, key, spanRect, clipRect, false,
                   [](QPainter *p, const QRect &span, const QRect &rect, bool) {
                       menuGradientHelper(p, span, rect);
                   });
}

QString RizuvivaStyleHelper::arrowCacheKey(QStyle::PrimitiveElement element,
                                           const QStyleOption *option)
{
    const int size = qMin(option->rect.width(), option->rect.height());
    // The state decides between enabled and sunken drawing, and the palette supplies the colour of
    // disabled arrows. The whole state value is used, so states that look alike still get separate
    // entries.
    return QString::asprintf("arrow-%s-%d-%d-%d-%lld", "$qt_ia", int(option->state), int(element),
                             size, qint64(option->palette.cacheKey()));
}

void RizuvivaStyleHelper::drawArrow(QStyle::PrimitiveElement element, QPainter *painter,
                                    const QStyleOption *option)
{
    // With both sides at least 2, the image below is at least 2 by 2; a side of 1 would round down
    // to an empty image.
    if (option->rect.width() <= 1 || option->rect.height() <= 1)
        return;

    const QRect r = option->rect;
    const int size = qMin(r.height(), r.width());
    const QString key = arrowCacheKey(element, option);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        const int border = size / 5;
        // Rounded down to an even number so that the middle falls on a whole pixel: size 17 gives
        // 16, with half at 8.
        const int sqsize = 2 * (size / 2);
        const int half = sqsize / 2;
        QImage image(sqsize, sqsize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter imagePainter(&image);
        imagePainter.setRenderHint(QPainter::Antialiasing, true);
        // Moves whole coordinates to pixel centres, which keeps antialiased lines from smearing
        // over two pixels.
        imagePainter.translate(0.5, 0.5);

        QPolygon triangle;
        switch (element) {
        case QStyle::PE_IndicatorArrowDown:
            // For size 16, border is 3 and half is 8, so the corners are (3,8), (8,13) and (13,8).
            // The other directions are built from the same measures.
            triangle << QPoint(border, half) << QPoint(half, sqsize - border)
                     << QPoint(sqsize - border, half);
            break;
        case QStyle::PE_IndicatorArrowLeft:
            triangle << QPoint(border, half) << QPoint(half, border)
                     << QPoint(half, sqsize - border);
            break;
        case QStyle::PE_IndicatorArrowRight:
            triangle << QPoint(sqsize - border, half) << QPoint(half, border)
                     << QPoint(half, sqsize - border);
            break;
        case QStyle::PE_IndicatorArrowUp:
            triangle << QPoint(border, half) << QPoint(half, border)
                     << QPoint(sqsize - border, half);
            break;
        // For other elements the polygon stays empty, so a fully transparent pixmap is cached and
        // drawn.
        default:
            break;
        }

        int shiftX = 0;
        int shiftY = 0;
        if (option->state & QStyle::State_Sunken) {
            shiftX = QApplication::style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, option);
            shiftY = QApplication::style()->pixelMetric(QStyle::PM_ButtonShiftVertical, option);
        }
        const QRect bounds = triangle.boundingRect();
        // Moves the centre of the triangle to half - 1, plus the shift for a pressed button. In
        // the size 16 example the bounds are centred at (8,10), so the triangle moves by (-1,-3)
        // to (2,5), (7,10) and (12,5).
        imagePainter.translate(half - 1 - bounds.center().x() + shiftX,
                               half - 1 - bounds.center().y() + shiftY);

        if (option->state & QStyle::State_Enabled) {
            imagePainter.setPen(QColor(0, 0, 0, 100));
            imagePainter.setBrush(QColor(0, 0, 0, 100));
            // The shadow goes first and one pixel lower, so that the white arrow covers all but
            // its lower rim.
            imagePainter.drawPolygon(triangle.translated(0, 1));
            imagePainter.setPen(QColor(255, 255, 255, 210));
            imagePainter.setBrush(QColor(255, 255, 255, 210));
            imagePainter.drawPolygon(triangle);
        } else {
            const QColor mid = option->palette.mid().color();
            imagePainter.setPen(mid);
            imagePainter.setBrush(mid);
            imagePainter.drawPolygon(triangle);
        }
        imagePainter.end();
        pixmap = QPixmap::fromImage(image);
        QPixmapCache::insert(key, pixmap);
    }
    // Centres the square in the option's rectangle along the longer side; along the shorter one
    // the offset is 0.
    const int xOffset = r.x() + (r.width() - size) / 2;
    const int yOffset = r.y() + (r.height() - size) / 2;
    painter->drawPixmap(xOffset, yOffset, pixmap);
}

void RizuvivaStyleHelper::drawIconWithShadow(const QIcon &icon, const QRect &rect, QPainter *p,
                                             QIcon::Mode iconMode, int radius, const QColor &color,
                                             const QPoint &offset)
{
    QPixmap cache;
    const QString pixmapName = QStringLiteral("icon %0 %1 %2")
                                   .arg(icon.cacheKey())
                                   .arg(int(iconMode))
                                   .arg(rect.height());

    if (!QPixmapCache::find(pixmapName, &cache)) {
        // The normal pixmap is requested even for disabled icons, because the greying is done
        // below.
        QPixmap px = icon.pixmap(rect.size(), QIcon::Normal, QIcon::Off);
        // Nothing is drawn or cached for an icon without a pixmap, so a later call tries again.
        if (px.isNull())
            return;
        // Leaves a margin of radius on each side for the blur: a 16 by 16 icon with radius 2 needs
        // 20 by 20. An offset larger than radius would push the icon over the edge.
        cache = QPixmap(px.size() + QSize(radius * 2, radius * 2));
        cache.fill(Qt::transparent);

        QPainter cachePainter(&cache);
        if (iconMode == QIcon::Disabled) {
            // This format has 32 bits per pixel, as the QRgb cast below requires, and its colours
            // are not multiplied by alpha, so the grey is right for translucent pixels too.
            QImage im = px.toImage().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < im.height(); ++y) {
                auto *scanLine = reinterpret_cast<QRgb *>(im.scanLine(y));
                for (int x = 0; x < im.width(); ++x) {
                    const QRgb pixel = scanLine[x];
                    const int intensity
                        = (qRed(pixel) * 11 + qGreen(pixel) * 16 + qBlue(pixel) * 5) / 32;
                    scanLine[x] = qRgba(intensity, intensity, intensity, qAlpha(pixel));
                }
            }
            px = QPixmap::fromImage(im);
        }

        QImage tmp(px.size() + QSize(radius * 2, radius * 2 + 1),
                   QImage::Format_ARGB32_Premultiplied);
        tmp.fill(Qt::transparent);

        QPainter tmpPainter(&tmp);
        tmpPainter.setCompositionMode(QPainter::CompositionMode_Source);
        tmpPainter.drawPixmap(QPoint(radius, radius), px);
        // The painter has to let go of tmp before the blur reads it and before tmp is replaced
        // further down.
        tmpPainter.end();

        QImage blurred(tmp.size(), QImage::Format_ARGB32_Premultiplied);
        blurred.fill(Qt::transparent);
        QPainter blurPainter(&blurred);
        // The last argument limits the blur to the alpha channel; the colour of the shadow is put
        // in afterwards.
        qt_blurImage(&blurPainter, tmp, radius, false, true);
        blurPainter.end();

        tmp = blurred;

        tmpPainter.begin(&tmp);
        // SourceIn keeps the blurred shape and replaces its colour. Each fill also multiplies the
        // coverage by the alpha of the colour, so at half opacity about a quarter is left after
        // both; an opaque colour leaves the coverage as it is.
        tmpPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tmpPainter.fillRect(tmp.rect(), color);
        tmpPainter.fillRect(tmp.rect(), color);
        tmpPainter.end();

        // The blurred image is one row taller than the cache pixmap and is squeezed to fit. The
        // sharp icon then goes on top of it.
        cachePainter.drawImage(QRect(0, 0, cache.rect().width(), cache.rect().height()), tmp);
        cachePainter.drawPixmap(QPoint(radius, radius) + offset, px);
        cachePainter.end();
        QPixmapCache::insert(pixmapName, cache);
    }

    QRect targetRect = cache.rect();
    // The pixmap that arrives may be smaller than the requested rect, so it is centred instead of
    // placed at the corner.
    targetRect.moveCenter(rect.center());
    // Taking the offset away again puts the icon itself in the centre and moves the shadow the
    // opposite way: an offset of (0,-1) places the shadow one pixel lower.
    p->drawPixmap(targetRect.topLeft() - offset, cache);
}

void RizuvivaStyleHelper::drawCornerImage(const QImage &img, QPainter *painter, QRect rect,
                                          int left, int top, int right, int bottom)
{
    // Splits the image into nine parts. Corners keep their size, edges stretch along one direction
    // and the middle along both: with margins of 10, a 30 pixel wide image drawn 100 wide has its
    // middle 10 columns stretched to 80. The margins have to leave room in both the image and the
    // rect.
    const QSize size = img.size();
    if (top > 0) {
        painter->drawImage(QRect(rect.left() + left, rect.top(), rect.width() - right - left, top),
                           img, QRect(left, 0, size.width() - right - left, top));
        if (left > 0)
            painter->drawImage(QRect(rect.left(), rect.top(), left, top), img,
                               QRect(0, 0, left, top));
        if (right > 0)
            painter->drawImage(QRect(rect.left() + rect.width() - right, rect.top(), right, top),
                               img, QRect(size.width() - right, 0, right, top));
    }
    if (left > 0)
        painter->drawImage(QRect(rect.left(), rect.top() + top, left, rect.height() - top - bottom),
                           img, QRect(0, top, left, size.height() - bottom - top));
    // Drawn without a condition: with all margins at 0 this is the only part, and the whole image
    // is scaled to the rect.
    painter->drawImage(QRect(rect.left() + left, rect.top() + top, rect.width() - right - left,
                             rect.height() - bottom - top),
                       img,
                       QRect(left, top, size.width() - right - left, size.height() - bottom - top));
    if (right > 0)
        painter->drawImage(QRect(rect.left() + rect.width() - right, rect.top() + top, right,
                                 rect.height() - top - bottom),
                           img,
                           QRect(size.width() - right, top, right, size.height() - bottom - top));
    if (bottom > 0) {
        painter->drawImage(
            QRect(rect.left() + left, rect.top() + rect.height() - bottom,
                  rect.width() - right - left, bottom),
            img, QRect(left, size.height() - bottom, size.width() - right - left, bottom));
        if (left > 0)
            painter->drawImage(
                QRect(rect.left(), rect.top() + rect.height() - bottom, left, bottom), img,
                QRect(0, size.height() - bottom, left, bottom));
        if (right > 0)
            painter->drawImage(QRect(rect.left() + rect.width() - right,
                                     rect.top() + rect.height() - bottom, right, bottom),
                               img,
                               QRect(size.width() - right, size.height() - bottom, right, bottom));
    }
}

void RizuvivaStyleHelper::tintImage(QImage &img, const QColor &tintColor)
{
    for (int x = 0; x < img.width(); ++x) {
        for (int y = 0; y < img.height(); ++y) {
            // The image is changed in place. Its format has to hold direct colours, since
            // setPixel() on an indexed image expects a table index.
            const QRgb rgbColor = img.pixel(x, y);
            const int alpha = qAlpha(rgbColor);
            // Fully transparent pixels show no colour, so they are left untouched.
            if (alpha == 0)
                continue;
            const QColor c = QColor::fromRgba(rgbColor);
            QColor newColor;
            // Hue and saturation come from the tint and lightness from the pixel, so black stays
            // black, white stays white and the shades between take on the tint.
            newColor.setHsl(tintColor.hslHue(), tintColor.hslSaturation(), c.lightness());
            // setHsl() leaves the colour opaque, so the pixel's own alpha has to be put back to
            // keep soft edges.
            newColor.setAlpha(alpha);
            img.setPixel(x, y, newColor.rgba());
        }
    }
}

} // namespace Utils
