/*
 * Drives three combo boxes through both their calls and their pop-ups: one that lists its checked
 * items in the line edit, one that shows a tree, and one that splits a text with semicolons into
 * checkable rows. Tests that open a pop-up first show the box and wait for exposure, then act on
 * the view, and poll wherever the pop-up or the text may follow a little later. The tests share
 * one piece of state, the application's double-click interval, which is changed before the first
 * and put back after the last.
 */
#include <testsupport/testregistry.h>
#include <utils/widgets/checkcombobox.h>
#include <utils/widgets/mycombobox.h>
#include <utils/widgets/treecombobox.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

namespace {

// Passes a null parent to the base, so that a test can keep the box on the stack with no
// arguments.
class OpenMyComboBox : public MyComboBox
{
public:
    OpenMyComboBox()
        : MyComboBox(nullptr)
    { }
};

} // namespace

class TestComboBoxes : public QObject
{
    Q_OBJECT

    int m_doubleClickInterval = 0;

private:
    // Sends press and release apart, handling events after each, so that whatever the press sets
    // off is done before the release arrives. The point is in the coordinates of the given widget;
    // for an item view that means its viewport.
    static void click(QWidget *widget, const QPoint &point)
    {
        QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, point);
        QCoreApplication::processEvents();
        QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, point);
        QCoreApplication::processEvents();
    }

    static void fill(CheckComboBox &box)
    {
        box.addItems({ QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue") });
    }

private slots:
    // A combo box ignores a release that comes within a double-click
    // interval of opening its pop-up; test clicks come at once.
    void initTestCase()
    {
        // Read before it is overwritten: the setting belongs to the whole application, and
        // cleanupTestCase needs the old value.
        m_doubleClickInterval = QApplication::doubleClickInterval();
        QApplication::setDoubleClickInterval(0);
    }

    void cleanupTestCase() { QApplication::setDoubleClickInterval(m_doubleClickInterval); }

    void showsTheDefaultTextWhenNothingIsChecked()
    {
        CheckComboBox box;
        fill(box);
        QCOMPARE(box.lineEdit()->text(), QString());
        QVERIFY(box.lineEdit()->isReadOnly());
        box.setDefaultText(QStringLiteral("None"));
        // The default text appears at once, with no change to any item.
        QCOMPARE(box.lineEdit()->text(), QStringLiteral("None"));
        QCOMPARE(box.itemCheckState(0), Qt::Unchecked);
        QVERIFY(box.model()->flags(box.model()->index(0, 0)) & Qt::ItemIsUserCheckable);
    }

    void joinsCheckedTextsInModelOrder()
    {
        CheckComboBox box;
        fill(box);
        QSignalSpy spy(&box, &CheckComboBox::checkedItemsChanged);
        // Checked in reverse, row 2 before row 0, so that "Red,Blue" can only come from the order
        // in the model.
        box.setItemCheckState(2, Qt::Checked);
        box.setItemCheckState(0, Qt::Checked);
        QCOMPARE(box.lineEdit()->text(), QStringLiteral("Red,Blue"));
        QCOMPARE(box.checkedItems(),
                 (QStringList { QStringLiteral("Red"), QStringLiteral("Blue") }));
        // The signal carries the whole list of checked texts, not just the item that changed.
        QCOMPARE(spy.last().at(0).toStringList(), box.checkedItems());
        box.setSeparator(QStringLiteral(" + "));
        QCOMPARE(box.lineEdit()->text(), QStringLiteral("Red + Blue"));
        // Reading by name goes through the meta-object, so this also proves that the property is
        // declared.
        QCOMPARE(box.property("checkedItems").toStringList(), box.checkedItems());
    }

    void setCheckedItemsOnlyAdds()
    {
        CheckComboBox box;
        fill(box);
        box.setItemCheckState(1, Qt::Checked);
        // Blue is found and checked. Purple matches no item, and "red" differs from "Red" in case,
        // so neither has an effect. Green was checked before and stays so, which leaves Green and
        // Blue.
        box.setCheckedItems(
            { QStringLiteral("Blue"), QStringLiteral("Purple"), QStringLiteral("red") });
        QCOMPARE(box.checkedItems(),
                 (QStringList { QStringLiteral("Green"), QStringLiteral("Blue") }));
    }

    void clickingAnItemTogglesItAndKeepsThePopupOpen()
    {
        CheckComboBox box;
        fill(box);
        box.resize(200, 30);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.showPopup();
        QAbstractItemView *view = box.view();
        QTRY_VERIFY(view->isVisible());
        // The rectangle is in viewport coordinates, which is why the click goes to the viewport
        // and not to the view.
        const QRect item = view->visualRect(box.model()->index(1, 0));
        click(view->viewport(), item.center());
        QCOMPARE(box.itemCheckState(1), Qt::Checked);
        QVERIFY(view->isVisible());
        QCOMPARE(box.lineEdit()->text(), QStringLiteral("Green"));

        // Return closes the pop-up.
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(!view->isVisible());
        // Return closes without toggling: the item clicked before is still checked.
        QCOMPARE(box.itemCheckState(1), Qt::Checked);

        // Down on the closed box opens it; Escape closes it again.
        QTest::keyClick(&box, Qt::Key_Down);
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(box.itemCheckState(1), Qt::Checked);
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(box.itemCheckState(1), Qt::Checked);
    }

    void togglingFromActivation()
    {
        CheckComboBox box;
        fill(box);
        box.setItemCheckState(0, Qt::PartiallyChecked);
        // The signal is emitted directly, so no pop-up is needed. A partly checked item becomes
        // unchecked first, and only the next activation checks it.
        emit box.activated(0);
        QCOMPARE(box.itemCheckState(0), Qt::Unchecked);
        emit box.activated(0);
        QCOMPARE(box.itemCheckState(0), Qt::Checked);
    }

    void treeComboPicksItemsAtAnyDepth()
    {
        // Declared before the box, so the model outlives the box that shows it. Fruit holds Apple
        // and Pear, with Bread beside it at the top level.
        QStandardItemModel model;
        auto *fruit = new QStandardItem(QStringLiteral("Fruit"));
        fruit->appendRow(new QStandardItem(QStringLiteral("Apple")));
        fruit->appendRow(new QStandardItem(QStringLiteral("Pear")));
        model.appendRow(fruit);
        model.appendRow(new QStandardItem(QStringLiteral("Bread")));

        TreeComboBox box;
        box.setModel(&model);
        box.resize(200, 30);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        auto *tree = qobject_cast<QTreeView *>(box.view());
        QVERIFY(tree);
        box.showPopup();
        QTRY_VERIFY(tree->isVisible());

        // The expander arrow lies left of the item's rectangle.
        const QRect fruitRect = tree->visualRect(model.index(0, 0));
        // Half an indentation step to the left hits the middle of the strip in which the arrow is
        // drawn.
        const QPoint expander(fruitRect.left() - tree->indentation() / 2, fruitRect.center().y());
        click(tree->viewport(), expander);
        // A click on the arrow must only expand the row; it is not a choice and must not close the
        // pop-up.
        QVERIFY(tree->isVisible());
        QTRY_VERIFY(tree->isExpanded(model.index(0, 0)));

        // Choosing a child: the pop-up closes on the view's current item.
        tree->setCurrentIndex(model.index(1, 0, model.index(0, 0)));
        box.hidePopup();
        QTRY_VERIFY(!tree->isVisible());
        QCOMPARE(box.currentText(), QStringLiteral("Pear"));

        // Opening again starts from the top level.
        box.showPopup();
        // An invalid index stands for the top level: the pick made below Fruit must not leave the
        // box rooted there.
        QCOMPARE(box.rootModelIndex(), QModelIndex());
        box.hidePopup();
    }

    void multiSelectComboListsCheckedItems()
    {
        OpenMyComboBox box;
        box.addItem(QStringLiteral("Lv; x; y"));
        box.resize(200, 30);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.showPopup();
        // The single text added has become three rows by the time the pop-up is open, and the new
        // rows start out checked.
        QCOMPARE(box.count(), 3);
        QCOMPARE(box.itemText(1), QStringLiteral("x"));
        QCOMPARE(box.itemData(1, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        box.setItemData(1, Qt::Unchecked, Qt::CheckStateRole);
        box.hidePopup();
        // The parts are split at semicolons but joined again with a comma and a space; the
        // unchecked x is left out.
        QCOMPARE(box.displayText(), QStringLiteral("Lv, y"));
        QCOMPARE(box.toolTip(), QStringLiteral("Lv, y"));
        // Polled, since the line edit may take the new text later than displayText() does.
        QTRY_COMPARE(box.lineEdit()->text(), QStringLiteral("Lv, y"));

        // A new row is split and added; the known ones keep their state.
        box.addItem(QStringLiteral("y; u'"));
        box.showPopup();
        // "y" is known already, so only "u'" is new: 3 rows become 4, and the new one stands last,
        // at row 3.
        QCOMPARE(box.count(), 4);
        QCOMPARE(box.itemText(3), QStringLiteral("u'"));
        QCOMPARE(box.itemData(1, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        box.hidePopup();
        QCOMPARE(box.displayText(), QStringLiteral("Lv, y, u'"));
    }
};

VISTREL_TEST(TestComboBoxes)
#include "tst_comboboxes.moc"
