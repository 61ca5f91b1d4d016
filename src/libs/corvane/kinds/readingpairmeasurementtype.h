#pragma once

#include <corvane/measurementtypes/measurementtype.h>

#include <QStringList>

namespace Application {

class Measurement;

namespace Kinds {

// The capture of a two-reading kind: its slots, each with its name, of
// which slots 0 and 1 make the measurement once both hold a reading. Each
// program's class of a kind makes the measurement of its own class.
class ReadingPairMeasurementType : public Application::MeasurementType
{
    Q_OBJECT

public:
    ~ReadingPairMeasurementType() override;

    Application::IMeasurementPtr createMeasurement() override;
    // The slot's name; empty for any other index.
    QString measurementName(int slot) const override;
    using Application::MeasurementType::measurementName;

protected:
    ReadingPairMeasurementType(QObject *parent, MeasurementTypeId id, QStringList const &names);

    // A measurement of the program's class of the two readings.
    virtual Application::Measurement *newMeasurement(Meter::IReadingPtr first,
                                                     Meter::IReadingPtr second) const = 0;

private:
    QStringList const m_names;
};

} // namespace Kinds
} // namespace Application
