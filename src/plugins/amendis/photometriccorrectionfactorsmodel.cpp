/*
 * Presents a set of photometric factors as an editable table with a single column, where the row
 * number is the factor's index in the set. The base class announces a new set through
 * factorsChanged, which narrows it to the photometric interface and swaps it in under a model
 * reset. Reads and edits then go straight to that set, with no copy kept here; without a set the
 * table is empty.
 */
#include "photometriccorrectionfactorsmodel.h"

#include "internal/factortable.h"

#include <colorimeter/icorrectionfactors.h>

namespace Amendis {

namespace Internal {

class PhotometricCorrectionFactorsModelPrivate
{
public:
    QSharedPointer<Colorimeter::IPhotometricCorrectionFactors> set;
};

} // namespace Internal

PhotometricCorrectionFactorsModel::PhotometricCorrectionFactorsModel(QObject *parent)
    : CorrectionFactorsModel(parent)
    , d(new Internal::PhotometricCorrectionFactorsModelPrivate)
{ }

PhotometricCorrectionFactorsModel::~PhotometricCorrectionFactorsModel() = default;

int PhotometricCorrectionFactorsModel::rowCount(QModelIndex const &parent) const
{
    // A valid parent has no children, as the table is flat.
    return parent.isValid() || !d->set ? 0 : Internal::atLeastZero(d->set->factorCount());
}

int PhotometricCorrectionFactorsModel::columnCount(QModelIndex const &parent) const
{
    return parent.isValid() || !d->set ? 0 : 1;
}

QVariant PhotometricCorrectionFactorsModel::data(QModelIndex const &index, int role) const
{
    if (!Internal::isCell(index) || !d->set)
        return QVariant();
    return Internal::factorData(d->set->photometricFactor(short(index.row())), role);
}

bool PhotometricCorrectionFactorsModel::setData(QModelIndex const &index, QVariant const &value,
                                                int role)
{
    double factor = 0.0;
    if (!Internal::acceptFactor(*this, bool(d->set), index, value, role, &factor))
        return false;
    // The set is addressed with 16-bit indices, so the narrowed row is checked before anything is
    // written.
    short const row = short(index.row());
    if (row < 0 || row >= rowCount())
        return false;
    d->set->setPhotometricFactor(row, factor);
    // Views and the editor that follows its edits hear of the new value.
    emit dataChanged(index, index);
    return true;
}

QVariant PhotometricCorrectionFactorsModel::headerData(int section, Qt::Orientation orientation,
                                                       int role) const
{
    // Answered before the set is looked at, so headings are aligned even without one.
    if (role == Qt::TextAlignmentRole)
        return Internal::headerAlignment(orientation);
    if (role != Qt::DisplayRole || !d->set)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section == 0 ? QVariant(tr("Factor")) : QVariant();
    if (section < 0 || section >= rowCount())
        return QVariant();
    return d->set->factorName(short(section));
}

Qt::ItemFlags PhotometricCorrectionFactorsModel::flags(QModelIndex const &index) const
{
    short const row = short(index.row());
    if (!index.isValid() || !d->set || row < 0 || row >= rowCount())
        return Qt::NoItemFlags;
    return Internal::editableFlags();
}

void PhotometricCorrectionFactorsModel::setPhotometricFactors(
    QSharedPointer<Colorimeter::IPhotometricCorrectionFactors> factors)
{
    // A reset makes views drop their selection, so showing the same set again must not cause one.
    if (factors == d->set)
        return;
    beginResetModel();
    d->set = factors;
    endResetModel();
}

void PhotometricCorrectionFactorsModel::factorsChanged()
{
    // A set of another kind casts to null, which empties the table.
    setPhotometricFactors(factors().dynamicCast<Colorimeter::IPhotometricCorrectionFactors>());
}

} // namespace Amendis
