#pragma once

#include <corvane/devices/containsmeter.h>
#include <corvane/model/imeasurement.h>

#include <core/iserializable.h>

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace Meter {
class IReading;
}

namespace Application {

class IApplication;
class IMode;
class IView;
class OwnerGate;

namespace Internal {
class IWorkspacePrivate;
}

// The document of a front end: it receives the readings and measurements
// that captures produce, keeps its views by group number, knows its modes
// and carries numbered properties. Every operation has a default that does
// nothing, so a workspace overrides what it supports. The interface is not
// a QObject: it reports through the emit operations, which a widget
// subclass turns into signals.
//
// Captures hand readings to the workspace through its gate, on the thread it
// was made on (the window's): a workspace takes them as the window does
// anything else. The modified and loading flags are atomic all the same,
// for what reads them from elsewhere.
class IWorkspace : public virtual Core::ISerializable, public virtual ContainsMeter
{
public:
    explicit IWorkspace(IApplication *application);
    ~IWorkspace() override;

    // The application the workspace belongs to; may be null.
    virtual IApplication *application();
    virtual bool createNew();
    // `recovery` is true when the file is a recovery file.
    virtual bool open(QString const &fileName, QString *errorString, bool recovery);
    virtual bool save(QString const &fileName, QString *errorString);
    // What an open or a save that runs beside the window came to: done, or
    // not with the reason (none when the user cancelled it).
    struct FileOutcome
    {
        bool done = false;
        QString error;
    };
    // An open and a save that leave the workspace's thread free: the file is
    // read or written elsewhere, and what was read is taken on this thread;
    // the future ends then, with the outcome, on this thread. Meanwhile the
    // workspace answers as ever; a second open or save is refused while one
    // runs (isFileJobRunning()). Here they run open() and save() at once.
    virtual QFuture<FileOutcome> startOpen(QString const &fileName, bool recovery);
    virtual QFuture<FileOutcome> startSave(QString const &fileName);
    virtual bool isFileJobRunning() const;
    // A future that is over already, with this outcome.
    static QFuture<FileOutcome> finishedFileJob(FileOutcome const &outcome);
    // A save in two steps, for writing a copy while the program goes on:
    // called on the workspace's thread, it takes what is to be written and
    // returns the task that writes it to the file on any thread (false, with
    // the reason, when it could not). The modified flag stays as it is.
    // Null when the workspace cannot save so, as here.
    using SaveTask = std::function<bool(QString *errorString)>;
    virtual SaveTask prepareSave(QString const &fileName);
    // The same for the copy kept for recovery while the workspace holds
    // unsaved work, which is written again and again: a workspace may write
    // only what changed since the task prepared before (the tasks then run
    // one after the other, in the order they were prepared). The copy is
    // read back by open() with `recovery` true. prepareSave() here.
    virtual SaveTask prepareRecoveryCopy(QString const &fileName);
    // The files and folders a recovery copy at `fileName` consists of, for
    // removing or keeping them aside together: the file alone here.
    virtual QStringList recoveryCopyPaths(QString const &fileName) const;
    virtual bool canClose() const;
    virtual void close();
    virtual void reset();
    virtual bool fileExport();
    virtual bool fileImport();
    // A dotted constant such as "Colorimeter.Workspace"; empty here.
    virtual QByteArray identifier() const;
    virtual QString displayName() const;
    virtual void setDisplayName(QString const &name);
    virtual QByteArray saveState() const;
    virtual bool restoreState(QByteArray const &state);
    // On the workspace's thread, as everything here.
    virtual void addReading(QSharedPointer<Meter::IReading> reading, QString const &name);
    virtual void addReadings(QList<QSharedPointer<Meter::IReading>> readings);
    // Takes a new measurement into the workspace.
    virtual void addMeasurement(QSharedPointer<Application::IMeasurement> measurement);
    virtual void addMeasurements(QList<QSharedPointer<Application::IMeasurement>> measurements);
    virtual void setFullScreen(bool fullScreen);
    virtual void addMode(IMode *mode);
    virtual void removeMode(IMode *mode);
    // The workspace does not own its views.
    virtual void addView(IView *view, int group);
    virtual void removeView(IView *view, int group);
    virtual QVariant property(int id) const;
    virtual void setProperty(int id, QVariant const &value) const;
    virtual bool canCapture() const;
    virtual void capture();
    virtual void onDisplayNameChanged();
    virtual void onPropertyChanged(int id, QVariant const &value);
    virtual void emitLoadingChanged(bool loading);
    virtual void emitModificationChanged(bool modified);
    virtual void emitPropertyChanged(int id, QVariant const &value);
    virtual void emitMeasurementAdded(QSharedPointer<Application::IMeasurement> measurement);
    virtual void
    emitMeasurementsAdded(QList<QSharedPointer<Application::IMeasurement>> measurements);

    // The way to the workspace's thread from elsewhere: what a capture hands
    // the workspace comes through it, and goes nowhere once the workspace
    // has gone (it closes as the workspace goes).
    std::shared_ptr<OwnerGate> const &gate() const;

    bool isModified() const;
    // Reports a change of the flag through emitModificationChanged().
    void setModified(bool modified);
    bool isLoading() const;
    // Pauses every view while loading (group by group, ascending) and
    // resumes them afterwards, then reports through emitLoadingChanged().
    void setLoading(bool loading);
    // Reports the property, whether it changed or not.
    void setPropertyChanged(int id, QVariant const &value);
    // A workspace that builds a view only when it is first wanted has it
    // built here: both ask the workspace's view builder first (when it set
    // one), view() for the view of that name, views() for every view of the
    // group.
    IView *view(QString const &name, int group);
    QList<IView *> views(int group) const;

    // Builds the views of `group` not built yet: the one named `*name`, or
    // all of them when `name` is null. It registers what it builds with
    // addView().
    using ViewBuilder = std::function<void(int group, QString const *name)>;

protected:
    void setViewBuilder(ViewBuilder builder);

private:
    std::unique_ptr<Internal::IWorkspacePrivate> d;
};

using WorkspacePtr = IWorkspace *;

} // namespace Application

Q_DECLARE_METATYPE(Application::IWorkspace *)

#define Application_IWorkspace_iid "tesmira.application.IWorkspace/1.0"
Q_DECLARE_INTERFACE(Application::IWorkspace, Application_IWorkspace_iid)
