#include "measurementfixtures.h"

#include <pexarotesting.h>

#include <pexaro/views/table/measurementstable.h>
#include <pexaro/views/table/measurementsview.h>

#include <corvane/model/measurement.h>
#include <corvane/model/measurementproject.h>

#include <testsupport/testregistry.h>

#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>
#include <QVector>
#include <QWindow>

using namespace Pexaro;
using namespace ViewsTesting;

namespace {

// The region of every paint the watched widget received.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget *watched) { watched->installEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return QObject::eventFilter(watched, event);
    }
    QRegion painted;
};

// Paints what is due, as the event loop would once the change is done.
void paintWhatIsDue()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// What the screen shows of `widget`: the window's pixels, not a fresh
// rendering.
QImage onScreen(QWidget *widget)
{
    QWidget *window = widget->window();
    QImage const whole = window->windowHandle()->screen()->grabWindow(window->winId()).toImage();
    return whole.copy(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()))
        .convertToFormat(QImage::Format_RGB32);
}

// The same after every widget of the window was painted whole again.
QImage afterWholeRepaint(QWidget *widget)
{
    QWidget *window = widget->window();
    window->update();
    for (QWidget *child : window->findChildren<QWidget *>())
        child->update();
    paintWhatIsDue();
    return onScreen(widget);
}

// The bounding rectangle of the pixels that differ; empty when none do.
QRect differingPixels(QImage const &shown, QImage const &expected)
{
    if (shown.size() != expected.size())
        return shown.rect() | expected.rect();
    QRect differing;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != expected.pixel(x, y))
                differing |= QRect(x, y, 1, 1);
    return differing;
}

QString described(QRect const &rect)
{
    return QStringLiteral("pixels differ within %1x%2 at (%3, %4)")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x())
        .arg(rect.y());
}

Application::IMeasurementPtr measurementNamed(QString const &name, double value)
{
    auto *measurement = new Application::Measurement;
    measurement->setName(name);
    measurement->setProperty("testValue", value);
    return Application::IMeasurementPtr(measurement);
}

QStringList columnNames(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("M%1").arg(i);
    return list;
}

// The column header's height and every column's width of a Data view shown
// over `model`, once its geometry is laid out.
struct Laid
{
    int headerHeight = 0;
    QVector<int> widths;
};

Laid laidOut(MeasurementsView &view)
{
    paintWhatIsDue();
    QTableView const *grid = view.table()->tableView();
    Laid laid;
    laid.headerHeight = grid->horizontalHeader()->height();
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        laid.widths << grid->columnWidth(column);
    return laid;
}

} // namespace

// The Data view's grid as a capture adds a column: what the user sees is
// what a whole repaint would show, and only the new column is painted for it.
class TestMeasurementsGrid : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture.reset(new PexaroTesting::Fixture); }
    void cleanup() { m_fixture.reset(); }

    void captureRepaintsItsColumn_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("name");
        // What the grid paints: the new column or the whole viewport.
        QTest::addColumn<QString>("painted");
        // A name like the others keeps the column as wide as theirs; a long
        // one widens it to its text, which moves the columns right of it.
        QString const wide = QStringLiteral("Lamp 2856 K on the far bench, second try");
        QTest::newRow("first column, texts alike") << "first"
                                                   << "M7"
                                                   << "column";
        QTest::newRow("first column, wider texts") << "first" << wide << "column";
        QTest::newRow("last column, texts alike") << "last"
                                                  << "M7"
                                                  << "column";
        QTest::newRow("last column, wider texts") << "last" << wide << "column";
        // Rows reaching below the view's bottom.
        QTest::newRow("first column, view shorter than its rows") << "first short"
                                                                  << "M7"
                                                                  << "column";
        // Where cells may not be where moving them puts them (scrolled
        // across, a column went, the table runs right to left), the grid is
        // painted whole, as before.
        QTest::newRow("first column, scrolled across") << "first scrolled"
                                                       << "M7"
                                                       << "whole";
        QTest::newRow("first column, scrolled across, wider texts")
            << "first scrolled" << wide << "whole";
        QTest::newRow("a measurement removed") << "remove" << QString() << "whole";
        QTest::newRow("right to left") << "first right-to-left"
                                       << "M7"
                                       << "whole";
    }

    void captureRepaintsItsColumn()
    {
        QFETCH(QString, change);
        QFETCH(QString, name);
        QFETCH(QString, painted);
        SmallProject small(columnNames(6));
        MeasurementsView view(nullptr);
        if (change.endsWith(QLatin1String("right-to-left")))
            view.setLayoutDirection(Qt::RightToLeft);
        view.setModel(small.model.get());
        // Wide enough for a wider column without a scroll bar coming, which
        // would resize the viewport.
        view.resize(change.endsWith(QLatin1String("scrolled")) ? 420 : 1400,
                    change.endsWith(QLatin1String("short")) ? 70 : 240);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView *grid = view.table()->tableView();
        if (change.endsWith(QLatin1String("scrolled"))) {
            QScrollBar *bar = grid->horizontalScrollBar();
            QVERIFY(bar->maximum() > 0);
            bar->setValue(bar->maximum());
        }
        // A selected cell and the current one move with their measurement.
        grid->selectionModel()->setCurrentIndex(grid->model()->index(1, 2),
                                                QItemSelectionModel::ClearAndSelect);
        paintWhatIsDue();

        QHeaderView *header = grid->horizontalHeader();
        PaintRecorder recorder(grid->viewport());
        PaintRecorder headerRecorder(header->viewport());
        int const oldCount = grid->model()->columnCount();
        if (change == QLatin1String("remove")) {
            small.project->removeMeasurement(small.measurement(2));
        } else if (change.startsWith(QLatin1String("last"))) {
            small.project->addMeasurement(measurementNamed(name, 6.5));
        } else {
            small.project->insertMeasurement(measurementNamed(name, 6.5), 0);
        }
        paintWhatIsDue();
        QImage const shown = onScreen(grid);
        QImage const shownHeader = onScreen(header);

        int const column = change.startsWith(QLatin1String("last")) ? oldCount : 0;
        if (change != QLatin1String("remove")) {
            QCOMPARE(grid->model()->columnCount(), oldCount + 1);
            QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(), name);
        }
        QRect const viewport = grid->viewport()->rect();
        if (painted == QLatin1String("column")) {
            // Its cells: below the last row there is only the background.
            int const rowsHeight = grid->verticalHeader()->length();
            QCOMPARE(rowsHeight < viewport.height(), !change.endsWith(QLatin1String("short")));
            QRect const its = QRect(grid->columnViewportPosition(column), 0,
                                    grid->columnWidth(column), rowsHeight)
                & viewport;
            QVERIFY(!its.isEmpty());
            QCOMPARE(recorder.painted, QRegion(its));
            // In the header, its section and those beside it at most.
            int const left = header->sectionViewportPosition(qMax(0, column - 1));
            int const right = column + 1 < header->count()
                ? header->sectionViewportPosition(column + 1) + header->sectionSize(column + 1)
                : its.right() + 1;
            QRect const beside(left, 0, right - left, header->viewport()->height());
            QVERIFY(!headerRecorder.painted.isEmpty());
            QVERIFY2(beside.contains(headerRecorder.painted.boundingRect()),
                     qPrintable(QStringLiteral("header painted %1 px wide of %2")
                                    .arg(headerRecorder.painted.boundingRect().width())
                                    .arg(beside.width())));
        } else {
            QCOMPARE(recorder.painted, QRegion(viewport));
        }
        // The user sees what a whole repaint shows.
        QRect const differing = differingPixels(shown, afterWholeRepaint(grid));
        QVERIFY2(differing.isEmpty(), qPrintable(described(differing)));
        QRect const differingHeader = differingPixels(shownHeader, afterWholeRepaint(header));
        QVERIFY2(differingHeader.isEmpty(), qPrintable(described(differingHeader)));
    }

    // Each capture widens the range of the bar across the columns, scrolled
    // or not. After each, the bar on the screen is what a whole repaint
    // shows; once its slider is as short as the style draws it, a capture at
    // the start paints nothing of the bar (while it shortened, the bar was
    // painted). Moved to its end, the bar shows the last column.
    void scrollBarAfterCaptures_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("atEnd");
        QTest::newRow("application's style") << QString() << false;
        QTest::newRow("Windows style") << QStringLiteral("Windows") << false;
        QTest::newRow("style sheet") << QStringLiteral("sheet") << false;
        QTest::newRow("scrolled to the end, captures added last") << QString() << true;
    }

    void scrollBarAfterCaptures()
    {
        QFETCH(QString, style);
        QFETCH(bool, atEnd);
        std::unique_ptr<QStyle> const windows(QStyleFactory::create(QStringLiteral("Windows")));
        SmallProject small(columnNames(6));
        MeasurementsView view(nullptr);
        view.setModel(small.model.get());
        view.resize(420, 240);
        QScrollBar *bar = view.table()->tableView()->horizontalScrollBar();
        if (style == QLatin1String("Windows")) {
            QVERIFY(windows);
            bar->setStyle(windows.get());
        } else if (style == QLatin1String("sheet")) {
            bar->setStyleSheet(QStringLiteral(
                "QScrollBar:horizontal { height: 15px; background: #ddd; margin: 0 16px; }"
                "QScrollBar::handle:horizontal { min-width: 24px; background: #68a; }"
                "QScrollBar::add-line:horizontal { width: 16px; subcontrol-position: right; }"
                "QScrollBar::sub-line:horizontal { width: 16px; subcontrol-position: left; }"));
        }
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        paintWhatIsDue();
        if (atEnd) {
            QVERIFY(bar->maximum() > 0);
            bar->setValue(bar->maximum());
            paintWhatIsDue();
        }
        PaintRecorder recorder(bar);
        int quiet = 0;
        int painted = 0;
        for (int i = 0; i < 60; ++i) {
            recorder.painted = QRegion();
            auto measurement = measurementNamed(QStringLiteral("M%1").arg(7 + i), i + 0.5);
            if (atEnd)
                small.project->addMeasurement(measurement);
            else
                small.project->insertMeasurement(measurement, 0);
            paintWhatIsDue();
            (recorder.painted.isEmpty() ? quiet : painted) += 1;
            QRect const differing = differingPixels(onScreen(bar), afterWholeRepaint(bar));
            QVERIFY2(differing.isEmpty(),
                     qPrintable(QStringLiteral("capture %1: ").arg(i + 1) + described(differing)));
        }
        QVERIFY(bar->maximum() > 0);
        QVERIFY2(
            painted > 0,
            qPrintable(QStringLiteral("bar at %1 of %2").arg(bar->value()).arg(bar->maximum())));
        // The bar reaches the last column: moved to its end, the grid shows
        // the last capture whole.
        QTableView *grid = view.table()->tableView();
        bar->setValue(bar->maximum());
        paintWhatIsDue();
        int const last = grid->model()->columnCount() - 1;
        QCOMPARE(last, 65);
        int const left = grid->columnViewportPosition(last);
        QVERIFY2(left >= 0 && left + grid->columnWidth(last) <= grid->viewport()->width(),
                 qPrintable(QStringLiteral("last column at %1 of %2 px")
                                .arg(left)
                                .arg(grid->viewport()->width())));
        // Left at the old end, the slider moves at every capture.
        if (!atEnd)
            QVERIFY(quiet > 0);
    }

    // The grid's layout after each capture (the scroll bars' ranges and
    // steps, the headers' and viewport's places) is the one Qt's table lays
    // out for the same columns: a capture that changes only the range across
    // sets that range alone, one that changes more is laid out whole.
    void layoutAfterCapturesIsQtsOwn_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("width");
        QTest::newRow("captures first") << "first" << 420;
        QTest::newRow("captures last, scrolled to the end") << "last" << 420;
        QTest::newRow("captures first, a column hidden") << "hidden" << 420;
        QTest::newRow("a wide title comes") << "wide" << 420;
        QTest::newRow("a tall title comes") << "tall" << 420;
        QTest::newRow("viewport narrower than a column") << "first" << 150;
        QTest::newRow("columns that just fit, then do not") << "first" << 900;
    }

    void layoutAfterCapturesIsQtsOwn()
    {
        QFETCH(QString, change);
        QFETCH(int, width);
        SmallProject small(columnNames(3));
        MeasurementsView view(nullptr);
        view.setModel(small.model.get());
        view.resize(width, 240);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView *grid = view.table()->tableView();
        if (change == QLatin1String("hidden"))
            grid->setColumnHidden(1, true);
        paintWhatIsDue();
        auto const layout = [grid] {
            QScrollBar const *across = grid->horizontalScrollBar();
            QScrollBar const *down = grid->verticalScrollBar();
            auto const place = [](QRect const &r) {
                return QStringLiteral("%1,%2 %3x%4")
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height());
            };
            return QStringLiteral("across %1-%2 page %3 step %4 at %5%6; down to %7 page %8%9; "
                                  "offset %10; viewport %11, header %12, rows %13")
                .arg(across->minimum())
                .arg(across->maximum())
                .arg(across->pageStep())
                .arg(across->singleStep())
                .arg(across->value())
                .arg(across->isVisibleTo(grid) ? QString() : QStringLiteral(" hidden"))
                .arg(down->maximum())
                .arg(down->pageStep())
                .arg(down->isVisibleTo(grid) ? QString() : QStringLiteral(" hidden"))
                .arg(grid->horizontalHeader()->offset())
                .arg(place(grid->viewport()->geometry()),
                     place(grid->horizontalHeader()->geometry()),
                     place(grid->verticalHeader()->geometry()));
        };
        for (int i = 0; i < 24; ++i) {
            QString name = QStringLiteral("M%1").arg(4 + i);
            if (i == 12 && change == QLatin1String("wide"))
                name = QStringLiteral("Lamp 2856 K on the far bench, second try");
            if (i == 12 && change == QLatin1String("tall"))
                name = QStringLiteral("Lamp\nsecond bench");
            auto measurement = measurementNamed(name, i + 0.5);
            if (change == QLatin1String("last")) {
                small.project->addMeasurement(measurement);
            } else {
                small.project->insertMeasurement(measurement, 0);
            }
            paintWhatIsDue();
            if (change == QLatin1String("last"))
                grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
            auto const captured = layout();
            // Qt's table lays the grid out afresh over the same columns.
            grid->doItemsLayout();
            QCOMPARE(captured, layout());
        }
    }

    // Captures laid out in sight, then out of sight a measurement goes: the
    // grid that shrank lays out at once, its bar across one column shorter
    // (the columns are alike), as on the screen.
    void shrinkOutOfSightAfterCaptures()
    {
        SmallProject small(columnNames(3));
        QWidget window;
        window.resize(420, 240);
        auto *view = new MeasurementsView(nullptr);
        view->setParent(&window);
        view->setModel(small.model.get());
        view->setGeometry(0, 0, 420, 240);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int i = 0; i < 24; ++i) {
            small.project->insertMeasurement(
                measurementNamed(QStringLiteral("M%1").arg(4 + i), i + 0.5), 0);
            paintWhatIsDue();
        }
        QScrollBar const *bar = view->table()->tableView()->horizontalScrollBar();
        int const before = bar->maximum();
        QVERIFY(before > 0);
        view->hide();
        small.project->removeMeasurement(small.measurement(5));
        paintWhatIsDue();
        QCOMPARE(bar->maximum(), before - 1);
    }

    // The header after many captures, one column each, against a Data view
    // built afresh over the same measurements and against Qt's own header
    // over the same model: the tallest of the first and last hundred shown
    // titles sets its height, so a tall title counts while it is among
    // those, and a renamed or removed one by the next capture.
    void headerAfterCapturesIsAFreshOne_data()
    {
        QTest::addColumn<QStringList>("names");
        // What follows the captures: "", "rename", "rename wide", "remove" or
        // "font".
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("tall");
        QString const tall = QStringLiteral("Lamp\nsecond bench");
        auto plain = [](int from, int count) {
            QStringList list;
            for (int i = from; i < from + count; ++i)
                list << QStringLiteral("M%1").arg(i);
            return list;
        };
        QTest::newRow("tall title among the first hundred")
            << QStringList(QStringList { tall } + plain(2, 239)) << QString() << true;
        // 207 columns: the last hundred are 107 to 206, the tall one 146.
        QTest::newRow("tall title among the last hundred")
            << QStringList(plain(1, 146) + QStringList { tall } + plain(148, 60)) << QString()
            << true;
        // 257 columns: the last hundred are 157 to 256.
        QTest::newRow("tall title passed by the captures")
            << QStringList(plain(1, 146) + QStringList { tall } + plain(148, 110)) << QString()
            << false;
        QTest::newRow("title renamed tall") << plain(1, 240) << "rename" << true;
        QTest::newRow("tall title removed")
            << QStringList(QStringList { tall } + plain(2, 239)) << "remove" << false;
        QTest::newRow("header font grown") << plain(1, 240) << "font" << true;
        // One-line titles that are not measured while narrower than the
        // widest measured: a wider one still sets the width of the hint,
        // among the first hundred or the last, or once the widest is gone.
        QString const wide = QStringLiteral("Lamp 2856 K on the far bench");
        QTest::newRow("wide title captured")
            << QStringList(plain(1, 100) + QStringList { wide } + plain(102, 20)) << QString()
            << false;
        QTest::newRow("wide title among the last hundred")
            << QStringList(plain(1, 146) + QStringList { wide } + plain(148, 60)) << QString()
            << false;
        QTest::newRow("wide title passed by the captures")
            << QStringList(plain(1, 146) + QStringList { wide } + plain(148, 110)) << QString()
            << false;
        QTest::newRow("wide title removed")
            << QStringList(QStringList { wide } + plain(2, 239)) << "remove" << false;
        QTest::newRow("title renamed wide") << plain(1, 240) << "rename wide" << false;
    }

    void headerAfterCapturesIsAFreshOne()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, then);
        QFETCH(bool, tall);
        QSize const size(900, 240);
        // The height of a header of one-line titles.
        SmallProject oneLine(columnNames(3));
        MeasurementsView reference(nullptr);
        reference.setModel(oneLine.model.get());
        reference.resize(size);
        reference.show();
        QVERIFY(QTest::qWaitForWindowExposed(&reference));
        int const oneLineHeight = laidOut(reference).headerHeight;
        QVERIFY(oneLineHeight > 0);

        // Six measurements, then the others captured one by one.
        int const first = 6;
        SmallProject captured(names.mid(0, first));
        MeasurementsView view(nullptr);
        view.setModel(captured.model.get());
        view.resize(size);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        for (int i = first; i < names.size(); ++i) {
            captured.project->addMeasurement(measurementNamed(names.at(i), i + 0.123456));
            QCoreApplication::processEvents();
        }
        QHeaderView *header = view.table()->tableView()->horizontalHeader();
        QStringList finalNames = names;
        if (then == QLatin1String("rename")) {
            finalNames[3] = QStringLiteral("Lamp\nrenamed");
            captured.measurement(3)->setName(finalNames.at(3));
        } else if (then == QLatin1String("rename wide")) {
            finalNames[3] = QStringLiteral("Lamp 2856 K renamed on the far bench");
            captured.measurement(3)->setName(finalNames.at(3));
        } else if (then == QLatin1String("remove")) {
            captured.project->removeMeasurement(captured.measurement(0));
            finalNames.removeFirst();
        } else if (then == QLatin1String("font")) {
            QFont larger = header->font();
            larger.setPointSizeF(larger.pointSizeF() * 2.0);
            header->setFont(larger);
        }
        // As with Qt's header, the height follows at the next change of the
        // columns: the next capture.
        if (!then.isEmpty()) {
            finalNames << QStringLiteral("Next");
            captured.project->addMeasurement(
                measurementNamed(finalNames.last(), finalNames.size() - 1 + 0.123456));
            QCoreApplication::processEvents();
        }
        QCOMPARE(view.table()->tableView()->model()->columnCount(), finalNames.size());
        Laid const shown = laidOut(view);

        QHeaderView qtHeader(Qt::Horizontal);
        qtHeader.setFont(header->font());
        qtHeader.setSortIndicatorShown(header->isSortIndicatorShown());
        qtHeader.setModel(view.table()->tableView()->model());
        QCOMPARE(header->sizeHint(), qtHeader.sizeHint());
        QCOMPARE(shown.headerHeight > oneLineHeight, tall);

        // A view built afresh (its measurements' values as the captures'
        // were: their index and a fraction).
        SmallProject again(finalNames);
        MeasurementsView fresh(nullptr);
        fresh.table()->tableView()->horizontalHeader()->setFont(header->font());
        fresh.setModel(again.model.get());
        fresh.resize(size);
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        Laid const afresh = laidOut(fresh);
        QCOMPARE(shown.headerHeight, afresh.headerHeight);
        // The columns were fitted as they came; a renamed or removed
        // measurement's column keeps the width it came with.
        if (then.isEmpty() || then == QLatin1String("font"))
            QCOMPARE(shown.widths, afresh.widths);
    }

private:
    std::unique_ptr<PexaroTesting::Fixture> m_fixture;
};

VISTREL_TEST(TestMeasurementsGrid)
#include "tst_measurementsgrid.moc"
