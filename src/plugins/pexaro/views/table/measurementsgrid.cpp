#include "measurementsgrid.h"

#include "steadyscrollbar.h"

#include "../common/measurementsheader.h"

#include <QHeaderView>
#include <QMargins>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <utility>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

MeasurementsGrid::MeasurementsGrid(QWidget *parent)
    : LateGeometryTable(parent)
{
    // A header that measures only the sections whose titles are new.
    setHorizontalHeader(new MeasurementsHeader(this));
    // Each capture widens the range of the bar across the columns; it is
    // painted again only when that changes what it shows.
    setHorizontalScrollBar(new SteadyScrollBar(Qt::Horizontal, this));
    // Qt's table repaints on these two signals of its columns' header; the
    // grid answers them itself, and hands back to Qt what it cannot move.
    QHeaderView *header = horizontalHeader();
    disconnect(header, SIGNAL(sectionCountChanged(int, int)), this,
               SLOT(columnCountChanged(int, int)));
    disconnect(header, SIGNAL(sectionResized(int, int, int)), this,
               SLOT(columnResized(int, int, int)));
    connect(header, &QHeaderView::sectionCountChanged, this, &MeasurementsGrid::countChanged);
    connect(header, &QHeaderView::sectionResized, this, &MeasurementsGrid::widthChanged);
    // Qt's table keeps the cells clear of its lines and draws none with
    // this pen; paintEvent() draws them.
    setGridStyle(Qt::NoPen);
}

MeasurementsGrid::~MeasurementsGrid() = default;

void MeasurementsGrid::setModel(QAbstractItemModel *model)
{
    if (QAbstractItemModel *old = this->model()) {
        disconnect(old, &QAbstractItemModel::columnsAboutToBeInserted, this,
                   &MeasurementsGrid::columnsComing);
        disconnect(old, &QAbstractItemModel::columnsInserted, this, &MeasurementsGrid::columnsCame);
    }
    m_comingFirst = m_comingLast = -1;
    quietHeader(false);
    QTableView::setModel(model);
    if (!model)
        return;
    connect(model, &QAbstractItemModel::columnsAboutToBeInserted, this,
            &MeasurementsGrid::columnsComing);
    // After the header's own handler, which QTableView::setModel connected.
    connect(model, &QAbstractItemModel::columnsInserted, this, &MeasurementsGrid::columnsCame);
}

void MeasurementsGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // Where Qt's table paints no cell, it draws no line either.
    if (!showGrid() || horizontalHeader()->count() == 0 || verticalHeader()->count() == 0
        || !itemDelegate())
        return;
    QStyleOptionViewItem const option = viewOptions();
    QColor const color = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    QPainter painter(viewport());
    for (QRect const &dirty : event->region())
        paintGridLines(painter, dirty, color);
}

// The lines Qt's table draws over a dirty area: the last pixel row of each
// shown row and the last pixel column of each shown column (the first, right
// to left), across the area, which ends with the last row and column.
void MeasurementsGrid::paintGridLines(QPainter &painter, QRect dirty, QColor const &color) const
{
    QHeaderView const *columns = horizontalHeader();
    QHeaderView const *rows = verticalHeader();
    bool const rightToLeft = isRightToLeft();
    int const lastX = columns->length() - columns->offset() - (rightToLeft ? 0 : 1);
    int const lastY = rows->length() - rows->offset() - 1;
    dirty.setBottom(qMin(dirty.bottom(), lastY));
    if (rightToLeft)
        dirty.setLeft(qMax(dirty.left(), viewport()->width() - lastX));
    else
        dirty.setRight(qMin(dirty.right(), lastX));
    if (!dirty.isValid())
        return;
    int left = columns->visualIndexAt(dirty.left());
    int right = columns->visualIndexAt(dirty.right());
    if (rightToLeft)
        std::swap(left, right);
    if (left == -1)
        left = 0;
    if (right == -1)
        right = columns->count() - 1;
    int bottom = rows->visualIndexAt(dirty.bottom());
    if (bottom == -1)
        bottom = rows->count() - 1;
    int const top = rows->visualIndexAt(dirty.top());
    if (top == -1 || top > bottom)
        return;
    for (int visual = top; visual <= bottom; ++visual) {
        int const row = rows->logicalIndex(visual);
        if (rows->isSectionHidden(row))
            continue;
        int const y = rowViewportPosition(row) + rowHeight(row) - 1;
        painter.fillRect(QRect(dirty.left(), y, dirty.width(), 1), color);
    }
    for (int visual = left; visual <= right; ++visual) {
        int const column = columns->logicalIndex(visual);
        if (columns->isSectionHidden(column))
            continue;
        int const x = columnViewportPosition(column) + (rightToLeft ? 0 : columnWidth(column) - 1);
        painter.fillRect(QRect(x, dirty.top(), 1, dirty.height()), color);
    }
}

void MeasurementsGrid::setColumnFitter(std::function<void(int, int)> fitter)
{
    m_fitter = std::move(fitter);
}

void MeasurementsGrid::columnsComing(QModelIndex const &parent, int first, int last)
{
    if (parent.isValid())
        return;
    m_comingFirst = first;
    m_comingLast = last;
}

void MeasurementsGrid::columnsCame(QModelIndex const &parent, int first, int last)
{
    if (!parent.isValid() && m_fitter && !m_fittedFirst)
        m_fitter(first, last);
    m_fittedFirst = false;
    quietHeader(false);
}

void MeasurementsGrid::quietHeader(bool quiet)
{
    QHeaderView *header = horizontalHeader();
    QWidget *area = header->viewport();
    if (quiet == m_headerQuiet)
        return;
    m_headerQuiet = quiet;
    // The attribute alone: setUpdatesEnabled(true) would repaint it whole.
    area->setAttribute(Qt::WA_UpdatesDisabled, quiet);
    if (quiet) {
        m_quietSize = area->size();
        m_quietOffset = header->offset();
        m_headerWhole = false;
    } else if (m_headerWhole || area->size() != m_quietSize || header->offset() != m_quietOffset) {
        area->update();
    }
}

bool MeasurementsGrid::canMoveCells(int column) const
{
    QHeaderView const *header = horizontalHeader();
    if (isRightToLeft() || header->sectionsMoved() || header->stretchLastSection()
        || header->cascadingSectionResizes())
        return false;
    QHeaderView::ResizeMode const mode = header->sectionResizeMode(column);
    return mode == QHeaderView::Interactive || mode == QHeaderView::Fixed;
}

// Qt's table lays out its headers, viewport and scroll bars whenever it
// sets the bars' ranges, asking the style for each bar's size, though only
// the range across changes when a column comes or is fitted and the bar
// across was needed already. Then only that range is set, as Qt's table sets
// it; anything else is laid out by Qt's table.
bool MeasurementsGrid::onlyColumnRangeChanged() const
{
    QHeaderView const *columns = horizontalHeader();
    QHeaderView const *rows = verticalHeader();
    QScrollBar const *bar = horizontalScrollBar();
    if (holdsLayout() || isRightToLeft() || horizontalScrollMode() != ScrollPerItem
        || horizontalScrollBarPolicy() != Qt::ScrollBarAsNeeded || !bar->isVisibleTo(this)
        || bar->maximum() <= 0 || columns->length() <= maximumViewportSize().width())
        return false;
    int const width = rows->isHidden()
        ? 0
        : qMin(qMax(rows->minimumWidth(), rows->sizeHint().width()), rows->maximumWidth());
    int const height = columns->isHidden()
        ? 0
        : qMin(qMax(columns->minimumHeight(), columns->sizeHint().height()),
               columns->maximumHeight());
    QRect const area = viewport()->geometry();
    return viewportMargins() == QMargins(width, height, 0, 0)
        && rows->geometry() == QRect(area.left() - width, area.top(), width, area.height())
        && columns->geometry() == QRect(area.left(), area.top() - height, area.width(), height);
}

void MeasurementsGrid::setColumnRange()
{
    QHeaderView *columns = horizontalHeader();
    int const viewportWidth = viewport()->width();
    int const count = columns->count();
    // The columns at the end that fit in the viewport whole, at least one.
    int inView = 0;
    for (int width = 0, visual = count - 1; visual >= 0; --visual) {
        int const logical = columns->logicalIndex(visual);
        if (columns->isSectionHidden(logical))
            continue;
        width += columns->sectionSize(logical);
        if (width > viewportWidth)
            break;
        ++inView;
    }
    inView = qMax(inView, 1);
    int const shown = count - columns->hiddenSectionCount();
    QScrollBar *bar = horizontalScrollBar();
    bar->setRange(0, shown - inView);
    bar->setPageStep(inView);
    if (inView >= shown)
        columns->setOffset(0);
    bar->setSingleStep(1);
    QAbstractItemView::updateGeometries();
    noteLaidOut();
}

bool MeasurementsGrid::keepOffset()
{
    QHeaderView *header = horizontalHeader();
    int const before = header->offset();
    // The scroll bar takes the new columns' range however the grid is
    // repainted.
    if (onlyColumnRangeChanged())
        setColumnRange();
    else
        updateGeometries();
    if (horizontalScrollMode() == QAbstractItemView::ScrollPerItem)
        header->setOffsetToSectionPosition(horizontalScrollBar()->value());
    else
        header->setOffset(horizontalScrollBar()->value());
    // Scrolled across, the cells moved into view at the left edge were not
    // always drawn as a whole repaint draws them: only the unscrolled grid,
    // where a capture's column comes first, moves its cells.
    return before == 0 && header->offset() == before;
}

// Columns came: the cells from the first new column's place rightwards move
// across by the new columns' width, which is painted afresh.
void MeasurementsGrid::countChanged(int oldCount, int newCount)
{
    int const first = m_comingFirst;
    int const last = m_comingLast;
    m_comingFirst = m_comingLast = -1;
    bool const inserted = first >= 0 && newCount - oldCount == last - first + 1;
    if (!inserted || !canMoveCells(first)) {
        QTableView::columnCountChanged(oldCount, newCount);
        return;
    }
    // The new columns are fitted before anything moves: the drawn cells
    // then move once, by the widths the columns keep.
    quietHeader(true);
    if (m_fitter) {
        m_fitting = true;
        m_fitter(first, last);
        m_fitting = false;
        m_fittedFirst = true;
    }
    if (!keepOffset()) {
        m_headerWhole = true;
        viewport()->update();
        return;
    }
    int const left = columnViewportPosition(first);
    int const width = columnViewportPosition(last) + columnWidth(last) - left;
    moveCells(left, width, left, left + width);
    // In the header the sections beside the new ones are painted too: the
    // style may draw a first or last section's end otherwise.
    QHeaderView const *header = horizontalHeader();
    int const before = first > 0 ? header->sectionViewportPosition(first - 1) : left;
    int const after = last + 1 < header->count()
        ? header->sectionViewportPosition(last + 1) + header->sectionSize(last + 1)
        : left + width;
    moveSections(left, width, before, after);
}

// A column's width changed (fitted to its texts, or dragged): what lies right
// of it moves by the difference, and the column itself is painted afresh.
void MeasurementsGrid::widthChanged(int column, int oldWidth, int newWidth)
{
    // A new column fitted before the cells move: the move paints it.
    if (m_fitting)
        return;
    if (!canMoveCells(column)) {
        m_headerWhole = m_headerQuiet;
        QTableView::columnResized(column, oldWidth, newWidth);
        return;
    }
    if (!keepOffset()) {
        m_headerWhole = m_headerQuiet;
        viewport()->update();
        return;
    }
    int const left = columnViewportPosition(column);
    int const right = left + qMax(oldWidth, newWidth);
    moveCells(left + oldWidth, newWidth - oldWidth, left, right);
    // Unless quiet, the header has repainted what lies right of the column.
    if (m_headerQuiet)
        moveSections(left + oldWidth, newWidth - oldWidth, left, right);
}

void MeasurementsGrid::moveCells(int from, int dx, int left, int right)
{
    // Below the last row the table draws neither cells nor grid lines: what
    // shows there is the viewport's background wherever the cells are, and
    // is neither moved nor painted again.
    QHeaderView const *rows = verticalHeader();
    moveArea(viewport(), from, dx, left, right, rows->length() - rows->offset());
}

void MeasurementsGrid::moveSections(int from, int dx, int left, int right)
{
    QWidget *area = horizontalHeader()->viewport();
    area->setAttribute(Qt::WA_UpdatesDisabled, false);
    moveArea(area, from, dx, left, right, area->height());
    area->setAttribute(Qt::WA_UpdatesDisabled, m_headerQuiet);
}

void MeasurementsGrid::moveArea(QWidget *area, int from, int dx, int left, int right, int bottom)
{
    QRect const whole = area->rect() & QRect(0, 0, area->width(), bottom);
    QRect const moved = QRect(from, 0, whole.width() - from, whole.height()) & whole;
    if (dx != 0 && !moved.isEmpty())
        area->scroll(dx, 0, moved);
    QRect const fresh = QRect(left, 0, right - left, whole.height()) & whole;
    if (!fresh.isEmpty())
        area->update(fresh);
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
