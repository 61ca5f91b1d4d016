#pragma once

#include <utils/utils_global.h>

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class QWindow;

namespace Utils {

// Runs a call once a shown window is on the screen: once the window system
// has exposed it, which a window manager does once it has placed the window
// in its frame. A box told over a window at its start waits for that: asked
// at the first show, it was centred where the window stood before the
// manager placed it, off the window and over its title bar.
class UTILS_EXPORT WhenExposed : public QObject
{
    Q_OBJECT

public:
    // From the event loop, at once when the window is exposed already;
    // never when the window goes first.
    static void call(QWidget *window, std::function<void()> call);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WhenExposed(QWidget *window, QWindow *handle, std::function<void()> call);

    QPointer<QWidget> m_window;
    std::function<void()> m_call;
};

} // namespace Utils
