#include <pexaro/views/spectral/spectralrangewidget.h>
#include <pexaro/views/spectral/spectralscalesetup.h>

#include <utils/ctkdoublerangeslider.h>

#include <testregistry.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QTest>

using namespace Pexaro;

// The two pop-up editors of the Spectrum view's chart tool bar, as the user
// works them: a value leaves the editor when its pop-up closes, only when it
// changed.
class TestSpectralSettings : public QObject
{
    Q_OBJECT

private slots:
    void rangeEditorShowsTheLimits()
    {
        SpectralRangeWidget editor;
        editor.setSpectralRange(Spectrane::SpectralRange());
        auto *start = editor.findChild<QDoubleSpinBox *>("doubleSpinBoxStart");
        auto *end = editor.findChild<QDoubleSpinBox *>("doubleSpinBoxEnd");
        auto *delta = editor.findChild<QDoubleSpinBox *>("doubleSpinBoxDelta");
        auto *slider = editor.findChild<ctkDoubleRangeSlider *>("horizontalSliderRange");
        auto *automatic = editor.findChild<QCheckBox *>("checkBoxAutoRange");
        QCOMPARE(start->minimum(), 300.0);
        QCOMPARE(end->maximum(), 1100.0);
        QCOMPARE(slider->minimum(), 300.0);
        QCOMPARE(slider->maximum(), 1100.0);
        QCOMPARE(slider->minimumValue(), 380.0);
        QCOMPARE(slider->maximumValue(), 780.0);
        QCOMPARE(delta->minimum(), 0.5);
        QCOMPARE(delta->maximum(), 10.0);
        QCOMPARE(delta->decimals(), 1);
        QVERIFY(automatic->isChecked());
        QVERIFY(!start->isEnabled());
        QVERIFY(!slider->isEnabled());
    }

    void rangeLeavesOnlyWhenChanged()
    {
        SpectralRangeWidget editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QList<Spectrane::SpectralRange> changed;
        connect(&editor, &SpectralRangeWidget::spectralRangeChanged,
                [&changed](Spectrane::SpectralRange const &range) { changed << range; });
        auto *automatic = editor.findChild<QCheckBox *>("checkBoxAutoRange");
        auto *start = editor.findChild<QDoubleSpinBox *>("doubleSpinBoxStart");
        auto *end = editor.findChild<QDoubleSpinBox *>("doubleSpinBoxEnd");

        // Changed and changed back: nothing leaves.
        automatic->click();
        automatic->click();
        editor.hide();
        QCOMPARE(changed.count(), 0);

        editor.show();
        automatic->click();
        QVERIFY(start->isEnabled());
        // A start above the end pushes the end up with it.
        start->setValue(800.0);
        QCOMPARE(end->value(), 800.0);
        editor.hide();
        QCOMPARE(changed.count(), 1);
        Spectrane::SpectralRange const range = changed.first();
        QVERIFY(!range.autoRange());
        QCOMPARE(range.start(), 800.0);
        QCOMPARE(range.end(), 800.0);
        QCOMPARE(range.delta(), 1.0);

        // The same range again changes nothing.
        editor.setSpectralRange(range);
        editor.show();
        editor.hide();
        QCOMPARE(changed.count(), 1);
    }

    void scaleEditor()
    {
        SpectralScaleSetup editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QList<SpectralScaleSettings> changed;
        connect(&editor, &SpectralScaleSetup::spectralScaleChanged,
                [&changed](SpectralScaleSettings const &settings) { changed << settings; });
        auto *normalize = editor.findChild<QCheckBox *>("checkBoxNormalScale");
        auto *level = editor.findChild<QDoubleSpinBox *>("doubleSpinBoxNormalLevel");
        auto *log = editor.findChild<QCheckBox *>("checkBoxLogScale");
        QVERIFY(!level->isEnabled());
        QCOMPARE(level->minimum(), 1.0);
        QCOMPARE(level->maximum(), 100.0);

        editor.hide();
        QCOMPARE(changed.count(), 0);
        editor.show();
        normalize->click();
        QVERIFY(level->isEnabled());
        level->setValue(50.0);
        log->click();
        editor.hide();
        QCOMPARE(changed.count(), 1);
        SpectralScaleSettings const settings = changed.first();
        QVERIFY(settings.normalScale());
        QVERIFY(settings.logScale());
        QCOMPARE(settings.normalLevel(), 50.0);
        QVERIFY(!editor.canApply());

        SpectralScaleSettings other;
        editor.setScaleSettings(other);
        QVERIFY(!log->isChecked());
        QVERIFY(!level->isEnabled());
        QCOMPARE(changed.count(), 1);
    }
};

VISTREL_TEST(TestSpectralSettings)
#include "tst_spectralsettings.moc"
