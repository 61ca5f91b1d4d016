/*
 * Shows measurements in a tree and turns the selected cells into clipboard text, or into a list of
 * measurements to edit or remove. setModel finds the measurements model, directly or behind a
 * proxy, and the later lookups go through it to the project's own measurement pointers. The
 * context menu stores the selected measurements in its actions, and the slots read them back from
 * the action that called them. Editing is handed to a dialog callback, while removal asks first
 * and then goes to the project.
 */
#include "measurementslistview.h"

#include "../viewbinding.h"

#include "viewdialogs.h"

#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/measurementproxymodel.h>

#include <utils/dialogs/dialogseam.h>
#include <utils/models/itemviewmodels.h>

#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

namespace PEXARO_VIEWS_NAMESPACE {

namespace Internal {

QString measurementsLabel(Application::IMeasurementList const &measurements)
{
    // The length is tested after a whole name is added, so no name is cut. "Alpha", "Beta" and
    // "Gamma" give 5, then 10, then 16 characters, and the label becomes "Alpha,Beta,Gamma...",
    // with later names left out.
    QString label;
    for (Application::IMeasurementPtr const &measurement : measurements) {
        if (!label.isEmpty())
            label += QLatin1Char(',');
        label += measurement ? measurement->name() : QString();
        if (label.length() >= 11) {
            label += QLatin1String("...");
            break;
        }
    }
    return label;
}

bool confirmRemoval(QWidget *parent, int count)
{
    QString const title
        = count == 1 ? QStringLiteral("Remove measurement") : QStringLiteral("Remove measurements");
    QString const text = count == 1
        ? QStringLiteral("Are you sure you want to remove the measurement?")
        : QStringLiteral("Are you sure you want to remove the measurements currently highlighted?");
    // Only Ok counts as consent; every other answer returns false and the caller removes nothing.
    return Utils::ask(
               parent,
               Utils::okCancelQuestion(QMessageBox::Question, title, text).withFlags(Qt::Sheet))
        == QMessageBox::Ok;
}

} // namespace Internal

MeasurementsListView::MeasurementsListView(QWidget *parent)
    : QTreeView(parent)
{
    setObjectName(QStringLiteral("MeasurementsListView"));
    setFrameShape(QFrame::NoFrame);
    setWindowTitle(QStringLiteral("Measurements"));
    // Lets Qt take the height of one row for all of them instead of measuring each, which holds
    // only while the rows really are equally high.
    setUniformRowHeights(true);
    setTextElideMode(Qt::ElideNone);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAlternatingRowColors(true);
    setDragEnabled(false);
    setAcceptDrops(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    connect(this, &QTreeView::doubleClicked, this, &MeasurementsListView::measurementDoubleClicked);
}

MeasurementsListView::~MeasurementsListView() = default;

void MeasurementsListView::setModel(QAbstractItemModel *model)
{
    // One proxy level is looked through here. A null model, or one with no measurements model at
    // that level, leaves the member null, and the methods that need it then return empty or do
    // nothing.
    auto *measurements = qobject_cast<Application::HierarchicalMeasurementsModel *>(model);
    if (!measurements) {
        if (auto *proxy = qobject_cast<QAbstractProxyModel *>(model))
            measurements
                = qobject_cast<Application::HierarchicalMeasurementsModel *>(proxy->sourceModel());
    }
    m_measurements = measurements;
    QTreeView::setModel(model);
    // The views pause and resume their lists at every open: the selection
    // models of the models before must not pile up.
    Utils::ItemViewModels::dropStaleSelectionModels(this);
}

Application::HierarchicalMeasurementsModel *MeasurementsListView::measurementsModel() const
{
    return m_measurements;
}

QString MeasurementsListView::selectedText(QLatin1Char const &separator) const
{
    if (!selectionModel())
        return QString();
    QModelIndexList indexes = selectionModel()->selectedIndexes();
    if (indexes.isEmpty())
        return QString();
    // The selection comes in no useful order. Sorting puts the cells by row and then by column,
    // which the separator choice below relies on, as it compares only neighbouring entries.
    std::sort(indexes.begin(), indexes.end());
    QString text;
    for (int i = 0; i < indexes.size(); ++i) {
#ifdef PEXARO_VIEWS_SECOND_BUILD
        // The second build copies what the list shows, its numbers with a
        // point as the suite's other copies keep them, whatever the
        // locale's decimal mark on the screen.
        QVariant const written
            = indexes.at(i).data(Application::MeasurementProxyModel::WrittenTextRole);
        // A cell without a valid written text falls back to what it displays.
        text += (written.isValid() ? written : indexes.at(i).data(Qt::DisplayRole)).toString();
#else
        text += indexes.at(i).data(Qt::UserRole).toString();
#endif
        // A separator joins cells of the same row and a line break ends each row, the last one
        // too: cells a and b in one row and c in the next give "a", tab, "b", newline, "c",
        // newline. Unselected columns between two cells leave no gap.
        if (i + 1 < indexes.size())
            text += indexes.at(i + 1).row() == indexes.at(i).row() ? QChar(separator)
                                                                   : QChar(QLatin1Char('\n'));
        else
            text += QLatin1Char('\n');
    }
    return text;
}

void MeasurementsListView::copy()
{
    // Without a selection the text is empty and the clipboard keeps what it had.
    QString const text = selectedText(QLatin1Char('\t'));
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void MeasurementsListView::paste() { }

Application::IMeasurementPtr MeasurementsListView::measurementAt(int row, int column) const
{
    Q_UNUSED(column)
    if (!m_measurements)
        return {};
    QModelIndex const source = m_measurements->index(row, 0);
    // An invalid index has a null internal pointer, so it ends at the check below with an empty
    // result.
    auto *node = static_cast<Application::MeasurementNode *>(source.internalPointer());
    if (!node || !node->measurement())
        return {};
    QSharedPointer<Application::MeasurementProject> const project = m_measurements->project();
    return project ? project->findMeasurement(node->measurement().data())
                   : Application::IMeasurementPtr();
}

Application::IMeasurementList MeasurementsListView::selectedMeasurements() const
{
    Application::IMeasurementList measurements;
    if (!selectionModel() || !m_measurements)
        return measurements;
    // selectedRows gives just the rows selected across all columns. Single cells count only when
    // there is no such row, so a partly selected row is passed over beside a full one.
    QModelIndexList indexes = selectionModel()->selectedRows(0);
    if (indexes.isEmpty())
        indexes = selectionModel()->selectedIndexes();
    for (QModelIndex const &index : indexes) {
        Application::IMeasurementPtr const measurement = measurementAt(index.row(), index.column());
        // Several cells of one row lead to the same measurement, which must be listed once: three
        // selected cells of a row give one entry.
        if (measurement && !measurements.contains(measurement))
            measurements.append(measurement);
    }
    return measurements;
}

QMenu *MeasurementsListView::createPopupMenu()
{
    // The caller deletes the menu. With nothing selected it comes back without actions, which
    // contextMenuEvent takes as a sign not to show it.
    auto *menu = new QMenu(this);
    Application::IMeasurementList const measurements = selectedMeasurements();
    if (measurements.isEmpty())
        return menu;
    QString const label = Internal::measurementsLabel(measurements);
    // Both actions carry the list as it was when the menu was built, so a later change of
    // selection does not alter what they act on.
    QVariant const data = QVariant::fromValue(measurements);
    QAction *edit = menu->addAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/edit-icon_16x16.png")),
        QStringLiteral("Edit %1").arg(label));
    edit->setData(data);
    connect(edit, &QAction::triggered, this, &MeasurementsListView::editMeasurements);
    QAction *remove = menu->addAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/delete-column-icon_12x12.png")),
        QStringLiteral("Remove %1").arg(label));
    remove->setData(data);
    connect(remove, &QAction::triggered, this, &MeasurementsListView::maybeRemoveMeasurements);
    return menu;
}

Application::IMeasurementList MeasurementsListView::actionMeasurements() const
{
    // sender() is set only while a slot runs in answer to a signal. When a slot is called directly
    // there is no action, and the list is empty.
    auto *action = qobject_cast<QAction *>(sender());
    return action ? action->data().value<Application::IMeasurementList>()
                  : Application::IMeasurementList();
}

void MeasurementsListView::editMeasurements()
{
    if (viewDialogs().editMeasurements)
        viewDialogs().editMeasurements(this, actionMeasurements());
}

void MeasurementsListView::maybeRemoveMeasurements()
{
    Application::IMeasurementList const measurements = actionMeasurements();
    if (measurements.isEmpty())
        return;
    if (!Internal::confirmRemoval(this, measurements.size()))
        return;
    // Model and project are looked up after the question is answered, because the dialog runs
    // events and either may have changed in the meantime.
    if (m_measurements && m_measurements->project())
        m_measurements->project()->removeMeasurements(measurements);
}

void MeasurementsListView::measurementDoubleClicked(QModelIndex const &index)
{
    if (!index.isValid() || !m_measurements || !index.internalPointer())
        return;
    // The node is read from the first column, whichever cell of the row was clicked.
    QModelIndex source = index.sibling(index.row(), 0);
    // Steps down one proxy at a time, since each proxy can map only its own indexes. The walk ends
    // at the measurements model or at a model that is no proxy.
    for (auto *proxy = qobject_cast<QAbstractProxyModel const *>(source.model());
         proxy && source.model() != m_measurements;
         proxy = qobject_cast<QAbstractProxyModel const *>(source.model()))
        source = proxy->mapToSource(source);
    // The internal pointer of another model's index would not be a MeasurementNode, so the cast
    // below must not be reached with one.
    if (source.model() != m_measurements)
        return;
    auto *node = static_cast<Application::MeasurementNode *>(source.internalPointer());
    if (!node || !node->measurement() || !m_measurements->project())
        return;
    Application::IMeasurementPtr const measurement
        = m_measurements->project()->findMeasurement(node->measurement().data());
    if (measurement && viewDialogs().editMeasurements)
        viewDialogs().editMeasurements(this, { measurement });
}

void MeasurementsListView::resizeColumnsToContents() { }

bool MeasurementsListView::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste)) {
            // Accepting the override makes Qt send the keys to this view as an ordinary key press,
            // rather than trigger a shortcut of the window that uses the same keys.
            event->accept();
            return true;
        }
    }
    return QTreeView::event(event);
}

void MeasurementsListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
}

void MeasurementsListView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    // The key press is consumed here, so neither the base class nor a parent widget acts on it.
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void MeasurementsListView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createPopupMenu();
    if (!menu->isEmpty())
        menu->exec(event->globalPos());
    // exec returns only once the menu has closed, so the actions still exist while their slots
    // read the data. Without the delete, each menu would stay as a child of the view.
    delete menu;
}

void MeasurementsListView::dragEnterEvent(QDragEnterEvent *event)
{
    QTreeView::dragEnterEvent(event);
}

void MeasurementsListView::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeView::dragMoveEvent(event);
}

void MeasurementsListView::dropEvent(QDropEvent *event)
{
    QTreeView::dropEvent(event);
}

bool MeasurementsListView::isIndexHidden(QModelIndex const &index) const
{
    return QTreeView::isIndexHidden(index);
}

} // namespace PEXARO_VIEWS_NAMESPACE
