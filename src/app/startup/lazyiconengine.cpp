#include "lazyiconengine.h"

#include <QtGui/private/qicon_p.h>

namespace Startup {
namespace Internal {

LazyIconEngine::LazyIconEngine()
    : m_engine(new QPixmapIconEngine)
{ }

LazyIconEngine::LazyIconEngine(LazyIconEngine const &other)
    : QIconEngine(other)
    , m_waiting(other.m_waiting)
    , m_engine(other.m_engine->clone())
{ }

LazyIconEngine::~LazyIconEngine() = default;

bool LazyIconEngine::isResource(QString const &fileName)
{
    return fileName.startsWith(QLatin1String(":/"));
}

QIconEngine &LazyIconEngine::loaded() const
{
    // Handed over in the order they came: Qt's engine prefers the first of
    // two images that fit a size alike.
    for (Addition const &each : qAsConst(m_waiting)) {
        if (each.fileName.isEmpty())
            m_engine->addPixmap(each.pixmap, each.mode, each.state);
        else
            m_engine->addFile(each.fileName, each.size, each.mode, each.state);
    }
    m_waiting.clear();
    return *m_engine;
}

void LazyIconEngine::paint(QPainter *painter, QRect const &rect, QIcon::Mode mode,
                           QIcon::State state)
{
    loaded().paint(painter, rect, mode, state);
}

QPixmap LazyIconEngine::pixmap(QSize const &size, QIcon::Mode mode, QIcon::State state)
{
    return loaded().pixmap(size, mode, state);
}

QSize LazyIconEngine::actualSize(QSize const &size, QIcon::Mode mode, QIcon::State state)
{
    return loaded().actualSize(size, mode, state);
}

void LazyIconEngine::addPixmap(QPixmap const &pixmap, QIcon::Mode mode, QIcon::State state)
{
    if (m_waiting.isEmpty())
        m_engine->addPixmap(pixmap, mode, state);
    else
        m_waiting.append({ QString(), QSize(), pixmap, mode, state });
}

void LazyIconEngine::addFile(QString const &fileName, QSize const &size, QIcon::Mode mode,
                             QIcon::State state)
{
    if (isResource(fileName))
        m_waiting.append({ fileName, size, QPixmap(), mode, state });
    else
        loaded().addFile(fileName, size, mode, state);
}

QString LazyIconEngine::key() const
{
    return m_engine->key();
}

QIconEngine *LazyIconEngine::clone() const
{
    return new LazyIconEngine(*this);
}

bool LazyIconEngine::read(QDataStream &in)
{
    return loaded().read(in);
}

bool LazyIconEngine::write(QDataStream &out) const
{
    return loaded().write(out);
}

void LazyIconEngine::virtual_hook(int id, void *data)
{
    // Qt asks whether an icon is null of every icon it copies or adds to,
    // most before they are drawn. An icon is null only while it holds
    // nothing: when Qt's engine calls it not null without the waiting
    // files, it is not null with them either, and they stay unread.
    if (id == IsNullHook && !m_waiting.isEmpty()) {
        m_engine->virtual_hook(id, data);
        if (!*static_cast<bool *>(data))
            return;
    }
    loaded().virtual_hook(id, data);
}

} // namespace Internal
} // namespace Startup
