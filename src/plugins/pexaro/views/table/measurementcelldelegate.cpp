#include "measurementcelldelegate.h"

#include <QApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QStaticText>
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
        m_metrics.reset(new Metrics { font, QFontMetricsF(font), {}, {}, {} });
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

// Whether shaping lays `piece` (one character or two) out as the font's own
// glyphs of its characters, the second at the first's advance: no ligature,
// other form or kerning.
bool MeasurementCellDelegate::laidOutApart(QString const &piece) const
{
    QTextLayout layout(piece, m_metrics->font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> const runs = layout.glyphRuns();
    if (runs.size() != 1)
        return false;
    QGlyphRun const &run = runs.first();
    QVector<quint32> const glyphs = run.glyphIndexes();
    if (glyphs.size() != piece.size() || glyphs != run.rawFont().glyphIndexesForString(piece))
        return false;
    if (piece.size() < 2)
        return true;
    QVector<QPointF> const at = run.positions();
    qreal const advance = m_metrics->advances[piece.at(0).unicode()];
    return qAbs(at.at(1).x() - at.at(0).x() - advance) < 1.0 / 128;
}

bool MeasurementCellDelegate::looksTheSameUnshaped(QString const &text) const
{
    Metrics &metrics = *m_metrics;
    for (int i = 0; i < text.size(); ++i) {
        // Each pair of characters, or the one character of the text (a
        // character is never 0 here).
        if (i == 0 && text.size() > 1)
            continue;
        ushort const first = text.at(i == 0 ? 0 : i - 1).unicode();
        ushort const second = i == 0 ? 0 : text.at(i).unicode();
        quint32 const key = quint32(first) << 16 | second;
        auto known = metrics.apart.constFind(key);
        if (known == metrics.apart.constEnd())
            known = metrics.apart.insert(key, laidOutApart(i == 0 ? text : text.mid(i - 1, 2)));
        if (!known.value())
            return false;
    }
    return true;
}

QStaticText const &MeasurementCellDelegate::shaped(QString const &text) const
{
    QHash<QString, QStaticText> &kept = m_metrics->shaped;
    auto found = kept.constFind(text);
    if (found != kept.constEnd())
        return found.value();
    // The texts that come again are a few (a meter's name, its model); the
    // others are shaped afresh once the list is full.
    if (kept.size() >= 64)
        kept.clear();
    QStaticText prepared(text);
    prepared.setTextFormat(Qt::PlainText);
    prepared.prepare(QTransform(), m_metrics->font);
    return kept.insert(text, prepared).value();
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
        QPointF const baseline(inner.x(), lineRect.top() + ascent);
        // Shaping such a text found what its characters' advances tell and
        // cost the most of a cell's paint.
        if (looksTheSameUnshaped(cell.text))
            painter->drawText(baseline, cell.text, Qt::TextBypassShaping, 0);
        else
            painter->drawStaticText(QPointF(inner.x(), lineRect.top()), shaped(cell.text));
    }
    painter->restore();
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
