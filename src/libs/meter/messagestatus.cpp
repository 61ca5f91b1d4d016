/*
 * Holds a message's outcome, stamped with the current time on construction; copies keep the
 * original's time.
 */
#include "messagestatus.h"

namespace Meter {

MessageStatus::MessageStatus()
    : m_timeStamp(QDateTime::currentDateTime())
{ }

MessageStatus::MessageStatus(qint64 code, const QString &text)
    : m_timeStamp(QDateTime::currentDateTime())
    , m_code(code)
    , m_text(text)
{ }

MessageStatus::MessageStatus(const MessageStatus &other) = default;
MessageStatus &MessageStatus::operator=(const MessageStatus &other) = default;

void MessageStatus::clear()
{
    // An invalid time tells a cleared status from a newly constructed one.
    m_timeStamp = QDateTime();
    m_code = 0;
    m_text = QString();
}

} // namespace Meter
