#pragma once

#include <QMessageBox>

namespace Lumentor {
namespace Internal {

// Shows a message window-modal over the parent without blocking the
// caller; the box deletes itself when closed.
inline QMessageBox *showMessage(QWidget *parent, QMessageBox::Icon icon, QString const &title,
                                QString const &text)
{
    auto *box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

} // namespace Internal
} // namespace Lumentor
