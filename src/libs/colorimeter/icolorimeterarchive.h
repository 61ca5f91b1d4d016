/*
 * Gives read access to the parts of a colorimeter backup, each handed out as a shared pointer to
 * its own interface. Some corrections exist in several variants and are chosen by a bandwidth,
 * aperture or accessory number. Apart from the configuration, nothing can be replaced through this
 * interface.
 */
#pragma once

#include <meter/imeterarchive.h>

#include <QSharedPointer>

namespace Colorimeter {

// Forward declarations are enough to declare the functions below; code that uses a returned object
// has to include that interface's own header.
class IAccessoryRadiometricCorrection;
class IApertureRadiometricCorrection;
class IChromaticityCorrection;
class IColorimeterConfiguration;
class IColorimeterLookupData;
class IColorimeterReferenceData;
class IColorimeterSetup;
class ISystemCorrection;
class IWavelengthCorrection;

// The backup archive of a colorimeter with typed access to the images it holds.
class IColorimeterArchive : public Meter::IMeterArchive
{
public:
    virtual QSharedPointer<IColorimeterConfiguration> configuration() const = 0;
    virtual QSharedPointer<IColorimeterSetup> setup() const = 0;
    virtual QSharedPointer<ISystemCorrection> systemCorrection() const = 0;
    virtual QSharedPointer<IChromaticityCorrection> chromaticityCorrection() const = 0;
    virtual QSharedPointer<IWavelengthCorrection> wavelengthCorrection(short bandwidth) const = 0;
    virtual QSharedPointer<IApertureRadiometricCorrection>
    apertureRadiometricCorrection(short aperture) const = 0;
    virtual QSharedPointer<IAccessoryRadiometricCorrection>
    accessoryRadiometricCorrection(short accessory) const = 0;
    virtual QSharedPointer<IColorimeterReferenceData> referenceData() const = 0;
    virtual QSharedPointer<IColorimeterLookupData> lookupData() const = 0;
    virtual void
    setConfiguration(QSharedPointer<IColorimeterConfiguration> configuration) const = 0;
};

} // namespace Colorimeter
