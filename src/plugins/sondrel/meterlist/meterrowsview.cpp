/*
 * A list view that saves work on repeated paints by keeping two things: each row's place and the
 * options the rows are painted with. The places are dropped in each override that sees rows,
 * layout, size or scrolling change, before the base class does its part. The options are checked
 * against a key of their inputs whenever they are asked for. A change of the state role alone
 * skips the base class and repaints one icon.
 */
#include "meterrowsview.h"

#include "meterselectorstyleditemdelegate.h"

#include <QEvent>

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
    auto const *rows = qobject_cast<Sondrel::MeterSelectorStyledItemDelegate *>(itemDelegate());
    bool const stateAlone = roles.size() == 1 && roles.first() == m_stateRole;
    // The short way needs one valid index and the state as the sole role. An empty role list means
    // that anything may have changed, so it takes the full way.
    if (rows && stateAlone && topLeft == bottomRight && topLeft.isValid()) {
        viewport()->update(rows->iconRect(rowRect(topLeft)));
        return;
    }
    forgetRows();
    QListView::dataChanged(topLeft, bottomRight, roles);
}

QRect MeterRowsView::rowRect(QModelIndex const &index) const
{
    // Places are kept by row number alone, so a child index or one of another model is answered
    // directly.
    if (!index.isValid() || index.parent().isValid() || index.model() != model())
        return visualRect(index);
    int const row = index.row();
    if (row >= m_rows.size())
        m_rows.resize(row + 1);
    QRect &kept = m_rows[row];
    if (!kept.isValid())
        kept = visualRect(index);
    return kept;
}

void MeterRowsView::forgetRows() const
{
    m_rows.clear();
}

void MeterRowsView::reset()
{
    forgetRows();
    QListView::reset();
}

void MeterRowsView::doItemsLayout()
{
    forgetRows();
    QListView::doItemsLayout();
}

void MeterRowsView::rowsInserted(QModelIndex const &parent, int start, int end)
{
    forgetRows();
    QListView::rowsInserted(parent, start, end);
}

// Removing row 2 of 5 gives rows 3 and 4 new numbers and places, so none of the kept ones can
// stay.
void MeterRowsView::rowsAboutToBeRemoved(QModelIndex const &parent, int start, int end)
{
    forgetRows();
    QListView::rowsAboutToBeRemoved(parent, start, end);
}

void MeterRowsView::updateGeometries()
{
    forgetRows();
    QListView::updateGeometries();
}

// Places are in viewport coordinates: scrolling down by 20 pixels moves a row from y 60 to 40.
void MeterRowsView::scrollContentsBy(int dx, int dy)
{
    forgetRows();
    QListView::scrollContentsBy(dx, dy);
}

void MeterRowsView::resizeEvent(QResizeEvent *event)
{
    forgetRows();
    QListView::resizeEvent(event);
}

// A field added to the key must be compared here and filled in optionsKey(), or its change leaves
// old options in use.
bool MeterRowsView::OptionsKey::operator==(OptionsKey const &other) const
{
    return enabled == other.enabled && focus == other.focus && active == other.active
        && keyboardFocusChange == other.keyboardFocusChange && direction == other.direction
        && palette == other.palette && font == other.font && style == other.style
        && locale == other.locale && iconSize == other.iconSize && gridSize == other.gridSize
        && viewMode == other.viewMode && wordWrap == other.wordWrap && elideMode == other.elideMode;
}

MeterRowsView::OptionsKey MeterRowsView::optionsKey() const
{
    OptionsKey key;
    key.enabled = isEnabled();
    key.focus = hasFocus();
    key.active = isActiveWindow();
    key.keyboardFocusChange = window()->testAttribute(Qt::WA_KeyboardFocusChange);
    key.direction = layoutDirection();
    key.palette = palette().cacheKey();
    key.font = font();
    key.style = style();
    key.locale = locale();
    key.iconSize = iconSize();
    key.gridSize = gridSize();
    key.viewMode = viewMode();
    key.wordWrap = wordWrap();
    key.elideMode = textElideMode();
    return key;
}

QStyleOptionViewItem MeterRowsView::viewOptions() const
{
    OptionsKey key = optionsKey();
    if (!m_optionsKey || !(key == *m_optionsKey)) {
        m_options = QListView::viewOptions();
        m_optionsKey = std::move(key);
    }
    return m_options;
}

// A new style sheet can change the style's answers while the style pointer in the key stays the
// same.
void MeterRowsView::changeEvent(QEvent *event)
{
    // A style sheet set on the view, one of its parents or the program.
    if (event->type() == QEvent::StyleChange)
        m_optionsKey.reset();
    QListView::changeEvent(event);
}

} // namespace Internal
} // namespace Sondrel
