#pragma once

#include <functional>
#include <memory>
#include <mutex>

class QObject;

namespace Application {

// The way back to an owner on its own thread, for work done elsewhere: a
// device job's end, a capture's readings. A call passed through it from any
// thread runs on the thread the gate was made on, after the calls passed
// before it from the same thread, once that thread's event loop turns;
// nothing waits for it. The owner closes the gate as it goes, on its own
// thread: what is on its way then goes nowhere (it is let go on that
// thread), and nothing passes any more. Since a call runs on the owner's
// thread and the owner goes on that thread too, a call never meets an owner
// half gone: nothing runs between its destructor's first line and the gate's
// close but the destructor. Shared by the owner and whoever passes calls.
class OwnerGate
{
public:
    // Made on the owner's thread.
    static std::shared_ptr<OwnerGate> create();
    ~OwnerGate();

    OwnerGate(OwnerGate const &) = delete;
    OwnerGate &operator=(OwnerGate const &) = delete;

    // Any thread. False, with `call` let go on this thread, once closed.
    bool pass(std::function<void()> call);
    // The owner's thread: closes the gate, letting go of what is on its way.
    void close();
    bool isOpen() const;
    // The owner's thread: runs here and now what is on its way (the end of
    // a program, whose event loop has ended).
    void deliverWaiting();

private:
    OwnerGate();
    void run(std::function<void()> &call);

    std::weak_ptr<OwnerGate> m_self;
    mutable std::mutex m_lock;
    // Lives on the owner's thread; the calls are posted to it.
    QObject *m_home;
    bool m_open = true;
    // Calls running now (one may run an event loop of its own, a dialog):
    // the home is then let go once the outermost has returned.
    int m_delivering = 0;
};

} // namespace Application
