#pragma once

#include <corvane/measurementtypes/measurementtype.h>

#include <QVector>

namespace Application {

// A measurement type that walks a series of slots (grey levels, display
// patches) and makes a measurement only from one full pass: every slot must
// hold a reading taken since the last measurement was made, so that a new
// pass never mixes in readings of the one before. After the last slot of a
// pass the first slot is current again. The marks of the pass change with
// the slots, under the slot lock.
class SeriesMeasurementType : public MeasurementType
{
    Q_OBJECT

public:
    explicit SeriesMeasurementType(QObject *parent = nullptr);
    ~SeriesMeasurementType() override;

    // Every slot holds a reading of the current pass.
    bool containsMeasurement() const override;
    void setMeasurementCount(int count) override;
    // The first visible slot from the current one on that still waits for
    // its reading of this pass; the last slot when none does.
    void setNextIndex() override;
    // The base recipe; after the last slot of a complete pass the
    // measurement is handed on, the pass ends and the first slot is current.
    bool addReading(Meter::IReadingPtr reading, IWorkspace &workspace) override;
    bool setReading(int slot, Meter::IReadingPtr reading) override;
    bool setReading(Meter::IReadingPtr reading) override;
    void clearReadings() override;

    // Whether the slot was filled since the last measurement.
    bool isFresh(int slot) const;

private:
    QVector<bool> m_fresh;
};

} // namespace Application
