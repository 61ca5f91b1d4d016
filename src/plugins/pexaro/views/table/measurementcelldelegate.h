#pragma once

#include "../common/alternatebackgroundcolordelegate.h"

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
    using AlternateBackgroundColorDelegate::AlternateBackgroundColorDelegate;

    void paint(QPainter *painter, QStyleOptionViewItem const &option,
               QModelIndex const &index) const override;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
