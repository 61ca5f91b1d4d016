/*
 * Draws a check box over the header's first section and flips it on a press there. Both ways of
 * changing the state store it first, then repaint the section and emit the signal, so slots see
 * the new state.
 */
#include "checkedheaderview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

CheckedHeaderView::CheckedHeaderView(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    setSectionsClickable(true);
}

void CheckedHeaderView::setChecked(bool checked)
{
    // Setting the current state again emits nothing, so a slot may call back without starting a
    // loop.
    if (!isEnabled() || checked == m_checked)
        return;
    m_checked = checked;
    repaintFirstSection();
    emit toggled(m_checked);
}

void CheckedHeaderView::repaintFirstSection()
{
    updateSection(0);
}

QRect CheckedHeaderView::checkBoxRect(const QRect &sourceRect) const
{
    QStyleOptionButton option;
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option);
    // Centres the indicator: 14 pixels in a section 100 wide start 43 from its left edge.
    return QRect(sourceRect.x() + sourceRect.width() / 2 - indicator.width() / 2,
                 sourceRect.y() + sourceRect.height() / 2 - indicator.height() / 2,
                 indicator.width(), indicator.height());
}

void CheckedHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    // The index is logical, so the box follows its section when sections are moved.
    if (logicalIndex != 0)
        return;
    QStyleOptionButton option;
    option.rect = checkBoxRect(rect);
    if (isEnabled())
        option.state |= QStyle::State_Enabled;
    option.state |= m_checked ? QStyle::State_On : QStyle::State_Off;
    style()->drawControl(QStyle::CE_CheckBox, &option, painter, this);
}

void CheckedHeaderView::mousePressEvent(QMouseEvent *event)
{
    if (isEnabled() && logicalIndexAt(event->pos()) == 0) {
        m_checked = !m_checked;
        repaintFirstSection();
        emit toggled(m_checked);
        // The base class does not see this press, so it starts no section click or resize.
        return;
    }
    QHeaderView::mousePressEvent(event);
}
