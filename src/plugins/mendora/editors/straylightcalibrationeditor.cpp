/*
 * Shows the stray light of a captured step as a table, one row per stray-light pixel. The pixel
 * indexes come from the process and are laid out first; the counts and percentages come from the
 * current step and are filled in when a reading is reported. Both passes look the step up afresh
 * and do nothing more when it is of another type. The base class drives them through its result
 * hooks.
 */
#include "straylightcalibrationeditor.h"

#include <colorimeter/calibrationsteps.h>
#include <colorimeter/icalibrationprocess.h>
#include <numbers/typednumber.h>

#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Calibrator {

StraylightCalibrationEditor::StraylightCalibrationEditor(Application::IApplication *application,
                                                         QWidget *parent)
    : SensorCalibrationEditor(application, parent, Colorimeter::StraylightCalibration,
                              QStringLiteral("Stray Light Calibration"))
{
    SensorCalibrationForm *ui = form();
    auto *heading = new QLabel(QStringLiteral("Straylight:"), ui->pageCapture);
    QFont bold = heading->font();
    bold.setWeight(75);
    heading->setFont(bold);
    ui->resultColumn->addWidget(heading);
    m_tableWidgetStatus = new QTableWidget(3, 3, ui->pageCapture);
    m_tableWidgetStatus->setObjectName(QStringLiteral("tableWidgetStatus"));
    m_tableWidgetStatus->setHorizontalHeaderLabels(
        { QStringLiteral("Raw Data"), QStringLiteral("Max"), QStringLiteral("Straylight") });
    m_tableWidgetStatus->setVerticalHeaderLabels(
        { QStringLiteral("30(50)"), QStringLiteral("40(70)"), QStringLiteral("50(90)") });
    m_tableWidgetStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableWidgetStatus->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableWidgetStatus->setShowGrid(true);
    // The stretch of 1 gives the table the column's spare height, while the heading keeps its own.
    ui->resultColumn->addWidget(m_tableWidgetStatus, 1);
}

StraylightCalibrationEditor::~StraylightCalibrationEditor() = default;

QString StraylightCalibrationEditor::percentText(double value)
{
    // Only formats, with two decimals: nothing is multiplied by 100 here, so the value must
    // already be a percentage.
    return Numbers::TypedNumber::numberText(value, 'f', 2);
}

QSharedPointer<Colorimeter::ICalibrationProcess>
StraylightCalibrationEditor::processOf(Colorimeter::IColorimeterCalibrationBundle *bundle) const
{
    return bundle->straylightCalibration();
}

bool StraylightCalibrationEditor::isMemberStep(Meter::ICalibrationStep *step) const
{
    // A null step is no member either, since the cast of a null pointer gives null.
    return dynamic_cast<Colorimeter::StraylightCalibrationStep *>(step) != nullptr;
}

QString StraylightCalibrationEditor::instructionBody() const
{
    return QStringLiteral(
        "<p>Please setup the light source according to the light source User Manual.</p>\n"
        "<ul><li>Please insert the stray light filter in the exit port filter holder.\n"
        "<li>Align and position the meter with the light source exit port.\n<li>Set the "
        "luminance to <b>1000 fL</b> and allow light source warm up time before making a "
        "measurement.</ul>\n");
}

void StraylightCalibrationEditor::initializeFactorTable()
{
    // Clearing drops the header labels along with the items but keeps the row and column counts.
    // Without a matching step and process the table therefore stays blank at its former size.
    m_tableWidgetStatus->clear();
    auto *step = dynamic_cast<Colorimeter::StraylightCalibrationStep *>(currentStep().data());
    auto *straylight = dynamic_cast<Colorimeter::IStraylightCalibration *>(m_process.data());
    if (!step || !straylight)
        return;
    m_tableWidgetStatus->setColumnCount(4);
    m_tableWidgetStatus->setHorizontalHeaderLabels(
        { QStringLiteral("Index\n(px.)"), QStringLiteral("Light - Dark \n(counts)"),
          QStringLiteral("Maximum \n(counts)"), QStringLiteral("Stray Light\n(%)") });
    // One row per stray-light pixel of the process, however many it has:
    // none is dropped.
    int const count = qBound(0, straylight->straylightPixelsCount(), int(SHRT_MAX));
    // The table keeps at least three rows: with two pixels, the third row stays empty.
    m_tableWidgetStatus->setRowCount(qMax(count, 3));
    for (int i = 0; i < count; ++i) {
        m_tableWidgetStatus->setItem(
            i, 0,
            new QTableWidgetItem(QString::number(straylight->straylightPixelIndex(short(i)))));
        for (int column = 1; column < 4; ++column)
            m_tableWidgetStatus->setItem(i, column, new QTableWidgetItem);
    }
    m_tableWidgetStatus->resizeColumnsToContents();
}

// Relies on initializeFactorTable() having run: the table is constructed with three columns, and
// the percentage goes into a fourth, index 3, where an item would otherwise be discarded.
void StraylightCalibrationEditor::updateCorrectionFactor(int index)
{
    if (index != 0)
        return;
    auto *step = dynamic_cast<Colorimeter::StraylightCalibrationStep *>(currentStep().data());
    if (!step)
        return;
    // The pixel accessors are called with a short, so the count is capped at 32767. The highest
    // index is then 32766, and the cast cannot wrap to a negative number.
    int const count = qBound(0, step->straylightPixelsCount(), int(SHRT_MAX));
    // The step's count may exceed the process's count that sized the table. Rows are added but not
    // removed, because items set beyond the last row would be ignored.
    if (count > m_tableWidgetStatus->rowCount())
        m_tableWidgetStatus->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        m_tableWidgetStatus->setItem(
            i, 1, new QTableWidgetItem(QString::number(step->straylightPixelData(short(i)))));
        // The maximum belongs to the whole reading, not to a pixel, so every row repeats the same
        // number.
        m_tableWidgetStatus->setItem(
            i, 2, new QTableWidgetItem(QString::number(step->maximumPixelData())));
        m_tableWidgetStatus->setItem(i, 3,
                                     new QTableWidgetItem(percentText(step->straylight(short(i)))));
    }
    m_tableWidgetStatus->viewport()->update();
    m_tableWidgetStatus->resizeColumnsToContents();
}

} // namespace Calibrator
