/*
 * Maps a flat table onto a set of dark offsets addressed by range, filter type and offset kind. A
 * column number is filter position times the number of kinds plus the kind, and filterIndex() and
 * offsetIndex() undo that. Reading, writing, headers and flags all go through these two, so the
 * column layout must change in them and in columns() together. The set is shared, not copied, so
 * an edit goes straight into it.
 */
#include "darkcorrectionfactorsmodel.h"

#include "internal/factortable.h"

#include <colorimeter/icorrectionfactors.h>

namespace Amendis {

namespace Internal {

class DarkCorrectionFactorsModelPrivate
{
public:
    // The set on show. It follows factors() through factorsChanged(), but differs from it after a
    // direct call of setDarkFactors().
    QSharedPointer<Colorimeter::IDarkCorrectionFactors> set;

    // Counts are 16-bit numbers (a negative one counts as none); their
    // products are formed in 32 bits.
    int columns() const
    {
        return set ? atLeastZero(set->filterCount()) * atLeastZero(set->offsetCount()) : 0;
    }
};

} // namespace Internal

DarkCorrectionFactorsModel::DarkCorrectionFactorsModel(QObject *parent)
    : CorrectionFactorsModel(parent)
    , d(new Internal::DarkCorrectionFactorsModelPrivate)
{ }

DarkCorrectionFactorsModel::~DarkCorrectionFactorsModel() = default;

short DarkCorrectionFactorsModel::filterIndex(int column) const
{
    // With no offset kinds columns() is 0 and every column is refused here, so the division below
    // never meets a zero count.
    if (!d->set || column < 0 || column >= d->columns())
        return -1;
    // With 4 filters and 2 kinds there are 8 columns; column 5 gives filter 5 / 2 = 2, and
    // offsetIndex() gives kind 5 % 2 = 1.
    return short(short(column) / d->set->offsetCount());
}

short DarkCorrectionFactorsModel::offsetIndex(int column) const
{
    if (!d->set || column < 0 || column >= d->columns())
        return -1;
    return short(column % d->set->offsetCount());
}

short DarkCorrectionFactorsModel::rangeIndex(int row) const
{
    // The 0 given for a row outside the table looks like the first range, so callers cannot detect
    // a bad row by it.
    if (!d->set || row < 0 || row >= d->set->rangeCount())
        return 0;
    return short(row);
}

int DarkCorrectionFactorsModel::rowCount(QModelIndex const &parent) const
{
    return parent.isValid() || !d->set ? 0 : Internal::atLeastZero(d->set->rangeCount());
}

int DarkCorrectionFactorsModel::columnCount(QModelIndex const &parent) const
{
    return parent.isValid() ? 0 : d->columns();
}

QVariant DarkCorrectionFactorsModel::data(QModelIndex const &index, int role) const
{
    if (!Internal::isCell(index) || !d->set)
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    // The set is asked by filter type, not by filter position, so the position from the column is
    // translated first.
    int const value
        = d->set->darkFactor(short(index.row()), d->set->filterType(filterIndex(index.column())),
                             offsetIndex(index.column()));
    return Internal::offsetData(value, role);
}

bool DarkCorrectionFactorsModel::setData(QModelIndex const &index, QVariant const &value, int role)
{
    int offset = 0;
    if (!Internal::acceptOffset(*this, bool(d->set), index, value, role, &offset))
        return false;
    short const range = rangeIndex(index.row());
    short const filter = filterIndex(index.column());
    short const kind = offsetIndex(index.column());
    // Checked before the set is written. In a set without ranges rangeIndex() gives 0, and
    // comparing that with a count of 0 refuses the edit.
    if (filter < 0 || range >= d->set->rangeCount() || kind < 0 || filter >= d->set->filterCount()
        || kind >= d->set->offsetCount())
        return false;
    d->set->setDarkFactor(range, d->set->filterType(filter), kind, offset);
    // Views and the editor that follows its edits hear of the new value.
    emit dataChanged(index, index);
    return true;
}

QVariant DarkCorrectionFactorsModel::headerData(int section, Qt::Orientation orientation,
                                                int role) const
{
    // Answered before the test for a set, so the alignment does not depend on one.
    if (role == Qt::TextAlignmentRole)
        return Internal::headerAlignment(orientation);
    if (role != Qt::DisplayRole || !d->set)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= d->columns())
            return QVariant();
        // Both names go in by one arg() call, so a percent sign with a digit in a filter name is
        // not taken for a place marker.
        return QStringLiteral("%1 (%2)").arg(
            d->set->filterName(d->set->filterType(filterIndex(section))),
            d->set->offsetLabel(offsetIndex(section)));
    }
    if (section < 0 || section >= d->set->rangeCount())
        return QVariant();
    return d->set->rangeName(short(section));
}

QString DarkCorrectionFactorsModel::typedRefusal(QString const &text) const
{
    return Meter::ValueCheck::text(text, Meter::ValueCheck::UnsignedWord).refusal();
}

Qt::ItemFlags DarkCorrectionFactorsModel::flags(QModelIndex const &index) const
{
    if (!index.isValid() || !d->set)
        return Qt::NoItemFlags;
    short const filter = filterIndex(index.column());
    short const kind = offsetIndex(index.column());
    // A cell that maps to no offset gets no flags, which keeps views from selecting or editing it.
    if (filter < 0 || filter >= d->set->filterCount() || rangeIndex(index.row()) >= rowCount()
        || kind < 0 || kind >= d->set->offsetCount())
        return Qt::NoItemFlags;
    return Internal::editableFlags();
}

void DarkCorrectionFactorsModel::setDarkFactors(
    QSharedPointer<Colorimeter::IDarkCorrectionFactors> factors)
{
    // Showing the same set again causes no reset, so views keep their selection and current cell.
    if (factors == d->set)
        return;
    // Rows, columns and headers can all change with the set, so views are told to start over
    // instead of getting single changes.
    beginResetModel();
    d->set = factors;
    endResetModel();
}

void DarkCorrectionFactorsModel::factorsChanged()
{
    // A set of another kind casts to null, which leaves the table empty.
    setDarkFactors(factors().dynamicCast<Colorimeter::IDarkCorrectionFactors>());
}

} // namespace Amendis
