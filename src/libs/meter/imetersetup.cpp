/*
 * Passes a section number on to listeners as a signal, storing nothing.
 */
#include "imetersetup.h"

namespace Meter {

IMeterSetup::IMeterSetup()
    : QObject(nullptr)
{ }

IMeterSetup::~IMeterSetup() = default;

void IMeterSetup::setChanged(int section)
{
    emit changed(section);
}

} // namespace Meter
