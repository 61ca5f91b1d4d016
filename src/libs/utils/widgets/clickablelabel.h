/*
 * Declares a text label usable as a light button: mouse handlers feed its two signals.
 */
#pragma once

#include <utils/utils_global.h>

#include <QLabel>

// A label that reports clicks (on release) and mouse movement.
class UTILS_EXPORT ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget *parent = nullptr);
    explicit ClickableLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void clicked();
    // Emitted for each mouse move over the label, so it can fire many times per visit.
    void hover();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
