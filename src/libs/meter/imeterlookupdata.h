#pragma once

#include <meter/imeterdata.h>

namespace Meter {

// The look-up tables image of an instrument.
class IMeterLookupData
{
public:
    virtual ~IMeterLookupData() = default;

    virtual bool isEmpty() const = 0;
    virtual bool isValid() const = 0;
    virtual QByteArray data() const = 0;
    virtual QByteArray serialNumber() const = 0;
    virtual QByteArray model() const = 0;
    virtual int modelNumber() const = 0;
};

class IMeterLookupDataEditor : public virtual IMeterDataEditor, public virtual IMeterLookupData
{
public:
    // Declared by both bases; redeclared so calls through the editor resolve.
    bool isEmpty() const override = 0;
    QByteArray data() const override = 0;

    virtual void setSerialNumber(QByteArray const &serialNumber) = 0;
    virtual void setModel(QByteArray const &model) = 0;
};

} // namespace Meter
