/*
 * Maps a three-column table onto the components of each chromaticity factor in the set being
 * shown. Reads go from the base class's data() through cell() to component(); accepted edits go
 * from setData() through writeCell() into the set. Reading, writing and the column headers each
 * spell out the same column order, so a change to one must be made in all three.
 */
#include "chromaticitycorrectionfactorsmodel.h"

#include <colorimeter/icorrectionfactors.h>

#include <spectrane/colorimetry/tristimulus.h>

namespace Amendis {

namespace Internal {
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
    : FactorTableModel(parent)
{ }

ChromaticityCorrectionFactorsModel::~ChromaticityCorrectionFactorsModel() = default;

int ChromaticityCorrectionFactorsModel::rowCount(QModelIndex const &parent) const
{
    // The table is flat, so a valid parent has no rows.
    return parent.isValid() || !set() ? 0 : atLeastZero(set()->factorCount());
}

int ChromaticityCorrectionFactorsModel::columnCount(QModelIndex const &parent) const
{
    return parent.isValid() || !set() ? 0 : 3;
}

double ChromaticityCorrectionFactorsModel::cell(QModelIndex const &index) const
{
    return Internal::component(set()->chromaticityFactor(short(index.row())), index.column());
}

bool ChromaticityCorrectionFactorsModel::writeCell(QModelIndex const &index, double value)
{
    // The factor is read whole, one component is replaced and the whole is written back: an edit
    // in column 1 changes X and keeps Y and Z.
    short const row = short(index.row());
    Spectrane::XYZ whole = set()->chromaticityFactor(row);
    switch (index.column()) {
    case 0:
        whole.setY(value);
        break;
    case 1:
        whole.setX(value);
        break;
    case 2:
        whole.setZ(value);
        break;
    default:
        // Leaves before the set is written; setData() then returns false without emitting
        // dataChanged().
        return false;
    }
    set()->setChromaticityFactor(row, whole);
    return true;
}

QVariant ChromaticityCorrectionFactorsModel::sectionHeader(int section,
                                                           Qt::Orientation orientation) const
{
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
    // rowCount() is 0 without a set, so this test also keeps a null set from being used below.
    if (section < 0 || section >= rowCount())
        return QVariant();
    return set()->factorName(short(section));
}

void ChromaticityCorrectionFactorsModel::setChromaticityFactors(
    QSharedPointer<Colorimeter::IChromaticityCorrectionFactors> factors)
{
    showSet(std::move(factors));
}

} // namespace Amendis
