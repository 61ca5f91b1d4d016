#include "rfc4180.h"

#include <pexaro/views/common/alternatebackgroundcolordelegate.h>
#include <pexaro/views/table/measurementstable.h>

#include <testsupport/testregistry.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QImage>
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
            auto *item = new QStandardItem(QString::number(values[r][c], 'f', 1));
            item->setData(values[r][c], Qt::UserRole);
            model->setItem(r, c, item);
        }
    }
    return model;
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
        QTest::newRow("transposed, y hidden") << true << 1 << -1 << ",x,\nM1,0.31,\nM2,0.32,\n";
        QTest::newRow("transposed, x hidden") << true << 0 << -1 << ",y\nM1,0.33\nM2,0.34\n";
        QTest::newRow("as shown, y hidden") << false << 1 << -1 << ",M1,M2\nx,0.31,0.32\n";
        QTest::newRow("as shown, M1 hidden") << false << -1 << 0 << ",M2\nx,0.32\ny,0.34\n";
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
        if (hiddenRow >= 0)
            table.tableView()->setRowHidden(hiddenRow, true);
        if (hiddenColumn >= 0)
            table.tableView()->setColumnHidden(hiddenColumn, true);
        QCOMPARE(table.allText(QLatin1Char(','), true, transposed, false), text);
        QString tabbed = text;
        tabbed.replace(QLatin1Char(','), QLatin1Char('\t'));
        QCOMPARE(table.allText(QLatin1Char('\t'), true, transposed, false), tabbed);
    }

    void emptyTables()
    {
        MeasurementsTable table;
        QCOMPARE(table.allText(QLatin1Char(','), true, false, false), QString());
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
        model->item(0, 0)->setData(QStringLiteral("two\nlines"), Qt::UserRole);
        model->item(1, 1)->setData(std::numeric_limits<double>::quiet_NaN(), Qt::UserRole);
        model->item(1, 0)->setData(QVariant(), Qt::UserRole);
        MeasurementsTable table;
        table.setModel(model.get());
        QString const text = table.allText(QLatin1Char(','), true, false, false);
        QList<QStringList> const lines = ViewsTesting::readRfc4180(text, QLatin1Char(','));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QStringList({ "", "'=HYPERLINK(\"x\")", "Lamp, warm" }));
        QCOMPARE(lines.at(1), QStringList({ "x", "two\nlines", "0.32" }));
        QCOMPARE(lines.at(2), QStringList({ "y", "", "" }));
    }

    void markedOnly()
    {
        auto model = grid();
        model->item(0, 0)->setData(false, Qt::UserRole + 1);
        model->item(0, 1)->setData(true, Qt::UserRole + 1);
        MeasurementsTable table;
        table.setModel(model.get());
        QCOMPARE(table.allText(QLatin1Char(','), true, false, true),
                 QStringLiteral(",M2\nx,0.32\ny,0.34\n"));
        QCOMPARE(table.allText(QLatin1Char(','), false, true, true), QStringLiteral("0.32,0.34\n"));
    }

    void selectionText_data()
    {
        QTest::addColumn<QList<QPoint>>("cells");
        QTest::addColumn<int>("hiddenColumn");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << QList<QPoint>() << -1 << "";
        QTest::newRow("one cell") << QList<QPoint> { { 1, 0 } } << -1 << ",M2\nx,0.32\n";
        QTest::newRow("diagonal") << QList<QPoint> { { 0, 0 }, { 1, 1 } } << -1
                                  << ",M1,\nx,0.31,\ny,,0.34\n";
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
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // Nothing selected: the clipboard keeps its text.
        QTest::keySequence(table.tableView(), QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

        table.selectionModel()->select(model->index(1, 0), QItemSelectionModel::Select);
        QTest::keySequence(table.tableView(), QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("\tM1\ny\t0.33\n"));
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
    // selection and the current cell.
    void cellsLookAsTheStylePaintsThem()
    {
        QFETCH(QString, styleSheet);
        qApp->setStyleSheet(styleSheet);
        QStandardItemModel model(6, 4);
        QStringList const texts { QStringLiteral("0.3127"),
                                  QStringLiteral("2021-03-04 12:13:14"),
                                  QStringLiteral("a text much wider than its column"),
                                  QStringLiteral("two\nlines"),
                                  QString(),
                                  QString::fromUtf8("µW/m² Δu'v' 5°") };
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
        grid->horizontalHeader()->resizeSection(0, 60);
        table.resize(640, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        grid->setFocus();
        grid->selectionModel()->setCurrentIndex(model.index(4, 2), QItemSelectionModel::NoUpdate);
        grid->selectionModel()->select(model.index(1, 3), QItemSelectionModel::Select);
        QImage const own = grid->viewport()->grab().toImage();
        QAbstractItemDelegate *delegate = grid->itemDelegate();
        Internal::AlternateBackgroundColorDelegate styled(
            nullptr, Qt::white,
            table.palette().brush(QPalette::Active, QPalette::AlternateBase).color());
        grid->setItemDelegate(&styled);
        QImage const style = grid->viewport()->grab().toImage();
        grid->setItemDelegate(delegate);
        qApp->setStyleSheet(QString());
        QCOMPARE(own.size(), style.size());
        QVERIFY(own == style);
    }
};

VISTREL_TEST(TestMeasurementsTable)
#include "tst_measurementstable.moc"
