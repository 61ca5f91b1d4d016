#pragma once

#include <corvane/measurementtypes/seriesmeasurementtype.h>
#include <corvane/model/measurement.h>

#include <spectrane/colourspaces/gamma.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <QHash>
#include <QVector>

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Pexaro {

// The tone response of a display: a series of grey-level readings from
// black to white and the display-gamma exponents of X, Y and Z computed
// from it once, for the CIE 1931 observer.
class GammaMeasurement : public Application::Measurement
{
    Q_OBJECT

public:
    GammaMeasurement();
    explicit GammaMeasurement(QList<Meter::IReadingPtr> readings);
    ~GammaMeasurement() override;

    void update();
    // Always null: a gamma series presents no single reading.
    Meter::IReadingPtr reading() const override;
    using Application::Measurement::reading;
    double gammaX(Spectrane::ColorMatchingFunctionType type) const;
    double gammaY(Spectrane::ColorMatchingFunctionType type) const;
    double gammaZ(Spectrane::ColorMatchingFunctionType type) const;
    Spectrane::Gamma gamma(Spectrane::ColorMatchingFunctionType type) const;
    // A user colour-matching function gives no gamma.
    double gammaX(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    double gammaY(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    double gammaZ(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;
    Spectrane::Gamma gamma(QSharedPointer<Spectrane::ColorMatchingFunction> function) const;

    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

private:
    QHash<int, Spectrane::Gamma> m_cache;
};

// Collects a grey-level series in 2 to 25 slots (9 at first); slot i of n
// stands for the digital level floor(i x 255 / (n - 1)). A measurement is
// made once every slot holds a reading taken since the last measurement, so
// a new series never mixes in the greys of the one before; then black is
// current again.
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
};

} // namespace Pexaro
