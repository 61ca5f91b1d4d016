#pragma once

#include <utils/utils_global.h>

#include <QColor>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

namespace Utils {

// A message box as its caller builds it: all that shows and all that
// decides the answer.
struct MessageBoxRequest
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // In place of the icon: an About box shows the program's own.
    QIcon iconImage;
    QString title;
    QString text;
    QString informativeText;
    // Behind the box's Show Details button.
    QString detailedText;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // NoButton leaves the choice to Qt, as a box built in place does.
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    // Of the text and the informative text. Plain unless the caller wrote
    // markup: names, paths and a meter's words are shown as they are.
    Qt::TextFormat textFormat = Qt::PlainText;
    // Qt's own flags for a message box unless the caller asks for a sheet.
    Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint;
    Qt::WindowModality modality = Qt::ApplicationModal;
    // The box's object name, by which a window's tests find it.
    QString objectName;

    // The same box with one thing more, for a request built in one
    // expression.
    MessageBoxRequest withModality(Qt::WindowModality shown) const
    {
        MessageBoxRequest box = *this;
        box.modality = shown;
        return box;
    }
    MessageBoxRequest withFlags(Qt::WindowFlags shown) const
    {
        MessageBoxRequest box = *this;
        box.flags = shown;
        return box;
    }
    MessageBoxRequest withFormat(Qt::TextFormat shown) const
    {
        MessageBoxRequest box = *this;
        box.textFormat = shown;
        return box;
    }
};

// A file or folder chooser as its caller asks for it.
struct FileChooserRequest
{
    enum Kind {
        OpenFile, // one existing file
        OpenFiles, // one or more existing files
        SaveFile, // a name to save under
        ExistingFolder, // an existing folder
        OpenName, // a name to open, taken even when no such file is there
    };
    Kind kind = OpenFile;
    QString caption;
    // The folder it starts in, or a file's path there.
    QString folder;
    // Not used for a folder.
    QString filter;
    // In: the filter shown first; out: the filter the user chose. May be null.
    QString *selectedFilter = nullptr;
    QFileDialog::Options options;
    // A save chooser adds the chosen filter's suffix to a name typed without
    // one, before it asks whether to replace an existing file of that name.
    bool addFilterSuffix = false;
    // A chooser opened beside the window: a sheet of it, or a dialog.
    Qt::WindowFlags flags = Qt::Dialog;
};

// The dialogs that the programs and plug-ins run to a result, each through
// one function, so that a test can answer them without a real dialog. The
// defaults are Qt's dialogs.
struct DialogSeam
{
    // A file or folder chooser run to its end: the names chosen, none when
    // it was cancelled.
    using ChooseFiles = QStringList (*)(QWidget *parent, FileChooserRequest const &request);
    ChooseFiles chooseFiles;
    // A file or folder chooser the window goes on beside (opened, not run
    // to its end, window modal): `chosen` gets the names chosen, none when
    // it was cancelled, after the call has returned. A chooser whose parent
    // goes first goes with it, unanswered. The request's selectedFilter is
    // not used.
    using OpenFileChooser = void (*)(QWidget *parent, FileChooserRequest const &request,
                                     std::function<void(QStringList const &)> chosen);
    OpenFileChooser openFileChooser;
    // A message box run to its end; the standard button pressed,
    // NoButton when it was closed without one or its parent went meanwhile.
    QMessageBox::StandardButton (*messageBox)(QWidget *parent, MessageBoxRequest const &box);
    // A box the window goes on beside (opened, not run to its end, as
    // modal as the request says): `answered` gets the standard button
    // pressed, NoButton when it was closed without one, after the call has
    // returned. A box whose parent goes first goes with it, unanswered.
    void (*openMessageBox)(QWidget *parent, MessageBoxRequest const &box,
                           std::function<void(QMessageBox::StandardButton)> answered);
    // A dialog of the caller's own making (a setup page, a form), built with
    // its parent, modality and title, shown without waiting for it; what it
    // does with its answer is its own (it deletes itself when it closes if
    // the caller asked so). A test answers it as a user would, on the
    // screen it was shown on.
    void (*openDialog)(QDialog *dialog);
    // A dialog of the caller's own making run to its end (modal, in an
    // event loop of its own, so the window goes on answering): its result,
    // QDialog::Accepted or Rejected, and Rejected when the dialog went
    // meanwhile (its parent closed); a dialog that deletes itself once closed
    // gives its result. Never from a destructor: the loop would run the
    // events of a half-gone object.
    int (*runDialog)(QDialog *dialog);
};

// The dialogs in use, one set for the whole process. Tests may replace
// entries for a while and put the previous set back.
UTILS_EXPORT DialogSeam &dialogSeam();
UTILS_EXPORT DialogSeam defaultDialogSeam();

// The seam's own boxes (Qt's, as the request describes them) with the run
// or the show of the box handed to the caller's function in place of Qt's
// (QDialog::exec(), show()): a test that answers dialogs takes boxes as the
// dialogs they are. The defaults are these with Qt's run and show.
UTILS_EXPORT QMessageBox::StandardButton
runMessageBoxWith(QWidget *parent, MessageBoxRequest const &request, int (*run)(QDialog *box));
UTILS_EXPORT void openMessageBoxWith(QWidget *parent, MessageBoxRequest const &request,
                                     std::function<void(QMessageBox::StandardButton)> answered,
                                     void (*open)(QDialog *box));

// The boxes the programs and plug-ins show, by what the user sees. Each
// goes through the seam, as its request describes it (see message() and
// question() below); the parent is the widget the box is asked over.

// Tell: a box that says something and waits until the user closes it
// (its OK). The window's thread waits in the box's loop: never while a
// meter's exchange is held, never from a destructor.
UTILS_EXPORT void tell(QWidget *parent, MessageBoxRequest const &box);
UTILS_EXPORT void tell(QWidget *parent, QMessageBox::Icon icon, QString const &title,
                       QString const &text);
// Ask: a question with its buttons, waiting for the answer: the button
// pressed, NoButton when it was closed without one or its parent went.
UTILS_EXPORT QMessageBox::StandardButton ask(QWidget *parent, MessageBoxRequest const &box);
// Show: a box opened beside the window without waiting for it, where the
// caller must not wait (the window goes on, a meter is being read): the
// call returns at once, `answered` (if any) gets the button pressed once
// the box has closed, NoButton when it was closed without one. A box whose
// parent goes first goes with it, unanswered.
UTILS_EXPORT void showBox(QWidget *parent, MessageBoxRequest const &box,
                          std::function<void(QMessageBox::StandardButton)> answered = {});

// What the boxes say: a message with OK (its default as named), and a question with its buttons
// (and the default and Escape buttons it names; NoButton leaves them to
// Qt). Both in plain text, application modal, as Qt's boxes; the
// request's with… functions set the rest.
UTILS_EXPORT MessageBoxRequest message(QMessageBox::Icon icon, QString const &title,
                                       QString const &text,
                                       QMessageBox::StandardButton defaultButton
                                       = QMessageBox::NoButton);
UTILS_EXPORT MessageBoxRequest question(QMessageBox::Icon icon, QString const &title,
                                        QString const &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton
                                        = QMessageBox::NoButton,
                                        QMessageBox::StandardButton escapeButton
                                        = QMessageBox::NoButton);
// A question with OK and Cancel, OK the default and Cancel on Escape.
UTILS_EXPORT MessageBoxRequest okCancelQuestion(QMessageBox::Icon icon, QString const &title,
                                                QString const &text);
// A question with Yes and No, No the default and the Escape button, window
// modal (asked over the window, it keeps the rest of the program going).
UTILS_EXPORT MessageBoxRequest yesNoQuestion(QMessageBox::Icon icon, QString const &title,
                                             QString const &text);
// The sidebar panels' and lists' question before a removal: the critical
// icon, OK and Cancel (OK the default, Cancel on Escape), a window-modal
// sheet of its parent.
UTILS_EXPORT MessageBoxRequest removalQuestion(QString const &title, QString const &text);

// Short forms of dialogSeam().chooseFiles with the arguments of Qt's
// QFileDialog::get… functions; an empty name (or list) when cancelled.
UTILS_EXPORT QString openFileName(QWidget *parent, QString const &caption,
                                  QString const &folder = QString(),
                                  QString const &filter = QString(),
                                  QString *selectedFilter = nullptr,
                                  QFileDialog::Options options = QFileDialog::Options());
UTILS_EXPORT QStringList openFileNames(QWidget *parent, QString const &caption,
                                       QString const &folder = QString(),
                                       QString const &filter = QString(),
                                       QString *selectedFilter = nullptr,
                                       QFileDialog::Options options = QFileDialog::Options());
UTILS_EXPORT QString saveFileName(QWidget *parent, QString const &caption,
                                  QString const &folder = QString(),
                                  QString const &filter = QString(),
                                  QString *selectedFilter = nullptr,
                                  QFileDialog::Options options = QFileDialog::Options());
// A save chooser whose name gets the chosen filter's suffix when the user
// typed none.
UTILS_EXPORT QString saveFileNameWithSuffix(QWidget *parent, QString const &caption,
                                            QString const &folder, QString const &filter);
UTILS_EXPORT QString existingFolder(QWidget *parent, QString const &caption,
                                    QString const &folder = QString(),
                                    QFileDialog::Options options = QFileDialog::ShowDirsOnly);

// A colour chooser (Qt's colour dialog, as QColorDialog::getColor makes it)
// starting at `initial`, run to its end through dialogSeam().runDialog, where
// a test answers it as the dialog it is: the colour chosen, an invalid
// colour when it was cancelled or went meanwhile (its parent closed).
UTILS_EXPORT QColor chooseColor(QWidget *parent, QColor const &initial);

} // namespace Utils
