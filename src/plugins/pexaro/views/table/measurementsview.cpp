/*
 * Shows a workspace's measurements as a table of fields by measurements and lets the user edit,
 * remove, hide and export what it holds. The measurement model has a row per measurement, so
 * attachModel() puts a transposing proxy between it and the table; a grid column is therefore a
 * model row, and a grid row is an index into the model's fields(). Visibility belongs to the
 * fields, and syncFieldsWithRows() copies it to the table's rows. Insert settings are read and
 * written through insertSettings() and setInsertSettings(), which pick the workspace or the view's
 * own copy. Dialogs are reached through viewDialogs(), whose entries may be empty and are tested
 * before use.
 */
#include "measurementsview.h"

#include "../viewbinding.h"

#include "measurementinsertsetupwidget.h"
#include "measurementstable.h"

#include "../common/measurementslistview.h"
#include "../common/signedexport.h"
#include "../common/viewdialogs.h"
#include "../common/viewstate.h"

#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproject.h>
#include <corvane/shell/iapplication.h>
#include <corvane/workspace/iworkspacewidget.h>

#include <utils/dialogs/dialogseam.h>
#include <utils/models/transposeproxymodel.h>
#include <utils/widgets/popupwidget.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

#include <initializer_list>

namespace PEXARO_VIEWS_NAMESPACE {

// The form is compiled inside each build's namespace: the views are built
// into two libraries, and each one's form makes that build's table. A
// namespace of its own keeps its Ui apart from the forms of the sources
// built with it.
namespace MeasurementsViewForm {
#include "ui_measurementsview.h"
} // namespace MeasurementsViewForm

// customEvent() recognises a posted event by comparing its type with these two values, so whoever
// posts one must use the same numbers.
int const MeasurementsView::SynchronizeEventType = ::Pexaro::ViewEvents::synchronize();
int const MeasurementsView::ScrollToVisibleEventType = ::Pexaro::ViewEvents::scrollToVisible();

namespace {

QString const columnsIcon
    = QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/view-columns_48x48.png");

// Null is a normal answer here: a view may be built without a workspace, and a workspace may have
// no application. Code that uses the manager tests for null; without one a name prefix is dropped
// and the settings popup shows "M".
Application::MeasurementManager *managerOf(Application::IWorkspaceWidget *workspace)
{
    Application::IApplication *application = workspace ? workspace->application() : nullptr;
    return application ? application->measurementManager() : nullptr;
}

// Whether the cell lies whole within the table's viewport, where scrolling
// to it moves nothing.
bool wholeInView(QTableView const *table, int row, int column)
{
    // The sums below hold for left-to-right tables and cells of a single row and column. For other
    // cells the answer is false even if they are in view, which costs no more than a call of
    // scrollTo().
    if (!table->isLeftToRight() || table->rowSpan(row, column) != 1
        || table->columnSpan(row, column) != 1)
        return false;
    int const x = table->columnViewportPosition(column);
    int const y = table->rowViewportPosition(row);
    QSize const area = table->viewport()->size();
    // Touching the edge still counts as in view. In a viewport 400 wide, a column 100 wide at x =
    // 300 ends at 400 and is whole; at x = 350 it ends at 450 and is not. A column scrolled off to
    // the left has a negative x.
    return x >= 0 && y >= 0 && x + table->columnWidth(column) <= area.width()
        && y + table->rowHeight(row) <= area.height();
}

} // namespace

// The cast decides for the view's whole life where its insert settings are kept. A null workspace,
// or one that does not implement the interface, leaves m_insertWorkspace null, and the view then
// uses m_ownSettings.
MeasurementsView::MeasurementsView(Application::IWorkspaceWidget *workspace)
    : Application::IViewWidget(QStringLiteral("Measurements View"), workspace)
    , m_manager(managerOf(workspace))
    , m_insertWorkspace(dynamic_cast<::Pexaro::IMeasurementInsertWorkspace *>(workspace))
{
    // The form object is a set of pointers and may go out of scope here: setupUi() makes the
    // widgets children of this view, and the ones needed later are copied to members.
    MeasurementsViewForm::Ui::MeasurementsView form;
    form.setupUi(this);
    m_toolBar = form.toolBar;
    m_insertButton = form.insertButton;
    m_customizeButton = form.customizeButton;
    m_table = form.table;
    // The view and its parts had no names before the form: style sheets
    // and finders select them by class alone.
    for (QObject *part :
         std::initializer_list<QObject *> { this, form.layout, form.toolBar, form.insertButton,
                                            form.spacer, form.customizeButton, form.table })
        part->setObjectName(QString());
    m_toolBar->setContentsMargins(0, 0, 0, 0);
    // Set here: a tool bar of a designer form loses the minimum height the
    // form gives it.
    m_toolBar->setFixedHeight(24);
    // Queued, as a workspace's events were posted: the view scrolls and
    // shows the fields once the addition is over.
    if (m_insertWorkspace) {
        // The signals are named as text because they are looked up on the workspace object at run
        // time. A renamed signal or slot still compiles here, and the connection then fails when
        // the view is built.
        connect(workspace, SIGNAL(insertedToScroll()), this, SLOT(columnScroll()),
                Qt::QueuedConnection);
        connect(workspace, SIGNAL(fieldsShown()), this, SLOT(syncFieldsWithRows()),
                Qt::QueuedConnection);
    }

    m_customizeButton->setIcon(QIcon(columnsIcon));
    // Without a field editor in this program there is nothing to open.
    m_customizeButton->setEnabled(viewDialogs().createFieldsEditor != nullptr);
    connect(m_customizeButton, &QToolButton::clicked, this, &MeasurementsView::showCustomizeDialog);

    connect(m_insertButton, &QToolButton::clicked, this,
            &MeasurementsView::showInsertSettingsDialog);
    // The workspace may already hold settings made through another view, so the first icon comes
    // from the current settings and not from defaults.
    updateInsertIcon();

    QTableView *grid = m_table->tableView();
    // Tab goes from the table to the tool bar's buttons, left to right, the
    // table first after the view as before. The buttons are moved behind
    // the table one by one: a chain already in that order round the view
    // is left as it stands.
    setTabOrder(grid, m_customizeButton);
    // The first call gave the chain table, customize. This one puts the insert button directly
    // after the table, giving table, insert, customize; the next call states the pair that already
    // follows.
    setTabOrder(grid, m_insertButton);
    setTabOrder(m_insertButton, m_customizeButton);
    // A header emits customContextMenuRequested() under this policy and no other, so the two menu
    // slots connected below depend on it.
    grid->verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid->verticalHeader(), &QHeaderView::customContextMenuRequested, this,
            &MeasurementsView::verticalHeaderCustomContextMenuRequested);
    connect(grid->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            &MeasurementsView::horizontalHeaderCustomContextMenuRequested);
    connect(grid->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            &MeasurementsView::horizontalHeaderDoubleClicked);
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &MeasurementsView::horizontalHeaderClicked);
}

MeasurementsView::~MeasurementsView() = default;

// The model stays the caller's. It is held in a QPointer, which turns null if the model is
// destroyed first, and the methods that use m_model test for that.
void MeasurementsView::setModel(QAbstractItemModel *model)
{
    m_model = qobject_cast<Application::HierarchicalMeasurementsModel *>(model);
    attachModel();
}

Application::HierarchicalMeasurementsModel *MeasurementsView::model() const
{
    return m_model;
}

// Builds a fresh proxy for the current model, or empties the table if there is none. Both
// setModel() and onResumed() end up here, so it must cope with a table that still has a proxy and
// with one that has none.
void MeasurementsView::attachModel()
{
    QAbstractItemModel *previous = m_table->model();
    if (m_model) {
        auto *proxy = new Utils::TransposeProxyModel(m_table);
        proxy->setSourceModel(m_model);
        m_table->setModel(proxy);
    } else {
        m_table->setModel(nullptr);
    }
    // The old model is deleted after the table has its replacement, so the table does not hold a
    // destroyed model in between. The parent test limits the deletion to models the table owns, as
    // it does the proxies made above.
    if (previous && previous->parent() == m_table)
        delete previous;
    // Hidden rows are a state of the table and visibility is a state of the fields, so a newly
    // attached model needs the fields' choice applied to its rows.
    syncFieldsWithRows();
}

// Takes the grid's model away and deletes the proxy, so changes of the measurements cause no work
// in the table while the view is paused. m_model is kept, and onResumed() builds a new proxy from
// it. Pointers to the old proxy are invalid after this.
void MeasurementsView::onPaused()
{
    QAbstractItemModel *previous = m_table->model();
    m_table->setModel(nullptr);
    if (previous && previous->parent() == m_table)
        delete previous;
}

void MeasurementsView::onResumed()
{
    attachModel();
}

::Pexaro::MeasurementInsertSettings MeasurementsView::insertSettings() const
{
    // The settings come back by value: changing the result changes nothing until it is handed to
    // setInsertSettings().
    return m_insertWorkspace ? m_insertWorkspace->insertSettings() : m_ownSettings;
}

void MeasurementsView::setInsertSettings(::Pexaro::MeasurementInsertSettings const &settings)
{
    // Stores the settings without touching the button. A caller that changes the overwrite flag or
    // the insert mode must call updateInsertIcon() afterwards, since the icon is chosen from these
    // two.
    if (m_insertWorkspace)
        m_insertWorkspace->setInsertSettings(settings);
    else
        m_ownSettings = settings;
}

// Two choices give four icons: overwrite or add, at the last or the first column. A mode that is
// not InsertAtEnd counts as the beginning, the same reading the settings popup and columnScroll()
// use.
QString MeasurementsView::insertSettingsIconPath() const
{
    if (overwrite())
        return insertMode() == InsertAtEnd
            ? QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/overwrite_column_last_56x56.png")
            : QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX
                             "images/overwrite_column_first_56x56.png");
    return insertMode() == InsertAtEnd
        ? QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/add_column_last_56x56.png")
        : QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/add_column_first_56x56.png");
}

void MeasurementsView::updateInsertIcon()
{
    m_insertButton->setIcon(QIcon(insertSettingsIconPath()));
}

// Like the other setters of insert settings, this reads the current set, changes one value and
// writes the whole set back. Starting from the current set keeps values that were changed on the
// workspace by someone else.
void MeasurementsView::setAutoScroll(bool enable)
{
    ::Pexaro::MeasurementInsertSettings settings = insertSettings();
    settings.autoScroll = enable;
    setInsertSettings(settings);
}

void MeasurementsView::setOverwrite(bool enable)
{
    ::Pexaro::MeasurementInsertSettings settings = insertSettings();
    // An unchanged value ends here, so neither the settings are written again nor the icon loaded
    // again.
    if (settings.overwrite == enable)
        return;
    settings.overwrite = enable;
    setInsertSettings(settings);
    updateInsertIcon();
}

void MeasurementsView::setMarkForExport(bool enable)
{
    ::Pexaro::MeasurementInsertSettings settings = insertSettings();
    settings.markForExport = enable;
    setInsertSettings(settings);
}

void MeasurementsView::setInsertMode(InsertMode mode)
{
    ::Pexaro::MeasurementInsertSettings settings = insertSettings();
    if (settings.insertMode == mode)
        return;
    settings.insertMode = mode;
    setInsertSettings(settings);
    updateInsertIcon();
}

void MeasurementsView::setReplaceMeasurementCount(int count)
{
    ::Pexaro::MeasurementInsertSettings settings = insertSettings();
    // A count of zero or less is refused and the old one stays. restoreState() passes on whatever
    // number it has read and relies on this: a saved 0 or -3 leaves the count as it was.
    if (count <= 0)
        return;
    settings.replaceCount = count;
    setInsertSettings(settings);
}

// The prefix is kept by the measurement manager and not among the insert settings, so it is not
// part of saveState().
void MeasurementsView::setMeasurementNamePrefix(QString const &prefix)
{
    if (m_manager)
        m_manager->setMeasurementNamePrefix(prefix);
}

// Posted events lead to the same two methods as the workspace's queued signals, so a sender can
// reach the view either way. Types other than these two must go on to the base class.
void MeasurementsView::customEvent(QEvent *event)
{
    if (event->type() == SynchronizeEventType)
        syncFieldsWithRows();
    else if (event->type() == ScrollToVisibleEventType)
        columnScroll();
    else
        Application::IViewWidget::customEvent(event);
}

// Brings the column at the insert end into view: with 60 measurements that is column 59 for
// InsertAtEnd and column 0 otherwise. The setting and the mode are read when this runs, not when
// the addition was announced. While the view is paused the table has no model, and nothing
// scrolls.
void MeasurementsView::columnScroll()
{
    QAbstractItemModel *grid = m_table->model();
    if (!autoScroll() || !grid || grid->columnCount() == 0)
        return;
    QTableView *table = m_table->tableView();
    // Aiming at the topmost visible row keeps the vertical position where it is. rowAt() gives -1
    // when there is no row at that height, and qMax() turns that into row 0.
    int const row = qMax(0, table->rowAt(0));
    int const column = insertMode() == InsertAtEnd ? grid->columnCount() - 1 : 0;
    // The table's scrollTo() paints the cell again even where it scrolls
    // nothing, a second paint of the grid on every capture: a cell in view
    // was painted as it came.
    if (wholeInView(table, row, column))
        return;
    table->scrollTo(grid->index(row, column), QAbstractItemView::EnsureVisible);
}

// Hides or shows each table row to match the field of the same index. It must run after anything
// that changes a field's visibility without going through toggleRowSectionVisibility(), because
// the table does not learn of such a change by itself.
void MeasurementsView::syncFieldsWithRows()
{
    if (!m_model || isPaused() || !m_table->model())
        return;
    QList<Application::MeasurementDataFieldPtr> const fields = m_model->fields();
    int const rows = m_table->model()->rowCount();
    QTableView *table = m_table->tableView();
    // Both ends are checked because the field list and the grid's rows are counted separately. A
    // null field has nothing to show, so its row is hidden.
    for (int i = 0; i < fields.size() && i < rows; ++i) {
        bool const hidden = !fields.at(i) || !fields.at(i)->isVisible();
        if (table->isRowHidden(i) != hidden)
            table->setRowHidden(i, hidden);
    }
}

void MeasurementsView::toggleRowSectionVisibility(int row)
{
    if (!m_model)
        return;
    // value() gives a null pointer for a row outside the list, so the test below covers a bad row
    // as well as an empty entry.
    Application::MeasurementDataFieldPtr const field = m_model->fields().value(row);
    if (!field)
        return;
    field->setVisible(!field->isVisible());
    // Visibility is read back from the field, so the row follows what the field now says and not
    // what was asked of it.
    m_table->tableView()->setRowHidden(row, !field->isVisible());
}

// Maps a grid column back to its measurement by using the column as a row of the untransposed
// model. A header click beside the last column gives -1 and a column past the end gives an index
// without a node; both come back as null.
Application::IMeasurementPtr MeasurementsView::measurementOfColumn(int column) const
{
    if (!m_model || column < 0)
        return {};
    QModelIndex const index = m_model->index(column, 0);
    // The cast is unchecked: it holds as long as the model keeps a MeasurementNode behind its
    // indexes.
    auto *node = static_cast<Application::MeasurementNode *>(index.internalPointer());
    if (!node || !node->measurement() || !m_model->project())
        return {};
    return m_model->project()->findMeasurement(node->measurement().data());
}

QMenu *MeasurementsView::createFieldMenu()
{
    auto *menu = new QMenu(this);
    if (m_model) {
        QList<Application::MeasurementDataFieldPtr> const fields = m_model->fields();
        // The index counts fields left out of the menu too, because it is also the table row to
        // toggle. If field 0 is not shown in the menu, the first action still toggles row 1.
        for (int i = 0; i < fields.size(); ++i) {
            Application::MeasurementDataFieldPtr const &field = fields.at(i);
            if (!field || !field->showInMenu())
                continue;
            // Header texts may hold HTML, which a menu entry would show as raw tags.
            QAction *action = menu->addAction(
                QTextDocumentFragment::fromHtml(field->headerText()).toPlainText());
            action->setCheckable(true);
            action->setChecked(field->isVisible());
            connect(action, &QAction::triggered, this,
                    [this, i] { toggleRowSectionVisibility(i); });
        }
    }
    menu->addSeparator();
    QAction *customize = menu->addAction(QIcon(columnsIcon), QStringLiteral("Customize..."));
    customize->setEnabled(viewDialogs().createFieldsEditor != nullptr);
    connect(customize, &QAction::triggered, this, &MeasurementsView::showCustomizeDialog);
    return menu;
}

// A selection takes precedence over the click: with columns 0 to 4 selected, a right click on
// column 5 opens a menu for the five selected ones. The clicked column counts when nothing is
// selected.
QMenu *MeasurementsView::createMeasurementMenu(int clickedColumn)
{
    QList<int> columns;
    QItemSelectionModel *selection = m_table->selectionModel();
    if (selection && selection->hasSelection()) {
        // selectedColumns() lists columns selected from top to bottom. If there are none, single
        // selected cells stand for their columns.
        for (QModelIndex const &index : selection->selectedColumns(0))
            columns << index.column();
        if (columns.isEmpty())
            for (QModelIndex const &index : selection->selectedIndexes())
                columns << index.column();
    } else {
        columns << clickedColumn;
    }
    Application::IMeasurementList measurements;
    for (int column : columns) {
        Application::IMeasurementPtr const measurement = measurementOfColumn(column);
        // Two selected cells of one column put that column in the list twice; the measurement must
        // still appear once.
        if (measurement && !measurements.contains(measurement))
            measurements << measurement;
    }
    // Reached for a click on empty header space, among others. The caller must test for null
    // before it opens the menu.
    if (measurements.isEmpty())
        return nullptr;

    auto *menu = new QMenu(this);
    QString const label = Internal::measurementsLabel(measurements);
    // The list travels with the actions, so their slots work on the measurements the menu was
    // opened for even if the selection changes afterwards.
    QVariant const data = QVariant::fromValue(measurements);
    QAction *edit = menu->addAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/edit-icon_16x16.png")),
        QStringLiteral("Edit %1").arg(label));
    edit->setData(data);
    connect(edit, &QAction::triggered, this, &MeasurementsView::editMeasurements);
    QAction *remove = menu->addAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/delete-column-icon_12x12.png")),
        QStringLiteral("Remove %1").arg(label));
    remove->setData(data);
    connect(remove, &QAction::triggered, this, &MeasurementsView::maybeRemoveMeasurements);
    return menu;
}

void MeasurementsView::verticalHeaderCustomContextMenuRequested(QPoint const &pos)
{
    QMenu *menu = createFieldMenu();
    menu->exec(m_table->tableView()->verticalHeader()->mapToGlobal(pos));
    // exec() returns once the menu is closed and the chosen action's slot has run, so nothing
    // needs the menu any longer.
    delete menu;
}

void MeasurementsView::horizontalHeaderCustomContextMenuRequested(QPoint const &pos)
{
    QHeaderView *header = m_table->tableView()->horizontalHeader();
    QMenu *menu = createMeasurementMenu(header->logicalIndexAt(pos));
    if (!menu)
        return;
    menu->exec(header->mapToGlobal(pos));
    delete menu;
}

void MeasurementsView::horizontalHeaderClicked(int) { }

void MeasurementsView::horizontalHeaderDoubleClicked(int section)
{
    Application::IMeasurementPtr const measurement = measurementOfColumn(section);
    if (measurement && viewDialogs().editMeasurements)
        viewDialogs().editMeasurements(this, { measurement });
}

// Gets the list stored by createMeasurementMenu() from the action that triggered the running slot.
// Called in any other way, there is no such action and the list is empty.
Application::IMeasurementList MeasurementsView::actionMeasurements() const
{
    auto *action = qobject_cast<QAction *>(sender());
    return action ? action->data().value<Application::IMeasurementList>()
                  : Application::IMeasurementList();
}

void MeasurementsView::editMeasurements()
{
    if (viewDialogs().editMeasurements)
        viewDialogs().editMeasurements(this, actionMeasurements());
}

void MeasurementsView::maybeRemoveMeasurements()
{
    // Taken once before the question, so the measurements confirmed and the measurements removed
    // are the same list.
    Application::IMeasurementList const measurements = actionMeasurements();
    if (measurements.isEmpty())
        return;
    if (Internal::confirmRemoval(this, measurements.size()))
        removeMeasurements(measurements);
}

// Removes without asking; the question belongs to maybeRemoveMeasurements(). The grid is not
// touched here, since its columns go when the model follows the project.
void MeasurementsView::removeMeasurements(Application::IMeasurementList const &measurements)
{
    if (!measurements.isEmpty() && m_model && m_model->project())
        m_model->project()->removeMeasurements(measurements);
}

void MeasurementsView::showCustomizeDialog()
{
    if (!m_model || !viewDialogs().createFieldsEditor)
        return;
    auto *popup = new PopupWidget(this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setWindowOpacity(0.9);
    auto *layout = new QHBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget *editor
        = viewDialogs().createFieldsEditor(popup, m_model->fields(), m_table->tableView());
    // The popup has not been shown yet, so it will not be closed and would not delete itself.
    if (!editor) {
        delete popup;
        return;
    }
    layout->addWidget(editor);
    popup->setFixedSize(editor->sizeHint());
    QPoint const corner = mapToGlobal(QPoint(m_toolBar->width() - 1, m_toolBar->height() - 1));
    // Sets the popup's right edge at the tool bar's right end, so its size must be fixed before
    // this. With a tool bar 400 wide and a popup 150 wide, the corner is at x = 399 and the popup
    // starts at 249, relative to the view.
    popup->move(corner - QPoint(popup->width(), 0));
    popup->show();
}

// Opens a popup whose changes take effect at once: its signals go straight to the setters of this
// view, and there is no step to accept or cancel them.
void MeasurementsView::showInsertSettingsDialog()
{
    auto *popup = new PopupWidget(this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setWindowOpacity(0.9);
    auto *settings = new MeasurementInsertSetupWidget(popup);
    // Filled before it is connected: filling reports nothing back.
    ::Pexaro::MeasurementInsertSettings const shown = insertSettings();
    settings->setAutoScroll(shown.autoScroll);
    settings->setOverwrite(shown.overwrite);
    settings->setMarkForExport(shown.markForExport);
    // The stored mode is a plain int and the widget takes the enum, so a value that is not
    // InsertAtEnd is shown as the beginning.
    settings->setInsertMode(shown.insertMode == InsertAtEnd ? InsertAtEnd : InsertAtBeginning);
    settings->setReplaceMeasurementCount(shown.replaceCount);
    settings->setMeasurementNamePrefix(m_manager ? m_manager->measurementNamePrefix()
                                                 : QStringLiteral("M"));
    connect(settings, &MeasurementInsertSetupWidget::autoScollChanged, this,
            &MeasurementsView::setAutoScroll);
    connect(settings, &MeasurementInsertSetupWidget::overwriteChanged, this,
            &MeasurementsView::setOverwrite);
    connect(settings, &MeasurementInsertSetupWidget::markForExportChanged, this,
            &MeasurementsView::setMarkForExport);
    connect(settings, &MeasurementInsertSetupWidget::insertModeChanged, this,
            &MeasurementsView::setInsertMode);
    connect(settings, &MeasurementInsertSetupWidget::replaceMeasurementCountChanged, this,
            &MeasurementsView::setReplaceMeasurementCount);
    connect(settings, &MeasurementInsertSetupWidget::measurementNamePrefixChanged, this,
            &MeasurementsView::setMeasurementNamePrefix);

    auto *layout = new QHBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settings);
    popup->setFixedSize(settings->sizeHint());
    popup->move(mapToGlobal(QPoint(0, m_toolBar->height() - 1)));
    popup->show();
}

void MeasurementsView::exportData()
{
    // A file holding only a signature would pass for an export.
    if (!m_table->showsCells(false)) {
        Utils::tell(this, QMessageBox::Information, QStringLiteral("Export File"),
                    tr("There is nothing to export: the Data view shows no "
                       "measurement values."));
        return;
    }
    // Shift chooses the transposed file; it counts when the command starts.
    bool const transposed = viewDialogs().keyboardModifiers() & Qt::ShiftModifier;
    // The text is built inside the callback because the separator is known only when run()
    // supplies it. The Shift state is captured by value and so stays as it was at the start.
    Internal::SignedExport::run(
        this,
        [this, transposed](QLatin1Char separator) {
            return m_table->allText(separator, true, transposed, false);
        },
        Internal::SignedExport::SignEmptyText);
}

// Packs four insert settings and the states of the fields into one byte array. The mark-for-export
// flag and the name prefix are not included. Without a model the field part is made from an empty
// list.
QByteArray MeasurementsView::saveState() const
{
    using Internal::ViewState;
    QVariantMap map;
    ::Pexaro::MeasurementInsertSettings const settings = insertSettings();
    map.insert(QStringLiteral("AutoScrollMode"),
               ViewState::shortValue(settings.autoScroll ? 1 : 0));
    map.insert(QStringLiteral("OverwriteMode"), ViewState::shortValue(settings.overwrite ? 1 : 0));
    map.insert(QStringLiteral("InsertMode"), ViewState::shortValue(settings.insertMode));
    map.insert(QStringLiteral("ReplaceMeasurementCount"),
               ViewState::shortValue(settings.replaceCount));
    map.insert(QStringLiteral("Fields"),
               ViewState::fieldStates(m_model ? m_model->fields()
                                              : QList<Application::MeasurementDataFieldPtr>()));
    return ViewState::write(map);
}

// Returns false when the bytes cannot be read, and by then nothing has been changed. After that a
// missing key leaves its setting as it is. Values go through the public setters, so they reach the
// workspace, if there is one, and the icon follows.
bool MeasurementsView::restoreState(QByteArray const &state)
{
    using Internal::ViewState;
    QVariantMap map;
    if (!ViewState::read(state, map))
        return false;

    if (map.contains(QStringLiteral("AutoScrollMode")))
        setAutoScroll(ViewState::toShort(map.value(QStringLiteral("AutoScrollMode"))) != 0);
    if (map.contains(QStringLiteral("OverwriteMode")))
        setOverwrite(ViewState::toShort(map.value(QStringLiteral("OverwriteMode"))) != 0);
    if (map.contains(QStringLiteral("InsertMode"))) {
        // Only the two modes there are; anything else keeps the current one.
        short const mode = ViewState::toShort(map.value(QStringLiteral("InsertMode")));
        if (mode == InsertAtBeginning || mode == InsertAtEnd)
            setInsertMode(static_cast<InsertMode>(mode));
    }
    // Older states spelled the key "RepaceMeasurementCount"; it wins.
    QString const countKey = map.contains(QStringLiteral("RepaceMeasurementCount"))
        ? QStringLiteral("RepaceMeasurementCount")
        : QStringLiteral("ReplaceMeasurementCount");
    // With 7 under the old key and 3 under the new one, the count becomes 7. With 0 under the old
    // key it stays as it was: the setter refuses 0, and the other key is not tried.
    if (map.contains(countKey))
        setReplaceMeasurementCount(ViewState::toShort(map.value(countKey)));

    if (map.contains(QStringLiteral("Fields")) && m_model) {
        // A value of another kind, such as a text, gives an empty map here, and the fields stay as
        // they are.
        QVariantMap const fields = map.value(QStringLiteral("Fields")).toMap();
        for (Application::MeasurementDataFieldPtr const &field : m_model->fields()) {
            // States are found by field id and not by position, so fields may be reordered between
            // saving and restoring. A field whose id is missing keeps its present state.
            QString const key = field ? QString::number(field->id()) : QString();
            if (field && fields.contains(key))
                field->restoreState(fields.value(key).toByteArray());
        }
        // Restoring a field may change its visibility, which does not reach the table's rows
        // without this.
        syncFieldsWithRows();
    }
    return true;
}

} // namespace PEXARO_VIEWS_NAMESPACE
