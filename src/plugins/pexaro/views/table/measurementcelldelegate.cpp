#include "measurementcelldelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

#include <memory>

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

MeasurementCellDelegate::MeasurementCellDelegate(QObject *parent, QColor const &evenColor,
                                                 QColor const &oddColor)
    : AlternateBackgroundColorDelegate(parent, evenColor, oddColor)
{ }

MeasurementCellDelegate::~MeasurementCellDelegate() = default;

// Whether the text surely fits on one line of `width`: Latin-1 characters
// of the font itself, none that breaks a line, their advances and a pixel
// for kerning within it. (Kerning moves the glyphs of such texts by a
// fraction of a pixel.)
bool MeasurementCellDelegate::surelyFits(QString const &text, QFont const &font, qreal width) const
{
    if (!m_metrics || m_metrics->font != font) {
        m_metrics.reset(new Metrics { font, QFontMetricsF(font), {} });
        m_metrics->advances.fill(-1.0);
    }
    Metrics &metrics = *m_metrics;
    qreal advance = 1.0;
    for (QChar const c : text) {
        ushort const code = c.unicode();
        if (code < 0x20 || code > 0xFF || code == 0x7F)
            return false;
        qreal &each = metrics.advances[code];
        if (each < 0.0)
            each = metrics.fonts.inFont(c) ? metrics.fonts.horizontalAdvance(c) : 1e9;
        advance += each;
    }
    return advance <= width;
}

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
    int const room = qMax(0, cell.rect.width() - 2 * margin);
    qreal lineHeight = 0.0;
    qreal ascent = 0.0;
    std::unique_ptr<QTextLayout> layout;
    if (surelyFits(cell.text, cell.font, room)) {
        // The line of the font's own characters is as high as the font.
        lineHeight = m_metrics->fonts.ascent() + m_metrics->fonts.descent();
        ascent = m_metrics->fonts.ascent();
    } else {
        QTextOption textOption;
        textOption.setWrapMode(cell.features & QStyleOptionViewItem::WrapText
                                   ? QTextOption::WordWrap
                                   : QTextOption::ManualWrap);
        textOption.setTextDirection(cell.direction);
        textOption.setAlignment(QStyle::visualAlignment(cell.direction, cell.displayAlignment));
        layout.reset(new QTextLayout(cell.text, cell.font));
        layout->setTextOption(textOption);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        if (line.isValid()) {
            line.setLineWidth(room);
            line.setPosition(QPointF(0, 0));
        }
        bool const oneLine = line.isValid() && !layout->createLine().isValid();
        layout->endLayout();
        // Too wide: the style shortens the text.
        if (!oneLine || line.naturalTextWidth() > room) {
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
            return;
        }
        lineHeight = line.height();
    }
    int const textHeight = qMin(qCeil(lineHeight), cell.rect.height());
    QRect const textRect = QStyle::alignedRect(cell.direction, cell.displayAlignment,
                                               QSize(cell.rect.width(), textHeight), cell.rect);
    QRect const inner = textRect.adjusted(margin, 0, -margin, 0);
    QRect const lineRect = QStyle::alignedRect(Qt::LayoutDirectionAuto, cell.displayAlignment,
                                               QSize(inner.width(), qRound(lineHeight)), inner);

    painter->save();
    painter->setClipRect(cell.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
    QPalette::ColorGroup group
        = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->setPen(cell.palette.color(group, QPalette::Text));
    if (layout) {
        layout->draw(painter, QPointF(inner.x(), lineRect.top()));
    } else {
        if (painter->font() != cell.font)
            painter->setFont(cell.font);
        painter->drawText(QPointF(inner.x(), lineRect.top() + ascent), cell.text);
    }
    painter->restore();
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
