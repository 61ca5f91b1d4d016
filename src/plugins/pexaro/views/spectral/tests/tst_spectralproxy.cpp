/*
 * Drives the spectral table's proxy and the measurement list's proxy over a real project and
 * hierarchical model, without any view. A helper builds measurements whose amplitudes form a
 * linear ramp, so the expected value of a cell follows from its wavelength. Measurements added to
 * or removed from the project pass through the source model to the proxy, where the tests read
 * headers, cells and emitted signals. The shared fixture connects these objects and must fill in
 * the source model's fields before the proxy is attached. A locale guard is renewed around each
 * test, because many checks compare number texts.
 */
#include <pexaro/views/spectral/spectraldataproxymodel.h>
#include <pexaro/views/spectral/spectralmeasurementproxymodel.h>

#include <colorimeter/readings.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/model/measurementproject.h>
#include <spectrane/spectra/spectrum.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <optional>

using namespace Pexaro;

namespace {

// A measurement holding one spectral reading on the given grid; amplitudes
// rise by 0.001 per point from `first`.
Application::IMeasurementPtr spectral(QString const &name, double start, double end, double delta,
                                      double first = 0.5)
{
    // Both ends count as points: 380 to 780 by 1 gives 401, and 360 to 830 by 5 gives 95.
    int const length = Spectrane::Spectrum::length(start, end, delta);
    QVector<double> amplitudes(length);
    for (int i = 0; i < length; ++i)
        amplitudes[i] = first + 0.001 * i;
    // Held by its concrete type while the setters run, then handed over to the interface pointer
    // that the project takes.
    auto *measurement = new Application::Measurement;
    measurement->setName(name);
    measurement->setCount(1);
    measurement->setReadings({ Meter::IReadingPtr(new Colorimeter::SpectralReading(
        Spectrane::Spectrum(start, end, delta, amplitudes), QDateTime::currentDateTime())) });
    return Application::IMeasurementPtr(measurement);
}

// Getter behind the fixture's only data field. The last three parameters are there for the field's
// callback signature and are not used; a null measurement yields an invalid QVariant, hence an
// empty cell.
QVariant nameOf(Application::IMeasurementPtr measurement, bool, double, QString)
{
    return measurement ? QVariant(measurement->name()) : QVariant();
}

// The workspace's model always has data-field columns; one will do.
struct Fixture
{
    Fixture()
        : project(new Application::MeasurementProject)
        , model(new Application::HierarchicalMeasurementsModel(project))
    {
        // Fields are set before the proxy gets its source, so the proxy meets a model that already
        // has a column.
        model->setFields(
            { Application::MeasurementDataFieldPtr(new Application::MeasurementTextDataField(
                &nameOf, 1, "Name", "Name", "Info", true, false, true)) });
        proxy.setSourceModel(model.get());
    }

    // Declaration order matters: the model is constructed from the project, and destruction runs
    // in reverse, so the proxy goes before the model it reads and the model before its project.
    QSharedPointer<Application::MeasurementProject> project;
    std::unique_ptr<Application::HierarchicalMeasurementsModel> model;
    SpectralDataProxyModel proxy;
};

// Collects the display texts of the first `count` horizontal sections; the caller picks a count
// within the model's columns.
QStringList headers(QAbstractItemModel const &model, int count)
{
    QStringList list;
    for (int s = 0; s < count; ++s)
        list << model.headerData(s, Qt::Horizontal).toString();
    return list;
}

} // namespace

// The spectral table's model: its three column layouts, how it follows
// measurements coming and going, and the fixed range.
class TestSpectralProxy : public QObject
{
    Q_OBJECT

    std::optional<TestSupport::ShownLocale> m_locale;

private slots:
    // The texts below are written with a point, as the C locale shows them.
    void init() { m_locale.emplace(QLocale::c()); }
    // Qt Test runs init and cleanup around every test function and every data row, so the guard
    // never outlives one run.
    void cleanup() { m_locale.reset(); }

    void layoutsFollowTheMeasurements()
    {
        Fixture f;
        // Attached while the proxy is still empty, so each later insertion, removal and layout
        // change is checked for consistency and a violation fails the test.
        QAbstractItemModelTester tester(&f.proxy,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(f.proxy.columnCount(), 6);
        QCOMPARE(headers(f.proxy, 6),
                 QStringList({ "Start", "End", "Delta", "Points", "Type", "Units" }));
        QCOMPARE(f.proxy.rowCount(), 0);

        QSignalSpy layouts(&f.proxy, &QAbstractItemModel::layoutChanged);
        f.project->addMeasurement(spectral("A", 380, 780, 1));
        f.project->addMeasurement(spectral("B", 380, 780, 1));
        // Both measurements share one grid, so the columns are Type and Units followed by one per
        // wavelength: 2 + 401 = 403. Column 2 + i stands for 380 + i nm, which puts 780 nm in
        // column 402.
        QCOMPARE(f.proxy.columnCount(), 403);
        QCOMPARE(f.proxy.headerData(2, Qt::Horizontal, Qt::UserRole).toDouble(), 380.0);
        QCOMPARE(f.proxy.headerData(402, Qt::Horizontal, Qt::UserRole).toDouble(), 780.0);
        QCOMPARE(f.proxy.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Type"));
        QCOMPARE(f.proxy.index(1, 2).data(Qt::UserRole).toDouble(), 0.5);
        // The display text has three decimals in scientific notation, while Qt::UserRole gives the
        // plain number.
        QCOMPARE(f.proxy.index(1, 2).data().toString(), QStringLiteral("5.000e-01"));
        QCOMPARE(f.proxy.headerData(1, Qt::Vertical).toString(), QStringLiteral("B"));
        // A spectral reading of no colorimeter.
        QCOMPARE(f.proxy.index(0, 0).data().toString(), QStringLiteral("Radiometric Power"));
        QCOMPARE(f.proxy.index(0, 1).data().toString(), QStringLiteral("NA"));

        // Forget the signals from the first two additions, so the count below belongs to the third
        // alone.
        layouts.clear();
        f.project->addMeasurement(spectral("C", 360, 830, 5));
        // The third grid differs, so wavelengths can no longer head the columns. The six range
        // columns return, followed by one per point of the longest spectrum: 6 + 401 = 407.
        QCOMPARE(f.proxy.columnCount(), 407);
        QVERIFY(layouts.count() >= 1);
        // Point columns are headed by their number, counted from 1, so column 6 + n holds point n
        // + 1.
        QCOMPARE(f.proxy.headerData(6, Qt::Horizontal).toInt(), 1);
        QCOMPARE(f.proxy.index(2, 0).data(Qt::UserRole).toDouble(), 360.0);
        QCOMPARE(f.proxy.index(2, 3).data(Qt::UserRole).toInt(), 95);
        // Points 96 and on of the short spectrum are empty and greyed.
        QVERIFY(f.proxy.index(2, 6 + 94).data().isValid());
        QVERIFY(!f.proxy.index(2, 6 + 95).data().isValid());
        QVERIFY(f.proxy.index(2, 6 + 95).data(Qt::BackgroundRole).isValid());
        QVERIFY(!f.proxy.index(2, 6 + 94).data(Qt::BackgroundRole).isValid());

        layouts.clear();
        // With the differing spectrum gone, the remaining two share a grid again and the
        // wavelength layout comes back.
        f.project->removeMeasurement(f.project->measurements().last());
        QCOMPARE(f.proxy.columnCount(), 403);
        QVERIFY(layouts.count() >= 1);
        f.project->clear();
        QCOMPARE(f.proxy.columnCount(), 6);
    }

    void fixedRange()
    {
        Fixture f;
        QAbstractItemModelTester tester(&f.proxy,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        f.project->addMeasurement(spectral("A", 380, 780, 1));
        f.project->addMeasurement(spectral("B", 380, 780, 1));
        QCOMPARE(f.proxy.columnCount(), 403);

        QSignalSpy removing(&f.proxy, &QAbstractItemModel::columnsAboutToBeRemoved);
        Spectrane::SpectralRange range;
        range.setAutoRange(false);
        // 400 to 700 by 5 makes 61 points, so 2 + 61 = 63 columns remain.
        range.setRange(400, 700, 5);
        f.proxy.setSpectralRange(range);
        QCOMPARE(removing.count(), 1);
        // The signal's arguments are parent, first and last. The surplus leaves as one block,
        // columns 63 to 402, which is 340 of the former 403.
        QCOMPARE(removing.first().at(1).toInt(), 63);
        QCOMPARE(removing.first().at(2).toInt(), 402);
        QCOMPARE(f.proxy.columnCount(), 63);
        QCOMPARE(f.proxy.headerData(0, Qt::Vertical, Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::blue));
        QCOMPARE(f.proxy.headerData(2, Qt::Horizontal, Qt::UserRole).toDouble(), 400.0);
        // Resampled: 400 nm is point 20 of the measured spectrum.
        QCOMPARE(f.proxy.index(0, 2).data(Qt::UserRole).toDouble(), 0.52);

        // The same range again changes nothing.
        removing.clear();
        // Both directions are watched, since a needless rebuild could show up as either removed or
        // inserted columns.
        QSignalSpy inserting(&f.proxy, &QAbstractItemModel::columnsAboutToBeInserted);
        f.proxy.setSpectralRange(range);
        QCOMPARE(removing.count() + inserting.count(), 0);
    }

    // The three- and five-point routines compute values now.
    void lagrangeShowsData_data()
    {
        QTest::addColumn<int>("method");
        // The numbers are cast to Spectrane::InterpolationMethod in the test, so they must match
        // that enumeration's values.
        QTest::newRow("three-point") << 1;
        QTest::newRow("five-point") << 2;
    }

    void lagrangeShowsData()
    {
        QFETCH(int, method);
        Fixture f;
        f.project->addMeasurement(spectral("A", 380, 780, 1));
        Spectrane::SpectralRange range;
        range.setAutoRange(false);
        // The start lies halfway between the measured points 400 nm (0.520) and 401 nm (0.521). On
        // a linear ramp either polynomial must return the midpoint, 0.5205, so one expected value
        // serves both methods.
        range.setRange(400.5, 700, 5);
        range.setInterpolationMethod(Spectrane::InterpolationMethod(method));
        f.proxy.setSpectralRange(range);
        // The first column is headed by its own sample, the start itself,
        // whose value 0.5205 it shows.
        QCOMPARE(f.proxy.headerData(2, Qt::Horizontal, Qt::UserRole).toDouble(), 400.5);
        QCOMPARE(f.proxy.headerData(3, Qt::Horizontal, Qt::UserRole).toDouble(), 405.5);
        QVariant const value = f.proxy.index(0, 2).data(Qt::UserRole);
        QVERIFY(value.isValid());
        QVERIFY(qAbs(value.toDouble() - 0.5205) < 1e-6);
        // No grey background: the cell counts as holding data.
        QVERIFY(!f.proxy.index(0, 2).data(Qt::BackgroundRole).isValid());
    }

    void smallAmplitudeText()
    {
        Fixture f;
        f.project->addMeasurement(spectral("A", 380, 390, 1, 0.000123));
        // A fixed notation with three decimals would show this amplitude as 0.000; the exponent
        // keeps its digits visible.
        QCOMPARE(f.proxy.index(0, 2).data().toString(), QStringLiteral("1.230e-04"));
        QCOMPARE(f.proxy.index(0, 2).data(Qt::UserRole).toDouble(), 0.000123);
    }

    void rowWithoutSpectrum()
    {
        Fixture f;
        auto *plain = new Application::Measurement;
        plain->setName("No spectrum");
        f.project->addMeasurement(Application::IMeasurementPtr(plain));
        f.project->addMeasurement(spectral("A", 380, 780, 1));
        // The row without a spectrum does not count as a differing grid, so the wavelength layout
        // of the other measurement stands.
        QCOMPARE(f.proxy.columnCount(), 403);
        // Such a row stays in the table with its cells empty, Type included, and greyed.
        QVERIFY(!f.proxy.index(0, 0).data().isValid());
        QVERIFY(!f.proxy.index(0, 2).data().isValid());
        QVERIFY(f.proxy.index(0, 0).data(Qt::BackgroundRole).isValid());
    }

    // The measurement list's model: fields over the chosen range, the name's
    // tool tip with the description, and a reset only for a new range.
    void measurementList()
    {
        Fixture f;
        f.project->addMeasurement(spectral("M1", 380, 780, 1));
        f.project->measurements().first()->setDescription(QStringLiteral("lamp"));
        f.project->addMeasurement(spectral("M2", 380, 780, 1));
        SpectralMeasurementProxyModel list;
        // The list sits directly on the hierarchical model, beside the fixture's table proxy
        // rather than on top of it.
        list.setSourceModel(f.model.get());
        list.setFields(f.model->fields());
        QAbstractItemModelTester tester(&list,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(list.index(0, 0).data().toString(), QStringLiteral("M1"));
        QCOMPARE(list.index(0, 0).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("<b>M1</b><hr size=1><i>lamp</i>"));
        // Without a description the rule and the italic part are left out.
        QCOMPARE(list.index(1, 0).data(Qt::ToolTipRole).toString(), QStringLiteral("<b>M2</b>"));

        QSignalSpy resets(&list, &QAbstractItemModel::modelReset);
        // A default range equals the one the list starts with, so no reset may follow.
        list.setSpectralRange(Spectrane::SpectralRange());
        QCOMPARE(resets.count(), 0);
        Spectrane::SpectralRange fixed;
        // Switching off the automatic range is enough to make the range a new one, even with its
        // limits untouched.
        fixed.setAutoRange(false);
        list.setSpectralRange(fixed);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(list.spectralRange().autoRange(), false);
    }
};

VISTREL_TEST(TestSpectralProxy)
#include "tst_spectralproxy.moc"
