// Instrument image transfers of the command layer and the host-side records
// they fill.
#include "../kvchromaticitycorrection.h"
#include "../kvconfiguration.h"
#include "../kvcorrection.h"
#include "../kvradiometriccorrection.h"
#include "../kvreferencedata.h"
#include "../kvsystemconfiguration.h"
#include "../kvsystemcorrection.h"
#include "../kvwavelengthcorrection.h"
#include "kvcolorimeterprivate.h"

#include <meter/busyhelper.h>

namespace Tovani {
namespace Internal {

namespace {

QByteArray indexPayload(short index)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char(quint16(index) & 0xFF);
    bytes[1] = char(quint16(index) >> 8);
    return bytes;
}

constexpr int SelectWait = 500;
constexpr int ImageWait = 5000;

// Command codes of the image families: write, read, reload, store, select.
struct Family
{
    short write, read, reload, store, select;
    int size;
};

constexpr Family Chromaticity { 21, 22, 23, 24, 0, KVChromaticityCorrection::ImageSize };
constexpr Family Head { 15, 16, 17, 18, 0, KVSystemCorrection::ImageSize };
constexpr Family Reference { 48, 49, 50, 51, 0, KVReferenceData::ImageSize };
constexpr Family Wavelength { 54, 55, 56, 57, 3, KVWavelengthCorrection::ImageSize };
constexpr Family Accessory { 44, 45, 46, 47, 43, KVRadiometricCorrection::ImageSize };
constexpr Family Aperture { 39, 40, 41, 42, 38, KVRadiometricCorrection::ImageSize };
constexpr short ControlUnitWrite = 0x2040;
constexpr short ControlUnitRead = 0x2140;

} // namespace

// Index selection

bool KVColorimeterPrivate::setBandwidthTransferIndex(short index)
{
    return command(Wavelength.select, indexPayload(index), 0, SelectWait, nullptr);
}

bool KVColorimeterPrivate::setAccessoryTransferIndex(short index)
{
    return command(Accessory.select, indexPayload(index), 0, SelectWait, nullptr);
}

bool KVColorimeterPrivate::setApertureTransferIndex(short index)
{
    return command(Aperture.select, indexPayload(index), 0, SelectWait, nullptr);
}

// Flash reload and store

// A reload the meter did not confirm is reported and the image read as it
// stands; a store it did not confirm fails, so that an upload is never taken
// as kept in flash when it is not.
bool KVColorimeterPrivate::flashCommand(short code, short *status, qint64 failureCode,
                                        char const *failureText)
{
    short word = 0;
    if (!statusWordCommand(code, ImageWait, &word))
        return false;
    if (status) {
        *status = word;
        return true;
    }
    if (word == 1)
        return true;
    bool const reported
        = report(Meter::MeterStatus::Error, failureCode, QString::fromLatin1(failureText));
    return failureCode == -103 || reported;
}

bool KVColorimeterPrivate::readColorCorrectionFromFlash(short *status)
{
    return flashCommand(Chromaticity.reload, status, -103,
                        "Error reading chromaticity correction.");
}

bool KVColorimeterPrivate::writeColorCorrectionToFlash(short *status)
{
    return flashCommand(Chromaticity.store, status, -104, "Error writing chromaticity correction.");
}

bool KVColorimeterPrivate::readHeadCorrectionFromFlash(short *status)
{
    return flashCommand(Head.reload, status, -103, "Error reading system correction.");
}

bool KVColorimeterPrivate::writeHeadCorrectionToFlash(short *status)
{
    return flashCommand(Head.store, status, -104, "Error writing system correction.");
}

bool KVColorimeterPrivate::readReferenceDataFromFlash(short *status)
{
    return flashCommand(Reference.reload, status, -103, "Error reading reference data.");
}

bool KVColorimeterPrivate::writeReferenceDataToFlash(short *status)
{
    return flashCommand(Reference.store, status, -104, "Error writing reference data.");
}

bool KVColorimeterPrivate::readWavelengthCorrectionFromFlash(short *status)
{
    return flashCommand(Wavelength.reload, status, -103, "Error reading spectral correction.");
}

bool KVColorimeterPrivate::writeWavelengthCorrectionToFlash(short *status)
{
    return flashCommand(Wavelength.store, status, -104, "Error writing spectral correction.");
}

bool KVColorimeterPrivate::readApertureCorrectionFromFlash(short *status)
{
    return flashCommand(Aperture.reload, status, -103, "Error reading aperture correction.");
}

bool KVColorimeterPrivate::writeApertureCorrectionToFlash(short *status)
{
    return flashCommand(Aperture.store, status, -104, "Error writing aperture correction.");
}

bool KVColorimeterPrivate::readAccessoryCorrectionFromFlash(short *status, bool reportFailure)
{
    short word = 0;
    if (!statusWordCommand(Accessory.reload, ImageWait, &word))
        return false;
    if (status) {
        *status = word;
        return true;
    }
    if (word != 1 && reportFailure)
        report(Meter::MeterStatus::Error, -103,
               QStringLiteral("Error reading accessory correction."));
    return word == 1;
}

bool KVColorimeterPrivate::writeAccessoryCorrectionToFlash(short *status, bool reportFailure)
{
    short word = 0;
    if (!statusWordCommand(Accessory.store, ImageWait, &word))
        return false;
    if (status) {
        *status = word;
        return true;
    }
    if (word != 1 && reportFailure)
        report(Meter::MeterStatus::Error, -104,
               QStringLiteral("Error writing accessory correction."));
    return word == 1;
}

// Downloads: select, reload from flash, read.

bool KVColorimeterPrivate::downloadChromaticityCorrection()
{
    Meter::BusyHelper guard(m_owner);
    QByteArray image;
    if (!readColorCorrectionFromFlash()
        || !command(Chromaticity.read, QByteArray(), Chromaticity.size, ImageWait, &image))
        return false;
    if (!cachedChromaticityCorrection)
        cachedChromaticityCorrection.reset(new KVChromaticityCorrection(QByteArray()));
    cachedChromaticityCorrection->setData(image);
    return true;
}

bool KVColorimeterPrivate::downloadHeadCorrection(KVSystemCorrection *target)
{
    Meter::BusyHelper guard(m_owner);
    QByteArray image;
    if (!readHeadCorrectionFromFlash()
        || !command(Head.read, QByteArray(), Head.size, ImageWait, &image))
        return false;
    if (target)
        target->setData(image);
    else if (cachedHeadCorrection)
        cachedHeadCorrection->setData(image);
    else
        cachedHeadCorrection.reset(new KVSystemCorrection(image));
    return true;
}

bool KVColorimeterPrivate::downloadReferenceData()
{
    Meter::BusyHelper guard(m_owner);
    QByteArray image;
    if (!readReferenceDataFromFlash()
        || !command(Reference.read, QByteArray(), Reference.size, ImageWait, &image))
        return false;
    if (!cachedReferenceData)
        cachedReferenceData.reset(new KVReferenceData(QByteArray()));
    cachedReferenceData->setData(image);
    return true;
}

bool KVColorimeterPrivate::downloadWavelengthCorrection(short index)
{
    Meter::BusyHelper guard(m_owner);
    QSharedPointer<Colorimeter::IWavelengthCorrection> record
        = wavelengthCorrectionCache.value(index);
    auto *editor
        = dynamic_cast<Colorimeter::Internal::IWavelengthCorrectionEditor *>(record.data());
    if (!editor) {
        editor = new KVWavelengthCorrection(QByteArray());
        record.reset(editor);
    }
    QByteArray image;
    bool const done = setBandwidthTransferIndex(index) && readWavelengthCorrectionFromFlash()
        && command(Wavelength.read, QByteArray(), Wavelength.size, ImageWait, &image);
    if (done)
        editor->setData(image);
    wavelengthCorrectionCache.insert(index, record);
    return done;
}

bool KVColorimeterPrivate::downloadAccessoryCorrection(short index)
{
    Meter::BusyHelper guard(m_owner);
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> record
        = accessoryCorrectionCache.value(index);
    auto *editor = dynamic_cast<Colorimeter::Internal::IAccessoryRadiometricCorrectionEditor *>(
        record.data());
    if (!editor) {
        editor = new KVAccessoryRadiometricCorrection(QByteArray());
        record.reset(editor);
    }
    QByteArray image;
    bool done = setAccessoryTransferIndex(index);
    if (done) {
        // The reload is reported when refused; the image is read in any case.
        readAccessoryCorrectionFromFlash(nullptr, true);
        done = command(Accessory.read, QByteArray(), Accessory.size, ImageWait, &image);
    }
    if (done)
        editor->setData(image);
    accessoryCorrectionCache.insert(index, record);
    return done;
}

bool KVColorimeterPrivate::downloadApertureCorrection(short index)
{
    Meter::BusyHelper guard(m_owner);
    QSharedPointer<Colorimeter::IApertureRadiometricCorrection> record
        = apertureCorrectionCache.value(index);
    auto *editor = dynamic_cast<Colorimeter::Internal::IApertureRadiometricCorrectionEditor *>(
        record.data());
    if (!editor) {
        editor = new KVApertureRadiometricCorrection(QByteArray());
        record.reset(editor);
    }
    QByteArray image;
    bool const done = setApertureTransferIndex(index) && readApertureCorrectionFromFlash()
        && command(Aperture.read, QByteArray(), Aperture.size, ImageWait, &image);
    if (done)
        editor->setData(image);
    apertureCorrectionCache.insert(index, record);
    return done;
}

bool KVColorimeterPrivate::downloadControlUnitConfig(KVSystemConfiguration *target)
{
    Meter::BusyHelper guard(m_owner);
    KVSystemConfiguration *record = target ? target : cachedSystemConfiguration.data();
    if (!record)
        return false;
    QByteArray image;
    if (!command(ControlUnitRead, QByteArray(), KVSystemConfiguration::ImageSize, ImageWait,
                 &image))
        return false;
    record->setData(image);
    // Loading the record may signal a change; what was read is what the meter holds.
    m_systemConfigurationChanged = false;
    return true;
}

// Uploads: write, store in flash, reload, read back and compare.

bool KVColorimeterPrivate::verifyReadBack(short readCode, QByteArray const &image,
                                          char const *verifyText)
{
    QByteArray readBack;
    if (!command(readCode, QByteArray(), image.size(), ImageWait, &readBack))
        return false;
    if (readBack != image)
        return report(Meter::MeterStatus::Error, -105, QString::fromLatin1(verifyText));
    return true;
}

bool KVColorimeterPrivate::uploadChromaticityCorrection()
{
    Meter::BusyHelper guard(m_owner);
    if (!cachedChromaticityCorrection)
        return false;
    QByteArray const image = cachedChromaticityCorrection->data();
    if (!command(Chromaticity.write, image, 0, ImageWait, nullptr))
        return false;
    if (!writeColorCorrectionToFlash() || !readColorCorrectionFromFlash())
        return false;
    return verifyReadBack(Chromaticity.read, image, "Error verifying chromaticity correction.");
}

bool KVColorimeterPrivate::uploadHeadCorrection(KVSystemCorrection *record)
{
    Meter::BusyHelper guard(m_owner);
    KVSystemCorrection *source = record ? record : cachedHeadCorrection.data();
    if (!source)
        return false;
    QByteArray const image = source->data();
    if (!command(Head.write, image, 0, ImageWait, nullptr))
        return false;
    if (!writeHeadCorrectionToFlash() || !readHeadCorrectionFromFlash())
        return false;
    return verifyReadBack(Head.read, image, "Error verifying system correction.");
}

bool KVColorimeterPrivate::uploadReferenceData()
{
    Meter::BusyHelper guard(m_owner);
    if (!cachedReferenceData)
        return false;
    QByteArray const image = cachedReferenceData->data();
    if (!command(Reference.write, image, 0, ImageWait, nullptr))
        return false;
    if (!writeReferenceDataToFlash() || !readReferenceDataFromFlash())
        return false;
    return verifyReadBack(Reference.read, image, "Error verifying reference data.");
}

bool KVColorimeterPrivate::uploadWavelengthCorrection(short index)
{
    Meter::BusyHelper guard(m_owner);
    if (!setBandwidthTransferIndex(index))
        return false;
    QSharedPointer<Colorimeter::IWavelengthCorrection> const record
        = wavelengthCorrectionCache.value(index);
    if (!record)
        return report(Meter::MeterStatus::Error, -104,
                      QStringLiteral("No wavelength correction available for upload."));
    QByteArray const image = record->data();
    if (!command(Wavelength.write, image, 0, ImageWait, nullptr))
        return false;
    if (!writeWavelengthCorrectionToFlash() || !readWavelengthCorrectionFromFlash())
        return false;
    return verifyReadBack(Wavelength.read, image, "Error verifying wavelength correction.");
}

bool KVColorimeterPrivate::uploadAccessoryCorrection(short index)
{
    Meter::BusyHelper guard(m_owner);
    if (!setAccessoryTransferIndex(index))
        return false;
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> const record
        = accessoryCorrectionCache.value(index);
    if (!record)
        return report(Meter::MeterStatus::Error, -104,
                      QStringLiteral("No accessory calibration available for upload."));
    QByteArray const image = record->data();
    if (!command(Accessory.write, image, 0, ImageWait, nullptr))
        return false;
    // A store the meter refused is reported; going on to the reload and the
    // comparison would otherwise hide it behind a successful upload.
    if (!writeAccessoryCorrectionToFlash(nullptr, true)
        || !readAccessoryCorrectionFromFlash(nullptr, true))
        return false;
    return verifyReadBack(Accessory.read, image, "Error verifying accessorry correction.");
}

bool KVColorimeterPrivate::uploadApertureCorrection(short index)
{
    Meter::BusyHelper guard(m_owner);
    if (!setApertureTransferIndex(index))
        return false;
    QSharedPointer<Colorimeter::IApertureRadiometricCorrection> const record
        = apertureCorrectionCache.value(index);
    if (!record)
        return report(Meter::MeterStatus::Error, -104,
                      QStringLiteral("No aperture correction available for upload."));
    QByteArray const image = record->data();
    if (!command(Aperture.write, image, 0, ImageWait, nullptr))
        return false;
    if (!writeApertureCorrectionToFlash() || !readApertureCorrectionFromFlash())
        return false;
    return verifyReadBack(Aperture.read, image, "Error verifying aperture correction.");
}

bool KVColorimeterPrivate::uploadControlUnitConfig(short *status)
{
    Meter::BusyHelper guard(m_owner);
    if (!cachedSystemConfiguration)
        return false;
    if (!m_systemConfigurationChanged)
        return true;
    if (!command(ControlUnitWrite, cachedSystemConfiguration->data(), 0, ImageWait, nullptr))
        return false;
    if (status)
        *status = 0;
    m_systemConfigurationChanged = false;
    return true;
}

// Cached records

QSharedPointer<Colorimeter::IWavelengthCorrection>
KVColorimeterPrivate::wavelengthCorrection(short index)
{
    auto const cached = wavelengthCorrectionCache.constFind(index);
    if (cached != wavelengthCorrectionCache.constEnd())
        return *cached;
    Meter::BusyHelper guard(m_owner);
    if (downloadWavelengthCorrection(index))
        return wavelengthCorrectionCache.value(index);
    return {};
}

QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>
KVColorimeterPrivate::accessoryCorrection(short index)
{
    auto const cached = accessoryCorrectionCache.constFind(index);
    if (cached != accessoryCorrectionCache.constEnd())
        return *cached;
    Meter::BusyHelper guard(m_owner);
    if (downloadAccessoryCorrection(index))
        return accessoryCorrectionCache.value(index);
    return {};
}

QSharedPointer<Colorimeter::IApertureRadiometricCorrection>
KVColorimeterPrivate::apertureCorrection(short index)
{
    auto const cached = apertureCorrectionCache.constFind(index);
    if (cached != apertureCorrectionCache.constEnd())
        return *cached;
    Meter::BusyHelper guard(m_owner);
    if (downloadApertureCorrection(index))
        return apertureCorrectionCache.value(index);
    return {};
}

Colorimeter::Internal::IWavelengthCorrectionEditor *
KVColorimeterPrivate::wavelengthCorrectionEditor(short index)
{
    return dynamic_cast<Colorimeter::Internal::IWavelengthCorrectionEditor *>(
        wavelengthCorrection(index).data());
}

Colorimeter::Internal::IAccessoryRadiometricCorrectionEditor *
KVColorimeterPrivate::accessoryCorrectionEditor(short index)
{
    return dynamic_cast<Colorimeter::Internal::IAccessoryRadiometricCorrectionEditor *>(
        accessoryCorrection(index).data());
}

Colorimeter::Internal::IApertureRadiometricCorrectionEditor *
KVColorimeterPrivate::apertureCorrectionEditor(short index)
{
    return dynamic_cast<Colorimeter::Internal::IApertureRadiometricCorrectionEditor *>(
        apertureCorrection(index).data());
}

KVColorimeterPrivate::WavelengthCorrections const &KVColorimeterPrivate::wavelengthCorrections()
{
    Meter::BusyHelper guard(m_owner);
    for (short i = 0; i < m_configuration->bandwidths().size(); ++i)
        wavelengthCorrection(i);
    return wavelengthCorrectionCache;
}

KVColorimeterPrivate::AccessoryCorrections const &KVColorimeterPrivate::accessoryCorrections()
{
    Meter::BusyHelper guard(m_owner);
    for (short i = 0; i < m_configuration->accessories().size(); ++i)
        accessoryCorrection(i);
    return accessoryCorrectionCache;
}

KVColorimeterPrivate::ApertureCorrections const &KVColorimeterPrivate::apertureCorrections()
{
    Meter::BusyHelper guard(m_owner);
    for (short i = 0; i < m_configuration->apertures().size(); ++i)
        apertureCorrection(i);
    return apertureCorrectionCache;
}

QSharedPointer<KVSystemCorrection> KVColorimeterPrivate::headCorrection()
{
    if (!cachedHeadCorrection && m_open) {
        Meter::BusyHelper guard(m_owner);
        downloadHeadCorrection(nullptr);
    }
    return cachedHeadCorrection;
}

QSharedPointer<KVChromaticityCorrection> KVColorimeterPrivate::chromaticityCorrection()
{
    if (!cachedChromaticityCorrection && m_open) {
        Meter::BusyHelper guard(m_owner);
        downloadChromaticityCorrection();
    }
    return cachedChromaticityCorrection;
}

KVReferenceData *KVColorimeterPrivate::referenceData()
{
    if (cachedReferenceData || !m_open)
        return cachedReferenceData.data();
    Meter::BusyHelper guard(m_owner);
    downloadReferenceData();
    return cachedReferenceData.data();
}

KVSystemConfiguration *KVColorimeterPrivate::systemConfiguration()
{
    if (cachedSystemConfiguration || !m_open)
        return cachedSystemConfiguration.data();
    QScopedPointer<KVSystemConfiguration> record(new KVSystemConfiguration(QByteArray()));
    {
        Meter::BusyHelper guard(m_owner);
        if (!downloadControlUnitConfig(record.data()))
            return nullptr;
    }
    cachedSystemConfiguration.reset(record.take());
    connect(cachedSystemConfiguration.data(), &KVSystemConfiguration::changed, this,
            &KVColorimeterPrivate::systemConfigurationChanged);
    return cachedSystemConfiguration.data();
}

KVCorrection *KVColorimeterPrivate::correction()
{
    if (!cachedCorrection)
        cachedCorrection.reset(new KVCorrection);
    return cachedCorrection.data();
}

void KVColorimeterPrivate::clearImageCaches()
{
    cachedSystemConfiguration.reset();
    cachedCorrection.reset();
    cachedHeadCorrection.reset();
    cachedChromaticityCorrection.reset();
    cachedReferenceData.reset();
    wavelengthCorrectionCache.clear();
    accessoryCorrectionCache.clear();
    apertureCorrectionCache.clear();
    m_systemConfigurationChanged = false;
}

} // namespace Internal
} // namespace Tovani
