#pragma once

#include <corvane/model/imeasurement.h>

#include <QObject>

namespace Application {

// Announces a change of any measurement (name, colour, visibility, export
// mark, voice note, a state read back), after the measurement's own
// changed() signal.
// A view or journal that follows many measurements listens here once
// instead of connecting to each: a connection costs every measurement of a
// long session a few hundred bytes of bookkeeping, per listener.
//
// The signal is emitted in the thread that changed the measurement; a
// receiver in another thread gets it queued, when the measurement may be
// gone: it only compares the pointer with those it holds.
class MeasurementChanges : public QObject
{
    Q_OBJECT

public:
    // Null while the program shuts down.
    static MeasurementChanges *instance();

    void announce(IMeasurement *measurement);

    // While one lives, the changes made in its thread are not announced:
    // measurements restored on a worker belong to no one yet, and each
    // announcement would reach the window's listeners queued, after they
    // may have taken the measurement.
    class QuietThread
    {
    public:
        QuietThread();
        ~QuietThread();
        QuietThread(QuietThread const &) = delete;
        QuietThread &operator=(QuietThread const &) = delete;
    };

signals:
    void changed(Application::IMeasurement *measurement);
};

} // namespace Application
