/*
 * Shows and edits the factors of an archive's chromaticity correction on a working copy.
 * archiveChanged fills the sensor box, reads the overall and chromaticity factors and has
 * loadTables read the zones of the first sensor; zones of the other sensors are read when they are
 * first chosen. displayFactors rebuilds the zone tree, whose selection decides which zone the two
 * linearity fields show and change. The change slots write only into the working copy and raise
 * the modified mark. save compares that copy with the values last read or written and passes the
 * differences to the image.
 */
#include "chromaticitycorrectioneditor.h"

#include "../internal/linearityzonestyleditemdelegate.h"
#include "../internal/pagefields.h"
#include "../metatypes.h"
#include "ui_chromaticitycorrectioneditor.h"

#include <colorimeter/ichromaticitycorrection.h>
#include <colorimeter/icolorimeterarchive.h>
#include <colorimeter/icolorimeterconfiguration.h>

#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPair>
#include <QStandardItemModel>
#include <QTreeView>

#include <array>

namespace Amendis {

namespace Internal {

namespace {

using Zone = QPair<double, double>; // zone value, factor
using ZoneTable = QMap<int, Zone>;
using SensorTables = std::array<ZoneTable, 3>; // by linearity type 0, 1, 2

// Called by displayFactors with the type numbers 0, 1 and 2; a type that is neither exposure nor
// temperature gets the level heading.
QString groupText(int type)
{
    switch (type) {
    case Colorimeter::ExposureLinearity:
        return ChromaticityCorrectionEditor::tr("Exposure Linearity");
    case Colorimeter::TemperatureLinearity:
        return ChromaticityCorrectionEditor::tr("Tempearture Linearity");
    default:
        return ChromaticityCorrectionEditor::tr("Level Linearity");
    }
}

} // namespace

// Holds the page's state as pairs: a working value that the slots change and a stored value that
// save compares it with. Both are filled with the same numbers on reading, so a page without edits
// has no differences to write. loadTables adds a sensor to tables and storedTables together, so
// the two have the same keys.
class ChromaticityCorrectionEditorPrivate
{
public:
    Ui_ChromaticityCorrectionEditor form;
    QStandardItemModel *zoneModel = nullptr;
    Colorimeter::SensorId sensor = Colorimeter::PrimarySensor;
    // Index into SensorTables, 0 to 2, or -1 while no zone row is current. Together with sensor
    // and currentZone it names the zone that the two linearity fields edit.
    int currentType = -1;
    int currentZone = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    // The factors as last read or last written, the reference for save.
    double storedX = 0.0, storedY = 0.0, storedZ = 0.0;
    // Per sensor read from the image: the overall factor, and the zones of
    // each linearity type as being edited and as the image held them.
    QMap<int, double> overall;
    QMap<int, double> storedOverall;
    QMap<int, SensorTables> tables;
    QMap<int, SensorTables> storedTables;

    // Filter numbers run Y, X, Z and not X, Y, Z: 0 is Y, 1 is X, 2 is Z.
    // overallChromaticityChanged picks its value in the same order, so the two must be changed
    // together.
    QLineEdit *chromaticityEdit(int filter) const
    {
        return filter == 0 ? form.lineEditY : filter == 1 ? form.lineEditX : form.lineEditZ;
    }
    // The zone being edited, or none when it was not read.
    Zone *currentZoneEntry()
    {
        // The contains test comes before the operator[] below, which would otherwise insert empty
        // tables for the sensor; loadTables would then take that sensor as already read.
        if (currentType < 0 || currentType > 2 || !tables.contains(int(sensor)))
            return nullptr;
        ZoneTable &table = tables[int(sensor)][size_t(currentType)];
        auto it = table.find(currentZone);
        // The pointer leads into the map itself, so writing through it edits the working copy. Use
        // it at once and do not keep it: archiveChanged clears the maps.
        return it == table.end() ? nullptr : &it.value();
    }
};

} // namespace Internal

ChromaticityCorrectionEditor::ChromaticityCorrectionEditor(QWidget *parent)
    : ICorrectionEditor(ChromaticityCorrection, parent)
    , d(new Internal::ChromaticityCorrectionEditorPrivate)
{
    registerMetaTypes();
    Ui_ChromaticityCorrectionEditor &form = d->form;
    form.setupUi(this);

    d->zoneModel = new QStandardItemModel(this);
    QTreeView *tree = form.treeViewLinearity;
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Zones are edited in the two line edits below the selection, not in the tree, because the row
    // text is composed from number and value.
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setAttribute(Qt::WA_MacShowFocusRect, false);
    tree->setMinimumWidth(225);
    tree->setStyleSheet(
        QStringLiteral(" QTreeView::branch {\n         background: transparent;\n }"));
    // The tree is made to look like a flat list that stays open: no indentation, no branches, no
    // collapsing by the user. Groups therefore have to be expanded in code, which displayFactors
    // does after each rebuild.
    tree->setIndentation(0);
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->header()->setVisible(false);
    tree->setItemDelegate(new Internal::LinearityZoneStyledItemDelegate(this));
    tree->setModel(d->zoneModel);

    Utils::TypedFieldValidator *factors = Internal::factorValidator(this);
    for (QLineEdit *edit : { form.lineEditX, form.lineEditY, form.lineEditZ, form.lineEditOverall,
                             form.lineEditLinearityFactor })
        Utils::TypedField::check(edit, factors);
    Utils::TypedField::check(form.lineEditLinearityZone, Internal::offsetValidator(this));

    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would belong to the old one. Clearing the model later keeps the selection model and this
    // connection.
    connect(tree->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ChromaticityCorrectionEditor::linearityZoneSelected);
    // activated is emitted only when the user picks an entry, so filling the box in archiveChanged
    // does not run sensorChanged halfway through the load.
    connect(form.comboBoxSensor, QOverload<int>::of(&QComboBox::activated), this,
            &ChromaticityCorrectionEditor::sensorChanged);
    connect(form.lineEditOverall, &QLineEdit::editingFinished, this,
            &ChromaticityCorrectionEditor::overallChanged);
    // One slot serves the three fields; the lambda keeps the filter number that chromaticityEdit
    // used to find the field.
    for (int filter = 0; filter < 3; ++filter)
        connect(d->chromaticityEdit(filter), &QLineEdit::editingFinished, this,
                [this, filter] { overallChromaticityChanged(filter); });
    connect(form.lineEditLinearityZone, &QLineEdit::editingFinished, this,
            &ChromaticityCorrectionEditor::linearityZoneChanged);
    connect(form.lineEditLinearityFactor, &QLineEdit::editingFinished, this,
            &ChromaticityCorrectionEditor::linearityFactorChanged);
}

ChromaticityCorrectionEditor::~ChromaticityCorrectionEditor()
{
    // Has to happen here, while d still exists: d is destroyed after this body, but the child
    // fields only later, in the QWidget destructor, and a signal sent then would reach slots that
    // use d.
    Internal::disconnectFields(this);
}

QStandardItemModel *ChromaticityCorrectionEditor::zoneModel() const
{
    return d->zoneModel;
}

void ChromaticityCorrectionEditor::archiveChanged()
{
    Ui_ChromaticityCorrectionEditor &form = d->form;
    // Everything from the former archive goes first. The tables in particular must be empty, since
    // loadTables skips a sensor it finds there and would keep the old zones.
    d->zoneModel->clear();
    form.comboBoxSensor->clear();
    d->tables.clear();
    d->storedTables.clear();
    d->overall.clear();
    d->storedOverall.clear();
    d->currentType = -1;
    d->currentZone = 0;

    auto const held = archive();
    auto const configuration
        = held ? held->configuration() : QSharedPointer<Colorimeter::IColorimeterConfiguration>();
    // Without a configuration there is no list of sensors, so the page stays empty and disabled.
    // An archive of none ends here as well.
    if (!configuration) {
        setEnabled(false);
        return;
    }
    QList<Colorimeter::SensorId> sensors;
    for (Colorimeter::SensorType const type : configuration->availableSensorTypes()) {
        auto const id = Colorimeter::SensorId(int(type));
        sensors << id;
        form.comboBoxSensor->addItem(configuration->sensorName(id), QVariant::fromValue(id));
    }
    // The sensor shown is the one the box shows.
    d->sensor = sensors.isEmpty() ? Colorimeter::PrimarySensor : sensors.first();
    if (!sensors.isEmpty())
        form.comboBoxSensor->setCurrentIndex(0);
    form.comboBoxSensor->setVisible(true);
    form.labelSensor->setVisible(true);
    form.lineSensor->setVisible(true);

    auto const correction = held->chromaticityCorrection();
    if (!correction) {
        setEnabled(false);
        return;
    }
    // Null when the image does not offer the editing interface. The chromaticity fields become
    // read-only then, and save, which makes the same cast, writes nothing.
    auto *editor = dynamic_cast<Colorimeter::IChromaticityCorrectionEditor *>(correction.data());
    // Overall factors are read for all offered sensors at once, unlike the zones, which are read
    // per sensor on demand.
    for (Colorimeter::SensorId const sensor : qAsConst(sensors)) {
        double const factor = double(correction->overallFactor(sensor));
        d->overall.insert(int(sensor), factor);
        d->storedOverall.insert(int(sensor), factor);
    }
    // Working and stored value are set from one read, so they start out equal. Index 0 is the
    // accessory this page edits; X, Y and Z belong to the red, photopic and blue filter.
    d->x = d->storedX
        = double(correction->internalAccessoryChromaticityFactor(0, Colorimeter::RedFilter));
    d->y = d->storedY
        = double(correction->internalAccessoryChromaticityFactor(0, Colorimeter::PhotopicFilter));
    d->z = d->storedZ
        = double(correction->internalAccessoryChromaticityFactor(0, Colorimeter::BlueFilter));
    for (int filter = 0; filter < 3; ++filter)
        d->chromaticityEdit(filter)->setReadOnly(!editor);
    // The zones must be loaded before displayFactors, which takes them from the tables and does
    // not read them itself.
    loadTables(int(d->sensor));
    displayFactors();
    setEnabled(true);
}

// Reads the zones of a sensor once: the stored count of each type, never
// past the image's table of zones.
void ChromaticityCorrectionEditor::loadTables(int sensor)
{
    // A sensor already read is left alone, so edits made to its zones survive switching to another
    // sensor and back.
    if (d->tables.contains(sensor))
        return;
    auto const held = archive();
    auto const correction = held ? held->chromaticityCorrection()
                                 : QSharedPointer<Colorimeter::IChromaticityCorrection>();
    if (!correction)
        return;
    auto const id = Colorimeter::SensorId(sensor);
    Internal::SensorTables tables;
    for (int t = 0; t < 3; ++t) {
        auto const type = Colorimeter::LinearityType(t);
        // The smaller of the two counts wins: with a stored count of 12 and room for 10, zones 0
        // to 9 are read. A count of zero or less leaves the type's table empty.
        int const count = qMin(correction->linearityZoneCount(type, id),
                               correction->maximumLinearityZones(type, id));
        for (int zone = 0; zone < count; ++zone)
            tables[size_t(t)].insert(zone,
                                     qMakePair(correction->linearityZone(type, zone, id),
                                               correction->linearityFactor(type, zone, id)));
    }
    d->tables.insert(sensor, tables);
    d->storedTables.insert(sensor, tables);
}

void ChromaticityCorrectionEditor::displayFactors()
{
    Ui_ChromaticityCorrectionEditor &form = d->form;
    // Drops the rows and with them the current index, so a zone has to be selected again below.
    d->zoneModel->clear();
    auto const held = archive();
    auto const correction = held ? held->chromaticityCorrection()
                                 : QSharedPointer<Colorimeter::IChromaticityCorrection>();
    if (held && held->configuration() && correction) {
        form.lineEditOverall->setText(
            Internal::shownValue(double(correction->overallFactor(d->sensor))));
        // Taken from the working copy, so typed chromaticity factors stay visible when the sensor
        // is changed before a save.
        form.lineEditX->setText(Internal::shownValue(d->x));
        form.lineEditY->setText(Internal::shownValue(d->y));
        form.lineEditZ->setText(Internal::shownValue(d->z));
        // value gives three empty tables for a sensor that was not loaded; the groups then appear
        // without rows.
        Internal::SensorTables const tables = d->tables.value(int(d->sensor));
        bool selected = false;
        for (int t = 0; t < 3; ++t) {
            auto *group = new QStandardItem(Internal::groupText(t));
            // The type is kept on the group row only; linearityZoneSelected reads it from the
            // parent of the chosen zone.
            group->setData(QVariant::fromValue(Colorimeter::LinearityType(t)), Qt::UserRole);
            // Headings can be neither selected nor enabled, so the user can only reach zone rows.
            group->setFlags(Qt::NoItemFlags);
            d->zoneModel->appendRow(group);
            // Temperature rows have one space more after the dash.
            QString const format
                = t == 1 ? QStringLiteral("%1  -   %2") : QStringLiteral("%1  -  %2");
            Internal::ZoneTable const &table = tables[size_t(t)];
            for (auto it = table.cbegin(); it != table.cend(); ++it) {
                // Zones count from 1 on screen and from 0 in the tables: key 2 is shown as 3. The
                // key itself is stored in Qt::UserRole + 1 so that the text need not be parsed.
                auto *row = new QStandardItem(
                    format.arg(it.key() + 1).arg(Internal::shownValue(it.value().first)));
                // -1 marks a zone row as opposed to a group, which carries 0, 1 or 2 in this role.
                row->setData(QVariant::fromValue(Colorimeter::LinearityType(-1)), Qt::UserRole);
                row->setData(it.key(), Qt::UserRole + 1);
                group->appendRow(row);
                // Selects zone 0 of the first type that has zones. If exposure is empty and
                // temperature is not, the first temperature zone becomes current. Setting the
                // index runs linearityZoneSelected, which updates currentType and currentZone.
                if (!selected && it.key() == 0) {
                    selected = true;
                    form.treeViewLinearity->setCurrentIndex(row->index());
                }
            }
        }
    }
    // New rows start collapsed and the user cannot open them, so without this the zones would stay
    // hidden.
    for (int row = 0; row < d->zoneModel->rowCount(); ++row)
        form.treeViewLinearity->expand(d->zoneModel->index(row, 0));
    displayLinearityFactors();
}

void ChromaticityCorrectionEditor::linearityZoneSelected(QModelIndex const &index,
                                                         QModelIndex const &)
{
    bool converted = false;
    // A group row or an invalid index has no number in this role; the conversion fails and zone 0
    // is used, which has no effect because currentType becomes -1 below.
    int const zone = index.data(Qt::UserRole + 1).toInt(&converted);
    d->currentZone = converted ? zone : 0;
    QModelIndex const parent = index.parent();
    // Only zone rows have a valid parent. Choosing the third row under the temperature group gives
    // currentType 1 and currentZone 2.
    if (parent.isValid()) {
        int const type = parent.data(Qt::UserRole).toInt(&converted);
        d->currentType = converted ? type : 0;
    } else {
        d->currentType = -1;
    }
    displayLinearityFactors();
}

void ChromaticityCorrectionEditor::displayLinearityFactors()
{
    // The zone comes from the working copy, so a zone that was edited, left and selected again
    // shows the edited numbers.
    Internal::Zone const *zone = d->currentZoneEntry();
    if (!zone)
        return;
    d->form.lineEditLinearityZone->setText(Internal::shownValue(zone->first));
    d->form.lineEditLinearityFactor->setText(Internal::shownValue(zone->second));
}

void ChromaticityCorrectionEditor::sensorChanged(int index)
{
    bool converted = false;
    // The box entry carries the sensor id as its data, since its position in the list need not
    // equal the id. Data that cannot be converted counts as sensor 0.
    int const sensor = d->form.comboBoxSensor->itemData(index).toInt(&converted);
    d->sensor = Colorimeter::SensorId(converted ? sensor : 0);
    // Each sensor keeps its own zones: read once, never mixed with another's.
    loadTables(int(d->sensor));
    displayFactors();
}

void ChromaticityCorrectionEditor::overallChromaticityChanged(int filter)
{
    if (filter < 0 || filter > 2)
        return;
    // A reference, so the assignment below changes the working value itself. The order Y, X, Z
    // matches chromaticityEdit.
    double &stored = filter == 0 ? d->y : filter == 1 ? d->x : d->z;
    double value = 0.0;
    if (Internal::typedValue(d->chromaticityEdit(filter), stored, &value)) {
        stored = value;
        setModified(true);
    }
}

void ChromaticityCorrectionEditor::overallChanged()
{
    // A sensor the configuration does not offer has no overall factor to edit.
    if (!d->overall.contains(int(d->sensor)))
        return;
    double &stored = d->overall[int(d->sensor)];
    double value = 0.0;
    if (Internal::typedValue(d->form.lineEditOverall, stored, &value)) {
        stored = value;
        setModified(true);
    }
}

void ChromaticityCorrectionEditor::linearityFactorChanged()
{
    // Null while no zone is current or its sensor was not read; the field then has nothing to
    // change.
    Internal::Zone *zone = d->currentZoneEntry();
    double value = 0.0;
    if (zone && Internal::typedValue(d->form.lineEditLinearityFactor, zone->second, &value)) {
        zone->second = value;
        setModified(true);
    }
}

void ChromaticityCorrectionEditor::linearityZoneChanged()
{
    // The counterpart of linearityFactorChanged for the first half of the pair. Only the value
    // changes, not the key, so the zone keeps its position even if the values are no longer in
    // ascending order.
    Internal::Zone *zone = d->currentZoneEntry();
    double value = 0.0;
    if (zone && Internal::typedValue(d->form.lineEditLinearityZone, zone->first, &value)) {
        zone->first = value;
        setModified(true);
    }
}

void ChromaticityCorrectionEditor::save()
{
    auto const held = archive();
    auto const correction = held ? held->chromaticityCorrection()
                                 : QSharedPointer<Colorimeter::IChromaticityCorrection>();
    auto *editor = dynamic_cast<Colorimeter::IChromaticityCorrectionEditor *>(correction.data());
    if (held && held->configuration() && editor) {
        using Internal::sameValue;
        // Only what was read and then changed: a save without edits leaves
        // the image as it was.
        for (auto it = d->overall.cbegin(); it != d->overall.cend(); ++it) {
            // If 1.0 was read and 1.02 typed, the factor is written here and 1.02 becomes the
            // stored value below, so a second save finds no difference.
            if (!sameValue(it.value(), d->storedOverall.value(it.key())))
                editor->setOverallFactor(float(it.value()), Colorimeter::SensorId(it.key()));
        }
        // Follows the loop, because the loop still needs the old values to find the changes.
        d->storedOverall = d->overall;
        if (!sameValue(d->x, d->storedX))
            editor->setInternalAccessoryChromaticityFactor(0, Colorimeter::RedFilter, float(d->x));
        if (!sameValue(d->y, d->storedY))
            editor->setInternalAccessoryChromaticityFactor(0, Colorimeter::PhotopicFilter,
                                                           float(d->y));
        if (!sameValue(d->z, d->storedZ))
            editor->setInternalAccessoryChromaticityFactor(0, Colorimeter::BlueFilter, float(d->z));
        d->storedX = d->x;
        d->storedY = d->y;
        d->storedZ = d->z;
        // Covers each sensor whose zones were loaded, not just the one shown, so edits made before
        // switching sensors are written too.
        for (auto sensor = d->tables.cbegin(); sensor != d->tables.cend(); ++sensor) {
            auto const id = Colorimeter::SensorId(sensor.key());
            Internal::SensorTables &stored = d->storedTables[sensor.key()];
            for (int t = 0; t < 3; ++t) {
                auto const type = Colorimeter::LinearityType(t);
                // The limit is asked for again, so a key outside the image's present table is
                // skipped and not written.
                int const limit = correction->maximumLinearityZones(type, id);
                Internal::ZoneTable const &table = sensor.value()[size_t(t)];
                for (auto zone = table.cbegin(); zone != table.cend(); ++zone) {
                    if (zone.key() < 0 || zone.key() >= limit)
                        continue;
                    // Zone value and factor are compared and written separately; changing one does
                    // not rewrite the other.
                    Internal::Zone &before = stored[size_t(t)][zone.key()];
                    if (!sameValue(zone.value().first, before.first))
                        editor->setLinearityZone(type, zone.key(), zone.value().first, id);
                    if (!sameValue(zone.value().second, before.second))
                        editor->setLinearityFactor(type, zone.key(), zone.value().second, id);
                    before = zone.value();
                }
            }
        }
    }
    // Comes last: lowering the mark emits modified(false), and by then the image holds the new
    // values.
    ICorrectionEditor::save();
}

void ChromaticityCorrectionEditor::reset()
{
    // Reading again replaces both copies and returns the page to the first sensor; the mark is
    // lowered only after that.
    archiveChanged();
    ICorrectionEditor::reset();
}

} // namespace Amendis
