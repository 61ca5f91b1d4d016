#include "lategeometrytable.h"

#include "outofsight.h"

#include <QHeaderView>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

LateGeometryTable::LateGeometryTable(QWidget *parent)
    : QTableView(parent)
{ }

LateGeometryTable::~LateGeometryTable() = default;

bool LateGeometryTable::holdsLayout() const
{
    return outOfSight(this);
}

void LateGeometryTable::updateGeometries()
{
    QHeaderView const *columns = horizontalHeader();
    QHeaderView const *rows = verticalHeader();
    QSize const length(columns->length(), rows->length());
    bool const shrank
        = length.width() < m_laidLength.width() || length.height() < m_laidLength.height();
    if (holdsLayout() && !shrank) {
        m_layoutDue = true;
        return;
    }
    m_layoutDue = false;
    QTableView::updateGeometries();
    m_laidLength = length;
}

void LateGeometryTable::noteLaidOut()
{
    m_layoutDue = false;
    m_laidLength = QSize(horizontalHeader()->length(), verticalHeader()->length());
}

// The last place asked for counts: each would have brought its cell into
// view in turn, the last one last.
void LateGeometryTable::scrollTo(QModelIndex const &index, ScrollHint hint)
{
    if (holdsLayout()) {
        m_scrollDue = index;
        m_scrollHint = hint;
        m_currentLast = false;
        return;
    }
    QTableView::scrollTo(index, hint);
}

// Hidden, Qt's table scrolls to a new current cell when it is shown.
void LateGeometryTable::currentChanged(QModelIndex const &current, QModelIndex const &previous)
{
    QTableView::currentChanged(current, previous);
    if (holdsLayout())
        m_currentLast = true;
}

// Shown (visible by now), the table lays out before Qt's table handles the
// showing, which scrolls to a current cell that changed while it was hidden;
// the scroll asked for comes before or after that one, as it was asked.
bool LateGeometryTable::event(QEvent *event)
{
    if (event->type() != QEvent::Show)
        return QTableView::event(event);
    if (m_layoutDue)
        updateGeometries();
    QPersistentModelIndex const due = m_scrollDue;
    bool const currentLast = m_currentLast;
    m_scrollDue = QPersistentModelIndex();
    m_currentLast = false;
    if (due.isValid() && currentLast)
        QTableView::scrollTo(due, m_scrollHint);
    bool const done = QTableView::event(event);
    if (due.isValid() && !currentLast)
        QTableView::scrollTo(due, m_scrollHint);
    return done;
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
