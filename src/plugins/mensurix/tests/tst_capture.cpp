#include "mensurixtesting.h"

#include <mensurix/contrastmeasurement.h>
#include <mensurix/gammameasurement.h>
#include <mensurix/labmeasurement.h>
#include <mensurix/reflectancemeasurement.h>
#include <mensurix/standardmeasurement.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/capture/workspacecaptureactivity.h>

#include <colorimeter/ireadings.h>

#include <testsupport/testregistry.h>

#include <QElapsedTimer>
#include <QTest>

using namespace Measurements;
using namespace MensurixTesting;
using Application::IMeasurementPtr;
using Colorimeter::VirtualColorimeter;

namespace {

QString const notSupported = QStringLiteral("Measurement type is not supported. ");

} // namespace

// Readings of the virtual KV-900 reach the kinds through the workspace's
// capture activity, on the activity's thread: the kinds take them or refuse
// them with their messages, and hand complete measurements to the workspace.
class TestCapture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerAll(); }

    // Every spectral reading of the standard kind is a measurement of its
    // own, named by the measurement manager.
    void standardCaptures()
    {
        CaptureApplication application;
        RecordingWorkspace workspace(&application);
        StandardMeasurementType type;
        QVERIFY(capture(application, type, workspace, kv900(VirtualColorimeter::Spectral), 3));
        QList<IMeasurementPtr> const made = workspace.measurements();
        QCOMPARE(made.size(), 3);
        QStringList names;
        for (IMeasurementPtr const &m : made) {
            auto *standard = qobject_cast<StandardMeasurement *>(m.data());
            QVERIFY(standard);
            QVERIFY(dynamic_cast<Colorimeter::ISpectralReading *>(standard->reading().data()));
            names << m->name();
        }
        QCOMPARE(names, QStringList({ "M1", "M2", "M3" }));
        QVERIFY(application.measurementWarnings().isEmpty());
    }

    // Nine captures of the KV-900 make one gamma measurement, and black is
    // current again.
    void gammaSeries()
    {
        CaptureApplication application;
        RecordingWorkspace workspace(&application);
        GammaMeasurementType type;
        QVERIFY(capture(application, type, workspace, kv900(VirtualColorimeter::Tristimulus), 9));
        QCOMPARE(workspace.measurements().size(), 1);
        auto *gamma = qobject_cast<GammaMeasurement *>(workspace.measurements().first().data());
        QVERIFY(gamma);
        QCOMPARE(gamma->count(), 9);
        QCOMPARE(type.currentIndex(), 0);
        // The same reading for every grey level gives no gamma, not NaN.
        QVERIFY(gamma->gamma(Spectrane::CIE1931_2Degree).isEmpty());
    }

    // Readings a kind refuses are dropped with a warning carrying its
    // message; the slots stay as they were.
    void refusedReadings_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("luminance-only into Lab") << "lab" << int(VirtualColorimeter::Photometer)
                                                 << "A tristimulus measurement is required.";
        QTest::newRow("tristimulus into illuminated reflectance")
            << "reflectance" << int(VirtualColorimeter::Tristimulus)
            << "A spectral measurement is required.";
        QTest::newRow("temporal into contrast")
            << "contrast" << int(VirtualColorimeter::Temporal) << "";
    }

    void refusedReadings()
    {
        QFETCH(QString, kind);
        QFETCH(int, mode);
        QFETCH(QString, message);
        CaptureApplication application;
        RecordingWorkspace workspace(&application);
        std::unique_ptr<Application::MeasurementType> type;
        if (kind == "lab") {
            type.reset(new LabMeasurementType);
        } else if (kind == "reflectance") {
            type.reset(new ReflectanceMeasurementType);
            type->setIlluminated(true);
        } else {
            type.reset(new ContrastMeasurementType);
        }
        int const current = type->currentIndex();
        QVERIFY(capture(application, *type, workspace, kv900(VirtualColorimeter::Mode(mode)), 2));
        QVERIFY(workspace.measurements().isEmpty());
        QVERIFY(!type->hasReadings());
        QCOMPARE(type->currentIndex(), current);
        QList<Application::ActivityStatus> warnings;
        QTRY_COMPARE((warnings = application.measurementWarnings()).size(), 2);
        for (Application::ActivityStatus const &warning : warnings) {
            QCOMPARE(warning.type(), Application::ActivityStatus::Warning);
            QCOMPARE(warning.description(), notSupported + message);
        }
    }

    // Continuous captures into the gamma and Lab kinds while the user
    // changes the count, the mode and the current slot in the main thread:
    // nothing breaks, measurements keep coming (run under ThreadSanitizer,
    // no race either).
    void capturesWhileTheUserChangesTheType()
    {
        CaptureApplication application;
        RecordingWorkspace gammaWorkspace(&application);
        RecordingWorkspace labWorkspace(&application);
        GammaMeasurementType gamma;
        LabMeasurementType lab;
        struct Run
        {
            Application::MeasurementType *type;
            RecordingWorkspace *workspace;
            VirtualColorimeter::Mode mode;
        };
        for (Run const &run : { Run { &gamma, &gammaWorkspace, VirtualColorimeter::Tristimulus },
                                Run { &lab, &labWorkspace, VirtualColorimeter::Spectral } }) {
            auto *activity = new Application::WorkspaceCaptureActivity(
                { kv900(run.mode) }, *run.type, *run.workspace, 0.0, -1);
            std::shared_ptr<std::atomic<bool>> const gone = goneFlag(activity);
            application.activityManager()->addActivity(activity);
            QTRY_VERIFY(application.activityManager()->canStop());
            QElapsedTimer clock;
            clock.start();
            int step = 0;
            while (clock.elapsed() < 1500) {
                if (run.type == &gamma) {
                    gamma.setMeasurementCount(2 + step % 3);
                    gamma.setCurrentIndex(step % 2);
                } else {
                    lab.setIlluminated(step % 4 == 1);
                    lab.setCurrentIndex(1 + step % 2);
                }
                ++step;
                // Paces the changes: the run's threads read the settings
                // between them for the whole span of several readings.
                QTest::qWait(3);
            }
            if (run.type == &gamma)
                gamma.setMeasurementCount(2);
            else
                lab.setIlluminated(false);
            int const before = run.workspace->measurements().size();
            QTRY_VERIFY_WITH_TIMEOUT(run.workspace->measurements().size() > before + 1, 10000);
            application.activityManager()->stop();
            QTRY_VERIFY_WITH_TIMEOUT(gone->load(), 10000);
        }
        for (IMeasurementPtr const &m : gammaWorkspace.measurements())
            QVERIFY(qobject_cast<GammaMeasurement *>(m.data()));
        for (IMeasurementPtr const &m : labWorkspace.measurements()) {
            auto *measurement = qobject_cast<LabMeasurement *>(m.data());
            QVERIFY(measurement && measurement->isValid());
        }
    }
};

VISTREL_TEST(TestCapture)
#include "tst_capture.moc"
