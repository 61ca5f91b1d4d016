/*
 * Builds measurements whose values a test can state in advance, from given numbers or spectra or
 * from a simulated meter, and puts them in small projects with a model on top. The public
 * functions wrap one reading in a measurement, except tristimulusReading, which hands back the
 * bare reading. SmallProject fills its project first and then builds the two-field model over it.
 * The model's cells come from nameOf and valueOf, which look at the measurement on each call and
 * keep nothing themselves.
 */
#include "measurementfixtures.h"

#include <pexaro/core/kinds/standardmeasurement.h>

#include <colorimeter/readings.h>
#include <colorimeter/virtualcolorimeter.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementdatafield.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>

#include <QDateTime>

namespace ViewsTesting {

namespace {

// A row that is no Application::Measurement, such as a group, makes the cast null and gets an
// invalid QVariant instead of a name.
QVariant nameOf(Application::IMeasurementPtr measurement, bool, double, QString)
{
    auto *plain = qobject_cast<Application::Measurement *>(measurement.data());
    return plain ? QVariant(plain->name()) : QVariant();
}

QVariant valueOf(Application::IMeasurementPtr measurement, bool formatted, double, QString)
{
    auto *plain = qobject_cast<Application::Measurement *>(measurement.data());
    if (!plain)
        return QVariant();
    double const value = plain->property("testValue").toDouble();
    return formatted ? QVariant(QString::number(value, 'f', 2)) : QVariant(value);
}

// The model of a small project: "Name" and "Value".
Application::HierarchicalMeasurementsModel *
modelWithTwoFields(QSharedPointer<Application::MeasurementProject> const &project)
{
    // Returned as a raw pointer for the caller to own; both SmallProject constructors hand it
    // straight to their unique_ptr.
    auto *model = new Application::HierarchicalMeasurementsModel(project);
    model->setFields(
        { Application::MeasurementDataFieldPtr(new Application::MeasurementTextDataField(
              &nameOf, 1, QStringLiteral("Name"), QStringLiteral("Name"), QStringLiteral("Info"),
              true, false, true)),
          Application::MeasurementDataFieldPtr(new Application::MeasurementNumericDataField(
              &valueOf, 2, QStringLiteral("Value"), QStringLiteral("Value"), QStringLiteral("Info"),
              true, false, true)) });
    return model;
}

// A spectroradiometer's reading in a chosen radiometric mode.
class TypedSpectralReading : public Colorimeter::SpectroradiometerReading
{
public:
    // Copies the spectrum, so the caller's may go out of scope. The base class is given no
    // spectrum, so the overrides below answer from m_spectrum and m_type.
    TypedSpectralReading(Spectrane::Spectrum const &spectrum, int type)
        : m_spectrum(new Spectrane::Spectrum(spectrum))
        , m_type(type)
    { }
    QSharedPointer<Spectrane::Spectrum> spectrum() const override { return m_spectrum; }
    Spectrane::RadiometricType accessoryRadiometricMode() const override
    {
        return Spectrane::RadiometricType(m_type);
    }
    Spectrane::Tristimulus tristimulus(Spectrane::ColorMatchingFunctionType type) const override
    {
        return Spectrane::Tristimulus::fromSpectrum(*m_spectrum, type);
    }
    Spectrane::Tristimulus
    tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction> cmf) const override
    {
        return Spectrane::Tristimulus::fromSpectrum(*m_spectrum, cmf);
    }
    // No raw pixels stand behind this reading, so the peak is 0 and the index is -1, which is no
    // position; a null `index` is allowed.
    int peakRawPixel(Colorimeter::PixelDataType, int *index) const override
    {
        if (index)
            *index = -1;
        return 0;
    }

private:
    QSharedPointer<Spectrane::Spectrum> m_spectrum;
    int m_type;
};

// The returned pointer takes ownership of the new measurement. The count is set to 1 to agree with
// the single reading.
Application::IMeasurementPtr measurementWith(QString const &name, Meter::IReadingPtr reading)
{
    auto *measurement = new Application::Measurement;
    measurement->setName(name);
    measurement->setCount(1);
    measurement->setReadings({ reading });
    return Application::IMeasurementPtr(measurement);
}

} // namespace

Meter::IReadingPtr tristimulusReading(Spectrane::Tristimulus const &value)
{
    return QSharedPointer<Colorimeter::TristimulusReading>::create(
        value, Spectrane::CIE1931_2Degree, QDateTime::currentDateTimeUtc());
}

Application::IMeasurementPtr tristimulusMeasurement(QString const &name,
                                                    Spectrane::Tristimulus const &value,
                                                    QColor const &color)
{
    auto m = QSharedPointer<Pexaro::StandardMeasurement>::create(tristimulusReading(value));
    m->setName(name);
    m->setColor(color);
    return m;
}

Application::IMeasurementPtr standardSpectralMeasurement(QString const &name,
                                                         Spectrane::Spectrum const &spectrum,
                                                         QColor const &color)
{
    auto reading = QSharedPointer<Colorimeter::SpectralReading>::create(
        spectrum, QDateTime::currentDateTimeUtc());
    auto m = QSharedPointer<Pexaro::StandardMeasurement>::create(reading);
    m->setName(name);
    m->setColor(color);
    return m;
}

Application::IMeasurementPtr kv900Measurement(double kelvin, QString const &name)
{
    // The meter lives only for this call, so its reading is taken out before it is closed. A
    // failed open() skips measure(), and either failure returns a null pointer, which the caller
    // has to check.
    Colorimeter::VirtualColorimeter meter;
    meter.setMeasurementDelay(0);
    meter.setMode(Colorimeter::VirtualColorimeter::Spectral);
    meter.setSpectralSimulationType(Colorimeter::BlackbodySimulation);
    meter.setCCT(kelvin);
    if (!meter.open() || !meter.measure())
        return {};
    Meter::IReadingPtr const reading = meter.reading();
    meter.close();
    return measurementWith(name, reading);
}

Application::IMeasurementPtr
spectralMeasurement(QString const &name, Spectrane::Spectrum const &spectrum, int radiometricType)
{
    // Any negative type, not just -1, selects the plain reading; 0 and above are cast to
    // RadiometricType as they are.
    if (radiometricType < 0)
        return measurementWith(name,
                               Meter::IReadingPtr(new Colorimeter::SpectralReading(
                                   spectrum, QDateTime::currentDateTime())));
    return measurementWith(name,
                           Meter::IReadingPtr(new TypedSpectralReading(spectrum, radiometricType)));
}

SmallProject::SmallProject(QStringList const &names)
    : project(new Application::MeasurementProject)
{
    Application::IMeasurementList list;
    for (int i = 0; i < names.size(); ++i) {
        auto *measurement = new Application::Measurement;
        measurement->setName(names.at(i));
        // The index makes each value distinct, and the extra decimals tell the raw value from the
        // shown one: the third name gets 2.123456, shown as "2.12".
        measurement->setProperty("testValue", i + 0.123456);
        list.append(Application::IMeasurementPtr(measurement));
    }
    project->addMeasurements(list);
    model.reset(modelWithTwoFields(project));
}

SmallProject::SmallProject(Of const &given)
    : project(new Application::MeasurementProject)
{
    project->addMeasurements(given.measurements);
    model.reset(modelWithTwoFields(project));
}

// Members go in reverse order of declaration, so the model is deleted before the project pointer
// is released.
SmallProject::~SmallProject() = default;

Application::IMeasurementPtr SmallProject::measurement(int row) const
{
    // value() gives a null pointer for a row outside the list, where at() would assert.
    return project->measurements().value(row);
}

} // namespace ViewsTesting
