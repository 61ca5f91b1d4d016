/*
 * Provides the views' file name prompt, question box and message box as entries of one shared
 * table of functions, which callers reach through viewDialogs().
 */
#include "viewdialogs.h"

#include <utils/filedialoghelpers.h>

#include <QFileDialog>
#include <QGuiApplication>

namespace PEXARO_VIEWS_NAMESPACE {

namespace {

QString saveFileName(QWidget *parent, QString const &caption, QString const &dir,
                     QString const &filter)
{
    return Utils::FileDialogHelpers::getSaveFileNameWithSuffix(parent, caption, dir, filter);
}

QMessageBox::StandardButton okCancel(QWidget *parent, QString const &title, QString const &text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                    parent, Qt::Sheet);
    // Enter answers Ok; Escape or closing the box answers Cancel.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void message(QWidget *parent, QMessageBox::Icon icon, QString const &title, QString const &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

ViewDialogs defaultViewDialogs()
{
    return { &saveFileName, &okCancel, &message,
             nullptr,       nullptr,   &QGuiApplication::queryKeyboardModifiers };
}

ViewDialogs &viewDialogs()
{
    // Filled from the defaults on the first call and handed out by reference, so a replaced entry
    // stays in force for later callers.
    static ViewDialogs dialogs = defaultViewDialogs();
    return dialogs;
}

} // namespace PEXARO_VIEWS_NAMESPACE
