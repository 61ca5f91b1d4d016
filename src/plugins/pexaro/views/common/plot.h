#pragma once

#include "../viewsnamespace.h"

#include <qwt_plot.h>

#include <QSizeF>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// The plot widget every chart of the views embeds; the charts own its look.
// It asks for the room that shows its title and its axes' labels and titles
// whole, each on one line: squeezed below that, a title was cut ("pectrur")
// and an axis's labels ran into each other. Out of sight (outOfSight())
// it is replotted when it is shown, not at each change.
class Plot : public QwtPlot
{
public:
    explicit Plot(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;
    void replot() override;
    // The canvas shows a unit alike along both axes over these spans (x, y),
    // as a rescaler that keeps its aspect makes it, widening the interval of
    // one axis when the canvas has room to spare that way: the least size
    // then keeps the labels of both axes apart at the one scale. Empty (the
    // default): each axis has its own scale.
    void setEqualUnits(QSizeF const &spans);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_replotDue = false;
    QSizeF m_equalUnits;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
