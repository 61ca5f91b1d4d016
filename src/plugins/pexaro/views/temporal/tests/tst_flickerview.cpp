/*
 * Drives FlickerView by itself and inside a ColorimeterWorkspace, with files, stored settings and
 * simulated captures behind it. The central path is a loop: a change in the settings panel goes
 * out as a signal, the workspace takes it up and calls back with the filter, and that call is what
 * gives the chart its filter. Tests of the lone view therefore expect the chart to keep its old
 * values, while the workspace tests let the event loop run before they look. The fixture is
 * rebuilt around each test, so a workspace has to be made and destroyed within one.
 */
#include "exportfiles.h"
#include "rfc4180.h"
#include "screenshots.h"
#include "temporalseries.h"
#include "temporalviewtesting.h"
#include "viewdialoganswers.h"

#include <pexarotesting.h>

#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/views/common/measurementslistwidget.h>
#include <pexaro/views/common/signedexport.h>
#include <pexaro/views/common/viewstate.h>
#include <pexaro/views/temporal/flickerplot.h>
#include <pexaro/views/temporal/flickersetup.h>
#include <pexaro/views/temporal/flickerview.h>

#include <testsupport/testregistry.h>

#include <corvane/devices/metermanager.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/measurementproxymodel.h>
#include <crypt/keyfiles.h>
#include <crypt/security.h>
#include <spectrane/temporal/dspfilter.h>
#include <spectrane/temporal/flicker.h>
#include <spectrane/temporal/temporal.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace Pexaro;
using ViewsTesting::readFile;
using ViewsTesting::readRfc4180;
using ViewsTesting::TemporalProject;
using ViewsTesting::unsignedPart;
using ViewsTesting::verifies;
using ViewsTesting::ViewDialogAnswers;

namespace {

// Finds a column by its shown header, so the tests don't depend on the column order. The first
// match wins. Without a match the result is -1, which must be ruled out before it is used as an
// index.
int columnOf(Application::MeasurementProxyModel const *proxy, QString const &header)
{
    for (int c = 0; c < proxy->columnCount(); ++c)
        if (proxy->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == header)
            return c;
    return -1;
}

} // namespace

// The Flicker view: columns, export with its header block, state, and the
// exchange of flicker settings with the workspace.
class TestFlickerView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }
    // QtTest calls init() and cleanup() around every test function and every data row. The test's
    // own locals are gone before cleanup() runs, so views and workspaces end before the fixture
    // they were built on.
    void init() { m_fixture.reset(new PexaroTesting::Fixture); }
    void cleanup() { m_fixture.reset(); }

    // The export dialog starts at the last file exported to, or, when its
    // folder has gone since, at the nearest folder still there.
    void exportStartsInTheNearestFolderThatIsThere()
    {
        TemporalProject project;
        project.add(QStringLiteral("A"), ViewsTesting::sine(0.0, 100.0, 120.0, 64, 40960.0));
        FlickerView view(nullptr);
        view.setModel(project.model.get());
        // Neither "gone" nor "deeper" is created here, so the nearest folder left on the way up is
        // the fixture's own.
        QString const gone = m_fixture->path(QStringLiteral("gone/deeper/last.csv"));
        QSettings().setValue(QStringLiteral("ExportDefaultPath"), gone);
        ViewDialogAnswers dialogs;
        // The cancelled dialog still records where it was opened, which is all this test needs; no
        // file is chosen.
        dialogs.files.cancelNext();
        view.exportData();
        QCOMPARE(dialogs.fileDialogStarts().size(), 1);
        // canonicalPath() is empty for a folder that doesn't exist, so a dialog opened at the
        // missing folder would fail this comparison. It also resolves symbolic links on both
        // sides.
        QCOMPARE(QDir(dialogs.fileDialogStarts().first()).canonicalPath(),
                 QFileInfo(m_fixture->path(QStringLiteral("x"))).dir().canonicalPath());
        QVERIFY(dialogs.messages().isEmpty());
        // The key belongs to the application's settings and not to this view, so it is taken out
        // again to keep it from steering a later export.
        QSettings().remove(QStringLiteral("ExportDefaultPath"));
    }

    void stateRoundTrip()
    {
        FlickerView view(nullptr);
        // The arguments are family, type, order, frequency and bandwidth, as the getters further
        // down read them back. The values differ from the defaults, so a field left out of the
        // state would show.
        view.settingsPanel()->setParameters(2, 4, 6, 250.0, 120.0);
        view.settingsPanel()->setOverrideMaximumFlickerSearchFrequency(true);
        view.settingsPanel()->setMaximumFlickerSearchFrequency(300.0);
        view.toggleDomain();
        view.chart()->setGridVisible(false);
        // A new view shows its list, so this one toggle hides it; the restored view must come up
        // hidden too.
        view.toggleDataView();
        QByteArray const state = view.saveState();

        FlickerView restored(nullptr);
        // The spy has to be in place before restoreState(), because the filter signal is sent
        // during that call.
        QSignalSpy filters(&restored, &FlickerView::filterChanged);
        QVERIFY(restored.restoreState(state));
        QCOMPARE(restored.temporalDomain(), FrequencyDomain);
        QCOMPARE(restored.settingsPanel()->filterType(), 4);
        QCOMPARE(restored.settingsPanel()->order(), 6);
        QCOMPARE(restored.settingsPanel()->frequency(), 250.0);
        QCOMPARE(restored.settingsPanel()->bandwidth(), 120.0);
        QCOMPARE(restored.overrideMaximumFlickerSearchFrequency(), true);
        QCOMPARE(restored.maximumFlickerSearchFrequency(), 300.0);
        QCOMPARE(restored.chart()->isGridVisible(), false);
        // isHidden() tells whether the panel itself was hidden. isVisible() would be false in any
        // case here, since the view is never shown.
        QVERIFY(restored.listPanel()->isHidden());
        // The restored filter travels to the workspace; the chart waits.
        QVERIFY(filters.count() >= 1);
        // Nobody answers filterChanged() in this test, so setFlickerFilter() is never called and
        // the chart has no filter.
        QVERIFY(!restored.chart()->flickerFilter());
    }

    void restoredValues_data()
    {
        QTest::addColumn<QVariantMap>("state");
        QTest::addColumn<int>("domain");
        QTest::addColumn<bool>("listShown");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("maximum");
        // A missing key reads as its default and not as the view's present state. The list comes
        // out hidden here, although a newly made view shows it.
        QTest::newRow("empty map: defaults")
            << QVariantMap() << 0 << false << true << 2 << 0 << 800.0 << 120.0;
        // Family 0 is turned into 2 while the valid type 1 beside it is kept, so the fields of the
        // filter map are judged one by one.
        QTest::newRow("family 0 reads Butterworth")
            << QVariantMap { { "FlickerFilter",
                               QVariantMap { { "FlickerFamily", QVariant::fromValue<short>(0) },
                                             { "FlickerType", QVariant::fromValue<short>(1) } } } }
            << 0 << false << true << 2 << 1 << 800.0 << 120.0;
        QTest::newRow("texts convert")
            << QVariantMap { { "TemporalDomain", QStringLiteral("1") },
                             { "IsDataViewVisible", QStringLiteral("1") },
                             { "IsGridVisible", QStringLiteral("false") },
                             { "MaximumFlickerSearchFrequency", QStringLiteral("200") } }
            << 1 << true << false << 2 << 0 << 800.0 << 200.0;
        // The domain is 1 here and not 0: the view was switched to 1 before the restore, and a
        // value of 7 leaves it there, whereas a missing key sets 0. The family, type, frequency
        // and NaN maximum end at the same values as for an empty map.
        QTest::newRow("out of range dropped")
            << QVariantMap { { "TemporalDomain", QVariant::fromValue<short>(7) },
                             { "FlickerFilter",
                               QVariantMap { { "FlickerFamily", QVariant::fromValue<short>(9) },
                                             { "FlickerType", QVariant::fromValue<short>(6) },
                                             { "Frequency", 5000.0 } } },
                             { "MaximumFlickerSearchFrequency", qQNaN() } }
            << 1 << false << true << 2 << 0 << 800.0 << 120.0;
        // A filter entry of the wrong kind doesn't make restoreState() fail; the filter reads as
        // if the entry were absent.
        QTest::newRow("filter not a map")
            << QVariantMap { { "FlickerFilter", QStringLiteral("Band Pass") } } << 0 << false
            << true << 2 << 0 << 800.0 << 120.0;
    }
    void restoredValues()
    {
        QFETCH(QVariantMap, state);
        FlickerView view(nullptr);
        // Starting from the other domain separates the rows that set a domain from those that
        // leave it alone.
        view.toggleDomain();
        // write() packs the map into the bytes restoreState() takes, so a row can hold values that
        // saveState() would not produce.
        QVERIFY(view.restoreState(Internal::ViewState::write(state)));
        QTEST(int(view.temporalDomain()), "domain");
        QTEST(!view.listPanel()->isHidden(), "listShown");
        QTEST(view.chart()->isGridVisible(), "grid");
        QTEST(view.settingsPanel()->filterFamily(), "family");
        QTEST(view.settingsPanel()->filterType(), "type");
        QTEST(view.settingsPanel()->frequency(), "frequency");
        QTEST(view.maximumFlickerSearchFrequency(), "maximum");
    }

    void toggleDomainTwiceReturns()
    {
        FlickerView view(nullptr);
        QString const icon = view.domainAction()->icon().name();
        qint64 const start = view.domainAction()->icon().cacheKey();
        view.toggleDomain();
        QCOMPARE(view.temporalDomain(), FrequencyDomain);
        // An icon's cacheKey changes when another icon takes its place. The way back is compared
        // by name instead, because an icon built anew can have a new key and still be the same
        // picture.
        QVERIFY(view.domainAction()->icon().cacheKey() != start);
        view.toggleDomain();
        QCOMPARE(view.temporalDomain(), TimeDomain);
        QCOMPARE(view.domainAction()->icon().name(), icon);
    }

    // With nobody to call back, a panel change stays in the panel.
    void panelChangesWaitForTheWorkspace()
    {
        TemporalProject project;
        project.add(QStringLiteral("A"), ViewsTesting::sine(0.0, 100.0, 120.0, 1024, 40960.0));
        FlickerView view(nullptr);
        view.setModel(project.model.get());
        QSignalSpy filters(&view, &FlickerView::filterChanged);
        QSignalSpy frequencies(&view, &FlickerView::maximumFlickerSearchFrequencyChanged);
        view.settingsPanel()->setFilterType(1);
        view.settingsPanel()->setMaximumFlickerSearchFrequency(500.0);
        // One setter call gives one signal, so the workspace isn't asked to recompute twice for a
        // single change.
        QCOMPARE(filters.count(), 1);
        QCOMPARE(frequencies.count(), 1);
        QVERIFY(!view.chart()->flickerFilter());
        // The panel already says 500, but the chart stays at its initial 120 until someone passes
        // the new maximum on.
        QCOMPARE(view.chart()->maximumFlickerSearchFrequency(), 120.0);

        // The call back: panel unchanged, so nothing goes out again.
        view.setFlickerFilter(filters.last().at(0).value<Spectrane::DigitalFilterPtr>());
        // If taking over the filter made the panel signal again, view and workspace would keep
        // calling each other. The count of 1 shows that the loop ends here.
        QCOMPARE(filters.count(), 1);
        QVERIFY(view.chart()->flickerFilter());
    }

    // KV-900 simulation 1 (a 120 Hz sine from 0 to 100) through the
    // workspace: list and export show its flicker; a new filter reaches
    // chart and columns only after the workspace's call back.
    void kv900SineThroughTheWorkspace()
    {
        ColorimeterWorkspace workspace(m_fixture->application());
        auto *view = dynamic_cast<FlickerView *>(workspace.view(QStringLiteral("Flicker"), 0));
        QVERIFY(view);
        QVERIFY(ViewsTesting::addTemporalSineKV900(*m_fixture));
        // The spy is made before capture() so that an early measurement isn't missed; the wait
        // below runs the event loop until it arrives.
        QSignalSpy added(&workspace, &Application::IWorkspaceWidget::measurementAdded);
        workspace.capture();
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 1, 10000);
        QTRY_COMPARE(view->proxyModel()->rowCount(), 1);

        Application::MeasurementProxyModel *proxy = view->proxyModel();
        int const frequencyColumn = columnOf(proxy, QStringLiteral("Flicker Frequency (Hz.)"));
        int const percentColumn = columnOf(proxy, QStringLiteral("Percent Flicker (%)"));
        // Checked before use, since columnOf() gives -1 for a header that isn't there.
        QVERIFY(frequencyColumn >= 0 && percentColumn >= 0);
        double const frequency
            = proxy->data(proxy->index(0, frequencyColumn), Qt::UserRole).toDouble();
        double const percent = proxy->data(proxy->index(0, percentColumn), Qt::UserRole).toDouble();
        QVERIFY2(qAbs(frequency - 120.0) <= 1.0, qPrintable(QString::number(frequency)));
        // Percent flicker is 100 * (max - min) / (max + min). For a sine from 0 to 100 that is 100
        // * 100 / 100 = 100; the tolerance allows for samples that miss the exact extremes.
        QVERIFY2(qAbs(percent - 100.0) <= 0.1, qPrintable(QString::number(percent)));

        ViewDialogAnswers dialogs;
        QString const path = m_fixture->path(QStringLiteral("kv900.csv"));
        // The answer has to be queued before exportData(), which opens the file dialog.
        dialogs.files.answerNext(path);
        view->exportData();
        QString const text = readFile(path);
        QVERIFY(verifies(text));
        // The signature covers the text as written, so it is checked on the whole file first and
        // cut off afterwards for parsing.
        QString const body = unsignedPart(text);
        // The end marker is 20 characters and its line feed one more, hence 21: the table starts
        // right after it.
        QList<QStringList> const lines = readRfc4180(
            body.mid(body.indexOf(QLatin1String("-----END HEADER-----\n")) + 21), QLatin1Char(','));
        // The export is turned on its side: a column of the view becomes a row, with the header in
        // field 0 and the first measurement in field 1. The column numbers found above therefore
        // serve as row numbers.
        QCOMPARE(lines.at(frequencyColumn).at(0), QStringLiteral("Flicker Frequency (Hz.)"));
        QVERIFY(qAbs(lines.at(frequencyColumn).at(1).toDouble() - 120.0) <= 1.0);
        QVERIFY(qAbs(lines.at(percentColumn).at(1).toDouble() - 100.0) <= 0.1);
        // 1024 samples at 40960 per second.
        QCOMPARE(lines.size(), 9 + 1024);
        // Row 8 is the last of the nine rows before the samples and holds the sample interval: 1 /
        // 40960 is written as 2.44141e-05.
        QCOMPARE(lines.at(8).at(1), QString::number(1.0 / 40960.0, 'g', 6));

        // "Authenticate File..." accepts the file, and refuses it changed.
        QCOMPARE(ViewsTesting::authenticationVerdict(*m_fixture, path),
                 QStringLiteral("Validation succeeded"));
        QByteArray bytes = text.toUtf8();
        // "Filter," is seven characters, so this turns "None" into "Xone": one byte differs and
        // the length stays the same.
        bytes[bytes.indexOf("Filter,None") + 7] = 'X';
        QVERIFY(ViewsTesting::writeBytes(path, bytes));
        QCOMPARE(ViewsTesting::authenticationVerdict(*m_fixture, path),
                 QStringLiteral("Validation failed"));

        // A low pass at 10 Hz: nothing changes before the workspace calls
        // back, then chart and columns follow.
        Spectrane::DigitalFilterPtr const before = view->chart()->flickerFilter();
        view->settingsPanel()->setParameters(2, 1, 2, 10.0, 800.0);
        // No event has been processed since the panel changed, so the chart must still have the
        // old filter. The retrying check that follows runs the event loop and lets the call back
        // through.
        QCOMPARE(view->chart()->flickerFilter(), before);
        QTRY_VERIFY(view->chart()->flickerFilter() != before);
        auto const *applied
            = dynamic_cast<Spectrane::DSPFilter *>(view->chart()->flickerFilter().data());
        QVERIFY(applied);
        QCOMPARE(applied->type(), 1);
        QCOMPARE(applied->cutoffFrequency(), 10.0);
        // The columns compute with the workspace's filter now.
        QSharedPointer<Spectrane::Temporal> const series
            = view->chart()->temporal(workspace.model()->index(0, 0), true);
        auto const *filtered = dynamic_cast<Spectrane::Flicker const *>(series.data());
        QVERIFY(filtered);
        QVERIFY(
            filtered->timeAmplitudes()
            != view->chart()->temporal(workspace.model()->index(0, 0), false)->timeAmplitudes());
        // The column and the chart reach this number separately, so equality shows that both used
        // the same filter.
        QCOMPARE(proxy->data(proxy->index(0, percentColumn), Qt::UserRole).toDouble(),
                 filtered->percentFlicker());
        QCOMPARE(workspace.flickerFilter(), view->chart()->flickerFilter());

        workspace.resize(1200, 700);
        // The flicker view has to be the workspace's current one, or the wait for it to become
        // visible would run out.
        workspace.switchView(8);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        QTRY_VERIFY(view->isVisible());
        QVERIFY(
            view->grab().save(ViewsTesting::screenshotPath("temporalviews-flickerview-kv900.png")));
    }

    // Fifty filter changes from the panel while KV-900 temporal captures
    // arrive from the meter's thread: every capture lands, the last change
    // wins everywhere, and the loop settles.
    void filterChangesWhileCapturesArrive()
    {
        ColorimeterWorkspace workspace(m_fixture->application());
        auto *view = dynamic_cast<FlickerView *>(workspace.view(QStringLiteral("Flicker"), 0));
        QVERIFY(view);
        QVERIFY(ViewsTesting::addTemporalSineKV900(*m_fixture));
        Application::MeterManager *meters = m_fixture->application()->meterManager();
        meters->setTimerEnabled(true);
        meters->setDelay(0.0);
        // With a repeat of 10, the single capture() below delivers ten measurements.
        meters->setRepeat(10);
        QSignalSpy added(&workspace, &Application::IWorkspaceWidget::measurementAdded);
        workspace.capture();
        for (int round = 0; round < 50; ++round) {
            // The frequency is new in every round, so no call repeats the settings before it. The
            // last round, 49, gives type 2, order 1 + 49 % 4 = 2 and 20 + 49 = 69 Hz, which the
            // checks below expect.
            view->settingsPanel()->setParameters(2, round % 2 == 0 ? 1 : 2, 1 + round % 4,
                                                 20.0 + round, 800.0);
            // Lets call backs and arriving captures run between two changes; without it the fifty
            // changes would be made before any of them was answered.
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 10, 20000);
        // The results are read after the running calculations have drained, as the last filter may
        // still be on its way before that.
        QTRY_COMPARE_WITH_TIMEOUT(workspace.flickerCalculationCount(), 0, 10000);
        auto const *applied
            = dynamic_cast<Spectrane::DSPFilter *>(view->chart()->flickerFilter().data());
        QVERIFY(applied);
        QCOMPARE(applied->type(), 2);
        QCOMPARE(applied->cutoffFrequency(), 69.0);
        // A late call back with an older filter must not have put its frequency back into the
        // panel.
        QCOMPARE(view->settingsPanel()->frequency(), 69.0);
        QCOMPARE(workspace.flickerFilter(), view->chart()->flickerFilter());
        QTRY_COMPARE(view->proxyModel()->rowCount(), 10);
    }

private:
    std::unique_ptr<PexaroTesting::Fixture> m_fixture;
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included after the
// class.
VISTREL_TEST(TestFlickerView)
#include "tst_flickerview.moc"
