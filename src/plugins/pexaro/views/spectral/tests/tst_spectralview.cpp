/*
 * Drives the spectral view, alone on small projects and inside a whole workspace, and checks what
 * reaches the user: texts, menus, clipboard, exported files and pixels. The helpers build spectra
 * with values computable by hand, pack view states, and locate a text in an item model so that a
 * change signal can be matched to its place. State tests restore a written map and read the view
 * back. Export tests queue the answer for the file dialog first, then trigger the export and read
 * the file. Rename tests attach signal spies before the name changes and wait on the event loop
 * afterwards.
 */
#include "dialoganswers.h"
#include "exportfiles.h"
#include "measurementfixtures.h"
#include "screenshots.h"
#include "toolbuttons.h"

#include <optional>
#include <pexarotesting.h>

#include <pexaro/core/colorimeterworkspace.h>
#include <pexaro/views/common/measurementslistview.h>
#include <pexaro/views/common/measurementslistwidget.h>
#include <pexaro/views/common/plot.h>
#include <pexaro/views/common/viewstate.h>
#include <pexaro/views/spectral/spectralplot.h>
#include <pexaro/views/spectral/spectraltable.h>
#include <pexaro/views/spectral/spectralview.h>

#include <corvane/model/measurement.h>
#include <corvane/model/measurementproject.h>
#include <corvane/workspace/iviewwidget.h>
#include <crypt/keyfiles.h>
#include <crypt/security.h>
#include <spectrane/spectra/spectralrange.h>
#include <spectrane/spectra/spectrum.h>

#include <testsupport/filesizelimit.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include <limits>
#include <memory>

using namespace Pexaro;
using ViewsTesting::SmallProject;

namespace {

// Gives each sample a thousandth of its wavelength, so 380 nm holds 0.38 and 500 nm holds 0.5. A
// test can work out the value for a wavelength without a stored table, and since the values lie on
// a straight line, interpolating them onto another grid still gives a thousandth of the
// wavelength.
Spectrane::Spectrum line(double start, double end, double delta)
{
    QVector<double> amplitudes;
    for (int i = 0; i < Spectrane::Spectrum::length(start, end, delta); ++i)
        amplitudes.append(0.001 * (start + delta * i));
    return Spectrane::Spectrum(start, end, delta, amplitudes);
}

// Separators carry no text the tests care about, so they are skipped and the list can be compared
// with the entries alone, in menu order.
QStringList menuTexts(QMenu const *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

// Matches by prefix because the entries go on with measurement names, as in "Remove M1,M2". The
// first match wins, and the result is null when nothing matches, so callers that trigger it at
// once rely on the entry being there.
QAction *menuAction(QMenu const *menu, QString const &prefix)
{
    for (QAction *action : menu->actions())
        if (action->text().startsWith(prefix))
            return action;
    return nullptr;
}

// The workspace with two KV-900 captures, shown on the given view.
void showTwoCaptures(ColorimeterWorkspace &workspace, QString const &viewName)
{
    for (double kelvin : { 2856.0, 6500.0 }) {
        // Only the reading is taken over from the prepared measurement; the workspace makes its
        // own project entry for it, and the tests fetch that entry from the project later.
        auto measured = qSharedPointerObjectCast<Application::Measurement>(
            ViewsTesting::kv900Measurement(kelvin, QString()));
        workspace.addReading(measured->reading(), QString());
    }
    workspace.resize(1100, 700);
    workspace.show();
    // Triggering the view's action switches to it as a user would. The cast result is used at
    // once, so viewName has to name a view that implements IViewWidget.
    dynamic_cast<Application::IViewWidget *>(workspace.view(viewName, 0))->action()->trigger();
}

// What the screen shows of a widget's area: the window's backing store,
// which only a repaint of the widget changes.
QImage onScreen(QWidget *widget, QRect const &area)
{
    // The area is given in the widget's coordinates, but the grab works on the native window, so
    // the top left corner is mapped first. The window must have been shown, as windowHandle() is
    // null before a native window exists.
    QWidget *window = widget->window();
    QPoint const at = widget->mapTo(window, area.topLeft());
    QPixmap const shown = window->windowHandle()->screen()->grabWindow(
        window->winId(), at.x(), at.y(), area.width(), area.height());
    return shown.toImage().convertToFormat(QImage::Format_RGB32);
}

// The same area drawn afresh from what the widget holds now.
QImage drawnNow(QWidget *widget, QRect const &area)
{
    // grab() renders the widget anew, whether or not it has been repainted in its window. An image
    // that differs from onScreen() therefore means that the window still shows an older state.
    // Both convert to the same format so that the images can be compared directly.
    return widget->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// Where an item view's model shows the text: a top-level cell as "row,column"
// or a header section as "h:section" / "v:section"; empty when nowhere.
QString placeOf(QAbstractItemModel const *model, QString const &text)
{
    // Cells are searched before the headers, and the first match wins: a name in row 1, column 0
    // gives "1,0" even if a header shows it too. The text should therefore be unique in the model.
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->data(model->index(row, column)).toString() == text)
                return QStringLiteral("%1,%2").arg(row).arg(column);
    for (int column = 0; column < model->columnCount(); ++column)
        if (model->headerData(column, Qt::Horizontal).toString() == text)
            return QStringLiteral("h:%1").arg(column);
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->headerData(row, Qt::Vertical).toString() == text)
            return QStringLiteral("v:%1").arg(row);
    return QString();
}

// Reverses placeOf(): "h:3" reads horizontal section 3 and "1,0" reads the cell in row 1, column
// 0. The place must not be empty, because the cell branch takes two parts from the split.
QString textAt(QAbstractItemModel const *model, QString const &place)
{
    if (place.startsWith(QLatin1String("h:")))
        return model->headerData(place.mid(2).toInt(), Qt::Horizontal).toString();
    if (place.startsWith(QLatin1String("v:")))
        return model->headerData(place.mid(2).toInt(), Qt::Vertical).toString();
    QStringList const cell = place.split(QLatin1Char(','));
    return model->data(model->index(cell.at(0).toInt(), cell.at(1).toInt())).toString();
}

// Whether a place of placeOf() lies in a change the model announced: a
// dataChanged range of top-level cells or a headerDataChanged range.
bool covers(QList<QVariant> const &signal, bool header, QString const &place)
{
    // headerDataChanged carries the orientation and the first and last section. For the place
    // "h:3" the arguments horizontal, 2, 4 match, while the same sections of the vertical header
    // do not. A cell place is never covered by a header signal.
    if (header) {
        Qt::Orientation const orientation = signal.at(0).value<Qt::Orientation>();
        bool const horizontal = place.startsWith(QLatin1String("h:"));
        if (!horizontal && !place.startsWith(QLatin1String("v:")))
            return false;
        int const section = place.mid(2).toInt();
        return (orientation == Qt::Horizontal) == horizontal && signal.at(1).toInt() <= section
            && section <= signal.at(2).toInt();
    }
    QModelIndex const first = signal.at(0).toModelIndex();
    QModelIndex const last = signal.at(1).toModelIndex();
    QStringList const cell = place.split(QLatin1Char(','));
    // A header place such as "h:3" has no comma and splits into one part, and an empty place does
    // too; neither lies in a cell range. Changes below a parent are turned down as well, since
    // placeOf() looks at top-level cells only.
    if (cell.size() != 2 || first.parent().isValid())
        return false;
    int const row = cell.at(0).toInt();
    int const column = cell.at(1).toInt();
    // Both corners belong to the range: a change from (0, 0) to (1, 2) covers the place "1,0" but
    // not "2,0".
    return first.row() <= row && row <= last.row() && first.column() <= column
        && column <= last.column();
}

// Whether the spies caught a change of the one place alone, not of the
// other's: a change of every row is no answer to a rename.
bool announcedAlone(QSignalSpy const &data, QSignalSpy const &header, QString const &place,
                    QString const &otherPlace)
{
    // With the names at "0,0" and "1,0", a change of row 0 alone passes, and one of rows 0 to 1
    // does not, as it also covers the other name. One fitting signal is enough, even if broader
    // ones came as well. An empty otherPlace is covered by nothing, so callers have to make sure
    // it is set.
    for (QList<QVariant> const &signal : data)
        if (covers(signal, false, place) && !covers(signal, false, otherPlace))
            return true;
    for (QList<QVariant> const &signal : header)
        if (covers(signal, true, place) && !covers(signal, true, otherPlace))
            return true;
    return false;
}

// Packs a map into the bytes that restoreState() takes, using the writer whose counterpart read()
// unpacks a saved state in stateRoundTrip().
QByteArray stateOf(QVariantMap const &map)
{
    return Internal::ViewState::write(map);
}

// Builds the nested map for the "SpectralRange" key. AutoRange is 0, so a view that accepted the
// range would no longer be in automatic mode. The flag and the method are stored as shorts, the
// three grid values as doubles.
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

    // The texts checked here are written with a point, as the C locale
    // shows them.
    std::optional<TestSupport::ShownLocale> m_locale;

private slots:
    // Runs once before the first test. The locale is set here and not when the object is
    // constructed, so that it is in force only while these tests run. Registering Qt::Orientation
    // lets the header spies record that argument, which covers() reads back.
    void initTestCase()
    {
        m_locale.emplace(QLocale::c());
        qRegisterMetaType<Qt::Orientation>();
    }

    // Ends the locale override as soon as the last test is done, without waiting for the test
    // object to be destroyed.
    void cleanupTestCase() { m_locale.reset(); }

    // The state holds nothing but the mode, 1 for several spectra. The range then becomes a fixed
    // one from 380 to 780 nm by 1 nm, which is 400 / 1 + 1 = 401 points, although a fresh view
    // starts in automatic mode. The absent list flag likewise counts as hidden, while a fresh view
    // shows the list.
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
        // Each call moves one setting away from its start: the page from chart to data, the mode
        // from single to multiple, the list from visible to hidden. A restore that skipped one of
        // them would leave the second view at its start value and fail.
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
        // (700 - 400) / 5 + 1 = 61 points, with start and end both counted.
        QVERIFY(other.rangeDescription().contains("[61 data points]"));

        // The user's choice is kept, also while the view is off screen.
        other.toggleDataView();
        // The second view is never shown, so a flag taken from isVisible() would be saved as 0
        // here. The stored value is 1 and has the type short, as the flags in the hand-written
        // states do.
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
        // The length is passed explicitly because the bytes start with zeros; without it
        // QByteArray would stop at the first one and this row would equal the empty one.
        QTest::newRow("garbage") << QByteArray("\x00\x00\x00\x08\x00garbage", 13) << false;
        QTest::newRow("infinite end")
            << stateOf({ { "SpectralViewMode", QVariant::fromValue<short>(0) },
                         { "IsDataViewVisible", QVariant::fromValue<short>(1) },
                         { "SpectralRange",
                           rangeVariant(380, std::numeric_limits<double>::infinity(), 1, 0) } })
            << true;
        // From 1 to 1e9 by 0.001 is about 1e12 points. The map itself is whole, so restoreState()
        // returns true here and for the infinite end, and just the range is dropped.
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
        // The accepted rows carry AutoRange 0, so a range still in automatic mode proves that
        // theirs was not taken over. Their page and list flags match the start values, which lets
        // one set of checks serve all rows.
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
        // The icon name is kept as well as the mode, because the action's icon has to come back to
        // its first look together with the mode.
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
        // Up to four names are listed, and a fifth selected column turns into "...". Export is
        // offered for a single column that has a spectrum: M1 and M2 both have one, yet the pair
        // gets no such entry.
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
        // M5 gets no reading, so it is the column without a spectrum. It is added last and
        // therefore stands at index 4.
        auto *plain = new Application::Measurement;
        plain->setName("M5");
        small.project->addMeasurement(Application::IMeasurementPtr(plain));
        SpectralView view(nullptr);
        view.setModel(small.model.get());
        QTableView *table = view.spectrumPanel()->table()->tableView();
        QCOMPARE(table->model()->columnCount(), 5);
        // One selected cell is enough to count its column. Row 40 exists because 380 to 780 nm by
        // 5 gives 81 samples below the type and units rows.
        for (int column : selectedColumns)
            table->selectionModel()->select(table->model()->index(40, column),
                                            QItemSelectionModel::Select);
        // The point stays the same for each data row while the expected names change, so the
        // entries follow the selected columns and not the place of the pointer.
        std::unique_ptr<QMenu> menu(view.createHeaderMenu(QPoint(1, 1)));
        QVERIFY(menu);
        QCOMPARE(menuTexts(menu.get()), texts);

        // Nothing highlighted any more: Remove still takes what it names.
        table->selectionModel()->clearSelection();
        ViewsTesting::DialogAnswers answers;
        // The action has to keep its own list of measurements, as the selection it was built from
        // is gone by now. Asking once for all of them, not once per measurement, is checked next.
        menuAction(menu.get(), "Remove")->trigger();
        QCOMPARE(answers.questions().size(), 1);
        // With five columns selected all five go, although the menu text names only four of them.
        QCOMPARE(small.project->count(), 5 - selectedColumns.size());
    }

    void headerMenuWithNothingUnderThePointer()
    {
        // Without measurements there is no column to act on, so the view returns no menu at all,
        // and a caller has to be ready for null.
        SmallProject small { QStringList() };
        SpectralView view(nullptr);
        view.setModel(small.model.get());
        QVERIFY(!view.createHeaderMenu(QPoint(5, 5)));
    }

    // No measurement: the view says there is nothing to export before any
    // file dialog, and an earlier file stays.
    void emptyViewHasNothingToExport()
    {
        // The dialog helper records file dialogs and messages separately, which makes it possible
        // to check that the message came and that no chooser was started before it.
        SmallProject small { QStringList() };
        SpectralView view(nullptr);
        view.setModel(small.model.get());
        QTemporaryDir folder;
        QString const path = folder.filePath("earlier.csv");
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier export\n");
        earlier.close();
        ViewsTesting::DialogAnswers dialogs;
        // No answer set up: a chooser that opened would fail the test.
        view.exportData();
        QVERIFY(dialogs.fileDialogStarts().isEmpty());
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.messages().first().text,
                 QStringLiteral("There is nothing to export: the Spectrum view shows no "
                                "measurement values."));
        QCOMPARE(ViewsTesting::readFile(path), QStringLiteral("earlier export\n"));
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
        // The answer for the file dialog has to be queued before the action is triggered, because
        // the dialog is answered while trigger() is still running.
        answers.files.answerNext(path);
        menuAction(menu.get(), "Export")->trigger();
        QVERIFY(answers.messages().isEmpty());
        QString name;
        Spectrane::Spectrum const read = Spectrane::Spectrum::fromFile(path, name);
        // The name comes from the file, lamp.txt, and not from the measurement, which is called
        // "Lamp" with a capital letter.
        QCOMPARE(name, QStringLiteral("lamp"));
        QCOMPARE(read.start(), 380.0);
        QCOMPARE(read.end(), 780.0);
        QCOMPARE(read.delta(), 5.0);
        // (780 - 380) / 5 + 1 = 81 points; index i belongs to 380 + 5 * i nm, which the loop below
        // uses to work out the expected value.
        QCOMPARE(read.length(), 81);
        // The comparison is relative, because the values go through text and come back rounded.
        for (int i = 0; i < read.length(); ++i)
            QVERIFY(qAbs(read.at(i) / (0.001 * (380 + 5 * i)) - 1) < 1e-5);

        // A fixed range with five-point Lagrange exports the resampled grid.
        Spectrane::SpectralRange range;
        range.setAutoRange(false);
        range.setStart(400);
        range.setEnd(500);
        range.setDelta(2);
        range.setInterpolationMethod(Spectrane::InterpolationMethod(2));
        // The menu built earlier is used again after the range changes, so the export has to read
        // the view's range when it is triggered and not when the menu was created.
        view.setSpectralRange(range);
        answers.files.answerNext(path);
        menuAction(menu.get(), "Export")->trigger();
        Spectrane::Spectrum const resampled = Spectrane::Spectrum::fromFile(path, name);
        // (500 - 400) / 2 + 1 = 51 points. The last one, index 50, is 500 nm, where the straight
        // line holds 0.5.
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
        answers.files.answerNext(path);
        {
            // The limit applies only inside this block. It has to be lifted before the checks
            // below go on, and it is verified first, since without it the export would simply
            // succeed and replace the file.
            Testing::FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            menuAction(menu.get(), "Export")->trigger();
        }
        QCOMPARE(answers.messages().size(), 1);
        QCOMPARE(answers.messages().first().title, QStringLiteral("Export Spectral File"));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        QCOMPARE(exported.readAll(), before);
        exported.close();
        // Hidden files are listed too, so a temporary file left behind by the failed write would
        // show up here.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList { "lamp.txt" });

        // The folders in this path do not exist. The export reports that with a second message and
        // does not create them.
        answers.files.answerNext(folder.filePath("missing/folder/lamp.txt"));
        menuAction(menu.get(), "Export")->trigger();
        QCOMPARE(answers.messages().size(), 2);
        QCOMPARE(answers.messages().last().title, QStringLiteral("Export Spectral File"));
        QVERIFY(!QFile::exists(folder.filePath("missing/folder/lamp.txt")));
    }

    // Each row of the table and of the signed export is labelled with its
    // own sample's wavelength, start + k x delta, in the automatic range
    // (the spectrum's grid) and in a fixed one: a start of 390.5 nm never
    // labels its samples 390, 391 ... (every label 0.5 nm below its value).
    void rowsAreLabelledWithTheirSamples_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("delta");
        QTest::addColumn<bool>("fixed");
        // The starts and steps are whole numbers or have short binary fractions, so start + k *
        // delta is exact and the labels can be compared as text. The loops give 3 x 2 x 2 = 12
        // rows.
        for (double start : { 390.0, 390.5, 380.25 })
            for (double delta : { 1.0, 2.5 })
                for (bool fixed : { false, true })
                    QTest::addRow("%g by %g, %s", start, delta, fixed ? "fixed" : "automatic")
                        << start << delta << fixed;
    }

    void rowsAreLabelledWithTheirSamples()
    {
        QFETCH(double, start);
        QFETCH(double, delta);
        QFETCH(bool, fixed);
        double const end = 700.0;
        SmallProject small(SmallProject::Of {
            { ViewsTesting::spectralMeasurement("Lamp", line(start, end, delta)) } });
        SpectralView view(nullptr);
        view.setModel(small.model.get());
        view.switchToData();
        // The fixed range repeats the spectrum's own grid, so both modes must show the same labels
        // and one expected list serves them.
        if (fixed) {
            Spectrane::SpectralRange range;
            range.setAutoRange(false);
            range.setRange(start, end, delta);
            view.setSpectralRange(range);
        }
        // The type and units rows, then the samples by hand: (700 - start) /
        // delta whole steps from start.
        QStringList expected { QStringLiteral("Type"), QStringLiteral("Units") };
        // For 390.5 by 2.5 there are 123 whole steps up to 700, since 309.5 / 2.5 = 123.8. The
        // last label is 698, not the nominal end, and the list has 124 samples after its two text
        // rows.
        for (int k = 0; start + k * delta <= end; ++k)
            expected << QString::number(start + k * delta);
        QTableView *table = view.spectrumPanel()->table()->tableView();
        QStringList shown;
        for (int row = 0; row < table->model()->rowCount(); ++row)
            shown << table->model()->headerData(row, Qt::Vertical).toString();
        QCOMPARE(shown, expected);

        QTemporaryDir folder;
        QString const path = folder.filePath("lamp.csv");
        ViewsTesting::DialogAnswers answers;
        answers.files.answerNext(path);
        view.exportData();
        QVERIFY(answers.messages().isEmpty());
        QString const text = ViewsTesting::readFile(path);
        // The signature is checked on the whole text first; the lines are then taken from the part
        // without it, so that signature lines are not mistaken for rows.
        QVERIFY(ViewsTesting::verifies(text));
        QStringList lines = ViewsTesting::unsignedPart(text).split(QLatin1Char('\n'));
        int const pastHeader = lines.indexOf(QStringLiteral("-----END HEADER-----"));
        // indexOf() gives the marker line itself, so adding 2 passes the marker and the titles and
        // leaves the type row first.
        lines = lines.mid(pastHeader + 2); // the header block and the column titles
        QStringList exported;
        // Splitting at line ends leaves an empty string after a final line break, which is no row.
        // Of the others just the first field, the label, is kept.
        for (QString const &row : qAsConst(lines))
            if (!row.isEmpty())
                exported << row.section(QLatin1Char(','), 0, 0);
        QCOMPARE(exported, expected);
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
        // Text on the clipboard beforehand means that an image found afterwards can only come from
        // copy().
        QApplication::clipboard()->setText("before");
        view.copy();
        QImage const image
            = qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData());
        QVERIFY(!image.isNull());
        // The image has the size of the plot alone, not the 640 x 400 of the whole view.
        QCOMPARE(image.size(), view.chart()->plot()->size());
    }

    // A measurement renamed while the Spectrum view shows it: the
    // MEASUREMENTS list shows the new name at once, as the results do.
    void renamedMeasurementShowsInTheList()
    {
        // The workspace is built on the fixture's application, so the fixture is declared first
        // and is destroyed last.
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        auto *view = dynamic_cast<SpectralView *>(workspace.view(QStringLiteral("Spectrum"), 0));
        QVERIFY(view);
        showTwoCaptures(workspace, QStringLiteral("Spectrum"));
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        MeasurementsListView *list = view->listPanel()->measurementList();
        QTRY_VERIFY(list->isVisible());
        QAbstractItemModel *shown = list->model();
        QCOMPARE(shown->rowCount(), 2);

        Application::IMeasurementPtr const renamed = workspace.project()->measurements().at(1);
        QString const place = placeOf(shown, renamed->name());
        QVERIFY(!place.isEmpty());
        QStringList const cell = place.split(QLatin1Char(','));
        // Two parts mean that the name stands in a cell and not in a header, which visualRect()
        // needs. The index is kept across the rename, which holds as long as the rename changes
        // data and moves no rows.
        QCOMPARE(cell.size(), 2);
        QModelIndex const index = shown->index(cell.at(0).toInt(), cell.at(1).toInt());
        QRect const area = list->visualRect(index);
        QVERIFY(!area.isEmpty());
        // Waits until the window has caught up with the widget. Otherwise the picture kept as the
        // old state could be a half-drawn one, and the later comparison would prove nothing.
        QTRY_COMPARE(onScreen(list->viewport(), area), drawnNow(list->viewport(), area));
        QImage const before = onScreen(list->viewport(), area);

        // The spy starts only now, so signals from showing the list are not counted as the answer
        // to the rename.
        QSignalSpy changed(shown, &QAbstractItemModel::dataChanged);
        renamed->setName(QStringLiteral("Sill"));
        QTRY_VERIFY(!changed.isEmpty());
        QCOMPARE(shown->data(index).toString(), QStringLiteral("Sill"));
        // The cell on the screen is drawn anew, with the new name.
        QTRY_COMPARE(onScreen(list->viewport(), area), drawnNow(list->viewport(), area));
        // The match above would also hold if the list went on drawing the old name, so the picture
        // has to differ from the earlier one too.
        QVERIFY(onScreen(list->viewport(), area) != before);
        QVERIFY(workspace.grab().save(ViewsTesting::screenshotPath("spectralviews-renamed.png")));
    }

    void everyListOfTheMeasurementsFollowsARename_data()
    {
        QTest::addColumn<QString>("viewName");
        for (char const *name : { "Data", "CIE", "Spectrum", "Trend", "L*a*b*", "CRI", "Gamma",
                                  "RGB", "Flicker", "Response Time" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // Every list and table that shows the measurements, in whichever view,
    // hears of a rename and shows the new name where the old one stood.
    void everyListOfTheMeasurementsFollowsARename()
    {
        QFETCH(QString, viewName);
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace workspace(fixture.application());
        showTwoCaptures(workspace, viewName);
        QWidget *view = dynamic_cast<QWidget *>(workspace.view(viewName, 0));
        QVERIFY(view);
        QTRY_VERIFY(view->isVisible());
        Application::IMeasurementPtr const renamed = workspace.project()->measurements().at(0);
        Application::IMeasurementPtr const other = workspace.project()->measurements().at(1);

        struct Shown
        {
            QAbstractItemView *itemView;
            QString place;
            QString otherPlace;
            // The spies are held through shared pointers because a QSignalSpy is a QObject and
            // cannot be copied, while the entries of a QList must be.
            std::shared_ptr<QSignalSpy> data;
            std::shared_ptr<QSignalSpy> header;
        };
        QList<Shown> lists;
        for (QAbstractItemView *itemView : view->findChildren<QAbstractItemView *>()) {
            QAbstractItemModel *model = itemView->model();
            // A table's header views are item views themselves and share its model, so
            // findChildren() returns them as well. Skipping them avoids checking the same model
            // again.
            if (!model || qobject_cast<QHeaderView *>(itemView))
                continue;
            // The place is looked up before the rename, since the old name cannot be found
            // afterwards. Views that do not show it are left out.
            QString const place = placeOf(model, renamed->name());
            if (place.isEmpty())
                continue;
            lists.append(Shown {
                itemView, place, placeOf(model, other->name()),
                std::make_shared<QSignalSpy>(model, &QAbstractItemModel::dataChanged),
                std::make_shared<QSignalSpy>(model, &QAbstractItemModel::headerDataChanged) });
        }
        // Without this check a view in which no list shows the name would pass with the loop below
        // never run.
        QVERIFY(!lists.isEmpty());

        renamed->setName(QStringLiteral("Sill"));
        for (Shown const &shown : qAsConst(lists)) {
            // An empty place is covered by no signal, so announcedAlone() would accept a change of
            // all rows. The other name must therefore have been found in the same model.
            QVERIFY(!shown.otherPlace.isEmpty());
            // The announcement may arrive after setName() has returned, so the check is repeated
            // while events are processed. The message names the widget whose model stayed silent.
            QTRY_VERIFY2(announcedAlone(*shown.data, *shown.header, shown.place, shown.otherPlace),
                         qPrintable(shown.itemView->objectName() + QLatin1Char(' ')
                                    + shown.itemView->metaObject()->className()));
            QCOMPARE(textAt(shown.itemView->model(), shown.place), QStringLiteral("Sill"));
        }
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
        // The view starts in single-spectrum mode, so one curve is drawn for three measurements.
        // The wait gives the chart time to follow the project.
        QTRY_COMPARE(view->chart()->curveCount(), 1);
        QVERIFY(view->chart()->currentMeasurement());
        QCOMPARE(view->listPanel()->measurementList()->model()->rowCount(), 3);
        // Name, x, y and CCT show; type, units and X, Y, Z are hidden.
        for (int column = 1; column < 9; ++column)
            QCOMPARE(view->listPanel()->measurementList()->isColumnHidden(column), column < 6);
        QCOMPARE(view->spectrumPanel()->table()->tableView()->model()->columnCount(), 3);

        // Pausing takes the model away from the chart and the table, and resume() has to bring
        // back the same curve and the same three columns without any new reading.
        view->pause();
        QVERIFY(!view->chart()->model());
        QVERIFY(!view->spectrumPanel()->table()->model());
        view->resume();
        QCOMPARE(view->chart()->curveCount(), 1);
        QCOMPARE(view->spectrumPanel()->table()->tableView()->model()->columnCount(), 3);

        // In multiple mode each of the three measurements gets its own curve.
        view->toggleMode();
        QCOMPARE(view->chart()->curveCount(), 3);
        view->resize(1000, 600);
        QVERIFY(view->grab().save(ViewsTesting::screenshotPath("spectralviews-spectrum-view.png")));

        ViewsTesting::DialogAnswers answers;
        // This export to a .txt name is separated by tabs, whereas the .csv one in
        // rowsAreLabelledWithTheirSamples() is split at commas.
        QString const path = fixture.path(QStringLiteral("spectra.txt"));
        answers.files.answerNext(path);
        view->exportData();
        QVERIFY(answers.messages().isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString const text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QLatin1Char('\t')));
        // The signature is checked with the public key over the text as read from disk, so a
        // change made while writing, such as other line ends in the signed part, could make it
        // fail.
        QVERIFY(Crypt::Security::authenticateMessage(Crypt::KeyFiles::publicKey(), text,
                                                     "-----BEGIN SIGNATURE-----",
                                                     "-----END SIGNATURE-----"));
    }
};

// As Q_OBJECT is used in this .cpp file, the moc output has to be included after the class, or its
// meta-object would be undefined at link time.
VISTREL_TEST(TestSpectralView)
#include "tst_spectralview.moc"
