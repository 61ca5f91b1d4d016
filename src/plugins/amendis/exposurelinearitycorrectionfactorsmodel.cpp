#include "exposurelinearitycorrectionfactorsmodel.h"

#include "internal/factortable.h"

#include <colorimeter/icorrectionfactors.h>

namespace Amendis {

namespace Internal {

class ExposureLinearityCorrectionFactorsModelPrivate
{
public:
    QSharedPointer<Colorimeter::IExposureLinearityCorrectionFactors> set;
};

} // namespace Internal

ExposureLinearityCorrectionFactorsModel::ExposureLinearityCorrectionFactorsModel(QObject *parent)
    : CorrectionFactorsModel(parent)
    , d(new Internal::ExposureLinearityCorrectionFactorsModelPrivate)
{ }

ExposureLinearityCorrectionFactorsModel::~ExposureLinearityCorrectionFactorsModel() = default;

int ExposureLinearityCorrectionFactorsModel::rowCount(QModelIndex const &parent) const
{
    return parent.isValid() || !d->set ? 0 : Internal::atLeastZero(d->set->zoneCount());
}

int ExposureLinearityCorrectionFactorsModel::columnCount(QModelIndex const &parent) const
{
    return parent.isValid() || !d->set ? 0 : 1;
}

QVariant ExposureLinearityCorrectionFactorsModel::data(QModelIndex const &index, int role) const
{
    if (!Internal::isCell(index) || !d->set)
        return QVariant();
    return Internal::factorData(d->set->exposureLinearityFactor(short(index.row())), role);
}

bool ExposureLinearityCorrectionFactorsModel::setData(QModelIndex const &index,
                                                      QVariant const &value, int role)
{
    double factor = 0.0;
    if (!Internal::acceptFactor(*this, bool(d->set), index, value, role, &factor))
        return false;
    short const row = short(index.row());
    if (row < 0 || row >= rowCount())
        return false;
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
    if (factors == d->set)
        return;
    beginResetModel();
    d->set = factors;
    endResetModel();
}

void ExposureLinearityCorrectionFactorsModel::factorsChanged()
{
    setExposureLinearityFactors(
        factors().dynamicCast<Colorimeter::IExposureLinearityCorrectionFactors>());
}

} // namespace Amendis
