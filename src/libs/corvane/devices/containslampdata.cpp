/*
 * Swaps the held lamp record and calls the subclass's hook around the swap; setting the record
 * already held does nothing.
 */
#include "containslampdata.h"

#include <colorimeter/lampdata.h>

ContainsLampData::ContainsLampData() = default;

ContainsLampData::~ContainsLampData() = default;

QSharedPointer<Colorimeter::LampData> ContainsLampData::lampData() const
{
    return m_lampData;
}

void ContainsLampData::setLampData(QSharedPointer<Colorimeter::LampData> data)
{
    if (data.data() == m_lampData.data())
        return;
    if (m_lampData)
        lampDataChanged(false);
    m_lampData = data;
    // Setting null therefore gives only the call with false.
    if (m_lampData)
        lampDataChanged(true);
}

void ContainsLampData::lampDataChanged(bool) { }
