#pragma once

// Shared pieces of the data-logging tests: data fields that take their value
// from the measurement, a recording data-acquisition device and a reader of
// comma-separated files written without the logger's code.

#include <corvane/model/measurement.h>
#include <corvane/model/measurementdatafield.h>

#include <daq/idaq.h>

#include <QList>
#include <QStringList>
#include <QVariant>

namespace LoggerTesting {

// A measurement named `name` whose "value" property numeric fields return.
QSharedPointer<Application::Measurement> measurement(QString const &name,
                                                     QVariant const &value = QVariant());

// A text field giving the measurement's name.
Application::MeasurementDataFieldPtr nameField(int id, QString const &header);
// A numeric field giving the measurement's "value" property as it stands.
Application::MeasurementDataFieldPtr valueField(int id, QString const &header);
// The value property again, as a text field and as a precision field.
Application::MeasurementDataFieldPtr valueTextField(int id, QString const &header);
Application::MeasurementDataFieldPtr valuePrecisionField(int id, QString const &header);

// Every setOutput call, in order.
class RecordingDaq : public Daq::IDaq
{
    Q_OBJECT

public:
    struct Call
    {
        int channel;
        double value;
        int range;
    };

    explicit RecordingDaq(int channelCount = 4)
        : m_channels(channelCount)
    { }
    int channels() const override { return m_channels; }
    bool setOutput(int channel, double value, int range) override
    {
        calls.append({ channel, value, range });
        return true;
    }

    QList<Call> calls;

private:
    int m_channels;
};

// Records of a comma-separated text as RFC 4180 reads them: fields in double
// quotes may hold commas, quotes (doubled) and line breaks.
QList<QStringList> readCsv(QByteArray const &bytes, QChar delimiter = QLatin1Char(','));
QByteArray fileBytes(QString const &path);

} // namespace LoggerTesting
