/*
 * Tests the Data view through its public methods, its table and posted events, mostly on a view
 * without a workspace and a small project of named measurements. Two tests use a real workspace to
 * check that insert settings are shared and that additions scroll the view. Dialogs are answered
 * by a ViewDialogAnswers object, which must exist before the action that would open one and which
 * records what was asked. Layout and scrolling depend on real geometry, so those tests size and
 * show the view and wait until it is exposed. Columns that appear later are awaited with the QTRY
 * macros.
 */
#include "measurementfixtures.h"
#include "rfc4180.h"
#include "screenshots.h"
#include "viewdialoganswers.h"

#include <pexarotesting.h>

#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/views/common/signedexport.h>
#include <pexaro/views/common/viewstate.h>
#include <pexaro/views/table/measurementstable.h>
#include <pexaro/views/table/measurementsview.h>
#include <pexaro/workspacecomponents.h>

#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementproject.h>
#include <crypt/keyfiles.h>
#include <crypt/security.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <testsupport/testregistry.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Pexaro;
using namespace ViewsTesting;

namespace {

// Numbering starts at 1 while columns start at 0: names(3) gives M1, M2 and M3, and M3 is in
// column 2.
QStringList names(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("M%1").arg(i);
    return list;
}

// Separators are left out, so the result can be compared with a plain list of the entries a user
// can choose.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

// Matching by prefix lets a test find "Edit" or "Remove" without knowing the measurement names
// that follow. The first match wins.
QAction *menuAction(QMenu *menu, QString const &prefix)
{
    for (QAction *action : menu->actions())
        if (action->text().startsWith(prefix))
            return action;
    return nullptr;
}

// A file that cannot be opened reads as an empty text, which then fails the caller's comparison
// with the table.
QString readFile(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The view's delegate, counting how often a cell was measured.
class CountingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Counts the call and returns the base class's size, so counting does not alter the widths
    // under test.
    QSize sizeHint(QStyleOptionViewItem const &option, QModelIndex const &index) const override
    {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    // Mutable because sizeHint() is const.
    mutable int measured = 0;
};

} // namespace

// The Data view: fields as rows, measurements as columns, the insert
// settings it keeps, its menus, the signed export and its saved state.
class TestDataView : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and before each row of a data-driven one, so none of them sees files
    // or settings left by another.
    void init() { m_fixture.reset(new PexaroTesting::Fixture); }
    void cleanup() { m_fixture.reset(); }

    void replacesThePlaceholder()
    {
        WorkspaceComponents const c = defaultWorkspaceComponents();
        // Created without a workspace, the view keeps its own settings, and the values checked
        // below are their defaults. It has no parent either, so the unique_ptr is its owner.
        std::unique_ptr<Application::IViewWidget> view(c.views[0].create(nullptr));
        auto *data = dynamic_cast<MeasurementsView *>(view.get());
        QVERIFY(data);
        QVERIFY(dynamic_cast<IMeasurementInsertSettings *>(view.get()));
        QVERIFY(view->canExportData());
        // The defaults the workspace follows.
        QVERIFY(data->autoScroll());
        QVERIFY(data->markForExport());
        QVERIFY(!data->overwrite());
        QCOMPARE(data->insertMode(), int(InsertAtBeginning));
        QCOMPARE(data->replaceMeasurementCount(), 1);
    }

    void gridShowsFieldsAsRows()
    {
        SmallProject small(names(3));
        MeasurementsView view(nullptr);
        view.setModel(small.model.get());
        QAbstractItemModel *grid = view.table()->model();
        QVERIFY(grid);
        // The fixture's model has two fields, Name and Value, and so the grid has two rows
        // whatever the number of measurements.
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->columnCount(), 3);
        QCOMPARE(grid->headerData(2, Qt::Horizontal).toString(), QStringLiteral("M3"));
        // Row 1 is the Value field and column 2 the third measurement. The fixture numbers its
        // values from 0.123456 upwards, and the user role gives the number itself and not its
        // shortened text.
        QCOMPARE(grid->index(1, 2).data(Qt::UserRole).toDouble(), 2.123456);

        // Measurements come and go through the model.
        small.project->removeMeasurement(small.measurement(0));
        QCOMPARE(grid->columnCount(), 2);

        // Pausing deletes the proxy that the variable above points to, so the checks from here on
        // ask the table for its model afresh.
        view.pause();
        QVERIFY(!view.table()->model());
        view.resume();
        QVERIFY(view.table()->model());
        QCOMPARE(view.table()->model()->columnCount(), 2);
    }

    // A measurement's column is as wide as its texts, a date and time of
    // capture among them, for the measurements there are and for those
    // that come later.
    void columnsShowTheirTextsWhole()
    {
        QString const when = QStringLiteral("15/12/2026 11:48:11 PM");
        SmallProject small(QStringList { when });
        MeasurementsView view(nullptr);
        view.setModel(small.model.get());
        view.resize(900, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView *grid = view.table()->tableView();
        int const needed = grid->fontMetrics().horizontalAdvance(when);
        // Strictly wider, because a cell also needs room beside its text. The failure message
        // gives both widths, since they depend on the font of the machine.
        QVERIFY2(grid->columnWidth(0) > needed,
                 qPrintable(QStringLiteral("%1 for %2").arg(grid->columnWidth(0)).arg(needed)));

        auto *later = new Application::Measurement;
        later->setName(QStringLiteral("16/12/2026 12:20:50 AM"));
        small.project->addMeasurements({ Application::IMeasurementPtr(later) });
        // Waits while events are handled until the new column is there; its width is meaningful
        // only after that.
        QTRY_COMPARE(grid->model()->columnCount(), 2);
        QVERIFY(grid->columnWidth(1) > grid->fontMetrics().horizontalAdvance(later->name()));
    }

    // A capture adds a column. One whose texts are no wider than those of
    // the last measured column takes its width without its cells being
    // measured (measuring shapes every text, which cost more than the rest
    // of a capture); one with wider texts is measured and shows them whole.
    void onlyWiderTextsAreMeasured()
    {
        SmallProject small(QStringList { QStringLiteral("15/12/2026 11:48:11 PM") });
        MeasurementsView view(nullptr);
        view.setModel(small.model.get());
        view.resize(900, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView *grid = view.table()->tableView();
        // Set after the first column has been laid out, so the count starts at 0 and covers the
        // additions below alone.
        auto *counting = new CountingDelegate(grid);
        grid->setItemDelegate(counting);

        auto *alike = new Application::Measurement;
        // Differs from the first name in one digit. The test relies on a "2" being no wider than a
        // "1" in the grid's font.
        alike->setName(QStringLiteral("15/12/2026 11:48:12 PM"));
        small.project->addMeasurements({ Application::IMeasurementPtr(alike) });
        QTRY_COMPARE(grid->model()->columnCount(), 2);
        QCOMPARE(counting->measured, 0);
        QVERIFY(grid->columnWidth(1) > grid->fontMetrics().horizontalAdvance(alike->name()));

        auto *wider = new Application::Measurement;
        // The same pattern with more text behind it, so it is surely wider than what was measured
        // before.
        wider->setName(QStringLiteral("15/12/2026 11:48:13 PM, lamp 2"));
        small.project->addMeasurements({ Application::IMeasurementPtr(wider) });
        QTRY_COMPARE(grid->model()->columnCount(), 3);
        QVERIFY(counting->measured > 0);
        // The new column may stand first or last, depending on where the model inserts it, so the
        // header text tells which one to check.
        int const column
            = grid->model()->headerData(0, Qt::Horizontal).toString() == wider->name() ? 0 : 2;
        QVERIFY2(grid->columnWidth(column) > grid->fontMetrics().horizontalAdvance(wider->name()),
                 qPrintable(QStringLiteral("%1 for %2")
                                .arg(grid->columnWidth(column))
                                .arg(grid->fontMetrics().horizontalAdvance(wider->name()))));
    }

    // The advances that let a column go unmeasured are those of the grid's
    // font: after the font grew, a column of texts like the last ones is
    // still as wide as its texts in the new font.
    void columnsFollowTheGridsFont()
    {
        SmallProject small(QStringList { QStringLiteral("15/12/2026 11:48:11 PM") });
        MeasurementsView view(nullptr);
        view.setModel(small.model.get());
        view.resize(900, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView *grid = view.table()->tableView();
        QFont larger = grid->font();
        // Half as large again, for example 10 points to 15, so a width worked out for the old font
        // would be clearly too narrow.
        larger.setPointSizeF(larger.pointSizeF() * 1.5);
        grid->setFont(larger);

        auto *alike = new Application::Measurement;
        alike->setName(QStringLiteral("15/12/2026 11:48:12 PM"));
        small.project->addMeasurements({ Application::IMeasurementPtr(alike) });
        QTRY_COMPARE(grid->model()->columnCount(), 2);
        // Measured with the enlarged font itself, so the expected width does not depend on
        // anything the grid may have kept.
        int const needed = QFontMetrics(larger).horizontalAdvance(alike->name());
        int const column
            = grid->model()->headerData(0, Qt::Horizontal).toString() == alike->name() ? 0 : 1;
        QVERIFY2(
            grid->columnWidth(column) > needed,
            qPrintable(QStringLiteral("%1 for %2").arg(grid->columnWidth(column)).arg(needed)));
    }

    void stateRoundTrip()
    {
        SmallProject small(names(2));
        MeasurementsView view(nullptr);
        view.setModel(small.model.get());
        // The values set here all differ from the defaults, so a setting that was lost on the way
        // would show up in the second view.
        view.setAutoScroll(false);
        view.setOverwrite(true);
        view.setInsertMode(InsertAtEnd);
        view.setReplaceMeasurementCount(5);
        view.toggleRowSectionVisibility(1);
        QVERIFY(view.table()->tableView()->isRowHidden(1));
        QByteArray const state = view.saveState();

        // The types are checked as well as the values: both numbers must be stored as shorts.
        QVariantMap map;
        QVERIFY(Internal::ViewState::read(state, map));
        QCOMPARE(map.value("InsertMode").userType(), int(QMetaType::Short));
        QCOMPARE(map.value("ReplaceMeasurementCount").userType(), int(QMetaType::Short));

        // A second project has field objects of its own, so a hidden field there can have come
        // from the saved state and from nowhere else.
        SmallProject other(names(2));
        MeasurementsView restored(nullptr);
        restored.setModel(other.model.get());
        QVERIFY(restored.restoreState(state));
        QVERIFY(!restored.autoScroll());
        QVERIFY(restored.overwrite());
        QCOMPARE(restored.insertMode(), int(InsertAtEnd));
        QCOMPARE(restored.replaceMeasurementCount(), 5);
        QVERIFY(!other.model->fields().at(1)->isVisible());
        // Checks the row as well as the field, because restoring must also bring the table in
        // line. Row 0 shows that the other field was left alone.
        QVERIFY(restored.table()->tableView()->isRowHidden(1));
        QVERIFY(!restored.table()->tableView()->isRowHidden(0));
        QCOMPARE(restored.insertSettingsIconPath(),
                 QStringLiteral(":/pexaro/images/overwrite_column_last_56x56.png"));
    }

    // A row gives a state, the count expected after restoring it and the mode expected. The test
    // starts with a count of 2, so a 2 here means that the saved count was refused.
    void restoreReadsWhatItCan_data()
    {
        QTest::addColumn<QVariantMap>("state");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("mode");
        QVariantMap both;
        // Plain ints are stored here where the view itself saves shorts, so these rows also show
        // that reading accepts other number types.
        both.insert("RepaceMeasurementCount", 7);
        both.insert("ReplaceMeasurementCount", 3);
        QTest::newRow("old spelling wins") << both << 7 << 0;
        QVariantMap correct;
        correct.insert("ReplaceMeasurementCount", QStringLiteral("4"));
        QTest::newRow("current spelling, as text") << correct << 4 << 0;
        QVariantMap zero;
        // The old key's 0 is refused by the setter, while the mode in the same state is still
        // applied: one bad value does not spoil the rest.
        zero.insert("RepaceMeasurementCount", 0);
        zero.insert("InsertMode", 1);
        QTest::newRow("zero count ignored") << zero << 2 << 1;
        QVariantMap negative;
        negative.insert("ReplaceMeasurementCount", -3);
        // There are two modes, 0 and 1, so 9 must leave the mode at 0.
        negative.insert("InsertMode", 9);
        QTest::newRow("negative count, unknown mode") << negative << 2 << 0;
        QVariantMap junk;
        junk.insert("ReplaceMeasurementCount", QStringLiteral("many"));
        // A text where a map is expected must leave the fields as they were; the test checks that
        // the first one is still visible.
        junk.insert("Fields", QStringLiteral("not a map"));
        QTest::newRow("wrong kinds") << junk << 2 << 0;
    }

    void restoreReadsWhatItCan()
    {
        QFETCH(QVariantMap, state);
        QFETCH(int, count);
        QFETCH(int, mode);
        SmallProject small(names(1));
        MeasurementsView view(nullptr);
        view.setModel(small.model.get());
        // The default count is 1. Starting from 2 tells a count that was left alone from one that
        // was reset.
        view.setReplaceMeasurementCount(2);
        // True is expected for the wrong kinds as well: the bytes form a readable map, and
        // unusable values in it are passed over.
        QVERIFY(view.restoreState(Internal::ViewState::write(state)));
        QCOMPARE(view.replaceMeasurementCount(), count);
        QCOMPARE(view.insertMode(), mode);
        QVERIFY(small.model->fields().at(0)->isVisible());
    }

    void damagedStateChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QVariantMap full;
        // Each value is the opposite of the default or differs from it, so if the cut state were
        // applied in part, one of the checks would notice.
        full.insert("AutoScrollMode", Internal::ViewState::shortValue(0));
        full.insert("OverwriteMode", Internal::ViewState::shortValue(1));
        full.insert("InsertMode", Internal::ViewState::shortValue(1));
        full.insert("ReplaceMeasurementCount", Internal::ViewState::shortValue(9));
        QByteArray const good = Internal::ViewState::write(full);
        QTest::newRow("empty") << QByteArray();
        // Two bytes short, so the beginning is intact and the damage shows up near the end of
        // reading.
        QTest::newRow("cut short") << good.left(good.size() - 2);
        QTest::newRow("garbage") << QByteArray(64, '\xff');
    }

    void damagedStateChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        MeasurementsView view(nullptr);
        QVERIFY(!view.restoreState(bytes));
        QVERIFY(view.autoScroll());
        QVERIFY(!view.overwrite());
        QCOMPARE(view.insertMode(), int(InsertAtBeginning));
        QCOMPARE(view.replaceMeasurementCount(), 1);
    }

    void insertIconFollowsSettings()
    {
        MeasurementsView view(nullptr);
        QCOMPARE(view.insertSettingsIconPath(),
                 QStringLiteral(":/pexaro/images/add_column_first_56x56.png"));
        // An image of the button's icon is kept because the path alone would not show whether the
        // button was updated.
        QImage const first = view.insertSettingsButton()->icon().pixmap(16).toImage();
        view.setInsertMode(InsertAtEnd);
        QCOMPARE(view.insertSettingsIconPath(),
                 QStringLiteral(":/pexaro/images/add_column_last_56x56.png"));
        view.setOverwrite(true);
        QCOMPARE(view.insertSettingsIconPath(),
                 QStringLiteral(":/pexaro/images/overwrite_column_last_56x56.png"));
        // Going back to the beginning with overwrite still on gives the fourth combination, so all
        // four icon paths are covered.
        view.setInsertMode(InsertAtBeginning);
        QCOMPARE(view.insertSettingsIconPath(),
                 QStringLiteral(":/pexaro/images/overwrite_column_first_56x56.png"));
        QVERIFY(!view.insertSettingsButton()->icon().isNull());
        // Both the mode is back where it started and the picture must differ, which leaves the
        // overwrite flag as the reason.
        QVERIFY(view.insertSettingsButton()->icon().pixmap(16).toImage() != first);
    }

    void fieldMenuHidesRowsAndSynchronizeShowsThem()
    {
        SmallProject small(names(2));
        MeasurementsView view(nullptr);
        view.setModel(small.model.get());
        std::unique_ptr<QMenu> menu(view.createFieldMenu());
        // The separator before the last entry is dropped by menuTexts().
        QCOMPARE(menuTexts(menu.get()), QStringList({ "Name", "Value", "Customize..." }));
        QVERIFY(menuAction(menu.get(), "Value")->isChecked());
        // Triggering the action directly runs the same slot as a click, without opening the menu
        // and waiting in it.
        menuAction(menu.get(), "Value")->trigger();
        QVERIFY(!small.model->fields().at(1)->isVisible());
        QVERIFY(view.table()->tableView()->isRowHidden(1));

        // The workspace makes the field visible again and posts its event.
        small.model->fields().at(1)->setVisible(true);
        // Changing the field alone does not show the row; that takes the event posted next.
        QVERIFY(view.table()->tableView()->isRowHidden(1));
        // The event queue deletes a posted event after delivery, so it must be created with new.
        QCoreApplication::postEvent(
            &view, new QEvent(QEvent::Type(MeasurementsView::SynchronizeEventType)));
        QTRY_VERIFY_WITH_TIMEOUT(!view.table()->tableView()->isRowHidden(1), 1000);
    }

    void scrollEvent_data()
    {
        // The columns are the scroll setting, the insert mode, where the bar must end and where it
        // starts. Starting in the middle makes a jump to either end visible.
        QTest::addColumn<bool>("autoScroll");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("start");
        QTest::newRow("at the end") << true << int(InsertAtEnd) << "last"
                                    << "middle";
        QTest::newRow("in the beginning") << true << int(InsertAtBeginning) << "first"
                                          << "middle";
        QTest::newRow("no scrolling") << false << int(InsertAtEnd) << "unchanged"
                                      << "middle";
        // The last column cut by the viewport's right edge is not in view.
        QTest::newRow("at the end, the last column partly shown")
            << true << int(InsertAtEnd) << "last"
            << "partly";
        QTest::newRow("in the beginning, in view") << true << int(InsertAtBeginning) << "first"
                                                   << "first";
    }

    void scrollEvent()
    {
        QFETCH(bool, autoScroll);
        QFETCH(int, mode);
        QFETCH(QString, position);
        QFETCH(QString, start);
        // Sixty columns are far wider than a window of 400 pixels, so the bar has a range to move
        // in; the check below makes sure of it.
        SmallProject small(names(60));
        MeasurementsView view(nullptr);
        view.setModel(small.model.get());
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QScrollBar *bar = view.table()->tableView()->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        int const middle = bar->maximum() / 2;
        // One step short of the end leaves the last column slightly cut. The checks that follow
        // confirm this, since a column wholly in view would make that row prove nothing.
        bar->setValue(start == "middle" ? middle : start == "first" ? 0 : bar->maximum() - 1);
        if (start == "partly") {
            QTableView const *grid = view.table()->tableView();
            int const last = grid->model()->columnCount() - 1;
            int const left = grid->columnViewportPosition(last);
            QVERIFY(left < grid->viewport()->width());
            QVERIFY(left + grid->columnWidth(last) > grid->viewport()->width());
        }
        // Set before the event is posted, because the view reads both settings when the event
        // arrives.
        view.setAutoScroll(autoScroll);
        view.setInsertMode(InsertMode(mode));
        QCoreApplication::postEvent(
            &view, new QEvent(QEvent::Type(MeasurementsView::ScrollToVisibleEventType)));
        // Delivers the event at once and to this view alone, so the result can be compared without
        // waiting.
        QCoreApplication::sendPostedEvents(&view);
        // The remaining case is "unchanged", whose start is the middle, so the bar must still be
        // there.
        int const expected = position == "last" ? bar->maximum() : position == "first" ? 0 : middle;
        QCOMPARE(bar->value(), expected);
    }

    // The insert settings are the workspace's: the Data view shows and edits
    // them, and a new view of the workspace shows what the last one set.
    void editsTheWorkspacesInsertSettings()
    {
        ColorimeterWorkspace workspace(m_fixture->application());
        auto *view = dynamic_cast<MeasurementsView *>(workspace.view("Data", 0));
        QVERIFY(view);
        view->setOverwrite(true);
        view->setInsertMode(InsertAtEnd);
        view->setReplaceMeasurementCount(3);
        view->setMarkForExport(false);
        view->setAutoScroll(false);
        // Read from the workspace and not from the view, which shows that the setters wrote
        // through to it.
        MeasurementInsertSettings const kept = workspace.insertSettings();
        QVERIFY(kept.overwrite);
        QCOMPARE(kept.insertMode, int(InsertAtEnd));
        QCOMPARE(kept.replaceCount, 3);
        QVERIFY(!kept.markForExport);
        QVERIFY(!kept.autoScroll);

        MeasurementInsertSettings other;
        other.replaceCount = 7;
        // Written behind the view's back. The view must report these values at once because it
        // asks the workspace each time and keeps no copy.
        workspace.setInsertSettings(other);
        QVERIFY(!view->overwrite());
        QCOMPARE(view->insertMode(), int(InsertAtBeginning));
        QCOMPARE(view->replaceMeasurementCount(), 7);
        QVERIFY(view->markForExport());
        QVERIFY(view->autoScroll());
        // A refused count leaves the workspace's.
        view->setReplaceMeasurementCount(0);
        QCOMPARE(workspace.insertSettings().replaceCount, 7);

        // Declared after the workspace, so it is destroyed before the workspace it uses.
        MeasurementsView another(&workspace);
        QCOMPARE(another.replaceMeasurementCount(), 7);
    }

    // Readings added to the workspace at the end: its Data view, told by
    // the workspace, scrolls to the last of them once the addition is over.
    void scrollsToWhatTheWorkspaceAdded()
    {
        ColorimeterWorkspace workspace(m_fixture->application());
        auto *view = dynamic_cast<MeasurementsView *>(workspace.view("Data", 0));
        QVERIFY(view);
        view->setInsertMode(InsertAtEnd);
        workspace.resize(500, 400);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        workspace.switchView(0);
        QList<Meter::IReadingPtr> readings;
        // Forty columns do not fit into a window 500 wide, so the bar gets a range and its end
        // differs from its start.
        for (int i = 0; i < 40; ++i)
            readings << tristimulusReading(Spectrane::Tristimulus(10.0 + i, 10.0 + i, 10.0 + i));
        workspace.addReadings(readings);
        QScrollBar *bar = view->table()->tableView()->horizontalScrollBar();
        // Waiting for a range first matters: before the columns arrive, value and maximum may both
        // be 0, and the comparison below would pass without any scrolling.
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());

        // Scrolling off: the next addition leaves the view where it is.
        view->setAutoScroll(false);
        bar->setValue(0);
        workspace.addReadings(readings.mid(0, 2));
        // The view hears of the addition through a queued connection. Without handling events
        // here, the check would pass merely because the slot had not run yet.
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), 0);
    }

    void measurementMenu()
    {
        SmallProject small({ "M1", "M2", "M3", "M4", "M5", "Lamp 2856 K" });
        MeasurementsView view(nullptr);
        view.setModel(small.model.get());
        QTableView *grid = view.table()->tableView();

        // Without a selection: the column under the click.
        std::unique_ptr<QMenu> menu(view.createMeasurementMenu(5));
        QCOMPARE(menuTexts(menu.get()),
                 QStringList({ "Edit Lamp 2856 K...", "Remove Lamp 2856 K..." }));
        // There are six columns, so 17 is past the end: no measurement, and therefore no menu.
        QVERIFY(!view.createMeasurementMenu(17));

        // The Columns flag extends the selection from the cell in row 0 to its whole column.
        for (int c = 0; c < 5; ++c)
            grid->selectionModel()->select(grid->model()->index(0, c),
                                           QItemSelectionModel::Select
                                               | QItemSelectionModel::Columns);
        menu.reset(view.createMeasurementMenu(5));
        // Five measurements are selected but the label names four. The check on the edited list
        // below shows that the action still carries all five.
        QCOMPARE(menuTexts(menu.get()),
                 QStringList({ "Edit M1,M2,M3,M4...", "Remove M1,M2,M3,M4..." }));

        ViewDialogAnswers dialogs;
        menuAction(menu.get(), "Edit")->trigger();
        QCOMPARE(dialogs.edited.size(), 1);
        QCOMPARE(dialogs.edited.first().size(), 5);

        // The answer is queued before the action runs, because the question is asked inside
        // trigger().
        dialogs.boxes.answerNext(QMessageBox::Cancel);
        menuAction(menu.get(), "Remove")->trigger();
        QCOMPARE(small.project->count(), 6);
        QCOMPARE(dialogs.questions().last().title, QStringLiteral("Remove measurements"));
        dialogs.boxes.answerNext(QMessageBox::Ok);
        menuAction(menu.get(), "Remove")->trigger();
        // Of six measurements the five selected ones go, which leaves the lamp, and the grid
        // follows with one column.
        QCOMPARE(small.project->count(), 1);
        QCOMPARE(view.table()->model()->columnCount(), 1);

        // Cells of one column, not the whole column: that measurement.
        grid->selectionModel()->clearSelection();
        // The remaining lamp is now column 0, and this selects its Value cell alone. The column is
        // not selected as a whole, so the menu has to fall back on the selected cells.
        grid->selectionModel()->select(grid->model()->index(1, 0), QItemSelectionModel::Select);
        menu.reset(view.createMeasurementMenu(0));
        QCOMPARE(menuTexts(menu.get()).first(), QStringLiteral("Edit Lamp 2856 K..."));
    }

    void doubleClickOnHeaderEdits()
    {
        SmallProject small(names(3));
        MeasurementsView view(nullptr);
        view.setModel(small.model.get());
        view.resize(600, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        ViewDialogAnswers dialogs;
        QHeaderView *header = view.table()->tableView()->horizontalHeader();
        // The middle of the second header section, well away from its edges, where a double click
        // would go to the resize handle.
        QPoint const second(header->sectionViewportPosition(1) + header->sectionSize(1) / 2,
                            header->height() / 2);
        // The click goes to the header's viewport, the widget inside the header that receives the
        // mouse.
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, second);
        QCOMPARE(dialogs.edited.size(), 1);
        QCOMPARE(dialogs.edited.first(), Application::IMeasurementList { small.measurement(1) });
    }

    void exportIsSigned_data()
    {
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("as shown, csv") << false << "data.csv";
        QTest::newRow("transposed, txt") << true << "data.txt";
    }

    void exportIsSigned()
    {
        QFETCH(bool, shift);
        QFETCH(QString, fileName);
        // A name starting with an equals sign would be read as a formula by a spreadsheet. The
        // export is expected to put an apostrophe before it.
        SmallProject small({ "M1", "=cmd" });
        MeasurementsView view(nullptr);
        view.setModel(small.model.get());
        ViewDialogAnswers dialogs;
        // Stands for a key held down when the export starts; exportData() asks for the modifiers
        // at that moment.
        dialogs.holdModifiers(shift ? Qt::ShiftModifier : Qt::NoModifier);
        dialogs.files.answerNext(m_fixture->path(fileName));
        view.exportData();
        QVERIFY(dialogs.messages().isEmpty());

        // The separator follows from the file name, so the expected text has to be built with the
        // same one.
        QLatin1Char const separator = Internal::SignedExport::separatorFor(fileName);
        QString const text = readFile(m_fixture->path(fileName));
        QString const table = view.table()->allText(separator, true, shift, false);
        // The signature comes after the table, so the file must begin with exactly the text the
        // table gives for the same layout.
        QVERIFY(text.startsWith(table));
        QVERIFY(Crypt::Security::authenticateMessage(Crypt::KeyFiles::publicKey(), text,
                                                     Internal::SignedExport::beginMarker,
                                                     Internal::SignedExport::endMarker));
        QList<QStringList> const lines = readRfc4180(table, separator);
        // Both layouts have three lines, a heading and two more: two measurements here, two fields
        // in the other case. The count cannot tell them apart, so whole lines are compared.
        if (shift) {
            // One line per measurement, even though Shift was let go while
            // the file was chosen.
            QCOMPARE(lines.size(), 3);
            // The name appears twice, as the line's heading and as the value of the Name field,
            // and the apostrophe is expected in both places.
            QCOMPARE(lines.at(2), QStringList({ "'=cmd", "'=cmd", "1.123456" }));
        } else {
            QCOMPARE(lines.size(), 3);
            QCOMPARE(lines.at(0), QStringList({ "", "M1", "'=cmd" }));
            QCOMPARE(lines.at(2), QStringList({ "Value", "0.123456", "1.123456" }));
        }
    }

    // An empty Data view has nothing to export: the user is told so, is not
    // asked for a file, and no file holding only a signature is written.
    void emptyDataViewHasNothingToExport()
    {
        // Braces are needed: with parentheses this line would declare a function and not create a
        // project.
        SmallProject small { QStringList() };
        MeasurementsView view(nullptr);
        view.setModel(small.model.get());
        ViewDialogAnswers dialogs;
        // No answer set up: a chooser that opened would fail the test.
        view.exportData();
        // The message must come instead of the file chooser and not after it, so both the
        // chooser's record and the message are checked.
        QVERIFY(dialogs.fileDialogStarts().isEmpty());
        QVERIFY(!QFileInfo::exists(m_fixture->path("empty.csv")));
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.messages().first().title, QStringLiteral("Export File"));
        QVERIFY2(dialogs.messages().first().text.contains(QStringLiteral("nothing to export")),
                 qPrintable(dialogs.messages().first().text));
    }

    void screenshot()
    {
        SmallProject small({ "Lamp 2856 K", "Lamp 4000 K", "D65 panel" });
        MeasurementsView view(nullptr);
        view.setModel(small.model.get());
        view.resize(640, 240);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QImage const picture = view.grab().toImage();
        QVERIFY(picture.save(screenshotPath(QStringLiteral("tableviews-dataview.png"))));
        // The user sees one column per measurement, titled with its name:
        // text is drawn inside each column's header section.
        QTableView *table = view.table()->tableView();
        QHeaderView *header = table->horizontalHeader();
        QStringList const expected { "Lamp 2856 K", "Lamp 4000 K", "D65 panel" };
        QCOMPARE(table->model()->columnCount(), expected.size());
        for (int column = 0; column < expected.size(); ++column) {
            QCOMPARE(table->model()->headerData(column, Qt::Horizontal).toString(),
                     expected.at(column));
            // The picture covers the whole view while section positions are relative to the
            // header, so the corner is mapped into the view's coordinates first.
            QRect const section(
                header->mapTo(&view, QPoint(header->sectionViewportPosition(column), 0)),
                QSize(header->sectionSize(column), header->height()));
            int dark = 0;
            // Counts the pixels darker than a grey of 110. The bounds test comes first because a
            // section may reach beyond the picture, where pixel() must not be asked.
            for (int y = section.top(); y <= section.bottom(); ++y)
                for (int x = section.left(); x <= section.right(); ++x)
                    dark += picture.rect().contains(x, y) && qGray(picture.pixel(x, y)) < 110;
            // More than ten are required, so a few stray dark pixels do not pass for a title. A
            // failure names the column.
            QVERIFY2(dark > 10, qPrintable(expected.at(column)));
        }
    }

private:
    // Holds a fixture between init() and cleanup() and is empty outside a test.
    std::unique_ptr<PexaroTesting::Fixture> m_fixture;
};

VISTREL_TEST(TestDataView)
#include "tst_dataview.moc"
