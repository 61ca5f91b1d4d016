/*
 * Flattens factors addressed by range, filter and channel into a two-dimensional table.
 * rangeIndex() and channelIndex() split a row number by the channel count, filterIndex() checks a
 * column, and the cell methods and row headers address the set through them. Reading and writing
 * dereference the set unchecked, so one must be present by then.
 */
#include "rangecorrectionfactorsmodel.h"

#include <colorimeter/icorrectionfactors.h>

namespace Amendis {

RangeCorrectionFactorsModel::RangeCorrectionFactorsModel(QObject *parent)
    : FactorTableModel(parent)
{ }

RangeCorrectionFactorsModel::~RangeCorrectionFactorsModel() = default;

int RangeCorrectionFactorsModel::rows() const
{
    // Each count is clamped before the product: counts of -2 and -3 would otherwise multiply to 6
    // rows that do not exist.
    return set() ? atLeastZero(set()->rangeCount()) * atLeastZero(set()->channelCount()) : 0;
}

short RangeCorrectionFactorsModel::rangeIndex(int row) const
{
    // A row passes only if both counts are positive, so the divisor below is never zero. With 2
    // channels, row 5 gives range 2 here and channel 1 in channelIndex().
    if (!set() || row < 0 || row >= rows())
        return -1;
    return short(short(row) / set()->channelCount());
}

short RangeCorrectionFactorsModel::channelIndex(int row) const
{
    if (!set() || row < 0 || row >= rows())
        return -1;
    return short(row % set()->channelCount());
}

short RangeCorrectionFactorsModel::filterIndex(int column) const
{
    if (!set() || column < 0 || column >= set()->filterCount())
        return -1;
    return short(column);
}

int RangeCorrectionFactorsModel::rowCount(QModelIndex const &parent) const
{
    return parent.isValid() ? 0 : rows();
}

int RangeCorrectionFactorsModel::columnCount(QModelIndex const &parent) const
{
    return parent.isValid() || !set() ? 0 : atLeastZero(set()->filterCount());
}

double RangeCorrectionFactorsModel::cell(QModelIndex const &index) const
{
    return set()->rangeFactor(rangeIndex(index.row()),
                              set()->filterType(filterIndex(index.column())),
                              channelIndex(index.row()));
}

bool RangeCorrectionFactorsModel::holdsCell(QModelIndex const &index) const
{
    // Without a set all three are -1, and the first comparison fails before the set is
    // dereferenced.
    short const filter = filterIndex(index.column());
    short const range = rangeIndex(index.row());
    short const channel = channelIndex(index.row());
    return filter >= 0 && filter < set()->filterCount() && range >= 0 && range < set()->rangeCount()
        && channel >= 0 && channel < set()->channelCount();
}

bool RangeCorrectionFactorsModel::writeCell(QModelIndex const &index, double value)
{
    set()->setRangeFactor(rangeIndex(index.row()), set()->filterType(filterIndex(index.column())),
                          channelIndex(index.row()), value);
    return true;
}

QVariant RangeCorrectionFactorsModel::sectionHeader(int section, Qt::Orientation orientation) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= set()->filterCount())
            return QVariant();
        return set()->filterName(set()->filterType(short(section)));
    }
    if (section < 0 || section >= rows())
        return QVariant();
    // With 2 channels, section 3 shows the name of range 1 and, in brackets, that of channel 1,
    // both counted from zero.
    return QStringLiteral("%1 (%2)").arg(set()->rangeName(rangeIndex(section)),
                                         set()->channelName(channelIndex(section)));
}

void RangeCorrectionFactorsModel::setRangeFactors(
    QSharedPointer<Colorimeter::IRangeCorrectionFactors> factors)
{
    showSet(std::move(factors));
}

} // namespace Amendis
