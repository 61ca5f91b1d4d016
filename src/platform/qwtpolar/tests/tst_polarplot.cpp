#include <qwt_point_polar.h>
#include <qwt_polar_curve.h>
#include <qwt_polar_grid.h>
#include <qwt_polar_plot.h>
#include <qwt_polar_renderer.h>
#include <testsupport/testregistry.h>

#include <qwt_round_scale_draw.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVector>

namespace {

class PointsData : public QwtSeriesData<QwtPointPolar>
{
public:
    explicit PointsData(QVector<QwtPointPolar> points)
        : m_points(std::move(points))
    { }
    size_t size() const override { return size_t(m_points.size()); }
    QwtPointPolar sample(size_t i) const override { return m_points.at(int(i)); }
    QRectF boundingRect() const override { return QRectF(0, 0, 360, 100); }

private:
    QVector<QwtPointPolar> m_points;
};

// Counts the labels it was asked for.
class CountingScaleDraw : public QwtRoundScaleDraw
{
public:
    QwtText label(double value) const override
    {
        asked << value;
        return value >= 360.0 ? QwtText() : QwtText(QString::number(value));
    }
    mutable QList<double> asked;
};

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
}

} // namespace

class tst_PolarPlot : public QObject
{
    Q_OBJECT

private slots:
    // Points land where azimuth (counter-clockwise from the right) and radius
    // say, through the widget's own painting and through the renderer alike.
    void curveIsDrawnAtItsPolarPositions_data()
    {
        QTest::addColumn<bool>("throughRenderer");
        QTest::newRow("widget") << false;
        QTest::newRow("renderer") << true;
    }
    void curveIsDrawnAtItsPolarPositions()
    {
        QFETCH(bool, throughRenderer);
        QwtPolarPlot plot;
        plot.setFrameStyle(QFrame::NoFrame);
        plot.setTitle(QStringLiteral("Title"));
        plot.setScale(QwtPolar::Azimuth, 0.0, 360.0, 360.0 / 14);
        plot.setScale(QwtPolar::Radius, 0.0, 100.0);
        plot.resize(400, 400);

        auto *curve = new QwtPolarCurve(QString());
        curve->setPen(QPen(Qt::red, 3));
        // A spoke straight up from half the radius to the rim.
        curve->setData(new PointsData({ QwtPointPolar(90, 50), QwtPointPolar(90, 100) }));
        curve->attach(&plot);

        QImage image(plot.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        if (throughRenderer) {
            QPainter painter(&image);
            QwtPolarRenderer().render(&plot, &painter, QRectF(image.rect()));
        } else {
            plot.render(&image);
        }
        QRectF const canvas = plot.plotRect(QRectF(image.rect()));
        QPointF const pole = canvas.center();
        double const r = canvas.width() / 2;
        QVERIFY(r > 100);
        auto const at = [&](double dx, double dy) {
            return image.pixel(int(pole.x() + dx), int(pole.y() + dy));
        };
        QVERIFY(isRed(at(0, -0.75 * r)));
        QVERIFY(!isRed(at(0, 0.75 * r)));
        QVERIFY(!isRed(at(0, -0.25 * r)));
        QVERIFY(!isRed(at(0.75 * r, 0)));
    }

    // A fixed azimuth step gives its major ticks from 0 to 360 and the asked
    // number of minor ticks between; the grid labels every major tick
    // through the scale draw it was given, and an empty label is skipped.
    void scaleTicksAndLabels()
    {
        QwtPolarPlot plot;
        plot.setScale(QwtPolar::Azimuth, 0.0, 360.0, 360.0 / 14);
        plot.setScaleMaxMinor(QwtPolar::Azimuth, 2);
        plot.setScale(QwtPolar::Radius, 0.0, 100.0);
        QwtScaleDiv const *azimuth = plot.scaleDiv(QwtPolar::Azimuth);
        QCOMPARE(azimuth->ticks(QwtScaleDiv::MajorTick).size(), 15);
        QCOMPARE(azimuth->ticks(QwtScaleDiv::MinorTick).size(), 28);
        QCOMPARE(azimuth->upperBound(), 360.0);
        QwtScaleDiv const *radius = plot.scaleDiv(QwtPolar::Radius);
        QCOMPARE(radius->lowerBound(), 0.0);
        QCOMPARE(radius->upperBound(), 100.0);
        QVERIFY(radius->ticks(QwtScaleDiv::MajorTick).contains(100.0));

        auto *grid = new QwtPolarGrid;
        auto *draw = new CountingScaleDraw;
        grid->setAzimuthScaleDraw(draw);
        grid->showAxis(QwtPolar::AxisLeft, true);
        grid->attach(&plot);
        plot.resize(300, 300);
        QImage image(plot.size(), QImage::Format_ARGB32);
        plot.render(&image);
        // Every major tick is asked for its label (the plot also asks them
        // to keep the labels room); the one of 360 is empty and skipped.
        for (double const tick : azimuth->ticks(QwtScaleDiv::MajorTick))
            QVERIFY2(draw->asked.contains(tick), qPrintable(QString::number(tick)));
        QRectF const canvas = plot.plotRect();
        QList<QwtPolarGrid::Label> const labels
            = grid->labels(QwtPolar::AxisAzimuth, canvas.center(), canvas.width() / 2, plot.font());
        QCOMPARE(labels.size(), 14);
        QCOMPARE(labels.first().text.text(), QStringLiteral("0"));
    }

    // Attached items die with the plot; a detached one is the caller's.
    void plotOwnsAttachedItems()
    {
        auto *detached = new QwtPolarCurve(QStringLiteral("c"));
        {
            QwtPolarPlot plot;
            auto *grid = new QwtPolarGrid;
            grid->attach(&plot);
            detached->attach(&plot);
            auto *curve = new QwtPolarCurve(QStringLiteral("d"));
            curve->attach(&plot);
            QCOMPARE(plot.itemList().size(), 3);
            // Sorted by z: grid (10) below curves (20).
            QCOMPARE(plot.itemList().first(), grid);
            detached->detach();
            QCOMPARE(plot.itemList().size(), 2);
            delete curve;
            QCOMPARE(plot.itemList().size(), 1);
        }
        QCOMPARE(detached->plot(), nullptr);
        delete detached;
    }
};

VISTREL_TEST(tst_PolarPlot)
#include "tst_polarplot.moc"
