/*
 * Checks the proxy that gives a measurement tree its columns, one for each chosen field, and its
 * look: icons, bold type and tooltips. One project with three captures and a reference is set up
 * once and shared by the tests, each of which puts its own source model and proxy on top. Rows
 * come from the source model and columns from the fields set on the proxy; icons appear only once
 * a colour map is set. The last test draws a real tree view and looks for the icon's colour in the
 * picture.
 */
#include <corvane/testing/corvanetesting.h>

#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementcolormap.h>
#include <corvane/model/measurementproxymodel.h>

#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTreeView>

using namespace Application;
using namespace CorvaneTesting;

class tst_ProxyModel : public QObject
{
    Q_OBJECT

    TestFieldFactory *m_fields = nullptr;
    // Shared by all tests here, so a test that adds a measurement must take it out again before it
    // ends.
    QSharedPointer<MeasurementProject> m_project;
    TestApplication *m_application = nullptr;

private slots:
    void initTestCase()
    {
        registerClasses();
        m_fields = new TestFieldFactory;
        // The factory has to be registered with the manager before a test uses its fields as
        // columns.
        MeasurementDataFieldManager::instance()->registerFactory(m_fields);
        m_application = new TestApplication;
        m_project = QSharedPointer<MeasurementProject>::create();
        // Three captures christened as the capture activity does.
        for (double cct : { 2700.0, 4000.0, 6500.0 }) {
            auto m = measurementOf(kv900Reading(KV900Mode::Spectral, cct));
            // An empty name lets the manager choose one; the first capture becomes "M1", which the
            // tests below rely on.
            m_application->measurementManager()->christenMeasurement(*m, QString());
            m_project->addMeasurement(m);
        }
        auto reference = measurementOf(kv900Reading(KV900Mode::Tristimulus, 3000));
        // This fourth row is the odd one out: another type, a description and a voice memo. The
        // tests expect bold type, a longer tooltip and the audio icon for it.
        reference->setType(static_cast<MeasurementTypeId>(4));
        reference->setDescription(QStringLiteral("Reference lamp"));
        m_application->measurementManager()->christenMeasurement(*reference, QStringLiteral("Ref"));
        reference->setVoiceMemo(QByteArray("RIFF"));
        m_project->addMeasurement(reference);
    }

    void cleanupTestCase()
    {
        // Unregistered before it is deleted, so that the manager is not left with a dangling
        // pointer.
        MeasurementDataFieldManager::instance()->unregisterFactory(m_fields);
        delete m_fields;
        delete m_application;
        m_project.reset();
    }

    void columnsAreTheProxys()
    {
        HierarchicalMeasurementsModel source(m_project);
        MeasurementProxyModel proxy;
        proxy.setSourceModel(&source);
        // Watches the proxy for the whole test and reports a failure when its signals and its
        // structure disagree.
        QAbstractItemModelTester tester(&proxy,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(proxy.rowCount(), 4);
        // The rows are there from the start, but without fields there are no columns.
        QCOMPARE(proxy.columnCount(), 0);

        QSignalSpy reset(&proxy, &QAbstractItemModel::modelReset);
        proxy.setFields({ m_fields->name, m_fields->cct });
        QCOMPARE(proxy.columnCount(), 2);
        QCOMPARE(reset.count(), 1);
        // Setting the same fields again still resets the model, so a view loses its selection and
        // expanded items each time.
        proxy.setFields(proxy.fields());
        QCOMPARE(reset.count(), 2);
        QCOMPARE(proxy.columnCount(), 2);
        QCOMPARE(proxy.data(proxy.index(0, 0)).toString(), QStringLiteral("M1"));
        QVERIFY(proxy.data(proxy.index(2, 1)).toString().endsWith(QStringLiteral(" K")));
        // The display text carries the unit, while the user role gives the bare number. The third
        // capture was made for 6500 K and may be off by less than 20 K.
        QVERIFY(qAbs(proxy.data(proxy.index(2, 1), Qt::UserRole).toDouble() - 6500) < 20);
        QCOMPARE(proxy.headerData(1, Qt::Horizontal).toString(), QStringLiteral("CCT"));
        QVERIFY(!proxy.headerData(2, Qt::Horizontal).isValid());
        QCOMPARE(proxy.headerData(0, Qt::Vertical).toString(), QStringLiteral("M1"));
        QCOMPARE(proxy.headerData(3, Qt::Vertical, Qt::ToolTipRole).toString(),
                 QStringLiteral("<b>Ref</b><hr size=1><i>Reference lamp</i>"));

        // Rows follow the source.
        m_project->addMeasurement(measurementOf(kv900Reading(), "extra"));
        QCOMPARE(proxy.rowCount(), 5);
        m_project->removeLastMeasurement();
        QCOMPARE(proxy.rowCount(), 4);

        QSignalSpy data(&proxy, &QAbstractItemModel::dataChanged);
        QSignalSpy header(&proxy, &QAbstractItemModel::headerDataChanged);
        proxy.invalidateField(0);
        // There are only columns 0 and 1, so this call is ignored. The one dataChanged comes from
        // field 0 and reaches down to the last row, 3.
        proxy.invalidateField(2);
        QCOMPARE(data.count(), 1);
        QCOMPARE(data.at(0).at(1).toModelIndex().row(), 3);
        QCOMPARE(header.count(), 0);
    }

    void itemLook()
    {
        HierarchicalMeasurementsModel source(m_project);
        MeasurementProxyModel proxy;
        proxy.setSourceModel(&source);
        proxy.setFields({ m_fields->name, m_fields->luminance });
        QModelIndex const first = proxy.index(0, 0);
        QModelIndex const reference = proxy.index(3, 0);

        // Without a colour map there is no icon.
        QVERIFY(!proxy.data(first, Qt::DecorationRole).isValid());
        MeasurementColorMap colors;
        proxy.setColorMap(&colors);
        QImage const icon = proxy.data(first, Qt::DecorationRole).value<QPixmap>().toImage();
        // Looks at a pixel inside the icon rather than on its edge. Opaque indigo is the colour of
        // the first capture.
        QCOMPARE(icon.pixel(5, 5), 0xFF4B0082u);
        // Only the first column carries the icon.
        QVERIFY(!proxy.data(proxy.index(0, 1), Qt::DecorationRole).isValid());
        // Equal cache keys mean the very same pixmap, not just one that looks alike: the proxy
        // must ask the colour map for green with the audio icon.
        QCOMPARE(proxy.data(reference, Qt::DecorationRole).value<QPixmap>().cacheKey(),
                 colors.pixmap(0xFF008000, MeasurementColorMap::AudioIcon).cacheKey());
        QVERIFY(!proxy.headerData(0, Qt::Vertical, Qt::DecorationRole).isValid());

        QVERIFY(!proxy.data(first, Qt::FontRole).value<QFont>().bold());
        QVERIFY(proxy.data(reference, Qt::FontRole).value<QFont>().bold());

        QCOMPARE(proxy.data(first, Qt::ToolTipRole).toString(), QStringLiteral("<b>M1</b>"));
        QCOMPARE(proxy.data(reference, Qt::ToolTipRole).toString(),
                 QStringLiteral("<b>Ref</b><hr size=1><i>Reference lamp</i>"));
        // Outside the name column the tooltip simply repeats the displayed text.
        QCOMPARE(proxy.data(proxy.index(3, 1), Qt::ToolTipRole),
                 proxy.data(proxy.index(3, 1), Qt::DisplayRole));
        QVERIFY(!proxy.data(first, Qt::ForegroundRole).isValid());
        QVERIFY(!proxy.data(first, Qt::UserRole + 1).isValid());
        QVERIFY(!proxy.data(first, Qt::BackgroundRole).isValid());
    }

    // Looked at by hand: the three captures in their palette colours, the
    // reference in bold with the loudspeaker icon.
    void renderedTree()
    {
        HierarchicalMeasurementsModel source(m_project);
        MeasurementProxyModel proxy;
        proxy.setSourceModel(&source);
        proxy.setFields({ m_fields->name, m_fields->luminance, m_fields->cct });
        proxy.setColorMap(m_application->measurementManager()->colorMap());
        QTreeView view;
        view.setModel(&proxy);
        // Without the root decoration the top rows start at the left edge, which keeps the icon
        // within the strip searched below.
        view.setRootIsDecorated(false);
        view.resize(360, 140);
        view.header()->resizeSection(0, 120);
        view.show();
        // The window must be on screen before it is grabbed, or the picture may be incomplete.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QPixmap const shot = view.grab();
        QString const folder = QStringLiteral(TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        QVERIFY(shot.save(folder + QStringLiteral("/measurement_tree.png")));

        QRect const cell = view.visualRect(proxy.index(1, 0));
        QVERIFY(cell.isValid());
        QImage const image = view.viewport()->grab().toImage();
        bool gold = false;
        // Scans the first 30 pixels of the second row at mid height and stops at the first one
        // that is exactly gold, so the precise place of the icon does not matter.
        for (int x = cell.left(); x < cell.left() + 30 && !gold; ++x)
            gold = image.pixel(x, cell.center().y()) == 0xFFFFD700u;
        QVERIFY2(gold, "the second row shows its gold icon");
    }
};

VISTREL_TEST(tst_ProxyModel)
#include "tst_proxymodel.moc"
