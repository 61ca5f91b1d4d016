/*
 * Flattens dark offsets, which the set addresses by range, filter type and offset kind, into rows
 * and columns. filterIndex() and offsetIndex() split a column into its two parts, and reading,
 * writing and the headers all go through them. The filter part is a position, which filterType()
 * turns into the type the set expects.
 */
#include "darkcorrectionfactorsmodel.h"

#include <colorimeter/icorrectionfactors.h>

namespace Amendis {

DarkCorrectionFactorsModel::DarkCorrectionFactorsModel(QObject *parent)
    : FactorTableModel(parent)
{ }

DarkCorrectionFactorsModel::~DarkCorrectionFactorsModel() = default;

int DarkCorrectionFactorsModel::columns() const
{
    // Each count is clamped before the product, since two negative counts would otherwise give a
    // positive number of columns.
    return set() ? atLeastZero(set()->filterCount()) * atLeastZero(set()->offsetCount()) : 0;
}

short DarkCorrectionFactorsModel::filterIndex(int column) const
{
    if (!set() || column < 0 || column >= columns())
        return -1;
    // With 2 offset kinds, column 5 is filter 5 / 2 = 2 and, in offsetIndex(), kind 5 % 2 = 1. The
    // divisor is not zero here: with no offset kinds columns() is 0 and the test above has
    // returned.
    return short(short(column) / set()->offsetCount());
}

short DarkCorrectionFactorsModel::offsetIndex(int column) const
{
    if (!set() || column < 0 || column >= columns())
        return -1;
    return short(column % set()->offsetCount());
}

short DarkCorrectionFactorsModel::rangeIndex(int row) const
{
    if (!set() || row < 0 || row >= set()->rangeCount())
        return 0;
    return short(row);
}

int DarkCorrectionFactorsModel::rowCount(QModelIndex const &parent) const
{
    return parent.isValid() || !set() ? 0 : atLeastZero(set()->rangeCount());
}

int DarkCorrectionFactorsModel::columnCount(QModelIndex const &parent) const
{
    return parent.isValid() ? 0 : columns();
}

double DarkCorrectionFactorsModel::cell(QModelIndex const &index) const
{
    return set()->darkFactor(short(index.row()), set()->filterType(filterIndex(index.column())),
                             offsetIndex(index.column()));
}

bool DarkCorrectionFactorsModel::holdsCell(QModelIndex const &index) const
{
    short const filter = filterIndex(index.column());
    short const kind = offsetIndex(index.column());
    // The filter test must stay first: without a set filterIndex() gives -1, which ends the
    // expression before set() is used.
    return filter >= 0 && filter < set()->filterCount() && rangeIndex(index.row()) < rowCount()
        && kind >= 0 && kind < set()->offsetCount();
}

// setData() calls this after accepted() has made the value a whole number and holdsCell() has
// passed the cell, so the cast to int drops no fraction.
bool DarkCorrectionFactorsModel::writeCell(QModelIndex const &index, double value)
{
    set()->setDarkFactor(rangeIndex(index.row()), set()->filterType(filterIndex(index.column())),
                         offsetIndex(index.column()), int(value));
    return true;
}

QVariant DarkCorrectionFactorsModel::sectionHeader(int section, Qt::Orientation orientation) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columns())
            return QVariant();
        // Both texts go into one arg() call, so a "%2" inside a filter name is not taken for a
        // placeholder.
        return QStringLiteral("%1 (%2)").arg(
            set()->filterName(set()->filterType(filterIndex(section))),
            set()->offsetLabel(offsetIndex(section)));
    }
    if (section < 0 || section >= set()->rangeCount())
        return QVariant();
    return set()->rangeName(short(section));
}

bool DarkCorrectionFactorsModel::holdsCounts() const
{
    return true;
}

QString DarkCorrectionFactorsModel::typedRefusal(QString const &text) const
{
    // Uses the same UnsignedWord rule that accepted() picks when holdsCounts() is true; the two
    // must stay in step.
    return Meter::ValueCheck::text(text, Meter::ValueCheck::UnsignedWord).refusal();
}

void DarkCorrectionFactorsModel::setDarkFactors(
    QSharedPointer<Colorimeter::IDarkCorrectionFactors> factors)
{
    showSet(std::move(factors));
}

} // namespace Amendis
