/*
 * Holds the changed flag of a setup page, stored before the signal goes out so that a receiver
 * asking hasSetupChanged() reads the new value.
 */
#include "lampsetupwidget.h"

namespace Application {

LampSetupWidget::LampSetupWidget(QWidget *parent)
    : QWidget(parent)
{ }

LampSetupWidget::~LampSetupWidget() = default;

bool LampSetupWidget::hasSetupChanged() const
{
    return m_setupChanged;
}

void LampSetupWidget::setSetupChanged(bool changed)
{
    if (m_setupChanged == changed)
        return;
    m_setupChanged = changed;
    emit setupChanged(changed);
}

} // namespace Application
