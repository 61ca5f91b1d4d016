#pragma once

#include <QDateTime>
#include <QString>

namespace Numbers {

// The other side of the typed numbers' rule: what a file holds (a report,
// an export, a log) reads the same on every machine, whatever the locale
// the screen shows its numbers in. Numbers are written from their values
// with QString::number (a point, no grouping); this class writes what a
// file would otherwise take from the locale.
class WrittenForm
{
public:
    // A time in Qt's text date layout, "ddd MMM d HH:mm:ss yyyy" and the
    // zone as Qt::TextDate marks it (none for local time, " GMT" and the
    // offset for a time given from UTC, the zone's abbreviation), with the
    // day and month names of the C locale ("Thu Mar 14 15:09:26 2024"),
    // where Qt 5 takes the system locale's ("Do. März 14 ..."). Empty for
    // an invalid time.
    static QString time(QDateTime const &time);
    // A text the screen wrote with the typed numbers' decimal mark (a
    // refusal naming its bounds) as a file keeps it: each decimal mark of
    // TypedNumber::numberLocale() between two digits becomes a point. The
    // inverse of TypedNumber::shownNumbers().
    static QString numbers(QString const &shown);
};

} // namespace Numbers
