#pragma once

#include "utils_global.h"

#include <QMessageBox>
#include <QString>

class QWidget;

namespace Utils {

// The dialogs that the programs and plug-ins run to a result, each through
// one function, so that a test can answer them without a real dialog. The
// defaults are Qt's dialogs, shown as sheets of the parent's window.
struct DialogSeam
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

// The dialogs in use, one set for the whole process. Tests may replace
// entries for a while and put the previous set back.
UTILS_EXPORT DialogSeam &dialogSeam();
UTILS_EXPORT DialogSeam defaultDialogSeam();

} // namespace Utils
