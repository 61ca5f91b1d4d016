#pragma once

#include <mutex>

namespace Application {

class CaptureReceiver;

namespace Internal {

// The way from a capture to its receiver, shared by both. Readings may
// still be on their way through the activity's thread after the receiver
// has gone (a tool closed while its capture winds down): the receiver
// closes the gate on its way out, and whatever comes later goes nowhere.
// A call in progress finishes before the gate closes; the lock is
// recursive, so a receiver may close its own gate from inside a call.
class ReceiverGate
{
public:
    explicit ReceiverGate(CaptureReceiver *receiver)
        : m_receiver(receiver)
    { }

    template<typename Call> void pass(Call &&call)
    {
        std::lock_guard<std::recursive_mutex> const lock(m_lock);
        if (m_receiver)
            call(*m_receiver);
    }

    void close()
    {
        std::lock_guard<std::recursive_mutex> const lock(m_lock);
        m_receiver = nullptr;
    }

private:
    std::recursive_mutex m_lock;
    CaptureReceiver *m_receiver;
};

} // namespace Internal
} // namespace Application
