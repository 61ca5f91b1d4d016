/*
 * Keeps the three state flags behind a setup page's signals. A flag is stored before its signal
 * goes out, so a slot that asks the page back reads the new value; setApplying() alone emits
 * nothing.
 */
#include "metersetupwidget.h"

namespace Application {

MeterSetupWidget::MeterSetupWidget(QWidget *parent)
    : QWidget(parent)
{ }

MeterSetupWidget::~MeterSetupWidget() = default;

bool MeterSetupWidget::hasSetupChanged() const
{
    return m_setupChanged;
}

void MeterSetupWidget::setSetupChanged(bool changed)
{
    if (m_setupChanged == changed)
        return;
    m_setupChanged = changed;
    emit setupChanged(changed);
}

void MeterSetupWidget::setWaiting(bool waiting)
{
    if (m_waiting == waiting)
        return;
    m_waiting = waiting;
    emit waitingChanged(waiting);
}

void MeterSetupWidget::setApplying(bool applying)
{
    m_applying = applying;
}

void MeterSetupWidget::endApplying(bool stored)
{
    m_applying = false;
    emit applyEnded(stored);
}

} // namespace Application
