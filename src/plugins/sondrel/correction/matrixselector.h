#pragma once

#include <spectrane/corrections/rmatrix.h>

#include <QDialog>
#include <QList>
#include <QSharedPointer>

class QStandardItem;
class QStandardItemModel;

namespace Sondrel {

class TreeViewStyledItemDelegate;
class Ui_MatrixSelector;

namespace Internal {
class MatrixSortFilterModel;
}

// The dialog in which a user picks calibration matrices: from the factory
// matrices of the meter's model or from those read from a file. Rows are
// numbered two-line cards (name; kind and version) with a check box;
// matrices of another version than the instrument supports are greyed out
// and cannot be checked, and a red notice says so. The list can be
// filtered by name and sorted by name. The dialog changes nothing in the
// meter: its caller reads matrices() and replaceFlag() once it is accepted.
class MatrixSelector : public QDialog
{
    Q_OBJECT

public:
    explicit MatrixSelector(int supportedVersion, QWidget *parent = nullptr);
    ~MatrixSelector() override;

    // Replaces the rows by copies of the matrices; supported rows start
    // checked when `checked` is set. Null entries give no row.
    void setMatrices(QList<QSharedPointer<const Spectrane::RMatrix>> const &matrices, bool checked);
    void setItem(int index, Spectrane::RMatrixPtr matrix, QStandardItem *item, bool checked);
    // The checked matrices in the order given, also those the filter hides.
    QList<QSharedPointer<const Spectrane::RMatrix>> matrices();

    bool replaceFlag() const;
    void setReplaceFlag(bool replace);
    bool replaceIsVisible() const;
    void setReplaceVisible(bool visible);

protected slots:
    void setMatrixSortingEnabled(bool enabled);
    void textFilterChanged();

private:
    Ui_MatrixSelector *form;
    QStandardItemModel *model;
    Internal::MatrixSortFilterModel *proxy;
    int supportedVersion;
    TreeViewStyledItemDelegate *delegate;
};

} // namespace Sondrel
