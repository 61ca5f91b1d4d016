#pragma once

#include <QStyledItemDelegate>

namespace Amendis {

// The editor of a correction-factor cell, under the one rule of typed
// fields: the text stays as typed, and a text the set would refuse shows
// its reason under the cell while it is typed. Enter and Tab take nothing
// while the text is refused, and the editor stays open with it; Esc leaves
// the cell as it was. The rule is the table model's
// (CorrectionFactorsModel::typedRefusal()).
class FactorCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit FactorCellDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, QStyleOptionViewItem const &option,
                          QModelIndex const &index) const override;
    void setEditorData(QWidget *editor, QModelIndex const &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      QModelIndex const &index) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace Amendis
