#pragma once

#include <utils/utils_global.h>

#include <QSlider>

class QStyleOptionSlider;

// A slider with two handles that select a range [minimumValue, maximumValue]
// inside [minimum, maximum]. The lower handle never passes the upper one.
// With tracking on (the default) the values follow the handle positions
// while the user drags; otherwise they are taken when the handle is released.
class UTILS_EXPORT ctkRangeSlider : public QSlider
{
    Q_OBJECT
    Q_PROPERTY(int minimumValue READ minimumValue WRITE setMinimumValue)
    Q_PROPERTY(int maximumValue READ maximumValue WRITE setMaximumValue)
    Q_PROPERTY(int minimumPosition READ minimumPosition WRITE setMinimumPosition)
    Q_PROPERTY(int maximumPosition READ maximumPosition WRITE setMaximumPosition)

public:
    explicit ctkRangeSlider(QWidget *parent = nullptr);
    explicit ctkRangeSlider(Qt::Orientation orientation, QWidget *parent = nullptr);

    int minimumValue() const { return m_minimumValue; }
    int maximumValue() const { return m_maximumValue; }
    int minimumPosition() const { return m_minimumPosition; }
    int maximumPosition() const { return m_maximumPosition; }

    enum Handle { NoHandle = 0, MinimumHandle = 1, MaximumHandle = 2 };
    // The handle that arrow keys move: the one pressed last (the lower one at first).
    Handle selectedHandle() const { return m_selectedHandle; }

    QRect handleRect(Handle handle) const;

public slots:
    void setMinimumValue(int value);
    void setMaximumValue(int value);
    void setValues(int lower, int upper);
    void setMinimumPosition(int position);
    void setMaximumPosition(int position);
    void setPositions(int lower, int upper);

signals:
    void minimumValueChanged(int value);
    void maximumValueChanged(int value);
    void valuesChanged(int minimumValue, int maximumValue);
    void minimumPositionChanged(int position);
    void maximumPositionChanged(int position);
    void positionsChanged(int minimumPosition, int maximumPosition);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void init();
    QStyleOptionSlider styleOption(int position) const;
    int pixelPosToRangeValue(int pixel) const;
    int pixelOf(const QPoint &point) const;
    void moveSelectedHandleBy(int steps);
    void releaseHandles();
    void emitPositionChanges(bool minimumMoved, bool maximumMoved);

    int m_minimumValue = 0;
    int m_maximumValue = 99;
    int m_minimumPosition = 0;
    int m_maximumPosition = 99;
    Handle m_selectedHandle = MinimumHandle;
    // Which handles the mouse is dragging; both for a press between them,
    // undecided (both flags, m_undecided) when they lie on top of each other.
    int m_pressed = NoHandle;
    bool m_undecided = false;
    int m_pressPixel = 0;
    int m_pressMinimum = 0;
    int m_pressMaximum = 0;
};
