/*
 * Paints a lamp row as a bold numbered title above a description in markup, with an optional icon
 * on the left, all read from the roles of LampListWidget. The base class paints first, so the icon
 * and both lines lie on top of its background and highlight.
 */
#include "lamplistdelegate.h"

#include "lamplistwidget.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

namespace Calibrator {

namespace Internal {

LampListDelegate::LampListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

void LampListDelegate::paint(QPainter *painter, QStyleOptionViewItem const &option,
                             QModelIndex const &index) const
{
    // The option is const, so a copy carries the change. Clearing the enabled flag before the base
    // class paints gives a disabled lamp the style's disabled look, though the view itself is
    // enabled.
    QStyleOptionViewItem opt(option);
    bool const disabled = index.data(LampListWidget::DisabledRole).toBool();
    if (disabled)
        opt.state &= ~QStyle::State_Enabled;
    QStyledItemDelegate::paint(painter, opt, index);
    painter->save();
    QFont title = opt.font;
    title.setWeight(75);
    QFont small = opt.font;
    small.setWeight(qMax(0, opt.font.weight() - 2));
    if (m_showIcon) {
        QIcon const icon = index.data(LampListWidget::IconRole).value<QIcon>();
        QSize const size = icon.actualSize(opt.decorationSize, QIcon::Normal, QIcon::Off);
        // Offsets grow with half the icon's size: one of 24 by 24 starts 14 pixels in and 18 down,
        // and ends at 38, short of the text at 43.
        painter->drawPixmap(opt.rect.left() + size.width() / 2 + 2,
                            opt.rect.top() + size.height() / 2 + 6, icon.pixmap(size));
    }
    bool const selected = opt.state & QStyle::State_Selected;
    // Disabled lamps get a fixed grey, lighter on the highlight than on the plain list; the others
    // follow the palette.
    QColor colour = selected
        ? (disabled ? QColor(Qt::lightGray) : opt.palette.color(QPalette::HighlightedText))
        : (disabled ? QColor(Qt::darkGray) : opt.palette.color(QPalette::Text));
    painter->setPen(colour);
    painter->setFont(title);
    painter->drawText(QPoint(43, opt.rect.top() + 2 + QFontMetrics(title).ascent()),
                      QStringLiteral("%1. %2")
                          .arg(index.row() + 1)
                          .arg(index.data(LampListWidget::TitleRole).toString()));
    QTextDocument document;
    document.setHtml(index.data(LampListWidget::DescriptionRole).toString().trimmed());
    QFontMetrics const metrics(small);
    // An ascent of 11 and a height of 14 put the description 13 pixels below the row's top.
    QPoint const origin(43, opt.rect.top() + metrics.ascent() + metrics.height() - 12);
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    QRect const textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    painter->translate(origin);
    // Given relative to the moved painter, hence the subtraction of the origin.
    painter->setClipRect(QRect(QPoint(0, 0), textRect.bottomRight() - origin));
    QAbstractTextDocumentLayout::PaintContext context;
    for (QPalette::ColorGroup g : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        context.palette.setColor(g, QPalette::Text, QColor(Qt::lightGray));
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

// Two text lines, but no less than 32 pixels, plus 10 of spacing: a font 18 high gives 46, one 14
// high gives 42.
QSize LampListDelegate::sizeHint(QStyleOptionViewItem const &option, QModelIndex const &) const
{
    return QSize(option.rect.width(), qMax(32, 2 * QFontMetrics(option.font).height()) + 10);
}

} // namespace Internal

} // namespace Calibrator
