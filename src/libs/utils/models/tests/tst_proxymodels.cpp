/*
 * Checks three proxies over small TreeModel sources: one swaps rows and columns, one lists the
 * children of all groups as a flat table, and one shows only the top two levels of a tree. For
 * each, one test compares a still source with the proxy and another edits the source step by step,
 * so every later check builds on the edits before it. In the editing tests Qt's model checker is
 * attached before the first edit and watches the signals of each step.
 */
#include "treemodel.h"

#include <testsupport/testregistry.h>
#include <utils/models/flatproxymodel.h>
#include <utils/models/transposeproxymodel.h>
#include <utils/models/twolevelproxymodel.h>

#include <QAbstractItemModelTester>
#include <QItemSelection>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using Utils::TransposeProxyModel;
using Utils::TwoLevelProxyModel;

namespace {

// A 3-row, 5-column table whose cells read "r,c".
void fillTable(TreeModel &model, int rows, int columns)
{
    // The size comes from the arguments; the cell in row 2, column 4 reads "2,4", so a swapped
    // lookup shows at once.
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << QStringLiteral("%1,%2").arg(r).arg(c);
        model.append(QModelIndex(), cells);
    }
}

// Groups with 2, 0 and 3 children, each child reading "g/i".
void fillGroups(TreeModel &model)
{
    // The empty group in the middle matters: the flat offsets become 0, 2 and 2, so the proxy has
    // to step over a group without children.
    const int children[] = { 2, 0, 3 };
    for (int g = 0; g < 3; ++g) {
        const QModelIndex group
            = model.append(QModelIndex(), { QStringLiteral("group %1").arg(g) });
        for (int i = 0; i < children[g]; ++i)
            model.append(group, { QStringLiteral("%1/%2").arg(g).arg(i) });
    }
}

// The checker is a child of the model and goes away with it, so the result need not be kept.
QAbstractItemModelTester *proxyModelsTester(QAbstractItemModel *model)
{
    return new QAbstractItemModelTester(
        model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
}

} // namespace

// Each slot makes its own source and proxy, except for the one that tests a proxy without a
// source.
class TestProxyModels : public QObject
{
    Q_OBJECT

private slots:
    void transposeSwapsRowsAndColumns()
    {
        TreeModel source(5);
        fillTable(source, 3, 5);
        TransposeProxyModel proxy;
        proxy.setSourceModel(&source);
        QCOMPARE(proxy.rowCount(), 5);
        QCOMPARE(proxy.columnCount(), 3);
        QCOMPARE(proxy.index(4, 2).data().toString(), QStringLiteral("2,4"));
        // Header sections swap with the axes: column 1 of the proxy is row 1 of the source, whose
        // vertical header reads V1.
        QCOMPARE(proxy.headerData(1, Qt::Horizontal).toString(), QStringLiteral("V1"));
        QCOMPARE(proxy.headerData(3, Qt::Vertical).toString(), QStringLiteral("H3"));
        QCOMPARE(proxy.mapToSource(proxy.index(4, 2)), source.index(2, 4));
        QCOMPARE(proxy.mapFromSource(source.index(2, 4)), proxy.index(4, 2));
        // The source has columns 0 to 4, so the proxy has no row 5.
        QVERIFY(!proxy.index(5, 0).isValid());
        QCOMPARE(proxy.rowCount(proxy.index(0, 0)), 0);
        // The proxy maps single cells but is expected to return an empty selection even for a
        // valid range.
        QVERIFY(proxy.mapSelectionToSource(QItemSelection(proxy.index(0, 0), proxy.index(1, 1)))
                    .isEmpty());
    }

    void transposeWithoutSource()
    {
        TransposeProxyModel proxy;
        QCOMPARE(proxy.rowCount(), 0);
        QCOMPARE(proxy.columnCount(), 0);
        QVERIFY(!proxy.headerData(0, Qt::Horizontal).isValid());
        // index() returns an invalid index here because both counts are zero, and data() must cope
        // with it.
        QVERIFY(!proxy.data(proxy.index(0, 0)).isValid());
    }

    void transposeAnnouncesSourceChanges()
    {
        TreeModel source(5);
        fillTable(source, 3, 5);
        TransposeProxyModel proxy;
        proxy.setSourceModel(&source);
        proxyModelsTester(&proxy);

        QSignalSpy columnsInserted(&proxy, &QAbstractItemModel::columnsInserted);
        // A source row put in at 2 must show up as one proxy column at 2. Argument 1 of the signal
        // is the first new section.
        source.insert(QModelIndex(), 2, { QStringLiteral("new") });
        QCOMPARE(columnsInserted.count(), 1);
        QCOMPARE(columnsInserted.last().at(1).toInt(), 2);
        QCOMPARE(proxy.columnCount(), 4);

        QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);
        source.setData(source.index(1, 3), QStringLiteral("edited"));
        QCOMPARE(changed.count(), 1);
        // The source cell in row 1, column 3 is the proxy cell in row 3, column 1.
        QCOMPARE(changed.last().at(0).toModelIndex(), proxy.index(3, 1));
        QCOMPARE(proxy.index(3, 1).data().toString(), QStringLiteral("edited"));

        QSignalSpy columnsRemoved(&proxy, &QAbstractItemModel::columnsRemoved);
        // Two adjacent rows go in one signal pair, which leaves 4 - 2 = 2 proxy columns.
        source.remove(QModelIndex(), 0, 1);
        QCOMPARE(columnsRemoved.count(), 1);
        QCOMPARE(proxy.columnCount(), 2);

        QSignalSpy columnsMoved(&proxy, &QAbstractItemModel::columnsMoved);
        // Two rows are left, and the destination counts them before the move: 2 puts the first row
        // last, while 1 would be refused as no move.
        QVERIFY(source.move(QModelIndex(), 0, 0, QModelIndex(), 2));
        QCOMPARE(columnsMoved.count(), 1);

        QSignalSpy reset(&proxy, &QAbstractItemModel::modelReset);
        source.reset({ { QStringLiteral("a"), QStringLiteral("b") } });
        QCOMPARE(reset.count(), 1);
        // The column count of TreeModel survives a reset, so the proxy keeps five rows although
        // the new source row has only two cells.
        QCOMPARE(proxy.rowCount(), 5);
        QCOMPARE(proxy.columnCount(), 1);
        QCOMPARE(proxy.index(1, 0).data().toString(), QStringLiteral("b"));
    }

    void flatListsTheChildren()
    {
        TreeModel source(1);
        fillGroups(source);
        FlatProxyModel proxy;
        proxy.setSourceModel(&source);
        QCOMPARE(proxy.rowCount(), 5);
        QCOMPARE(proxy.property("rowCount").toInt(), 5);
        QCOMPARE(proxy.columnCount(), 1);
        // Flat row 2 is the first child of group 2, as group 0 fills rows 0 and 1 and group 1 adds
        // none.
        QCOMPARE(proxy.index(2, 0).data().toString(), QStringLiteral("2/0"));
        QCOMPARE(proxy.mapToSource(proxy.index(2, 0)), source.index(0, 0, source.index(2, 0)));
        // Child 1 of group 2 lands on offset 2 + 1 = 3.
        QCOMPARE(proxy.mapFromSource(source.index(1, 0, source.index(2, 0))), proxy.index(3, 0));
        // Groups have no flat row of their own, so they map to the invalid index.
        QVERIFY(!proxy.mapFromSource(source.index(0, 0)).isValid());
        QCOMPARE(Internal::FlatProxyModelPrivate().offsetOf(&proxy, 2), 2);
        QVERIFY(!proxy.index(5, 0).isValid());
        QCOMPARE(proxy.rowCount(proxy.index(0, 0)), 0);
    }

    void flatAnnouncesChildChanges()
    {
        TreeModel source(1);
        fillGroups(source);
        FlatProxyModel proxy;
        proxy.setSourceModel(&source);
        proxyModelsTester(&proxy);

        QSignalSpy inserted(&proxy, &QAbstractItemModel::rowsInserted);
        QSignalSpy counted(&proxy, &FlatProxyModel::rowCountChanged);
        source.insert(source.index(1, 0), 0, { QStringLiteral("1/0") });
        QCOMPARE(inserted.count(), 1);
        // Group 0 has two children, so the first child of group 1 appears at flat row 2.
        QCOMPARE(inserted.last().at(1).toInt(), 2);
        QVERIFY(counted.count() >= 1);
        QCOMPARE(proxy.index(2, 0).data().toString(), QStringLiteral("1/0"));

        QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);
        source.setData(source.index(1, 0, source.index(2, 0)), QStringLiteral("edited"));
        QCOMPARE(changed.count(), 1);
        // Group 1 has one child now, which moves group 2 to offset 3; its child 1 is flat row 4.
        QCOMPARE(changed.last().at(0).toModelIndex(), proxy.index(4, 0));

        source.remove(source.index(0, 0), 0, 1);
        QCOMPARE(proxy.rowCount(), 4);
        QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("1/0"));

        // Groups themselves: removal, insertion with children, moves, reset.
        source.remove(QModelIndex(), 0, 0);
        // Group 0 had lost its children already, so removing it leaves the four flat rows alone.
        QCOMPARE(proxy.rowCount(), 4);
        const QModelIndex group = source.insert(QModelIndex(), 0, { QStringLiteral("new group") });
        source.append(group, { QStringLiteral("n/0") });
        QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("n/0"));
        QVERIFY(source.move(QModelIndex(), 0, 0, QModelIndex(), 3));
        // The new group is last after the move, behind one child of group 1 and three of group 2,
        // so its child is flat row 4.
        QCOMPARE(proxy.index(4, 0).data().toString(), QStringLiteral("n/0"));
        // A child changes from one group to another, so the total of five must hold.
        QVERIFY(source.move(source.index(1, 0), 0, 0, source.index(0, 0), 0));
        QCOMPARE(proxy.rowCount(), 5);
        // A single group without children leaves the flat list empty.
        source.reset({ { QStringLiteral("empty") } });
        QCOMPARE(proxy.rowCount(), 0);
    }

    void twoLevelCutsTheTree()
    {
        TreeModel source(2);
        const QModelIndex top
            = source.append(QModelIndex(), { QStringLiteral("top"), QStringLiteral("t1") });
        const QModelIndex child = source.append(top, { QStringLiteral("child") });
        source.append(child, { QStringLiteral("grandchild") });
        source.append(QModelIndex(), { QStringLiteral("second") });

        TwoLevelProxyModel proxy;
        proxy.setSourceModel(&source);
        proxyModelsTester(&proxy);
        QCOMPARE(proxy.rowCount(), 2);
        const QModelIndex proxyTop = proxy.index(0, 0);
        QCOMPARE(proxy.rowCount(proxyTop), 1);
        const QModelIndex proxyChild = proxy.index(0, 0, proxyTop);
        QCOMPARE(proxyChild.data().toString(), QStringLiteral("child"));
        // The proxy index is expected to carry the same internal pointer as the source index it
        // stands for.
        QCOMPARE(proxyChild.internalPointer(), source.index(0, 0, top).internalPointer());
        // The source has a grandchild below this row; the proxy must cut it off in both rowCount()
        // and hasChildren().
        QCOMPARE(proxy.rowCount(proxyChild), 0);
        QVERIFY(!proxy.hasChildren(proxyChild));
        QCOMPARE(proxy.parent(proxyChild), proxyTop);
        QCOMPARE(proxy.mapToSource(proxyChild), source.index(0, 0, top));
        QCOMPARE(proxy.index(0, 1).data().toString(), QStringLiteral("t1"));
    }

    void twoLevelFollowsTheSource()
    {
        TreeModel source(1);
        fillGroups(source);
        TwoLevelProxyModel proxy;
        proxy.setSourceModel(&source);
        proxyModelsTester(&proxy);

        source.insert(source.index(1, 0), 0, { QStringLiteral("1/0") });
        QCOMPARE(proxy.rowCount(proxy.index(1, 0)), 1);
        // This row goes in on the third level, so the second-level row above it must still report
        // no children.
        const QModelIndex deep
            = source.insert(source.index(0, 0, source.index(1, 0)), 0, { QStringLiteral("deep") });
        Q_UNUSED(deep)
        QCOMPARE(proxy.rowCount(proxy.index(0, 0, proxy.index(1, 0))), 0);
        // Of the three children of group 2 only the first, 2/0, remains.
        source.remove(source.index(2, 0), 1, 2);
        QCOMPARE(proxy.rowCount(proxy.index(2, 0)), 1);
        // 0/0 moves into group 2 behind 2/0, so that group counts two rows again and 0/0 is row 1.
        QVERIFY(source.move(source.index(0, 0), 0, 0, source.index(2, 0), 1));
        QCOMPARE(proxy.rowCount(proxy.index(2, 0)), 2);
        QCOMPARE(proxy.index(1, 0, proxy.index(2, 0)).data().toString(), QStringLiteral("0/0"));
        // Group 0 goes to the end: destination 3 is the position after the last of three groups
        // and becomes row 2.
        QVERIFY(source.move(QModelIndex(), 0, 0, QModelIndex(), 3));
        QCOMPARE(proxy.index(2, 0).data().toString(), QStringLiteral("group 0"));
        source.setData(source.index(0, 0), QStringLiteral("renamed"));
        QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("renamed"));
        // Takes the renamed group 1 and group 2 and leaves only group 0.
        source.remove(QModelIndex(), 0, 1);
        QCOMPARE(proxy.rowCount(), 1);
        source.reset({ { QStringLiteral("x") }, { QStringLiteral("y") } });
        QCOMPARE(proxy.rowCount(), 2);
    }
};

VISTREL_TEST(TestProxyModels)
#include "tst_proxymodels.moc"
