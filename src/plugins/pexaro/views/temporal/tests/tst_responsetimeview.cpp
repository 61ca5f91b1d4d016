/*
 * Exercises the response-time view from outside, by driving its editor, chart, panels, tool bar
 * and export and reading back what they show. The first tests pass saved state between views or
 * feed in hand-made state maps. The middle ones check filtering, mode switching and the range
 * pop-up, and the last runs a capture through a whole workspace to a signed CSV file. Each test
 * builds its own view or workspace, while the locale and the fixture are renewed around every
 * test.
 */
#include "dialoganswers.h"
#include "exportfiles.h"
#include "rfc4180.h"
#include "screenshots.h"
#include "temporalseries.h"
#include "temporalviewtesting.h"

#include <optional>
#include <pexarotesting.h>

#include <pexaro/core/colorimeterworkspace.h>
#include <pexaro/views/common/measurementslistwidget.h>
#include <pexaro/views/common/signedexport.h>
#include <pexaro/views/common/viewstate.h>
#include <pexaro/views/temporal/responsetimeeditor.h>
#include <pexaro/views/temporal/responsetimeplot.h>
#include <pexaro/views/temporal/responsetimeresult.h>
#include <pexaro/views/temporal/responsetimesetup.h>
#include <pexaro/views/temporal/responsetimeview.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <corvane/model/measurementproxymodel.h>
#include <crypt/keyfiles.h>
#include <crypt/security.h>
#include <spectrane/temporal/movingaveragefilter.h>
#include <spectrane/temporal/temporal.h>

#include <qwt_plot.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_zoneitem.h>
#include <qwt_text.h>

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <cmath>

using namespace Pexaro;
using ViewsTesting::DialogAnswers;
using ViewsTesting::readFile;
using ViewsTesting::readRfc4180;
using ViewsTesting::TemporalProject;
using ViewsTesting::trapezoidSamples;
using ViewsTesting::unsignedPart;
using ViewsTesting::verifies;

namespace {

QwtPlot *responseTimeViewPlotOf(ResponseTimePlot const *chart)
{
    // The cast is unchecked, so it holds only while the chart's plot widget really is a QwtPlot.
    return static_cast<QwtPlot *>(chart->plotWidget());
}

// Finds a plot item by its exact title text and returns the first match, or null when none has it.
// Callers below use the result without a null check, so the titles they pass must match those the
// chart gives its items.
QwtPlotItem *responseTimeViewItem(ResponseTimePlot const *chart, QString const &title)
{
    for (QwtPlotItem *i : responseTimeViewPlotOf(chart)->itemList())
        if (i->title().text() == title)
            return i;
    return nullptr;
}

// Reads the averaging window from the concrete filter class, which is the one that has average().
// The editor must hold a MovingAverageFilter under MovingWindowAverage, since the cast result is
// used directly.
double average(ResponseTimeEditor *editor)
{
    return dynamic_cast<Spectrane::MovingAverageFilter *>(editor->filter(MovingWindowAverage))
        ->average();
}

} // namespace

// The Response Time view: its signed export of samples, its state, and the
// chart, panels and editor working together on KV-900 captures.
class TestResponseTimeView : public QObject
{
    Q_OBJECT

    // The texts checked here are written with a point, as the C locale
    // shows them.
    std::optional<TestSupport::ShownLocale> m_locale;

private slots:
    void initTestCase()
    {
        PexaroTesting::initializePlugin();
        // Qt's run-time type lookup goes by name, so the type is registered under its fully
        // qualified spelling.
        qRegisterMetaType<Pexaro::ResponseTimeZone>("Pexaro::ResponseTimeZone");
    }
    void init()
    {
        // The locale is set before the fixture exists and released after it in cleanup(), so
        // everything the fixture does runs with the C locale's decimal point.
        m_locale.emplace(QLocale::c());
        m_fixture.reset(new PexaroTesting::Fixture);
    }
    void cleanup()
    {
        m_fixture.reset();
        m_locale.reset();
    }

    // Sets values on one view, saves them, and restores them into a fresh one. A fresh view has an
    // upper limit of 0.9 and a noise level of 0.05, so 0.7 and 0.1 can only come from the saved
    // state.
    void stateRoundTrip()
    {
        ResponseTimeView view(nullptr);
        ResponseTimeEditor *editor = view.editor();
        editor->setMode(Manual);
        editor->setStepResponseZoneEnabled(false);
        // Limits are fractions of the full step, not percentages: 0.2 stands for 20 %.
        editor->setStepResponseZoneLimits(0.2, 0.7);
        editor->setCurrentFilter(MovingWindowAverage);
        dynamic_cast<Spectrane::MovingAverageFilter *>(editor->filter(MovingWindowAverage))
            ->setAverage(12);
        editor->setLimitsEnabled(true);
        editor->setLevelLowerLimit(0.05);
        editor->setLevelUpperLimit(0.95);
        editor->setNoiseLevel(0.1);
        editor->setOriginalResponseVisible(false);
        view.chart()->setGridVisible(false);
        view.toggleDataView();
        QByteArray const state = view.saveState();

        ResponseTimeView restored(nullptr);
        QVERIFY(restored.restoreState(state));
        ResponseTimeEditor *other = restored.editor();
        QCOMPARE(other->mode(), Manual);
        QCOMPARE(other->isStepResponseZoneEnabled(), false);
        QCOMPARE(other->stepResponseZoneLowerLimit(), 0.2);
        QCOMPARE(other->stepResponseZoneUpperLimit(), 0.7);
        QCOMPARE(other->currentFilter(), MovingWindowAverage);
        QCOMPARE(average(other), 12.0);
        QCOMPARE(other->isLimitsEnabled(), true);
        QCOMPARE(other->levelLowerLimit(), 0.05);
        QCOMPARE(other->levelUpperLimit(), 0.95);
        QCOMPARE(other->noiseLevel(), 0.1);
        QCOMPARE(other->isOriginalResponseVisible(), false);
        QCOMPARE(restored.chart()->isGridVisible(), false);
        // Neither view is ever shown, so isVisible() would be false in any case; isHidden() tells
        // whether the panel itself was hidden.
        QVERIFY(restored.listPanel()->isHidden());

        // The types written.
        QVariantMap map;
        QVERIFY(Internal::ViewState::read(state, map));
        // Comparing values would let QVariant convert between types, so the stored type is checked
        // itself. The panel flag is a short while the grid flag is a bool.
        QCOMPARE(map.value("IsDataViewVisible").userType(), int(QMetaType::Short));
        QCOMPARE(map.value("IsGridVisible").userType(), int(QMetaType::Bool));
        QVariantMap const settings = map.value("ResponseTimeSettings").toMap();
        // Pins the number of stored settings; adding or removing one in the editor's state means
        // changing this count.
        QCOMPARE(settings.size(), 11);
        QCOMPARE(settings.value("Mode").userType(), int(QMetaType::Int));
        QCOMPARE(settings.value("StepResponseZoneLo").userType(), int(QMetaType::Double));
        QCOMPARE(settings.value("IsOriginalResponseVisible").userType(), int(QMetaType::Bool));

        // The variant and stream operators carry the same map.
        QVariant variant;
        variant << view;
        QCOMPARE(variant.toMap(), map);
    }

    // Each row gives a state map and what the view must show after restoring it. Mode 0, upper
    // limit 0.9 and noise level 0.05 are a fresh editor's values, so rows expecting them show that
    // an entry was absent or dropped.
    void restoredValues_data()
    {
        QTest::addColumn<QVariantMap>("state");
        QTest::addColumn<bool>("listShown");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("zoneHigh");
        QTest::addColumn<double>("noise");
        QTest::newRow("empty map: panel shown, settings kept")
            << QVariantMap() << true << true << 0 << 0.9 << 0.05;
        QTest::newRow("panel hidden")
            << QVariantMap { { "IsDataViewVisible", 0 } } << false << true << 0 << 0.9 << 0.05;
        QTest::newRow("zone high 1.5 ignored") << QVariantMap {
            { "ResponseTimeSettings", QVariantMap { { "StepResponseZoneHi", 1.5 } } }
        } << true << true << 0 << 0.9 << 0.05;
        QTest::newRow("texts convert")
            << QVariantMap { { "IsGridVisible", QStringLiteral("false") },
                             { "ResponseTimeSettings",
                               QVariantMap { { "Mode", QStringLiteral("2") },
                                             { "StepResponseZoneHi", QStringLiteral("0.8") },
                                             { "NoiseLevel", QStringLiteral("0.2") } } } }
            << true << false << 2 << 0.8 << 0.2;
        QTest::newRow("out of range and damaged dropped") << QVariantMap {
            { "ResponseTimeSettings",
              QVariantMap {
                  { "Mode", 7 }, { "StepResponseZoneHi", qQNaN() }, { "NoiseLevel", 0.95 } } }
        } << true << true << 0 << 0.9 << 0.05;
        // A text in place of the nested map leaves all the settings as they were, and the restore
        // still reports success.
        QTest::newRow("settings not a map")
            << QVariantMap { { "ResponseTimeSettings", QStringLiteral("Manual") } } << true << true
            << 0 << 0.9 << 0.05;
    }
    void restoredValues()
    {
        QFETCH(QVariantMap, state);
        ResponseTimeView view(nullptr);
        // Hides the panel first. A state without the panel key must therefore bring it back,
        // unlike the settings, which stay as they are when their keys are missing.
        view.toggleDataView();
        // Success is expected in every row: a readable map with unusable entries is accepted and
        // only those entries are skipped. Bytes that cannot be read as a map are a different case.
        QVERIFY(view.restoreState(Internal::ViewState::write(state)));
        QTEST(!view.listPanel()->isHidden(), "listShown");
        QTEST(view.chart()->isGridVisible(), "grid");
        QTEST(int(view.editor()->mode()), "mode");
        QTEST(view.editor()->stepResponseZoneUpperLimit(), "zoneHigh");
        QTEST(view.editor()->noiseLevel(), "noise");
    }

    // A restored averaging window applies from the next filtering on; the
    // record already filtered keeps its filtered samples.
    void restoredAverageWaitsForTheNextFiltering()
    {
        TemporalProject project;
        project.add(QStringLiteral("trapezoid"),
                    ViewsTesting::series(trapezoidSamples(), 0.001, false));
        ResponseTimeView view(nullptr);
        view.setModel(project.model.get());
        ResponseTimeEditor *editor = view.editor();
        editor->setMode(Manual);
        editor->setCurrentFilter(MovingWindowAverage);
        QVERIFY(editor->temporal());
        QVector<double> const filtered = editor->filteredData();
        // Guards the test itself: if the window were already 20, restoring 20 would change nothing
        // and the checks below would prove little.
        QVERIFY(average(editor) != 20.0);
        QVariantMap const state { { "ResponseTimeSettings",
                                    QVariantMap { { "NoiseFilterAverage", 20 } } } };
        QVERIFY(view.restoreState(Internal::ViewState::write(state)));
        QCOMPARE(average(editor), 20.0);
        QCOMPARE(editor->filteredData(), filtered);
        // Only this explicit call runs the filter with the new window of 20, so the samples may
        // differ from here on.
        editor->applyFilter();
        QVERIFY(editor->filteredData() != filtered);
    }

    // The settings panel is shown in single mode and hidden in multiple mode, whether the mode
    // comes from the toggle or is set directly.
    void toggleModeTwiceReturns()
    {
        ResponseTimeView view(nullptr);
        QCOMPARE(view.temporalMode(), SingleMode);
        QVERIFY(!view.settingsPanel()->isHidden());
        view.toggleMode();
        QCOMPARE(view.temporalMode(), MultipleMode);
        QVERIFY(view.settingsPanel()->isHidden());
        view.toggleMode();
        QCOMPARE(view.temporalMode(), SingleMode);
        QVERIFY(!view.settingsPanel()->isHidden());
        view.setTemporalMode(MultipleMode);
        QVERIFY(view.settingsPanel()->isHidden());
    }

    // The tool bar's step-response button opens the range pop-up primed
    // with the editor's band; a changed range reaches the editor when the
    // pop-up closes.
    void stepResponsePopupEditsTheBand()
    {
        ResponseTimeView view(nullptr);
        view.resize(900, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The band is set before the click because the pop-up takes its starting values from the
        // editor when it opens.
        view.editor()->setStepResponseZoneLimits(0.15, 0.85);
        QWidget *button = view.toolBar()->widgetForAction(view.stepResponseAction());
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        auto *range = view.findChild<StepResponseRangeWidget *>();
        QVERIFY(range);
        QTRY_VERIFY(range->isVisible());
        QCOMPARE(range->lowerRange(), 0.15);
        QCOMPARE(range->upperRange(), 0.85);
        QVERIFY(range->zoneVisible());
        // The user types 30 % into the start box.
        QDoubleSpinBox *start = nullptr;
        // The boxes show percent while the band is stored as fractions, so the lower limit 0.15
        // appears as 15 and the upper as 85. The differing values are what identifies the start
        // box.
        for (QDoubleSpinBox *box : range->findChildren<QDoubleSpinBox *>())
            if (box->value() == 15.0)
                start = box;
        QVERIFY(start);
        start->setFocus();
        // Selecting the old text makes the typed digits replace it; otherwise they would be added
        // to the 15.
        start->selectAll();
        QTest::keyClicks(start, QStringLiteral("30"));
        QTest::keyClick(start, Qt::Key_Enter);
        QCOMPARE(range->lowerRange(), 0.3);
        // The pop-up already holds 0.3 but the editor still has 0.15, which shows that typing and
        // Enter alone do not pass the change on.
        QCOMPARE(view.editor()->stepResponseZoneLowerLimit(), 0.15);
        range->window()->close();
        QCOMPARE(view.editor()->stepResponseZoneLowerLimit(), 0.3);
        QCOMPARE(view.editor()->stepResponseZoneUpperLimit(), 0.85);
        // The widget may go only once the event loop has run, hence the repeated check. A pop-up
        // left behind would also be found by the next findChild().
        QTRY_VERIFY(!view.findChild<StepResponseRangeWidget *>());
    }

    // KV-900 simulation 1 through the workspace: the chart draws the
    // capture with the chosen peak's zones, the user drags a window over a
    // rising edge and reads its time; the export verifies in "Authenticate
    // File..." and fails once changed.
    void kv900CaptureWithZonesAndDraggedWindow()
    {
        ColorimeterWorkspace workspace(m_fixture->application());
        auto *view
            = dynamic_cast<ResponseTimeView *>(workspace.view(QStringLiteral("Response Time"), 0));
        QVERIFY(view);
        QVERIFY(ViewsTesting::addTemporalSineKV900(*m_fixture));
        // The spy must be connected before capture() starts, or the signal could be missed. The
        // capture finishes later, so its arrival is awaited for up to ten seconds.
        QSignalSpy added(&workspace, &Application::IWorkspaceWidget::measurementAdded);
        workspace.capture();
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 1, 10000);
        QTRY_VERIFY(view->editor()->temporal());
        QCOMPARE(view->editor()->temporal()->timeAmplitudes().size(), 1024);
        // The peak selection further down picks number 2, so the capture must yield at least two.
        QVERIFY(view->editor()->peaks() >= 2);

        workspace.resize(1200, 700);
        // Position 9 has to be the Response Time view; the visibility check below fails if the
        // order of the views changes.
        workspace.switchView(9);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        QTRY_VERIFY(view->isVisible());
        ResponseTimePlot *chart = view->chart();
        // Brings the axis scales and the canvas layout up to date, since the drag below converts
        // times to pixels through them.
        responseTimeViewPlotOf(chart)->replot();
        QApplication::processEvents();
        // The second peak in the results panel: its rise and fall zones.
        auto *peak
            = view->resultsPanel()->findChild<QSpinBox *>(QStringLiteral("spinBoxPeakValley"));
        QVERIFY(peak && peak->isEnabled());
        peak->setValue(2);
        QVERIFY(responseTimeViewItem(chart, "Rise Zone")->isVisible());
        QVERIFY(responseTimeViewItem(chart, "Fall Zone")->isVisible());

        // A window over one rising half period (120 Hz: 4.17 ms), from a
        // little before a valley to a little after the next peak.
        QVector<double> const samples = view->editor()->temporal()->timeAmplitudes();
        double const interval = view->editor()->temporal()->samplingInterval();
        int const period = int(std::lround(1.0 / 120.0 / interval));
        // Searches the second period only. One full period is sure to contain a valley, and
        // starting a period in leaves room for the margin before it.
        int const valley
            = int(std::min_element(samples.begin() + period, samples.begin() + 2 * period)
                  - samples.begin());
        double const half = 1000.0 / 240.0;
        // Samples are spaced in seconds and the axis is in milliseconds, hence the factor 1000.
        // The window starts 0.3 ms before the valley and is 4.17 + 0.6 = 4.77 ms long, which
        // leaves 0.3 ms after the peak as well.
        double const start = valley * interval * 1000.0 - 0.3;
        QwtPlot *plot = responseTimeViewPlotOf(chart);
        QWidget *canvas = plot->canvas();
        int const from = int(plot->transform(QwtPlot::xBottom, start));
        int const to = int(plot->transform(QwtPlot::xBottom, start + half + 0.6));
        int const y = canvas->height() / 2;
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(from, y));
        // The move is built by hand so that it carries the left button as held, which marks it as
        // a drag; QTest::mouseMove() takes no button argument.
        QMouseEvent move(QEvent::MouseMove, QPointF(to, y), QPointF(canvas->mapToGlobal({ to, y })),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(to, y));
        auto *label = static_cast<QwtPlotMarker *>(responseTimeViewItem(chart, "Manual Label"));
        QVERIFY(responseTimeViewItem(chart, "Manual Selection Zone")->isVisible());
        QVERIFY(label->isVisible());
        double const shown = label->label().text().section(QLatin1Char(' '), 0, 0).toDouble();
        // 10 % to 90 % of a sine's rising half: (asin(0.8) / pi) of it.
        double const expected = half * 2.0 * std::asin(0.8) / M_PI;
        // The 10 % and 90 % levels of a sine lie at -0.8 and 0.8 of its amplitude, so the rise
        // covers 2 · asin(0.8) = 1.855 of the half period's 3.142 radians. That is 0.59 of 4.17
        // ms, about 2.46 ms, and the reading may be 0.3 ms off.
        QVERIFY2(qAbs(shown - expected) <= 0.3,
                 qPrintable(label->label().text() + " " + QString::number(expected)));
        QVERIFY(view->grab().save(
            ViewsTesting::screenshotPath("temporalviews-responsetimeview-kv900.png")));

        DialogAnswers dialogs;
        QString const path = m_fixture->path(QStringLiteral("kv900-response.csv"));
        // The answer is queued before exportData(), which asks for the file name while it runs.
        dialogs.files.answerNext(path);
        view->exportData();
        QString const text = readFile(path);
        QVERIFY(verifies(text));
        QList<QStringList> const lines = readRfc4180(unsignedPart(text), QLatin1Char(','));
        // Four rows come before the 1024 samples: the name, the two flicker values and the
        // sampling interval.
        QCOMPARE(lines.size(), 4 + 1024);
        // Row 1 is the percent flicker and column 0 holds the row heads, so this cell is the
        // capture's own value, close to 100 %.
        QVERIFY(qAbs(lines.at(1).at(1).toDouble() - 100.0) <= 0.1);

        QCOMPARE(ViewsTesting::authenticationVerdict(*m_fixture, path),
                 QStringLiteral("Validation succeeded"));
        QByteArray bytes = text.toUtf8();
        // Overwrites the "a" of "Sampling" with an X. The file keeps its length and layout, so the
        // changed content alone must make the verdict fail.
        bytes[bytes.indexOf("Sampling") + 1] = 'X';
        QVERIFY(ViewsTesting::writeBytes(path, bytes));
        QCOMPARE(ViewsTesting::authenticationVerdict(*m_fixture, path),
                 QStringLiteral("Validation failed"));
    }

private:
    std::unique_ptr<PexaroTesting::Fixture> m_fixture;
};

// The class is declared in a source file with Q_OBJECT, so the moc output has to be included here,
// after the class definition.
VISTREL_TEST(TestResponseTimeView)
#include "tst_responsetimeview.moc"
