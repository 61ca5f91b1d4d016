/*
 * Prepares the process once for the plug-in, then gives each fixture its own folders, application
 * object, commands and dialog answers. The constructor redirects the settings before it creates
 * the application, and the destructor takes the commands out before it destroys it. Opening
 * meters, capturing and file jobs run beside the test, so the helpers wait with QTest::qWaitFor(),
 * which keeps the event loop turning, and report a timeout through their return value.
 */
#include "pexarotesting.h"

#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/pexaroplugin.h>
#include <pexaro/workspacecomponents.h>

#include <colorimeter/virtualcolorimeter.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/corvane.h>
#include <corvane/devices/metermanager.h>
#include <corvane/shell/actionmanager.h>

#include <QAction>
#include <QCoreApplication>
#include <QHash>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <optional>

namespace PexaroTesting {

void initializePlugin()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Static like the plug-in below, so both outlive every fixture made inside a test and go only
    // when the process ends.
    static Application::Corvane framework;
    framework.initialize(QStringList(), nullptr);
    static Pexaro::PexaroPlugin plugin;
    // The plug-in registers its measurement types with the application it
    // is handed; that one goes once the plug-in is set up, as every fixture
    // makes its own.
    Pexaro::PexaroApplication application;
    plugin.initialize(application, QStringList(), nullptr);
    // The meter factories (the KV-900 among them) are registered at launch.
    plugin.launch();
}

Application::IWorkspace::FileOutcome
finishedFileJob(QFuture<Application::IWorkspace::FileOutcome> const &job)
{
    // Turning the event loop lets work that reports back to this thread finish; blocking on the
    // future would hold it up.
    if (!QTest::qWaitFor([&job] { return job.isFinished(); }, 30000))
        return { false, QStringLiteral("the open or save did not end within 30 s") };
    return job.result();
}

QList<QByteArray> commandIds()
{
    // The fixture registers one action for each entry, and command() returns null for an
    // identifier that is not listed.
    return { "Varnelle.Window.SideBar",
             "Varnelle.View.ActivityLog",
             "Varnelle.View.MetersSelector",
             "Varnelle.View.ReferenceSelector",
             "Varnelle.View.ColorProfileSelector",
             "Varnelle.Tools.AuthenticateFile",
             "Varnelle.Meter.Read",
             "Varnelle.Meter.Link",
             "Varnelle.Meter.Add",
             "Varnelle.Meter.Remove",
             "Varnelle.Window.Inspector",
             "Varnelle.File.Export",
             "Varnelle.File.Import",
             "Varnelle.File.DataLog" };
}

struct Fixture::Private
{
    // Declared first and so destroyed last: the folders are still there while the other members
    // go.
    QTemporaryDir settings;
    QTemporaryDir files;
    // Optional, so that the constructor can redirect the settings first; a plain member would be
    // built before the constructor's body runs.
    std::optional<Pexaro::PexaroApplication> application;
    QObject commandOwner;
    QHash<QByteArray, QAction *> commands;
    DialogLog dialogs;
    TestSupport::FileChooserAnswers fileChoosers;
    // Boxes opened beside a window stay on the screen for the tests.
    TestSupport::MessageBoxAnswers messageBoxes { TestSupport::MessageBoxAnswers::Declined,
                                                  TestSupport::MessageBoxAnswers::ShowOpened };
};

Fixture::Fixture()
    : d(new Private)
{
    initializePlugin();
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Brenvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Vistrel App"));
    // Both calls are needed: setPath() redirects the INI format only, and a default-constructed
    // QSettings uses that format only once it is the default.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, d->settings.path());

    d->application.emplace();
    for (QByteArray const &id : commandIds()) {
        auto *action = new QAction(QString::fromLatin1(id), &d->commandOwner);
        action->setObjectName(QString::fromLatin1(id));
        d->commands.insert(id, action);
        application()->actionManager()->registerAction(action, id);
    }

    DialogLog *log = &d->dialogs;
    // The log lives in the heap-allocated Private and is declared before messageBoxes, so the
    // captured pointer stays valid for as long as the callback can run.
    d->messageBoxes.onAsked([log](TestSupport::MessageBoxAnswers::Asked const &asked) {
        log->messages.append({ asked.box.icon, asked.box.title, asked.box.text });
    });
}

Fixture::~Fixture()
{
    // The actions must leave the manager while both still exist. commandOwner deletes them
    // afterwards, when Private is destroyed.
    for (auto it = d->commands.constBegin(); it != d->commands.constEnd(); ++it)
        application()->actionManager()->unregisterAction(it.value(), it.key());
    d->application.reset();
}

QString Fixture::settingsFolder() const
{
    return d->settings.path();
}

QString Fixture::folder() const
{
    return d->files.path();
}

QString Fixture::path(QString const &fileName) const
{
    return d->files.filePath(fileName);
}

Pexaro::PexaroApplication *Fixture::application() const
{
    // Valid from the emplace() in the constructor until the reset() in the destructor.
    return &*d->application;
}

QAction *Fixture::command(QByteArray const &id) const
{
    return d->commands.value(id);
}

DialogLog &Fixture::dialogs()
{
    return d->dialogs;
}

TestSupport::FileChooserAnswers &Fixture::fileChoosers()
{
    return d->fileChoosers;
}

void Fixture::answerNextFile(QString const &path, QString const &selectedFilter)
{
    TestSupport::FileChooserAnswers::answering()->answerNext(path, selectedFilter);
}

QSharedPointer<Meter::IMeter> Fixture::addKV900()
{
    Application::MeterManager *meters = application()->meterManager();
    Meter::MeterPtr meter = meters->addMeter("KV-900", Meter::IChannel::ChannelPtr(), true, true);
    // Opened off the window's thread by a connect activity: open once the
    // manager lists it so and the activity has ended.
    Application::ActivityManager *activities = application()->activityManager();
    // A null meter skips the wait and is returned as it is.
    if (meter
        && !QTest::qWaitFor(
            [&] { return meters->openMeters().contains(meter) && !activities->runningActivity(); },
            10000))
        return Meter::MeterPtr();
    return meter;
}

bool Fixture::captureFromKV900(
    Pexaro::ColorimeterWorkspace &workspace, int count,
    std::function<void(Colorimeter::VirtualColorimeter &meter, int index)> const &prepare)
{
    QSharedPointer<Meter::IMeter> const kv900 = addKV900();
    // Casting null gives null, so one check covers a meter that did not open and one of another
    // type. kv900 keeps the meter alive while the plain pointer is used.
    auto *meter = dynamic_cast<Colorimeter::VirtualColorimeter *>(kv900.data());
    if (!meter)
        return false;
    application()->meterManager()->setTimerEnabled(false);
    Application::ActivityManager *activities = application()->activityManager();
    auto idle = [&] { return workspace.canCapture() && !activities->runningActivity(); };
    // Listens before the first capture, so no measurement can arrive unseen.
    QSignalSpy added(&workspace, &Application::IWorkspaceWidget::measurementAdded);
    for (int i = 0; i < count; ++i) {
        // Compared with the count afterwards: if each capture adds one measurement, the third
        // starts at 2 and is done at 3.
        int const before = added.count();
        // Runs ahead of the idle wait, so an activity started by `prepare` has to end before the
        // capture begins.
        if (prepare)
            prepare(*meter, i);
        if (!QTest::qWaitFor(idle, 10000))
            return false;
        workspace.capture();
        if (!QTest::qWaitFor([&] { return added.count() > before; }, 10000))
            return false;
    }
    // With a `count` of 0 the loop is skipped, and the result only says whether the activities
    // came to rest.
    return QTest::qWaitFor([&] { return !activities->runningActivity(); }, 10000);
}

} // namespace PexaroTesting
