/*
 * Provides what the plug-in's tests share: class registration, hand-made readings, an application
 * and workspace to capture into, and simulated meters. capture() runs a real capture activity and
 * waits until it is destroyed, with RecordingWorkspace collecting the results. AccessoryMeter
 * connects a KVColorimeter to a simulator over local TCP, so its readings come from records whose
 * mode fields a test can set.
 */
#include "mensurixtesting.h"

#include <mensurix/registerclasses.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatusmodel.h>
#include <corvane/capture/workspacecaptureactivity.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/metatypes.h>
#include <corvane/serialization/serializableobjectfactory.h>

#include <colorimeter/readings.h>
#include <meter/reading.h>
#include <meter/tcpchannel.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvreading.h>

#include <kvimages.h>
#include <kvsimulator.h>

#include <QElapsedTimer>
#include <QTest>
#include <QtEndian>

#include <cstring>

namespace MensurixTesting {

using namespace Application;

void registerAll()
{
    // Initialising a function-local static runs the lambda once, even with several threads
    // calling, so each test may call this freely.
    static bool const done = [] {
        registerMetaTypes();
        SerializableObjectFactory::registerClass<Colorimeter::SpectralReading>();
        SerializableObjectFactory::registerClass<Colorimeter::TemporalReading>();
        SerializableObjectFactory::registerClass<Colorimeter::TristimulusReading>();
        SerializableObjectFactory::registerClass<Tovani::KVReading>();
        Measurements::registerClasses();
        return true;
    }();
    Q_UNUSED(done)
}

QDateTime stamp()
{
    // A fixed time, 3 February 2020 at 14:05:09 local time, keeps expected texts the same from run
    // to run. The single-digit day, month, minute and second also reveal whether a format pads
    // with zeros.
    return QDateTime(QDate(2020, 2, 3), QTime(14, 5, 9));
}

Meter::IReadingPtr tristimulus(double X, double Y, double Z, QDateTime const &time)
{
    return Meter::IReadingPtr(new Colorimeter::TristimulusReading(
        Spectrane::Tristimulus(X, Y, Z), Spectrane::CIE1931_2Degree, time));
}

Meter::IReadingPtr luminanceOnly(double Y, QDateTime const &time)
{
    // Uses the constructor that takes a lone Y, so no X or Z is supplied, unlike in tristimulus().
    return Meter::IReadingPtr(
        new Colorimeter::TristimulusReading(Y, Spectrane::CIE1931_2Degree, time));
}

Spectrane::Spectrum flat(double level)
{
    return Spectrane::Spectrum(380.0, 780.0, 1.0, level);
}

Meter::IReadingPtr spectral(Spectrane::Spectrum const &spectrum, QDateTime const &time)
{
    return Meter::IReadingPtr(new Colorimeter::SpectralReading(spectrum, time));
}

Meter::IReadingPtr spectral(double level, QDateTime const &time)
{
    return spectral(flat(level), time);
}

namespace {

// A reading with separately chosen values for the 2 and 10 degree observers, so a test can tell
// which of the two the code under test asked for. Any other observer, including a custom matching
// function, gets an empty tristimulus.
class ObserverReading : public Meter::MeterReading, public virtual Colorimeter::ITristimulusReading
{
public:
    ObserverReading(Spectrane::Tristimulus const &two, Spectrane::Tristimulus const &ten,
                    QDateTime const &time)
        : m_two(two)
        , m_ten(ten)
        , m_time(time)
    { }

    int type() const override { return 100; }
    QSharedPointer<Meter::IReading> clone() const override
    {
        return QSharedPointer<Meter::IReading>(new ObserverReading(m_two, m_ten, m_time));
    }
    QDateTime timeStamp() const override { return m_time; }
    // One filled observer is enough to make the reading count as not empty.
    bool isEmpty() const override { return m_two.isEmpty() && m_ten.isEmpty(); }
    Spectrane::Tristimulus tristimulus(Spectrane::ColorMatchingFunctionType type) const override
    {
        if (type == Spectrane::CIE1931_2Degree)
            return m_two;
        if (type == Spectrane::CIE1964_10Degree)
            return m_ten;
        return Spectrane::Tristimulus();
    }
    Spectrane::Tristimulus
    tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction>) const override
    {
        return Spectrane::Tristimulus();
    }

private:
    Spectrane::Tristimulus m_two;
    Spectrane::Tristimulus m_ten;
    QDateTime m_time;
};

} // namespace

Meter::IReadingPtr observers(Spectrane::Tristimulus const &twoDegree,
                             Spectrane::Tristimulus const &tenDegree, QDateTime const &time)
{
    return Meter::IReadingPtr(new ObserverReading(twoDegree, tenDegree, time));
}

Meter::IReadingPtr temporal(QSharedPointer<Spectrane::Temporal> const &series,
                            QDateTime const &time)
{
    return Meter::IReadingPtr(new Colorimeter::TemporalReading(series, time));
}

CaptureApplication::CaptureApplication()
{
    // The activity manager is installed first, then the measurement manager; both get this
    // application as their argument.
    hold(std::make_unique<ActivityManager>(false, this));
    hold(std::make_unique<MeasurementManager>(this));
}

QList<ActivityStatus> CaptureApplication::measurementWarnings() const
{
    QList<ActivityStatus> rows;
    ActivityStatusModel const *const model = activityManager()->statusModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        ActivityStatus const status = model->status(row);
        // Matches the whole title exactly, so status rows from other sources are left out and the
        // rest keep the model's order.
        if (status.title() == QLatin1String("Measurement"))
            rows << status;
    }
    return rows;
}

RecordingWorkspace::RecordingWorkspace(IApplication *application)
    : IWorkspace(application)
{ }

RecordingWorkspace::~RecordingWorkspace() = default;

void RecordingWorkspace::addMeasurement(QSharedPointer<IMeasurement> measurement)
{
    // Adding and reading take the same lock, so a capture may add from another thread while the
    // test looks at the list.
    std::lock_guard<std::mutex> locker(m_lock);
    m_measurements << measurement;
}

QList<IMeasurementPtr> RecordingWorkspace::measurements() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    // Returns a copy made under the lock; measurements added later do not appear in it.
    return m_measurements;
}

QSharedPointer<Colorimeter::VirtualColorimeter> kv900(Colorimeter::VirtualColorimeter::Mode mode,
                                                      double cct)
{
    auto meter = QSharedPointer<Colorimeter::VirtualColorimeter>::create();
    // No simulated delay, so that tests do not wait for each reading.
    meter->setMeasurementDelay(0);
    meter->open();
    // Temporal mode is switched on through its own setter, and cct is ignored in that case.
    if (mode == Colorimeter::VirtualColorimeter::Temporal) {
        meter->setTemporal(true);
    } else {
        meter->setMode(mode);
        meter->setCCT(cct);
    }
    return meter;
}

std::shared_ptr<std::atomic<bool>> goneFlag(QObject *object)
{
    // The flag is shared between the caller and the connected lambda, so it outlives whichever
    // lets go first. It is atomic because the object may be deleted on a different thread from the
    // one polling it.
    auto gone = std::make_shared<std::atomic<bool>>(false);
    // Direct: set on the thread that deletes the object.
    QObject::connect(object, &QObject::destroyed, [gone] { gone->store(true); });
    return gone;
}

bool capture(CaptureApplication &application, MeasurementType &type, RecordingWorkspace &workspace,
             Meter::MeterPtr const &meter, int repeat, int timeoutMs)
{
    auto *activity = new WorkspaceCaptureActivity({ meter }, type, workspace, 0.0, repeat);
    // Must be connected before the activity is handed over, since it may run and be deleted at any
    // time after that; the pointer is not used again once it has been added.
    std::shared_ptr<std::atomic<bool>> const gone = goneFlag(activity);
    application.activityManager()->addActivity(activity);
    // qWaitFor() keeps processing events while it polls, so work queued to this thread can go on.
    // False means the activity still existed when the time ran out.
    return QTest::qWaitFor([&gone] { return gone->load(); }, timeoutMs);
}

AccessoryMeter::AccessoryMeter()
{
    KVImages::Meter images;
    images.meterTypeCode = 2; // a spectroradiometer: spectral records only
    m_simulator.reset(new KVSimulator(images));
    // The simulator has to be listening before its port is read for the channel below. If it
    // cannot listen, no meter is created, which is why the destructor tests m_meter.
    if (!m_simulator->listenTcp())
        return;
    m_meter = QSharedPointer<Tovani::KVColorimeter>::create(QByteArray("KV-510"));
    Meter::IChannel::ChannelPtr channel
        = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), m_simulator->port());
    m_meter->setChannel(channel);
    m_ready = m_meter->open();
}

AccessoryMeter::~AccessoryMeter()
{
    // The meter is closed and released while the simulator is still there to answer it; the
    // simulator goes last.
    if (m_meter && m_meter->isOpen())
        m_meter->close();
    m_meter.clear();
    m_simulator.reset();
}

bool AccessoryMeter::isReady() const
{
    return m_ready;
}

namespace {

// Overwrites two bytes in little-endian order whatever the host's byte order. The record must
// reach at least to offset + 2, as nothing here checks its length.
void setI16(QByteArray &record, int offset, qint16 value)
{
    qToLittleEndian(value, record.data() + offset);
}

void setF32(QByteArray &record, int offset, float value)
{
    // Copies the bit pattern into an integer so that the byte order can be set without converting
    // the number: 1.0f is 0x3F800000 and is stored as 00 00 80 3F. Four bytes from the offset on
    // must exist.
    quint32 bits = 0;
    static_assert(sizeof bits == sizeof value, "single precision");
    memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, record.data() + offset);
}

// Where the record keeps the accessory modes, the colorimeter mode and the
// sampling interval (microseconds).
int const radiometricModeField = 224;
// Follows directly on the radiometric mode, whose 16 bits fill bytes 224 and 225, so writing
// either field with setI16() leaves the other intact.
int const photometricModeField = 226;
int const colorimeterModeField = 414;
int const samplingIntervalField = 1252;

} // namespace

Meter::IReadingPtr AccessoryMeter::measure(QByteArray const &record,
                                           QList<QByteArray> const &blocks)
{
    // The simulator must hold the record and blocks before measure() runs, as that is when the
    // meter fetches them. A failed measurement gives a null reading.
    m_simulator->setSpectralRecord(record);
    m_simulator->setTemporalBlocks(blocks);
    if (!m_meter->measure())
        return Meter::IReadingPtr();
    return m_meter->reading();
}

Meter::IReadingPtr AccessoryMeter::spectral(float level, qint16 radiometricMode,
                                            qint16 photometricMode)
{
    KVImages::Meter images;
    // The same type code as the constructor gave the simulator, so that the record matches the
    // meter it comes from.
    images.meterTypeCode = 2;
    QByteArray record = KVImages::spectralRecord(images, level);
    setI16(record, radiometricModeField, radiometricMode);
    setI16(record, photometricModeField, photometricMode);
    // Passing an empty list replaces temporal blocks that an earlier flicker() call may have left
    // in the simulator.
    return measure(record, {});
}

Meter::IReadingPtr AccessoryMeter::flicker(qint16 photometricMode, float intervalMicroseconds)
{
    KVImages::Meter images;
    images.meterTypeCode = 2;
    QByteArray record = KVImages::spectralRecord(images, 0.25f, 1, 1);
    // The modes and the interval are patched into a finished record, so these writes must come
    // after spectralRecord() and before measure().
    setI16(record, photometricModeField, photometricMode);
    setI16(record, colorimeterModeField, 1);
    setF32(record, samplingIntervalField, intervalMicroseconds);
    return measure(record, { KVImages::temporalBlock(1, 100) });
}

} // namespace MensurixTesting
