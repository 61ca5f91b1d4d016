/*
 * Sets up a MeasurementsListView as the content of a titled tool bar widget. The constructor
 * creates the list, limits it to one selected row at a time and hands it over in a layout without
 * margins.
 */
#include "measurementslistwidget.h"

#include "measurementslistview.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace PEXARO_VIEWS_NAMESPACE {

MeasurementsListWidget::MeasurementsListWidget(QWidget *parent)
    : Utils::ToolBarWidget(parent, QStringLiteral("MEASUREMENTS"), 24, false)
    , m_list(new MeasurementsListView(this))
{
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The sections follow their contents, so the user cannot drag them to another width.
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // With no fill of its own, the viewport lets the background behind it show through.
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAlternatingRowColors(false);

    auto *layout = new QVBoxLayout;
    layout->setObjectName(QStringLiteral("ToolbarWidget Widget Layout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    setWidgetLayout(layout);
}

MeasurementsListWidget::~MeasurementsListWidget() = default;

} // namespace PEXARO_VIEWS_NAMESPACE
