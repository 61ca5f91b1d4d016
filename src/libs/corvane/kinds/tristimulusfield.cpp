/*
 * Picks one component out of a tristimulus value and returns it as a number or text. need() states
 * which observer and how complete a value the kind requires, value() scales and formats the
 * component, and ObservedTristimulusField supplies the rest of the path through data().
 */
#include "tristimulusfield.h"

#include <corvane/model/fieldvalues.h>
#include <corvane/model/measurement.h>

#include <spectrane/spectra/spectrum.h>

#include <cmath>

namespace Application {

TristimulusField::TristimulusField(TristimulusFieldType type, Form const &form, int id,
                                   QString const &name, QString const &header, QString const &group,
                                   double scale, QString const &format, bool showInMenu,
                                   bool autoShow, bool visible)
    : ObservedTristimulusField(form, id, name, header, group, scale, format, showInMenu, autoShow,
                               visible)
    , m_type(type)
{ }

TristimulusField::~TristimulusField() = default;

bool TristimulusField::supportsUserFormatting() const
{
    return m_type >= X && m_type <= Z10;
}

bool TristimulusField::supportsColorMatchingFunction() const
{
    // X10, Y10 and Z10 are left out even when the form follows the function.
    return form().followsColorMatchingFunction && m_type >= X && m_type <= Z;
}

bool TristimulusField::need(TristimulusNeed &need) const
{
    // Relies on the enum's order, with the three 10-degree kinds last.
    need.tenDegree = m_type >= X10;
    need.full = m_type != Y && m_type != Y10;
    // True for kinds 0 to 5, so a type outside the enum reports no need.
    return supportsUserFormatting();
}

QVariant TristimulusField::data(IMeasurementPtr measurement, Spectrane::SpectralRange const &range,
                                bool formatted) const
{
    // Where the form allows it, a measurement without a spectrum for this range falls back to the
    // overload without a range. The cast keeps a null measurement out of this fallback.
    if (form().readingWithoutSpectrum && qSharedPointerObjectCast<Measurement>(measurement)
        && !spectrum(measurement, range))
        return data(measurement, formatted);
    return ObservedTristimulusField::data(measurement, range, formatted);
}

QVariant TristimulusField::value(Spectrane::Tristimulus const &t, bool formatted) const
{
    // The enum repeats X, Y, Z in threes, so Z10 = 5 gives 5 % 3 = 2 and selects t.Z().
    int const component = m_type % 3;
    double const v = (component == 0 ? t.X() : component == 1 ? t.Y() : t.Z()) * factor();
    if (!shows(v))
        return QVariant();
    if (!formatted)
        return v;
    if (formatStyle() == DecimalNotationFormat)
        return significantText(v, 5);
    return scientificText(v, 3);
}

} // namespace Application
