#include "correctionlistform.h"

#include <utils/dialogs/dialogseam.h>

#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QIcon>
#include <QListView>
#include <QSpacerItem>
#include <QString>
#include <QToolButton>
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

void addCorrectionListTools(QWidget *page, QVBoxLayout *column, QToolButton *&add,
                            QToolButton *&remove, QToolButton *&options)
{
    auto *tools = new QHBoxLayout;
    tools->setObjectName(QStringLiteral("horizontalLayout"));
    tools->setSpacing(0);
    add = new QToolButton(page);
    add->setObjectName(QStringLiteral("toolButtonAdd"));
    add->setText(QStringLiteral("+"));
    add->setIcon(QIcon(QStringLiteral(":/colorimeter/icons/Add")));
    add->setMaximumSize(34, 20);
    add->setPopupMode(QToolButton::MenuButtonPopup);
    add->setToolButtonStyle(Qt::ToolButtonIconOnly);
    remove = new QToolButton(page);
    remove->setObjectName(QStringLiteral("toolButtonRemove"));
    remove->setText(QStringLiteral("-"));
    remove->setIcon(QIcon(QStringLiteral(":/colorimeter/icons/Remove")));
    remove->setMaximumSize(20, 20);
    options = new QToolButton(page);
    options->setObjectName(QStringLiteral("toolButtonOptions"));
    options->setText(QStringLiteral("..."));
    options->setIcon(QIcon(QStringLiteral(":/colorimeter/icons/Options")));
    options->setIconSize(QSize(16, 16));
    options->setMaximumSize(34, 20);
    options->setPopupMode(QToolButton::MenuButtonPopup);
    options->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tools->addWidget(add);
    tools->addWidget(remove);
    tools->addStretch();
    tools->addWidget(options);
    column->addLayout(tools);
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
    // The dialog keeps its editor's size, but never narrower than the title
    // bar a window manager draws needs for the whole title: the title in the
    // bold of the dialog's font, and room for the window's icon and three
    // buttons beside it, each about as wide as a line of that font is high,
    // with padding.
    QFont titleFont = dialog->font();
    titleFont.setBold(true);
    QFontMetrics const metrics(titleFont);
    int const buttons = 4 * (metrics.height() + 8) + 16;
    layout->addItem(new QSpacerItem(metrics.horizontalAdvance(title) + buttons, 0,
                                    QSizePolicy::Fixed, QSizePolicy::Fixed));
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
