#pragma once

#include "../common/alternatebackgroundcolordelegate.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QStaticText>

#include <array>
#include <memory>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// The Data view's cells. A cell of one line of text that fits, neither
// selected nor with the focus, is painted with its text laid out once: the
// style's own panel, then the text where and as the style puts it. The
// style lays such a text out three times (to size it, to see whether it
// must be shortened, to draw it), which was most of the cost of painting
// the grid. Any other cell is painted by the style itself.
class MeasurementCellDelegate : public AlternateBackgroundColorDelegate
{
    Q_OBJECT

public:
    MeasurementCellDelegate(QObject *parent, QColor const &evenColor, QColor const &oddColor);

    ~MeasurementCellDelegate() override;

    void paint(QPainter *painter, QStyleOptionViewItem const &option,
               QModelIndex const &index) const override;

private:
    bool surelyFits(QString const &text, QFont const &font, qreal width) const;
    // Whether the text (of the font surelyFits() was last asked for) looks
    // the same drawn glyph by glyph at its characters' advances as shaped:
    // no pair of its characters takes a ligature, another form or kerning.
    bool looksTheSameUnshaped(QString const &text) const;
    bool laidOutApart(QString const &piece) const;
    // The text shaped in the last font, kept for the next cell that holds
    // it.
    QStaticText const &shaped(QString const &text) const;

    // The last font's metrics, with the advances of its Latin-1 characters
    // as they are asked for (negative: not yet).
    struct Metrics
    {
        QFont font;
        QFontMetricsF fonts;
        std::array<qreal, 256> advances;
        // Whether each pair of characters met (and each character alone,
        // paired with 0) is laid out apart.
        QHash<quint32, bool> apart;
        QHash<QString, QStaticText> shaped;
    };
    mutable std::unique_ptr<Metrics> m_metrics;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
