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

signals:
    void changed(Application::IMeasurement *measurement);
};

} // namespace Application
