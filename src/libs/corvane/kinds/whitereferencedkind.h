#pragma once

#include <corvane/kinds/restoredslots.h>
#include <corvane/model/whitereferencedmeasurement.h>

namespace Application {
namespace Kinds {

// What the L*a*b* and L*u*v* kinds share: the ways to make one, with or
// without the check that a source is a tristimulus reading, and a restore
// that settles the three slots under the kind's own id before the values
// are computed again.
template<typename Value, Application::MeasurementTypeId Id>
class WhiteReferencedKind : public Application::WhiteReferencedMeasurement<Value>
{
    using Base = Application::WhiteReferencedMeasurement<Value>;

public:
    using SourceRule = typename Base::SourceRule;

    WhiteReferencedKind()
        : WhiteReferencedKind(SourceRule::Unchecked)
    { }
    WhiteReferencedKind(Meter::IReadingPtr source, Meter::IReadingPtr reference,
                        Meter::IReadingPtr sample)
        : WhiteReferencedKind(SourceRule::Unchecked, source, reference, sample)
    { }
    WhiteReferencedKind(Meter::IReadingPtr reference, Meter::IReadingPtr sample)
        : WhiteReferencedKind(SourceRule::Unchecked, nullptr, reference, sample)
    { }

    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override
    {
        Application::Measurement::deserialize(data, context);
        settleRestoredSlots(*this, Id, 3, { 3 });
        Base::update();
    }

protected:
    // A program that asks of a source, where there is one, to be a
    // tristimulus reading for the measurement to be valid says so here.
    explicit WhiteReferencedKind(SourceRule rule)
        : Base(Id, rule)
    { }
    WhiteReferencedKind(SourceRule rule, Meter::IReadingPtr source, Meter::IReadingPtr reference,
                        Meter::IReadingPtr sample)
        : Base(Id, rule, source, reference, sample)
    { }
};

} // namespace Kinds
} // namespace Application
