/*
 * Checks a table widget in two ways: the text it gives for export and for the clipboard, and the
 * pixels its grid paints. The text cases fill a small model, hide, mark or select parts of it and
 * compare the result with a string written out in full. The picture cases paint one model twice,
 * once as the widget does and once through a reference delegate or a plain QTableView, and ask for
 * equal pixels. Style sheets are set on the application, which all cases share, so the picture
 * cases clear theirs before they compare images.
 */
#include "rfc4180.h"

#include <pexaro/views/common/alternatebackgroundcolordelegate.h>
#include <pexaro/views/table/measurementstable.h>

#include <testsupport/testregistry.h>
#include <utils/views/htmlheaderview.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
#include <QRegion>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <limits>

using namespace Pexaro;

namespace {

// Rows x and y, columns M1 and M2; the unformatted values in Qt::UserRole,
// rounded texts on screen.
std::unique_ptr<QStandardItemModel> grid()
{
    std::unique_ptr<QStandardItemModel> model(new QStandardItemModel(2, 2));
    model->setVerticalHeaderLabels({ "x", "y" });
    model->setHorizontalHeaderLabels({ "M1", "M2" });
    double const values[2][2] = { { 0.31, 0.32 }, { 0.33, 0.34 } };
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            // One decimal turns 0.31, 0.32, 0.33 and 0.34 all into "0.3", so text taken from the
            // screen could not match the expected strings, in which the four values differ.
            auto *item = new QStandardItem(QString::number(values[r][c], 'f', 1));
            item->setData(values[r][c], Qt::UserRole);
            // The model owns the item from here on, so nothing else deletes it.
            model->setItem(r, c, item);
        }
    }
    return model;
}

// Six rows and four columns of texts: numbers, a date and time, one too long
// for its column, two lines, an empty cell and characters beyond Latin-1.
std::unique_ptr<QStandardItemModel> texts()
{
    std::unique_ptr<QStandardItemModel> model(new QStandardItemModel(6, 4));
    QStringList const texts { QStringLiteral("0.3127"),
                              QStringLiteral("2021-03-04 12:13:14"),
                              QStringLiteral("a text much wider than its column"),
                              QStringLiteral("two\nlines"),
                              QString(),
                              QString::fromUtf8("µW/m² Δu'v' 5°") };
    // Every column holds the six texts once, shifted up by one row per column: the long text, at
    // index 2, is in row 2 of column 0, row 1 of column 1, row 0 of column 2 and row 5 of column
    // 3.
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            model->setItem(row, column, new QStandardItem(texts.at((row + column) % texts.size())));
    return model;
}

// What the view's viewport paints of `area` (all of it when empty) over a
// colour no view paints.
QImage painted(QTableView *view, QRegion const &area)
{
    QWidget *viewport = view->viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    // A pixel left unpainted keeps this colour, so a gap that only one of two compared views
    // leaves shows up as a difference.
    image.fill(QColor(1, 2, 3));
    viewport->render(&image, QPoint(), area.isEmpty() ? QRegion(viewport->rect()) : area);
    return image;
}

} // namespace

// The Data view's grid as text: the whole table as shown or transposed for
// the export, the selection for the clipboard.
class TestMeasurementsTable : public QObject
{
    Q_OBJECT

private slots:
    void allText_data()
    {
        QTest::addColumn<bool>("transposed");
        QTest::addColumn<int>("hiddenRow");
        QTest::addColumn<int>("hiddenColumn");
        QTest::addColumn<QString>("text");
        QTest::newRow("as shown") << false << -1 << -1 << ",M1,M2\nx,0.31,0.32\ny,0.33,0.34\n";
        QTest::newRow("transposed") << true << -1 << -1 << ",x,y\nM1,0.31,0.33\nM2,0.32,0.34\n";
        // The hidden last row still leaves its separator and an empty field at the end of each
        // line. The hidden first row of the next case leaves no field at all.
        QTest::newRow("transposed, y hidden") << true << 1 << -1 << ",x,\nM1,0.31,\nM2,0.32,\n";
        QTest::newRow("transposed, x hidden") << true << 0 << -1 << ",y\nM1,0.33\nM2,0.34\n";
        QTest::newRow("as shown, y hidden") << false << 1 << -1 << ",M1,M2\nx,0.31,0.32\n";
        QTest::newRow("as shown, M1 hidden") << false << -1 << 0 << ",M2\nx,0.32\ny,0.34\n";
        // Transposed, a measurement is a line, so the hidden column takes its whole line away; not
        // transposed, as in the case before, it takes a field out of every line.
        QTest::newRow("transposed, M2 hidden") << true << -1 << 1 << ",x,y\nM1,0.31,0.33\n";
    }

    void allText()
    {
        QFETCH(bool, transposed);
        QFETCH(int, hiddenRow);
        QFETCH(int, hiddenColumn);
        QFETCH(QString, text);
        auto model = grid();
        MeasurementsTable table;
        table.setModel(model.get());
        // The data rows pass -1 where nothing is hidden. 0 is a real index, so the check has to
        // include it.
        if (hiddenRow >= 0)
            table.tableView()->setRowHidden(hiddenRow, true);
        if (hiddenColumn >= 0)
            table.tableView()->setColumnHidden(hiddenColumn, true);
        // The flags after the separator ask for the headers, for the transposed form and for the
        // marked columns only; markedOnly() sets the last one.
        QCOMPARE(table.allText(QLatin1Char(','), true, transposed, false), text);
        // Swapping the characters gives the right tabbed text only because no name or value in
        // grid() holds a comma itself. A fixture with such a cell would need its own expected
        // string.
        QString tabbed = text;
        tabbed.replace(QLatin1Char(','), QLatin1Char('\t'));
        QCOMPARE(table.allText(QLatin1Char('\t'), true, transposed, false), tabbed);
    }

    void emptyTables()
    {
        MeasurementsTable table;
        QCOMPARE(table.allText(QLatin1Char(','), true, false, false), QString());
        // Two named rows without a column: the row names alone are not worth a text, so the result
        // is empty in both orientations, as it is without a model.
        QStandardItemModel noMeasurements(2, 0);
        noMeasurements.setVerticalHeaderLabels({ "x", "y" });
        table.setModel(&noMeasurements);
        QCOMPARE(table.allText(QLatin1Char(','), true, false, false), QString());
        QCOMPARE(table.allText(QLatin1Char(','), true, true, false), QString());
    }

    // Names and values holding the separator, quotes, line feeds or formula
    // characters keep the columns in place and reach a spreadsheet as text.
    void awkwardCellsKeepTheColumns()
    {
        auto model = grid();
        model->setHorizontalHeaderLabels({ "=HYPERLINK(\"x\")", "Lamp, warm" });
        // Only the unformatted value is replaced; the text on screen stays "0.3". The expected
        // "two\nlines" therefore also shows which of the two is exported.
        model->item(0, 0)->setData(QStringLiteral("two\nlines"), Qt::UserRole);
        // Not-a-number here and the invalid variant on the next line must both come out as an
        // empty field, not as "nan" or "0", which a spreadsheet could take for data.
        model->item(1, 1)->setData(std::numeric_limits<double>::quiet_NaN(), Qt::UserRole);
        model->item(1, 0)->setData(QVariant(), Qt::UserRole);
        MeasurementsTable table;
        table.setModel(model.get());
        QString const text = table.allText(QLatin1Char(','), true, false, false);
        // The text is read back instead of compared as a string, so the test fixes what a reader
        // of the format gets and leaves open which fields are quoted.
        QList<QStringList> const lines = ViewsTesting::readRfc4180(text, QLatin1Char(','));
        // Three records are expected although the first value brings a line feed of its own. A
        // failed comparison leaves the function, so the at() calls below stay within the list.
        QCOMPARE(lines.size(), 3);
        // The apostrophe put before the equals sign is part of the field's content, and it is what
        // makes the name reach a spreadsheet as text. The comma in the other name needs no such
        // mark.
        QCOMPARE(lines.at(0), QStringList({ "", "'=HYPERLINK(\"x\")", "Lamp, warm" }));
        QCOMPARE(lines.at(1), QStringList({ "x", "two\nlines", "0.32" }));
        QCOMPARE(lines.at(2), QStringList({ "y", "", "" }));
    }

    void markedOnly()
    {
        auto model = grid();
        // The marks sit in row x alone, false for M1 and true for M2. Row y has none, yet its 0.34
        // is exported: a mark counts for the whole column.
        model->item(0, 0)->setData(false, Qt::UserRole + 1);
        model->item(0, 1)->setData(true, Qt::UserRole + 1);
        MeasurementsTable table;
        table.setModel(model.get());
        QCOMPARE(table.allText(QLatin1Char(','), true, false, true),
                 QStringLiteral(",M2\nx,0.32\ny,0.34\n"));
        // Without headers and transposed, the one marked column becomes a single line holding its
        // two values.
        QCOMPARE(table.allText(QLatin1Char(','), false, true, true), QStringLiteral("0.32,0.34\n"));
    }

    void selectionText_data()
    {
        QTest::addColumn<QList<QPoint>>("cells");
        QTest::addColumn<int>("hiddenColumn");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << QList<QPoint>() << -1 << "";
        // The points are written as column, then row: { 1, 0 } is measurement M2 in row x, whose
        // value is 0.32.
        QTest::newRow("one cell") << QList<QPoint> { { 1, 0 } } << -1 << ",M2\nx,0.32\n";
        // The text spans the rows and columns the selection touches, and the unselected cells
        // between them stay as empty fields so that the values keep their places.
        QTest::newRow("diagonal") << QList<QPoint> { { 0, 0 }, { 1, 1 } } << -1
                                  << ",M1,\nx,0.31,\ny,,0.34\n";
        // The second selected cell lies in the hidden column. Its value 0.34 must not appear, but
        // row y still gets a line, with empty fields.
        QTest::newRow("last column hidden")
            << QList<QPoint> { { 0, 0 }, { 1, 1 } } << 1 << ",M1,\nx,0.31,\ny,,\n";
    }

    void selectionText()
    {
        QFETCH(QList<QPoint>, cells);
        QFETCH(int, hiddenColumn);
        QFETCH(QString, text);
        auto model = grid();
        MeasurementsTable table;
        table.setModel(model.get());
        if (hiddenColumn >= 0)
            table.tableView()->setColumnHidden(hiddenColumn, true);
        // Select adds to what is already selected. A flag that clears first would leave only the
        // last cell, and the diagonal cases would lose 0.31.
        for (QPoint const &cell : cells)
            table.selectionModel()->select(model->index(cell.y(), cell.x()),
                                           QItemSelectionModel::Select);
        QCOMPARE(table.selectedTextNormal(QLatin1Char(','), true), text);
    }

    void copyKeysOnTheGrid()
    {
        auto model = grid();
        MeasurementsTable table;
        table.setModel(model.get());
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // A known text is put there first, since the clipboard is shared and may hold anything;
        // only then can an unchanged clipboard be told from an overwritten one.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // Nothing selected: the clipboard keeps its text.
        QTest::keySequence(table.tableView(), QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

        // Row 1 of column 0 is y under M1. The copy is separated by tabs and carries the headers,
        // so even one cell gives two lines.
        table.selectionModel()->select(model->index(1, 0), QItemSelectionModel::Select);
        QTest::keySequence(table.tableView(), QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("\tM1\ny\t0.33\n"));
        // Pasting must change neither the model nor the clipboard. The selected cell would be the
        // one to change, so its value is read again.
        QTest::keySequence(table.tableView(), QKeySequence::Paste);
        QCOMPARE(model->item(1, 0)->data(Qt::UserRole).toDouble(), 0.33);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("\tM1\ny\t0.33\n"));
    }

    void cellsLookAsTheStylePaintsThem_data()
    {
        QTest::addColumn<QString>("styleSheet");
        QTest::newRow("the style alone") << QString();
        // The program's window: a sheet of its own over the style.
        QTest::newRow("under a style sheet")
            << QStringLiteral("QListView::item:alternate { background: #EEEEEE; } "
                              "QToolBar { border: none; }");
    }

    // The grid paints its cells of one line of text itself, laid out once;
    // the picture is the one the style paints, whatever the cell holds:
    // texts that fit, a text too long for its column, two lines, an empty
    // cell, another alignment, colours and a font of the model's, the
    // selection and the current cell; numbers whose pairs of characters a
    // font may kern ("7.", "/7", "1,1"), letters that may join ("fi").
    void cellsLookAsTheStylePaintsThem()
    {
        QFETCH(QString, styleSheet);
        // Set before the table is created, so the widget is styled by the sheet from the start.
        qApp->setStyleSheet(styleSheet);
        QStandardItemModel model(8, 4);
        QStringList const texts { QStringLiteral("0.3127"),
                                  QStringLiteral("2021-03-04 12:13:14"),
                                  QStringLiteral("a text much wider than its column"),
                                  QStringLiteral("two\nlines"),
                                  QString(),
                                  QString::fromUtf8("µW/m² Δu'v' 5°"),
                                  QStringLiteral("-7.4/7 1,1 +4%"),
                                  QStringLiteral("fit AV 7,7") };
        // Eight rows for eight texts: every column holds each text once, and the roles set below
        // then fall on different kinds of cells. For example, item (3, 0) is the two-line text in
        // bold and item (2, 2) is an empty cell with a background.
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                model.setItem(row, column,
                              new QStandardItem(texts.at((row + column) % texts.size())));
        model.item(0, 1)->setData(int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
        model.item(1, 1)->setData(QColor(Qt::red), Qt::ForegroundRole);
        model.item(2, 2)->setData(QColor(200, 200, 210), Qt::BackgroundRole);
        QFont bold = QApplication::font();
        bold.setBold(true);
        model.item(3, 0)->setData(bold, Qt::FontRole);
        MeasurementsTable table;
        table.setModel(&model);
        QTableView *grid = table.tableView();
        // At 60 pixels the first column is too narrow for the long text in its row 2, which has to
        // be shortened there.
        grid->horizontalHeader()->resizeSection(0, 60);
        table.resize(640, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // The view marks its current cell as focused only while it has the focus itself, so
        // without this the two pictures could agree without showing a focus frame.
        grid->setFocus();
        // NoUpdate moves the current cell without selecting it, so the current cell (4, 2) and the
        // selected cell (1, 3) are painted as two separate states.
        grid->selectionModel()->setCurrentIndex(model.index(4, 2), QItemSelectionModel::NoUpdate);
        grid->selectionModel()->select(model.index(1, 3), QItemSelectionModel::Select);
        QImage const own = grid->viewport()->grab().toImage();
        QAbstractItemDelegate *delegate = grid->itemDelegate();
        Internal::AlternateBackgroundColorDelegate styled(
            nullptr, Qt::white,
            table.palette().brush(QPalette::Active, QPalette::AlternateBase).color());
        // Only the delegate changes between the two grabs. Sizes, selection and focus belong to
        // the same widget, so a difference can come only from how the cells are painted.
        grid->setItemDelegate(&styled);
        QImage const style = grid->viewport()->grab().toImage();
        // The view does not own a delegate, and this one lives on the stack: the former one goes
        // back before it is destroyed.
        grid->setItemDelegate(delegate);
        // Both pictures are already taken, so clearing the sheet does not alter them. It comes
        // before the comparisons because a failing one returns at once and would leave the sheet
        // to later tests.
        qApp->setStyleSheet(QString());
        QCOMPARE(own.size(), style.size());
        QVERIFY(own == style);
    }

    void gridIsWhatQtsTablePaints_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::addColumn<QString>("styleSheet");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("scrolled");
        // The area painted again; empty: the whole viewport.
        QTest::addColumn<QRegion>("area");
        QTest::addColumn<QSize>("size");
        // The colour of the first column's right border, read beside the
        // first row's middle; invalid: not read.
        QTest::addColumn<QColor>("border");
        QSize const roomy(640, 300);
        // Small enough that the table needs both scroll bars; the scrolled cases check that before
        // they move them.
        QSize const small(260, 120);
        // With the first column 60 pixels wide, its border at x = 59 lies within this area, which
        // runs from x = 40 to 169, so painting starts in the middle of a cell.
        QRegion const across(QRect(40, 10, 130, 50));
        QRegion const twoAreas = QRegion(QRect(0, 0, 90, 35)) + QRegion(QRect(100, 40, 200, 70));
        QString const opaque = QStringLiteral("QTableView { gridline-color: #3080C0; }");
        // An alpha of 120 covers about 47 percent in one pass and about 72 percent in two, so a
        // line drawn twice comes out darker. An opaque colour would hide that.
        QString const translucent
            = QStringLiteral("QTableView { gridline-color: rgba(200, 0, 0, 120); }");
        bool const ltr = false;
        bool const rtl = true;
        QTest::newRow("whole, beyond the last cells")
            << ltr << QString() << false << false << QRegion() << roomy << QColor();
        QTest::newRow("whole, right to left")
            << rtl << QString() << false << false << QRegion() << roomy << QColor();
        QTest::newRow("a row and a column hidden")
            << ltr << QString() << true << false << QRegion() << roomy << QColor();
        QTest::newRow("scrolled across and down")
            << ltr << QString() << false << true << QRegion() << small << QColor();
        QTest::newRow("an area across cell borders")
            << ltr << QString() << false << false << across << roomy << QColor();
        QTest::newRow("two areas, hidden, scrolled")
            << ltr << QString() << true << true << twoAreas << small << QColor();
        QTest::newRow("two areas, right to left, scrolled")
            << rtl << QString() << false << true << twoAreas << small << QColor();
        // A border colour is given only where the whole viewport is painted unscrolled with an
        // opaque line. A translucent line mixes with what lies under it and has no fixed colour to
        // expect.
        QTest::newRow("a style sheet's grid colour")
            << ltr << opaque << false << false << QRegion() << roomy << QColor(0x30, 0x80, 0xC0);
        QTest::newRow("a style sheet's grid colour, right to left")
            << rtl << opaque << true << false << QRegion() << roomy << QColor(0x30, 0x80, 0xC0);
        QTest::newRow("a translucent grid colour, two areas")
            << ltr << translucent << false << false << twoAreas << roomy << QColor();
        // Where the lines of a hidden row or column would lie over their
        // neighbours' lines, a translucent colour would show them.
        QTest::newRow("a translucent grid colour, a row and a column hidden")
            << ltr << translucent << true << false << QRegion() << roomy << QColor();
    }

    // The grid draws its lines itself; what it paints is what Qt's own
    // table with the style's cells paints over the same model, columns and
    // rows: the lines where the cells' borders are, in the style's colour,
    // ending with the last cells, the long text shortened as the style does.
    void gridIsWhatQtsTablePaints()
    {
        QFETCH(bool, rightToLeft);
        QFETCH(QString, styleSheet);
        QFETCH(bool, hidden);
        QFETCH(bool, scrolled);
        QFETCH(QRegion, area);
        QFETCH(QSize, size);
        QFETCH(QColor, border);
        Qt::LayoutDirection const direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
        qApp->setStyleSheet(styleSheet);
        auto model = texts();
        MeasurementsTable table;
        table.setLayoutDirection(direction);
        table.setModel(model.get());
        QTableView *grid = table.tableView();
        grid->horizontalHeader()->resizeSection(0, 60);
        table.resize(size);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));

        // The reference table is given the same direction, header type, delegate colours and
        // section sizes; whatever setting is left different would show up as a pixel difference
        // that has nothing to do with painting.
        QTableView qts;
        qts.setLayoutDirection(direction);
        qts.setFrameStyle(0);
        qts.setCornerButtonEnabled(false);
        qts.setEditTriggers(QAbstractItemView::NoEditTriggers);
        qts.setVerticalHeader(new HTMLHeaderView(Qt::Vertical, &qts));
        // The view does not take ownership of a delegate, so the parent passed here is what
        // deletes it.
        qts.setItemDelegate(new Internal::AlternateBackgroundColorDelegate(
            &qts, Qt::white,
            table.palette().brush(QPalette::Active, QPalette::AlternateBase).color()));
        qts.setModel(model.get());
        // Sizes are copied while everything is still visible. A hidden column or row reports a
        // size of 0, so this has to come before the hiding below.
        for (int column = 0; column < model->columnCount(); ++column)
            qts.setColumnWidth(column, grid->columnWidth(column));
        for (int row = 0; row < model->rowCount(); ++row)
            qts.setRowHeight(row, grid->rowHeight(row));
        // The size is that of the inner table view, not of the widget around it, since the two
        // viewports must match to the pixel.
        qts.resize(grid->size());
        qts.show();
        QVERIFY(QTest::qWaitForWindowExposed(&qts));

        for (QTableView *view : { grid, &qts }) {
            // By the pattern in texts(), cell (1, 3) is the empty one, so the selection shows
            // there as bare background between the grid lines.
            view->selectionModel()->select(model->index(1, 3), QItemSelectionModel::Select);
            if (hidden) {
                // Row 2 and column 1 have visible neighbours on both sides, which is where lines
                // of a hidden section could fall on those beside it.
                view->setRowHidden(2, true);
                view->setColumnHidden(1, true);
            }
            if (scrolled) {
                // With a range of 0 the bar would silently keep its value at 0, and the case would
                // pass without having scrolled anything.
                QVERIFY(view->horizontalScrollBar()->maximum() > 0);
                QVERIFY(view->verticalScrollBar()->maximum() > 0);
                view->horizontalScrollBar()->setValue(1);
                view->verticalScrollBar()->setValue(1);
            }
        }
        QCOMPARE(grid->viewport()->size(), qts.viewport()->size());
        QImage const own = painted(grid, area);
        QImage const expected = painted(&qts, area);
        qApp->setStyleSheet(QString());
        if (border.isValid()) {
            // Counted by hand from the headers: the first column's last pixel
            // column (its first, right to left).
            int const column = 0;
            int const row = 0;
            int const left = grid->columnViewportPosition(column);
            // Left to right, a column starting at 0 and 60 wide has its border at 0 + 60 - 1 = 59.
            // Right to left, the border is on the other side, at the column's first pixel. These
            // viewport positions fit the image because the cases with a border colour paint the
            // whole viewport.
            int const x = rightToLeft ? left : left + grid->columnWidth(column) - 1;
            int const y = grid->rowViewportPosition(row) + grid->rowHeight(row) / 2;
            QCOMPARE(QColor(own.pixel(x, y)), border);
            // The last pixel row of the first row, where its bottom line meets the column's
            // border, has to show the line colour too.
            QCOMPARE(
                QColor(own.pixel(x, grid->rowViewportPosition(row) + grid->rowHeight(row) - 1)),
                border);
            // One pixel further into the column the line must be over, which fixes its width at
            // one pixel.
            QVERIFY(QColor(own.pixel(rightToLeft ? x + 1 : x - 1, y)) != border);
        }
        QCOMPARE(own.size(), expected.size());
        // The scan runs row by row and stops at the first difference, so the message names the
        // topmost one, with both colours.
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x)
                if (own.pixel(x, y) != expected.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, Qt's table paints %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(QColor(own.pixel(x, y)).name())
                                         .arg(QColor(expected.pixel(x, y)).name())));
    }
};

VISTREL_TEST(TestMeasurementsTable)
#include "tst_measurementstable.moc"
