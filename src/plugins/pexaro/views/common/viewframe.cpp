#include "viewframe.h"
#include "panelreflow.h"

#include <utils/widgets/scrollpanel.h>
#include <utils/widgets/skinnysplitter.h>

#include <QToolBar>
#include <QVBoxLayout>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

void fillWith(QWidget *view, QWidget *part)
{
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(part);
}

QWidget *makeColumn(QWidget *parent, QLayout::SizeConstraint constraint)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(constraint);
    return column;
}

QWidget *frameChartSide(QWidget *view, Utils::SkinnySplitter *splitter,
                        QLayout::SizeConstraint constraint)
{
    fillWith(view, splitter);
    QWidget *const left = makeColumn(splitter, constraint);
    new PanelReflow(splitter);
    return left;
}

void fillChartSide(QWidget *left, QToolBar *toolBar, QWidget *chart)
{
    left->layout()->addWidget(toolBar);
    left->layout()->addWidget(chart);
}

ViewFrame frameView(QWidget *view, Utils::SkinnySplitter *splitter)
{
    ViewFrame frame;
    frame.left = frameChartSide(view, splitter, QLayout::SetMaximumSize);
    frame.panels = makeColumn(nullptr, QLayout::SetMinimumSize);
    frame.panels->layout()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    frame.panels->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    new Utils::ScrollPanel(frame.panels, splitter);
    splitter->setCollapsible(1, false);
    return frame;
}

void fillView(ViewFrame const &frame, QToolBar *toolBar, QWidget *chart,
              QList<QWidget *> const &panels)
{
    fillChartSide(frame.left, toolBar, chart);
    for (QWidget *panel : panels)
        frame.panels->layout()->addWidget(panel);
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
