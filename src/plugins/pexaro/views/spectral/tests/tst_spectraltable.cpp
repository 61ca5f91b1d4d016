/*
 * Checks the text a table produces from its model, and the proxy chain that feeds such a table
 * with spectra. Two tests use a small hand-made grid and compare the selected and the full text as
 * cells are selected and rows or columns are hidden. A third runs a measurement project through
 * the hierarchical model, the spectral proxy and the transposing proxy into the table, so that
 * measurements become columns, and changes the project while model testers listen. The last one
 * saves a picture of the data page.
 */
#include <pexaro/views/spectral/spectraldataproxymodel.h>
#include <pexaro/views/spectral/spectraltable.h>

#include "screenshots.h"

#include <colorimeter/readings.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/model/measurementproject.h>
#include <spectrane/spectra/spectrum.h>
#include <utils/models/transposeproxymodel.h>

#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace Pexaro;

namespace {

// Rows R0..R2, columns C0..C3; cell (r, c) holds r * 10 + c + 0.5 unformatted.
std::unique_ptr<QStandardItemModel> grid()
{
    std::unique_ptr<QStandardItemModel> model(new QStandardItemModel(3, 4));
    model->setVerticalHeaderLabels({ "R0", "R1", "R2" });
    model->setHorizontalHeaderLabels({ "C0", "C1", "C2", "C3" });
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            // The display text is the same word in each cell, so a table text built from the
            // display role instead of Qt::UserRole would not match the numbers expected below.
            auto *item = new QStandardItem(QStringLiteral("shown"));
            item->setData(r * 10 + c + 0.5, Qt::UserRole);
            model->setItem(r, c, item);
        }
    return model;
}

// Getter for the one text field of the models below. The bool, double and string arguments are
// ignored, and a null measurement gives an invalid QVariant instead of being dereferenced.
QVariant spectralTableNameOf(Application::IMeasurementPtr measurement, bool, double, QString)
{
    return measurement ? QVariant(measurement->name()) : QVariant();
}

Application::IMeasurementPtr spectralTableSpectral(QString const &name, double start, double end,
                                                   double delta)
{
    // The number of amplitudes has to match the grid, so it comes from Spectrum::length(): 380 to
    // 390 by 1 gives 11 values. With the constant 0.25 the expected table rows can be written by
    // hand.
    QVector<double> amplitudes(Spectrane::Spectrum::length(start, end, delta), 0.25);
    auto *measurement = new Application::Measurement;
    measurement->setName(name);
    measurement->setCount(1);
    measurement->setReadings({ Meter::IReadingPtr(new Colorimeter::SpectralReading(
        Spectrane::Spectrum(start, end, delta, amplitudes), QDateTime::currentDateTime())) });
    return Application::IMeasurementPtr(measurement);
}

} // namespace

// The Spectrum view's table: selection and whole-table texts, and the
// transposing chain over the spectral data while measurements come and go.
class TestSpectralTable : public QObject
{
    Q_OBJECT

private slots:
    void selectedText()
    {
        auto model = grid();
        SpectralTable table;
        table.setModel(model.get());
        // QPoint holds the column as x and the row as y: (1, 2) is 21.5, (3, 1) is 13.5 and (0, 1)
        // is 10.5. The text follows row and column order, not the order of selection, and
        // unselected cells between two selected ones leave no gap.
        for (QPoint cell : { QPoint(1, 2), QPoint(3, 1), QPoint(0, 1) })
            table.selectionModel()->select(model->index(cell.y(), cell.x()),
                                           QItemSelectionModel::Select);
        QCOMPARE(table.selectedText(QLatin1Char('\t'), false),
                 QStringLiteral("10.5\t13.5\n21.5\n"));
        // A hidden column drops out of the text even though its cell is still selected: row 1
        // loses 13.5 and keeps 10.5.
        table.tableView()->setColumnHidden(3, true);
        QCOMPARE(table.selectedText(QLatin1Char('\t'), false), QStringLiteral("10.5\n21.5\n"));

        // Copy with and without a selection; Paste does nothing.
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keySequence(table.tableView(), QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("10.5\n21.5\n"));
        table.selectionModel()->clearSelection();
        // The marker text tells a copy that left the clipboard alone from one that wrote an empty
        // string to it.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keySequence(table.tableView(), QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    }

    void allText()
    {
        auto model = grid();
        SpectralTable table;
        table.setModel(model.get());
        table.tableView()->setRowHidden(0, true);
        QCOMPARE(table.allText(QLatin1Char(','), true),
                 QStringLiteral(",C0,C1,C2,C3\nR1,10.5,11.5,12.5,13.5\nR2,20.5,21.5,22.5,23.5\n"));
        // Unlike the hidden row above, a column switched off this way keeps its place: C3 leaves
        // an empty title and empty values, so each line still ends with the separator.
        table.toggleColumnSectionVisibility(3);
        QCOMPARE(table.allText(QLatin1Char(','), true),
                 QStringLiteral(",C0,C1,C2,\nR1,10.5,11.5,12.5,\nR2,20.5,21.5,22.5,\n"));

        // With three columns but no rows the result is an empty string, without even a title line.
        QStandardItemModel empty(0, 3);
        table.setModel(&empty);
        QCOMPARE(table.allText(QLatin1Char(','), true), QString());
    }

    void transposedSpectraWhileMeasurementsComeAndGo()
    {
        QSharedPointer<Application::MeasurementProject> project(
            new Application::MeasurementProject);
        Application::HierarchicalMeasurementsModel model(project);
        model.setFields(
            { Application::MeasurementDataFieldPtr(new Application::MeasurementTextDataField(
                &spectralTableNameOf, 1, "Name", "Name", "Info", true, false, true)) });
        SpectralDataProxyModel spectra;
        spectra.setSourceModel(&model);
        Utils::TransposeProxyModel transposed;
        transposed.setSourceModel(&spectra);
        // The testers check the structure and the signals of both proxies at each change, so a
        // wrongly announced insertion or removal fails the test even where the final counts are
        // right.
        QAbstractItemModelTester spectraTester(
            &spectra, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester tester(&transposed,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        SpectralTable table;
        // The table is attached while the project is still empty, so the columns have to reach it
        // through the change signals of the chain.
        table.setModel(&transposed);

        project->addMeasurement(spectralTableSpectral("A", 380, 390, 1));
        project->addMeasurement(spectralTableSpectral("B", 380, 390, 1));
        QCOMPARE(transposed.columnCount(), 2);
        // Eleven samples from 380 to 390 nm, plus two rows ahead of them, the first of which is
        // the type.
        QCOMPARE(transposed.rowCount(), 13);
        QString const text = table.allText(QLatin1Char(','), true);
        QVERIFY2(
            text.startsWith(QStringLiteral(",A,B\nType,Radiometric Power,Radiometric Power\n")),
            qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("\n380,0.25,0.25\n")));

        // This grid is wider and coarser than that of A and B, so the chain has to change its rows
        // as well as add a column.
        project->addMeasurement(spectralTableSpectral("C", 360, 400, 5));
        QCOMPARE(transposed.rowCount(), 17);
        project->removeMeasurement(project->measurements().first());
        QCOMPARE(transposed.columnCount(), 2);
        project->clear();
        QCOMPARE(transposed.columnCount(), 0);
        QCOMPARE(table.allText(QLatin1Char(','), true), QString());
    }

    // The data page with lamp-like spectra of 2856, 4000 and 6500 K.
    void screenshot()
    {
        QSharedPointer<Application::MeasurementProject> project(
            new Application::MeasurementProject);
        Application::HierarchicalMeasurementsModel model(project);
        model.setFields(
            { Application::MeasurementDataFieldPtr(new Application::MeasurementTextDataField(
                &spectralTableNameOf, 1, "Name", "Name", "Info", true, false, true)) });
        for (double kelvin : { 2856.0, 4000.0, 6500.0 }) {
            auto *measurement = new Application::Measurement;
            measurement->setName(QStringLiteral("%1 K").arg(kelvin));
            measurement->setCount(1);
            measurement->setReadings({ Meter::IReadingPtr(new Colorimeter::SpectralReading(
                Spectrane::Spectrum::blackbody(380, 780, 5, kelvin),
                QDateTime::currentDateTime())) });
            project->addMeasurement(Application::IMeasurementPtr(measurement));
        }
        SpectralDataProxyModel spectra;
        spectra.setSourceModel(&model);
        Utils::TransposeProxyModel transposed;
        transposed.setSourceModel(&spectra);
        SpectralDataWidget page;
        page.table()->setModel(&transposed);
        page.setDescription(QStringLiteral("Wavelength selection is from <b>380nm.</b> to "
                                           "<b>780nm.</b> at <b>5nm.</b> increments"));
        page.resize(640, 360);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(transposed.columnCount(), 3);
        QVERIFY(page.grab().save(ViewsTesting::screenshotPath("spectralviews-spectrum-table.png")));
    }
};

// The moc output is included below because a class with Q_OBJECT is defined in this .cpp file.
VISTREL_TEST(TestSpectralTable)
#include "tst_spectraltable.moc"
