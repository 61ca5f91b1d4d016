/*
 * Sleeps and device waits for the thread that runs an exchange. The abort flag is kept per thread,
 * so it must be set on the thread that later waits. waitForInput() looks at it before each slice,
 * while delayFor() ignores it and runs its full time.
 */
#include "timing.h"

#include <QAbstractSocket>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QIODevice>
#include <QSerialPort>
#include <QThread>

namespace Meter {
namespace Internal {

namespace {
thread_local std::atomic<bool> const *t_abortFlag = nullptr;
} // namespace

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
        // Rounded up to whole microseconds: a rest of 1 ns sleeps 1 µs, where rounding down would
        // give 0 and spin.
        QThread::usleep(static_cast<unsigned long>((left + 999) / 1000));
    }
}

void setAbortFlag(std::atomic<bool> const *flag)
{
    // Only the pointer is kept, so the flag must outlive its use here or be replaced by null
    // first.
    t_abortFlag = flag;
}

std::atomic<bool> const *abortFlag()
{
    return t_abortFlag;
}

bool abortRequested()
{
    return t_abortFlag && t_abortFlag->load();
}

bool waitForInput(QIODevice *device, int ms)
{
    if (!device)
        return false;
    auto *const socket = qobject_cast<QAbstractSocket *>(device);
    auto *const port = qobject_cast<QSerialPort *>(device);
    if (!socket && !port)
        return device->waitForReadyRead(ms);
    QDeadlineTimer const deadline(ms < 0 ? 0 : ms);
    for (;;) {
        if (abortRequested())
            return false;
        int const slice = static_cast<int>(qMin<qint64>(deadline.remainingTime(), AbortSlice));
        // Bytes buffered before the call raise no new readyRead, so bytesAvailable() has to be
        // asked too.
        if (device->waitForReadyRead(slice) || device->bytesAvailable() > 0)
            return true;
        // A device that can deliver nothing more answers at once: waiting
        // on would only spin.
        if (socket && socket->state() != QAbstractSocket::ConnectedState)
            return false;
        if (port
            && (!port->isOpen()
                || (port->error() != QSerialPort::NoError
                    && port->error() != QSerialPort::TimeoutError)))
            return false;
        if (deadline.hasExpired())
            return false;
    }
}

} // namespace Internal
} // namespace Meter
