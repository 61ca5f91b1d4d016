/*
 * Paints dark panel surfaces and hands out their colours through static calls, so callers create
 * no object. Two static colours are the shared state: the colour a caller asked for is kept apart
 * from the base colour in use, and the two can differ. Callers bring their own painter, and an
 * arrow's cache key can be asked for without drawing the arrow.
 */
#pragma once

#include <utils/utils_global.h>

#include <QColor>
#include <QIcon>
#include <QStyle>

class QPainter;
class QPalette;
class QStyleOption;

namespace Utils {

// Static painting helpers for dark panel surfaces. Expensive results are kept
// in the global pixmap cache under keys made of the values that shape them.
class UTILS_EXPORT RizuvivaStyleHelper
{
public:
    static qreal sidebarFontSize();
    static QPalette sidebarFontPalette(const QPalette &original);

    static QColor panelTextColor(bool lightColored = false);
    static QColor baseColor(bool lightColored = false);
    static QColor highlightColor(bool lightColored = false);
    static QColor shadowColor(bool lightColored = false);
    static QColor borderColor(bool lightColored = false);
    static QColor requestedBaseColor() { return m_requestedBaseColor; }
    static void setBaseColor(const QColor &color);

    // The factor is colorA's share in percent and the result keeps colorA's alpha. Channels 200
    // and 10 at factor 25 give 50 + 7 = 57.
    static QColor mergedColors(const QColor &colorA, const QColor &colorB, int factor = 50);

    // Pixels are painted inside clipRect only, while spanRect gives the whole area the gradient
    // belongs to.
    static void verticalGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect,
                                 bool lightColored = false);
    static void horizontalGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect,
                                   bool lightColored = false);
    static void menuGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect);

    static void drawArrow(QStyle::PrimitiveElement element, QPainter *painter,
                          const QStyleOption *option);
    static void drawIconWithShadow(const QIcon &icon, const QRect &rect, QPainter *painter,
                                   QIcon::Mode iconMode, int radius = 3,
                                   const QColor &color = QColor(0, 0, 0, 130),
                                   const QPoint &offset = QPoint(1, -2));
    static void drawCornerImage(const QImage &image, QPainter *painter, QRect rect, int left = 0,
                                int top = 0, int right = 0, int bottom = 0);
    static void tintImage(QImage &image, const QColor &tintColor);

    // The pixmap-cache key drawArrow() uses for these values.
    static QString arrowCacheKey(QStyle::PrimitiveElement element, const QStyleOption *option);

private:
    static QColor m_baseColor;
    static QColor m_requestedBaseColor;
};

} // namespace Utils
