#include "measurementsgrid.h"

#include "steadyscrollbar.h"

#include "../common/measurementsheader.h"

#include <QHeaderView>
#include <QScrollBar>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

MeasurementsGrid::MeasurementsGrid(QWidget *parent)
    : QTableView(parent)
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

bool MeasurementsGrid::keepOffset()
{
    QHeaderView *header = horizontalHeader();
    int const before = header->offset();
    // The scroll bar takes the new columns' range however the grid is
    // repainted.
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
