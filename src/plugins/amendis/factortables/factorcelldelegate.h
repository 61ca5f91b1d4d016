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

    // Whether the cell being edited holds a text the set refuses.
    bool holdsRefusal() const { return m_refused; }

signals:
    // The cell being edited came to hold a refused text, or no longer does
    // (taken, put back with Esc, or its editor closed): what would save the
    // set goes off while one is refused.
    void refusalChanged(bool refused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setRefused(bool refused) const;

    mutable bool m_refused = false;
};

} // namespace Amendis
