/*
 * Draws sliders from two pixmaps and leaves other controls to the base style. One geometry
 * function places the groove and the handle, and painting asks it for both rectangles. Tinting
 * rebuilds the groove pixmap from an untouched source copy, so the next paint shows the new colour
 * and repeated tints do not add up.
 */
#include "sliderstyle.h"

#include <QPainter>
#include <QStyleOptionSlider>

namespace Utils {

// Thickness of the groove and both sides of the square handle, in pixels.
static const int bandSize = 21;

// Until setColor() runs, the groove is drawn as handed in. QProxyStyle takes ownership of
// baseStyle.
SliderStyle::SliderStyle(const QPixmap &groove, const QPixmap &handle, bool blendWithBackground,
                         QStyle *baseStyle)
    : QProxyStyle(baseStyle)
    , m_source(groove)
    , m_groove(groove)
    , m_handle(handle)
    , m_blend(blendWithBackground)
{ }

QRect SliderStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                  SubControl subControl, const QWidget *widget) const
{
    const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_Slider || !slider)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const QRect rect = slider->rect;
    const bool horizontal = slider->orientation == Qt::Horizontal;
    QRect result;
    if (subControl == SC_SliderGroove) {
        result = horizontal ? QRect(rect.left(), rect.top(), rect.width(), bandSize)
                            : QRect(rect.left(), rect.top(), bandSize, rect.height());
    } else if (subControl == SC_SliderHandle) {
        // The handle's near edge can travel the slider's length less one handle. A slider 121 wide
        // has 100 pixels of travel, so with a range of 0 to 99 the value 50 puts the handle at 50.
        const int length = (horizontal ? rect.width() : rect.height()) - bandSize;
        const int position
            = sliderPositionFromValue(slider->minimum, slider->maximum + 1, slider->sliderPosition,
                                      qMax(0, length), slider->upsideDown);
        result = horizontal ? QRect(rect.left() + position, rect.top(), bandSize, bandSize)
                            : QRect(rect.left(), rect.top() + position, bandSize, bandSize);
    } else {
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
    // Mirrors the rectangle within the slider for right-to-left layouts; the code above works in
    // left-to-right coordinates.
    return visualRect(slider->direction, rect, result);
}

void SliderStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                     QPainter *painter, const QWidget *widget) const
{
    const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_Slider || !slider) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const Qt::BGMode mode = painter->backgroundMode();
    painter->setBackgroundMode(Qt::TransparentMode);
    if (slider->subControls & SC_SliderGroove) {
        const QRect groove = subControlRect(control, option, SC_SliderGroove, widget);
        if (groove.isValid())
            painter->drawPixmap(groove, m_groove);
    }
    // The handle comes after the groove so that it lies on top.
    if (slider->subControls & SC_SliderHandle) {
        const QRect handle = subControlRect(control, option, SC_SliderHandle, widget);
        if (handle.isValid())
            painter->drawPixmap(handle, m_handle);
    }
    painter->setBackgroundMode(mode);
}

int SliderStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                           QStyleHintReturn *returnData) const
{
    // A left or middle click on the groove moves the handle straight to the pointer instead of by
    // a page step.
    if (hint == SH_Slider_AbsoluteSetButtons)
        return Qt::LeftButton | Qt::MiddleButton;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void SliderStyle::setColor(const QColor &color)
{
    // ARGB32 is not premultiplied, so colour and alpha can be written separately below, one QRgb
    // for each pixel.
    QImage image = m_source.toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage background = m_blend ? QImage(QStringLiteral(":/main/graphics/AlphaSliderBG.png"))
                                            .convertToFormat(QImage::Format_ARGB32)
                                      : QImage();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int sourceAlpha = qAlpha(line[x]);
            // Pixels that the background does not cover, or all of them if it failed to load, get
            // the plain tint with the source's alpha.
            if (!m_blend || background.isNull() || !background.valid(x, y)) {
                line[x] = qRgba(color.red(), color.green(), color.blue(), sourceAlpha);
                continue;
            }
            // Here the source's alpha is the share of white mixed into the colour: 0 leaves the
            // colour as it is and 255 gives white. The resulting alpha comes from the background.
            const double a = sourceAlpha / 255.0;
            auto blend
                = [a](int channel) { return qBound(0, int(channel * (1.0 - a) + 255.0 * a), 255); };
            line[x] = qRgba(blend(color.red()), blend(color.green()), blend(color.blue()),
                            qAlpha(background.pixel(x, y)));
        }
    }
    m_groove = QPixmap::fromImage(image);
}

} // namespace Utils
