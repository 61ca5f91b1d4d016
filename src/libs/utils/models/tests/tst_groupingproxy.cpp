/*
 * Checks a proxy that gathers the rows of a source model into groups by the value in one column.
 * The tests put the proxy over a small source and compare what it shows; several then change the
 * source and expect the proxy to follow. Groups come first at the top level and rows without a
 * value follow them, so the row numbers in the checks shift whenever a group appears. The source
 * is declared before the proxy in each test, so the proxy is destroyed first.
 */
#include "treemodel.h"

#include <testsupport/testregistry.h>
#include <utils/models/qtgroupingproxy.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

namespace {

// Attaches Qt's model checker, which listens to the model's signals and reports broken model rules
// as test failures. The model is also its parent and deletes it, so callers can ignore the result.
QAbstractItemModelTester *tester(QAbstractItemModel *model)
{
    return new QAbstractItemModelTester(
        model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
}

// Lists one level in row order. An invalid parent gives the top level, groups and ungrouped rows
// alike.
QStringList childTexts(const QAbstractItemModel &model, const QModelIndex &parent, int column = 0)
{
    QStringList texts;
    for (int r = 0; r < model.rowCount(parent); ++r)
        texts << model.index(r, column, parent).data().toString();
    return texts;
}

} // namespace

// Each slot builds its own source and proxy, so no state passes from one test to the next.
class TestGroupingProxy : public QObject
{
    Q_OBJECT

private:
    // Rows: name, group value, number.
    static void fill(TreeModel &source)
    {
        source.append(QModelIndex(),
                      { QStringLiteral("r0"), QStringLiteral("A"), QStringLiteral("1") });
        source.append(QModelIndex(),
                      { QStringLiteral("r1"), QStringLiteral("B"), QStringLiteral("1") });
        source.append(QModelIndex(),
                      { QStringLiteral("r2"), QStringLiteral("A"), QStringLiteral("2") });
        // TreeModel reads the empty cell as an invalid QVariant, which leaves r3 without a group.
        source.append(QModelIndex(), { QStringLiteral("r3"), QString(), QStringLiteral("5") });
    }

private slots:
    void groupsByTheGroupedColumn()
    {
        TreeModel source(3);
        fill(source);
        QtGroupingProxy proxy(&source, QModelIndex(), 1);
        tester(&proxy);

        // Three rows: the groups A and B, then the ungrouped r3.
        QCOMPARE(proxy.rowCount(), 3);
        const QModelIndex a = proxy.index(0, 0);
        const QModelIndex b = proxy.index(1, 0);
        QVERIFY(proxy.isGroup(a));
        QCOMPARE(a.data().toString(), QStringLiteral("A"));
        QCOMPARE(b.data().toString(), QStringLiteral("B"));
        QCOMPARE(childTexts(proxy, a),
                 (QStringList { QStringLiteral("r0"), QStringLiteral("r2") }));
        QCOMPARE(childTexts(proxy, b), (QStringList { QStringLiteral("r1") }));
        // The row without a value stays at the top level below the groups.
        QCOMPARE(proxy.index(2, 0).data().toString(), QStringLiteral("r3"));
        QVERIFY(!proxy.isGroup(proxy.index(2, 0)));

        // r2 is the second child of A but source row 2. Mapping back from source column 2 is
        // expected to land on column 0 of that proxy row.
        QCOMPARE(proxy.mapToSource(proxy.index(1, 0, a)), source.index(2, 0));
        QCOMPARE(proxy.mapFromSource(source.index(2, 2)), proxy.index(1, 0, a));
        QCOMPARE(proxy.mapFromSource(source.index(3, 0)), proxy.index(2, 0));
        // A group stands for no single source row, so it maps to the invalid index.
        QCOMPARE(proxy.mapToSource(a), QModelIndex());
        QVERIFY(proxy.isAGroupSelected({ proxy.index(2, 0), a }));
        QVERIFY(!proxy.isAGroupSelected({ proxy.index(2, 0) }));
        QCOMPARE(proxy.headerData(1, Qt::Horizontal).toString(), QStringLiteral("H1"));
    }

    void groupDataCollectsTheChildrenValues()
    {
        TreeModel source(3);
        fill(source);
        QtGroupingProxy proxy(&source, QModelIndex(), 1);
        // Column 2 of group A combines r0 and r2 into the list 1, 2. Group B has one child, so its
        // value comes plain and not as a list of one.
        const QVariant a = proxy.index(0, 2).data();
        QCOMPARE(a.toList(), (QVariantList { QStringLiteral("1"), QStringLiteral("2") }));
        QCOMPARE(proxy.index(1, 2).data(), QVariant(QStringLiteral("1")));
    }

    void listValuesPutARowIntoSeveralGroups()
    {
        // TreeModel stores only strings, so a cell that holds a list needs a QStandardItemModel.
        QStandardItemModel source(0, 2);
        auto *name = new QStandardItem(QStringLiteral("both"));
        auto *value = new QStandardItem;
        value->setData(QVariantList { QStringLiteral("A"), QStringLiteral("B") }, Qt::DisplayRole);
        source.appendRow({ name, value });
        QtGroupingProxy proxy(&source, QModelIndex(), 1);
        QCOMPARE(proxy.rowCount(), 2);
        QCOMPARE(proxy.index(0, 0).data().toString(), QStringLiteral("A"));
        QCOMPARE(proxy.index(1, 0).data().toString(), QStringLiteral("B"));
        QCOMPARE(proxy.rowCount(proxy.index(0, 0)), 1);
        QCOMPARE(proxy.rowCount(proxy.index(1, 0)), 1);
    }

    void settingGroupDataWritesTheChildren()
    {
        TreeModel source(3);
        fill(source);
        QtGroupingProxy proxy(&source, QModelIndex(), 1);
        const QModelIndex a = proxy.index(0, 0);
        // 43 is 32 + 8 + 2 + 1: enabled, drop enabled, editable and selectable.
        QCOMPARE(int(proxy.flags(a)), 43);
        QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);
        QVERIFY(proxy.setData(a, QStringLiteral("Z"), Qt::EditRole));
        QCOMPARE(a.data().toString(), QStringLiteral("Z"));
        // The group value lives in column 1 of the source, so the write must reach both children
        // of A, source rows 0 and 2.
        QCOMPARE(source.index(0, 1).data().toString(), QStringLiteral("Z"));
        QCOMPARE(source.index(2, 1).data().toString(), QStringLiteral("Z"));
        QVERIFY(!changed.isEmpty());
        // Writing the value the group already has is expected to report false.
        QVERIFY(!proxy.setData(a, QStringLiteral("Z"), Qt::EditRole));
    }

    void emptyUntilAColumnIsGiven()
    {
        TreeModel source(3);
        fill(source);
        QtGroupingProxy proxy(&source);
        // The source has four rows already; none may show before a grouped column is set.
        QCOMPARE(proxy.rowCount(), 0);
        proxy.setGroupedColumn(1);
        QCOMPARE(proxy.rowCount(), 3);
    }

    void emptyGroupsAndRemovedGroups()
    {
        TreeModel source(3);
        fill(source);
        QtGroupingProxy proxy(&source, QModelIndex(), 1);
        tester(&proxy);
        QtGroupingProxy::RowData data;
        data[0][Qt::DisplayRole] = QStringLiteral("Empty");
        const QModelIndex empty = proxy.addEmptyGroup(data);
        // The new group goes behind A and B but ahead of the ungrouped r3, which moves from row 2
        // to row 3.
        QCOMPARE(empty.row(), 2);
        QCOMPARE(proxy.rowCount(empty), 0);
        QCOMPARE(proxy.rowCount(), 4);
        QVERIFY(proxy.removeGroup(proxy.index(2, 0)));
        QCOMPARE(proxy.rowCount(), 3);
    }

    void rebuildingKeepsEmptiedGroups()
    {
        TreeModel source(3);
        fill(source);
        QtGroupingProxy proxy(&source, QModelIndex(), 1);
        tester(&proxy);
        // The reset drops all source rows, r3 included. A and B are expected to stay as groups
        // without children.
        source.reset({});
        QCOMPARE(proxy.rowCount(), 2);
        QCOMPARE(proxy.rowCount(proxy.index(0, 0)), 0);
    }

    void followsInsertionsRemovalsMovesAndResets()
    {
        TreeModel source(3);
        fill(source);
        QtGroupingProxy proxy(&source, QModelIndex(), 1);
        tester(&proxy);

        // A row of a known group, one of a new group, an ungrouped one.
        source.insert(QModelIndex(), 1, { QStringLiteral("n1"), QStringLiteral("B"), QString() });
        // Children keep the source order: n1 went in at source row 1, ahead of r1.
        QCOMPARE(childTexts(proxy, proxy.index(1, 0)),
                 (QStringList { QStringLiteral("n1"), QStringLiteral("r1") }));
        source.append(QModelIndex(), { QStringLiteral("n2"), QStringLiteral("C"), QString() });
        QCOMPARE(proxy.rowCount(), 4);
        // The new group C takes row 2 and pushes the ungrouped r3 down to row 3.
        QCOMPARE(proxy.index(2, 0).data().toString(), QStringLiteral("C"));
        QCOMPARE(proxy.index(3, 0).data().toString(), QStringLiteral("r3"));
        source.insert(QModelIndex(), 0, { QStringLiteral("u"), QString(), QString() });
        QCOMPARE(proxy.rowCount(), 5);
        // Ungrouped rows keep the source order as well: u is source row 0 and so comes before r3.
        QCOMPARE(proxy.index(3, 0).data().toString(), QStringLiteral("u"));

        // Source now: u, r0(A), n1(B), r1(B), r2(A), r3, n2(C).
        QSignalSpy aboutToRemove(&proxy, &QAbstractItemModel::rowsAboutToBeRemoved);
        QSignalSpy removed(&proxy, &QAbstractItemModel::rowsRemoved);
        source.remove(QModelIndex(), 1, 3);
        QCOMPARE(aboutToRemove.count(), removed.count());
        // One source removal of three rows becomes three in the proxy: r0 leaves A, and n1 and r1
        // leave B. B itself stays, now empty.
        QCOMPARE(removed.count(), 3);
        QCOMPARE(childTexts(proxy, proxy.index(0, 0)), (QStringList { QStringLiteral("r2") }));
        QCOMPARE(proxy.rowCount(proxy.index(1, 0)), 0);
        // The rows behind the removed ones still map to their own source rows.
        QCOMPARE(proxy.mapToSource(proxy.index(0, 0, proxy.index(0, 0))), source.index(1, 0));
        QCOMPARE(proxy.index(0, 2, proxy.index(2, 0)).data().toString(), QString());
        QCOMPARE(proxy.index(0, 0, proxy.index(2, 0)).data().toString(), QStringLiteral("n2"));
        // mid(3) skips the groups A, B and C, so only the ungrouped rows are compared.
        QCOMPARE(childTexts(proxy, QModelIndex()).mid(3),
                 (QStringList { QStringLiteral("u"), QStringLiteral("r3") }));

        // Removing a row that sits in a group and the ungrouped list.
        source.remove(QModelIndex(), 0, 0);
        QCOMPARE(childTexts(proxy, QModelIndex()).mid(3), (QStringList { QStringLiteral("r3") }));
        // With u gone, r2 shifts from source row 1 to 0, and its proxy row must still read the
        // right cell.
        QCOMPARE(proxy.index(0, 0, proxy.index(0, 0)).data().toString(), QStringLiteral("r2"));

        // The source goes from r2, r3, n2 to r3, n2, r2. The destination 3 counts the rows as they
        // were before the move.
        QVERIFY(source.move(QModelIndex(), 0, 0, QModelIndex(), 3));
        QCOMPARE(childTexts(proxy, proxy.index(0, 0)), (QStringList { QStringLiteral("r2") }));
        // Source row 0 is r3 after the move. It gets the value A, and the expected top-level count
        // stays at four.
        source.setData(source.index(0, 1), QStringLiteral("A"));
        QCOMPARE(proxy.rowCount(), 4);

        source.reset({ { QStringLiteral("x"), QStringLiteral("D") } });
        // A, B and C outlive the reset as empty groups, so D becomes the fourth top-level row.
        QCOMPARE(proxy.index(3, 0).data().toString(), QStringLiteral("D"));
        QCOMPARE(childTexts(proxy, proxy.index(3, 0)), (QStringList { QStringLiteral("x") }));
    }

    void mirrorsTheSourceBelowTheGroups()
    {
        TreeModel source(2);
        const QModelIndex r0
            = source.append(QModelIndex(), { QStringLiteral("r0"), QStringLiteral("A") });
        source.append(r0, { QStringLiteral("c0") });
        QtGroupingProxy proxy(&source, QModelIndex(), 1);
        tester(&proxy);
        // The proxy row for r0, the first child of group A. The index is used again after the
        // later changes, which happen only below that row.
        const QModelIndex proxyRow = proxy.index(0, 0, proxy.index(0, 0));
        QCOMPARE(proxy.rowCount(proxyRow), 1);
        QCOMPARE(proxy.index(0, 0, proxyRow).data().toString(), QStringLiteral("c0"));
        source.append(source.index(0, 0), { QStringLiteral("c1") });
        QCOMPARE(proxy.rowCount(proxyRow), 2);
        // Removing c0 moves c1 up to row 0 under the same proxy row.
        source.remove(source.index(0, 0), 0, 0);
        QCOMPARE(proxy.index(0, 0, proxyRow).data().toString(), QStringLiteral("c1"));
    }
};

VISTREL_TEST(TestGroupingProxy)
#include "tst_groupingproxy.moc"
