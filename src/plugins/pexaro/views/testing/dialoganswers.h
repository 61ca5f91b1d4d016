#pragma once

// The views' dialogs (Pexaro::ViewDialogs) and their file choosers (the
// dialog seam's, through a FileChooserAnswers) answered and recorded while
// a DialogAnswers lives.

#include <pexaro/views/common/viewdialogs.h>

#include <corvane/model/imeasurement.h>
#include <testsupport/filechooseranswers.h>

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

    // Every file chooser opened while the answers live.
    TestSupport::FileChooserAnswers files;
    // The folders (or paths) the save choosers started in, first to last.
    QStringList fileDialogStarts() const;
    // Question boxes answer this.
    QMessageBox::StandardButton questionAnswer = QMessageBox::Ok;
    QList<Shown> questions;
    QList<Shown> messages;
    QList<Application::IMeasurementList> edited;
    // Holds `keys` until the next file chooser opens (the user lets go of
    // them while choosing the file).
    void holdModifiers(Qt::KeyboardModifiers keys);
    Qt::KeyboardModifiers heldModifiers() const;

private:
    Pexaro::ViewDialogs m_saved;
    Qt::KeyboardModifiers m_modifiers = Qt::NoModifier;
    // The choosers opened when the keys were pressed.
    int m_choosersAtModifiers = 0;
};

} // namespace ViewsTesting
