/*
 * Holds the state that workspaces share and the defaults for what they may override. Setters for
 * the name and the two flags compare with the old value first and call their virtual hook only on
 * a change, whereas setPropertyChanged() reports each time. Views are kept as plain pointers by
 * group; setLoading() pauses and resumes them, and lookups let the view builder run before they
 * read the list.
 */
#include "iworkspace.h"

#include <corvane/activities/ownergate.h>
#include <corvane/shell/iview.h>

#include <meter/ireading.h>

#include <QFutureInterface>
#include <QMap>

#include <atomic>

namespace Application {
namespace Internal {

class IWorkspacePrivate
{
public:
    std::atomic<bool> loading { false };
    std::atomic<bool> modified { false };
    IApplication *application = nullptr;
    QString displayName;
    // The map is sorted by group number, which gives setLoading() its order. The pointers are not
    // owned, so a view must be removed before it is deleted.
    QMap<int, QList<IView *>> views;
    IWorkspace::ViewBuilder viewBuilder;
    // Shared, because those who hold the gate may outlive the workspace.
    std::shared_ptr<OwnerGate> gate = OwnerGate::create();
};

} // namespace Internal

IWorkspace::IWorkspace(IApplication *application)
    : d(new Internal::IWorkspacePrivate)
{
    d->application = application;
}

IWorkspace::~IWorkspace()
{
    // Holders of the gate may still use it later, so it is closed while the private data exists.
    d->gate->close();
}

std::shared_ptr<OwnerGate> const &IWorkspace::gate() const
{
    return d->gate;
}

IApplication *IWorkspace::application()
{
    return d->application;
}

bool IWorkspace::createNew()
{
    return false;
}

bool IWorkspace::open(QString const &, QString *, bool)
{
    return false;
}

QFuture<IWorkspace::FileOutcome> IWorkspace::startOpen(QString const &fileName, bool recovery)
{
    FileOutcome outcome;
    // Runs the subclass's open() on the calling thread, so a workspace that overrides only open()
    // still works here, but the call blocks until the file is read.
    outcome.done = open(fileName, &outcome.error, recovery);
    return finishedFileJob(outcome);
}

QFuture<IWorkspace::FileOutcome> IWorkspace::startSave(QString const &fileName)
{
    FileOutcome outcome;
    outcome.done = save(fileName, &outcome.error);
    return finishedFileJob(outcome);
}

bool IWorkspace::isFileJobRunning() const
{
    return false;
}

QFuture<IWorkspace::FileOutcome> IWorkspace::finishedFileJob(FileOutcome const &outcome)
{
    QFutureInterface<FileOutcome> over;
    // The order matters: QFutureInterface discards a result that is reported after the future has
    // finished.
    over.reportStarted();
    over.reportResult(outcome);
    over.reportFinished();
    return over.future();
}

IWorkspace::SaveTask IWorkspace::prepareSave(QString const &)
{
    return SaveTask();
}

IWorkspace::SaveTask IWorkspace::prepareRecoveryCopy(QString const &fileName)
{
    return prepareSave(fileName);
}

QStringList IWorkspace::recoveryCopyPaths(QString const &fileName) const
{
    return { fileName };
}

bool IWorkspace::save(QString const &, QString *)
{
    return false;
}

bool IWorkspace::canClose() const
{
    // Unlike the other yes-or-no defaults this is true, so a plain workspace does not hold up
    // closing.
    return true;
}

void IWorkspace::close() { }

void IWorkspace::reset() { }

bool IWorkspace::fileExport()
{
    return false;
}

bool IWorkspace::fileImport()
{
    return false;
}

QByteArray IWorkspace::identifier() const
{
    return QByteArray();
}

QString IWorkspace::displayName() const
{
    return d->displayName;
}

void IWorkspace::setDisplayName(QString const &name)
{
    if (name == d->displayName)
        return;
    d->displayName = name;
    onDisplayNameChanged();
}

QByteArray IWorkspace::saveState() const
{
    return QByteArray();
}

bool IWorkspace::restoreState(QByteArray const &)
{
    return false;
}

void IWorkspace::addReading(QSharedPointer<Meter::IReading>, QString const &) { }

void IWorkspace::addReadings(QList<QSharedPointer<Meter::IReading>>) { }

void IWorkspace::addMeasurement(QSharedPointer<Application::IMeasurement>) { }

void IWorkspace::addMeasurements(QList<QSharedPointer<Application::IMeasurement>>) { }

void IWorkspace::setFullScreen(bool) { }

void IWorkspace::addMode(IMode *) { }

void IWorkspace::removeMode(IMode *) { }

void IWorkspace::addView(IView *view, int group)
{
    // The group comes into being with its first view. Duplicates are not filtered: a view added
    // twice is listed, paused and resumed twice, until removeView() takes out both entries.
    d->views[group].append(view);
}

void IWorkspace::removeView(IView *view, int group)
{
    d->views[group].removeAll(view);
}

QVariant IWorkspace::property(int) const
{
    return QVariant();
}

void IWorkspace::setProperty(int, QVariant const &) const { }

bool IWorkspace::canCapture() const
{
    return false;
}

void IWorkspace::capture() { }

void IWorkspace::onDisplayNameChanged() { }

void IWorkspace::onPropertyChanged(int, QVariant const &) { }

void IWorkspace::emitLoadingChanged(bool) { }

void IWorkspace::emitModificationChanged(bool) { }

void IWorkspace::emitPropertyChanged(int, QVariant const &) { }

void IWorkspace::emitMeasurementAdded(QSharedPointer<Application::IMeasurement>) { }

void IWorkspace::emitMeasurementsAdded(QList<QSharedPointer<Application::IMeasurement>>) { }

bool IWorkspace::isModified() const
{
    return d->modified.load();
}

void IWorkspace::setModified(bool modified)
{
    // exchange() sets the flag and returns the old value in one step, so if two threads set true
    // at once, only the one that got false back reports it.
    if (d->modified.exchange(modified) == modified)
        return;
    emitModificationChanged(modified);
}

bool IWorkspace::isLoading() const
{
    return d->loading.load();
}

void IWorkspace::setLoading(bool loading)
{
    if (d->loading.exchange(loading) == loading)
        return;
    // This walks the live map, not a copy, so pause() and resume() must not add or remove views.
    for (auto it = d->views.cbegin(); it != d->views.cend(); ++it) {
        for (IView *view : it.value()) {
            if (!view)
                continue;
            if (loading)
                view->pause();
            else
                view->resume();
        }
    }
    emitLoadingChanged(loading);
}

void IWorkspace::setPropertyChanged(int id, QVariant const &value)
{
    // The outward report goes first, then the workspace's own hook.
    emitPropertyChanged(id, value);
    onPropertyChanged(id, value);
}

IView *IWorkspace::view(QString const &name, int group)
{
    // The builder runs on each lookup, before the list is read, so a view it has just added is
    // found at once. It has to skip what it built earlier.
    if (d->viewBuilder)
        d->viewBuilder(group, &name);
    // value() returns a copy and leaves the map alone for an unknown group. With equal names the
    // view added first wins.
    for (IView *view : d->views.value(group)) {
        if (view && view->name() == name)
            return view;
    }
    return nullptr;
}

QList<IView *> IWorkspace::views(int group) const
{
    // The builder may add views although this method is const, since they go into the private data
    // behind d.
    if (d->viewBuilder)
        d->viewBuilder(group, nullptr);
    return d->views.value(group);
}

void IWorkspace::setViewBuilder(ViewBuilder builder)
{
    // With an empty builder, lookups return only the views added so far.
    d->viewBuilder = std::move(builder);
}

} // namespace Application
