/*
 * Shows calibration matrices as rows with check boxes and hands back the checked ones. setMatrices
 * clones each matrix into a source model, and setItem stores the clone and its card texts under
 * user roles of the row's item. A proxy between that model and the tree view does the filtering
 * and sorting, so matrices, which reads the source model, is affected by neither. A row's version
 * decides whether it can be checked at all.
 */
#include "matrixselector.h"

#include "ui_matrixselector.h"

#include <sondrel/widgets/listviewstyleditemdelegate.h>

#include <spectrane/corrections/fourcolormatrix.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QRegExp>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

namespace Sondrel {

namespace Internal {

// Filters the rows by the matrix name and orders them by it; with the sort
// role Qt::InitialSortOrderRole every comparison is false, so the stable
// sort keeps the order the rows were given in.
class MatrixSortFilterModel : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    ~MatrixSortFilterModel() override = default;

protected:
    bool filterAcceptsRow(int sourceRow, QModelIndex const &sourceParent) const override
    {
        QRegExp const filter = filterRegExp();
        // An empty filter accepts the row before its item or matrix is looked at.
        if (filter.isEmpty())
            return true;
        auto *source = qobject_cast<QStandardItemModel *>(sourceModel());
        if (!source)
            return false;
        QStandardItem *item = source->itemFromIndex(source->index(sourceRow, 0, sourceParent));
        Spectrane::RMatrixPtr const matrix = item
            ? item->data(Qt::UserRole + 1).value<Spectrane::RMatrixPtr>()
            : Spectrane::RMatrixPtr();
        if (!matrix)
            return false;
        // The pattern is used as plain text, so a dot or a star matches only itself. The matrix's
        // own name is searched, not the card text: a row shown as "[No Name]" has an empty name
        // and disappears with the first typed character.
        return matrix->name().contains(filter.pattern(), filter.caseSensitivity());
    }

    bool lessThan(QModelIndex const &left, QModelIndex const &right) const override
    {
        auto *source = qobject_cast<QStandardItemModel *>(sourceModel());
        if (!source || sortRole() == Qt::InitialSortOrderRole)
            return false;
        // The matrix is stored on the item in column 0, whichever column is being compared.
        QStandardItem *leftItem = source->itemFromIndex(left.sibling(left.row(), 0));
        QStandardItem *rightItem = source->itemFromIndex(right.sibling(right.row(), 0));
        if (!leftItem || !rightItem)
            return false;
        Spectrane::RMatrixPtr const a
            = leftItem->data(Qt::UserRole + 1).value<Spectrane::RMatrixPtr>();
        Spectrane::RMatrixPtr const b
            = rightItem->data(Qt::UserRole + 1).value<Spectrane::RMatrixPtr>();
        // A row without a matrix sorts like one with an empty name. Equal names are not less in
        // either direction, so such rows keep their relative order.
        QString const nameA = a ? a->name() : QString();
        QString const nameB = b ? b->name() : QString();
        return QString::localeAwareCompare(nameA, nameB) < 0;
    }
};

} // namespace Internal

MatrixSelector::MatrixSelector(int supported, QWidget *parent)
    : QDialog(parent)
    , form(new Ui_MatrixSelector)
    , supportedVersion(supported)
{
    delegate = new TreeViewStyledItemDelegate(this);
    model = new QStandardItemModel(0, 1, this);
    model->setHorizontalHeaderItem(0, new QStandardItem(QStringLiteral("Matrices")));
    proxy = new Internal::MatrixSortFilterModel(this);
    proxy->setSourceModel(model);
    proxy->sort(0, Qt::AscendingOrder);
    form->setupUi(this);
    // Sorting by name is ascending, also when the view takes the model.
    form->treeView->header()->setSortIndicator(0, Qt::AscendingOrder);
    form->treeView->setItemDelegate(delegate);
    form->treeView->setModel(proxy);
    form->treeView->setSortingEnabled(form->checkBoxSort->isChecked());
    // clicked is not emitted by setChecked, so code that changes the box has to call
    // setMatrixSortingEnabled itself.
    connect(form->checkBoxSort, &QCheckBox::clicked, this,
            &MatrixSelector::setMatrixSortingEnabled);
    connect(form->lineEditFilter, &QLineEdit::textChanged, this,
            &MatrixSelector::textFilterChanged);
}

MatrixSelector::~MatrixSelector()
{
    delete form;
}

void MatrixSelector::setMatrices(QList<QSharedPointer<const Spectrane::RMatrix>> const &matrices,
                                 bool checked)
{
    // clear also drops the header and the column count, so both are set up again before rows are
    // added.
    model->clear();
    model->setColumnCount(1);
    model->setHorizontalHeaderItem(0, new QStandardItem(QStringLiteral("Matrices")));
    for (int p = 0; p < matrices.size(); ++p) {
        if (!matrices.at(p))
            continue;
        // The rows own clones, and matrices returns these clones. A caller cannot find its own
        // objects again by comparing pointers.
        Spectrane::RMatrixPtr copy(matrices.at(p)->clone());
        auto *item = new QStandardItem;
        // The item is filled before it is appended, so the proxy filters and sorts the new row
        // with its matrix in place. The index is the position in the given list, and null entries
        // leave a gap: A, null, B gives 0 and 2.
        setItem(p, copy, item, checked);
        model->appendRow(item);
    }
}

void MatrixSelector::setItem(int index, Spectrane::RMatrixPtr matrix, QStandardItem *item,
                             bool checked)
{
    if (!matrix || !item)
        return;
    bool const fourColor = dynamic_cast<Spectrane::FourColorMatrix *>(matrix.data()) != nullptr;
    QString const name = matrix->name().isEmpty() ? tr("[No Name]") : matrix->name();
    QString const kind = fourColor ? tr("Four Color Matrix") : tr("R-Matrix");
    // Stored versions count from 0 and are shown from 1, so version 0 reads "Ver. 1". The
    // comparison with supportedVersion below uses the stored number.
    QString const second = QStringLiteral("%1 (Ver. %2)").arg(kind).arg(int(matrix->version()) + 1);
    bool const supported = int(matrix->version()) == supportedVersion;
    if (!supported)
        form->labelUnsupportedMatrices->show();
    item->setSelectable(supported);
    item->setEnabled(supported);
    item->setCheckable(supported);
    // An unsupported row is stored as unchecked whatever the caller asked for, because matrices
    // goes by this state and does not look at the enabled flag.
    item->setCheckState(supported && checked ? Qt::Checked : Qt::Unchecked);
    item->setData(name, Qt::UserRole + 100);
    item->setData(second, Qt::UserRole + 101);
    item->setData(QIcon(), Qt::UserRole + 102);
    item->setData(index, Qt::UserRole + 103);
    // The filter, the sort and matrices all read this role as an RMatrixPtr. Storing another
    // pointer type here would make them see a null matrix.
    item->setData(QVariant::fromValue(matrix), Qt::UserRole + 1);
}

QList<QSharedPointer<const Spectrane::RMatrix>> MatrixSelector::matrices()
{
    QList<QSharedPointer<const Spectrane::RMatrix>> chosen;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStandardItem *item = model->item(row, 0);
        if (!item || item->data(Qt::CheckStateRole).toInt() != Qt::Checked)
            continue;
        Spectrane::RMatrixPtr const matrix
            = item->data(Qt::UserRole + 1).value<Spectrane::RMatrixPtr>();
        if (matrix)
            chosen.append(matrix);
    }
    return chosen;
}

bool MatrixSelector::replaceFlag() const
{
    return form->checkBoxReplace->isChecked();
}

void MatrixSelector::setReplaceFlag(bool replace)
{
    form->checkBoxReplace->setChecked(replace);
}

bool MatrixSelector::replaceIsVisible() const
{
    // Visibility is asked relative to the dialog, so the answer is right before the dialog is
    // opened; isVisible would give false until then.
    return form->checkBoxReplace->isVisibleTo(const_cast<MatrixSelector *>(this));
}

void MatrixSelector::setReplaceVisible(bool visible)
{
    form->checkBoxReplace->setVisible(visible);
}

void MatrixSelector::setMatrixSortingEnabled(bool enabled)
{
    form->treeView->setSortingEnabled(enabled);
    if (enabled) {
        // The role has to change back first, since lessThan calls no row smaller while
        // Qt::InitialSortOrderRole is set.
        proxy->setSortRole(Qt::DisplayRole);
        proxy->sort(0, Qt::AscendingOrder);
    } else {
        proxy->setSortRole(Qt::InitialSortOrderRole);
        // The new role alone would not restore the given order: a stable sort without differences
        // leaves the rows as they stand, by name. invalidate discards the mapping, which is then
        // rebuilt from the source order.
        proxy->invalidate();
    }
}

void MatrixSelector::textFilterChanged()
{
    proxy->setFilterRegExp(
        QRegExp(form->lineEditFilter->text(), Qt::CaseInsensitive, QRegExp::FixedString));
}

} // namespace Sondrel
