/*
 * Supplies neutral answers for a device, so a driver overrides just what its hardware offers. The
 * only method with logic of its own, rangeUnit(), works on the virtual availableRanges() and thus
 * follows the driver's list.
 */
#include "idaq.h"

namespace Daq {

IDaq::IDaq()
    : QObject(nullptr)
{ }

IDaq::~IDaq() = default;

QByteArray IDaq::provider() const
{
    return QByteArray();
}

QByteArray IDaq::identifier() const
{
    return QByteArray();
}

QByteArray IDaq::model() const
{
    return QByteArray();
}

void IDaq::setModel(QByteArray const &) { }

QList<QByteArray> IDaq::availableModels() const
{
    return {};
}

bool IDaq::isOpen() const
{
    return false;
}

bool IDaq::open()
{
    return false;
}

bool IDaq::close()
{
    return false;
}

int IDaq::channels() const
{
    return 0;
}

QList<DaqRange> IDaq::availableRanges()
{
    return {};
}

DaqUnits IDaq::setUnits(int) const
{
    return DaqUnits();
}

void IDaq::setUnits(int, DaqUnits const &) { }

bool IDaq::setOutput(int, double, int)
{
    return false;
}

void IDaq::serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const { }

void IDaq::deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) { }

QString IDaq::rangeUnit(int id)
{
    // The list is fetched anew on each call and searched in order. An unknown id gives an empty
    // text, as does a range without a unit.
    for (DaqRange const &range : availableRanges()) {
        if (range.identifer() == id)
            return range.units();
    }
    return QString();
}

} // namespace Daq
