/*
 * Makes the on/off pattern, its display surface, its settings panel and its icon, all under one
 * identifier. LoadPatternFactory() puts a factory into the pattern manager's registry, where the
 * workspace finds it when a pattern is added. The create methods answer an identifier other than
 * OnOffPattern::Id with a null result.
 */
#include "responsetimepatternfactory.h"

#include "onoffpattern.h"
#include "onoffpatternsettings.h"
#include "onoffpatternwidget.h"
#include "patternmanager.h"

#include <utils/style/pngimage.h>

namespace Tessellon {

ResponseTimePatternFactory::ResponseTimePatternFactory(QObject *parent)
    : IPatternFactory(parent)
{ }

ResponseTimePatternFactory::~ResponseTimePatternFactory() = default;

void ResponseTimePatternFactory::LoadPatternFactory()
{
    // Every factory made here stays for the life of the process, also one
    // that a later call replaces in the registry.
    static QList<ResponseTimePatternFactory *> *const loaded
        = new QList<ResponseTimePatternFactory *>;
    auto *factory = new ResponseTimePatternFactory;
    loaded->append(factory);
    // The keys come from availableIds(), so an identifier added there is registered too; the
    // create methods must then accept it as well.
    PatternManager::registerFactories(factory->availableIds(), factory);
}

QList<QByteArray> ResponseTimePatternFactory::availableIds() const
{
    return { OnOffPattern::Id };
}

PatternPtr ResponseTimePatternFactory::createPattern(QByteArray const &id)
{
    if (id != OnOffPattern::Id)
        return {};
    return PatternPtr(new OnOffPattern);
}

PatternWidget *ResponseTimePatternFactory::createWidget(QByteArray const &id)
{
    return id == OnOffPattern::Id ? new OnOffPatternWidget : nullptr;
}

PatternSettingsWidget *ResponseTimePatternFactory::createSettingsWidget(QByteArray const &id)
{
    return id == OnOffPattern::Id ? new OnOffPatternSettings : nullptr;
}

QPixmap ResponseTimePatternFactory::createPatternIcon(QByteArray const &id, QSize const &size) const
{
    if (id != OnOffPattern::Id)
        return QPixmap();
    // The aspect ratio is kept, so the icon can be smaller than asked: a square image in a 32 by
    // 16 box becomes 16 by 16.
    return Utils::readPngPixmap(QStringLiteral(":/tessellon/patterns/images/onoff_22x22.png"))
        .scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
}

} // namespace Tessellon
