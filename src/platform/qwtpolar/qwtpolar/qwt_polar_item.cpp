/*
 * Keeps an item and its plot in step. Attaching and detaching go through the plot's sorted item
 * list, and a changed title, render hint, z value or visibility asks the plot to refresh. The
 * setters return early when the value stays the same, so repeated calls cause no redraw.
 */
#include "qwt_polar_item.h"

#include "qwt_polar_plot.h"

QwtPolarItem::QwtPolarItem(QwtText const &title)
    : m_title(title)
{ }

QwtPolarItem::~QwtPolarItem()
{
    // Leaves the plot's list, so that no dangling pointer stays there. A plot being destroyed has
    // already cleared m_plot, which makes this a no-op.
    attach(nullptr);
}

void QwtPolarItem::attach(QwtPolarPlot *plot)
{
    if (plot == m_plot)
        return;
    if (m_plot)
        m_plot->attachItem(this, false);
    m_plot = plot;
    if (m_plot)
        m_plot->attachItem(this, true);
}

void QwtPolarItem::detach()
{
    attach(nullptr);
}

void QwtPolarItem::setTitle(QString const &title)
{
    setTitle(QwtText(title));
}

void QwtPolarItem::setTitle(QwtText const &title)
{
    if (m_title == title)
        return;
    m_title = title;
    itemChanged();
}

int QwtPolarItem::rtti() const
{
    return Rtti_PolarItem;
}

void QwtPolarItem::setRenderHint(RenderHint hint, bool on)
{
    int const hints = on ? (m_renderHints | hint) : (m_renderHints & ~hint);
    if (hints == m_renderHints)
        return;
    m_renderHints = hints;
    itemChanged();
}

bool QwtPolarItem::testRenderHint(RenderHint hint) const
{
    return m_renderHints & hint;
}

void QwtPolarItem::setZ(double z)
{
    if (m_z == z)
        return;
    // Reattaching keeps the plot's list sorted by z.
    QwtPolarPlot *const plot = m_plot;
    if (plot)
        plot->attachItem(this, false);
    // The value changes while the item is out of the list, because the plot's binary search needs
    // the list sorted.
    m_z = z;
    if (plot)
        plot->attachItem(this, true);
    itemChanged();
}

void QwtPolarItem::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    itemChanged();
}

void QwtPolarItem::itemChanged()
{
    if (m_plot)
        m_plot->autoRefresh();
}

double QwtPolarItem::reach(QFont const &) const
{
    return 0.0;
}

double QwtPolarItem::leastRadius(QFont const &) const
{
    return 0.0;
}
