/*
 * Declares the stacked widget together with the settings and the state that one slide keeps from
 * its start to its end.
 */
#pragma once

#include <utils/utils_global.h>

#include <QEasingCurve>
#include <QStackedWidget>

// A stacked widget that changes pages with a slide animation.
class UTILS_EXPORT SlidingStackedWidget : public QStackedWidget
{
    Q_OBJECT

public:
    // The names give the way both pages move; AUTOMATIC picks it from the order of the page
    // indexes.
    enum t_direction { LEFT2RIGHT, RIGHT2LEFT, TOP2BOTTOM, BOTTOM2TOP, AUTOMATIC };

    explicit SlidingStackedWidget(QWidget *parent = nullptr);

    bool isSliding() const { return m_active; }

public slots:
    void setSpeed(int speed);
    void setAnimation(QEasingCurve::Type animationType);
    void setVerticalMode(bool vertical = true);
    void setWrap(bool wrap);
    void slideInNext();
    void slideInPrev();
    void slideInIdx(int index, t_direction direction = AUTOMATIC);
    void slideInWgt(QWidget *widget, t_direction direction = AUTOMATIC);

signals:
    void animationFinished();

protected slots:
    void animationDoneSlot();

private:
    bool m_vertical = false;
    // Duration in milliseconds, so a larger value slides more slowly.
    int m_speed = 500;
    QEasingCurve::Type m_animationType = QEasingCurve::OutBack;
    // Read again when the slide ends, so pages must keep their indexes until then.
    int m_now = 0;
    int m_next = 0;
    bool m_wrap = false;
    QPoint m_nowPosition;
    bool m_active = false;
};
