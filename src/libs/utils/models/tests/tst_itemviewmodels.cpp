#include <testsupport/testregistry.h>
#include <utils/models/itemviewmodels.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// A model that tells how many connections listen to its row and reset
// signals, which every selection model made for it adds to.
class CountedModel : public QStandardItemModel
{
public:
    CountedModel(int rows, int columns)
        : QStandardItemModel(rows, columns)
    {
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                setItem(row, column,
                        new QStandardItem(QStringLiteral("%1/%2").arg(row).arg(column)));
    }

    int listeners() const
    {
        return receivers(SIGNAL(rowsAboutToBeRemoved(QModelIndex, int, int)))
            + receivers(SIGNAL(modelReset()));
    }
};

using ViewMaker = std::function<QAbstractItemView *()>;

} // namespace

Q_DECLARE_METATYPE(ViewMaker)

class TestItemViewModels : public QObject
{
    Q_OBJECT

private slots:
    void swappingLeavesOneSelectionModel_data()
    {
        QTest::addColumn<ViewMaker>("make");
        QTest::addColumn<int>("headers");
        QTest::newRow("list") << ViewMaker([] { return new QListView; }) << 0;
        QTest::newRow("tree") << ViewMaker([] { return new QTreeView; }) << 1;
        QTest::newRow("table") << ViewMaker([] { return new QTableView; }) << 2;
    }

    // A view paused and resumed many times, as the workspace's views are at
    // every open: afterwards it owns one selection model, the one it uses,
    // on the model it shows, and the model has as many listeners as after
    // the first time.
    void swappingLeavesOneSelectionModel()
    {
        QFETCH(ViewMaker, make);
        QFETCH(int, headers);
        std::unique_ptr<QAbstractItemView> view(make());
        view->resize(300, 200);
        CountedModel first(4, 2);
        CountedModel second(3, 2);
        Utils::ItemViewModels::setModel(view.get(), &first);
        int const listenersOnce = first.listeners();
        QVERIFY(listenersOnce > 0);
        for (int round = 0; round < 100; ++round) {
            Utils::ItemViewModels::setModel(view.get(), nullptr);
            Utils::ItemViewModels::setModel(view.get(), &second);
            Utils::ItemViewModels::setModel(view.get(), &first);
        }
        QList<QItemSelectionModel *> const owned = view->findChildren<QItemSelectionModel *>();
        QCOMPARE(owned.size(), 1);
        QCOMPARE(owned.first(), view->selectionModel());
        QCOMPARE(view->selectionModel()->model(), &first);
        QCOMPARE(first.listeners(), listenersOnce);
        QCOMPARE(second.listeners(), 0);
        // The headers select with the view.
        int sharing = 0;
        for (QHeaderView *header : view->findChildren<QHeaderView *>())
            sharing += header->selectionModel() == view->selectionModel();
        QCOMPARE(sharing, headers);

        // A click still selects the row the user sees.
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QRect const cell = view->visualRect(first.index(2, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(view->currentIndex(), first.index(2, 0));
        QVERIFY(view->selectionModel()->isSelected(first.index(2, 0)));
    }

    // Qt's own setModel leaves the old selection models alive: the helper is
    // what keeps a swapped view from growing.
    void plainSetModelKeepsTheOldOnes()
    {
        QTableView view;
        CountedModel first(2, 2);
        CountedModel second(2, 2);
        for (int round = 0; round < 10; ++round)
            view.setModel(round % 2 ? &first : &second);
        QVERIFY(view.findChildren<QItemSelectionModel *>().size() > 10);
        Utils::ItemViewModels::dropStaleSelectionModels(&view);
        QCOMPARE(view.findChildren<QItemSelectionModel *>().size(), 1);
    }
};

VISTREL_TEST(TestItemViewModels)
#include "tst_itemviewmodels.moc"
