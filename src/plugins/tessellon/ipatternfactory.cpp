/*
 * Supplies an empty answer for each factory call (no identifiers, null pattern, null widgets, null
 * pixmap), so a subclass overrides only what it serves and callers must be ready for null.
 */
#include "ipatternfactory.h"

namespace Tessellon {

IPatternFactory::IPatternFactory(QObject *parent)
    : QObject(parent)
{ }

IPatternFactory::~IPatternFactory() = default;

QList<QByteArray> IPatternFactory::availableIds() const
{
    return {};
}

PatternPtr IPatternFactory::createPattern(QByteArray const &)
{
    return {};
}

PatternWidget *IPatternFactory::createWidget(QByteArray const &)
{
    return nullptr;
}

PatternSettingsWidget *IPatternFactory::createSettingsWidget(QByteArray const &)
{
    return nullptr;
}

QPixmap IPatternFactory::createPatternIcon(QByteArray const &, QSize const &) const
{
    return QPixmap();
}

} // namespace Tessellon
