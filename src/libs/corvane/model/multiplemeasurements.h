#pragma once

#include <corvane/model/imeasurement.h>
#include <corvane/model/imultiplemeasurements.h>

namespace Application {

// A measurement made of measurements (type 100): an ordered list of members
// that announces additions and removals. Subclasses say whether it is valid
// or empty.
class MultipleMeasurements : public IMeasurement, public IMultipleMeasurements
{
    Q_OBJECT
    Q_INTERFACES(Application::IMultipleMeasurements)

public:
    explicit MultipleMeasurements(IMeasurementList const &measurements = IMeasurementList());
    ~MultipleMeasurements() override;

    IMeasurementList measurements() const override;
    void addMeasurement(IMeasurementPtr measurement);
    void addMeasurements(IMeasurementList const &measurements);
    // Removes the first member that is the same measurement; announces the
    // measurement also when it was no member.
    void removeMeasurement(IMeasurementPtr measurement);
    void removeMeasurements(IMeasurementList const &measurements);

signals:
    void added(IMeasurementList const &newMeasurements);
    void removed(IMeasurementList const &staleMeasurements);

private:
    IMeasurementList m_measurements;
};

} // namespace Application
