/*
 * Gives access to an instrument image as plain bytes, with an optional version and identifier and
 * a separate editing side.
 */
#pragma once

#include <QByteArray>
#include <QObject>

namespace Meter {

// Raw access to one instrument image as the instrument stores it.
class IMeterData
{
public:
    virtual ~IMeterData() = default;

    virtual bool isEmpty() const = 0;
    virtual QByteArray data() const = 0;
    // Ask this before using dataVersion(): that one is pure virtual, so an implementation without
    // versions must still return some number.
    virtual bool supportsDataVersion() const { return false; }
    virtual short dataVersion() const = 0;
    virtual bool supportsDataIdentifier() const { return false; }
    virtual short dataIdentifier() const = 0;
};

class IMeterDataEditor : public virtual IMeterData
{
public:
    virtual bool setData(QByteArray const &data) = 0;
    virtual void setDataVersion(short version) = 0;
    virtual void setDataIdentifier(short identifier) = 0;
};

} // namespace Meter

#define Meter_IMeterDataEditor_iid "tesmira.meter.IMeterDataEditor/1.0"
// Stands outside the namespace because the macro specialises Qt's global templates.
Q_DECLARE_INTERFACE(Meter::IMeterDataEditor, Meter_IMeterDataEditor_iid)
