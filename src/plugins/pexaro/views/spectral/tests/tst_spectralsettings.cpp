#include <pexaro/views/spectral/spectralrangewidget.h>
#include <pexaro/views/spectral/spectralscalesetup.h>

#include <utils/fields/typedfield.h>
#include <utils/widgets/ctkdoublerangeslider.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QSignalSpy>
#include <QTest>

#include <optional>

using namespace Pexaro;

// The two pop-up editors of the Spectrum view's chart tool bar, as the user
// works them: a value leaves the editor when its pop-up closes, only when it
// changed.
class TestSpectralSettings : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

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
    // An End below the Start, or a Start above the End, is refused with
    // the other's value as its bound, and the other stays as the user set
    // it (an End of 390.5 rewrote the Start of 400 to 390.5).
    void rangeBoxesKeepWhatIsTyped_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("taken");
        QTest::addColumn<QString>("refusal");
        // The range the user set before typing: start and end.
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::newRow("start 390.5") << "doubleSpinBoxStart"
                                     << "390.5" << 390.5 << QString() << 380.0 << 780.0;
        QTest::newRow("end 700.25") << "doubleSpinBoxEnd"
                                    << "700.25" << 700.25 << QString() << 380.0 << 780.0;
        QTest::newRow("start 1e39")
            << "doubleSpinBoxStart"
            << "1e39" << 380.0 << "Type the number in plain digits, without an exponent." << 380.0
            << 780.0;
        QTest::newRow("start 10 to the 39")
            << "doubleSpinBoxStart" << QStringLiteral("1") + QString(39, QLatin1Char('0')) << 380.0
            << "Must be from 300 to 780." << 380.0 << 780.0;
        QTest::newRow("end 1,5") << "doubleSpinBoxEnd"
                                 << "1,5" << 780.0
                                 << "Write decimals after \".\", without \",\" between digits."
                                 << 380.0 << 780.0;
        QTest::newRow("end 390.5 below a start of 400")
            << "doubleSpinBoxEnd"
            << "390.5" << 700.0 << "Must be from 400 to 1100." << 400.0 << 700.0;
        QTest::newRow("end 400, the start") << "doubleSpinBoxEnd"
                                            << "400" << 400.0 << QString() << 400.0 << 700.0;
        QTest::newRow("start 800 above an end of 700")
            << "doubleSpinBoxStart"
            << "800" << 400.0 << "Must be from 300 to 700." << 400.0 << 700.0;
    }

    void rangeBoxesKeepWhatIsTyped()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(double, taken);
        QFETCH(QString, refusal);
        QFETCH(double, start);
        QFETCH(double, end);
        SpectralRangeWidget editor;
        Spectrane::SpectralRange range;
        range.setAutoRange(false);
        range.setRange(start, end, 1.0);
        editor.setSpectralRange(range);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto *field = editor.findChild<QDoubleSpinBox *>(box);
        auto *slider = editor.findChild<ctkDoubleRangeSlider *>("horizontalSliderRange");
        bool const typedStart = box == QLatin1String("doubleSpinBoxStart");
        auto *other = editor.findChild<QDoubleSpinBox *>(typedStart ? "doubleSpinBoxEnd"
                                                                    : "doubleSpinBoxStart");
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
        QCOMPARE(typedStart ? editor.spectralRange().start() : editor.spectralRange().end(), taken);
        QCOMPARE(typedStart ? slider->minimumValue() : slider->maximumValue(), taken);
        if (!refusal.isEmpty())
            QCOMPARE(field->text(), typed);
        // The other end of the range as the user set it.
        double const kept = typedStart ? end : start;
        QCOMPARE(other->value(), kept);
        QCOMPARE(typedStart ? editor.spectralRange().end() : editor.spectralRange().start(), kept);
        QCOMPARE(typedStart ? slider->maximumValue() : slider->minimumValue(), kept);
    }

    // The slider moved past the other end sets both boxes: the box on the
    // side it moves to first, so that neither is clamped by the other.
    void sliderMovesTheWholeSpan()
    {
        SpectralRangeWidget editor;
        Spectrane::SpectralRange range;
        range.setAutoRange(false);
        range.setRange(400.0, 700.0, 1.0);
        editor.setSpectralRange(range);
        auto *start = editor.findChild<QDoubleSpinBox *>("doubleSpinBoxStart");
        auto *end = editor.findChild<QDoubleSpinBox *>("doubleSpinBoxEnd");
        auto *slider = editor.findChild<ctkDoubleRangeSlider *>("horizontalSliderRange");
        for (QPair<double, double> const span :
             { qMakePair(800.0, 900.0), qMakePair(320.0, 350.0), qMakePair(340.0, 1000.0) }) {
            slider->setValues(span.first, span.second);
            QCOMPARE(start->value(), span.first);
            QCOMPARE(end->value(), span.second);
            QCOMPARE(editor.spectralRange().start(), span.first);
            QCOMPARE(editor.spectralRange().end(), span.second);
        }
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
        end->setValue(820.0);
        start->setValue(800.0);
        editor.hide();
        QCOMPARE(changed.count(), 1);
        Spectrane::SpectralRange const range = changed.first();
        QVERIFY(!range.autoRange());
        QCOMPARE(range.start(), 800.0);
        QCOMPARE(range.end(), 820.0);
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
