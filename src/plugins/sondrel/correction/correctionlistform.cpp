#include "correctionlistform.h"

#include <utils/dialogs/dialogseam.h>

#include <QDialog>
#include <QListView>
#include <QString>
#include <QVBoxLayout>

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

QDialog *correctionEditorDialog(QString const &title, QWidget *editor, bool tight)
{
    auto *dialog = new QDialog;
    dialog->setWindowTitle(title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (tight) {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    layout->addWidget(editor);
    return dialog;
}

void tellCorrectionListFull(QWidget *page, QString const &title, QString const &text)
{
    Utils::MessageBoxRequest box;
    box.icon = QMessageBox::Critical;
    box.title = title;
    box.text = text;
    box.defaultButton = QMessageBox::Ok;
    box.modality = Qt::WindowModal;
    Utils::dialogSeam().openMessageBox(page, box, {});
}

void askToRemoveCorrection(QWidget *page, QString const &title, QString const &text,
                           std::function<void(int)> answered)
{
    Utils::MessageBoxRequest box;
    box.icon = QMessageBox::Critical;
    box.title = title;
    box.text = text;
    box.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    box.textFormat = Qt::PlainText;
    box.defaultButton = QMessageBox::Ok;
    box.escapeButton = QMessageBox::Cancel;
    box.modality = Qt::WindowModal;
    Utils::dialogSeam().openMessageBox(
        page, box, [answered](QMessageBox::StandardButton answer) { answered(int(answer)); });
}

} // namespace Sondrel::Internal
