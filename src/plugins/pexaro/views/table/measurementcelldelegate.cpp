#include "measurementcelldelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

namespace {

// A cell the style would paint as its panel and text alone.
bool isPlainText(QStyleOptionViewItem const &cell)
{
    QStyleOptionViewItem::ViewItemFeatures const drawn
        = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator;
    QStyle::State const marked
        = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;
    Qt::Alignment const horizontal = cell.displayAlignment & Qt::AlignHorizontal_Mask;
    return !(cell.features & drawn) && !(cell.state & marked)
        && (cell.features & QStyleOptionViewItem::HasDisplay) && !cell.text.isEmpty()
        && cell.direction == Qt::LeftToRight
        && (horizontal == Qt::AlignLeft || horizontal == Qt::AlignLeading)
        && cell.decorationPosition == QStyleOptionViewItem::Left;
}

} // namespace

void MeasurementCellDelegate::paint(QPainter *painter, QStyleOptionViewItem const &option,
                                    QModelIndex const &index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    QWidget const *widget = cell.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    if (!isPlainText(cell)) {
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        return;
    }
    // The style's text: one line, left aligned, as wide as its glyphs and
    // a margin each side, centred in the cell as the cell's alignment says.
    // A text that wraps or does not fit is the style's.
    int const margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    QTextOption textOption;
    textOption.setWrapMode(cell.features & QStyleOptionViewItem::WrapText
                               ? QTextOption::WordWrap
                               : QTextOption::ManualWrap);
    textOption.setTextDirection(cell.direction);
    textOption.setAlignment(QStyle::visualAlignment(cell.direction, cell.displayAlignment));
    QTextLayout layout(cell.text, cell.font);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(qMax(0, cell.rect.width() - 2 * margin));
        line.setPosition(QPointF(0, 0));
    }
    bool const oneLine = line.isValid() && !layout.createLine().isValid();
    layout.endLayout();
    if (!oneLine) {
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        return;
    }
    QSize const textSize(qCeil(line.naturalTextWidth()) + 2 * margin, qCeil(line.height()));
    QRect const textRect = QStyle::alignedRect(cell.direction, cell.displayAlignment,
                                               textSize.boundedTo(cell.rect.size()), cell.rect);
    QRect const inner = textRect.adjusted(margin, 0, -margin, 0);
    // Too narrow: the style shortens the text.
    if (line.naturalTextWidth() > inner.width()) {
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        return;
    }
    QRect const lineRect = QStyle::alignedRect(Qt::LayoutDirectionAuto, cell.displayAlignment,
                                               layout.boundingRect().size().toSize(), inner);

    painter->save();
    painter->setClipRect(cell.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
    QPalette::ColorGroup group
        = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->setPen(cell.palette.color(group, QPalette::Text));
    layout.draw(painter, QPointF(inner.x(), lineRect.top()));
    painter->restore();
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
