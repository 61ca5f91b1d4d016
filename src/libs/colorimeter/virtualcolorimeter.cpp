/*
 * Produces readings by calculation: a blackbody or daylight spectrum at the chosen colour
 * temperature, or a simulated waveform in temporal mode. measure() stores its results in three
 * slots of the private object, and reading() returns the slot that the current mode selects, so a
 * mode change can expose a different reading or none. The mutex covers the slots, but the setters
 * do not take it, so settings should be changed while no other thread is measuring or reading. The
 * open flag only controls the opened and closed signals; measure() does not consult it.
 */
#include "virtualcolorimeter.h"

#include "readings.h"

#include <meter/busyhelper.h>

#include <spectrane/colorimetry/colorimetry.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <spectrane/temporal/flicker.h>

#include <QDataStream>
#include <QThread>
#include <QVariant>

#include <mutex>

namespace Colorimeter {
namespace Internal {

class VirtualColorimeterPrivate
{
public:
    // These three values supply the text of setupParameters(). measure() does not pass them to the
    // spectrum functions.
    double wavelengthStart = 360.0;
    double wavelengthEnd = 1100.0;
    double wavelengthStep = 2.0;
    double cct = 2856.0;
    int mode = VirtualColorimeter::Spectral;
    Spectrane::PhotometricType accessoryPhotometricType = 0;
    double normalYLevel = 100.0;
    Spectrane::TemporalSimulationType temporalSimulationType = 0;
    int spectralSimulationType = BlackbodySimulation;
    bool open = false;
    bool normalizeY = true;
    int measurementDelay = 200;

    // Another thread may ask for the last reading while a measurement
    // replaces it.
    mutable std::mutex readingsMutex;
    // A temporal measurement leaves only the temporal slot filled, a spectral one fills the
    // spectral and tristimulus slots, and the other two modes fill the tristimulus slot alone.
    QSharedPointer<ITemporalReading> temporalReading;
    QSharedPointer<ISpectralReading> spectralReading;
    QSharedPointer<ITristimulusReading> tristimulusReading;
};

} // namespace Internal

VirtualColorimeter::VirtualColorimeter(QByteArray const &)
    : d(new Internal::VirtualColorimeterPrivate)
{ }

VirtualColorimeter::~VirtualColorimeter()
{
    // This object is the sole owner of d. QObject classes cannot be copied, so no second owner can
    // arise.
    delete d;
}

QList<QByteArray> VirtualColorimeter::supportedModels()
{
    return { QByteArrayLiteral("KV-900") };
}

QByteArray VirtualColorimeter::serialNumber() const
{
    return tr("Virtual Colorimeter").toLatin1();
}

QByteArray VirtualColorimeter::model() const
{
    return QByteArrayLiteral("KV-900");
}

Meter::IMeter::ModelList VirtualColorimeter::availableModels() const
{
    return supportedModels();
}

bool VirtualColorimeter::isOpen() const
{
    return d->open;
}

bool VirtualColorimeter::open()
{
    // The signal marks a change of state, so repeated calls succeed silently.
    if (!d->open) {
        d->open = true;
        emit opened();
    }
    return true;
}

bool VirtualColorimeter::close()
{
    if (d->open) {
        d->open = false;
        emit closed();
    }
    return true;
}

bool VirtualColorimeter::measure()
{
    // Lives until measure() returns, so the meter stays busy through the delay at the end as well.
    // A caller that finds it already busy gets false and an error status with code -1, and the
    // stored readings stay untouched.
    Meter::BusyHelper busy(this);
    if (busy.isPreviouslyBusy())
        return setStatus(Meter::MeterStatus::Error, -1, tr("Meter is busy"),
                         QDateTime::currentDateTime());

    if (isTemporal()) {
        QSharedPointer<Spectrane::Temporal> const waveform(
            new Spectrane::Flicker(Spectrane::Flicker::simulate(d->temporalSimulationType)));
        auto const reading
            = QSharedPointer<TemporalReading>::create(waveform, QDateTime::currentDateTime());
        // Its readings name the meter, as a meter's records do.
        reading->setMeterIdentity(serialNumber(), model());
        // Taken only once the new reading is complete, so readers wait just for the exchange of
        // pointers. The lock ends with this block, before the sleep below.
        std::lock_guard<std::mutex> locker(d->readingsMutex);
        d->spectralReading.reset();
        d->tristimulusReading.reset();
        d->temporalReading = reading;
    } else {
        Spectrane::Spectrum spectrum = d->spectralSimulationType == DaylightSimulation
            ? Spectrane::Colorimetry::daylightSpectrum(d->cct)
            : Spectrane::Colorimetry::blackbodySpectrum(d->cct);
        // Scaling comes before the tristimulus values are derived, so both readings agree. With
        // the default level of 100, Y comes out as 100 up to rounding.
        if (d->normalizeY)
            spectrum = spectrum.normalize(d->normalYLevel, Spectrane::CIE1931_2Degree);
        auto const spectral
            = QSharedPointer<SpectralReading>::create(spectrum, QDateTime::currentDateTime());
        Spectrane::Tristimulus const values = spectral->tristimulus(Spectrane::CIE1931_2Degree);
        // Photometer mode passes Y alone, the other modes the full X, Y, Z. The spectral reading's
        // time stamp is reused so that both readings of one measurement carry the same time.
        QSharedPointer<TristimulusReading> const tristimulus = d->mode == Photometer
            ? QSharedPointer<TristimulusReading>::create(values.Y(), Spectrane::CIE1931_2Degree,
                                                         spectral->timeStamp())
            : QSharedPointer<TristimulusReading>::create(values, Spectrane::CIE1931_2Degree,
                                                         spectral->timeStamp());
        // The identity is set before the readings are stored, because other threads can hold them
        // from then on.
        spectral->setMeterIdentity(serialNumber(), model());
        tristimulus->setMeterIdentity(serialNumber(), model());
        std::lock_guard<std::mutex> locker(d->readingsMutex);
        d->temporalReading.reset();
        d->spectralReading.reset();
        // Outside Spectral mode the slot stays empty, so a later switch to Spectral returns null
        // until the next measurement and not an outdated spectrum.
        if (d->mode == Spectral)
            d->spectralReading = spectral;
        // Filled in Spectral mode too, which lets a caller switch to Tristimulus and read the
        // matching values without measuring again.
        d->tristimulusReading = tristimulus;
    }

    // The reading is already stored and the mutex released, so another thread can fetch the new
    // result during the wait.
    if (d->measurementDelay > 0)
        QThread::msleep(static_cast<unsigned long>(d->measurementDelay));
    return true;
}

QSharedPointer<Meter::IReading> VirtualColorimeter::reading() const
{
    // The returned shared pointer keeps its reading alive even if the next measurement empties the
    // slot.
    std::lock_guard<std::mutex> locker(d->readingsMutex);
    switch (d->mode) {
    case Temporal:
        return d->temporalReading;
    case Spectral:
        return d->spectralReading;
    // Photometer and Tristimulus share one slot. After a switch between them without a new
    // measurement, the reading is still the one made in the earlier mode.
    default:
        return d->tristimulusReading;
    }
}

QList<QPair<QString, QString>> VirtualColorimeter::setupParameters() const
{
    // Six significant digits without trailing zeros: 2856.0 becomes "2856", while 1234567.0 would
    // become "1.23457e+06".
    auto number = [](double value) { return QString::number(value, 'g', 6); };
    return {
        { tr("Color Temperature"), tr("%1 K").arg(number(d->cct)) },
        { tr("Wavelength Range"),
          tr("%1 to %2 every %3 nm.")
              .arg(number(d->wavelengthStart), number(d->wavelengthEnd),
                   number(d->wavelengthStep)) },
    };
}

Meter::IChannel::ChannelPtr VirtualColorimeter::takeChannel()
{
    return {};
}

void VirtualColorimeter::setChannel(Meter::IChannel::ChannelPtr &)
{
    // The simulated instrument never holds a channel.
    Meter::IChannel::ChannelPtr none;
    // The base class takes a non-const reference, so a named null pointer is needed. The caller's
    // own pointer is left as it was.
    IColorimeter::setChannel(none);
}

Spectrane::PhotometricType VirtualColorimeter::accessoryPhotometricMode(short) const
{
    // One type is kept for the whole meter, so the index makes no difference here or in the
    // setter.
    return d->accessoryPhotometricType;
}

double VirtualColorimeter::minimumCCT(SpectralSimulationType type) const
{
    return type == DaylightSimulation ? 4000.0 : 1000.0;
}

double VirtualColorimeter::maximumCCT(SpectralSimulationType type) const
{
    return type == DaylightSimulation ? 25000.0 : 10000.0;
}

double VirtualColorimeter::CCT() const
{
    return d->cct;
}

void VirtualColorimeter::setCCT(double cct)
{
    d->cct = cct;
}

VirtualColorimeter::Mode VirtualColorimeter::mode() const
{
    return static_cast<Mode>(d->mode);
}

void VirtualColorimeter::setMode(Mode mode)
{
    if (d->mode != mode)
        d->mode = mode;
}

bool VirtualColorimeter::normalizeY() const
{
    return d->normalizeY;
}

void VirtualColorimeter::setNormalizeY(bool normalize)
{
    if (d->normalizeY != normalize)
        d->normalizeY = normalize;
}

double VirtualColorimeter::normalYLevel() const
{
    return d->normalYLevel;
}

void VirtualColorimeter::setNormalYLevel(double level)
{
    if (!(d->normalYLevel == level))
        d->normalYLevel = level;
}

bool VirtualColorimeter::isTemporal() const
{
    return d->mode == Temporal;
}

void VirtualColorimeter::setTemporal(bool on)
{
    // Switching off selects Tristimulus whatever the mode was, so setTemporal(false) also ends
    // Spectral mode. setSpectral(false) likewise ends Temporal mode.
    d->mode = on ? Temporal : Tristimulus;
}

bool VirtualColorimeter::isSpectral() const
{
    return d->mode == Spectral;
}

void VirtualColorimeter::setSpectral(bool on)
{
    d->mode = on ? Spectral : Tristimulus;
}

Spectrane::TemporalSimulationType VirtualColorimeter::temporalSimulationType() const
{
    return d->temporalSimulationType;
}

SpectralSimulationType VirtualColorimeter::spectralSimulationType() const
{
    return static_cast<SpectralSimulationType>(d->spectralSimulationType);
}

void VirtualColorimeter::setAccessoryPhotometricMode(short, Spectrane::PhotometricType type)
{
    if (d->accessoryPhotometricType != type)
        d->accessoryPhotometricType = type;
}

void VirtualColorimeter::setTemporalSimulationType(Spectrane::TemporalSimulationType type)
{
    d->temporalSimulationType = type;
}

void VirtualColorimeter::setSpectralSimulationType(SpectralSimulationType type)
{
    d->spectralSimulationType = type;
}

int VirtualColorimeter::measurementDelay() const
{
    return d->measurementDelay;
}

void VirtualColorimeter::setMeasurementDelay(int milliseconds)
{
    // Negative values become 0, which measure() treats as no wait.
    d->measurementDelay = qMax(0, milliseconds);
}

QVariant &operator<<(QVariant &variant, VirtualColorimeter const &meter)
{
    // Only the colour temperature and the temporal simulation type are saved. Mode, spectral type,
    // scaling and delay remain whatever the receiving meter has.
    QVariantMap map;
    map.insert(QStringLiteral("CCT"), meter.CCT());
    map.insert(QStringLiteral("SimulationType"),
               QVariant::fromValue<qint16>(static_cast<qint16>(meter.temporalSimulationType())));
    variant = map;
    return variant;
}

QVariant const &operator>>(QVariant const &variant, VirtualColorimeter &meter)
{
    // A variant that holds no map gives an empty one here, and both settings then become zero.
    QVariantMap const map = variant.toMap();
    bool ok = false;
    double const cct = map.value(QStringLiteral("CCT")).toDouble(&ok);
    meter.setCCT(ok ? cct : 0.0);
    // This call overwrites ok, so the colour temperature has to be applied before it. The value is
    // later cut to 16 bits: 70000 would arrive as 4464.
    int const type = map.value(QStringLiteral("SimulationType")).toInt(&ok);
    meter.setTemporalSimulationType(ok ? static_cast<qint16>(type) : 0);
    return variant;
}

QDataStream &operator<<(QDataStream &stream, VirtualColorimeter const &meter)
{
    QVariant variant;
    // The stream carries the same map as the variant form, so both share their keys and their
    // fallback to zero.
    variant << meter;
    return stream << variant;
}

QDataStream &operator>>(QDataStream &stream, VirtualColorimeter &meter)
{
    QVariant variant;
    stream >> variant;
    variant >> meter;
    return stream;
}

} // namespace Colorimeter
