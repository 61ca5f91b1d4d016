#pragma once

#include <meter/valuecheck.h>
#include <spectrane/spectra/spectrum.h>

#include <QList>
#include <QString>

namespace Tovani {
namespace Internal {

// The values a calibration works out for the meter, checked before anything
// is written, each through the suite's one check of numbers for a meter
// (Meter::ValueCheck: finite, above 0, within a 32-bit float, which is how
// the images keep them; a factor within three decades of 1, the same rule
// a factor typed by hand follows). A correction factor is also held against the
// factor the meter's image holds for it: a calibration corrects what the
// meter measures by the ratio of a reference to a reading of the same
// light, and a new factor many times the one the meter held comes from a
// reference typed in the wrong unit or with a slip, or from a reading of
// another light, not from the meter. Each check gives its refusal as a
// sentence, empty when the value is taken; the caller says which step or
// zone it belongs to and what to retype.
class WorkedValues
{
public:
    // How many times the held factor a new correction factor may be, either
    // way; a factor further off is refused. Three decades: wide enough for
    // a meter whose images still hold the factors it was built with, narrow
    // enough to catch a reference typed a thousand times too large or
    // small (candelas for millicandelas, a slipped exponent).
    static constexpr double plausibleChange = 1000.0;
    // A held factor is one a calibrated meter holds when it lies within
    // three decades of 1 either way. One further off (a factor an earlier
    // fault wrote) tells nothing about the light, and a new factor is held
    // against 1 instead, so that a calibration can repair it.
    static constexpr double plausibleHeld = Meter::ValueCheck::factorSpan;

    // Where a factor the meter holds is set by hand: its set under
    // Tools > Correction Factors (by the name the tool lists it under) and
    // its cell there ("row Lens"). Empty when no set holds it.
    struct FactorPlace
    {
        QString set;
        QString cell;
    };
    // A factor the meter holds that a value was worked out from, named as
    // the refusals name it, with its place.
    struct HeldFactor
    {
        QString name;
        double held = 1.0;
        FactorPlace place;
    };

    // A reference as typed, in a unit of which `unitFactor` make one of the
    // meter's own unit for the quantity of `type`: checked as the number
    // the calibration divides by, after the conversion. A unit factor that
    // is not above 0 counts as 1 (the meter's own unit).
    static QString referenceRefusal(double typed, double unitFactor, QString const &units,
                                    Spectrane::RadiometricType type);
    // A factor named `name` ("the photometric factor") worked out for the
    // image, against the factor the image holds (or 1, when the held one is
    // not plausible); a held factor that is no usable factor (0, negative
    // or not a number) gives nothing to hold it against, and only the
    // number is checked. A refusal names the factor the meter holds and
    // where to set it by hand (`place`; none when empty).
    static QString factorRefusal(QString const &name, double factor, double held,
                                 FactorPlace const &place = FactorPlace());
    // The same for a factor worked out from the held factors `workedFrom`:
    // when some of them are factors no calibration gives (a fault wrote
    // them), those are what made the refused value, and the refusal names
    // each with its place, not the factor's own.
    static QString factorRefusal(QString const &name, double factor, double held,
                                 FactorPlace const &place, QList<HeldFactor> const &workedFrom);
    // A usable held factor outside three decades of 1: none a calibration
    // gives.
    static bool isAbsurd(double held);
    // A value the image keeps that is no factor (a level, a zone, a point
    // of a spectral correction): the number alone. A spectral correction
    // may be 0 where the meter's sensor sees nothing (`zeroTaken`).
    static QString valueRefusal(QString const &name, double value, bool zeroTaken = false);
    // The places of the factors in the sets of Tools > Correction Factors,
    // by the names the tool lists the sets, rows and columns under.
    static FactorPlace photometricPlace(QString const &row);
    static FactorPlace chromaticityPlace(QString const &row, QString const &column);
    static FactorPlace rangePlace(QString const &range, int channel, QString const &filter);
    static FactorPlace exposureLinearityPlace(QString const &row);

    // "3e+38": a number as the refusals show it.
    static QString shown(double value);

    // A refusal with what to do about it: the reference of `where` typed
    // again, or that and a new capture when a reading may be the cause.
    static QString retypeReference(QString const &refusal, QString const &where);
    static QString retypeOrCapture(QString const &refusal, QString const &where);
};

} // namespace Internal
} // namespace Tovani
