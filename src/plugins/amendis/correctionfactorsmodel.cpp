#include "correctionfactorsmodel.h"

#include <meter/imetercorrectionfactors.h>
#include <meter/valuecheck.h>
#include <numbers/typednumber.h>

#include <QDir>

namespace Amendis {

namespace Internal {

class CorrectionFactorsModelPrivate
{
public:
    QSharedPointer<Meter::IMeterCorrectionFactors> factors;
    QString title;
};

} // namespace Internal

CorrectionFactorsModel::CorrectionFactorsModel(QObject *parent)
    : QAbstractTableModel(parent)
    , d(new Internal::CorrectionFactorsModelPrivate)
{ }

CorrectionFactorsModel::~CorrectionFactorsModel() = default;

QSharedPointer<Meter::IMeterCorrectionFactors> CorrectionFactorsModel::factors() const
{
    return d->factors;
}

void CorrectionFactorsModel::setFactors(QSharedPointer<Meter::IMeterCorrectionFactors> factors)
{
    if (factors.data() == d->factors.data())
        return;
    d->factors = factors;
    factorsChanged();
}

QString CorrectionFactorsModel::typedRefusal(QString const &text) const
{
    return Meter::ValueCheck::text(text, Meter::ValueCheck::Factor).refusal();
}

QString CorrectionFactorsModel::resetText() const
{
    return Numbers::TypedNumber::numberText(1.0, 'g', 6);
}

QStringList CorrectionFactorsModel::resetChanges() const
{
    QStringList changes;
    QString const reset = resetText();
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            QModelIndex const cell = index(row, column);
            if (!flags(cell).testFlag(Qt::ItemIsEditable))
                continue;
            QString const value = data(cell, Qt::EditRole).toString();
            if (value == reset)
                continue;
            QString place = headerData(row, Qt::Vertical).toString();
            if (columnCount() > 1)
                place += QStringLiteral(", ") + headerData(column, Qt::Horizontal).toString();
            changes << QStringLiteral("%1: %2").arg(place, value);
        }
    }
    return changes;
}

QString CorrectionFactorsModel::title() const
{
    return d->title;
}

void CorrectionFactorsModel::setTitle(QString const &title)
{
    d->title = title;
}

bool CorrectionFactorsModel::resetFactors()
{
    if (!d->factors)
        return false;
    beginResetModel();
    bool const done = d->factors->reset();
    endResetModel();
    return done;
}

bool CorrectionFactorsModel::loadFactors()
{
    if (!d->factors)
        return false;
    beginResetModel();
    bool const done = d->factors->load();
    endResetModel();
    return done;
}

Meter::CorrectionSaveOutcome CorrectionFactorsModel::saveFactors(QDir const &folder)
{
    if (!d->factors)
        return Meter::CorrectionSaveOutcome::failed();
    beginResetModel();
    Meter::CorrectionSaveOutcome const outcome = d->factors->save(folder);
    endResetModel();
    return outcome;
}

void CorrectionFactorsModel::refresh()
{
    beginResetModel();
    endResetModel();
}

void CorrectionFactorsModel::factorsChanged()
{
    if (!d->factors)
        return;
    beginResetModel();
    d->factors->load();
    endResetModel();
}

short convertFromColorimeterType(Colorimeter::ColorimeterType type)
{
    switch (type) {
    case Colorimeter::Colorimeter100:
        return 0;
    case Colorimeter::Colorimeter101:
        return 1;
    case Colorimeter::Spectroradiometer102:
        return 2;
    default:
        return -1;
    }
}

short convertFromSensorType(Colorimeter::SensorType type)
{
    switch (type) {
    case Colorimeter::SensorType0:
        return 1;
    case Colorimeter::SensorType1:
        return 2;
    case Colorimeter::SensorType2:
        return 3;
    default:
        return -1;
    }
}

} // namespace Amendis
