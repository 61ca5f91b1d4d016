#pragma once

// Helpers of the sidebar suite: screenshots of panels in the build tree and
// the answer to a panel's non-blocking question, held open by the test's
// box answers (TestSupport::MessageBoxAnswers::HoldOpened).

#include <testsupport/messageboxanswers.h>

#include <QMessageBox>
#include <QString>

class QLabel;
class QWidget;

namespace SidebarTesting {

// Renders the widget into TEST_BINARY_DIR/screenshots/<name>.png; true when
// written.
bool saveScreenshot(QWidget *widget, QString const &name);

// Whether the refusal on a meter form's description line shows whole in
// the window: on the line itself where it fits there, else the line is
// hidden and the red reason floating by the field says it, whole inside
// the window. Never cut at the form's edge.
bool refusalShownWhole(QWidget *window, QLabel *description);

// The question held open over the widget (or a widget within it), or null.
TestSupport::MessageBoxAnswers::Asked const *openQuestion(QWidget *owner);
// Presses the button of the question; false without a question or button.
bool answerQuestion(QWidget *owner, QMessageBox::StandardButton button);

} // namespace SidebarTesting

namespace SidebarTesting {
// Registers the meter plug-in's factories (KV-900 and the KV meters), as
// the plug-in's launch does.
void loadMeterFactories();
} // namespace SidebarTesting
