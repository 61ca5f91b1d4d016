#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace Application {

// One status report of background work: what kind of report it is, a code
// that travels with it, the area or meter that reported, the message and
// when it was made. The activity log shows one row per report.
class ActivityStatus
{
public:
    // Kept in step with the numbering of Meter::MeterStatus::Type, so that a
    // meter's report is relayed by value.
    enum Type : int {
        Success = 0,
        Diagnostic = 1,
        Information = 2,
        Progress = 3,
        Warning = 4,
        Error = 5
    };

    ActivityStatus();
    ActivityStatus(Type type, qint64 number, QString title, QString description, QDateTime time);
    ActivityStatus(ActivityStatus const &other);
    ActivityStatus &operator=(ActivityStatus const &other);
    virtual ~ActivityStatus();

    void clear();
    // True for the kinds that report no trouble (below Warning).
    explicit operator bool() const;

    // The description.
    virtual QString toString() const;
    virtual QString title() const;
    virtual QString description() const;
    virtual Type type() const;
    virtual QDateTime timeStamp() const;

    qint64 number() const;

    // "Success", "Diagnostic", ... "Error"; empty for any other value.
    static QString typeText(int type);

private:
    qint64 m_number = 0;
    Type m_type = Success;
    QDateTime m_time;
    QString m_description;
    QString m_title;
};

} // namespace Application

Q_DECLARE_METATYPE(Application::ActivityStatus)
