#include "containscolorimeterarchive.h"

#include <colorimeter/icolorimeterarchive.h>

ContainsColorimeterArchive::ContainsColorimeterArchive() = default;

// Releases the held object without calling a subclass's hook.
ContainsColorimeterArchive::~ContainsColorimeterArchive() = default;

QSharedPointer<Colorimeter::IColorimeterArchive> ContainsColorimeterArchive::archive() const
{
    return m_held;
}

void ContainsColorimeterArchive::setArchive(QSharedPointer<Colorimeter::IColorimeterArchive> value)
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

void ContainsColorimeterArchive::archiveChanged(bool) { }
