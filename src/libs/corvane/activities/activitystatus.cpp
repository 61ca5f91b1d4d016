/*
 * Holds one report as a plain value: the constructor fills it, the getters hand out copies, and
 * afterwards only assignment or clear() changes it.
 */
#include "activitystatus.h"

namespace Application {

ActivityStatus::ActivityStatus() = default;

ActivityStatus::ActivityStatus(Type type, qint64 number, QString title, QString description,
                               QDateTime time)
    : m_number(number)
    , m_type(type)
    , m_time(std::move(time))
    , m_description(std::move(description))
    , m_title(std::move(title))
{ }

ActivityStatus::ActivityStatus(ActivityStatus const &other) = default;

ActivityStatus &ActivityStatus::operator=(ActivityStatus const &other) = default;

ActivityStatus::~ActivityStatus() = default;

void ActivityStatus::clear()
{
    // These match the member defaults in the header, so a cleared report equals a new one: a
    // Success with number 0 and an invalid time, which converts to true.
    m_type = Success;
    m_number = 0;
    m_title.clear();
    m_description.clear();
    m_time = QDateTime();
}

ActivityStatus::operator bool() const
{
    // Relies on the numeric order of Type: Progress (3) gives true, Warning (4) and Error (5) give
    // false, so a new kind has to be numbered on the right side of Warning.
    return int(m_type) < int(Warning);
}

QString ActivityStatus::toString() const
{
    return m_description;
}

QString ActivityStatus::title() const
{
    return m_title;
}

QString ActivityStatus::description() const
{
    return m_description;
}

ActivityStatus::Type ActivityStatus::type() const
{
    return m_type;
}

QDateTime ActivityStatus::timeStamp() const
{
    return m_time;
}

qint64 ActivityStatus::number() const
{
    return m_number;
}

QString ActivityStatus::typeText(int type)
{
    switch (type) {
    case Success:
        return QStringLiteral("Success");
    case Diagnostic:
        return QStringLiteral("Diagnostic");
    case Information:
        return QStringLiteral("Information");
    case Progress:
        return QStringLiteral("Progress");
    case Warning:
        return QStringLiteral("Warning");
    case Error:
        return QStringLiteral("Error");
    default:
        return QString();
    }
}

} // namespace Application
