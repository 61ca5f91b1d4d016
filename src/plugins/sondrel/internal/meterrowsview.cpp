/*
 * Narrows the repaint after a change of one row's state to that row's icon, and leaves other
 * changes to QListView.
 */
#include "meterrowsview.h"

#include "../meterlistwidget.h"

namespace Sondrel {
namespace Internal {

MeterRowsView::MeterRowsView(int stateRole, QWidget *parent)
    : QListView(parent)
    , m_stateRole(stateRole)
{ }

MeterRowsView::~MeterRowsView() = default;

void MeterRowsView::dataChanged(QModelIndex const &topLeft, QModelIndex const &bottomRight,
                                QVector<int> const &roles)
{
    auto const *rows = qobject_cast<MeterSelectorStyledItemDelegate *>(itemDelegate());
    // An empty role list means that anything may have changed, so it takes the full path below, as
    // a range of rows does.
    bool const stateAlone = roles.size() == 1 && roles.first() == m_stateRole;
    if (rows && stateAlone && topLeft == bottomRight && topLeft.isValid()) {
        viewport()->update(rows->iconRect(visualRect(topLeft)));
        return;
    }
    QListView::dataChanged(topLeft, bottomRight, roles);
}

} // namespace Internal
} // namespace Sondrel
