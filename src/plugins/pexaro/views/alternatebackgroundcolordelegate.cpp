/*
 * Stripes a view's rows by filling the background brush of each cell's style option before it is
 * painted.
 */
#include "alternatebackgroundcolordelegate.h"

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

AlternateBackgroundColorDelegate::AlternateBackgroundColorDelegate(QColor const &evenColor,
                                                                   QColor const &oddColor,
                                                                   QObject *parent)
    : QStyledItemDelegate(parent)
    , m_evenColor(evenColor)
    , m_oddColor(oddColor)
{ }

void AlternateBackgroundColorDelegate::initStyleOption(QStyleOptionViewItem *option,
                                                       QModelIndex const &index) const
{
    // The base call has to come first: it copies the model's background into the brush, so NoBrush
    // afterwards means the model gave none.
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->backgroundBrush.style() == Qt::NoBrush)
        option->backgroundBrush = QBrush(index.row() % 2 == 0 ? m_evenColor : m_oddColor);
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
