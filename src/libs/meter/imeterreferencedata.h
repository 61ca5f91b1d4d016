#pragma once

#include <meter/imeterdata.h>

namespace Meter {

// The reference data image of an instrument.
class IMeterReferenceData
{
public:
    virtual ~IMeterReferenceData() = default;

    virtual bool isEmpty() const = 0;
    virtual QByteArray data() const = 0;
    virtual short dataVersion() const = 0;
    virtual short dataIdentifier() const = 0;
    virtual QByteArray serialNumber() const = 0;
    virtual QByteArray model() const = 0;
    virtual int modelNumber() const = 0;
};

class IMeterReferenceDataEditor : public virtual IMeterDataEditor,
                                  public virtual IMeterReferenceData
{
public:
    // Declared by both bases; redeclared so calls through the editor resolve.
    bool isEmpty() const override = 0;
    QByteArray data() const override = 0;
    short dataVersion() const override = 0;
    short dataIdentifier() const override = 0;

    virtual void setSerialNumber(QByteArray const &serialNumber) = 0;
    virtual void setModel(QByteArray const &model) = 0;
};

} // namespace Meter
