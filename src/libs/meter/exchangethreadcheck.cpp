/*
 * Notes requests that are posted on the application's main thread while at least one check object
 * is alive. The living objects are counted in an atomic, so without any a post costs one load; the
 * notes are shared by all checks and guarded by a mutex.
 */
#include "exchangethreadcheck.h"

#include "imessage.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <mutex>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define METER_PRINT_STACK() __sanitizer_print_stack_trace()
#endif
#endif
#ifndef METER_PRINT_STACK
#define METER_PRINT_STACK()
#endif

namespace Meter {

namespace {

std::atomic<int> s_living { 0 };

std::mutex &notedLock()
{
    static std::mutex lock;
    return lock;
}

QStringList &notedPosts()
{
    static QStringList posts;
    return posts;
}

} // namespace

ExchangeThreadCheck::ExchangeThreadCheck()
{
    // Only the first of overlapping checks empties the list; notes stay readable after the last
    // one is gone, until a new first one starts.
    if (s_living.fetch_add(1) == 0) {
        std::lock_guard<std::mutex> guard(notedLock());
        notedPosts().clear();
    }
}

ExchangeThreadCheck::~ExchangeThreadCheck()
{
    s_living.fetch_sub(1);
}

QStringList ExchangeThreadCheck::noted()
{
    std::lock_guard<std::mutex> guard(notedLock());
    return notedPosts();
}

void ExchangeThreadCheck::notePost(char const *request, IMessage const *message)
{
    if (s_living.load(std::memory_order_relaxed) == 0)
        return;
    // Without an application object there is no main thread to compare with.
    QCoreApplication const *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return;
    QString line = QStringLiteral("a meter's %1 was posted on the window's thread")
                       .arg(QLatin1String(request));
    if (message)
        line += QStringLiteral(" (command %1)")
                    .arg(QString::fromLatin1(message->identifier().isEmpty()
                                                 ? QByteArray(message->metaObject()->className())
                                                 : message->identifier()));
    // Where it was posted from, for the one who mends it (a sanitized build
    // can tell).
    qWarning("%s", qPrintable(line));
    METER_PRINT_STACK();
    // Locked only now, so a message handler run by the warning above can call noted() without a
    // deadlock.
    std::lock_guard<std::mutex> guard(notedLock());
    notedPosts() << line;
}

} // namespace Meter
