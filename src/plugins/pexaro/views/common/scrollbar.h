#pragma once

#include "../viewsnamespace.h"

#include <QScrollBar>

namespace PEXARO_VIEWS_NAMESPACE {

// A scroll bar whose position and page are coordinates of a plot: the base
// range minBase..maxBase is spread over a fixed number of integer ticks, and
// the slider covers the part of the base that is shown. Moving the slider
// from code emits nothing; the user's moves are announced in coordinates.
class ScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit ScrollBar(QWidget *parent = nullptr);
    explicit ScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);
    ScrollBar(double minBase, double maxBase, Qt::Orientation orientation,
              QWidget *parent = nullptr);

    void setInverted(bool inverted);
    bool isInverted() const;

    double minBaseValue() const;
    double maxBaseValue() const;

    double minSliderValue() const;
    double maxSliderValue() const;

    int extent() const;

signals:
    void sliderMoved(Qt::Orientation orientation, double minimum, double maximum);
    void valueChanged(Qt::Orientation orientation, double minimum, double maximum);

public slots:
    virtual void setBase(double minimum, double maximum);
    virtual void moveSlider(double minimum, double maximum);

protected:
    void sliderRange(int value, double &minimum, double &maximum) const;
    int mapToTick(double value) const;
    double mapFromTick(int tick) const;

private slots:
    void catchValueChanged(int value);
    void catchSliderMoved(int value);

private:
    void init();

    bool m_inverted = false;
    double m_minBase = 0.0;
    double m_maxBase = 1.0;
    int m_baseTicks = 1000000;
};

} // namespace PEXARO_VIEWS_NAMESPACE
