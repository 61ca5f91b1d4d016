/*
 * Keeps each insert setting both in a member and in a control of the form, and holds the two in
 * step. A user's edit reaches a private slot or the setter itself, and a caller uses the same
 * setter, so both take one path: leave on an equal value, store, write the control, emit. Storing
 * comes before writing because some controls signal program changes too; the call that comes back
 * then finds its value already held and ends there.
 */
#include "measurementinsertsetupwidget.h"

#include "ui_measurementinsertsetupwidget.h"

#include <utils/fields/typedfield.h>

namespace PEXARO_VIEWS_NAMESPACE {

MeasurementInsertSetupWidget::MeasurementInsertSetupWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new ::Ui::MeasurementInsertSetupWidget)
{
    ui->setupUi(this);
    // The mode's number serves as the item's index, so the order of the items in the form must
    // match the enum. The controls are filled before the connects below, so these starting values
    // do not run the slots.
    ui->comboBoxInsert->setCurrentIndex(m_insertMode);
    ui->checkBoxScroll->setCheckable(true);
    ui->checkBoxScroll->setChecked(m_autoScroll);
    ui->checkBoxOverwrite->setCheckable(true);
    ui->checkBoxOverwrite->setChecked(m_overwrite);
    ui->lineEditMeasurementPrefix->setText(m_prefix);
    // The export mark is kept, but not offered to the user here.
    ui->checkBoxMarkForExport->hide();

    connect(ui->comboBoxInsert, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MeasurementInsertSetupWidget::insertModeIndexChanged);
    // clicked() comes from the user's action and not from setChecked(), so a setter that ticks the
    // box is not called back.
    connect(ui->checkBoxScroll, &QCheckBox::clicked, this,
            &MeasurementInsertSetupWidget::autoScrollClicked);
    connect(ui->checkBoxOverwrite, &QCheckBox::clicked, this,
            &MeasurementInsertSetupWidget::overwriteClicked);
    connect(ui->checkBoxMarkForExport, &QCheckBox::clicked, this,
            &MeasurementInsertSetupWidget::markForExportClicked);
#ifdef PEXARO_VIEWS_SECOND_BUILD
    connect(ui->spinBoxMeasurements, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &MeasurementInsertSetupWidget::replaceViewersChanged);
#else
    connect(ui->spinBoxMeasurements, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &MeasurementInsertSetupWidget::replaceMeasurementsChanged);
#endif
    connect(ui->lineEditMeasurementPrefix, &QLineEdit::textEdited, this,
            &MeasurementInsertSetupWidget::setMeasurementNamePrefix);
    // A typed number stays as typed; one outside the box's range is refused under it and the box
    // keeps the value it had.
    Utils::TypedField::checkSpinBoxes(this);
    // The pop-up takes this form's size before it shows: the room for a
    // reason is kept now.
    Utils::TypedField::keepReasonRoom(this);
}

// Defaulted here, where the generated form class is complete, as the unique_ptr needs it to delete
// the form.
MeasurementInsertSetupWidget::~MeasurementInsertSetupWidget() = default;

void MeasurementInsertSetupWidget::setReplaceMeasurementCount(int count)
{
    // A count of zero or less is dropped: with 3 held, a call with 0 leaves 3 and emits nothing.
    if (count <= 0 || count == m_replaceCount)
        return;
    m_replaceCount = count;
    ui->spinBoxMeasurements->setValue(count);
    emit replaceMeasurementCountChanged(count);
    ui->labelMeasurements->setText(count < 2 ? tr("measuerment") : tr("measuerments"));
}

void MeasurementInsertSetupWidget::setInsertMode(InsertMode mode)
{
    if (mode == m_insertMode)
        return;
    m_insertMode = mode;
    ui->comboBoxInsert->setCurrentIndex(mode);
    emit insertModeChanged(m_insertMode);
}

void MeasurementInsertSetupWidget::setAutoScroll(bool enable)
{
    if (enable == m_autoScroll)
        return;
    m_autoScroll = enable;
    ui->checkBoxScroll->setChecked(enable);
    emit autoScollChanged(m_autoScroll);
}

void MeasurementInsertSetupWidget::setOverwrite(bool enable)
{
    if (enable == m_overwrite)
        return;
    m_overwrite = enable;
    ui->checkBoxOverwrite->setChecked(enable);
    emit overwriteChanged(m_overwrite);
}

void MeasurementInsertSetupWidget::setMarkForExport(bool enable)
{
    if (enable == m_markForExport)
        return;
    m_markForExport = enable;
    ui->checkBoxMarkForExport->setChecked(enable);
    emit markForExportChanged(m_markForExport);
}

void MeasurementInsertSetupWidget::setMeasurementNamePrefix(QString const &prefix)
{
    if (prefix == m_prefix)
        return;
    m_prefix = prefix;
    // While the user types, the field already holds this text; setting it again would send the
    // cursor to the end in the middle of an edit.
    if (ui->lineEditMeasurementPrefix->text() != prefix)
        ui->lineEditMeasurementPrefix->setText(prefix);
    emit measurementNamePrefixChanged(m_prefix);
}

void MeasurementInsertSetupWidget::autoScrollClicked(bool checked)
{
    setAutoScroll(checked);
}

void MeasurementInsertSetupWidget::overwriteClicked(bool checked)
{
    setOverwrite(checked);
}

void MeasurementInsertSetupWidget::markForExportClicked(bool checked)
{
    setMarkForExport(checked);
}

// An index that is neither mode, such as the -1 of a combo box without a selection, leaves the
// mode as it was.
void MeasurementInsertSetupWidget::insertModeIndexChanged(int index)
{
    // The combo box holds the two modes only.
    if (index == InsertAtBeginning || index == InsertAtEnd)
        setInsertMode(static_cast<InsertMode>(index));
}

#ifdef PEXARO_VIEWS_SECOND_BUILD
// The two builds differ in the slot's name alone and share the body below.
void MeasurementInsertSetupWidget::replaceViewersChanged(int count)
#else
void MeasurementInsertSetupWidget::replaceMeasurementsChanged(int count)
#endif
{
    setReplaceMeasurementCount(count);
}

} // namespace PEXARO_VIEWS_NAMESPACE
