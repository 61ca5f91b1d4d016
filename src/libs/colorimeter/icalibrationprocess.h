/*
 * Declares the calibration processes of a colorimeter, one abstract class per kind, and the bundle
 * that hands them out. A kind fixes its type(), and several also fix whether steps can be skipped;
 * an implementing class supplies the limits, the factors and the log. Steps end in
 * finishCalibration(), whose plain version calibrates them and then has log() write the report for
 * the file that logFileName() names. The interface ids let qobject_cast find a kind by its string
 * from a plain QObject pointer.
 */
#pragma once

#include <colorimeter/calibrationfinish.h>
#include <colorimeter/colorimeterenums.h>
#include <colorimeter/linearityzone.h>
#include <colorimeter/wavelengthcorrectionband.h>
#include <meter/icalibrationprocess.h>

#include <QList>
#include <QSharedPointer>

class QIODevice;

namespace Spectrane {
class Tristimulus;
}

namespace Colorimeter {

// Declared ahead because the interface macros below name these classes before their definitions.
class ICalibrationProcess;
class IAbsoluteCalibration;
class IDarkCalibration;
class IExposureLinearityCalibration;
class IOffsetCalibration;
class IRadiometricCalibration;
class IRangeCalibration;
class IResponsivityCalibration;
class IStraylightCalibration;
class IWavelengthCalibration;
class IWavelengthConfiguration;

namespace Internal {
class IWavelengthCalibrationPrivate;
}

} // namespace Colorimeter

// The id string is what qobject_cast compares, so a plugin and a program built with different
// strings no longer recognise each other's objects. The macro specialises global Qt templates and
// therefore has to stand outside the namespace.
#define Colorimeter_ICalibrationProcess_iid "tesmira.colorimeter.ICalibrationProcess/1.0"
Q_DECLARE_INTERFACE(Colorimeter::ICalibrationProcess, Colorimeter_ICalibrationProcess_iid)

#define Colorimeter_IDarkCalibration_iid "tesmira.colorimeter.IDarkCalibration/1.0"
#define Colorimeter_IResponsivityCalibration_iid "tesmira.colorimeter.IResponsivityCalibration/1.0"
#define Colorimeter_IOffsetCalibration_iid "tesmira.colorimeter.IOffsetCalibration/1.0"
#define Colorimeter_IStraylightCalibration_iid "tesmira.colorimeter.IStraylightCalibration/1.0"
#define Colorimeter_IWavelengthCalibration_iid "tesmira.colorimeter.IWavelengthCalibration/1.0"
#define Colorimeter_IRadiometricCalibration_iid "tesmira.colorimeter.IRadiometricCalibration/1.0"
#define Colorimeter_IExposureLinearityCalibration_iid                                              \
    "tesmira.colorimeter.IExposureLinearityCalibration/1.0"
#define Colorimeter_IRangeCalibration_iid "tesmira.colorimeter.IRangeCalibration/1.0"
#define Colorimeter_IAbsoluteCalibration_iid "tesmira.colorimeter.IAbsoluteCalibration/1.0"
#define Colorimeter_ILevelCalibration_iid "tesmira.colorimeter.ILevelCalibration/1.0"
Q_DECLARE_INTERFACE(Colorimeter::IDarkCalibration, Colorimeter_IDarkCalibration_iid)
Q_DECLARE_INTERFACE(Colorimeter::IResponsivityCalibration, Colorimeter_IResponsivityCalibration_iid)
Q_DECLARE_INTERFACE(Colorimeter::IOffsetCalibration, Colorimeter_IOffsetCalibration_iid)
Q_DECLARE_INTERFACE(Colorimeter::IStraylightCalibration, Colorimeter_IStraylightCalibration_iid)
Q_DECLARE_INTERFACE(Colorimeter::IWavelengthCalibration, Colorimeter_IWavelengthCalibration_iid)
Q_DECLARE_INTERFACE(Colorimeter::IRadiometricCalibration, Colorimeter_IRadiometricCalibration_iid)
Q_DECLARE_INTERFACE(Colorimeter::IExposureLinearityCalibration,
                    Colorimeter_IExposureLinearityCalibration_iid)
Q_DECLARE_INTERFACE(Colorimeter::IRangeCalibration, Colorimeter_IRangeCalibration_iid)
Q_DECLARE_INTERFACE(Colorimeter::IAbsoluteCalibration, Colorimeter_IAbsoluteCalibration_iid)

namespace Colorimeter {

// A colorimeter's calibration process: a kind of calibration with its log.
// QObject allows one QObject base only, so the meter process is an ordinary
// base here.
class ICalibrationProcess : public Meter::ICalibrationProcess
{
    Q_OBJECT
    Q_INTERFACES(Meter::ICalibrationProcess Colorimeter::ICalibrationProcess)

public:
    ICalibrationProcess();
    ~ICalibrationProcess() override;

    // A bare file name without a folder: finishCalibration() joins it to its folder argument, and
    // refuses it when it is empty or when Meter::safeFileNamePart() would change it.
    virtual QString logFileName() const = 0;
    // Writes the report of the given steps; false when nothing was written.
    virtual bool log(QIODevice &device, QList<Meter::CalibrationStepPtr> const &steps,
                     CalibrationMode mode)
        = 0;
    // The plain finishCalibration() does not consult the error code or description; it words the
    // cause of a failure itself. A driver that wants its own error shown there has to override
    // that method.
    virtual int errorCode() = 0;
    virtual QString errorDescription() = 0;
    virtual CalibrationVerbosity verbosity() const = 0;

    // Finishes the given steps as one whole. With `calibrate` each step is
    // calibrated into the instrument; the report of `reportMode` (none for
    // NoCalibrationMode) is appended to logFileName() in `folder`. This
    // plain version calibrates step by step and writes the report after;
    // a driver that can work out its data first writes the report and the
    // copies before the instrument is changed.
    virtual CalibrationFinish finishCalibration(QList<Meter::CalibrationStepPtr> const &steps,
                                                QString const &folder, bool calibrate,
                                                CalibrationMode reportMode);

    // The step's own title, else "Step <position + 1>".
    static QString stepTitle(Meter::CalibrationStepPtr const &step, int position);
};

// Dark calibration, described by ranges, filters and offsets that are each addressed by position.
// An offset has an exposure, a low and a high limit and a label, all looked up with the same
// offset number.
class IDarkCalibration : public ICalibrationProcess
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::IDarkCalibration)

public:
    // The base declares type() as a plain int, so the kind is given as its CalibrationType value,
    // here 1. Code that holds only the meter's process can tell the kinds apart by it.
    int type() const override { return DarkCalibration; }
    bool canSkipSteps() const override { return false; }
    virtual short rangeCount() const = 0;
    virtual QString rangeName(short range) const = 0;
    virtual short filterCount() const = 0;
    // Turns a position into a FilterType. filterName() takes that type and not the position, so a
    // loop over filterCount() has to go through this method first.
    virtual FilterType filterType(short index) const = 0;
    virtual QString filterName(FilterType filter) const = 0;
    virtual short offsetCount() const = 0;
    virtual double offsetExposure(short offset) const = 0;
    virtual int offsetLoLimit(short offset) const = 0;
    virtual int offsetHiLimit(short offset) const = 0;
    // The offset setters are const, so they can be called through a const process. An
    // implementation must keep the values in mutable members or behind a pointer.
    virtual void setOffsetExposure(short offset, double exposure) const = 0;
    virtual void setOffsetLoLimit(short offset, int limit) const = 0;
    virtual void setOffsetHiLimit(short offset, int limit) const = 0;
    virtual QString offsetLabel(short offset) const = 0;
};

// Adds no data of its own to the process: it fixes the kind and rules out skipping steps.
class IResponsivityCalibration : public ICalibrationProcess
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::IResponsivityCalibration)

public:
    int type() const override { return ResponsivityCalibration; }
    bool canSkipSteps() const override { return false; }
};

class IOffsetCalibration : public ICalibrationProcess
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::IOffsetCalibration)

public:
    int type() const override { return OffsetCalibration; }
    bool canSkipSteps() const override { return false; }
};

// Adds to the process the number of pixels to average, which can be set, and a list of straylight
// pixels, which can only be read here.
class IStraylightCalibration : public ICalibrationProcess
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::IStraylightCalibration)

public:
    int type() const override { return StraylightCalibration; }
    bool canSkipSteps() const override { return false; }
    virtual short pixelsToAverage() const = 0;
    virtual void setPixelsToAverage(short pixels) = 0;
    virtual int straylightPixelsCount() const = 0;
    // Both the position and the returned pixel are short while the count is an int, so with a
    // 16-bit short neither can go beyond 32767.
    virtual short straylightPixelIndex(short index) const = 0;
};

// The wavelength calibration of a spectrometer: the bands it is aligned on
// and the sync frequency it measures with.
class IWavelengthCalibration : public ICalibrationProcess
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::IWavelengthCalibration)

public:
    // The values kept per band of a wavelength step.
    enum CorrectionFields : int {
        // The numbers run from 0 to 9 without a gap, so an array of ten slots indexed by them
        // holds the values of one band. A field put in between would shift the slots after it.
        BandStartPixel = 0,
        BandEndPixel = 1,
        ReadingCustomRangeStart = 2,
        ReadingCustomRangeEnd = 3,
        MeasuredCentroid = 4,
        CalculatedCentroid = 5,
        CentroidDifference = 6,
        WavelengthDifference = 7,
        Bandwidth = 8,
        ExposureDescription = 9
    };

    // Allocates the private data, which starts with a sync frequency of 120.0 and 0 sensor
    // elements; the destructor deletes it.
    IWavelengthCalibration();
    ~IWavelengthCalibration() override;

    int type() const override { return WavelengthCalibration; }
    bool canSkipSteps() const override { return false; }
    // The band methods from here to maximumBandCount() have defaults for a process without bands:
    // false, null, an empty list, 0 or -1. A class that keeps bands has to override them as a
    // group, or bands() could return entries while bandCount() still says 0.
    virtual bool allowAnyWavelength() const;
    virtual bool registerBand(short lowerPixel, short upperPixel, double peakWavelength);
    virtual QSharedPointer<WavelengthCorrectionBand> band(int index);
    virtual QList<QSharedPointer<WavelengthCorrectionBand>> bands() const;
    virtual bool setBand(int index, WavelengthCorrectionBand const &band);
    virtual int bandCount() const;
    // The default returns -1, which is no valid position, so check the result before passing it to
    // band() or setBand().
    virtual int indexOfBand(QSharedPointer<WavelengthCorrectionBand> const &band) const;
    virtual void clearBands();
    virtual int maximumBandCount() const;
    // An override of this getter alone does not affect setSyncFrequency(), which compares with the
    // privately stored value and not with what this returns.
    virtual double syncFrequency() const;
    // Stores a frequency that differs from the current one and updates the setup.
    virtual void setSyncFrequency(double frequency);
    // Called by setSyncFrequency() after a changed frequency is stored. The default does nothing
    // and returns false, and that caller ignores the result, so an override cannot reject the
    // frequency this way.
    virtual bool updateSetup();

    // A plain stored number, 0 until it is set. Unlike the sync frequency, changing it does not
    // call updateSetup().
    short sensorElements() const;
    void setSensorElements(short elements);

private:
    // Owned by this object and deleted in its destructor.
    Internal::IWavelengthCalibrationPrivate *d;
};

// Unlike the dark, responsivity and offset kinds, this one answers that steps can be skipped.
class IRadiometricCalibration : public ICalibrationProcess
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::IRadiometricCalibration)

public:
    int type() const override { return RadiometricCalibration; }
    bool canSkipSteps() const override { return true; }
};

// Exposure linearity, worked out over zones that are registered, read and replaced by index.
// canSkipSteps() is not answered here, so the base or the implementing class decides it.
class IExposureLinearityCalibration : public ICalibrationProcess
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::IExposureLinearityCalibration)

public:
    int type() const override { return ExposureLinearityCalibration; }
    virtual bool registerZone(double zone, bool real) = 0;
    virtual QSharedPointer<LinearityZone> zone(int index) = 0;
    virtual QList<QSharedPointer<LinearityZone>> zones() const = 0;
    virtual bool setZone(int index, LinearityZone const &zone) = 0;
    virtual bool isZoneReal(int index) = 0;
    virtual int zoneCount() const = 0;
    virtual int indexOfZone(QSharedPointer<LinearityZone> const &zone) const = 0;
    virtual void clearZones() = 0;
    virtual int maximumZoneCount() const = 0;
    virtual int normalizingZone() const = 0;
    virtual int lowCounts() const = 0;
    virtual int highCounts() const = 0;
    virtual int idealCounts() const = 0;
    virtual int maximumCounts() const = 0;
};

// Range calibration, with a correction factor for each combination of range, filter and channel.
// The saved getters stand beside the current ones, so that both values can be compared.
class IRangeCalibration : public ICalibrationProcess
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::IRangeCalibration)

public:
    int type() const override { return RangeCalibration; }
    bool canSkipSteps() const override { return true; }
    virtual short rangeCount() const = 0;
    virtual QString rangeName(short range) const = 0;
    virtual short filterCount() const = 0;
    virtual FilterType filterType(short index) const = 0;
    virtual QString filterName(FilterType filter) const = 0;
    virtual short channelCount() const = 0;
    virtual QString channelLabel(short channel) const = 0;
    virtual int lowCounts() const = 0;
    virtual int highCounts() const = 0;
    virtual int idealCounts() const = 0;
    virtual int maximumCounts() const = 0;
    virtual double savedCorrectionFactor(int range, FilterType filter, short channel) const = 0;
    virtual double correctionFactor(int range, FilterType filter, short channel) const = 0;
    virtual int normalizerRange() const = 0;
    // Takes the same range, filter and channel as correctionFactor(), so the plain and the
    // normalized value of one entry can be read side by side.
    virtual double normalizedCorrectionFactor(int range, FilterType filter,
                                              short channel) const = 0;
    virtual double normalizer(short channel) const = 0;
    virtual double overallFactor() const = 0;
    virtual double savedOverallFactor() const = 0;
    // Photopic in Y, red in X, blue in Z.
    virtual Spectrane::Tristimulus chromaticityFactor() const = 0;
    // Has the same layout as chromaticityFactor(). The FilterType values do not follow X, Y, Z:
    // photopic is 0 but belongs in Y, and red is 1 but belongs in X, so a filter value used as a
    // component index would swap the two.
    virtual Spectrane::Tristimulus savedChromaticityFactor() const = 0;
};

class IAbsoluteCalibration : public ICalibrationProcess
{
    Q_OBJECT
    Q_INTERFACES(Colorimeter::IAbsoluteCalibration)

public:
    int type() const override { return AbsoluteCalibration; }
    bool canSkipSteps() const override { return true; }
};

// Fixes only the kind, 10; whether steps can be skipped is left to the base or the implementing
// class.
class ILevelCalibration : public ICalibrationProcess
{
    Q_OBJECT

public:
    int type() const override { return LevelCalibration; }
};

// The calibrations a colorimeter offers, by kind.
class IColorimeterCalibrationBundle : public Meter::ICalibrationBundle
{
public:
    // IWavelengthConfiguration is only declared ahead in this header, so code that uses the
    // returned object has to include its definition.
    virtual QSharedPointer<IWavelengthConfiguration> wavelengthConfiguration() const = 0;
    virtual QSharedPointer<IWavelengthCalibration> wavelengthCalibration() const = 0;
    virtual QSharedPointer<IAbsoluteCalibration> absoluteCalibration() const = 0;
    virtual QSharedPointer<IRadiometricCalibration> radiometricCalibration() const = 0;
    virtual QSharedPointer<IExposureLinearityCalibration> exposureLinearityCalibration() const = 0;
    virtual QSharedPointer<IRangeCalibration> rangeCalibration() const = 0;
    virtual QSharedPointer<IDarkCalibration> darkCalibration() const = 0;
    virtual QSharedPointer<IStraylightCalibration> straylightCalibration() const = 0;
    virtual QSharedPointer<IResponsivityCalibration> responsivityCalibration() const = 0;
    virtual QSharedPointer<IOffsetCalibration> offsetCalibration() const = 0;
    virtual CalibrationVerbosity verbosity() const = 0;
    // Called by the meter right after it opened and closed.
    virtual void onOpened() = 0;
    virtual void onClosed() = 0;
    // The bundle and each process have a verbosity() of their own and nothing here links them, so
    // an implementation has to pass the level on itself.
    virtual void setVerbosityLevel(CalibrationVerbosity verbosity) = 0;
    // Whether the meter is one the factory calibrates (and so one a light
    // source may be calibrated against).
    virtual bool isFactoryCalibrationSupported() const = 0;
};

} // namespace Colorimeter
