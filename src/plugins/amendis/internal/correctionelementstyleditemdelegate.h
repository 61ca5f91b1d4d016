#pragma once

#include <QStyledItemDelegate>

namespace Amendis {
namespace Internal {

// The band of a category row: a vertical gradient of the window colour, a
// rule below and, unless the row starts at the view's top, one above. The
// linearity-zone tree draws its header rows the same way.
void paintCategoryBand(QPainter *painter, QStyleOptionViewItem const &option);

// Paints the navigator trees: category rows as shaded bands with a rule
// below (and above, but for the first row), element rows as plain rows
// carrying the element's name.
class CorrectionElementStyledItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CorrectionElementStyledItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, QStyleOptionViewItem const &option,
               QModelIndex const &index) const override;
    QSize sizeHint(QStyleOptionViewItem const &option, QModelIndex const &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
};

} // namespace Internal
} // namespace Amendis
