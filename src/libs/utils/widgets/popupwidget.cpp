/*
 * Draws a frame as a pop-up window and moves it back inside the desktop when it sticks out.
 * adjustWithinDesktop() hands its geometry to the static adjustedPosition(), which only
 * calculates, and moves the window if the answer differs. The mouse handlers go to QWidget, whose
 * press handler closes a pop-up clicked outside its rectangle.
 */
#include "popupwidget.h"

#include <QGuiApplication>
#include <QScreen>

PopupWidget::PopupWidget(QWidget *parent)
    : QFrame(parent, Qt::Popup)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    // Closing destroys the object, so it has to be created with new, and its pointer is dead after
    // the close.
    setAttribute(Qt::WA_DeleteOnClose);
}

void PopupWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void PopupWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void PopupWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
}

void PopupWidget::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

QRect PopupWidget::popupGeometry(int) const
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QPoint PopupWidget::adjustedPosition(const QRect &popup, const QRect &desktop, bool rightToLeft)
{
    const int w = popup.width();
    const int h = popup.height();
    const int dl = desktop.left(), dt = desktop.top();
    const int dr = desktop.right(), db = desktop.bottom();
    int nx = popup.x();
    int ny = popup.y();
    if (desktop.contains(popup))
        return popup.topLeft();

    // The edge checked last wins when the popup is wider than the desktop: the right edge here,
    // the left edge otherwise.
    if (rightToLeft) {
        if (nx < dl)
            nx = dl;
        if (nx + w - 1 > dr)
            nx = nx > dr ? nx - w : dr - w + 1;
    } else {
        if (nx + w - 1 > dr)
            nx = dr - w + 1;
        if (nx < dl)
            nx = dl;
    }
    // With db = 599 and h = 100, y = 550 becomes 500. At y = 620 the popup starts below the
    // desktop and flips up to 520, which still ends at 619, so the last check brings it to 500.
    if (ny + h - 1 > db)
        ny = ny > db ? ny - h : db - h + 1;
    if (ny < dt)
        ny = dt;
    if (ny + h - 1 > db)
        ny = db - h + 1;
    return QPoint(nx, ny);
}

void PopupWidget::adjustWithinDesktop()
{
    if (window()->testAttribute(Qt::WA_DontShowOnScreen))
        return;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The virtual geometry spans the screens of the whole virtual desktop, so a popup on a second
    // monitor is not pulled to the primary one.
    const QRect desktop = screen->virtualGeometry();
    const QPoint position
        = adjustedPosition(geometry(), desktop, layoutDirection() == Qt::RightToLeft);
    if (position != pos())
        move(position);
}
