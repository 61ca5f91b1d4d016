/*
 * Edits the meter emulation slots of an archive's system correction: identifier, version,
 * calibrated flag, overall factor and a 3 by 3 matrix. Reading the archive fills two maps by slot,
 * one that the edits change and one that remembers what the image holds. The widgets show one slot
 * at a time, and their slots write into the first map only. Saving compares the two maps and
 * passes just the differing fields to the image, then brings the second map up to date. Resetting
 * reads the archive again.
 */
#include "meteremulationcorrectioneditor.h"

#include "internal/pagefields.h"

#include <colorimeter/icolorimeterarchive.h>
#include <colorimeter/imeteremulationcorrection.h>
#include <colorimeter/isystemcorrection.h>

#include <spectrane/corrections/rmatrix.h>

#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Amendis {

// The page's form, built as the designer laid it out.
class Ui_MeterEmulationCorrectionEditor
{
public:
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *labelMeterEmulation = nullptr;
    QFrame *line = nullptr;
    QFormLayout *formLayout = nullptr;
    QCheckBox *checkBoxCalibrated = nullptr;
    QLabel *labelVersion = nullptr;
    QSpinBox *spinBoxVersion = nullptr;
    QLabel *labelID = nullptr;
    QSpinBox *spinBoxID = nullptr;
    QLabel *labelOverall = nullptr;
    QLineEdit *lineEditOverall = nullptr;
    QGroupBox *groupBoxMatrix = nullptr;
    QGridLayout *gridLayout = nullptr;
    // Indexed [row][column], in the same order as the arguments of the matrix.
    QLineEdit *cells[3][3] = {};

    void setupUi(QWidget *page)
    {
        // This class is no QObject and has no tr of its own; the context names the editor class,
        // so its translations are found.
        auto const tr = [](char const *text) {
            return QCoreApplication::translate("Amendis::MeterEmulationCorrectionEditor", text);
        };
        if (page->objectName().isEmpty())
            page->setObjectName(QStringLiteral("Amendis__MeterEmulationCorrectionEditor"));
        page->resize(480, 400);
        page->setWindowTitle(tr("Form"));
        verticalLayout = new QVBoxLayout(page);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        labelMeterEmulation = new QLabel(tr("Meter Emulation"), page);
        labelMeterEmulation->setObjectName(QStringLiteral("labelMeterEmulation"));
        verticalLayout->addWidget(labelMeterEmulation);
        line = Internal::sunkenLine(page, QStringLiteral("line"));
        verticalLayout->addWidget(line);

        formLayout = new QFormLayout;
        formLayout->setObjectName(QStringLiteral("formLayout"));
        formLayout->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
        checkBoxCalibrated = new QCheckBox(tr("Calibrated"), page);
        checkBoxCalibrated->setObjectName(QStringLiteral("checkBoxCalibrated"));
        // The check box takes the field column of row 0 without a label; the addRow calls below
        // append after it, Version in row 1, ID in row 2 and Overall in row 3.
        formLayout->setWidget(0, QFormLayout::FieldRole, checkBoxCalibrated);
        labelVersion = new QLabel(tr("Version"), page);
        labelVersion->setObjectName(QStringLiteral("labelVersion"));
        spinBoxVersion = new QSpinBox(page);
        spinBoxVersion->setObjectName(QStringLiteral("spinBoxVersion"));
        formLayout->addRow(labelVersion, spinBoxVersion);
        labelID = new QLabel(tr("ID"), page);
        labelID->setObjectName(QStringLiteral("labelID"));
        spinBoxID = new QSpinBox(page);
        spinBoxID->setObjectName(QStringLiteral("spinBoxID"));
        formLayout->addRow(labelID, spinBoxID);
        labelOverall = new QLabel(tr("Overall"), page);
        labelOverall->setObjectName(QStringLiteral("labelOverall"));
        lineEditOverall = new QLineEdit(page);
        lineEditOverall->setObjectName(QStringLiteral("lineEditOverall"));
        formLayout->addRow(labelOverall, lineEditOverall);
        verticalLayout->addLayout(formLayout);

        groupBoxMatrix = new QGroupBox(tr("Matrix"), page);
        groupBoxMatrix->setObjectName(QStringLiteral("groupBoxMatrix"));
        gridLayout = new QGridLayout(groupBoxMatrix);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        QFont bold = groupBoxMatrix->font();
        bold.setBold(true);
        // Grid row and column 0 hold the headings and 1 the separating lines, so the matrix starts
        // at 2: element (1, 2) sits at grid row 3, column 4.
        for (int i = 0; i < 3; ++i) {
            auto *column = new QLabel(QString::number(i), groupBoxMatrix);
            column->setObjectName(QStringLiteral("labelColumn%1").arg(i));
            column->setFont(bold);
            column->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            gridLayout->addWidget(column, 0, i + 2);
            auto *row = new QLabel(QString::number(i), groupBoxMatrix);
            row->setObjectName(QStringLiteral("labelRow%1").arg(i));
            row->setFont(bold);
            row->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            gridLayout->addWidget(row, i + 2, 0);
        }
        gridLayout->addWidget(Internal::sunkenLine(groupBoxMatrix, QStringLiteral("lineColumns")),
                              1, 2, 1, 3);
        gridLayout->addWidget(
            Internal::sunkenLine(groupBoxMatrix, QStringLiteral("lineRows"), true), 2, 1, 3, 1);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                auto *cell = new QLineEdit(groupBoxMatrix);
                cell->setObjectName(QStringLiteral("lineEditMatrix%1%2").arg(row).arg(column));
                gridLayout->addWidget(cell, row + 2, column + 2);
                cells[row][column] = cell;
            }
        }
        verticalLayout->addWidget(groupBoxMatrix);
        // The stretch takes up spare height, keeping the form at the top of the page.
        verticalLayout->addStretch(1);
    }
};

namespace Internal {

namespace {

// A value copy of one slot's fields, which lets edits wait outside the image until they are saved.
struct MeterEmulationFactors
{
    double overall = 1.0;
    bool calibrated = false;
    int identifier = 0;
    int version = 0;
    Spectrane::RMatrix matrix;
};

// Compares element by element through sameValue, so two matrices with NaN in the same place count
// as equal and cause no write.
bool sameMatrix(Spectrane::RMatrix const &a, Spectrane::RMatrix const &b)
{
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (!sameValue(a(row, column), b(row, column)))
                return false;
        }
    }
    return true;
}

} // namespace

class MeterEmulationCorrectionEditorPrivate
{
public:
    Ui_MeterEmulationCorrectionEditor form;
    // By slot, for the slots read from the image: as being edited and as
    // the image held them (or as last written).
    QMap<int, MeterEmulationFactors> factors;
    QMap<int, MeterEmulationFactors> stored;
    // Display writes the widgets; their signals then change nothing.
    bool displaying = false;
};

} // namespace Internal

MeterEmulationCorrectionEditor::MeterEmulationCorrectionEditor(QWidget *parent)
    : IndexedCorrectionEditor(MeterEmulationCorrection, parent)
    , d(new Internal::MeterEmulationCorrectionEditorPrivate)
{
    Ui_MeterEmulationCorrectionEditor &form = d->form;
    form.setupUi(this);
    // The image's full ranges: an unsigned 16-bit identifier, an 8-bit
    // version; a stored value is shown and kept as it is.
    form.spinBoxID->setRange(0, 65535);
    // A QSpinBox ends at 99 unless told otherwise, so a stored version of 200 would be shown as
    // 99.
    form.spinBoxVersion->setRange(0, 255);
    Utils::TypedField::checkSpinBoxes(this);
    // One validator serves the overall factor and all nine cells; passing false admits negative
    // numbers.
    Utils::TypedFieldValidator *validator = Internal::factorValidator(this, false);
    Utils::TypedField::check(form.lineEditOverall, validator);
    for (auto &row : form.cells) {
        for (QLineEdit *cell : row) {
            Utils::TypedField::check(cell, validator);
            // All cells share one slot, which works out for itself what was changed.
            connect(cell, &QLineEdit::editingFinished, this,
                    &MeterEmulationCorrectionEditor::matrixChanged);
        }
    }
    // valueChanged also fires when the program sets a value, unlike clicked and editingFinished,
    // so the two spin box slots depend on the displaying flag.
    connect(form.spinBoxID, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &MeterEmulationCorrectionEditor::idChanged);
    connect(form.spinBoxVersion, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &MeterEmulationCorrectionEditor::versionChanged);
    connect(form.checkBoxCalibrated, &QCheckBox::clicked, this,
            &MeterEmulationCorrectionEditor::calibratedChanged);
    connect(form.lineEditOverall, &QLineEdit::editingFinished, this,
            &MeterEmulationCorrectionEditor::overallChanged);
}

MeterEmulationCorrectionEditor::~MeterEmulationCorrectionEditor()
{
    // The child fields outlive this body, since QWidget's destructor deletes them, and by then the
    // slots could no longer use d.
    Internal::disconnectFields(this);
}

void MeterEmulationCorrectionEditor::archiveChanged()
{
    // Emptied before anything can return: without a system correction no slot has an entry, and
    // the change slots then find nothing to edit.
    d->factors.clear();
    d->stored.clear();
    auto const held = archive();
    auto const system
        = held ? held->systemCorrection() : QSharedPointer<Colorimeter::ISystemCorrection>();
    if (!system) {
        setEnabled(false);
        return;
    }
    int const count = system->meterEmulationCount();
    for (int index = 0; index < count; ++index) {
        Colorimeter::IMeterEmulationCorrection const *emulation = system->meterEmulation(index);
        // An absent slot gets no entry, so the keys can have gaps; they remain the image's slot
        // numbers and not positions in the map.
        if (!emulation)
            continue;
        Internal::MeterEmulationFactors record;
        record.overall = emulation->overall();
        record.identifier = int(emulation->ID());
        record.version = int(emulation->version());
        record.matrix = emulation->matrix();
        record.calibrated = emulation->isCalibrated();
        d->factors.insert(index, record);
        // Both maps start with the same record, so a save finds no difference until a field is
        // edited.
        d->stored.insert(index, record);
    }
    displayFactors();
    setEnabled(true);
}

void MeterEmulationCorrectionEditor::elementIndexChanged()
{
    // Only the display changes. Edits made to the slot being left stay in the factors map and show
    // again when the user returns to it.
    displayFactors();
}

void MeterEmulationCorrectionEditor::displayFactors()
{
    auto const held = archive();
    auto const system
        = held ? held->systemCorrection() : QSharedPointer<Colorimeter::ISystemCorrection>();
    int const index = elementIndex();
    // The contains test matters because value() would otherwise supply a default record, and the
    // page would show made-up factors for a slot that was not read.
    if (!system || index < 0 || index >= system->meterEmulationCount()
        || !system->meterEmulation(index) || !d->factors.contains(index))
        return;
    Ui_MeterEmulationCorrectionEditor &form = d->form;
    // Slots count from 0 but are shown from 1: index 0 reads as Meter Emulation 1.
    form.labelMeterEmulation->setText(tr("<b>Meter Emulation</b>: %1").arg(index + 1));
    Internal::MeterEmulationFactors const record = d->factors.value(index);
    d->displaying = true;
    form.checkBoxCalibrated->setChecked(record.calibrated);
    form.lineEditOverall->setText(Internal::shownValue(record.overall));
    form.spinBoxID->setValue(record.identifier);
    form.spinBoxVersion->setValue(record.version);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            form.cells[row][column]->setText(Internal::shownValue(record.matrix(row, column)));
    }
    d->displaying = false;
}

void MeterEmulationCorrectionEditor::idChanged(int value)
{
    // The iterator is the end when the current index has no record; it must be tested before the
    // record is compared. An unchanged value returns early too and does not mark the page as
    // modified.
    auto it = d->factors.find(elementIndex());
    if (d->displaying || it == d->factors.end() || it->identifier == value)
        return;
    // Changes the edited copy only; the image keeps its old identifier until save.
    it->identifier = value;
    setModified(true);
}

void MeterEmulationCorrectionEditor::versionChanged(int value)
{
    auto it = d->factors.find(elementIndex());
    if (d->displaying || it == d->factors.end() || it->version == value)
        return;
    it->version = value;
    setModified(true);
}

void MeterEmulationCorrectionEditor::calibratedChanged(bool value)
{
    auto it = d->factors.find(elementIndex());
    if (d->displaying || it == d->factors.end() || it->calibrated == value)
        return;
    it->calibrated = value;
    setModified(true);
}

void MeterEmulationCorrectionEditor::overallChanged()
{
    auto it = d->factors.find(elementIndex());
    double value = 0.0;
    // No displaying test is needed here, because QLineEdit::setText does not emit editingFinished.
    // The held value serves as the reference for whether the text was really changed.
    if (it == d->factors.end()
        || !Internal::typedValue(d->form.lineEditOverall, it->overall, &value))
        return;
    it->overall = value;
    setModified(true);
}

// The signal does not tell which cell was finished, so all nine are checked, each against its own
// element.
void MeterEmulationCorrectionEditor::matrixChanged()
{
    auto it = d->factors.find(elementIndex());
    if (it == d->factors.end())
        return;
    // A cell that still shows its element keeps the element's full value.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            double value = 0.0;
            if (Internal::typedValue(d->form.cells[row][column], it->matrix(row, column), &value))
                it->matrix(row, column) = value;
        }
    }
    setModified(true);
}

// Writes the edits of all slots, not just the one on display. The system correction is fetched
// anew from the archive, and slots that cannot be written are passed over without stopping the
// rest.
void MeterEmulationCorrectionEditor::save()
{
    auto const held = archive();
    auto const system
        = held ? held->systemCorrection() : QSharedPointer<Colorimeter::ISystemCorrection>();
    if (system) {
        int const count = system->meterEmulationCount();
        for (auto it = d->factors.cbegin(); it != d->factors.cend(); ++it) {
            int const index = it.key();
            if (index < 0 || index >= count)
                continue;
            // Reading and writing go through different interfaces. The cast gives null both for an
            // absent slot and for an object without the writing interface, so one test covers the
            // two.
            auto *editor = dynamic_cast<Colorimeter::Internal::IMeterEmulationCorrectionEditor *>(
                system->meterEmulation(index));
            if (!editor)
                continue;
            Internal::MeterEmulationFactors const &record = it.value();
            // Taken by reference so that the end of the loop can update the map itself. The entry
            // exists already, since both maps are filled and cleared together.
            Internal::MeterEmulationFactors &before = d->stored[index];
            // Only what changed: a save without edits leaves the image as it was.
            if (record.identifier != before.identifier)
                editor->setID(static_cast<unsigned short>(record.identifier));
            if (record.calibrated != before.calibrated)
                editor->setCalibrated(record.calibrated);
            if (record.version != before.version)
                editor->setVersion(static_cast<unsigned short>(record.version));
            if (!Internal::sameValue(record.overall, before.overall))
                editor->setOverall(record.overall);
            // The matrix is written whole: one changed element sends all nine, the untouched ones
            // with their full stored digits.
            if (!Internal::sameMatrix(record.matrix, before.matrix))
                editor->setRMatrix(record.matrix);
            // Makes the written state the new reference. After an identifier goes from 5 to 7 and
            // is saved, a second save writes nothing, while setting it back to 5 counts as a
            // change again.
            before = record;
        }
    }
    // Runs even when there was no system correction to write to.
    ICorrectionEditor::save();
}

void MeterEmulationCorrectionEditor::reset()
{
    // Reading the archive again replaces both maps, which drops every unsaved edit in all slots,
    // and refreshes the widgets.
    archiveChanged();
    ICorrectionEditor::reset();
}

} // namespace Amendis
