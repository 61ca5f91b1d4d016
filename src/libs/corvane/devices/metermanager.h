#pragma once

#include <corvane/devices/imeterfactory.h>
#include <corvane/devices/meterinfo.h>

#include <core/iserializable.h>
#include <meter/ichannel.h>
#include <meter/imeter.h>
#include <meter/replywatch.h>

#include <QByteArray>
#include <QHash>
#include <QList>

#include <memory>

class QDataStream;
class QVariant;

namespace Application {

class CaptureSettings;
class IApplication;

namespace Internal {
class MeterManagerPrivate;
}

// The meter registry of a front end. A process-wide table of meter
// factories by model name, filled by the plug-ins, routes every
// model-dependent request; each manager keeps the meters that were added,
// those open now, the selected meter, the recent-meter list and the capture
// settings the measuring front ends share. The manager is itself a meter
// factory that forwards to the registered ones.
//
// The manager and its lists belong to the main thread. Meters that open or
// close on another thread reach it through queued signals. No signal is
// emitted while the list lock is held, so a receiver may add or remove
// meters from its handler.
class MeterManager : public IMeterFactory, public virtual Core::ISerializable
{
    Q_OBJECT
    Q_INTERFACES(Core::ISerializable)
    Q_PROPERTY(Meter::IMeter::ModelList supportedModels READ supportedModels)
    Q_PROPERTY(Meter::IMeter::ModelList availableModels READ availableModels)
    Q_PROPERTY(Meter::MeterPtr selectedMeter READ selectedMeter WRITE setSelectedMeter NOTIFY
                   selectedMeterChanged)

public:
    explicit MeterManager(IApplication *application = nullptr);
    ~MeterManager() override;

    // The factory table.
    static void registerFactory(QByteArray const &model, QObject *object);
    static void registerFactories(QList<QByteArray> const &models, QObject *object);
    static void unregisterFactory(QByteArray const &model, QObject *object);
    static void unregisterFactories(QList<QByteArray> const &models, QObject *object);
    static IMeterFactory *factory(QByteArray const &model);
    static QList<IMeterFactory *> factories();
    // Sorted ascending, byte by byte.
    static Meter::IMeter::ModelList supportedModels();

    // Factory operations, routed by model.
    QList<QByteArray> availableModels() const override;
    Q_INVOKABLE Meter::MeterPtr createMeter(QByteArray const &model) override;
    bool needsChannel(QByteArray const &model) const override;
    MeterSetupWidget *createSetupWidget(QByteArray const &model, QWidget *parent) override;
    QPixmap createMeterImage(QByteArray const &model, QSize const &size) const override;
    QSharedPointer<Meter::IMeterConfiguration>
    loadConfiguration(QByteArray const &model, QList<QSharedPointer<Meter::IMeterData>> &data,
                      QString const &fileName) override;
    bool saveConfiguration(QSharedPointer<Meter::IMeterConfiguration> const &configuration,
                           QDir const &folder, QList<QSharedPointer<Meter::IMeterData>> &data,
                           bool flag) override;
    QSharedPointer<Meter::IMeterReferenceData> loadReferenceData(QByteArray const &model,
                                                                 QString const &fileName) override;
    bool saveReferenceData(QSharedPointer<Meter::IMeterReferenceData> const &referenceData,
                           QDir const &folder) override;
    QSharedPointer<Meter::IMeterFirmwarePackage> loadFirmware(QString const &fileName) override;
    bool saveFirmware(QSharedPointer<Meter::IMeterFirmwarePackage> package,
                      QString const &fileName) override;
    // Writes the selected meter's setup image; the file is replaced only
    // when every byte was written.
    virtual bool saveSelectedMeterSetup(QString const &fileName);

    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

    // The meter list. A meter added open is opened, and a removed meter is
    // closed, off the window's thread: they return before that has ended.
    Meter::MeterPtr addMeter(QByteArray const &model, Meter::IChannel::ChannelPtr channel,
                             bool open, bool select);
    Meter::MeterPtr addMeter(MeterInfo const &info, bool open, bool select);
    bool removeMeter(Meter::MeterPtr const &meter);
    Q_INVOKABLE Meter::MeterList meters() const;
    Q_INVOKABLE Meter::MeterList openMeters() const;
    Q_INVOKABLE Meter::MeterList referenceMeters(short meterType,
                                                 Meter::MeterList const &excludeMeters) const;
    Q_INVOKABLE void autoConnect();
    Meter::MeterList serialMeters() const;
    Meter::MeterList bluetoothMeters() const;

    // The meters one capture takes: every open meter when the meters are
    // linked and `severalAllowed` (the measurement type takes several),
    // otherwise the selected one. The simulated KV-900 takes part beside a
    // real meter only when the user picked it (it is the selected meter):
    // its made-up readings never land beside a real meter's unasked. While
    // the selected meter is not open no meter is taken, and `refusal`
    // names the meter and says why; so does it a refused capture setting
    // while the timer is on.
    Meter::MeterList captureMeters(bool severalAllowed = true, QString *refusal = nullptr) const;
    // How the user knows a meter: its model, its serial number while the
    // meter says it, and where it is reached.
    static QString meterLabel(Meter::IMeter const &meter);

    // Selection.
    Meter::MeterPtr selectedMeter();
    void setSelectedMeter(Meter::MeterPtr const &meter);
    bool selectFirstMeter();

    // Settings.
    bool autoConnectEnabled() const;
    // The capture's linked meters, timer, pause and count, and why a setting
    // typed for them is refused: callers read and set them there and follow
    // its signals. The members below that read or set them, and the signals
    // linkMetersChanged() and timerChanged(), pass through to it.
    CaptureSettings *captureSettings() const;
    bool linkMeters() const;
    bool isTimerEnabled() const;
    int repeat() const;
    double delay() const;
    double minimumDelay() const;
    double maximumDelay() const;
    bool abortCaptureOnError() const;
    void setAbortCaptureOnError(bool abort);
    bool allowSelection() const;
    void setAllowSelection(bool allow);
    bool allowVirtualMeter() const;
    void setAllowVirtualMeter(bool allow);

    QString path() const;
    void setPath(QString const &path);
    void update(bool force);
    void ensureInitialized() const;
    void readSettings();
    void writeSettings();

    // How an open meter answers, as its channel measured: read once a
    // second on this thread (meterResponseChanged() tells a change); slow
    // replies, or an exchange that waits on a meter that does not answer.
    Meter::ReplyWatch::Reading meterResponse(Meter::MeterPtr const &meter) const;
    // Every period (milliseconds) each open meter that is idle is asked
    // whether it still answers, on the thread pool: one killed, replaced
    // or silent closes, with the reason in its status.
    static constexpr int DefaultLinkCheckPeriod = 5000;

    // The meters an idle registry closes as it goes (open, idle, answering:
    // their changed setup is sent back) are closed off the window's thread.
    // The end of a program waits for those closes at most `msecs`, then lets
    // go without another word of each that still waits (a meter that hangs,
    // a connection gone), its end waited for as long again. True when every
    // close has ended. A close of an answering meter takes about half a
    // second.
    static constexpr int ClosingsBound = 5000;
    static bool finishClosings(int msecs = ClosingsBound);
    int linkCheckPeriod() const;
    void setLinkCheckPeriod(int ms);

    // Recent meters and state bytes.
    Q_INVOKABLE Application::MeterInfoList recentMeters() const;
    Q_INVOKABLE bool addToRecentMeters(Meter::MeterPtr const &meter);
    Q_INVOKABLE bool removeFromRecentMeters(Application::MeterInfo const &meterInfo);
    Q_INVOKABLE void clearRecentMeters();
    QByteArray saveState() const;
    // False, with nothing changed, for empty, oversized or damaged bytes and
    // for bytes that do not hold a state record.
    bool restoreState(QByteArray const &state);

    // The state record as a variant map, and its application.
    QVariant stateRecord() const;
    bool applyStateRecord(QVariant const &record);

public slots:
    void enableAutoConnect(bool const &enable);
    void setLinkMeters(bool const &link);
    void setTimerEnabled(bool const &enable);
    void setRepeat(int repeat);
    void setDelay(double delay);

signals:
    void openedMetersChanged();
    void meterOpened(Meter::MeterPtr meter);
    void meterClosed(Meter::MeterPtr meter);
    void meterFriendlyNameChanged(Meter::MeterPtr meter);
    void meterAdded(Meter::MeterPtr meter);
    void meterRemoved(Meter::MeterPtr meter);
    void recentMetersChanged();
    void meterBusyChanged(Meter::MeterPtr meter, bool busy);
    void updated();
    void autoConnectChanged();
    void linkMetersChanged();
    void timerChanged();
    void selectedMeterChanged();
    void allowVirtualMeterChanged();
    void meterResponseChanged(Meter::MeterPtr meter);

private slots:
    void onMeterOpened();
    void onMeterClosed();
    void onMeterBusyChanged(bool busy);
    void onFriendlyNameChanged();

private:
    void openOffThisThread(Meter::MeterPtr const &meter);
    // How the registry lets a meter go when it goes itself.
    static void letGo(Meter::MeterPtr const &meter);

    std::unique_ptr<Internal::MeterManagerPrivate> d;
};

QVariant &operator<<(QVariant &variant, MeterManager const &manager);
QVariant const &operator>>(QVariant const &variant, MeterManager &manager);
QDataStream &operator<<(QDataStream &stream, MeterManager const &manager);
QDataStream &operator>>(QDataStream &stream, MeterManager &manager);

} // namespace Application
