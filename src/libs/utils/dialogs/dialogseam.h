#pragma once

#include <utils/utils_global.h>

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

// Short forms of dialogSeam().messageBox for the usual boxes: a message
// with OK, and a box with the given buttons (and default and Escape
// buttons).
UTILS_EXPORT void showMessageBox(QWidget *parent, QMessageBox::Icon icon, QString const &title,
                                 QString const &text, Qt::TextFormat format = Qt::PlainText);
UTILS_EXPORT QMessageBox::StandardButton
askMessageBox(QWidget *parent, QMessageBox::Icon icon, QString const &title, QString const &text,
              QMessageBox::StandardButtons buttons,
              QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
              QMessageBox::StandardButton escapeButton = QMessageBox::NoButton);
// The request of a question with OK and Cancel, OK the default and Cancel
// the Escape button, in plain text; the caller sets where and how it shows.
UTILS_EXPORT MessageBoxRequest okCancelQuestion(QMessageBox::Icon icon, QString const &title,
                                                QString const &text);
// The sidebar panels' questions: a window-modal sheet with the critical
// icon, OK and Cancel (Cancel on Escape), a child of the panel, opened
// without blocking; `answered` gets the button pressed (QMessageBox::Ok to go
// on).
UTILS_EXPORT void openQuestion(QWidget *parent, QString const &title, QString const &text,
                               std::function<void(int)> answered);
// A question with Yes and No, No being the default and the Escape button,
// window modal over the parent's window; Yes, or No however else it was
// closed.
UTILS_EXPORT QMessageBox::StandardButton askYesNo(QWidget *parent, QMessageBox::Icon icon,
                                                  QString const &title, QString const &text,
                                                  Qt::TextFormat format = Qt::PlainText);
// A message with an OK button, window modal over the parent's window; its
// text is plain text.
UTILS_EXPORT void showWindowMessage(QWidget *parent, QMessageBox::Icon icon, QString const &title,
                                    QString const &text);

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

} // namespace Utils
