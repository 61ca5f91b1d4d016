/*
 * Puts the lamp interface on top of one device link, which the lamp creates, owns and shares with
 * its calibration base. Calls that need the device ask isOpen() first. A closed lamp gives a
 * neutral answer (0, -1, false or empty) and ignores setters. Words from the link become amperes,
 * volts and flags here, while limits and label lists depend on the model alone and work on a
 * closed lamp too. Default timings are shared by the whole process behind a mutex and copied into
 * each lamp as it is made.
 */
#include "ollamp.h"

#include "internal/ollampprivate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cmath>
#include <mutex>

namespace AMPERON {

using Internal::OLLampPrivate;

namespace {

// Function-local statics are built on first use, so a lamp made during static initialisation still
// finds a ready mutex and timings.
std::mutex &timingsMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Returns a reference, so timingsMutex() must be held for as long as the result is used.
OLTimings &sharedTimings()
{
    static OLTimings timings;
    return timings;
}

// Status bits of the device link.
enum : int {
    // These are bit numbers for OLLampPrivate::statusBit(), not masks.
    ApertureAtMinimum = 3,
    ApertureAtMaximum = 4,
    ApertureEnabled = 5,
    ApertureSeeking = 6,
    ShutterOpen = 7,
    LampNotStable = 9,
    LampRamping = 10
};

} // namespace

// The defaults are copied here, so a later setDefaultTimings() leaves this lamp's pacing alone.
OLLamp::OLLamp()
    : d(new OLLampPrivate(this))
{
    d->setTimings(defaultTimings());
    setLamp(d);
}

OLLamp::OLLamp(QByteArray const &model)
    : OLLamp()
{
    d->setModel(model);
}

OLLamp::~OLLamp()
{
    // The calibration base is destroyed after this body, so it must let go of the link before the
    // link is deleted.
    setLamp(nullptr);
    delete d;
    d = nullptr;
}

QList<QByteArray> OLLamp::supportedModels()
{
    return { QByteArrayLiteral("OL-400C"), QByteArrayLiteral("OL-400CS") };
}

void OLLamp::setDefaultTimings(OLTimings const &timings)
{
    std::lock_guard<std::mutex> locker(timingsMutex());
    sharedTimings() = timings;
}

OLTimings OLLamp::defaultTimings()
{
    std::lock_guard<std::mutex> locker(timingsMutex());
    return sharedTimings();
}

void OLLamp::setTimings(OLTimings const &timings)
{
    d->setTimings(timings);
}

OLTimings OLLamp::timings() const
{
    return d->timings();
}

Internal::OLLampPrivate *OLLamp::link() const
{
    return d;
}

QByteArray OLLamp::serialNumber() const
{
    return isOpen() ? QByteArray::number(d->serialNumber()) : QByteArray();
}

QByteArray OLLamp::model() const
{
    return d->model();
}

QString OLLamp::version() const
{
    return isOpen() ? QString::number(d->firmwareVersion(), 'g', 6) : QString();
}

void OLLamp::setModel(QByteArray const &model)
{
    // The model decides the current limits and label lists, so it stays fixed while the lamp is
    // open.
    if (!isOpen())
        d->setModel(model);
}

QByteArray OLLamp::saveState() const
{
    return isOpen() ? d->saveState() : QByteArray();
}

bool OLLamp::restoreState(QByteArray const &state)
{
    return isOpen() && d->restoreState(state);
}

bool OLLamp::readAfresh()
{
    return isOpen() && d->readFlashAfresh();
}

QString OLLamp::changedImage() const
{
    return d->flashChanged() ? tr("the lamp's memory") : QString();
}

QList<QByteArray> OLLamp::availableModels() const
{
    return supportedModels();
}

bool OLLamp::isOpen() const
{
    return d->isOpen();
}

bool OLLamp::open()
{
    if (!d->open())
        return false;
    // The calibration base learns of the opening before the signal goes out, so a directly
    // connected slot finds it up to date. close() keeps the same order, and a failure in either
    // reaches neither the base nor the signal.
    onOpened();
    emit opened();
    return true;
}

bool OLLamp::close()
{
    if (!d->close())
        return false;
    onClosed();
    emit closed();
    return true;
}

double OLLamp::minimumTargetCurrent() const
{
    return OLLampPrivate::minimumCurrentTarget(model());
}

double OLLamp::maximumTargetCurrent() const
{
    return OLLampPrivate::maximumCurrentTarget(model());
}

double OLLamp::targetCurrent() const
{
    // The cast undoes sign extension: a target of 40000 mA held as the 16-bit value -25536 becomes
    // 40000 again, and so 40.0 A.
    return isOpen() ? quint16(d->setupValue(Internal::SetupTargetCurrent)) / 1000.0 : 0.0;
}

// Both limits are themselves allowed. With wait set, success means the measured current came near
// the target within settleTimeoutMs. lampCurrent() is 0 while the lamp is off, so a wait for 0.1 A
// or more needs the lamp on.
bool OLLamp::setTargetCurrent(double amperes, bool wait)
{
    if (!isOpen())
        return false;
    // Written as a negated comparison so that NaN is refused as well; NaN would pass both range
    // checks below.
    if (!(amperes >= 0.0))
        return false;
    // Below the lamp's range the source cannot regulate the current.
    if (amperes < minimumTargetCurrent())
        return false;
    if (maximumTargetCurrent() < amperes)
        return false;
    bool const sent = d->setLampTarget(amperes);
    if (!wait)
        return sent;
    QElapsedTimer timer;
    timer.start();
    int const limit = d->timings().settleTimeoutMs;
    while (timer.elapsed() < limit) {
        // For a 6.0 A target, readings between 5.9 A and 6.1 A count as settled.
        if (std::fabs(lampCurrent() - amperes) < 0.1)
            return true;
        // Keeps the calling thread's events moving during the wait, so slots may run, and may call
        // this lamp, before the method returns.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return false;
}

double OLLamp::colorTemperature() const
{
    return isOpen() && d->isLampOn() ? double(d->displayValue()) : 0.0;
}

double OLLamp::lampVoltage() const
{
    return isOpen() && d->isLampOn() ? d->lampVoltageWord() / 1000.0 : 0.0;
}

double OLLamp::lampCurrent() const
{
    return isOpen() && d->isLampOn() ? d->lampCurrentWord() / 1000.0 : 0.0;
}

double OLLamp::lampReading(int index) const
{
    return isOpen() ? d->lampReading(index) : 0.0;
}

double OLLamp::displayReading() const
{
    return isOpen() ? d->monitorValue() : 0.0;
}

bool OLLamp::isApertureEnabled() const
{
    return isOpen() && d->statusBit(ApertureEnabled);
}

bool OLLamp::isApertureSeeking() const
{
    return isOpen() && d->statusBit(ApertureSeeking);
}

bool OLLamp::isApertureAtMinimum() const
{
    return isOpen() && d->statusBit(ApertureAtMinimum);
}

bool OLLamp::isApertureAtMaximum() const
{
    return isOpen() && d->statusBit(ApertureAtMaximum);
}

void OLLamp::setAutoRange(bool on) const
{
    if (isOpen())
        d->setAutoRange(on);
}

bool OLLamp::isAutoRange() const
{
    return isOpen() && d->isAutoRange();
}

void OLLamp::autoUpdate(bool on)
{
    if (isOpen())
        d->setAutoUpdate(on);
}

bool OLLamp::isAutoUpdate() const
{
    return isOpen() && d->isAutoUpdate();
}

bool OLLamp::isDisplayOff() const
{
    return false;
}

QStringList OLLamp::unitsLabels() const
{
    return d->unitsLabels(model());
}

int OLLamp::units() const
{
    // The mask keeps a unit within 0 to 255, so -1 can only mean a closed lamp.
    return isOpen() ? (d->monitorUnits() & 0xff) : -1;
}

void OLLamp::setUnits(int units) const
{
    if (isOpen())
        d->setMonitorUnits(uchar(units & 0xff));
}

bool OLLamp::isLampOn() const
{
    return isOpen() && d->isLampOn();
}

void OLLamp::setLampStatus(bool on)
{
    if (isOpen())
        d->setLampOn(on);
}

bool OLLamp::isLampStable() const
{
    // The device bit has the opposite sense, hence the negation. A closed lamp counts as not
    // stable.
    return isOpen() && !d->statusBit(LampNotStable);
}

bool OLLamp::isLampRamping() const
{
    return isOpen() && d->statusBit(LampRamping);
}

bool OLLamp::isShutterOpen() const
{
    return isOpen() && d->statusBit(ShutterOpen);
}

QStringList OLLamp::rangeLabels() const
{
    return OLLampPrivate::ranges(model());
}

int OLLamp::range() const
{
    return isOpen() ? d->rangeUnits() : -1;
}

void OLLamp::setRange(int range) const
{
    if (isOpen())
        d->setRangeUnits(uchar(range & 0xff));
}

qint64 OLLamp::lifetimeElapsedTime() const
{
    if (!isOpen())
        return 0;
    // The counter is unsigned, so the cast keeps values from 2^31 upwards positive. It runs in
    // tenths and the division drops the remainder: 12345 gives 1234.
    return qint64(quint32(d->setupValue(Internal::SetupLifetime)) / 10u);
}

QStringList OLLamp::lampUnitsLabels() const
{
    return OLLampPrivate::lampUnitsLabels(model());
}

int OLLamp::lampUnits() const
{
    return isOpen() ? (d->lampUnits() & 0xff) : -1;
}

void OLLamp::setLampUnits(int units) const
{
    if (isOpen())
        d->setLampUnits(uchar(units & 0xff));
}

quint64 OLLamp::lampTimer() const
{
    if (!isOpen())
        return 0;
    return quint32(d->setupValue(Internal::SetupLampTimer)) / 10u;
}

void OLLamp::setLampTimer(quint64) { }

bool OLLamp::isCalibrationSupported() const
{
    return true;
}

double OLLamp::userCalibrationFactor(int index) const
{
    return isOpen() ? double(d->userCalibrationFactor(index)) : 0.0;
}

// The factor passes through float, so reading it back may differ from the double given here after
// about seven digits.
void OLLamp::setUserCalibrationFactor(int index, double factor)
{
    if (isOpen())
        d->setUserCalibrationFactor(index, float(factor));
}

double OLLamp::colorTemperatureAmperes(int index) const
{
    return isOpen() ? double(d->colorTemperatureAmperes(index)) : 0.0;
}

double OLLamp::colorTemperatureKelvin(int index) const
{
    return isOpen() ? double(d->colorTemperatureKelvin(index)) : 0.0;
}

void OLLamp::setColorTemperatureAmperes(int index, double amperes)
{
    if (isOpen())
        d->setColorTemperatureAmperes(index, float(amperes));
}

void OLLamp::setColorTemperatureKelvin(int index, double kelvin)
{
    if (isOpen())
        d->setColorTemperatureKelvin(index, float(kelvin));
}

// Level indexes run from 0 to 5.
int OLLamp::maximumColorTemperatures() const
{
    return 6;
}

QList<QSharedPointer<Lamp::ICalibrationProcess>> OLLamp::calibrationProcessList() const
{
    return {};
}

QSharedPointer<Lamp::ICalibrationProcess> OLLamp::calibrationProcess(int) const
{
    return {};
}

void OLLamp::serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const { }

void OLLamp::deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) { }

} // namespace AMPERON
