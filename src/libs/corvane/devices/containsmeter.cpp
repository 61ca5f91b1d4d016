#include "containsmeter.h"

#include <meter/imeter.h>

ContainsMeter::ContainsMeter() = default;

// Releases the held object without calling a subclass's hook.
ContainsMeter::~ContainsMeter() = default;

QSharedPointer<Meter::IMeter> ContainsMeter::meter() const
{
    return m_held;
}

void ContainsMeter::setMeter(QSharedPointer<Meter::IMeter> value)
{
    if (value.data() == m_held.data())
        return;
    if (m_held)
        meterChanged(false);
    // The new object is held before the old one is let go.
    m_held = value;
    if (m_held)
        meterChanged(true);
}

void ContainsMeter::meterChanged(bool) { }
