/*
 * Presents a set of photometric factors to Qt views as a one-column table, with the set itself as
 * the only storage. The row count is read from the set at each call, and cell() and writeCell()
 * use the row number as the factor's position in it. Both dereference the set unchecked, so a set
 * must be present before either is called.
 */
#include "photometriccorrectionfactorsmodel.h"

#include <colorimeter/icorrectionfactors.h>

namespace Amendis {

PhotometricCorrectionFactorsModel::PhotometricCorrectionFactorsModel(QObject *parent)
    : FactorTableModel(parent)
{ }

PhotometricCorrectionFactorsModel::~PhotometricCorrectionFactorsModel() = default;

int PhotometricCorrectionFactorsModel::rowCount(QModelIndex const &parent) const
{
    return parent.isValid() || !set() ? 0 : atLeastZero(set()->factorCount());
}

int PhotometricCorrectionFactorsModel::columnCount(QModelIndex const &parent) const
{
    return parent.isValid() || !set() ? 0 : 1;
}

double PhotometricCorrectionFactorsModel::cell(QModelIndex const &index) const
{
    return set()->photometricFactor(short(index.row()));
}

bool PhotometricCorrectionFactorsModel::writeCell(QModelIndex const &index, double value)
{
    set()->setPhotometricFactor(short(index.row()), value);
    return true;
}

QVariant PhotometricCorrectionFactorsModel::sectionHeader(int section,
                                                          Qt::Orientation orientation) const
{
    if (orientation == Qt::Horizontal)
        return section == 0 ? QVariant(tr("Factor")) : QVariant();
    // Without a set rowCount() is 0, so every section is turned away here before the set is
    // dereferenced.
    if (section < 0 || section >= rowCount())
        return QVariant();
    return set()->factorName(short(section));
}

void PhotometricCorrectionFactorsModel::setPhotometricFactors(
    QSharedPointer<Colorimeter::IPhotometricCorrectionFactors> factors)
{
    showSet(std::move(factors));
}

} // namespace Amendis
