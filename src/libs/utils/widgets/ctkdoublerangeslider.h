/*
 * Declares a slider that selects a lower and an upper double by means of an integer slider inside
 * it. It keeps two pairs: the values, and the positions where the handles stand. The pairs agree
 * except while a handle is held with tracking off. Both stay ordered and inside the range, as the
 * setters sort and clamp their input.
 */
#pragma once

#include <utils/utils_global.h>

#include <QWidget>

class ctkRangeSlider;

// A two-handle range slider over doubles. The handles move in single steps
// over [minimum, maximum]; values set by program keep their exact value.
// valuesChanged() is emitted for every change of the values, by the user or
// by program.
class UTILS_EXPORT ctkDoubleRangeSlider : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(double singleStep READ singleStep WRITE setSingleStep)
    Q_PROPERTY(double minimumValue READ minimumValue WRITE setMinimumValue)
    Q_PROPERTY(double maximumValue READ maximumValue WRITE setMaximumValue)
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)

public:
    explicit ctkDoubleRangeSlider(QWidget *parent = nullptr);
    explicit ctkDoubleRangeSlider(Qt::Orientation orientation, QWidget *parent = nullptr);

    double minimum() const { return m_minimum; }
    void setMinimum(double minimum);
    double maximum() const { return m_maximum; }
    void setMaximum(double maximum);
    void setRange(double minimum, double maximum);

    // Greater than zero and finite; other steps are refused by the setter.
    double singleStep() const { return m_singleStep; }
    void setSingleStep(double step);

    double minimumValue() const { return m_minimumValue; }
    double maximumValue() const { return m_maximumValue; }
    double minimumPosition() const { return m_minimumPosition; }
    double maximumPosition() const { return m_maximumPosition; }

    Qt::Orientation orientation() const;
    void setOrientation(Qt::Orientation orientation);

    bool hasTracking() const;
    void setTracking(bool enable);

    // The inner slider counts steps, not units of the values, and remains owned by this widget.
    ctkRangeSlider *slider() const { return m_slider; }

public slots:
    void setMinimumValue(double value);
    void setMaximumValue(double value);
    void setValues(double lower, double upper);
    void setMinimumPosition(double position);
    void setMaximumPosition(double position);
    void setPositions(double lower, double upper);

signals:
    void minimumValueChanged(double value);
    void maximumValueChanged(double value);
    void valuesChanged(double minimumValue, double maximumValue);
    void minimumPositionChanged(double position);
    void maximumPositionChanged(double position);
    void positionsChanged(double minimumPosition, double maximumPosition);

private:
    void init(Qt::Orientation orientation);
    // Rounds to the nearest step, so going through fromInt() and back need not return the same
    // double.
    int toInt(double value) const;
    double fromInt(int value) const;
    void updateIntegerRange();
    void syncSlider();
    // syncBeneath is false when the move came from the slider beneath.
    void movePositions(double lower, double upper, bool syncBeneath);
    void emitPositionChanges(bool minimumMoved, bool maximumMoved);
    void onSliderPositions(int lower, int upper);
    void onSliderValues(int lower, int upper);

    ctkRangeSlider *m_slider = nullptr;
    double m_minimum = 0.0;
    double m_maximum = 99.0;
    // The default range and step give 99 integer steps.
    double m_singleStep = 1.0;
    double m_minimumValue = 0.0;
    double m_maximumValue = 99.0;
    double m_minimumPosition = 0.0;
    double m_maximumPosition = 99.0;
    // True while this widget itself changes the slider beneath; both slider handlers then return
    // at once.
    bool m_syncing = false;
};
