#pragma once

#include <corvane/kinds/sourcesamplemeasurement.h>
#include <corvane/kinds/sourcesamplemeasurementtype.h>

namespace Application {
namespace Kinds {

// A source reading (nothing in the light path, slot 0) against a sample
// reading (through the sample, slot 1). With two spectral readings the
// measurement presents a computed reading: the sample's spectrum divided
// by the source's, stamped with the sample's time and made again whenever
// a slot changes.
class TransmittanceMeasurement : public SourceSampleMeasurement
{
    Q_OBJECT

public:
    TransmittanceMeasurement();
    TransmittanceMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr sample);
    ~TransmittanceMeasurement() override;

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

class TransmittanceMeasurementType : public SourceSampleMeasurementType
{
    Q_OBJECT

public:
    explicit TransmittanceMeasurementType(QObject *parent = nullptr);
    ~TransmittanceMeasurementType() override;
};

} // namespace Kinds
} // namespace Application
