#pragma once

// A program's window among the top-level widgets, for a test that runs the
// program's start: through it the test reaches the services object the
// program handed its window.

#include <QApplication>
#include <QWidget>

namespace TestSupport {

// The last of the top-level widgets that is a `Window`; null when there is
// none.
template<typename Window> Window *programWindow()
{
    Window *found = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<Window *>(top))
            found = window;
    return found;
}

} // namespace TestSupport
