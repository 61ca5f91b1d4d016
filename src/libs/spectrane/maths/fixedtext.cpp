/*
 * Writes fixed-notation text and judges the sign on the rounded digits: -0.0004 loses it at 3
 * decimals and keeps it at 4.
 */
#include "fixedtext.h"

namespace Spectrane {

QString fixedText(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(QLatin1Char('-'))) {
        bool allZero = true;
        for (int i = 1; i < text.size() && allZero; ++i)
            allZero = text.at(i) == QLatin1Char('0') || text.at(i) == QLatin1Char('.');
        if (allZero)
            text.remove(0, 1);
    }
    return text;
}

} // namespace Spectrane
