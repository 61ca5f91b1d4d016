#include "correctionfactorsmodel.h"

#include <meter/imetercorrectionfactors.h>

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

bool CorrectionFactorsModel::saveFactors(QDir const &folder)
{
    if (!d->factors)
        return false;
    beginResetModel();
    bool const done = d->factors->save(folder);
    endResetModel();
    return done;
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
    switch (int(type)) {
    case 100:
        return 0;
    case 101:
        return 1;
    case 102:
        return 2;
    default:
        return -1;
    }
}

short convertFromSensorType(Colorimeter::SensorType type)
{
    switch (int(type)) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 3;
    default:
        return -1;
    }
}

} // namespace Amendis
