#pragma once

#include <amendis/factortables/correctionfactorsmodel.h>

#include <meter/valuecheck.h>
#include <numbers/typednumber.h>

#include <QSharedPointer>
#include <QVariant>

namespace Amendis {

// The table model of one kind of correction-factor set (Set): the set the
// model holds, when it is of that kind, or one shown alone, with what every
// kind's table does alike around its own cells and headers: nothing without
// a set or outside a cell, the headers aligned, a typed value checked
// before it is written and every edit told to the views.
template<typename Set> class FactorTableModel : public CorrectionFactorsModel
{
public:
    explicit FactorTableModel(QObject *parent = nullptr);
    ~FactorTableModel() override;

    QVariant data(QModelIndex const &index, int role = Qt::DisplayRole) const override;
    bool setData(QModelIndex const &index, QVariant const &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(QModelIndex const &index) const override;

protected:
    // The set shown; null when there is none.
    QSharedPointer<Set> const &set() const;
    // Shows the set (nothing when it is the one shown) inside a model reset.
    void showSet(QSharedPointer<Set> set);
    void factorsChanged() override;

    // What the kind says of a cell of the set shown: its value, whether the
    // set holds it (one row per factor, by default), and the writing of an
    // accepted value (false when the cell takes none).
    virtual double cell(QModelIndex const &index) const = 0;
    virtual bool holdsCell(QModelIndex const &index) const;
    virtual bool writeCell(QModelIndex const &index, double value) = 0;
    // The text that heads a section of the set shown; none outside it.
    virtual QVariant sectionHeader(int section, Qt::Orientation orientation) const = 0;
    // Whether the cells hold whole counts (16-bit words) rather than
    // factors.
    virtual bool holdsCounts() const;

    // A count of a set as a table size: a negative count is none.
    static int atLeastZero(int count) { return count < 0 ? 0 : count; }

private:
    // The checks before a value is written, in their order: a set to write
    // into, a value other than the one shown, then the number itself: read
    // as it stands, and a factor (within three decades of 1, as a
    // calibration takes it) or a count (a whole number 0..65535). A refused
    // number is told through valueRefused().
    bool accepted(QModelIndex const &index, QVariant const &value, int role, double *number);

    QSharedPointer<Set> m_set;
};

template<typename Set>
FactorTableModel<Set>::FactorTableModel(QObject *parent)
    : CorrectionFactorsModel(parent)
{ }

template<typename Set> FactorTableModel<Set>::~FactorTableModel() = default;

template<typename Set>
QVariant FactorTableModel<Set>::data(QModelIndex const &index, int role) const
{
    // An index that names a cell: valid, row and column not negative, made
    // by a model.
    bool const cellNamed
        = index.isValid() && index.row() >= 0 && index.column() >= 0 && index.model();
    if (!cellNamed || !m_set)
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    // Numbers shown as numbers, edited as six-significant-digit text in the
    // one locale of typed numbers; counts as whole numbers.
    double const value = cell(index);
    if (holdsCounts())
        return role == Qt::DisplayRole ? QVariant(int(value))
                                       : QVariant(QString::number(int(value), 10));
    return role == Qt::DisplayRole ? QVariant(value)
                                   : QVariant(Numbers::TypedNumber::numberText(value, 'g', 6));
}

template<typename Set>
bool FactorTableModel<Set>::setData(QModelIndex const &index, QVariant const &value, int role)
{
    double number = 0.0;
    if (!accepted(index, value, role, &number))
        return false;
    if (!holdsCell(index) || !writeCell(index, number))
        return false;
    // Views and the editor that follows its edits hear of the new value.
    emit dataChanged(index, index);
    return true;
}

template<typename Set>
QVariant FactorTableModel<Set>::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Aligned even without a set: horizontal centred, vertical left.
    if (role == Qt::TextAlignmentRole)
        return orientation == Qt::Horizontal ? QVariant(int(Qt::AlignHCenter | Qt::AlignVCenter))
                                             : QVariant(int(Qt::AlignLeft));
    if (role != Qt::DisplayRole || !m_set)
        return QVariant();
    return sectionHeader(section, orientation);
}

template<typename Set> Qt::ItemFlags FactorTableModel<Set>::flags(QModelIndex const &index) const
{
    if (!index.isValid() || !m_set || !holdsCell(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

template<typename Set> QSharedPointer<Set> const &FactorTableModel<Set>::set() const
{
    return m_set;
}

template<typename Set> void FactorTableModel<Set>::showSet(QSharedPointer<Set> set)
{
    if (set == m_set)
        return;
    beginResetModel();
    m_set = std::move(set);
    endResetModel();
}

template<typename Set> void FactorTableModel<Set>::factorsChanged()
{
    showSet(factors().template dynamicCast<Set>());
}

template<typename Set> bool FactorTableModel<Set>::holdsCell(QModelIndex const &index) const
{
    short const row = short(index.row());
    return row >= 0 && row < rowCount();
}

template<typename Set> bool FactorTableModel<Set>::holdsCounts() const
{
    return false;
}

template<typename Set>
bool FactorTableModel<Set>::accepted(QModelIndex const &index, QVariant const &value, int role,
                                     double *number)
{
    if (!m_set || data(index, role) == value)
        return false;
    Meter::ValueCheck const checked = Meter::ValueCheck::variant(
        value, holdsCounts() ? Meter::ValueCheck::UnsignedWord : Meter::ValueCheck::Factor);
    if (!checked.isAccepted()) {
        emit valueRefused(checked.refusal());
        return false;
    }
    *number = holdsCounts() ? double(int(checked.value())) : checked.value();
    return true;
}

} // namespace Amendis
