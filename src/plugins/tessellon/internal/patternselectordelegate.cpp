/*
 * Draws a pattern row in two layers: the base delegate paints the row itself, then the icon, the
 * numbered name and the description go on top. It holds no pattern data; the content comes from
 * the item roles that PatternListWidget::setItem() fills, so the role numbers in both places must
 * agree. The font helpers give the metrics that place the two lines of text, and sizeHint()
 * reserves the height for them.
 */
#include "patternselectordelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTextDocument>

namespace Tessellon {
namespace Internal {

PatternSelectorDelegate::PatternSelectorDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

void PatternSelectorDelegate::setShowIcon(bool show)
{
    m_showIcon = show;
}

bool PatternSelectorDelegate::showIcon() const
{
    return m_showIcon;
}

QFont PatternSelectorDelegate::headerFont(QFont font) const
{
    font.setWeight(75);
    return font;
}

QFont PatternSelectorDelegate::subHeaderFont(QFont font) const
{
    // Relative to the font passed in: a weight of 50 becomes 48.
    font.setWeight(font.weight() - 2);
    return font;
}

void PatternSelectorDelegate::paint(QPainter *painter, QStyleOptionViewItem const &option,
                                    QModelIndex const &index) const
{
    QStyleOptionViewItem copy = option;
    // Must come first, because it fills the background and would cover what is drawn below. The
    // list's items carry no display text, so this call adds none.
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();

    QFont const header = headerFont(copy.font);
    QFont const subHeader = subHeaderFont(copy.font);
    QFontMetrics const headerMetrics(header);
    QFontMetrics const subHeaderMetrics(subHeader);
    QRect const rect = copy.rect;

    QPalette::ColorRole const role
        = copy.state.testFlag(QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    QPen const pen(copy.palette.brush(QPalette::Current, role).color());

    if (m_showIcon) {
        QIcon const icon = index.data(Qt::UserRole + 2).value<QIcon>();
        QSize const size = icon.actualSize(copy.decorationSize, QIcon::Normal, QIcon::Off);
        QPixmap const pixmap = icon.pixmap(size, QIcon::Normal, QIcon::Off);
        // Half the icon's size is added to each offset: a 16x16 icon lands 10 pixels right of the
        // row's left edge and 14 below its top.
        painter->drawPixmap(
            QPoint(rect.left() + 2 + size.width() / 2, rect.top() + 6 + size.height() / 2), pixmap);
    }

    painter->setFont(header);
    painter->setPen(pen);
    painter->drawText(
        QPoint(43, rect.top() + headerMetrics.ascent() + 2),
        QStringLiteral("%1. %2").arg(index.row() + 1).arg(index.data(Qt::UserRole + 1).toString()));

    QTextDocument document;
    document.setHtml(index.data(Qt::UserRole + 3).toString().trimmed());
    QStyle const *style = copy.widget ? copy.widget->style() : QApplication::style();
    QStyleOptionViewItem textOption = copy;
    textOption.widget = nullptr;
    QRect const textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &textOption, nullptr);
    QPoint const origin(43,
                        rect.top() + subHeaderMetrics.ascent() + subHeaderMetrics.height() - 12);
    // A description wider than the row ends in an ellipsis, so that the
    // reader sees there is more (the row's tool tip holds all of it),
    // instead of stopping mid-word at the edge.
    int const room = textRect.right() - origin.x();
    // With the text edge at 243 there are 200 pixels of room, so a description 260 wide loses its
    // markup and line breaks and becomes one elided line. One that fits keeps its rich text.
    if (room > 0 && document.idealWidth() > room) {
        QString const plain = document.toPlainText().simplified();
        document.setPlainText(
            QFontMetrics(document.defaultFont()).elidedText(plain, Qt::ElideRight, room));
    }
    // The move comes before the clip because the clip is given in the moved coordinates, where (0,
    // 0) is the start of the description. ReplaceClip sets aside the clip the view had until
    // restore() brings it back.
    painter->translate(origin);
    painter->setClipRect(QRect(QPoint(0, 0), textRect.bottomRight() - origin), Qt::ReplaceClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.cursorPosition = -1;
    context.palette.setBrush(QPalette::All, QPalette::Text, QBrush(Qt::lightGray));
    document.documentLayout()->draw(painter, context);

    painter->restore();
}

QSize PatternSelectorDelegate::sizeHint(QStyleOptionViewItem const &option,
                                        QModelIndex const &) const
{
    // A line of 15 pixels gives 30, raised to 32, so 42 in all; a line of 20 gives 50. The index
    // plays no part, which suits the uniform item sizes the list view asks for.
    int const lineHeight = QFontMetrics(option.font).height();
    return QSize(option.rect.width(), qMax(2 * lineHeight, 32) + 10);
}

} // namespace Internal
} // namespace Tessellon
