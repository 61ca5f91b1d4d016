#pragma once

#include <utils/dialogs/dialogseam.h>

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace Startup {

// The boxes a program's main window tells at its start (a session
// restored, a damaged state file, another window on the same data): told
// over the window once it is on the screen where a window manager placed
// it, one after the other in the order asked. Asked while the window was
// still being made, a box opened before the window and, under a window
// manager, away from it; told right after the first show, it was centred
// where the window stood before the manager placed it, over its title bar.
class StartBoxes : public QObject
{
    Q_OBJECT

public:
    // Tells `box` over `window` (through the dialog seam, as Utils::tell):
    // once the window has been shown and exposed, from the event loop; at
    // once from the event loop when it is exposed already. A window that
    // goes first takes its boxes with it, untold.
    static void tell(QWidget *window, Utils::MessageBoxRequest const &box);
    // Tells at once the boxes that wait for the window: for a window made
    // and judged without being shown (a test's), which would never tell
    // them.
    static void tellNow(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit StartBoxes(QWidget *window);
    void tellWhenExposed();
    void tellAll();

    QPointer<QWidget> m_window;
    QList<Utils::MessageBoxRequest> m_boxes;
    bool m_asked = false;
};

} // namespace Startup
