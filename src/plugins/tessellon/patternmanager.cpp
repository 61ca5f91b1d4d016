/*
 * Passes each request for a pattern, widget, settings panel or icon to the factory registered
 * under the identifier. The registry is shared by all managers in the process, while the
 * full-screen choices belong to each manager. Factories must be registered before their patterns
 * can be made, and an unknown identifier gives null, or a blank picture for icons.
 */
#include "patternmanager.h"

#include "patternsapplication.h"

#include <QHash>

namespace Tessellon {

namespace {

// Factories by identifier; not owned.
QHash<QByteArray, IPatternFactory *> &registry()
{
    // Created on the first call, so factories can register even while other static objects are
    // still being set up.
    static QHash<QByteArray, IPatternFactory *> factories;
    return factories;
}

} // namespace

PatternManager::PatternManager(PatternsApplication *application)
    : IPatternFactory(application)
    , m_application(application)
{ }

PatternManager::~PatternManager() = default;

PatternsApplication *PatternManager::application() const
{
    return m_application;
}

void PatternManager::registerFactory(QByteArray const &id, QObject *factory)
{
    // An object that is not a pattern factory is ignored. A second factory under the same
    // identifier replaces the first.
    if (auto *patternFactory = qobject_cast<IPatternFactory *>(factory))
        registry().insert(id, patternFactory);
}

void PatternManager::registerFactories(QList<QByteArray> const &ids, QObject *factory)
{
    for (QByteArray const &id : ids)
        registerFactory(id, factory);
}

void PatternManager::unregisterFactory(QByteArray const &id, QObject *factory)
{
    auto *patternFactory = qobject_cast<IPatternFactory *>(factory);
    // Only the factory now registered can remove the entry: if B has replaced A under an
    // identifier, unregistering A leaves B in place. As the registry does not own factories, each
    // must be unregistered before it is destroyed, or its pointer stays behind.
    if (patternFactory && registry().value(id) == patternFactory)
        registry().remove(id);
}

void PatternManager::unregisterFactories(QList<QByteArray> const &ids, QObject *factory)
{
    for (QByteArray const &id : ids)
        unregisterFactory(id, factory);
}

IPatternFactory *PatternManager::factory(QByteArray const &id)
{
    return registry().value(id, nullptr);
}

QList<IPatternFactory *> PatternManager::factories()
{
    // A factory registered under three identifiers appears three times, and the order is not
    // defined.
    return registry().values();
}

PatternPtr PatternManager::createPattern(QByteArray const &id)
{
    IPatternFactory *found = factory(id);
    return found ? found->createPattern(id) : PatternPtr();
}

PatternWidget *PatternManager::createWidget(QByteArray const &id)
{
    IPatternFactory *found = factory(id);
    return found ? found->createWidget(id) : nullptr;
}

PatternSettingsWidget *PatternManager::createSettingsWidget(QByteArray const &id)
{
    IPatternFactory *found = factory(id);
    return found ? found->createSettingsWidget(id) : nullptr;
}

QPixmap PatternManager::createPatternIcon(QByteArray const &id, QSize const &size) const
{
    if (IPatternFactory *found = factory(id))
        return found->createPatternIcon(id, size);
    QPixmap blank(size);
    // A new pixmap has undefined content, so it is filled. The caller gets a picture of the
    // requested size, not the null pixmap of the base class.
    blank.fill(Qt::transparent);
    return blank;
}

bool PatternManager::allowFullScreen() const
{
    return m_allowFullScreen;
}

void PatternManager::setAllowFullScreen(bool allow)
{
    m_allowFullScreen = allow;
}

int PatternManager::currentScreen() const
{
    return m_currentScreen;
}

void PatternManager::setCurrentScreen(int screen)
{
    // Only stored: no signal is emitted, and the number is not compared with the screens present.
    m_currentScreen = screen;
}

} // namespace Tessellon
