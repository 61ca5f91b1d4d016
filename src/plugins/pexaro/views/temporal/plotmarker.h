#pragma once

#include "../common/scrollzoomer.h"
#include "../viewsnamespace.h"

#include <qwt_plot_marker.h>

class QColor;

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// A dashed level or time line of the temporal charts; it draws only its
// line, no label.
class PlotMarker : public QwtPlotMarker
{
public:
    PlotMarker(QString const &title, QwtPlotMarker::LineStyle style);
};

// A dashed line pen of the colour at alpha 100.
void setMarkerLinePen(QwtPlotMarker *marker, QColor const &color);

// The flicker chart's zoomer: tracker always on, on a translucent white
// background.
class Zoomer : public ScrollZoomer
{
    Q_OBJECT

public:
    explicit Zoomer(QWidget *canvas);

    QwtText trackerTextF(QPointF const &position) const override;
    void rescale() override;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
