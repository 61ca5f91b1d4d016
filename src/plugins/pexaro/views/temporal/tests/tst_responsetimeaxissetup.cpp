/*
 * Runs one scenario for the X and the Y axis of the response-time chart's settings panel, picking
 * signals, setters and child widgets by the axis letter. It loads a maximum, clicks from automatic
 * to custom range and back, and checks which widgets show and which signals go out. The panel must
 * be on screen throughout, because the checks rely on real visibility and mouse clicks.
 */
#include <pexaro/views/temporal/responsetimeaxissetup.h>

#include <testsupport/testregistry.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace Pexaro;

// The response-time chart's axis panel: automatic or fixed range per axis.
class TestResponseTimeAxisSetup : public QObject
{
    Q_OBJECT

private slots:
    // The signal spy stores the scale as a QVariant, which needs the type registered before a spy
    // is made.
    void initTestCase() { qRegisterMetaType<TemporalAxisScale>("TemporalAxisScale"); }

    void customAndAutoPerAxis_data()
    {
        QTest::addColumn<QString>("axis");
        QTest::newRow("x") << "X";
        QTest::newRow("y") << "Y";
    }
    void customAndAutoPerAxis()
    {
        QFETCH(QString, axis);
        bool const x = axis == QLatin1String("X");
        ResponseTimeAxisSetup panel;
        // The children of a window that isn't shown report isVisible() as false, so the checks for
        // hidden boxes would prove nothing without this.
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // No "Normalized" on this panel.
        QVERIFY(!panel.findChild<QRadioButton *>(QStringLiteral("radioButtonYScaleNormal")));
        QSignalSpy scales(&panel,
                          x ? &ResponseTimeAxisSetup::temporalXAxisScaleChanged
                            : &ResponseTimeAxisSetup::temporalYAxisScaleChanged);
        QSignalSpy minimum(&panel,
                           x ? &ResponseTimeAxisSetup::minimumXScaleChanged
                             : &ResponseTimeAxisSetup::minimumYScaleChanged);
        // Loaded as the view does: a chart range of 0 to 1000.
        if (x)
            panel.setMaximumXScale(1000.0);
        else
            panel.setMaximumYScale(1000.0);
        // The axis letter completes the object name, as in "radioButtonXScaleCustom"; renaming a
        // widget in the form breaks the lookup.
        auto *custom
            = panel.findChild<QRadioButton *>(QStringLiteral("radioButton%1ScaleCustom").arg(axis));
        auto *minimumBox
            = panel.findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBoxMinimum%1").arg(axis));
        auto *maximumBox
            = panel.findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBoxMaximum%1").arg(axis));
        auto *maximumLabel
            = panel.findChild<QLabel *>(QStringLiteral("labelMaximum%1Value").arg(axis));
        QVERIFY(!maximumBox->isVisible());
        QCOMPARE(maximumLabel->text(), QStringLiteral("Auto"));

        // On the indicator: a stretched button is hit only there and on its text.
        QTest::mouseClick(custom, Qt::LeftButton, Qt::NoModifier, QPoint(6, custom->height() / 2));
        QCOMPARE(scales.count(), 1);
        QCOMPARE(scales.last().at(0).value<TemporalAxisScale>(), CustomScale);
        QVERIFY(maximumBox->isVisible());
        QVERIFY(!maximumLabel->isVisible());
        QCOMPARE(minimumBox->value(), 0.0);
        QCOMPARE(maximumBox->value(), 1000.0);
        // Neither loading the maximum nor choosing the custom range may announce a minimum, since
        // it stayed at 0.
        QCOMPARE(minimum.count(), 0);

        // The same value again: nothing; a typed value once.
        minimumBox->setValue(0.0);
        QCOMPARE(minimum.count(), 0);
        minimumBox->setValue(12.5);
        QCOMPARE(minimum.count(), 1);
        QCOMPARE(x ? panel.minimumXScale() : panel.minimumYScale(), 12.5);

        auto *automatic
            = panel.findChild<QRadioButton *>(QStringLiteral("radioButton%1ScaleAuto").arg(axis));
        QTest::mouseClick(automatic, Qt::LeftButton, Qt::NoModifier,
                          QPoint(6, automatic->height() / 2));
        // The second signal is for the return to automatic; the edit of the minimum in between
        // added none.
        QCOMPARE(scales.count(), 2);
        QCOMPARE(scales.last().at(0).value<TemporalAxisScale>(), AutoScale);
        QVERIFY(!maximumBox->isVisible());
        QCOMPARE(maximumLabel->text(), QStringLiteral("Auto"));
    }
};

VISTREL_TEST(TestResponseTimeAxisSetup)
#include "tst_responsetimeaxissetup.moc"
