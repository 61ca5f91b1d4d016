/*
 * Supplies the neutral behaviour a filter inherits for what it does not override: samples pass
 * through unchanged, times are corrected by a factor of 1, and the filter counts as enabled,
 * invalid and similar to nothing.
 */
#include "idigitalfilter.h"

namespace Spectrane {

IDigitalFilter::~IDigitalFilter() = default;

bool IDigitalFilter::isSimilar(IDigitalFilter const *)
{
    return false;
}

bool IDigitalFilter::isSimilar(QSharedPointer<IDigitalFilter>)
{
    return false;
}

QString IDigitalFilter::name() const
{
    return QString();
}

bool IDigitalFilter::isValid() const
{
    return false;
}

bool IDigitalFilter::isEnabled() const
{
    return true;
}

void IDigitalFilter::setEnabled(bool) { }

QVector<double> IDigitalFilter::filter(double, QVector<double> samples)
{
    return samples;
}

double IDigitalFilter::correction(double, double) const
{
    return 1.0;
}

} // namespace Spectrane
