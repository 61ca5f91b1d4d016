#include "pexarotesting.h"
#include "standinviews.h"

#include <pexaro/colorimeterworkspace.h>
#include <pexaro/workspacecomponents.h>
#include <pexaro/workspaceviews.h>

#include <corvane/hierarchicalmeasurementsmodel.h>
#include <corvane/measurementdatafield.h>
#include <corvane/measurementmanager.h>
#include <corvane/measurementproject.h>
#include <corvane/metermanager.h>

#include <colorimeter/readings.h>
#include <spectrane/tristimulus.h>

#include <testregistry.h>

#include <QAction>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace Pexaro;

namespace {

Meter::IReadingPtr tristimulus(double Y)
{
    return Meter::IReadingPtr(new Colorimeter::TristimulusReading(Y, Spectrane::CIE1931_2Degree,
                                                                  QDateTime::currentDateTime()));
}

// A colorimeter reading of a luminance (the photometric mode of no
// accessory) with a fixed tristimulus value.
class LuminanceReading : public Colorimeter::ColorimeterReading
{
public:
    explicit LuminanceReading(double Y)
        : m_value(Y * 0.95, Y, Y * 1.09)
    { }
    Spectrane::Tristimulus tristimulus(Spectrane::ColorMatchingFunctionType) const override
    {
        return m_value;
    }
    Spectrane::Tristimulus
    tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction>) const override
    {
        return m_value;
    }
    // Luminance.
    Spectrane::PhotometricType accessoryPhotometricMode() const override { return 0; }
    int peakRawPixel(Colorimeter::PixelDataType, int *index) const override
    {
        if (index)
            *index = -1;
        return 0;
    }

private:
    Spectrane::Tristimulus m_value;
};

QStringList workspaceNames(Application::MeasurementProject const &project)
{
    QStringList list;
    for (Application::IMeasurementPtr const &m : project.measurements())
        list << m->name();
    return list;
}

} // namespace

// The workspace's catalogue of data fields and how readings and
// measurements are placed in its project.
class TestWorkspace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }
    // The Data view's stand-in records the insert settings and the events
    // the workspace posts to it.
    void init()
    {
        m_components = workspaceComponents();
        workspaceComponents().views[0] = &PexaroTesting::createStandInDataView;
        workspaceComponents().views[8] = &PexaroTesting::createStandInFlickerView;
    }
    void cleanup() { workspaceComponents() = m_components; }

    void catalogueHoldsNinetyFiveFieldsAndNinetyThreeColumns()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        QList<Application::MeasurementDataFieldPtr> const columns = workspace.fields();
        QCOMPARE(columns.size(), 93);
        QCOMPARE(workspace.model()->fields().size(), 93);
        QSet<int> ids;
        for (int id = 0; id <= 126; ++id)
            if (workspace.field(id))
                ids.insert(id);
        QCOMPARE(ids.size(), 95);
        for (int id : { 122, 126 }) {
            QVERIFY(workspace.field(id));
            QVERIFY(!columns.contains(workspace.field(id)));
        }
        // Column order where it departs from the id order.
        QCOMPARE(columns.at(7)->id(), 106);
        QCOMPARE(columns.at(8)->id(), 8);
        QCOMPARE(columns.at(68)->id(), 105);
        QCOMPARE(columns.at(73)->id(), 64);
        QCOMPARE(columns.at(74)->id(), 62);
        QSet<int> visible;
        for (Application::MeasurementDataFieldPtr const &field : columns)
            if (field->isVisible())
                visible.insert(field->id());
        QCOMPARE(visible, (QSet<int> { 1, 2, 3, 29, 30, 31, 32, 33, 34, 35 }));
        QVERIFY(!workspace.field(0)->showInMenu());
        QCOMPARE(workspace.field(35)->tooltipText(), QStringLiteral("CCT"));
        QCOMPARE(workspace.field(11)->tooltipText(),
                 workspace.field(11)->name() + QStringLiteral("<br/>Metric Units"));
        QCOMPARE(
            workspace.field(25)->tooltipText(),
            QStringLiteral("<html><nobr>Depth of Modulation = (Y<sub>L</sub> - Y<sub>D</sub>) / "
                           "(Y<sub>L</sub> + Y<sub>D</sub>) x 100%</html>"));
        QCOMPARE(workspace.field(77)->name(),
                 QString::fromUtf8("Photon Irradiance (photons/m²/sec)"));
        QCOMPARE(workspace.field(22)->tooltipText(),
                 QStringLiteral("<html><nobr>Photometric Optical Density = "
                                "log<sub>10</sub>(Source / Sample)</html>"));
        QCOMPARE(workspace.field(72)->name(), QString::fromUtf8("Temperature (°C)"));
        QCOMPARE(workspace.field(53)->name(), QString::fromUtf8("ΔE*ab"));
        QCOMPARE(workspace.field(70)->headerText(), QString::fromUtf8("γ(Y)"));
        QCOMPARE(workspace.field(35)->format(), QString::fromUtf8("%1 °K"));
        QCOMPARE(workspace.field(57)->name(), QString::fromUtf8("Sampling Period (µsecs)"));
    }

    void luminanceInFootLamberts()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        workspace.addReading(Meter::IReadingPtr(new LuminanceReading(100.0)), QStringLiteral("A"));
        Application::IMeasurementPtr const m = workspace.lastMeasurement();
        QVERIFY(m);
        QCOMPARE(workspace.field(11)->data(m, false).toDouble(), 100.0);
        QVERIFY(qFuzzyCompare(workspace.field(12)->data(m, false).toDouble(), 29.1864));
        QCOMPARE(workspace.field(12)->data(m, true).toString(), QStringLiteral("2.919e+01"));
        workspace.field(12)->setFormatStyle(Application::DecimalNotationFormat);
        QCOMPARE(workspace.field(12)->data(m, true).toString(), QStringLiteral("29.186"));
    }

    void insertSettingsPlaceMeasurements_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("readings");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first") << false << 0 << 1 << 3 << QStringList { "M3", "M2", "M1" };
        QTest::newRow("last") << false << 1 << 1 << 3 << QStringList { "M1", "M2", "M3" };
        QTest::newRow("replace one") << true << 0 << 1 << 3 << QStringList { "M3" };
        QTest::newRow("replace three, first")
            << true << 0 << 3 << 4 << QStringList { "M4", "M3", "M2" };
        QTest::newRow("replace three, last")
            << true << 1 << 3 << 4 << QStringList { "M2", "M3", "M4" };
    }

    void insertSettingsPlaceMeasurements()
    {
        QFETCH(bool, overwrite);
        QFETCH(int, mode);
        QFETCH(int, count);
        QFETCH(int, readings);
        QFETCH(QStringList, expected);
        PexaroTesting::Fixture fixture;
        fixture.application()->measurementManager()->setMeasurementNamePrefix(QStringLiteral("M"));
        ColorimeterWorkspace workspace(fixture.application());
        auto *data = dynamic_cast<PexaroTesting::StandInDataView *>(workspace.view("Data", 0));
        QVERIFY(data);
        data->setOverwrite(overwrite);
        data->setInsertMode(mode);
        data->setReplaceMeasurementCount(count);
        QSignalSpy added(&workspace, &Application::IWorkspaceWidget::measurementAdded);
        for (int i = 0; i < readings; ++i)
            workspace.addReading(tristimulus(10.0 + i), QString());
        QCOMPARE(workspaceNames(*workspace.project()), expected);
        QCOMPARE(added.count(), readings);
        QVERIFY(workspace.isModified());
        QTRY_COMPARE(data->scrollEvents(), readings);
    }

    void unmarkedWhenTheDataViewSaysSo()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        auto *data = dynamic_cast<PexaroTesting::StandInDataView *>(workspace.view("Data", 0));
        data->setMarkForExport(false);
        workspace.addReading(tristimulus(5.0), QString());
        QVERIFY(!workspace.lastMeasurement()->markForExport());
        // Lists keep their marks and leave the last measurement alone.
        Application::IMeasurementPtr const last = workspace.lastMeasurement();
        workspace.addReadings({ tristimulus(1.0), Meter::IReadingPtr(), tristimulus(2.0) });
        QCOMPARE(workspace.project()->count(), 3);
        QCOMPARE(workspace.lastMeasurement(), last);
        QSignalSpy added(&workspace, &Application::IWorkspaceWidget::measurementAdded);
        workspace.addReading(Meter::IReadingPtr(), QString());
        workspace.addMeasurements({});
        QCOMPARE(workspace.project()->count(), 3);
        QCOMPARE(added.count(), 0);
    }

    void autoShownFieldsSynchroniseTheDataViewOnce()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        auto *data = dynamic_cast<PexaroTesting::StandInDataView *>(workspace.view("Data", 0));
        QVERIFY(!workspace.field(12)->isVisible());
        workspace.addReading(Meter::IReadingPtr(new LuminanceReading(5.0)), QString());
        QVERIFY(workspace.field(12)->isVisible());
        QTRY_COMPARE(data->synchronizeEvents(), 1);
        workspace.addReading(Meter::IReadingPtr(new LuminanceReading(6.0)), QString());
        QCoreApplication::processEvents();
        QCOMPARE(data->synchronizeEvents(), 1);
    }

    void readActionFollowsOpenMeters()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        QAction *read = fixture.command("Varnelle.Meter.Read");
        QVERIFY(!workspace.canCapture());
        QVERIFY(!read->isEnabled());
        QVERIFY(fixture.addKV900());
        QTRY_VERIFY(workspace.canCapture());
        QTRY_VERIFY(read->isEnabled());
    }

    // A KV-900 capture runs on the activity's thread; the reading reaches
    // the project on the main thread.
    void captureFromTheKV900()
    {
        PexaroTesting::Fixture fixture;
        fixture.application()->measurementManager()->setMeasurementNamePrefix(QStringLiteral("M"));
        ColorimeterWorkspace workspace(fixture.application());
        QVERIFY(fixture.addKV900());
        QSignalSpy added(&workspace, &Application::IWorkspaceWidget::measurementAdded);
        workspace.capture();
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 1, 10000);
        QCOMPARE(workspaceNames(*workspace.project()), QStringList { "M1" });
        QVERIFY(workspace.field(27)->data(workspace.lastMeasurement(), false).toDouble() > 0.0);
    }

    // Timed captures without a pause deliver readings from the activity's
    // thread while the flicker settings change and the workspace is saved:
    // every reading arrives, each save is a complete archive.
    void capturesWhileFilterChangesAndSaves()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        QVERIFY(fixture.addKV900());
        Application::MeterManager *meters = fixture.application()->meterManager();
        meters->setTimerEnabled(true);
        meters->setDelay(0.0);
        meters->setRepeat(15);
        QSignalSpy added(&workspace, &Application::IWorkspaceWidget::measurementAdded);
        workspace.capture();
        QString const file = fixture.path(QStringLiteral("running.pexa"));
        int round = 0;
        while (added.count() < 15 && round < 2000) {
            workspace.setMaximumFlickerSearchFrequency(100.0 + (round % 7));
            workspace.setOverrideMaximumFlickerSearchFrequency(round % 2 == 0);
            QString error;
            QVERIFY2(workspace.save(file, &error), qPrintable(error));
            // Paces the saves so that many of them fall between the
            // capture's readings, which this loop waits for.
            QTest::qWait(5);
            ++round;
        }
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 15, 20000);
        QTRY_COMPARE(workspace.flickerCalculationCount(), 0);
        QString error;
        QVERIFY(workspace.save(file, &error));
        ColorimeterWorkspace opened(fixture.application());
        QVERIFY2(opened.open(file, &error, false), qPrintable(error));
        QCOMPARE(opened.project()->count(), 15);
    }

    // The flicker settings start a run only when they change; only the last
    // of overlapping runs announces property 5.
    void flickerRunsAnnounceOnce()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        QTRY_COMPARE(workspace.flickerCalculationCount(), 0);
        QSignalSpy announced(&workspace, &Application::IWorkspaceWidget::propertyChanged);
        workspace.setMaximumFlickerSearchFrequency(120.0);
        QCOMPARE(workspace.flickerCalculationCount(), 0);
        workspace.setMaximumFlickerSearchFrequency(100.0);
        workspace.setFlickerFilter(workspace.flickerFilter());
        workspace.setOverrideMaximumFlickerSearchFrequency(true);
        QCOMPARE(workspace.flickerCalculationCount(), 3);
        QTRY_COMPARE(workspace.flickerCalculationCount(), 0);
        QCOMPARE(announced.count(), 1);
        QCOMPARE(announced.first().at(0).toInt(), int(ColorimeterWorkspace::FlickerFilterId));
    }

    void screenshot()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        workspace.resize(1000, 640);
        workspace.addReading(Meter::IReadingPtr(new LuminanceReading(120.0)), QString());
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        QDir().mkpath(QStringLiteral(TEST_BINARY_DIR "/screenshots"));
        QVERIFY(
            workspace.grab().save(QStringLiteral(TEST_BINARY_DIR "/screenshots/workspace.png")));
    }

private:
    WorkspaceComponents m_components;
};

VISTREL_TEST(TestWorkspace)
#include "tst_workspace.moc"
