#pragma once

// Helpers of the sidebar suite: screenshots of panels in the build tree and
// the answer to a panel's non-blocking question.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace SidebarTesting {

// Renders the widget into TEST_BINARY_DIR/screenshots/<name>.png; true when
// written.
bool saveScreenshot(QWidget *widget, QString const &name);

// The visible question box that is a child of the widget, or null.
QMessageBox *openQuestion(QWidget *owner);
// Presses the button of the question's box; false without a box.
bool answerQuestion(QWidget *owner, QMessageBox::StandardButton button);

} // namespace SidebarTesting

namespace SidebarTesting {
// Registers the meter plug-in's factories (KV-900 and the KV meters), as
// the plug-in's launch does.
void loadMeterFactories();
} // namespace SidebarTesting
