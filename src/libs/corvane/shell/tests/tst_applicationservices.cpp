#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/libraries/referencemanager.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/applicationservices.h>

#include <testsupport/testregistry.h>

#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Application;

namespace {

// What each getter answers, as the names of the managers it hands out.
QStringList heldNames(ApplicationServices const &services)
{
    QStringList names;
    auto note = [&names](void const *object, char const *name) {
        if (object)
            names << QLatin1String(name);
    };
    note(services.actionManager(), "actions");
    note(services.meterManager(), "meters");
    note(services.workspaceManager(), "workspaces");
    note(services.referenceManager(), "references");
    note(services.lightSourceManager(), "light sources");
    note(services.colorProfileManager(), "colour profiles");
    note(services.activityManager(), "activities");
    note(services.measurementManager(), "measurements");
    note(services.userCorrectionManager(), "user corrections");
    note(services.colorFilterManager(), "colour filters");
    note(services.loggingManager(), "logging");
    note(services.daqManager(), "daq");
    note(services.lampManager(), "lamps");
    note(services.editorManager(), "editors");
    note(services.settings(QSettings::UserScope), "settings");
    return names;
}

} // namespace

class tst_ApplicationServices : public QObject
{
    Q_OBJECT

private slots:
    // A program gives its managers in an order of its own, not the getters'
    // order; they go in the reverse of it, each getter answering null from
    // the moment its manager goes while those given before it still answer.
    void destroysInTheReverseOrderOfTheGiving()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        auto *services = new ApplicationServices;
        auto *settings = services->hold(std::make_unique<QSettings>(
            folder.filePath(QStringLiteral("services.ini")), QSettings::IniFormat));
        // The meter manager takes the services object as its parent, as the
        // programs build it: held and parented, it must go once.
        auto *meters = services->hold(std::make_unique<MeterManager>(services));
        auto *references = services->hold(std::make_unique<ReferenceManager>());
        auto *actions = services->hold(std::make_unique<ActionManager>());
        auto *activities = services->hold(std::make_unique<ActivityManager>(false));

        QCOMPARE(services->settings(QSettings::UserScope), settings);
        QCOMPARE(services->settings(QSettings::SystemScope), settings);
        QCOMPARE(services->meterManager(), meters);
        QCOMPARE(services->referenceManager(), references);
        QCOMPARE(services->actionManager(), actions);
        QCOMPARE(services->activityManager(), activities);
        QCOMPARE(meters->parent(), services);

        QStringList gone;
        // At each going, what the getters still answer.
        QList<QStringList> stillHeld;
        auto watch = [&](QObject *object, QString const &name) {
            connect(object, &QObject::destroyed, this, [&, name] {
                gone << name;
                stillHeld << heldNames(*services);
            });
        };
        watch(settings, QStringLiteral("settings"));
        watch(meters, QStringLiteral("meters"));
        watch(references, QStringLiteral("references"));
        watch(actions, QStringLiteral("actions"));
        watch(activities, QStringLiteral("activities"));

        delete services;

        QCOMPARE(gone,
                 QStringList({ QStringLiteral("activities"), QStringLiteral("actions"),
                               QStringLiteral("references"), QStringLiteral("meters"),
                               QStringLiteral("settings") }));
        QCOMPARE(stillHeld,
                 QList<QStringList>({ { QStringLiteral("actions"), QStringLiteral("meters"),
                                        QStringLiteral("references"), QStringLiteral("settings") },
                                      { QStringLiteral("meters"), QStringLiteral("references"),
                                        QStringLiteral("settings") },
                                      { QStringLiteral("meters"), QStringLiteral("settings") },
                                      { QStringLiteral("settings") },
                                      {} }));
    }

    // Every getter of a manager not given answers null, with or without
    // others given; a null manager given is not held.
    void answersNullForWhatWasNotGiven()
    {
        ApplicationServices empty;
        QCOMPARE(heldNames(empty), QStringList());

        ApplicationServices services;
        QCOMPARE(services.hold(std::unique_ptr<MeterManager>()), nullptr);
        QPointer<ActionManager> actions = services.hold(std::make_unique<ActionManager>());
        QPointer<ActivityManager> activities
            = services.hold(std::make_unique<ActivityManager>(false));
        QCOMPARE(heldNames(services),
                 QStringList({ QStringLiteral("actions"), QStringLiteral("activities") }));
        QCOMPARE(services.actionManager(), actions.data());
        QCOMPARE(services.activityManager(), activities.data());
    }

    // A program's own destructor lets the managers go while it is still
    // itself (its slots may hear them); they go once, and the services'
    // destructor has nothing left to destroy.
    void releasedManagersGoOnce()
    {
        class Program : public ApplicationServices
        {
        public:
            explicit Program(std::function<void(Program const &)> afterRelease)
                : m_afterRelease(std::move(afterRelease))
            {
                hold(std::make_unique<MeterManager>(this));
                hold(std::make_unique<ActionManager>());
            }
            ~Program() override
            {
                releaseManagers();
                m_afterRelease(*this);
            }

        private:
            std::function<void(Program const &)> m_afterRelease;
        };

        int goings = 0;
        int goneAfterRelease = -1;
        QStringList heldAfterRelease { QStringLiteral("not released") };
        auto *program = new Program([&](Program const &itself) {
            goneAfterRelease = goings;
            heldAfterRelease = heldNames(itself);
        });
        connect(program->meterManager(), &QObject::destroyed, this, [&] { ++goings; });
        connect(program->actionManager(), &QObject::destroyed, this, [&] { ++goings; });
        delete program;
        QCOMPARE(goneAfterRelease, 2);
        QCOMPARE(heldAfterRelease, QStringList());
        QCOMPARE(goings, 2);
    }
};

VISTREL_TEST(tst_ApplicationServices)
#include "tst_applicationservices.moc"
