#pragma once

#include <corvane/kinds/sourcesamplemeasurement.h>
#include <corvane/kinds/sourcesamplemeasurementtype.h>

namespace Application {
namespace Kinds {

// A transmittance measurement with four slots, of which only the first two
// (incident source, correction source) are filled and used: its results and
// its computed reading are those of a transmittance of slot 1 against
// slot 0. It carries the transmittance's type id.
class DiffusedTransmittanceMeasurement : public SourceSampleMeasurement
{
    Q_OBJECT

public:
    DiffusedTransmittanceMeasurement();
    DiffusedTransmittanceMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr sample);
    ~DiffusedTransmittanceMeasurement() override;

    // 100 x Y(sample) / Y(source), percent.
    double photometricTransmittance(Spectrane::ColorMatchingFunctionType type) const
    {
        return photometric(type);
    }
    double photometricTransmittance(QSharedPointer<Spectrane::ColorMatchingFunction> function) const
    {
        return photometric(function);
    }
    // 100 x E(sample) / E(source), percent.
    double radiometricTransmittance() const { return radiometric(); }
};

// Collects four readings: "Incident Source", "Correction Source",
// "Correction Sample" and "Sample"; all four are needed before a
// measurement is made, which is built from the first two.
class DiffusedTransmittanceMeasurementType : public SourceSampleMeasurementType
{
    Q_OBJECT

public:
    explicit DiffusedTransmittanceMeasurementType(QObject *parent = nullptr);
    ~DiffusedTransmittanceMeasurementType() override;
};

} // namespace Kinds
} // namespace Application
