/*
 * Drives the measurement list through selections, keys, menus and mouse clicks, and checks what
 * reaches the clipboard, the project and the dialogs. After the first test, each one builds a
 * SmallProject and gives its model to a MeasurementsListView, either directly or behind a
 * MeasurementProxyModel. Popup menus are built from the current selection and belong to the
 * caller, which has to delete them. Where an action opens a dialog, a ViewDialogAnswers must exist
 * before the action is triggered: it supplies the answers and records the questions asked and the
 * measurements edited.
 */
#include "measurementfixtures.h"
#include "viewdialoganswers.h"

#include <pexaro/views/common/measurementslistview.h>
#include <pexaro/views/common/measurementslistwidget.h>

#include <corvane/model/measurementproxymodel.h>

#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QStandardItemModel>
#include <QTest>

using namespace Pexaro;
using namespace ViewsTesting;

namespace {

// Keeps the order of the actions, so a comparison with its result also checks that Edit stands
// before Remove.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    return texts;
}

// Matches by prefix because the texts go on with the measurement names, as in "Edit M1,M2". It
// returns null when nothing matches, and the callers trigger the result directly, so they need a
// selection before they build the menu.
QAction *menuAction(QMenu *menu, QString const &prefix)
{
    for (QAction *action : menu->actions())
        if (action->text().startsWith(prefix))
            return action;
    return nullptr;
}

} // namespace

// The MEASUREMENTS panel the views embed: copy, the edit and remove menu,
// and the property dialog on a double click.
class TestMeasurementsList : public QObject
{
    Q_OBJECT

private slots:
    void panel()
    {
        MeasurementsListWidget panel;
        QCOMPARE(panel.title(), QStringLiteral("MEASUREMENTS"));
        MeasurementsListView *list = panel.measurementList();
        QCOMPARE(list->objectName(), QStringLiteral("MeasurementsListView"));
        // Tests that work on several measurements build their own list and set ExtendedSelection
        // on it.
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(!list->alternatingRowColors());
        QVERIFY(!list->acceptDrops());
        QVERIFY(!list->dragEnabled());
    }

    // measurementsModel() has to give the same source model whether the view holds it directly or
    // through the proxy. For a model of another kind it gives null, and the popup menu then has no
    // actions.
    void modelFoundBehindIdentityProxy()
    {
        SmallProject small({ "M1" });
        MeasurementsListView list;
        list.setModel(small.model.get());
        QCOMPARE(list.measurementsModel(), small.model.get());
        Application::MeasurementProxyModel proxy;
        proxy.setSourceModel(small.model.get());
        list.setModel(&proxy);
        QCOMPARE(list.measurementsModel(), small.model.get());
        QStandardItemModel other;
        list.setModel(&other);
        QVERIFY(!list.measurementsModel());
        QMenu *menu = list.createPopupMenu();
        QVERIFY(menu->isEmpty());
        delete menu;
    }

    // Each selected row becomes one line that ends in a newline, with its selected cells joined by
    // the separator. An unselected cell leaves no separator behind: the second row, with just
    // column 1 selected, gives "1.123456".
    void copiesUnformattedValues()
    {
        SmallProject small({ "M1", "M2" });
        MeasurementsListView list;
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        list.setModel(small.model.get());
        // The clipboard is shared by the whole application, so a known text is put there first to
        // show whether the copy key wrote anything.
        QApplication::clipboard()->setText(QStringLiteral("before"));

        // Nothing selected: the clipboard keeps its text.
        QTest::keySequence(&list, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

        QItemSelectionModel *selection = list.selectionModel();
        // Column 1 is selected before column 0, yet the text starts with "M1": the order comes
        // from the columns, not from the order of selecting.
        selection->select(small.model->index(0, 1), QItemSelectionModel::Select);
        selection->select(small.model->index(0, 0), QItemSelectionModel::Select);
        QCOMPARE(list.selectedText(QLatin1Char('\t')), QStringLiteral("M1\t0.123456\n"));
        selection->select(small.model->index(1, 1), QItemSelectionModel::Select);
        QCOMPARE(list.selectedText(QLatin1Char(',')), QStringLiteral("M1,0.123456\n1.123456\n"));

        QTest::keySequence(&list, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("M1\t0.123456\n1.123456\n"));
        // Pasting the copied lines back must add no measurements.
        QTest::keySequence(&list, QKeySequence::Paste);
        QCOMPARE(small.project->count(), 2);
    }

    // The expected labels follow one rule: whole names are joined with commas, and a label longer
    // than ten characters ends in dots.
    void menuLabels_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("label");
        QTest::newRow("one") << QStringList { "M1" } << 1 << "M1";
        QTest::newRow("two") << QStringList { "M1", "M2" } << 2 << "M1,M2";
        // "M1,M2,M3" has 8 characters and the fourth name makes it 11, so dots stand in place of
        // the fifth.
        QTest::newRow("five") << QStringList { "M1", "M2", "M3", "M4", "M5" } << 5
                              << "M1,M2,M3,M4...";
        // This single name has 11 characters. It is not cut, but it still gets the dots; the next
        // row, with exactly 10, does not.
        QTest::newRow("long name") << QStringList { "Lamp 2856 K" } << 1 << "Lamp 2856 K...";
        QTest::newRow("ten characters") << QStringList { "Lamp 2856K" } << 1 << "Lamp 2856K";
    }

    void menuLabels()
    {
        QFETCH(QStringList, names);
        QFETCH(int, selected);
        QFETCH(QString, label);
        SmallProject small(names);
        MeasurementsListView list;
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        list.setSelectionBehavior(QAbstractItemView::SelectRows);
        list.setModel(small.model.get());

        // With nothing selected there is still a menu to delete, just one without actions.
        QMenu *empty = list.createPopupMenu();
        QVERIFY(empty->isEmpty());
        delete empty;

        for (int row = 0; row < selected; ++row)
            list.selectionModel()->select(small.model->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QMenu *menu = list.createPopupMenu();
        QCOMPARE(menuTexts(menu), QStringList({ "Edit " + label, "Remove " + label }));
        // The Edit action carries the selected measurements in its data. If the data held another
        // type, value() would give an empty list, and the size check would end the test before
        // first() is called on it.
        Application::IMeasurementList const carried
            = menu->actions().first()->data().value<Application::IMeasurementList>();
        // The rows are selected across all their columns, yet each measurement is carried once.
        QCOMPARE(carried.size(), selected);
        QCOMPARE(carried.first(), small.measurement(0));
        delete menu;
    }

    // Remove asks before it touches the project: Cancel leaves all three measurements, Ok removes
    // the selected one. The title and the question change with the number of measurements.
    void removeAsksFirst()
    {
        SmallProject small({ "M1", "M2", "M3" });
        // Watches the source model through all the removals below and reports inconsistent signals
        // or indexes as test failures.
        QAbstractItemModelTester tester(small.model.get(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        Application::MeasurementProxyModel proxy;
        proxy.setSourceModel(small.model.get());
        proxy.setFields(small.model->fields());
        MeasurementsListView list;
        list.setSelectionMode(QAbstractItemView::ExtendedSelection);
        list.setModel(&proxy);
        list.selectionModel()->select(proxy.index(1, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);

        ViewDialogAnswers dialogs;
        // The answer must be queued before trigger(), because the question is asked and answered
        // within that call.
        dialogs.boxes.answerNext(QMessageBox::Cancel);
        std::unique_ptr<QMenu> menu(list.createPopupMenu());
        menuAction(menu.get(), "Remove")->trigger();
        QCOMPARE(dialogs.questions().size(), 1);
        QCOMPARE(dialogs.questions().first().title, QStringLiteral("Remove measurement"));
        QCOMPARE(dialogs.questions().first().text,
                 QStringLiteral("Are you sure you want to remove the measurement?"));
        QCOMPARE(small.project->count(), 3);

        dialogs.boxes.answerNext(QMessageBox::Ok);
        // After Cancel the same menu can be used again; this time M2 goes, and M1 and M3 stay.
        menuAction(menu.get(), "Remove")->trigger();
        QCOMPARE(small.project->count(), 2);
        QCOMPARE(small.project->measurements().first()->name(), QStringLiteral("M1"));
        QCOMPARE(small.project->measurements().last()->name(), QStringLiteral("M3"));
        QCOMPARE(proxy.rowCount(), 2);

        list.selectionModel()->select(proxy.index(0, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        list.selectionModel()->select(proxy.index(1, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The first menu was built for M2, which is gone, so the new selection of M1 and M3 needs
        // a new menu. No answer is queued for this question, and the removal still goes through.
        menu.reset(list.createPopupMenu());
        menuAction(menu.get(), "Remove")->trigger();
        QCOMPARE(dialogs.questions().last().title, QStringLiteral("Remove measurements"));
        QCOMPARE(dialogs.questions().last().text,
                 QStringLiteral(
                     "Are you sure you want to remove the measurements currently highlighted?"));
        QCOMPARE(small.project->count(), 0);
    }

    void editAndDoubleClickOpenProperties()
    {
        SmallProject small({ "M1", "M2" });
        Application::MeasurementProxyModel proxy;
        proxy.setSourceModel(small.model.get());
        proxy.setFields(small.model->fields());
        MeasurementsListView list;
        list.setModel(&proxy);
        list.resize(300, 200);
        list.show();
        // visualRect() and the clicks below need a list that has been laid out on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&list));

        ViewDialogAnswers dialogs;
        list.selectionModel()->select(proxy.index(1, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        std::unique_ptr<QMenu> menu(list.createPopupMenu());
        menuAction(menu.get(), "Edit")->trigger();
        QCOMPARE(dialogs.edited.size(), 1);
        QCOMPARE(dialogs.edited.last(), Application::IMeasurementList { small.measurement(1) });

        QRect const second = list.visualRect(proxy.index(1, 0));
        // QAbstractItemView accepts a double click only on the index that was pressed before it,
        // so the press has to come first.
        QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
        QCOMPARE(dialogs.edited.size(), 2);
        QCOMPARE(dialogs.edited.last(), Application::IMeasurementList { small.measurement(1) });

        // Empty space below the rows opens nothing.
        QPoint const empty(second.center().x(), list.viewport()->height() - 5);
        // The point lies 5 pixels above the lower edge of the viewport; the two rows must end
        // above it for this check to mean anything.
        QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, empty);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, empty);
        QCOMPARE(dialogs.edited.size(), 2);
    }
};

VISTREL_TEST(TestMeasurementsList)
#include "tst_measurementslist.moc"
