#pragma once

#include <corvane/model/measurement.h>

namespace Application {
namespace Kinds {

// Two readings taken one after the other, in slots 0 and 1 of the kind's
// slots (a source and the sample it lights; a display's dark and light
// states), from which the kind's results come. Restoring settles the slots
// to the kind's (settleRestoredSlots).
class ReadingPairMeasurement : public Application::Measurement
{
    Q_OBJECT

public:
    // Which readings the two slots take.
    enum class ReadingRule {
        Any,
        // Only tristimulus readings; any other leaves the slot as it was.
        Tristimulus
    };

    ~ReadingPairMeasurement() override;

    // The base's, the slots settled, then restored().
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

protected:
    ReadingPairMeasurement(MeasurementTypeId id, int slotCount, ReadingRule rule);

    Meter::IReadingPtr first() const;
    Meter::IReadingPtr second() const;
    void setFirst(Meter::IReadingPtr reading);
    void setSecond(Meter::IReadingPtr reading);
    // After a restore: what the kind keeps worked out, made again.
    virtual void restored();

private:
    bool takes(Meter::IReadingPtr const &reading) const;

    MeasurementTypeId const m_id;
    int const m_slots;
    ReadingRule const m_rule;
};

} // namespace Kinds
} // namespace Application
