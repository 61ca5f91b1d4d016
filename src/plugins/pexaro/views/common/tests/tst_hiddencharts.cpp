// Charts out of sight while captures come: the spectral and CRI charts draw
// the rows they heard of once they are shown again. What they keep for that
// costs the model no persistent index per capture (the model moves every
// persistent index below an inserted row, so each capture took longer than
// the last), and shown again a chart draws what a chart made then over the
// same rows draws.
#include "pexarotesting.h"

#include <pexaro/core/standardmeasurement.h>
#include <pexaro/views/colour/criplot.h>
#include <pexaro/views/spectral/spectralplot.h>

#include <colorimeter/readings.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproject.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/testregistry.h>

#include <QDateTime>
#include <QImage>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace Pexaro;

// Named apart: the suite's sources are compiled together.
namespace HiddenChartsTest {

// The model of the charts, telling how many persistent indexes it keeps.
class CountingModel : public Application::HierarchicalMeasurementsModel
{
public:
    using HierarchicalMeasurementsModel::HierarchicalMeasurementsModel;
    int persistentIndexCount() const { return persistentIndexList().size(); }
};

// A lamp of its own temperature and colour.
Application::IMeasurementPtr capture(int i)
{
    auto reading = QSharedPointer<Colorimeter::SpectralReading>::create(
        Spectrane::Spectrum::blackbody(380, 780, 10, 2500 + 7 * (i % 500)),
        QDateTime(QDate(2026, 3, 2), QTime(9, 0)).addSecs(i));
    auto measurement = QSharedPointer<StandardMeasurement>::create(reading);
    measurement->setName(QStringLiteral("Lamp %1").arg(i + 1));
    measurement->setColor(QColor::fromHsv((37 * i) % 360, 200, 200));
    return measurement;
}

// One kind of chart as the test drives it: made in one of its two modes,
// bound to the model and the selection the way its view binds them, what
// it draws (each curve's row, colour and values, sorted, and the current
// measurement) and its picture.
struct Chart
{
    std::function<QWidget *(bool multiple)> make;
    std::function<void(QWidget *, QAbstractItemModel *, QItemSelectionModel *)> bind;
    std::function<QStringList(QWidget *)> drawn;
    std::function<QImage(QWidget *)> image;
};

Chart spectralChart()
{
    Chart chart;
    chart.make = [](bool multiple) {
        auto *plot = new SpectralPlot;
        plot->setSpectralMode(multiple ? MultipleSpectraMode : SingleSpectrumMode);
        return plot;
    };
    chart.bind = [](QWidget *widget, QAbstractItemModel *model, QItemSelectionModel *selection) {
        auto *plot = static_cast<SpectralPlot *>(widget);
        plot->setSelectionModel(selection);
        plot->setModel(model);
    };
    chart.drawn = [](QWidget *widget) {
        auto const *plot = static_cast<SpectralPlot *>(widget);
        QStringList lines;
        for (QPersistentModelIndex const &row : plot->curveRows()) {
            QStringList points;
            for (QPointF const &point : plot->curvePoints(row))
                points << QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
            lines << QStringLiteral("row %1 %2: %3")
                         .arg(row.row())
                         .arg(plot->curveColor(row).name(), points.join(QLatin1Char(' ')));
        }
        lines.sort();
        // The fill draws only when shown: a hidden one may follow any curve.
        if (plot->isFillVisible()) {
            QStringList fill;
            for (QPointF const &point : plot->fillPoints())
                fill << QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
            lines << QStringLiteral("fill: ") + fill.join(QLatin1Char(' '));
        }
        // One curve is the current measurement's; among many, the current
        // one is drawn as the others are.
        if (plot->spectralMode() == SingleSpectrumMode)
            lines << QStringLiteral("current %1")
                         .arg(plot->currentMeasurement() ? plot->currentMeasurement()->name()
                                                         : QStringLiteral("none"));
        return lines;
    };
    chart.image = [](QWidget *widget) { return static_cast<SpectralPlot *>(widget)->image(); };
    return chart;
}

Chart criChart()
{
    Chart chart;
    chart.make = [](bool multiple) {
        auto *plot = new CRIPlot;
        plot->setCRIMode(multiple ? CRIPlot::MultiMode : CRIPlot::SingleMode);
        return plot;
    };
    chart.bind = [](QWidget *widget, QAbstractItemModel *model, QItemSelectionModel *selection) {
        auto *plot = static_cast<CRIPlot *>(widget);
        plot->setSelectionModel(selection);
        plot->setModel(model);
    };
    chart.drawn = [](QWidget *widget) {
        auto const *plot = static_cast<CRIPlot *>(widget);
        QStringList lines;
        for (QPersistentModelIndex const &row : plot->curveRows()) {
            QStringList values;
            for (double value : plot->curveValues(row))
                values << QString::number(value, 'g', 12);
            lines << QStringLiteral("row %1 %2: %3")
                         .arg(row.row())
                         .arg(plot->curveColor(row).name(), values.join(QLatin1Char(' ')));
        }
        lines.sort();
        return lines;
    };
    chart.image = [](QWidget *widget) { return static_cast<CRIPlot *>(widget)->image(); };
    return chart;
}

// What a chart draws whatever rows its curves stand at now.
QStringList wherever(QStringList lines)
{
    lines.replaceInStrings(QRegularExpression(QStringLiteral("^row \\d+ ")), QString());
    lines.sort();
    return lines;
}

} // namespace HiddenChartsTest

Q_DECLARE_METATYPE(HiddenChartsTest::Chart)

class TestHiddenCharts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    void shownAgainDrawsAsMadeAfresh_data()
    {
        QTest::addColumn<HiddenChartsTest::Chart>("chart");
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("captures");
        for (bool const multiple : { false, true }) {
            // One curve drawn from ten thousand rows; every curve drawn
            // from a few hundred.
            int const captures = multiple ? 150 : 10000;
            for (QString const change : { "added first", "added last", "newest removed" }) {
                QString const name = QStringLiteral("%1, ") + (multiple ? "multiple" : "single")
                    + QStringLiteral(", ") + change;
                QTest::newRow(qPrintable(name.arg(QStringLiteral("Spectrum"))))
                    << HiddenChartsTest::spectralChart() << multiple << change << captures;
                QTest::newRow(qPrintable(name.arg(QStringLiteral("CRI"))))
                    << HiddenChartsTest::criChart() << multiple << change << captures;
            }
        }
    }

    // A shown chart is hidden behind another page of its window; captures
    // come one per turn, newest first or last; shown again it draws what a
    // chart made then over the same model and selection draws, and the
    // captures it waited for kept no persistent index.
    void shownAgainDrawsAsMadeAfresh()
    {
        QFETCH(HiddenChartsTest::Chart, chart);
        QFETCH(bool, multiple);
        QFETCH(QString, change);
        QFETCH(int, captures);
        auto const project = QSharedPointer<Application::MeasurementProject>::create();
        HiddenChartsTest::CountingModel model(project);
        QItemSelectionModel selection(&model);
        for (int i = 0; i < 3; ++i)
            project->addMeasurement(HiddenChartsTest::capture(i));

        QWidget window;
        window.resize(640, 480);
        auto *stack = new QStackedWidget(&window);
        (new QVBoxLayout(&window))->addWidget(stack);
        auto *other = new QWidget;
        stack->addWidget(other);
        QWidget *hidden = chart.make(multiple);
        stack->addWidget(hidden);
        stack->setCurrentWidget(hidden);
        chart.bind(hidden, &model, &selection);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        QVERIFY(!chart.drawn(hidden).isEmpty());
        stack->setCurrentWidget(other);
        QCoreApplication::processEvents();
        QVERIFY(!hidden->isVisible());

        int const kept = model.persistentIndexCount();
        QStringList const before = HiddenChartsTest::wherever(chart.drawn(hidden));
        bool const first = change != QLatin1String("added last");
        for (int i = 3; i < 3 + captures; ++i) {
            if (first)
                project->insertMeasurement(HiddenChartsTest::capture(i), 0);
            else
                project->addMeasurement(HiddenChartsTest::capture(i));
            QCoreApplication::processEvents();
        }
        if (change == QLatin1String("newest removed")) {
            project->removeMeasurement(project->measurements().first());
            QCoreApplication::processEvents();
        }
        QCOMPARE(model.persistentIndexCount(), kept);
        // Out of sight it drew nothing new.
        QCOMPARE(HiddenChartsTest::wherever(chart.drawn(hidden)), before);

        stack->setCurrentWidget(hidden);
        QCoreApplication::processEvents();
        QStringList const caughtUp = chart.drawn(hidden);
        QVERIFY(HiddenChartsTest::wherever(caughtUp) != before);

        std::unique_ptr<QWidget> const fresh(chart.make(multiple));
        stack->addWidget(fresh.get());
        stack->setCurrentWidget(fresh.get());
        chart.bind(fresh.get(), &model, &selection);
        QCoreApplication::processEvents();
        QStringList const expected = chart.drawn(fresh.get());
        QCOMPARE(caughtUp.size(), expected.size());
        for (int line = 0; line < expected.size(); ++line)
            QCOMPARE(caughtUp.at(line), expected.at(line));
        // One curve over the same axes: the same picture. (Many curves
        // cross in the order they came, which a fresh chart cannot know.)
        if (!multiple) {
            QCOMPARE(hidden->size(), fresh->size());
            QImage const shown = chart.image(hidden);
            QVERIFY(!shown.isNull());
            QVERIFY(shown == chart.image(fresh.get()));
        }
    }
};

VISTREL_TEST(TestHiddenCharts)
#include "tst_hiddencharts.moc"
