/*
 * Turns each measurement into output values of a data-acquisition device. The device comes in
 * through setDaq(), and channels are given a field id and a units record; logMeasurement() joins
 * the two by channel number and drives only the channels that have both. The fields themselves are
 * looked up in the list the base class holds. The state bytes carry the enabled flag and the two
 * channel maps, while the device is set through setDaq() alone.
 */
#include "daqdatalogger.h"

#include <corvane/model/measurementdatafield.h>
#include <corvane/serialization/statemap.h>

#include <daq/daqunits.h>
#include <daq/idaq.h>

#include <QHash>

#include <cmath>

namespace Application {
namespace Internal {

class DaqDataLoggerPrivate
{
public:
    QSharedPointer<Daq::IDaq> daq;
    // Both maps are keyed by channel number, whatever the device's channel count, so their entries
    // outlive a change of device.
    QHash<int, int> fieldIds;
    QHash<int, Daq::DaqUnits> units;
};

} // namespace Internal

namespace {

QString const isEnabledKey = QStringLiteral("IsEnabled");
QString const daqKey = QStringLiteral("Daq");
QString const daqFieldsKey = QStringLiteral("DaqFields");
QString const daqUnitsKey = QStringLiteral("DaqUnits");

} // namespace

DaqDataLogger::DaqDataLogger()
    : d(new Internal::DaqDataLoggerPrivate)
{ }

// Defaulted here, where DaqDataLoggerPrivate is complete: unique_ptr cannot delete the incomplete
// type the header declares.
DaqDataLogger::~DaqDataLogger() = default;

QSharedPointer<Daq::IDaq> DaqDataLogger::daq() const
{
    return d->daq;
}

void DaqDataLogger::setDaq(QSharedPointer<Daq::IDaq> const &daq)
{
    if (d->daq.data() == daq.data())
        return;
    d->daq = daq;
    emitChanged();
}

int DaqDataLogger::channels() const
{
    return d->daq ? d->daq->channels() : 0;
}

int DaqDataLogger::fieldId(int channel) const
{
    return d->fieldIds.value(channel, -1);
}

// Setting -1 on a channel without an entry adds none, as fieldId() already gives -1 there; over an
// existing id it is stored like any other value.
void DaqDataLogger::setFieldId(int channel, int fieldId)
{
    if (this->fieldId(channel) == fieldId)
        return;
    d->fieldIds.insert(channel, fieldId);
    emitChanged();
}

Daq::DaqUnits DaqDataLogger::units(int channel) const
{
    auto const found = d->units.constFind(channel);
    return found == d->units.constEnd() ? Daq::DaqUnits::empty() : found.value();
}

void DaqDataLogger::setUnits(int channel, Daq::DaqUnits const &units)
{
    if (!(this->units(channel) != units))
        return;
    d->units.insert(channel, units);
    emitChanged();
}

void DaqDataLogger::logMeasurement(IMeasurementPtr measurement)
{
    if (!d->daq)
        return;
    for (int channel = 0; channel < d->daq->channels(); ++channel) {
        auto const id = d->fieldIds.constFind(channel);
        auto const units = d->units.constFind(channel);
        if (id == d->fieldIds.constEnd() || units == d->units.constEnd())
            continue;
        QSharedPointer<MeasurementDataField> const field = measurementDataField(id.value());
        if (!field || field->type() != NumericDataField || !units.value().isValid())
            continue;
        bool ok = false;
        // Read in single precision and then widened, so 0.1 reaches scale() as about 0.1000000015.
        float const value = field->data(measurement, false).toFloat(&ok);
        // A value that is no finite number would reach the output unscaled.
        if (!ok || !std::isfinite(value))
            continue;
        double output = 0.0;
        if (!units.value().scale(double(value), output))
            continue;
        d->daq->setOutput(channel, output, units.value().rangeId());
    }
}

QByteArray DaqDataLogger::saveState() const
{
    // Channels become decimal text keys, which QMap sorts as text ("10" before "2"), so their
    // order does not depend on the hash.
    QMap<QString, QVariant> fields;
    for (auto it = d->fieldIds.constBegin(); it != d->fieldIds.constEnd(); ++it)
        fields.insert(QString::number(it.key()), it.value());
    QMap<QString, QVariant> units;
    for (auto it = d->units.constBegin(); it != d->units.constEnd(); ++it)
        units.insert(QString::number(it.key()), QVariant::fromValue(it.value()));
    QMap<QString, QVariant> state;
    state.insert(isEnabledKey, shortVariant(isEnabled()));
    state.insert(daqKey, QMap<QString, QVariant>());
    state.insert(daqFieldsKey, fields);
    state.insert(daqUnitsKey, units);
    return writeManagerStateMap(state);
}

// Merges the stored channels into the maps: with fields 0:3 and 1:7 set, a stored 0:5 gives 0:5
// and 1:7.
bool DaqDataLogger::restoreState(QByteArray const &bytes)
{
    QMap<QString, QVariant> state;
    if (!readManagerStateMap(bytes, state))
        return false;
    bool enabled = isEnabled();
    auto const flag = state.constFind(isEnabledKey);
    if (flag != state.constEnd())
        enabled = toShort(flag.value()) != 0;

    QMap<QString, QVariant> const fields = state.value(daqFieldsKey).toMap();
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        bool ok = false;
        int const channel = it.key().toInt(&ok, 10);
        if (!ok)
            continue;
        // A value that does not convert still gives the channel an entry, with id 0, whereas a key
        // that is no decimal number is passed over.
        bool converts = false;
        int const id = it.value().toInt(&converts);
        d->fieldIds.insert(channel, converts ? id : 0);
    }
    QMap<QString, QVariant> const units = state.value(daqUnitsKey).toMap();
    for (auto it = units.constBegin(); it != units.constEnd(); ++it) {
        bool ok = false;
        int const channel = it.key().toInt(&ok, 10);
        if (!ok)
            continue;
        // A value of another type becomes the empty record, so the channel has an entry either
        // way.
        QVariant const &value = it.value();
        d->units.insert(channel,
                        value.userType() == qMetaTypeId<Daq::DaqUnits>()
                            ? value.value<Daq::DaqUnits>()
                            : Daq::DaqUnits::empty());
    }
    // Applied after the maps, so that a slot on changed() already finds the restored channels.
    setEnabled(enabled);
    return true;
}

} // namespace Application
