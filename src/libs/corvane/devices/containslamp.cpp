#include "containslamp.h"

#include <lamp/ilamp.h>

ContainsLamp::ContainsLamp() = default;

// Releases the held object without calling a subclass's hook.
ContainsLamp::~ContainsLamp() = default;

QSharedPointer<Lamp::ILamp> ContainsLamp::lamp() const
{
    return m_held;
}

void ContainsLamp::setLamp(QSharedPointer<Lamp::ILamp> value)
{
    if (value.data() == m_held.data())
        return;
    if (m_held)
        lampChanged(false);
    // The new object is held before the old one is let go.
    m_held = value;
    if (m_held)
        lampChanged(true);
}

void ContainsLamp::lampChanged(bool) { }
