/*
 * Presents a set of exposure-linearity factors as an editable table of one column. The base class
 * calls factorsChanged(), which hands the set to setExposureLinearityFactors(), and the swap
 * happens inside a model reset. Reads and edits then go straight to the shared set, so the model
 * keeps no copy of the numbers. A row number is a zone number, and the overall factor, where the
 * set has one, takes the row after the last zone.
 */
#include "exposurelinearitycorrectionfactorsmodel.h"

#include "internal/factortable.h"

#include <colorimeter/icorrectionfactors.h>

namespace Amendis {

namespace Internal {

class ExposureLinearityCorrectionFactorsModelPrivate
{
public:
    QSharedPointer<Colorimeter::IExposureLinearityCorrectionFactors> set;

    // The zones, then the overall factor's row when the set has one.
    int zones() const { return set ? atLeastZero(set->zoneCount()) : 0; }
    // With 5 zones, rows 0 to 4 are zones and row 5 is the overall factor.
    bool isOverall(int row) const { return set && set->hasOverallFactor() && row == zones(); }
};

} // namespace Internal

ExposureLinearityCorrectionFactorsModel::ExposureLinearityCorrectionFactorsModel(QObject *parent)
    : CorrectionFactorsModel(parent)
    , d(new Internal::ExposureLinearityCorrectionFactorsModelPrivate)
{ }

ExposureLinearityCorrectionFactorsModel::~ExposureLinearityCorrectionFactorsModel() = default;

int ExposureLinearityCorrectionFactorsModel::rowCount(QModelIndex const &parent) const
{
    // A valid parent is a cell, and the cells of a table have no children.
    return parent.isValid() || !d->set ? 0 : d->zones() + (d->set->hasOverallFactor() ? 1 : 0);
}

int ExposureLinearityCorrectionFactorsModel::columnCount(QModelIndex const &parent) const
{
    return parent.isValid() || !d->set ? 0 : 1;
}

QVariant ExposureLinearityCorrectionFactorsModel::data(QModelIndex const &index, int role) const
{
    if (!Internal::isCell(index) || !d->set)
        return QVariant();
    if (d->isOverall(index.row()))
        return Internal::factorData(d->set->overallFactor(), role);
    return Internal::factorData(d->set->exposureLinearityFactor(short(index.row())), role);
}

bool ExposureLinearityCorrectionFactorsModel::setData(QModelIndex const &index,
                                                      QVariant const &value, int role)
{
    double factor = 0.0;
    // The set is written only after acceptFactor() has agreed and the row has been held against
    // the current row count.
    if (!Internal::acceptFactor(*this, bool(d->set), index, value, role, &factor))
        return false;
    short const row = short(index.row());
    if (row < 0 || row >= rowCount())
        return false;
    if (d->isOverall(row))
        d->set->setOverallFactor(factor);
    else
        d->set->setExposureLinearityFactor(row, factor);
    // Views and the editor that follows its edits hear of the new value.
    emit dataChanged(index, index);
    return true;
}

QVariant ExposureLinearityCorrectionFactorsModel::headerData(int section,
                                                             Qt::Orientation orientation,
                                                             int role) const
{
    if (role == Qt::TextAlignmentRole)
        return Internal::headerAlignment(orientation);
    if (role != Qt::DisplayRole || !d->set)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section == 0 ? QVariant(tr("Factor")) : QVariant();
    if (section < 0 || section >= rowCount())
        return QVariant();
    // The overall row belongs to no zone, so it is caught before exposure() is asked for one.
    if (d->isOverall(section))
        return tr("Overall");
    return d->set->exposure(section);
}

Qt::ItemFlags ExposureLinearityCorrectionFactorsModel::flags(QModelIndex const &index) const
{
    short const row = short(index.row());
    if (!index.isValid() || !d->set || row < 0 || row >= rowCount())
        return Qt::NoItemFlags;
    return Internal::editableFlags();
}

void ExposureLinearityCorrectionFactorsModel::setExposureLinearityFactors(
    QSharedPointer<Colorimeter::IExposureLinearityCorrectionFactors> factors)
{
    // Setting the same set again causes no reset, so the views keep their selection.
    if (factors == d->set)
        return;
    beginResetModel();
    d->set = factors;
    endResetModel();
}

void ExposureLinearityCorrectionFactorsModel::factorsChanged()
{
    // A set of another kind casts to null, which empties the table.
    setExposureLinearityFactors(
        factors().dynamicCast<Colorimeter::IExposureLinearityCorrectionFactors>());
}

} // namespace Amendis
