#pragma once

#include <corvane/logging/idatalogger.h>

#include <QSharedPointer>

#include <memory>

namespace Daq {
class DaqUnits;
class IDaq;
} // namespace Daq

namespace Application {

namespace Internal {
class DaqDataLoggerPrivate;
}

// Drives the analog outputs of a data-acquisition device: for every logged
// measurement, each configured channel takes the value of its own numeric
// data field, scales it with the channel's units record and sets the output.
// The logging manager's field selection is not used.
class DaqDataLogger : public IDataLogger
{
    Q_OBJECT

public:
    DaqDataLogger();
    ~DaqDataLogger() override;

    QSharedPointer<Daq::IDaq> daq() const;
    void setDaq(QSharedPointer<Daq::IDaq> const &daq);
    // The device's channel count, 0 without a device.
    int channels() const;
    // -1 when the channel has no field.
    int fieldId(int channel) const;
    void setFieldId(int channel, int fieldId);
    // The empty record when the channel has none.
    Daq::DaqUnits units(int channel) const;
    void setUnits(int channel, Daq::DaqUnits const &units);

public slots:
    // A channel without field or valid units, a field that is not numeric or
    // a value that is no finite number is skipped: its output keeps its last
    // value.
    void logMeasurement(Application::IMeasurementPtr measurement) override;

public:
    QByteArray saveState() const override;
    // False, nothing changed, for empty or damaged bytes.
    bool restoreState(QByteArray const &state) override;

private:
    std::unique_ptr<Internal::DaqDataLoggerPrivate> d;
};

} // namespace Application
