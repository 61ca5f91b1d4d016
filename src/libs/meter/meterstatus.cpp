/*
 * A plain value for a meter's report, whose default and cleared states are alike: NoStatus, code
 * 0, no text and an invalid time.
 */
#include "meterstatus.h"

namespace Meter {

MeterStatus::MeterStatus() = default;

MeterStatus::MeterStatus(Type type, qint64 code, QString text, QDateTime time)
    : m_code(code)
    , m_type(type)
    , m_time(std::move(time))
    , m_text(std::move(text))
{ }

MeterStatus::MeterStatus(MeterStatus const &other) = default;

MeterStatus &MeterStatus::operator=(MeterStatus const &other) = default;

MeterStatus::~MeterStatus() = default;

void MeterStatus::clear()
{
    m_code = 0;
    m_text.clear();
    m_type = NoStatus;
    m_time = QDateTime();
}

MeterStatus::operator bool() const
{
    // Relies on the order of Type: Progress (3) gives true, Warning (4) false. A new kind must be
    // numbered on the right side of Warning.
    return m_type < Warning;
}

QString MeterStatus::toString() const
{
    return m_text;
}

MeterStatus::Type MeterStatus::type() const
{
    return m_type;
}

qint64 MeterStatus::code() const
{
    return m_code;
}

QDateTime MeterStatus::timeStamp() const
{
    return m_time;
}

} // namespace Meter
