#include "measurementfixtures.h"

#include <pexarotesting.h>

#include <pexaro/views/table/measurementstable.h>
#include <pexaro/views/table/measurementsview.h>

#include <corvane/model/measurement.h>
#include <corvane/model/measurementproject.h>

#include <testsupport/testregistry.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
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
        view.resize(change.endsWith(QLatin1String("scrolled")) ? 420 : 1400, 240);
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
            QRect const its = QRect(grid->columnViewportPosition(column), 0,
                                    grid->columnWidth(column), viewport.height())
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

private:
    std::unique_ptr<PexaroTesting::Fixture> m_fixture;
};

VISTREL_TEST(TestMeasurementsGrid)
#include "tst_measurementsgrid.moc"
