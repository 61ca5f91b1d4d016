/*
 * Edits the system-wide correction values of an archive in a working copy and writes the
 * differences into its image on save. archiveChanged resets everything, fills the sensor list and
 * reads the overall values; showRanges lists the ranges of the chosen sensor and reads each index
 * once. Selecting a row runs rangeSelected and rangeChanged, which set the range that the range
 * slots then edit. Each working value has a stored twin, and save calls a setter only where the
 * two differ. reset goes through archiveChanged again, which drops unsaved edits.
 */
#include "systemcorrectioneditor.h"

#include "../internal/pagefields.h"
#include "../metatypes.h"
#include "ui_systemcorrectioneditor.h"

#include <colorimeter/icolorimeterarchive.h>
#include <colorimeter/icolorimeterconfiguration.h>
#include <colorimeter/iopticalelement.h>
#include <colorimeter/isystemcorrection.h>

#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>

namespace Amendis {

namespace Internal {

namespace {

// The working values of one range: the channel-0 factors of filters 1, 0
// and 2, and the dark-offset limits in the order minimum and maximum of
// filter 1, of filter 0, of filter 2.
struct RangeValues
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double offsets[6] = { 0.0, 0.0, 0.0, 0.0, 0.0, 0.0 };
};

// Where each filter's limits sit in RangeValues::offsets.
int minimumSlot(int filter)
{
    // The maximum of a filter follows its minimum: filter 0 has slots 2 and 3, filter 2 has 4 and
    // 5. showRanges fills the array by these positions, so both must change together.
    return filter == 1 ? 0 : filter == 0 ? 2 : 4;
}

// Clamps before the cast, because converting a double outside the target's range is undefined.
// 70000 becomes 65535, -3 becomes 0, and a fraction is cut off, 12.7 to 12.
unsigned short offsetOf(double value)
{
    return static_cast<unsigned short>(qBound(0.0, value, 65535.0));
}

} // namespace

// Form and working state of the page. Rows of the range list, keys of both maps and currentRange
// all use the same zero-based range index.
class SystemCorrectionEditorPrivate
{
public:
    Ui_SystemCorrectionEditor form;
    Colorimeter::SensorId sensor = Colorimeter::PrimarySensor;
    int currentRange = 0;
    // By range index of the image, for the ranges read from it: the values
    // being edited and those the image held when read (or last written).
    QMap<int, RangeValues> ranges;
    QMap<int, RangeValues> storedRanges;
    double x = 1.0, y = 1.0, z = 1.0;
    double overall = 1.0;
    double photometric = 1.0;
    double storedX = 1.0, storedY = 1.0, storedZ = 1.0;
    double storedOverall = 1.0;
    double storedPhotometric = 1.0;

    // Must run before showRanges for a new archive: showRanges skips indexes already in the map,
    // so leftovers would show the old archive's values. Working and stored values restart equal,
    // which leaves save nothing to write.
    void resetState()
    {
        sensor = Colorimeter::PrimarySensor;
        currentRange = 0;
        ranges.clear();
        storedRanges.clear();
        x = y = z = overall = photometric = 1.0;
        storedX = storedY = storedZ = storedOverall = storedPhotometric = 1.0;
    }

    QLineEdit *overallChromaticityEdit(int filter) const
    {
        return filter == 0 ? form.lineEditY : filter == 1 ? form.lineEditX : form.lineEditZ;
    }
    QLineEdit *rangeEdit(int filter) const
    {
        return filter == 0 ? form.lineEditRangeY
            : filter == 1  ? form.lineEditRangeX
                           : form.lineEditRangeZ;
    }
    QLineEdit *minimumEdit(int filter) const
    {
        return filter == 0 ? form.lineEditYMinimum
            : filter == 1  ? form.lineEditXMinimum
                           : form.lineEditZMinimum;
    }
    QLineEdit *maximumEdit(int filter) const
    {
        return filter == 0 ? form.lineEditYMaximum
            : filter == 1  ? form.lineEditXMaximum
                           : form.lineEditZMaximum;
    }
    // Returns a reference, so the same lookup serves reading and assigning; a const RangeValues
    // cannot be passed.
    static double &component(RangeValues &values, int filter)
    {
        return filter == 0 ? values.y : filter == 1 ? values.x : values.z;
    }
};

} // namespace Internal

SystemCorrectionEditor::SystemCorrectionEditor(QWidget *parent)
    : ICorrectionEditor(SystemCorrection, parent)
    , d(new Internal::SystemCorrectionEditorPrivate)
{
    registerMetaTypes();
    Ui_SystemCorrectionEditor &form = d->form;
    form.setupUi(this);
    // The overall factors' form sits at the top of its row: a designer
    // file cannot give one (uic passes the alignment of a layout in a box
    // layout to addLayout, which takes none).
    form.formLayoutSystem->setAlignment(Qt::AlignTop);

    Utils::TypedFieldValidator *factors = Internal::factorValidator(this);
    Utils::TypedFieldValidator *offsets = Internal::offsetValidator(this);
    for (QLineEdit *edit :
         { form.lineEditOverall, form.lineEditPhotometric, form.lineEditX, form.lineEditY,
           form.lineEditZ, form.lineEditRangeX, form.lineEditRangeY, form.lineEditRangeZ })
        Utils::TypedField::check(edit, factors);
    for (QLineEdit *edit : { form.lineEditXMinimum, form.lineEditXMaximum, form.lineEditYMinimum,
                             form.lineEditYMaximum, form.lineEditZMinimum, form.lineEditZMaximum })
        Utils::TypedField::check(edit, offsets);

    // The selection model survives clear() on the list, so connecting once is enough.
    connect(form.listWidgetRanges->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &SystemCorrectionEditor::rangeSelected);
    // activated is emitted only when the user picks an entry, so filling or clearing the box from
    // code does not run sensorChanged.
    connect(form.comboBoxSensor, QOverload<int>::of(&QComboBox::activated), this,
            &SystemCorrectionEditor::sensorChanged);
    connect(form.lineEditOverall, &QLineEdit::editingFinished, this,
            &SystemCorrectionEditor::overallChanged);
    connect(form.lineEditPhotometric, &QLineEdit::editingFinished, this,
            &SystemCorrectionEditor::photometricChanged);
    // filter is captured by value, giving each connection its own number from 0 to 2; a captured
    // reference would leave the lambdas with a dead loop variable.
    for (int filter = 0; filter < 3; ++filter) {
        connect(d->overallChromaticityEdit(filter), &QLineEdit::editingFinished, this,
                [this, filter] { overallChromaticityChanged(filter); });
        connect(d->rangeEdit(filter), &QLineEdit::editingFinished, this,
                [this, filter] { ramgeChromaticityChanged(filter); });
        connect(d->minimumEdit(filter), &QLineEdit::editingFinished, this,
                [this, filter] { ramgeOffsetMinimumChanged(filter); });
        connect(d->maximumEdit(filter), &QLineEdit::editingFinished, this,
                [this, filter] { ramgeOffsetMaximumChanged(filter); });
    }
    form.groupBoxColorimetric->hide();
}

SystemCorrectionEditor::~SystemCorrectionEditor()
{
    // The body runs before d is destroyed and before the child widgets go. The slots use d, so
    // field signals must not reach them after this point.
    Internal::disconnectFields(this);
}

void SystemCorrectionEditor::archiveChanged()
{
    Ui_SystemCorrectionEditor &form = d->form;
    {
        // Clearing the list changes its current row; blocked, this does not reach rangeSelected
        // while the old ranges are still held. The scope ends the block so that later selections
        // are reported again.
        QSignalBlocker const blocker(form.listWidgetRanges->selectionModel());
        form.listWidgetRanges->clear();
    }
    form.comboBoxSensor->clear();
    d->resetState();

    auto const held = archive();
    auto const configuration
        = held ? held->configuration() : QSharedPointer<Colorimeter::IColorimeterConfiguration>();
    if (!configuration) {
        setEnabled(false);
        return;
    }
    // The cast through int needs both enumerations to number the sensors alike. The id travels as
    // item data, so the position in the box carries no meaning.
    for (Colorimeter::SensorType const sensor : configuration->availableSensorTypes()) {
        auto const id = Colorimeter::SensorId(int(sensor));
        form.comboBoxSensor->addItem(configuration->sensorName(id), QVariant::fromValue(id));
    }
    form.labelSensor->setVisible(true);
    form.comboBoxSensor->setVisible(true);
    form.lineSensor->setVisible(true);

    auto const system = held->systemCorrection();
    // Without a system correction no range is read; the overall fields are filled from the
    // defaults of 1.0 and the page stays disabled.
    if (!system) {
        displayFactors();
        setEnabled(false);
        return;
    }
    // Null when the image offers only reading. That makes the overall and photometric fields
    // read-only, and the same cast in save then keeps everything from being written.
    auto *editor = dynamic_cast<Colorimeter::ISystemCorrectionEditor *>(system.data());

    showRanges();

    d->overall = d->storedOverall = double(system->overallFactor());
    form.lineEditOverall->setReadOnly(!editor);
    d->photometric = d->storedPhotometric = double(system->photometricFactor());
    form.lineEditPhotometric->setReadOnly(!editor);
    form.groupBoxColorimetric->setEnabled(configuration->meterType() != 100);
    d->y = d->storedY = double(system->chromaticityFactor(Colorimeter::PhotopicFilter));
    d->x = d->storedX = double(system->chromaticityFactor(Colorimeter::RedFilter));
    d->z = d->storedZ = double(system->chromaticityFactor(Colorimeter::BlueFilter));
    displayFactors();
    setEnabled(true);
}

// Lists the ranges of the current sensor that the image has fields for and
// reads those not read yet; the first becomes current.
void SystemCorrectionEditor::showRanges()
{
    Ui_SystemCorrectionEditor &form = d->form;
    auto const held = archive();
    auto const configuration
        = held ? held->configuration() : QSharedPointer<Colorimeter::IColorimeterConfiguration>();
    auto const system
        = held ? held->systemCorrection() : QSharedPointer<Colorimeter::ISystemCorrection>();
    {
        QSignalBlocker const blocker(form.listWidgetRanges->selectionModel());
        form.listWidgetRanges->clear();
    }
    if (!configuration || !system)
        return;
    auto const ranges = configuration->ranges(d->sensor);
    // The image may have fields for fewer ranges than the configuration lists: 12 ranges and a
    // maximum of 10 give 10 rows. A negative maximum counts as 0.
    int const count = qMin(ranges.size(), int(qMax<short>(system->maximumRanges(), 0)));
    for (int r = 0; r < count; ++r) {
        auto const &range = ranges.at(r);
        // A null range still gets a row, with an empty name, because rangeChanged takes the row
        // number as the range index; leaving one out would shift all later rows.
        form.listWidgetRanges->addItem(range ? range->name() : QString());
        // Reached again after a sensor change. Reading an index a second time would replace, say,
        // an unsaved factor of range 2 with the image's value.
        if (d->ranges.contains(r))
            continue;
        Internal::RangeValues values;
        short const index = short(r);
        values.x = double(system->rangeFactor(index, Colorimeter::RedFilter, 0));
        values.y = double(system->rangeFactor(index, Colorimeter::PhotopicFilter, 0));
        values.z = double(system->rangeFactor(index, Colorimeter::BlueFilter, 0));
        values.offsets[0] = system->minimumOffset(index, Colorimeter::RedFilter);
        values.offsets[1] = system->maximumOffset(index, Colorimeter::RedFilter);
        values.offsets[2] = system->minimumOffset(index, Colorimeter::PhotopicFilter);
        values.offsets[3] = system->maximumOffset(index, Colorimeter::PhotopicFilter);
        values.offsets[4] = system->minimumOffset(index, Colorimeter::BlueFilter);
        values.offsets[5] = system->maximumOffset(index, Colorimeter::BlueFilter);
        // Both maps get the same keys; save relies on finding a stored entry for each range it
        // goes through.
        d->ranges.insert(r, values);
        d->storedRanges.insert(r, values);
    }
    bool const any = count > 0;
    form.groupBoxRangeColorimetric->setEnabled(any);
    form.groupBoxOffsets->setEnabled(any);
    if (any) {
        // Emits currentRowChanged, since the emptied list had no current row, and so fills the
        // range fields through rangeSelected. The blocker above must be out of scope by then.
        form.listWidgetRanges->setCurrentRow(0);
    } else {
        d->currentRange = 0;
        for (int filter = 0; filter < 3; ++filter) {
            d->rangeEdit(filter)->clear();
            d->minimumEdit(filter)->clear();
            d->maximumEdit(filter)->clear();
        }
    }
}

void SystemCorrectionEditor::displayFactors()
{
    Ui_SystemCorrectionEditor &form = d->form;
    form.lineEditOverall->setText(Internal::shownValue(d->overall));
    form.lineEditPhotometric->setText(Internal::shownValue(d->photometric));
    form.lineEditX->setText(Internal::shownValue(d->x));
    form.lineEditY->setText(Internal::shownValue(d->y));
    form.lineEditZ->setText(Internal::shownValue(d->z));
}

void SystemCorrectionEditor::displaySensorFactors() { }

void SystemCorrectionEditor::rangeClicked(QModelIndex const &index)
{
    rangeSelected(index, QModelIndex());
}

void SystemCorrectionEditor::rangeSelected(QModelIndex const &current, QModelIndex const &)
{
    auto const held = archive();
    if (!held || !held->systemCorrection() || !current.isValid())
        return;
    rangeChanged(current.row());
}

void SystemCorrectionEditor::rangeChanged(int range)
{
    // Set before the checks: for a range without values the index then points at no entry, and the
    // range slots ignore edits instead of changing the range shown before.
    d->currentRange = range;
    auto const held = archive();
    if (!held || !held->systemCorrection() || !d->ranges.contains(range))
        return;
    Internal::RangeValues const &values = d->ranges[range];
    for (int filter = 0; filter < 3; ++filter) {
        int const slot = Internal::minimumSlot(filter);
        d->rangeEdit(filter)->setText(Internal::shownValue(d->component(d->ranges[range], filter)));
        d->minimumEdit(filter)->setText(Internal::shownValue(values.offsets[slot]));
        d->maximumEdit(filter)->setText(Internal::shownValue(values.offsets[slot + 1]));
    }
}

void SystemCorrectionEditor::sensorChanged(int index)
{
    bool converted = false;
    int const sensor = d->form.comboBoxSensor->itemData(index).toInt(&converted);
    auto const chosen = Colorimeter::SensorId(converted ? sensor : 0);
    // Picking the same sensor again stops here; showRanges would move the selection back to the
    // first range.
    if (chosen == d->sensor)
        return;
    d->sensor = chosen;
    // The image keeps one set of range fields; the sensor chooses which of
    // them its ranges name. Edits already made stay in the working copy.
    showRanges();
}

void SystemCorrectionEditor::overallChanged()
{
    // The current value goes in with the field, and a false result leaves both value and modified
    // state alone. The other edit slots follow this pattern.
    double value = 0.0;
    if (Internal::typedValue(d->form.lineEditOverall, d->overall, &value)) {
        d->overall = value;
        setModified(true);
    }
}

void SystemCorrectionEditor::photometricChanged()
{
    double value = 0.0;
    if (Internal::typedValue(d->form.lineEditPhotometric, d->photometric, &value)) {
        d->photometric = value;
        setModified(true);
    }
}

void SystemCorrectionEditor::overallChromaticityChanged(int filter)
{
    if (filter < 0 || filter > 2)
        return;
    // Despite its name, this refers to the working value; the one last known from the image is
    // storedX, storedY or storedZ.
    double &stored = filter == 0 ? d->y : filter == 1 ? d->x : d->z;
    double value = 0.0;
    if (Internal::typedValue(d->overallChromaticityEdit(filter), stored, &value)) {
        stored = value;
        setModified(true);
    }
}

void SystemCorrectionEditor::ramgeChromaticityChanged(int filter)
{
    // The contains check matters because operator[] would insert a new range of zeros, which would
    // then count as one read from the image.
    if (filter < 0 || filter > 2 || !d->ranges.contains(d->currentRange))
        return;
    double &stored = d->component(d->ranges[d->currentRange], filter);
    double value = 0.0;
    if (Internal::typedValue(d->rangeEdit(filter), stored, &value)) {
        stored = value;
        setModified(true);
    }
}

void SystemCorrectionEditor::ramgeOffsetMinimumChanged(int filter)
{
    if (filter < 0 || filter > 2 || !d->ranges.contains(d->currentRange))
        return;
    double &stored = d->ranges[d->currentRange].offsets[Internal::minimumSlot(filter)];
    double value = 0.0;
    if (Internal::typedValue(d->minimumEdit(filter), stored, &value)) {
        stored = value;
        setModified(true);
    }
}

void SystemCorrectionEditor::ramgeOffsetMaximumChanged(int filter)
{
    if (filter < 0 || filter > 2 || !d->ranges.contains(d->currentRange))
        return;
    // One past the minimum: filter 0 edits slot 3.
    double &stored = d->ranges[d->currentRange].offsets[Internal::minimumSlot(filter) + 1];
    double value = 0.0;
    if (Internal::typedValue(d->maximumEdit(filter), stored, &value)) {
        stored = value;
        setModified(true);
    }
}

void SystemCorrectionEditor::save()
{
    auto const held = archive();
    auto const system
        = held ? held->systemCorrection() : QSharedPointer<Colorimeter::ISystemCorrection>();
    auto *editor = dynamic_cast<Colorimeter::ISystemCorrectionEditor *>(system.data());
    // With any of these missing nothing is written, but the base class save still runs.
    if (held && held->configuration() && editor) {
        using Internal::sameValue;
        short const maximum = system->maximumRanges();
        // These enumerators are passed on as plain ints to component and minimumSlot, so
        // PhotopicFilter has to be 0 and RedFilter 1, or a value would be written under another
        // filter.
        static Colorimeter::FilterType const filters[3]
            = { Colorimeter::PhotopicFilter, Colorimeter::RedFilter, Colorimeter::BlueFilter };
        // Only ranges read from the image, and only what changed: a save
        // without edits leaves the image as it was.
        for (auto it = d->ranges.cbegin(); it != d->ranges.cend(); ++it) {
            int const r = it.key();
            if (r < 0 || r >= maximum)
                continue;
            short const range = short(r);
            // A copy, because component needs a non-const object and the iterator gives a const
            // one.
            Internal::RangeValues values = it.value();
            Internal::RangeValues &stored = d->storedRanges[r];
            for (Colorimeter::FilterType const filter : filters) {
                double const value = d->component(values, filter);
                if (!sameValue(value, d->component(stored, filter)))
                    editor->setRangeFactor(range, filter, 0, float(value));
                int const slot = Internal::minimumSlot(filter);
                if (!sameValue(values.offsets[slot], stored.offsets[slot]))
                    editor->setMinimumOffset(range, filter,
                                             Internal::offsetOf(values.offsets[slot]));
                if (!sameValue(values.offsets[slot + 1], stored.offsets[slot + 1]))
                    editor->setMaximumOffset(range, filter,
                                             Internal::offsetOf(values.offsets[slot + 1]));
            }
            // The written values become the new baseline, so a second save without further edits
            // calls no setter for this range.
            stored = values;
        }
        if (!sameValue(d->overall, d->storedOverall))
            editor->setOverallFactor(float(d->overall));
        if (!sameValue(d->photometric, d->storedPhotometric))
            editor->setPhotometricFactor(float(d->photometric));
        if (!sameValue(d->y, d->storedY))
            editor->setChromaticityFactor(Colorimeter::PhotopicFilter, float(d->y));
        if (!sameValue(d->x, d->storedX))
            editor->setChromaticityFactor(Colorimeter::RedFilter, float(d->x));
        if (!sameValue(d->z, d->storedZ))
            editor->setChromaticityFactor(Colorimeter::BlueFilter, float(d->z));
        // Done after the comparisons; assigning earlier would make the values equal and suppress
        // the write.
        d->storedOverall = d->overall;
        d->storedPhotometric = d->photometric;
        d->storedX = d->x;
        d->storedY = d->y;
        d->storedZ = d->z;
    }
    ICorrectionEditor::save();
}

void SystemCorrectionEditor::reset()
{
    // Rereads the archive, so the page also returns to the primary sensor and the first range. The
    // base class follows once the fields are back.
    archiveChanged();
    ICorrectionEditor::reset();
}

} // namespace Amendis
