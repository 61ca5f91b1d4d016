#pragma once

#include <core/iserializable.h>
#include <meter/ichannel.h>
#include <meter/ireading.h>
#include <meter/meterstatus.h>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QString>

namespace Meter {

class IMeter;
class IMeterArchive;
class IMeterConfiguration;
class IMeterCorrection;
class IMeterSetup;
class IMeterUpgrade;

class IMeterPrivate;

} // namespace Meter

// Other parts find a meter behind a QObject (the sender of a signal) by this id.
#define Meter_IMeter_iid "tesmira.meter.IMeter/1.0"
Q_DECLARE_INTERFACE(Meter::IMeter, Meter_IMeter_iid)

namespace Meter {

// The contract of every instrument: identity, channel, open and close, one
// operation at a time, status reports, measuring and the memory images.
// Every operation has a neutral answer; an instrument overrides what it has.
class IMeter : public QObject, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable Meter::IMeter)
    Q_PROPERTY(QString Version READ version0)
    Q_PROPERTY(int MajorVersion READ majorVersion0)
    Q_PROPERTY(int MinorVersion READ minorVersion0)
    Q_PROPERTY(QByteArray SerialNumber READ serialNumber)
    Q_PROPERTY(QByteArray Model READ model)
    Q_PROPERTY(int ModelNumber READ modelNumber)
    Q_PROPERTY(QString Provider READ provider)
    Q_PROPERTY(bool SupportsAlias READ supportsAlias)
    Q_PROPERTY(QString Alias READ alias WRITE setAliasProperty)
    Q_PROPERTY(QList<QByteArray> AvailableModels READ availableModels)
    Q_PROPERTY(short MeterType READ meterType)
    Q_PROPERTY(QDateTime Time READ time WRITE setTime)
    Q_PROPERTY(bool IsOpen READ isOpen)
    Q_PROPERTY(bool IsBusy READ isBusy)

public:
    using ModelList = QList<QByteArray>;

    IMeter();
    ~IMeter() override;

    virtual QString version(int component) const;
    virtual int majorVersion(int component) const;
    virtual int minorVersion(int component) const;
    virtual bool checkVersion(int major, int minor, int component) const;
    virtual QByteArray serialNumber() const;
    virtual QByteArray model() const;
    virtual int modelNumber() const;
    virtual QString provider() const;
    virtual void setModel(QByteArray const &model);
    virtual bool supportsAlias() const;
    virtual QString alias() const;
    virtual bool setAlias(QString const &alias);
    virtual ModelList availableModels() const;
    virtual short meterType() const;
    virtual QDateTime time() const;
    virtual void setTime(QDateTime const &time);
    virtual bool isOpen() const;
    virtual bool open();
    virtual bool close();
    // Lets the meter go at once, without another word to it: the exchange
    // under way is cut short, nothing more is sent (what close() would send
    // back stays unsent) and an open meter is closed, closed() following.
    // For a window or a program that ends and for a meter that does not
    // answer: it never waits on the meter, so the window's thread may call
    // it. The base closes a meter that is open.
    virtual void dropLink();
    virtual bool supportsAsyncMeasure() const;
    virtual bool measure();
    virtual void abort();
    virtual QSharedPointer<IReading> reading() const;
    virtual QSharedPointer<IMeterArchive> archive();
    virtual QSharedPointer<IMeterUpgrade> upgrade();
    virtual IMeterConfiguration *configuration() const;
    virtual IMeterSetup *setup();
    // Write the setup record, respectively the correction data, into the
    // instrument; false when that failed (the last status tells why) or the
    // meter has nothing to write.
    virtual bool saveSetup();
    virtual QList<QPair<QString, QString>> setupParameters() const;
    virtual IMeterCorrection *correction();
    virtual bool saveCorrection();
    virtual IChannel::ChannelPtr channel() const;
    virtual IChannel::ChannelPtr takeChannel();
    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

    MeterStatus lastStatus() const;
    // Records and announces the status; false for errors and failures, so a
    // failing operation can record its reason and fail in one statement.
    bool setStatus(MeterStatus::Type type, qint64 code, QString text, QDateTime time);
    void clearStatus();
    bool isBusy() const;
    void setBusy(bool busy);
    bool canAbort() const;
    void setCanAbort(bool canAbort);
    void startMeasure();
    void completeMeasure();

public slots:
    virtual void setChannel(Meter::IChannel::ChannelPtr &channel);
    void setVerbose(uint level);

signals:
    void channelChanged(Meter::IChannel::ChannelPtr channel);
    void opened();
    void closed();
    void abortChanged(bool abort);
    void busyChanged(bool busy);
    void status(Meter::MeterStatus const &status);
    void measureStarted();
    void measureCompleted();
    void dataAvailable(Meter::IReading *reading);
    void friendlyNameChanged();

protected:
    explicit IMeter(IMeterPrivate *d);
    // Hook called after a new channel was stored.
    virtual void onChannelChanged();

public:
    // Whether the open meter still answers, asked with one harmless
    // exchange. A meter whose link turns out to be gone closes itself (its
    // closed() follows, as after any exchange that finds the link lost). A
    // meter busy with another exchange is not disturbed and answers false:
    // it could not be asked, and that exchange will tell. The base answers
    // isOpen() without an exchange.
    virtual bool checkLink();

    IMeterPrivate *d_ptr;

private:
    friend class BusyHelper;
    // Sets the busy flag only when it is clear; true when this call set it.
    bool tryAcquireBusy();

    QString version0() const { return version(0); }
    int majorVersion0() const { return majorVersion(0); }
    int minorVersion0() const { return minorVersion(0); }
    void setAliasProperty(QString const &alias) { setAlias(alias); }
};

using MeterPtr = QSharedPointer<IMeter>;
using MeterList = QList<MeterPtr>;

// Holds a new meter. Its last holder may let it go on any thread (a job that
// ends off the window's thread): the meter is then deleted on its own
// thread, never while that thread delivers the meter's queued calls.
MeterPtr adoptMeter(IMeter *meter);

// An empty base of meter preferences.
class MeterPreference : public QObject
{
    Q_OBJECT

public:
    MeterPreference();
};

// Registers the types that queued signals of meters carry across threads.
// Meters call it on construction; calling it again does nothing.
void registerMeterMetaTypes();

} // namespace Meter

class MeterResourceLibrary
{
public:
    MeterResourceLibrary() = default;
};

Q_DECLARE_METATYPE(Meter::MeterPtr)
Q_DECLARE_METATYPE(Meter::MeterList)
