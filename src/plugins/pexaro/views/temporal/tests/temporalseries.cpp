/*
 * Builds measurement projects in memory and series whose samples can be worked out by hand, so
 * tests can compare against exact numbers. A series from sine() or series() goes into
 * TemporalProject::add(), which wraps it in a reading and a standard measurement and appends that
 * to the project the model was made on.
 */
#include "temporalseries.h"

#include <pexaro/core/fields/measurementdataformatter.h>
#include <pexaro/core/kinds/standardmeasurement.h>

#include <colorimeter/readings.h>
#include <spectrane/temporal/flicker.h>
#include <spectrane/temporal/temporal.h>

#include <QDateTime>

#include <cmath>

namespace ViewsTesting {

// The model is built on the project, so the project must stay declared before it; members are also
// destroyed in reverse order, which lets the model go first.
TemporalProject::TemporalProject()
    : project(new Application::MeasurementProject)
    , model(new Application::HierarchicalMeasurementsModel(project))
{
    // One column, as the workspace's model always has some.
    model->setFields(
        { Application::MeasurementDataFieldPtr(new Application::MeasurementTextDataField(
            &Pexaro::Internal::MeasurementDataFormatter::measurementName, 0, QStringLiteral("Name"),
            QStringLiteral("Name"), QStringLiteral("General"), true, false, true)) });
}

TemporalProject::~TemporalProject() = default;

Application::IMeasurementPtr TemporalProject::add(QString const &name,
                                                  QSharedPointer<Spectrane::Temporal> series,
                                                  QColor const &color)
{
    // The fixed date and time keep anything that shows them the same from run to run.
    Meter::IReadingPtr reading(
        new Colorimeter::TemporalReading(series, QDateTime(QDate(2026, 3, 2), QTime(14, 5, 9))));
    auto *measurement = new Pexaro::StandardMeasurement(reading);
    measurement->setName(name);
    measurement->setColor(color);
    Application::IMeasurementPtr pointer(measurement);
    // Name and colour are set before the measurement joins the project, so whatever reacts to the
    // insertion finds them in place.
    project->addMeasurements({ pointer });
    return pointer;
}

Application::IMeasurementPtr TemporalProject::addPlain(QString const &name)
{
    auto *measurement = new Application::Measurement;
    measurement->setName(name);
    Application::IMeasurementPtr pointer(measurement);
    project->addMeasurements({ pointer });
    return pointer;
}

// The row counts in the project's own order and must exist: value() gives a null pointer for a row
// out of range.
void TemporalProject::remove(int row)
{
    project->removeMeasurements({ project->measurements().value(row) });
}

QSharedPointer<Spectrane::Temporal> sine(double low, double high, double frequency, int count,
                                         double rate)
{
    QVector<double> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = low + (high - low) * 0.5 * (1.0 + std::sin(2.0 * M_PI * frequency * i / rate));
    return QSharedPointer<Spectrane::Temporal>(
        new Spectrane::Flicker(1.0 / rate, samples, 0.0, 0.0, 1000.0));
}

// Gives 110 samples. Sample 20 is still 0, sample 30 is the first at 1, sample 60 the last before
// the fall and sample 80 is back at 0; the half-height points are samples 25 and 70.
QVector<double> trapezoidSamples()
{
    QVector<double> samples;
    for (int i = 0; i < 20; ++i)
        samples << 0.0;
    for (int i = 0; i < 10; ++i)
        samples << i / 10.0;
    for (int i = 0; i < 30; ++i)
        samples << 1.0;
    for (int i = 0; i < 20; ++i)
        samples << 1.0 - i / 20.0;
    for (int i = 0; i < 30; ++i)
        samples << 0.0;
    return samples;
}

QSharedPointer<Spectrane::Temporal> series(QVector<double> const &samples, double interval,
                                           bool analysed)
{
    // An analysed series is a Flicker object behind the Temporal pointer, so code that looks for
    // the derived type finds it only in this case.
    if (analysed)
        return QSharedPointer<Spectrane::Temporal>(
            new Spectrane::Flicker(interval, samples, 0.0, 0.0, 1000.0));
    return QSharedPointer<Spectrane::Temporal>(
        new Spectrane::Temporal(interval, samples, 0.0, 0.0));
}

} // namespace ViewsTesting
