/*
 * Hands a reading dropped on the lamp rows to the owning list's addReading(), whatever the row; a
 * variant without a reading converts to a null pointer and goes no further.
 */
#include "lampreadingstandardmodel.h"

#include "lamplistwidget.h"

#include <meter/ireading.h>

namespace Calibrator {

namespace Internal {

LampReadingStandardModel::LampReadingStandardModel(LampListWidget *owner)
    : Application::ReadingStandardModel(owner)
    , m_owner(owner)
{ }

void LampReadingStandardModel::updateDropItem(int, QVariant const &reading)
{
    Meter::IReadingPtr const value = reading.value<Meter::IReadingPtr>();
    if (value && m_owner)
        m_owner->addReading(value);
}

} // namespace Internal

} // namespace Calibrator
