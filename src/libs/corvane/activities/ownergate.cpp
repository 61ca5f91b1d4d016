#include "ownergate.h"

#include <QCoreApplication>
#include <QObject>

namespace Application {

std::shared_ptr<OwnerGate> OwnerGate::create()
{
    std::shared_ptr<OwnerGate> gate(new OwnerGate);
    gate->m_self = gate;
    return gate;
}

OwnerGate::OwnerGate()
    : m_home(new QObject)
{ }

OwnerGate::~OwnerGate()
{
    // An owner closes its gate as it goes; one that did not leaves the home
    // to its own thread.
    if (m_home)
        m_home->deleteLater();
}

bool OwnerGate::pass(std::function<void()> call)
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (!m_open) {
        lock.unlock();
        call = nullptr;
        return false;
    }
    // Posted under the lock, which the call takes again before it runs: a
    // thread checker sees the hand-over (the event queue's own lock is not
    // seen by it), and the home cannot go meanwhile.
    QMetaObject::invokeMethod(
        m_home, [self = m_self.lock(), call = std::move(call)]() mutable { self->run(call); },
        Qt::QueuedConnection);
    return true;
}

void OwnerGate::run(std::function<void()> &call)
{
    {
        std::lock_guard<std::mutex> const lock(m_lock);
        if (!m_open)
            return;
        ++m_delivering;
    }
    call();
    call = nullptr;
    QObject *left = nullptr;
    {
        std::lock_guard<std::mutex> const lock(m_lock);
        if (--m_delivering == 0 && !m_open)
            std::swap(left, m_home);
    }
    // Closed by the call itself (its owner went): the home is delivering
    // this call, and goes once it is done.
    if (left)
        left->deleteLater();
}

void OwnerGate::close()
{
    QObject *home = nullptr;
    bool delivering = false;
    {
        std::lock_guard<std::mutex> const lock(m_lock);
        if (!m_open)
            return;
        m_open = false;
        delivering = m_delivering > 0;
        home = m_home;
        if (!delivering)
            m_home = nullptr;
    }
    // What is on its way is let go here, outside the lock: it may hold a
    // device, whose last hold closes it.
    if (delivering)
        QCoreApplication::removePostedEvents(home, QEvent::MetaCall);
    else
        delete home;
}

bool OwnerGate::isOpen() const
{
    std::lock_guard<std::mutex> const lock(m_lock);
    return m_open;
}

void OwnerGate::deliverWaiting()
{
    QObject *home;
    {
        std::lock_guard<std::mutex> const lock(m_lock);
        if (!m_open)
            return;
        home = m_home;
    }
    QCoreApplication::sendPostedEvents(home, QEvent::MetaCall);
}

} // namespace Application
