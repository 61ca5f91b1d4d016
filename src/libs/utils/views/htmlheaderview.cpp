/*
 * Measures and paints header sections whose titles are HTML. sectionSizeFromContents() takes the
 * base class's size and corrects its width by the difference between the laid-out title and its
 * raw markup. paintSection() has the style draw the section without text and then draws the title
 * over it from a QTextDocument. Both set the font weight to 75, so the width reserved matches the
 * text painted, and a change of weight has to be made in both.
 */
#include "htmlheaderview.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTextDocument>

HTMLHeaderView::HTMLHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    QFont f = font();
    // pixelSize() is -1 for a font set in points, so such a font takes the second branch: 9 pt
    // becomes 6.75 pt. A font of 3 or less is left as it is, because the reduced size has to stay
    // above zero.
    if (f.pixelSize() > 3)
        f.setPixelSize(f.pixelSize() - 3);
    else if (f.pointSizeF() > 3)
        f.setPointSizeF(f.pointSizeF() - 2.25); // 3 pixels at 96 dpi
    setFont(f);
}

QSize HTMLHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    if (!model())
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    // A size given by the model is used as it stands, height included, and nothing is measured.
    const QVariant hint = model()->headerData(logicalIndex, orientation(), Qt::SizeHintRole);
    if (hint.isValid())
        return hint.toSize();

    // This size covers the raw markup and what the style puts around it. Only the width is
    // corrected below, so the height stays that of the base class.
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    const QString text
        = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const QVariant fontData = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
    const QFont headerFont = fontData.canConvert<QFont>() ? qvariant_cast<QFont>(fontData) : font();
    const int plainWidth = QFontMetrics(headerFont).horizontalAdvance(text);
    // Measured in the bold face paintSection() draws with: the regular face
    // is narrower, and a long title ("Luminance (cd/m2 = nits)") was cut.
    QFont drawnFont = headerFont;
    drawnFont.setWeight(75);

    QStyleOptionHeader option;
    initStyleOption(&option);
    // Measured unwrapped, as it is painted: wrapped at the view's own width
    // (a row header's width is what is being measured), a title would
    // measure one word wide. Laying a title out is most of an open's time,
    // so each width is measured once.
    const QString key = QStringLiteral("%1\n%2\n%3")
                            .arg(drawnFont.key())
                            .arg(int(option.textAlignment))
                            .arg(text);
    // The key holds the font, alignment and text that go into the layout below, so a changed font
    // or title misses here and is measured afresh.
    auto known = m_idealWidths.constFind(key);
    if (known == m_idealWidths.constEnd()) {
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(drawnFont);
        QTextOption textOption = document.defaultTextOption();
        textOption.setAlignment(option.textAlignment);
        document.setDefaultTextOption(textOption);
        document.setHtml(text);
        // Titles that come and go (measurement names) must not make the
        // table grow without end.
        if (m_idealWidths.size() >= 4096)
            m_idealWidths.clear();
        // clear() invalidates iterators, so known has to be taken from insert() before it is read
        // below.
        known = m_idealWidths.insert(key, int(document.idealWidth()));
    }
    // A base width of 120, with 100 for the raw markup and 60 for the laid-out title, gives 120 +
    // 60 - 100 = 80.
    size.setWidth(size.width() + known.value() - plainWidth);
    return size;
}

void HTMLHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid() || !model())
        return;

    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    const QVariant alignment
        = model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
    option.textAlignment
        = alignment.isValid() ? Qt::Alignment(alignment.toInt()) : defaultAlignment();
    option.iconAlignment = Qt::AlignVCenter;
    // The position follows the visual order, so a moved section is drawn to suit the place it now
    // has: of three sections, visual index 0 is Beginning, 1 is Middle and 2 is End.
    const int visual = visualIndex(logicalIndex);
    if (count() == 1)
        option.position = QStyleOptionHeader::OnlyOneSection;
    else if (visual == 0)
        option.position = QStyleOptionHeader::Beginning;
    else if (visual == count() - 1)
        option.position = QStyleOptionHeader::End;
    else
        option.position = QStyleOptionHeader::Middle;
    const QVariant decoration
        = model()->headerData(logicalIndex, orientation(), Qt::DecorationRole);
    option.icon = qvariant_cast<QIcon>(decoration);
    // The decoration may be a pixmap instead of an icon. If it is neither, the icon stays null and
    // the title is not shifted to make room for it.
    if (option.icon.isNull())
        option.icon = QIcon(qvariant_cast<QPixmap>(decoration));

    const QString text
        = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    // With text left in the option, the style would paint the raw markup beneath the rich text.
    option.text.clear();
    painter->save();
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();

    const QVariant fontData = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
    QFont textFont = fontData.canConvert<QFont>() ? qvariant_cast<QFont>(fontData) : font();
    textFont.setWeight(75);

    const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, &option, this);

    QTextDocument document;
    document.setDefaultFont(textFont);
    document.setDocumentMargin(0);
    QTextOption textOption = document.defaultTextOption();
    textOption.setAlignment(Qt::Alignment(int(option.textAlignment) & 0xff) | Qt::AlignVCenter);
    document.setDefaultTextOption(textOption);
    document.setHtml(text);

    painter->save();
    // With a margin of 4, the title starts 2 * 4 + 12 = 20 pixels in when there is an icon, and at
    // the label's left edge otherwise. Downwards it moves 2 * 4 + 2 = 10 pixels, and the next
    // translate adds (30 - 16) / 2 - 4 = 3 for a label 30 high and a font 16 high.
    painter->translate(label.topLeft()
                       + QPoint(option.icon.isNull() ? 0 : 2 * margin + 12, 2 * margin + 2));
    painter->translate(0, (label.height() - QFontMetrics(textFont).height()) / 2 - margin);
    document.drawContents(painter, QRectF(0, 0, document.idealWidth(), label.height()));
    painter->restore();
}
