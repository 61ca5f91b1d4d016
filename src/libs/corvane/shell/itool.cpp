/*
 * Frames the header and footer of a tool's report text.
 */
#include "itool.h"

namespace Application {

ITool::ITool(IApplication *)
    : QObject(nullptr)
{ }

ITool::~ITool() = default;

QString ITool::formatHeader(QString const &text) const
{
    QString const rule = QString(79, QLatin1Char('-')) + QLatin1Char('\n');
    QString body = text;
    // Prefixes the lines after the first, which gets its own below: "a\nb" becomes "| a\n| b".
    body.replace(QLatin1Char('\n'), QLatin1String("\n| "));
    return rule + QLatin1String("| ") + body + QLatin1Char('\n') + rule;
}

QString ITool::formatFooter(QString const &text) const
{
    return QLatin1Char('\n') + text + QLatin1String("\n\n****\n\n");
}

} // namespace Application
