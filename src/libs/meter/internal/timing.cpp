#include "timing.h"

#include <QElapsedTimer>
#include <QThread>

namespace Meter {
namespace Internal {

void delayFor(long long ms)
{
    if (ms <= 0)
        return;
    QElapsedTimer timer;
    timer.start();
    const qint64 total = ms * 1000000;
    for (;;) {
        const qint64 left = total - timer.nsecsElapsed();
        if (left <= 0)
            return;
        QThread::usleep(static_cast<unsigned long>((left + 999) / 1000));
    }
}

} // namespace Internal
} // namespace Meter
