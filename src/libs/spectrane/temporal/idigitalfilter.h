#pragma once

#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVector>

namespace Spectrane {

class IDigitalFilter;
typedef QSharedPointer<IDigitalFilter> DigitalFilterPtr;

// A filter of temporal samples. Filters are cloned before they are handed on
// and compared with isSimilar to decide whether cached results are stale.
class IDigitalFilter
{
public:
    virtual ~IDigitalFilter();

    virtual DigitalFilterPtr clone() const = 0;
    virtual bool isSimilar(IDigitalFilter const *other);
    virtual bool isSimilar(QSharedPointer<IDigitalFilter> other);
    virtual QString name() const;
    virtual bool isValid() const;
    virtual bool isEnabled() const;
    virtual void setEnabled(bool enabled);
    virtual QVector<double> filter(double samplingRate, QVector<double> samples);
    // Factor by which a time measured on filtered samples is to be corrected.
    virtual double correction(double, double) const;
};

} // namespace Spectrane

Q_DECLARE_METATYPE(Spectrane::DigitalFilterPtr)
