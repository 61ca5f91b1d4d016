#pragma once

#include <QDateTime>
#include <QString>

namespace Meter {

// Outcome of the last run of a message: when it was set, a signed code (0 for
// no error, negative for an error) and a text for the user.
class MessageStatus
{
public:
    MessageStatus();
    MessageStatus(qint64 code, const QString &text);
    MessageStatus(const MessageStatus &other);
    MessageStatus &operator=(const MessageStatus &other);

    qint64 code() const { return m_code; }
    bool isError() const { return m_code < 0; }
    QDateTime timeStamp() const { return m_timeStamp; }
    QString toString() const { return m_text; }
    void clear();

private:
    QDateTime m_timeStamp;
    qint64 m_code = 0;
    QString m_text;
};

} // namespace Meter
