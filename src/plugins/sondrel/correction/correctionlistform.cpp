/*
 * Gives the correction list pages their common behaviour as free functions that keep no state of
 * their own: the caller passes in its widgets, model and meter each time. One group looks after
 * the meter, from checking that it is open to listing its accessories and telling its failures.
 * Another looks after the list, from its style and the mark on the current row to the questions
 * around adding and removing. Boxes that expect an answer hand it to a callback, so control
 * returns to the page before the user has chosen.
 */
#include "correctionlistform.h"

#include <colorimeter/icolorimeter.h>
#include <utils/dialogs/dialogseam.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QString>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace Sondrel::Internal {

void styleCorrectionList(QListView *list, bool alternatingRows)
{
    list->setMinimumWidth(200);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAlternatingRowColors(alternatingRows);
    list->setStyleSheet(QStringLiteral(
        "QListView { show-decoration-selected: 1; }"
        "QListView::item:alternate { background: #EEEEEE; }"
        "QListView::item:selected { border: 1px solid #6a6ea9; color: white; }"
        "QListView::item:selected:!active { background: qlineargradient(x1: 0, y1: 0, "
        "x2: 0, y2: 1, stop: 0 #CAE1FF, stop: 1 #88ACE0); }"
        "QListView::item:selected:active { background: qlineargradient(x1: 0, y1: 0, "
        "x2: 0, y2: 1, stop: 0 #499DF5, stop: 1 #1E90FF); }"
        "QListView::item:hover { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
        "stop: 0 #F0F8FF, stop: 1 #CAE1FF); }"));
}

bool sameKeptValue(double written, double kept)
{
    // The tolerance is absolute up to 1 and relative above it: a written 0.3 may come back off by
    // 0.000001, a written 250 by 0.00025. A NaN on either side compares false and so counts as not
    // kept.
    return std::fabs(written - kept) <= 1e-6 * qMax(1.0, std::fabs(written));
}

Colorimeter::IColorimeter *openCorrectionColorimeter(Meter::IMeter *meter)
{
    auto *colorimeter = qobject_cast<Colorimeter::IColorimeter *>(meter);
    // The cast of a null meter is null, which ends the test before the meter is asked whether it
    // is open.
    return colorimeter && meter->isOpen() ? colorimeter : nullptr;
}

QSharedPointer<Meter::IMeter> usableCorrectionMeter(QSharedPointer<Meter::IMeter> const &held,
                                                    Colorimeter::IColorimeter const *colorimeter)
{
    // Compared by identity, so another meter put in place of the one the page took is refused even
    // when it is open.
    if (!held || !colorimeter || held.data() != colorimeter || !held->isOpen())
        return {};
    return held;
}

void showCorrectionAccessories(Colorimeter::IColorimeter *colorimeter, QComboBox *choice,
                               QLabel *primary, std::function<void(int)> const &showAccessory)
{
    // Clearing and refilling the choice would otherwise signal passing indexes, each of which
    // could list corrections. The block lasts to the end of the function, and showAccessory is
    // called directly, once.
    QSignalBlocker blocker(choice);
    short const count = colorimeter->accessoryCount();
    short const current = colorimeter->currentPrimaryAccessory();
    choice->clear();
    for (short i = 0; i < count; ++i)
        choice->addItem(colorimeter->accessoryName(i));
    choice->setCurrentIndex(current);
    choice->setEnabled(count > 0);
    showAccessory(current);
    if (count < 1)
        primary->setText(QCoreApplication::translate("Sondrel::Internal", "None"));
}

void tellCorrectionMeterFailure(QWidget *page, Meter::IMeter *meter, QString const &title,
                                QString const &what)
{
    QString text = what;
    if (meter) {
        QString const reason = meter->lastStatus().toString();
        if (!reason.isEmpty())
            text += QLatin1Char('\n') + reason;
    }
    Utils::tell(page, QMessageBox::Critical, title, text);
}

bool markCurrentCorrection(QStandardItemModel *model, int row, int iconRole,
                           std::function<bool()> const &mark)
{
    for (int r = 0; r < model->rowCount(); ++r) {
        QStandardItem *item = model->item(r);
        if (!item)
            continue;
        // Where no row matches, as with -1, `mark` never runs, every item gets the blank icon and
        // the result is true. When `mark` refuses, the rows below keep the icons they had.
        if (r == row) {
            if (!mark())
                return false;
            item->setData(QIcon(QStringLiteral(":/colorimeter/icons/Checked")), iconRole);
        } else {
            item->setData(QIcon(QStringLiteral(":/colorimeter/icons/Blank")), iconRole);
        }
    }
    return true;
}

int currentAfterRemoval(int removed, int current)
{
    // With row 3 current, removing row 1 gives 2, removing row 5 leaves 3 and removing row 3 gives
    // -1. A current row of -1 stays -1.
    if (removed == current)
        return -1;
    return removed < current ? current - 1 : current;
}

void showCorrectionAddPage(QStackedWidget *pages, QWidget *addPage, QWidget *buttons)
{
    pages->setCurrentWidget(addPage);
    buttons->hide();
}

QDialog *correctionEditorDialog(QString const &title, QWidget *editor, bool tight)
{
    auto *dialog = new QDialog;
    dialog->setWindowTitle(title);
    // The caller must not use the returned pointer once the dialog has closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (tight) {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // The layout makes the editor a child of the dialog, so closing deletes the editor as well.
    layout->addWidget(editor);
    // The dialog keeps its editor's size, but never narrower than the title
    // bar a window manager draws needs for the whole title: the title in the
    // bold of the dialog's font, and room for the window's icon and three
    // buttons beside it, each about as wide as a line of that font is high,
    // with padding.
    QFont titleFont = dialog->font();
    titleFont.setBold(true);
    QFontMetrics const metrics(titleFont);
    // For a font 16 pixels high this is 4 * 24 + 16 = 112 pixels beside the title's own width.
    int const buttons = 4 * (metrics.height() + 8) + 16;
    // A vertical layout is as wide as its widest item, so this spacer of no height widens the
    // dialog just when the title needs more than the editor.
    layout->addItem(new QSpacerItem(metrics.horizontalAdvance(title) + buttons, 0,
                                    QSizePolicy::Fixed, QSizePolicy::Fixed));
    return dialog;
}

void tellCorrectionListFull(QWidget *page, QString const &title, QString const &text)
{
    Utils::showBox(page,
                   Utils::message(QMessageBox::Critical, title, text, QMessageBox::Ok)
                       .withModality(Qt::WindowModal));
}

bool correctionListHasRoom(QWidget *page, int rows, int maximum, QString const &title,
                           QString const &noneAllowed, QString const &full)
{
    // With a maximum of 5, a list of 4 rows passes and one of 5 does not; a maximum of 0 refuses
    // even an empty list.
    if (rows < maximum)
        return true;
    tellCorrectionListFull(page, title, maximum == 0 ? noneAllowed : full);
    return false;
}

void askToRemoveSelectedCorrection(QWidget *page, QListView *list, int headerRole,
                                   int secondLineRole, std::function<void(int)> answered)
{
    QModelIndexList const selected = list->selectionModel()->selectedIndexes();
    // Without a selection no box opens and `answered` is not called.
    if (selected.isEmpty())
        return;
    QString const header = selected.first().data(headerRole).toString();
    QString const second = selected.first().data(secondLineRole).toString();
    // The second line comes first in the sentence: header "A" and second line "B" read "B - A".
    // Both go through a single arg() call, so a name that itself contains "%2" is not filled in
    // again.
    Utils::showBox(
        page,
        Utils::removalQuestion(
            QCoreApplication::translate("Sondrel::Internal", "Remove correction"),
            QCoreApplication::translate("Sondrel::Internal",
                                        "Are you sure you want to remove the selected %2 - %1?")
                .arg(header, second)),
        std::move(answered));
}

} // namespace Sondrel::Internal
