/*
 * Drives the two pop-up panels of the flicker chart through clicks, setters and child widgets
 * looked up by object name. The checks hold three things against one another: the value a getter
 * returns, what the widget shows, and the number of signals a QSignalSpy has recorded. The tests
 * build their own panels and share no panel state; the one step in common is the registration of
 * the enum types, which has to come before any spy.
 */
#include <pexaro/views/temporal/flickerplot.h>
#include <pexaro/views/temporal/flickerplotsetup.h>

#include <testsupport/testregistry.h>

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace Pexaro;

// The two pop-up panels of the flicker chart: domain and mode, axis
// scaling.
class TestFlickerPanels : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this slot once, ahead of the tests. QSignalSpy stores signal arguments as
    // QVariant and finds their type by the name in the signal's signature, so an unregistered enum
    // could not be read back with value<>().
    void initTestCase()
    {
        // The panels' signals name the types as their namespace sees them.
        qRegisterMetaType<TemporalDomain>("TemporalDomain");
        qRegisterMetaType<TemporalMode>("TemporalMode");
        qRegisterMetaType<TemporalAxisScale>("TemporalAxisScale");
    }
    // The spies are never cleared, so the expected counts are running totals over the whole test.
    void domainAndModeAnnounceChangesOnly()
    {
        FlickerPlotSetup panel;
        panel.show();
        // The simulated mouse clicks below go to a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QSignalSpy domains(&panel, &FlickerPlotSetup::temporalDomainChanged);
        QSignalSpy modes(&panel, &FlickerPlotSetup::temporalModeChanged);
        auto *time = panel.findChild<QRadioButton *>(QStringLiteral("radioButtonTimeDomain"));
        auto *frequency
            = panel.findChild<QRadioButton *>(QStringLiteral("radioButtonFrequencyDomain"));
        auto *multiple = panel.findChild<QRadioButton *>(QStringLiteral("radioButtonMultipleMode"));
        QVERIFY(time->isChecked());

        // The selected button again: nothing.
        QTest::mouseClick(time, Qt::LeftButton);
        panel.setTemporalMode(SingleMode);
        // Counts cannot be negative, so a sum of 0 proves that neither signal was sent.
        QCOMPARE(domains.count() + modes.count(), 0);

        QTest::mouseClick(frequency, Qt::LeftButton);
        QCOMPARE(panel.temporalDomain(), FrequencyDomain);
        QCOMPARE(domains.count(), 1);
        QCOMPARE(domains.last().at(0).value<TemporalDomain>(), FrequencyDomain);
        QTest::mouseClick(multiple, Qt::LeftButton);
        QCOMPARE(modes.count(), 1);

        // From outside: the button follows and the change is announced.
        panel.setTemporalDomain(TimeDomain);
        QVERIFY(time->isChecked());
        // One signal came from the click on the frequency button, the second from this setter.
        QCOMPARE(domains.count(), 2);
    }

    // The panel is never shown here. isVisibleTo(&panel) tells whether a child would appear if the
    // panel were, whereas isVisible() would be false throughout.
    void newAxisPanelShowsAuto()
    {
        FlickerAxisSetup panel;
        for (char const *name : { "labelMinimumValueY", "labelMaximumValueY", "labelMinimumValueX",
                                  "labelMaximumValueX" }) {
            auto *label = panel.findChild<QLabel *>(QString::fromLatin1(name));
            QCOMPARE(label->text(), QStringLiteral("Auto"));
            QVERIFY(label->isVisibleTo(&panel));
        }
        for (char const *name : { "doubleSpinBoxMinimumY", "doubleSpinBoxMaximumX" })
            QVERIFY(!panel.findChild<QWidget *>(QString::fromLatin1(name))->isVisibleTo(&panel));
        QVERIFY(
            panel.findChild<QRadioButton *>(QStringLiteral("radioButtonXScaleAuto"))->isChecked());
        // Without a chart there is no normalized scale.
        QVERIFY(!panel.findChild<QWidget *>(QStringLiteral("radioButtonYScaleNormal"))
                     ->isVisibleTo(&panel));
    }

    // The enums travel as int, so the table columns need no metatype of their own; the test casts
    // them back.
    void normalizedOnlyForOneTimeSeries_data()
    {
        QTest::addColumn<int>("domain");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("offered");
        QTest::newRow("time single") << int(TimeDomain) << int(SingleMode) << true;
        QTest::newRow("time multiple") << int(TimeDomain) << int(MultipleMode) << false;
        QTest::newRow("frequency single") << int(FrequencyDomain) << int(SingleMode) << false;
    }
    void normalizedOnlyForOneTimeSeries()
    {
        QFETCH(int, domain);
        QFETCH(int, mode);
        QFETCH(bool, offered);
        // The chart is declared before the panel that receives its address, so it is destroyed
        // after it.
        FlickerPlot chart;
        chart.setTemporalDomain(static_cast<TemporalDomain>(domain));
        chart.setTemporalMode(static_cast<TemporalMode>(mode));
        FlickerAxisSetup panel;
        panel.setFlickerPlot(&chart);
        panel.setTemporalYAxisScale(NormalizedScale);
        // The panel keeps the scale it was given even where it cannot offer it. Only the display
        // falls back: the Auto button is checked and the label reads "Auto", while the getter
        // still returns NormalizedScale.
        QCOMPARE(panel.temporalYAxisScale(), NormalizedScale);
        auto *normal = panel.findChild<QRadioButton *>(QStringLiteral("radioButtonYScaleNormal"));
        auto *automatic = panel.findChild<QRadioButton *>(QStringLiteral("radioButtonYScaleAuto"));
        QCOMPARE(normal->isVisibleTo(&panel), offered);
        QCOMPARE(normal->isChecked(), offered);
        QCOMPARE(automatic->isChecked(), !offered);
        QCOMPARE(panel.findChild<QLabel *>(QStringLiteral("labelMaximumValueY"))->text(),
                 offered ? QStringLiteral("100 %") : QStringLiteral("Auto"));
    }

    // Follows one pair of limits through setter, spin box and refresh. A box that called back into
    // the panel when set from outside would show up here as an extra signal.
    void customLimits()
    {
        FlickerAxisSetup panel;
        QSignalSpy scales(&panel, &FlickerAxisSetup::temporalXAxisScaleChanged);
        QSignalSpy minimum(&panel, &FlickerAxisSetup::minimumXScaleChanged);
        QSignalSpy maximum(&panel, &FlickerAxisSetup::maximumXScaleChanged);
        auto *minimumBox
            = panel.findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBoxMinimumX"));
        auto *maximumBox
            = panel.findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBoxMaximumX"));

        // Set from outside: the box follows without calling back.
        panel.setMinimumXScale(12.5);
        QCOMPARE(minimumBox->value(), 12.5);
        QCOMPARE(minimum.count(), 1);
        panel.setMinimumXScale(12.5);
        // Repeating the stored value is no change, so the count stays at 1.
        QCOMPARE(minimum.count(), 1);

        // Typed: announced once.
        minimumBox->setValue(20.0);
        QCOMPARE(panel.minimumXScale(), 20.0);
        QCOMPARE(minimum.count(), 2);

        // A stored maximum above the box's range is clamped by the refresh,
        // and the clamped value is kept and announced.
        panel.setMaximumXScale(250000.0);
        // The setter stores 250000 as it is and announces it. Only the switch to CustomScale
        // refreshes the box, which stops at 100000, and that brings the second signal.
        QCOMPARE(maximum.count(), 1);
        panel.setTemporalXAxisScale(CustomScale);
        QCOMPARE(scales.count(), 1);
        QCOMPARE(maximumBox->value(), 100000.0);
        QCOMPARE(panel.maximumXScale(), 100000.0);
        QCOMPARE(maximum.count(), 2);
        QCOMPARE(maximum.last().at(0).toDouble(), 100000.0);
        // With the custom scale the editable box takes the place of the label that showed "Auto".
        QVERIFY(maximumBox->isVisibleTo(&panel));
        QVERIFY(
            !panel.findChild<QLabel *>(QStringLiteral("labelMaximumValueX"))->isVisibleTo(&panel));
    }
};

VISTREL_TEST(TestFlickerPanels)
#include "tst_flickerpanels.moc"
