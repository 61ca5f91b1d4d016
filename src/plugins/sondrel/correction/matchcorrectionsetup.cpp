/*
 * Keeps a page's list of match corrections in step with the one stored in the meter for the chosen
 * accessory. updateAvailableMatchCorrections reads the list into model rows; adding, editing and
 * removing change those rows and then call applyMatchCorrections, which writes the whole list and
 * reads it back. Meter work runs through runWithMeter, in one function that talks to the meter and
 * a second that updates the page from its result. currentMatch is the index of the correction the
 * meter applies, which is separate from the row selected for viewing. Measured additions switch
 * the user correction off first and restore the mode last.
 */
#include "matchcorrectionsetup.h"
#include "ui_matchcorrectionsetup.h"

#include "correctionlistform.h"
#include "matchcorrectioncalculator.h"
#include "matchcorrectioneditorwidget.h"
#include "matchwizard.h"

#include <sondrel/widgets/listviewstyleditemdelegate.h>

#include <colorimeter/icolorimeter.h>
#include <corvane/shell/iapplication.h>
#include <utils/widgets/scrollpanel.h>

#include <utils/dialogs/dialogseam.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>

#include <QToolButton>
#include <utility>

#include <cmath>

namespace Sondrel {

namespace {

// Holds the correction itself; the three roles below hold only what the delegate draws.
constexpr int MatchListRole = Qt::UserRole + 1;
constexpr int MatchListHeaderRole = Qt::UserRole + 100;
constexpr int MatchListSecondLineRole = Qt::UserRole + 101;
constexpr int MatchListIconRole = Qt::UserRole + 102;

// Whether the meter's list holds what was written, by name and factors.
bool sameMatchList(QList<Spectrane::MatchCorrectionPtr> const &written,
                   QList<Spectrane::MatchCorrectionPtr> const &kept)
{
    if (written.size() != kept.size())
        return false;
    // Compared position by position, so the same corrections in another order count as not kept.
    // The order matters because the meter's current correction is an index into it.
    for (int i = 0; i < written.size(); ++i) {
        Spectrane::MatchCorrection const *a = written.at(i).data();
        Spectrane::MatchCorrection const *b = kept.at(i).data();
        // The meter keeps the factors in single precision.
        if (!a || !b || a->name() != b->name() || !Internal::sameKeptValue(a->X(), b->X())
            || !Internal::sameKeptValue(a->Y(), b->Y()) || !Internal::sameKeptValue(a->Z(), b->Z()))
            return false;
    }
    return true;
}

// What the page shows of an accessory, read off the window's thread.
struct MatchRead
{
    // A value of -1 means that no correction is current.
    short current = -1;
    short maximum = 0;
    QList<Spectrane::MatchCorrectionPtr> stored;
};

// How a write of the list ended; Changed: refused, as the meter's image
// changed since the page read it.
enum class MatchWrite { Kept, ListNotKept, SetupNotStored, Changed };
using MatchWritten = std::pair<MatchWrite, QString>;
using Edited = Colorimeter::IColorimeter::Edited;

} // namespace

MatchCorrrectionSetup::MatchCorrrectionSetup(QWidget *parent)
    : Internal::CorrectionListPage(tr("Match Corrections"), parent)
    , form(new Ui_MatchCorrectionSetup)
{
    form->setupUi(this);
    setAccessoryChoice(form->comboBoxAccessory);
    Internal::styleCorrectionList(form->listViewMatchCorrections, true);
    // A correction shown scrolls here rather than growing the window past
    // a small screen.
    form->verticalLayoutCorrection->insertWidget(0, new Utils::ScrollPanel(form->stackedWidget));
    // Created without a parent; the stacked widget takes ownership when it is added further down.
    viewer = new MatchCorrectionEditorWidget(false, nullptr);
    currentMatch = -1;
    // The page stays off until updateMeter finds an open colorimeter.
    setEnabled(false);
    form->toolButtonOptions->setVisible(false);
    form->comboBoxAccessory->setVisible(false);
    form->labelAcessory->setVisible(true);
    form->labelPrimaryAccessory->setVisible(true);
    form->labelPrimaryAccessory->clear();

    model = new QStandardItemModel(0, 1, this);
    delegate = new ListViewStyledItemDelegate(this);
    delegate->setShowIcon(true);
    delegate->setShowIndex(true);
    form->listViewMatchCorrections->setItemDelegate(delegate);
    form->listViewMatchCorrections->setModel(model);
    form->buttonBox->hide();
    testButton = form->buttonBox->addButton(tr("Test"), QDialogButtonBox::ActionRole);
    editButton = form->buttonBox->addButton(tr("Edit"), QDialogButtonBox::ActionRole);
    testButton->setEnabled(false);

    createMenus();
    // Has to follow setModel, which gives the view its selection model, and the creation of
    // editButton, as both are connected there.
    connectButtons();

    form->stackedWidget->addWidget(viewer);
    form->stackedWidget->setCurrentWidget(form->pageAddMatch);
    // The page's layout runs across; its list's column takes the line.
    keepWaitingRoom(form->verticalLayout);
}

void MatchCorrrectionSetup::connectButtons()
{
    connect(form->comboBoxAccessory, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MatchCorrrectionSetup::updateAvailableMatchCorrections);
    connect(form->listViewMatchCorrections->selectionModel(),
            &QItemSelectionModel::currentRowChanged, this,
            &MatchCorrrectionSetup::matchCorrectionListSelected);
    connect(form->listViewMatchCorrections, &QListView::doubleClicked, this,
            &MatchCorrrectionSetup::matchCorrectionListDoubleClicked);
    connect(form->toolButtonAdd, &QToolButton::clicked, this,
            &MatchCorrrectionSetup::addMatchCorrectionWizard);
    connect(form->toolButtonRemove, &QToolButton::clicked, this,
            &MatchCorrrectionSetup::maybeRemoveMatchCorrection);
    // The click itself opens the menu, so the button needs no slot of this page.
    connect(form->toolButtonOptions, &QToolButton::clicked, form->toolButtonOptions,
            &QToolButton::showMenu);
    connect(form->pushButtonMatch, &QPushButton::clicked, this,
            &MatchCorrrectionSetup::addMatchCorrection);
    connect(form->pushButtonMatchWizard, &QPushButton::clicked, this,
            &MatchCorrrectionSetup::addMatchCorrectionWizard);
    connect(editButton, &QPushButton::clicked, this, &MatchCorrrectionSetup::editMatchCorrection);
}

void MatchCorrrectionSetup::createMenus()
{
    addMenu = new QMenu(this);
    QAction *typed = addMenu->addAction(tr("Create Match Calibration"));
    QAction *byWizard = addMenu->addAction(tr("Create Match Calibration using Wizard"));
    form->toolButtonAdd->setMenu(addMenu);
    optionsMenu = new QMenu(this);
    QAction *importAction = optionsMenu->addAction(tr("Import..."));
    QAction *exportAction = optionsMenu->addAction(tr("Export..."));
    importAction->setEnabled(false);
    exportAction->setEnabled(false);
    form->toolButtonOptions->setMenu(optionsMenu);

    connect(typed, &QAction::triggered, this, &MatchCorrrectionSetup::addMatchCorrection);
    connect(byWizard, &QAction::triggered, this, &MatchCorrrectionSetup::addMatchCorrectionWizard);
    connect(importAction, &QAction::triggered, this,
            &MatchCorrrectionSetup::importMatchCorrections);
    connect(exportAction, &QAction::triggered, this,
            &MatchCorrrectionSetup::exportMatchCorrections);
}

MatchCorrrectionSetup::~MatchCorrrectionSetup()
{
    delete form;
}

// Drops the pointer and the index before the rows go, so nothing of the former meter stays on
// show.
void MatchCorrrectionSetup::showNoMeter()
{
    colorimeter = nullptr;
    currentMatch = -1;
    setMatch(Spectrane::MatchCorrectionPtr());
    model->clear();
    setEnabled(false);
}

void MatchCorrrectionSetup::updateMeter()
{
    // The callback loads the corrections of the accessory it is given; when the call returns false
    // the page's enabled state is left as it was.
    if (!showOpenColorimeter(form->labelPrimaryAccessory,
                             [this](int accessory) { updateAvailableMatchCorrections(accessory); }))
        return;
    setEnabled(true);
}

// Empties the page at once and fills it when the read returns, so corrections of the former
// accessory are not shown under the new one.
void MatchCorrrectionSetup::updateAvailableMatchCorrections(int accessoryIndex)
{
    // Counted before the early returns, so that even a call that reads nothing outdates a read
    // still under way. If read 4 is running when a call makes the count 5, the result of 4 finds 4
    // != 5 and is dropped.
    int const reading = ++readings;
    model->clear();
    form->listViewMatchCorrections->selectionModel()->clear();
    setMatch(Spectrane::MatchCorrectionPtr());
    // An empty accessory choice reports index -1, which ends here with the list cleared.
    if (!meter() || !colorimeter || short(accessoryIndex) < 0)
        return;
    short const index = short(accessoryIndex);
    form->labelPrimaryAccessory->setText(colorimeter->accessoryName(index));
    // The list and the room in it live in the meter's reference data, read
    // off the window's thread.
    runWithMeter(
        [index](Colorimeter::IColorimeter &meter) {
            // Read afresh: what the page's writes start from.
            meter.readAfresh(Edited::MatchCorrections, index);
            return MatchRead { meter.currentMatchCorrection(index),
                               meter.maximumMatchCorrectionCount(), meter.matchCorrections(index) };
        },
        [this, reading](MatchRead const &read) {
            if (reading != readings)
                return;
            currentMatch = read.current;
            maximumCount = read.maximum;
            for (int i = 0; i < read.stored.size(); ++i) {
                if (!read.stored.at(i))
                    continue;
                auto *item = new QStandardItem;
                // The row gets a clone, so a rename or an edit on the page does not reach the
                // object the meter returned.
                setItem(Spectrane::MatchCorrectionPtr(read.stored.at(i)->clone()), item,
                        i == currentMatch);
                model->appendRow(item);
            }
        });
}

// Reads the chosen accessory again, which discards rows the meter has not kept. With no accessory
// chosen it does nothing.
void MatchCorrrectionSetup::resetMatchCorrections()
{
    if (form->comboBoxAccessory->currentIndex() >= 0)
        updateAvailableMatchCorrections(form->comboBoxAccessory->currentIndex());
}

// Fills a row for a new, edited or freshly read correction; marked selects the checked icon that
// shows the meter's current one.
void MatchCorrrectionSetup::setItem(Spectrane::MatchCorrectionPtr correction, QStandardItem *item,
                                    bool marked)
{
    if (!correction || !item)
        return;
    // The placeholder is for display only: the correction keeps its empty name, and that is what
    // gets written.
    item->setData(correction->name().isEmpty() ? tr("[No Name]") : correction->name(),
                  MatchListHeaderRole);
    item->setData(tr("User Match Calibration"), MatchListSecondLineRole);
    item->setData(QIcon(marked ? QStringLiteral(":/colorimeter/icons/Checked")
                               : QStringLiteral(":/colorimeter/icons/Blank")),
                  MatchListIconRole);
    // The row shares the pointer, so the correction shown in the viewer and the one
    // applyMatchCorrections collects are the same object.
    item->setData(QVariant::fromValue(correction), MatchListRole);
}

void MatchCorrrectionSetup::matchCorrectionListSelected(QModelIndex const &current,
                                                        QModelIndex const &)
{
    // Clearing the model can report an invalid row; the code that clears it sets the match itself.
    if (!current.isValid())
        return;
    if (QStandardItem *item = model->itemFromIndex(current))
        setMatch(item->data(MatchListRole).value<Spectrane::MatchCorrectionPtr>());
}

void MatchCorrrectionSetup::matchChanged(bool hasMatch)
{
    if (hasMatch) {
        updateMatchCorrection();
    } else {
        Internal::showCorrectionAddPage(form->stackedWidget, form->pageAddMatch, form->buttonBox);
    }
}

void MatchCorrrectionSetup::updateMatchCorrection()
{
    // Both buttons go off first, so the path without a correction leaves them off.
    testButton->setEnabled(false);
    editButton->setEnabled(false);
    Spectrane::MatchCorrectionPtr const current = match();
    if (!current) {
        Internal::showCorrectionAddPage(form->stackedWidget, form->pageAddMatch, form->buttonBox);
        return;
    }
    viewer->setMatch(current);
    // Comes after setMatch, and lays the viewer out and fills it again for this meter type;
    // without a meter the viewer keeps its former layout.
    if (QSharedPointer<Meter::IMeter> const held = meter())
        viewer->setMeterType(held->meterType());
    form->stackedWidget->setCurrentWidget(viewer);
    editButton->setEnabled(true);
    form->buttonBox->show();
}

// Makes the clicked row the meter's current correction. The page and the meter object change at
// once, and the stored callback takes the change back if the setup cannot be saved.
void MatchCorrrectionSetup::matchCorrectionListDoubleClicked(QModelIndex const &index)
{
    if (!index.isValid() || !usableMeter() || isWaiting())
        return;
    // Kept for the callback, since currentMatch is overwritten before the outcome is known.
    short const previous = currentMatch;
    currentMatch = short(index.row());
    setSelected(currentMatch);
    // The index lives in the meter's setup record, stored now; when the
    // meter refuses to store it, it keeps the index it had and the page
    // shows that.
    saveMeterSetup([this, previous](bool stored) {
        if (stored)
            return;
        // The index goes back on the page and in the meter object, and the reread then draws the
        // mark on the right row again.
        currentMatch = previous;
        colorimeter->setMatchCorrection(accessory(), previous);
        resetMatchCorrections();
    });
}

// Moves the mark to the row and gives the meter object the same index; storing it is left to the
// caller. A row of -1 means no current correction.
void MatchCorrrectionSetup::setSelected(short row)
{
    Internal::markCurrentCorrection(model, row, MatchListIconRole, [this, row]() {
        if (colorimeter)
            colorimeter->setMatchCorrection(accessory(), row);
        return true;
    });
}

// Writes all rows, not just the changed one. The callback, if given, gets true only when both the
// list and the setup were kept; without a usable meter it is called with false straight away.
void MatchCorrrectionSetup::applyMatchCorrections(std::function<void(bool)> then)
{
    if (!usableMeter()) {
        if (then)
            then(false);
        return;
    }
    short const index = accessory();
    QList<Spectrane::MatchCorrectionPtr> list;
    for (int row = 0; row < model->rowCount(); ++row) {
        Spectrane::MatchCorrectionPtr const entry
            = model->item(row)->data(MatchListRole).value<Spectrane::MatchCorrectionPtr>();
        if (entry)
            list.append(entry);
    }
    // An index beyond the list becomes -1: with two entries, 1 stays and 2 turns into -1. An index
    // of -1 passes through unchanged.
    short const current = currentMatch < list.size() ? currentMatch : short(-1);
    // Written, read back and the current index stored off the window's
    // thread; the current index only once the meter kept the list.
    runWithMeter(
        [index, list, current](Colorimeter::IColorimeter &meter) {
            meter.setMatchCorrections(index, list);
            // Asked before the comparison, because a refused write would otherwise be reported as
            // a list the meter did not keep.
            if (QString const changed = meter.changedImage(); !changed.isEmpty())
                return MatchWritten { MatchWrite::Changed, changed };
            if (!sameMatchList(list, meter.matchCorrections(index)))
                return MatchWritten { MatchWrite::ListNotKept, QString() };
            meter.setMatchCorrection(index, current);
            return MatchWritten { meter.saveSetup() ? MatchWrite::Kept : MatchWrite::SetupNotStored,
                                  QString() };
        },
        [this, current, then = std::move(then)](MatchWritten const &written) {
            if (written.first == MatchWrite::Changed)
                offerReadAfresh(tr("The match corrections were"), written.second);
            else if (written.first == MatchWrite::ListNotKept)
                showMeterFailure(tr("The meter did not keep the match corrections."));
            else if (written.first == MatchWrite::SetupNotStored)
                tellSetupNotStored();
            // A kept write takes over the index that was sent. The two failures read the list
            // again so the page shows what the meter has, while a changed image leaves the rows
            // alone and goes through offerReadAfresh.
            if (written.first == MatchWrite::Kept)
                currentMatch = current;
            else if (written.first != MatchWrite::Changed)
                resetMatchCorrections();
            // Called last, so that after a kept write the continuation already finds the new
            // currentMatch, which restoreSetup sends to the meter.
            if (then)
                then(written.first == MatchWrite::Kept);
        });
}

bool MatchCorrrectionSetup::canAddMatchCorrection()
{
    if (!colorimeter)
        return false;
    // The limit comes from the last read, so this check needs no call to the meter.
    short const maximum = maximumCount;
    return Internal::correctionListHasRoom(
        this, model->rowCount(), maximum, tr("Add user match"),
        tr("The colorimeter does not allow user match correction!"),
        tr("You have exceeded the number of user match corrections (%1) supported!").arg(maximum));
}

// Adds the row, selects it and shows its correction. Writing the list is the caller's next step.
void MatchCorrrectionSetup::appendMatchCorrection(QStandardItem *item)
{
    QItemSelectionModel *selection = form->listViewMatchCorrections->selectionModel();
    selection->clearSelection();
    model->appendRow(item);
    // The item has a valid index only once it is in the model.
    QModelIndex const index = item->index();
    if (index.isValid())
        selection->select(index, QItemSelectionModel::Select);
    // Called directly because select() changes the selection but not the current row, so
    // currentRowChanged does not fire for it.
    matchCorrectionListSelected(index, QModelIndex());
}

void MatchCorrrectionSetup::addMatchCorrection()
{
    QSharedPointer<Meter::IMeter> const held = usableMeter();
    if (!held || isWaiting() || !canAddMatchCorrection())
        return;
    // Its factors start unset, so the editor opens with empty fields and OK off until usable
    // numbers are entered.
    Spectrane::MatchCorrectionPtr const created(new Spectrane::MatchCorrection);
    auto *editor = new MatchCorrectionEditorWidget(true, nullptr);
    editor->setMatch(created);
    editor->setMeterType(held->meterType());
    QDialog *dialog = Internal::correctionEditorDialog(tr("Known Match Calibration"), editor, true);
    connect(editor, &MatchCorrectionEditorWidget::apply, dialog, &QDialog::accept);
    connect(editor, &MatchCorrectionEditorWidget::reset, dialog, &QDialog::reject);
    // The dialog runs its own event loop, in which the meter can be closed or exchanged; the new
    // correction is then dropped instead of being written to another meter.
    if (Utils::dialogSeam().runDialog(dialog) != QDialog::Accepted || held != usableMeter())
        return;
    auto *item = new QStandardItem;
    // A new correction is not marked, since adding it does not make it the meter's current one.
    setItem(created, item, false);
    appendMatchCorrection(item);
    applyMatchCorrections();
}

// Runs the continuation only when the switched-off mode is stored; if that fails, the former mode
// is put back and the measuring dialog does not open. The caller must have checked usableMeter, as
// colorimeter is used without a test.
void MatchCorrrectionSetup::correctionOff(QSharedPointer<Meter::IMeter> const &held, int mode,
                                          std::function<void()> then)
{
    colorimeter->setUserCorrectionMode(Colorimeter::NoUserCorrection);
    saveMeterSetup([this, held, mode, then = std::move(then)](bool stored) {
        if (stored)
            then();
        else
            restoreSetup(held, mode);
    });
}

void MatchCorrrectionSetup::restoreSetup(QSharedPointer<Meter::IMeter> const &held, int mode)
{
    // Only the meter the run began with, and only while it is still this
    // page's and open.
    if (!held || held != usableMeter())
        return;
    // Mode and index are set together, so one save stores both.
    colorimeter->setUserCorrectionMode(Colorimeter::UserCorrectionMode(mode));
    colorimeter->setMatchCorrection(accessory(), currentMatch);
    saveMeterSetup();
}

// The continuation runs on each path: with nothing created, with the meter gone, and after a write
// whether or not it was kept. The callers rely on this to get the correction mode restored.
void MatchCorrrectionSetup::addMeasured(Spectrane::MatchCorrectionPtr const &created,
                                        QSharedPointer<Meter::IMeter> const &held,
                                        std::function<void()> then)
{
    if (!created || held != usableMeter()) {
        then();
        return;
    }
    auto *item = new QStandardItem;
    setItem(created, item, false);
    appendMatchCorrection(item);
    // Waiting for the write to finish keeps restoreSetup from saving the setup while the list is
    // still being written.
    applyMatchCorrections([then = std::move(then)](bool) { then(); });
}

void MatchCorrrectionSetup::addMatchCorrectionWizard()
{
    QSharedPointer<Meter::IMeter> const held = usableMeter();
    if (!held || isWaiting() || !canAddMatchCorrection())
        return;
    // Read before correctionOff overwrites it; the lambdas carry the value until restoreSetup
    // needs it.
    int const mode = colorimeter->userCorrectionMode();
    // The standard is measured without a user correction, stored before
    // the wizard opens; the mode goes back after it.
    correctionOff(held, mode, [this, held, mode] {
        Spectrane::MatchCorrectionPtr created;
        {
            // The inner block destroys the wizard before the list is written; the shared pointer
            // outside it keeps the finished match alive.
            MatchWizard wizard(nullptr);
            wizard.setMeasurementMeterShared(held);
            wizard.setApplication(application);
            if (Utils::dialogSeam().runDialog(&wizard) == QDialog::Accepted)
                created = wizard.match();
        }
        addMeasured(created, held, [this, held, mode] { restoreSetup(held, mode); });
    });
}

// Follows the same course as the wizard: mode off, dialog, result added, mode restored. The
// differences are that the dialog owns the calculator and the result is picked up by a signal.
void MatchCorrrectionSetup::addMatchCorrectionCalculator()
{
    QSharedPointer<Meter::IMeter> const held = usableMeter();
    if (!held || isWaiting() || !canAddMatchCorrection())
        return;
    int const mode = colorimeter->userCorrectionMode();
    correctionOff(held, mode, [this, held, mode] {
        auto *calculator = new MatchCorrectionCalculator(true, nullptr);
        calculator->setMeter(held);
        QDialog *dialog
            = Internal::correctionEditorDialog(tr("Match Calibration Wizard"), calculator, true);
        QPointer<MatchCorrectionCalculator> watch(calculator);
        Spectrane::MatchCorrectionPtr created;
        // Taken before the dialog deletes itself with the calculator.
        connect(dialog, &QDialog::accepted, dialog, [&created, watch]() {
            if (watch)
                created = watch->match();
        });
        Utils::dialogSeam().runDialog(dialog);
        addMeasured(created, held, [this, held, mode] { restoreSetup(held, mode); });
    });
}

void MatchCorrrectionSetup::editMatchCorrection()
{
    QSharedPointer<Meter::IMeter> const held = usableMeter();
    QModelIndexList const selected
        = form->listViewMatchCorrections->selectionModel()->selectedIndexes();
    if (!held || isWaiting() || selected.isEmpty())
        return;
    // A persistent index follows its row if others are inserted or removed while the dialog is
    // open, and turns invalid if the row itself goes, which the test after the dialog checks.
    QPersistentModelIndex const row = selected.first();
    Spectrane::MatchCorrectionPtr const original
        = model->itemFromIndex(row)->data(MatchListRole).value<Spectrane::MatchCorrectionPtr>();
    if (!original)
        return;
    // The editor writes each finished entry into its correction at once, so it works on a copy;
    // Cancel then leaves the row's correction as it was.
    Spectrane::MatchCorrectionPtr const copy(new Spectrane::MatchCorrection(*original));
    auto *editor = new MatchCorrectionEditorWidget(true, nullptr);
    editor->setMatch(copy);
    editor->setMeterType(held->meterType());
    QDialog *dialog = Internal::correctionEditorDialog(tr("Match Calibration"), editor, false);
    connect(editor, &MatchCorrectionEditorWidget::apply, dialog, &QDialog::accept);
    connect(editor, &MatchCorrectionEditorWidget::reset, dialog, &QDialog::reject);
    if (Utils::dialogSeam().runDialog(dialog) != QDialog::Accepted || !row.isValid()
        || held != usableMeter())
        return;
    viewer->setMatch(copy);
    viewer->setMeterType(held->meterType());
    // The edited row keeps its mark when it is the meter's current one.
    setItem(copy, model->itemFromIndex(row), row.row() == currentMatch);
    // Makes the copy the page's held match, since the former one no longer belongs to a row.
    setMatch(copy);
    applyMatchCorrections();
}

void MatchCorrrectionSetup::maybeRemoveMatchCorrection()
{
    Internal::askToRemoveSelectedCorrection(this, form->listViewMatchCorrections,
                                            MatchListHeaderRole, MatchListSecondLineRole,
                                            [this](int answer) { removeMatchCorrection(answer); });
}

// Acts on the answer to the question asked by maybeRemoveMatchCorrection. Selection, meter and
// waiting state are tested here, because they can change before the answer comes.
void MatchCorrrectionSetup::removeMatchCorrection(int result)
{
    if (result != QMessageBox::Ok)
        return;
    QModelIndexList const selected
        = form->listViewMatchCorrections->selectionModel()->selectedIndexes();
    if (selected.isEmpty() || !usableMeter() || isWaiting())
        return;
    int const row = selected.first().row();
    model->removeRow(row);
    // Has to be taken before currentMatch is recalculated in the next step.
    bool const wasCurrent = row == currentMatch;
    // The rows after the removed one move up: with row 1 gone, the correction that was at index 3
    // sits at 2, so the index has to be worked out again before the list is written.
    currentMatch = short(Internal::currentAfterRemoval(row, currentMatch));
    // Removing the current correction leaves none current, so the marks are cleared and the meter
    // object is given -1.
    if (wasCurrent)
        setSelected(-1);
    // Removing a row can make the view move to a neighbour and show it; clearing the match
    // afterwards brings the add page back.
    setMatch(Spectrane::MatchCorrectionPtr());
    applyMatchCorrections();
}

void MatchCorrrectionSetup::importMatchCorrections() { }

void MatchCorrrectionSetup::exportMatchCorrections() { }

} // namespace Sondrel
