#include <pexaro/views/spectral/spectralrangewidget.h>
#include <pexaro/views/spectral/spectralscalesetup.h>

#include <utils/fields/typedfield.h>
#include <utils/widgets/ctkdoublerangeslider.h>

#include <testsupport/testregistry.h>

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

    // A wavelength typed into Start or End is the box's, as typed: the
    // slider, set from it, never writes its own position back into the box
    // while it is edited ("390.5" became "390.5.00"; "1e39" "1000.009").
    void rangeBoxesKeepWhatIsTyped_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("taken");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("start 390.5") << "doubleSpinBoxStart"
                                     << "390.5" << 390.5 << QString();
        QTest::newRow("end 700.25") << "doubleSpinBoxEnd"
                                    << "700.25" << 700.25 << QString();
        QTest::newRow("start 1e39")
            << "doubleSpinBoxStart"
            << "1e39" << 380.0 << "Type the number in plain digits, without an exponent.";
        QTest::newRow("end 1,5") << "doubleSpinBoxEnd"
                                 << "1,5" << 780.0
                                 << "Write decimals after \".\", without \",\" between digits.";
    }

    void rangeBoxesKeepWhatIsTyped()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(double, taken);
        QFETCH(QString, refusal);
        SpectralRangeWidget editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.findChild<QCheckBox *>("checkBoxAutoRange")->click();
        auto *field = editor.findChild<QDoubleSpinBox *>(box);
        auto *slider = editor.findChild<ctkDoubleRangeSlider *>("horizontalSliderRange");
        QVERIFY(field && field->isEnabled());
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        for (int typedSoFar = 1; typedSoFar <= typed.size(); ++typedSoFar) {
            QTest::keyClicks(field, typed.mid(typedSoFar - 1, 1));
            // Each key lands on the text as typed so far, nothing more.
            QCOMPARE(field->text(), typed.left(typedSoFar));
        }
        QCOMPARE(field->text(), typed);
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(Utils::TypedField::refusal(field), refusal);
        QCOMPARE(field->value(), taken);
        bool const start = box == QLatin1String("doubleSpinBoxStart");
        QCOMPARE(start ? editor.spectralRange().start() : editor.spectralRange().end(), taken);
        QCOMPARE(start ? slider->minimumValue() : slider->maximumValue(), taken);
        if (!refusal.isEmpty())
            QCOMPARE(field->text(), typed);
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
