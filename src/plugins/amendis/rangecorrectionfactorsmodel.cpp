/*
 * Presents range correction factors as a table with filters as columns and every pair of range and
 * channel as a row. Channels vary fastest: all channels of range 0 come first, then those of range
 * 1. The index helpers turn a row or column back into set positions and give -1 outside the table,
 * and reading, editing, headings and flags all go through them. As in any Qt model, a change of
 * set happens inside a model reset.
 */
#include "rangecorrectionfactorsmodel.h"

#include "internal/factortable.h"

#include <colorimeter/icorrectionfactors.h>

namespace Amendis {

namespace Internal {

class RangeCorrectionFactorsModelPrivate
{
public:
    QSharedPointer<Colorimeter::IRangeCorrectionFactors> set;

    // Counts are 16-bit numbers (a negative one counts as none); their
    // products are formed in 32 bits.
    int rows() const
    {
        // Four ranges with three channels make 12 rows; without a set there are none.
        return set ? atLeastZero(set->rangeCount()) * atLeastZero(set->channelCount()) : 0;
    }
};

} // namespace Internal

RangeCorrectionFactorsModel::RangeCorrectionFactorsModel(QObject *parent)
    : CorrectionFactorsModel(parent)
    , d(new Internal::RangeCorrectionFactorsModelPrivate)
{ }

RangeCorrectionFactorsModel::~RangeCorrectionFactorsModel() = default;

short RangeCorrectionFactorsModel::rangeIndex(int row) const
{
    // Passing this test means rows() is above zero and so the channel count is too, which keeps
    // the division below from dividing by zero.
    if (!d->set || row < 0 || row >= d->rows())
        return -1;
    // With three channels, row 7 belongs to range 2, as 7 / 3 is 2.
    return short(short(row) / d->set->channelCount());
}

short RangeCorrectionFactorsModel::channelIndex(int row) const
{
    if (!d->set || row < 0 || row >= d->rows())
        return -1;
    // The remainder picks the channel within the range: row 7 with three channels gives channel 1.
    return short(row % d->set->channelCount());
}

short RangeCorrectionFactorsModel::filterIndex(int column) const
{
    if (!d->set || column < 0 || column >= d->set->filterCount())
        return -1;
    // This is a position among the set's filters; callers translate it with filterType before they
    // address a factor.
    return short(column);
}

int RangeCorrectionFactorsModel::rowCount(QModelIndex const &parent) const
{
    return parent.isValid() ? 0 : d->rows();
}

int RangeCorrectionFactorsModel::columnCount(QModelIndex const &parent) const
{
    return parent.isValid() || !d->set ? 0 : Internal::atLeastZero(d->set->filterCount());
}

QVariant RangeCorrectionFactorsModel::data(QModelIndex const &index, int role) const
{
    if (!Internal::isCell(index) || !d->set)
        return QVariant();
    // Other roles are turned away before the set is asked for a factor.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    double const value = d->set->rangeFactor(rangeIndex(index.row()),
                                             d->set->filterType(filterIndex(index.column())),
                                             channelIndex(index.row()));
    return Internal::factorData(value, role);
}

bool RangeCorrectionFactorsModel::setData(QModelIndex const &index, QVariant const &value, int role)
{
    double factor = 0.0;
    if (!Internal::acceptFactor(*this, bool(d->set), index, value, role, &factor))
        return false;
    short const filter = filterIndex(index.column());
    short const range = rangeIndex(index.row());
    short const channel = channelIndex(index.row());
    // The helpers report a bad row or column as -1, so this stops such an index before it reaches
    // the set.
    if (range < 0 || range >= d->set->rangeCount() || filter < 0 || filter >= d->set->filterCount()
        || channel < 0 || channel >= d->set->channelCount())
        return false;
    d->set->setRangeFactor(range, d->set->filterType(filter), channel, factor);
    // Views and the editor that follows its edits hear of the new value.
    emit dataChanged(index, index);
    return true;
}

QVariant RangeCorrectionFactorsModel::headerData(int section, Qt::Orientation orientation,
                                                 int role) const
{
    if (role == Qt::TextAlignmentRole)
        return Internal::headerAlignment(orientation);
    if (role != Qt::DisplayRole || !d->set)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= d->set->filterCount())
            return QVariant();
        return d->set->filterName(d->set->filterType(short(section)));
    }
    if (section < 0 || section >= d->rows())
        return QVariant();
    // Names the range first and its channel in parentheses; with three channels, row 7 shows range
    // 2 and channel 1.
    return QStringLiteral("%1 (%2)").arg(d->set->rangeName(rangeIndex(section)),
                                         d->set->channelName(channelIndex(section)));
}

Qt::ItemFlags RangeCorrectionFactorsModel::flags(QModelIndex const &index) const
{
    if (!index.isValid() || !d->set)
        return Qt::NoItemFlags;
    short const filter = filterIndex(index.column());
    short const range = rangeIndex(index.row());
    short const channel = channelIndex(index.row());
    // Only a cell that maps to an existing range, filter and channel can be edited.
    if (filter < 0 || filter >= d->set->filterCount() || range < 0 || range >= d->set->rangeCount()
        || channel < 0 || channel >= d->set->channelCount())
        return Qt::NoItemFlags;
    return Internal::editableFlags();
}

void RangeCorrectionFactorsModel::setRangeFactors(
    QSharedPointer<Colorimeter::IRangeCorrectionFactors> factors)
{
    // Setting the same set again would needlessly reset the views and lose their selection.
    if (factors == d->set)
        return;
    beginResetModel();
    d->set = factors;
    endResetModel();
}

void RangeCorrectionFactorsModel::factorsChanged()
{
    // The cast gives null for a set without range factors, and the table then has no rows or
    // columns.
    setRangeFactors(factors().dynamicCast<Colorimeter::IRangeCorrectionFactors>());
}

} // namespace Amendis
