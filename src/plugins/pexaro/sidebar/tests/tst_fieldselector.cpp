/*
 * Drives a FieldSelectorSorter both as its owner does, through setters, and as a user does, with
 * the space bar and the two commands, and checks that the rows, the held ids and the change signal
 * agree. The helpers find the inner list view and actions among the child objects. Each test gives
 * the selector its fields first and the ids second. Ids set from outside come back in the order
 * given, while ids that follow a user's change come back in row order.
 */
#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/sidebar/fieldselectorsorter.h>

#include <corvane/model/measurementdatafield.h>
#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

using namespace Pexaro;
using Application::MeasurementDataField;
using Application::MeasurementDataFieldPtr;

namespace {

// The name is passed for both text arguments, so the expected row text is the same whichever of
// them the list shows.
MeasurementDataFieldPtr field(int id, QString const &name)
{
    return MeasurementDataFieldPtr(
        new MeasurementDataField(id, name, name, QStringLiteral("Photometric"), 1.0,
                                 QStringLiteral("%1"), true, true, true));
}

// Ids run 10, 20, 30, 40 for rows 0 to 3, so a row number can't pass for an id. Each call makes
// new field objects, which the rebuild test depends on.
QList<MeasurementDataFieldPtr> fourFields()
{
    return { field(10, "Luminance"), field(20, "CIE x"), field(30, "CIE y"), field(40, "CCT") };
}

} // namespace

// The FIELDS checklist of the data-log tab, used by keyboard and its two
// commands.
class TestFieldSelector : public QObject
{
    Q_OBJECT

    static QListView *view(FieldSelectorSorter &s) { return s.findChild<QListView *>(); }
    // Null when no action has exactly this text. The caller uses the result unchecked, so the
    // command texts in the data rows must match the actions.
    static QAction *action(FieldSelectorSorter &s, QString const &text)
    {
        for (QAction *a : s.findChildren<QAction *>())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // Reads the marks from the model and not from selectedFieldIds, so what is shown is checked
    // apart from what is held. Rows come out ascending.
    static QList<int> checkedRows(FieldSelectorSorter &s)
    {
        QList<int> rows;
        QAbstractItemModel *model = view(s)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                rows << row;
        return rows;
    }
    // The user toggles a row's check box with the space bar.
    static void toggle(FieldSelectorSorter &s, int row)
    {
        // The key acts on the current row, so the row has to be made current before the key is
        // sent.
        view(s)->setCurrentIndex(view(s)->model()->index(row, 0));
        QTest::keyClick(view(s), Qt::Key_Space);
    }

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    void listsFieldsAndMarksTheSelection()
    {
        FieldSelectorSorter selector;
        // Attached before the fields are set, so filling the list is watched for broken model
        // rules too, and a breach fails the test.
        QAbstractItemModelTester tester(view(selector)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(&selector, &FieldSelectorSorter::fieldSelectionChanged);
        QCOMPARE(selector.title(), QStringLiteral("FIELDS"));
        QList<MeasurementDataFieldPtr> const fields = fourFields();
        selector.setMeasurementDataFields(fields);
        QAbstractItemModel *model = view(selector)->model();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->index(3, 0).data().toString(), QStringLiteral("CCT"));
        // Each row carries the field's id under UserRole + 1 and the field itself under UserRole.
        QCOMPARE(model->index(3, 0).data(Qt::UserRole + 1).toInt(), 40);
        QCOMPARE(model->index(3, 0).data(Qt::UserRole).value<MeasurementDataFieldPtr>(),
                 fields.at(3));
        QCOMPARE(view(selector)->currentIndex().row(), 0);

        // Set from outside: marks follow, the owner hears nothing.
        selector.setSelectedFieldIds({ 30, 10, 99 });
        // Id 10 is row 0 and id 30 is row 2; id 99 has no row and marks nothing.
        QCOMPARE(checkedRows(selector), (QList<int> { 0, 2 }));
        QCOMPARE(changed.count(), 0);

        // The same fields again do not rebuild the list.
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        // A rebuild may show up as a reset or as new rows, so both are counted and the sum must be
        // zero.
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        selector.setMeasurementDataFields(fields);
        QCOMPARE(reset.count() + inserted.count(), 0);

        // An id no row carries stays until the user changes a mark.
        QCOMPARE(selector.selectedFieldIds(), (QList<int> { 30, 10, 99 }));
        // Row 3 is id 40. The ids are now gathered from the marks, so 30, 10, 99 becomes 10, 30,
        // 40: sorted by row, and 99 is gone.
        toggle(selector, 3);
        QCOMPARE(selector.selectedFieldIds(), (QList<int> { 10, 30, 40 }));
        QCOMPARE(changed.count(), 1);
        selector.resize(240, 200);
        selector.show();
        QVERIFY(SidebarTesting::saveScreenshot(&selector, QStringLiteral("fields")));

        // Rows 0, 2 and 3 hold the remaining marks. Each toggle reports once, so the count goes
        // from 1 to 4.
        toggle(selector, 0);
        toggle(selector, 2);
        toggle(selector, 3);
        QCOMPARE(selector.selectedFieldIds(), QList<int>());
        QCOMPARE(changed.count(), 4);
    }

    void rebuildKeepsTheHeldSelection()
    {
        FieldSelectorSorter selector;
        QSignalSpy changed(&selector, &FieldSelectorSorter::fieldSelectionChanged);
        selector.setMeasurementDataFields(fourFields());
        selector.setSelectedFieldIds({ 20, 40 });
        // New field objects (the catalogue changed): rows show the held marks.
        QList<MeasurementDataFieldPtr> fields = fourFields();
        // Appended last, so ids 20 and 40 stay at rows 1 and 3 and the new id is row 4.
        fields.append(field(50, "Dominant wavelength"));
        selector.setMeasurementDataFields(fields);
        QCOMPARE(checkedRows(selector), (QList<int> { 1, 3 }));
        // ... so one more mark adds to the selection instead of replacing it.
        toggle(selector, 4);
        QCOMPARE(selector.selectedFieldIds(), (QList<int> { 20, 40, 50 }));
        // The spy has listened since before the fields were set, so a count of 1 also shows that
        // the setters and the rebuild reported nothing.
        QCOMPARE(changed.count(), 1);
    }

    void checkAndUncheckAll_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<bool>("reported");
        QTest::newRow("check some")
            << "Check All" << QList<int> { 30 } << QList<int> { 10, 20, 30, 40 } << true;
        QTest::newRow("check all, row order") << "Check All" << QList<int> { 10, 20, 30, 40 }
                                              << QList<int> { 10, 20, 30, 40 } << false;
        // The same four ids in another order still count as a change, because the held list is
        // rewritten in row order.
        QTest::newRow("check all, other order") << "Check All" << QList<int> { 40, 30, 20, 10 }
                                                << QList<int> { 10, 20, 30, 40 } << true;
        QTest::newRow("uncheck some")
            << "Uncheck All" << QList<int> { 20, 40 } << QList<int>() << true;
        QTest::newRow("uncheck none") << "Uncheck All" << QList<int>() << QList<int>() << false;
    }
    void checkAndUncheckAll()
    {
        QFETCH(QString, command);
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        QFETCH(bool, reported);
        FieldSelectorSorter selector;
        selector.setMeasurementDataFields(fourFields());
        selector.setSelectedFieldIds(before);
        // Created after the starting ids are set, so only the command's own signals are counted.
        QSignalSpy changed(&selector, &FieldSelectorSorter::fieldSelectionChanged);
        action(selector, command)->trigger();
        QCOMPARE(selector.selectedFieldIds(), after);
        QCOMPARE(changed.count() > 0, reported);
        QCOMPARE(checkedRows(selector).size(), after.size());
    }
};

VISTREL_TEST(TestFieldSelector)
#include "tst_fieldselector.moc"
