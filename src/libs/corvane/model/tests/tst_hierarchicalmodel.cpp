/*
 * Drives a HierarchicalMeasurementsModel from a live MeasurementProject and checks the rows, child
 * rows, cell and header data and signals that come out. The cases fill a project, put a model on
 * it, then change the project, a group or a measurement and compare row names and recorded
 * signals. Changes made on the main thread are expected in the model at once, while additions made
 * on another thread are expected only after the event loop has run, so tests can look at the state
 * in between. The fields behind the columns come from one factory, which has to be registered
 * before the first model is built and outlives them all.
 */
#include <corvane/testing/corvanetesting.h>

#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementcolormap.h>
#include <corvane/model/measurementdatafieldmanager.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/measurementproxymodel.h>
#include <corvane/model/multiplemeasurements.h>

#include <colorimeter/virtualcolorimeter.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHash>
#include <QMutex>
#include <QPixmap>
#include <QPoint>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <atomic>
#include <thread>

using namespace Application;
using namespace CorvaneTesting;

namespace {

// A concrete container for the tests. It is empty exactly when its member list is, and it is given
// no name, so its own row reads as an empty string in rowNames().
class Group : public MultipleMeasurements
{
public:
    using MultipleMeasurements::MultipleMeasurements;
    bool isValid() const override { return true; }
    bool isEmpty() const override { return measurements().isEmpty(); }
};

// Carries the standard measurement type id without deriving from Measurement, so a choice made by
// type id alone would take it for one. itemData() uses it to check that such a row yields no cell
// data.
class NotAMeasurement : public IMeasurement
{
public:
    NotAMeasurement()
        : IMeasurement(StandardMeasurementTypeId)
    { }
    bool isValid() const override { return true; }
    bool isEmpty() const override { return false; }
};

// Reads column 0 of the direct children of parent and does not descend further. The result holds
// names only while the first column is the name field; a cell without data adds an empty string,
// so the list still has one entry per row.
QStringList rowNames(QAbstractItemModel const &model, QModelIndex const &parent = QModelIndex())
{
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names.append(model.data(model.index(row, 0, parent)).toString());
    return names;
}

// The rows a dataChanged signal covers, as "first-last", with its parent's
// row ("" for the top level) and the columns it spans.
QString changedRows(QList<QVariant> const &signal)
{
    // dataChanged carries the top left index first and the bottom right one second; both share one
    // parent, so asking the first is enough.
    QModelIndex const first = signal.at(0).toModelIndex();
    QModelIndex const last = signal.at(1).toModelIndex();
    // Only the immediate parent's row is written, which is enough for the two levels used here:
    // rows 1 to 2 under top-level row 3 become "3/1-2 columns 0-2".
    QString const parent = first.parent().isValid()
        ? QString::number(first.parent().row()) + QLatin1Char('/')
        : QString();
    return QStringLiteral("%1%2-%3 columns %4-%5")
        .arg(parent)
        .arg(first.row())
        .arg(last.row())
        .arg(first.column())
        .arg(last.column());
}

// Keeps the order of emission. Callers that expect several runs sort the list first, so that they
// do not depend on which run is announced first.
QStringList changedRows(QSignalSpy const &spy)
{
    QStringList runs;
    for (QList<QVariant> const &signal : spy)
        runs.append(changedRows(signal));
    return runs;
}

} // namespace

class tst_HierarchicalModel : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

    // Owned here, from initTestCase() to cleanupTestCase(). The tests pick single fields from it
    // to choose the columns of a model.
    TestFieldFactory *m_fields = nullptr;

private slots:
    void initTestCase()
    {
        registerClasses();
        // QSignalSpy can store the first argument of headerDataChanged only if its type is known
        // to the meta-type system; the tests read it back as Qt::Vertical.
        qRegisterMetaType<Qt::Orientation>();
        m_fields = new TestFieldFactory;
        MeasurementDataFieldManager::instance()->registerFactory(m_fields);
    }

    void cleanupTestCase()
    {
        // Unregister before deleting, or the manager would be left with a pointer to a destroyed
        // factory.
        MeasurementDataFieldManager::instance()->unregisterFactory(m_fields);
        delete m_fields;
    }

    void rowsFollowTheProject()
    {
        auto const project = QSharedPointer<MeasurementProject>::create();
        auto const reading = kv900Reading();
        auto a = measurementOf(reading, "a"), b = measurementOf(reading, "b"),
             c = measurementOf(reading, "c");
        project->addMeasurements({ a, b, c });
        HierarchicalMeasurementsModel model(project);
        // The tester listens to the model from here on and checks its consistency around each
        // change, so a wrong begin/end pair or parent fails the test even where no comparison
        // below looks for it.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // No fields were set, so these are the default columns; fieldsAndInvalidation() shows that
        // they equal the registered factory's list.
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(rowNames(model), QStringList({ "a", "b", "c" }));
        QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("b"));
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);

        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        // Additions on the model's own thread arrive synchronously, so the counts below need no
        // turn of the event loop.
        project->addMeasurement(measurementOf(reading, "d"));
        project->insertMeasurement(measurementOf(reading, "e"), 0);
        QCOMPARE(inserted.count(), 2);
        // The arguments of rowsInserted are parent, first and last: this is the first row of the
        // second insertion.
        QCOMPARE(inserted.at(1).at(1).toInt(), 0);
        QCOMPARE(rowNames(model), QStringList({ "e", "a", "b", "c", "d" }));
        project->removeMeasurement(b);
        // This "q" is a new object that was never added. Its removal must announce nothing, which
        // keeps the count at 1.
        project->removeMeasurement(measurementOf(reading, "q"));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(rowNames(model), QStringList({ "e", "a", "c", "d" }));

        // The same measurement twice gets two rows and loses both together.
        project->addMeasurement(a);
        QCOMPARE(rowNames(model), QStringList({ "e", "a", "c", "d", "a" }));
        project->removeMeasurement(a);
        QCOMPARE(rowNames(model), QStringList({ "e", "c", "d" }));

        // Clearing the model empties the project behind it as well, not just the rows shown.
        model.clear();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(project->count(), 0);
    }

    void queuedAdditionsUseThePresentOrder()
    {
        auto const project = QSharedPointer<MeasurementProject>::create();
        HierarchicalMeasurementsModel model(project);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto const reading = kv900Reading();
        auto a = measurementOf(reading, "a"), b = measurementOf(reading, "b");
        // Joining at once rules out a race: the project already holds both measurements, while the
        // model's notice waits in the main thread's event queue.
        std::thread([&] { project->addMeasurements({ a, b }); }).join();
        // Removed before its addition was delivered, a has no row yet. When the queued notice for
        // a and b arrives, a is no longer in the project and has to be skipped.
        project->removeMeasurement(a);
        QCOMPARE(model.rowCount(), 0);
        QTRY_COMPARE(model.rowCount(), 1);
        QCOMPARE(rowNames(model), QStringList({ "b" }));
        // A model built while an addition is still on its way shows it once.
        auto c = measurementOf(reading, "c");
        std::thread([&] { project->addMeasurement(c); }).join();
        // The constructor reads the project's present list, which already includes c, although the
        // older model has not heard of it.
        HierarchicalMeasurementsModel late(project);
        QCOMPARE(rowNames(late), QStringList({ "b", "c" }));
        QTRY_COMPARE(model.rowCount(), 2);
        // Gives anything still queued the chance to arrive; the repeated comparison would then
        // find c twice in the late model.
        QCoreApplication::processEvents();
        QCOMPARE(rowNames(late), QStringList({ "b", "c" }));
    }

    // An addition made on another thread is still on its way when the node
    // that follows the project or the group leaves the tree: it goes with
    // the node, and the tree left shows nothing of it.
    void additionsOnTheirWayGoWithTheirNode()
    {
        auto const reading = kv900Reading();
        auto const project = QSharedPointer<MeasurementProject>::create();
        auto const other = QSharedPointer<MeasurementProject>::create();
        auto group
            = QSharedPointer<Group>::create(IMeasurementList { measurementOf(reading, "a") });
        project->addMeasurement(group);
        HierarchicalMeasurementsModel model(project);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(rowNames(model, model.index(0, 0)), QStringList({ "a" }));
        auto b = measurementOf(reading, "b"), c = measurementOf(reading, "c");
        // The group holds b already, but the notice is queued. Removing the group on this thread
        // takes its node out first, so processEvents() delivers to a tree without that node.
        std::thread([&] { group->addMeasurement(b); }).join();
        project->removeMeasurement(group);
        QCoreApplication::processEvents();
        QCOMPARE(model.rowCount(), 0);
        std::thread([&] { project->addMeasurement(c); }).join();
        // The same for the root: c was added to the old project, and its notice must not put a row
        // into the tree of the new one.
        model.setProject(other);
        QCoreApplication::processEvents();
        QCOMPARE(model.rowCount(), 0);
        // A direct addition shows that the model does follow the new project after the switch.
        other->addMeasurement(measurementOf(reading, "d"));
        QCOMPARE(rowNames(model), QStringList({ "d" }));
    }

    // "at" is the insertion position, with -1 standing for an append. "runs" lists the expected
    // rowsInserted signals as points, x the first and y the last row: three measurements appended
    // after two give rows 2 to 4, QPoint(2, 4).
    void batchesAreInsertedInRuns_data()
    {
        QTest::addColumn<QStringList>("initial");
        QTest::addColumn<QStringList>("batch");
        QTest::addColumn<int>("at");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QVariantList>("runs");

        QTest::newRow("appended") << QStringList { "a", "b" } << QStringList { "c", "d", "e" } << -1
                                  << QStringList { "a", "b", "c", "d", "e" }
                                  << QVariantList { QPoint(2, 4) };
        QTest::newRow("into an empty project")
            << QStringList() << QStringList { "a", "b" } << -1 << QStringList { "a", "b" }
            << QVariantList { QPoint(0, 1) };
        // Inserted at 1, c and d take rows 1 and 2 and push b to row 3; the batch stays one run.
        QTest::newRow("inserted in the middle")
            << QStringList { "a", "b" } << QStringList { "c", "d" } << 1
            << QStringList { "a", "c", "d", "b" } << QVariantList { QPoint(1, 2) };
        QTest::newRow("inserted first")
            << QStringList { "a" } << QStringList { "b", "c" } << 0 << QStringList { "b", "c", "a" }
            << QVariantList { QPoint(0, 1) };
        // Equal letters mean the same object, so one measurement gets two neighbouring rows,
        // announced as the single run 1 to 2.
        QTest::newRow("one measurement twice")
            << QStringList { "a" } << QStringList { "b", "b" } << -1
            << QStringList { "a", "b", "b" } << QVariantList { QPoint(1, 2) };
        // Here a already stands in row 0. Its second occurrence gets row 2 of its own, and the
        // batch must not be matched to the earlier row.
        QTest::newRow("again what stands already")
            << QStringList { "a", "b" } << QStringList { "a", "c" } << -1
            << QStringList { "a", "b", "a", "c" } << QVariantList { QPoint(2, 3) };
    }

    // A batch of additions gives the rows one insertion per row would give,
    // announced once per run of neighbouring rows.
    void batchesAreInsertedInRuns()
    {
        QFETCH(QStringList, initial);
        QFETCH(QStringList, batch);
        QFETCH(int, at);
        QFETCH(QStringList, rows);
        QFETCH(QVariantList, runs);

        auto const reading = kv900Reading();
        QHash<QString, IMeasurementPtr> byName;
        // Hands out one measurement per letter: operator[] inserts a null pointer for a new name,
        // which is filled through the reference; later calls return the same object. Without this,
        // repeated letters would be different measurements that merely share a name.
        auto named = [&](QString const &name) {
            IMeasurementPtr &measurement = byName[name];
            if (!measurement)
                measurement = measurementOf(reading, name);
            return measurement;
        };
        auto const project = QSharedPointer<MeasurementProject>::create();
        for (QString const &name : qAsConst(initial))
            project->addMeasurement(named(name));
        HierarchicalMeasurementsModel model(project);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Created after the initial rows are in place, so it records the batch alone.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        IMeasurementList added;
        for (QString const &name : qAsConst(batch))
            added.append(named(name));
        if (at < 0)
            project->addMeasurements(added);
        else
            project->insertMeasurements(added, at);
        QCOMPARE(rowNames(model), rows);
        QVariantList announced;
        for (QList<QVariant> const &signal : qAsConst(inserted))
            announced.append(QPoint(signal.at(1).toInt(), signal.at(2).toInt()));
        QCOMPARE(announced, runs);
    }

    // A batch that arrives queued after the list changed again still gives
    // each measurement its present place, in separate runs where the rows
    // are apart.
    void queuedBatchSplitsIntoRuns()
    {
        auto const reading = kv900Reading();
        auto a = measurementOf(reading, "a"), c = measurementOf(reading, "c"),
             d = measurementOf(reading, "d"), e = measurementOf(reading, "e");
        auto const project = QSharedPointer<MeasurementProject>::create();
        project->addMeasurement(a);
        HierarchicalMeasurementsModel model(project);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        std::thread([&] { project->addMeasurements({ c, d }); }).join();
        // The project now reads a, c, e, d while the model still shows only a. Position 2 in the
        // project therefore has to become row 1 in the model, because c is not shown yet.
        project->insertMeasurement(e, 2);
        QCOMPARE(rowNames(model), QStringList({ "a", "e" }));
        QTRY_COMPARE(model.rowCount(), 4);
        QCOMPARE(rowNames(model), QStringList({ "a", "c", "e", "d" }));
        QVariantList announced;
        for (QList<QVariant> const &signal : qAsConst(inserted))
            announced.append(QPoint(signal.at(1).toInt(), signal.at(2).toInt()));
        // First e goes in at row 1. The queued batch then puts c at row 1, moving e to 2, and d at
        // row 3. With e between them, c and d cannot share a run.
        QCOMPARE(announced, QVariantList({ QPoint(1, 1), QPoint(1, 1), QPoint(3, 3) }));
    }

    void itemData()
    {
        auto const project = QSharedPointer<MeasurementProject>::create();
        // The three rows cover three kinds: a measurement with a reading, a Measurement without
        // one, and an object that is no Measurement at all.
        auto spectral = measurementOf(kv900Reading(), "lamp");
        spectral->setDescription(QStringLiteral("by the window"));
        spectral->setMarkForExport(false);
        auto empty = QSharedPointer<Measurement>::create();
        empty->setName(QStringLiteral("empty"));
        auto foreign = QSharedPointer<NotAMeasurement>::create();
        foreign->setName(QStringLiteral("foreign"));
        project->addMeasurements({ spectral, empty, foreign });
        // Declared before the model, which is given its address, so it is destroyed after the
        // model.
        MeasurementColorMap colors;
        HierarchicalMeasurementsModel model(project);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);

        QModelIndex const y = model.index(0, 1);
        QVERIFY(model.data(y).toString().toDouble() > 0);
        // The display role gives formatted text, Qt::UserRole the bare number as a double.
        QCOMPARE(model.data(y, Qt::UserRole).userType(), int(QMetaType::Double));
        QVERIFY(!model.data(y, Qt::BackgroundRole).isValid());
        // Qt::UserRole + 1 answers with the export mark: false here because it was switched off
        // above, true for the empty measurement, which was left as created.
        QCOMPARE(model.data(y, Qt::UserRole + 1), QVariant(false));
        // value<QColor>() gives an invalid colour both for an empty variant and for one holding an
        // invalid colour, so either answer passes.
        QVERIFY(!model.data(y, Qt::ForegroundRole).value<QColor>().isValid());
        QVERIFY(model.data(model.index(0, 2)).toString().endsWith(QStringLiteral(" K")));

        // Cells of a measurement without a reading get the disabled window colour at half opacity.
        // QColor::rgb() leaves out the alpha, hence the two separate comparisons.
        QColor const background = model.data(model.index(1, 1), Qt::BackgroundRole).value<QColor>();
        QCOMPARE(background.alpha(), 128);
        QCOMPARE(
            background.rgb(),
            qApp->style()->standardPalette().color(QPalette::Disabled, QPalette::Window).rgb());
        QCOMPARE(model.data(model.index(1, 1), Qt::UserRole + 1), QVariant(true));

        QVERIFY(!model.data(model.index(2, 0)).isValid());
        QCOMPARE(model.data(model.index(2, 0), Qt::UserRole + 1), QVariant(false));
        // The foreign object has a name, yet its header falls back to the row number counted from
        // one: row 2 shows "#3".
        QCOMPARE(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("#3"));
        QVERIFY(!model.headerData(2, Qt::Vertical, Qt::ToolTipRole).isValid());
        // The tool tip adds the rule and the italic text only when there is a description; the
        // next row, without one, shows the name alone.
        QCOMPARE(model.headerData(0, Qt::Vertical, Qt::ToolTipRole).toString(),
                 QStringLiteral("<b>lamp</b><hr><i>by the window</i>"));
        QCOMPARE(model.headerData(1, Qt::Vertical, Qt::ToolTipRole).toString(),
                 QStringLiteral("<b>empty</b>"));

        // Without a colour map there is no icon to draw, so the decoration stays empty until
        // setColorMap().
        QVERIFY(!model.headerData(0, Qt::Vertical, Qt::DecorationRole).isValid());
        model.setColorMap(&colors);
        QPixmap const icon = model.headerData(0, Qt::Vertical, Qt::DecorationRole).value<QPixmap>();
        QCOMPARE(icon.toImage().pixel(5, 5), QColor(Qt::red).rgb());
        spectral->setVoiceMemo(QByteArray("RIFF"));
        QPixmap const audio
            = model.headerData(0, Qt::Vertical, Qt::DecorationRole).value<QPixmap>();
        // Equal cache keys mean that both are the same shared pixmap and not just alike, so the
        // icon must come from the map's own store.
        QCOMPARE(audio.cacheKey(),
                 colors.pixmap(QColor(Qt::red).rgb(), MeasurementColorMap::AudioIcon).cacheKey());

        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Y"));
        // 132 is Qt::AlignCenter, the sum of AlignVCenter (128) and AlignHCenter (4).
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 132);
        QVERIFY(!model.headerData(3, Qt::Horizontal).isValid());
        QVERIFY(!model.headerData(1, Qt::Horizontal, Qt::DecorationRole).isValid());
        QVERIFY(model.flags(y) & Qt::ItemIsSelectable);
        QCOMPARE(model.flags(QModelIndex()), Qt::NoItemFlags);
        // setData() accepts the default Qt::EditRole and refuses Qt::DisplayRole; only its return
        // value is checked here.
        QVERIFY(model.setData(y, 1));
        QVERIFY(!model.setData(y, 1, Qt::DisplayRole));
    }

    void fieldsAndInvalidation()
    {
        auto const project = QSharedPointer<MeasurementProject>::create();
        project->addMeasurement(measurementOf(kv900Reading(), "a"));
        HierarchicalMeasurementsModel model(project);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy fieldsChanged(&model, &HierarchicalMeasurementsModel::fieldsChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // Setting the fields that are already in use must be a no-op: a reset would cost attached
        // views their selection and scroll position.
        model.setFields(m_fields->fields());
        QCOMPARE(fieldsChanged.count(), 0);
        QCOMPARE(reset.count(), 0);
        model.setFields({ m_fields->cct, m_fields->name });
        QCOMPARE(fieldsChanged.count(), 1);
        QCOMPARE(model.columnCount(), 2);

        QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);
        // With two fields the valid columns are 0 and 1, so 2 and -1 lie just outside either end
        // and have to be ignored.
        model.invalidateField(2);
        model.invalidateField(-1);
        QCOMPARE(data.count(), 0);
        model.invalidateField(0);
        QCOMPARE(data.count(), 1);
        QCOMPARE(data.at(0).at(0).toModelIndex().column(), 0);
        QCOMPARE(header.count(), 1);

        // A format change reaches the model queued, without a header change.
        auto dateTime = QSharedPointer<MeasurementDateTimeDataField>::create(
            nullptr, 9, QStringLiteral("Time"), QStringLiteral("Time"), QStringLiteral("General"),
            true, false, true);
        model.setFields({ m_fields->name, dateTime });
        // Drops what the earlier calls recorded, so the counts below belong to the format change
        // alone.
        data.clear();
        header.clear();
        dateTime->setFormatStyle(TimeFormat);
        // Still zero right after the call: the notice is queued and comes only once QTRY_COMPARE
        // runs the event loop.
        QCOMPARE(data.count(), 0);
        QTRY_COMPARE(data.count(), 1);
        QCOMPARE(data.at(0).at(0).toModelIndex().column(), 1);
        QCOMPARE(header.count(), 0);
    }

    // Each row holds just a keyword; the test function turns it into the matching setter call.
    void changedMeasurementsAnnounceTheirRows_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("renamed") << "name";
        QTest::newRow("recoloured") << "colour";
        QTest::newRow("hidden") << "visibility";
        QTest::newRow("left out of the export") << "export";
        QTest::newRow("given a voice memo") << "memo";
    }

    // Whatever changed of a measurement, the views hear of its row and its
    // header at once and find the new value there.
    void changedMeasurementsAnnounceTheirRows()
    {
        QFETCH(QString, change);
        auto const reading = kv900Reading();
        auto a = measurementOf(reading, "a"), b = measurementOf(reading, "b"),
             c = measurementOf(reading, "c");
        auto const project = QSharedPointer<MeasurementProject>::create();
        // The changed measurement b stands between two others, so a run that is one row too long
        // on either side shows up in the comparison.
        project->addMeasurements({ a, b, c });
        MeasurementColorMap colors;
        HierarchicalMeasurementsModel model(project);
        model.setFields({ m_fields->name, m_fields->cct });
        model.setColorMap(&colors);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The spies start after the fields and the colour map are set, so that the signals of
        // those calls are not counted.
        QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);

        if (change == "name")
            b->setName(QStringLiteral("window"));
        else if (change == "colour")
            b->setColor(QColor(0, 0, 255));
        else if (change == "visibility")
            b->setVisible(!b->isVisible());
        else if (change == "export")
            b->setMarkForExport(false);
        else
            b->setVoiceMemo(QByteArray("RIFF"));

        // The wait allows for announcements that are gathered first and sent from the event loop.
        QTRY_COMPARE(data.count(), 1);
        QCOMPARE(changedRows(data), QStringList({ "1-1 columns 0-1" }));
        QCOMPARE(header.count(), 1);
        QCOMPARE(header.at(0).at(0).value<Qt::Orientation>(), Qt::Vertical);
        QCOMPARE(header.at(0).at(1).toInt(), 1);
        QCOMPARE(header.at(0).at(2).toInt(), 1);

        QPixmap const icon = model.headerData(1, Qt::Vertical, Qt::DecorationRole).value<QPixmap>();
        // The views read the model in answer to the signal, so the new value must be there by now.
        // For "visibility" the announcement itself is all that is compared.
        if (change == "name") {
            QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("window"));
            QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("window"));
        } else if (change == "colour") {
            QCOMPARE(icon.toImage().pixel(5, 5), qRgb(0, 0, 255));
        } else if (change == "export") {
            QCOMPARE(model.data(model.index(1, 0), Qt::UserRole + 1), QVariant(false));
        } else if (change == "memo") {
            QCOMPARE(
                icon.cacheKey(),
                colors.pixmap(QColor(Qt::red).rgb(), MeasurementColorMap::AudioIcon).cacheKey());
        }
    }

    // Changes made in one go are announced once per run of neighbouring
    // rows of one parent; a measurement that stands twice announces both
    // rows, a member its row under its group, without a header change.
    void changesOfOneTurnAreAnnouncedTogether()
    {
        auto const reading = kv900Reading();
        auto a = measurementOf(reading, "a"), b = measurementOf(reading, "b"),
             c = measurementOf(reading, "c"), d = measurementOf(reading, "d"),
             m = measurementOf(reading, "m"), n = measurementOf(reading, "n");
        // b is a member of the group and also a top-level row, and a is added twice below, so a
        // single change has to find several rows.
        auto group = QSharedPointer<Group>::create(IMeasurementList { m, n, b });
        auto const project = QSharedPointer<MeasurementProject>::create();
        project->addMeasurements({ a, b, c, group, d, a });
        HierarchicalMeasurementsModel model(project);
        model.setFields({ m_fields->name, m_fields->luminance, m_fields->cct });
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);

        a->setName(QStringLiteral("a2"));
        b->setColor(Qt::green);
        a->setColor(Qt::green);
        n->setName(QStringLiteral("n2"));
        // The wait ends with the first signal, and the comparison below expects the complete set:
        // all runs of one turn have to be sent together.
        QTRY_VERIFY(!data.isEmpty());
        // Rows: a 0, b 1, c 2, group 3 (m 0, n 1, b 2), d 4, a 5.
        QStringList runs = changedRows(data);
        runs.sort();
        // a stands in rows 0 and 5 and b in row 1, which gives 0-1 and 5-5. Under the group, n in
        // row 1 and b in row 2 join to 3/1-2. The second change of a adds no further signal.
        QCOMPARE(runs, QStringList({ "0-1 columns 0-2", "3/1-2 columns 0-2", "5-5 columns 0-2" }));
        QStringList headers;
        for (QList<QVariant> const &signal : qAsConst(header))
            headers.append(
                QStringLiteral("%1-%2").arg(signal.at(1).toInt()).arg(signal.at(2).toInt()));
        headers.sort();
        // Vertical headers exist for top-level rows only, so the run under the group has no
        // counterpart here.
        QCOMPARE(headers, QStringList({ "0-1", "5-5" }));
        QCOMPARE(rowNames(model), QStringList({ "a2", "b", "c", "", "d", "a2" }));
        QCOMPARE(rowNames(model, model.index(3, 0)), QStringList({ "m", "n2", "b" }));

        // A member that left its group has no row to announce.
        data.clear();
        // The removal takes effect at once, so the rename of m finds no row when it is handled;
        // the change of c makes sure that there is a signal to wait for.
        group->removeMeasurement(m);
        m->setName(QStringLiteral("m2"));
        c->setName(QStringLiteral("c2"));
        QTRY_VERIFY(!data.isEmpty());
        QCOMPARE(changedRows(data), QStringList({ "2-2 columns 0-2" }));
    }

    // A measurement of another workspace, or changed on another thread and
    // gone before its announcement arrives, announces nothing here; one of
    // this model changed on another thread is announced.
    void onlyMeasurementsOfTheModelAreAnnounced()
    {
        auto const reading = kv900Reading();
        auto a = measurementOf(reading, "a"), b = measurementOf(reading, "b");
        auto elsewhere = measurementOf(reading, "elsewhere");
        auto const project = QSharedPointer<MeasurementProject>::create();
        auto const otherProject = QSharedPointer<MeasurementProject>::create();
        project->addMeasurements({ a, b });
        otherProject->addMeasurement(elsewhere);
        HierarchicalMeasurementsModel model(project);
        HierarchicalMeasurementsModel other(otherProject);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy header(&model, &QAbstractItemModel::headerDataChanged);
        QSignalSpy otherData(&other, &QAbstractItemModel::dataChanged);

        elsewhere->setName(QStringLiteral("renamed elsewhere"));
        auto loose = measurementOf(reading, "loose");
        // Both names are set on one thread, loose before b, which fixes the order in which their
        // notices are queued.
        std::thread([&] {
            loose->setName(QStringLiteral("gone"));
            b->setName(QStringLiteral("from the capture thread"));
        }).join();
        // Drops the test's reference before the event loop runs, so the queued notice concerns a
        // measurement that no longer exists and must not be followed to it.
        loose.reset();
        // Announcements arrive in order: once b's row is announced, those
        // before it have been handled.
        QTRY_VERIFY(!data.isEmpty());
        QCOMPARE(changedRows(data), QStringList({ "1-1 columns 0-2" }));
        QCOMPARE(header.count(), 1);
        QCOMPARE(rowNames(model), QStringList({ "a", "from the capture thread" }));
        // The first model showed only its own row; the second one now has to announce just the
        // measurement renamed on the main thread.
        QTRY_COMPARE(otherData.count(), 1);
        QCOMPARE(changedRows(otherData), QStringList({ "0-0 columns 0-2" }));
    }

    void multipleMeasurementsHaveChildRows()
    {
        auto const reading = kv900Reading();
        auto a = measurementOf(reading, "a"), b = measurementOf(reading, "b");
        auto group = QSharedPointer<Group>::create(IMeasurementList { a });
        auto const project = QSharedPointer<MeasurementProject>::create();
        project->addMeasurement(group);
        HierarchicalMeasurementsModel model(project);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A plain index may be kept here because only the group's children change; its own row
        // stays 0 until the group is removed, after which the index is not used again.
        QModelIndex const groupIndex = model.index(0, 0);
        QCOMPARE(rowNames(model, groupIndex), QStringList({ "a" }));
        QCOMPARE(model.parent(model.index(0, 0, groupIndex)), groupIndex);
        group->addMeasurement(b);
        QCOMPARE(rowNames(model, groupIndex), QStringList({ "a", "b" }));
        group->removeMeasurement(a);
        QCOMPARE(rowNames(model, groupIndex), QStringList({ "b" }));
        project->removeMeasurement(group);
        QCOMPARE(model.rowCount(), 0);

        // A project inside itself is shown once, its repetition as a leaf.
        auto const loop = QSharedPointer<MeasurementProject>::create();
        // The project now holds a shared pointer to itself. Following it without a stop would
        // build the tree endlessly, so the inner occurrence gets a row but no children.
        loop->addMeasurement(loop);
        loop->addMeasurement(group);
        HierarchicalMeasurementsModel looped(loop);
        QAbstractItemModelTester loopTester(&looped,
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(looped.rowCount(), 2);
        QCOMPARE(looped.rowCount(looped.index(0, 0)), 0);
        // The model lets go of the project first; clear() then breaks the circle of shared
        // pointers, without which the project would never be freed.
        looped.setProject(QSharedPointer<MeasurementProject>());
        loop->clear();
    }

    void projectChange()
    {
        auto const first = QSharedPointer<MeasurementProject>::create();
        first->addMeasurement(measurementOf(kv900Reading(), "a"));
        // A QPointer watches the measurement without owning it and turns null when it is
        // destroyed, which tells whether anything still holds a reference.
        QPointer<IMeasurement> kept = first->measurements().first().data();
        HierarchicalMeasurementsModel model(first);
        QSignalSpy changed(&model, &HierarchicalMeasurementsModel::projectChanged);
        model.setProject(first);
        QCOMPARE(changed.count(), 0);
        auto const second = QSharedPointer<MeasurementProject>::create();
        model.setProject(second);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(model.rowCount(), 0);
        // The model has left this project, so an addition to it must not produce a row.
        first->addMeasurement(measurementOf(kv900Reading(), "b"));
        QCOMPARE(model.rowCount(), 0);
        first->clear();
        // The old tree holds no measurement any more.
        QVERIFY(!kept);
        // A null project is allowed: the model has no rows, index() gives an invalid index, and
        // clear() can still be called.
        model.setProject(QSharedPointer<MeasurementProject>());
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(!model.index(0, 0).isValid());
        model.clear();
    }

    // The capture thread christens and adds 1,000 readings while the main
    // thread removes and clears under the model tester.
    void captureThreadAddsWhileTheViewRemoves()
    {
        TestApplication application;
        auto const project = QSharedPointer<MeasurementProject>::create();
        TestWorkspace workspace(&application, project);
        HierarchicalMeasurementsModel model(project);
        // The tester checks the whole model on every change; reported as a
        // fatal error here, since the Qt Test mode formats every comparison.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        MeasurementProxyModel proxy;
        proxy.setSourceModel(&model);
        proxy.setFields({ m_fields->name, m_fields->cct });
        QAbstractItemModelTester proxyTester(&proxy,
                                             QAbstractItemModelTester::FailureReportingMode::Fatal);

        QMutex namesMutex;
        QStringList names;
        // The direct connection runs the lambda on the thread that adds, so each name is noted
        // during the addition, whatever the main thread removes later. The mutex guards the list;
        // it is read below only after the thread has been joined.
        connect(
            project.data(), &MeasurementProject::added, this,
            [&](IMeasurementList const &list) {
                QMutexLocker locker(&namesMutex);
                for (IMeasurementPtr const &m : list)
                    names.append(m->name());
            },
            Qt::DirectConnection);

        int const readings = 1000;
        SlotsType type(1);
        std::atomic<bool> finished(false);
        std::thread capture([&] {
            // The meter is created and used on the capture thread alone. Its delay of 0 makes
            // additions come as fast as possible, and the CCT climbs from 2500 to 3499 so that
            // successive readings differ.
            Colorimeter::VirtualColorimeter meter;
            meter.setMeasurementDelay(0);
            meter.setMode(Colorimeter::VirtualColorimeter::Tristimulus);
            meter.open();
            for (int i = 0; i < readings; ++i) {
                meter.setCCT(2500 + i);
                meter.measure();
                type.addReading(meter.reading(), workspace);
            }
            // Set after the last addition, it ends the loop on the main thread; notices may still
            // be queued at that point.
            finished = true;
        });
        int round = 0;
        while (!finished) {
            QCoreApplication::processEvents();
            ++round;
            // The three primes make the removals fall at varying moments and seldom together:
            // removing the first and clearing the model first meet in round 371, 7 times 53. The
            // project is emptied both through the model and directly.
            if (round % 7 == 0)
                project->removeFirstMeasurement();
            if (round % 53 == 0)
                model.clear();
            if (round % 97 == 0)
                project->clear();
        }
        capture.join();
        // The counts may agree while notices are still queued, so the events left over are handled
        // before the rows are compared.
        QTRY_COMPARE(model.rowCount(), project->count());
        QCoreApplication::processEvents();

        IMeasurementList const present = project->measurements();
        QCOMPARE(model.rowCount(), present.size());
        // Checks the order as well as the content, in the model and, with no sorting set, in the
        // proxy on top of it.
        for (int row = 0; row < present.size(); ++row) {
            QCOMPARE(model.data(model.index(row, 0)).toString(), present.at(row)->name());
            QCOMPARE(proxy.data(proxy.index(row, 0)).toString(), present.at(row)->name());
        }
        QCOMPARE(names.size(), readings);
        // A name used again after a removal or a clear would make the set smaller than the list.
        // Together with M1 and M1000 this shows that the numbering runs on although rows disappear
        // meanwhile.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), readings);
        QVERIFY(names.contains(QStringLiteral("M1")));
        QVERIFY(names.contains(QStringLiteral("M1000")));
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp; Qt
// Test finds the private slots through that meta-object code.
VISTREL_TEST(tst_HierarchicalModel)
#include "tst_hierarchicalmodel.moc"
