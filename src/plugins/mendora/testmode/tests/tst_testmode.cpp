// The Test mode: its catalogue of data fields and their formatters, where
// each new measurement is placed by the Data view's insert settings, the
// hand-over of measurements from capture threads, the export command per
// view, and a capture through the calibration workspace.
#include "calibrationhost.h"
#include "mendoratesting.h"

#include <mendora/shell/calibrationworkspace.h>
#include <mendora/shell/calibratorplugin.h>
#include <mendora/testmode/testmode.h>

#include <graphyx/measurementdataformatter.h>
#include <pexaro/views/table/measurementsview.h>

#include <testsupport/testregistry.h>

#include <colorimeter/readings.h>
#include <corvane/activities/ownergate.h>
#include <corvane/devices/metermanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/datafieldid.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproject.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/iview.h>
#include <mensurix/standardmeasurement.h>
#include <meter/tcpchannel.h>
#include <sondrel/kvcolorimeterfactory.h>
#include <sondrel/virtualcolorimeterfactory.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace MendoraTest;

namespace FieldId = Application::DataFieldId;

namespace {

// A colorimeter reading whose conditions a case sets.
class ScriptedConditionsReading : public Colorimeter::ColorimeterReading
{
public:
    Spectrane::Tristimulus
    tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction>) const override
    {
        return Spectrane::Tristimulus();
    }
    int peakRawPixel(Colorimeter::PixelDataType, int *index) const override
    {
        if (index)
            *index = -1;
        return 0;
    }
    QByteArray serialNumber() const override { return serial; }
    QByteArray model() const override { return modelName; }
    Colorimeter::RangeMode rangeMode() const override { return rangeModeValue; }
    QString range() const override { return rangeText; }
    QString speed() const override { return speedText; }
    Colorimeter::ExposureMode exposureMode() const override { return exposureModeValue; }
    double exposureTime(int) const override { return exposureSeconds; }
    short averageCount() const override { return averages; }
    Colorimeter::SyncMode syncMode() const override { return syncModeValue; }
    double syncFrequency() const override { return frequency; }
    double temperature(int) override { return celsius; }
    QStringList accessories() const override { return accessoryList; }
    QStringList filters() const override { return filterList; }
    Spectrane::PhotometricType accessoryPhotometricMode() const override { return photometricMode; }
    Spectrane::Tristimulus tristimulus(Spectrane::ColorMatchingFunctionType) const override
    {
        return value;
    }
    using Colorimeter::ColorimeterReading::tristimulus;

    QByteArray serial = "12345";
    QByteArray modelName = "KV-610";
    Colorimeter::RangeMode rangeModeValue = Colorimeter::ManualRange;
    QString rangeText = QStringLiteral("Low");
    QString speedText = QStringLiteral("Normal");
    Colorimeter::ExposureMode exposureModeValue = Colorimeter::ManualExposure;
    double exposureSeconds = 0.0125;
    short averages = 1;
    Colorimeter::SyncMode syncModeValue = Colorimeter::AutomaticSync;
    double frequency = 60;
    double celsius = 25;
    QStringList accessoryList;
    QStringList filterList;
    Spectrane::PhotometricType photometricMode = -1;
    Spectrane::Tristimulus value;
};

Application::IMeasurementPtr testModeMeasurementOf(Meter::IReadingPtr const &reading)
{
    return Application::IMeasurementPtr(new Measurements::StandardMeasurement(reading));
}

Application::IMeasurementPtr testModePlainMeasurement()
{
    return testModeMeasurementOf(Meter::IReadingPtr(new ScriptedConditionsReading));
}

} // namespace

class TestModeTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    QList<QPair<QAction *, QByteArray>> m_commands;

    Calibrator::CalibrationApplication *application() { return &*m_application; }

    QAction *command(char const *id) { return application()->actionManager()->action(id); }

    static Visualization::MeasurementsView *dataView(Calibrator::TestMode &mode)
    {
        return dynamic_cast<Visualization::MeasurementsView *>(
            static_cast<Application::IWorkspace &>(mode).view(QStringLiteral("Data"), 0));
    }

private slots:
    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        // The calibration program registers both commands before it builds
        // its workspace.
        for (char const *id : { "Varnelle.File.Export", "Varnelle.File.Import" }) {
            auto *action = new QAction(QString::fromLatin1(id), this);
            application()->actionManager()->registerAction(action, id);
            m_commands.append(qMakePair(action, QByteArray(id)));
        }
    }

    void cleanup()
    {
        for (auto const &entry : qAsConst(m_commands)) {
            application()->actionManager()->unregisterAction(entry.first, entry.second);
            delete entry.first;
        }
        m_commands.clear();
        m_application.reset();
        m_home.reset();
    }

    // 95 fields under their own ids; 46 of them the model's columns, in the
    // published order with "Speed" before "Range"; ten visible at the start.
    void catalogue()
    {
        Calibrator::TestMode mode(application());
        QHash<int, Application::MeasurementDataFieldPtr> const fields = mode.dataFields();
        QCOMPARE(fields.size(), 95);
        QSet<int> unused { 6, 9, 59, 107 };
        for (int id = 65; id <= 68; ++id)
            unused.insert(id);
        for (int id = 91; id <= 104; ++id)
            unused.insert(id);
        for (int id = 109; id <= 118; ++id)
            unused.insert(id);
        for (int id = 0; id <= 126; ++id) {
            QCOMPARE(fields.contains(id), !unused.contains(id));
            if (fields.contains(id))
                QCOMPARE(fields.value(id)->id(), id);
        }

        QString const degree = QString(QChar(0x00B0));
        QString const squared = QString(QChar(0x00B2));
        QStringList const expected {
            "Type", "Identifier", "Model", "Time Stamp", "Accessories", "Aperture",
            "Exposure (msecs.)", "Speed", "Range", "Sync (Hz.)", "Temperature (" + degree + "C)",
            "Temperature (" + degree + "F)", "Meter Emulation",
            "Luminance (cd/m" + squared + " = nits)", "Luminance (fL)", "Illuminance (lux)",
            "Illuminance (fc)", "Luminous Intensity (candelas)",
            "Luminous Intensity (millicandelas)", "Luminous Flux (lumens)",
            "Luminous Flux (candelas)", "Radiance (watts/sr/m" + squared + ")",
            "Photon Radiance (photons/sr/m" + squared + "/sec)",
            "Irradiance (watts/m" + squared + ")",
            // Photons per square metre per second, as the
            // other photon names write their units.
            "Photon Irradiance (photons/m" + squared + "/sec)", "Radiant Intensity (watts/sr)",
            "Photon Radiant Intensity (photons/sr/sec)", "Radiant Flux (watts)",
            "Photon Radiant Flux (photons/sec)", "X", "Y", "Z", "X (10" + degree + ")",
            "Y (10" + degree + ")", "Z (10" + degree + ")", "x", "y", "x (10" + degree + ")",
            "y (10" + degree + ")", "u", "v", "u'", "v'", "CCT", "MK-1", "uv Deviation"
        };
        QList<Application::MeasurementDataFieldPtr> const columns = mode.model()->fields();
        QStringList names;
        QStringList visible;
        for (auto const &field : columns) {
            names << field->name();
            if (field->isVisible())
                visible << field->name();
        }
        QCOMPARE(names, expected);
        QCOMPARE(visible,
                 (QStringList { "Identifier", "Model", "Time Stamp", "x", "y", "u", "v", "u'", "v'",
                                "CCT" }));
        // The chromaticity temperatures are offered in the column menu here.
        for (int id : { FieldId::CCT, FieldId::ReciprocalCCT, FieldId::UVDeviation })
            QVERIFY(fields.value(id)->showInMenu());
        QCOMPARE(fields.value(FieldId::CCT)->format(),
                 QStringLiteral("%1 ") + degree + QStringLiteral("K"));
        QCOMPARE(fields.value(FieldId::Identifier)->headerText(), QStringLiteral("ID"));
        QCOMPARE(fields.value(FieldId::GammaX)->headerText(),
                 QString(QChar(0x03B3)) + QStringLiteral("(X)"));
        QCOMPARE(fields.value(FieldId::SamplingPeriod)->name(),
                 QStringLiteral("Sampling Period (") + QChar(0x00B5) + QStringLiteral("secs)"));
        QCOMPARE(fields.value(FieldId::LuminanceNits)->tooltipText(),
                 "Luminance (cd/m" + squared + " = nits)<br/>Metric Units");
        QCOMPARE(fields.value(FieldId::Model)->tooltipText(), QStringLiteral("Model"));
        QCOMPARE(fields.value(FieldId::DepthOfModulation)->tooltipText(),
                 QStringLiteral("<html><nobr>Contrast Ratio = (Y<sub>L</sub> - Y<sub>D</sub>) / "
                                "(Y<sub>L</sub> + Y<sub>D</sub>) x 100%</html>"));
    }

    // Luminous intensity of 2.5 cd: 2500 in millicandelas (1 cd = 1000
    // mcd), 2.5 in candelas; the millicandela field, marked auto-show,
    // becomes visible with its first data, the candela one (not auto-show)
    // stays hidden.
    // The mode answers the mode and the workspace id with those parts of
    // itself; the calibration workspace casts its pages through the first.
    void answersTheModeAndWorkspaceIds()
    {
        QCOMPARE(QByteArray(qobject_interface_iid<Application::IMode *>()),
                 QByteArray("tesmira.application.IMode/1.0"));
        QCOMPARE(QByteArray(qobject_interface_iid<Application::IWorkspace *>()),
                 QByteArray("tesmira.application.IWorkspace/1.0"));
        Calibrator::TestMode mode(application());
        QObject *object = &mode;
        QCOMPARE(object->qt_metacast("tesmira.application.IMode/1.0"),
                 static_cast<void *>(static_cast<Application::IMode *>(&mode)));
        QCOMPARE(object->qt_metacast("tesmira.application.IWorkspace/1.0"),
                 static_cast<void *>(static_cast<Application::IWorkspace *>(&mode)));
        QCOMPARE(qobject_cast<Application::IMode *>(object),
                 static_cast<Application::IMode *>(&mode));
    }

    void luminousIntensityUnitsAndAutoShow()
    {
        Calibrator::TestMode mode(application());
        auto *reading = new ScriptedConditionsReading;
        reading->photometricMode = 2;
        reading->value = Spectrane::Tristimulus(2.0, 2.5, 3.0);
        Application::IMeasurementPtr const measurement
            = testModeMeasurementOf(Meter::IReadingPtr(reading));
        auto const fields = mode.dataFields();
        QCOMPARE(fields.value(FieldId::LuminousIntensityMillicandelas)
                     ->data(measurement, false)
                     .toDouble(),
                 2500.0);
        QCOMPARE(
            fields.value(FieldId::LuminousIntensityCandelas)->data(measurement, false).toDouble(),
            2.5);
        QVERIFY(!fields.value(FieldId::LuminousIntensityMillicandelas)->isVisible());
        mode.addMeasurement(measurement);
        QVERIFY(fields.value(FieldId::LuminousIntensityMillicandelas)->isVisible());
        QVERIFY(!fields.value(FieldId::LuminousIntensityCandelas)->isVisible());
        // A second measurement shows nothing new.
        QVERIFY(!mode.autoShowFields(measurement));
    }

    void settingsFormatters_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("exposureMode");
        QTest::addColumn<int>("averages");
        QTest::addColumn<int>("rangeMode");
        QTest::addColumn<int>("syncMode");
        QTest::addColumn<bool>("formatted");
        QTest::addColumn<QVariant>("expected");
        // 0.0125 s x 1000 = 12.5 ms.
        QTest::newRow("exposure averaged, automatic")
            << "exposure" << 0 << 4 << 1 << 0 << true << QVariant("12.5 x 4 [Auto]");
        QTest::newRow("exposure one frame, manual")
            << "exposure" << 1 << 1 << 1 << 0 << true << QVariant("12.5");
        QTest::newRow("range automatic")
            << "range" << 1 << 1 << 0 << 0 << true << QVariant("Low [Auto]");
        QTest::newRow("range manual") << "range" << 1 << 1 << 1 << 0 << true << QVariant("Low");
        QTest::newRow("sync auto")
            << "sync" << 1 << 1 << 1 << 0 << true << QVariant("60.00 [Auto]");
        QTest::newRow("sync PAL plain")
            << "sync" << 1 << 1 << 1 << 3 << false << QVariant("60 [PAL]");
        QTest::newRow("sync user plain is a number")
            << "sync" << 1 << 1 << 1 << 1 << false << QVariant(60.0);
        QTest::newRow("sync user formatted")
            << "sync" << 1 << 1 << 1 << 1 << true << QVariant("60.00");
        QTest::newRow("sync unknown") << "sync" << 1 << 1 << 1 << 5 << true << QVariant();
        // 25 C = 25 x 9/5 + 32 = 77 F.
        QTest::newRow("fahrenheit text")
            << "fahrenheit" << 1 << 1 << 1 << 0 << true << QVariant("77.0");
        QTest::newRow("fahrenheit number")
            << "fahrenheit" << 1 << 1 << 1 << 0 << false << QVariant(77.0);
        QTest::newRow("centigrade text")
            << "centigrade" << 1 << 1 << 1 << 0 << true << QVariant("25.0");
    }

    void settingsFormatters()
    {
        QFETCH(QString, column);
        QFETCH(int, exposureMode);
        QFETCH(int, averages);
        QFETCH(int, rangeMode);
        QFETCH(int, syncMode);
        QFETCH(bool, formatted);
        QFETCH(QVariant, expected);
        Calibrator::TestMode mode(application());
        auto *reading = new ScriptedConditionsReading;
        reading->exposureModeValue = Colorimeter::ExposureMode(exposureMode);
        reading->averages = short(averages);
        reading->rangeModeValue = Colorimeter::RangeMode(rangeMode);
        reading->syncModeValue = Colorimeter::SyncMode(syncMode);
        Application::IMeasurementPtr const measurement
            = testModeMeasurementOf(Meter::IReadingPtr(reading));
        int const id = column == "exposure" ? FieldId::ExposureTime
            : column == "range"             ? FieldId::Range
            : column == "sync"              ? FieldId::Sync
            : column == "fahrenheit"        ? FieldId::TemperatureFahrenheit
                                            : FieldId::TemperatureCentigrade;
        QVariant const value = mode.dataFields().value(id)->data(measurement, formatted);
        QCOMPARE(value.isValid(), expected.isValid());
        if (expected.type() == QVariant::Double) {
            QVERIFY(value.type() != QVariant::String);
            QCOMPARE(value.toDouble(), expected.toDouble());
        } else {
            QCOMPARE(value, expected);
        }
    }

    // Identity, type and accessories; a reading that is only a tristimulus
    // reading gives no settings, one without X, Y, Z no chromaticity.
    void identityAndMissingInterfaces()
    {
        using F = Measurements::MeasurementDataFormatter;
        auto *reading = new ScriptedConditionsReading;
        reading->accessoryList = QStringList { "Objective", "Cosine" };
        reading->filterList = QStringList { "ND1" };
        Application::IMeasurementPtr const full
            = testModeMeasurementOf(Meter::IReadingPtr(reading));
        QCOMPARE(F::identifer(full, true, 1, QString()).toByteArray(), QByteArray("12345"));
        QCOMPARE(F::model(full, true, 1, QString()).toByteArray(), QByteArray("KV-610"));
        QCOMPARE(F::accessory(full, true, 1, QString()).toString(),
                 QStringLiteral("Objective, Cosine, ND1"));
        QCOMPARE(F::measurementType(full, true, 1, QString()).toString(),
                 QStringLiteral("Standard"));

        Application::IMeasurementPtr const tristimulusOnly
            = testModeMeasurementOf(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                Spectrane::Tristimulus(40, 50, 60), Spectrane::CIE1931_2Degree, QDateTime())));
        QVERIFY(!F::range(tristimulusOnly, true, 1, QString()).isValid());
        QVERIFY(!F::temperatureInCentigrade(tristimulusOnly, true, 1, QString()).isValid());
        QVERIFY(F::identifer(tristimulusOnly, true, 1, QString()).isValid());
        // x = 40 / 150 = 0.2667 by hand.
        QCOMPARE(F::CIEx(tristimulusOnly, true, 1, QStringLiteral("%1")).toString(),
                 QStringLiteral("0.2667"));

        Application::IMeasurementPtr const luminanceOnly = testModeMeasurementOf(Meter::IReadingPtr(
            new Colorimeter::TristimulusReading(50.0, Spectrane::CIE1931_2Degree, QDateTime())));
        for (auto formatter :
             { &F::CIEx, &F::CIEu, &F::k_CCT, &F::mk_CCT, &F::dev_CCT, &F::CIEx10Degree })
            QVERIFY(!formatter(luminanceOnly, true, 1, QStringLiteral("%1")).isValid());
        QVERIFY(!F::model(Application::IMeasurementPtr(), true, 1, QString()).isValid());
    }

    // The type names; 3 and anything unlisted read "Custom".
    void measurementTypeNames()
    {
        using F = Measurements::MeasurementDataFormatter;
        class TypedMeasurement : public Measurements::StandardMeasurement
        {
        public:
            explicit TypedMeasurement(int typeId)
                : m_type(typeId)
            { }
            Application::MeasurementTypeId type() const override
            {
                return Application::MeasurementTypeId(m_type);
            }

        private:
            int m_type;
        };
        QMap<int, QString> const names { { -1, "Project" },      { 0, "Standard" },
                                         { 1, "Transmittance" }, { 2, "Reflectance" },
                                         { 3, "Custom" },        { 4, "Optical Density" },
                                         { 5, "Contrast" },      { 6, "Lab" },
                                         { 7, "Luv" },           { 100, "Array" },
                                         { 101, "Gamma" },       { 42, "Custom" } };
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            Application::IMeasurementPtr const m(new TypedMeasurement(it.key()));
            QCOMPARE(F::measurementType(m, true, 1, QString()).toString(), it.value());
        }
    }

    // Correlated colour temperature of the equal-energy white (x = y = 1/3):
    // about 5455 K (published value 5454-5455 K), its mired 10^6/K.
    void colourTemperatureColumns()
    {
        Calibrator::TestMode mode(application());
        Application::IMeasurementPtr const white
            = testModeMeasurementOf(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                Spectrane::Tristimulus(100, 100, 100), Spectrane::CIE1931_2Degree, QDateTime())));
        auto const fields = mode.dataFields();
        double const kelvin = fields.value(FieldId::CCT)->data(white, false).toDouble();
        QVERIFY2(qAbs(kelvin - 5455) < 5, qPrintable(QString::number(kelvin)));
        QCOMPARE(fields.value(FieldId::CCT)->data(white, true).toString(),
                 QString::number(qRound(kelvin)) + QStringLiteral(" ") + QChar(0x00B0)
                     + QStringLiteral("K"));
        double const mired = fields.value(FieldId::ReciprocalCCT)->data(white, false).toDouble();
        QVERIFY(qAbs(mired - 1e6 / kelvin) < 0.1);
        QCOMPARE(fields.value(FieldId::ReciprocalCCT)->data(white, true).toString(),
                 QString::number(mired, 'f', 1));
        QVERIFY(fields.value(FieldId::UVDeviation)
                    ->data(white, true)
                    .toString()
                    .contains(QLatin1Char('.')));
    }

    void placement_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<int>("replaceCount");
        QTest::addColumn<int>("insertMode");
        QTest::addColumn<int>("preloaded");
        QTest::addColumn<int>("captures");
        // Positions: negative numbers are preloaded measurements (-1 the
        // first), positive ones captures (1 the first).
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("replace 1: one of the series stays")
            << true << 1 << 1 << 0 << 3 << QList<int> { 3 };
        QTest::newRow("replace 1 keeps the position among others")
            << true << 1 << 0 << 2 << 2 << QList<int> { 2, -1, -2 };
        QTest::newRow("replace 3, insert last: capture 4 leaves 2, 3, 4")
            << true << 3 << 1 << 0 << 4 << QList<int> { 2, 3, 4 };
        QTest::newRow("replace 3, insert first: the oldest goes")
            << true << 3 << 0 << 0 << 4 << QList<int> { 4, 3, 2 };
        QTest::newRow("replace 3 over 5: one out, one in")
            << true << 3 << 1 << 5 << 2 << QList<int> { -3, -4, -5, 1, 2 };
        QTest::newRow("no overwrite, first")
            << false << 1 << 0 << 1 << 3 << QList<int> { 3, 2, 1, -1 };
        QTest::newRow("no overwrite, last")
            << false << 3 << 1 << 1 << 3 << QList<int> { -1, 1, 2, 3 };
    }

    void placement()
    {
        QFETCH(bool, overwrite);
        QFETCH(int, replaceCount);
        QFETCH(int, insertMode);
        QFETCH(int, preloaded);
        QFETCH(int, captures);
        QFETCH(QList<int>, expected);
        Calibrator::TestMode mode(application());
        QAbstractItemModelTester tester(mode.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Visualization::MeasurementsView *data = dataView(mode);
        QVERIFY(data);
        data->setOverwrite(overwrite);
        data->setReplaceMeasurementCount(replaceCount);
        data->setInsertMode(Visualization::InsertMode(insertMode));
        QList<Application::IMeasurementPtr> before;
        for (int i = 0; i < preloaded; ++i) {
            before << testModePlainMeasurement();
            mode.project()->addMeasurement(before.last());
        }
        QList<Application::IMeasurementPtr> taken;
        for (int i = 0; i < captures; ++i) {
            taken << testModePlainMeasurement();
            mode.addMeasurement(taken.last());
        }
        QList<Application::IMeasurementPtr> wanted;
        for (int position : expected)
            wanted << (position < 0 ? before.at(-position - 1) : taken.at(position - 1));
        QCOMPARE(mode.project()->measurements(), wanted);
        QCOMPARE(mode.lastMeasurement(), taken.last());
        QVERIFY(mode.isModified());
        QCOMPARE(mode.model()->rowCount(), wanted.size());
    }

    // close() empties the project but keeps the last measurement: replace 1
    // then finds it no more and places by the insert mode.
    void closeThenReplaceOne()
    {
        Calibrator::TestMode mode(application());
        Visualization::MeasurementsView *data = dataView(mode);
        data->setOverwrite(true);
        data->setReplaceMeasurementCount(1);
        data->setInsertMode(Visualization::InsertAtEnd);
        Application::IMeasurementPtr const first = testModePlainMeasurement();
        mode.addMeasurement(first);
        mode.close();
        QVERIFY(!mode.isModified());
        QCOMPARE(mode.project()->count(), 0);
        QCOMPARE(mode.model()->rowCount(), 0);
        Application::IMeasurementPtr const other = testModePlainMeasurement();
        mode.project()->addMeasurement(other);
        Application::IMeasurementPtr const second = testModePlainMeasurement();
        mode.addMeasurement(second);
        QCOMPARE(mode.project()->measurements(),
                 (QList<Application::IMeasurementPtr> { other, second }));
    }

    // Mark for export follows the Data view for single measurements; lists
    // keep their own marks; nulls and empty lists change nothing.
    void exportMarksAndEmptyInput()
    {
        Calibrator::TestMode mode(application());
        dataView(mode)->setMarkForExport(false);
        Application::IMeasurementPtr const single = testModePlainMeasurement();
        single->setMarkForExport(true);
        mode.addMeasurement(single);
        QVERIFY(!single->markForExport());
        Application::IMeasurementPtr const listed = testModePlainMeasurement();
        listed->setMarkForExport(true);
        mode.close();
        mode.addMeasurements({ listed });
        QVERIFY(listed->markForExport());
        mode.close();
        mode.addMeasurement(Application::IMeasurementPtr());
        mode.addMeasurements({});
        mode.addReadings({ Meter::IReadingPtr() });
        mode.addReading(Meter::IReadingPtr(), QString());
        QVERIFY(!mode.isModified());
        QCOMPARE(mode.project()->count(), 0);
    }

    // A reading with no name is named by the measurement manager; a named
    // one keeps its name.
    void readingsBecomeNamedMeasurements()
    {
        Calibrator::TestMode mode(application());
        mode.addReading(Meter::IReadingPtr(new ScriptedConditionsReading),
                        QStringLiteral("Lamp A"));
        mode.addReading(Meter::IReadingPtr(new ScriptedConditionsReading), QString());
        QCOMPARE(mode.project()->count(), 2);
        QStringList names;
        for (auto const &m : mode.project()->measurements())
            names << m->name();
        QVERIFY(names.contains(QStringLiteral("Lamp A")));
        names.removeAll(QStringLiteral("Lamp A"));
        QCOMPARE(names.size(), 1);
        QVERIFY(!names.first().isEmpty());
    }

    // Measurements handed over on another thread, through the mode's gate
    // as a capture hands its readings, are placed in the mode's thread, in
    // the order they were handed over.
    void measurementsFromCaptureThreads()
    {
        Calibrator::TestMode mode(application());
        dataView(mode)->setInsertMode(Visualization::InsertAtEnd);
        QList<Application::IMeasurementPtr> sent;
        for (int i = 0; i < 200; ++i)
            sent << testModePlainMeasurement();
        QList<QThread *> placedOn;
        connect(
            mode.project().data(), &Application::MeasurementProject::added, this,
            [&placedOn]() { placedOn << QThread::currentThread(); }, Qt::DirectConnection);
        QThread *worker = QThread::create([&mode, &sent]() {
            for (auto const &m : qAsConst(sent))
                mode.gate()->pass([&mode, m] { mode.addMeasurement(m); });
        });
        worker->start();
        QVERIFY(worker->wait(10000));
        delete worker;
        QTRY_COMPARE(mode.project()->count(), 200);
        QCOMPARE(mode.project()->measurements(), sent);
        QVERIFY(std::all_of(placedOn.cbegin(), placedOn.cend(),
                            [&mode](QThread *t) { return t == mode.thread(); }));
    }

    // The export command follows the view in front: on for Data, Spectrum
    // and Raw Pixels, off for CIE and Trend; the view actions switch pages.
    void viewsAndExportCommand()
    {
        Calibrator::TestMode mode(application());
        mode.resize(900, 600);
        mode.show();
        QList<QAction *> const actions = mode.viewActions();
        QCOMPARE(actions.size(), 5);
        QStringList texts;
        for (QAction *action : actions) {
            texts << action->text();
            QVERIFY2(!action->icon().pixmap(32).isNull(), qPrintable(action->text()));
        }
        QCOMPARE(texts, (QStringList { "Data", "CIE", "Spectrum", "Raw Pixels", "Trend" }));
        QCOMPARE(mode.viewStack()->currentIndex(), 0);
        QVERIFY(command("Varnelle.File.Export")->isEnabled());
        QList<bool> const exportable { true, false, true, true, false };
        for (int index : { 1, 2, 3, 4, 0 }) {
            auto *button = qobject_cast<QToolButton *>(
                mode.viewsToolBar()->widgetForAction(actions.at(index)));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(mode.viewStack()->currentIndex(), index);
            QVERIFY(actions.at(index)->isChecked());
            QCOMPARE(command("Varnelle.File.Export")->isEnabled(), exportable.at(index));
        }
        QVERIFY(!mode.fileImport());
        QCOMPARE(mode.identifier(), QByteArray("Calibration.Verification.Workspace"));
        QCOMPARE(mode.number(), int(Calibrator::CalibrationModeTest));
    }

    // Through the calibration workspace: Ctrl+R on the Test page captures
    // from the open KV-610 through the standard measurement type; the Data
    // view gets the measurement and the five views show it.
    void captureThroughTheWorkspace()
    {
        Calibrator::CalibratorPlugin plugin;
        QVERIFY(plugin.initialize(*application(), QStringList(), nullptr));
        KVColorimeterFactory::LoadMeterFactory();
        Host host(application());
        host.show();
        QApplication::setActiveWindow(&host);
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QTest::keyClick(&host, Qt::Key_2, Qt::ControlModifier);
        auto *mode = dynamic_cast<Calibrator::TestMode *>(host.workspace->currentMode());
        QVERIFY(mode);
        QVERIFY(!mode->canCapture());

        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.listening);
        Meter::MeterPtr const meter = application()->meterManager()->addMeter(
            "KV-610", Meter::TcpChannel::create(kv.address()), false, true);
        QVERIFY(meter);
        QVERIFY(meter->open());
        application()->meterManager()->setSelectedMeter(meter);
        QVERIFY(mode->canCapture());
        QCOMPARE(mode->meter(), meter);

        QTest::keyClick(&host, Qt::Key_R, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(mode->project()->count() == 1, 20000);
        QVERIFY(mode->isModified());
        Application::IMeasurementPtr const taken = mode->project()->measurements().first();
        QCOMPARE(mode->dataFields().value(FieldId::Identifier)->data(taken, true).toByteArray(),
                 QByteArray("12345"));
        screenshot(&host, QStringLiteral("mendora-testmode.png"));
        meter->close();
    }

    // Repeated captures of the KV-900 at pause 0: every reading becomes a
    // measurement of the Test mode, placed in the main thread, in order.
    void repeatedCapturesAtPauseZero()
    {
        Calibrator::CalibratorPlugin plugin;
        QVERIFY(plugin.initialize(*application(), QStringList(), nullptr));
        VirtualColorimeterFactory::LoadMeterFactory();
        Host host(application());
        host.show();
        QApplication::setActiveWindow(&host);
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QTest::keyClick(&host, Qt::Key_2, Qt::ControlModifier);
        auto *mode = dynamic_cast<Calibrator::TestMode *>(host.workspace->currentMode());
        QVERIFY(mode);
        dataView(*mode)->setInsertMode(Visualization::InsertAtEnd);
        Meter::MeterPtr const meter = application()->meterManager()->addMeter(
            "KV-900", Meter::IChannel::ChannelPtr(), false, true);
        QVERIFY(meter);
        QVERIFY(meter->open());
        application()->meterManager()->setSelectedMeter(meter);
        application()->meterManager()->setDelay(0.0);
        application()->meterManager()->setRepeat(25);
        application()->meterManager()->setTimerEnabled(true);
        QTest::keyClick(&host, Qt::Key_R, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(mode->project()->count(), 25, 30000);
        // Named by the running number of the capture: in capture order.
        QList<int> numbers;
        for (auto const &m : mode->project()->measurements()) {
            QString digits = m->name();
            digits.remove(QRegularExpression(QStringLiteral("^\\D+")));
            numbers << digits.toInt();
        }
        for (int i = 1; i < numbers.size(); ++i)
            QCOMPARE(numbers.at(i), numbers.at(i - 1) + 1);
        QCOMPARE(mode->model()->rowCount(), 25);
        application()->meterManager()->setTimerEnabled(false);
        meter->close();
    }

    // The page leaves the calibration program's window free to be as small
    // as 640 x 480: its views (the CIE chart alone asks for 390 x 307) do not
    // set the smallest size of the workspace that holds the page.
    void pageFitsASmallWindow()
    {
        QWidget holder;
        auto *layout = new QVBoxLayout(&holder);
        auto *mode = new Calibrator::TestMode(application(), &holder);
        layout->addWidget(mode);
        holder.show();
        QSize const smallest = holder.minimumSizeHint();
        QVERIFY2(
            smallest.width() <= 100 && smallest.height() <= 100,
            qPrintable(QStringLiteral("%1 x %2").arg(smallest.width()).arg(smallest.height())));
        holder.resize(300, 200);
        QCOMPARE(mode->size(),
                 holder.contentsRect().marginsRemoved(layout->contentsMargins()).size());
    }
};

VISTREL_TEST(TestModeTest)
#include "tst_testmode.moc"
