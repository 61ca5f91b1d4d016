/*
 * Judges the numbers a calibration worked out and words the refusal of those a meter should not
 * get. The functions are static and share no state; an empty string means the value is taken.
 * Number checks go through Meter::ValueCheck, and factors are compared with the held factor
 * besides. The longer factorRefusal builds on the shorter one and adds the held factors that led
 * the value astray, while the place functions supply the location a refusal points to.
 */
#include "workedvalues.h"

#include <meter/valuecheck.h>
#include <spectrane/colorimetry/photometricquantity.h>

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

namespace Tovani {
namespace Internal {

namespace {

// The context is a literal shared by all the sentences here; translations are looked up under it,
// so changing it would lose them.
QString workedText(char const *text)
{
    return QCoreApplication::translate("Tovani::WorkedValues", text);
}

// A refusal of the one value check, with the first letter of its sentence
// kept: it follows a colon.
QString checked(double value, Meter::ValueCheck::Kind kind = Meter::ValueCheck::PositiveFloat)
{
    return Meter::ValueCheck::number(value, kind).refusal();
}

} // namespace

QString WorkedValues::shown(double value)
{
    // Six significant digits: 1234.5678 is shown as 1234.57.
    return QString::number(value, 'g', 6);
}

QString WorkedValues::referenceRefusal(double typed, double unitFactor, QString const &units,
                                       Spectrane::RadiometricType type)
{
    QString const typedText
        = units.isEmpty() ? shown(typed) : shown(typed) + QLatin1Char(' ') + units;
    // The typed number is checked before the conversion, so that a bad entry is refused in the
    // user's own unit.
    QString const asTyped = checked(typed, Meter::ValueCheck::Reference);
    if (!asTyped.isEmpty())
        return workedText("The reference %1: %2").arg(typedText, asTyped);
    // 2500 typed with a unit factor of 1000 is checked as 2.5. A factor of 0, below 0 or not
    // finite would spoil the division and counts as 1.
    double const factor = unitFactor > 0.0 && std::isfinite(unitFactor) ? unitFactor : 1.0;
    double const converted = typed / factor;
    QString const inMeterUnit = checked(converted, Meter::ValueCheck::Reference);
    if (inMeterUnit.isEmpty())
        return QString();
    QString const unit = Spectrane::PhotometricQuantity::of(type).firstUnit;
    return unit.isEmpty()
        ? workedText("The reference %1 in the meter's unit: %2").arg(typedText, inMeterUnit)
        : workedText("The reference %1 in the meter's unit, %2: %3")
              .arg(typedText, unit, inMeterUnit);
}

bool WorkedValues::isAbsurd(double held)
{
    // Zero, negative and non-finite factors are not absurd but unusable, and give false here;
    // callers treat them separately. With a span of 1000, 5000 and 0.0002 are absurd, 1000 itself
    // is not.
    bool const usable = held > 0.0 && std::isfinite(held);
    return usable && (held > plausibleHeld || held < 1.0 / plausibleHeld);
}

QString WorkedValues::factorRefusal(QString const &name, double factor, double held,
                                    FactorPlace const &place)
{
    bool const usable = held > 0.0 && std::isfinite(held);
    bool const plausible = usable && !isAbsurd(held);
    QString refusal;
    QString const number = checked(factor, Meter::ValueCheck::Factor);
    if (!number.isEmpty()) {
        // A factor that is infinite or not a number is left out of the sentence, which then
        // carries the reason alone.
        refusal = std::isfinite(factor)
            ? workedText("It gives %1 %2: %3").arg(name, shown(factor), number)
            : workedText("It gives %1: %2").arg(name, number);
        // A plausible held factor is not what made the number.
        if (plausible)
            return refusal;
    } else {
        // The number itself passed, and there is nothing to compare it with, so it is taken.
        if (!usable)
            return QString();
        // Held 2 and new 3000 make a change of 1500, which is refused. Held 5000 is implausible,
        // so a new 1.2 is compared with 1 and taken. A change of exactly 1000 still passes.
        double const against = plausible ? held : 1.0;
        double const change = factor / against;
        if (change <= plausibleChange && change >= 1.0 / plausibleChange)
            return QString();
        refusal = plausible
            ? workedText("It gives %1 %2, %3 times the %4 the meter holds; a calibration "
                         "corrects by at most %5 times either way, so the reference or the "
                         "reading is not of the light the other is.")
                  .arg(name, shown(factor), shown(change), shown(held), shown(plausibleChange))
            : workedText("It gives %1 %2, %3 times 1; a calibration corrects by at most %4 "
                         "times either way.")
                  .arg(name, shown(factor), shown(change), shown(plausibleChange));
    }
    // Only a factor whose number was refused gets here with an unusable held one; the refusal then
    // says nothing of what the meter holds.
    if (!usable)
        return refusal;
    QString const holds = plausible
        ? workedText("The meter holds %1 for it.").arg(shown(held))
        : workedText("The meter holds %1 for it, which no calibration gives.").arg(shown(held));
    QString setBy;
    // Without a set there is no place to name, and the advice is dropped. Both texts go into one
    // arg() call, so a percent sign in the first is not taken for a placeholder.
    if (!place.set.isEmpty())
        setBy = QLatin1Char(' ')
            + (plausible ? workedText("If that factor is wrong, set it under Tools > Correction "
                                      "Factors (Edit, choose %1, %2), Save, and calibrate again.")
                         : workedText("Set it to 1 under Tools > Correction Factors (Edit, "
                                      "choose %1, %2), Save, and calibrate again."))
                  .arg(place.set, place.cell);
    return refusal + QLatin1Char(' ') + holds + setBy;
}

QString WorkedValues::factorRefusal(QString const &name, double factor, double held,
                                    FactorPlace const &place, QList<HeldFactor> const &workedFrom)
{
    QStringList causes;
    for (HeldFactor const &from : workedFrom) {
        // The factor's own held value is judged by the other overload, and a plausible source
        // cannot have caused the refusal.
        if (from.name == name || !isAbsurd(from.held))
            continue;
        QString cause = workedText("%1, which the meter holds as %2 and no calibration gives")
                            .arg(from.name, shown(from.held));
        if (!from.place.set.isEmpty())
            cause += QLatin1Char(' ')
                + workedText("(set it to 1 under Tools > Correction Factors: Edit, choose %1, "
                             "%2, Save)")
                      .arg(from.place.set, from.place.cell);
        causes << cause;
    }
    // A factor the meter holds wrongly is set again where it is; a sound
    // one that a wrong factor led astray is left as it is.
    bool const ownAbsurd = isAbsurd(held);
    QString const refusal
        = factorRefusal(name, factor, held, causes.isEmpty() || ownAbsurd ? place : FactorPlace());
    // An absurd source refuses nothing by itself: a value that passes the check is taken all the
    // same.
    if (refusal.isEmpty() || causes.isEmpty())
        return refusal;
    return refusal + QLatin1Char(' ')
        + workedText("It was worked out from %1; calibrate again once that is done.")
              .arg(causes.join(QStringLiteral("; ")));
}

WorkedValues::FactorPlace WorkedValues::photometricPlace(QString const &row)
{
    return { workedText("Photometric"), workedText("row %1").arg(row) };
}

WorkedValues::FactorPlace WorkedValues::chromaticityPlace(QString const &row, QString const &column)
{
    return { workedText("Chromaticity"), workedText("row %1, column %2").arg(row, column) };
}

WorkedValues::FactorPlace WorkedValues::rangePlace(QString const &range, int channel,
                                                   QString const &filter)
{
    // Channels count from 0 in the code and from 1 in the text, so channel 2 reads "(3)".
    return { workedText("Range"),
             workedText("row %1 (%2), column %3").arg(range).arg(channel + 1).arg(filter) };
}

WorkedValues::FactorPlace WorkedValues::exposureLinearityPlace(QString const &row)
{
    return { workedText("Exposure Linearity"), workedText("row %1").arg(row) };
}

QString WorkedValues::retypeReference(QString const &refusal, QString const &where)
{
    return workedText("%1 Retype the reference of %2.").arg(refusal, where);
}

QString WorkedValues::retypeOrCapture(QString const &refusal, QString const &where)
{
    return workedText("%1 Retype the reference of %2, or capture it again.").arg(refusal, where);
}

QString WorkedValues::valueRefusal(QString const &name, double value, bool zeroTaken)
{
    // Has to precede the number check, which takes only values above 0.
    if (zeroTaken && value == 0.0)
        return QString();
    QString const number = checked(value);
    return number.isEmpty() ? QString() : workedText("It gives %1: %2").arg(name, number);
}

} // namespace Internal
} // namespace Tovani
