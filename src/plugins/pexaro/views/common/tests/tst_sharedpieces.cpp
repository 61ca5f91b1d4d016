// The pieces the views share: the colour columns' formatters, the row
// colouring delegate and the coordinate tracker.
#include "pexarotesting.h"

#include <pexaro/core/fields/measurementdataformatter.h>
#include <pexaro/core/kinds/standardmeasurement.h>
#include <pexaro/views/common/alternatebackgroundcolordelegate.h>
#include <pexaro/views/common/plottracker.h>

#include "testinggroup.h"
#include <colorimeter/readings.h>
#include <corvane/model/imeasurement.h>
#include <spectrane/colorimetry/cct.h>
#include <spectrane/colorimetry/cie.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <testsupport/testregistry.h>

#include <qwt_plot.h>
#include <qwt_text.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTest>

using Pexaro::Internal::MeasurementDataFormatter;

namespace {

Application::IMeasurementPtr measurementWith(Spectrane::Tristimulus const &value)
{
    auto reading = QSharedPointer<Colorimeter::TristimulusReading>::create(
        value, Spectrane::CIE1931_2Degree, QDateTime::currentDateTimeUtc());
    auto m = QSharedPointer<Pexaro::StandardMeasurement>::create(reading);
    m->setName(QStringLiteral("M1"));
    return m;
}

// Exposes the delegate's option filling.
class Delegate : public Pexaro::Internal::AlternateBackgroundColorDelegate
{
public:
    using AlternateBackgroundColorDelegate::AlternateBackgroundColorDelegate;
    QBrush background(QModelIndex const &index) const
    {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option.backgroundBrush;
    }
};

// Exposes the tracker's text.
class Tracker : public Pexaro::PlotTracker
{
public:
    using PlotTracker::PlotTracker;
    QwtText text(QPointF const &pos) const { return trackerTextF(pos); }
};

} // namespace

class TestSharedPieces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    // u, v and CCT of the current reading's 2-degree value; anything that is
    // not a measurement with a usable tristimulus value gives no value.
    void colourFormatters_data()
    {
        QTest::addColumn<Application::IMeasurementPtr>("measurement");
        QTest::addColumn<QVariant>("u");
        QTest::addColumn<QVariant>("v");
        QTest::addColumn<QVariant>("cctText");
        QTest::addColumn<QVariant>("name");

        // A value on the Planckian locus at 5000 K, and D65.
        QPointF const planck = Spectrane::CCT::to_uv(5000.0);
        QTest::newRow("5000 K") << measurementWith(
            Spectrane::CIE::Yuv_to_XYZ(100.0, planck.x(), planck.y()))
                                << QVariant(QString::number(planck.x(), 'f', 4))
                                << QVariant(QString::number(planck.y(), 'f', 4))
                                << QVariant(QStringLiteral("5000 °K or so"))
                                << QVariant(QStringLiteral("M1"));
        QTest::newRow("D65") << measurementWith(Spectrane::Tristimulus(95.047, 100.0, 108.883))
                             << QVariant(QStringLiteral("0.1978"))
                             << QVariant(QStringLiteral("0.3122")) << QVariant()
                             << QVariant(QStringLiteral("M1"));
        QTest::newRow("zero value")
            << measurementWith(Spectrane::Tristimulus(0, 0, 0)) << QVariant() << QVariant()
            << QVariant() << QVariant(QStringLiteral("M1"));
        QTest::newRow("far off the locus")
            << measurementWith(Spectrane::Tristimulus(5.0, 1.0, 0.0)) << QVariant() << QVariant()
            << QVariant() << QVariant(QStringLiteral("M1"));
        auto empty = Application::IMeasurementPtr(new Pexaro::StandardMeasurement);
        empty->setName(QStringLiteral("E"));
        QTest::newRow("no reading")
            << empty << QVariant() << QVariant() << QVariant() << QVariant(QStringLiteral("E"));
        QTest::newRow("not a measurement") << Application::IMeasurementPtr(new TestingGroup)
                                           << QVariant() << QVariant() << QVariant() << QVariant();
        QTest::newRow("null") << Application::IMeasurementPtr() << QVariant() << QVariant()
                              << QVariant() << QVariant();
    }
    void colourFormatters()
    {
        QFETCH(Application::IMeasurementPtr, measurement);
        QFETCH(QVariant, u);
        QFETCH(QVariant, v);
        QFETCH(QVariant, cctText);
        QFETCH(QVariant, name);
        QString const f = QStringLiteral("%1");
        // "far off the locus" has u, v but no temperature.
        if (QByteArray(QTest::currentDataTag()) == "far off the locus") {
            QVERIFY(MeasurementDataFormatter::CIEu(measurement, true, 1.0, f).isValid());
            QVERIFY(!MeasurementDataFormatter::k_CCT(measurement, true, 1.0, f).isValid());
            QVERIFY(!MeasurementDataFormatter::k_CCT(measurement, false, 1.0, f).isValid());
            return;
        }
        QCOMPARE(MeasurementDataFormatter::CIEu(measurement, false, 7.0, f), u);
        QCOMPARE(MeasurementDataFormatter::CIEv(measurement, true, 1.0, f), v);
        QVariant const cct
            = MeasurementDataFormatter::k_CCT(measurement, true, 3.0, QStringLiteral("%1 °K"));
        if (cctText.isValid())
            QVERIFY2(cct.toString().contains(
                         QRegularExpression(QStringLiteral("^(4999|5000|5001) °K$"))),
                     qPrintable(cct.toString()));
        else if (QByteArray(QTest::currentDataTag()) == "D65")
            QVERIFY(
                cct.toString().contains(QRegularExpression(QStringLiteral("^6[45]\\d\\d °K$"))));
        else
            QVERIFY(!cct.isValid());
        QCOMPARE(MeasurementDataFormatter::measurementName(measurement, true, 2.0, f), name);
        QVariant const number = MeasurementDataFormatter::k_CCT(measurement, false, 1.0, f);
        QCOMPARE(number.isValid(), cct.isValid());
        if (cctText.isValid()) {
            QCOMPARE(number.userType(), int(QMetaType::Double));
            QVERIFY(qAbs(number.toDouble() - 5000) < 2.0);
        }
    }

    // Rows the model leaves without background alternate between the two
    // colours; a background from the model wins.
    void delegateColoursRowsWithoutModelBackground()
    {
        QStandardItemModel model(4, 1);
        model.setData(model.index(2, 0), QColor(207, 255, 207, 128), Qt::BackgroundRole);
        Delegate delegate(nullptr, Qt::white, QColor(Qt::yellow));
        QCOMPARE(delegate.background(model.index(0, 0)).color(), QColor(Qt::white));
        QCOMPARE(delegate.background(model.index(1, 0)).color(), QColor(Qt::yellow));
        QCOMPARE(delegate.background(model.index(2, 0)).color(), QColor(207, 255, 207, 128));
        QCOMPARE(delegate.background(model.index(3, 0)).color(), QColor(Qt::yellow));
        QCOMPARE(delegate.background(model.index(3, 0)).style(), Qt::SolidPattern);
    }

    // The tracker follows the pointer on the canvas without selecting and
    // shows the coordinates on a translucent white ground.
    void trackerShowsCoordinatesOnTranslucentWhite()
    {
        QwtPlot plot;
        plot.setAxisScale(QwtPlot::xBottom, 0, 1);
        plot.setAxisScale(QwtPlot::yLeft, 0, 1);
        Tracker tracker(plot.canvas());
        QCOMPARE(tracker.trackerMode(), QwtPicker::AlwaysOn);
        QCOMPARE(tracker.rubberBand(), QwtPicker::NoRubberBand);
        QCOMPARE(tracker.trackerPen().color(), QColor(Qt::darkBlue));
        QCOMPARE(tracker.xAxis(), int(QwtPlot::xBottom));
        QCOMPARE(tracker.yAxis(), int(QwtPlot::yLeft));
        QwtText const text = tracker.text(QPointF(0.25, 0.5));
        QCOMPARE(text.text(), QStringLiteral("0.2500, 0.5000"));
        QColor expected(Qt::white);
        expected.setAlpha(200);
        QCOMPARE(text.backgroundBrush().color(), expected);
    }
};

VISTREL_TEST(TestSharedPieces)
#include "tst_sharedpieces.moc"
