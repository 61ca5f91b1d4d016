/*
 * Describes how a lamp offers its calibrations. ICalibration hands out processes by shared
 * pointer, each process is driven through one common set of calls, and the chromaticity process
 * adds reference values and indexed tables. The process classes are QObjects with interface ids
 * for qobject_cast, while ICalibration is a plain abstract class.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>

// A forward declaration is enough, as the type appears only by reference; implementers include the
// full header.
class QIODevice;

namespace Spectrane {
class Spectrum;
}

namespace Lamp {
// Named ahead of their definitions because the interface macros need the names, must stand at
// global scope, and have to precede the Q_INTERFACES lines that use them.
class ICalibrationProcess;
class IChromaticityCalibration;
} // namespace Lamp

#define Lamp_ICalibrationProcess_iid "tesmira.lamp.ICalibrationProcess/1.0"
Q_DECLARE_INTERFACE(Lamp::ICalibrationProcess, Lamp_ICalibrationProcess_iid)
// Each implementation answers this id itself (Q_INTERFACES), as the casts
// to a chromaticity calibration go through it.
#define Lamp_IChromaticityCalibration_iid "tesmira.lamp.IChromaticityCalibration/1.0"
Q_DECLARE_INTERFACE(Lamp::IChromaticityCalibration, Lamp_IChromaticityCalibration_iid)

namespace Lamp {

// One calibration procedure of a lamp.
class ICalibrationProcess : public QObject
{
    Q_OBJECT
    Q_INTERFACES(Lamp::ICalibrationProcess)

public:
    ICalibrationProcess();
    ~ICalibrationProcess() override;

    virtual bool isCalibrationSupported() const = 0;
    virtual QString logFileName() const = 0;
    virtual bool log(QIODevice &device) = 0;
    // Not const, like errorDescription(), so neither can be called through a pointer to a const
    // process.
    virtual int errorCode() = 0;
    virtual QString errorDescription() = 0;
    virtual bool initialize() = 0;
    virtual bool calibrate() = 0;
};

// The colour-temperature calibration of a lamp.
class IChromaticityCalibration : public ICalibrationProcess
{
    Q_OBJECT
    Q_INTERFACES(Lamp::ICalibrationProcess)

public:
    IChromaticityCalibration();
    ~IChromaticityCalibration() override;

    virtual double defaultReferenceColorTemperature() const = 0;
    virtual double referenceColorTemperature() const = 0;
    // The reference setters are const, and an override must repeat that. An implementation that
    // keeps such a value in a member needs the member to be mutable.
    virtual bool setReferenceColorTemperature(double kelvin) const = 0;
    virtual double referenceTargetCurrent() const = 0;
    virtual void setReferenceTargetCurrent(double amperes) const = 0;
    virtual double referenceLuminance() const = 0;
    virtual void setReferenceLuminance(double luminance) const = 0;
    virtual QSharedPointer<Spectrane::Spectrum> referenceSpectrum() const = 0;
    virtual void
    setReferenceSpectrum(QSharedPointer<Spectrane::Spectrum> const &spectrum) const = 0;
    virtual double referenceMonitorReading() const = 0;
    virtual void setReferenceMonitorReading(double reading) const = 0;
    virtual int maximumUserCalibrations() const = 0;
    virtual QString userCalibrationName(int index) const = 0;
    // Unlike the reference setters, those for indexed entries are not const.
    virtual void setUserCalibrationName(int index, QString const &name) = 0;
    virtual double userCalibrationFactor(int index) const = 0;
    virtual void setUserCalibrationFactor(int index, double factor) = 0;
    virtual int maximumColorTemperatureLevels() const = 0;
    virtual double colorTemperatureAmperes(int level) const = 0;
    // Current and temperature of a level are written by separate calls, so updating a pair passes
    // through a state where only one of them is new.
    virtual void setColorTemperatureAmperes(int level, double amperes) = 0;
    virtual double colorTemperatureKelvin(int level) const = 0;
    virtual void setColorTemperatureKelvin(int level, double kelvin) = 0;
};

// The calibrations a lamp offers.
class ICalibration
{
public:
    // Allows deletion through this type. Without a QObject base, the class can be inherited next
    // to one by a lamp.
    virtual ~ICalibration() = default;

    virtual bool isCalibrationSupported() const = 0;
    // A process stays alive while a caller holds its pointer, even after the list is gone.
    virtual QList<QSharedPointer<ICalibrationProcess>> calibrationProcessList() const = 0;
    virtual QSharedPointer<ICalibrationProcess> calibrationProcess(int index) const = 0;
    virtual QSharedPointer<IChromaticityCalibration> chromaticityCalibration() = 0;
};

} // namespace Lamp
