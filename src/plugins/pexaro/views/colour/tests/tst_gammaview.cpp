// The gamma chart and view: points per display mode, axis titles, the
// chart following model and selection, the view's switches, list, pause,
// clipboard and its empty state, and a gamma series from the KV-900.
#include "measurementfixtures.h"
#include "pexarotesting.h"
#include "screenshots.h"

#include <pexaro/core/colorimeterworkspace.h>
#include <pexaro/core/gammameasurement.h>
#include <pexaro/views/colour/gammaplot.h>
#include <pexaro/views/colour/gammaview.h>
#include <pexaro/views/common/measurementslistwidget.h>
#include <pexaro/views/common/viewstate.h>

#include <colorimeter/virtualcolorimeter.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/measurementproxymodel.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <testsupport/testregistry.h>

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>
#include <qwt_symbol.h>
#include <qwt_text.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTest>
#include <QToolBar>

#include <cmath>

using Pexaro::GammaPlot;
using Pexaro::GammaView;

namespace {

using Points = QVector<QPointF>;

// A gamma series whose readings have these Y values; X is Y / 2 and Z is
// Y x 2.
Application::IMeasurementPtr series(QString const &name, QVector<double> const &Y,
                                    QColor const &color = Qt::magenta)
{
    QList<Meter::IReadingPtr> readings;
    for (double y : Y)
        readings << ViewsTesting::tristimulusReading(Spectrane::Tristimulus(y / 2, y, y * 2));
    auto m = QSharedPointer<Pexaro::GammaMeasurement>::create(readings);
    m->setName(name);
    m->setColor(color);
    return m;
}

QVector<double> levels(int n)
{
    QVector<double> y;
    for (int i = 0; i < n; ++i)
        y << 1.0 + i * i;
    return y;
}

struct GammaViewProject
{
    QSharedPointer<Application::MeasurementProject> project
        = QSharedPointer<Application::MeasurementProject>::create();
    Application::HierarchicalMeasurementsModel model { project };
    QItemSelectionModel selection { &model };
};

QString leftTitle(GammaPlot &plot)
{
    return plot.plot()->axisTitle(QwtPlot::yLeft).text();
}

bool gammaViewNear(Points const &a, Points const &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (qAbs(a.at(i).x() - b.at(i).x()) > 1e-9 || qAbs(a.at(i).y() - b.at(i).y()) > 1e-9)
            return false;
    return true;
}

// Counts the paint events of a widget.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

bool showsIcon(QAction *action, char const *name)
{
    QIcon const expected(QStringLiteral(":/pexaro/images/") + QLatin1String(name));
    return action->icon().pixmap(16).toImage() == expected.pixmap(16).toImage();
}

} // namespace

class TestGammaView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    // The points of the Y and X curves for the display flags.
    void points_data()
    {
        QTest::addColumn<QVector<double>>("Y");
        QTest::addColumn<bool>("normalization");
        QTest::addColumn<bool>("log");
        QTest::addColumn<bool>("colorScale");
        QTest::addColumn<Points>("y");
        QTest::addColumn<Points>("x");

        QVector<double> const five = { 1, 4, 16, 36, 64 };
        QTest::newRow("normalized, grey levels of five")
            << five << true << false << false
            << Points { { 0, 1.5625 }, { 63, 6.25 }, { 127, 25 }, { 191, 56.25 }, { 255, 100 } }
            << Points {};
        QTest::newRow("absolute with colour")
            << five << false << false << true
            << Points { { 0, 1 }, { 63, 4 }, { 127, 16 }, { 191, 36 }, { 255, 64 } }
            << Points { { 0, 0.5 }, { 63, 2 }, { 127, 8 }, { 191, 18 }, { 255, 32 } };
        QTest::newRow("log above black, two readings")
            << QVector<double> { 1, 101 } << false << true << true
            << Points { { std::log10(255.0), 2.0 } }
            << Points { { std::log10(255.0), std::log10(50.0) } };
        QTest::newRow("normalization wins over log")
            << QVector<double> { 10, 40 } << true << true << false
            << Points { { 0, 25 }, { 255, 100 } } << Points {};
        QTest::newRow("one reading draws nothing")
            << QVector<double> { 50 } << true << false << true << Points {} << Points {};
        QTest::newRow("no readings")
            << QVector<double> {} << false << false << false << Points {} << Points {};
    }

    void points()
    {
        QFETCH(QVector<double>, Y);
        QFETCH(bool, normalization);
        QFETCH(bool, log);
        QFETCH(bool, colorScale);
        QFETCH(Points, y);
        QFETCH(Points, x);
        GammaViewProject p;
        p.project->addMeasurement(series("G", Y));
        GammaPlot plot;
        plot.setNormalizationEnabled(normalization);
        plot.setLogEnabled(log);
        plot.setColorScaleEnabled(colorScale);
        plot.setModel(&p.model);
        QModelIndex const row = p.model.index(0, 0);
        QCOMPARE(plot.curveRows().size(), 1);
        QVERIFY2(gammaViewNear(plot.curvePoints(row, GammaPlot::Y), y),
                 qPrintable(QString::number(plot.curvePoints(row, GammaPlot::Y).size())));
        QVERIFY(gammaViewNear(plot.curvePoints(row, GammaPlot::X), x));
        QCOMPARE(plot.curvePoints(row, GammaPlot::Z).isEmpty(), x.isEmpty());
        QCOMPARE(plot.curveColor(row, GammaPlot::Y), QColor(192, 192, 192));
    }

    // The grey level of reading i of n is i x 255 / (n - 1), rounded down.
    void greyLevels()
    {
        GammaViewProject p;
        p.project->addMeasurement(series("25", levels(25)));
        p.project->addMeasurement(series("2", levels(2)));
        GammaPlot plot;
        plot.setGammaMode(Pexaro::MultipleGamma);
        plot.setModel(&p.model);
        QList<double> xs;
        for (QPointF const &point : plot.curvePoints(p.model.index(0, 0), GammaPlot::Y))
            xs << point.x();
        QCOMPARE(xs.mid(0, 5), (QList<double> { 0, 10, 21, 31, 42 }));
        QCOMPARE(xs.size(), 25);
        QCOMPARE(xs.last(), 255.0);
        QCOMPARE(plot.curvePoints(p.model.index(1, 0), GammaPlot::Y).size(), 2);
        QCOMPARE(plot.curvePoints(p.model.index(1, 0), GammaPlot::Y).last().x(), 255.0);
    }

    void titles_data()
    {
        QTest::addColumn<bool>("normalization");
        QTest::addColumn<bool>("log");
        QTest::addColumn<bool>("colorScale");
        QTest::addColumn<QString>("title");
        QTest::newRow("default") << true << false << false << "Normalized Gray Shade";
        QTest::newRow("plain") << false << false << false << "Gray Shade";
        QTest::newRow("colour") << false << false << true << "Color";
        QTest::newRow("normalized colour") << true << false << true << "Normalized Color";
        QTest::newRow("log") << false << true << false << "Y";
        QTest::newRow("log colour") << false << true << true << "X,Y,Z";
        QTest::newRow("normalized log") << true << true << false << "Normalized Y";
        QTest::newRow("all") << true << true << true << "Normalized X,Y,Z";
    }

    void titles()
    {
        QFETCH(bool, normalization);
        QFETCH(bool, log);
        QFETCH(bool, colorScale);
        QFETCH(QString, title);
        GammaPlot plot;
        QCOMPARE(plot.plot()->title().text(), QStringLiteral("Gamma"));
        QCOMPARE(plot.plot()->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Gray Level, V"));
        plot.setNormalizationEnabled(normalization);
        plot.setLogEnabled(log);
        plot.setColorScaleEnabled(colorScale);
        QCOMPARE(leftTitle(plot), title);
    }

    // Single mode: the current row, else the newest insertion's last row;
    // multiple mode: every gamma row, two insertions in one turn included,
    // with the current one drawn black. Other kinds, removal and reset.
    void followsModelAndSelection()
    {
        GammaViewProject p;
        p.project->addMeasurement(series("A", levels(3), Qt::red));
        p.project->addMeasurement(series("B", levels(4), Qt::blue));
        GammaPlot plot;
        plot.setModel(&p.model);
        plot.setSelectionModel(&p.selection);
        QCOMPARE(plot.curveRows().size(), 1);
        QCOMPARE(plot.curveRows().first().row(), 1);
        // A drawn series: no hint over it.
        QVERIFY(plot.hintText().isEmpty());

        p.selection.setCurrentIndex(p.model.index(0, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(plot.curveRows().size(), 1);
        QCOMPARE(plot.curveRows().first().row(), 0);

        // Two insertions in one turn: each row read where it was announced.
        p.project->addMeasurement(series("C", levels(5)));
        p.project->addMeasurement(series("D", levels(6)));
        QCOMPARE(plot.curveRows().first().row(), 0);
        QTRY_COMPARE(plot.curveRows().first().row(), 3);
        QCOMPARE(plot.curvePoints(p.model.index(3, 0), GammaPlot::Y).size(), 6);

        plot.setGammaMode(Pexaro::MultipleGamma);
        QCOMPARE(plot.curveRows().size(), 4);
        p.project->addMeasurement(ViewsTesting::tristimulusMeasurement("not gamma", { 1, 1, 1 }));
        p.project->addMeasurement(series("E", levels(7)));
        p.project->addMeasurement(series("F", levels(8)));
        QTRY_COMPARE(plot.curveRows().size(), 6);
        QCOMPARE(plot.curvePoints(p.model.index(5, 0), GammaPlot::Y).size(), 7);
        QCOMPARE(plot.curvePoints(p.model.index(6, 0), GammaPlot::Y).size(), 8);

        p.selection.setCurrentIndex(p.model.index(1, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(plot.curveColor(p.model.index(1, 0), GammaPlot::Z), QColor(Qt::black));
        p.selection.setCurrentIndex(p.model.index(2, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(plot.curveColor(p.model.index(1, 0), GammaPlot::X), QColor(Qt::blue));
        QCOMPARE(plot.curveColor(p.model.index(2, 0), GammaPlot::Y), QColor(Qt::black));

        p.project->removeMeasurement(p.project->measurements().at(2));
        QCOMPARE(plot.curveRows().size(), 5);

        // Single mode on a row of another kind keeps the newest gamma
        // measurement (F, now row 5) drawn.
        plot.setGammaMode(Pexaro::SingleGamma);
        p.selection.setCurrentIndex(p.model.index(3, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(plot.curveRows().size(), 1);
        QCOMPARE(plot.curveRows().first().row(), 5);
        QCOMPARE(plot.curvePoints(p.model.index(5, 0), GammaPlot::Y).size(), 8);
        QCOMPARE(GammaPlot::gamma(nullptr).Y(), 0.0);

        plot.setModel(nullptr);
        QCOMPARE(plot.curveRows().size(), 0);
    }

    // A capture that is no gamma series leaves the shown chart as it was:
    // its canvas is not painted again (with no series it shows its hint on
    // an empty canvas, which every capture painted anew); a series is
    // drawn at once.
    void capturesOfOtherKindsPaintNothing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("withSeries");
        QTest::newRow("single, no series") << int(Pexaro::SingleGamma) << false;
        QTest::newRow("single, a series") << int(Pexaro::SingleGamma) << true;
        QTest::newRow("multiple, no series") << int(Pexaro::MultipleGamma) << false;
        QTest::newRow("multiple, a series") << int(Pexaro::MultipleGamma) << true;
    }

    void capturesOfOtherKindsPaintNothing()
    {
        QFETCH(int, mode);
        QFETCH(bool, withSeries);
        GammaViewProject p;
        if (withSeries)
            p.project->addMeasurement(series("A", levels(4), Qt::red));
        GammaPlot plot;
        plot.setGammaMode(Pexaro::GammaMode(mode));
        plot.setModel(&p.model);
        plot.setSelectionModel(&p.selection);
        plot.resize(500, 400);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        auto const settle = [] {
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            }
        };
        settle();
        PaintCount painted(plot.plot()->canvas());
        for (int i = 0; i < 3; ++i) {
            p.project->addMeasurement(
                ViewsTesting::tristimulusMeasurement(QStringLiteral("T%1").arg(i), { 1, 1, 1 }));
            settle();
        }
        QCOMPARE(painted.count, 0);
        QCOMPARE(plot.curveRows().size(), withSeries ? 1 : 0);

        p.project->addMeasurement(series("B", levels(5), Qt::blue));
        QTRY_COMPARE(plot.curveRows().size(), mode == Pexaro::MultipleGamma && withSeries ? 2 : 1);
        QTRY_VERIFY(painted.count > 0);
    }

    // The series are drawn as plain curves of their own draw them: lines
    // in the series' line colour (grey, black for the current row), then
    // circles of 8 pixels filled with the measurement's colour and
    // outlined red, green and blue for X, Y and Z, series after series in
    // the model's order. The reference is the same plot with the chart's
    // series hidden and one Qwt curve attached for each drawn channel.
    void seriesDrawAsCurvesOfTheirOwn_data()
    {
        QTest::addColumn<bool>("colorScale");
        QTest::addColumn<bool>("log");
        QTest::addColumn<int>("current");
        QTest::newRow("grey lines, Y alone") << false << false << -1;
        QTest::newRow("X, Y and Z, the second series current") << true << false << 1;
        QTest::newRow("logarithms above black, the first current") << true << true << 0;
    }

    void seriesDrawAsCurvesOfTheirOwn()
    {
        QFETCH(bool, colorScale);
        QFETCH(bool, log);
        QFETCH(int, current);
        QList<QColor> const fills = { Qt::red, Qt::darkCyan, Qt::magenta };
        GammaViewProject p;
        p.project->addMeasurement(series("A", levels(4), fills.at(0)));
        p.project->addMeasurement(series("B", { 2, 3, 9, 30, 70 }, fills.at(1)));
        p.project->addMeasurement(series("C", { 5, 8, 20 }, fills.at(2)));
        GammaPlot plot;
        plot.setGammaMode(Pexaro::MultipleGamma);
        plot.setNormalizationEnabled(!log);
        plot.setLogEnabled(log);
        plot.setColorScaleEnabled(colorScale);
        plot.setModel(&p.model);
        plot.setSelectionModel(&p.selection);
        if (current >= 0)
            p.selection.setCurrentIndex(p.model.index(current, 0),
                                        QItemSelectionModel::ClearAndSelect);
        plot.resize(480, 360);
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        QImage const drawn = plot.image();

        QwtPlot *const chart = plot.plot();
        for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
            chart->setAxisScaleDiv(axis, chart->axisScaleDiv(axis));
        QwtPlotItemList const items = chart->itemList(QwtPlotItem::Rtti_PlotUserItem + 7);
        QCOMPARE(items.size(), 1);
        items.first()->setVisible(false);
        Qt::GlobalColor const outline[3] = { Qt::red, Qt::green, Qt::blue };
        QList<QwtPlotCurve *> curves;
        for (int row = 0; row < fills.size(); ++row) {
            for (int c = 0; c < 3; ++c) {
                auto const channel = GammaPlot::Channel(c);
                Points const points = plot.curvePoints(p.model.index(row, 0), channel);
                if (points.isEmpty())
                    continue;
                auto *curve = new QwtPlotCurve(QString());
                curve->setItemAttribute(QwtPlotItem::Legend, false);
                curve->setPen(QPen(row == current ? QColor(Qt::black) : QColor(192, 192, 192)));
                auto *symbol = new QwtSymbol(QwtSymbol::Ellipse);
                symbol->setSize(8, 8);
                symbol->setBrush(QBrush(fills.at(row)));
                symbol->setPen(
                    QPen(QBrush(outline[c]), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
                curve->setSymbol(symbol);
                curve->setSamples(points);
                curve->attach(chart);
                curves << curve;
            }
        }
        QCOMPARE(curves.size(), colorScale ? 9 : 3);
        QImage const reference = plot.image();
        qDeleteAll(curves);
        QVERIFY(!drawn.isNull());
        QVERIFY2(drawn == reference,
                 "the chart's series differ from plain curves of the same points");
    }

    // Removing most of the series (the chart then gathers what it keeps)
    // leaves the others with their points and colours, in their order.
    void removalsKeepTheOtherSeries()
    {
        GammaViewProject p;
        for (int i = 0; i < 8; ++i)
            p.project->addMeasurement(series(QString::number(i), levels(2 + i)));
        GammaPlot plot;
        plot.setGammaMode(Pexaro::MultipleGamma);
        plot.setModel(&p.model);
        plot.setSelectionModel(&p.selection);
        Application::IMeasurementList const all = p.project->measurements();
        // Of eight series with 2 to 9 levels, those with 3, 6 and 8 stay.
        for (int i : { 0, 2, 3, 5, 7 })
            p.project->removeMeasurement(all.at(i));
        QCOMPARE(plot.curveRows().size(), 3);
        QList<int> sizes;
        for (QPersistentModelIndex const &row : plot.curveRows())
            sizes << plot.curvePoints(row, GammaPlot::Y).size();
        QCOMPARE(sizes, (QList<int> { 3, 6, 8 }));
        // Normalised to the brightest level: the last point is at 100.
        QCOMPARE(plot.curvePoints(p.model.index(1, 0), GammaPlot::Y).last(), QPointF(255, 100));
        p.selection.setCurrentIndex(p.model.index(2, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(plot.curveColor(p.model.index(2, 0), GammaPlot::Y), QColor(Qt::black));
        QCOMPARE(plot.curveColor(p.model.index(0, 0), GammaPlot::Y), QColor(192, 192, 192));
        p.project->addMeasurement(series("new", levels(4)));
        QTRY_COMPARE(plot.curveRows().size(), 4);
        QCOMPARE(plot.curvePoints(p.model.index(3, 0), GammaPlot::Y).size(), 4);
    }

    // The chart is never blank while gamma data exists: a measurement of
    // another kind as the newest or current row, the normalisation toggled
    // twice, and a model reset that comes back with the rows (a workspace
    // opened again) all leave the newest gamma measurement drawn.
    void neverBlankWhileGammaDataExists()
    {
        GammaViewProject p;
        p.project->addMeasurement(series("A", levels(3), Qt::red));
        p.project->addMeasurement(series("B", levels(5), Qt::blue));
        p.project->addMeasurement(ViewsTesting::tristimulusMeasurement("not gamma", { 1, 1, 1 }));
        GammaPlot plot;
        plot.setModel(&p.model);
        plot.setSelectionModel(&p.selection);
        auto drawsB = [&] {
            return plot.curveRows().size() == 1 && plot.curveRows().first().row() == 1
                && plot.curvePoints(p.model.index(1, 0), GammaPlot::Y).size() == 5;
        };
        QVERIFY(drawsB());
        p.selection.setCurrentIndex(p.model.index(2, 0), QItemSelectionModel::ClearAndSelect);
        plot.toggleNormalization();
        plot.toggleNormalization();
        QVERIFY(drawsB());
        // Another kind inserted (the plot takes it queued): the drawing stays.
        p.project->addMeasurement(ViewsTesting::tristimulusMeasurement("later", { 2, 2, 2 }));
        QCoreApplication::sendPostedEvents();
        QVERIFY(drawsB());
        // A reset that comes back with its rows, as when a workspace opens.
        p.model.reset();
        QVERIFY(drawsB());
    }

    // The view: four visible switches and a hidden log switch whose icons
    // follow the chart, the list with the gamma columns, pause and resume.
    void viewSwitchesAndList()
    {
        GammaViewProject p;
        p.project->addMeasurement(series("A", { 1, 4, 16, 64 }));
        GammaView view(nullptr);
        view.setModel(&p.model);
        QVERIFY(!view.canExportData());
        QStringList visible;
        for (QAction *action : view.toolBar()->actions())
            if (action->isVisible())
                visible << action->text();
        QCOMPARE(visible,
                 (QStringList { "Toggle measurement list", "Toggle Color", "Toggle Mode",
                                "Toggle Normalization" }));
        QVERIFY(!view.logAction()->isVisible());
        QVERIFY(showsIcon(view.colorAction(), "grayscale_16x16.png"));
        QVERIFY(showsIcon(view.modeAction(), "chart-single_16x16.png"));
        QVERIFY(showsIcon(view.normalizationAction(), "gamma_normal_16x16.png"));
        QVERIFY(showsIcon(view.logAction(), "log_16x16.png"));

        view.colorAction()->trigger();
        QVERIFY(view.plot()->isColorScaleEnabled());
        QVERIFY(showsIcon(view.colorAction(), "grayscale_color_16x16.png"));
        view.normalizationAction()->trigger();
        QVERIFY(!view.plot()->isNormalizationEnabled());
        QVERIFY(showsIcon(view.normalizationAction(), "gamma_16x16.png"));
        view.toggleLog();
        QVERIFY(view.plot()->isLogEnabled());
        QVERIFY(showsIcon(view.logAction(), "log_active_16x16.png"));
        view.modeAction()->trigger();
        QCOMPARE(view.plot()->gammaMode(), Pexaro::MultipleGamma);
        QVERIFY(showsIcon(view.modeAction(), "chart-multi_16x16.png"));
        view.toggleMode();
        QCOMPARE(view.plot()->gammaMode(), Pexaro::SingleGamma);
        QVERIFY(showsIcon(view.modeAction(), "chart-single_16x16.png"));
        view.modeAction()->setIcon(QIcon());
        view.setGammaMode(Pexaro::SingleGamma);
        QVERIFY(view.modeAction()->icon().isNull());

        QVERIFY(view.listPanel()->isHidden());
        view.toolBar()->actions().at(0)->trigger();
        QVERIFY(!view.listPanel()->isHidden());
        QAbstractItemModel *list = view.listView()->model();
        QCOMPARE(list->columnCount(), 3);
        QCOMPARE(list->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Gamma Y"));

        view.pause();
        QVERIFY(!view.listView()->model());
        QCOMPARE(view.plot()->curveRows().size(), 0);
        p.project->addMeasurement(series("B", { 2, 8 }));
        view.resume();
        QCOMPARE(view.listView()->model()->rowCount(), 2);
        QCOMPARE(view.plot()->curveRows().size(), 1);
        QCOMPARE(view.plot()->curveRows().first().row(), 1);
    }

    // The copy of an empty chart is still a picture; the state is an empty
    // map, read back as long as it is one.
    void copyAndEmptyState()
    {
        GammaView view(nullptr);
        view.resize(600, 400);
        // The empty chart says what to capture.
        QVERIFY2(
            view.plot()->hintText().startsWith(QStringLiteral("No gamma measurement to show.")),
            qPrintable(view.plot()->hintText()));
        view.copy();
        QVERIFY(QApplication::clipboard()->mimeData()->hasImage());

        QByteArray const state = view.saveState();
        QVariantMap map;
        map.insert("x", 1);
        QVERIFY(Pexaro::Internal::ViewState::read(state, map));
        QVERIFY(map.isEmpty());
        QVERIFY(view.restoreState(state));
        QVERIFY(!view.restoreState(QByteArray()));
        QVERIFY(!view.restoreState(state.left(state.size() - 1)));
        QVERIFY(view.plot()->isNormalizationEnabled());
    }

    // A gamma series of five grey levels from the KV-900 reaches the
    // workspace's view named "Gamma" at grey levels 0, 63, 127, 191, 255.
    void gammaSeriesFromTheKV900()
    {
        PexaroTesting::Fixture fixture;
        Pexaro::ColorimeterWorkspace workspace(fixture.application());
        auto *view = dynamic_cast<GammaView *>(workspace.view(QStringLiteral("Gamma"), 0));
        QVERIFY(view);
        QCOMPARE(view->objectName(), QStringLiteral("Gamma View"));

        QVector<double> const Y = { 0.5, 12.0, 45.0, 98.0, 180.0 };
        QVERIFY(fixture.captureFromKV900(workspace, Y.size(),
                                         [&Y](Colorimeter::VirtualColorimeter &meter, int i) {
                                             meter.setNormalizeY(true);
                                             meter.setNormalYLevel(Y.at(i));
                                         }));

        // The five grey levels, black first, as the gamma kind collects them.
        Pexaro::GammaMeasurementType kind;
        kind.setMeasurementCount(5);
        Application::IMeasurementList const captured = workspace.project()->measurements();
        QCOMPARE(captured.size(), 5);
        for (int slot = 0; slot < 5; ++slot) {
            auto m = qSharedPointerObjectCast<Application::Measurement>(captured.at(4 - slot));
            QVERIFY(kind.setReading(slot, m->reading()));
        }
        Application::IMeasurementPtr const gamma = kind.createMeasurement();
        QVERIFY(gamma);
        gamma->setName(QStringLiteral("Gamma 5"));
        workspace.project()->removeMeasurements(captured);
        workspace.addMeasurement(gamma);
        QTRY_COMPARE(view->plot()->curveRows().size(), 1);

        view->toggleColorScale();
        QModelIndex const row = workspace.model()->index(0, 0);
        Points const points = view->plot()->curvePoints(row, GammaPlot::Y);
        QCOMPARE(points.size(), 5);
        QList<double> xs;
        for (int i = 0; i < 5; ++i) {
            xs << points.at(i).x();
            QVERIFY2(qAbs(points.at(i).y() - 100.0 * Y.at(i) / 180.0) < 0.01,
                     qPrintable(QString::number(points.at(i).y())));
        }
        QCOMPARE(xs, (QList<double> { 0, 63, 127, 191, 255 }));
        QCOMPARE(view->plot()->curvePoints(row, GammaPlot::X).size(), 5);

        view->setParent(nullptr);
        view->resize(900, 560);
        view->toggleDataView();
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QVERIFY(ViewsTesting::saveScreenshot(view->grab().toImage(),
                                             QStringLiteral("colourviews-gamma-kv900")));
        view->setParent(&workspace);
    }
};

VISTREL_TEST(TestGammaView)
#include "tst_gammaview.moc"
