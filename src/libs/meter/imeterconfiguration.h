/*
 * Declares how a configuration image is read and edited. IMeterConfiguration is the reading side,
 * and the editor joins it with IMeterDataEditor. Both are inherited virtually, so a driver class
 * that reaches one of them along several paths still holds it once. A concrete editor must at
 * least answer isEmpty(), dataVersion() and dataIdentifier(), which stay abstract. The system
 * configuration pair follows the same split on a smaller scale.
 */
#pragma once

#include <meter/imeterdata.h>

#include <QDateTime>
#include <QObject>
#include <QString>

namespace Meter {

// The factory description of an instrument: identity, options and limits.
class IMeterConfiguration
{
public:
    // Virtual, so an object deleted through this interface is destroyed as its full type.
    virtual ~IMeterConfiguration() = default;

    virtual bool isEmpty() const = 0;
    virtual QByteArray data() const = 0;
    virtual QByteArray serialNumber() const = 0;
    virtual QByteArray model() const = 0;
    virtual int modelNumber() const = 0;
    virtual int subModelNumber() const = 0;
    virtual QString owner() const = 0;
    virtual QDateTime timeStamp() const = 0;
    // The second argument picks the overload: a string asks by name, an integer, 0 included, asks
    // by value.
    virtual bool optionEnabled(short option, QString const &name) const = 0;
    virtual bool optionEnabled(short option, unsigned int value) const = 0;
    virtual int optionData(short option, QString const &name) const = 0;
    virtual short meterType() const = 0;
    virtual double calibrationDuePeriod() const = 0;
};

} // namespace Meter

#define Meter_IMeterConfiguration_iid "tesmira.meter.IMeterConfiguration/1.0"
// Lets qobject_cast find the interface by its id. The macro must stand outside any namespace and
// before the Q_INTERFACES that names the interface, so Meter is closed here and opened again.
Q_DECLARE_INTERFACE(Meter::IMeterConfiguration, Meter_IMeterConfiguration_iid)

namespace Meter {

// Writable form of a configuration image. Every getter has a neutral answer
// and every setter does nothing, so a driver overrides what its image holds.
class IMeterConfigurationEditor : public QObject,
                                  public virtual IMeterDataEditor,
                                  public virtual IMeterConfiguration
{
    Q_OBJECT
    Q_INTERFACES(Meter::IMeterDataEditor Meter::IMeterConfiguration)

public:
    IMeterConfigurationEditor();
    ~IMeterConfigurationEditor() override;

    // Both bases declare these; one declaration keeps calls unambiguous.
    bool isEmpty() const override = 0;
    short dataVersion() const override = 0;
    short dataIdentifier() const override = 0;

    QByteArray data() const override { return QByteArray(); }
    // False tells the caller that nothing was stored.
    bool setData(QByteArray const &) override { return false; }
    QByteArray serialNumber() const override { return QByteArray(); }
    // Like the other setters it returns nothing, so a caller cannot tell from the call whether the
    // driver holds the value.
    virtual void setSerialNumber(QByteArray const &) { }
    QByteArray model() const override { return QByteArray(); }
    virtual void setModel(QByteArray const &) { }
    int modelNumber() const override { return 0; }
    virtual void setModelNumber(int) { }
    int subModelNumber() const override { return 0; }
    virtual void setSubModelNumber(int) { }
    QString owner() const override { return QString(); }
    virtual void setOwner(QString const &) { }
    QDateTime timeStamp() const override { return QDateTime(); }
    virtual void setTimeStamp(QDateTime const &) { }
    bool optionEnabled(short, QString const &) const override { return false; }
    virtual void setOptionEnabled(short, QString const &, bool) { }
    int optionData(short, QString const &) const override { return 0; }
    virtual void setOptionData(short, QString const &, int) { }
    bool optionEnabled(short, unsigned int) const override { return false; }
    virtual void setOptionEnabled(short, unsigned int, bool) { }
    // The default is 0 here, while IMeter::meterType() answers -1, so the two cannot be compared
    // as the same "no type" value.
    short meterType() const override { return 0; }
    virtual void setMeterType(short) { }
    virtual short meterSubType() const { return 0; }
    virtual void setMeterSubType(short) { }
    double calibrationDuePeriod() const override { return 0.0; }
    virtual void setCalibrationDuePeriod(double) { }

signals:
    // The setters above do not emit this, since they change nothing; a driver that overrides one
    // has to announce the change itself.
    void changed();
};

// The network part of an instrument's system image; the colorimeter
// interface gives its settings.
class IMeterSystemConfiguration
{
public:
    virtual ~IMeterSystemConfiguration() = default;
    virtual bool isEmpty() const = 0;
};

// Not a QObject, so unlike the editor above it has no changed() signal.
class IMeterSystemConfigurationEditor : public virtual IMeterDataEditor,
                                        public virtual IMeterSystemConfiguration
{
public:
    bool isEmpty() const override = 0;
    QByteArray data() const override { return QByteArray(); }
    bool setData(QByteArray const &) override { return false; }
};

} // namespace Meter
