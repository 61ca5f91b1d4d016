// The matrix selector and the two-line delegates: what a user sees in
// each row, filtering, sorting, greyed-out versions and the result.

#include "sondreltesting.h"

#include <testsupport/testregistry.h>

#include <sondrel/correction/matrixselector.h>
#include <sondrel/widgets/listviewstyleditemdelegate.h>

#include <spectrane/corrections/fourcolormatrix.h>
#include <spectrane/corrections/matchcorrection.h>
#include <spectrane/corrections/spectralmatchcorrection.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

using SondrelTesting::child;

namespace {

// Feeds matrices to the selector and plain items to the two row delegates, then reads back what a
// view would show. Both sides meet in item roles: Qt::UserRole + 100 holds a row's header, + 101
// its second line and + 103 a number counted from 0. Rows are read through the tree's own model,
// so filter and sort order show in them, while matrices() gives the result a caller would get. The
// tests build their own widgets and share no state.
QSharedPointer<const Spectrane::RMatrix> selectorMatrix(QString const &name, unsigned short version)
{
    // The nine numbers are the identity matrix, the same read by rows or by columns, so only name
    // and version tell the test matrices apart.
    return QSharedPointer<const Spectrane::RMatrix>(
        new Spectrane::RMatrix(name, version, 1, 0, 0, 0, 1, 0, 0, 0, 1));
}

// Reads the top-level rows of the model the view works on, in display order; a filtered row is
// missing and no rows give an empty list.
QStringList visibleHeaders(QTreeView *tree)
{
    QStringList headers;
    for (int r = 0; r < tree->model()->rowCount(); ++r)
        headers << tree->model()->index(r, 0).data(Qt::UserRole + 100).toString();
    return headers;
}

// Sets no display text, so a delegate has to take both lines from the custom roles. Role + 103
// stays unset, which makes the row number count. The caller owns the item until appendRow() hands
// it to a model.
QStandardItem *delegateItem(QString const &header, QString const &second)
{
    auto *item = new QStandardItem;
    item->setData(header, Qt::UserRole + 100);
    item->setData(second, Qt::UserRole + 101);
    return item;
}

} // namespace

class TestCorrectionSelector : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SondrelTesting::initialize(); }

    // The correction pointers travel in item data and queued signals under
    // the names the framework registers.
    void metaTypes()
    {
        // QMetaType::type() looks a name up at run time and gives 0 for an unknown one;
        // qMetaTypeId() starts from the C++ type. Equal ids mean the name leads to that very type.
        QCOMPARE(QMetaType::type("Spectrane::RMatrixPtr"), qMetaTypeId<Spectrane::RMatrixPtr>());
        QCOMPARE(QMetaType::type("Spectrane::MatchCorrectionPtr"),
                 qMetaTypeId<Spectrane::MatchCorrectionPtr>());
        QCOMPARE(QMetaType::type("Spectrane::SpectralMatchCorrectionPtr"),
                 qMetaTypeId<Spectrane::SpectralMatchCorrectionPtr>());
    }

    // The filter keeps "Lab Matrix" and "ABC" for "ab" and
    // hides "A-B"; a checked row the filter hides is still chosen.
    void filterAndResult()
    {
        Sondrel::MatrixSelector selector(1);
        // The null pointer must give no row and no result, while the unnamed matrix is a real
        // entry. With true as second argument the rows start checked: nothing is ticked here, yet
        // four matrices come back.
        selector.setMatrices({ selectorMatrix("Lab Matrix", 1), selectorMatrix("A-B", 1),
                               QSharedPointer<const Spectrane::RMatrix>(), selectorMatrix("ABC", 1),
                               selectorMatrix(QString(), 1) },
                             true);
        selector.show();
        auto *tree = child<QTreeView>(&selector, "treeView");
        QCOMPARE(tree->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Matrices"));
        SondrelTesting::typeInto(child<QLineEdit>(&selector, "lineEditFilter"),
                                 QStringLiteral("ab"), false);
        QStringList shown = visibleHeaders(tree);
        // Sorted here so that only the set of rows counts, not their order.
        shown.sort();
        QCOMPARE(shown, (QStringList { "ABC", "Lab Matrix" }));
        SondrelTesting::screenshot(&selector, QStringLiteral("correction-selector-filtered"));
        QStringList chosen;
        // The result follows the order given to setMatrices(), not the order of the rows in the
        // view.
        for (auto const &m : selector.matrices())
            chosen << m->name();
        QCOMPARE(chosen, (QStringList { "Lab Matrix", "A-B", "ABC", QString() }));
        // An asterisk is taken literally: no name contains one, so no row is left. Read as a
        // wildcard it would match them all.
        SondrelTesting::typeInto(child<QLineEdit>(&selector, "lineEditFilter"), QStringLiteral("*"),
                                 false);
        QVERIFY(visibleHeaders(tree).isEmpty());
    }

    // With supported version 1 a version-0 row is greyed
    // out, unchecked, never returned, and the red notice shows; the
    // second lines and the numbers that skip a null entry.
    void versionsAndLines()
    {
        // Set up through the concrete pointer, since the list below holds pointers to const; the
        // shared pointer made there takes ownership. Its version 2 is above the supported 1, and
        // Panel is absent from the result at the end just as Old is.
        auto *fourColor = new Spectrane::FourColorMatrix;
        fourColor->setName(QStringLiteral("Panel"));
        fourColor->setVersion(2);
        Sondrel::MatrixSelector selector(1);
        selector.setReplaceVisible(false);
        selector.setMatrices({ selectorMatrix("Old", 0), QSharedPointer<const Spectrane::RMatrix>(),
                               QSharedPointer<const Spectrane::RMatrix>(fourColor),
                               selectorMatrix("New", 1) },
                             true);
        selector.show();
        // isVisible() is false for a child of a hidden window, so these checks mean something only
        // after show().
        QVERIFY(child<QLabel>(&selector, "labelUnsupportedMatrices")->isVisible());
        QVERIFY(!child<QCheckBox>(&selector, "checkBoxReplace")->isVisible());
        QVERIFY(!selector.replaceIsVisible());
        auto *tree = child<QTreeView>(&selector, "treeView");
        // Sorted by name at first, as the dialog opens.
        QCOMPARE(visibleHeaders(tree), (QStringList { "New", "Old", "Panel" }));
        QTest::mouseClick(child<QCheckBox>(&selector, "checkBoxSort"), Qt::LeftButton);
        QTest::mouseClick(child<QCheckBox>(&selector, "checkBoxSort"), Qt::LeftButton);
        // The rows now stand in the order given to setMatrices(), which fixes the row numbers used
        // below: Old 0, Panel 1, New 2.
        QCOMPARE(visibleHeaders(tree), (QStringList { "Old", "Panel", "New" }));
        QModelIndex const old = tree->model()->index(0, 0);
        QVERIFY(!(tree->model()->flags(old) & Qt::ItemIsEnabled));
        QCOMPARE(old.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // The text shows the stored version plus one: 0 reads "Ver. 1" and Panel's 2 reads "Ver.
        // 3".
        QCOMPARE(old.data(Qt::UserRole + 101).toString(), QStringLiteral("R-Matrix (Ver. 1)"));
        QCOMPARE(tree->model()->index(1, 0).data(Qt::UserRole + 101).toString(),
                 QStringLiteral("Four Color Matrix (Ver. 3)"));
        // The number is the place in the list as given, the null entry counted: Old 0, null 1,
        // Panel 2, New 3. So New keeps 3 although it stands in row 2.
        QCOMPARE(tree->model()->index(2, 0).data(Qt::UserRole + 103).toInt(), 3);
        SondrelTesting::screenshot(&selector, QStringLiteral("correction-selector-versions"));
        // Clicking the greyed row's check box changes nothing.
        QRect const box = tree->visualRect(old);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.topLeft() + QPoint(10, 10));
        QStringList chosen;
        for (auto const &m : selector.matrices())
            chosen << m->name();
        QCOMPARE(chosen, (QStringList { "New" }));
    }

    // List row 0 reads "1. <name>"; a tree row 3 whose role
    // + 103 holds 7 reads "8. <name>", without it "4. <name>"; without the
    // index the number leaves text and size hint.
    void delegates()
    {
        QStandardItemModel model;
        for (int i = 0; i < 4; ++i)
            model.appendRow(delegateItem(QStringLiteral("A rather long matrix name %1").arg(i),
                                         QStringLiteral("R-Matrix (Ver. 2)")));
        Sondrel::ListViewStyledItemDelegate list;
        QVERIFY(!list.showIndex());
        QVERIFY(!list.showIcon());
        QCOMPARE(list.headerText(model.index(0, 0)),
                 model.index(0, 0).data(Qt::UserRole + 100).toString());
        list.setShowIndex(true);
        QCOMPARE(list.headerText(model.index(0, 0)),
                 QStringLiteral("1. A rather long matrix name 0"));

        Sondrel::TreeViewStyledItemDelegate tree;
        QVERIFY(tree.showIndex());
        QCOMPARE(tree.headerText(model.index(3, 0)),
                 QStringLiteral("4. A rather long matrix name 3"));
        model.item(3)->setData(7, Qt::UserRole + 103);
        QCOMPARE(tree.headerText(model.index(3, 0)),
                 QStringLiteral("8. A rather long matrix name 3"));

        QStyleOptionViewItem option;
        option.font = QFont(QStringLiteral("DejaVu Sans"), 40);
        QFont const header = list.headerFont(option.font);
        QCOMPARE(header.weight(), int(QFont::Bold));
        QCOMPARE(list.subHeaderFont(option.font).weight(), option.font.weight() - 2);
        int const numbered = list.sizeHint(option, model.index(0, 0)).width();
        list.setShowIndex(false);
        int const plain = list.sizeHint(option, model.index(0, 0)).width();
        // Subtracting two size hints cancels margins and other fixed room, which leaves the width
        // of the number alone. This holds because the header is the wider of the two lines. Whole
        // strings are measured so that spacing between number and name is included.
        QCOMPARE(
            numbered - plain,
            QFontMetrics(header).horizontalAdvance(QStringLiteral("1. A rather long matrix name 0"))
                - QFontMetrics(header).horizontalAdvance(
                    QStringLiteral("A rather long matrix name 0")));
        QVERIFY(!list.showIcon());

        // What a user sees: the painted rows of a list with the number on.
        QListView view;
        view.setModel(&model);
        list.setShowIndex(true);
        // The view does not take ownership of the delegate or the model; both are declared before
        // it and so outlive it.
        view.setItemDelegate(&list);
        view.resize(300, 200);
        view.show();
        QString const path
            = SondrelTesting::screenshot(&view, QStringLiteral("correction-delegate-list"));
        QImage const picture(path);
        QVERIFY(!picture.isNull());
        // The second line is grey, the header dark: both are painted.
        QRect const first = view.visualRect(model.index(0, 0));
        // Looks through the upper half of the first row, where the header is painted, and stops at
        // the first pixel with a grey value under 60 of 255.
        bool dark = false;
        for (int x = first.left(); x < first.right() && !dark; ++x) {
            for (int y = first.top(); y < first.top() + first.height() / 2 && !dark; ++y)
                dark = qGray(picture.pixel(x, y)) < 60;
        }
        QVERIFY(dark);
    }
};

VISTREL_TEST(TestCorrectionSelector)
#include "tst_correctionselector.moc"
