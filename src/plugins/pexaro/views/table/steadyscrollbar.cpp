/*
 * Holds back needless repaints by comparing two snapshots of the bar: paintEvent() stores the look
 * being drawn, and sliderChange() takes a new one when range or steps change and passes the change
 * to Qt if they differ.
 */
#include "steadyscrollbar.h"

#include <QStyleOptionSlider>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

SteadyScrollBar::SteadyScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{ }

SteadyScrollBar::~SteadyScrollBar() = default;

bool SteadyScrollBar::Look::operator==(Look const &other) const
{
    return parts == other.parts && state == other.state && active == other.active
        && atMinimum == other.atMinimum && atMaximum == other.atMaximum && empty == other.empty;
}

SteadyScrollBar::Look SteadyScrollBar::look() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    Look look;
    QStyle const *style = this->style();
    // The whole bar first: its size and place are part of what is drawn.
    look.parts << option.rect;
    for (QStyle::SubControl part :
         { QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddPage,
           QStyle::SC_ScrollBarSubPage, QStyle::SC_ScrollBarFirst, QStyle::SC_ScrollBarLast,
           QStyle::SC_ScrollBarSlider, QStyle::SC_ScrollBarGroove })
        look.parts << style->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
    look.state = option.state;
    look.active = option.activeSubControls;
    // Being at an end is noted apart from the rectangles, which may be equal while a part is drawn
    // differently there.
    look.atMinimum = option.sliderPosition == option.minimum;
    look.atMaximum = option.sliderPosition == option.maximum;
    look.empty = option.minimum == option.maximum;
    return look;
}

void SteadyScrollBar::sliderChange(SliderChange change)
{
    bool const rangeOrSteps = change == SliderRangeChange || change == SliderStepsChange;
    // Before the first paint there is no snapshot to compare with, so the change goes to Qt.
    // Changes of value or orientation go there too.
    if (rangeOrSteps && m_hasPainted
        && !style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)
        && look() == m_painted)
        return;
    QScrollBar::sliderChange(change);
}

void SteadyScrollBar::paintEvent(QPaintEvent *event)
{
    // Taken with each paint, so the comparison is with what is on screen.
    m_painted = look();
    m_hasPainted = true;
    QScrollBar::paintEvent(event);
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
