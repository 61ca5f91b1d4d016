/*
 * Presents a set of chromaticity correction factors as an editable table, one row for each factor
 * and one column for each of its three components. The model keeps no copy of the values: reads
 * and edits go straight to the shared set. When the base class reports other factors,
 * factorsChanged casts them to the chromaticity kind and resets the model around them. Without a
 * set the table is empty.
 */
#include "chromaticitycorrectionfactorsmodel.h"

#include "internal/factortable.h"

#include <colorimeter/icorrectionfactors.h>

#include <spectrane/colorimetry/tristimulus.h>

namespace Amendis {

namespace Internal {

class ChromaticityCorrectionFactorsModelPrivate
{
public:
    // Shared ownership keeps the set alive while the model shows it; null stands for an empty
    // table.
    QSharedPointer<Colorimeter::IChromaticityCorrectionFactors> set;
};

namespace {

// Column 0 is the photopic factor (Y), 1 the red (X), 2 the blue (Z).
double component(Spectrane::XYZ const &factor, int column)
{
    switch (column) {
    case 0:
        return factor.Y();
    case 1:
        return factor.X();
    case 2:
        return factor.Z();
    default:
        return 0.0;
    }
}

} // namespace

} // namespace Internal

ChromaticityCorrectionFactorsModel::ChromaticityCorrectionFactorsModel(QObject *parent)
    : CorrectionFactorsModel(parent)
    , d(new Internal::ChromaticityCorrectionFactorsModelPrivate)
{ }

ChromaticityCorrectionFactorsModel::~ChromaticityCorrectionFactorsModel() = default;

int ChromaticityCorrectionFactorsModel::rowCount(QModelIndex const &parent) const
{
    // A valid parent has no rows, since the table is flat and its cells have no children.
    return parent.isValid() || !d->set ? 0 : Internal::atLeastZero(d->set->factorCount());
}

int ChromaticityCorrectionFactorsModel::columnCount(QModelIndex const &parent) const
{
    return parent.isValid() || !d->set ? 0 : 3;
}

QVariant ChromaticityCorrectionFactorsModel::data(QModelIndex const &index, int role) const
{
    if (!Internal::isCell(index) || !d->set)
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    return Internal::factorData(
        Internal::component(d->set->chromaticityFactor(short(index.row())), index.column()), role);
}

bool ChromaticityCorrectionFactorsModel::setData(QModelIndex const &index, QVariant const &value,
                                                 int role)
{
    double factor = 0.0;
    if (!Internal::acceptFactor(*this, bool(d->set), index, value, role, &factor))
        return false;
    short const row = short(index.row());
    if (row < 0 || row >= rowCount())
        return false;
    // The set takes a whole factor at a time, so the current one is read, one component replaced
    // and the result written back. An edit in column 1 changes X and leaves Y and Z as they were.
    Spectrane::XYZ whole = d->set->chromaticityFactor(row);
    switch (index.column()) {
    case 0:
        whole.setY(factor);
        break;
    case 1:
        whole.setX(factor);
        break;
    case 2:
        whole.setZ(factor);
        break;
    default:
        // An unknown column returns before anything is written or signalled.
        return false;
    }
    d->set->setChromaticityFactor(row, whole);
    // Views and the editor that follows its edits hear of the new value.
    emit dataChanged(index, index);
    return true;
}

QVariant ChromaticityCorrectionFactorsModel::headerData(int section, Qt::Orientation orientation,
                                                        int role) const
{
    // The alignment does not depend on the factors, so it is answered even without a set.
    if (role == Qt::TextAlignmentRole)
        return Internal::headerAlignment(orientation);
    if (role != Qt::DisplayRole || !d->set)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        switch (section) {
        case 0:
            return tr("Photopic");
        case 1:
            return tr("Red");
        case 2:
            return tr("Blue");
        default:
            return QVariant();
        }
    }
    if (section < 0 || section >= rowCount())
        return QVariant();
    return d->set->factorName(short(section));
}

Qt::ItemFlags ChromaticityCorrectionFactorsModel::flags(QModelIndex const &index) const
{
    short const row = short(index.row());
    if (!index.isValid() || !d->set || row < 0 || row >= rowCount())
        return Qt::NoItemFlags;
    return Internal::editableFlags();
}

void ChromaticityCorrectionFactorsModel::setChromaticityFactors(
    QSharedPointer<Colorimeter::IChromaticityCorrectionFactors> factors)
{
    // Setting the same set again causes no reset, which would cost the views their selection and
    // current cell.
    if (factors == d->set)
        return;
    // The new set may have another number of rows, so the views must drop their indexes; the swap
    // has to happen between begin and end.
    beginResetModel();
    d->set = factors;
    endResetModel();
}

void ChromaticityCorrectionFactorsModel::factorsChanged()
{
    // The cast gives null for factors of another kind, and the table then becomes empty.
    setChromaticityFactors(factors().dynamicCast<Colorimeter::IChromaticityCorrectionFactors>());
}

} // namespace Amendis
