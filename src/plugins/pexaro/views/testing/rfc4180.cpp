/*
 * Splits separated text into lines of cells in one pass, one character at a time, with `quoted`
 * deciding whether separators and line feeds are content or structure.
 */
#include "rfc4180.h"

namespace ViewsTesting {

QList<QStringList> readRfc4180(QString const &text, QChar separator)
{
    QList<QStringList> lines;
    QStringList cells;
    QString cell;
    bool quoted = false;
    bool lineOpen = false;
    for (int i = 0; i < text.size(); ++i) {
        QChar const c = text.at(i);
        lineOpen = true;
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote stands for one and its second half is skipped, so "a""b" reads
                // as a"b.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cell += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"') && cell.isEmpty()) {
            quoted = true;
        } else if (c == separator) {
            cells.append(cell);
            cell.clear();
        } else if (c == QLatin1Char('\n')) {
            cells.append(cell);
            lines.append(cells);
            cells.clear();
            cell.clear();
            lineOpen = false;
        } else {
            cell += c;
        }
    }
    // Keeps a last line without a line feed, while text ending in one gains no extra empty line.
    if (lineOpen) {
        cells.append(cell);
        lines.append(cells);
    }
    return lines;
}

} // namespace ViewsTesting
