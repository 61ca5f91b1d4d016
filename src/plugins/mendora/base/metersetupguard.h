#pragma once

#include <QByteArray>
#include <QPointer>
#include <QSharedPointer>
#include <QWeakPointer>

namespace Application {
class DeviceJobs;
class IApplication;
} // namespace Application

namespace Meter {
class IMeter;
}

namespace Calibrator {

// What a calibration, an inspection or a tool found set on a meter before
// it set the meter up for its captures (sync, exposure, aperture,
// accessory, range: the meter's setup), put back as found when it ends,
// whether by Finish, Cancel, a failure or a lost meter: a calibration
// changes only what it calibrates. A meter that is away when the work ends
// takes its setup back as soon as it opens again, if it is the same
// instrument; a meter that is measuring takes it once it is done.
//
// The editors, the Inspect mode and the wavelength-alignment tool each keep
// one, from the moment they take a meter (or start their captures) to the
// moment they end. The meter is written by the calibration program's jobs
// (CalibrationApplication::meterJobs()), marked busy meanwhile; under
// another program's services nothing is put back.
class MeterSetupGuard
{
public:
    explicit MeterSetupGuard(Application::IApplication *application);
    // Puts back what it holds, once the event loop turns.
    ~MeterSetupGuard();

    MeterSetupGuard(MeterSetupGuard const &) = delete;
    MeterSetupGuard &operator=(MeterSetupGuard const &) = delete;

    // Remembers the meter's setup as it is now. A guard that holds one for
    // the same meter keeps the one it has (the meter may have been set up
    // for the captures since); one that holds another meter's puts that
    // back first. A meter that is closed is remembered when it opens.
    void hold(QSharedPointer<Meter::IMeter> const &meter);
    // Puts the remembered setup back into the meter and forgets it.
    void restore();
    // Whether a setup (or a meter whose setup is still to be read) is held.
    bool isHolding() const;

private:
    void remember();

    // The program's, which may go before the guard.
    QPointer<Application::DeviceJobs> m_jobs;
    QWeakPointer<Meter::IMeter> m_meter;
    QByteArray m_setup;
    // The model and serial number the setup belongs to.
    QByteArray m_instrument;
};

} // namespace Calibrator
