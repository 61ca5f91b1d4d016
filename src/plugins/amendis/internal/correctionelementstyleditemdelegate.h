#pragma once

#include <QStyledItemDelegate>

namespace Amendis {
namespace Internal {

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
