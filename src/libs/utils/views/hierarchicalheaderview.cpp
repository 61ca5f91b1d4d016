/*
 * Draws a header of nested cells, where a parent cell spans the sections of the leaves below it.
 * The tree comes from a separate header model, which the data model hands over in setModel(); its
 * leaves, read from left to right, are the sections. Sizing and painting both look up the leaf of
 * a section and then walk its ancestors. Leaves are collected afresh on each call, so no cached
 * list has to be kept in step with the header model. A section without a leaf falls back to the
 * plain QHeaderView behaviour.
 */
#include "hierarchicalheaderview.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QPainter>
#include <QPointer>

class HierarchicalHeaderViewPrivate
{
public:
    // Not owned. The pointer turns null when the model is destroyed, after which leaves() is empty
    // and the plain header is drawn.
    QPointer<QAbstractItemModel> headerModel;

    // Collects the leaves below a cell depth first, taking children from the columns of row 0. A
    // cell without columns is its own leaf, so the result is never empty. The cell must be valid,
    // since its model is used at once.
    static QModelIndexList leavesOf(const QModelIndex &cell)
    {
        QModelIndexList result;
        const int children = cell.model()->columnCount(cell);
        if (children == 0) {
            result << cell;
            return result;
        }
        for (int j = 0; j < children; ++j)
            result << leavesOf(cell.model()->index(0, j, cell));
        return result;
    }

    // The position in this list is the logical section. With a top cell A over A1 and A2, followed
    // by a childless B, sections 0, 1 and 2 are A1, A2 and B.
    QModelIndexList leaves() const
    {
        QModelIndexList result;
        if (!headerModel)
            return result;
        const int top = headerModel->columnCount();
        for (int i = 0; i < top; ++i)
            result << leavesOf(headerModel->index(0, i));
        return result;
    }

    // An index outside the list gives an invalid index, which callers take as the sign to use the
    // default behaviour.
    QModelIndex leaf(int section) const
    {
        const QModelIndexList all = leaves();
        return section >= 0 && section < all.size() ? all.at(section) : QModelIndex();
    }

    // Lists the cells from the top one down to the leaf, the order in which paintSection() stacks
    // them.
    static QModelIndexList pathTo(const QModelIndex &leaf)
    {
        QModelIndexList path;
        for (QModelIndex cell = leaf; cell.isValid(); cell = cell.parent())
            path.prepend(cell);
        return path;
    }

    static QFont cellFont(const QModelIndex &cell, const QHeaderView *view)
    {
        const QVariant data = cell.data(Qt::FontRole);
        QFont font = data.canConvert<QFont>() ? qvariant_cast<QFont>(data) : view->font();
        // The weight is set last and so overrides that of the model's or the view's font.
        font.setWeight(75);
        return font;
    }

    static QSize cellSize(const QModelIndex &cell, const HierarchicalHeaderView *view,
                          QStyleOptionHeader option)
    {
        const QVariant hint = cell.data(Qt::SizeHintRole);
        // A size hint acts as a minimum in expandedTo() below; without one, (-1, -1) loses to the
        // computed size.
        QSize result = hint.isValid() ? hint.toSize() : QSize(-1, -1);
        const QFontMetrics metrics(cellFont(cell, view));
        QSize textSize = metrics.size(0, cell.data(Qt::DisplayRole).toString());
        // Data under UserRole marks a cell whose text is drawn turned by 90 degrees, so its width
        // and height change places.
        if (cell.data(Qt::UserRole).isValid())
            textSize.transpose();
        option.text = cell.data(Qt::DisplayRole).toString();
        const QSize styleSize = view->style()->sizeFromContents(QStyle::CT_HeaderSection, &option,
                                                                QSize(-1, -1), view);
        const QSize computed = styleSize + textSize - metrics.size(0, QString());
        return result.expandedTo(computed);
    }
};

HierarchicalHeaderView::HierarchicalHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
    , d(new HierarchicalHeaderViewPrivate)
{
    // A parent cell changes its span when one of its leaves is resized, so the sections sharing it
    // need a repaint.
    connect(this, &QHeaderView::sectionResized, this, &HierarchicalHeaderView::on_sectionResized);
}

HierarchicalHeaderView::~HierarchicalHeaderView()
{
    delete d;
}

QAbstractItemModel *HierarchicalHeaderView::headerModel() const
{
    return d->headerModel;
}

void HierarchicalHeaderView::setModel(QAbstractItemModel *newModel)
{
    // Cleared first, so a new model without a header model does not keep the previous tree.
    d->headerModel.clear();
    if (newModel) {
        const int role = orientation() == Qt::Horizontal ? Qt::UserRole : Qt::UserRole + 1;
        // The data model is asked with an invalid index and must answer with its header model as a
        // QObject pointer, under one role for each orientation. Another answer leaves the pointer
        // null.
        const QVariant data = newModel->data(QModelIndex(), role);
        d->headerModel = qobject_cast<QAbstractItemModel *>(data.value<QObject *>());
    }
    // The header model is already stored here, so sizes computed during this call use the new
    // tree.
    QHeaderView::setModel(newModel);
    if (newModel) {
        const int count
            = orientation() == Qt::Horizontal ? newModel->columnCount() : newModel->rowCount();
        if (count > 0)
            initializeSections(0, count - 1);
    }
}

QStyleOptionHeader HierarchicalHeaderView::styleOptionForCell(int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    if (window()->isActiveWindow())
        option.state |= QStyle::State_Active;
    option.textAlignment = Qt::AlignCenter;
    option.iconAlignment = Qt::AlignVCenter;
    option.section = logicalIndex;

    // Position and neighbours go by visual order, because sections may have been moved away from
    // their logical order.
    const int visual = visualIndex(logicalIndex);
    if (count() == 1)
        option.position = QStyleOptionHeader::OnlyOneSection;
    else if (visual == 0)
        option.position = QStyleOptionHeader::Beginning;
    else if (visual == count() - 1)
        option.position = QStyleOptionHeader::End;
    else
        option.position = QStyleOptionHeader::Middle;

    if (sectionsClickable() && highlightSections() && selectionModel() && model()) {
        const bool horizontal = orientation() == Qt::Horizontal;
        auto intersects = [&](int section) {
            return horizontal ? selectionModel()->columnIntersectsSelection(section, rootIndex())
                              : selectionModel()->rowIntersectsSelection(section, rootIndex());
        };
        auto whole = [&](int section) {
            return horizontal ? selectionModel()->isColumnSelected(section, rootIndex())
                              : selectionModel()->isRowSelected(section, rootIndex());
        };
        // A section is On when the selection touches it and Sunken only when it is selected over
        // its whole length.
        if (intersects(logicalIndex))
            option.state |= QStyle::State_On;
        if (whole(logicalIndex))
            option.state |= QStyle::State_Sunken;

        // -1 stands for no neighbour at either end, and the checks below count it as not selected.
        const int previous = visual > 0 ? this->logicalIndex(visual - 1) : -1;
        const int next = visual < count() - 1 ? this->logicalIndex(visual + 1) : -1;
        const bool previousSelected = previous >= 0 && whole(previous);
        const bool nextSelected = next >= 0 && whole(next);
        if (previousSelected && nextSelected)
            option.selectedPosition = QStyleOptionHeader::NextAndPreviousAreSelected;
        else if (previousSelected)
            option.selectedPosition = QStyleOptionHeader::PreviousIsSelected;
        else if (nextSelected)
            option.selectedPosition = QStyleOptionHeader::NextIsSelected;
        else
            option.selectedPosition = QStyleOptionHeader::NotAdjacent;
    }
    return option;
}

QSize HierarchicalHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    const QModelIndex leaf = d->leaf(logicalIndex);
    if (!leaf.isValid())
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    const QStyleOptionHeader option = styleOptionForCell(logicalIndex);
    QSize size = HierarchicalHeaderViewPrivate::cellSize(leaf, this, option);
    // Ancestors add to the header's thickness only. A leaf 25 high under two cells of 20 needs 65,
    // while its width stays its own, so a long parent title does not widen the leaves.
    for (QModelIndex cell = leaf.parent(); cell.isValid(); cell = cell.parent()) {
        const QSize cellSize = HierarchicalHeaderViewPrivate::cellSize(cell, this, option);
        if (orientation() == Qt::Horizontal)
            size.rheight() += cellSize.height();
        else
            size.rwidth() += cellSize.width();
    }
    return size;
}

// Each section paints its whole path from the top cell to the leaf. A shared parent is therefore
// painted again for each of its leaves, each time with its full rectangle, so the pieces fit
// together.
void HierarchicalHeaderView::paintSection(QPainter *painter, const QRect &rect,
                                          int logicalIndex) const
{
    const QModelIndex leaf = d->leaf(logicalIndex);
    if (!rect.isValid() || !leaf.isValid()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    const QPointF brushOrigin = painter->brushOrigin();
    const bool horizontal = orientation() == Qt::Horizontal;
    const QStyleOptionHeader sectionOption = styleOptionForCell(logicalIndex);
    const QModelIndexList allLeaves = d->leaves();
    const QModelIndexList path = HierarchicalHeaderViewPrivate::pathTo(leaf);

    int offset = 0; // along the thickness of the header
    for (const QModelIndex &cell : path) {
        QStyleOptionHeader option = sectionOption;
        const bool isLeaf = cell == leaf;
        // The selection state belongs to the section, so only the leaf shows it.
        if (!isLeaf)
            option.state &= ~(QStyle::State_Sunken | QStyle::State_On);
        const QVariant foreground = cell.data(Qt::ForegroundRole);
        if (foreground.canConvert<QBrush>())
            option.palette.setBrush(QPalette::ButtonText, qvariant_cast<QBrush>(foreground));
        const QVariant background = cell.data(Qt::BackgroundRole);
        if (background.canConvert<QBrush>()) {
            option.palette.setBrush(QPalette::Button, qvariant_cast<QBrush>(background));
            option.palette.setBrush(QPalette::Window, qvariant_cast<QBrush>(background));
        }

        // The cell spans the sections of all leaves below it.
        const QModelIndexList cellLeaves = HierarchicalHeaderViewPrivate::leavesOf(cell);
        // `before` is the part of the span lying visually ahead of this section, `length` the
        // whole span. For a parent over sections 60 and 40 wide, painting the second gives 60 and
        // 100, so the cell starts 60 pixels left of the section.
        int before = 0;
        int length = 0;
        for (const QModelIndex &l : cellLeaves) {
            const int section = allLeaves.indexOf(l);
            if (section < 0)
                continue;
            const int size = sectionSize(section);
            length += size;
            if (visualIndex(section) < visualIndex(logicalIndex))
                before += size;
        }
        const QSize size = HierarchicalHeaderViewPrivate::cellSize(cell, this, option);
        QRect cellRect;
        if (horizontal) {
            // The leaf takes all the thickness that is left, so branches of different depth end at
            // the same edge. In a header 60 high, a leaf under a cell of 20 gets 40 and a
            // top-level leaf gets 60.
            const int thickness = isLeaf ? rect.height() - offset : size.height();
            cellRect = QRect(rect.left() - before, rect.top() + offset, length, thickness);
            offset += thickness;
        } else {
            const int thickness = isLeaf ? rect.width() - offset : size.width();
            cellRect = QRect(rect.left() + offset, rect.top() - before, thickness, length);
            offset += thickness;
        }
        option.rect = cellRect;
        option.text = cell.data(Qt::DisplayRole).toString();

        // Font and rotation apply to one cell; restoring them keeps the next cell upright.
        painter->save();
        painter->setFont(HierarchicalHeaderViewPrivate::cellFont(cell, this));
        if (cell.data(Qt::UserRole).isValid()) {
            // The background is drawn unturned, and only the label is rotated afterwards.
            style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
            QStyleOptionHeader label = option;
            // The label's rectangle has its sides swapped: a cell 30 wide and 80 high gets a label
            // area of 80 by 30. Moving to the cell's centre, turning, then moving back by the
            // label's own centre makes it cover the cell.
            QRect turned(0, 0, cellRect.height(), cellRect.width());
            label.rect = turned;
            painter->translate(cellRect.center());
            painter->rotate(-90);
            painter->translate(-turned.center());
            style()->drawControl(QStyle::CE_HeaderLabel, &label, painter, this);
        } else {
            style()->drawControl(QStyle::CE_Header, &option, painter, this);
        }
        painter->restore();
    }
    painter->setBrushOrigin(brushOrigin);
}

void HierarchicalHeaderView::on_sectionResized(int logicalIndex)
{
    if (isSectionHidden(logicalIndex))
        return;
    const QModelIndex leaf = d->leaf(logicalIndex);
    if (!leaf.isValid())
        return;
    // Climbs to the top cell, because each ancestor of the resized leaf has changed its span.
    QModelIndex top = leaf;
    while (top.parent().isValid())
        top = top.parent();
    const QModelIndexList allLeaves = d->leaves();
    const QModelIndexList group = HierarchicalHeaderViewPrivate::leavesOf(top);
    const int first = allLeaves.indexOf(group.first());
    // Updates the resized section and those before it in the same group. With leaves 2, 3 and 4
    // under one top cell, resizing 3 updates 3 and 2.
    for (int section = logicalIndex; section >= first && section >= 0; --section) {
        const int position = sectionViewportPosition(section);
        const int size = sectionSize(section);
        QRect area = orientation() == Qt::Horizontal
            ? QRect(position, 0, size, viewport()->height())
            : QRect(0, position, viewport()->width(), size);
        viewport()->update(area);
    }
}
