// The CRI view: its two pages, the reference, the list's columns, the
// chart following the list, the header menu, the signed export checked by
// the workspace, and its saved state.
#include "exportfiles.h"
#include "measurementfixtures.h"
#include "pexarotesting.h"
#include "screenshots.h"
#include "toolbuttons.h"
#include "viewdialoganswers.h"

#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/views/colour/crimeasurementproxymodel.h>
#include <pexaro/views/colour/criplot.h>
#include <pexaro/views/colour/critable.h>
#include <pexaro/views/colour/criview.h>
#include <pexaro/views/common/measurementslistview.h>
#include <pexaro/views/common/measurementslistwidget.h>
#include <pexaro/views/common/viewstate.h>

#include <colorimeter/readings.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproject.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/indices/cri.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/testregistry.h>
#include <utils/models/transposeproxymodel.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using Pexaro::CRIPlot;
using Pexaro::CRIView;

namespace {

// Both branches give a spectrum on the same grid. The tests use 3000 and 3100 for a black body and
// 6500 for daylight, so the two kinds of light are both covered.
Spectrane::Spectrum criViewLamp(double kelvin)
{
    return kelvin < 5000 ? Spectrane::Spectrum::blackbody(380, 780, 5, kelvin)
                         : Spectrane::Spectrum::daylight(380, 780, 5, kelvin);
}

// The views are handed the address of the model, so this object has to be declared before the view
// and outlive it.
struct CRIViewProject
{
    QSharedPointer<Application::MeasurementProject> project
        = QSharedPointer<Application::MeasurementProject>::create();
    Application::HierarchicalMeasurementsModel model { project };

    void add(QString const &name, double kelvin)
    {
        project->addMeasurement(
            ViewsTesting::standardSpectralMeasurement(name, criViewLamp(kelvin)));
    }
};

// A separator would appear as an empty text, so comparing the whole list also shows that the menu
// holds nothing else.
QStringList menuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    return texts;
}

QStringList names(Application::MeasurementProject const &project)
{
    QStringList list;
    for (Application::IMeasurementPtr const &m : project.measurements())
        list << m->name();
    return list;
}

// The point lies in the middle of the column's header section, five pixels down, in the header's
// own coordinates. Scrolling is taken into account, but the view needs a size for the sections to
// be laid out.
QPoint headerPoint(CRIView &view, int column)
{
    QHeaderView *header = view.dataPanel()->table()->tableView()->horizontalHeader();
    return QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, 5);
}

} // namespace

class TestCRIView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PexaroTesting::initializePlugin(); }

    // A new view: the data page with the automatic-reference line, the
    // list with its four columns, and the switches between the pages.
    void pagesAndListColumns()
    {
        CRIViewProject p;
        // This is the D65 white point, whose u, v and colour temperature are known, so the list's
        // texts can be checked below.
        p.project->addMeasurement(ViewsTesting::tristimulusMeasurement(
            QStringLiteral("D65"), Spectrane::Tristimulus(95.047, 100.0, 108.883)));
        CRIView view(nullptr);
        view.setModel(&p.model);
        QVERIFY(view.canExportData());
        QCOMPARE(view.viewMode(), CRIView::DataMode);
        // The page numbers equal the mode's values: 0 is the chart and 1 is the data.
        QCOMPARE(view.pages()->currentIndex(), 1);
        QCOMPARE(view.dataPanel()->description(),
                 QStringLiteral("Calculated using an automatically created reference."));
        QCOMPARE(view.plot()->criMode(), CRIPlot::SingleMode);
        // The view has not been shown, so isVisible() would be false for the panel in any case.
        // isHidden() tells whether it was hidden on purpose.
        QVERIFY(!view.listPanel()->isHidden());

        QAbstractItemModel *list = view.listView()->model();
        QCOMPARE(list->columnCount(), 4);
        QStringList headers;
        for (int i = 0; i < 4; ++i) {
            headers << list->headerData(i, Qt::Horizontal).toString();
            QVERIFY(!view.listView()->isColumnHidden(i));
        }
        QCOMPARE(headers, (QStringList { "Name", "u", "v", "CCT" }));
        // The sum X + 15Y + 3Z is 1921.696. With it u is 4X divided by the sum, 380.188 / 1921.696
        // = 0.1978, and v is 6Y divided by it, 600 / 1921.696 = 0.3122.
        QCOMPARE(list->index(0, 1).data().toString(), QStringLiteral("0.1978"));
        QCOMPARE(list->index(0, 2).data().toString(), QStringLiteral("0.3122"));
        QString const cct = list->index(0, 3).data().toString();
        // The text must be a whole number followed by the unit. The number is compared with a
        // margin of 10, because this white point lies near 6500 but not exactly on it.
        QRegularExpressionMatch const match
            = QRegularExpression(QStringLiteral("^(\\d+) °K$")).match(cct);
        QVERIFY2(match.hasMatch(), qPrintable(cct));
        QVERIFY(qAbs(match.captured(1).toInt() - 6500) < 10);

        // The switch has to stay the first action of both tool bars, since the tests reach it by
        // its position.
        view.dataToolBar()->actions().at(0)->trigger();
        QCOMPARE(view.viewMode(), CRIView::ChartMode);
        QCOMPARE(view.pages()->currentIndex(), 0);
        QCOMPARE(view.chartToolBar()->actions().at(0)->text(), QStringLiteral("Switch to data"));
        view.chartToolBar()->actions().at(0)->trigger();
        QCOMPARE(view.pages()->currentIndex(), 1);

        // This changes how many curves the chart shows and is separate from the choice between the
        // two pages.
        view.toggleMode();
        QCOMPARE(view.plot()->criMode(), CRIPlot::MultiMode);
        view.toggleMode();
        QCOMPARE(view.plot()->criMode(), CRIPlot::SingleMode);
    }

    // The texts "Switch to data" and "Switch to chart" start past the arrow
    // their button draws at its left (19 pixels), not over it.
    void switchTextsKeepClearOfTheirArrows()
    {
        CRIViewProject p;
        p.project->addMeasurement(ViewsTesting::tristimulusMeasurement(
            QStringLiteral("D65"), Spectrane::Tristimulus(95.047, 100.0, 108.883)));
        CRIView view(nullptr);
        view.setModel(&p.model);
        ViewsTesting::checkSwitchTextsClearOfArrows(view);
    }

    // A spectral reference empties the description and reaches table and
    // chart; the same reading again changes nothing; a reading without a
    // spectrum brings the automatic reference back.
    void referenceReachesTableAndChart()
    {
        CRIViewProject p;
        p.add("M1", 3000);
        CRIView view(nullptr);
        view.setModel(&p.model);
        // The reference is close to the measured lamp but not equal to it, and it has a spectrum,
        // which is what makes the view accept it.
        auto spectral = QSharedPointer<Colorimeter::SpectralReading>::create(
            criViewLamp(3100), QDateTime::currentDateTimeUtc());
        // Resets made while the view was set up are left out, so the count starts at zero for the
        // reference.
        QSignalSpy resets(view.tableModel(), &QAbstractItemModel::modelReset);
        view.setReference(spectral);
        QCOMPARE(view.dataPanel()->description(), QString());
        // Shared pointers compare by address, so the table and the chart must hold the reading's
        // own spectrum, not copies of it.
        QCOMPARE(view.tableModel()->reference(), spectral->spectrum());
        QCOMPARE(view.plot()->reference(), spectral->spectrum());
        QCOMPARE(resets.count(), 1);
        // The same reading hands out the same spectrum object, and the table model ignores a
        // reference it already has.
        view.setReference(spectral);
        QCOMPARE(resets.count(), 1);

        view.setReference(ViewsTesting::tristimulusReading(Spectrane::Tristimulus(1, 1, 1)));
        QCOMPARE(view.dataPanel()->description(),
                 QStringLiteral("Calculated using an automatically created reference."));
        QVERIFY(!view.tableModel()->reference());
        QVERIFY(!view.plot()->reference());
    }

    // The chart marks the list's current row in the list's own model, so a
    // new row and a row the user picks are the same row on both sides.
    void chartAndListAgreeByRow()
    {
        CRIViewProject p;
        CRIView view(nullptr);
        // The model is set while it is empty, so both measurements reach the view as insertions,
        // as captures do.
        view.setModel(&p.model);
        p.add("M1", 3000);
        p.add("M2", 6500);
        QItemSelectionModel *selection = view.listView()->selectionModel();
        // Adding M2 makes row 1 current without a click. The wait allows for the move being made
        // through the event loop.
        QTRY_COMPARE(selection->currentIndex().row(), 1);
        // Equal row numbers would not be enough: an index belongs to one model, and one from
        // another model would be useless to the list.
        QCOMPARE(selection->currentIndex().model(), view.listView()->model());
        QCOMPARE(view.plot()->curveRows().first().row(), 1);

        view.listView()->setCurrentIndex(view.listView()->model()->index(0, 0));
        QCOMPARE(view.plot()->curveCount(), 1);
        QCOMPARE(view.plot()->curveRows().first().row(), 0);
    }

    // The header menu names the highlighted columns' measurements (cut at
    // 11 characters), or the one under the pointer; Remove acts on the
    // menu's measurements after asking.
    void headerMenuEditsAndRemoves()
    {
        CRIViewProject p;
        // The lamps are all alike because only the names matter in this test.
        for (QString const &name : { "M1", "M2", "Longer name", "M4" })
            p.add(name, 3000);
        CRIView view(nullptr);
        view.setModel(&p.model);
        view.resize(900, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView *table = view.dataPanel()->table()->tableView();
        // The table is the CRI model turned on its side: a column for each of the four
        // measurements and a row for each of the 14 indices and the average.
        QCOMPARE(table->model()->columnCount(), 4);
        QCOMPARE(table->model()->rowCount(), 15);

        // Selecting a column this way replaces the earlier selection, so the second column has to
        // be added through the selection model.
        table->selectColumn(0);
        table->selectionModel()->select(table->model()->index(0, 1),
                                        QItemSelectionModel::Select | QItemSelectionModel::Columns);
        // The pointer is over M4, but the highlighted columns take precedence. The caller owns the
        // returned menu, hence the unique pointer.
        std::unique_ptr<QMenu> menu(view.createHeaderMenu(headerPoint(view, 3)));
        QVERIFY(menu);
        QCOMPARE(menuTexts(menu.get()), (QStringList { "Edit M1,M2", "Remove M1,M2" }));

        // With a third name the list grows to 17 characters. That name is still written in full,
        // and the dots follow it.
        table->selectionModel()->select(table->model()->index(0, 2),
                                        QItemSelectionModel::Select | QItemSelectionModel::Columns);
        menu.reset(view.createHeaderMenu(headerPoint(view, 3)));
        QCOMPARE(menuTexts(menu.get()),
                 (QStringList { "Edit M1,M2,Longer name...", "Remove M1,M2,Longer name..." }));

        // The answers have to be in place before the first action is triggered, since they record
        // what would be edited and supply the replies to the boxes.
        ViewsTesting::ViewDialogAnswers answers;
        menu->actions().at(0)->trigger();
        // The three measurements are edited together in one dialog, not in three dialogs one after
        // the other.
        QCOMPARE(answers.edited.size(), 1);
        QCOMPARE(answers.edited.first().size(), 3);

        // Nothing highlighted: the measurement under the pointer.
        table->clearSelection();
        // The menu is built again because the old one still carries the texts of the earlier
        // selection.
        menu.reset(view.createHeaderMenu(headerPoint(view, 3)));
        QCOMPARE(menuTexts(menu.get()), (QStringList { "Edit M4", "Remove M4" }));
        // Cancel is tried first and must leave all four measurements in place. The same menu is
        // then used again with Ok, so a refused removal must not use up its action.
        answers.boxes.answerNext(QMessageBox::Cancel);
        menu->actions().at(1)->trigger();
        QCOMPARE(answers.questions().size(), 1);
        // Removing cannot be undone: the box shows the critical icon.
        QCOMPARE(answers.questions().first().icon, QMessageBox::Critical);
        QCOMPARE(names(*p.project), (QStringList { "M1", "M2", "Longer name", "M4" }));
        answers.boxes.answerNext(QMessageBox::Ok);
        menu->actions().at(1)->trigger();
        QCOMPARE(names(*p.project), (QStringList { "M1", "M2", "Longer name" }));

        // Cells only partly highlighted count whole.
        table->selectionModel()->select(table->model()->index(3, 0),
                                        QItemSelectionModel::ClearAndSelect);
        // The two cells lie in columns 0 and 2, so M1 and "Longer name" are meant. The rows, 3 and
        // 7, play no part, and M2 between them stays.
        table->selectionModel()->select(table->model()->index(7, 2), QItemSelectionModel::Select);
        // The button passed in decides the outcome: Cancel keeps the three measurements, Ok
        // removes the two selected ones.
        view.removeMeasurements(QMessageBox::Cancel);
        QCOMPARE(p.project->count(), 3);
        view.removeMeasurements(QMessageBox::Ok);
        QCOMPARE(names(*p.project), (QStringList { "M2" }));

        // A double click on a header edits that measurement.
        view.horizontalHeaderDoubleClicked(0);
        QCOMPARE(answers.edited.size(), 2);
        QCOMPARE(answers.edited.last().first()->name(), QStringLiteral("M2"));
    }

    // The table as signed text: measurement names, then R1 to R14 and Ra
    // unrounded; the suffix "csv" alone gives commas. The workspace's
    // authentication accepts the file and refuses it with one digit changed.
    // No measurement: the view says there is nothing to export before any
    // file dialog, and an earlier file is not replaced by an empty one.
    void emptyViewHasNothingToExport()
    {
        PexaroTesting::Fixture fixture;
        CRIViewProject p;
        CRIView view(nullptr);
        view.setModel(&p.model);
        ViewsTesting::ViewDialogAnswers dialogs;
        QString const path = fixture.path(QStringLiteral("earlier.csv"));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        // The content is a text that an export would not produce, so any rewriting of the file
        // shows in the comparison at the end.
        earlier.write("earlier export\n");
        // Closing writes the text out to disk before the view gets a chance to touch the file.
        earlier.close();
        // No answer set up: a chooser that opened would fail the test.
        view.exportData();
        QVERIFY(dialogs.fileDialogStarts().isEmpty());
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.messages().first().text,
                 QStringLiteral("There is nothing to export: the CRI view shows no "
                                "measurement values."));
        QCOMPARE(ViewsTesting::readFile(path), QStringLiteral("earlier export\n"));
    }

    // The two rows differ only in the case of the suffix.
    void exportIsSignedAndVerifies_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("separator");
        QTest::newRow("csv") << "results.csv"
                             << ",";
        // The capital suffix does not count as "csv", so this file gets tabs.
        QTest::newRow("CSV") << "results.CSV"
                             << "\t";
    }

    void exportIsSignedAndVerifies()
    {
        QFETCH(QString, file);
        QFETCH(QString, separator);
        PexaroTesting::Fixture fixture;
        // The workspace is created first because its authentication command checks the exported
        // file further down.
        Pexaro::ColorimeterWorkspace workspace(fixture.application());
        CRIViewProject p;
        p.add("M1", 3000);
        p.add("M2", 6500);
        CRIView view(nullptr);
        view.setModel(&p.model);

        ViewsTesting::ViewDialogAnswers answers;
        QString const path = fixture.path(file);
        // The path is queued before the export starts, as the file chooser takes its answer from
        // there.
        answers.files.answerNext(path);
        view.exportData();
        // The message argument may be evaluated even when the check passes, and first() must not
        // be called on an empty list, so the emptiness is tested again inside it.
        QVERIFY2(
            answers.messages().isEmpty(),
            qPrintable(answers.messages().isEmpty() ? QString() : answers.messages().first().text));
        QFile out(path);
        QVERIFY(out.open(QIODevice::ReadOnly));
        // The raw bytes are kept, not just the text, because one of them is changed and written
        // back later.
        QByteArray bytes = out.readAll();
        out.close();
        QStringList const lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
        QCOMPARE(lines.at(0), separator + "M1" + separator + "M2");
        QStringList const titles = { "R1", "R2",  "R3",  "R4",  "R5",  "R6",  "R7", "R8",
                                     "R9", "R10", "R11", "R12", "R13", "R14", "Ra" };
        // The expected numbers are computed from the same spectra without going through the view.
        // The empty spectrum asks for the automatic reference, which is what the view uses here.
        QVector<double> expected[2];
        for (int m = 0; m < 2; ++m) {
            Spectrane::CRI const cri(criViewLamp(m == 0 ? 3000 : 6500), Spectrane::Spectrum(),
                                     Spectrane::CRI::defaultReferenceColorTemperature());
            expected[m] = cri.data();
            // The average is appended behind the 14 indices and so gets position 14, where the
            // titles have "Ra".
            expected[m] << cri.average();
        }
        QTableView *table = view.dataPanel()->table()->tableView();
        for (int i = 0; i < 15; ++i) {
            QStringList const cells = lines.at(i + 1).split(separator);
            QCOMPARE(cells.size(), 3);
            QCOMPARE(cells.at(0), titles.at(i));
            for (int m = 0; m < 2; ++m) {
                // QCOMPARE allows doubles to differ only by about one part in 10 to the 12th, so a
                // value written with just a few decimals would fail here.
                QCOMPARE(cells.at(m + 1).toDouble(), expected[m].at(i));
                // On screen the same index is rounded to a whole number.
                QCOMPARE(table->model()->index(i, m).data().toString(),
                         QString::number(qRound(expected[m].at(i))));
            }
        }
        // The signature follows the last value line directly, with no blank line between them.
        QCOMPARE(lines.at(16), QStringLiteral("-----BEGIN SIGNATURE-----"));
        QVERIFY(bytes.contains("-----END SIGNATURE-----"));

        fixture.answerNextFile(path);
        fixture.command("Varnelle.Tools.AuthenticateFile")->trigger();
        // The export itself gave no message, so the one counted here comes from the
        // authentication.
        QCOMPARE(answers.messages().size(), 1);
        QCOMPARE(answers.messages().last().text, QStringLiteral("Validation succeeded"));

        // The separator with "M2" and the line break is 4 bytes long, which leads to the start of
        // the R1 line. There "R1" and the separator take bytes 0 to 2, so byte 5 is the third
        // character of M1's value.
        int const digit = bytes.indexOf(separator.toUtf8() + "M2\n") + 4 + 5;
        // A 7 becomes a 6 and anything else a 7, so the byte is sure to change while the file
        // keeps its length.
        bytes[digit] = bytes.at(digit) == '7' ? '6' : '7';
        // Opening for writing empties the file first, so it then holds just the changed bytes. It
        // is closed again before the check reads it.
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        fixture.answerNextFile(path);
        fixture.command("Varnelle.Tools.AuthenticateFile")->trigger();
        // The messages add up, so the second check brings the count to two and its text is the
        // last one.
        QCOMPARE(answers.messages().size(), 2);
        QVERIFY(answers.messages().last().text.startsWith("Validation failed"));
    }

    // Pausing and resuming reconnects through the one transposing model.
    void pauseAndResume()
    {
        CRIViewProject p;
        p.add("M1", 3000);
        CRIView view(nullptr);
        view.setModel(&p.model);
        // Several rounds are needed, because connections or models left over from a resume would
        // pile up and show in the counts below.
        for (int i = 0; i < 3; ++i) {
            view.pause();
            // While the view is paused, both the table and the list are without a model.
            QVERIFY(!view.dataPanel()->table()->model());
            QCOMPARE(view.listView()->model(), nullptr);
            // The measurement is added during the pause, when the view cannot follow it. It has to
            // appear after resuming, so the three rounds bring the total from 1 to 4.
            p.add(QStringLiteral("P%1").arg(i), 6500);
            view.resume();
        }
        QCOMPARE(view.dataPanel()->table()->model()->columnCount(), 4);
        QCOMPARE(view.listView()->model()->rowCount(), 4);
        QCOMPARE(view.dataPanel()->findChildren<Utils::TransposeProxyModel *>().size(), 1);

        // Copying from the view puts a picture on the clipboard, whereas the table's own copy puts
        // text there.
        view.copy();
        QVERIFY(QApplication::clipboard()->mimeData()->hasImage());
    }

    // Mode and panel come back; the panel is saved as the user left it;
    // damaged bytes or no map change nothing, an unknown mode is dropped.
    void state_data()
    {
        // The last two columns are what the view must show after the restore. A new view starts in
        // mode 1 with the panel shown, so refused bytes must leave exactly that.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("panel");
        using Pexaro::Internal::ViewState;
        QVariantMap chart;
        chart.insert("CRIViewMode", ViewState::shortValue(0));
        chart.insert("IsDataViewVisible", ViewState::shortValue(0));
        // The values here are an int and a string, not the short values the view saves itself. The
        // mode 5 is dropped and the default 1 stays, while the text "1" still shows the panel.
        QVariantMap unknown;
        unknown.insert("CRIViewMode", 5);
        unknown.insert("IsDataViewVisible", QStringLiteral("1"));
        QByteArray list;
        {
            // The bytes form a well-made stream, but it holds a list where a map is expected. The
            // inner block ends the stream's life before the bytes are used.
            QDataStream stream(&list, QIODevice::WriteOnly);
            stream.setVersion(12);
            stream << QVariant(QVariantList { 1, 2 });
        }
        QByteArray const good = ViewState::write(chart);
        QTest::newRow("chart, panel hidden") << good << true << 0 << false;
        // An empty map is accepted, and missing keys count as 0: chart mode and a hidden panel.
        // This differs from refused bytes, which leave the defaults alone.
        QTest::newRow("no keys") << ViewState::write({}) << true << 0 << false;
        QTest::newRow("unknown mode") << ViewState::write(unknown) << true << 1 << true;
        QTest::newRow("empty") << QByteArray() << false << 1 << true;
        // With a single byte missing from otherwise good data, the whole state must be refused and
        // not applied in part.
        QTest::newRow("cut short") << good.left(good.size() - 1) << false << 1 << true;
        QTest::newRow("a list") << list << false << 1 << true;
    }

    void state()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        QFETCH(int, mode);
        QFETCH(bool, panel);
        CRIView view(nullptr);
        QCOMPARE(view.restoreState(bytes), accepted);
        QCOMPARE(int(view.viewMode()), mode);
        QCOMPARE(view.pages()->currentIndex(), mode);
        QCOMPARE(!view.listPanel()->isHidden(), panel);

        // Saved as it stands, although the view itself is not shown.
        QVERIFY(!view.isVisible());
        // Reading the saved bytes back also covers the refused cases, where the untouched defaults
        // must be saved.
        QVariantMap map;
        QVERIFY(Pexaro::Internal::ViewState::read(view.saveState(), map));
        // The type is checked as well as the number, since the mode has to be saved as a short.
        QCOMPARE(map.value("CRIViewMode").userType(), int(QMetaType::Short));
        QCOMPARE(map.value("CRIViewMode").toInt(), mode);
        QCOMPARE(map.value("IsDataViewVisible").toInt(), panel ? 1 : 0);
    }

    // In the workspace: the creator table's view, found by the name "CRI",
    // shows the KV-900's spectra.
    void showsCapturesInTheWorkspace()
    {
        PexaroTesting::Fixture fixture;
        Pexaro::ColorimeterWorkspace workspace(fixture.application());
        // The cast gives null if the name leads to no view or to one of another type, and the next
        // line catches both.
        auto *view = dynamic_cast<CRIView *>(workspace.view(QStringLiteral("CRI"), 0));
        QVERIFY(view);
        QCOMPARE(view->objectName(), QStringLiteral("CRI View"));
        QVERIFY(fixture.captureFromKV900(workspace, 2));
        QCOMPARE(view->dataPanel()->table()->model()->columnCount(), 2);

        // Without a parent the view becomes a window of its own that can be exposed and pictured.
        // Changing the parent hides a widget, so it has to be shown afterwards.
        view->setParent(nullptr);
        view->resize(1000, 600);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QVERIFY(ViewsTesting::saveScreenshot(view->grab().toImage(),
                                             QStringLiteral("colourviews-cri-data")));
        view->switchToChart();
        // Single mode would show one curve at most, so the chart is switched to multiple mode to
        // get both captures into the picture.
        view->toggleMode();
        QTRY_COMPARE(view->plot()->curveCount(), 2);
        QVERIFY(ViewsTesting::saveScreenshot(view->grab().toImage(),
                                             QStringLiteral("colourviews-cri-chart")));
        // This gives the view an owner again. As a widget without a parent it would not be deleted
        // along with the workspace.
        view->setParent(&workspace);
    }
};

VISTREL_TEST(TestCRIView)
#include "tst_criview.moc"
