/*
 * Paints and sizes the rows of a tree view. paint() picks one of three ways by the kind stored in
 * the row: a shaded band with the base class drawing the content over it, a plain background with
 * the text drawn by hand, or that background with the base class on top. sizeHint() looks at the
 * parent first, so a top-level row gets its minimum height whatever its kind.
 */
#include "correctionelementstyleditemdelegate.h"

#include "../opticalelementtype.h"

#include <QLinearGradient>
#include <QPainter>

namespace Amendis {
namespace Internal {

namespace {

// A row whose type data is missing or not a number counts as kind 0.
int rowKind(QModelIndex const &index)
{
    bool converted = false;
    int const kind = index.data(ElementTypeRole).toInt(&converted);
    return converted ? kind : 0;
}

// paint() and sizeHint() share this test, so the rows whose text is drawn by hand are the ones
// that, below a parent, get the extra height.
bool isElementKind(int kind)
{
    return kind == 1 || kind == 2 || kind == 3;
}

} // namespace

CorrectionElementStyledItemDelegate::CorrectionElementStyledItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

void CorrectionElementStyledItemDelegate::paint(QPainter *painter,
                                                QStyleOptionViewItem const &option,
                                                QModelIndex const &index) const
{
    int const kind = rowKind(index);
    QPalette::ColorGroup const group = option.palette.currentColorGroup();
    QRect const rect = option.rect;

    if (kind == NoOpticalElement) {
        QColor const window = option.palette.color(group, QPalette::Window);
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setColorAt(0, window.lighter(106));
        gradient.setColorAt(1, window.darker(106));
        painter->fillRect(rect, gradient);
        painter->save();
        painter->setPen(window.darker(130));
        // The test is on the painted position, not the row number: a band at y 0 has no upper
        // line.
        if (rect.top() != 0)
            painter->drawLine(rect.topRight(), rect.topLeft());
        painter->drawLine(rect.bottomRight(), rect.bottomLeft());
        painter->restore();
        // Category rows have no item flags; they are drawn in the enabled
        // colours all the same.
        QStyleOptionViewItem enabled(option);
        enabled.state |= QStyle::State_Enabled;
        QStyledItemDelegate::paint(painter, enabled, index);
        return;
    }

    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    painter->save();
    QFontMetrics const metrics(item.font);
    bool const selected = item.state & QStyle::State_Selected;
    QBrush const brush = item.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base);
    QColor const text
        = item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    painter->drawRect(item.rect);
    if (isElementKind(kind)) {
        // The point below is the text's baseline: a row at y 40 with an ascent of 12 puts it at y
        // 54.
        painter->setPen(text);
        // The text starts 6 pixels into the view, not into the row.
        painter->drawText(QPoint(6, item.rect.top() + metrics.ascent() + 2),
                          index.data(Qt::DisplayRole).toString());
    } else {
        // The base class gets the untouched option because it fills in a copy of its own from the
        // index.
        QStyledItemDelegate::paint(painter, option, index);
    }
    painter->restore();
}

QSize CorrectionElementStyledItemDelegate::sizeHint(QStyleOptionViewItem const &option,
                                                    QModelIndex const &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(qMax(size.width(), 0));
    if (index.parent().isValid()) {
        // A font height of 16 asks for at least 42 pixels; a taller base hint wins.
        if (isElementKind(rowKind(index)))
            size.setHeight(qMax(2 * QFontMetrics(option.font).height() + 10, size.height()));
        return size;
    }
    size.setHeight(qMax(size.height(), 24));
    return size;
}

bool CorrectionElementStyledItemDelegate::eventFilter(QObject *object, QEvent *event)
{
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace Internal
} // namespace Amendis
