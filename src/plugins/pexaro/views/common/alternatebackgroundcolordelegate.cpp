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
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->backgroundBrush.style() == Qt::NoBrush)
        option->backgroundBrush = QBrush(index.row() % 2 == 0 ? m_even : m_odd);
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
