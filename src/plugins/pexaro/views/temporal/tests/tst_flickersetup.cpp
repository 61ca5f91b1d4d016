/*
 * Checks the flicker settings panel: which controls a filter type reveals, which values its
 * setters accept, and what it reports to the outside. Values enter through widgets, single
 * setters, setParameters() or a whole filter. They come back through getters, through
 * filterChanged with a newly built filter, or as header lines from filterSettings(). The override
 * flag and the maximum search frequency travel in a signal of their own. Signal counts matter
 * throughout, since a panel that answers its own updates would loop with whatever listens to it.
 */
#include <pexaro/views/temporal/flickersetup.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <spectrane/temporal/dspfilter.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDial>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <optional>

using namespace Pexaro;

namespace {

// A filter that is no DSP filter.
class OtherFilter : public Spectrane::IDigitalFilter
{
public:
    // The class adds no state of its own, so a new object is as good as a copy.
    Spectrane::DigitalFilterPtr clone() const override
    {
        return Spectrane::DigitalFilterPtr(new OtherFilter);
    }
};

// Lists the visible ones among the named controls, in the order of the list here and not of the
// layout; expected lists must keep that order. It works on a panel that was never shown.
QStringList shownControls(FlickerSetup const &panel)
{
    QStringList names;
    for (char const *name :
         { "checkBoxMaxFreqFlickerSearch", "doubleSpinBoxMaxFreqFlickerSearch",
           "labelSearchFrequency", "labelNoiseFilterTitle", "line", "labelFilter", "comboBoxFamily",
           "comboBoxType", "groupBoxOrder", "groupBoxFrequency", "groupBoxBandwidth",
           "groupBoxRipple", "groupBoxStop", "pushButtonApply" }) {
        // A control that is not found is left out just like a hidden one, so a renamed widget
        // looks hidden to the tests.
        auto *widget = panel.findChild<QWidget *>(QString::fromLatin1(name));
        if (widget && widget->isVisibleTo(&panel))
            names << QString::fromLatin1(name);
    }
    return names;
}

} // namespace

// FLICKER SETTINGS: the filter the workspace applies to temporal data and
// the maximum flicker search frequency.
class TestFlickerSetup : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:

    // Pins the defaults that the tests below count on when they set an "unchanged" value: order 1,
    // 800 for frequency and bandwidth, 120 for the search frequency.
    void startsWithNoFilter()
    {
        FlickerSetup panel;
        QCOMPARE(panel.filterFamily(), 2);
        QCOMPARE(panel.filterType(), 0);
        QCOMPARE(panel.order(), 1);
        QCOMPARE(panel.frequency(), 800.0);
        QCOMPARE(panel.bandwidth(), 800.0);
        QCOMPARE(panel.overrideMaximumFlickerSearchFrequency(), false);
        QCOMPARE(panel.maximumFlickerSearchFrequency(), 120.0);
        QCOMPARE(shownControls(panel),
                 QStringList({ "checkBoxMaxFreqFlickerSearch", "labelNoiseFilterTitle", "line",
                               "labelFilter", "comboBoxType" }));
        // Joins each entry's text and data. The stored type is the data, not the index: "Band
        // Pass" stands at index 3 but stores 4, and no entry stores 3.
        QStringList types;
        for (int i = 0; i < panel.typeComboBox()->count(); ++i)
            types << panel.typeComboBox()->itemText(i) + QLatin1Char('=')
                    + panel.typeComboBox()->itemData(i).toString();
        QCOMPARE(
            types,
            QStringList({ "None=0", "Low Pass=1", "High Pass=2", "Band Pass=4", "Band Stop=5" }));
        // The pointer is kept in a variable so that the filter outlives the cast; the raw pointer
        // from a temporary would dangle.
        Spectrane::DigitalFilterPtr const built = panel.filter();
        auto const *filter = dynamic_cast<Spectrane::DSPFilter *>(built.data());
        // Even with the type None the panel returns a filter object, of type 0, and not null.
        QVERIFY(filter);
        QCOMPARE(filter->type(), 0);
        QCOMPARE(filter->order(), 1);
        // Every call builds a new object.
        QVERIFY(panel.filter() != panel.filter());
    }

    // The frequency box shown by the override goes under it, not beside it:
    // beside it, the panel asked for some 90 px more than its widest line,
    // and in a maximised window on a small screen the box and its reason
    // stood past the right edge.
    void showingTheSearchFrequencyWidensNothing()
    {
        FlickerSetup panel;
        // Taken before the click, while the frequency box is still hidden, as the width to compare
        // with.
        int const narrowest = panel.minimumSizeHint().width();
        auto *override
            = panel.findChild<QCheckBox *>(QStringLiteral("checkBoxMaxFreqFlickerSearch"));
        QVERIFY(override);
        override->click();
        QVERIFY(
            panel.findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBoxMaxFreqFlickerSearch"))
                ->isVisibleTo(&panel));
        QCOMPARE(panel.minimumSizeHint().width(), narrowest);
    }

    // `header` is the text that filterSettings() gives with a comma as separator. Bandwidth
    // appears only for the two band types, matching the group boxes shown.
    void choosingATypeShowsItsControls_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QString>("header");
        QTest::newRow("low pass") << "Low Pass" << 1
                                  << QStringList { "groupBoxOrder", "groupBoxFrequency" }
                                  << "Filter,Low Pass\nOrder,1\nCutoff Frequency,800\n";
        QTest::newRow("high pass")
            << "High Pass" << 2 << QStringList { "groupBoxOrder", "groupBoxFrequency" }
            << "Filter,High Pass\nOrder,1\nCutoff Frequency,800\n";
        QTest::newRow("band pass")
            << "Band Pass" << 4
            << QStringList { "groupBoxOrder", "groupBoxFrequency", "groupBoxBandwidth" }
            << "Filter,Band Pass\nOrder,1\nCutoff Frequency,800\nBandwidth,800\n";
        QTest::newRow("band stop")
            << "Band Stop" << 5
            << QStringList { "groupBoxOrder", "groupBoxFrequency", "groupBoxBandwidth" }
            << "Filter,Band Stop\nOrder,1\nCutoff Frequency,800\nBandwidth,800\n";
        QTest::newRow("none") << "None" << 0 << QStringList {} << "Filter,None\n";
    }
    void choosingATypeShowsItsControls()
    {
        QFETCH(QString, type);
        QFETCH(int, stored);
        QFETCH(QStringList, groups);
        FlickerSetup panel;
        // A new panel already stands at None, so choosing it would change nothing and send no
        // signal. Starting from type 4 makes it a change, and the spy is created afterwards so
        // that it does not count this step.
        if (type == QLatin1String("None"))
            panel.setFilterType(4);
        QSignalSpy changed(&panel, &FlickerSetup::filterChanged);
        QComboBox *box = panel.typeComboBox();
        box->setCurrentIndex(box->findText(type));
        QCOMPARE(panel.filterType(), stored);
        QCOMPARE(changed.count(), 1);
        // The argument stored in the spy still owns the filter once the temporary pointer is gone,
        // so the raw pointer remains usable.
        auto const *filter = dynamic_cast<Spectrane::DSPFilter *>(
            changed.last().at(0).value<Spectrane::DigitalFilterPtr>().data());
        QVERIFY(filter);
        QCOMPARE(filter->type(), stored);
        QStringList shown;
        // The combo box and labels are dropped here, because only the group boxes depend on the
        // type.
        for (QString const &name : shownControls(panel))
            if (name.startsWith(QLatin1String("groupBox")))
                shown << name;
        QCOMPARE(shown, groups);
        QTEST(panel.filterSettings(QLatin1Char(',')), "header");
    }

    // Types can come from outside the combo box. Type 3 is not offered there but reads "Band
    // Pass", as type 4 does.
    void headerLinesForEveryType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("lines");
        QTest::newRow("band pass (3)")
            << 3 << "Filter\tBand Pass\nOrder\t7\nCutoff Frequency\t123.5\nBandwidth\t45\n";
        // Six significant digits.
        QTest::newRow("low pass") << 1 << "Filter\tLow Pass\nOrder\t7\nCutoff Frequency\t123.5\n";
        // A type without a header text gives an empty string, not a partial header, whether the
        // number is known or not.
        QTest::newRow("low shelf") << 6 << "";
        QTest::newRow("unknown") << 42 << "";
    }
    void headerLinesForEveryType()
    {
        QFETCH(int, type);
        FlickerSetup panel;
        // The arguments are family, type, order, frequency and bandwidth, in that order.
        panel.setParameters(2, type, 7, 123.5, 45.0);
        QTEST(panel.filterSettings(QLatin1Char('\t')), "lines");
    }

    // The rows lie just outside the accepted ranges: order 1 to 50, frequency from 10, bandwidth
    // up to 800. The "unchanged" rows hold the default, which must not be announced again.
    void rejectedValuesChangeNothing_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<double>("value");
        QTest::newRow("order 0") << "order" << 0.0;
        QTest::newRow("order 51") << "order" << 51.0;
        QTest::newRow("order unchanged") << "order" << 1.0;
        QTest::newRow("frequency 9.9") << "frequency" << 9.9;
        // NaN compares false with both limits, so a check that merely asks whether the value is
        // too small or too large would let it through.
        QTest::newRow("frequency NaN") << "frequency" << qQNaN();
        QTest::newRow("frequency unchanged") << "frequency" << 800.0;
        QTest::newRow("bandwidth 800.5") << "bandwidth" << 800.5;
        QTest::newRow("bandwidth -inf") << "bandwidth" << -qInf();
        // Zero and negative maxima are refused outright. A positive one below the box's range is
        // accepted and raised instead, as maximumSearchFrequencyKeptAsShown checks with 5.
        QTest::newRow("maximum 0") << "maximum" << 0.0;
        QTest::newRow("maximum -5") << "maximum" << -5.0;
        QTest::newRow("maximum NaN") << "maximum" << qQNaN();
        QTest::newRow("maximum unchanged") << "maximum" << 120.0;
    }
    void rejectedValuesChangeNothing()
    {
        QFETCH(QString, setter);
        QFETCH(double, value);
        FlickerSetup panel;
        QSignalSpy filters(&panel, &FlickerSetup::filterChanged);
        QSignalSpy frequencies(&panel, &FlickerSetup::maximumFlickerSearchFrequencyChanged);
        if (setter == QLatin1String("order"))
            panel.setOrder(int(value));
        else if (setter == QLatin1String("frequency"))
            panel.setFrequency(value);
        else if (setter == QLatin1String("bandwidth"))
            panel.setBandwidth(value);
        else
            panel.setMaximumFlickerSearchFrequency(value);
        // Both spies are checked whichever setter ran, so a refused value may not cause the other
        // signal either.
        QCOMPARE(filters.count(), 0);
        QCOMPARE(frequencies.count(), 0);
        QCOMPARE(panel.order(), 1);
        QCOMPARE(panel.frequency(), 800.0);
        QCOMPARE(panel.bandwidth(), 800.0);
        QCOMPARE(panel.maximumFlickerSearchFrequency(), 120.0);
    }

    // Counterpart to the rejected values: 10 and 50 are themselves allowed.
    void limitsAreAccepted()
    {
        FlickerSetup panel;
        QSignalSpy filters(&panel, &FlickerSetup::filterChanged);
        panel.setFrequency(10.0);
        QCOMPARE(filters.count(), 1);
        panel.setOrder(50);
        QCOMPARE(filters.count(), 2);
        auto const *filter = dynamic_cast<Spectrane::DSPFilter *>(
            filters.last().at(0).value<Spectrane::DigitalFilterPtr>().data());
        // The second signal carries the whole filter, so it holds the new order together with the
        // frequency set before it.
        QCOMPARE(filter->order(), 50);
        QCOMPARE(filter->cutoffFrequency(), 10.0);
        // The spin box and the dial both follow the setter, even though the type is None and their
        // group is hidden.
        QCOMPARE(panel.findChild<QSpinBox *>(QStringLiteral("spinBoxOrder"))->value(), 50);
        QCOMPARE(panel.findChild<QDial *>(QStringLiteral("dialOrder"))->value(), 50);
    }

    void dialAndSpinBoxFollowEachOther()
    {
        FlickerSetup panel;
        // Choosing a type reveals the frequency controls, so that the box can be typed into. It
        // comes before the spy to stay out of its count.
        panel.setFilterType(1);
        auto *dial = panel.findChild<QDial *>(QStringLiteral("dialFrequency"));
        auto *box = panel.findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBoxFrequency"));
        QSignalSpy filters(&panel, &FlickerSetup::filterChanged);
        dial->setValue(250);
        QCOMPARE(panel.frequency(), 250.0);
        QCOMPARE(box->value(), 250.0);
        QCOMPARE(box->text(), QStringLiteral("250.0 Hz."));
        // Moving the dial also moves the spin box, yet the filter is announced once and not once
        // per widget.
        QCOMPARE(filters.count(), 1);

        box->setFocus();
        // Selecting the text makes the typed digits replace the old value instead of adding to it.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("250.5"));
        QTest::keyClick(box, Qt::Key_Enter);
        QCOMPARE(panel.frequency(), 250.5);
        // A dial holds whole numbers only, so it stays at 250 while the panel keeps 250.5. If the
        // dial's value were written back, the typed half would be lost; rounding 250.5 up would
        // give 251.
        QCOMPARE(dial->value(), 250);
    }

    // The spin box shows 10 to 800 Hz: the value kept is the value shown.
    void maximumSearchFrequencyKeptAsShown_data()
    {
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("kept");
        QTest::newRow("inside") << 300.0 << 300.0;
        QTest::newRow("above") << 1000.0 << 800.0;
        QTest::newRow("below") << 5.0 << 10.0;
    }
    void maximumSearchFrequencyKeptAsShown()
    {
        QFETCH(double, asked);
        QFETCH(double, kept);
        FlickerSetup panel;
        QSignalSpy frequencies(&panel, &FlickerSetup::maximumFlickerSearchFrequencyChanged);
        panel.setMaximumFlickerSearchFrequency(asked);
        QCOMPARE(panel.maximumFlickerSearchFrequency(), kept);
        QCOMPARE(panel.maximumFrequencySpinBox()->value(), kept);
        // One signal, carrying the value kept: for 1000 the listener hears of 800 only, never of
        // the number asked for.
        QCOMPARE(frequencies.count(), 1);
        QCOMPARE(frequencies.last().at(1).toDouble(), kept);
    }

    void overrideShowsTheFrequency()
    {
        FlickerSetup panel;
        QSignalSpy frequencies(&panel, &FlickerSetup::maximumFlickerSearchFrequencyChanged);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // A check box reacts only on its indicator and text. The default click position is the
        // centre of the widget, which can lie to the right of both; 6 pixels from the left at half
        // height hits the indicator.
        QTest::mouseClick(panel.overrideCheckBox(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(6, panel.overrideCheckBox()->height() / 2));
        QCOMPARE(panel.overrideMaximumFlickerSearchFrequency(), true);
        // The panel is on screen in this test, so isVisible() can be used in place of
        // isVisibleTo().
        QVERIFY(panel.maximumFrequencySpinBox()->isVisible());
        QVERIFY(panel.findChild<QLabel *>(QStringLiteral("labelSearchFrequency"))->isVisible());
        QCOMPARE(frequencies.count(), 1);
        QCOMPARE(frequencies.last().at(0).toBool(), true);
        // The signal carries flag and frequency together, so the unchanged 120 is sent along when
        // only the flag changes.
        QCOMPARE(frequencies.last().at(1).toDouble(), 120.0);

        // Setting the flag from code must update the check box and hide the frequency box, just as
        // a click does.
        panel.setOverrideMaximumFlickerSearchFrequency(false);
        QVERIFY(!panel.maximumFrequencySpinBox()->isVisible());
        QVERIFY(!panel.overrideCheckBox()->isChecked());
        QCOMPARE(frequencies.count(), 2);
        QCOMPARE(frequencies.last().at(0).toBool(), false);
    }

    void takesOverADspFilterOnly()
    {
        FlickerSetup panel;
        QSignalSpy filters(&panel, &FlickerSetup::filterChanged);
        panel.setFilter(Spectrane::DigitalFilterPtr(new OtherFilter));
        panel.setFilter(Spectrane::DigitalFilterPtr());
        // A filter of a foreign class and a null pointer are both ignored: there are no settings
        // to read from them.
        QCOMPARE(filters.count(), 0);

        panel.setFilter(
            Spectrane::DigitalFilterPtr(new Spectrane::DSPFilter(2, 4, 3, 200.0, 50.0)));
        QCOMPARE(panel.filterType(), 4);
        QCOMPARE(panel.order(), 3);
        QCOMPARE(panel.frequency(), 200.0);
        QCOMPARE(panel.bandwidth(), 50.0);
        // Taking over several settings may send more than one signal, so the number is recorded
        // rather than prescribed.
        int const emitted = filters.count();
        QVERIFY(emitted >= 1);
        // Handing back the panel's own settings closes the loop: nothing.
        panel.setFilter(panel.filter());
        QCOMPARE(filters.count(), emitted);
    }

    // Moves the filter settings and the search settings away from their defaults first, so that a
    // value reset() forgot would show. The spies start afterwards and count only what reset()
    // sends.
    void resetReturnsToTheDefaults()
    {
        FlickerSetup panel;
        panel.setParameters(2, 5, 9, 300.0, 40.0);
        panel.setOverrideMaximumFlickerSearchFrequency(true);
        panel.setMaximumFlickerSearchFrequency(400.0);
        QSignalSpy filters(&panel, &FlickerSetup::filterChanged);
        QSignalSpy frequencies(&panel, &FlickerSetup::maximumFlickerSearchFrequencyChanged);
        panel.reset();
        QCOMPARE(panel.filterType(), 0);
        QCOMPARE(panel.order(), 1);
        QCOMPARE(panel.frequency(), 800.0);
        QCOMPARE(panel.bandwidth(), 800.0);
        QCOMPARE(panel.maximumFlickerSearchFrequency(), 120.0);
        QCOMPARE(panel.overrideMaximumFlickerSearchFrequency(), false);
        QCOMPARE(panel.maximumFrequencySpinBox()->value(), 120.0);
        // Flag and frequency both change, but they share a signal, which is sent once.
        QCOMPARE(frequencies.count(), 1);
        QVERIFY(filters.count() >= 1);
        // Signals on the way may carry half-reset settings; only the last has to describe the
        // defaults.
        auto const *last = dynamic_cast<Spectrane::DSPFilter *>(
            filters.last().at(0).value<Spectrane::DigitalFilterPtr>().data());
        QCOMPARE(last->type(), 0);
        QCOMPARE(last->order(), 1);
    }
};

VISTREL_TEST(TestFlickerSetup)
#include "tst_flickersetup.moc"
