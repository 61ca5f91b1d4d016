/*
 * Lists the spectral match corrections a colorimeter holds for the chosen accessory and lets the
 * user add, edit, remove and make one current. showAvailableMatchCorrections() reads the slots and
 * fills the model with clones; selecting a row makes its correction the page's held one, which the
 * read-only viewer shows. Adding, editing and removing change the model first, then
 * applyMatchCorrections() writes the whole list, reads back what the meter kept and fills the rows
 * anew. Slow meter work goes through runWithMeter(): its first function runs off the window's
 * thread and may use captured values only, its second one takes the result back to the page. User
 * operations start only with a usable meter and while no other work is waiting.
 */
#include "spectralmatchcorrectionsetup.h"
#include "ui_spectralmatchcorrectionsetup.h"

#include "correctionlistform.h"
#include "spectralmatchcorrectioneditorwidget.h"

#include <sondrel/widgets/listviewstyleditemdelegate.h>

#include <colorimeter/icolorimeter.h>
#include <utils/widgets/scrollpanel.h>

#include <utils/dialogs/dialogseam.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStandardItemModel>

#include <QToolButton>
#include <utility>

namespace Sondrel {

namespace {

// The correction itself lies under its own role, apart from the texts and the icon. Selecting,
// editing and writing take it from there, so a substitute title such as "[No Name]" does not reach
// the meter.
int const spectralMatchRole = Qt::UserRole + 1;
int const spectralMatchTitleRole = Qt::UserRole + 100;
int const spectralMatchKindRole = Qt::UserRole + 101;
int const spectralMatchIconRole = Qt::UserRole + 102;

// Whether the meter kept a written list: as many entries, each under the
// name written (the meter may keep a name cut to its field's width).
bool spectralMatchListKept(QList<Spectrane::SpectralMatchCorrectionPtr> const &written,
                           QList<Spectrane::SpectralMatchCorrectionPtr> const &readBack)
{
    // Null entries in the list read back are dropped before the comparison: A, null, B counts as
    // two entries and matches a written list of A and B.
    QList<Spectrane::SpectralMatchCorrectionPtr> kept;
    for (auto const &entry : readBack) {
        if (entry)
            kept.append(entry);
    }
    if (kept.size() != written.size())
        return false;
    for (int i = 0; i < written.size(); ++i) {
        QString const name = kept.at(i)->name();
        // A shortened name passes: "Office panel, left side" kept as "Office panel, left" is a
        // prefix, while "Office lamp" is not. An empty name has to be refused on its own, since
        // any text starts with the empty one.
        if (name.isEmpty() || !written.at(i)->name().startsWith(name))
            return false;
    }
    return true;
}

// What the page shows of an accessory, read off the window's thread.
struct SpectralRead
{
    // Position of the correction in use; -1 stands for none.
    short current = -1;
    short maximum = 0;
    QList<Spectrane::SpectralMatchCorrectionPtr> stored;
};

// How a write of the list ended; Changed: refused, as a slot of the meter
// changed since the page read it.
enum class SpectralWrite { Kept, ListNotKept, CurrentNotKept, Changed };
using SpectralWritten = std::pair<SpectralWrite, QString>;
using Edited = Colorimeter::IColorimeter::Edited;

} // namespace

// Builds the page in its empty state: the viewer joins the form's stack, the list gets its model,
// and the page stays disabled on the add page until updateMeter() finds a colorimeter.
SpectralMatchCorrrectionSetup::SpectralMatchCorrrectionSetup(QWidget *parent)
    : Internal::CorrectionListPage(tr("Spectral Match Corrections"), parent)
    , form(new Ui_SpectralMatchCorrrectionSetup)
    , viewer(new SpectralMatchCorrectionEditorWidget(false, nullptr))
    , model(new QStandardItemModel(this))
    , delegate(new ListViewStyledItemDelegate(this))
    , testButton(nullptr)
    , editButton(nullptr)
    , addMenu(new QMenu(this))
{
    // The items carry the shared pointer inside a QVariant, so the type is made known to Qt's
    // meta-object system before the first row is built.
    qRegisterMetaType<Spectrane::SpectralMatchCorrectionPtr>(
        "Spectrane::SpectralMatchCorrectionPtr");
    form->setupUi(this);
    setAccessoryChoice(form->comboBoxAccessory);
    Internal::styleCorrectionList(form->listViewMatchCorrections, false);
    form->listViewMatchCorrections->setAttribute(Qt::WA_MacShowFocusRect, false);
    // A correction shown scrolls here rather than growing the window past
    // a small screen.
    form->verticalLayout_6->insertWidget(0, new Utils::ScrollPanel(form->stackedWidget));
    // The viewer was created without a parent; the stack becomes its owner here.
    form->stackedWidget->addWidget(viewer);
    delegate->setShowIcon(true);
    delegate->setShowIndex(true);
    // The view gets its selection model with this call. It has to come before connectButtons(),
    // which connects to that selection model.
    form->listViewMatchCorrections->setModel(model);
    form->listViewMatchCorrections->setItemDelegate(delegate);

    testButton = form->buttonBox->addButton(tr("Test"), QDialogButtonBox::ActionRole);
    testButton->setEnabled(false);
    editButton = form->buttonBox->addButton(tr("Edit"), QDialogButtonBox::ActionRole);
    QAction *create = addMenu->addAction(tr("Create Spectral Match Calibration"));
    form->toolButtonAdd->setMenu(addMenu);

    form->labelAcessory->hide();
    form->comboBoxAccessory->hide();
    form->labelPrimaryAccessory->hide();
    form->labelPrimaryAccessory->setText(QString());
    form->toolButtonOptions->hide();
    form->buttonBox->hide();
    form->pushButtonMatchWizard->hide();

    connect(create, &QAction::triggered, this, &SpectralMatchCorrrectionSetup::addMatchCorrection);
    // The Edit button has to exist by now as well, because connectButtons() connects it.
    connectButtons();

    form->stackedWidget->setCurrentWidget(form->pageAddMatch);
    setEnabled(false);
    keepWaitingRoom();
}

void SpectralMatchCorrrectionSetup::connectButtons()
{
    connect(form->comboBoxAccessory, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SpectralMatchCorrrectionSetup::updateAvailableMatchCorrections);
    // currentRowChanged also fires when code sets the current row, so a row selected after a
    // reload or an addition is shown the same way as one the user clicks.
    connect(form->listViewMatchCorrections->selectionModel(),
            &QItemSelectionModel::currentRowChanged, this,
            &SpectralMatchCorrrectionSetup::matchCorrectionListSelected);
    connect(form->listViewMatchCorrections, &QListView::doubleClicked, this,
            &SpectralMatchCorrrectionSetup::matchCorrectionListDoubleClicked);
    connect(form->toolButtonAdd, &QToolButton::clicked, this,
            &SpectralMatchCorrrectionSetup::addMatchCorrectionWizard);
    connect(form->toolButtonRemove, &QToolButton::clicked, this,
            &SpectralMatchCorrrectionSetup::maybeRemoveMatchCorrection);
    connect(form->pushButtonMatch, &QPushButton::clicked, this,
            &SpectralMatchCorrrectionSetup::addMatchCorrection);
    connect(form->pushButtonMatchWizard, &QPushButton::clicked, this,
            &SpectralMatchCorrrectionSetup::addMatchCorrectionWizard);
    connect(editButton, &QPushButton::clicked, this,
            &SpectralMatchCorrrectionSetup::editMatchCorrection);
}

SpectralMatchCorrrectionSetup::~SpectralMatchCorrrectionSetup()
{
    delete form;
}

// Follows the meter handed to the page. A visible page reads the new meter at once; a hidden one
// does not open or read it from here.
void SpectralMatchCorrrectionSetup::meterChanged(bool hasMeter)
{
    QSharedPointer<Meter::IMeter> const held = meter();
    if (!held)
        return;
    Internal::followCorrectionMeter<Internal::CorrectionListPage>(
        this, held.data(), hasMeter, &SpectralMatchCorrrectionSetup::meterModified);
    if (hasMeter) {
        if (isVisible())
            updateMeter();
    } else {
        // The meter is on its way out: nothing may reach it any more, and
        // the page shows none.
        showNoMeter();
    }
}

void SpectralMatchCorrrectionSetup::showNoMeter()
{
    // The raw pointer and the shared pointer belong together: the first is used for calls, the
    // second keeps the same meter alive. They are dropped in one go so that the raw pointer does
    // not outlive its owner.
    colorimeter = nullptr;
    colorimeterMeter.reset();
    currentMatchIndex = -1;
    setSpectralMatchCorrection(Spectrane::SpectralMatchCorrectionPtr());
    model->clear();
    setEnabled(false);
}

void SpectralMatchCorrrectionSetup::updateMeter()
{
    QSharedPointer<Meter::IMeter> const held = meter();
    // The page is emptied before the new meter is tried. If no colorimeter comes back, the early
    // return below leaves it blank and disabled.
    showNoMeter();
    auto *candidate = Internal::openCorrectionColorimeter(held.data());
    if (!candidate)
        return;
    colorimeter = candidate;
    colorimeterMeter = held;
    // On before the list is read: the controls that need the meter go off
    // for the read.
    setEnabled(true);
    Internal::showCorrectionAccessories(
        colorimeter, form->comboBoxAccessory, form->labelPrimaryAccessory,
        [this](int accessory) { updateAvailableMatchCorrections(accessory); });
}

void SpectralMatchCorrrectionSetup::updateAvailableMatchCorrections(int accessoryIndex)
{
    // No row is selected after a plain reload, hence the -1.
    showAvailableMatchCorrections(accessoryIndex, -1);
}

void SpectralMatchCorrrectionSetup::showAvailableMatchCorrections(int accessoryIndex,
                                                                  int selectedRow)
{
    // Numbers this reading so that a late result can be told from the latest one. Switching
    // accessories quickly may start reading 5 while reading 4 is still under way; when 4 arrives
    // it no longer equals the counter and is dropped, otherwise the rows of both accessories would
    // end up in one list. The count rises before the early return below, so a call that shows
    // nothing also voids a pending reading.
    int const reading = ++readings;
    model->clear();
    form->listViewMatchCorrections->selectionModel()->clear();
    setSpectralMatchCorrection(Spectrane::SpectralMatchCorrectionPtr());
    // An empty combo box reports index -1, which names no accessory.
    if (!meter() || !colorimeter || short(accessoryIndex) < 0)
        return;
    short const index = short(accessoryIndex);
    form->labelPrimaryAccessory->setText(colorimeter->accessoryName(index));
    // The slots are read off the window's thread: a slot the meter does not
    // hand out in time is asked for there, never here.
    runWithMeter(
        [index](Colorimeter::IColorimeter &meter) {
            // Read afresh: what the page's writes start from.
            meter.readAfresh(Edited::SpectralMatchCorrections, index);
            // The members are filled from left to right, so the current index is asked for first,
            // then the limit, then the slots.
            return SpectralRead { meter.currentMatchCorrection(index),
                                  meter.maximumMatchCorrectionCount(),
                                  meter.spectralMatchCorrections(index) };
        },
        [this, reading, selectedRow](SpectralRead const &read) {
            if (reading != readings)
                return;
            currentMatchIndex = read.current;
            maximumCount = read.maximum;
            for (int position = 0; position < read.stored.size(); ++position) {
                // An empty slot gets no row.
                if (!read.stored.at(position))
                    continue;
                // The page works on a clone, so an edited row does not change the object the meter
                // handed out.
                Spectrane::SpectralMatchCorrectionPtr const copy(read.stored.at(position)->clone());
                auto *item = new QStandardItem;
                setItem(copy, item, position == currentMatchIndex);
                model->appendRow(item);
            }
            // Selected only now that the rows exist. The bounds are checked because the meter may
            // have returned fewer entries than the page showed before.
            if (selectedRow >= 0 && selectedRow < model->rowCount())
                form->listViewMatchCorrections->setCurrentIndex(model->index(selectedRow, 0));
        });
}

// Fills a row for a correction, whether read, newly created or edited. Calling it again on an
// existing item replaces its data in place, so the row keeps its position.
void SpectralMatchCorrrectionSetup::setItem(Spectrane::SpectralMatchCorrectionPtr correction,
                                            QStandardItem *item, bool current)
{
    if (!correction || !item)
        return;
    item->setData(QVariant::fromValue(correction), spectralMatchRole);
    item->setData(correction->name().isEmpty() ? tr("[No Name]") : correction->name(),
                  spectralMatchTitleRole);
    item->setData(tr("Spectral Match Calibration"), spectralMatchKindRole);
    item->setData(QIcon(current ? QStringLiteral(":/colorimeter/icons/Checked")
                                : QStringLiteral(":/colorimeter/icons/Blank")),
                  spectralMatchIconRole);
}

void SpectralMatchCorrrectionSetup::matchCorrectionListSelected(QModelIndex const &current,
                                                                QModelIndex const &)
{
    // Clearing the selection reports an invalid row, which is ignored here. The methods that clear
    // it set the held correction themselves or select another row right after.
    if (!current.isValid())
        return;
    setSpectralMatchCorrection(
        current.data(spectralMatchRole).value<Spectrane::SpectralMatchCorrectionPtr>());
}

void SpectralMatchCorrrectionSetup::matchChanged(bool hasCorrection)
{
    if (!hasCorrection) {
        Internal::showCorrectionAddPage(form->stackedWidget, form->pageAddMatch, form->buttonBox);
        return;
    }
    updateMatchCorrection();
}

void SpectralMatchCorrrectionSetup::updateMatchCorrection()
{
    // Both buttons go off first, so the early return for a missing correction leaves them off.
    testButton->setEnabled(false);
    editButton->setEnabled(false);
    Spectrane::SpectralMatchCorrectionPtr const shown = spectralMatchCorrection();
    if (!shown) {
        Internal::showCorrectionAddPage(form->stackedWidget, form->pageAddMatch, form->buttonBox);
        return;
    }
    // The viewer shares the object with the list item; being read-only, it does not write into it.
    viewer->setSpectralMatchCorrection(shown);
    if (QSharedPointer<Meter::IMeter> const held = meter())
        viewer->setMeterType(held->meterType());
    form->stackedWidget->setCurrentWidget(viewer);
    editButton->setEnabled(true);
    form->buttonBox->show();
}

// Makes the double-clicked correction the current one. The mark and the meter's index change at
// once, while storing the setup follows off the window's thread.
void SpectralMatchCorrrectionSetup::matchCorrectionListDoubleClicked(QModelIndex const &index)
{
    QSharedPointer<Meter::IMeter> const held = usableMeter();
    if (!index.isValid() || !held || isWaiting())
        return;
    // Kept for the way back: with row 0 current and a double click on row 2, a failed store sets
    // index 0 again.
    short const previous = currentMatchIndex;
    currentMatchIndex = short(index.row());
    setSelected(currentMatchIndex);
    // The index lives in the meter's setup, which is stored now, off the
    // window's thread; a meter that refuses keeps the index it had, and
    // the page shows it.
    short const wanted = currentMatchIndex;
    // Taken on the window's thread, because the work below must not ask a widget which accessory
    // is chosen.
    short const at = accessory();
    runWithMeter(
        [wanted, at](Colorimeter::IColorimeter &meter) {
            // The setup is stored only if the meter reports the wanted index; a meter that ignored
            // the change counts as a failure.
            return meter.currentMatchCorrection(at) == wanted && meter.saveSetup();
        },
        [this, previous](bool kept) {
            if (kept)
                return;
            showMeterFailure(tr("The meter did not keep the current spectral match correction."));
            colorimeter->setMatchCorrection(accessory(), previous);
            // Reads the list again, so the mark comes from the meter's answer and not from the
            // page's guess.
            resetMatchCorrections();
        });
}

// Moves the mark in the list and sets the index in the meter. An index of -1 stands for no current
// correction, as when the current one is removed.
void SpectralMatchCorrrectionSetup::setSelected(short index)
{
    Internal::markCurrentCorrection(model, index, spectralMatchIconRole, [this, index]() {
        if (colorimeter)
            colorimeter->setMatchCorrection(accessory(), index);
        return true;
    });
}

void SpectralMatchCorrrectionSetup::appendMatchCorrection(QStandardItem *item)
{
    // The old selection goes first; making the new row current then fires currentRowChanged, which
    // brings the new correction into view.
    form->listViewMatchCorrections->selectionModel()->clear();
    model->appendRow(item);
    QModelIndex const index = model->indexFromItem(item);
    form->listViewMatchCorrections->setCurrentIndex(index);
}

bool SpectralMatchCorrrectionSetup::canAddMatchCorrection()
{
    if (!colorimeter)
        return false;
    // The limit was read together with the rows, so this check does not have to ask the meter on
    // the window's thread.
    short const maximum = maximumCount;
    return Internal::correctionListHasRoom(
        this, model->rowCount(), maximum, tr("Add spectral match"),
        tr("The colorimeter does not allow spectral match correction!"),
        tr("You have exceeded the number of spectral match corrections (%1) supported!")
            .arg(maximum));
}

bool SpectralMatchCorrrectionSetup::addMatchCorrectionWizard()
{
    return canAddMatchCorrection();
}

// Puts back the mode addMatchCorrection() switched off and stores it in the meter. With tell false
// a failed store stays silent, which spares the user a second message after a failed list write.
void SpectralMatchCorrrectionSetup::restoreUserCorrectionMode(
    QSharedPointer<Meter::IMeter> const &held, int mode, bool tell)
{
    // Only the meter the operation began with, and only while it is still
    // this page's and open.
    if (!held || held != usableMeter())
        return;
    colorimeter->setUserCorrectionMode(Colorimeter::UserCorrectionMode(mode));
    runWithMeter([](Colorimeter::IColorimeter &meter) { return meter.saveSetup(); },
                 [this, tell](bool stored) {
                     if (!stored && tell)
                         showMeterFailure(tr("The meter did not store its user correction mode."));
                 });
}

// Lets the user create a correction in a dialog, then appends and writes it. The shared pointer to
// the meter is held throughout, since the page may be given another one while the dialog is open.
void SpectralMatchCorrrectionSetup::addMatchCorrection()
{
    QSharedPointer<Meter::IMeter> const held = usableMeter();
    if (!held || isWaiting() || !canAddMatchCorrection())
        return;
    // Read before the mode is changed below; each way out after the dialog hands it to
    // restoreUserCorrectionMode().
    int const mode = colorimeter->userCorrectionMode();
    // The measurement taken in the editor is to be uncorrected.
    colorimeter->setUserCorrectionMode(Colorimeter::UserCorrectionMode(-1));
    // The editor fills this object only on OK, and it enters the model only after acceptance, so a
    // cancelled dialog leaves no row behind.
    Spectrane::SpectralMatchCorrectionPtr const created(new Spectrane::SpectralMatchCorrection);
    auto *editor = new SpectralMatchCorrectionEditorWidget(true, nullptr);
    QDialog *dialog
        = Internal::correctionEditorDialog(tr("Spectral Match Calibration"), editor, true);
    // A named variable is needed: setMeasurementMeter() takes a non-const reference, which cannot
    // bind to the cast's temporary result.
    QSharedPointer<Colorimeter::IColorimeter> measuring
        = held.objectCast<Colorimeter::IColorimeter>();
    editor->setMeasurementMeter(measuring);
    editor->setSpectralMatchCorrection(created);
    editor->setMeterType(held->meterType());
    connect(editor, &SpectralMatchCorrectionEditorWidget::apply, dialog, &QDialog::accept);
    connect(editor, &SpectralMatchCorrectionEditorWidget::reset, dialog, &QDialog::reject);
    bool const accepted = Utils::dialogSeam().runDialog(dialog) == QDialog::Accepted;
    // The dialog's outcome counts only for the meter it was opened for. After a change of meter
    // the correction is discarded, and the restore call returns without touching the new meter.
    if (!accepted || held != usableMeter()) {
        restoreUserCorrectionMode(held, mode);
        return;
    }
    auto *item = new QStandardItem;
    // A new correction does not become current by itself. It goes to the end of the list, so the
    // rows before it and the current index keep their positions.
    setItem(created, item, false);
    appendMatchCorrection(item);
    // A failed write has been told already, with the meter's status.
    applyMatchCorrections(
        [this, held, mode](bool written) { restoreUserCorrectionMode(held, mode, written); });
}

// Edits the selected correction in a dialog and writes the list if the user accepts. The row
// number is taken before the dialog opens and looked up again afterwards.
void SpectralMatchCorrrectionSetup::editMatchCorrection()
{
    QSharedPointer<Meter::IMeter> const held = usableMeter();
    QModelIndexList const selected
        = form->listViewMatchCorrections->selectionModel()->selectedIndexes();
    if (!held || isWaiting() || selected.isEmpty())
        return;
    int const row = selected.first().row();
    Spectrane::SpectralMatchCorrectionPtr const original
        = selected.first().data(spectralMatchRole).value<Spectrane::SpectralMatchCorrectionPtr>();
    if (!original)
        return;
    // The editor works on a copy, so cancelling leaves the correction in the list as it was.
    Spectrane::SpectralMatchCorrectionPtr const copy(
        new Spectrane::SpectralMatchCorrection(*original));
    auto *editor = new SpectralMatchCorrectionEditorWidget(true, nullptr);
    QDialog *dialog = Internal::correctionEditorDialog(tr("Match Calibration"), editor, false);
    QSharedPointer<Colorimeter::IColorimeter> measuring
        = held.objectCast<Colorimeter::IColorimeter>();
    editor->setMeasurementMeter(measuring);
    editor->setSpectralMatchCorrection(copy);
    editor->setMeterType(held->meterType());
    connect(editor, &SpectralMatchCorrectionEditorWidget::apply, dialog, &QDialog::accept);
    connect(editor, &SpectralMatchCorrectionEditorWidget::reset, dialog, &QDialog::reject);
    if (Utils::dialogSeam().runDialog(dialog) != QDialog::Accepted || held != usableMeter())
        return;
    QStandardItem *item = model->item(row);
    // The list may have been refilled with fewer rows while the dialog was open; then there is no
    // item to replace.
    if (!item)
        return;
    viewer->setSpectralMatchCorrection(copy);
    viewer->setMeterType(held->meterType());
    // The current correction keeps its mark.
    setItem(copy, item, row == currentMatchIndex);
    setSpectralMatchCorrection(copy);
    applyMatchCorrections();
}

void SpectralMatchCorrrectionSetup::maybeRemoveMatchCorrection()
{
    Internal::askToRemoveSelectedCorrection(this, form->listViewMatchCorrections,
                                            spectralMatchTitleRole, spectralMatchKindRole,
                                            [this](int answer) { removeMatchCorrection(answer); });
}

void SpectralMatchCorrrectionSetup::removeMatchCorrection(int result)
{
    // Checked when the answer arrives, not only when the question is asked: the meter may have
    // gone or become busy in between.
    if (result != QMessageBox::Ok || !usableMeter() || isWaiting())
        return;
    QModelIndexList const selected
        = form->listViewMatchCorrections->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    int const row = selected.first().row();
    model->removeRow(row);
    // Compared before the next line changes the current index; afterwards the removed row could no
    // longer be recognised as the current one.
    bool const wasCurrent = row == currentMatchIndex;
    // Rows below the removed one move up. With row 1 gone, the correction from row 3 sits at row
    // 2, so the current index has to follow it.
    currentMatchIndex = short(Internal::currentAfterRemoval(row, currentMatchIndex));
    if (wasCurrent)
        setSelected(-1);
    // Removing a row can make the view select a neighbour, which would then be shown. Dropping the
    // held correction and the selection afterwards leaves the page with nothing chosen.
    setSpectralMatchCorrection(Spectrane::SpectralMatchCorrectionPtr());
    form->listViewMatchCorrections->selectionModel()->clear();
    applyMatchCorrections();
}

// Writes all rows to the meter as the accessory's list and checks that they were kept. The
// optional callback learns whether list, current index and setup were all stored; without a usable
// meter it is called at once with false.
void SpectralMatchCorrrectionSetup::applyMatchCorrections(std::function<void(bool)> then)
{
    if (!usableMeter()) {
        if (then)
            then(false);
        return;
    }
    short const index = accessory();
    // Collected here because the model belongs to the window's thread; the work below gets the
    // finished list by value.
    QList<Spectrane::SpectralMatchCorrectionPtr> list;
    for (int row = 0; row < model->rowCount(); ++row) {
        Spectrane::SpectralMatchCorrectionPtr const entry
            = model->item(row)
                  ->data(spectralMatchRole)
                  .value<Spectrane::SpectralMatchCorrectionPtr>();
        if (entry)
            list.append(entry);
    }
    // An index past the end would name no correction: with two entries left, 2 or more becomes -1.
    if (currentMatchIndex >= list.size())
        currentMatchIndex = -1;
    short const current = currentMatchIndex;
    // The meter writes slot by slot and keeps the old record of a slot it
    // refuses, without a word: what it kept is read back, and the current
    // index stored, off the window's thread.
    runWithMeter(
        [index, list, current](Colorimeter::IColorimeter &meter) {
            meter.setSpectralMatchCorrections(index, list);
            if (QString const changed = meter.changedImage(); !changed.isEmpty())
                return SpectralWritten { SpectralWrite::Changed, changed };
            // The list is verified before the index is set, since an index into a list the meter
            // did not keep could make the wrong correction current.
            if (!spectralMatchListKept(list, meter.spectralMatchCorrections(index)))
                return SpectralWritten { SpectralWrite::ListNotKept, QString() };
            meter.setMatchCorrection(index, current);
            // The setup is stored only once the index reads back as set. Either failure gives the
            // same result, so the user gets one message for both.
            if (meter.currentMatchCorrection(index) != current || !meter.saveSetup())
                return SpectralWritten { SpectralWrite::CurrentNotKept, QString() };
            return SpectralWritten { SpectralWrite::Kept, QString() };
        },
        [this, then = std::move(then)](SpectralWritten const &result) {
            SpectralWrite const written = result.first;
            if (written == SpectralWrite::Changed) {
                // Nothing was written: the page keeps what it read, and the
                // meter is read afresh only when the user says so.
                offerReadAfresh(tr("The spectral match corrections were"), result.second);
                if (then)
                    then(false);
                return;
            }
            if (written == SpectralWrite::ListNotKept)
                showMeterFailure(tr("The meter did not keep the spectral match corrections."));
            else if (written == SpectralWrite::CurrentNotKept)
                showMeterFailure(
                    tr("The meter did not keep the current spectral match correction."));
            // The rows show the corrections as the meter keeps them; the
            // selected row stays selected.
            QModelIndexList const selected
                = form->listViewMatchCorrections->selectionModel()->selectedIndexes();
            // Read before the reload, which clears the selection.
            int const selectedRow = selected.isEmpty() ? -1 : selected.first().row();
            // After a full success the same row is selected again, for example row 3 just after it
            // was added. After a failure no row is selected, because the meter's list may differ
            // from the one shown.
            if (form->comboBoxAccessory->currentIndex() >= 0)
                showAvailableMatchCorrections(form->comboBoxAccessory->currentIndex(),
                                              written == SpectralWrite::Kept ? selectedRow : -1);
            // Called last, so follow-up work such as restoring the correction mode is requested
            // after the reload.
            if (then)
                then(written == SpectralWrite::Kept);
        });
}

// Fills the list from the meter again for the accessory shown, which replaces whatever marks the
// page had set. Without an accessory in the combo box it does nothing.
void SpectralMatchCorrrectionSetup::resetMatchCorrections()
{
    if (form->comboBoxAccessory->currentIndex() >= 0)
        updateAvailableMatchCorrections(form->comboBoxAccessory->currentIndex());
}

} // namespace Sondrel
