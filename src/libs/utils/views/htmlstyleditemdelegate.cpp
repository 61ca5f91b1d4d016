/*
 * Paints and measures item view cells as HTML. Both methods start from initStyleOption(), which
 * fills in the text and font for the index, and load them into a QTextDocument. paint() leaves the
 * background, selection and icon to the style and draws the document into the rectangle the style
 * reserves for text.
 */
#include "htmlstyleditemdelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

HTMLStyledItemDelegate::HTMLStyledItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

void HTMLStyledItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();

    QTextDocument document;
    QTextOption textOption = document.defaultTextOption();
    textOption.setAlignment(opt.displayAlignment);
    document.setDefaultTextOption(textOption);
    document.setDefaultFont(opt.font);
    document.setHtml(opt.text);

    // The document already holds the text. Clearing it here keeps the style from drawing the
    // markup as well.
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    // The document layout takes its default text colour from this palette and not from the
    // painter's pen, so the selection colour has to be passed in here.
    QAbstractTextDocumentLayout::PaintContext context;
    if (opt.state & QStyle::State_Selected)
        context.palette.setColor(QPalette::Text,
                                 opt.palette.color(QPalette::Active, QPalette::HighlightedText));
    else
        context.palette.setColor(QPalette::Text, opt.palette.color(QPalette::Text));

    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    painter->save();
    painter->translate(textRect.topLeft());
    // The painter's origin is now the corner of the text rectangle, so the clip is moved to (0, 0)
    // as well.
    painter->setClipRect(textRect.translated(-textRect.topLeft()));
    context.clip = QRectF(0, 0, textRect.width(), textRect.height());
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize HTMLStyledItemDelegate::sizeHint(const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QTextDocument document;
    document.setDefaultFont(opt.font);
    document.setHtml(opt.text);
    // A text width of -1 turns wrapping off. With a rectangle 300 wide the text wraps at 300, and
    // the height grows with the lines.
    document.setTextWidth(opt.rect.width() > 0 ? opt.rect.width() : -1);
    return QSize(int(document.idealWidth()), int(document.size().height()));
}
