/*
 * Draws the rows of a zone tree and sets their minimum height. Painting splits on the kind each
 * row carries in Qt::UserRole: one path lays a category band, the other fills the row with a
 * palette colour, and both then let QStyledItemDelegate draw the item's content over that
 * background. The background therefore has to come first.
 */
#include "linearityzonestyleditemdelegate.h"

#include "correctionelementstyleditemdelegate.h"

#include <QPainter>

namespace Amendis {
namespace Internal {

namespace {

// Zone rows carry -1; header rows a linearity type; a row without a
// convertible kind draws as a header.
bool isZoneRow(QModelIndex const &index)
{
    bool converted = false;
    int const kind = index.data(Qt::UserRole).toInt(&converted);
    return converted && kind == -1;
}

} // namespace

LinearityZoneStyledItemDelegate::LinearityZoneStyledItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

void LinearityZoneStyledItemDelegate::paint(QPainter *painter, QStyleOptionViewItem const &option,
                                            QModelIndex const &index) const
{
    if (!isZoneRow(index)) {
        paintCategoryBand(painter, option);
        QStyleOptionViewItem enabled(option);
        // A disabled row would get greyed-out text on its band; the flag goes into a copy because
        // the option is const.
        enabled.state |= QStyle::State_Enabled;
        QStyledItemDelegate::paint(painter, enabled, index);
        return;
    }

    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    QPalette::ColorGroup const group = option.palette.currentColorGroup();
    bool const selected = item.state & QStyle::State_Selected;
    // The base class paints with the same painter next, so the pen and brush changes must not leak
    // into it.
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(item.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
    painter->drawRect(item.rect);
    painter->restore();
    QStyledItemDelegate::paint(painter, option, index);
}

QSize LinearityZoneStyledItemDelegate::sizeHint(QStyleOptionViewItem const &option,
                                                QModelIndex const &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(qMax(size.width(), 0));
    // A hint of 17 pixels becomes 24, one of 30 stays 30.
    size.setHeight(qMax(size.height(), 24));
    return size;
}

bool LinearityZoneStyledItemDelegate::eventFilter(QObject *object, QEvent *event)
{
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace Internal
} // namespace Amendis
