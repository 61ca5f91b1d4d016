#pragma once

#include <utils/utils_global.h>

#include <QPixmap>
#include <QProxyStyle>

namespace Utils {

// A proxy style that draws a slider's groove and handle from pixmaps and can
// tint the groove with a colour.
class UTILS_EXPORT SliderStyle : public QProxyStyle
{
public:
    SliderStyle(const QPixmap &groove, const QPixmap &handle, bool blendWithBackground = false,
                QStyle *baseStyle = nullptr);

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl subControl, const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

    void setColor(const QColor &color);
    QPixmap groovePixmap() const { return m_groove; }

private:
    QPixmap m_source;
    QPixmap m_groove;
    QPixmap m_handle;
    bool m_blend = false;
};

} // namespace Utils
