#pragma once

#include "../viewsnamespace.h"

#include <qwt_plot_picker.h>

class QWidget;

namespace PEXARO_VIEWS_NAMESPACE {

// The coordinate read-out that follows the pointer over a chart's canvas
// (bottom x, left y): always on, no selection, on a translucent white
// background so it stays legible over the colour background.
class PlotTracker : public QwtPlotPicker
{
    Q_OBJECT

public:
    explicit PlotTracker(QWidget *canvas);

protected:
    QwtText trackerTextF(QPointF const &pos) const override;
};

} // namespace PEXARO_VIEWS_NAMESPACE
