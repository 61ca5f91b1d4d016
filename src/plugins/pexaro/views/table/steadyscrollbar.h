#pragma once

#include "../viewsnamespace.h"

#include <QRect>
#include <QScrollBar>
#include <QStyle>
#include <QVector>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

// A scroll bar that repaints on a change of its range or steps only when
// what it draws changes. Each capture adds a column to the Data view's grid
// and so widens the range of its horizontal scroll bar, which Qt's bar
// answers by painting itself whole; once its slider is as short as the style
// draws it, the bar looks the same before and after. What the style draws
// follows from the rectangles of the bar's parts and the state it draws
// them in (enabled, hovered or pressed parts, the slider at an end): while
// these are what the bar was last painted with, a change of its range or
// steps paints nothing. A style whose bars fade in and out is left to Qt.
class SteadyScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    explicit SteadyScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~SteadyScrollBar() override;

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Look
    {
        QVector<QRect> parts;
        QStyle::State state;
        QStyle::SubControls active;
        bool atMinimum = false;
        bool atMaximum = false;
        bool empty = false;
        bool operator==(Look const &other) const;
    };
    Look look() const;

    Look m_painted;
    bool m_hasPainted = false;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
