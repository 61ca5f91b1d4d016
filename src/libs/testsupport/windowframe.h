#pragma once

// What the X server itself says of a top-level window of the test: where
// its client area and the frame a window manager put around it lie on the
// screen, the frame's extents the manager published (_NET_FRAME_EXTENTS),
// whether the window is mapped and whether the manager maximised it. Read from the server, not from
// Qt's copy, which learns a frame only with the next move or resize of the window. Only on the xcb
// platform; a test using it links xcb.

#include <QApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <testsupport/screenfit.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace TestSupport {

namespace Internal {

// The reply to a request; an error (a window gone meanwhile) comes back here
// as no reply, instead of reaching Qt's event queue, which prints it.
template<typename Reply, typename Cookie>
Reply *xcbReply(Reply *(*read)(xcb_connection_t *, Cookie, xcb_generic_error_t **),
                xcb_connection_t *connection, Cookie cookie)
{
    xcb_generic_error_t *error = nullptr;
    Reply *const reply = read(connection, cookie, &error);
    std::free(error);
    return reply;
}

inline xcb_connection_t *xcbConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return static_cast<xcb_connection_t *>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("connection"));
}

inline xcb_window_t xcbRoot(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

inline xcb_atom_t xcbAtom(xcb_connection_t *connection, char const *name)
{
    xcb_intern_atom_reply_t *reply
        = xcbReply(xcb_intern_atom_reply, connection,
                   xcb_intern_atom(connection, 1, uint16_t(std::strlen(name)), name));
    xcb_atom_t const atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The 32-bit values of a window's property; empty when it has none.
inline QVector<quint32> xcbValues(xcb_connection_t *connection, xcb_window_t window,
                                  char const *name)
{
    QVector<quint32> values;
    xcb_atom_t const atom = xcbAtom(connection, name);
    if (atom == XCB_ATOM_NONE)
        return values;
    xcb_get_property_reply_t *reply
        = Internal::xcbReply(xcb_get_property_reply, connection,
                             xcb_get_property(connection, 0, window, atom, XCB_ATOM_ANY, 0, 16));
    if (reply && reply->format == 32) {
        auto const *data = static_cast<quint32 const *>(xcb_get_property_value(reply));
        int const count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count; ++i)
            values << data[i];
    }
    std::free(reply);
    return values;
}

inline QRect xcbGeometry(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t *reply = Internal::xcbReply(xcb_get_geometry_reply, connection,
                                                         xcb_get_geometry(connection, window));
    QRect rect;
    if (reply)
        rect = QRect(reply->x, reply->y, reply->width + 2 * reply->border_width,
                     reply->height + 2 * reply->border_width);
    std::free(reply);
    return rect;
}

} // namespace Internal

// Whether a window manager runs on the display: one names its check window
// on the root window.
inline bool windowManagerRuns()
{
    xcb_connection_t *connection = Internal::xcbConnection();
    return connection
        && !Internal::xcbValues(connection, Internal::xcbRoot(connection),
                                "_NET_SUPPORTING_WM_CHECK")
                .isEmpty();
}

// A test of what a window manager does (maximising a window): it fails
// where it cannot run at all (no 1366 x 768 screen, or a window manager
// asked for that does not run) and is skipped where none was asked for.
#define TESTSUPPORT_NEED_WINDOW_MANAGER()                                                          \
    do {                                                                                           \
        if (!TestSupport::onSmallScreen())                                                         \
            QFAIL("The test cannot run: it needs a 1366 x 768 screen (an X server of that "        \
                  "size).");                                                                       \
        if (!TestSupport::windowManagerRuns()) {                                                   \
            if (qEnvironmentVariableIsSet("VISTREL_XVFB_WINDOW_MANAGER"))                          \
                QFAIL("The window manager the walk was started with does not run.");               \
            QSKIP("Only a window manager maximises a window: the walk under openbox runs this.");  \
        }                                                                                          \
    } while (false)

struct WindowFrame
{
    // The X window exists and was read.
    bool known = false;
    bool viewable = false;
    // Client area and outermost window holding it, on the screen; the same
    // rectangle when no manager took the window into a frame of its own.
    QRect client;
    QRect frame;
    bool reparented = false;
    // Left, right, top, bottom, as the manager published them.
    QVector<quint32> extents;
    // Maximised both ways, as the window's _NET_WM_STATE says.
    bool maximised = false;

    // Taken in by a window manager: in a frame of its own, with the
    // frame's extents published and the window shown. A frame without a
    // title bar (extents of 0 on top) is a frame too; where it lies is for
    // the test to judge.
    bool managed() const { return known && viewable && reparented && extents.size() == 4; }

    QString text() const
    {
        if (!known)
            return QStringLiteral("no X window");
        QString extentsText = QStringLiteral("none");
        if (extents.size() == 4)
            extentsText = QStringLiteral("left %1 right %2 top %3 bottom %4")
                              .arg(extents[0])
                              .arg(extents[1])
                              .arg(extents[2])
                              .arg(extents[3]);
        return QStringLiteral("X client %1, %2 %3, _NET_FRAME_EXTENTS %4, %5%6")
            .arg(rectText(client),
                 reparented ? QStringLiteral("frame") : QStringLiteral("no frame:"),
                 rectText(frame), extentsText,
                 viewable ? QStringLiteral("viewable") : QStringLiteral("not viewable"),
                 maximised ? QStringLiteral(", maximised") : QString());
    }
};

// The window's frame as the X server has it now.
inline WindowFrame windowFrame(QWidget *widget)
{
    WindowFrame frame;
    xcb_connection_t *connection = Internal::xcbConnection();
    if (!connection || !widget->windowHandle() || !widget->windowHandle()->handle())
        return frame;
    auto const window = xcb_window_t(widget->windowHandle()->winId());
    xcb_window_t const root = Internal::xcbRoot(connection);
    xcb_get_window_attributes_reply_t *attributes = Internal::xcbReply(
        xcb_get_window_attributes_reply, connection, xcb_get_window_attributes(connection, window));
    if (!attributes)
        return frame;
    frame.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    QRect const size = Internal::xcbGeometry(connection, window);
    xcb_translate_coordinates_reply_t *place
        = Internal::xcbReply(xcb_translate_coordinates_reply, connection,
                             xcb_translate_coordinates(connection, window, root, 0, 0));
    if (!place)
        return frame;
    frame.client = QRect(place->dst_x, place->dst_y, size.width(), size.height());
    std::free(place);
    // The outermost window below the root that holds the client.
    xcb_window_t outer = window;
    for (;;) {
        xcb_query_tree_reply_t *tree = Internal::xcbReply(xcb_query_tree_reply, connection,
                                                          xcb_query_tree(connection, outer));
        xcb_window_t const parent = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
        std::free(tree);
        if (parent == XCB_WINDOW_NONE || parent == root)
            break;
        outer = parent;
    }
    frame.reparented = outer != window;
    frame.frame = frame.reparented ? Internal::xcbGeometry(connection, outer) : frame.client;
    frame.extents = Internal::xcbValues(connection, window, "_NET_FRAME_EXTENTS");
    QVector<quint32> const states = Internal::xcbValues(connection, window, "_NET_WM_STATE");
    frame.maximised = states.contains(Internal::xcbAtom(connection, "_NET_WM_STATE_MAXIMIZED_VERT"))
        && states.contains(Internal::xcbAtom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ"));
    frame.known = true;
    return frame;
}

namespace Internal {

// Shown and exposed, taken into its frame by the window manager when one
// runs, and where the X server has it is where Qt has it; `frame` holds
// what was read.
inline bool framedWhereQtHasIt(QWidget *window, bool manager, WindowFrame *frame)
{
    if (!window->isVisible() || !window->windowHandle() || !window->windowHandle()->isExposed())
        return false;
    *frame = windowFrame(window);
    return frame->known && frame->viewable && (!manager || frame->managed())
        && frame->client == window->geometry();
}

// A visible window a manager puts in a frame of its own: not a tool tip,
// pop-up menu, splash screen or the desktop.
inline bool framedByManager(QWidget const *window)
{
    Qt::WindowType const type = window->windowType();
    return window->isVisible() && type != Qt::ToolTip && type != Qt::Popup
        && type != Qt::SplashScreen && type != Qt::Desktop;
}

} // namespace Internal

// Waits until the window shows as a user sees it and its frame is as
// `wanted` (a predicate on a WindowFrame) says: exposed, taken into its
// frame by the window manager when one runs, and where the X server has it
// is where Qt has it. `frame` holds the last frame read, for the failure's
// message. False when that did not come within the time.
template<typename Wanted>
bool waitForFrame(QWidget *window, Wanted const &wanted, WindowFrame *frame, int timeout = 30000)
{
    bool const manager = windowManagerRuns();
    return QTest::qWaitFor(
        [&] { return Internal::framedWhereQtHasIt(window, manager, frame) && wanted(*frame); },
        timeout);
}

// Under a window manager, waits until it has framed every visible window
// and dialog where Qt has it, as waitForFrame() does for one. Until then
// what Qt has of a window's place can be a place the window only passed
// through while the manager framed it, and there it stays until the
// manager goes on: a manager kept waiting (a loaded machine) between
// taking the window into its new frame, made at the screen's corner, and
// moving that frame to its place leaves Qt, which asks the server where the
// window is when it hears the window was configured, with the window's
// client area at the screen's corner and the frame around it off the
// screen, though it shows, when it shows, where it was placed. What stays
// unframed after `timeout` is frameFaults()' to name. Returns at once where
// no manager runs.
inline void waitForFrames(int timeout = 30000)
{
    if (!windowManagerRuns())
        return;
    (void)QTest::qWaitFor(
        [] {
            WindowFrame frame;
            for (QWidget *window : QApplication::topLevelWidgets())
                if (Internal::framedByManager(window)
                    && !Internal::framedWhereQtHasIt(window, true, &frame))
                    return false;
            return true;
        },
        timeout);
}

// Under a window manager, what of the visible windows and dialogs does not
// lie on the screen with the frame the manager put around it, as the X
// server has it (Qt learns a frame only with the window's next move): one
// line each, led by `where`. Each is first waited for until the manager has
// framed it where Qt has it; one that never gets there is a fault too.
// Empty where no manager runs (a window has no frame then; screenFaults()
// judges it).
inline QStringList frameFaults(QString const &where)
{
    QStringList faults;
    if (!windowManagerRuns())
        return faults;
    QRect const screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!Internal::framedByManager(window))
            continue;
        QString const title = window->windowTitle().isEmpty()
            ? QString::fromLatin1(window->metaObject()->className())
            : window->windowTitle();
        WindowFrame frame;
        if (!waitForFrame(
                window, [](WindowFrame const &) { return true; }, &frame, 10000))
            faults << QStringLiteral("%1: %2 was not framed where Qt has it (%3): %4")
                          .arg(where, title, rectText(window->geometry()), frame.text());
        else if (!screen.contains(frame.frame))
            faults << QStringLiteral("%1: %2 lies at %3 with its frame, off the screen %4 (%5)")
                          .arg(where, title, rectText(frame.frame), rectText(screen), frame.text());
    }
    return faults;
}

// What of the visible windows and dialogs does not fit the screen, as
// screenFaults() judges it from what Qt has and frameFaults() from what the
// X server has, judged once the window manager, when one runs, has framed
// them where Qt has them (waitForFrames()): one line each, led by `where`.
inline QStringList windowFaults(QString const &where)
{
    waitForFrames();
    return screenFaults(where) + frameFaults(where);
}

// Asks the window manager to maximise a shown window, as its title bar's
// button does: the request a pager sends (_NET_WM_STATE to the root
// window), which Qt does not see coming. False without a manager.
inline bool maximiseThroughWindowManager(QWidget *window)
{
    xcb_connection_t *connection = Internal::xcbConnection();
    if (!connection || !windowManagerRuns() || !window->windowHandle())
        return false;
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window->windowHandle()->winId());
    event.type = Internal::xcbAtom(connection, "_NET_WM_STATE");
    event.data.data32[0] = 1; // add
    event.data.data32[1] = Internal::xcbAtom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
    event.data.data32[2] = Internal::xcbAtom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
    event.data.data32[3] = 2; // from a pager or the user
    xcb_send_event(connection, 0, Internal::xcbRoot(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<char const *>(&event));
    xcb_flush(connection);
    return true;
}

// The screen as a walk judged it, kept for a person to look at:
// <folder>/<program>-<row of the test>[-wm]-<state>.png, "-wm" where a
// window manager frames the windows.
inline QString keepScreen(QString const &folder, QString const &program, QString const &where)
{
    return saveScreen(folder,
                      QStringLiteral("%1-%2%3-%4")
                          .arg(program, QString::fromLatin1(QTest::currentDataTag()),
                               windowManagerRuns() ? QStringLiteral("-wm") : QString(), where));
}

// Shows a top-level window filling the free area of the screen, as a user
// maximises it: maximised by the window manager where one runs, else (with
// nobody to maximise it) set to the area's size and place. True once it
// shows so, where the X server has it.
inline bool showFillingScreen(QWidget *window)
{
    WindowFrame frame;
    if (windowManagerRuns()) {
        window->showMaximized();
        return waitForFrame(
            window, [](WindowFrame const &shown) { return shown.maximised; }, &frame);
    }
    window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window->show();
    return waitForFrame(
        window, [](WindowFrame const &) { return true; }, &frame);
}

// The frame of a program's main window (of class `Window`) as it first
// shows: `start` runs the program's start-up and its event loop, which is
// ended once the frame is read, or the wait for it has run out. `read` says
// whether it was.
template<typename Window, typename Start> WindowFrame frameAtStart(Start const &start, bool *read)
{
    WindowFrame frame;
    *read = false;
    QTimer::singleShot(0, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<Window *>(top))
                *read = waitForFrame(
                    window, [](WindowFrame const &) { return true; }, &frame);
        QCoreApplication::exit(0);
    });
    start();
    return frame;
}

} // namespace TestSupport
