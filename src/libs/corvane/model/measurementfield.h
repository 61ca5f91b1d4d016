#pragma once

#include <QSharedPointer>
#include <QString>
#include <QVariant>

namespace Application {

class IMeasurement;

// A placeholder for a measurement column description: it keeps nothing and
// every operation answers an empty or neutral value.
class MeasurementField
{
public:
    MeasurementField(int id, QString const &name, QString const &headerText, QString const &group,
                     double factor);

    // The spelling is the system's own.
    int identifer() const;
    QString headerText() const;
    QString tooltipText() const;
    void setTooltipText(QString const &text);
    QString group() const;
    QString name() const;
    QString format() const;
    double factor() const;

    virtual bool hasData(QSharedPointer<IMeasurement> measurement) const;
    virtual QVariant data(QSharedPointer<IMeasurement> measurement) const;
    virtual int type() const;
};

} // namespace Application
