/*
 * Shows and edits the correction matrices a colorimeter keeps for an accessory. The rows of an
 * item model hold the page's working list: choosing an accessory fills them from the meter, and a
 * change to the list is made in the rows first, then written back whole by applyMatrices. Meter
 * work runs off the window's thread and answers through callbacks, so steps that depend on its
 * outcome belong inside them. Measuring work on four-colour matrices first changes the correction
 * settings, waits until they are stored and puts them back afterwards. The current index, the
 * maximum count and a reading counter are shared by these steps.
 */
#include "matrixcorrectionsetup.h"
#include "ui_matrixcorrectionsetup.h"

#include "correctionlistform.h"
#include "fourcolormatrixeditorwidget.h"
#include "fourcolormatrixwizard.h"
#include "matrixfile.h"
#include "matrixselector.h"
#include "matrixtestwizard.h"
#include "rmatrixeditorwidget.h"

#include <sondrel/widgets/listviewstyleditemdelegate.h>

#include <colorimeter/icolorimeter.h>
#include <core/atomicfile.h>
#include <core/userfile.h>
#include <corvane/devices/metermanager.h>
#include <corvane/libraries/usercorrectionmanager.h>
#include <corvane/shell/iapplication.h>
#include <spectrane/corrections/fourcolormatrix.h>
#include <utils/widgets/scrollpanel.h>

#include <utils/dialogs/dialogseam.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardItemModel>

#include <QStandardPaths>
#include <QToolButton>
#include <utility>

#include <cmath>

namespace Sondrel {

namespace {

// Whether the meter's list holds what was written: the same matrices in the
// same order, by name, version and values.
bool sameMatrixList(QList<Spectrane::RMatrixPtr> const &written,
                    QList<Spectrane::RMatrixPtr> const &kept)
{
    // Equal sizes are settled first, so that the loop can index both lists with the same i.
    if (written.size() != kept.size())
        return false;
    for (int i = 0; i < written.size(); ++i) {
        Spectrane::RMatrix const *a = written.at(i).data();
        Spectrane::RMatrix const *b = kept.at(i).data();
        // A null entry on either side counts as a difference, even when both are null at the same
        // place.
        if (!a || !b || a->name() != b->name() || a->version() != b->version())
            return false;
        for (unsigned r = 0; r < 3; ++r) {
            for (unsigned c = 0; c < 3; ++c) {
                // The values have been through the meter's own storage, so the test is left to
                // sameKeptValue, shared with the other correction code, rather than to a plain ==.
                if (!Internal::sameKeptValue((*a)(r, c), (*b)(r, c)))
                    return false;
            }
        }
    }
    return true;
}

// Roles of a row's item. MatrixRole carries the shared pointer to the matrix itself, which the
// page reads back when it selects, edits, exports or writes; the other three hold texts and an
// icon that setItem derives from it and that must be refreshed when the matrix changes.
constexpr int MatrixRole = Qt::UserRole + 1;
constexpr int MatrixHeaderRole = Qt::UserRole + 100;
constexpr int MatrixSecondLineRole = Qt::UserRole + 101;
constexpr int MatrixIconRole = Qt::UserRole + 102;

// What the page shows of an accessory, read off the window's thread.
struct MatrixRead
{
    // -1 stands for no current matrix. It equals no row number, so comparing rows with it marks
    // none.
    short current = -1;
    short maximum = 0;
    // May hold null entries; the page skips them when it fills the rows.
    QList<Spectrane::RMatrixPtr> stored;
};

// How a write of the list ended; Changed: refused, as the meter's image
// changed since the page read it.
enum class MatrixWrite { Kept, ListNotKept, SetupNotStored, Changed };
using MatrixWritten = std::pair<MatrixWrite, QString>;
using Edited = Colorimeter::IColorimeter::Edited;

} // namespace

// Builds the page in an order its parts rely on: the form first, then the model and its view, then
// the menus and the connections. The page starts disabled and on the add page, and updateMeter
// enables it once there is an open colorimeter to work with.
MatrixCorrectionSetup::MatrixCorrectionSetup(QWidget *parent)
    : Internal::CorrectionListPage(tr("Matrix Corrections"), parent)
    , form(new Ui_MatrixCorrectionSetup)
{
    form->setupUi(this);
    setAccessoryChoice(form->comboBoxAccessory);
    // The page has never had a name of its own.
    setObjectName(QString());
    Internal::styleCorrectionList(form->listViewMatrices, true);
    // A correction shown scrolls here rather than growing the window past
    // a small screen.
    form->verticalLayoutCorrection->insertWidget(0, new Utils::ScrollPanel(form->stackedWidget));
    // Created without a parent; the stacked widget takes ownership when they are added to it at
    // the end of the constructor.
    fourColorViewer = new FourColorMatrixEditorWidget(false, nullptr);
    rMatrixViewer = new RMatrixEditorWidget(false, nullptr);
    currentMatrixIndex = -1;
    setEnabled(false);
    form->labelAcessory->setVisible(true);
    form->labelPrimaryAccessory->setVisible(true);
    form->comboBoxAccessory->setVisible(false);
    form->labelPrimaryAccessory->clear();

    // The text of the add page depends on whether the list is empty, so it follows rows coming and
    // going. The reset signal is needed as well, because QStandardItemModel::clear() reports a
    // reset and not removed rows.
    model = new QStandardItemModel(0, 1, this);
    connect(model, &QStandardItemModel::rowsInserted, this,
            &MatrixCorrectionSetup::updateAddPageText);
    connect(model, &QStandardItemModel::rowsRemoved, this,
            &MatrixCorrectionSetup::updateAddPageText);
    connect(model, &QStandardItemModel::modelReset, this,
            &MatrixCorrectionSetup::updateAddPageText);
    delegate = new ListViewStyledItemDelegate(this);
    delegate->setShowIcon(true);
    delegate->setShowIndex(true);
    form->listViewMatrices->setItemDelegate(delegate);
    // Must come before connectButtons: setModel gives the view a new selection model, and a
    // connection made to an earlier one would hear nothing of this list.
    form->listViewMatrices->setModel(model);

    // Hidden until updateMatrix has a matrix to show, as Test and Edit act on the matrix shown.
    form->buttonBox->hide();
    testButton = form->buttonBox->addButton(tr("Test"), QDialogButtonBox::ActionRole);
    editButton = form->buttonBox->addButton(tr("Edit"), QDialogButtonBox::ActionRole);

    // Menus before connections, since createMenus also makes the actions that setApplication
    // switches on and off.
    createMenus();
    connectButtons();

    form->stackedWidget->addWidget(rMatrixViewer);
    form->stackedWidget->addWidget(fourColorViewer);
    form->stackedWidget->setCurrentWidget(form->pageAddMatrix);
    keepWaitingRoom();
}

// Joins the widgets to the page's operations. It needs the model set on the view and the two
// button-box buttons created.
void MatrixCorrectionSetup::connectButtons()
{
    connect(form->comboBoxAccessory, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MatrixCorrectionSetup::updateAvailableMatrices);
    connect(form->listViewMatrices->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MatrixCorrectionSetup::matricesListSelected);
    connect(form->listViewMatrices, &QListView::doubleClicked, this,
            &MatrixCorrectionSetup::matricesListDoubleClicked);
    // A plain click on the add button starts the wizard; its menu offers the other ways to add a
    // matrix.
    connect(form->toolButtonAdd, &QToolButton::clicked, this,
            &MatrixCorrectionSetup::addFourColorMatrixWizard);
    connect(form->toolButtonRemove, &QToolButton::clicked, this,
            &MatrixCorrectionSetup::maybeRemoveMatrix);
    connect(form->toolButtonOptions, &QToolButton::clicked, form->toolButtonOptions,
            &QToolButton::showMenu);
    connect(form->pushButtonRMatrix, &QPushButton::clicked, this,
            &MatrixCorrectionSetup::addRMatrix);
    connect(form->pushButtonFourColorMatrix, &QPushButton::clicked, this,
            &MatrixCorrectionSetup::addFourColorMatrix);
    connect(form->pushButtonFourColorMatrixWizard, &QPushButton::clicked, this,
            &MatrixCorrectionSetup::addFourColorMatrixWizard);
    connect(form->pushButtonSelectFactoryMatrix, &QPushButton::clicked, this,
            &MatrixCorrectionSetup::selectFactoryMatrices);
    connect(testButton, &QPushButton::clicked, this, &MatrixCorrectionSetup::testMatrix);
    connect(editButton, &QPushButton::clicked, this, &MatrixCorrectionSetup::editMatrix);
}

// Fills the add and options menus. factoryAction is kept in a member because setApplication
// enables or disables it later, and it has to exist before the call to setApplication below.
void MatrixCorrectionSetup::createMenus()
{
    addMenu = new QMenu(this);
    QAction *typed = addMenu->addAction(tr("Enter known Calibration Matrix"));
    QAction *byHand = addMenu->addAction(tr("Create Calibration Matrix"));
    QAction *byWizard = addMenu->addAction(tr("Create Calibration Matrix using Wizard"));
    factoryAction = addMenu->addAction(tr("Select Calibration Matrix"));
    form->toolButtonAdd->setMenu(addMenu);
    optionsMenu = new QMenu(this);
    QAction *importAction
        = optionsMenu->addAction(QIcon(QStringLiteral(":/icons/Import")), tr("Import..."));
    QAction *exportAction
        = optionsMenu->addAction(QIcon(QStringLiteral(":/icons/Export")), tr("Export..."));
    form->toolButtonOptions->setMenu(optionsMenu);
    // Until an application's user-correction manager is given there are no
    // factory matrices to offer.
    setApplication(nullptr);

    connect(typed, &QAction::triggered, this, &MatrixCorrectionSetup::addRMatrix);
    connect(byHand, &QAction::triggered, this, &MatrixCorrectionSetup::addFourColorMatrix);
    connect(byWizard, &QAction::triggered, this, &MatrixCorrectionSetup::addFourColorMatrixWizard);
    connect(factoryAction, &QAction::triggered, this,
            &MatrixCorrectionSetup::selectFactoryMatrices);
    connect(importAction, &QAction::triggered, this, &MatrixCorrectionSetup::importMatrices);
    connect(exportAction, &QAction::triggered, this, &MatrixCorrectionSetup::exportMatrices);
}

// Takes the application the editors and wizards are given, and its user-correction manager. The
// menu entry and the page's button for factory matrices are switched together, so neither is
// offered without a manager; null is accepted and turns both off.
void MatrixCorrectionSetup::setApplication(Application::IApplication *app)
{
    application = app;
    userCorrectionManager = app ? app->userCorrectionManager() : nullptr;
    factoryAction->setEnabled(userCorrectionManager != nullptr);
    form->pushButtonSelectFactoryMatrix->setEnabled(userCorrectionManager != nullptr);
}

MatrixCorrectionSetup::~MatrixCorrectionSetup()
{
    // The viewers let go of their matrices before the page's goes.
    delete form;
}

// Brings the page to its state without a meter. The colorimeter pointer goes first, so that
// nothing triggered by clearing the matrix or the rows can still reach it; the index returns to
// -1, as a leftover one would mark a row of the next list.
void MatrixCorrectionSetup::showNoMeter()
{
    colorimeter = nullptr;
    form->labelSupportedMatrixVersion->clear();
    currentMatrixIndex = -1;
    setMatrix(Spectrane::RMatrixPtr());
    model->clear();
    form->labelMatrixCount->hide();
    setEnabled(false);
}

void MatrixCorrectionSetup::updateMeter()
{
    // On failure nothing below may run, as it dereferences colorimeter. The callback loads the
    // matrices of the accessory it is given.
    if (!showOpenColorimeter(form->labelPrimaryAccessory,
                             [this](int accessory) { updateAvailableMatrices(accessory); }))
        return;
    unsigned short const version = colorimeter->supportedMatrixVersion();
    rMatrixViewer->setSupportedMatrixVersion(version);
    fourColorViewer->setSupportedMatrixVersion(version);
    // Versions count from 0 in the code and from 1 on screen: version 0 is shown as 1. setItem
    // does the same for the rows.
    form->labelSupportedMatrixVersion->setText(QString::number(int(version) + 1));
    setEnabled(true);
}

// Empties the page, then fills it from the given accessory in two steps: a read that runs on the
// meter, and a callback that builds the rows from its result. Between the two the list stays
// empty.
void MatrixCorrectionSetup::updateAvailableMatrices(int accessoryIndex)
{
    // Numbers this reading so that a late answer can be told from the newest one. If the user goes
    // from one accessory to another, reading 5 may end after reading 6 has begun; its callback
    // then finds 5 against 6 and drops the result. The count goes up before the early return too,
    // so a page emptied there is not refilled by a reading still under way.
    int const reading = ++readings;
    model->clear();
    form->listViewMatrices->selectionModel()->clear();
    setMatrix(Spectrane::RMatrixPtr());
    // A negative index is what a combo box reports when nothing is selected.
    if (!meter() || accessoryIndex < 0 || !colorimeter) {
        form->labelMatrixCount->hide();
        return;
    }
    short const index = short(accessoryIndex);
    form->labelPrimaryAccessory->setText(colorimeter->accessoryName(index));
    // The matrices live in the accessory's correction, read afresh off the
    // window's thread: what the page's writes start from.
    runWithMeter(
        [index](Colorimeter::IColorimeter &meter) {
            // The fresh read comes first, so that the three values gathered after it belong to the
            // same state of the accessory.
            meter.readAfresh(Edited::Matrices, index);
            return MatrixRead { meter.currentMatrixCorrection(index),
                                meter.maximumMatrixCorrectionCount(),
                                meter.matrixCorrections(index) };
        },
        [this, reading](MatrixRead const &read) {
            if (reading != readings)
                return;
            currentMatrixIndex = read.current;
            // Kept for the room checks and the count label, which can then answer without asking
            // the meter again.
            maximumCount = read.maximum;
            int count = 0;
            for (int p = 0; p < read.stored.size(); ++p) {
                if (!read.stored.at(p))
                    continue;
                // Each row gets its own clone, so that shortening a name for the meter or changing
                // a row's matrix does not alter the object that was read.
                model->appendRow(newItem(Spectrane::RMatrixPtr(read.stored.at(p)->clone()),
                                         p == currentMatrixIndex));
                ++count;
            }
            form->labelMatrixCount->setText(
                QStringLiteral("%1 of %2 ").arg(count).arg(maximumCount));
            form->labelMatrixCount->show();
        });
}

// Throws away what the rows hold and loads the selected accessory again. It is the way back after
// a refused write, since the rows may already show changes the meter did not take. Without a
// selected accessory it does nothing.
void MatrixCorrectionSetup::resetMatrices()
{
    if (form->comboBoxAccessory->currentIndex() >= 0)
        updateAvailableMatrices(form->comboBoxAccessory->currentIndex());
}

// Makes a row's item; the caller owns it until it is appended to the model, which then deletes it.
QStandardItem *MatrixCorrectionSetup::newItem(Spectrane::RMatrixPtr matrix, bool current)
{
    auto *item = new QStandardItem;
    setItem(matrix, item, current);
    return item;
}

// Writes a matrix and what is shown of it into an item, for new rows and for rows being refreshed.
// The item shares the matrix rather than copying it, so a later change to the matrix needs another
// call to renew the texts. With a null matrix or item, the item stays as it was.
void MatrixCorrectionSetup::setItem(Spectrane::RMatrixPtr matrix, QStandardItem *item, bool current)
{
    if (!matrix || !item)
        return;
    // The kind shown is found by the object's real type, as both kinds are kept through the same
    // base pointer.
    bool const fourColor = dynamic_cast<Spectrane::FourColorMatrix *>(matrix.data()) != nullptr;
    item->setData(QVariant::fromValue(matrix), MatrixRole);
    item->setData(matrix->name().isEmpty() ? tr("[No Name]") : matrix->name(), MatrixHeaderRole);
    item->setData(QStringLiteral("%1 (Ver. %2)")
                      .arg(fourColor ? tr("Four Color Matrix") : tr("R-Matrix"))
                      .arg(int(matrix->version()) + 1),
                  MatrixSecondLineRole);
    item->setData(QIcon(current ? QStringLiteral(":/colorimeter/icons/Checked")
                                : QStringLiteral(":/colorimeter/icons/Blank")),
                  MatrixIconRole);
}

// Shows the matrix of the row that became current. An invalid index, as after the list is cleared,
// is ignored: the code that clears the list resets the shown matrix itself.
void MatrixCorrectionSetup::matricesListSelected(QModelIndex const &current, QModelIndex const &)
{
    if (!current.isValid())
        return;
    QStandardItem *item = model->itemFromIndex(current);
    if (item)
        setMatrix(item->data(MatrixRole).value<Spectrane::RMatrixPtr>());
}

// Chooses the hint on the add page by whether the list has rows. Connected to the model's signals,
// so code that changes rows need not call it.
void MatrixCorrectionSetup::updateAddPageText()
{
    // "No matrices are available" beside a list that holds one misleads:
    // then none is chosen yet.
    form->labelNoMatrices->setText(
        model->rowCount() == 0
            ? tr("No matrices are available. Select or Create a matrix")
            : tr("No matrix is selected: select one in the list to see it, or create one."));
}

// Switches between the viewers and the add page, according to whether there is a matrix to show.
void MatrixCorrectionSetup::matrixChanged(bool hasMatrix)
{
    if (hasMatrix) {
        updateMatrix();
    } else {
        Internal::showCorrectionAddPage(form->stackedWidget, form->pageAddMatrix, form->buttonBox);
    }
}

// Shows the page's matrix in the viewer for its kind.
void MatrixCorrectionSetup::updateMatrix()
{
    // Both buttons are off until the kind is known, so the early return for a missing matrix
    // leaves neither of them usable.
    testButton->setEnabled(false);
    editButton->setEnabled(false);
    Spectrane::RMatrixPtr const current = matrix();
    if (!current) {
        Internal::showCorrectionAddPage(form->stackedWidget, form->pageAddMatrix, form->buttonBox);
        return;
    }
    // The derived type is the one to test for, as a four-colour matrix is an RMatrix too. Testing
    // is offered for this kind alone; editing is offered for both.
    if (dynamic_cast<Spectrane::FourColorMatrix *>(current.data())) {
        testButton->setEnabled(true);
        fourColorViewer->setMatrix(current);
        form->stackedWidget->setCurrentWidget(fourColorViewer);
    } else {
        rMatrixViewer->setMatrix(current);
        form->stackedWidget->setCurrentWidget(rMatrixViewer);
    }
    editButton->setEnabled(true);
    form->buttonBox->show();
}

// Makes the double-clicked row the accessory's current matrix: the mark and the index change at
// once, and the callback undoes them when they could not be stored. With row 0 current and row 2
// clicked, the meter is given 2; if storing fails it is given 0 again and the list is reloaded.
void MatrixCorrectionSetup::matricesListDoubleClicked(QModelIndex const &index)
{
    if (!index.isValid() || !usableMeter() || isWaiting())
        return;
    // Kept before it is overwritten, as the failure path needs it to put the old index back.
    int const previous = currentMatrixIndex;
    currentMatrixIndex = index.row();
    setSelected(index.row());
    // The index lives in the meter's setup record, which is stored now; when
    // the meter refuses, it keeps the index it had and the page shows it.
    saveMeterSetup([this, previous](bool stored) {
        if (stored)
            return;
        colorimeter->setMatrixCorrection(accessory(), short(previous));
        resetMatrices();
    });
}

// Marks a row as current and sets the same index on the colorimeter. Storing the index is a
// separate step left to the caller; -1 is passed to mark no row.
void MatrixCorrectionSetup::setSelected(int row)
{
    Internal::markCurrentCorrection(model, row, MatrixIconRole, [this, row]() {
        if (colorimeter)
            colorimeter->setMatrixCorrection(accessory(), short(row));
        return true;
    });
}

// Writes the rows to the meter as a complete list and reports the outcome through the optional
// callback. Callers change the rows first and rely on this method to reload the meter's list after
// a refusal. The callback also gets false when the attempt ends before any write, so work hung on
// it, such as restoring the correction mode, still runs.
void MatrixCorrectionSetup::applyMatrices(std::function<void(bool)> then)
{
    if (!usableMeter()) {
        if (then)
            then(false);
        return;
    }
    // Taken here because the job gets plain values and a list of its own: it must not read the
    // page's widgets or members from another thread.
    short const index = accessory();
    short const maximum = maximumCount;
    short const nameLength = colorimeter->maximumMatrixNameLength();
    QList<Spectrane::RMatrixPtr> list;
    for (int row = 0; row < model->rowCount(); ++row) {
        Spectrane::RMatrixPtr const entry
            = model->item(row)->data(MatrixRole).value<Spectrane::RMatrixPtr>();
        if (!entry)
            continue;
        // The meter keeps names of a limited length: the page writes them
        // so, and can then tell a list kept whole from one that was not.
        if (nameLength > 0 && entry->name().size() > nameLength)
            entry->setName(entry->name().left(nameLength));
        // The list is gathered from entries that exist, and its size, not the row count, is what
        // is checked against the maximum.
        list.append(entry);
    }
    form->labelMatrixCount->setText(QStringLiteral("%1 of %2 ").arg(list.size()).arg(maximum));
    // Checked before anything is sent. With a maximum of 10, ten matrices pass and eleven are
    // refused. The reload then takes the surplus rows away again.
    if (list.size() > maximum) {
        showTooMany();
        // What the meter keeps is shown: list and meter do not part.
        resetMatrices();
        if (then)
            then(false);
        return;
    }
    // An index beyond the list would name no matrix. With index 4 and a list replaced by two
    // matrices, 4 < 2 fails and -1 is stored; an index of -1 passes the test and stays -1.
    int const current = currentMatrixIndex < list.size() ? currentMatrixIndex : -1;
    // Written, read back and the current index stored off the window's
    // thread; the current index only once the meter kept the list.
    runWithMeter(
        [index, list, current](Colorimeter::IColorimeter &meter) {
            meter.setMatrixCorrections(index, list);
            // Asked before the comparison, so that a write refused because the image changed is
            // reported as that and not as a list the meter failed to keep.
            if (QString const changed = meter.changedImage(); !changed.isEmpty())
                return MatrixWritten { MatrixWrite::Changed, changed };
            if (!sameMatrixList(list, meter.matrixCorrections(index)))
                return MatrixWritten { MatrixWrite::ListNotKept, QString() };
            // Reached once the list read back matches, so the stored index refers to the list just
            // written.
            meter.setMatrixCorrection(index, short(current));
            return MatrixWritten { meter.saveSetup() ? MatrixWrite::Kept
                                                     : MatrixWrite::SetupNotStored,
                                   QString() };
        },
        [this, current, then = std::move(then)](MatrixWritten const &written) {
            if (written.first != MatrixWrite::Kept) {
                if (written.first == MatrixWrite::Changed)
                    offerReadAfresh(tr("The matrices were"), written.second);
                else if (written.first == MatrixWrite::ListNotKept)
                    showMeterFailure(tr("The meter did not keep the matrices."));
                else
                    tellSetupNotStored();
                // The two other failures reload the rows at once. For a changed image the choice
                // has just been handed to offerReadAfresh, and a reload here would go ahead of it.
                if (written.first != MatrixWrite::Changed)
                    resetMatrices();
                if (then)
                    then(false);
                return;
            }
            // Set before the callback runs, because addAndRestore and editMatrixAt read
            // currentMatrixIndex there to put the setup back.
            currentMatrixIndex = current;
            // The rows show the names as the meter keeps them.
            for (int row = 0; row < model->rowCount(); ++row)
                setItem(model->item(row)->data(MatrixRole).value<Spectrane::RMatrixPtr>(),
                        model->item(row), row == currentMatrixIndex);
            if (then)
                then(true);
        });
}

void MatrixCorrectionSetup::showTooMany()
{
    Utils::tell(this, QMessageBox::Critical, tr("Matrix Corrections"),
                tr("You have exceeded the number of matrices supported (%1)!").arg(maximumCount));
}

// Tells whether count more matrices fit beside the existing ones, and informs the user if they do
// not. Callers pass 0 as existing when the list will be replaced. With a maximum of 10, 3 new
// beside 7 fit, while 3 beside 8 make 11 and are refused.
bool MatrixCorrectionSetup::hasRoomFor(int count, int existing)
{
    if (!colorimeter)
        return false;
    if (count + existing > maximumCount) {
        showTooMany();
        return false;
    }
    return true;
}

// Asked before an editor or wizard opens, so that nobody enters or measures a matrix which
// applyMatrices would then refuse.
bool MatrixCorrectionSetup::canAddMatrix()
{
    if (!colorimeter)
        return false;
    short const maximum = maximumCount;
    return Internal::correctionListHasRoom(
        this, model->rowCount(), maximum, tr("Add matrix"),
        tr("The colorimeter does not allow matrix correction!"),
        tr("You have exceeded the number of matrices (%1) supported!").arg(maximum));
}

// Adds a row, makes it the selected one and shows its matrix.
void MatrixCorrectionSetup::appendMatrix(QStandardItem *item)
{
    QItemSelectionModel *selection = form->listViewMatrices->selectionModel();
    // The old selection is dropped first: editing, testing and removing act on the first selected
    // index, which could otherwise still be the earlier row.
    selection->clearSelection();
    model->appendRow(item);
    selection->select(item->index(), QItemSelectionModel::Select);
    // Needed because select() with this flag changes the selection but not the current index, so
    // matricesListSelected is not called for the new row.
    setMatrix(item->data(MatrixRole).value<Spectrane::RMatrixPtr>());
}

// Adds copies of the chosen matrices to the rows, after clearing them if replace is set. It
// changes the page alone: checking for room comes before it and applyMatrices after it. Null
// entries are skipped and the result is true in either case.
bool MatrixCorrectionSetup::appendMatrices(
    QList<QSharedPointer<const Spectrane::RMatrix>> const &list, bool replace)
{
    if (replace) {
        model->clear();
        setMatrix(Spectrane::RMatrixPtr());
    }
    // Appended matrices are not the meter's current one; with the list
    // replaced, the index keeps naming the same place.
    for (QSharedPointer<const Spectrane::RMatrix> const &entry : list) {
        if (!entry)
            continue;
        // The row count before the append is the new row's number. With index 1 and a list
        // replaced by three matrices, the second one gets the mark.
        int const row = model->rowCount();
        model->appendRow(
            newItem(Spectrane::RMatrixPtr(entry->clone()), replace && row == currentMatrixIndex));
    }
    return true;
}

// Puts back the matrix index and correction mode that an operation changed, and stores them. With
// tell set, storing goes through saveMeterSetup; without it the result is dropped, which suits
// callers whose previous store has already failed.
void MatrixCorrectionSetup::restoreSetup(QSharedPointer<Meter::IMeter> const &held, int mode,
                                         int index, bool tell)
{
    // Only the meter the operation began with, and only while it is still
    // this page's and open.
    if (!held || held != usableMeter())
        return;
    colorimeter->setMatrixCorrection(accessory(), short(index));
    colorimeter->setUserCorrectionMode(Colorimeter::UserCorrectionMode(mode));
    if (tell)
        saveMeterSetup();
    else
        runWithMeter([](Colorimeter::IColorimeter &meter) { return meter.saveSetup(); },
                     [](bool) {});
}

// Turns the user correction off, stores that and then runs the next step. mode and index are the
// values to return to, so the caller must read them before this call, and it must have checked for
// a usable meter, as colorimeter is used at once. If storing fails, the step is skipped and the
// old values are put back.
void MatrixCorrectionSetup::correctionOff(QSharedPointer<Meter::IMeter> const &held, int mode,
                                          int index, std::function<void()> then)
{
    colorimeter->setUserCorrectionMode(Colorimeter::NoUserCorrection);
    saveMeterSetup([this, held, mode, index, then = std::move(then)](bool stored) {
        if (stored)
            then();
        else
            restoreSetup(held, mode, index, false);
    });
}

// Lets the user type in a matrix and adds it to the list. Nothing is measured, so the correction
// mode is left alone.
void MatrixCorrectionSetup::addRMatrix()
{
    QSharedPointer<Meter::IMeter> const held = usableMeter();
    if (!held || isWaiting() || !canAddMatrix())
        return;
    unsigned short const version = colorimeter->supportedMatrixVersion();
    // The editor works on this same object, which is appended when the dialog is accepted; on
    // rejection it is simply dropped.
    Spectrane::RMatrixPtr created(new Spectrane::RMatrix);
    created->setVersion(version);
    auto *editor = new RMatrixEditorWidget(true, nullptr);
    editor->setSupportedMatrixVersion(version);
    editor->setMaximumNameLength(colorimeter->maximumMatrixNameLength());
    editor->setMatrix(created);
    QDialog *dialog = Internal::correctionEditorDialog(QStringLiteral("Known Calibration Matrix"),
                                                       editor, true);
    connect(editor, &RMatrixEditorWidget::apply, dialog, &QDialog::accept);
    connect(editor, &RMatrixEditorWidget::reset, dialog, &QDialog::reject);
    // The dialog runs its own event loop, so the page may have lost or changed its meter by the
    // time it closes. The matrix is then not added, as the checks made before the dialog were for
    // the earlier meter.
    if (Utils::dialogSeam().runDialog(dialog) != QDialog::Accepted || held != usableMeter())
        return;
    appendMatrix(newItem(created, false));
    applyMatrices();
}

// Adds a four-colour matrix made by hand in the editor. The old correction mode is read before
// correctionOff changes it and travels through the callbacks until it is put back.
void MatrixCorrectionSetup::addFourColorMatrix()
{
    QSharedPointer<Meter::IMeter> const held = usableMeter();
    if (!held || isWaiting() || !canAddMatrix())
        return;
    int const mode = colorimeter->userCorrectionMode();
    // The points are measured without a user correction: it is off before
    // the setup is stored, and the editor opens once it is.
    correctionOff(held, mode, currentMatrixIndex, [this, held, mode] {
        unsigned short const version = colorimeter->supportedMatrixVersion();
        auto *fourColor = new Spectrane::FourColorMatrix;
        fourColor->setVersion(version);
        // The shared pointer takes ownership straight away; the plain pointer serves only to set
        // the version.
        Spectrane::RMatrixPtr created(fourColor);
        auto *editor = new FourColorMatrixEditorWidget(true, nullptr);
        editor->setSupportedMatrixVersion(version);
        editor->setMaximumNameLength(colorimeter->maximumMatrixNameLength());
        editor->setMatrix(created);
        editor->setMeter(held);
        editor->setApplication(application);
        QDialog *dialog = Internal::correctionEditorDialog(
            QStringLiteral("Four Color Calibration Matrix"), editor, true);
        connect(editor, &FourColorMatrixEditorWidget::apply, dialog, &QDialog::accept);
        connect(editor, &FourColorMatrixEditorWidget::reset, dialog, &QDialog::reject);
        bool const accepted = Utils::dialogSeam().runDialog(dialog) == QDialog::Accepted;
        // A cancelled dialog passes a null matrix, which makes addAndRestore skip the adding and
        // go straight to restoring.
        addAndRestore(accepted ? created : Spectrane::RMatrixPtr(), held, mode);
    });
}

// Common end of both ways to create a four-colour matrix: adds the result, if there is one, and
// brings the correction mode back.
void MatrixCorrectionSetup::addAndRestore(Spectrane::RMatrixPtr const &created,
                                          QSharedPointer<Meter::IMeter> const &held, int mode)
{
    if (!created || held != usableMeter()) {
        restoreSetup(held, mode, currentMatrixIndex);
        return;
    }
    appendMatrix(newItem(created, false));
    // Restoring waits for the write to end, as both store the meter's setup. It runs whether or
    // not the write succeeded, and reads currentMatrixIndex only then, so it uses the index the
    // write settled on.
    applyMatrices([this, held, mode](bool) { restoreSetup(held, mode, currentMatrixIndex); });
}

// Same course as addFourColorMatrix, with the wizard in place of the editor. Without an
// application or a meter manager the wizard gets an empty list of reference meters.
void MatrixCorrectionSetup::addFourColorMatrixWizard()
{
    QSharedPointer<Meter::IMeter> const held = usableMeter();
    if (!held || isWaiting() || !canAddMatrix())
        return;
    int const mode = colorimeter->userCorrectionMode();
    correctionOff(held, mode, currentMatrixIndex, [this, held, mode] {
        FourColorMatrixWizard wizard(nullptr);
        Application::MeterManager *meters = application ? application->meterManager() : nullptr;
        wizard.setReferenceMeters(meters ? meters->referenceMeters(102, Meter::MeterList { held })
                                         : Meter::MeterList());
        wizard.setMeasurementMeterShared(held);
        wizard.setApplication(application);
        wizard.setSupportedMatrixVersion(colorimeter->supportedMatrixVersion());
        bool const accepted = Utils::dialogSeam().runDialog(&wizard) == QDialog::Accepted;
        // The result is fetched while the wizard, a local object, still exists; the shared pointer
        // keeps the matrix beyond it.
        addAndRestore(accepted ? wizard.matrix() : Spectrane::RMatrixPtr(), held, mode);
    });
}

// Opens the selected matrix for editing. A plain matrix goes to the editor directly; a four-colour
// one goes there after the user correction has been turned off and stored.
void MatrixCorrectionSetup::editMatrix()
{
    QSharedPointer<Meter::IMeter> const held = usableMeter();
    QModelIndexList const selected = form->listViewMatrices->selectionModel()->selectedIndexes();
    if (!held || isWaiting() || selected.isEmpty())
        return;
    // A persistent index follows its row when others are inserted or removed and turns invalid
    // when the row goes, which matters as the list can be reloaded before the editor closes.
    QPersistentModelIndex const row = selected.first();
    Spectrane::RMatrixPtr const original
        = model->itemFromIndex(row)->data(MatrixRole).value<Spectrane::RMatrixPtr>();
    if (!original)
        return;
    if (dynamic_cast<Spectrane::FourColorMatrix *>(original.data()) == nullptr) {
        // The mode argument is not used for a plain matrix, since nothing was changed that would
        // need restoring.
        editMatrixAt(row, original, held, false, 0);
        return;
    }
    // A four-colour matrix's points are measured without a user correction.
    int const mode = colorimeter->userCorrectionMode();
    correctionOff(held, mode, currentMatrixIndex, [this, row, original, held, mode] {
        editMatrixAt(row, original, held, true, mode);
    });
}

// Edits a copy in the editor for its kind and puts it in the row once accepted, so cancelling
// leaves the original as it was. For a four-colour matrix the caller has turned the correction
// off, and the paths out of here put it back.
void MatrixCorrectionSetup::editMatrixAt(QPersistentModelIndex const &row,
                                         Spectrane::RMatrixPtr const &original,
                                         QSharedPointer<Meter::IMeter> const &held, bool fourColor,
                                         int mode)
{
    unsigned short const version = colorimeter->supportedMatrixVersion();
    short const nameLength = colorimeter->maximumMatrixNameLength();
    Spectrane::RMatrixPtr copy;
    QDialog *dialog = nullptr;
    if (fourColor) {
        // clone() keeps the four-colour type and its data; copying through the RMatrix
        // constructor, as the other branch does, would leave just the base part.
        copy = Spectrane::RMatrixPtr(original->clone());
        auto *editor = new FourColorMatrixEditorWidget(true, nullptr);
        editor->setMaximumNameLength(nameLength);
        editor->setSupportedMatrixVersion(version);
        editor->setMatrix(copy);
        editor->setMeter(held);
        editor->setApplication(application);
        dialog = Internal::correctionEditorDialog(QStringLiteral("Four Color Calibration Matrix"),
                                                  editor, true);
        connect(editor, &FourColorMatrixEditorWidget::apply, dialog, &QDialog::accept);
        connect(editor, &FourColorMatrixEditorWidget::reset, dialog, &QDialog::reject);
    } else {
        copy = Spectrane::RMatrixPtr(new Spectrane::RMatrix(*original));
        auto *editor = new RMatrixEditorWidget(true, nullptr);
        editor->setMaximumNameLength(nameLength);
        editor->setSupportedMatrixVersion(version);
        editor->setMatrix(copy);
        dialog = Internal::correctionEditorDialog(QStringLiteral("Known Calibration Matrix"),
                                                  editor, true);
        connect(editor, &RMatrixEditorWidget::apply, dialog, &QDialog::accept);
        connect(editor, &RMatrixEditorWidget::reset, dialog, &QDialog::reject);
    }
    bool const accepted = Utils::dialogSeam().runDialog(dialog) == QDialog::Accepted;
    // Takes a bool so that it can serve as the callback of applyMatrices. The outcome is ignored:
    // the mode is put back after a failed write too.
    auto const restore = [this, held, mode, fourColor](bool) {
        if (fourColor)
            restoreSetup(held, mode, currentMatrixIndex);
    };
    // An invalid row means that the list was cleared or the row removed while the dialog was open,
    // so there is no place left for the copy.
    if (!accepted || !row.isValid() || held != usableMeter()) {
        restore(false);
        return;
    }
    if (fourColor)
        fourColorViewer->setMatrix(copy);
    else
        rMatrixViewer->setMatrix(copy);
    // The edited row keeps its mark when it is the meter's current one.
    setItem(copy, model->itemFromIndex(row), row.row() == currentMatrixIndex);
    setMatrix(copy);
    applyMatrices(restore);
}

// Runs the test wizard with the selected matrix made current on the meter for that time. With
// matrix 0 current and row 2 tested, the meter is given 2, the wizard runs and 0 is put back. The
// page's currentMatrixIndex and the marks in the list do not change.
void MatrixCorrectionSetup::testMatrix()
{
    QSharedPointer<Meter::IMeter> const held = usableMeter();
    QModelIndexList const selected = form->listViewMatrices->selectionModel()->selectedIndexes();
    Spectrane::RMatrixPtr const current = matrix();
    if (!held || isWaiting() || selected.isEmpty() || !current)
        return;
    int const row = selected.first().row();
    int const mode = colorimeter->userCorrectionMode();
    short const index = accessory();
    // Read from the meter before the calls below overwrite it.
    short const previous = colorimeter->currentMatrixCorrection(index);
    colorimeter->setUserCorrectionMode(Colorimeter::MatrixCorrectionMode);
    colorimeter->setMatrixCorrection(index, short(row));
    // The test measures with the matrix in use: stored before the wizard
    // opens, and the setup as it was put back after it.
    saveMeterSetup([this, held, current, mode, previous](bool stored) {
        if (stored) {
            MatrixTestWizard wizard(nullptr);
            wizard.setMeasurementMeterShared(held);
            wizard.setApplication(application);
            wizard.setMatrix(current);
            Utils::dialogSeam().runDialog(&wizard);
        }
        // Runs after a failed store as well, because the mode and index were already set on the
        // colorimeter. In that case stored is false, and the outcome of this second store is
        // dropped.
        restoreSetup(held, mode, previous, stored);
    });
}

// Asks about the selected row, with the row's two text lines given to the question by role; the
// answer arrives in removeMatrix.
void MatrixCorrectionSetup::maybeRemoveMatrix()
{
    Internal::askToRemoveSelectedCorrection(this, form->listViewMatrices, MatrixHeaderRole,
                                            MatrixSecondLineRole,
                                            [this](int answer) { removeMatrix(answer); });
}

// Removes the selected row and writes the shorter list. Meter and selection are checked here
// again, as they may have changed before the answer came.
void MatrixCorrectionSetup::removeMatrix(int result)
{
    if (result != QMessageBox::Ok)
        return;
    QModelIndexList const selected = form->listViewMatrices->selectionModel()->selectedIndexes();
    if (selected.isEmpty() || !usableMeter() || isWaiting())
        return;
    int const row = selected.first().row();
    model->removeRow(row);
    // Worked out before the next line replaces currentMatrixIndex.
    bool const wasCurrent = row == currentMatrixIndex;
    currentMatrixIndex = Internal::currentAfterRemoval(row, currentMatrixIndex);
    // The matrix in use is gone, so none is marked and the colorimeter is given -1. The
    // applyMatrices call below then stores this along with the list.
    if (wasCurrent)
        setSelected(-1);
    // Removing a row can make a neighbour current and so bring its matrix into view; clearing the
    // shown matrix afterwards takes the page back to its add page.
    setMatrix(Spectrane::RMatrixPtr());
    applyMatrices();
}

// Offers the factory matrices for this meter model and matrix version and adds the chosen ones. It
// needs the user-correction manager from setApplication.
void MatrixCorrectionSetup::selectFactoryMatrices()
{
    QSharedPointer<Meter::IMeter> const held = usableMeter();
    if (!held || isWaiting() || !userCorrectionManager)
        return;
    unsigned short const version = colorimeter->supportedMatrixVersion();
    MatrixSelector selector(version, nullptr);
    selector.setReplaceVisible(false);
    selector.setMatrices(userCorrectionManager->factoryMatrixCorrection(held->model(), version),
                         false);
    if (Utils::dialogSeam().runDialog(&selector) != QDialog::Accepted || held != usableMeter())
        return;
    int const existing = selector.replaceFlag() ? 0 : model->rowCount();
    QList<QSharedPointer<const Spectrane::RMatrix>> const chosen = selector.matrices();
    // Room is checked before the rows are touched, so a choice that does not fit leaves the list
    // and the meter as they were.
    if (chosen.isEmpty() || !hasRoomFor(chosen.size(), existing))
        return;
    appendMatrices(chosen, selector.replaceFlag());
    applyMatrices();
}

// Folder in which the import and export dialogs open: the last one used by either, or the user's
// documents folder when none is stored yet.
QString MatrixCorrectionSetup::lastFolder() const
{
    return QSettings()
        .value(QStringLiteral("MatrixDefaultPath"),
               QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .toString();
}

// Stores the folder's absolute path without the file name, under the key lastFolder reads.
void MatrixCorrectionSetup::rememberFolder(QString const &fileName)
{
    QSettings().setValue(QStringLiteral("MatrixDefaultPath"),
                         QFileInfo(fileName).absoluteDir().absolutePath());
}

// Writes the matrices in the rows to a file. It works from the page's copies and asks nothing of
// the meter, so it does not check for a usable one. The separator is chosen from the file name.
void MatrixCorrectionSetup::exportMatrices()
{
    QString const fileName
        = Utils::saveFileName(this, tr("Export Matrices"), lastFolder(),
                              tr("Comma Separated Values (*.csv);;Tab Seperated Text (*.txt)"),
                              nullptr, QFileDialog::DontUseNativeDialog);
    if (fileName.isEmpty())
        return;
    QList<Spectrane::RMatrixPtr> list;
    for (int row = 0; row < model->rowCount(); ++row)
        list.append(model->item(row)->data(MatrixRole).value<Spectrane::RMatrixPtr>());
    QByteArray const bytes = MatrixFile::write(list, MatrixFile::separatorFor(fileName));
    QString writeError;
    if (!Core::writeFileAtomically(fileName, bytes, &writeError)) {
        Utils::tell(this, QMessageBox::Critical, tr("Export Matrices"),
                    tr("The matrices could not be written to %1.\n%2")
                        .arg(QDir::toNativeSeparators(fileName), writeError));
        return;
    }
    // Reached after a successful write, so a folder where writing failed is not remembered.
    rememberFolder(fileName);
}

// Reads matrices from a file, lets the user pick some and adds them to the list or replaces it
// with them. Failures to read or parse are told and end the import; single lines that cannot be
// read are reported, and the import goes on with the rest.
void MatrixCorrectionSetup::importMatrices()
{
    QSharedPointer<Meter::IMeter> const held = usableMeter();
    if (!held || isWaiting())
        return;
    QString const fileName = Utils::openFileName(
        this, tr("Import Matrices"), lastFolder(),
        tr("Comma Separated Values (*.csv);;Tab Seperated Text (*.txt)"), nullptr,
        QFileDialog::DontResolveSymlinks | QFileDialog::DontUseNativeDialog);
    if (fileName.isEmpty())
        return;
    auto tellImportFailure = [this, &fileName](QString const &reason) {
        Utils::tell(this, QMessageBox::Critical, tr("Import Matrices"),
                    tr("The matrices could not be read from %1.\n%2")
                        .arg(QDir::toNativeSeparators(fileName), reason));
    };
    QByteArray bytes;
    QString reason;
    // The size limit is handed to the reader, so an oversized file is refused there instead of
    // being parsed.
    if (!Core::UserFile::read(fileName, MatrixFile::MaximumFileSize, &bytes, &reason)) {
        tellImportFailure(reason);
        return;
    }
    // Remembered as soon as the file could be read, even if its contents turn out not to be
    // usable.
    rememberFolder(fileName);
    MatrixFile::ReadResult const found = MatrixFile::read(bytes, MatrixFile::separatorFor(fileName),
                                                          colorimeter->maximumMatrixNameLength());
    if (!found.error.isEmpty()) {
        tellImportFailure(found.error);
        return;
    }
    if (found.skipped > 0) {
        // Which lines and why, so that the file can be mended: the first
        // ten in the box, all of them in its details.
        QStringList shown = found.skippedLines.mid(0, 10);
        // With 12 skipped lines the box lists ten and adds "and 2 more.", while its details hold
        // the full 12. With ten or fewer there is no such line and there are no details.
        if (found.skippedLines.size() > shown.size())
            shown << tr("and %n more.", nullptr, found.skippedLines.size() - shown.size());
        Utils::MessageBoxRequest box = Utils::message(
            QMessageBox::Warning, tr("Import Matrices"),
            tr("%n line(s) of the file could not be read as a matrix and were skipped:", nullptr,
               found.skipped)
                + QLatin1Char('\n') + shown.join(QLatin1Char('\n')));
        if (found.skippedLines.size() > 10)
            box.detailedText = found.skippedLines.join(QLatin1Char('\n'));
        Utils::tell(this, box);
    }
    MatrixSelector selector(colorimeter->supportedMatrixVersion(), nullptr);
    selector.setMatrices(found.matrices, true);
    if (Utils::dialogSeam().runDialog(&selector) != QDialog::Accepted || held != usableMeter())
        return;
    // Replacing frees the places of the present rows, so they count as 0; otherwise the chosen
    // matrices must fit beside them.
    int const existing = selector.replaceFlag() ? 0 : model->rowCount();
    QList<QSharedPointer<const Spectrane::RMatrix>> const chosen = selector.matrices();
    if (chosen.isEmpty() || !hasRoomFor(chosen.size(), existing))
        return;
    appendMatrices(chosen, selector.replaceFlag());
    applyMatrices();
}

} // namespace Sondrel
