#pragma once

#include "../viewsnamespace.h"

#include <qwt_plot.h>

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

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_replotDue = false;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
