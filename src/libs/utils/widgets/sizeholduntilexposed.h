#pragma once

#include <utils/utils_global.h>

#include <QObject>
#include <QPointer>

class QLayout;
class QWidget;
class QWindow;

namespace Utils {

// A window that its layout sizes (QLayout::SetFixedSize) keeps the size it
// was shown at until the window system shows it on the screen (the window
// is exposed), and takes its content's size from then on. A window manager
// maps a new window in steps: it takes it into a frame of its own made at
// the screen's corner, then moves the frame to its place and shows it. A
// window that resized in between (its content changed as it opened: a
// meter's answer came) sent its new size with the place Qt last heard, that
// corner, and the manager moved it there: the dialog opened at the top left
// of the screen, its title bar above it. Once exposed, the window's place
// is the one the manager gave it.
class UTILS_EXPORT SizeHoldUntilExposed : public QObject
{
    Q_OBJECT

public:
    // Holds the window's size from now until it is exposed; for the
    // window's showEvent(). Does nothing for a window already exposed, or
    // one that no fixed-size layout sizes.
    static void hold(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SizeHoldUntilExposed(QWidget *window, QWindow *handle);
    void release();

    QPointer<QWidget> m_window;
    QPointer<QLayout> m_layout;
};

} // namespace Utils
