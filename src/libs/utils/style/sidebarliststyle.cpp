#include "sidebarliststyle.h"

#include <utils/dialogs/dialogseam.h>

#include <QAbstractItemView>
#include <QMessageBox>
#include <QString>

namespace Sondrel {
namespace Internal {

QString sidebarListStyleSheet()
{
    return QStringLiteral(
        "QAbstractItemView { alternate-background-color: #EEEEEE; }"
        "QAbstractItemView::item:selected { border: 1px solid #6a6ea9; color: white;"
        " background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #499DF5, stop: 1 "
        "#1E90FF); }"
        "QAbstractItemView::item:selected:!active { background: qlineargradient(x1: 0, y1: 0, "
        "x2: 0, y2: 1, stop: 0 #CAE1FF, stop: 1 #88ACE0); }"
        "QAbstractItemView::item:hover { background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
        "stop: 0 #F0F8FF, stop: 1 #CAE1FF); }");
}

void applySidebarListStyle(QAbstractItemView *view)
{
    view->setStyleSheet(sidebarListStyleSheet());
    view->setAlternatingRowColors(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAttribute(Qt::WA_MacShowFocusRect, false);
}

void openQuestion(QWidget *parent, QString const &title, QString const &text,
                  std::function<void(int)> answered)
{
    // Names in the questions come from meters and files: shown as they are.
    Utils::MessageBoxRequest box = Utils::okCancelQuestion(QMessageBox::Critical, title, text);
    box.flags = Qt::Sheet;
    box.modality = Qt::WindowModal;
    Utils::dialogSeam().openMessageBox(
        parent, box, [answered](QMessageBox::StandardButton answer) { answered(int(answer)); });
}

} // namespace Internal
} // namespace Sondrel
