#pragma once

#include "../correctionfactorsmodel.h"

#include <meter/valuecheck.h>
#include <numbers/typednumber.h>

#include <QAbstractItemModel>
#include <QString>
#include <QVariant>

namespace Amendis {
namespace Internal {

// The rules every correction-factor table shares: a flat table, headers
// aligned (horizontal centred, vertical left) even without a set, numbers
// shown as numbers and edited as six-significant-digit text in the one
// locale of typed numbers.

inline QVariant headerAlignment(Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? QVariant(int(Qt::AlignHCenter | Qt::AlignVCenter))
                                         : QVariant(int(Qt::AlignLeft));
}

// A count of a set as a table size: a negative count is none.
inline int atLeastZero(int count)
{
    return count < 0 ? 0 : count;
}

// An index that names a cell: valid, row and column not negative, made by a
// model.
inline bool isCell(QModelIndex const &index)
{
    return index.isValid() && index.row() >= 0 && index.column() >= 0 && index.model();
}

inline QVariant factorData(double value, int role)
{
    if (role == Qt::DisplayRole)
        return value;
    if (role == Qt::EditRole)
        return Numbers::TypedNumber::numberText(value, 'g', 6);
    return QVariant();
}

inline QVariant offsetData(int value, int role)
{
    if (role == Qt::DisplayRole)
        return value;
    if (role == Qt::EditRole)
        return QString::number(value, 10);
    return QVariant();
}

inline Qt::ItemFlags editableFlags()
{
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

// The checks before a factor is written, in their order: a set to write
// into, a value other than the one shown, then the number itself: read as
// it stands, and a factor (within three decades of 1, as a calibration
// takes it). A refused number is told through the model's valueRefused().
inline bool acceptFactor(CorrectionFactorsModel &model, bool hasSet, QModelIndex const &index,
                         QVariant const &value, int role, double *factor)
{
    if (!hasSet || model.data(index, role) == value)
        return false;
    Meter::ValueCheck const checked = Meter::ValueCheck::variant(value, Meter::ValueCheck::Factor);
    if (!checked.isAccepted()) {
        emit model.valueRefused(checked.refusal());
        return false;
    }
    *factor = checked.value();
    return true;
}

// The same for a dark offset, a 16-bit unsigned word: a whole number
// 0..65535.
inline bool acceptOffset(CorrectionFactorsModel &model, bool hasSet, QModelIndex const &index,
                         QVariant const &value, int role, int *offset)
{
    if (!hasSet || model.data(index, role) == value)
        return false;
    Meter::ValueCheck const checked
        = Meter::ValueCheck::variant(value, Meter::ValueCheck::UnsignedWord);
    if (!checked.isAccepted()) {
        emit model.valueRefused(checked.refusal());
        return false;
    }
    *offset = int(checked.value());
    return true;
}

} // namespace Internal
} // namespace Amendis
