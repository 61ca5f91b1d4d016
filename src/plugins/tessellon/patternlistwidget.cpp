/*
 * Keeps a list view in step with a PatternWorkspace: when the workspace reports a pattern added or
 * removed, updatePatterns() empties the model and builds the rows again. setItem() stores the
 * pattern, its texts and its icon under item roles; the delegate reads them to paint, and the
 * removal methods read them to get the pattern back. If the workspace's selected pattern has no
 * row, the rebuild hands the workspace the first one instead. Removal takes two steps:
 * maybeRemovePattern() asks, and the answer goes to removePattern().
 */
#include "patternlistwidget.h"

#include "addpatterndialog.h"
#include "internal/patternselectordelegate.h"
#include "patternmanager.h"
#include "patternsapplication.h"
#include "patternworkspace.h"
#include "screensettings.h"

#include <utils/widgets/toolbarspacer.h>

#include <utils/dialogs/dialogseam.h>
#include <utils/style/pngimage.h>

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolBar>
#include <QVBoxLayout>

namespace Tessellon {

namespace Internal {

// The view, model, delegate, action and screen settings are children of the widget, so deleting
// this structure does not delete them. The application and manager stay null when the workspace's
// application is not a PatternsApplication.
class PatternListWidgetPrivate
{
public:
    PatternWorkspace *workspace = nullptr;
    PatternsApplication *application = nullptr;
    PatternManager *manager = nullptr;
    QStandardItemModel *model = nullptr;
    PatternSelectorDelegate *delegate = nullptr;
    QListView *view = nullptr;
    ScreenSettings *screenSettings = nullptr;
    QAction *screenAction = nullptr;
};

} // namespace Internal

namespace {

QString const ListStyle = QStringLiteral(
    "QListView { show-decoration-selected: 1; }"
    "QListView::item:alternate { background: #EEEEEE; }"
    "QListView::item:selected { border: 1px solid #6a6ea9; color: #fff; }"
    "QListView::item:selected:!active { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop: 0 #CAE1FF, stop: 1 #88ACE0); }"
    "QListView::item:selected:active { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop: 0 #499DF5, stop: 1 #1E90FF); }"
    "QListView::item:hover { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop: 0 #F0F8FF, stop: 1 #CAE1FF); }");

} // namespace

PatternListWidget::PatternListWidget(PatternWorkspace *workspace, QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("PATTERNS"), 24, false)
    , d(new Internal::PatternListWidgetPrivate)
{
    d->workspace = workspace;
    d->application = qobject_cast<PatternsApplication *>(workspace->application());
    if (d->application)
        d->manager = d->application->patternManager();

    d->screenSettings = new ScreenSettings(d->manager, this);
    d->screenSettings->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    d->screenSettings->hide();

    d->screenAction = new QAction(
        QIcon(Utils::readPngPixmap(QStringLiteral(":/tessellon/images/screen_12x12.png"))),
        tr("Screen"), this);
    d->screenAction->setCheckable(true);
    // triggered is emitted when the user activates the button but not by setChecked(), so code
    // that checks the action itself must also show or hide the settings.
    connect(d->screenAction, &QAction::triggered, this, &PatternListWidget::toggleScreenSelect);
    // The settings were hidden above, so the button starts unchecked.
    d->screenAction->setChecked(d->screenSettings->isVisible());
    toolbar()->addWidget(new Utils::ToolBarSpacer(toolbar()));
    toolbar()->addAction(d->screenAction);

    // A view does not take ownership of its delegate, so the widget is made its parent.
    d->delegate = new Internal::PatternSelectorDelegate(this);
    d->delegate->setShowIcon(true);

    d->view = new QListView(this);
    d->view->setObjectName(QStringLiteral("MeterListView"));
    d->view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    d->view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->view->setFrameStyle(0);
    // The view may then measure one row and use that height for the others, which holds because
    // the delegate's sizeHint() ignores the index.
    d->view->setUniformItemSizes(true);
    d->view->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->view->setWindowTitle(tr("Meters"));
    d->view->setAttribute(Qt::WA_MacShowFocusRect, false);
    d->view->setAlternatingRowColors(true);
    d->view->setStyleSheet(ListStyle);
    d->view->setItemDelegate(d->delegate);

    d->model = new QStandardItemModel(this);
    // setModel() also creates the selection model that updatePatterns() works with, so it must
    // come before that call.
    d->view->setModel(d->model);

    auto *layout = new QVBoxLayout();
    layout->setObjectName(QStringLiteral("ToolbarWidget Widget Layout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->screenSettings);
    layout->addWidget(d->view);
    setWidgetLayout(layout);

    connect(workspace, &PatternWorkspace::patternAdded, this, &PatternListWidget::onPatternAdded);
    connect(workspace, &PatternWorkspace::patternRemoved, this,
            &PatternListWidget::onPatternRemoved);
    connect(workspace, &PatternWorkspace::selectedPatternChanged, this,
            &PatternListWidget::onPatternSelected);
    // The signals only report later changes; patterns the workspace already holds get their rows
    // here. The view and the model must exist by now.
    updatePatterns();
}

PatternListWidget::~PatternListWidget()
{
    // Frees the structure alone; the child widgets go with their parent.
    delete d;
}

QListView *PatternListWidget::listView() const
{
    return d->view;
}

QWidget *PatternListWidget::screenSettings() const
{
    return d->screenSettings;
}

QAction *PatternListWidget::screenAction() const
{
    return d->screenAction;
}

void PatternListWidget::onPatternSelected() { }

void PatternListWidget::onPatternAdded(PatternPtr const &)
{
    updatePatterns();
}

void PatternListWidget::onPatternRemoved(PatternPtr const &)
{
    updatePatterns();
}

void PatternListWidget::toggleScreenSelect()
{
    d->screenSettings->setVisible(d->screenAction->isChecked());
}

void PatternListWidget::updatePatterns()
{
    // Deletes the old items together with the pattern references they hold, and the selection goes
    // with them. That is why the selected row is marked again below.
    d->model->clear();
    QList<PatternPtr> const patterns = d->workspace->patterns();
    d->view->setSelectionMode(QAbstractItemView::SingleSelection);
    PatternPtr const selected = d->workspace->selectedPattern();
    PatternPtr first;
    bool found = false;
    for (PatternPtr const &pattern : patterns) {
        // Null entries get no row. As the delegate numbers by row, a workspace holding A, null, B
        // shows "1. A" and "2. B" without a gap.
        if (!pattern)
            continue;
        if (!first)
            first = pattern;
        auto *item = new QStandardItem();
        setItem(pattern, item);
        // The model owns the item from here on. An item has no valid index until it is in a model,
        // so the selection can only follow this step.
        d->model->appendRow(item);
        if (pattern == selected) {
            d->view->selectionModel()->select(item->index(), QItemSelectionModel::Select);
            found = true;
        }
    }
    // If B is selected in A, B, C and then removed, no row matches and the workspace is given A.
    // With no patterns left it is given a null pattern.
    if (!found)
        d->workspace->setSelectedPattern(first);
}

void PatternListWidget::setItem(PatternPtr pattern, QStandardItem *item)
{
    // The item holds a shared pointer, so the pattern lives at least as long as its row. The
    // removal methods read it back from this role.
    item->setData(QVariant::fromValue(pattern), Qt::UserRole);
    QIcon icon;
    // Without a factory registered for the identifier the icon stays null, and the row shows its
    // texts without a picture.
    if (IPatternFactory *const factory = PatternManager::factory(pattern->id()))
        icon = QIcon(factory->createPatternIcon(pattern->id(), QSize(16, 16)));
    item->setData(pattern->name(), Qt::UserRole + 1);
    item->setData(pattern->description(), Qt::UserRole + 3);
    // A row too narrow for the description shows it cut with an ellipsis:
    // the whole of it on the pointer.
    item->setData(pattern->description(), Qt::ToolTipRole);
    item->setData(icon, Qt::UserRole + 2);
}

void PatternListWidget::maybeRemovePattern()
{
    QModelIndexList const indexes = d->view->selectionModel()->selectedIndexes();
    if (indexes.isEmpty())
        return;
    QStandardItem *const item = d->model->item(indexes.first().row(), indexes.first().column());
    // A missing item or one without a pattern gives a null pointer, and no question is asked.
    PatternPtr const pattern = item ? item->data(Qt::UserRole).value<PatternPtr>() : PatternPtr();
    if (!pattern)
        return;
    Utils::MessageBoxRequest box
        = Utils::okCancelQuestion(
              QMessageBox::Critical, tr("Remove pattern"),
              tr("Are you sure you want to remove the pattern %1?").arg(pattern->name()))
              .withFlags(Qt::Sheet)
              .withModality(Qt::WindowModal);
    box.objectName = QStringLiteral("removePatternBox");
    Utils::showBox(this, box,
                   [this](QMessageBox::StandardButton result) { removePattern(result); });
}

void PatternListWidget::removePattern(int result)
{
    // Only OK goes on; Cancel or a closed box leaves the workspace as it is.
    if (result != QMessageBox::Ok)
        return;
    QModelIndex const current = d->view->selectionModel()->currentIndex();
    if (!current.isValid())
        return;
    QStandardItem *const item = d->model->item(current.row(), current.column());
    // This copy keeps the pattern alive while the workspace drops it and the rebuild deletes the
    // row with its own reference.
    PatternPtr const pattern = item ? item->data(Qt::UserRole).value<PatternPtr>() : PatternPtr();
    if (!pattern)
        return;
    d->workspace->removePattern(pattern);
    updatePatterns();
}

void PatternListWidget::addPattern()
{
    auto *dialog = new QDialog(this, Qt::WindowTitleHint);
    // The dialog deletes itself when closed, along with the form and the buttons it owns, so no
    // pointer to it may be kept.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *form = new AddPatternDialog(d->manager, dialog);
    dialog->setWindowTitle(QStringLiteral("Add Pattern"));
    // Must come before setModal(true), which keeps a modality already chosen but would make a
    // dialog without one block the whole application.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setModal(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // The form offers no apply(), reset() or canApplyChanged(): the dialog
    // only shows it.
    auto *layout = new QVBoxLayout(dialog);
    // Holds the dialog at the size its content asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(form);
    // The button box was made without a parent; adding it to the dialog's layout gives it one.
    layout->addWidget(buttons);
    Utils::dialogSeam().openDialog(dialog);
}

} // namespace Tessellon
