// The sidebar's cost on the main thread while a capture thread fills the
// slots: 10,000 readings into a 25-slot gamma type, each slot write followed
// by a progress status, as a capture activity does. Measured with the
// MEASUREMENTS, METERS and ACTIVITY panels shown, beside the same readings
// with no panel connected: the main thread's CPU time and the time until
// the last reading is shown, per reading.

#include <benchsupport.h>

#include <pexaro/core/kinds/colorimetermeasurementtypefactory.h>
#include <pexaro/pexaroapplication.h>
#include <pexaro/pexaroplugin.h>
#include <pexaro/sidebar/activitywidgets.h>
#include <pexaro/sidebar/measurementtypeswidget.h>
#include <pexaro/sidebar/meterwidget.h>

#include <colorimeter/readings.h>
#include <corvane/activities/activity.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/corvane.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/measurementtypes/measurementtype.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <memory>

using namespace Bench;

namespace {

// This is both the number of passes in FeedActivity and the divisor of the printed figures, which
// so stay per reading whichever size is in use.
int const readingCount = Bench::sized(10000, 500);

// CLOCK_THREAD_CPUTIME_ID counts the calling thread's processor time alone, so a difference has
// meaning only between two calls on the same thread. feed() makes both on the main thread: its
// sleep in the event loop and the feeding thread's work stay out.
double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Fills the slots one reading at a time on the activity manager's thread and
// reports each as progress.
class FeedActivity : public Application::Activity
{
public:
    // The type is held as a bare pointer and has to outlive the activity.
    FeedActivity(Application::MeasurementType *type, QList<Meter::IReadingPtr> readings)
        : m_type(type)
        , m_readings(std::move(readings))
    { }
    QString toString() const override { return QStringLiteral("Feed"); }
    void stop() override { }

protected:
    void start() override
    {
        setState(Started);
        // Used as a divisor below, so it must not be zero; main sets 25 slots beforehand. With 25
        // slots and 25 readings, i = 26 writes reading 1 into slot 1, and 10,000 passes write each
        // slot 400 times.
        int const slotCount = m_type->measurementCount();
        for (int i = 0; i < readingCount; ++i) {
            m_type->setReading(i % slotCount, m_readings.at(i % m_readings.size()));
            // The number counts from zero and the text from one: i = 0 goes out as "Reading 1".
            setStatus(Application::ActivityStatus::Progress, i, QStringLiteral("Gamma"),
                      QStringLiteral("Reading %1").arg(i + 1), QDateTime::currentDateTime());
        }
        // Finished has to come after the last reading, because feed() leaves its event loop on it.
        setState(Finished);
    }

private:
    Application::MeasurementType *m_type;
    QList<Meter::IReadingPtr> m_readings;
};

struct Run
{
    double mainThreadSeconds = 0.0;
    double wallSeconds = 0.0;
};

Run feed(Application::IApplication *application, Application::MeasurementType *type,
         QList<Meter::IReadingPtr> const &readings)
{
    Application::ActivityManager *activities = application->activityManager();
    QEventLoop loop;
    // With loop as the context object the lambda runs on the loop's thread. A Finished emitted on
    // another thread is queued, so quit() cannot come before exec() runs and be lost.
    QObject::connect(activities, &Application::ActivityManager::stateChanged, &loop,
                     [&loop](Application::Activity::ActivityState state) {
                         if (state == Application::Activity::Finished)
                             loop.quit();
                     });
    QElapsedTimer wall;
    double const cpu = threadSeconds();
    wall.start();
    auto *activity = new FeedActivity(type, readings);
    activity->setAsynchronous(true);
    activities->addActivity(activity);
    loop.exec();
    // Everything the readings queued for this thread is handled and shown.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Both times are taken after the passes above, so events still queued when Finished arrived
    // are charged to this run and not to the next.
    Run run;
    run.wallSeconds = double(wall.nsecsElapsed()) / 1e9;
    run.mainThreadSeconds = threadSeconds() - cpu;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plug-in while QApplication is constructed, so this has to come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir settings;
    QCoreApplication::setOrganizationName(QStringLiteral("Brenvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Vistrel Bench"));
    // Default-constructed QSettings now use INI files in the temporary folder. This is set before
    // the framework and the plug-in are initialized, so that their first use of such settings
    // already goes there and not to the user's own.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    static Application::Corvane framework;
    framework.initialize(QStringList(), nullptr);
    static Pexaro::PexaroPlugin plugin;
    // The services object, handed to the plug-in as the program hands it.
    Pexaro::PexaroApplication services;
    plugin.initialize(services, QStringList(), nullptr);
    Pexaro::PexaroApplication *application = &services;
    Application::MeasurementManager *types = application->measurementManager();
    if (!types->measurementType(101)) {
        auto *factory = new Pexaro::ColorimeterMeasurementTypeFactory(application);
        types->registerMeasurementTypeFactory(factory);
    }
    types->setMeasurementType(101);
    Application::MeasurementType *gamma = types->measurementType();
    if (!gamma || gamma->id() != 101) {
        std::printf("no gamma type\n");
        return 1;
    }
    gamma->setMeasurementCount(25);
    // The readings share one chromaticity and differ in Y, which runs from 0.5 at i = 0 to 96.5 at
    // i = 24.
    QList<Meter::IReadingPtr> readings;
    for (int i = 0; i < 25; ++i)
        readings << Meter::IReadingPtr(new Colorimeter::TristimulusReading(
            Spectrane::Tristimulus::fromYxy(0.5 + 4.0 * i, 0.3127, 0.3290),
            Spectrane::CIE1931_2Degree, QDateTime::currentDateTime()));

    // Warm-up, then the baseline: no panel listens.
    feed(application, gamma, readings);
    Run const bare = feed(application, gamma, readings);

    // Declared outside the block so that the figures outlive the panels, which the splitter
    // deletes as its children when the block ends.
    Run shown;
    {
        QSplitter column(Qt::Vertical);
        auto *measurements = new Pexaro::MeasurementTypesWidget(application, &column);
        column.addWidget(measurements);
        column.addWidget(new Pexaro::MeterWidget(application, &column));
        column.addWidget(new Pexaro::ActivityNotifierWidget(application, &column));
        column.resize(260, 760);
        column.show();
        QCoreApplication::processEvents();
        // A first run with the panels is thrown away, matching the warm-up before the baseline.
        feed(application, gamma, readings);
        shown = feed(application, gamma, readings);
    }

    double const n = readingCount;
    std::printf("%d readings into a %d-slot gamma type from the activity thread\n", readingCount,
                gamma->measurementCount());
    report("main thread per reading, panels shown", shown.mainThreadSeconds * 1e9 / n,
           "no panel connected", bare.mainThreadSeconds * 1e9 / n);
    report("until shown, per reading, panels shown", shown.wallSeconds * 1e9 / n,
           "no panel connected", bare.wallSeconds * 1e9 / n);
    std::printf("main-thread time within 3x: %s\n",
                shown.mainThreadSeconds <= 3.0 * bare.mainThreadSeconds ? "yes" : "no");
    return 0;
}
