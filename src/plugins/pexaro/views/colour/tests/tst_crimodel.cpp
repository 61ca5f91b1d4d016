// The colour rendering table model over the measurement model.
#include "pexarotesting.h"

#include <pexaro/core/kinds/standardmeasurement.h>
#include <pexaro/views/colour/crimeasurementproxymodel.h>

#include "testinggroup.h"
#include <colorimeter/readings.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementcolormap.h>
#include <corvane/model/measurementproject.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDateTime>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QtMath>

using Pexaro::CRIMeasurementProxyModel;

namespace {

// A warm lamp with a dip in the reds, so the indices are not all 100.
Spectrane::Spectrum lamp()
{
    // The base covers 380 to 780 in steps of 5, which makes 81 samples. The loop from 0 to 80
    // visits each of them, and the result is built on the same grid.
    Spectrane::Spectrum const base = Spectrane::Spectrum::blackbody(380, 780, 5, 3000);
    QVector<double> values;
    for (int i = 0; i <= 80; ++i) {
        double const w = 380 + 5 * i;
        // The factor is 0.4 at the centre, where w is 620, and about 0.78 at 595 or 645, where the
        // exponential has fallen to 0.37. Far from 620 it is practically 1, so the rest of the
        // spectrum stays as it was.
        double const dip = 1.0 - 0.6 * qExp(-qPow((w - 620) / 25.0, 2));
        values << base.at(i) * dip;
    }
    return Spectrane::Spectrum(380, 780, 5, values);
}

Application::IMeasurementPtr spectral(QString const &name, Spectrane::Spectrum const &s)
{
    auto reading
        = QSharedPointer<Colorimeter::SpectralReading>::create(s, QDateTime::currentDateTimeUtc());
    auto m = QSharedPointer<Pexaro::StandardMeasurement>::create(reading);
    m->setName(name);
    return m;
}

// A reading of three colour values has no spectrum to compute indices from, which makes this the
// row whose cells have to stay empty.
Application::IMeasurementPtr tristimulus(QString const &name)
{
    auto reading = QSharedPointer<Colorimeter::TristimulusReading>::create(
        Spectrane::Tristimulus(95.0, 100.0, 108.0), Spectrane::CIE1931_2Degree,
        QDateTime::currentDateTimeUtc());
    auto m = QSharedPointer<Pexaro::StandardMeasurement>::create(reading);
    m->setName(name);
    return m;
}

} // namespace

// The proxy runs over a real project and source model instead of a stub, so rows come and go
// through the same signals as in the application.
class TestCRIModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    void indicesOfSpectralAndColorimeterRows()
    {
        auto project = QSharedPointer<Application::MeasurementProject>::create();
        Application::HierarchicalMeasurementsModel source(project);
        CRIMeasurementProxyModel model;
        // The tester is attached before there is a source, so it checks the proxy's consistency at
        // the source change and again at each insertion and removal below. A violation fails the
        // running test.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The source is still empty here. The three rows therefore arrive one by one as
        // insertions, not as part of a single reset.
        model.setSourceModel(&source);
        project->addMeasurement(spectral(QStringLiteral("Lamp"), lamp()));
        project->addMeasurement(tristimulus(QStringLiteral("Colorimeter")));
        // The shared pointer takes over the new group, so it must not be deleted here.
        project->addMeasurement(Application::IMeasurementPtr(new TestingGroup));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 15);

        // The lamp: R1..R14 and Ra, display text rounded, user role not.
        for (int c = 0; c < 15; ++c) {
            // The user role carries the unrounded number that the export needs, while the display
            // text has no decimals: 95.38 would read "95".
            QVariant const value = model.data(model.index(0, c), Qt::UserRole);
            QVERIFY2(value.userType() == QMetaType::Double, qPrintable(QString::number(c)));
            QCOMPARE(model.data(model.index(0, c)).toString(),
                     QString::number(value.toDouble(), 'f', 0));
            QCOMPARE(model.data(model.index(0, c), Qt::ToolTipRole), model.data(model.index(0, c)));
        }
        double const ra = model.data(model.index(0, 14), Qt::UserRole).toDouble();
        // Ra is the mean of the first eight indices alone; R9 to R14 do not enter it. The
        // tolerance of 1e-9 allows for the two sums being rounded differently.
        double average = 0;
        for (int c = 0; c < 8; ++c)
            average += model.data(model.index(0, c), Qt::UserRole).toDouble() / 8;
        QVERIFY(qAbs(ra - average) < 1e-9);
        QVERIFY(ra < 99.5); // the dip shows
        // Column 7 is R8, the last index that counts towards Ra, and has the pale tint. Column 8
        // is R9 and has none, and the average has the stronger green.
        QCOMPARE(model.data(model.index(0, 7), Qt::BackgroundRole).value<QColor>(),
                 QColor(239, 255, 239, 128));
        QVERIFY(!model.data(model.index(0, 8), Qt::BackgroundRole).isValid());
        QCOMPARE(model.data(model.index(0, 14), Qt::BackgroundRole).value<QColor>(),
                 QColor(207, 255, 207, 128));
        QVERIFY(!model.data(model.index(0, 0), Qt::TextAlignmentRole).isValid());

        // The colorimeter row: empty, greyed.
        QColor grey = QApplication::style()
                          ->standardPalette()
                          .brush(QPalette::Disabled, QPalette::Window)
                          .color();
        // Comparing colours includes the alpha, so the opaque palette colour has to be made half
        // transparent before it can equal the model's.
        grey.setAlpha(128);
        // These three columns have a pale, no and a strong tint in a spectral row. All must be the
        // same grey here, so the grey replaces the tints.
        for (int c : { 0, 8, 14 }) {
            QVERIFY(!model.data(model.index(1, c)).isValid());
            QCOMPARE(model.data(model.index(1, c), Qt::BackgroundRole).value<QColor>(), grey);
        }
        // The mark is switched both ways, so neither a fixed answer nor one remembered from an
        // earlier call would pass.
        project->measurements().at(1)->setMarkForExport(false);
        QCOMPARE(model.data(model.index(1, 0), Qt::UserRole + 1), QVariant(false));
        project->measurements().at(1)->setMarkForExport(true);
        QCOMPARE(model.data(model.index(1, 0), Qt::UserRole + 1), QVariant(true));

        // A group: nothing, named by its number.
        QVERIFY(!model.data(model.index(2, 0)).isValid());
        QVERIFY(!model.data(model.index(2, 0), Qt::BackgroundRole).isValid());
        // Converting to bool accepts a missing value as well as false, so the test does not settle
        // which of the two a group returns.
        QVERIFY(!model.data(model.index(2, 0), Qt::UserRole + 1).toBool());
        // The number is the row plus one, so row 2 reads "#3".
        QCOMPARE(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("#3"));

        // Headers.
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("R<sub>1</sub>"));
        QCOMPARE(model.headerData(13, Qt::Horizontal).toString(), QStringLiteral("R<sub>14</sub>"));
        QCOMPARE(model.headerData(14, Qt::Horizontal).toString(), QStringLiteral("R<sub>a</sub>"));
        QVERIFY(!model.headerData(15, Qt::Horizontal).isValid());
        // 132 is Qt::AlignCenter, that is 128 for the vertical centre plus 4 for the horizontal
        // one.
        QCOMPARE(model.headerData(3, Qt::Horizontal, Qt::TextAlignmentRole), QVariant(132));
        QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("Lamp"));
        // Without a colour map there is no decoration, so this has to be asked before the map is
        // set below.
        QVERIFY(!model.headerData(0, Qt::Vertical, Qt::DecorationRole).isValid());
        Application::MeasurementColorMap map;
        model.setColorMap(&map);
        QVERIFY(model.headerData(0, Qt::Vertical, Qt::DecorationRole).canConvert<QPixmap>());

        project->removeMeasurements({ project->measurements().first() });
        QCOMPARE(model.rowCount(), 2);
    }

    // The reference counts by identity: the same object resets once.
    void referenceResetsByIdentity()
    {
        auto project = QSharedPointer<Application::MeasurementProject>::create();
        Application::HierarchicalMeasurementsModel source(project);
        project->addMeasurement(spectral(QStringLiteral("Lamp"), lamp()));
        CRIMeasurementProxyModel model;
        model.setSourceModel(&source);
        // The spy starts after the source is set, so only resets caused by the reference are
        // counted.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        double const automatic = model.data(model.index(0, 14), Qt::UserRole).toDouble();
        auto reference = QSharedPointer<Spectrane::Spectrum>::create(
            Spectrane::Spectrum::blackbody(380, 780, 5, 6500));
        model.setReference(reference);
        model.setReference(reference);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.reference(), reference);
        double const against6500 = model.data(model.index(0, 14), Qt::UserRole).toDouble();
        // Both references must give clearly different averages, or the comparisons around this one
        // would prove nothing.
        QVERIFY(qAbs(against6500 - automatic) > 1.0);
        // The copy holds equal values in another object, and that alone is enough for a second
        // reset.
        model.setReference(QSharedPointer<Spectrane::Spectrum>::create(*reference));
        QCOMPARE(resets.count(), 2);
        // A null reference brings the automatic one back, so the average returns to its first
        // value.
        model.setReference({});
        QCOMPARE(model.data(model.index(0, 14), Qt::UserRole).toDouble(), automatic);
    }
};

VISTREL_TEST(TestCRIModel)
#include "tst_crimodel.moc"
