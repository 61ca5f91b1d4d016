/*
 * Runs modal Qt dialogs behind a table of function pointers. The file-local functions fill the
 * default table, and each of them returns only once its dialog is closed. Callers go through
 * dialogSeam(), which hands out a reference to one shared table, so an entry assigned there serves
 * every later call made through it.
 */
#include "dialogseam.h"

#include <QFileDialog>
#include <QWidget>

namespace Utils {

namespace {

QMessageBox::StandardButton askQuestion(QWidget *parent, QMessageBox::Icon icon,
                                        QString const &title, QString const &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Yes | QMessageBox::No,
                    parent ? parent->window() : nullptr);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.setWindowModality(Qt::WindowModal);
    return box.exec() == QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::No;
}

void showMessageBox(QWidget *parent, QMessageBox::Icon icon, QString const &title,
                    QString const &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent ? parent->window() : nullptr);
    // Messages carry meter statuses, typed values and file names: shown as
    // they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::WindowModal);
    box.exec();
}

QString saveFileName(QWidget *parent, QString const &caption, QString const &path,
                     QString const &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, path, filter);
}

} // namespace

DialogSeam defaultDialogSeam()
{
    return DialogSeam { askQuestion, showMessageBox, saveFileName };
}

DialogSeam &dialogSeam()
{
    // Built on the first call, as a copy: replacing entries here leaves what defaultDialogSeam()
    // returns unchanged.
    static DialogSeam dialogs = defaultDialogSeam();
    return dialogs;
}

} // namespace Utils
