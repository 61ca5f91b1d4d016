// The meter utility's activity log pane over the application's log.

#include "sondreltesting.h"

#include <testsupport/testregistry.h>

#include <sondrel/toolvaneapplication.h>
#include <sondrel/widgets/activitywidget.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatus.h>
#include <corvane/activities/activitystatusmodel.h>
#include <utils/widgets/activitylist.h>

#include <QDateTime>
#include <QLabel>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using SondrelTesting::child;

// Drives the pane through its real widgets while reading the same model the application logs into,
// so a pane working on a copy of the log would fail.
class TestActivityPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SondrelTesting::initialize(); }

    void clearEmptiesTheLogForGood()
    {
        Sondrel::ToolvaneApplication application;
        Application::ActivityStatusModel *model = application.activityManager()->statusModel();
        // Declared after the application so that it is destroyed first, while the log it shows
        // still exists.
        Sondrel::ActivityWidget pane(&application);
        // A fixed size keeps the picture and the button's place independent of the layout's size
        // hint.
        pane.setFixedSize(500, 200);
        pane.show();
        auto *list = pane.findChild<Utils::ActivityList *>();
        QVERIFY(list);
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(list->model(), static_cast<QAbstractItemModel *>(model));
        QCOMPARE(list->indentation(), 0);
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        auto *bar = pane.findChild<QToolBar *>();
        QCOMPARE(bar->height(), 24);
        auto *title = pane.findChild<QLabel *>();
        QCOMPARE(title->text(), QStringLiteral("ACTIVITY"));
        QVERIFY(title->font().bold());
        // Measured against the pane's own font, not a fixed size: a pane at 9 points needs a 6
        // point title.
        QCOMPARE(title->font().pointSize(), pane.font().pointSize() - 3);

        // Taken before the first entry, as the reference for the checks after Clear, which must
        // remove rows but leave the columns.
        int const columns = model->columnCount();
        QVERIFY(columns >= 3);
        for (int i = 0; i < 2; ++i)
            model->appendStatus(Application::ActivityStatus(
                Application::ActivityStatus::Type(1), i, QStringLiteral("KV-510"),
                QStringLiteral("Entry %1").arg(i), QDateTime::currentDateTime()));
        QCOMPARE(list->model()->rowCount(), 2);
        SondrelTesting::screenshot(&pane, QStringLiteral("activitywidget"));

        // Clear sits at the right end of the title bar.
        QToolButton *clear = nullptr;
        // The button is found through its action's text; buttons without a default action are
        // passed over.
        for (QToolButton *button : bar->findChildren<QToolButton *>())
            if (button->defaultAction()
                && button->defaultAction()->text() == QLatin1String("Clear"))
                clear = button;
        QVERIFY(clear);
        // Allows 40 pixels for margins: in a bar 500 wide the right edge must lie beyond 460.
        QVERIFY(clear->geometry().right() > bar->width() - 40);
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(list->model()->rowCount(), 0);
        QCOMPARE(model->columnCount(), columns);
        // Clearing an already empty log must leave the columns alone too.
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(model->columnCount(), columns);
        // A new entry must appear alone: 1 row shows that the view still follows the log and that
        // the two cleared entries have not come back.
        model->appendStatus(Application::ActivityStatus(
            Application::ActivityStatus::Type(1), 3, QStringLiteral("KV-510"),
            QStringLiteral("After"), QDateTime::currentDateTime()));
        QCOMPARE(list->model()->rowCount(), 1);
    }
};

VISTREL_TEST(TestActivityPane)
#include "tst_activitypane.moc"
