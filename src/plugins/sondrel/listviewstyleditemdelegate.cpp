/*
 * Draws a list row in two passes: the widget's style paints the background and selection from an
 * option emptied of text and icon, then the icon and both text lines are painted over it from the
 * item's own roles. The margin, the icon size and the icon switch feed both painting and size
 * hint, so a change to the layout in one has to be matched in the other.
 */
#include "listviewstyleditemdelegate.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>

namespace Sondrel {

namespace {

constexpr int Margin = 4;
constexpr int IconSize = 32;

} // namespace

ListViewStyledItemDelegate::ListViewStyledItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

bool ListViewStyledItemDelegate::showIcon() const
{
    return m_showIcon;
}

void ListViewStyledItemDelegate::setShowIcon(bool show)
{
    m_showIcon = show;
}

void ListViewStyledItemDelegate::paint(QPainter *painter, QStyleOptionViewItem const &option,
                                       QModelIndex const &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // initStyleOption() has just filled these from the model; left in place, the style would draw
    // them underneath the two lines.
    background.text.clear();
    background.icon = QIcon();
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    // The view paints its other rows with the same painter, so the font and pen set below must not
    // outlast this row.
    painter->save();
    QRect area = option.rect.adjusted(Margin, Margin, -Margin, -Margin);
    if (m_showIcon) {
        // The role may hold an icon, a pixmap or a file name, tried in that order. If none gives
        // an icon, nothing is drawn but the text stays indented.
        QVariant const decoration = index.data(IconRole);
        QIcon icon = decoration.value<QIcon>();
        if (icon.isNull())
            icon = QIcon(decoration.value<QPixmap>());
        if (icon.isNull() && decoration.type() == QVariant::String)
            icon = QIcon(decoration.toString());
        QRect const iconRect(area.left(), area.top() + (area.height() - IconSize) / 2, IconSize,
                             IconSize);
        icon.paint(painter, iconRect);
        // QRect::right() is left + width - 1, hence the + 1. In a row starting at x = 0 the icon
        // covers 4 to 35 and the text starts at 40.
        area.setLeft(iconRect.right() + 1 + Margin);
    }
    bool const selected = option.state & QStyle::State_Selected;
    QFont title = option.font;
    title.setBold(true);
    QFontMetrics const titleMetrics(title);
    painter->setFont(title);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QString const first
        = titleMetrics.elidedText(index.data(TitleRole).toString(), Qt::ElideRight, area.width());
    QRect const firstRect(area.left(), area.top(), area.width(), titleMetrics.height());
    painter->drawText(firstRect, Qt::AlignLeft | Qt::AlignVCenter, first);

    QFont detail = option.font;
    // pointSizeF() is -1 for a font sized in pixels, which cannot be scaled here, so 9 points are
    // used.
    detail.setPointSizeF(detail.pointSizeF() > 0 ? detail.pointSizeF() * 0.9 : 9.0);
    QFontMetrics const detailMetrics(detail);
    painter->setFont(detail);
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                             : QColor(128, 128, 128));
    QString const second
        = detailMetrics.elidedText(index.data(DetailRole).toString(), Qt::ElideRight, area.width());
    painter->drawText(
        QRect(area.left(), firstRect.bottom() + 1, area.width(), detailMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, second);
    painter->restore();
}

QSize ListViewStyledItemDelegate::sizeHint(QStyleOptionViewItem const &option,
                                           QModelIndex const &) const
{
    QFont title = option.font;
    title.setBold(true);
    int const text = QFontMetrics(title).height() + QFontMetrics(option.font).height();
    // The taller of text and icon decides: with two lines of 14 pixels, 32 + 8 = 40 with the icon
    // and 28 + 8 = 36 without.
    int const height = qMax(text, m_showIcon ? IconSize : 0) + 2 * Margin;
    return QSize(option.rect.width() > 0 ? option.rect.width() : 200, height);
}

} // namespace Sondrel
