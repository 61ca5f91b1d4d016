#pragma once

#include "../viewsnamespace.h"

#include <QLayout>
#include <QList>

class QToolBar;
class QWidget;

namespace Utils {
class SkinnySplitter;
}

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// A view's frame, made before its parts so that each part is made where it
// stays: a part measured under the style sheet and then moved is polished
// again with all it contains, which made every view's start several times
// dearer. The splitter fills the view; its left side takes the tool bar
// over the chart; its right side is the panel area, one panel under the
// other at their own width, which scrolls and cannot be collapsed.
struct ViewFrame
{
    QWidget *left = nullptr;
    QWidget *panels = nullptr;
};

// Gives the whole of `view` to `part` (a child of the view), without
// margins.
void fillWith(QWidget *view, QWidget *part);

// A column in `parent`: a widget whose parts go one under the other without
// margins or spacing, laid out under `constraint`.
QWidget *makeColumn(QWidget *parent,
                    QLayout::SizeConstraint constraint = QLayout::SetDefaultConstraint);

// The left side alone, for a view whose right side is one panel made in
// the splitter after it: the splitter filling `view` (of which it is a
// child) and the left side's column, laid out under `constraint`. While the
// view is too narrow for the panel beside the chart, it goes under it
// (PanelReflow).
QWidget *frameChartSide(QWidget *view, Utils::SkinnySplitter *splitter,
                        QLayout::SizeConstraint constraint = QLayout::SetDefaultConstraint);
// Puts the tool bar over the chart (made in the left side, or in another
// column). A tool bar with a style sheet of its own is made in the view and
// moved here: it takes its margins from its sheet only when it moves or its
// style changes (Qt sets them when the bar is made, and a sheet set later
// under the application's style sheet only polishes the bar again), and a
// bar made in place kept the wider margins, which shrank its buttons.
void fillChartSide(QWidget *left, QToolBar *toolBar, QWidget *chart);

// Makes the frame in `view` around `splitter` (a child of the view). The
// panels scroll, and the view never asks for more height than a maximised
// window on a 1366 x 768 screen gives it (the view bar and the status strip
// stay in sight); while the view is too narrow for the panels beside the
// chart, they go under it (PanelReflow).
ViewFrame frameView(QWidget *view, Utils::SkinnySplitter *splitter);
// Puts the tool bar and the chart (see fillChartSide) and the panels (made
// in the panel area) in their places, in that order.
void fillView(ViewFrame const &frame, QToolBar *toolBar, QWidget *chart,
              QList<QWidget *> const &panels);

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
