#pragma once

// Shared pieces of the measurement-kind tests: the registrations, readings
// with known values, an application and a recording workspace for captures
// of the virtual KV-900, and the maker's meter on the simulated KV meter for
// readings taken in an accessory mode.

#include <corvane/activities/activitystatus.h>
#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/shell/applicationservices.h>
#include <corvane/workspace/iworkspace.h>

#include <colorimeter/virtualcolorimeter.h>
#include <meter/ireading.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <spectrane/temporal/temporal.h>

#include <QDateTime>
#include <QList>
#include <QSharedPointer>

#include <atomic>
#include <memory>
#include <mutex>

class KVSimulator;

namespace Tovani {
class KVColorimeter;
}

namespace MensurixTesting {

// The framework's metatypes, the reading classes (also the maker's) and the
// plug-in's classes, once.
void registerAll();

// 14:05:09 on 3 February 2020, local time.
QDateTime stamp();

Meter::IReadingPtr tristimulus(double X, double Y, double Z, QDateTime const &time = stamp());
Meter::IReadingPtr luminanceOnly(double Y, QDateTime const &time = stamp());
// A spectrum of `level` at every nanometre from 380 to 780 nm.
Spectrane::Spectrum flat(double level);
Meter::IReadingPtr spectral(Spectrane::Spectrum const &spectrum, QDateTime const &time = stamp());
Meter::IReadingPtr spectral(double level, QDateTime const &time = stamp());

// A tristimulus reading with a value of its own for each observer (values
// made with Spectrane::Tristimulus(Y) are luminance-only).
Meter::IReadingPtr observers(Spectrane::Tristimulus const &twoDegree,
                             Spectrane::Tristimulus const &tenDegree,
                             QDateTime const &time = stamp());
// A temporal reading of the series.
Meter::IReadingPtr temporal(QSharedPointer<Spectrane::Temporal> const &series,
                            QDateTime const &time = stamp());

// An application with an activity manager and a measurement manager.
class CaptureApplication : public Application::ApplicationServices
{
    Q_OBJECT

public:
    CaptureApplication();

    // The activity log's rows whose title is "Measurement".
    QList<Application::ActivityStatus> measurementWarnings() const;
};

// A workspace that keeps the measurements it is handed, from any thread.
class RecordingWorkspace : public Application::IWorkspace
{
public:
    explicit RecordingWorkspace(Application::IApplication *application);
    ~RecordingWorkspace() override;

    void serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const override { }
    void deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) override { }
    void addMeasurement(QSharedPointer<Application::IMeasurement> measurement) override;

    QList<Application::IMeasurementPtr> measurements() const;

private:
    mutable std::mutex m_lock;
    QList<Application::IMeasurementPtr> m_measurements;
};

// An open KV-900 measuring at once in the mode.
QSharedPointer<Colorimeter::VirtualColorimeter> kv900(Colorimeter::VirtualColorimeter::Mode mode,
                                                      double cct = 5000.0);

// A flag that turns true when the object is deleted, on whichever thread.
std::shared_ptr<std::atomic<bool>> goneFlag(QObject *object);

// Captures `repeat` readings of the meter into the type through a workspace
// capture activity (-1: until stopped) and waits until the activity is gone.
// False when it did not end within the time.
bool capture(CaptureApplication &application, Application::MeasurementType &type,
             RecordingWorkspace &workspace, Meter::MeterPtr const &meter, int repeat,
             int timeoutMs = 20000);

// The maker's meter on the simulated KV meter over a loopback TCP port,
// measuring records that carry the accessory modes given.
class AccessoryMeter
{
public:
    AccessoryMeter();
    ~AccessoryMeter();

    bool isReady() const;
    // A spectral record of a flat spectrum (380 to 780 nm by 1 nm) whose CIE
    // 1931 and 1964 Y are `level` too, taken in the accessory modes (the
    // meter's codes; 9 stands for no known mode).
    Meter::IReadingPtr spectral(float level, qint16 radiometricMode, qint16 photometricMode);
    // A flicker record: a spectral record with one extended block of 4096
    // samples taken every `intervalMicroseconds`.
    Meter::IReadingPtr flicker(qint16 photometricMode, float intervalMicroseconds);

private:
    Meter::IReadingPtr measure(QByteArray const &record, QList<QByteArray> const &blocks);

    std::unique_ptr<KVSimulator> m_simulator;
    QSharedPointer<Tovani::KVColorimeter> m_meter;
    bool m_ready = false;
};

} // namespace MensurixTesting
