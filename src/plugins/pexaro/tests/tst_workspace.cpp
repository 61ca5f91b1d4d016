#include "pexarotesting.h"
#include "standinviews.h"

#include <pexaro/core/colorimeterworkspace.h>
#include <pexaro/workspacecomponents.h>
#include <pexaro/workspaceviews.h>

#include <corvane/devices/metermanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/datafieldid.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/model/measurementproject.h>

#include <colorimeter/readings.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <testsupport/testregistry.h>

#include <QAction>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace Pexaro;

namespace FieldId = Application::DataFieldId;

namespace {

// Builds a reading from Y alone, for the tests that care about where a reading lands and not about
// its colour. The returned pointer owns the new object, and the time stamp is the moment of the
// call.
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
    // X and Z are fixed multiples of Y, so one number describes the whole reading: a Y of 100
    // gives X 95, Y 100 and Z 109.
    explicit LuminanceReading(double Y)
        : m_value(Y * 0.95, Y, Y * 1.09)
    { }
    // Both overloads ignore the colour matching function they are handed, so the same stored value
    // comes back whichever observer the caller asks for.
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
    // The index is optional and is written only when the caller passes a pointer. The result is
    // fixed at a peak of 0 with index -1, since there are no pixels behind this reading.
    int peakRawPixel(Colorimeter::PixelDataType, int *index) const override
    {
        if (index)
            *index = -1;
        return 0;
    }

private:
    Spectrane::Tristimulus m_value;
};

// Lists names in project order, so a single comparison with an expected list checks the number of
// measurements, which ones survived and their order.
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
    // Qt Test calls this once, before the first init, so the plugin is set up before any test
    // touches the component table or builds a workspace.
    void initTestCase() { PexaroTesting::initializePlugin(); }
    // The Data view's stand-in records the insert settings and the events
    // the workspace posts to it.
    void init()
    {
        // The table is shared by the whole process, so it is copied before being changed. The
        // replacements must be in place before a test builds its workspace and asks it for a view.
        m_components = workspaceComponents();
        workspaceComponents().views[0] = { &PexaroTesting::createStandInDataView, nullptr };
        workspaceComponents().views[8] = { &PexaroTesting::createStandInFlickerView, nullptr };
    }
    void cleanup() { workspaceComponents() = m_components; }

    // Checks the two ways to reach a field: by id through field(), which finds 95, and as a column
    // through fields(), which holds 93. The two RGB fields make up the difference.
    void catalogueHoldsNinetyFiveFieldsAndNinetyThreeColumns()
    {
        // The fixture is declared before the workspace here and in the other tests, so the
        // workspace is destroyed first, while the application it was given still exists.
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        QList<Application::MeasurementDataFieldPtr> const columns = workspace.fields();
        QCOMPARE(columns.size(), 93);
        QCOMPARE(workspace.model()->fields().size(), 93);
        QSet<int> ids;
        // The ids have gaps, so each number up to 126, the highest catalogue id, is probed.
        // Numbers such as 6, 9 and 59 belong to no field and give null, which leaves 95 hits out
        // of 127 probes.
        for (int id = 0; id <= 126; ++id)
            if (workspace.field(id))
                ids.insert(id);
        QCOMPARE(ids.size(), 95);
        for (int id : { FieldId::RGB8Bit, FieldId::RGB16Bit }) {
            // The null check has to come first: a missing field would also be absent from the
            // columns, and the next check would then pass for the wrong reason.
            QVERIFY(workspace.field(id));
            QVERIFY(!columns.contains(workspace.field(id)));
        }
        // Column order where it departs from the id order.
        QCOMPARE(columns.at(7)->id(), int(FieldId::Speed));
        // Ids do not decide the position: Speed has id 106 yet stands at column 7, just ahead of
        // Range with id 8. Likewise FmaFlicker, id 64, precedes PercentFlicker, id 62.
        QCOMPARE(columns.at(8)->id(), int(FieldId::Range));
        QCOMPARE(columns.at(68)->id(), int(FieldId::CRIRa));
        QCOMPARE(columns.at(73)->id(), int(FieldId::FmaFlicker));
        QCOMPARE(columns.at(74)->id(), int(FieldId::PercentFlicker));
        // Collects what a fresh workspace shows before any reading has arrived. Sets are compared,
        // so column order plays no part here, but one extra or missing visible field fails the
        // test.
        QSet<int> visible;
        for (Application::MeasurementDataFieldPtr const &field : columns)
            if (field->isVisible())
                visible.insert(field->id());
        QCOMPARE(visible,
                 (QSet<int> { FieldId::Identifier, FieldId::Model, FieldId::TimeStamp,
                              FieldId::CIEx, FieldId::CIEy, FieldId::CIEu, FieldId::CIEv,
                              FieldId::CIEuPrime, FieldId::CIEvPrime, FieldId::CCT }));
        QVERIFY(!workspace.field(FieldId::MeasurementType)->showInMenu());
        QCOMPARE(workspace.field(FieldId::CCT)->tooltipText(), QStringLiteral("CCT"));
        // The expected text is built from the field's own name, so this checks the suffix added to
        // it; the name itself is checked against the catalogue table in the next test.
        QCOMPARE(workspace.field(FieldId::LuminanceNits)->tooltipText(),
                 workspace.field(FieldId::LuminanceNits)->name()
                     + QStringLiteral("<br/>Metric Units"));
        QCOMPARE(
            workspace.field(FieldId::DepthOfModulation)->tooltipText(),
            QStringLiteral("<html><nobr>Depth of Modulation = (Y<sub>L</sub> - Y<sub>D</sub>) / "
                           "(Y<sub>L</sub> + Y<sub>D</sub>) x 100%</html>"));
        QCOMPARE(workspace.field(FieldId::PhotonIrradiance)->name(),
                 QString::fromUtf8("Photon Irradiance (photons/m²/sec)"));
        QCOMPARE(workspace.field(FieldId::PhotometricOpticalDensity)->tooltipText(),
                 QStringLiteral("<html><nobr>Photometric Optical Density = "
                                "log<sub>10</sub>(Source / Sample)</html>"));
        QCOMPARE(workspace.field(FieldId::TemperatureCentigrade)->name(),
                 QString::fromUtf8("Temperature (°C)"));
        QCOMPARE(workspace.field(FieldId::DeltaEAB)->name(), QString::fromUtf8("ΔE*ab"));
        QCOMPARE(workspace.field(FieldId::GammaY)->headerText(), QString::fromUtf8("γ(Y)"));
        QCOMPARE(workspace.field(FieldId::CCT)->format(), QString::fromUtf8("%1 °K"));
        // Names with signs outside ASCII, such as µ, ° or Δ, are decoded with fromUtf8 so that
        // they compare as characters and not as single bytes.
        QCOMPARE(workspace.field(FieldId::SamplingPeriod)->name(),
                 QString::fromUtf8("Sampling Period (µsecs)"));
    }

    // Each named id is the number the catalogue fixes for its quantity: the
    // numbers and names below are the catalogue's table, written out.
    void namedIdsAreTheCatalogueNumbers()
    {
        // One row of the table: the constant from the code, the number it must equal and the
        // field's UTF-8 name. Keeping the number as a separate literal makes a renumbered constant
        // fail instead of silently moving with the table.
        struct Entry
        {
            int named;
            int number;
            char const *name;
        };
        // clang-format off
        Entry const entries[] = {
            { FieldId::MeasurementType, 0, "Type" },
            { FieldId::Identifier, 1, "Identifier" },
            { FieldId::Model, 2, "Model" },
            { FieldId::TimeStamp, 3, "Time Stamp" },
            { FieldId::Accessory, 4, "Accessories" },
            { FieldId::Aperture, 5, "Aperture" },
            { FieldId::ExposureTime, 7, "Exposure (msecs.)" },
            { FieldId::Speed, 106, "Speed" },
            { FieldId::Range, 8, "Range" },
            { FieldId::Sync, 10, "Sync (Hz.)" },
            { FieldId::TemperatureCentigrade, 72, "Temperature (°C)" },
            { FieldId::TemperatureFahrenheit, 73, "Temperature (°F)" },
            { FieldId::MeterEmulation, 108, "Meter Emulation" },
            { FieldId::LuminanceNits, 11, "Luminance (cd/m² = nits)" },
            { FieldId::LuminanceFootLamberts, 12, "Luminance (fL)" },
            { FieldId::IlluminanceLux, 13, "Illuminance (lux)" },
            { FieldId::IlluminanceFootCandles, 14, "Illuminance (fc)" },
            { FieldId::LuminousIntensityCandelas, 15, "Luminous Intensity (candelas)" },
            { FieldId::LuminousIntensityMillicandelas, 16, "Luminous Intensity (millicandelas)" },
            { FieldId::LuminousFluxLumens, 17, "Luminous Flux (lumens)" },
            { FieldId::LuminousFluxCandelas, 18, "Luminous Flux (candelas)" },
            { FieldId::Radiance, 74, "Radiance (watts/sr/m²)" },
            { FieldId::PhotonRadiance, 75, "Photon Radiance (photons/sr/m²/sec)" },
            { FieldId::Irradiance, 76, "Irradiance (watts/m²)" },
            { FieldId::PhotonIrradiance, 77, "Photon Irradiance (photons/m²/sec)" },
            { FieldId::RadiantIntensity, 78, "Radiant Intensity (watts/sr)" },
            { FieldId::PhotonRadiantIntensity, 79, "Photon Radiant Intensity (photons/sr/sec)" },
            { FieldId::RadiantFlux, 80, "Radiant Flux (watts)" },
            { FieldId::PhotonRadiantFlux, 81, "Photon Radiant Flux (photons/sec)" },
            { FieldId::PhotometricTransmittance, 19, "Pho. Transmittance (%)" },
            { FieldId::RadiometricTransmittance, 82, "Rad. Transmittance (%)" },
            { FieldId::PhotometricReflectance, 20, "Pho. Reflectance (%)" },
            { FieldId::RadiometricReflectance, 83, "Rad. Reflectance (%)" },
            { FieldId::PhotometricAbsorptance, 21, "Pho. Absorptance (%)" },
            { FieldId::RadiometricAbsorptance, 84, "Rad. Absorptance (%)" },
            { FieldId::PhotometricOpticalDensity, 22, "Pho. Optical Density (%)" },
            { FieldId::RadiometricOpticalDensity, 85, "Rad. Optical Density (%)" },
            { FieldId::ContrastRatio, 23, "Contrast Ratio" },
            { FieldId::RasterModulation, 24, "Raster Modulation (%)" },
            { FieldId::DepthOfModulation, 25, "Depth of Modulation (%)" },
            { FieldId::X, 26, "X" },
            { FieldId::Y, 27, "Y" },
            { FieldId::Z, 28, "Z" },
            { FieldId::X10, 86, "X (10°)" },
            { FieldId::Y10, 87, "Y (10°)" },
            { FieldId::Z10, 88, "Z (10°)" },
            { FieldId::CIEx, 29, "x" },
            { FieldId::CIEy, 30, "y" },
            { FieldId::CIEx10, 89, "x (10°)" },
            { FieldId::CIEy10, 90, "y (10°)" },
            { FieldId::CIEu, 31, "u" },
            { FieldId::CIEv, 32, "v" },
            { FieldId::CIEuPrime, 33, "u'" },
            { FieldId::CIEvPrime, 34, "v'" },
            { FieldId::CCT, 35, "CCT" },
            { FieldId::ReciprocalCCT, 36, "MK-1" },
            { FieldId::UVDeviation, 37, "uv Deviation" },
            { FieldId::R, 38, "R" },
            { FieldId::G, 39, "G" },
            { FieldId::B, 40, "B" },
            { FieldId::R8Bit, 119, "R (8-bit)" },
            { FieldId::G8Bit, 120, "G (8-bit)" },
            { FieldId::B8Bit, 121, "B (8-bit)" },
            { FieldId::R16Bit, 123, "R (16-bit)" },
            { FieldId::G16Bit, 124, "G (16-bit)" },
            { FieldId::B16Bit, 125, "B (16-bit)" },
            { FieldId::DominantWavelength, 41, "Dominant Wavelength (nm.)" },
            { FieldId::Purity, 42, "Purity (%)" },
            { FieldId::CRIRa, 105, "CRI R<sub>a</sub>" },
            { FieldId::SamplingPeriod, 57, "Sampling Period (µsecs)" },
            { FieldId::SamplingRate, 58, "Sampling Rate (KHz.)" },
            { FieldId::FlickerFrequency, 60, "Flicker Frequency (Hz.)" },
            { FieldId::JeitaFlicker, 61, "JEITA Flicker (Weighted Level) dB." },
            { FieldId::FmaFlicker, 64, "FMA Flicker (Modulation) %" },
            { FieldId::PercentFlicker, 62, "Percent Flicker (%)" },
            { FieldId::FlickerIndex, 63, "Flicker Index" },
            { FieldId::LStar, 43, "L*" },
            { FieldId::AStar, 44, "a*" },
            { FieldId::BStar, 45, "b*" },
            { FieldId::UStar, 46, "u*" },
            { FieldId::VStar, 47, "v*" },
            { FieldId::ChromaAB, 48, "C*ab (chroma)" },
            { FieldId::HueAB, 49, "h ab (hue)" },
            { FieldId::ChromaUV, 50, "C*uv (chroma)" },
            { FieldId::HueUV, 51, "h uv (hue)" },
            { FieldId::SaturationUV, 52, "s uv (saturation)" },
            { FieldId::DeltaEAB, 53, "ΔE*ab" },
            { FieldId::DeltaHAB, 54, "ΔH*ab" },
            { FieldId::DeltaEUV, 55, "ΔE*uv" },
            { FieldId::DeltaHUV, 56, "ΔH*uv" },
            { FieldId::GammaX, 69, "Gamma (X)" },
            { FieldId::GammaY, 70, "Gamma (Y)" },
            { FieldId::GammaZ, 71, "Gamma (Z)" },
            { FieldId::RGB8Bit, 122, "RGB (8-bit)" },
            { FieldId::RGB16Bit, 126, "RGB (16-bit)" },
        };
        // clang-format on
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        // The field is looked up by the literal number, so the row ties constant, number and name
        // together. For Speed the constant must be 106 and field(106) must be named "Speed". The
        // name doubles as the failure message, which tells which row has no field.
        for (Entry const &entry : entries) {
            QCOMPARE(entry.named, entry.number);
            QVERIFY2(workspace.field(entry.number), entry.name);
            QCOMPARE(workspace.field(entry.number)->name(), QString::fromUtf8(entry.name));
        }
        // The views' own columns: the shared first id, and the Flicker
        // view's photometric type outside the catalogue.
        QCOMPARE(int(FieldId::ViewColumn), 0);
        QCOMPARE(int(FieldId::FlickerPhotometricType), 107);
        QVERIFY(!workspace.field(107));
    }

    void luminanceInFootLamberts()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        // 100 cd/m² times 0.291864 is 29.1864 fL. The fuzzy comparison allows only a relative
        // difference of about one part in 10^12, so a conversion factor with more digits, such as
        // 0.2918635, would already fail.
        workspace.addReading(Meter::IReadingPtr(new LuminanceReading(100.0)), QStringLiteral("A"));
        Application::IMeasurementPtr const m = workspace.lastMeasurement();
        QVERIFY(m);
        QCOMPARE(workspace.field(FieldId::LuminanceNits)->data(m, false).toDouble(), 100.0);
        QVERIFY(qFuzzyCompare(
            workspace.field(FieldId::LuminanceFootLamberts)->data(m, false).toDouble(), 29.1864));
        // With true as second argument, data() gives the display text instead of the number. The
        // same 29.1864 reads 2.919e+01 until the style is changed and 29.186 in decimal notation;
        // the stored measurement is not touched.
        QCOMPARE(workspace.field(FieldId::LuminanceFootLamberts)->data(m, true).toString(),
                 QStringLiteral("2.919e+01"));
        workspace.field(FieldId::LuminanceFootLamberts)
            ->setFormatStyle(Application::DecimalNotationFormat);
        QCOMPARE(workspace.field(FieldId::LuminanceFootLamberts)->data(m, true).toString(),
                 QStringLiteral("29.186"));
    }

    // Mode 0 puts a new measurement at the front and mode 1 at the end. With overwrite, the
    // project keeps only the newest "count" measurements: four readings with a count of 3 drop M1,
    // leaving M4, M3, M2 in mode 0 and M2, M3, M4 in mode 1. Without overwrite, all three readings
    // stay although the count is 1.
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

    // Runs once for each row above, with a new fixture and workspace each time, so numbering
    // starts again at M1.
    void insertSettingsPlaceMeasurements()
    {
        QFETCH(bool, overwrite);
        QFETCH(int, mode);
        QFETCH(int, count);
        QFETCH(int, readings);
        QFETCH(QStringList, expected);
        PexaroTesting::Fixture fixture;
        // Readings are added with an empty name below, so the workspace names them from this
        // prefix and a running number. The expected lists rely on that.
        fixture.application()->measurementManager()->setMeasurementNamePrefix(QStringLiteral("M"));
        ColorimeterWorkspace workspace(fixture.application());
        // The cast succeeds only if the view came from the factory put in by init. The view is
        // fetched before the first reading so that it can count the events that follow.
        auto *data = dynamic_cast<PexaroTesting::StandInDataView *>(workspace.view("Data", 0));
        QVERIFY(data);
        MeasurementInsertSettings settings;
        settings.overwrite = overwrite;
        settings.insertMode = mode;
        settings.replaceCount = count;
        workspace.setInsertSettings(settings);
        QSignalSpy added(&workspace, &Application::IWorkspaceWidget::measurementAdded);
        for (int i = 0; i < readings; ++i)
            workspace.addReading(tristimulus(10.0 + i), QString());
        QCOMPARE(workspaceNames(*workspace.project()), expected);
        // Each reading is announced once, even where it pushes an older measurement out: "replace
        // one" ends with one measurement but three signals.
        QCOMPARE(added.count(), readings);
        QVERIFY(workspace.isModified());
        // The view is told by posted events, so the count is polled while the event loop delivers
        // them. One scroll event is expected for each reading.
        QTRY_COMPARE(data->scrollEvents(), readings);
    }

    void unmarkedWhenTheDataViewSaysSo()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        MeasurementInsertSettings settings;
        settings.markForExport = false;
        workspace.setInsertSettings(settings);
        workspace.addReading(tristimulus(5.0), QString());
        QVERIFY(!workspace.lastMeasurement()->markForExport());
        // Lists keep their marks and leave the last measurement alone.
        Application::IMeasurementPtr const last = workspace.lastMeasurement();
        // The null entry in the middle is skipped without stopping the list, so two measurements
        // join the one already there and the count becomes 3.
        workspace.addReadings({ tristimulus(1.0), Meter::IReadingPtr(), tristimulus(2.0) });
        QCOMPARE(workspace.project()->count(), 3);
        QCOMPARE(workspace.lastMeasurement(), last);
        // The spy is created after the earlier additions, so it sees only the next two calls. A
        // null reading and an empty list must neither change the project nor send a signal.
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
        QVERIFY(!workspace.field(FieldId::LuminanceFootLamberts)->isVisible());
        workspace.addReading(Meter::IReadingPtr(new LuminanceReading(5.0)), QString());
        QVERIFY(workspace.field(FieldId::LuminanceFootLamberts)->isVisible());
        // The first luminance reading turns a hidden field visible, which sends the view one
        // synchronize event.
        QTRY_COMPARE(data->synchronizeEvents(), 1);
        workspace.addReading(Meter::IReadingPtr(new LuminanceReading(6.0)), QString());
        // The second reading finds the field already shown. Pending events are delivered before
        // the count is compared, because otherwise a wrongly posted second event would still be in
        // the queue and go unnoticed.
        QCoreApplication::processEvents();
        QCOMPARE(data->synchronizeEvents(), 1);
    }

    void readActionFollowsOpenMeters()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        // The action is fetched and the workspace built before a meter exists, so the test covers
        // the change from disabled to enabled and not just the state at construction.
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
        // The spy must exist before capture() starts, or an early signal could be missed. The
        // polling wait after it also runs the event loop, which the main thread needs to receive
        // the reading.
        QSignalSpy added(&workspace, &Application::IWorkspaceWidget::measurementAdded);
        workspace.capture();
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 1, 10000);
        QCOMPARE(workspaceNames(*workspace.project()), QStringList { "M1" });
        // The measured value is not known beforehand, so only its sign is checked.
        QVERIFY(workspace.field(FieldId::Y)->data(workspace.lastMeasurement(), false).toDouble()
                > 0.0);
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
        // Timer on, no delay and 15 repeats make the single capture() call below deliver 15
        // readings in a row.
        meters->setTimerEnabled(true);
        meters->setDelay(0.0);
        meters->setRepeat(15);
        QSignalSpy added(&workspace, &Application::IWorkspaceWidget::measurementAdded);
        workspace.capture();
        QString const file = fixture.path(QStringLiteral("running.pexa"));
        int round = 0;
        // The round limit stops the loop if readings fail to arrive: 2000 rounds of at least 5 ms
        // are some 10 seconds. The check after the loop then waits up to 20 seconds more before it
        // fails.
        while (added.count() < 15 && round < 2000) {
            // The frequency steps through 100 to 106 and the override flips each round, so
            // neighbouring rounds always differ and the settings really change: round 0 sets 100
            // with true, round 1 sets 101 with false.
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
        // Lets the flicker runs started in the loop finish, so the last save happens with the
        // workspace at rest.
        QTRY_COMPARE(workspace.flickerCalculationCount(), 0);
        QString error;
        QVERIFY(workspace.save(file, &error));
        // The file is read back into a second workspace, so the 15 measurements counted must come
        // from the archive and not from memory.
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
        // Waits for any run begun while the workspace was built, so that the counts below start
        // from 0 and the spy does not record an earlier announcement.
        QTRY_COMPARE(workspace.flickerCalculationCount(), 0);
        QSignalSpy announced(&workspace, &Application::IWorkspaceWidget::propertyChanged);
        // A new workspace already has 120 as its maximum, so setting it again starts nothing and
        // the count stays at 0.
        workspace.setMaximumFlickerSearchFrequency(120.0);
        QCOMPARE(workspace.flickerCalculationCount(), 0);
        workspace.setMaximumFlickerSearchFrequency(100.0);
        workspace.setFlickerFilter(workspace.flickerFilter());
        workspace.setOverrideMaximumFlickerSearchFrequency(true);
        // Read straight after the three calls, with no event loop in between, so the overlapping
        // runs are still counted. Handing back the current filter is one of those three calls.
        QCOMPARE(workspace.flickerCalculationCount(), 3);
        QTRY_COMPARE(workspace.flickerCalculationCount(), 0);
        // Three runs ended but one signal was sent. Its first argument is the id of the property
        // that changed.
        QCOMPARE(announced.count(), 1);
        QCOMPARE(announced.first().at(0).toInt(), int(FlickerFilterId));
    }

    // Leaves a picture of the workspace for a person to look at. It is not compared with a
    // reference; the test fails only if the window does not appear or the file cannot be written.
    void screenshot()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        workspace.resize(1000, 640);
        workspace.addReading(Meter::IReadingPtr(new LuminanceReading(120.0)), QString());
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        // Saving an image does not create missing folders, so the directory is made first. mkpath
        // also succeeds when it already exists.
        QDir().mkpath(QStringLiteral(TEST_BINARY_DIR "/screenshots"));
        QVERIFY(
            workspace.grab().save(QStringLiteral(TEST_BINARY_DIR "/screenshots/workspace.png")));
    }

private:
    // Holds the original component table between init and cleanup.
    WorkspaceComponents m_components;
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// below, after the class; without it the test's meta-object would be undefined at link time.
VISTREL_TEST(TestWorkspace)
#include "tst_workspace.moc"
