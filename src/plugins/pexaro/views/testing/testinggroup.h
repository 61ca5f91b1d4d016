#pragma once

#include <corvane/model/multiplemeasurements.h>

// A group of measurements: a row that is no Application::Measurement.
class TestingGroup : public Application::MultipleMeasurements
{
public:
    bool isValid() const override { return true; }
    bool isEmpty() const override { return measurements().isEmpty(); }
    void serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const override { }
    void deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) override { }
};
