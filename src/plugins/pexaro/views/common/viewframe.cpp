#include "viewframe.h"

#include <utils/widgets/scrollpanel.h>
#include <utils/widgets/skinnysplitter.h>

#include <QToolBar>
#include <QVBoxLayout>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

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
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(splitter);
    return makeColumn(splitter, constraint);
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
    frame.panels = new QWidget;
    auto *rightLayout = new QVBoxLayout(frame.panels);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rightLayout->setSizeConstraint(QLayout::SetMinimumSize);
    frame.panels->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    new Utils::ScrollPanel(frame.panels, splitter);
    splitter->setCollapsible(1, false);
    return frame;
}

void fillView(ViewFrame const &frame, QToolBar *toolBar, QWidget *chart,
              QList<QWidget *> const &panels)
{
    fillChartSide(frame.left, toolBar, chart);
    auto *rightLayout = static_cast<QVBoxLayout *>(frame.panels->layout());
    for (QWidget *panel : panels)
        rightLayout->addWidget(panel);
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
