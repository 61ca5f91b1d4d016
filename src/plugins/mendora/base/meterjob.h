#pragma once

#include <QSharedPointer>

#include <functional>

class QObject;

namespace Meter {
class IMeter;
}

namespace Calibrator {

// An exchange with a meter that the window asks for, run on a thread of the
// pool and never on the window's: a meter that hangs keeps the job waiting,
// not the window. The meter is marked busy from the moment the job is
// started until its work is over, so that a capture asked for meanwhile is
// refused and says so, the controls that need the meter are off and the
// window names the meter it waits for.
//
// What the work found comes back on the thread of `receiver`, and only
// while the receiver is there: a receiver that goes hears nothing. The job
// lets go of the meter on the thread the meter belongs to (letting go of
// the last hold closes it, an exchange of its own).
class MeterJob
{
public:
    using Work = std::function<bool(Meter::IMeter &meter)>;
    using Done = std::function<void(bool result)>;

    // False, with nothing run, when the meter is missing or busy already
    // (a capture, another job).
    static bool start(QSharedPointer<Meter::IMeter> const &meter, Work work,
                      QObject *receiver = nullptr, Done done = Done());

    // Until every job started so far has ended; what they found is then on
    // its way to the receivers.
    static void waitForAll();
};

} // namespace Calibrator
