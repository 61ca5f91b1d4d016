#pragma once

#include <core/iserializable.h>
#include <daq/daqrange.h>
#include <daq/daqunits.h>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>

namespace Daq {

// A data-acquisition device whose analog outputs re-emit measured values.
// Every operation answers "none" until a driver overrides it.
class IDaq : public QObject, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable)

public:
    IDaq();
    ~IDaq() override;

    virtual QByteArray provider() const;
    virtual QByteArray identifier() const;
    virtual QByteArray model() const;
    virtual void setModel(QByteArray const &model);
    virtual QList<QByteArray> availableModels() const;
    virtual bool isOpen() const;
    virtual bool open();
    virtual bool close();
    virtual int channels() const;
    virtual QList<DaqRange> availableRanges();
    // The scaling of a channel (the name is the system's own).
    virtual DaqUnits setUnits(int channel) const;
    virtual void setUnits(int channel, DaqUnits const &units);
    virtual bool setOutput(int channel, double value, int range);
    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

    // The units text of the first available range with this identifier.
    QString rangeUnit(int id);
};

using DaqPtr = QSharedPointer<IDaq>;

} // namespace Daq
