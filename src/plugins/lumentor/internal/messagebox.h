#pragma once

#include <utils/dialogs/dialogseam.h>

#include <QMessageBox>

namespace Lumentor {
namespace Internal {

// Shows a message window-modal over the parent without blocking the
// caller; the box deletes itself when closed.
inline void showMessage(QWidget *parent, QMessageBox::Icon icon, QString const &title,
                        QString const &text)
{
    Utils::MessageBoxRequest box;
    box.icon = icon;
    box.title = title;
    box.text = text;
    box.modality = Qt::WindowModal;
    Utils::dialogSeam().openMessageBox(parent, box, {});
}

} // namespace Internal
} // namespace Lumentor
