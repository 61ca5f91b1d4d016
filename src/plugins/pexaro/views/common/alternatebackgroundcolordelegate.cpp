#include "alternatebackgroundcolordelegate.h"

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

AlternateBackgroundColorDelegate::AlternateBackgroundColorDelegate(QObject *parent,
                                                                   QColor const &evenColor,
                                                                   QColor const &oddColor)
    : QStyledItemDelegate(parent)
    , m_even(evenColor)
    , m_odd(oddColor)
{ }

void AlternateBackgroundColorDelegate::initStyleOption(QStyleOptionViewItem *option,
                                                       QModelIndex const &index) const
{
    // The base gives the palette the cell's text brush in every colour
    // group, which copies the whole palette for each cell. Given a palette
    // that has the brush already, it finds nothing to change and the
    // palette stays shared: the outcome is the same palette.
    QVariant const foreground = index.data(Qt::ForegroundRole);
    if (foreground.canConvert<QBrush>()) {
        QBrush const brush = qvariant_cast<QBrush>(foreground);
        TextPalette &cached = m_textPalette;
        QPalette const &source = option->palette;
        if (!cached.valid || !cached.source.isCopyOf(source)
            || cached.source.resolve() != source.resolve()
            || cached.source.currentColorGroup() != source.currentColorGroup()
            || cached.brush != brush) {
            cached.source = source;
            cached.brush = brush;
            cached.palette = source;
            cached.palette.setBrush(QPalette::Text, brush);
            cached.valid = true;
        }
        option->palette = cached.palette;
    }
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->backgroundBrush.style() == Qt::NoBrush)
        option->backgroundBrush = QBrush(index.row() % 2 == 0 ? m_even : m_odd);
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
