/*
 * Holds what the factor tables share: the set being shown, and the comparison of the values on
 * screen with those once read from it. Cells are reached through rowCount(), data(), flags() and
 * setData(), so the derived model decides what a row or an editable cell is. The values as read
 * are stored in the set, not here, and serve as the baseline: saveChanges() lists the differences
 * from it, takeShownAsRead() moves it, and takeReadAfresh() uses it to merge edits with newer
 * instrument values.
 */
#include "correctionfactorsmodel.h"

#include <meter/imetercorrectionfactors.h>
#include <meter/valuecheck.h>
#include <numbers/typednumber.h>

#include <QDir>

namespace Amendis {

namespace Internal {

class CorrectionFactorsModelPrivate
{
public:
    QSharedPointer<Meter::IMeterCorrectionFactors> factors;
    QString title;
};

namespace {

// Row 2, column 1 gives "2,1". The keys of the baseline stored in the set have this form, so
// values recorded under another form would no longer be found.
QString cellKey(int row, int column)
{
    return QStringLiteral("%1,%2").arg(row).arg(column);
}

} // namespace

} // namespace Internal

CorrectionFactorsModel::CorrectionFactorsModel(QObject *parent)
    : QAbstractTableModel(parent)
    , d(new Internal::CorrectionFactorsModelPrivate)
{ }

CorrectionFactorsModel::~CorrectionFactorsModel() = default;

QSharedPointer<Meter::IMeterCorrectionFactors> CorrectionFactorsModel::factors() const
{
    return d->factors;
}

void CorrectionFactorsModel::setFactors(QSharedPointer<Meter::IMeterCorrectionFactors> factors)
{
    // Compares the objects, not their contents: handing in the same set again neither loads it nor
    // moves its baseline.
    if (factors.data() == d->factors.data())
        return;
    d->factors = factors;
    // Must come before the baseline is taken, since it lets the model load the new set; the values
    // shown before it belong to the old one.
    factorsChanged();
    // A set that holds edits keeps the values it was read with.
    if (d->factors && (!d->factors->hasValuesAsRead() || !d->factors->isModified()))
        takeShownAsRead();
}

QString CorrectionFactorsModel::typedRefusal(QString const &text) const
{
    return Meter::ValueCheck::text(text, Meter::ValueCheck::Factor).refusal();
}

// resetChanges() compares this as a string with the cell's edit text, so an override has to format
// its default exactly as data() does for Qt::EditRole.
QString CorrectionFactorsModel::resetText() const
{
    return Numbers::TypedNumber::numberText(1.0, 'g', 6);
}

QString CorrectionFactorsModel::placeOf(int row, int column) const
{
    QString place = headerData(row, Qt::Vertical).toString();
    if (columnCount() > 1)
        place += QStringLiteral(", ") + headerData(column, Qt::Horizontal).toString();
    return place;
}

QString CorrectionFactorsModel::valueText(QModelIndex const &cell, double value) const
{
    // As the cell is edited: counts whole, factors in six significant digits.
    if (data(cell, Qt::DisplayRole).userType() == QMetaType::Int)
        return QString::number(int(value));
    return Numbers::TypedNumber::numberText(value, 'g', 6);
}

QMap<QString, double> CorrectionFactorsModel::shownValues() const
{
    QMap<QString, double> values;
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            QModelIndex const cell = index(row, column);
            // Cells that cannot be edited get no entry, so a missing key means "not a factor" to
            // the functions that compare these maps.
            if (flags(cell).testFlag(Qt::ItemIsEditable))
                values.insert(Internal::cellKey(row, column),
                              data(cell, Qt::DisplayRole).toDouble());
        }
    }
    return values;
}

QStringList CorrectionFactorsModel::resetChanges() const
{
    QStringList changes;
    QString const reset = resetText();
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            QModelIndex const cell = index(row, column);
            if (!flags(cell).testFlag(Qt::ItemIsEditable))
                continue;
            QString const value = data(cell, Qt::EditRole).toString();
            if (value == reset)
                continue;
            changes << QStringLiteral("%1: %2").arg(placeOf(row, column), value);
        }
    }
    return changes;
}

void CorrectionFactorsModel::takeShownAsRead()
{
    if (d->factors)
        d->factors->setValuesAsRead(shownValues());
}

QStringList CorrectionFactorsModel::saveChanges() const
{
    QStringList changes;
    if (!d->factors)
        return changes;
    QMap<QString, double> const read = d->factors->valuesAsRead();
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            QModelIndex const cell = index(row, column);
            QString const key = Internal::cellKey(row, column);
            if (!flags(cell).testFlag(Qt::ItemIsEditable) || !read.contains(key))
                continue;
            double const now = data(cell, Qt::DisplayRole).toDouble();
            // An exact comparison of doubles, without tolerance. With 1.0 read and 1.02 shown, the
            // entry names both, the read value first; a cell typed back to 1.0 drops out of the
            // list.
            if (now == read.value(key))
                continue;
            changes << QStringLiteral("%1: %2 \u2192 %3")
                           .arg(placeOf(row, column), valueText(cell, read.value(key)),
                                valueText(cell, now));
        }
    }
    return changes;
}

// A three-way merge of the value read, the user's edit and the instrument's present value. With
// 1.0 read and 1.1 typed: if the instrument still holds 1.0, the 1.1 is put back; if it holds 1.2,
// the edit is dropped and reported; if it holds 1.1 too, there is nothing to do.
QStringList CorrectionFactorsModel::takeReadAfresh()
{
    QStringList dropped;
    if (!d->factors)
        return dropped;
    // Both maps have to be taken before load(), which replaces the values in the set.
    QMap<QString, double> const read = d->factors->valuesAsRead();
    QMap<QString, double> const edited = shownValues();
    beginResetModel();
    d->factors->load();
    endResetModel();
    QMap<QString, double> const fresh = shownValues();
    // The fresh values become the baseline before any edit is made again, so that the restored
    // edits still show up in saveChanges() as unsaved.
    d->factors->setValuesAsRead(fresh);
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            QString const key = Internal::cellKey(row, column);
            if (!edited.contains(key) || !read.contains(key)
                || edited.value(key) == read.value(key))
                continue;
            QModelIndex const cell = index(row, column);
            if (fresh.value(key) == read.value(key)) {
                setData(cell, edited.value(key), Qt::EditRole);
                continue;
            }
            if (fresh.value(key) != edited.value(key))
                dropped << QStringLiteral("%1: %2, the instrument holds %3")
                               .arg(placeOf(row, column), valueText(cell, edited.value(key)),
                                    valueText(cell, fresh.value(key)));
        }
    }
    return dropped;
}

QString CorrectionFactorsModel::title() const
{
    return d->title;
}

void CorrectionFactorsModel::setTitle(QString const &title)
{
    d->title = title;
}

// The baseline stays where it was, so defaults that differ from the values read are listed by
// saveChanges() until the set is saved or loaded.
bool CorrectionFactorsModel::resetFactors()
{
    if (!d->factors)
        return false;
    beginResetModel();
    bool const done = d->factors->reset();
    endResetModel();
    return done;
}

bool CorrectionFactorsModel::loadFactors()
{
    if (!d->factors)
        return false;
    beginResetModel();
    bool const done = d->factors->load();
    endResetModel();
    takeShownAsRead();
    return done;
}

Meter::CorrectionSaveOutcome CorrectionFactorsModel::saveFactors(QDir const &folder)
{
    if (!d->factors)
        return Meter::CorrectionSaveOutcome::failed();
    beginResetModel();
    Meter::CorrectionSaveOutcome const outcome = d->factors->save(folder);
    endResetModel();
    // After a failed save the old baseline stays, and the edits remain listed as changes for
    // another try.
    if (outcome)
        takeShownAsRead();
    return outcome;
}

// Only the views are told; neither the set nor its baseline is touched. After a save made
// elsewhere the caller has to use takeShownAsRead() as well, or the saved values still count as
// changes.
void CorrectionFactorsModel::refresh()
{
    beginResetModel();
    endResetModel();
}

// Called by setFactors() once the new set is in place. The load sits inside the model reset so
// that views drop their old indexes and read the table anew.
void CorrectionFactorsModel::factorsChanged()
{
    if (!d->factors)
        return;
    beginResetModel();
    d->factors->load();
    endResetModel();
}

short convertFromColorimeterType(Colorimeter::ColorimeterType type)
{
    switch (type) {
    case Colorimeter::Colorimeter100:
        return 0;
    case Colorimeter::Colorimeter101:
        return 1;
    case Colorimeter::Spectroradiometer102:
        return 2;
    default:
        return -1;
    }
}

// Sensor codes start at 1 while the meter codes above start at 0, so the two are not
// interchangeable. Test for -1 before using either as a code.
short convertFromSensorType(Colorimeter::SensorType type)
{
    switch (type) {
    case Colorimeter::SensorType0:
        return 1;
    case Colorimeter::SensorType1:
        return 2;
    case Colorimeter::SensorType2:
        return 3;
    default:
        return -1;
    }
}

} // namespace Amendis
