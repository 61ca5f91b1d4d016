#pragma once

#include <QSharedPointer>

#include <functional>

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
// The job lets go of the meter on the window's thread, in its event loop
// (letting go of the last hold closes the meter, an exchange of its own).
class MeterJob
{
public:
    using Work = std::function<void(Meter::IMeter &meter)>;

    // False, with nothing run, when the meter is missing or busy already
    // (a capture, another job). Called on the window's thread.
    static bool start(QSharedPointer<Meter::IMeter> const &meter, Work work);

    // Until every job started so far has ended, or `msecs` have passed;
    // true when they all ended.
    static bool waitForAll(int msecs);
    // Cuts the exchanges of every job under way short until all have ended,
    // and lets go of their meters: for the end of the program's services,
    // which no job may outlive (a meter that hangs would keep it waiting).
    static void endAll();
};

} // namespace Calibrator
