/*
 * Writes times and number texts in one fixed spelling for files, whatever the system locale is.
 * The two methods keep no state and don't call each other: one builds a date in the C locale and
 * adds a zone mark chosen by the time's spec, the other asks TypedNumber for the screen's decimal
 * mark and replaces it with a point.
 */
#include "writtenform.h"

#include "typednumber.h"

#include <QLocale>
#include <QTimeZone>

#include <cstdlib>

namespace Numbers {

QString WrittenForm::time(QDateTime const &time)
{
    if (!time.isValid())
        return QString();
    QString text = QLocale::c().toString(time, QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
    switch (time.timeSpec()) {
    case Qt::LocalTime:
        break;
    case Qt::TimeZone:
        text += QLatin1Char(' ') + time.timeZone().abbreviation(time);
        break;
    case Qt::UTC:
        text += QStringLiteral(" GMT");
        break;
    case Qt::OffsetFromUTC: {
        int const offset = time.offsetFromUtc();
        int const minutes = std::abs(offset) / 60;
        // An offset of -12600 s gives 210 minutes and so " GMT-0330"; the sign is written apart
        // because minutes is absolute.
        text += QStringLiteral(" GMT%1%2%3")
                    .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                    .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                    .arg(minutes % 60, 2, 10, QLatin1Char('0'));
        break;
    }
    }
    return text;
}

QString WrittenForm::numbers(QString const &shown)
{
    QChar const mark = TypedNumber::numberLocale().decimalPoint();
    if (mark == QLatin1Char('.'))
        return shown;
    QString written = shown;
    // The bounds leave out both ends, so both neighbours exist; in "0,5, or" only the first comma
    // changes.
    for (int at = 1; at + 1 < written.size(); ++at)
        if (written.at(at) == mark && written.at(at - 1).isDigit() && written.at(at + 1).isDigit())
            written[at] = QLatin1Char('.');
    return written;
}

} // namespace Numbers
