/*
 * Describes a file object that carries its own name and readings: load() and save() take no
 * arguments, so both work on what the object holds at that moment.
 */
#pragma once

#include <QList>
#include <QSharedPointer>
#include <QString>

namespace Meter {

class IReading;

// A file of readings.
class IMeterFile
{
public:
    virtual ~IMeterFile() = default;

    virtual QString fileName() const = 0;
    virtual void setFileName(QString const &fileName) = 0;
    virtual bool load() = 0;
    virtual bool save() = 0;
    virtual QString errorString() const = 0;
    virtual bool isEmpty() const = 0;
    // The list is returned by value, but its shared pointers lead to the same readings.
    virtual QList<QSharedPointer<IReading>> readings() const = 0;
    virtual void setReadings(QList<QSharedPointer<IReading>> const &readings) = 0;
};

} // namespace Meter

#define Meter_IMeterFile_iid "tesmira.meter.IMeterFile/1.0"
#include <QObject>
Q_DECLARE_INTERFACE(Meter::IMeterFile, Meter_IMeterFile_iid)
