#pragma once

#include <lamp/ilamp.h>
#include <meter/imeter.h>
#include <meter/ireading.h>

#include <QObject>
#include <QSharedPointer>

#include <mutex>

namespace Lamp {
class IChromaticityCalibration;
}

namespace Lumentor {

enum LightSourceCalibrationMode : int { PartialCalibration = 0, CompleteCalibration = 1 };

// The search of the light-source calibration: for each colour-temperature
// level to calibrate it drives the lamp's target current, measures with the
// meter and halves its step until the meter reads the level's colour
// temperature within 1 K five times running, then stores that current in
// the lamp's chromaticity calibration. start() prepares a run on the
// caller's thread; process() takes one step and runs on a worker thread,
// where every change of the current is followed by the settling pause.
class LightSourceCalibrationSearch : public QObject
{
    Q_OBJECT

public:
    static constexpr double Tolerance = 1.0; // kelvin
    static constexpr int StableReadings = 5;
    static constexpr double MinimumStep = 0.002; // amperes

    explicit LightSourceCalibrationSearch(QObject *parent = nullptr);
    ~LightSourceCalibrationSearch() override;

    void setLamp(Lamp::LampPtr const &lamp);
    Lamp::LampPtr lamp() const;
    void setMeter(Meter::MeterPtr const &meter);
    Meter::MeterPtr meter() const;
    void setCalibration(QSharedPointer<Lamp::IChromaticityCalibration> const &calibration);
    QSharedPointer<Lamp::IChromaticityCalibration> calibration() const;
    LightSourceCalibrationMode mode() const;
    void setMode(LightSourceCalibrationMode mode);
    // The pause after each change of the target current (5000 ms).
    int settleTime() const;
    void setSettleTime(int milliseconds);

    // Prepares a run: switches the lamp on and picks the first level and
    // current. False without an open lamp or a calibration.
    bool start();
    // One step of the run; false when it did not measure.
    bool process(bool &finished);

    double targetCurrent() const;
    double step() const;
    double targetColorTemperature() const;
    int levelIndex() const;
    int stableReadings() const;
    bool isCompleted() const;
    bool hasFailed() const;
    QString errorString() const;
    Meter::IReadingPtr lastReading() const;

    // The one busy flag of the whole process.
    static bool isBusy();
    // Colour temperatures that count as the same level.
    static bool sameTemperature(double a, double b);

signals:
    void readingChanged(Meter::IReadingPtr const &reading);
    void busyChanged(bool busy);
    void factorCompleted(int index);
    // The run cannot go on; the message says why.
    void failed(QString const &message);

private:
    bool step(bool &finished);
    void driveLamp(double amperes);
    // The lock held. A reading off the level's temperature: the step halved
    // and the target moved towards it; the failure, said, when the lamp's
    // range ends before it.
    QString stepTowards(double cct, double minimum, double maximum);
    // The lock held: the level's current into the calibration, and at the
    // reference temperature what the lamp and the meter read there.
    void keepLevel(Lamp::IChromaticityCalibration &calibration, Lamp::ILamp &lamp,
                   Meter::IReadingPtr const &reading, double luminance);
    // The lock held: the search moves on to the next level of a complete
    // calibration (true), else it is completed.
    bool nextLevel(Lamp::IChromaticityCalibration const &calibration, double maximum);

    mutable std::mutex m_mutex;
    Lamp::LampPtr m_lamp;
    Meter::MeterPtr m_meter;
    QSharedPointer<Lamp::IChromaticityCalibration> m_calibration;
    Meter::IReadingPtr m_reading;
    LightSourceCalibrationMode m_mode = PartialCalibration;
    int m_settleTime = 5000;
    double m_target = 0.0;
    double m_step = 0.0;
    double m_targetTemperature = 0.0;
    int m_level = 0;
    int m_stable = 0;
    bool m_started = false;
    bool m_pending = false;
    bool m_completed = false;
    bool m_failed = false;
    QString m_error;
};

} // namespace Lumentor
