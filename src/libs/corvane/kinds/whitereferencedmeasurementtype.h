#pragma once

#include <corvane/measurementtypes/measurementtype.h>

namespace Application {
namespace Kinds {

// The capture of a sample against a reference white, with or without a
// spectral source before them: where the source takes no slot the
// reference stands first and the sample after it. A measurement is made
// once every slot it needs holds a reading.
class WhiteReferencedMeasurementType : public Application::MeasurementType
{
    Q_OBJECT

public:
    ~WhiteReferencedMeasurementType() override;

    Application::IMeasurementPtr createMeasurement() override;
    QString measurementName(int slot) const override;
    using Application::MeasurementType::measurementName;

    // Empty where the source takes no slot, where setSource does nothing.
    Meter::IReadingPtr source() const;
    Meter::IReadingPtr reference() const;
    Meter::IReadingPtr sample() const;
    void setSource(Meter::IReadingPtr reading);
    void setReference(Meter::IReadingPtr reading);
    void setSample(Meter::IReadingPtr reading);

protected:
    // The kind's id and slot count, and the name its source slot shows.
    WhiteReferencedMeasurementType(Application::MeasurementTypeId id, int count, QString sourceName,
                                   QObject *parent);

    // Whether a measurement needs the source's reading now.
    virtual bool needsSource() const = 0;
    // Whether slot 0 is the source's (the reference and sample after it).
    virtual bool hasSourceSlot() const = 0;
    // A measurement of the program's class holding the three readings.
    virtual Application::IMeasurementPtr measurementOf(Meter::IReadingPtr source,
                                                       Meter::IReadingPtr reference,
                                                       Meter::IReadingPtr sample) const = 0;
    // An empty measurement handed the three readings, its values computed.
    template<typename Kind>
    static Application::IMeasurementPtr filled(Kind *measurement, Meter::IReadingPtr source,
                                               Meter::IReadingPtr reference,
                                               Meter::IReadingPtr sample)
    {
        measurement->setSourceReferenceSample(source, reference, sample);
        return Application::IMeasurementPtr(measurement);
    }

private:
    int referenceSlot() const { return hasSourceSlot() ? 1 : 0; }

    QString const m_sourceName;
};

} // namespace Kinds
} // namespace Application
