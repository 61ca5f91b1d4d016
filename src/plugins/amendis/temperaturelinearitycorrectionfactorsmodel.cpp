/*
 * Shows one temperature-linearity set as an editable table with a single column. The Qt item-model
 * calls read the shared set held in d, so no factor is cached here and an accepted edit goes
 * straight into the set. The set arrives through setTemperatureLinearityFactors(), called directly
 * or by factorsChanged(); until then the table has no rows or columns.
 */
#include "temperaturelinearitycorrectionfactorsmodel.h"

#include "internal/factortable.h"

#include <colorimeter/icorrectionfactors.h>

namespace Amendis {

namespace Internal {

class TemperatureLinearityCorrectionFactorsModelPrivate
{
public:
    // Null until a set of this kind is given. Shared, so the set stays alive while the model shows
    // it.
    QSharedPointer<Colorimeter::ITemperatureLinearityCorrectionFactors> set;
};

} // namespace Internal

TemperatureLinearityCorrectionFactorsModel::TemperatureLinearityCorrectionFactorsModel(
    QObject *parent)
    : CorrectionFactorsModel(parent)
    , d(new Internal::TemperatureLinearityCorrectionFactorsModelPrivate)
{ }

TemperatureLinearityCorrectionFactorsModel::~TemperatureLinearityCorrectionFactorsModel() = default;

int TemperatureLinearityCorrectionFactorsModel::rowCount(QModelIndex const &parent) const
{
    return parent.isValid() || !d->set ? 0 : Internal::atLeastZero(d->set->zoneCount());
}

int TemperatureLinearityCorrectionFactorsModel::columnCount(QModelIndex const &parent) const
{
    return parent.isValid() || !d->set ? 0 : 1;
}

QVariant TemperatureLinearityCorrectionFactorsModel::data(QModelIndex const &index, int role) const
{
    if (!Internal::isCell(index) || !d->set)
        return QVariant();
    return Internal::factorData(d->set->temperatureLinearityFactor(short(index.row())), role);
}

bool TemperatureLinearityCorrectionFactorsModel::setData(QModelIndex const &index,
                                                         QVariant const &value, int role)
{
    double factor = 0.0;
    if (!Internal::acceptFactor(*this, bool(d->set), index, value, role, &factor))
        return false;
    short const row = short(index.row());
    // Narrowing to short can turn a large row negative, 40000 into -25536 for example, so both
    // bounds are tested before the set is written.
    if (row < 0 || row >= rowCount())
        return false;
    d->set->setTemperatureLinearityFactor(row, factor);
    // Views and the editor that follows its edits hear of the new value.
    emit dataChanged(index, index);
    return true;
}

QVariant TemperatureLinearityCorrectionFactorsModel::headerData(int section,
                                                                Qt::Orientation orientation,
                                                                int role) const
{
    // Answered before the set is looked at, so the alignment does not depend on having one.
    if (role == Qt::TextAlignmentRole)
        return Internal::headerAlignment(orientation);
    if (role != Qt::DisplayRole || !d->set)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section == 0 ? QVariant(tr("Factor")) : QVariant();
    if (section < 0 || section >= rowCount())
        return QVariant();
    return d->set->temperature(section);
}

Qt::ItemFlags TemperatureLinearityCorrectionFactorsModel::flags(QModelIndex const &index) const
{
    short const row = short(index.row());
    if (!index.isValid() || !d->set || row < 0 || row >= rowCount())
        return Qt::NoItemFlags;
    return Internal::editableFlags();
}

void TemperatureLinearityCorrectionFactorsModel::setTemperatureLinearityFactors(
    QSharedPointer<Colorimeter::ITemperatureLinearityCorrectionFactors> factors)
{
    // Giving the same set again skips the reset, which would cost attached views their selection
    // and open editors.
    if (factors == d->set)
        return;
    // The swap has to lie between the two reset calls, because the row and column counts follow
    // d->set at once.
    beginResetModel();
    d->set = factors;
    endResetModel();
}

// A set of another kind, or none, makes the cast null, which empties the table.
void TemperatureLinearityCorrectionFactorsModel::factorsChanged()
{
    setTemperatureLinearityFactors(
        factors().dynamicCast<Colorimeter::ITemperatureLinearityCorrectionFactors>());
}

} // namespace Amendis
