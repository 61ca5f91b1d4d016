#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <QVariant>

#include <cmath>

namespace Amendis {
namespace Internal {

// The rules every correction-factor table shares: a flat table, headers
// aligned (horizontal centred, vertical left) even without a set, numbers
// shown as numbers and edited as six-significant-digit text.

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
        return QString::number(value, 'g', 6);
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
// into, a value other than the one shown, a number. A factor must be finite:
// "nan" and "inf" read as numbers, but no meter can use them.
inline bool acceptFactor(QAbstractItemModel const &model, bool hasSet, QModelIndex const &index,
                         QVariant const &value, int role, double *factor)
{
    bool converted = false;
    double const number = value.toReal(&converted);
    if (!hasSet || model.data(index, role) == value || !converted || !std::isfinite(number))
        return false;
    *factor = number;
    return true;
}

// The same for an integer dark offset.
inline bool acceptOffset(QAbstractItemModel const &model, bool hasSet, QModelIndex const &index,
                         QVariant const &value, int role, int *offset)
{
    bool converted = false;
    int const number = value.toInt(&converted);
    if (!hasSet || model.data(index, role) == value || !converted)
        return false;
    *offset = number;
    return true;
}

} // namespace Internal
} // namespace Amendis
