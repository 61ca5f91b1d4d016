#pragma once

// The views' dialogs (Pexaro::ViewDialogs) and their file choosers (the
// dialog seam's) answered and recorded while a DialogAnswers lives.

#include <pexaro/views/common/viewdialogs.h>

#include <corvane/model/imeasurement.h>
#include <utils/dialogs/dialogseam.h>

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace ViewsTesting {

// Installs answering dialogs for its lifetime.
class DialogAnswers
{
public:
    DialogAnswers();
    ~DialogAnswers();

    DialogAnswers(DialogAnswers const &) = delete;
    DialogAnswers &operator=(DialogAnswers const &) = delete;

    struct Shown
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    // Save-file dialogs answer these, first to last; then they cancel.
    QStringList fileAnswers;
    QStringList fileDialogStarts;
    // Question boxes answer this.
    QMessageBox::StandardButton questionAnswer = QMessageBox::Ok;
    QList<Shown> questions;
    QList<Shown> messages;
    QList<Application::IMeasurementList> edited;
    // The keys held until the next file dialog opens.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;

private:
    Pexaro::ViewDialogs m_saved;
    Utils::DialogSeam m_savedSeam;
};

} // namespace ViewsTesting
