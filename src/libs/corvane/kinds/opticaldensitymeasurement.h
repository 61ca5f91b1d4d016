#pragma once

#include <corvane/kinds/sourcesamplemeasurement.h>
#include <corvane/kinds/sourcesamplemeasurementtype.h>

namespace Application {
namespace Kinds {

// A source reading (slot 0) against a sample reading (slot 1): the decimal
// logarithm of source / sample (a zero sample gives positive infinity).
// Nothing is computed ahead: the results come from the two readings when
// asked.
class OpticalDensityMeasurement : public SourceSampleMeasurement
{
    Q_OBJECT

public:
    OpticalDensityMeasurement();
    OpticalDensityMeasurement(Meter::IReadingPtr source, Meter::IReadingPtr sample);
    ~OpticalDensityMeasurement() override;

    // log10(Y(source) / Y(sample)).
    double photometricOpticalDensity(Spectrane::ColorMatchingFunctionType type) const
    {
        return photometric(type);
    }
    double
    photometricOpticalDensity(QSharedPointer<Spectrane::ColorMatchingFunction> function) const
    {
        return photometric(function);
    }
    // log10(E(source) / E(sample)).
    double radiometricOpticalDensity() const { return radiometric(); }
};

class OpticalDensityMeasurementType : public SourceSampleMeasurementType
{
    Q_OBJECT

public:
    explicit OpticalDensityMeasurementType(QObject *parent = nullptr);
    ~OpticalDensityMeasurementType() override;
};

} // namespace Kinds
} // namespace Application
