/*
 * Fetches the tristimulus value a field works on and passes it to value(), which makes the field's
 * result. need() says which observer is wanted and whether the value must be full, needOfForm adds
 * the program's own rule, and neededTristimulus applies both. hasData and the two data overloads
 * share these steps, so they agree on which measurements qualify when no range is given.
 */
#include "observedtristimulusfield.h"

#include <corvane/model/fieldvalues.h>

#include <cmath>

namespace Application {

bool neededTristimulus(MeasurementDataField const &field, IMeasurementPtr const &measurement,
                       Spectrane::SpectralRange const *range, TristimulusNeed const &need,
                       Spectrane::Tristimulus &out)
{
    // Settles the source once, the given range or the whole measurement, so that the 2 degree
    // check below reads from the same source as the first value.
    auto const take = [&](bool tenDegree, Spectrane::Tristimulus &value) {
        return range ? observedSpectrumTristimulus(field, measurement, *range, tenDegree, value)
                     : observedTristimulus(field, measurement, tenDegree, value);
    };
    // From here on out may be filled even if the result is false, so callers use it only on true.
    if (!take(need.tenDegree, out) || out.isEmpty())
        return false;
    if (!need.full)
        return true;
    // The value is judged by itself unless it is a 10 degree one whose fullness is to be read from
    // the 2 degree observer. In that case the check uses a separate variable and out keeps the 10
    // degree value.
    if (!need.tenDegree || !need.fullOfTwoDegree)
        return out.isTristimulus();
    Spectrane::Tristimulus twoDegree;
    return take(false, twoDegree) && twoDegree.isTristimulus();
}

ObservedTristimulusField::ObservedTristimulusField(Form const &form, int id, QString const &name,
                                                   QString const &header, QString const &group,
                                                   double scale, QString const &format,
                                                   bool showInMenu, bool autoShow, bool visible)
    : MeasurementDataField(id, name, header, group, scale, format, showInMenu, autoShow, visible)
    , m_form(form)
{ }

ObservedTristimulusField::~ObservedTristimulusField() = default;

bool ObservedTristimulusField::shows(double value) const
{
    return !m_form.nonFiniteShowsNothing || std::isfinite(value);
}

bool ObservedTristimulusField::needOfForm(TristimulusNeed &needed) const
{
    if (!need(needed))
        return false;
    // Written after need(), so the form's setting replaces whatever need() put there.
    needed.fullOfTwoDegree = m_form.tenDegreeNeedsTwoDegree;
    return true;
}

bool ObservedTristimulusField::hasData(IMeasurementPtr measurement) const
{
    TristimulusNeed needed;
    Spectrane::Tristimulus t;
    return needOfForm(needed) && neededTristimulus(*this, measurement, nullptr, needed, t);
}

QVariant ObservedTristimulusField::data(IMeasurementPtr measurement, bool formatted) const
{
    TristimulusNeed needed;
    Spectrane::Tristimulus t;
    if (!needOfForm(needed) || !neededTristimulus(*this, measurement, nullptr, needed, t))
        return QVariant();
    return value(t, formatted);
}

QVariant ObservedTristimulusField::data(IMeasurementPtr measurement,
                                        Spectrane::SpectralRange const &range, bool formatted) const
{
    TristimulusNeed needed;
    Spectrane::Tristimulus t;
    if (!needOfForm(needed) || !neededTristimulus(*this, measurement, &range, needed, t))
        return QVariant();
    return value(t, formatted);
}

} // namespace Application
