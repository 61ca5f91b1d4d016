#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace Amendis {

// The dialogs the plug-in runs to a result, each through one function, so
// that a test can answer them. The defaults are Qt's dialogs, shown as
// sheets of the parent's window.
struct CorrectionDialogs
{
    // A question with Yes and No, No being the default and the Escape
    // button; the answer.
    QMessageBox::StandardButton (*question)(QWidget *parent, QMessageBox::Icon icon,
                                            QString const &title, QString const &text);
    // A message with an OK button; its text is plain text.
    void (*showMessage)(QWidget *parent, QMessageBox::Icon icon, QString const &title,
                        QString const &text);
    // The save-file dialog; an empty name when cancelled.
    QString (*getSaveFileName)(QWidget *parent, QString const &caption, QString const &path,
                               QString const &filter);
};

CorrectionDialogs &correctionDialogs();
CorrectionDialogs defaultCorrectionDialogs();

} // namespace Amendis
