#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace Meter {

// A status report of a meter: its kind, a numeric code, a text and when.
class MeterStatus
{
public:
    enum Type : int {
        NoStatus = 0,
        Information = 1,
        Success = 2,
        Progress = 3,
        Warning = 4,
        Error = 5,
        Failure = 6
    };

    MeterStatus();
    MeterStatus(Type type, qint64 code, QString text, QDateTime time);
    MeterStatus(MeterStatus const &other);
    MeterStatus &operator=(MeterStatus const &other);
    virtual ~MeterStatus();

    void clear();
    // True unless the status is a warning, an error or a failure.
    explicit operator bool() const;

    virtual QString toString() const;
    virtual Type type() const;
    virtual qint64 code() const;
    virtual QDateTime timeStamp() const;

private:
    qint64 m_code = 0;
    Type m_type = NoStatus;
    QDateTime m_time;
    QString m_text;
};

} // namespace Meter

Q_DECLARE_METATYPE(Meter::MeterStatus)
