/*
 * Passes the parent to QPlainTextEdit and adds no behaviour.
 */
#include "outputwindow.h"

namespace Application {

OutputWindow::OutputWindow(QWidget *parent)
    : QPlainTextEdit(parent)
{ }

OutputWindow::~OutputWindow() = default;

} // namespace Application
