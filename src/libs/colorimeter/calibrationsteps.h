/*
 * Declares the abstract steps that make up a colorimeter calibration, built on one base step that
 * adds a reference spectrum, lamp data and a radiometric type to the meter library's step. Reading
 * and capture state comes from that library step, and the derived classes add access to their own
 * kind of result. Code that holds a base pointer tells the kinds apart by type() or by an
 * interface cast. Concrete subclasses fill in the pure virtual parts, chiefly device data and
 * correction objects. The verdict functions in checkverdict.cpp read finished steps through these
 * interfaces.
 */
#pragma once

#include <colorimeter/colorimeterenums.h>
#include <colorimeter/iopticalelement.h>
#include <colorimeter/spectranetypes.h>
#include <meter/icalibrationprocess.h>
#include <meter/imetercorrection.h>

#include <QDateTime>
#include <QSharedPointer>
#include <QVector>

namespace Colorimeter {

// The interface macros below name the step classes ahead of their definitions, so these
// declarations have to come first.
class ICalibrationProcess;
class ICalibrationStep;
class AbsoluteCalibrationStep;
class DarkCalibrationStep;
class ExposureLinearityCalibrationStep;
class OffsetCalibrationStep;
class RadiometricCalibrationStep;
class RangeCalibrationStep;
class ResponsivityCalibrationStep;
class StraylightCalibrationStep;
class WavelengthCalibrationStep;
// These three are used here only through QSharedPointer. Code that reads their members must
// include their own headers, as checkverdict.cpp does for WavelengthCorrectionBand.
class LampData;
class LinearityZone;
class WavelengthCorrectionBand;

namespace Internal {
// The steps hold only pointers to these, so private data can grow without changing the layout that
// including code is compiled against.
class ICalibrationStepPrivate;
class RadiometricCalibrationStepPrivate;
class AbsoluteCalibrationStepPrivate;
class RangeCalibrationStepPrivate;
class WavelengthCalibrationStepPrivate;
} // namespace Internal

} // namespace Colorimeter

// An interface cast matches on this string, so it must differ from the other ids. If separately
// built modules disagree on it, qobject_cast gives null even though the class is the same.
#define Colorimeter_ICalibrationStep_iid "tesmira.colorimeter.ICalibrationStep/1.0"
// This macro specializes Qt's own templates and therefore has to stand at global scope. That is
// why the namespace is closed above and opened again after the macros.
Q_DECLARE_INTERFACE(Colorimeter::ICalibrationStep, Colorimeter_ICalibrationStep_iid)

#define Colorimeter_DarkCalibrationStep_iid "tesmira.colorimeter.DarkCalibrationStep/1.0"
#define Colorimeter_ResponsivityCalibrationStep_iid                                                \
    "tesmira.colorimeter.ResponsivityCalibrationStep/1.0"
#define Colorimeter_OffsetCalibrationStep_iid "tesmira.colorimeter.OffsetCalibrationStep/1.0"
#define Colorimeter_StraylightCalibrationStep_iid                                                  \
    "tesmira.colorimeter.StraylightCalibrationStep/1.0"
#define Colorimeter_WavelengthCalibrationStep_iid                                                  \
    "tesmira.colorimeter.WavelengthCalibrationStep/1.0"
#define Colorimeter_RadiometricCalibrationStep_iid                                                 \
    "tesmira.colorimeter.RadiometricCalibrationStep/1.0"
#define Colorimeter_ExposureLinearityCalibrationStep_iid                                           \
    "tesmira.colorimeter.ExposureLinearityCalibrationStep/1.0"
#define Colorimeter_RangeCalibrationStep_iid "tesmira.colorimeter.RangeCalibrationStep/1.0"
#define Colorimeter_AbsoluteCalibrationStep_iid "tesmira.colorimeter.AbsoluteCalibrationStep/1.0"
Q_DECLARE_INTERFACE(Colorimeter::DarkCalibrationStep, Colorimeter_DarkCalibrationStep_iid)
Q_DECLARE_INTERFACE(Colorimeter::ResponsivityCalibrationStep,
                    Colorimeter_ResponsivityCalibrationStep_iid)
Q_DECLARE_INTERFACE(Colorimeter::OffsetCalibrationStep, Colorimeter_OffsetCalibrationStep_iid)
Q_DECLARE_INTERFACE(Colorimeter::StraylightCalibrationStep,
                    Colorimeter_StraylightCalibrationStep_iid)
Q_DECLARE_INTERFACE(Colorimeter::WavelengthCalibrationStep,
                    Colorimeter_WavelengthCalibrationStep_iid)
Q_DECLARE_INTERFACE(Colorimeter::RadiometricCalibrationStep,
                    Colorimeter_RadiometricCalibrationStep_iid)
Q_DECLARE_INTERFACE(Colorimeter::ExposureLinearityCalibrationStep,
                    Colorimeter_ExposureLinearityCalibrationStep_iid)
Q_DECLARE_INTERFACE(Colorimeter::RangeCalibrationStep, Colorimeter_RangeCalibrationStep_iid)
Q_DECLARE_INTERFACE(Colorimeter::AbsoluteCalibrationStep, Colorimeter_AbsoluteCalibrationStep_iid)

namespace Colorimeter {

using CorrectionPtr = QSharedPointer<Meter::IMeterCorrection>;
using CorrectionEditorPtr = QSharedPointer<Meter::IMeterCorrectionEditor>;

// A step of a colorimeter calibration, with the reference spectrum and the
// lamp it is performed with.
class ICalibrationStep : public Meter::ICalibrationStep
{
    Q_OBJECT
    Q_INTERFACES(Meter::ICalibrationStep Colorimeter::ICalibrationStep)

public:
    // The level and wavelength steps take no radiometric type from their caller, so their
    // constructors have to choose the one passed here.
    ICalibrationStep(ICalibrationProcess *process, Spectrane::RadiometricType type);
    ~ICalibrationStep() override;

    // The reference accessors exist on every step whatever this returns, so ask here before
    // offering a reference to the user.
    virtual bool supportsReference() const = 0;
    // The spectrum is shared and not const. Editing it through this pointer does not pass through
    // setReference(), so listeners cannot count on referenceChanged() for such an edit.
    virtual QSharedPointer<Spectrane::Spectrum> reference() const;
    virtual void setReference(QSharedPointer<Spectrane::Spectrum> reference);
    virtual QSharedPointer<LampData> lampData() const;
    virtual void setLampData(QSharedPointer<LampData> lampData);
    virtual Spectrane::RadiometricType radiometricType() const;

signals:
    void referenceChanged();
    void lampDataChanged();

private:
    // Private to this class. Derived steps have a separate d of their own and reach this state
    // only through the accessors above.
    Internal::ICalibrationStepPrivate *d;
};

// A dark offset is addressed by range, filter and offset index together. The two FromReading
// methods turn a reading number into the range and offset indices; the filter is not obtained that
// way and must come from the caller.
class DarkCalibrationStep : public ICalibrationStep
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::DarkCalibrationStep)

public:
    DarkCalibrationStep(ICalibrationProcess *process, Spectrane::RadiometricType type);
    int type() const override { return DarkCalibration; }
    // Takes no indices and so answers for the values as a whole, while isDarkOffsetValueValid()
    // answers for a single combination.
    virtual bool isDarkOffsetValuesValid() const = 0;
    virtual bool isDarkOffsetValueValid(short range, FilterType filter, short offset) const = 0;
    virtual int darkOffsetValue(short range, FilterType filter, short offset) const = 0;
    virtual void setDarkOffsetValue(short range, FilterType filter, short offset, int value) = 0;
    // The saved value has no setter in this interface, so it can serve as the baseline for a value
    // changed with setDarkOffsetValue().
    virtual int savedDarkOffsetValue(short range, FilterType filter, short offset) const = 0;
    virtual short rangeIndexFromReading(short reading) const = 0;
    virtual short offsetIndexFromReading(short reading) const = 0;
};

class ResponsivityCalibrationStep : public ICalibrationStep
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::ResponsivityCalibrationStep)

public:
    ResponsivityCalibrationStep(ICalibrationProcess *process, Spectrane::RadiometricType type);
    int type() const override { return ResponsivityCalibration; }
    virtual int minimumResponsivity() const = 0;
    // Decides the result in responsivityVerdict(), which then quotes minimumResponsivity() as the
    // limit that was missed. An implementation must keep the two in agreement, or the user is
    // shown a limit that was not the one applied.
    virtual bool testResponsivity() const = 0;
    virtual int responsivity() const = 0;
    virtual short responsivityPixel() const = 0;
    // Four step kinds declare this pair separately, and the Colorimeter base step does not. Code
    // that stamps steps must therefore know which kind it holds.
    virtual QDateTime timeStamp() const = 0;
    virtual void setTimeStamp(QDateTime const &timeStamp) = 0;
};

// offsetVerdict() passes this step on a valid capture alone. The dark offset and the temperature
// are results to show or store and have no influence on that verdict.
class OffsetCalibrationStep : public ICalibrationStep
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::OffsetCalibrationStep)

public:
    OffsetCalibrationStep(ICalibrationProcess *process, Spectrane::RadiometricType type);
    int type() const override { return OffsetCalibration; }
    virtual int darkOffset() const = 0;
    virtual double temperature() const = 0;
    virtual QDateTime timeStamp() const = 0;
    virtual void setTimeStamp(QDateTime const &timeStamp) = 0;
};

// Results are addressed by position in a list of straylightPixelsCount() entries.
// straylightPixelIndex() gives the pixel for a position, and the data methods take that same
// position, not the pixel. The count is an int but positions are short, so a loop has to convert.
class StraylightCalibrationStep : public ICalibrationStep
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::StraylightCalibrationStep)

public:
    StraylightCalibrationStep(ICalibrationProcess *process, Spectrane::RadiometricType type);
    int type() const override { return StraylightCalibration; }
    virtual int maximumPixelData() const = 0;
    virtual int straylightPixelsCount() const = 0;
    virtual short straylightPixelIndex(short index) const = 0;
    virtual int straylightPixelData(short index) const = 0;
    virtual double straylight(short index) const = 0;
    virtual QDateTime timeStamp() const = 0;
    virtual void setTimeStamp(QDateTime const &timeStamp) = 0;
};

// Works zone by zone: the index arguments select a linearity zone, and each zone has its own
// exposure, suggested, measured and reference values and correction factor. The overall factor and
// the normalizer take no index because they belong to the step as a whole.
class ExposureLinearityCalibrationStep : public ICalibrationStep
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::ExposureLinearityCalibrationStep)

public:
    ExposureLinearityCalibrationStep(ICalibrationProcess *process, Spectrane::RadiometricType type);
    int type() const override { return ExposureLinearityCalibration; }
    virtual QDateTime timeStamp() const = 0;
    virtual void setTimeStamp(QDateTime const &timeStamp) = 0;
    // Not const, so it cannot be called through a const reference to the step, which is what the
    // verdict functions receive.
    virtual CorrectionPtr correction() = 0;
    virtual CorrectionEditorPtr correctionEditor() = 0;
    virtual int zoneCount() const = 0;
    virtual QSharedPointer<LinearityZone> zone(int index) const = 0;
    virtual double exposure(int index) const = 0;
    virtual bool isReal(int index) const = 0;
    virtual double suggestedValue(int index) const = 0;
    virtual void setSuggestedValue(int index, double value) = 0;
    // Being const, this only returns a proposal. The caller has to pass it to setSuggestedValue()
    // for the zone to keep it.
    virtual double calculateSuggestedValue(int index) const = 0;
    virtual double measuredValue(int index) const = 0;
    virtual void setMeasuredValue(int index, double value) = 0;
    // Factor, units and value are set by three separate calls. A caller that switches units should
    // update all of them before using the result, since they can disagree in between.
    virtual double referenceValueFactor(int index) const = 0;
    virtual void setReferenceValueFactor(int index, double factor) = 0;
    virtual QString referenceValueUnits(int index) const = 0;
    virtual void setReferenceValueUnits(int index, QString units) = 0;
    virtual double referenceValue(int index) const = 0;
    virtual void setReferenceValue(int index, double value) = 0;
    virtual bool isReferenceValueValid(int index) const = 0;
    virtual double savedCorrectionFactor(int index) const = 0;
    virtual double correctionFactor(int index) const = 0;
    virtual void setCorrectionFactor(int index, double factor) = 0;
    virtual double normalizedCorrectionFactor(int index) const = 0;
    virtual double normalizer() const = 0;
    virtual double overallFactor() const = 0;
    virtual double savedOverallFactor() const = 0;
    // Unlike calculateSuggestedValue() this is not const and returns a flag instead of the number.
    // Read the factor itself from correctionFactor() with the same index.
    virtual bool calculateCorrectionFactor(int index) = 0;

signals:
    // Carries the zone, so a view can refresh one entry without reading them all again.
    void correctionFactorChanged(int zoneIndex);
};

// Adds only its type code and is still abstract, since supportsReference() stays pure. It has no
// interface id, so qobject_cast finds it by its meta-object and not by a string as with its
// siblings.
class LevelCalibrationStep : public ICalibrationStep
{
    Q_OBJECT

public:
    explicit LevelCalibrationStep(ICalibrationProcess *process);
    int type() const override { return LevelCalibration; }
};

// Calibrates one optical element by a reference spectrum.
class RadiometricCalibrationStep : public ICalibrationStep
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::RadiometricCalibrationStep)

public:
    // The element is shared with the caller. Type and index are passed beside it and nothing in
    // the signature ties the three together, so the caller must make sure they describe the same
    // element.
    RadiometricCalibrationStep(ICalibrationProcess *process, Spectrane::RadiometricType type,
                               CalibrationElementType elementType, int index,
                               QSharedPointer<IOpticalElement> element);
    ~RadiometricCalibrationStep() override;

    int type() const override { return RadiometricCalibration; }
    // A concrete step with preparation of its own must override this, otherwise its caller gets
    // false.
    bool initialize() override { return false; }
    QString title(int index) const override;
    virtual QString elementTypeName() const;
    virtual CorrectionPtr correction() = 0;
    virtual CorrectionEditorPtr correctionEditor() = 0;

    // These three are not virtual and have no setters, so a step is bound to one element from
    // construction on.
    CalibrationElementType elementType() const;
    int index() const;
    QSharedPointer<IOpticalElement> element() const;

private:
    Internal::RadiometricCalibrationStepPrivate *d;
};

// Calibrates one optical element by a reference luminance the user types.
class AbsoluteCalibrationStep : public ICalibrationStep
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::AbsoluteCalibrationStep)

public:
    // Takes the same arguments as the radiometric step but is its sibling, not a subclass. A cast
    // to one never yields the other, and a change to the shared-looking element accessors has to
    // be made in both.
    AbsoluteCalibrationStep(ICalibrationProcess *process, Spectrane::RadiometricType type,
                            CalibrationElementType elementType, int index,
                            QSharedPointer<IOpticalElement> element);
    ~AbsoluteCalibrationStep() override;

    int type() const override { return AbsoluteCalibration; }
    bool initialize() override { return false; }
    QString title(int index) const override;
    // Valid only for a tristimulus reading with a positive luminance.
    bool isReadingValid() const override;
    using ICalibrationStep::isReadingValid;
    virtual double referenceValueFactor() const;
    // Negative values are ignored.
    virtual void setReferenceValueFactor(double factor);
    // The setter gives no sign when it drops a negative entry. With 100 stored,
    // setReferenceValue(-5) leaves 100, so read the value back to learn what is in force.
    virtual double referenceValue() const;
    // Negative values are ignored.
    virtual void setReferenceValue(double value);
    virtual bool isReferenceValueValid() const;
    virtual QString referenceValueUnits() const;
    virtual void setReferenceValueUnits(QString const &units);
    // The luminance Y of the step's tristimulus reading; 0 otherwise.
    virtual double measuredValue() const;
    virtual double savedCorrectionFactor() const;
    virtual double correctionFactor() const;
    virtual QString elementTypeName() const;
    // Left to the subclass, while the reference handling above is implemented at this level.
    virtual CorrectionPtr correction() = 0;
    virtual CorrectionEditorPtr correctionEditor() = 0;

    CalibrationElementType elementType() const;
    int index() const;
    QSharedPointer<IOpticalElement> element() const;

private:
    Internal::AbsoluteCalibrationStepPrivate *d;
};

// Calibrates one measuring range against a corrected value.
class RangeCalibrationStep : public ICalibrationStep
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::RangeCalibrationStep)

public:
    // The index and the range object are passed separately and must belong together.
    RangeCalibrationStep(ICalibrationProcess *process, Spectrane::RadiometricType type,
                         short rangeIndex, QSharedPointer<IRange> range);
    ~RangeCalibrationStep() override;

    int type() const override { return RangeCalibration; }
    bool initialize() override { return false; }
    QString title(int index) const override;
    // Valid only for a tristimulus reading with a positive luminance.
    bool isReadingValid() const override;
    using ICalibrationStep::isReadingValid;
    // The corrected value is the target the range is calibrated to. Like the absolute step's
    // reference it consists of a value, a factor and units with separate setters.
    virtual double correctedValueFactor() const;
    virtual void setCorrectedValueFactor(double factor);
    virtual double correctedValue() const;
    virtual void setCorrectedValue(double value);
    virtual bool isCorrectedValueValid() const;
    virtual QString correctedValueUnits() const;
    virtual void setCorrectedValueUnits(QString const &units);
    virtual double measuredValue() const;
    // The absolute step has no such setter and takes its measured value from the reading. Here a
    // caller can supply one.
    virtual void setMeasuredValue(double value);
    virtual double suggestedValue() const = 0;
    virtual void setSuggestedValue(double value) = 0;
    // Takes the value as an argument and leaves the step unchanged, so trial values can be worked
    // out before setSuggestedValue() stores one.
    virtual double calculateSuggestedValue(int index, double value) const = 0;
    virtual QString rangeName() const;
    virtual CorrectionPtr correction() = 0;
    virtual CorrectionEditorPtr correctionEditor() = 0;
    // Factors are kept per filter and channel, not one per range, so changing a whole range means
    // visiting its filter and channel pairs.
    virtual double savedCorrectionFactor(FilterType filter, int channel) const = 0;
    virtual double correctionFactor(FilterType filter, int channel) const = 0;
    virtual void setCorrectionFactor(FilterType filter, int channel, double factor) = 0;

    short rangeIndex() const;
    QSharedPointer<IRange> range() const;

signals:
    void correctionFactorChanged(int index);

protected slots:
    // Virtual as well as a slot, so an existing connection runs a subclass's override.
    virtual void updateFactor();

protected:
    // A subclass that overrides this again should call this version too, or the range step's own
    // response to a new reading is lost.
    void onReadingChanged(int index) override;

private:
    Internal::RangeCalibrationStepPrivate *d;
};

// Aligns a spectrometer's wavelength scale on known emission bands.
class WavelengthCalibrationStep : public ICalibrationStep
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::WavelengthCalibrationStep)

public:
    // Aperture and bandwidth each come as an id followed by its element. The two pairs have
    // identical types, so swapping them compiles without complaint.
    WavelengthCalibrationStep(ICalibrationProcess *process, short apertureId,
                              QSharedPointer<IOpticalElement> aperture, short bandwidthId,
                              QSharedPointer<IOpticalElement> bandwidth);
    ~WavelengthCalibrationStep() override;

    using BandPtr = QSharedPointer<WavelengthCorrectionBand>;

    int type() const override { return WavelengthCalibration; }
    bool initialize() override { return false; }
    QString title(int index) const override;
    virtual short apertureId() const;
    virtual short bandwidthId() const;
    virtual CorrectionPtr correction() = 0;
    virtual CorrectionEditorPtr correctionEditor() = 0;
    // The band number must match the position in the list given to
    // wavelengthVerificationVerdict(), which uses one counter for both. A band may have a reading
    // that is still not valid, so this is a separate question from bandReading().
    virtual bool isBandReadingValid(int band) const = 0;
    // May be null for a band that has not been captured. If that holds for every band, the verdict
    // reports a missing capture instead of listing lines.
    virtual QSharedPointer<Meter::IReading> bandReading(int band) const = 0;
    virtual void setBandReading(int band, QSharedPointer<Meter::IReading> reading) = 0;
    // The last result code of the grating model; 0 is success.
    virtual int gratingError() const;
    // From here on the band object is passed, not its number, so the methods below do not depend
    // on list order.
    virtual int lowerPixel(BandPtr const &band) const = 0;
    virtual int upperPixel(BandPtr const &band) const = 0;
    virtual int readingCustomLowerPixel(BandPtr const &band) const = 0;
    virtual int readingCustomUpperPixel(BandPtr const &band) const = 0;
    virtual double exposure(BandPtr const &band) const = 0;
    virtual QString exposureDescription(BandPtr const &band) const = 0;
    virtual double measuredCentroid(BandPtr const &band) const = 0;
    // Zero means that no line could be placed for the band. Test for it before using
    // wavelengthDifference(), as the verdict code does.
    virtual double calculatedCentroid(BandPtr const &band) const = 0;
    virtual double centroidDifference(BandPtr const &band) const = 0;
    // Treat this as signed and compare magnitudes: of -0.4 and 0.3, the first is the larger error.
    virtual double wavelengthDifference(BandPtr const &band) const = 0;
    virtual double calculatedBandwidth(BandPtr const &band) const = 0;

    QSharedPointer<IOpticalElement> apertureElement() const;
    QSharedPointer<IOpticalElement> bandwidthElement() const;
    int alignmentWavelengthWindow() const;
    void setAlignmentWavelengthWindow(int window);
    int pixelRange() const;
    void setPixelRange(int range);
    // Minimum, maximum and increment together describe one range of distances. They are set singly
    // and the setters report nothing, so the caller must keep them consistent.
    double minimumGratingDistance() const;
    void setMinimumGratingDistance(double distance);
    double maximumGratingDistance() const;
    void setMaximumGratingDistance(double distance);
    double gratingDistanceIncrement() const;
    void setGratingDistanceIncrement(double increment);
    // Separate from gratingDistance(), which is the model's current parameter. The default has its
    // own setter.
    double defaultGratingDistance() const;
    void setDefaultGratingDistance(double distance);
    double defaultAlignmentWavelengthCenterPixelIndex() const;
    void setDefaultAlignmentWavelengthCenterPixelIndex(double index);
    // A plain pointer, so holding it does not keep the grating alive. It also gives write access
    // to the model even from a const step.
    Spectrane::Grating *grating() const;

    // The grating model's parameters.
    short sensorElements() const;
    // The parameter setters return nothing. gratingError() is where to look for trouble after the
    // model has been changed.
    void setSensorElements(short elements);
    int pixelCount() const;
    void setPixelCount(int count);
    double nominalStartWavelength() const;
    void setNominalStartWavelength(double wavelength);
    double nominalEndWavelength() const;
    void setNominalEndWavelength(double wavelength);
    double nominalWavelengthDelta() const;
    void setNominalWavelengthDelta(double delta);
    double alignmentWavelength() const;
    void setAlignmentWavelength(double wavelength);
    double alignmentWavelengthCenterPixelIndex() const;
    void setAlignmentWavelengthCenterPixelIndex(double index);
    double gratingDistance() const;
    void setGratingDistance(double distance);
    double angleNormalToDetector() const;
    void setAngleNormalToDetector(double angle);
    double angleToZeroOrderReflection() const;
    void setAngleToZeroOrderReflection(double angle);
    double gratingConstant() const;
    void setGratingConstant(double constant);
    double pixelWidth() const;
    void setPixelWidth(double width);
    short alignmentWavelengthCenterPixelShift() const;
    void setAlignmentWavelengthCenterPixelShift(short shift);
    short gratingLeftMargin() const;
    void setGratingLeftMargin(short margin);
    short gratingRightMargin() const;
    void setGratingRightMargin(short margin);
    // These vectors are returned by value, so editing one does not alter the model. They hold
    // floats, with about seven significant digits, although the parameters above are doubles.
    QVector<float> centerWavelengths() const;
    QVector<float> virtualCoefficients() const;
    QVector<short> startPixels() const;

private:
    Internal::WavelengthCalibrationStepPrivate *d;
};

} // namespace Colorimeter
