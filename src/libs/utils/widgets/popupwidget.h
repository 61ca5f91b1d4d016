#pragma once

#include <utils/utils_global.h>

#include <QFrame>

// Base of the small pop-up panels: a frame in its own pop-up window that
// closes on a click outside it and deletes itself when closed.
class UTILS_EXPORT PopupWidget : public QFrame
{
    Q_OBJECT

public:
    explicit PopupWidget(QWidget *parent = nullptr);

    QRect popupGeometry(int screen) const;
    void adjustWithinDesktop();

    // Where a pop-up with the geometry `popup` ends up inside `desktop`.
    static QPoint adjustedPosition(const QRect &popup, const QRect &desktop, bool rightToLeft);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
