// The CRI table's text (clipboard and export), its row colours, and the
// data panel.
#include <pexaro/views/colour/critable.h>

#include <testsupport/testregistry.h>

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

using Pexaro::CRIDataWidget;
using Pexaro::CRITable;

namespace {

// Rows R1, R2, Ra; columns of measurements; values in Qt::UserRole, the
// export mark in Qt::UserRole + 1.
QStandardItemModel *makeModel(QStringList const &names, QList<QList<QVariant>> const &values,
                              QList<bool> const &marks, QObject *parent)
{
    // The parent owns the model. The tests pass the table itself, so the model lives as long as
    // the table that shows it.
    auto *model = new QStandardItemModel(3, names.size(), parent);
    // The titles carry the subscript markup that the CRI model's headers have. The expected texts
    // below have plain "R1" and "Ra", so the table has to strip it.
    model->setVerticalHeaderLabels({ "R<sub>1</sub>", "R<sub>2</sub>", "R<sub>a</sub>" });
    model->setHorizontalHeaderLabels(names);
    for (int c = 0; c < names.size(); ++c) {
        for (int r = 0; r < 3; ++r) {
            QModelIndex const index = model->index(r, c);
            // Reading past the end of either list gives an invalid value instead of an error, so a
            // test can pass a short or empty list to get empty cells.
            model->setData(index, values.value(c).value(r), Qt::UserRole);
            // Columns past the end of the marks count as unmarked, so an empty list marks none.
            model->setData(index, marks.value(c), Qt::UserRole + 1);
        }
    }
    return model;
}

} // namespace

// A plain item model stands in for the CRI model, so the numbers and titles are fixed and the
// expected texts can be written out in full.
class TestCRITable : public QObject
{
    Q_OBJECT

private slots:
    void allText_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<char>("separator");
        QTest::addColumn<bool>("markedOnly");
        QTest::addColumn<QString>("text");
        // The first line begins with the separator because the corner above the row titles is an
        // empty field. Numbers are written without padding: 90.0 becomes "90".
        QTest::newRow("two measurements")
            << QStringList { "M1", "M2" } << ',' << false
            << QString(",M1,M2\nR1,95.38,80.5\nR2,90,70\nRa,91,72.25\n");
        QTest::newRow("tab") << QStringList { "M1", "M2" } << '\t' << false
                             << QString("\tM1\tM2\nR1\t95.38\t80.5\nR2\t90\t70\nRa\t91\t72.25\n");
        // Only M2 is marked in allText, so M1 loses its whole column, name included, while the row
        // titles stay.
        QTest::newRow("marked only") << QStringList { "M1", "M2" } << ',' << true
                                     << QString(",M2\nR1,80.5\nR2,70\nRa,72.25\n");
        // Names are quoted when they hold the separator or a quote, and
        // formula-like text gets an apostrophe.
        QTest::newRow("quoting") << QStringList { "a,b", "=SUM(A1)" } << ',' << false
                                 << QString(",\"a,b\",'=SUM(A1)\nR1,95.38,80.5\nR2,90,70\n"
                                            "Ra,91,72.25\n");
        // A quote inside a name is doubled and the whole name is quoted. A leading minus sign gets
        // the apostrophe just as an equals sign does.
        QTest::newRow("quote in name") << QStringList { "say \"hi\"", "-x" } << '\t' << false
                                       << QString("\t\"say \"\"hi\"\"\"\t'-x\nR1\t95.38\t80.5\n"
                                                  "R2\t90\t70\nRa\t91\t72.25\n");
    }
    void allText()
    {
        QFETCH(QStringList, names);
        QFETCH(char, separator);
        QFETCH(bool, markedOnly);
        QFETCH(QString, text);
        CRITable table;
        // The rows of allText_data share these numbers; they differ in names, separator and
        // whether only marked columns count.
        table.setModel(makeModel(names, { { 95.38, 90.0, 91.0 }, { 80.5, 70.0, 72.25 } },
                                 { false, true }, &table));
        QCOMPARE(table.allText(QLatin1Char(separator), true, markedOnly), text);
    }

    // An empty value leaves its field empty; no columns give no text.
    void emptyCellsAndNoColumns()
    {
        CRITable table;
        // The second measurement has no values. Its separator is still written, as in "R1,95,", so
        // each line keeps the same number of fields.
        table.setModel(makeModel({ "M1", "M2" }, { { 95.0, 90.0, 91.0 }, {} }, {}, &table));
        QCOMPARE(table.allText(QLatin1Char(','), true, false),
                 QStringLiteral(",M1,M2\nR1,95,\nR2,90,\nRa,91,\n"));
        // Three rows without a column must give an empty string, not a list of row titles.
        CRITable empty;
        empty.setModel(new QStandardItemModel(3, 0, &empty));
        QCOMPARE(empty.allText(QLatin1Char(','), true, false), QString());
    }

    // The selection in row order, cells of a row joined by tabs; Ctrl+C
    // copies it; nothing selected leaves the clipboard alone.
    void selectionToClipboard()
    {
        CRITable table;
        table.setModel(makeModel({ "M1", "M2" }, { { 95.38, 90.0, 91.0 }, { 80.5, 70.0, 72.25 } },
                                 {}, &table));
        // A known text goes in first, so the test can see that copying an empty selection did not
        // overwrite it.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        table.copy();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QItemSelectionModel *selection = table.selectionModel();
        // The cells are selected bottom row first and right column first. The text must still run
        // from top to bottom and left to right, and row 1, with nothing selected, leaves no blank
        // line.
        selection->select(table.model()->index(2, 0), QItemSelectionModel::Select);
        selection->select(table.model()->index(0, 1), QItemSelectionModel::Select);
        selection->select(table.model()->index(0, 0), QItemSelectionModel::Select);
        QCOMPARE(table.selectedText(QLatin1Char('\t')), QStringLiteral("95.38\t80.5\n91\n"));
        // The key goes to the table widget, not to the view inside it, so the shortcut has to work
        // there.
        QTest::keySequence(&table, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("95.38\t80.5\n91\n"));
    }

    // Rows without a model background alternate white and the palette's
    // alternate base; a model background wins.
    void rowColours()
    {
        CRITable table;
        auto *model = makeModel({ "M1" }, { { 1.0, 2.0, 3.0 } }, {}, &table);
        // This is the half transparent tint that the CRI model gives the average.
        model->setData(model->index(2, 0), QColor(207, 255, 207, 128), Qt::BackgroundRole);
        table.setModel(model);
        table.resize(300, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QTableView *view = table.tableView();
        // A focused or current cell is painted differently, so both are cleared before the picture
        // is taken.
        view->clearFocus();
        view->selectionModel()->clearCurrentIndex();
        QImage const image = view->viewport()->grab().toImage();
        // The model holds no display text, so a pixel near the cell's left edge at half height
        // shows the row's background.
        auto const colourAt = [&](int row) {
            QRect const rect = view->visualRect(model->index(row, 0));
            return QColor(image.pixel(rect.left() + 2, rect.center().y()));
        };
        QCOMPARE(colourAt(0), QColor(Qt::white));
        QCOMPARE(colourAt(1), table.palette().color(QPalette::Active, QPalette::AlternateBase));
        // The tint is blended with what lies below, so no exact colour is expected. Over white,
        // red would drop to about 231 while green stays at 255.
        QVERIFY(colourAt(2) != QColor(Qt::white));
        QVERIFY(colourAt(2).green() > colourAt(2).red());
    }

    // The labels are found by their object names, so renaming them in the panel breaks this test.
    void dataPanel()
    {
        CRIDataWidget panel;
        QCOMPARE(panel.objectName(), QStringLiteral("Pexaro__CRIDataWidget"));
        QLabel *title = panel.findChild<QLabel *>(QStringLiteral("labelTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Color Rendering Index"));
        QVERIFY(title->font().bold());
        QVERIFY(panel.table());
        panel.setDescription(
            QStringLiteral("Calculated using an automatically created reference."));
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("labelDescription"))->text(),
                 QStringLiteral("Calculated using an automatically created reference."));
    }
};

VISTREL_TEST(TestCRITable)
#include "tst_critable.moc"
