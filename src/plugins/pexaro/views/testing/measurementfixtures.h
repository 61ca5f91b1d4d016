#pragma once

// Readings, measurements and small projects with exactly known values for
// the view suites.

#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/imeasurement.h>
#include <corvane/model/measurementproject.h>
#include <meter/ireading.h>

#include <QColor>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace Spectrane {
class Spectrum;
class Tristimulus;
} // namespace Spectrane

namespace ViewsTesting {

// A 2-degree tristimulus reading.
Meter::IReadingPtr tristimulusReading(Spectrane::Tristimulus const &value);
// A standard measurement of one 2-degree tristimulus reading.
Application::IMeasurementPtr tristimulusMeasurement(QString const &name,
                                                    Spectrane::Tristimulus const &value,
                                                    QColor const &color = Qt::red);
// A standard measurement of one spectral reading.
Application::IMeasurementPtr standardSpectralMeasurement(QString const &name,
                                                         Spectrane::Spectrum const &spectrum,
                                                         QColor const &color = Qt::red);
// A plain measurement whose reading holds exactly `spectrum`, taken in the
// given radiometric mode (-1: a plain spectral reading with no mode).
Application::IMeasurementPtr spectralMeasurement(QString const &name,
                                                 Spectrane::Spectrum const &spectrum,
                                                 int radiometricType = -1);
// A measurement read from the simulated KV-900 in its spectral mode: a
// blackbody spectrum at `kelvin`.
Application::IMeasurementPtr kv900Measurement(double kelvin, QString const &name);

// A project of plain measurements named as given, and a model over it with
// two fields: "Name" (text) and "Value" (number, shown with two decimals,
// its unformatted value being the measurement's index + 0.123456).
struct SmallProject
{
    explicit SmallProject(QStringList const &names);
    // Over the given measurements, with the same two fields.
    struct Of
    {
        Application::IMeasurementList measurements;
    };
    explicit SmallProject(Of const &given);
    ~SmallProject();

    QSharedPointer<Application::MeasurementProject> project;
    std::unique_ptr<Application::HierarchicalMeasurementsModel> model;
    Application::IMeasurementPtr measurement(int row) const;
};

} // namespace ViewsTesting
