#pragma once

#include <QStyledItemDelegate>

namespace Tessellon {
namespace Internal {

// Paints a pattern row: the icon, "number. name" in bold and the
// description as rich text below it.
class PatternSelectorDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit PatternSelectorDelegate(QObject *parent = nullptr);

    void setShowIcon(bool show);
    bool showIcon() const;

    void paint(QPainter *painter, QStyleOptionViewItem const &option,
               QModelIndex const &index) const override;
    QSize sizeHint(QStyleOptionViewItem const &option, QModelIndex const &index) const override;

    QFont headerFont(QFont font) const;
    QFont subHeaderFont(QFont font) const;

private:
    bool m_showIcon = true;
};

} // namespace Internal
} // namespace Tessellon
