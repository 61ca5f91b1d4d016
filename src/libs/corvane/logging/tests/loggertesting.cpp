/*
 * Builds the measurements and data fields the logger tests feed in, and reads back what was
 * written. The field builders differ in two things, the getter they pass (name or "value"
 * property) and the field class, so a test can send one value through several field types.
 * readCsv() parses text on its own, so that a quoting mistake in the logger cannot cancel itself
 * out.
 */
#include "loggertesting.h"

#include <QFile>

namespace LoggerTesting {

using namespace Application;

namespace {

// A null measurement gives an invalid QVariant instead of a crash.
QVariant nameOf(QSharedPointer<IMeasurement> measurement, bool, double, QString)
{
    return measurement ? QVariant(measurement->name()) : QVariant();
}

QVariant valueOf(QSharedPointer<IMeasurement> measurement, bool, double, QString)
{
    return measurement ? measurement->property("value") : QVariant();
}

// Behaves like the numeric field except for the type it reports, which isolates the effect of
// type() on a logger.
class PrecisionField : public MeasurementNumericDataField
{
public:
    using MeasurementNumericDataField::MeasurementNumericDataField;
    MeasurementDataFieldType type() const override { return PrecisionDataField; }
};

} // namespace

QSharedPointer<Measurement> measurement(QString const &name, QVariant const &value)
{
    auto result = QSharedPointer<Measurement>::create(StandardMeasurementTypeId);
    result->setName(name);
    result->setProperty("value", value);
    return result;
}

MeasurementDataFieldPtr nameField(int id, QString const &header)
{
    return MeasurementDataFieldPtr(new MeasurementTextDataField(
        nameOf, id, QStringLiteral("Name %1").arg(id), header, QString(), true, true, true));
}

MeasurementDataFieldPtr valueField(int id, QString const &header)
{
    return MeasurementDataFieldPtr(new MeasurementNumericDataField(
        valueOf, id, QStringLiteral("Value %1").arg(id), header, QString(), true, true, true));
}

MeasurementDataFieldPtr valueTextField(int id, QString const &header)
{
    return MeasurementDataFieldPtr(new MeasurementTextDataField(
        valueOf, id, QStringLiteral("Text %1").arg(id), header, QString(), true, true, true));
}

MeasurementDataFieldPtr valuePrecisionField(int id, QString const &header)
{
    return MeasurementDataFieldPtr(new PrecisionField(
        valueOf, id, QStringLiteral("Precision %1").arg(id), header, QString(), true, true, true));
}

// A scan by character with two flags: quoted while inside quotes, fieldStarted once the field has
// content or an opening quote. For example, "x,""y",1 gives the two fields x,"y and 1.
QList<QStringList> readCsv(QByteArray const &bytes, QChar delimiter)
{
    QString const text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    for (int i = 0; i < text.size(); ++i) {
        QChar const c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote stands for one quote, and the extra step of i keeps the second
                // from closing the field.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field just at its start; later in a field it is ordinary text.
        if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == delimiter) {
            record.append(field);
            field.clear();
            fieldStarted = false;
        } else if (c == QLatin1Char('\n')) {
            record.append(field);
            records.append(record);
            record.clear();
            field.clear();
            fieldStarted = false;
        } else if (c != QLatin1Char('\r')) {
            field += c;
            fieldStarted = true;
        }
    }
    // Takes in a last record without a line feed. Text that ends in a line feed leaves both
    // conditions false, so no empty record is added.
    if (fieldStarted || !record.isEmpty()) {
        record.append(field);
        records.append(record);
    }
    return records;
}

QByteArray fileBytes(QString const &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace LoggerTesting
