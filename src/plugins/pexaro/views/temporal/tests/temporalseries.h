#pragma once

// Projects of standard measurements holding temporal readings with exactly
// known samples, for the temporal views' tests and benchmark.

#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproject.h>

#include <QColor>
#include <QSharedPointer>
#include <QVector>

#include <memory>

namespace Spectrane {
class Temporal;
}

namespace ViewsTesting {

// A project and its model; measurements are appended as standard
// measurements of one temporal reading each.
struct TemporalProject
{
    TemporalProject();
    ~TemporalProject();

    // Appends a measurement named `name` holding `series`; returns it.
    Application::IMeasurementPtr add(QString const &name,
                                     QSharedPointer<Spectrane::Temporal> series,
                                     QColor const &color = QColor(Qt::blue));
    // A measurement that is not a standard measurement (no temporal data).
    Application::IMeasurementPtr addPlain(QString const &name);
    void remove(int row);

    QSharedPointer<Application::MeasurementProject> project;
    std::unique_ptr<Application::HierarchicalMeasurementsModel> model;
};

// A sine of `frequency` Hz between `low` and `high`, `count` samples at
// `rate` per second, analysed for flicker (maximum search 1000 Hz).
QSharedPointer<Spectrane::Temporal> sine(double low, double high, double frequency, int count,
                                         double rate);
// A trapezoid sampled at 1 kHz: 0 for 20 ms, a linear rise to 1 in 10 ms,
// 30 ms high, a linear fall in 20 ms, 30 ms low.
QVector<double> trapezoidSamples();
// A plain series of the samples at the given interval.
QSharedPointer<Spectrane::Temporal> series(QVector<double> const &samples, double interval,
                                           bool analysed);

} // namespace ViewsTesting
