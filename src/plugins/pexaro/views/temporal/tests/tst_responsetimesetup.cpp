/*
 * Checks the response-time settings panel against a live ResponseTimeEditor, and the step-response
 * range pop-up by itself. Controls are found by object name and driven by clicks or setters, then
 * the editor is asked for the result, and the other way round. The controls show percent where the
 * editor and the pop-up's range use fractions. Panel and editor update each other, so the tests
 * also check that the exchange settles. Windows are shown first, because a child of a hidden
 * window does not count as visible.
 */
#include <pexaro/views/temporal/responsetimeeditor.h>
#include <pexaro/views/temporal/responsetimesetup.h>

#include <testsupport/testregistry.h>

#include <spectrane/temporal/temporal.h>
#include <utils/widgets/ctkdoublerangeslider.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace Pexaro;

namespace {

// Six equal pulses of eight samples, 48 in all at 1 ms spacing. The steps at 2 and 8 on the edges
// give a moving average something to change, which the filter check relies on.
QSharedPointer<Spectrane::Temporal> pulses()
{
    QVector<double> samples;
    for (int k = 0; k < 6; ++k)
        samples << 0.0 << 2.0 << 8.0 << 10.0 << 10.0 << 8.0 << 2.0 << 0.0;
    return QSharedPointer<Spectrane::Temporal>(new Spectrane::Temporal(0.001, samples, 0.0, 0.0));
}

// Searches the whole widget tree below parent and gives null when name or type does not match, so
// the strings used here have to follow the object names in the widgets.
template<typename T> T *child(QWidget const &parent, char const *name)
{
    return parent.findChild<T *>(QString::fromLatin1(name));
}

// Check boxes and radio buttons react over their indicator and label, while the widget can be much
// wider. A click near the left edge lands on the indicator where one at the centre might miss.
void clickOnIndicator(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
}

} // namespace

// RESPONSE TIME SETTINGS and the step-response range pop-up, over a real
// editor.
class TestResponseTimeSetup : public QObject
{
    Q_OBJECT

private slots:
    void followsAndDrivesTheEditor()
    {
        ResponseTimeEditor editor;
        editor.setTemporal(pulses());
        ResponseTimeSetup panel;
        QVERIFY(!panel.isEnabled());
        panel.setResponseTimeEditor(&editor);
        QVERIFY(panel.isEnabled());
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(child<QRadioButton>(panel, "radioButtonAuto")->isChecked());
        QVERIFY(!child<QWidget>(panel, "widgetNoiseFilter")->isVisible());

        clickOnIndicator(child<QRadioButton>(panel, "radioButtonManual"));
        QCOMPARE(editor.mode(), Manual);
        for (char const *name : { "widgetOriginalResponse", "widgetNoiseFilter",
                                  "widgetManualLimits", "widgetPeakValleyFilter" })
            QVERIFY2(child<QWidget>(panel, name)->isVisible(), name);

        auto *filters = child<QComboBox>(panel, "comboBoxFilters");
        auto *average = child<QSpinBox>(panel, "spinBoxAverage");
        QVERIFY(!average->isEnabled());
        filters->setCurrentIndex(1);
        QCOMPARE(editor.currentFilter(), MovingWindowAverage);
        QVERIFY(average->isEnabled());
        // Holds the result for the filter's starting width. The comparison after setValue() does
        // not wait, so the editor has to recalculate within that call.
        QVector<double> const before = editor.filteredData();
        average->setValue(3);
        QVERIFY(editor.filteredData() != before);

        // Percent on the panel, fractions in the editor.
        auto *noise = child<QDoubleSpinBox>(panel, "doubleSpinBoxNoiseLevel");
        QCOMPARE(noise->value(), 5.0);
        // Both directions are tried with a factor of 100: 12.5 on the panel becomes 0.125 in the
        // editor, then 0.25 set in the editor shows as 25.
        noise->setValue(12.5);
        QCOMPARE(editor.noiseLevel(), 0.125);
        editor.setNoiseLevel(0.25);
        QCOMPARE(noise->value(), 25.0);

        auto *limits = child<QCheckBox>(panel, "checkBoxLimitsEnable");
        auto *lower = child<QDoubleSpinBox>(panel, "doubleSpinBoxLevelLowerLimit");
        QVERIFY(!lower->isEnabled());
        clickOnIndicator(limits);
        QVERIFY(editor.isLimitsEnabled());
        QVERIFY(lower->isEnabled());

        auto *zone = child<QCheckBox>(panel, "checkBoxStepResponseZone");
        QVERIFY(zone->isChecked());
        clickOnIndicator(zone);
        QVERIFY(!editor.isStepResponseZoneEnabled());
        QVERIFY(!child<QDoubleSpinBox>(panel, "doubleSpinBoxZoneLowerLimit")->isEnabled());

        clickOnIndicator(child<QRadioButton>(panel, "radioButtonNone"));
        QCOMPARE(editor.mode(), Disable);
        QVERIFY(!child<QWidget>(panel, "widgetNoiseFilter")->isVisible());
        QCOMPARE(editor.refusedReentries(), 0);
    }

    // The panel refreshes on the editor's signals with its own signals
    // unblocked: a value the controls round goes back once and settles.
    void roundingSettlesInOnePass()
    {
        ResponseTimeEditor editor;
        editor.setTemporal(pulses());
        ResponseTimeSetup panel;
        panel.setResponseTimeEditor(&editor);
        // Created once the panel is attached, so counting starts with the change below: one signal
        // for 0.3333 and one for the 0.333 handed back.
        QSignalSpy properties(&editor, &ResponseTimeEditor::propertyChanged);
        // 0.3333 shows with one decimal as 33.3 %, which is handed back.
        editor.setNoiseLevel(0.3333);
        QCOMPARE(editor.noiseLevel(), 0.333);
        QCOMPARE(child<QDoubleSpinBox>(panel, "doubleSpinBoxNoiseLevel")->value(), 33.3);
        QCOMPARE(properties.count(), 2);
        QCOMPARE(editor.refusedReentries(), 0);

        panel.reset();
        QCOMPARE(editor.noiseLevel(), 0.05);
        QCOMPARE(child<QDoubleSpinBox>(panel, "doubleSpinBoxNoiseLevel")->value(), 5.0);
    }

    void rangePopUpHandsOnWhenClosed()
    {
        StepResponseRangeWidget range;
        range.setLowerRange(0.1);
        range.setUpperRange(0.9);
        range.setZoneVisible(true);
        range.show();
        QVERIFY(QTest::qWaitForWindowExposed(&range));
        // The spies come after the initial range is set and shown, so the preparation is not
        // counted.
        QSignalSpy ranges(&range, &StepResponseRangeWidget::rangeChanged);
        QSignalSpy visibility(&range, &StepResponseRangeWidget::rangeVisibleChanged);
        auto *start = child<QDoubleSpinBox>(range, "doubleSpinBoxStart");
        auto *slider = child<ctkDoubleRangeSlider>(range, "horizontalSliderRange");
        QCOMPARE(start->value(), 10.0);

        start->setValue(20.0);
        QCOMPARE(slider->minimumValue(), 20.0);
        QCOMPARE(range.lowerRange(), 0.2);
        // Slider and spin boxes mirror each other in both directions. The new range is ready to
        // apply, but rangeChanged stays silent as long as the pop-up is open.
        slider->setValues(20.0, 70.0);
        QCOMPARE(child<QDoubleSpinBox>(range, "doubleSpinBoxEnd")->value(), 70.0);
        QVERIFY(range.canApply());
        QCOMPARE(ranges.count(), 0);

        clickOnIndicator(child<QCheckBox>(range, "checkBoxStepResponseZone"));
        // The check box is reported at once, while the range waits for hide().
        QCOMPARE(visibility.count(), 1);
        QCOMPARE(visibility.first().at(0).toBool(), false);

        range.hide();
        // Hiding reports the final 20 and 70 % in one signal as 0.2 and 0.7; the step through 20
        // to 90 % is not announced.
        QCOMPARE(ranges.count(), 1);
        QCOMPARE(ranges.first().at(0).toDouble(), 0.2);
        QCOMPARE(ranges.first().at(1).toDouble(), 0.7);
        // Closing again without a change hands nothing on.
        range.show();
        range.hide();
        QCOMPARE(ranges.count(), 1);
    }
};

VISTREL_TEST(TestResponseTimeSetup)
#include "tst_responsetimesetup.moc"
