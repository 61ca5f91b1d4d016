/*
 * Drives the simulated meter through its public interface and checks what callers can observe:
 * settings, signals, readings, errors and saved state. Expected spectra are computed with the same
 * library calls that measure() makes, so no tables of numbers are kept here. Most tests that
 * measure use a subclass with no delay, and one test measures the delay itself. The thread tests
 * share one meter between threads and rely on measure() refusing a second caller at once instead
 * of queueing it.
 */
#include <colorimeter/readings.h>
#include <colorimeter/virtualcolorimeter.h>
#include <spectrane/colorimetry/colorimetry.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <spectrane/temporal/temporal.h>
#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <mutex>

using namespace Colorimeter;

namespace {

// The smallest concrete channel, needed only as a non-null object to hand to setChannel(). It
// refuses messages and asks for no initialization.
class Channel : public Meter::IChannel
{
public:
    Meter::ChannelCommunicationType type() const override { return Meter::Network; }
    bool supportsAutoConnect() const override { return false; }
    bool executeMessage(Meter::IMessage *, short) override { return false; }
    bool requiresInitialization() override { return false; }
};

// The simulated meter as the tests use it: without the instrument's pause.
class FastColorimeter : public VirtualColorimeter
{
public:
    // A delay of 0 makes measure() skip its sleep, because it sleeps only when the delay is above
    // zero. The readings themselves are the same.
    FastColorimeter() { setMeasurementDelay(0); }
};

} // namespace

class TestVirtualColorimeter : public QObject
{
    Q_OBJECT

private slots:
    void identityAndDefaults()
    {
        // The constructor ignores its argument, so the model below is still "KV-900".
        VirtualColorimeter meter("ignored");
        QCOMPARE(meter.model(), QByteArray("KV-900"));
        QCOMPARE(meter.availableModels(), QList<QByteArray> { QByteArray("KV-900") });
        QCOMPARE(meter.serialNumber(), QByteArray("Virtual Colorimeter"));
        QCOMPARE(meter.measurementDelay(), 200);
        QCOMPARE(meter.mode(), VirtualColorimeter::Spectral);
        QCOMPARE(meter.CCT(), 2856.0);
        QVERIFY(meter.normalizeY());
        QVERIFY(!meter.isOpen());
        QVERIFY(meter.reading().isNull());
        QCOMPARE(meter.apertureCount(), short(1));
        QCOMPARE(meter.average(), short(1));
        QCOMPARE(meter.accessoryCount(), short(0));
        QCOMPARE(meter.minimumCCT(DaylightSimulation), 4000.0);
        QCOMPARE(meter.maximumCCT(DaylightSimulation), 25000.0);
        QCOMPARE(meter.minimumCCT(BlackbodySimulation), 1000.0);
        QCOMPARE(meter.maximumCCT(BlackbodySimulation), 10000.0);
        // 500 K lies below the blackbody minimum of 1000 K and is stored all the same. The limits
        // are only reported; setCCT() does not clamp to them.
        meter.setCCT(500.0);
        QCOMPARE(meter.CCT(), 500.0);

        QObject *object = &meter;
        QVERIFY(qobject_cast<IColorimeter *>(object));
        QVERIFY(qobject_cast<Meter::IMeter *>(object));
        // Lookup by interface identifier string has to succeed as well as the typed casts above.
        QVERIFY(object->qt_metacast(Colorimeter_IColorimeter_iid));
        QVERIFY(object->qt_metacast(Meter_IMeter_iid));

        QList<QPair<QString, QString>> const parameters = meter.setupParameters();
        QCOMPARE(parameters.size(), 2);
        // Follows from setCCT(500.0) above. The number is written with up to six significant
        // digits and no trailing zeros, so 500.0 appears as "500".
        QCOMPARE(parameters.at(0).second, QStringLiteral("500 K"));
        QCOMPARE(parameters.at(1),
                 qMakePair(QStringLiteral("Wavelength Range"),
                           QStringLiteral("360 to 1100 every 2 nm.")));
    }

    void modeSwitches()
    {
        VirtualColorimeter meter;
        // A new meter starts in Spectral mode, yet switching temporal on and off again ends in
        // Tristimulus. The off call does not bring back the mode that was set before.
        meter.setTemporal(true);
        QVERIFY(meter.isTemporal());
        meter.setTemporal(false);
        QCOMPARE(meter.mode(), VirtualColorimeter::Tristimulus);
        meter.setSpectral(true);
        QVERIFY(meter.isSpectral());
        meter.setSpectral(false);
        QCOMPARE(meter.mode(), VirtualColorimeter::Tristimulus);
    }

    void openCloseAndChannel()
    {
        VirtualColorimeter meter;
        QSignalSpy opened(&meter, &Meter::IMeter::opened);
        QSignalSpy closed(&meter, &Meter::IMeter::closed);
        QVERIFY(meter.open());
        // Opening an open meter succeeds but emits nothing, which is why the count below stays at
        // 1. Closing follows the same rule.
        QVERIFY(meter.open());
        QCOMPARE(opened.count(), 1);
        QVERIFY(meter.isOpen());
        QVERIFY(meter.close());
        QVERIFY(meter.close());
        QCOMPARE(closed.count(), 1);

        Meter::IChannel::ChannelPtr channel(new Channel);
        meter.setChannel(channel);
        // setChannel() hands a null pointer to the base class in place of the channel it was
        // given, so neither accessor returns the object made above.
        QVERIFY(meter.channel().isNull());
        QVERIFY(meter.takeChannel().isNull());
    }

    void endToEnd()
    {
        // One meter goes through all modes in sequence. Later steps depend on the settings and
        // readings that earlier steps leave behind, so their order matters.
        FastColorimeter meter;
        QVERIFY(meter.open());

        // Spectral: a 2856 K blackbody scaled to Y = 100.
        QVERIFY(meter.measure());
        auto spectral = meter.reading().dynamicCast<ISpectralReading>();
        QVERIFY(spectral);
        QCOMPARE(spectral->type(), 101);
        QVERIFY(!spectral->isEmpty());
        // Y is summed again from the scaled spectrum, so it is compared within a tolerance to
        // absorb rounding.
        QVERIFY(qAbs(spectral->tristimulus(Spectrane::CIE1931_2Degree).Y() - 100.0) < 1e-6);
        // Built from the meter's defaults, 2856 K and a Y level of 100, in the same order as in
        // measure(), so the whole spectrum can be compared.
        Spectrane::Spectrum const expected
            = Spectrane::Colorimetry::blackbodySpectrum(2856.0).normalize(
                100.0, Spectrane::CIE1931_2Degree);
        QCOMPARE(*spectral->spectrum(), expected);
        // No new measurement is made here. A spectral measurement also stores the tristimulus
        // reading derived from it, and changing the mode only selects which stored reading is
        // returned. Equal time stamps show that both come from the same measurement.
        meter.setMode(VirtualColorimeter::Tristimulus);
        auto matching = meter.reading().dynamicCast<ITristimulusReading>();
        QVERIFY(matching);
        QCOMPARE(matching->tristimulus(Spectrane::CIE1931_2Degree),
                 spectral->tristimulus(Spectrane::CIE1931_2Degree));
        QCOMPARE(matching->timeStamp(), spectral->timeStamp());

        // Tristimulus and photometer modes.
        QVERIFY(meter.measure());
        auto tristimulus = meter.reading().dynamicCast<ITristimulusReading>();
        QCOMPARE(tristimulus->type(), 100);
        Spectrane::Tristimulus const xyz = tristimulus->tristimulus(Spectrane::CIE1931_2Degree);
        QVERIFY(xyz.X() > 0.0 && xyz.Z() > 0.0);
        meter.setMode(VirtualColorimeter::Photometer);
        meter.setSpectralSimulationType(DaylightSimulation);
        meter.setCCT(6504.0);
        // Without scaling, Y is whatever the daylight spectrum yields and not 100, so the expected
        // value below is computed from the unscaled spectrum.
        meter.setNormalizeY(false);
        QVERIFY(meter.measure());
        auto luminance = meter.reading().dynamicCast<ITristimulusReading>();
        Spectrane::Tristimulus const yOnly = luminance->tristimulus(Spectrane::CIE1931_2Degree);
        double const unscaledY = Spectrane::Colorimetry::daylightSpectrum(6504.0)
                                     .tristimulus(Spectrane::CIE1931_2Degree)
                                     .Y();
        // Photometer mode builds its reading from Y alone, so the result must equal a value made
        // by fromY() and not the full X, Y, Z of the spectrum.
        QCOMPARE(yOnly, Spectrane::Tristimulus::fromY(unscaledY));

        // Temporal: the slots of the other kinds are emptied.
        meter.setTemporal(true);
        meter.setTemporalSimulationType(1);
        QVERIFY(meter.measure());
        auto temporal = meter.reading().dynamicCast<ITemporalReading>();
        QVERIFY(temporal);
        QCOMPARE(temporal->type(), 102);
        QVERIFY(!temporal->isEmpty());
        QVERIFY(temporal->temporal()->timeAmplitudes().size() > 1);
        // The temporal measurement cleared both other slots. Spectral mode therefore finds
        // nothing, and setSpectral(false), which selects Tristimulus and not Temporal, finds
        // nothing either.
        meter.setSpectral(true);
        QVERIFY(meter.reading().isNull());
        meter.setSpectral(false);
        QVERIFY(meter.reading().isNull());

        QVERIFY(!meter.isBusy());
        QVERIFY(meter.close());
    }

    // Every reading names the virtual meter as its model and serial number
    // (ID): "KV-900", "Virtual Colorimeter"; copies and the persistent form
    // keep them, and a reading of no meter writes no such keys.
    void readingsNameTheMeter_data()
    {
        // Qt Test runs the test below once for each row. The mode travels as a plain int and is
        // cast back to the enum there.
        QTest::addColumn<int>("mode");
        QTest::newRow("photometer") << int(VirtualColorimeter::Photometer);
        QTest::newRow("tristimulus") << int(VirtualColorimeter::Tristimulus);
        QTest::newRow("spectral") << int(VirtualColorimeter::Spectral);
        QTest::newRow("temporal") << int(VirtualColorimeter::Temporal);
    }

    void readingsNameTheMeter()
    {
        QFETCH(int, mode);
        FastColorimeter meter;
        meter.setMode(VirtualColorimeter::Mode(mode));
        QVERIFY(meter.measure());
        Meter::IReadingPtr const reading = meter.reading();
        // The identity belongs to a separate interface from IReading, so it is reached with a
        // dynamic cast, which gives null if the reading does not implement it.
        auto const *named = dynamic_cast<Meter::IMeterReading const *>(reading.data());
        QVERIFY(named);
        QCOMPARE(named->model(), QByteArray("KV-900"));
        QCOMPARE(named->serialNumber(), QByteArray("Virtual Colorimeter"));
        Meter::IReadingPtr const copy = reading->clone();
        auto const *copied = dynamic_cast<Meter::IMeterReading const *>(copy.data());
        QVERIFY(copied);
        QCOMPARE(copied->model(), QByteArray("KV-900"));
        QCOMPARE(copied->serialNumber(), QByteArray("Virtual Colorimeter"));
        QVariantMap saved;
        reading->serialize(saved, nullptr);
        QCOMPARE(saved.value("Model").toByteArray(), QByteArray("KV-900"));
        // Deserializing needs an empty reading of the matching class. Photometer and tristimulus
        // readings are both TristimulusReading, so four modes need just three classes.
        Meter::IReadingPtr const restored = mode == VirtualColorimeter::Spectral
            ? Meter::IReadingPtr(new SpectralReading)
            : mode == VirtualColorimeter::Temporal ? Meter::IReadingPtr(new TemporalReading)
                                                   : Meter::IReadingPtr(new TristimulusReading);
        restored->deserialize(saved, nullptr);
        auto const *back = dynamic_cast<Meter::IMeterReading const *>(restored.data());
        QCOMPARE(back->model(), QByteArray("KV-900"));
        QCOMPARE(back->serialNumber(), QByteArray("Virtual Colorimeter"));

        QVariantMap anonymous;
        // Neither reading here gets a call to setMeterIdentity(), so there is no model or serial
        // number to save. The keys must then be left out, not written with empty values.
        Meter::IReadingPtr const plain = mode == VirtualColorimeter::Spectral
            ? Meter::IReadingPtr(new SpectralReading(Spectrane::Spectrum(380, 780, 5, 1.0),
                                                     QDateTime::currentDateTime()))
            : Meter::IReadingPtr(new TristimulusReading(Spectrane::Tristimulus(1, 2, 3),
                                                        Spectrane::CIE1931_2Degree,
                                                        QDateTime::currentDateTime()));
        plain->serialize(anonymous, nullptr);
        QVERIFY(!anonymous.contains("Model"));
        QVERIFY(!anonymous.contains("SerialNumber"));
    }

    void measureWaitsTheInstrumentDelay()
    {
        VirtualColorimeter meter;
        meter.setMode(VirtualColorimeter::Tristimulus);
        // 30 ms replaces the default of 200 ms to keep the test short. The sleep happens inside
        // measure() on the calling thread, so the elapsed time must cover it.
        meter.setMeasurementDelay(30);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(meter.measure());
        QVERIFY(timer.elapsed() >= 30);
    }

    void secondThreadIsRefusedWhileMeasuring()
    {
        FastColorimeter meter;
        // Handed back through standard primitives: a thread checker does not
        // see the end of a QThread.
        std::atomic<bool> secondResult { true };
        std::mutex statusLock;
        Meter::MeterStatus secondStatus;
        std::atomic<bool> tried { false };
        // While the first measurement holds the meter, a second thread tries.
        connect(
            &meter, &Meter::IMeter::busyChanged, &meter,
            [&](bool busy) {
                // The flag limits the attempt to one. It is set before the second thread starts,
                // so a busy notification raised by that thread's own call cannot start another
                // attempt.
                if (!busy || tried)
                    return;
                tried = true;
                // The slot runs directly on the first thread, inside its measure() call, and
                // blocks there until the second thread is done. The meter is therefore certain to
                // be busy during the attempt. A queued slot would need the main thread's event
                // loop, which is held up in first->wait().
                QThread *second = QThread::create([&] {
                    secondResult = meter.measure();
                    std::lock_guard<std::mutex> guard(statusLock);
                    secondStatus = meter.lastStatus();
                });
                second->start();
                second->wait();
                delete second;
            },
            Qt::DirectConnection);

        QThread *first = QThread::create([&] { QVERIFY(meter.measure()); });
        first->start();
        // The time limit turns a deadlock between the two threads into a failed test instead of a
        // hang.
        QVERIFY(first->wait(10000));
        delete first;

        QVERIFY(tried);
        // secondResult starts as true, so this passes only if the second call really ran and was
        // refused.
        QVERIFY(!secondResult);
        std::lock_guard<std::mutex> guard(statusLock);
        QCOMPARE(secondStatus.type(), Meter::MeterStatus::Error);
        QCOMPARE(secondStatus.code(), qint64(-1));
        QCOMPARE(secondStatus.toString(), QStringLiteral("Meter is busy"));
        QVERIFY(!meter.isBusy());
        // The refused call must not disturb the first one, whose reading is stored as usual.
        QVERIFY(meter.reading());
    }

    void manyThreadsMeasureAndRead()
    {
        FastColorimeter meter;
        meter.setMode(VirtualColorimeter::Tristimulus);
        std::atomic<int> measured { 0 };
        std::atomic<int> refused { 0 };
        QVector<QThread *> threads;
        for (int i = 0; i < 4; ++i) {
            threads << QThread::create([&] {
                for (int n = 0; n < 25; ++n) {
                    // Whether a call is measured or refused depends on how the threads overlap, so
                    // the split differs between runs. Only the sum is fixed: 4 threads times 25
                    // calls make 100.
                    if (meter.measure())
                        ++measured;
                    else
                        ++refused;
                    // The local shared pointer keeps the reading alive while another thread
                    // replaces the stored one. It can still be null if this thread was refused
                    // before the first measurement was stored.
                    QSharedPointer<Meter::IReading> const reading = meter.reading();
                    if (reading)
                        reading->isEmpty();
                }
            });
        }
        for (QThread *thread : threads)
            thread->start();
        for (QThread *thread : threads) {
            // A QThread must have finished before it is deleted, so each one is waited for first.
            QVERIFY(thread->wait(30000));
            delete thread;
        }
        QCOMPARE(measured + refused, 100);
        QVERIFY(measured > 0);
        QVERIFY(!meter.isBusy());
    }

    void persistentSettings()
    {
        VirtualColorimeter meter;
        meter.setCCT(6500.0);
        // A negative value checks that the sign survives the 16-bit form used in the saved map.
        meter.setTemporalSimulationType(-2);
        QVariant variant;
        variant << meter;
        QCOMPARE(variant.toMap().value(QStringLiteral("SimulationType")).userType(),
                 int(QMetaType::Short));

        VirtualColorimeter read;
        variant >> read;
        QCOMPARE(read.CCT(), 6500.0);
        QCOMPARE(read.temporalSimulationType(), -2);

        QByteArray bytes;
        {
            // The inner scope ends the writing stream before the bytes are read back.
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << meter;
        }
        VirtualColorimeter streamed;
        QDataStream in(bytes);
        in >> streamed;
        QCOMPARE(streamed.CCT(), 6500.0);

        // The text "x" does not convert to a number and the CCT key is absent. Both settings fall
        // back to zero, so the 6500 and -2 read earlier are overwritten, not kept.
        QVariant(QVariantMap { { QStringLiteral("SimulationType"), QStringLiteral("x") } }) >> read;
        QCOMPARE(read.CCT(), 0.0);
        QCOMPARE(read.temporalSimulationType(), 0);
    }
};

VISTREL_TEST(TestVirtualColorimeter)
#include "tst_virtualcolorimeter.moc"
