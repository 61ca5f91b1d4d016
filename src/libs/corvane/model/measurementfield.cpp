/*
 * Gives each getter a fixed neutral answer: the constructor and setTooltipText drop what they are
 * passed, so no call affects a later one, and hasData and data agree that no measurement has a
 * value here.
 */
#include "measurementfield.h"

namespace Application {

MeasurementField::MeasurementField(int, QString const &, QString const &, QString const &, double)
{ }

int MeasurementField::identifer() const
{
    return 0;
}

QString MeasurementField::headerText() const
{
    return QString();
}

QString MeasurementField::tooltipText() const
{
    return QString();
}

void MeasurementField::setTooltipText(QString const &) { }

QString MeasurementField::group() const
{
    return QString();
}

QString MeasurementField::name() const
{
    return QString();
}

QString MeasurementField::format() const
{
    return QString();
}

// One and not zero, so that a value multiplied by it stays as it is.
double MeasurementField::factor() const
{
    return 1.0;
}

bool MeasurementField::hasData(QSharedPointer<IMeasurement>) const
{
    return false;
}

QVariant MeasurementField::data(QSharedPointer<IMeasurement>) const
{
    return QVariant();
}

int MeasurementField::type() const
{
    return 0;
}

} // namespace Application
