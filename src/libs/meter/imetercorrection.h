/*
 * Splits a correction image into a read side and an editing side, so code handed only the first
 * has no call to change it. Virtual inheritance keeps one read side in a class that reaches it by
 * several paths.
 */
#pragma once

#include <QByteArray>
#include <QObject>

namespace Meter {

// An instrument's correction image as a whole.
class IMeterCorrection
{
public:
    virtual ~IMeterCorrection() = default;

    // An implementation that leaves this and data() alone reads as empty.
    virtual bool isEmpty() const { return true; }
    virtual QByteArray data() const { return QByteArray(); }
    virtual QByteArray serialNumber() const = 0;
    virtual QByteArray model() const = 0;
};

class IMeterCorrectionEditor : public virtual IMeterCorrection
{
public:
    virtual bool setData(QByteArray const &data) = 0;
    virtual void resetData() = 0;
    virtual void setSerialNumber(QByteArray const &serialNumber) = 0;
    virtual void setModel(QByteArray const &model) = 0;
};

} // namespace Meter

#define Meter_IMeterCorrection_iid "tesmira.meter.IMeterCorrection/1.0"
Q_DECLARE_INTERFACE(Meter::IMeterCorrection, Meter_IMeterCorrection_iid)
