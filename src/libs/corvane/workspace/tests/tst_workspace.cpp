/*
 * Tests the workspace base, its manager, the serialization context and captures into a workspace.
 * The helper views and the helper workspace write their hooks to one shared journal, so a test can
 * check the order of calls across objects. Readings are counted under a lock together with the
 * thread they came in on. The later tests run real capture activities through a shell application
 * and wait in the event loop for the results, since these do not arrive within the call that
 * starts them.
 */
#include <corvane/testing/corvanetesting.h>
#include <corvane/testing/shelltesting.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/capture/workspacecaptureactivity.h>
#include <corvane/devices/metermanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/measurementproject.h>
#include <corvane/shell/iview.h>
#include <corvane/workspace/iworkspacewidget.h>
#include <corvane/workspace/workspacemanager.h>
#include <corvane/workspace/workspaceserializationcontext.h>

#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <thread>

using namespace Application;
using namespace ShellTesting;

namespace {

// Shared by the views and the workspace, so that their entries stand in the order of the calls. It
// has no lock, unlike the reading counters, so the hooks that write to it must run in one thread.
QStringList workspaceJournal;

class JournalView : public IView
{
public:
    JournalView(QString const &name, IWorkspace *workspace)
        : IView(name, workspace)
    { }
    void onPaused() override { workspaceJournal << name() + " paused"; }
    void onResumed() override { workspaceJournal << name() + " resumed"; }
};

// A workspace widget that notes its hooks and counts the readings it gets,
// from whichever thread.
class Workspace : public IWorkspaceWidget
{
    Q_OBJECT

public:
    explicit Workspace(IApplication *application = nullptr)
        : IWorkspaceWidget(application)
    { }
    void serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const override { }
    void deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) override { }
    QByteArray identifier() const override { return "Test.Workspace"; }
    void onDisplayNameChanged() override { workspaceJournal << "display name"; }
    void onPropertyChanged(int id, QVariant const &) override
    {
        workspaceJournal << QStringLiteral("property %1").arg(id);
    }
    void emitLoadingChanged(bool loading) override
    {
        // The flag is written as a number: true gives "loading 1" and false gives "loading 0".
        workspaceJournal << QStringLiteral("loading %1").arg(loading);
    }
    void addReading(QSharedPointer<Meter::IReading> reading, QString const &name) override
    {
        std::lock_guard<std::mutex> locker(lock);
        // Counts a reading only if it is not null and came without a name. The thread is noted in
        // either case.
        if (reading && name.isEmpty())
            ++readings;
        // A set keeps one entry per thread, however many readings arrive on it.
        threads.insert(QThread::currentThread());
    }
    void capture() override { ++captures; }

    std::mutex lock;
    int readings = 0;
    QSet<QThread *> threads;
    int captures = 0;
};

// A kind that takes all linked meters and repeats on the timer.
class LinkedType : public CorvaneTesting::SlotsType
{
    Q_OBJECT

public:
    bool supportsLinkedMeters() const override { return true; }
    bool canRepeatCapture() const override { return true; }
};

} // namespace

class tst_Workspace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QtTest runs this once before the tests, so the framework and the classes are ready for
        // all of them.
        initializeFramework();
        CorvaneTesting::registerClasses();
    }

    // Runs before every test function, so no test sees journal entries of the one before.
    void init() { workspaceJournal.clear(); }

    void defaults()
    {
        Workspace workspace;
        QVERIFY(!workspace.application());
        QVERIFY(!workspace.createNew());
        QVERIFY(!workspace.open("x", nullptr, false));
        QVERIFY(!workspace.save("x", nullptr));
        QVERIFY(workspace.canClose());
        QVERIFY(!workspace.fileExport());
        QVERIFY(!workspace.fileImport());
        QVERIFY(workspace.saveState().isEmpty());
        QVERIFY(!workspace.restoreState("x"));
        // The widget's using declarations make the numbered workspace property callable beside the
        // named QObject one. A number without a value gives an invalid variant.
        QVERIFY(!workspace.property(3).isValid());
        QVERIFY(!workspace.canCapture());
        QVERIFY(!workspace.meter());
        QVERIFY(!workspace.isModified());
        QVERIFY(!workspace.isLoading());
        QCOMPARE(workspace.identifier(), QByteArray("Test.Workspace"));
    }

    void changeReports()
    {
        Workspace workspace;
        QSignalSpy modified(&workspace, &IWorkspaceWidget::modificationChanged);
        QSignalSpy property(&workspace, &IWorkspaceWidget::propertyChanged);
        workspace.setModified(true);
        // Setting the same state again must not report: true, true, false gives two signals, not
        // three.
        workspace.setModified(true);
        QCOMPARE(modified.count(), 1);
        workspace.setModified(false);
        QCOMPARE(modified.count(), 2);
        workspace.setPropertyChanged(4, 1.5);
        // A property report is sent each time, even for an equal value, so there are two signals
        // and two journal entries. The display name below differs: setting "Main" twice is noted
        // once.
        workspace.setPropertyChanged(4, 1.5);
        QCOMPARE(property.count(), 2);
        QCOMPARE(property.at(0).at(0).toInt(), 4);
        workspace.setDisplayName("Main");
        workspace.setDisplayName("Main");
        QCOMPARE(workspace.displayName(), QString("Main"));
        QCOMPARE(workspaceJournal, QStringList({ "property 4", "property 4", "display name" }));

        QSignalSpy added(&workspace, &IWorkspaceWidget::measurementAdded);
        QSignalSpy addedList(&workspace, &IWorkspaceWidget::measurementsAdded);
        IMeasurementPtr const measurement
            = CorvaneTesting::measurementOf(CorvaneTesting::kv900Reading());
        workspace.emitMeasurementAdded(measurement);
        // The same measurement is passed twice on purpose: the list must arrive with both entries,
        // not with the duplicate taken out.
        workspace.emitMeasurementsAdded({ measurement, measurement });
        QCOMPARE(added.count(), 1);
        // Compares shared pointers, so it checks that the very same measurement arrived and not an
        // equal copy.
        QCOMPARE(added.at(0).at(0).value<IMeasurementPtr>(), measurement);
        QCOMPARE(addedList.at(0).at(0).value<IMeasurementList>().size(), 2);
    }

    // Captures mark the workspace modified on their own thread; the report
    // reaches the main thread queued.
    void modifiedFromAnotherThread()
    {
        Workspace workspace;
        // Counted in this thread: the reports arrive queued.
        int modified = 0;
        // The test object is the context and lives in the main thread, so a signal emitted in the
        // other thread is queued to it. The counter is therefore touched by one thread only and
        // needs no lock.
        connect(&workspace, &IWorkspaceWidget::modificationChanged, this,
                [&modified] { ++modified; });
        // Even steps set the flag and odd ones clear it. Starting from unmodified, each of the
        // 1000 calls is a change and gives one report; the last step, 999, leaves the workspace
        // unmodified.
        std::thread capture([&workspace] {
            for (int i = 0; i < 1000; ++i)
                workspace.setModified(i % 2 == 0);
        });
        // The result does not matter; the reads are there to run at the same time as the writes in
        // the other thread.
        for (int i = 0; i < 1000; ++i)
            workspace.isModified();
        // The thread must be joined before it and the workspace it uses go out of scope. The
        // reports still wait in the event queue, which the next check lets run.
        capture.join();
        QTRY_COMPARE(modified, 1000);
        QVERIFY(!workspace.isModified());
    }

    void loadingPausesViewsByGroup()
    {
        Workspace workspace;
        JournalView a("a", &workspace), b("b", &workspace), c("c", &workspace);
        // Group 1 is filled before group 0, so the expected order below shows that views are
        // visited by group number and not by the time they were added.
        workspace.addView(&c, 1);
        workspace.addView(&a, 0);
        workspace.addView(&b, 0);
        b.pause();
        // Drops the entry that pausing b has just written.
        workspaceJournal.clear();
        workspace.setLoading(true);
        // The view b is already paused and gets no second call. The workspace's own report comes
        // after those of its views.
        QCOMPARE(workspaceJournal, QStringList({ "a paused", "c paused", "loading 1" }));
        workspace.setLoading(true);
        QCOMPARE(workspaceJournal.size(), 3);
        workspace.setLoading(false);
        // Skips the three entries from before. The end of loading resumes b as well, although it
        // was paused before loading began.
        QCOMPARE(workspaceJournal.mid(3),
                 QStringList({ "a resumed", "b resumed", "c resumed", "loading 0" }));
        // Names are compared with regard to case, and a view is found only in the group it was
        // added to.
        QVERIFY(workspace.view("A", 0) == nullptr);
        QCOMPARE(workspace.view("a", 0), &a);
        QVERIFY(!workspace.view("a", 1));
        // A view may be listed twice in a group: a, b, a makes three. One removal then takes out
        // both entries of a and leaves b.
        workspace.addView(&a, 0);
        QCOMPARE(workspace.views(0).size(), 3);
        workspace.removeView(&a, 0);
        QCOMPARE(workspace.views(0), QList<IView *> { &b });
        // Removing from a group that was never filled is allowed and leaves it empty.
        workspace.removeView(&a, 7);
        QVERIFY(workspace.views(7).isEmpty());
        QVERIFY(workspace.views(9).isEmpty());
    }

    void workspaceManager()
    {
        WorkspaceManager manager;
        Workspace a, b;
        QSignalSpy changed(&manager, &WorkspaceManager::workspaceChanged);
        // With no active workspace a capture does nothing.
        manager.capture();
        manager.activateWorkspace(&a);
        manager.activateWorkspace(&b);
        manager.activateWorkspace(&a);
        manager.activateWorkspace(&a);
        // Four activations give three signals, because the last one names the workspace that is
        // already active. Going back to a does not list it again either.
        QCOMPARE(changed.count(), 3);
        QCOMPARE(manager.workspaces(), QList<IWorkspace *>({ &a, &b }));
        QCOMPARE(manager.activeWorkspace(), &a);
        // Reads the property by name through the meta-object, which needs the pointer type to be
        // registered under the name the property declares.
        QCOMPARE(manager.property("activeWorkspace").value<WorkspacePtr>(),
                 static_cast<IWorkspace *>(&a));
        manager.capture();
        QCOMPARE(a.captures, 1);
        QCOMPARE(b.captures, 0);
        QVERIFY(manager.saveState().isEmpty());
        QVERIFY(!manager.restoreState("x"));
    }

    void serializationContextKeepsTheGraph()
    {
        MeasurementProject project;
        project.addMeasurement(CorvaneTesting::measurementOf(CorvaneTesting::kv900Reading(), "M1"));
        project.addMeasurement(CorvaneTesting::measurementOf(CorvaneTesting::kv900Reading(), "M2"));
        WorkspaceSerializationContext writing;
        QCOMPARE(writing.serialize(&project), QVariant(0));
        // An object already written gets the index it has, here 0, instead of a second record.
        // This keeps shared references shared.
        QCOMPARE(writing.serialize(&project), QVariant(0));
        QVERIFY(!writing.serialize(nullptr).isValid());
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // A data stream does not store its version in the bytes, so the writer and the reader
            // must set the same one.
            out.setVersion(QDataStream::Qt_4_8);
            out << writing;
        }
        WorkspaceSerializationContext reading;
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_4_8);
        in >> reading;
        QCOMPARE(reading.count(), writing.count());
        // The test takes ownership of the restored object and deletes it at the end.
        std::unique_ptr<QObject> const copy(reading.deserialize(0));
        auto *const restored = qobject_cast<MeasurementProject *>(copy.get());
        QVERIFY(restored);
        QCOMPARE(restored->measurements().size(), 2);
        QCOMPARE(restored->measurements().at(1)->name(), QString("M2"));
        // Neither an invalid variant nor an index beyond the table gives an object.
        QVERIFY(!reading.deserialize(QVariant()));
        QVERIFY(!reading.deserialize(99));
    }

    // Without a measurement type, two linked KV-900s give the workspace two
    // readings per cycle, on the workspace's own thread (the window's).
    void readingsReachTheWorkspace()
    {
        ShellApplication application;
        Workspace workspace(&application);
        auto *activity = new WorkspaceCaptureActivity({ kv900(), kv900() }, workspace, 0.0, 2);
        QCOMPARE(&activity->workspace(), static_cast<IWorkspace *>(&workspace));
        QVERIFY(!activity->measurementType());
        QCOMPARE(activity->toString(), QString("Capturing...2 reading(s)"));
        // Made before the activity is handed over, so that it follows the activity from the start.
        StateRecorder recorder(activity);
        application.activityManager()->addActivity(activity);
        QTRY_VERIFY(recorder.isGone());
        // The counters are written under this lock, so they are read under it too.
        std::lock_guard<std::mutex> locker(workspace.lock);
        // Two meters read in two cycles make 2 x 2 = 4 readings.
        QCOMPARE(workspace.readings, 4);
        QCOMPARE(workspace.threads, QSet<QThread *> { QThread::currentThread() });
    }

    // The measuring workspace's capture: the current type takes the linked
    // meters, repeats on the meter manager's timer and builds measurements;
    // readings it refuses are logged and dropped.
    void measurementTypeCapture()
    {
        ShellApplication application;
        KV900Factory kv900s;
        kv900s.openOnCreate = true;
        // The registration is static and not tied to this application. It refers to a local
        // factory, which is why the test ends by unregistering it.
        MeterManager::registerFactory("KV-900", &kv900s);
        MeterManager *const meters = application.meterManager();
        Meter::MeterPtr const first = meters->addMeter("KV-900", nullptr, false, true);
        Meter::MeterPtr const second = meters->addMeter("KV-900", nullptr, false, false);
        // Two cycles with no delay between them; with both meters linked, one capture should give
        // four measurements.
        meters->setTimerEnabled(true);
        meters->setRepeat(2);
        meters->setDelay(0.0);

        auto *type = new LinkedType;
        CorvaneTesting::TestFactory factory({ type });
        application.measurementManager()->registerMeasurementTypeFactory(&factory);
        application.measurementManager()->setMeasurementType(type);
        CorvaneTesting::TestWorkspace workspace(&application);
        // The type and the meters are ready, but without an active workspace there is no target,
        // so no activity is started.
        application.measurementManager()->capture();
        QVERIFY(application.activityManager()->activities().isEmpty());
        application.workspaceManager()->activateWorkspace(&workspace);
        application.measurementManager()->capture();
        QCOMPARE(application.activityManager()->activities().size(), 1);
        // The activity is examined before the event loop runs again, as it leaves the manager's
        // list once it has finished.
        auto *activity = qobject_cast<WorkspaceCaptureActivity *>(
            application.activityManager()->activities().first());
        QVERIFY(activity);
        QCOMPARE(activity->measurementType(), static_cast<MeasurementType *>(type));
        QCOMPARE(activity->meters(), Meter::MeterList({ first, second }));
        QCOMPARE(activity->repeat(), 2);
        QTRY_VERIFY(application.activityManager()->activities().isEmpty());
        // Waits separately from the activity, so measurements may still come in after it has left
        // the list.
        QTRY_COMPARE(workspace.project()->measurements().size(), 4);
        QCOMPARE(type->created, 4);

        // A temporal reading is refused: one warning per reading, nothing made.
        qSharedPointerCast<Colorimeter::VirtualColorimeter>(first)->setTemporal(true);
        // With linking and the timer off, a capture takes a single reading from the first meter,
        // the one just made temporal.
        meters->setLinkMeters(false);
        meters->setTimerEnabled(false);
        application.measurementManager()->capture();
        QTRY_VERIFY(application.activityManager()->activities().isEmpty());
        QList<LogRow> rows;
        // Each try fetches the log again and keeps it in the list, so the checks below look at the
        // same rows that ended the wait.
        QTRY_VERIFY((rows = logRows(application))
                        .last()
                        .description.startsWith("Measurement type is not supported. "));
        QCOMPARE(rows.last().type, int(ActivityStatus::Warning));
        QCOMPARE(rows.last().number, qint64(-1));
        QCOMPARE(rows.last().title, QString("Measurement"));
        // The refused reading has added nothing to the four measurements.
        QCOMPARE(workspace.project()->measurements().size(), 4);

        // The next valid reading is taken again.
        qSharedPointerCast<Colorimeter::VirtualColorimeter>(first)->setTemporal(false);
        application.measurementManager()->capture();
        // One valid reading brings the count from 4 to 5, which shows that the refusal has no
        // lasting effect.
        QTRY_COMPARE(workspace.project()->measurements().size(), 5);
        MeterManager::unregisterFactory("KV-900", &kv900s);
    }
};

VISTREL_TEST(tst_Workspace)
#include "tst_workspace.moc"
