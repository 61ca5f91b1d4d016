#include "dialoganswers.h"
#include "measurementfixtures.h"
#include "screenshots.h"
#include "toolbuttons.h"

#include <pexarotesting.h>

#include <pexaro/colorimeterworkspace.h>
#include <pexaro/views/common/measurementslistview.h>
#include <pexaro/views/common/measurementslistwidget.h>
#include <pexaro/views/common/plot.h>
#include <pexaro/views/common/viewstate.h>
#include <pexaro/views/spectral/spectralplot.h>
#include <pexaro/views/spectral/spectraltable.h>
#include <pexaro/views/spectral/spectralview.h>

#include <corvane/measurement.h>
#include <corvane/measurementproject.h>
#include <crypt/keyfiles.h>
#include <crypt/security.h>
#include <spectrane/spectralrange.h>
#include <spectrane/spectrum.h>

#include <filesizelimit.h>
#include <testregistry.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <limits>

using namespace Pexaro;
using ViewsTesting::SmallProject;

namespace {

Spectrane::Spectrum line(double start, double end, double delta)
{
    QVector<double> amplitudes;
    for (int i = 0; i < Spectrane::Spectrum::length(start, end, delta); ++i)
        amplitudes.append(0.001 * (start + delta * i));
    return Spectrane::Spectrum(start, end, delta, amplitudes);
}

QStringList menuTexts(QMenu const *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

QAction *menuAction(QMenu const *menu, QString const &prefix)
{
    for (QAction *action : menu->actions())
        if (action->text().startsWith(prefix))
            return action;
    return nullptr;
}

QByteArray stateOf(QVariantMap const &map)
{
    return Internal::ViewState::write(map);
}

QVariant rangeVariant(double start, double end, double delta, int method)
{
    return QVariantMap { { "Start", start },
                         { "End", end },
                         { "Delta", delta },
                         { "AutoRange", QVariant::fromValue<short>(0) },
                         { "InterpolationMethod", QVariant::fromValue<short>(short(method)) } };
}

} // namespace

// The Spectrum view as the user works it: state kept and restored, the
// range applied everywhere, the column header menu, and its two exports.
class TestSpectralView : public QObject
{
    Q_OBJECT

private slots:
    void stateWithoutRangeRepairsToTheDefaultGrid()
    {
        SpectralView view(nullptr);
        QVERIFY(view.restoreState(stateOf({ { "SpectralMode", QVariant::fromValue<short>(1) } })));
        QCOMPARE(view.rangeDescription(),
                 QStringLiteral("Wavelength selection is from <b>380nm.</b> to <b>780nm.</b> at "
                                "<b>1nm.</b> increments <i>[401 data points]</i><br><i>Calculated "
                                "values are based on this spectral range.</i>"));
        QVERIFY(!view.spectralRange().autoRange());
        QCOMPARE(view.spectralMode(), MultipleSpectraMode);
        // Missing keys: chart page, list hidden.
        QCOMPARE(view.viewMode(), SpectralView::ChartViewMode);
        QCOMPARE(view.pages()->currentIndex(), 0);
        QVERIFY(!view.isDataViewVisible());
        QVERIFY(view.listPanel()->isHidden());
    }

    void stateRoundTrip()
    {
        SpectralView view(nullptr);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.switchToData();
        view.toggleMode();
        view.toggleDataView();
        Spectrane::SpectralRange range;
        range.setAutoRange(false);
        range.setStart(400);
        range.setEnd(700);
        range.setDelta(5);
        range.setInterpolationMethod(Spectrane::InterpolationMethod(2));
        view.setSpectralRange(range);
        QByteArray const state = view.saveState();
        view.hide();

        SpectralView other(nullptr);
        QVERIFY(other.restoreState(state));
        QCOMPARE(other.viewMode(), SpectralView::DataViewMode);
        QCOMPARE(other.pages()->currentIndex(), 1);
        QCOMPARE(other.spectralMode(), MultipleSpectraMode);
        QVERIFY(!other.isDataViewVisible());
        QVERIFY(!(other.spectralRange() != range));
        QVERIFY(other.rangeDescription().contains("<b>0.5nm.</b>") == false);
        QVERIFY(other.rangeDescription().contains("[61 data points]"));

        // The user's choice is kept, also while the view is off screen.
        other.toggleDataView();
        QVariantMap map;
        QVERIFY(Internal::ViewState::read(other.saveState(), map));
        QCOMPARE(map.value("IsDataViewVisible").toInt(), 1);
        QCOMPARE(map.value("IsDataViewVisible").userType(), int(QMetaType::Short));
    }

    // Bytes that are no whole map change nothing; ranges no grid can follow
    // keep the current range.
    void badStatesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("garbage") << QByteArray("\x00\x00\x00\x08\x00garbage", 13) << false;
        QTest::newRow("infinite end")
            << stateOf({ { "SpectralViewMode", QVariant::fromValue<short>(0) },
                         { "IsDataViewVisible", QVariant::fromValue<short>(1) },
                         { "SpectralRange",
                           rangeVariant(380, std::numeric_limits<double>::infinity(), 1, 0) } })
            << true;
        QTest::newRow("billions of points")
            << stateOf({ { "SpectralViewMode", QVariant::fromValue<short>(0) },
                         { "IsDataViewVisible", QVariant::fromValue<short>(1) },
                         { "SpectralRange", rangeVariant(1, 1e9, 1e-3, 0) } })
            << true;
    }

    void badStatesChangeNothing()
    {
        QFETCH(QByteArray, state);
        QFETCH(bool, accepted);
        SpectralView view(nullptr);
        QCOMPARE(view.restoreState(state), accepted);
        QVERIFY(view.spectralRange().autoRange());
        QCOMPARE(
            view.rangeDescription(),
            QStringLiteral("Wavelength range is automatically selected based on the spectra."));
        QCOMPARE(view.viewMode(), SpectralView::ChartViewMode);
        QVERIFY(view.isDataViewVisible());
    }

    // The texts "Switch to data" and "Switch to chart" start past the arrow
    // their button draws at its left (19 pixels), not over it.
    void switchTextsKeepClearOfTheirArrows()
    {
        SpectralView view(nullptr);
        ViewsTesting::checkSwitchTextsClearOfArrows(view);
    }

    void toggleModeTwiceReturns()
    {
        SpectralView view(nullptr);
        QString const first = view.modeAction()->icon().name();
        QCOMPARE(view.spectralMode(), SingleSpectrumMode);
        view.toggleMode();
        QCOMPARE(view.spectralMode(), MultipleSpectraMode);
        view.toggleMode();
        QCOMPARE(view.spectralMode(), SingleSpectrumMode);
        QCOMPARE(view.modeAction()->icon().name(), first);
    }

    // The column header names the selected columns' measurements; the
    // confirmed Remove removes exactly those, highlighted or not.
    void headerMenu_data()
    {
        QTest::addColumn<QList<int>>("selectedColumns");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("five") << QList<int> { 0, 1, 2, 3, 4 }
                              << QStringList { "Edit M1,M2,M3,M4...", "Remove M1,M2,M3,M4..." };
        QTest::newRow("two") << QList<int> { 0, 1 } << QStringList { "Edit M1,M2", "Remove M1,M2" };
        QTest::newRow("one with spectrum")
            << QList<int> { 2 } << QStringList { "Edit M3", "Remove M3", "Export M3" };
        QTest::newRow("one without spectrum")
            << QList<int> { 4 } << QStringList { "Edit M5", "Remove M5" };
    }

    void headerMenu()
    {
        QFETCH(QList<int>, selectedColumns);
        QFETCH(QStringList, texts);
        Application::IMeasurementList measurements;
        for (int i = 1; i <= 4; ++i)
            measurements << ViewsTesting::spectralMeasurement(QStringLiteral("M%1").arg(i),
                                                              line(380, 780, 5));
        SmallProject small(SmallProject::Of { measurements });
        auto *plain = new Application::Measurement;
        plain->setName("M5");
        small.project->addMeasurement(Application::IMeasurementPtr(plain));
        SpectralView view(nullptr);
        view.setModel(small.model.get());
        QTableView *table = view.spectrumPanel()->table()->tableView();
        QCOMPARE(table->model()->columnCount(), 5);
        for (int column : selectedColumns)
            table->selectionModel()->select(table->model()->index(40, column),
                                            QItemSelectionModel::Select);
        std::unique_ptr<QMenu> menu(view.createHeaderMenu(QPoint(1, 1)));
        QVERIFY(menu);
        QCOMPARE(menuTexts(menu.get()), texts);

        // Nothing highlighted any more: Remove still takes what it names.
        table->selectionModel()->clearSelection();
        ViewsTesting::DialogAnswers answers;
        menuAction(menu.get(), "Remove")->trigger();
        QCOMPARE(answers.questions.size(), 1);
        QCOMPARE(small.project->count(), 5 - selectedColumns.size());
    }

    void headerMenuWithNothingUnderThePointer()
    {
        SmallProject small { QStringList() };
        SpectralView view(nullptr);
        view.setModel(small.model.get());
        QVERIFY(!view.createHeaderMenu(QPoint(5, 5)));
    }

    // One spectrum exported and read back by the spectrum reader; a file
    // that cannot be written is reported and an existing one kept.
    void singleSpectrumExport()
    {
        SmallProject small(
            SmallProject::Of { { ViewsTesting::spectralMeasurement("Lamp", line(380, 780, 5)) } });
        SpectralView view(nullptr);
        view.setModel(small.model.get());
        QTableView *table = view.spectrumPanel()->table()->tableView();
        table->selectionModel()->select(table->model()->index(3, 0), QItemSelectionModel::Select);
        std::unique_ptr<QMenu> menu(view.createHeaderMenu(QPoint(1, 1)));
        QVERIFY(menu);
        QTemporaryDir folder;
        QString const path = folder.filePath("lamp.txt");
        ViewsTesting::DialogAnswers answers;
        answers.fileAnswers << path;
        menuAction(menu.get(), "Export")->trigger();
        QVERIFY(answers.messages.isEmpty());
        QString name;
        Spectrane::Spectrum const read = Spectrane::Spectrum::fromFile(path, name);
        QCOMPARE(name, QStringLiteral("lamp"));
        QCOMPARE(read.start(), 380.0);
        QCOMPARE(read.end(), 780.0);
        QCOMPARE(read.delta(), 5.0);
        QCOMPARE(read.length(), 81);
        for (int i = 0; i < read.length(); ++i)
            QVERIFY(qAbs(read.at(i) / (0.001 * (380 + 5 * i)) - 1) < 1e-5);

        // A fixed range with five-point Lagrange exports the resampled grid.
        Spectrane::SpectralRange range;
        range.setAutoRange(false);
        range.setStart(400);
        range.setEnd(500);
        range.setDelta(2);
        range.setInterpolationMethod(Spectrane::InterpolationMethod(2));
        view.setSpectralRange(range);
        answers.fileAnswers << path;
        menuAction(menu.get(), "Export")->trigger();
        Spectrane::Spectrum const resampled = Spectrane::Spectrum::fromFile(path, name);
        QCOMPARE(resampled.length(), 51);
        QVERIFY(qAbs(resampled.at(50) / 0.5 - 1) < 1e-5);

        // A grid of 801 points does not fit under a file-size limit of
        // 4,096 bytes (as on a full disk): reported, the last export kept
        // byte for byte.
        QFile exported(path);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        QByteArray const before = exported.readAll();
        exported.close();
        range.setStart(380);
        range.setEnd(780);
        range.setDelta(0.5);
        view.setSpectralRange(range);
        answers.fileAnswers << path;
        {
            Testing::FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            menuAction(menu.get(), "Export")->trigger();
        }
        QCOMPARE(answers.messages.size(), 1);
        QCOMPARE(answers.messages.first().title, QStringLiteral("Export Spectral File"));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        QCOMPARE(exported.readAll(), before);
        exported.close();
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList { "lamp.txt" });

        answers.fileAnswers << folder.filePath("missing/folder/lamp.txt");
        menuAction(menu.get(), "Export")->trigger();
        QCOMPARE(answers.messages.size(), 2);
        QCOMPARE(answers.messages.last().title, QStringLiteral("Export Spectral File"));
        QVERIFY(!QFile::exists(folder.filePath("missing/folder/lamp.txt")));
    }

    void copyPutsTheChartOnTheClipboard()
    {
        SmallProject small(
            SmallProject::Of { { ViewsTesting::spectralMeasurement("Lamp", line(380, 780, 5)) } });
        SpectralView view(nullptr);
        view.resize(640, 400);
        view.setModel(small.model.get());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QApplication::clipboard()->setText("before");
        view.copy();
        QImage const image
            = qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData());
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), view.chart()->plot()->size());
    }

    // In a real workspace: KV-900 spectra reach the chart, the table, the
    // list and the results; pausing detaches everything; the signed table
    // export validates.
    void inTheWorkspace()
    {
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        auto *view = dynamic_cast<SpectralView *>(workspace.view(QStringLiteral("Spectrum"), 0));
        QVERIFY(view);
        for (double kelvin : { 2856.0, 4000.0, 6500.0 }) {
            auto measured = qSharedPointerObjectCast<Application::Measurement>(
                ViewsTesting::kv900Measurement(kelvin, QString()));
            QVERIFY(measured);
            workspace.addReading(measured->reading(), QString());
        }
        QCOMPARE(workspace.project()->count(), 3);
        QTRY_COMPARE(view->chart()->curveCount(), 1);
        QVERIFY(view->chart()->currentMeasurement());
        QCOMPARE(view->listPanel()->measurementList()->model()->rowCount(), 3);
        // Name, x, y and CCT show; type, units and X, Y, Z are hidden.
        for (int column = 1; column < 9; ++column)
            QCOMPARE(view->listPanel()->measurementList()->isColumnHidden(column), column < 6);
        QCOMPARE(view->spectrumPanel()->table()->tableView()->model()->columnCount(), 3);

        view->pause();
        QVERIFY(!view->chart()->model());
        QVERIFY(!view->spectrumPanel()->table()->model());
        view->resume();
        QCOMPARE(view->chart()->curveCount(), 1);
        QCOMPARE(view->spectrumPanel()->table()->tableView()->model()->columnCount(), 3);

        view->toggleMode();
        QCOMPARE(view->chart()->curveCount(), 3);
        view->resize(1000, 600);
        QVERIFY(view->grab().save(ViewsTesting::screenshotPath("spectralviews-spectrum-view.png")));

        ViewsTesting::DialogAnswers answers;
        QString const path = fixture.path(QStringLiteral("spectra.txt"));
        answers.fileAnswers << path;
        view->exportData();
        QVERIFY(answers.messages.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString const text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QLatin1Char('\t')));
        QVERIFY(Crypt::Security::authenticateMessage(Crypt::KeyFiles::publicKey(), text,
                                                     "-----BEGIN SIGNATURE-----",
                                                     "-----END SIGNATURE-----"));
    }
};

VISTREL_TEST(TestSpectralView)
#include "tst_spectralview.moc"
