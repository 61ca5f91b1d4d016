#include "windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QVariant>
#include <QWidget>

namespace Startup {

QRect availableArea(QRect const &geometry)
{
    QScreen *screen = QGuiApplication::screenAt(QPoint(geometry.center().x(), geometry.top() + 10));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect placeInside(QRect const &geometry, QRect const &area, QSize const &minimum,
                  QMargins const &frame)
{
    if (area.isEmpty() || !geometry.isValid())
        return geometry;
    QSize const room(area.width() - frame.left() - frame.right(),
                     area.height() - frame.top() - frame.bottom());
    QSize size = geometry.size().boundedTo(room);
    if (minimum.isValid())
        size = size.expandedTo(minimum);
    int const framedWidth = size.width() + frame.left() + frame.right();
    int const framedHeight = size.height() + frame.top() + frame.bottom();
    // The frame's top left: the least move that puts the framed window
    // inside; a window larger than the area starts at its top left.
    int const left
        = qMax(area.left(), qMin(geometry.left(), area.left() + area.width() - framedWidth));
    int const top
        = qMax(area.top(), qMin(geometry.top(), area.top() + area.height() - framedHeight));
    return QRect(QPoint(left, top), size);
}

namespace {

// The frame a window is given room for before it has one: a title bar of up
// to 32 px and thin borders (openbox draws 20 px of title, 1 px beside and
// 5 px below; other managers up to about 30 px of title); none where windows
// have no frames.
QMargins typicalFrame()
{
    QString const platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return QMargins();
    return QMargins(4, 32, 4, 6);
}

} // namespace

QMargins expectedFrame(QWidget *window)
{
    QRect const frameGeometry = window->frameGeometry();
    QRect const inner = window->geometry();
    QMargins const frame(inner.left() - frameGeometry.left(), inner.top() - frameGeometry.top(),
                         frameGeometry.right() - inner.right(),
                         frameGeometry.bottom() - inner.bottom());
    return frame.isNull() ? typicalFrame() : frame;
}

namespace {

void place(QWidget *window, bool mayShrink)
{
    if (!window || window->isMaximized() || window->isFullScreen())
        return;
    QMargins const frame = expectedFrame(window);
    QSize minimum = window->minimumSize();
    if (window->layout())
        minimum = minimum.expandedTo(window->minimumSizeHint());
    if (!mayShrink)
        minimum = minimum.expandedTo(window->size());
    QRect const wanted(window->pos(), window->size());
    QRect const placed = placeInside(wanted, availableArea(wanted), minimum, frame);
    if (placed.size() != window->size())
        window->resize(placed.size());
    if (placed.topLeft() != window->pos())
        window->move(placed.topLeft());
}

} // namespace

void placeOnScreen(QWidget *window)
{
    place(window, true);
}

void keepOnScreen(QWidget *window)
{
    place(window, false);
}

QRect normalPlace(QWidget *window)
{
    if (!window->isMaximized() && !window->isFullScreen())
        return QRect(window->pos(), window->size());
    // The frame a maximised window has now is not the one it has normal
    // (openbox drops the borders beside it): the typical frame stands for
    // it, and openMaximised() takes the same off again.
    QRect const normal = window->normalGeometry();
    QMargins const frame = typicalFrame();
    return QRect(normal.topLeft() - QPoint(frame.left(), frame.top()), normal.size());
}

void openMaximised(QWidget *window)
{
    QMargins const frame = typicalFrame();
    // The client area itself: the window system puts it there exactly, and
    // brings it back there when the window is un-maximised.
    window->setGeometry(QRect(window->pos() + QPoint(frame.left(), frame.top()), window->size()));
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

QRect savedPlace(QSettings const &settings, QRect const &fallback)
{
    // Far beyond any screen, and far below what an int holds.
    int const farthest = 1000000;
    QVariant const pos = settings.value(QStringLiteral("pos"));
    QVariant const size = settings.value(QStringLiteral("size"));
    QPoint place = pos.userType() == QMetaType::QPoint ? pos.toPoint() : fallback.topLeft();
    QSize extent = size.userType() == QMetaType::QSize ? size.toSize() : fallback.size();
    if (extent.isEmpty())
        extent = fallback.size();
    place = QPoint(qBound(-farthest, place.x(), farthest), qBound(-farthest, place.y(), farthest));
    extent = QSize(qBound(1, extent.width(), farthest), qBound(1, extent.height(), farthest));
    return QRect(place, extent);
}

void writeWindowPlace(QSettings &settings, QWidget *window)
{
    // A maximised window keeps the place it is un-maximised to.
    QRect const normal = normalPlace(window);
    settings.setValue(QStringLiteral("size"), normal.size());
    settings.setValue(QStringLiteral("pos"), normal.topLeft());
    settings.setValue(QStringLiteral("maximized"), window->isMaximized());
}

} // namespace Startup
