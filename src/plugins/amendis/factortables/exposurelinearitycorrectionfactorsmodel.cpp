/*
 * Lists one factor per exposure zone in a single column, with a last row for the overall factor
 * when the set has one. isOverall() decides which of the two a row means, and reading, writing and
 * the row headers ask it before they use the row as a zone number.
 */
#include "exposurelinearitycorrectionfactorsmodel.h"

#include <colorimeter/icorrectionfactors.h>

namespace Amendis {

ExposureLinearityCorrectionFactorsModel::ExposureLinearityCorrectionFactorsModel(QObject *parent)
    : FactorTableModel(parent)
{ }

ExposureLinearityCorrectionFactorsModel::~ExposureLinearityCorrectionFactorsModel() = default;

int ExposureLinearityCorrectionFactorsModel::zones() const
{
    return set() ? atLeastZero(set()->zoneCount()) : 0;
}

bool ExposureLinearityCorrectionFactorsModel::isOverall(int row) const
{
    // Zone rows are 0 to zones() - 1, so the overall row's number equals the zone count: with 5
    // zones it is row 5, and rowCount() is 6.
    return set() && set()->hasOverallFactor() && row == zones();
}

int ExposureLinearityCorrectionFactorsModel::rowCount(QModelIndex const &parent) const
{
    return parent.isValid() || !set() ? 0 : zones() + (set()->hasOverallFactor() ? 1 : 0);
}

int ExposureLinearityCorrectionFactorsModel::columnCount(QModelIndex const &parent) const
{
    return parent.isValid() || !set() ? 0 : 1;
}

double ExposureLinearityCorrectionFactorsModel::cell(QModelIndex const &index) const
{
    if (isOverall(index.row()))
        return set()->overallFactor();
    return set()->exposureLinearityFactor(short(index.row()));
}

bool ExposureLinearityCorrectionFactorsModel::writeCell(QModelIndex const &index, double value)
{
    short const row = short(index.row());
    // The overall row must be split off first, as its number lies one past the last zone.
    if (isOverall(row))
        set()->setOverallFactor(value);
    else
        set()->setExposureLinearityFactor(row, value);
    return true;
}

QVariant ExposureLinearityCorrectionFactorsModel::sectionHeader(int section,
                                                                Qt::Orientation orientation) const
{
    if (orientation == Qt::Horizontal)
        return section == 0 ? QVariant(tr("Factor")) : QVariant();
    // Without a set rowCount() is 0, so no section gets past this test to the set.
    if (section < 0 || section >= rowCount())
        return QVariant();
    if (isOverall(section))
        return tr("Overall");
    return set()->exposure(section);
}

void ExposureLinearityCorrectionFactorsModel::setExposureLinearityFactors(
    QSharedPointer<Colorimeter::IExposureLinearityCorrectionFactors> factors)
{
    // A later factorsChanged() replaces the set shown here with the model's own.
    showSet(std::move(factors));
}

} // namespace Amendis
