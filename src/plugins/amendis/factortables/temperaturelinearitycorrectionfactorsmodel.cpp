/*
 * Shows one factor per zone in a single column, reading and writing straight through to the set.
 * The row number is the zone's position, both for the factor and for the temperature that heads
 * the row. No copy of the values is kept here, and the cell methods expect a set to be present.
 */
#include "temperaturelinearitycorrectionfactorsmodel.h"

#include <colorimeter/icorrectionfactors.h>

namespace Amendis {

TemperatureLinearityCorrectionFactorsModel::TemperatureLinearityCorrectionFactorsModel(
    QObject *parent)
    : FactorTableModel(parent)
{ }

TemperatureLinearityCorrectionFactorsModel::~TemperatureLinearityCorrectionFactorsModel() = default;

int TemperatureLinearityCorrectionFactorsModel::rowCount(QModelIndex const &parent) const
{
    return parent.isValid() || !set() ? 0 : atLeastZero(set()->zoneCount());
}

int TemperatureLinearityCorrectionFactorsModel::columnCount(QModelIndex const &parent) const
{
    return parent.isValid() || !set() ? 0 : 1;
}

double TemperatureLinearityCorrectionFactorsModel::cell(QModelIndex const &index) const
{
    return set()->temperatureLinearityFactor(short(index.row()));
}

bool TemperatureLinearityCorrectionFactorsModel::writeCell(QModelIndex const &index, double value)
{
    set()->setTemperatureLinearityFactor(short(index.row()), value);
    return true;
}

QVariant
TemperatureLinearityCorrectionFactorsModel::sectionHeader(int section,
                                                          Qt::Orientation orientation) const
{
    if (orientation == Qt::Horizontal)
        return section == 0 ? QVariant(tr("Factor")) : QVariant();
    // rowCount() is 0 without a set or with a negative zone count, so the set is asked for a
    // temperature only at positions below its zone count.
    if (section < 0 || section >= rowCount())
        return QVariant();
    return set()->temperature(section);
}

void TemperatureLinearityCorrectionFactorsModel::setTemperatureLinearityFactors(
    QSharedPointer<Colorimeter::ITemperatureLinearityCorrectionFactors> factors)
{
    showSet(std::move(factors));
}

} // namespace Amendis
