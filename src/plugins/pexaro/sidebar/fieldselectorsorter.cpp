/*
 * Keeps a checkable list of data fields in step with a list of selected ids. The rows take their
 * marks from d->selection when fields or ids are set, and the selection is collected again from
 * the marks when a row changes. That second path runs from the model's itemChanged signal to
 * fieldChanged(), which reports the new ids only if they differ. Setting the ids from outside
 * blocks the model's signals, so it is not reported as a user's change.
 */
#include "fieldselectorsorter.h"

#include <corvane/model/measurementdatafield.h>
#include <utils/views/htmlstyleditemdelegate.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QListView>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace Pexaro {
namespace Internal {

// FieldRole holds the field pointer, which may be null, and FieldIdRole its id, which is 0 for a
// null field.
enum FieldRole { FieldRole = Qt::UserRole, FieldIdRole = Qt::UserRole + 1 };

class FieldSelectorSorterPrivate
{
public:
    QList<Application::MeasurementDataFieldPtr> fields;
    // The ids are in row order after a click but in the caller's order after
    // setSelectedFieldIds(). Comparisons depend on order, so [4, 7] and [7, 4] count as different.
    QList<int> selection;
    QStandardItemModel *model = nullptr;
    QListView *view = nullptr;
};

} // namespace Internal

using namespace Internal;

FieldSelectorSorter::FieldSelectorSorter(QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("FIELDS"), 24, false)
    , d(new FieldSelectorSorterPrivate)
{
    d->model = new QStandardItemModel(this);
    d->view = new QListView(this);
    d->view->setFrameShape(QFrame::NoFrame);
    d->view->setWindowTitle(tr("Columns"));
    d->view->setAttribute(Qt::WA_MacShowFocusRect, false);
    d->view->setFocusPolicy(Qt::WheelFocus);
    d->view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->view->setAlternatingRowColors(false);
    d->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->view->setItemDelegate(new HTMLStyledItemDelegate(d->view));
    d->view->setModel(d->model);
    // Listening to the model, not to mouse clicks, also catches marks toggled with the keyboard.
    connect(d->model, &QStandardItemModel::itemChanged, this, &FieldSelectorSorter::fieldChanged);

    addWidget(new Utils::ToolBarSpacer(this));
    auto *checkAll = new QAction(QIcon(QStringLiteral(":/pexaro/images/checkbox_yes_12x12.png")),
                                 tr("Check All"), this);
    // The lambda picks the overload without arguments: triggered() carries a bool, false for an
    // action that is not checkable, which must not be taken as the check argument.
    connect(checkAll, &QAction::triggered, this, [this] { checkAllFields(); });
    auto *uncheckAll = new QAction(QIcon(QStringLiteral(":/pexaro/images/checkbox_no_12x12.png")),
                                   tr("Uncheck All"), this);
    connect(uncheckAll, &QAction::triggered, this, [this] { uncheckAllFields(); });
    addAction(checkAll);
    addAction(uncheckAll);

    auto *layout = new QVBoxLayout;
    layout->setObjectName(QStringLiteral("ToolbarWidget Widget Layout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->view);
    setWidgetLayout(layout);
}

// Defined here because unique_ptr needs the complete private class to delete it, and the header
// only declares that class.
FieldSelectorSorter::~FieldSelectorSorter() = default;

void FieldSelectorSorter::setMeasurementDataFields(
    QList<Application::MeasurementDataFieldPtr> const &fields)
{
    // Shared pointers compare by address, so a field whose name changed in place does not cause a
    // rebuild.
    if (fields == d->fields)
        return;
    d->fields = fields;
    // Rows are checked from the held selection as they are built, so a
    // rebuild keeps the marks (and the next click keeps the rest).
    d->model->clear();
    for (Application::MeasurementDataFieldPtr const &field : fields) {
        auto *item = new QStandardItem(field ? field->name() : QString());
        // The panel beside the views may be narrower than the longest
        // names: a row cut says its whole name in its tool tip.
        item->setToolTip(item->text());
        item->setCheckable(true);
        item->setEditable(false);
        item->setData(QVariant::fromValue(field), FieldRole);
        item->setData(field ? field->id() : 0, FieldIdRole);
        item->setCheckState(field && d->selection.contains(field->id()) ? Qt::Checked
                                                                        : Qt::Unchecked);
        // The row joins the model only when finished. Setting the state of an item already in the
        // model would emit itemChanged, and fieldChanged() would collect the selection from a
        // half-built list: with ids 4 and 7 selected, 7 would be lost while only row 4 exists.
        d->model->appendRow(item);
    }
    d->view->setCurrentIndex(d->model->index(0, 0));
}

QList<Application::MeasurementDataFieldPtr> FieldSelectorSorter::measurementDataFields() const
{
    return d->fields;
}

// Does not emit fieldSelectionChanged(), so an owner may call it from its handler of that signal
// without starting a loop.
void FieldSelectorSorter::setSelectedFieldIds(QList<int> const &ids)
{
    if (ids == d->selection)
        return;
    d->selection = ids;
    applySelection();
}

QList<int> FieldSelectorSorter::selectedFieldIds() const
{
    return d->selection;
}

void FieldSelectorSorter::applySelection()
{
    QSignalBlocker blocker(d->model);
    for (int row = 0; row < d->model->rowCount(); ++row) {
        QStandardItem *item = d->model->item(row);
        item->setCheckState(d->selection.contains(item->data(FieldIdRole).toInt()) ? Qt::Checked
                                                                                   : Qt::Unchecked);
    }
    blocker.unblock();
    // The model's signals were held back (a data change would report every
    // row as changed by the user): the view repaints the marks itself.
    d->view->viewport()->update();
}

void FieldSelectorSorter::checkAllFields()
{
    checkAllFields(true);
}

void FieldSelectorSorter::uncheckAllFields()
{
    checkAllFields(false);
}

void FieldSelectorSorter::checkAllFields(bool check)
{
    QList<int> const before = d->selection;
    for (int row = 0; row < d->model->rowCount(); ++row) {
        QStandardItem *item = d->model->item(row);
        if (item->data(FieldRole).value<Application::MeasurementDataFieldPtr>())
            item->setCheckState(check ? Qt::Checked : Qt::Unchecked);
    }
    // Built from the fields, not the rows: null fields are left out and an id shared by two fields
    // is listed once, so ids 4, 7, 4 give [4, 7]. Unchecking leaves the list empty.
    QList<int> after;
    if (check)
        for (Application::MeasurementDataFieldPtr const &field : qAsConst(d->fields))
            if (field && !after.contains(field->id()))
                after.append(field->id());
    d->selection = after;
    if (after != before)
        emit fieldSelectionChanged();
}

void FieldSelectorSorter::fieldClicked(QModelIndex const &index)
{
    fieldChanged(d->model->itemFromIndex(index));
}

void FieldSelectorSorter::fieldChanged(QStandardItem *item)
{
    if (!item || !item->data(FieldRole).value<Application::MeasurementDataFieldPtr>())
        return;
    QList<int> const before = d->selection;
    // Collected from the top row down: with rows 4, 7, 9 and a held selection of [9, 4], checking
    // 7 gives [4, 7, 9].
    QList<int> after;
    for (int row = 0; row < d->model->rowCount(); ++row) {
        QStandardItem *rowItem = d->model->item(row);
        if (rowItem->checkState() == Qt::Checked)
            after.append(rowItem->data(FieldIdRole).toInt());
    }
    d->selection = after;
    // itemChanged also fires for item data other than the check mark; comparing the id lists keeps
    // such changes from being reported.
    if (after != before)
        emit fieldSelectionChanged();
}

} // namespace Pexaro
