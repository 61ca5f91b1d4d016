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

} // namespace Application
