#pragma once

#include <corvane/measurementtypes/seriesmeasurementtype.h>
#include <corvane/model/measurement.h>

#include <spectrane/colourspaces/gamma.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <QHash>

namespace Application {
namespace Kinds {

// The transfer curve of a display: readings of black, evenly spaced grey
// levels and white, one per slot, and the display gamma of X, Y and Z
// fitted over them for the CIE 1931 observer.
class GammaMeasurement : public Application::Measurement
{
    Q_OBJECT

public:
    GammaMeasurement();
    explicit GammaMeasurement(QList<Meter::IReadingPtr> const &readings);
    ~GammaMeasurement() override;

    // The series, one reading a slot, fitted again.
    void setSeries(QList<Meter::IReadingPtr> const &readings);
    // Fits again; without any reading nothing changes.
    void update();
    // Always empty: a grey series presents no single reading.
    Meter::IReadingPtr reading() const override;
    using Application::Measurement::reading;
    // The fit for the observer; all zero when none was made.
    Spectrane::Gamma gamma(Spectrane::ColorMatchingFunctionType type) const;
    double gammaX(Spectrane::ColorMatchingFunctionType type) const;
    double gammaY(Spectrane::ColorMatchingFunctionType type) const;
    double gammaZ(Spectrane::ColorMatchingFunctionType type) const;
    // A user colour-matching function gives no gamma: all zero.
    Spectrane::Gamma gamma(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    double gammaX(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    double gammaY(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    double gammaZ(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    // The base's, then the fit again.
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

private:
    QHash<int, Spectrane::Gamma> m_results;
};

// A grey series in 2 to 25 slots (9 at first); slot i of n stands for the
// drive level i x 255 / (n - 1) in integer division. One full pass makes a
// measurement; then black is current again.
class GammaMeasurementType : public Application::SeriesMeasurementType
{
    Q_OBJECT

public:
    explicit GammaMeasurementType(QObject *parent = nullptr);
    ~GammaMeasurementType() override;

    Application::IMeasurementPtr createMeasurement() override;
    bool supportsMultipleMeasurements() const override;
    int minimumMeasurementCount() const override;
    int maximumMeasurementCount() const override;
    QString measurementName(int slot) const override;
    using Application::MeasurementType::measurementName;

protected:
    // An empty measurement of the program's class.
    virtual GammaMeasurement *newMeasurement() const = 0;
};

} // namespace Kinds
} // namespace Application
