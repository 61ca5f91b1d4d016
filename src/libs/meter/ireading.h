#pragma once

#include <core/iserializable.h>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QSharedPointer>

namespace Meter {

// One result of a measurement. type() tells the kind: 0 a plain reading,
// 100 tristimulus, 101 spectral, 102 temporal, 150 the meter driver's own.
class IReading : public virtual Core::ISerializable
{
public:
    virtual int type() const = 0;
    virtual QSharedPointer<IReading> clone() const = 0;
    virtual QDateTime timeStamp() const = 0;
    virtual bool isEmpty() const = 0;
};

// A reading that knows the instrument it came from.
class IMeterReading : public virtual IReading
{
public:
    virtual QByteArray serialNumber() const = 0;
    virtual QByteArray model() const = 0;
};

using IReadingPtr = QSharedPointer<IReading>;
using ReadingList = QList<IReadingPtr>;

} // namespace Meter

#define Meter_IReading_iid "tesmira.meter.IReading/1.0"
#define Meter_IMeterReading_iid "tesmira.meter.IMeterReading/1.0"
Q_DECLARE_INTERFACE(Meter::IReading, Meter_IReading_iid)
Q_DECLARE_INTERFACE(Meter::IMeterReading, Meter_IMeterReading_iid)
Q_DECLARE_METATYPE(Meter::IReadingPtr)
