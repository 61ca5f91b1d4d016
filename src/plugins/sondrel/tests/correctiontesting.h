#pragma once

// Answering the dialogs of the correction screens: a chain of modal
// dialogs (a file dialog, a message box, a selector) is answered one by
// one, each answer waiting until its own kind of dialog is the active
// modal widget, so that a loaded machine cannot hand an answer to the
// dialog before.

#include <sondrel/correction/correctionfiledialogs.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace CorrectionTesting {

// The correction screens' file dialogs answered from a queue, in order: no
// real dialog is shown, so no answer can reach a dialog before it is ready.
// An empty name, or none queued, is a cancelled dialog. Each dialog asked
// for is recorded with its caption and starting folder.
struct FileDialogRecord
{
    QString caption;
    QString folder;
};

inline QStringList &queuedFileAnswers()
{
    static QStringList answers;
    return answers;
}

inline QList<FileDialogRecord> &askedFileDialogs()
{
    static QList<FileDialogRecord> asked;
    return asked;
}

inline QString answerFileDialog(QWidget *, QString const &caption, QString const &dir,
                                QString const &)
{
    askedFileDialogs().append({ caption, dir });
    return queuedFileAnswers().isEmpty() ? QString() : queuedFileAnswers().takeFirst();
}

// Installs the answering dialogs, emptying the queue and the record.
inline void answerFileDialogsFromQueue()
{
    queuedFileAnswers().clear();
    askedFileDialogs().clear();
    Sondrel::correctionFileDialogs() = { &answerFileDialog, &answerFileDialog };
}

// Chooses `path` in the next file dialog; an empty path cancels it.
inline void chooseFile(QString const &path)
{
    queuedFileAnswers().append(path);
}

} // namespace CorrectionTesting
