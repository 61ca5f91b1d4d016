/*
 * Defines the abstract lamp as a QObject with an interface id, so code that holds a plain QObject
 * can reach it through qobject_cast. A driver implements the pure methods for current, aperture,
 * shutter and readings, and inherits neutral answers for identity and open state. The base class
 * declares the signals but does not emit them, so that falls to the driver.
 */
#pragma once

#include <core/iserializable.h>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>

namespace Lamp {
class ILamp;
}

// Other parts find a lamp behind a QObject by this id.
#define Lamp_ILamp_iid "tesmira.lightsource.ILightSource/1.0"
// Has to precede the class, since moc accepts in Q_INTERFACES only interfaces that are already
// declared.
Q_DECLARE_INTERFACE(Lamp::ILamp, Lamp_ILamp_iid)

namespace Lamp {

// A controllable reference light source: a lamp on a programmable current
// source. Identity has neutral answers; everything that reaches the
// hardware is the driver's.
class ILamp : public QObject, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable Lamp::ILamp)
    Q_PROPERTY(QByteArray SerialNumber READ serialNumber)
    Q_PROPERTY(QByteArray Model READ model)

public:
    // The serialisation interface is a virtual base, so the most derived class constructs it, and
    // a driver that inherits it again still has one copy.
    ILamp();
    ~ILamp() override;

    virtual QByteArray serialNumber() const;
    virtual QByteArray model() const;
    virtual QString provider() const;
    virtual QString version() const;
    virtual void setModel(QByteArray const &model);
    virtual QByteArray saveState() const = 0;
    virtual bool restoreState(QByteArray const &state) = 0;
    virtual bool isProgrammable() const;
    virtual QList<QByteArray> availableModels() const;
    // Override this together with open() and close(); the defaults describe a lamp that stays
    // closed.
    virtual bool isOpen() const;
    virtual bool open();
    virtual bool close();
    virtual double minimumTargetCurrent() const = 0;
    virtual double maximumTargetCurrent() const = 0;
    virtual double targetCurrent() const = 0;
    virtual bool setTargetCurrent(double current, bool wait) = 0;
    virtual double colorTemperature() const = 0;
    virtual double lampVoltage() const = 0;
    virtual double lampCurrent() const = 0;
    virtual double lampReading(int index) const = 0;
    virtual double displayReading() const = 0;
    virtual bool isApertureEnabled() const = 0;
    virtual bool isApertureSeeking() const = 0;
    virtual bool isApertureAtMinimum() const = 0;
    virtual bool isApertureAtMaximum() const = 0;
    // Const although it is a setter, as are setUnits() and setRange(). A driver that remembers the
    // value in a member has to make that member mutable.
    virtual void setAutoRange(bool on) const = 0;
    virtual bool isAutoRange() const = 0;
    virtual void autoUpdate(bool on) = 0;
    virtual bool isAutoUpdate() const = 0;
    virtual bool isDisplayOff() const = 0;
    virtual QStringList unitsLabels() const = 0;
    virtual int units() const = 0;
    virtual void setUnits(int units) const = 0;
    virtual bool isLampOn() const = 0;
    virtual void setLampStatus(bool on) = 0;
    virtual bool isLampStable() const = 0;
    virtual bool isLampRamping() const = 0;
    virtual bool isShutterOpen() const = 0;
    virtual QStringList rangeLabels() const = 0;
    virtual int range() const = 0;
    virtual void setRange(int range) const = 0;
    virtual qint64 lifetimeElapsedTime() const = 0;

    // Not virtual, so a call through ILamp gives false whatever the driver defines.
    bool isBusy() const { return false; }

signals:
    void opened();
    void closed();
    void readingChanged();
    void statusChanged();
};

using LampPtr = QSharedPointer<ILamp>;

} // namespace Lamp
