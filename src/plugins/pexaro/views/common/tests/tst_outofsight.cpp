// Views behind the one in front while captures come: they hold their work
// and catch up when shown, and then show what the same view shown
// throughout shows.

#include "pexarotesting.h"

#include <pexaro/core/kinds/standardmeasurement.h>
#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/core/workspace/viewtable.h>
#include <pexaro/views/colour/criplot.h>
#include <pexaro/views/colour/critable.h>
#include <pexaro/views/colour/criview.h>
#include <pexaro/views/spectral/spectralplot.h>
#include <pexaro/views/spectral/spectralresults.h>
#include <pexaro/views/spectral/spectraltable.h>
#include <pexaro/views/spectral/spectralview.h>
#include <pexaro/views/table/measurementstable.h>
#include <pexaro/views/table/measurementsview.h>
#include <pexaro/workspacecomponents.h>
#include <pexaro/workspaceviews.h>

#include <colorimeter/readings.h>
#include <corvane/model/measurementproject.h>
#include <corvane/workspace/iviewwidget.h>
#include <spectrane/spectra/spectrum.h>

#include <testsupport/testregistry.h>

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace Pexaro;

namespace {

// Gives the position that switchView() takes, or -1 for an unknown name, which the test rules out
// before it uses the index.
int viewIndex(QString const &name)
{
    for (int index = 0; index < WorkspaceComponents::ViewCount; ++index)
        if (Internal::viewInfo(index).name == name)
            return index;
    return -1;
}

// The same capture for every workspace: a named lamp of its own colour.
Application::IMeasurementPtr capture(int i)
{
    // Captures are one second apart, so no two have the same time: capture 0 is taken at 14:05:09
    // and capture 13 at 14:05:22.
    QDateTime const taken(QDate(2026, 3, 2), QTime(14, 5, 9).addSecs(i));
    // The last argument grows by 150 with each capture, from 2600 to 4850 for capture 15, so every
    // curve and result differs from the others.
    Meter::IReadingPtr const reading(new Colorimeter::SpectralReading(
        Spectrane::Spectrum::blackbody(380, 780, 1, 2600 + 150 * i), taken));
    // Each call makes a new object, so the two workspaces get equal captures but share none.
    QSharedPointer<StandardMeasurement> const measurement
        = QSharedPointer<StandardMeasurement>::create(reading);
    measurement->setName(QStringLiteral("Lamp %1").arg(i + 1));
    // A hue must stay below 360, hence the remainder: capture 10 gives 370 and so hue 10. The 16
    // captures used here all get different hues, so a curve with the wrong colour shows in the
    // comparison.
    measurement->setColor(QColor::fromHsv((37 * i) % 360, 200, 200));
    return measurement;
}

// Brings both workspaces to rest before anything is compared. The events and what they post are
// handled first and the update requests last, so that repaints asked for on the way are done too.
void paintWhatIsDue()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

// What a table shows of its model and where: its sections, their sizes and
// titles, the scroll bars and the headers' offsets.
QStringList tableContents(QTableView const *table)
{
    QStringList lines;
    QAbstractItemModel const *model = table->model();
    // The lines are one for the size, one for each column and row, two for the scroll bars and one
    // for the headers: 14 rows by 5 columns give 23. Missing rows or columns therefore already
    // show in the number of lines.
    lines << QStringLiteral("%1 x %2").arg(model->rowCount()).arg(model->columnCount());
    // A hidden section has width 0 in Qt, so the word "hidden" tells it from a column that is
    // merely squeezed. The title is filled in last, so a percent sign and digit in it are not
    // taken for a place marker.
    for (int column = 0; column < model->columnCount(); ++column)
        lines << QStringLiteral("column %1: %2 wide%3 \"%4\"")
                     .arg(column)
                     .arg(table->columnWidth(column))
                     .arg(table->isColumnHidden(column) ? QStringLiteral(", hidden") : QString())
                     .arg(model->headerData(column, Qt::Horizontal).toString());
    for (int row = 0; row < model->rowCount(); ++row)
        lines << QStringLiteral("row %1: %2 high%3")
                     .arg(row)
                     .arg(table->rowHeight(row))
                     .arg(table->isRowHidden(row) ? QStringLiteral(", hidden") : QString());
    for (QScrollBar const *bar : { table->horizontalScrollBar(), table->verticalScrollBar() })
        lines << QStringLiteral("bar %1 of %2..%3, page %4, %5")
                     .arg(bar->value())
                     .arg(bar->minimum())
                     .arg(bar->maximum())
                     .arg(bar->pageStep())
                     .arg(bar->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    // The headers hold their own offsets beside the values of the bars, so a header out of step
    // with its bar shows as a difference.
    lines << QStringLiteral("headers %1x%2 at %3, %4x%5 at %6")
                 .arg(table->horizontalHeader()->width())
                 .arg(table->horizontalHeader()->height())
                 .arg(table->horizontalHeader()->offset())
                 .arg(table->verticalHeader()->width())
                 .arg(table->verticalHeader()->height())
                 .arg(table->verticalHeader()->offset());
    return lines;
}

// Finds labels at any depth and takes hidden ones too, unlike the charts and tables in contents(),
// which can be left out while they are out of sight.
QStringList labels(QWidget const *widget)
{
    QStringList texts;
    for (QLabel const *label : widget->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

// Works for any chart that offers curveRows() and curveColor(). The indexes are persistent, so the
// row written is where the measurement stands now, after later inserts and removals, and not where
// it stood when its curve was made.
template<typename Chart> QStringList curveRows(Chart const *chart)
{
    QStringList rows;
    for (QPersistentModelIndex const &row : chart->curveRows())
        rows << QStringLiteral("%1 %2").arg(row.row()).arg(chart->curveColor(row).name());
    return rows;
}

// What the view shows of the captures: its shown chart's curves (their
// rows, colours and points) and current measurement, its shown tables and
// its panels' texts.
QStringList contents(Application::IViewWidget *view)
{
    QStringList lines;
    if (auto *data = dynamic_cast<MeasurementsView *>(view))
        lines << tableContents(data->table()->tableView());
    if (auto *spectrum = dynamic_cast<SpectralView *>(view)) {
        SpectralPlot const *chart = spectrum->chart();
        // A chart or table that is not visible may still hold its work back, so it is left out
        // instead of being compared in a state that is not final.
        if (chart->isVisible()) {
            lines << QStringLiteral("%1 curves").arg(chart->curveCount()) << curveRows(chart);
            for (QPersistentModelIndex const &row : chart->curveRows()) {
                // All the points of a curve go into one line, so a mismatch points to a single
                // curve.
                QStringList points;
                for (QPointF const &point : chart->curvePoints(row))
                    points << QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
                lines << points.join(QLatin1Char(' '));
            }
            lines << QStringLiteral("current %1")
                         .arg(chart->currentMeasurement() ? chart->currentMeasurement()->name()
                                                          : QStringLiteral("none"));
        }
        QTableView const *table = spectrum->spectrumPanel()->table()->tableView();
        if (table->isVisible())
            lines << tableContents(table);
        lines << labels(spectrum->resultsPanel());
    }
    if (auto *cri = dynamic_cast<CRIView *>(view)) {
        CRIPlot const *chart = cri->plot();
        if (chart->isVisible()) {
            lines << QStringLiteral("%1 curves").arg(chart->curveCount()) << curveRows(chart);
            for (QPersistentModelIndex const &row : chart->curveRows()) {
                QStringList values;
                // QString::number() writes six significant digits, so differences smaller than
                // that do not count.
                for (double value : chart->curveValues(row))
                    values << QString::number(value);
                lines << values.join(QLatin1Char(' '));
            }
        }
        QTableView const *table = cri->dataPanel()->table()->tableView();
        if (table->isVisible())
            lines << tableContents(table);
    }
    return lines;
}

// What the view shows first of the captures: its table's columns, or its
// chart's curves.
QString heldWork(Application::IViewWidget *view)
{
    // The maximum of the scroll bar stands for the columns as laid out: 0 means they need no
    // scrolling, and a larger value shows that the table has taken in wider content.
    if (auto *data = dynamic_cast<MeasurementsView *>(view))
        return QStringLiteral("columns scroll to %1")
            .arg(data->table()->tableView()->horizontalScrollBar()->maximum());
    if (auto *spectrum = dynamic_cast<SpectralView *>(view))
        return QStringLiteral("%1 curves").arg(spectrum->chart()->curveCount());
    if (auto *cri = dynamic_cast<CRIView *>(view))
        return QStringLiteral("columns scroll to %1")
            .arg(cri->dataPanel()->table()->tableView()->horizontalScrollBar()->maximum());
    // Another type of view gives an empty text, which equals none of the expected held texts, so a
    // view added to the test data also needs a branch here.
    return QString();
}

} // namespace

// Each data row starts with two new workspaces and checks two things in order: that the view
// behind has not yet worked, and that it shows the same as the front one afterwards. Without the
// first check, a view that never held anything back would pass too.
class TestOutOfSight : public QObject
{
    Q_OBJECT

private slots:
    // Three views and three changes make nine rows, named like "Spectrum, one removed".
    void catchesUpWhenShown_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("change");
        // What the view behind shows while it holds its work: what it
        // showed before the captures came.
        QTest::addColumn<QString>("held");
        for (QString const view : { "Data", "Spectrum", "CRI" }) {
            QString const held
                = view == QLatin1String("Spectrum") ? "0 curves" : "columns scroll to 0";
            for (QString const change : { "added first", "added last", "one removed" })
                QTest::newRow(qPrintable(view + QStringLiteral(", ") + change))
                    << view << change << held;
        }
    }

    // Two workspaces take the same captures, the view in front in one and
    // behind another view in the other; shown at last, the view behind shows
    // what the view in front shows.
    void catchesUpWhenShown()
    {
        QFETCH(QString, view);
        QFETCH(QString, change);
        QFETCH(QString, held);
        // The workspaces take the application from the fixture, so it has to be created before
        // them and outlive them.
        PexaroTesting::Fixture fixture;
        ColorimeterWorkspace inFront(fixture.application());
        ColorimeterWorkspace behind(fixture.application());
        int const index = viewIndex(view);
        QVERIFY(index >= 0);
        // Any view other than the tested one will do to cover it: the first view, or Spectrum when
        // the tested view is itself the first.
        int const other = index == 0 ? viewIndex(QStringLiteral("Spectrum")) : 0;
        for (ColorimeterWorkspace *workspace : { &inFront, &behind }) {
            // The settings are read, changed in one field and written back, so the others keep
            // their values. Mode 1 belongs to "added last"; "one removed" uses mode 0 like "added
            // first".
            MeasurementInsertSettings settings = workspace->insertSettings();
            settings.insertMode = change == QLatin1String("added last") ? 1 : 0;
            workspace->setInsertSettings(settings);
            // Both windows get the same size, because column widths, scroll ranges and header
            // sizes are compared.
            workspace->resize(1100, 700);
            workspace->show();
            QVERIFY(QTest::qWaitForWindowExposed(workspace));
            // The tested view is shown and painted once in both workspaces while there are no
            // captures, so its held state is the empty one. Only then does one of them switch
            // away.
            workspace->switchView(index);
            paintWhatIsDue();
        }
        behind.switchView(other);
        paintWhatIsDue();
        auto *shown = dynamic_cast<Application::IViewWidget *>(inFront.view(view, 0));
        auto *hidden = dynamic_cast<Application::IViewWidget *>(behind.view(view, 0));
        // The comparison means something only with two separate views, so this makes sure the
        // workspaces do not hand out the same one.
        QVERIFY(shown && hidden && shown != hidden);

        int const count = 14;
        for (int i = 0; i < count; ++i) {
            for (ColorimeterWorkspace *workspace : { &inFront, &behind })
                workspace->addMeasurement(capture(i));
            // Events run after each capture, so the front view takes them one by one and the view
            // behind gets the same chances to do work it should hold.
            paintWhatIsDue();
        }
        // Both projects lose the measurement at the same position, and two more captures follow
        // while the view is still behind: 14 - 1 + 2 = 15 measurements at the end. The new ones
        // continue the numbering as Lamp 15 and Lamp 16, so no name occurs twice.
        if (change == QLatin1String("one removed")) {
            for (ColorimeterWorkspace *workspace : { &inFront, &behind }) {
                Application::MeasurementProject *project = workspace->project().data();
                project->removeMeasurement(project->measurements().at(2));
            }
            paintWhatIsDue();
            for (int i = count; i < count + 2; ++i) {
                for (ColorimeterWorkspace *workspace : { &inFront, &behind })
                    workspace->addMeasurement(capture(i));
                paintWhatIsDue();
            }
        }
        // This must come before the switch back, which lets the view catch up. The next check
        // shows that the captures do change this text in a visible view, so an unchanged text
        // really means held work.
        QCOMPARE(heldWork(hidden), held);
        QVERIFY(heldWork(shown) != held);

        behind.switchView(index);
        paintWhatIsDue();
        QStringList const expected = contents(shown);
        QStringList const caughtUp = contents(hidden);
        // The sizes are compared first because a failed QCOMPARE leaves the test, which keeps at()
        // within both lists. Comparing line by line then names the first line that differs.
        QCOMPARE(caughtUp.size(), expected.size());
        for (int line = 0; line < expected.size(); ++line)
            QCOMPARE(caughtUp.at(line), expected.at(line));
        // The CRI view shows its data first: its chart, out of sight in
        // both, catches up when its page is shown.
        if (auto *cri = dynamic_cast<CRIView *>(hidden)) {
            // Both views have the same name and so the same type, which is why this cast is not
            // checked. Both must turn to the chart, since contents() describes the visible page.
            dynamic_cast<CRIView *>(shown)->switchToChart();
            cri->switchToChart();
            paintWhatIsDue();
            // An invisible chart would be left out of both lists and an empty one would compare
            // equal, so the chart must be visible and have curves first.
            QVERIFY(cri->plot()->isVisible() && cri->plot()->curveCount() > 0);
            QCOMPARE(contents(hidden), contents(shown));
        }
    }
};

VISTREL_TEST(TestOutOfSight)
#include "tst_outofsight.moc"
