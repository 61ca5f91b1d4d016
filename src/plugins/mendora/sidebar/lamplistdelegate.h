#pragma once

#include <QStyledItemDelegate>

namespace Calibrator {

namespace Internal {

// A lamp row: icon, numbered title and a grey description; a disabled row
// is drawn greyed.
class LampListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit LampListDelegate(QObject *parent = nullptr);
    void setShowIcon(bool show) { m_showIcon = show; }
    void paint(QPainter *painter, QStyleOptionViewItem const &option,
               QModelIndex const &index) const override;
    QSize sizeHint(QStyleOptionViewItem const &option, QModelIndex const &index) const override;

private:
    bool m_showIcon = true;
};

} // namespace Internal

} // namespace Calibrator
