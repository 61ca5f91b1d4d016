/*
 * Paints a row as two lines of text over a background drawn by the style, and measures it with the
 * same fonts, margins and header text. paint works from left to right, moving the left edge of the
 * free area past the check box and the icon before the texts are elided to what remains.
 * headerText takes its number from the virtual number(), which is how the tree variant changes the
 * numbering without painting anything itself.
 */
#include "listviewstyleditemdelegate.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>

namespace Sondrel {

namespace {

constexpr int ListDelegateMargin = 4;
constexpr int ListDelegateIconSize = 32;
// The width a row asks for when the view gives none and its texts are
// narrower.
constexpr int ListDelegateDefaultWidth = 200;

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
    // The flag also changes the result of sizeHint, so a view already laid out has to lay out its
    // rows again.
    m_showIcon = show;
}

bool ListViewStyledItemDelegate::showIndex() const
{
    return m_showIndex;
}

void ListViewStyledItemDelegate::setShowIndex(bool show)
{
    m_showIndex = show;
}

QFont ListViewStyledItemDelegate::headerFont(QFont const &font) const
{
    QFont header = font;
    header.setWeight(QFont::Bold);
    return header;
}

QFont ListViewStyledItemDelegate::subHeaderFont(QFont const &font) const
{
    QFont detail = font;
    detail.setWeight(qMax(0, font.weight() - 2));
    // pointSizeF() is -1 for a font sized in pixels, and 9 points are used then; a 10 point font
    // also gives 9.
    detail.setPointSizeF(detail.pointSizeF() > 0 ? detail.pointSizeF() * 0.9 : 9.0);
    return detail;
}

int ListViewStyledItemDelegate::number(QModelIndex const &index) const
{
    return index.row();
}

QString ListViewStyledItemDelegate::headerText(QModelIndex const &index) const
{
    QString const title = index.data(TitleRole).toString();
    if (!m_showIndex)
        return title;
    // The number counts from 0 and is shown from 1, so row 0 reads "1. ". The title goes in last,
    // so a "%1" inside it stays as it is.
    return QStringLiteral("%1. %2").arg(number(index) + 1).arg(title);
}

void ListViewStyledItemDelegate::paint(QPainter *painter, QStyleOptionViewItem const &option,
                                       QModelIndex const &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Text and icon are emptied after initStyleOption has filled them; otherwise the style would
    // draw them beneath the two lines.
    background.text.clear();
    background.icon = QIcon();
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    painter->save();
    QRect area = option.rect.adjusted(ListDelegateMargin, ListDelegateMargin, -ListDelegateMargin,
                                      -ListDelegateMargin);
    // A checkable row's box, drawn by the style, stands before the texts.
    if (background.features & QStyleOptionViewItem::HasCheckIndicator) {
        QRect const check = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                  &background, option.widget);
        // right() is the last pixel inside the box, hence the + 1: a box ending at 15 moves the
        // texts to 20.
        area.setLeft(qMax(area.left(), check.right() + 1 + ListDelegateMargin));
    }
    if (m_showIcon) {
        QVariant const decoration = index.data(IconRole);
        // The role may hold an icon, a pixmap or a string naming an image. With none of them
        // nothing is drawn, but the icon's space stays reserved.
        QIcon icon = decoration.value<QIcon>();
        if (icon.isNull())
            icon = QIcon(decoration.value<QPixmap>());
        if (icon.isNull() && decoration.type() == QVariant::String)
            icon = QIcon(decoration.toString());
        // Centred in height: a row of 60 leaves an area of 52, so the icon starts 10 pixels below
        // its top.
        QRect const iconRect(area.left(), area.top() + (area.height() - ListDelegateIconSize) / 2,
                             ListDelegateIconSize, ListDelegateIconSize);
        icon.paint(painter, iconRect);
        area.setLeft(iconRect.right() + 1 + ListDelegateMargin);
    }
    bool const selected = option.state & QStyle::State_Selected;
    QFont const title = headerFont(option.font);
    QFontMetrics const titleMetrics(title);
    painter->setFont(title);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QString const first = titleMetrics.elidedText(headerText(index), Qt::ElideRight, area.width());
    QRect const firstRect(area.left(), area.top(), area.width(), titleMetrics.height());
    painter->drawText(firstRect, Qt::AlignLeft | Qt::AlignVCenter, first);

    QFont const detail = subHeaderFont(option.font);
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
                                           QModelIndex const &index) const
{
    QFont const title = headerFont(option.font);
    QFont const detail = subHeaderFont(option.font);
    int const text = QFontMetrics(title).height() + QFontMetrics(detail).height();
    // With line heights of 16 and 14 the row is 30 + 8 = 38 high, or 32 + 8 = 40 with the icon.
    int const height = qMax(text, m_showIcon ? ListDelegateIconSize : 0) + 2 * ListDelegateMargin;
    // As wide as the view's row, and wider when a text needs it.
    int const textWidth
        = qMax(QFontMetrics(title).horizontalAdvance(headerText(index)),
               QFontMetrics(detail).horizontalAdvance(index.data(DetailRole).toString()))
        + 2 * ListDelegateMargin + (m_showIcon ? ListDelegateIconSize + ListDelegateMargin : 0);
    int const rowWidth = option.rect.width() > 0 ? option.rect.width() : ListDelegateDefaultWidth;
    // With no row width given, a text width of 188 yields 200 and one of 308 yields 308.
    return QSize(qMax(rowWidth, textWidth), height);
}

TreeViewStyledItemDelegate::TreeViewStyledItemDelegate(QObject *parent)
    : ListViewStyledItemDelegate(parent)
{
    setShowIndex(true);
}

int TreeViewStyledItemDelegate::number(QModelIndex const &index) const
{
    // The stored number counts from 0 like a row, since headerText adds 1: a stored 4 shows as "5.
    // ".
    bool ok = false;
    int const position = index.data(NumberRole).toInt(&ok);
    return ok ? position : index.row();
}

} // namespace Sondrel
