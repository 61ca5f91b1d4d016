/*
 * Makes meters through a process-wide table of factories by model name, and keeps which of them
 * are listed, open and selected. addMeter() creates, connects and lists a meter; opening and
 * closing run elsewhere and come back as the meter's signals, from which the slots further down
 * update the open list and the recent meters. captureMeters() decides from the open list, the
 * selection and the capture settings what a capture measures. The recent meters and the
 * virtual-meter flag form the saved state, which is checked whole before any of it is applied.
 */
#include "metermanager.h"

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/connectactivity.h>
#include <corvane/activities/devicejobs.h>
#include <corvane/activities/meterstatusrelay.h>
#include <corvane/devices/capturesettings.h>
#include <corvane/devices/internal/linkwatch.h>
#include <corvane/devices/internal/meterclosings.h>
#include <corvane/serialization/statevariant.h>
#include <corvane/shell/iapplication.h>

#include <colorimeter/virtualcolorimeter.h>
#include <core/atomicfile.h>
#include <meter/imeterconfiguration.h>
#include <meter/imeterdata.h>
#include <meter/imeterfirmwarepackage.h>
#include <meter/imeterreferencedata.h>
#include <meter/imetersetup.h>

#include <QDataStream>
#include <QDir>
#include <QSize>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <mutex>

namespace Application {
namespace Internal {

class MeterManagerPrivate
{
public:
    // May be null; meters added open are then opened through jobs instead of a connect activity.
    IApplication *application = nullptr;
    QString path;
    // Guards additions to and removals from the two lists. Never held while
    // a signal is emitted.
    mutable std::mutex listLock;
    // In the order the meters were opened, which is also the order in which a linked capture gets
    // them.
    Meter::MeterList openMeters;
    Meter::MeterList meters;
    // Null when nothing is selected. The selected meter need not be open: captureMeters() refuses
    // a closed one.
    Meter::MeterPtr selectedMeter;
    MeterInfoList recentMeters;
    bool autoConnect = true;
    // Openings and closings the manager starts itself, off the window's
    // thread.
    DeviceJobs *jobs = nullptr;
    CaptureSettings *captureSettings = nullptr;
    bool abortCaptureOnError = false;
    bool allowSelection = true;
    bool allowVirtualMeter = true;
    std::unique_ptr<LinkWatch> linkWatch;
};

namespace {

// Built on the first call and shared by all managers, so factories can register before a manager
// exists.
QHash<QByteArray, IMeterFactory *> &factoryTable()
{
    static QHash<QByteArray, IMeterFactory *> table;
    return table;
}

// These keys are part of the saved form. Under a changed name an older state would still be
// accepted, but its value would be read as absent: the flag as true, the list as empty.
QString const AllowVirtualMeterKey = QStringLiteral("AllowVirtualMeter");
QString const RecentMetersKey = QStringLiteral("RecentMeters");

bool isText(QVariant const &value)
{
    // The exact type is asked for, not whether the value converts: a byte array would convert to a
    // string but is refused as a name.
    return value.userType() == QMetaType::QString;
}

bool isBytes(QVariant const &value)
{
    return value.userType() == QMetaType::QByteArray;
}

// A recent-meter record read from a state: a map whose keys, where present,
// hold values of their own kind. Missing keys give empty fields.
bool isRecentMeterRecord(QVariant const &value)
{
    if (value.userType() != QMetaType::QVariantMap)
        return false;
    QVariantMap const record = value.toMap();
    auto kindIs = [&record](QString const &key, bool (*test)(QVariant const &)) {
        // An absent key passes and a present one has to pass its test, so an empty map is a valid
        // record while one with a number under "Name" is not.
        return !record.contains(key) || test(record.value(key));
    };
    return kindIs(QStringLiteral("Name"), isText) && kindIs(QStringLiteral("Model"), isBytes)
        && kindIs(QStringLiteral("SerialNumber"), isBytes)
        && kindIs(QStringLiteral("Connection"), isText)
        && kindIs(QStringLiteral("ChannelType"), isNumber);
}

} // namespace
} // namespace Internal

using Internal::factoryTable;

MeterManager::MeterManager(IApplication *application)
    : IMeterFactory(application)
    , d(new Internal::MeterManagerPrivate)
{
    d->application = application;
    d->jobs = new DeviceJobs(this);
    d->captureSettings = new CaptureSettings(this);
    // The capture settings live in an object of their own. Its signals are passed on here, which
    // is why setters such as setLinkMeters() only forward the value and emit nothing themselves.
    connect(d->captureSettings, &CaptureSettings::linkMetersChanged, this,
            &MeterManager::linkMetersChanged);
    connect(d->captureSettings, &CaptureSettings::timerChanged, this, &MeterManager::timerChanged);
    // The watch asks for the open meters through this callback, which uses the manager; the
    // destructor therefore ends the watch before it touches the lists.
    d->linkWatch.reset(new Internal::LinkWatch([this] { return openMeters(); }));
    d->linkWatch->setCheckPeriod(DefaultLinkCheckPeriod);
    connect(d->linkWatch.get(), &Internal::LinkWatch::readingChanged, this,
            &MeterManager::meterResponseChanged);
    // The watch follows the open list: the first meter opened starts it and the last one closed
    // ends it. Code that changes the open list has to emit openedMetersChanged() for this to hold.
    connect(this, &MeterManager::openedMetersChanged, this,
            [this] { d->linkWatch->setWatching(!openMeters().isEmpty()); });
    // The model-list properties travel in variants under this name.
    static int const modelListType
        = qRegisterMetaType<Meter::IMeter::ModelList>("Meter::IMeter::ModelList");
    Q_UNUSED(modelListType)
}

MeterManager::~MeterManager()
{
    // The link checks under way end first, cut short: they hold no meter of
    // their own.
    d->linkWatch.reset();
    // Then every meter is let go, without a word to this registry on its
    // way out and without the window's thread waiting on any of them.
    for (Meter::MeterPtr const &meter : qAsConst(d->meters)) {
        if (!meter)
            continue;
        // Cut before the meter is let go, so that a closed() or busyChanged() it emits on its way
        // out does not run a slot of a manager being destroyed.
        disconnect(meter.data(), nullptr, this, nullptr);
        letGo(meter);
    }
    // Released in this order, without signals.
    d->openMeters.clear();
    // No signal may go out from here on: openedMetersChanged() would run the constructor's lambda,
    // which uses the link watch already gone.
    d->recentMeters.clear();
    // A meter being closed by MeterClosings is held there too, so clearing this list does not
    // delete it under its running close.
    d->meters.clear();
    d->selectedMeter.clear();
}

void MeterManager::letGo(Meter::MeterPtr const &meter)
{
    // A meter without a channel has no reading and is not taken as silent; whether it is busy then
    // decides alone. A meter that is closed, idle and not silent needs neither branch below and is
    // simply released.
    Meter::IChannel::ChannelPtr const channel = meter->channel();
    bool const silent
        = channel && channel->replyWatch().reading().state == Meter::ReplyWatch::NotAnswering;
    // Held by an exchange (an opening, a close, a job of a part that went)
    // or silent: what holds it is cut short and nothing more is sent, so
    // that nothing waits for a meter that may not answer.
    if (meter->isBusy() || silent) {
        meter->dropLink();
        return;
    }
    // An open meter that answers is closed as usual (its changed setup sent
    // back, the closing command), off this thread; the end of the program
    // waits for that close a bounded time only (finishClosings()).
    if (meter->isOpen())
        Internal::MeterClosings::instance().close(meter);
}

bool MeterManager::finishClosings(int msecs)
{
    return Internal::MeterClosings::instance().finish(msecs);
}

// --- factory table ---------------------------------------------------------

void MeterManager::registerFactory(QByteArray const &model, QObject *object)
{
    auto *const factory = qobject_cast<IMeterFactory *>(object);
    if (!factory)
        return;
    // insert() replaces an entry already there, so the factory registered last for a model serves
    // it.
    factoryTable().insert(model, factory);
}

void MeterManager::registerFactories(QList<QByteArray> const &models, QObject *object)
{
    auto *const factory = qobject_cast<IMeterFactory *>(object);
    if (!factory)
        return;
    for (QByteArray const &model : models)
        factoryTable().insert(model, factory);
}

void MeterManager::unregisterFactory(QByteArray const &model, QObject *object)
{
    auto *const factory = qobject_cast<IMeterFactory *>(object);
    if (!factory)
        return;
    auto it = factoryTable().find(model);
    // A factory removes only its own entry. If another has since registered the same model, that
    // one stays.
    if (it != factoryTable().end() && it.value() == factory)
        factoryTable().erase(it);
}

void MeterManager::unregisterFactories(QList<QByteArray> const &models, QObject *object)
{
    for (QByteArray const &model : models)
        unregisterFactory(model, object);
}

IMeterFactory *MeterManager::factory(QByteArray const &model)
{
    return factoryTable().value(model);
}

QList<IMeterFactory *> MeterManager::factories()
{
    // One entry per model, not per factory: a factory registered for three models is listed three
    // times.
    return factoryTable().values();
}

Meter::IMeter::ModelList MeterManager::supportedModels()
{
    Meter::IMeter::ModelList models = factoryTable().keys();
    // The hash has no fixed order; sorting gives callers the same list on each call.
    std::sort(models.begin(), models.end());
    return models;
}

// --- routed factory operations ---------------------------------------------

QList<QByteArray> MeterManager::availableModels() const
{
    return supportedModels();
}

Meter::MeterPtr MeterManager::createMeter(QByteArray const &model)
{
    IMeterFactory *const f = factory(model);
    return f ? f->createMeter(model) : Meter::MeterPtr();
}

bool MeterManager::needsChannel(QByteArray const &model) const
{
    IMeterFactory const *const f = factory(model);
    // A model without a factory counts as needing a channel.
    return !f || f->needsChannel(model);
}

MeterSetupWidget *MeterManager::createSetupWidget(QByteArray const &model, QWidget *parent)
{
    IMeterFactory *const f = factory(model);
    return f ? f->createSetupWidget(model, parent) : nullptr;
}

QPixmap MeterManager::createMeterImage(QByteArray const &model, QSize const &size) const
{
    IMeterFactory *const f = factory(model);
    // Without a factory for the model, the image comes from the base class, called by its
    // qualified name so that the call does not come back to this override.
    return f ? f->createMeterImage(model, size) : IMeterFactory::createMeterImage(model, size);
}

QSharedPointer<Meter::IMeterConfiguration>
MeterManager::loadConfiguration(QByteArray const &model,
                                QList<QSharedPointer<Meter::IMeterData>> &data,
                                QString const &fileName)
{
    IMeterFactory *const f = factory(model);
    return f ? f->loadConfiguration(model, data, fileName)
             : QSharedPointer<Meter::IMeterConfiguration>();
}

bool MeterManager::saveConfiguration(
    QSharedPointer<Meter::IMeterConfiguration> const &configuration, QDir const &folder,
    QList<QSharedPointer<Meter::IMeterData>> &data, bool flag)
{
    // Checked first because the factory is found by the model the configuration itself names.
    if (!configuration)
        return false;
    IMeterFactory *const f = factory(configuration->model());
    return f && f->saveConfiguration(configuration, folder, data, flag);
}

QSharedPointer<Meter::IMeterReferenceData> MeterManager::loadReferenceData(QByteArray const &model,
                                                                           QString const &fileName)
{
    IMeterFactory *const f = factory(model);
    return f ? f->loadReferenceData(model, fileName) : QSharedPointer<Meter::IMeterReferenceData>();
}

bool MeterManager::saveReferenceData(
    QSharedPointer<Meter::IMeterReferenceData> const &referenceData, QDir const &folder)
{
    if (!referenceData)
        return false;
    IMeterFactory *const f = factory(referenceData->model());
    return f && f->saveReferenceData(referenceData, folder);
}

QSharedPointer<Meter::IMeterFirmwarePackage> MeterManager::loadFirmware(QString const &fileName)
{
    // The file name tells no model, so the factories are asked one after another, in the table's
    // order, and the first package that loads is taken. A null result means that none of them
    // could read the file.
    for (IMeterFactory *f : factories()) {
        QSharedPointer<Meter::IMeterFirmwarePackage> package = f->loadFirmware(fileName);
        if (package)
            return package;
    }
    return QSharedPointer<Meter::IMeterFirmwarePackage>();
}

bool MeterManager::saveFirmware(QSharedPointer<Meter::IMeterFirmwarePackage> package,
                                QString const &fileName)
{
    // Stops at the first factory that reports success, so the package is written by one factory at
    // most.
    for (IMeterFactory *f : factories()) {
        if (f->saveFirmware(package, fileName))
            return true;
    }
    return false;
}

bool MeterManager::saveSelectedMeterSetup(QString const &fileName)
{
    // A reference of its own keeps the meter alive while the bare setup pointer is in use, even if
    // the selection changes meanwhile.
    Meter::MeterPtr const meter = d->selectedMeter;
    if (!meter)
        return false;
    Meter::IMeterSetup *const setup = meter->setup();
    if (!setup)
        return false;
    // Written beside the target and renamed over it only when complete, so
    // a failing disk never leaves a truncated setup file behind.
    return Core::writeFileAtomically(fileName, setup->data());
}

void MeterManager::serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const { }

void MeterManager::deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) { }

// --- meter list -------------------------------------------------------------

Meter::MeterPtr MeterManager::addMeter(QByteArray const &model, Meter::IChannel::ChannelPtr channel,
                                       bool open, bool select)
{
    IMeterFactory *const f = factory(model);
    if (!f)
        return Meter::MeterPtr();
    Meter::MeterPtr const meter = f->createMeter(model);
    if (!meter)
        return Meter::MeterPtr();
    // The channel is set and the signals are connected before the meter is listed or opened:
    // receivers of meterAdded() see its channel, and no opened() is missed.
    meter->setChannel(channel);
    connect(meter.data(), &Meter::IMeter::opened, this, &MeterManager::onMeterOpened);
    connect(meter.data(), &Meter::IMeter::closed, this, &MeterManager::onMeterClosed);
    connect(meter.data(), &Meter::IMeter::busyChanged, this, &MeterManager::onMeterBusyChanged);
    connect(meter.data(), &Meter::IMeter::friendlyNameChanged, this,
            &MeterManager::onFriendlyNameChanged);
    {
        std::lock_guard<std::mutex> locker(d->listLock);
        d->meters.append(meter);
    }
    emit meterAdded(meter);

    // Selected before any opening is reported or started, so a receiver of meterOpened() already
    // sees the new selection.
    if (select && d->selectedMeter != meter) {
        d->selectedMeter = meter;
        emit selectedMeterChanged();
    }
    // A factory may return a meter that is already open. Its opened() came before the connections
    // above, so the meter is put on the open list here and not by onMeterOpened().
    if (meter->isOpen()) {
        {
            std::lock_guard<std::mutex> locker(d->listLock);
            d->openMeters.append(meter);
        }
        emit meterOpened(meter);
        emit openedMetersChanged();
    } else if (open) {
        openOffThisThread(meter);
    }
    // An opening asked for may still be under way at this point. The meter then joins the open
    // list when its opened() signal arrives.
    return meter;
}

// A meter added open is opened as the user's Connect opens it: by a connect
// activity, which reports in the activity log; without an activity manager
// off the window's thread all the same.
void MeterManager::openOffThisThread(Meter::MeterPtr const &meter)
{
    ActivityManager *const activities
        = d->application ? d->application->activityManager() : nullptr;
    if (activities) {
        activities->addActivity(new ConnectActivity(meter, true));
        return;
    }
    // The job captures the shared pointer, which keeps the meter alive until the opening has run.
    d->jobs->run(
        meter, [meter] { meter->open(); }, [] {});
}

Meter::MeterPtr MeterManager::addMeter(MeterInfo const &, bool, bool)
{
    return Meter::MeterPtr();
}

bool MeterManager::removeMeter(Meter::MeterPtr const &meter)
{
    // Holds references of its own, so the meter outlives its removal from both lists until the
    // last signal is out.
    Meter::MeterList collected;
    {
        std::lock_guard<std::mutex> locker(d->listLock);
        Meter::MeterList const meters = d->meters;
        for (Meter::MeterPtr const &entry : meters) {
            if (entry == meter)
                collected.append(entry);
        }
    }
    for (Meter::MeterPtr const &entry : qAsConst(collected)) {
        if (!entry)
            continue;
        // Disconnected before the close is started: a closed() reaching onMeterClosed() first
        // would emit meterClosed() there, and the loop at the end would emit it again.
        disconnect(entry.data(), nullptr, this, nullptr);
        // Closed off the window's thread; the meter is let go here once it
        // has been closed.
        if (entry->isOpen())
            d->jobs->run(
                entry, [entry] { entry->close(); }, [entry] {});
    }
    // The selection goes before the meter does, so a receiver of meterRemoved() no longer finds it
    // selected.
    if (meter && d->selectedMeter == meter) {
        d->selectedMeter.clear();
        emit selectedMeterChanged();
    }
    if (collected.isEmpty())
        return false;
    // The signals keep an order: meterRemoved() first, with the meter gone from the full list,
    // then meterClosed() and openedMetersChanged(), with it gone from the open list as well.
    for (Meter::MeterPtr const &entry : qAsConst(collected)) {
        {
            std::lock_guard<std::mutex> locker(d->listLock);
            d->meters.removeAll(entry);
        }
        emit meterRemoved(entry);
    }
    for (Meter::MeterPtr const &entry : qAsConst(collected)) {
        {
            std::lock_guard<std::mutex> locker(d->listLock);
            d->openMeters.removeAll(entry);
        }
        emit meterClosed(entry);
        emit openedMetersChanged();
    }
    return true;
}

Meter::MeterList MeterManager::meters() const
{
    return d->meters;
}

Meter::MeterList MeterManager::openMeters() const
{
    return d->openMeters;
}

Meter::MeterList MeterManager::referenceMeters(short meterType,
                                               Meter::MeterList const &excludeMeters) const
{
    Meter::MeterList result = d->openMeters;
    for (Meter::MeterPtr const &excluded : excludeMeters)
        result.removeAll(excluded);
    // A second copy to walk through, because the loop removes entries from the result itself.
    Meter::MeterList const candidates = result;
    for (Meter::MeterPtr const &candidate : candidates) {
        if (!candidate || candidate->meterType() != meterType)
            result.removeAll(candidate);
    }
    return result;
}

void MeterManager::autoConnect()
{
    Meter::MeterList const meters = d->meters;
    if (meters.isEmpty() || !d->application)
        return;
    ActivityManager *const activities = d->application->activityManager();
    if (!activities)
        return;
    // All listed meters go into one connect activity.
    activities->addActivity(new ConnectActivity(meters, true));
}

Meter::MeterList MeterManager::serialMeters() const
{
    return Meter::MeterList();
}

Meter::MeterList MeterManager::bluetoothMeters() const
{
    return Meter::MeterList();
}

QString MeterManager::meterLabel(Meter::IMeter const &meter)
{
    // Model, serial number and channel name are joined as far as they are known: "M1", "42" and
    // "COM3" give "M1 42 (COM3)". With an empty model the label would start with a space, which
    // the trimming takes off.
    QString label = QString::fromLatin1(meter.model());
    QByteArray const serial = meter.serialNumber();
    if (!serial.isEmpty())
        label += QLatin1Char(' ') + QString::fromLatin1(serial);
    if (Meter::IChannel::ChannelPtr const channel = meter.channel()) {
        QString const where = channel->channelName();
        if (!where.isEmpty())
            label += QStringLiteral(" (%1)").arg(where);
    }
    return label.trimmed();
}

Meter::MeterList MeterManager::captureMeters(bool severalAllowed, QString *refusal) const
{
    // The text is optional and cleared first, so after the call it is filled only if the capture
    // was refused for a reason the user can be told.
    if (refusal)
        refusal->clear();
    if (!d->captureSettings->timerSettingsTaken()) {
        if (refusal)
            *refusal = tr("A capture setting is refused (%1): nothing was captured. Correct it "
                          "under Capture Settings or switch the timer off.")
                           .arg(d->captureSettings->timerSettingsRefusal());
        return {};
    }
    Meter::MeterPtr const selected = d->selectedMeter;
    // The meter the user chose has lost its link: no other meter measures
    // in its place, linked or not.
    if (selected && !selected->isOpen()) {
        if (refusal)
            *refusal = tr("%1 is not connected: nothing was captured. Connect it again or "
                          "select another meter.")
                           .arg(meterLabel(*selected));
        return {};
    }
    // With nothing selected the list is empty and so is the refusal, which tells this case from
    // the two refusals above.
    if (!d->captureSettings->linkMeters() || !severalAllowed) {
        Meter::MeterList single;
        if (selected)
            single.append(selected);
        return single;
    }
    Meter::MeterList const open = openMeters();
    auto simulated = [](Meter::MeterPtr const &meter) {
        return qobject_cast<Colorimeter::VirtualColorimeter *>(meter.data()) != nullptr;
    };
    // Simulated meters are left out of a linked capture as soon as one real meter is open, except
    // for a selected one. With real R and simulated V open, selecting R gives R alone and
    // selecting V gives both; with only V open, V is measured.
    bool const anyReal = std::any_of(open.cbegin(), open.cend(),
                                     [&](Meter::MeterPtr const &m) { return m && !simulated(m); });
    Meter::MeterList captured;
    for (Meter::MeterPtr const &meter : open) {
        if (anyReal && simulated(meter) && meter != selected)
            continue;
        captured.append(meter);
    }
    return captured;
}

// --- selection ---------------------------------------------------------------

Meter::MeterPtr MeterManager::selectedMeter()
{
    return d->selectedMeter;
}

void MeterManager::setSelectedMeter(Meter::MeterPtr const &meter)
{
    if (d->selectedMeter == meter)
        return;
    d->selectedMeter = meter;
    emit selectedMeterChanged();
}

bool MeterManager::selectFirstMeter()
{
    // First means first added; the meter may be closed. The result is true even when it was
    // selected already, though no signal goes out then.
    Meter::MeterList const meters = d->meters;
    if (meters.isEmpty())
        return false;
    setSelectedMeter(meters.first());
    return true;
}

// --- settings ------------------------------------------------------------------

bool MeterManager::autoConnectEnabled() const
{
    return d->autoConnect;
}

void MeterManager::enableAutoConnect(bool const &enable)
{
    // Without this test a control that sets the value whenever it hears autoConnectChanged() would
    // call back endlessly.
    if (d->autoConnect == enable)
        return;
    d->autoConnect = enable;
    emit autoConnectChanged();
}

CaptureSettings *MeterManager::captureSettings() const
{
    return d->captureSettings;
}

bool MeterManager::linkMeters() const
{
    return d->captureSettings->linkMeters();
}

void MeterManager::setLinkMeters(bool const &link)
{
    d->captureSettings->setLinkMeters(link);
}

bool MeterManager::isTimerEnabled() const
{
    return d->captureSettings->isTimerEnabled();
}

void MeterManager::setTimerEnabled(bool const &enable)
{
    d->captureSettings->setTimerEnabled(enable);
}

int MeterManager::repeat() const
{
    return d->captureSettings->repeat();
}

void MeterManager::setRepeat(int repeat)
{
    d->captureSettings->setRepeat(repeat);
}

double MeterManager::delay() const
{
    return d->captureSettings->delay();
}

void MeterManager::setDelay(double delay)
{
    d->captureSettings->setDelay(delay);
}

double MeterManager::minimumDelay() const
{
    return CaptureSettings::minimumDelay();
}

double MeterManager::maximumDelay() const
{
    return CaptureSettings::maximumDelay();
}

bool MeterManager::abortCaptureOnError() const
{
    return d->abortCaptureOnError;
}

void MeterManager::setAbortCaptureOnError(bool abort)
{
    d->abortCaptureOnError = abort;
}

bool MeterManager::allowSelection() const
{
    return d->allowSelection;
}

void MeterManager::setAllowSelection(bool allow)
{
    d->allowSelection = allow;
}

bool MeterManager::allowVirtualMeter() const
{
    return d->allowVirtualMeter;
}

void MeterManager::setAllowVirtualMeter(bool allow)
{
    if (d->allowVirtualMeter == allow)
        return;
    d->allowVirtualMeter = allow;
    emit allowVirtualMeterChanged();
}

QString MeterManager::path() const
{
    return d->path;
}

void MeterManager::setPath(QString const &path)
{
    d->path = path;
}

void MeterManager::update(bool)
{
    std::lock_guard<std::mutex> locker(d->listLock);
}

void MeterManager::ensureInitialized() const { }

void MeterManager::readSettings() { }

void MeterManager::writeSettings() { }

Meter::ReplyWatch::Reading MeterManager::meterResponse(Meter::MeterPtr const &meter) const
{
    return d->linkWatch->reading(meter.data());
}

int MeterManager::linkCheckPeriod() const
{
    return d->linkWatch->checkPeriod();
}

void MeterManager::setLinkCheckPeriod(int ms)
{
    d->linkWatch->setCheckPeriod(ms);
}

// --- following the listed meters ------------------------------------------------

void MeterManager::onMeterOpened()
{
    // The slot learns which meter called from sender(), so it works only when run through a signal
    // connection, not when called directly.
    Meter::IMeter *const sender = meterOf(this->sender());
    if (!sender)
        return;
    // The loop turns the bare sender into the shared pointer the signals carry. It walks a copy,
    // because receivers of the signals below may add or remove meters.
    Meter::MeterList const meters = d->meters;
    for (Meter::MeterPtr const &meter : meters) {
        if (meter.data() != sender)
            continue;
        // A meter that reports opened() again is still listed once, or a
        // capture would take it twice per cycle.
        {
            std::lock_guard<std::mutex> locker(d->listLock);
            if (d->openMeters.contains(meter))
                continue;
            d->openMeters.append(meter);
        }
        // Recorded before the signals, so a receiver of meterOpened() finds the meter among the
        // recent ones.
        addToRecentMeters(meter);
        emit meterOpened(meter);
        emit openedMetersChanged();
    }
}

void MeterManager::onMeterClosed()
{
    Meter::IMeter *const sender = meterOf(this->sender());
    if (!sender)
        return;
    Meter::MeterList const openMeters = d->openMeters;
    for (Meter::MeterPtr const &meter : openMeters) {
        if (meter.data() != sender)
            continue;
        {
            std::lock_guard<std::mutex> locker(d->listLock);
            // Asked again under the lock, since the copy walked here may be older than the list: a
            // meter that has left it meanwhile is not reported closed a second time.
            if (!d->openMeters.contains(meter))
                continue;
            d->openMeters.removeAll(meter);
        }
        emit meterClosed(meter);
        emit openedMetersChanged();
    }
}

void MeterManager::onMeterBusyChanged(bool busy)
{
    Meter::IMeter *const sender = meterOf(this->sender());
    if (!sender)
        return;
    // Looks through all listed meters, not only the open ones, since a meter can be busy with its
    // opening before it is on the open list.
    Meter::MeterList const meters = d->meters;
    for (Meter::MeterPtr const &meter : meters) {
        if (meter.data() == sender)
            emit meterBusyChanged(meter, busy);
    }
}

void MeterManager::onFriendlyNameChanged()
{
    Meter::IMeter *const sender = meterOf(this->sender());
    if (!sender)
        return;
    Meter::MeterList const meters = d->meters;
    for (Meter::MeterPtr const &meter : meters) {
        if (meter.data() == sender)
            emit meterFriendlyNameChanged(meter);
    }
}

// --- recent meters and state -------------------------------------------------------

MeterInfoList MeterManager::recentMeters() const
{
    return d->recentMeters;
}

bool MeterManager::addToRecentMeters(Meter::MeterPtr const &meter)
{
    if (!meter)
        return false;
    Meter::IChannel::ChannelPtr const channel = meter->channel();
    // False also means that nothing was changed: a meter without a channel, or on one that
    // supports auto connect, is not recorded.
    if (!channel || channel->supportsAutoConnect())
        return false;
    QByteArray const model = meter->model();
    QByteArray const serialNumber = meter->serialNumber();
    // One entry per meter and way of reaching it: the same meter on a
    // serial port and over the network is two entries, each reconnecting
    // its own way.
    MeterInfo const opened(meter->alias(), model, serialNumber, channel->channelName(),
                           int(channel->type()));
    MeterInfoList const recent = d->recentMeters;
    for (MeterInfo const &info : recent) {
        // The name is left out of the comparison. A meter recorded as "Lab" and reopened on the
        // same connection as "Hall" keeps one entry, now named "Hall".
        if (info.serialNumber() == serialNumber && info.model() == model
            && info.connection() == opened.connection()
            && info.channelType() == opened.channelType()) {
            // The reference points into the copy, so it stays valid while the entry is taken out
            // of the list itself.
            d->recentMeters.removeOne(info);
            break;
        }
    }
    // Appended even if an entry was just removed, so the meter opened last stands at the end.
    d->recentMeters.append(opened);
    emit recentMetersChanged();
    return true;
}

bool MeterManager::removeFromRecentMeters(MeterInfo const &meterInfo)
{
    auto const sameMeter = [&meterInfo](MeterInfo const &info) {
        return info.serialNumber() == meterInfo.serialNumber() && info.model() == meterInfo.model();
    };
    // The entry of that meter and connection, else the meter's first.
    MeterInfoList const recent = d->recentMeters;
    auto found = std::find_if(recent.begin(), recent.end(), [&](MeterInfo const &info) {
        return sameMeter(info) && info.connection() == meterInfo.connection()
            && info.channelType() == meterInfo.channelType();
    });
    // Model and serial number are enough now: asked to remove a meter on "COM4" when it is
    // recorded only on "COM3", this takes the "COM3" entry.
    if (found == recent.end())
        found = std::find_if(recent.begin(), recent.end(), sameMeter);
    if (found == recent.end())
        return false;
    // The iterator points into the copy taken above, which the removal leaves alone.
    d->recentMeters.removeOne(*found);
    emit recentMetersChanged();
    return true;
}

void MeterManager::clearRecentMeters()
{
    if (d->recentMeters.isEmpty())
        return;
    d->recentMeters.clear();
    emit recentMetersChanged();
}

QVariant MeterManager::stateRecord() const
{
    // Just the recent meters and the virtual-meter flag are stored. The selection, the listed
    // meters, the path and the other switches are not part of the state.
    QVariantList recent;
    for (MeterInfo const &info : qAsConst(d->recentMeters)) {
        QVariant variant;
        variant << info;
        recent.append(variant);
    }
    QVariantMap record;
    // The flag is written as a short, 1 or 0, and read back as "not zero".
    record.insert(Internal::AllowVirtualMeterKey,
                  QVariant::fromValue(short(d->allowVirtualMeter ? 1 : 0)));
    record.insert(Internal::RecentMetersKey, recent);
    return record;
}

bool MeterManager::applyStateRecord(QVariant const &record)
{
    if (record.userType() != QMetaType::QVariantMap)
        return false;
    QVariantMap const map = record.toMap();

    // Everything is checked before anything changes.
    MeterInfoList recent;
    // A record without this key is accepted and leads to an empty list, which replaces the present
    // one below.
    if (map.contains(Internal::RecentMetersKey)) {
        QVariant const list = map.value(Internal::RecentMetersKey);
        if (list.userType() != QMetaType::QVariantList)
            return false;
        QVariantList const entries = list.toList();
        for (QVariant const &entry : entries) {
            // The strict test has to come before the conversion, because the conversion reports no
            // error and would turn a field of the wrong kind into an empty or converted one. One
            // bad entry refuses the whole record.
            if (!Internal::isRecentMeterRecord(entry))
                return false;
            MeterInfo info;
            entry >> info;
            recent.append(info);
        }
    }
    // Without the key the flag becomes true, the value a new manager starts with, even if it is
    // false at the moment.
    bool allow = true;
    if (map.contains(Internal::AllowVirtualMeterKey)) {
        QVariant const flag = map.value(Internal::AllowVirtualMeterKey);
        if (!isNumber(flag))
            return false;
        allow = flag.value<short>() != 0;
    }

    if (allow != d->allowVirtualMeter) {
        d->allowVirtualMeter = allow;
        emit allowVirtualMeterChanged();
    }
    // The list read replaces the present one; the two are not merged.
    d->recentMeters = recent;
    return true;
}

QByteArray MeterManager::saveState() const
{
    return writeStateVariant(stateRecord());
}

bool MeterManager::restoreState(QByteArray const &state)
{
    QVariant record;
    // Bytes that cannot be read leave the manager as it was, as does a record that
    // applyStateRecord() refuses.
    if (!readStateVariant(state, record))
        return false;
    return applyStateRecord(record);
}

QVariant &operator<<(QVariant &variant, MeterManager const &manager)
{
    variant = manager.stateRecord();
    return variant;
}

QVariant const &operator>>(QVariant const &variant, MeterManager &manager)
{
    // A refused record changes nothing, and the operator does not pass the result on;
    // restoreState() is the way to learn it.
    manager.applyStateRecord(variant);
    return variant;
}

QDataStream &operator<<(QDataStream &stream, MeterManager const &manager)
{
    return stream << manager.stateRecord();
}

QDataStream &operator>>(QDataStream &stream, MeterManager &manager)
{
    QVariant record;
    // The record is applied only if a variant could be read; otherwise the manager keeps its
    // state.
    if (readPlainVariant(stream, record))
        manager.applyStateRecord(record);
    return stream;
}

} // namespace Application
