/*
 * Supplies what the dark calibration adds to a sensor calibration: its process, the test for its
 * steps, and a table with a row for each range and a column for each pair of filter and offset.
 * The table is first built whole from the saved offsets; after that, each updated reading
 * overwrites the cells of its range and offset, in all filters, with the new values. Building and
 * updating find a cell by the same formula, filter times offset count plus offset, so the two must
 * change together.
 */
#include "darkcalibrationeditor.h"

#include "ui_darkresults.h"

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>
#include <meter/imeter.h>

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Calibrator {

DarkCalibrationEditor::DarkCalibrationEditor(Application::IApplication *application,
                                             QWidget *parent)
    : SensorCalibrationEditor(application, parent, Colorimeter::DarkCalibration,
                              QStringLiteral("Dark Calibration"))
{
    // The holder lives only as long as this constructor and deletes the children it still has when
    // it goes. The table that m_tableWidgetStatus points to must therefore have found another
    // parent by then, which is the part of placeResults().
    QWidget holder;
    Ui::DarkResults results;
    results.setupUi(&holder);
    m_tableWidgetStatus = results.tableWidgetStatus;
    SensorCalibrationForm *ui = form();
    // The heading leaves the results layout first, so that it stands in the measurement row and
    // does not travel with the rest of the results.
    results.results->removeWidget(results.heading);
    ui->measurementRow->insertWidget(0, results.heading);
    placeResults(&holder);
    // A stretch of 0 leaves spare width to the parts of the layout that have a stretch of their
    // own.
    ui->captureLayout->setStretchFactor(ui->resultColumn, 0);
}

DarkCalibrationEditor::~DarkCalibrationEditor() = default;

Colorimeter::IDarkCalibration *DarkCalibrationEditor::darkProcess() const
{
    // Null when there is no process or one of another kind. The pointer does not own the process,
    // which m_process keeps alive.
    return dynamic_cast<Colorimeter::IDarkCalibration *>(m_process.data());
}

QSharedPointer<Colorimeter::ICalibrationProcess>
DarkCalibrationEditor::processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const
{
    // Needs a bundle; setProcess() calls it only when there is one.
    return bundle->darkCalibration();
}

void DarkCalibrationEditor::setProcess(Colorimeter::IColorimeterCalibrationBundle *bundle)
{
    // The old process may live on in other hands, so its connections are cut before the reference
    // is dropped; otherwise its setup changes would still reach this editor. A null bundle ends
    // here with no process.
    if (m_process) {
        disconnect(m_process.data(), nullptr, this, nullptr);
        m_process.clear();
    }
    if (bundle)
        m_process = processOf(bundle);
    // Setup changes come from the capture task: queued to the main thread.
    if (m_process)
        connect(m_process.data(), &Meter::ICalibrationProcess::setupChanged, this,
                &DarkCalibrationEditor::updateProcessSetup, Qt::QueuedConnection);
}

bool DarkCalibrationEditor::isMemberStep(Meter::ICalibrationStep *step) const
{
    return dynamic_cast<Colorimeter::DarkCalibrationStep *>(step) != nullptr;
}

QString DarkCalibrationEditor::instructionBody() const
{
    return QStringLiteral("<p>Please cover the objective lens with a black cloth \nand perform "
                          "this calibration in a dark room.</p>\n");
}

void DarkCalibrationEditor::initializeFactorTable()
{
    m_tableWidgetStatus->clear();
    m_tableWidgetStatus->setRowCount(0);
    m_tableWidgetStatus->setColumnCount(0);
    // The table is emptied before this test, so a step of another kind or a missing process leaves
    // no rows or columns from the step before.
    auto *step = dynamic_cast<Colorimeter::DarkCalibrationStep *>(currentStep().data());
    Colorimeter::IDarkCalibration *dark = darkProcess();
    if (!step || !dark)
        return;
    short const filters = dark->filterCount();
    short const offsets = dark->offsetCount();
    short const ranges = dark->rangeCount();
    QStringList columns;
    // Filters run outside and offsets inside, which fixes the column order: with two offsets,
    // filter 2 at offset 1 stands in column 2 * 2 + 1 = 5.
    for (short f = 0; f < filters; ++f) {
        for (short o = 0; o < offsets; ++o)
            columns << QStringLiteral("%1 (%2)")
                           .arg(dark->filterName(dark->filterType(f)))
                           .arg(dark->offsetLabel(o));
    }
    QStringList rows;
    for (short r = 0; r < ranges; ++r)
        rows << dark->rangeName(r);
    m_tableWidgetStatus->setColumnCount(columns.size());
    m_tableWidgetStatus->setRowCount(rows.size());
    m_tableWidgetStatus->setHorizontalHeaderLabels(columns);
    m_tableWidgetStatus->setVerticalHeaderLabels(rows);
    // A reading stands for one range and one offset and holds every filter, so there are offsets *
    // ranges readings: 3 offsets and 4 ranges give 12. The step tells which range and offset a
    // reading belongs to, and an answer outside the table is passed over.
    for (int i = 0; i < offsets * ranges; ++i) {
        short const r = step->rangeIndexFromReading(short(i));
        short const o = step->offsetIndexFromReading(short(i));
        if (r < 0 || r >= ranges || o < 0 || o >= offsets)
            continue;
        for (short f = 0; f < filters; ++f)
            m_tableWidgetStatus->setItem(
                r, f * offsets + o,
                new QTableWidgetItem(
                    QString::number(step->savedDarkOffsetValue(r, dark->filterType(f), o))));
    }
    fitFactorTable();
}

// Writes the new offsets of one reading over the cells of its range and offset; the other cells
// keep what they show, which at first is the saved value.
void DarkCalibrationEditor::updateCorrectionFactor(int index)
{
    auto *step = dynamic_cast<Colorimeter::DarkCalibrationStep *>(currentStep().data());
    Colorimeter::IDarkCalibration *dark = darkProcess();
    if (!step || !dark || dark->rangeCount() == 0)
        return;
    // A cleared step reports index -1: no cell is touched.
    if (index < 0 || index > SHRT_MAX)
        return;
    // The step counts readings in short. Without the upper limit above, an index of 65536 would
    // wrap to 0 here and change the first reading's cells.
    short const r = step->rangeIndexFromReading(short(index));
    short const o = step->offsetIndexFromReading(short(index));
    short const offsets = dark->offsetCount();
    if (r < 0 || r >= m_tableWidgetStatus->rowCount() || o < 0 || o >= offsets)
        return;
    for (short f = 0; f < dark->filterCount(); ++f) {
        int const column = f * offsets + o;
        // The columns were counted when the table was built, the filters and offsets are counted
        // now. If the process has gained some since, their cells have no column yet.
        if (column >= m_tableWidgetStatus->columnCount())
            continue;
        m_tableWidgetStatus->setItem(r, column,
                                     new QTableWidgetItem(QString::number(
                                         step->darkOffsetValue(r, dark->filterType(f), o))));
    }
    m_tableWidgetStatus->viewport()->update();
    fitFactorTable();
}

void DarkCalibrationEditor::fitFactorTable()
{
    // The page gives the table the width of every column while it has the
    // room, which keeps the last one in sight; where the window has less,
    // the table scrolls sideways (a least width of every column grew the
    // window as the offsets were captured).
    m_tableWidgetStatus->resizeColumnsToContents();
    m_tableWidgetStatus->updateGeometry();
}

bool DarkCalibrationEditor::canFinishStep()
{
    // Without a current dark step the cast gives null and the step cannot be finished.
    auto *step = dynamic_cast<Colorimeter::DarkCalibrationStep *>(currentStep().data());
    return step && step->isDarkOffsetValuesValid();
}

void DarkCalibrationEditor::calibrateAndLog()
{
    // Dark offsets are written whatever the editor's mode.
    finishSelected(true, Colorimeter::CalibrateMode, form()->labelTitle->fullText());
}

} // namespace Calibrator
