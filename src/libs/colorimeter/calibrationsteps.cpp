/*
 * Holds the data of the calibration steps and the rules for changing it. The base step keeps a
 * reference spectrum, lamp data and a radiometric type; derived steps add their own private
 * object, so one step can own several, each freed by the class that made it. Absolute and range
 * steps take the luminance Y from the current reading: the absolute step looks it up on each call,
 * while the range step stores it and then calls updateFactor(). The wavelength step keeps its
 * search settings itself and passes the optical values on to one Grating.
 */
#include "calibrationsteps.h"

#include "icalibrationprocess.h"
#include "ireadings.h"
#include "lampdata.h"
#include "linearityzone.h"
#include "wavelengthcorrectionband.h"

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/grating.h>
#include <spectrane/spectra/spectrum.h>

namespace Colorimeter {

namespace Internal {

// Data common to all steps here. Both pointers start null, which means that no reference or lamp
// data has been chosen yet.
class ICalibrationStepPrivate
{
public:
    QSharedPointer<Spectrane::Spectrum> reference;
    QSharedPointer<LampData> lampData;
    Spectrane::RadiometricType radiometricType = Spectrane::RadiometricTypeUnspecified;
};

// The optical element a step calibrates. The element may be null, in which case the title falls
// back to the generic one.
class RadiometricCalibrationStepPrivate
{
public:
    QSharedPointer<IOpticalElement> element;
    CalibrationElementType elementType = NoCalibrationElement;
    int index = -1;
};

// Adds the reference value to the element data. There is no virtual destructor, so an object of
// this type must be deleted through a pointer to this type.
class AbsoluteCalibrationStepPrivate : public RadiometricCalibrationStepPrivate
{
public:
    // Zero stands for "not entered": isReferenceValueValid() asks for a value above it.
    double referenceValue = 0.0;
    double referenceValueFactor = 0.0;
    QString referenceValueUnits;
};

// The corrected value is set by the caller, the measured one by the caller or by a new reading.
// Both start at 0.0 and the setters refuse negative values.
class RangeCalibrationStepPrivate
{
public:
    double correctedValue = 0.0;
    double correctedValueFactor = 0.0;
    QString correctedValueUnits;
    double measuredValue = 0.0;
    QSharedPointer<IRange> range;
    short rangeIndex = -1;
};

// Search settings live here directly; what describes the optics lives in the Grating, so those
// values have a single home.
class WavelengthCalibrationStepPrivate
{
public:
    short apertureId = -1;
    QSharedPointer<IOpticalElement> aperture;
    short bandwidthId = -1;
    QSharedPointer<IOpticalElement> bandwidth;
    int pixelRange = 3;
    int alignmentWavelengthWindow = 8;
    Spectrane::Grating grating;
    // The defaults span 41.2 - 39.2 = 2.0, which is 200 increments of 0.01. The setters do not
    // check that the minimum stays below the maximum or that the increment is positive.
    double minimumGratingDistance = 39.2;
    double maximumGratingDistance = 41.2;
    double gratingDistanceIncrement = 0.01;
    // Kept apart from the distance in the grating: setting one does not change the other.
    double defaultGratingDistance = 0.0;
    double defaultAlignmentWavelengthCenterPixelIndex = 0.0;
};

} // namespace Internal

namespace {

QString elementTypeText(CalibrationElementType type)
{
    switch (type) {
    case BandwidthElement:
        return QStringLiteral("Bandwidth");
    case ApertureElement:
        return QStringLiteral("Aperture");
    case AccessoryElement:
        return QStringLiteral("Accessory");
    case FilterElement:
        return QStringLiteral("Filter");
    case NDFilterElement:
        return QStringLiteral("ND Filter");
    // Types without a name, NoCalibrationElement among them, give an empty string, which
    // elementTitle() takes as a sign to show the element name alone.
    default:
        return QString();
    }
}

// "<element name> <type name>", the element name alone when the type has no
// name, the generic title without an element.
QString elementTitle(QSharedPointer<IOpticalElement> const &element, QString const &typeName,
                     QString const &generic)
{
    // Must come first, since the lines below dereference the element.
    if (!element)
        return generic;
    if (typeName.isEmpty())
        return element->name();
    // The two-argument arg() fills both places in one pass, so an element name that itself
    // contains "%2" is not expanded again. An element "Small" of type Aperture gives "Small
    // Aperture".
    return QStringLiteral("%1 %2").arg(element->name(), typeName);
}

// The CIE 1931 luminance of a tristimulus reading, or nothing.
bool readingLuminance(QSharedPointer<Meter::IReading> const &reading, double &Y)
{
    // A null reading and a reading of another kind both end up as a null pointer here. Y is then
    // left untouched, so callers must look at the result before using it.
    auto const *tristimulus = dynamic_cast<ITristimulusReading const *>(reading.data());
    if (!tristimulus)
        return false;
    Y = tristimulus->tristimulus(Spectrane::CIE1931_2Degree).Y();
    return true;
}

} // namespace

// ICalibrationStep

ICalibrationStep::ICalibrationStep(ICalibrationProcess *process, Spectrane::RadiometricType type)
    : Meter::ICalibrationStep(process)
    , d(new Internal::ICalibrationStepPrivate)
{
    // The type is fixed from here on; the class has a getter for it but no setter.
    d->radiometricType = type;
}

ICalibrationStep::~ICalibrationStep()
{
    // Frees the base data alone. Derived steps have a d of their own and delete it in their own
    // destructors, which run before this one.
    delete d;
}

QSharedPointer<Spectrane::Spectrum> ICalibrationStep::reference() const
{
    return d->reference;
}

void ICalibrationStep::setReference(QSharedPointer<Spectrane::Spectrum> reference)
{
    // Pointers are compared, not spectra: setting the same object again after changing its
    // contents emits nothing. A null pointer is accepted and clears the reference. A step that
    // supports no reference ignores the call silently.
    if (!supportsReference() || reference == d->reference)
        return;
    // Stored before the signal, so that a slot calling reference() already gets the new spectrum.
    d->reference = reference;
    emit referenceChanged();
}

QSharedPointer<LampData> ICalibrationStep::lampData() const
{
    return d->lampData;
}

void ICalibrationStep::setLampData(QSharedPointer<LampData> lampData)
{
    // Lamp data has no switch of its own; it is accepted under the same condition as the reference
    // spectrum.
    if (!supportsReference() || lampData == d->lampData)
        return;
    d->lampData = lampData;
    emit lampDataChanged();
}

Spectrane::RadiometricType ICalibrationStep::radiometricType() const
{
    return d->radiometricType;
}

// The steps without data of their own

DarkCalibrationStep::DarkCalibrationStep(ICalibrationProcess *process,
                                         Spectrane::RadiometricType type)
    : ICalibrationStep(process, type)
{ }

ResponsivityCalibrationStep::ResponsivityCalibrationStep(ICalibrationProcess *process,
                                                         Spectrane::RadiometricType type)
    : ICalibrationStep(process, type)
{ }

OffsetCalibrationStep::OffsetCalibrationStep(ICalibrationProcess *process,
                                             Spectrane::RadiometricType type)
    : ICalibrationStep(process, type)
{ }

StraylightCalibrationStep::StraylightCalibrationStep(ICalibrationProcess *process,
                                                     Spectrane::RadiometricType type)
    : ICalibrationStep(process, type)
{ }

ExposureLinearityCalibrationStep::ExposureLinearityCalibrationStep(ICalibrationProcess *process,
                                                                   Spectrane::RadiometricType type)
    : ICalibrationStep(process, type)
{ }

// Takes no radiometric type, unlike the steps above, and reports itself as unspecified.
LevelCalibrationStep::LevelCalibrationStep(ICalibrationProcess *process)
    : ICalibrationStep(process, Spectrane::RadiometricTypeUnspecified)
{ }

// RadiometricCalibrationStep

RadiometricCalibrationStep::RadiometricCalibrationStep(ICalibrationProcess *process,
                                                       Spectrane::RadiometricType type,
                                                       CalibrationElementType elementType,
                                                       int index,
                                                       QSharedPointer<IOpticalElement> element)
    : ICalibrationStep(process, type)
    , d(new Internal::RadiometricCalibrationStepPrivate)
{
    // The pointer was passed by value, so moving it saves a change of the reference count. The
    // parameter is null afterwards and must not be used below.
    d->element = std::move(element);
    d->elementType = elementType;
    d->index = index;
}

RadiometricCalibrationStep::~RadiometricCalibrationStep()
{
    delete d;
}

QString RadiometricCalibrationStep::title(int index) const
{
    // Falls back to the title of the base class when there is no element. The index matters in
    // that case alone.
    return elementTitle(d->element, elementTypeName(), ICalibrationStep::title(index));
}

QString RadiometricCalibrationStep::elementTypeName() const
{
    return elementTypeText(d->elementType);
}

CalibrationElementType RadiometricCalibrationStep::elementType() const
{
    return d->elementType;
}

int RadiometricCalibrationStep::index() const
{
    return d->index;
}

QSharedPointer<IOpticalElement> RadiometricCalibrationStep::element() const
{
    return d->element;
}

// AbsoluteCalibrationStep

AbsoluteCalibrationStep::AbsoluteCalibrationStep(ICalibrationProcess *process,
                                                 Spectrane::RadiometricType type,
                                                 CalibrationElementType elementType, int index,
                                                 QSharedPointer<IOpticalElement> element)
    : ICalibrationStep(process, type)
    , d(new Internal::AbsoluteCalibrationStepPrivate)
{
    // The private object inherits these three fields from the radiometric one, but the step
    // classes are not related that way: this step derives directly from ICalibrationStep and sets
    // the fields itself.
    d->element = std::move(element);
    d->elementType = elementType;
    d->index = index;
}

AbsoluteCalibrationStep::~AbsoluteCalibrationStep()
{
    // d has the derived private type here, which is what makes the delete correct without a
    // virtual destructor.
    delete d;
}

QString AbsoluteCalibrationStep::title(int index) const
{
    return elementTitle(d->element, elementTypeName(), ICalibrationStep::title(index));
}

bool AbsoluteCalibrationStep::isReadingValid() const
{
    double Y = 0.0;
    // The order matters: Y is compared only after readingLuminance() has filled it. A reading with
    // a luminance of exactly 0 is not valid, as no ratio could be formed with it.
    return supportsReadings() && readingLuminance(reading(), Y) && Y > 0.0;
}

double AbsoluteCalibrationStep::referenceValueFactor() const
{
    return d->referenceValueFactor;
}

void AbsoluteCalibrationStep::setReferenceValueFactor(double factor)
{
    // Negative factors are dropped without notice and the previous one stays; a caller that needs
    // to know has to read the factor back.
    if (factor >= 0.0)
        d->referenceValueFactor = factor;
}

double AbsoluteCalibrationStep::referenceValue() const
{
    return d->referenceValue;
}

void AbsoluteCalibrationStep::setReferenceValue(double value)
{
    // Zero is accepted and makes the step invalid again. After 120.0, setting -1.0 keeps 120.0,
    // while setting 0.0 leaves isReferenceValueValid() false.
    if (value >= 0.0)
        d->referenceValue = value;
}

bool AbsoluteCalibrationStep::isReferenceValueValid() const
{
    return d->referenceValue > 0.0;
}

QString AbsoluteCalibrationStep::referenceValueUnits() const
{
    return d->referenceValueUnits;
}

void AbsoluteCalibrationStep::setReferenceValueUnits(QString const &units)
{
    // A label only: changing the units does not convert the reference value.
    d->referenceValueUnits = units;
}

double AbsoluteCalibrationStep::measuredValue() const
{
    double Y = 0.0;
    // Looked up afresh from the current reading, so it follows the reading without being stored.
    // 0.0 also stands for "no tristimulus reading"; use isReadingValid() to tell whether the value
    // can be used.
    return readingLuminance(reading(), Y) ? Y : 0.0;
}

double AbsoluteCalibrationStep::savedCorrectionFactor() const
{
    // Fixed at 0.0 in this class, as is correctionFactor(); neither looks at the reference or the
    // measured value.
    return 0.0;
}

double AbsoluteCalibrationStep::correctionFactor() const
{
    return 0.0;
}

QString AbsoluteCalibrationStep::elementTypeName() const
{
    return elementTypeText(d->elementType);
}

CalibrationElementType AbsoluteCalibrationStep::elementType() const
{
    return d->elementType;
}

int AbsoluteCalibrationStep::index() const
{
    return d->index;
}

QSharedPointer<IOpticalElement> AbsoluteCalibrationStep::element() const
{
    return d->element;
}

// RangeCalibrationStep

RangeCalibrationStep::RangeCalibrationStep(ICalibrationProcess *process,
                                           Spectrane::RadiometricType type, short rangeIndex,
                                           QSharedPointer<IRange> range)
    : ICalibrationStep(process, type)
    , d(new Internal::RangeCalibrationStepPrivate)
{
    // The range may be null; rangeName() checks for that before using it.
    d->range = std::move(range);
    d->rangeIndex = rangeIndex;
}

RangeCalibrationStep::~RangeCalibrationStep()
{
    delete d;
}

QString RangeCalibrationStep::title(int) const
{
    // The index is ignored, and there is no generic title to fall back on: without a range the
    // title is empty.
    return rangeName();
}

bool RangeCalibrationStep::isReadingValid() const
{
    double Y = 0.0;
    // Judges the current reading, not the stored measured value. The two can differ, for instance
    // after setMeasuredValue() was called directly.
    return supportsReadings() && readingLuminance(reading(), Y) && Y > 0.0;
}

double RangeCalibrationStep::correctedValueFactor() const
{
    return d->correctedValueFactor;
}

void RangeCalibrationStep::setCorrectedValueFactor(double factor)
{
    // A negative factor changes nothing and does not reach updateFactor() either.
    if (factor < 0.0)
        return;
    d->correctedValueFactor = factor;
    // Comes after the store, so that updateFactor() works with the new value. It is called even
    // when the value is the same as before.
    updateFactor();
}

double RangeCalibrationStep::correctedValue() const
{
    return d->correctedValue;
}

void RangeCalibrationStep::setCorrectedValue(double value)
{
    if (value < 0.0)
        return;
    d->correctedValue = value;
    updateFactor();
}

bool RangeCalibrationStep::isCorrectedValueValid() const
{
    // Zero can be set but does not count as entered, so it serves to take a corrected value back.
    return d->correctedValue > 0.0;
}

QString RangeCalibrationStep::correctedValueUnits() const
{
    return d->correctedValueUnits;
}

void RangeCalibrationStep::setCorrectedValueUnits(QString const &units)
{
    d->correctedValueUnits = units;
}

double RangeCalibrationStep::measuredValue() const
{
    // The stored value, unlike in AbsoluteCalibrationStep. It outlives the reading it came from
    // until a new usable one arrives.
    return d->measuredValue;
}

void RangeCalibrationStep::setMeasuredValue(double value)
{
    if (value < 0.0)
        return;
    // Reached both from callers and from onReadingChanged(), so the two ways lead to the same
    // update of the factor.
    d->measuredValue = value;
    updateFactor();
}

QString RangeCalibrationStep::rangeName() const
{
    // The null check lets a step without a range be listed with an empty name.
    return d->range ? d->range->name() : QString();
}

short RangeCalibrationStep::rangeIndex() const
{
    return d->rangeIndex;
}

QSharedPointer<IRange> RangeCalibrationStep::range() const
{
    return d->range;
}

// Called after the corrected value, its factor or the measured value has been stored. It has
// nothing to do in this class.
void RangeCalibrationStep::updateFactor() { }

void RangeCalibrationStep::onReadingChanged(int)
{
    if (!supportsReadings())
        return;
    double Y = 0.0;
    // A reading that has no luminance or one of 0 or less leaves the last measured value standing;
    // it is not reset to zero. A reading with Y = 85.3 is stored as 85.3 and followed by
    // updateFactor(). The index passed in is not used.
    if (readingLuminance(reading(), Y) && Y > 0.0)
        setMeasuredValue(Y);
}

// WavelengthCalibrationStep

WavelengthCalibrationStep::WavelengthCalibrationStep(ICalibrationProcess *process, short apertureId,
                                                     QSharedPointer<IOpticalElement> aperture,
                                                     short bandwidthId,
                                                     QSharedPointer<IOpticalElement> bandwidth)
    : ICalibrationStep(process, Spectrane::RadiometricTypeUnspecified)
    , d(new Internal::WavelengthCalibrationStepPrivate)
{
    // The ids are stored next to the element pointers and not checked against them; the caller has
    // to pass pairs that belong together.
    d->apertureId = apertureId;
    d->aperture = std::move(aperture);
    d->bandwidthId = bandwidthId;
    d->bandwidth = std::move(bandwidth);
}

WavelengthCalibrationStep::~WavelengthCalibrationStep()
{
    delete d;
}

QString WavelengthCalibrationStep::title(int) const
{
    // No title is made up here, not even from the aperture and bandwidth elements.
    return QString();
}

short WavelengthCalibrationStep::apertureId() const
{
    return d->apertureId;
}
short WavelengthCalibrationStep::bandwidthId() const
{
    return d->bandwidthId;
}
int WavelengthCalibrationStep::gratingError() const
{
    // Constant in this class: 0 says nothing about the state of the grating.
    return 0;
}
QSharedPointer<IOpticalElement> WavelengthCalibrationStep::apertureElement() const
{
    return d->aperture;
}
QSharedPointer<IOpticalElement> WavelengthCalibrationStep::bandwidthElement() const
{
    return d->bandwidth;
}
int WavelengthCalibrationStep::alignmentWavelengthWindow() const
{
    return d->alignmentWavelengthWindow;
}
void WavelengthCalibrationStep::setAlignmentWavelengthWindow(int window)
{
    // Stored as given, with no check of the sign or size. The same goes for the other search
    // settings below.
    d->alignmentWavelengthWindow = window;
}
int WavelengthCalibrationStep::pixelRange() const
{
    return d->pixelRange;
}
void WavelengthCalibrationStep::setPixelRange(int range)
{
    d->pixelRange = range;
}
double WavelengthCalibrationStep::minimumGratingDistance() const
{
    return d->minimumGratingDistance;
}
void WavelengthCalibrationStep::setMinimumGratingDistance(double distance)
{
    // Does not move the current grating distance, even when that now lies below the new minimum.
    d->minimumGratingDistance = distance;
}
double WavelengthCalibrationStep::maximumGratingDistance() const
{
    return d->maximumGratingDistance;
}
void WavelengthCalibrationStep::setMaximumGratingDistance(double distance)
{
    d->maximumGratingDistance = distance;
}
double WavelengthCalibrationStep::gratingDistanceIncrement() const
{
    return d->gratingDistanceIncrement;
}
void WavelengthCalibrationStep::setGratingDistanceIncrement(double increment)
{
    d->gratingDistanceIncrement = increment;
}
double WavelengthCalibrationStep::defaultGratingDistance() const
{
    return d->defaultGratingDistance;
}
void WavelengthCalibrationStep::setDefaultGratingDistance(double distance)
{
    // Remembers the default only; the distance in use is changed by setGratingDistance().
    d->defaultGratingDistance = distance;
}
double WavelengthCalibrationStep::defaultAlignmentWavelengthCenterPixelIndex() const
{
    return d->defaultAlignmentWavelengthCenterPixelIndex;
}
void WavelengthCalibrationStep::setDefaultAlignmentWavelengthCenterPixelIndex(double index)
{
    // Likewise separate from the index held by the grating, so the default is still there after an
    // alignment has changed the working value.
    d->defaultAlignmentWavelengthCenterPixelIndex = index;
}
Spectrane::Grating *WavelengthCalibrationStep::grating() const
{
    // Points into the private data: the step keeps ownership, and the pointer is good only as long
    // as the step lives. Although the method is const, the grating can be changed through it, and
    // the getters below then show the change.
    return &d->grating;
}

short WavelengthCalibrationStep::sensorElements() const
{
    // From here on the methods pass straight through to the grating. The step keeps no copy, so
    // these getters and grating() cannot disagree.
    return d->grating.sensorElements();
}
void WavelengthCalibrationStep::setSensorElements(short elements)
{
    d->grating.setSensorElements(elements);
}
int WavelengthCalibrationStep::pixelCount() const
{
    // The cast brings the count of the grating to the int used by this interface.
    return int(d->grating.pixelCount());
}
void WavelengthCalibrationStep::setPixelCount(int count)
{
    d->grating.setPixelCount(count);
}
double WavelengthCalibrationStep::nominalStartWavelength() const
{
    return d->grating.nominalStartWavelength();
}
void WavelengthCalibrationStep::setNominalStartWavelength(double wavelength)
{
    d->grating.setNominalStartWavelength(wavelength);
}
double WavelengthCalibrationStep::nominalEndWavelength() const
{
    return d->grating.nominalEndWavelength();
}
void WavelengthCalibrationStep::setNominalEndWavelength(double wavelength)
{
    d->grating.setNominalEndWavelength(wavelength);
}
double WavelengthCalibrationStep::nominalWavelengthDelta() const
{
    return d->grating.nominalWavelengthDelta();
}
void WavelengthCalibrationStep::setNominalWavelengthDelta(double delta)
{
    d->grating.setNominalWavelengthDelta(delta);
}
double WavelengthCalibrationStep::alignmentWavelength() const
{
    return d->grating.alignmentWavelength();
}
void WavelengthCalibrationStep::setAlignmentWavelength(double wavelength)
{
    d->grating.setAlignmentWavelength(wavelength);
}
double WavelengthCalibrationStep::alignmentWavelengthCenterPixelIndex() const
{
    return d->grating.alignmentWavelengthCenterPixelIndex();
}
void WavelengthCalibrationStep::setAlignmentWavelengthCenterPixelIndex(double index)
{
    d->grating.setAlignmentWavelengthCenterPixelIndex(index);
}
double WavelengthCalibrationStep::gratingDistance() const
{
    return d->grating.gratingDistance();
}
void WavelengthCalibrationStep::setGratingDistance(double distance)
{
    // The distance is not compared here with the minimum and maximum of the step; a caller that
    // searches between them has to keep to the limits itself.
    d->grating.setGratingDistance(distance);
}
double WavelengthCalibrationStep::angleNormalToDetector() const
{
    return d->grating.angleNormalToDetector();
}
void WavelengthCalibrationStep::setAngleNormalToDetector(double angle)
{
    d->grating.setAngleNormalToDetector(angle);
}
double WavelengthCalibrationStep::angleToZeroOrderReflection() const
{
    return d->grating.angleToZeroOrderReflection();
}
void WavelengthCalibrationStep::setAngleToZeroOrderReflection(double angle)
{
    d->grating.setAngleToZeroOrderReflection(angle);
}
double WavelengthCalibrationStep::gratingConstant() const
{
    return d->grating.gratingConstant();
}
void WavelengthCalibrationStep::setGratingConstant(double constant)
{
    d->grating.setGratingConstant(constant);
}
double WavelengthCalibrationStep::pixelWidth() const
{
    return d->grating.pixelWidth();
}
void WavelengthCalibrationStep::setPixelWidth(double width)
{
    d->grating.setPixelWidth(width);
}
short WavelengthCalibrationStep::alignmentWavelengthCenterPixelShift() const
{
    // A whole number of type short, held separately from the centre pixel index, which is a double
    // and can lie between two pixels.
    return d->grating.alignmentWavelengthCenterPixelShift();
}
void WavelengthCalibrationStep::setAlignmentWavelengthCenterPixelShift(short shift)
{
    d->grating.setAlignmentWavelengthCenterPixelShift(shift);
}
short WavelengthCalibrationStep::gratingLeftMargin() const
{
    return d->grating.leftMargin();
}
void WavelengthCalibrationStep::setGratingLeftMargin(short margin)
{
    d->grating.setLeftMargin(margin);
}
short WavelengthCalibrationStep::gratingRightMargin() const
{
    return d->grating.rightMargin();
}
void WavelengthCalibrationStep::setGratingRightMargin(short margin)
{
    d->grating.setRightMargin(margin);
}
QVector<float> WavelengthCalibrationStep::centerWavelengths() const
{
    // Returned by value: a list the caller keeps does not follow later changes of the grating, so
    // fetch it again after calling a setter. The two lists below behave the same way.
    return d->grating.centerWavelengths();
}
QVector<float> WavelengthCalibrationStep::virtualCoefficients() const
{
    return d->grating.virtualCoefficients();
}
QVector<short> WavelengthCalibrationStep::startPixels() const
{
    return d->grating.startPixels();
}

} // namespace Colorimeter
