/*
 * Edits the meter emulations of an archive's system correction, one slot at a time. archiveChanged
 * reads every available slot into two maps, a working copy and a stored copy. displayFactors shows
 * the slot given by elementIndex(), and the change slots write that slot's fields into the working
 * copy. save goes through all slots read, compares the two copies and writes only the values that
 * differ.
 */
#include "meteremulationcorrectioneditor.h"

#include "../internal/pagefields.h"
#include "ui_meteremulationcorrectioneditor.h"

#include <colorimeter/icolorimeterarchive.h>
#include <colorimeter/imeteremulationcorrection.h>
#include <colorimeter/isystemcorrection.h>

#include <spectrane/corrections/rmatrix.h>

#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QSpinBox>

namespace Amendis {

namespace Internal {

namespace {

// The values of one slot. Identifier and version are int, as the spin boxes deliver them; save
// narrows them for the image.
struct MeterEmulationFactors
{
    double overall = 1.0;
    bool calibrated = false;
    int identifier = 0;
    int version = 0;
    Spectrane::RMatrix matrix;
};

// Compares element by element with sameValue. One differing element is enough, since save hands
// over the matrix as a whole.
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
    // The matrix's fields by row and column.
    QLineEdit *cells[3][3] = {};
    // By slot, for the slots read from the image: as being edited and as
    // the image held them (or as last written).
    QMap<int, MeterEmulationFactors> factors;
    // Gets the same keys as factors, because archiveChanged inserts into both together.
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
    // Row first, then column, the order in which the matrix itself is indexed.
    d->cells[0][0] = form.lineEditMatrix00;
    d->cells[0][1] = form.lineEditMatrix01;
    d->cells[0][2] = form.lineEditMatrix02;
    d->cells[1][0] = form.lineEditMatrix10;
    d->cells[1][1] = form.lineEditMatrix11;
    d->cells[1][2] = form.lineEditMatrix12;
    d->cells[2][0] = form.lineEditMatrix20;
    d->cells[2][1] = form.lineEditMatrix21;
    d->cells[2][2] = form.lineEditMatrix22;
    // The image's full ranges: an unsigned 16-bit identifier, an 8-bit
    // version; a stored value is shown and kept as it is.
    form.spinBoxID->setRange(0, 65535);
    form.spinBoxVersion->setRange(0, 255);
    Utils::TypedField::checkSpinBoxes(this);
    Utils::TypedFieldValidator *validator = Internal::factorValidator(this, false);
    Utils::TypedField::check(form.lineEditOverall, validator);
    for (auto &row : d->cells) {
        for (QLineEdit *cell : row) {
            Utils::TypedField::check(cell, validator);
            connect(cell, &QLineEdit::editingFinished, this,
                    &MeterEmulationCorrectionEditor::matrixChanged);
        }
    }
    // Spin boxes emit valueChanged for setValue in code as well, which is why displayFactors
    // raises the displaying flag. The check box's clicked and the fields' editingFinished are not
    // emitted by setChecked and setText.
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
    // Done while d still exists; the child widgets are destroyed after it and must not reach the
    // slots then.
    Internal::disconnectFields(this);
}

void MeterEmulationCorrectionEditor::archiveChanged()
{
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
        // A slot without an emulation gets no entry, but the others keep their position as key:
        // with slot 1 absent out of three, the keys are 0 and 2. elementIndex() can therefore be
        // used as the key directly.
        if (!emulation)
            continue;
        Internal::MeterEmulationFactors record;
        record.overall = emulation->overall();
        record.identifier = int(emulation->ID());
        record.version = int(emulation->version());
        record.matrix = emulation->matrix();
        record.calibrated = emulation->isCalibrated();
        // Both maps get the same record, so nothing counts as changed until the user edits.
        d->factors.insert(index, record);
        d->stored.insert(index, record);
    }
    displayFactors();
    setEnabled(true);
}

void MeterEmulationCorrectionEditor::elementIndexChanged()
{
    // Only the display changes. All slots were read with the archive, so edits to the slot left
    // behind stay in factors and are saved with the rest.
    displayFactors();
}

void MeterEmulationCorrectionEditor::displayFactors()
{
    auto const held = archive();
    auto const system
        = held ? held->systemCorrection() : QSharedPointer<Colorimeter::ISystemCorrection>();
    int const index = elementIndex();
    // The index may be set before there is an archive, or point at a slot that was not read; there
    // is nothing to show in either case.
    if (!system || index < 0 || index >= system->meterEmulationCount()
        || !system->meterEmulation(index) || !d->factors.contains(index))
        return;
    Ui_MeterEmulationCorrectionEditor &form = d->form;
    // Slots count from 0, the label from 1: index 0 reads as 1.
    form.labelMeterEmulation->setText(tr("<b>Meter Emulation</b>: %1").arg(index + 1));
    Internal::MeterEmulationFactors const record = d->factors.value(index);
    // Raised before the first widget is written. A spin box limits what it is given to its range,
    // and without the flag a limited value would be written back into the record and raise the
    // mark.
    d->displaying = true;
    form.checkBoxCalibrated->setChecked(record.calibrated);
    form.lineEditOverall->setText(Internal::shownValue(record.overall));
    form.spinBoxID->setValue(record.identifier);
    form.spinBoxVersion->setValue(record.version);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            d->cells[row][column]->setText(Internal::shownValue(record.matrix(row, column)));
    }
    d->displaying = false;
}

void MeterEmulationCorrectionEditor::idChanged(int value)
{
    // find, not operator[], so that a slot that was not read gets no entry that save would later
    // go through.
    auto it = d->factors.find(elementIndex());
    if (d->displaying || it == d->factors.end() || it->identifier == value)
        return;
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
    // clicked also arrives when the state equals the record's; the mark is not raised then.
    if (d->displaying || it == d->factors.end() || it->calibrated == value)
        return;
    it->calibrated = value;
    setModified(true);
}

void MeterEmulationCorrectionEditor::overallChanged()
{
    auto it = d->factors.find(elementIndex());
    double value = 0.0;
    // typedValue is given the full value held, and the record changes only if it reports a new
    // one.
    if (it == d->factors.end()
        || !Internal::typedValue(d->form.lineEditOverall, it->overall, &value))
        return;
    it->overall = value;
    setModified(true);
}

void MeterEmulationCorrectionEditor::matrixChanged()
{
    // One slot serves all nine cells and does not know which was edited, so it goes through the
    // whole matrix.
    auto it = d->factors.find(elementIndex());
    if (it == d->factors.end())
        return;
    // A cell that still shows its element keeps the element's full value.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            double value = 0.0;
            if (Internal::typedValue(d->cells[row][column], it->matrix(row, column), &value))
                it->matrix(row, column) = value;
        }
    }
    setModified(true);
}

void MeterEmulationCorrectionEditor::save()
{
    auto const held = archive();
    auto const system
        = held ? held->systemCorrection() : QSharedPointer<Colorimeter::ISystemCorrection>();
    if (system) {
        int const count = system->meterEmulationCount();
        // Writes every slot that was read, not just the one shown.
        for (auto it = d->factors.cbegin(); it != d->factors.cend(); ++it) {
            int const index = it.key();
            // The count is taken from the image at the time of saving, so a key beyond its list is
            // left out.
            if (index < 0 || index >= count)
                continue;
            auto *editor = dynamic_cast<Colorimeter::IMeterEmulationCorrectionEditor *>(
                system->meterEmulation(index));
            // The cast gives null both for an empty slot and for an emulation without the editing
            // interface.
            if (!editor)
                continue;
            Internal::MeterEmulationFactors const &record = it.value();
            // A reference into the stored map, so the assignment at the end of the loop updates
            // the map itself.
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
            // A change to a single element, such as row 0, column 1, sends the complete matrix.
            if (!Internal::sameMatrix(record.matrix, before.matrix))
                editor->setRMatrix(record.matrix);
            // After the comparisons, so that the next save starts from what has just been written.
            before = record;
        }
    }
    // Lowers the mark once the values have been handed over.
    ICorrectionEditor::save();
}

void MeterEmulationCorrectionEditor::reset()
{
    // Discards the edits of all slots, not just of the one shown, by reading the image again.
    archiveChanged();
    ICorrectionEditor::reset();
}

} // namespace Amendis
