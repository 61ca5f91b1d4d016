#pragma once

// The views' dialogs (Pexaro::ViewDialogs), their message boxes and file
// choosers (the dialog seam's, through a MessageBoxAnswers and a
// FileChooserAnswers) answered and recorded while a ViewDialogAnswers lives.

#include <pexaro/views/common/viewdialogs.h>

#include <corvane/model/imeasurement.h>
#include <testsupport/filechooseranswers.h>
#include <testsupport/messageboxanswers.h>

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace ViewsTesting {

// Installs answering dialogs for its lifetime.
class ViewDialogAnswers
{
public:
    ViewDialogAnswers();
    ~ViewDialogAnswers();

    ViewDialogAnswers(ViewDialogAnswers const &) = delete;
    ViewDialogAnswers &operator=(ViewDialogAnswers const &) = delete;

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
    // Every message box run to its end while the answers live; one with no
    // answer set up gets its default button (a question's OK).
    TestSupport::MessageBoxAnswers boxes { TestSupport::MessageBoxAnswers::DefaultButton,
                                           TestSupport::MessageBoxAnswers::ShowOpened };
    // The questions (boxes with OK and Cancel) and the messages (the other
    // boxes) shown, first to last.
    QList<Shown> questions() const;
    QList<Shown> messages() const;
    QList<Application::IMeasurementList> edited;
    // Holds `keys` until the next file chooser opens (the user lets go of
    // them while choosing the file).
    void holdModifiers(Qt::KeyboardModifiers keys);
    Qt::KeyboardModifiers heldModifiers() const;

private:
    QList<Shown> shown(bool questions) const;

    Pexaro::ViewDialogs m_saved;
    Qt::KeyboardModifiers m_modifiers = Qt::NoModifier;
    // The choosers opened when the keys were pressed.
    int m_choosersAtModifiers = 0;
};

} // namespace ViewsTesting
