#include "dialogseam.h"

#include "filedialoghelpers.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QCompleter>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include <utility>

namespace Utils {

namespace {

// What each box says and what each chooser gave, as info messages that are
// off unless asked for (QT_LOGGING_RULES="programs.dialogs.info=true"): a
// run of a program watched from outside (a journey on a test machine)
// tells what it showed the user when it went wrong.
Q_LOGGING_CATEGORY(dialogsLog, "programs.dialogs", QtWarningMsg)

QString saveWithSuffix(QWidget *parent, FileChooserRequest const &request)
{
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setOptions(request.options);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (request.selectedFilter && !request.selectedFilter->isEmpty())
        dialog.selectNameFilter(*request.selectedFilter);
    dialog.setDefaultSuffix(FileDialogHelpers::defaultSuffix(dialog.selectedNameFilter()));
    // The suffix follows the kind the user picks.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](QString const &chosen) {
                         dialog.setDefaultSuffix(FileDialogHelpers::defaultSuffix(chosen));
                     });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    if (request.selectedFilter)
        *request.selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().first();
}

// A name to open that need not be there: Qt's get… functions take only
// existing files.
QString openAnyName(QWidget *parent, FileChooserRequest const &request)
{
    QFileDialog dialog(parent, request.caption, request.folder, request.filter);
    dialog.setOptions(request.options);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void logChosen(QStringList const &names)
{
    qCInfo(dialogsLog).noquote() << "chosen:"
                                 << (names.isEmpty() ? QStringLiteral("nothing")
                                                     : names.join(QLatin1Char(';')));
}

QStringList chooseFiles(QWidget *parent, FileChooserRequest const &request)
{
    QString name;
    switch (request.kind) {
    case FileChooserRequest::OpenFile:
        name = QFileDialog::getOpenFileName(parent, request.caption, request.folder, request.filter,
                                            request.selectedFilter, request.options);
        break;
    case FileChooserRequest::OpenFiles: {
        QStringList const names
            = QFileDialog::getOpenFileNames(parent, request.caption, request.folder, request.filter,
                                            request.selectedFilter, request.options);
        logChosen(names);
        return names;
    }
    case FileChooserRequest::SaveFile:
        name = request.addFilterSuffix
            ? saveWithSuffix(parent, request)
            : QFileDialog::getSaveFileName(parent, request.caption, request.folder, request.filter,
                                           request.selectedFilter, request.options);
        break;
    case FileChooserRequest::ExistingFolder:
        name = QFileDialog::getExistingDirectory(parent, request.caption, request.folder,
                                                 request.options);
        break;
    case FileChooserRequest::OpenName:
        name = openAnyName(parent, request);
        break;
    }
    QStringList const names = name.isEmpty() ? QStringList() : QStringList { name };
    logChosen(names);
    return names;
}

QFileDialog::FileMode fileModeOf(FileChooserRequest::Kind kind)
{
    switch (kind) {
    case FileChooserRequest::OpenFile:
        return QFileDialog::ExistingFile;
    case FileChooserRequest::OpenFiles:
        return QFileDialog::ExistingFiles;
    case FileChooserRequest::ExistingFolder:
        return QFileDialog::Directory;
    case FileChooserRequest::SaveFile:
    case FileChooserRequest::OpenName:
        break;
    }
    return QFileDialog::AnyFile;
}

// A name typed fast and taken with Return can leave the name field's
// completion list open once the chooser has closed. It stays the
// application's popup until the chooser is deleted, and a popup takes the
// next click anywhere only to close itself: the user's click on the window
// would be lost.
void closeCompletions(QDialog *dialog)
{
    for (QCompleter *completer : dialog->findChildren<QCompleter *>()) {
        QAbstractItemView *list = completer->popup();
        if (list && list->isVisible())
            list->hide();
    }
}

void openFileChooser(QWidget *parent, FileChooserRequest const &request,
                     std::function<void(QStringList const &)> chosen)
{
    auto *dialog = new QFileDialog(parent, request.caption, request.folder, request.filter);
    dialog->setWindowFlags(request.flags);
    dialog->setOptions(request.options);
    dialog->setFileMode(fileModeOf(request.kind));
    dialog->setAcceptMode(request.kind == FileChooserRequest::SaveFile ? QFileDialog::AcceptSave
                                                                       : QFileDialog::AcceptOpen);
    // Answered once the chooser has closed, so that what the answer shows
    // is not under it; it goes after its answer has run, as an opened
    // message box does.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, chosen](int result) {
        QPointer<QFileDialog> const held(dialog);
        closeCompletions(dialog);
        QStringList const names
            = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
        logChosen(names);
        if (chosen)
            chosen(names);
        if (held)
            held->deleteLater();
    });
    // Window modal, as open() makes every dialog.
    dialog->open();
}

QString firstChosen(QWidget *parent, FileChooserRequest const &request)
{
    QStringList const chosen = dialogSeam().chooseFiles(parent, request);
    return chosen.isEmpty() ? QString() : chosen.first();
}

// The box as the request describes it.
QMessageBox *makeBox(QWidget *parent, MessageBoxRequest const &request)
{
    qCInfo(dialogsLog).noquote() << "box:" << request.title << "|" << request.text
                                 << request.informativeText;
    auto *box = new QMessageBox(request.icon, request.title, request.text, request.buttons, parent,
                                request.flags);
    box->setObjectName(request.objectName);
    if (!request.iconImage.isNull()) {
        int const size = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
        box->setIconPixmap(request.iconImage.pixmap(size, size));
    }
    box->setWindowModality(request.modality);
    box->setTextFormat(request.textFormat);
    if (!request.informativeText.isEmpty()) {
        box->setInformativeText(request.informativeText);
        // Qt leaves the informative text to guess its format: it gets the
        // text's, or a path in it could be read as markup.
        if (auto *informative
            = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            informative->setTextFormat(request.textFormat);
    }
    if (!request.detailedText.isEmpty())
        box->setDetailedText(request.detailedText);
    if (request.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(request.defaultButton);
    if (request.escapeButton != QMessageBox::NoButton)
        box->setEscapeButton(request.escapeButton);
    return box;
}

int runDialog(QDialog *dialog)
{
    // The one place a dialog of the programs runs its own event loop. Qt's
    // run gives Rejected for a dialog deleted meanwhile, and the result of
    // one that deletes itself once closed.
    return dialog->exec();
}

void openDialog(QDialog *dialog)
{
    dialog->show();
}

QMessageBox::StandardButton runMessageBox(QWidget *parent, MessageBoxRequest const &request)
{
    return runMessageBoxWith(parent, request, &runDialog);
}

void openMessageBox(QWidget *parent, MessageBoxRequest const &request,
                    std::function<void(QMessageBox::StandardButton)> answered)
{
    openMessageBoxWith(parent, request, std::move(answered), &openDialog);
}

} // namespace

QMessageBox::StandardButton runMessageBoxWith(QWidget *parent, MessageBoxRequest const &request,
                                              int (*run)(QDialog *box))
{
    // The parent may go while the box is open (a meter lost, a window
    // closed); the box goes with it then and the answer is NoButton.
    QPointer<QMessageBox> box = makeBox(parent, request);
    run(box);
    if (!box)
        return QMessageBox::NoButton;
    QMessageBox::StandardButton const answer = box->standardButton(box->clickedButton());
    delete box.data();
    return answer;
}

void openMessageBoxWith(QWidget *parent, MessageBoxRequest const &request,
                        std::function<void(QMessageBox::StandardButton)> answered,
                        void (*open)(QDialog *box))
{
    QMessageBox *box = makeBox(parent, request);
    // The box goes only after its answer has run: an answer that waits in an
    // event loop of its own (a transfer behind a progress box) would
    // otherwise see the box deleted under the click that is still on it.
    QObject::connect(box, &QMessageBox::finished, box, [box, answered](int) {
        QPointer<QMessageBox> const held(box);
        if (answered)
            answered(box->standardButton(box->clickedButton()));
        if (held)
            held->deleteLater();
    });
    // As modal as the request says (open() would make it window modal
    // whatever was asked).
    box->setResult(0);
    open(box);
}

DialogSeam defaultDialogSeam()
{
    DialogSeam dialogs;
    dialogs.chooseFiles = chooseFiles;
    dialogs.openFileChooser = openFileChooser;
    dialogs.messageBox = runMessageBox;
    dialogs.openMessageBox = openMessageBox;
    dialogs.openDialog = openDialog;
    dialogs.runDialog = runDialog;
    return dialogs;
}

DialogSeam &dialogSeam()
{
    static DialogSeam dialogs = defaultDialogSeam();
    return dialogs;
}

void tell(QWidget *parent, MessageBoxRequest const &box)
{
    dialogSeam().messageBox(parent, box);
}

void tell(QWidget *parent, QMessageBox::Icon icon, QString const &title, QString const &text)
{
    tell(parent, message(icon, title, text));
}

QMessageBox::StandardButton ask(QWidget *parent, MessageBoxRequest const &box)
{
    return dialogSeam().messageBox(parent, box);
}

void showBox(QWidget *parent, MessageBoxRequest const &box,
             std::function<void(QMessageBox::StandardButton)> answered)
{
    dialogSeam().openMessageBox(parent, box, std::move(answered));
}

MessageBoxRequest message(QMessageBox::Icon icon, QString const &title, QString const &text,
                          QMessageBox::StandardButton defaultButton)
{
    // Messages carry meter statuses, typed values and file names: shown as
    // they are, never as markup (the request's plain text).
    MessageBoxRequest request;
    request.icon = icon;
    request.title = title;
    request.text = text;
    request.defaultButton = defaultButton;
    return request;
}

MessageBoxRequest question(QMessageBox::Icon icon, QString const &title, QString const &text,
                           QMessageBox::StandardButtons buttons,
                           QMessageBox::StandardButton defaultButton,
                           QMessageBox::StandardButton escapeButton)
{
    MessageBoxRequest request = message(icon, title, text, defaultButton);
    request.buttons = buttons;
    request.escapeButton = escapeButton;
    return request;
}

MessageBoxRequest okCancelQuestion(QMessageBox::Icon icon, QString const &title,
                                   QString const &text)
{
    return question(icon, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok,
                    QMessageBox::Cancel);
}

MessageBoxRequest yesNoQuestion(QMessageBox::Icon icon, QString const &title, QString const &text)
{
    return question(icon, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                    QMessageBox::No)
        .withModality(Qt::WindowModal);
}

MessageBoxRequest removalQuestion(QString const &title, QString const &text)
{
    // Names in the questions come from meters and files: shown as they are.
    return okCancelQuestion(QMessageBox::Critical, title, text)
        .withFlags(Qt::Sheet)
        .withModality(Qt::WindowModal);
}

} // namespace Utils

namespace Utils {

namespace {

FileChooserRequest fileRequest(FileChooserRequest::Kind kind, QString const &caption,
                               QString const &folder, QString const &filter,
                               QString *selectedFilter, QFileDialog::Options options)
{
    FileChooserRequest request;
    request.kind = kind;
    request.caption = caption;
    request.folder = folder;
    request.filter = filter;
    request.selectedFilter = selectedFilter;
    request.options = options;
    return request;
}

} // namespace

QString openFileName(QWidget *parent, QString const &caption, QString const &folder,
                     QString const &filter, QString *selectedFilter, QFileDialog::Options options)
{
    return firstChosen(parent,
                       fileRequest(FileChooserRequest::OpenFile, caption, folder, filter,
                                   selectedFilter, options));
}

QStringList openFileNames(QWidget *parent, QString const &caption, QString const &folder,
                          QString const &filter, QString *selectedFilter,
                          QFileDialog::Options options)
{
    return dialogSeam().chooseFiles(parent,
                                    fileRequest(FileChooserRequest::OpenFiles, caption, folder,
                                                filter, selectedFilter, options));
}

QString saveFileName(QWidget *parent, QString const &caption, QString const &folder,
                     QString const &filter, QString *selectedFilter, QFileDialog::Options options)
{
    return firstChosen(parent,
                       fileRequest(FileChooserRequest::SaveFile, caption, folder, filter,
                                   selectedFilter, options));
}

QString saveFileNameWithSuffix(QWidget *parent, QString const &caption, QString const &folder,
                               QString const &filter)
{
    FileChooserRequest request = fileRequest(FileChooserRequest::SaveFile, caption, folder, filter,
                                             nullptr, QFileDialog::Options());
    request.addFilterSuffix = true;
    return firstChosen(parent, request);
}

QString existingFolder(QWidget *parent, QString const &caption, QString const &folder,
                       QFileDialog::Options options)
{
    return firstChosen(parent,
                       fileRequest(FileChooserRequest::ExistingFolder, caption, folder, QString(),
                                   nullptr, options));
}

QColor chooseColor(QWidget *parent, QColor const &initial)
{
    // The parent may go while the chooser runs; the chooser goes with it.
    QPointer<QColorDialog> chooser = new QColorDialog(parent);
    chooser->setCurrentColor(initial);
    int const result = dialogSeam().runDialog(chooser);
    if (!chooser)
        return QColor();
    QColor const chosen = result == QDialog::Accepted ? chooser->selectedColor() : QColor();
    delete chooser.data();
    return chosen;
}

} // namespace Utils
