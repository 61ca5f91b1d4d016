#include "containsmeterarchive.h"

#include <meter/imeterarchive.h>

ContainsMeterArchive::ContainsMeterArchive() = default;

// Releases the held object without calling a subclass's hook.
ContainsMeterArchive::~ContainsMeterArchive() = default;

QSharedPointer<Meter::IMeterArchive> ContainsMeterArchive::archive() const
{
    return m_held;
}

void ContainsMeterArchive::setArchive(QSharedPointer<Meter::IMeterArchive> value)
{
    if (value.data() == m_held.data())
        return;
    if (m_held)
        archiveChanged(false);
    // The new object is held before the old one is let go.
    m_held = value;
    if (m_held)
        archiveChanged(true);
}

void ContainsMeterArchive::archiveChanged(bool) { }
