// The raw-pixel proxy: one row per measurement, one column per pixel, the
// width of the longest vector, kept up to date as rows come and go, and
// checked by Qt's model tester (also through the transposing proxy the
// view puts over it).
#include "graphyxtesting.h"

#include <graphyx/rawpixelsmeasurementproxymodel.h>

#include <colorimeter/readings.h>
#include <kvcalibrationimages.h>
#include <kvsimulator.h>
#include <meter/tcpchannel.h>
#include <testsupport/testregistry.h>
#include <tovani/kvcolorimeter.h>
#include <utils/models/transposeproxymodel.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using GraphyxTesting::rampReading;
using GraphyxTesting::standardMeasurement;
using Visualization::RawPixelsMeasurementProxyModel;

namespace {

QVariant rawCell(QAbstractItemModel const &model, int row, int column, int role = Qt::DisplayRole)
{
    return model.data(model.index(row, column), role);
}

// Light 1000, 1002, ...; dark 100: the difference of pixel i is 900 + 2i.
Application::IMeasurementPtr rampMeasurement(QString const &name, int length)
{
    return standardMeasurement(name, rampReading(length, 1000, 2, 100));
}

} // namespace

class TestRawPixelsModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QList<QPersistentModelIndex>>();
        qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
    }

    // 512 and 300 pixels and a reading without any: 512 columns headed 1 to
    // 512, the short row empty past 300, the third row empty.
    void tableOfMixedLengths()
    {
        GraphyxTesting::Project project;
        project.add(rampMeasurement(QStringLiteral("M1"), 512));
        project.add(rampMeasurement(QStringLiteral("M2"), 300));
        project.add(standardMeasurement(
            QStringLiteral("M3"),
            QSharedPointer<Colorimeter::TristimulusReading>::create(
                Spectrane::Tristimulus(1, 1, 1), Spectrane::CIE1931_2Degree, QDateTime())));
        RawPixelsMeasurementProxyModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setSourceModel(&project.model);

        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 512);
        QCOMPARE(model.pixelDataType(), Colorimeter::PixelDataType(2));
        QCOMPARE(model.headerData(0, Qt::Horizontal), QVariant(1));
        QCOMPARE(model.headerData(511, Qt::Horizontal), QVariant(512));
        QCOMPARE(model.headerData(5, Qt::Horizontal, Qt::TextAlignmentRole), QVariant(132));
        QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("M2"));

        QCOMPARE(rawCell(model, 0, 511), QVariant(QStringLiteral("1922")));
        QCOMPARE(rawCell(model, 0, 511, Qt::UserRole), QVariant(1922));
        QCOMPARE(rawCell(model, 1, 299), QVariant(QStringLiteral("1498")));
        QVERIFY(!rawCell(model, 1, 300).isValid());
        QVERIFY(!rawCell(model, 1, 300, Qt::UserRole).isValid());
        for (int column : { 0, 299, 511 })
            QVERIFY(!rawCell(model, 2, column).isValid());
        QVERIFY(!rawCell(model, 0, 0, Qt::DecorationRole).isValid());

        // Removing the only 512-pixel row narrows the table in one layout
        // change.
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
        project.project->removeMeasurements({ project.project->measurements().first() });
        QCOMPARE(layouts.count(), 1);
        QCOMPARE(model.columnCount(), 300);
        QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("M2"));

        // Removing all leaves no columns.
        project.project->removeMeasurements(project.project->measurements());
        QCOMPARE(model.columnCount(), 0);
    }

    void growsOnlyForLongerRows()
    {
        GraphyxTesting::Project project;
        project.add(rampMeasurement(QStringLiteral("M1"), 300));
        RawPixelsMeasurementProxyModel model;
        model.setSourceModel(&project.model);
        Utils::TransposeProxyModel transposed;
        transposed.setSourceModel(&model);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester transposedTester(
            &transposed, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);

        project.add(rampMeasurement(QStringLiteral("M2"), 100));
        QCOMPARE(layouts.count(), 0);
        QCOMPARE(model.columnCount(), 300);

        project.add(rampMeasurement(QStringLiteral("M3"), 512));
        QCOMPARE(layouts.count(), 1);
        QCOMPARE(model.columnCount(), 512);
        QCOMPARE(transposed.rowCount(), 512);
        QCOMPARE(transposed.columnCount(), 3);
        QCOMPARE(transposed.data(transposed.index(511, 2)), QVariant(QStringLiteral("1922")));
        QVERIFY(!transposed.data(transposed.index(300, 0)).isValid());

        // A shorter row going changes nothing.
        project.project->removeMeasurements({ project.project->measurements().at(1) });
        QCOMPARE(layouts.count(), 1);
        QCOMPARE(model.columnCount(), 512);
    }

    // The current type set again emits nothing; a new one resets the model
    // and the same cells show the other vector.
    void pixelDataType()
    {
        GraphyxTesting::Project project;
        project.add(rampMeasurement(QStringLiteral("M1"), 4));
        RawPixelsMeasurementProxyModel model;
        model.setSourceModel(&project.model);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        model.setPixelDataType(Colorimeter::PixelDataType(2));
        QCOMPARE(resets.count() + layouts.count() + changes.count(), 0);

        QCOMPARE(rawCell(model, 0, 3), QVariant(QStringLiteral("906")));
        model.setPixelDataType(Colorimeter::PixelDataType(0));
        QCOMPARE(resets.count(), 1);
        QCOMPARE(rawCell(model, 0, 3), QVariant(QStringLiteral("1006")));
        model.setPixelDataType(Colorimeter::PixelDataType(1));
        QCOMPARE(rawCell(model, 0, 3), QVariant(QStringLiteral("100")));
        QCOMPARE(model.columnCount(), 4);
    }

    // Counts read once are kept per row; what a row shows still follows
    // its measurement: a reading put in its place, rows going and others
    // coming (a new row may take a freed row's place in the model), seen
    // through the transposing proxy as the view's table sees them.
    void keptCountsFollowTheRows()
    {
        GraphyxTesting::Project project;
        project.add(rampMeasurement(QStringLiteral("M1"), 4));
        project.add(rampMeasurement(QStringLiteral("M2"), 4));
        RawPixelsMeasurementProxyModel model;
        model.setSourceModel(&project.model);
        Utils::TransposeProxyModel transposed;
        transposed.setSourceModel(&model);
        auto cell = [&](int pixel, int row) {
            return transposed.data(transposed.index(pixel, row), Qt::UserRole);
        };
        QCOMPARE(cell(3, 0), QVariant(906));
        QCOMPARE(cell(3, 1), QVariant(906));

        // Another reading in M2's place: light 5000, 5010, ...; dark 0.
        auto *m2 = qobject_cast<Application::Measurement *>(
            project.project->measurements().at(1).data());
        QVERIFY(m2);
        m2->setReading(0, GraphyxTesting::rampReading(4, 5000, 10, 0));
        QCOMPARE(cell(3, 1), QVariant(5030));
        QCOMPARE(cell(3, 0), QVariant(906));

        // M1 goes: M2 moves up; a new M3 (light 7000, step 1, dark 1000)
        // comes in below it.
        project.project->removeMeasurements({ project.project->measurements().first() });
        QCOMPARE(cell(3, 0), QVariant(5030));
        project.add(standardMeasurement(QStringLiteral("M3"),
                                        GraphyxTesting::rampReading(4, 7000, 1, 1000)));
        QCOMPARE(transposed.columnCount(), 2);
        QCOMPARE(cell(0, 1), QVariant(6000));
        QCOMPARE(cell(3, 1), QVariant(6003));
        QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("M3"));
    }

    // The maker's meter on the simulated KV-610 (meter type 102) over a
    // loopback port: the counts of its record come back as the table's
    // light, dark and light minus dark, and a reading without pixel blocks
    // makes an empty row.
    void kv610Readings()
    {
        KVImages::Meter images;
        images.model = "KV-610";
        images.modelNumber = 610;
        images.meterTypeCode = 2;
        KVSimulator simulator(images);
        QVERIFY(simulator.listenTcp());
        auto meter = QSharedPointer<Tovani::KVColorimeter>::create(QByteArray("KV-610"));
        Meter::IChannel::ChannelPtr channel
            = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), simulator.port());
        meter->setChannel(channel);
        QVERIFY(meter->open());

        QVector<quint16> light(300);
        QVector<quint16> dark(300);
        for (int i = 0; i < 300; ++i) {
            light[i] = quint16(2000 + 3 * i);
            dark[i] = quint16(100 + i % 7);
        }
        simulator.setSpectralRecord(KVImages::pixelRecord(images, light, dark, {}));
        QVERIFY(meter->measure());
        GraphyxTesting::Project project;
        project.add(standardMeasurement(QStringLiteral("KV-610"), meter->reading()));
        meter->close();

        RawPixelsMeasurementProxyModel model;
        model.setSourceModel(&project.model);
        QCOMPARE(model.columnCount(), 300);
        // Pixel 251: light 2000 + 750, dark 100 + 250 % 7 = 105.
        QCOMPARE(rawCell(model, 0, 250, Qt::UserRole), QVariant(2750 - 105));
        model.setPixelDataType(Colorimeter::PixelDataType(0));
        QCOMPARE(rawCell(model, 0, 250, Qt::UserRole), QVariant(2750));
        model.setPixelDataType(Colorimeter::PixelDataType(1));
        QCOMPARE(rawCell(model, 0, 250, Qt::UserRole), QVariant(105));
        QVERIFY(!rawCell(model, 0, 299 + 1).isValid());
    }

    // A source of another kind has no measurements: rows are titled by
    // number and hold no counts; a null source leaves an empty table.
    void sourceWithoutMeasurements()
    {
        QStandardItemModel plain(2, 1);
        RawPixelsMeasurementProxyModel model;
        model.setSourceModel(&plain);
        QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("#1"));
        QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("#2"));
        QVERIFY(!model.measurement(model.index(0, 0)));
        QCOMPARE(model.columnCount(), 0);

        GraphyxTesting::Project project;
        project.add(rampMeasurement(QStringLiteral("M1"), 8));
        model.setSourceModel(&project.model);
        QCOMPARE(model.columnCount(), 8);
        model.setSourceModel(nullptr);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);
    }
};

VISTREL_TEST(TestRawPixelsModel)
#include "tst_rawpixelsmodel.moc"
