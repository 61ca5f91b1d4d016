#pragma once

#include <QByteArray>
#include <QMap>
#include <QSharedPointer>

namespace Meter {
class IMeterCorrection;
}

namespace Colorimeter {
class IAccessoryRadiometricCorrection;
class IApertureRadiometricCorrection;
class IWavelengthCorrection;
class IAccessoryRadiometricCorrectionEditor;
class IApertureRadiometricCorrectionEditor;
class IWavelengthCorrectionEditor;
} // namespace Colorimeter

namespace Tovani {

class KVExchange;
class KVImageTransfers;
class KVSession;

// The host's records of the corrections the meter holds for each of its
// optical elements: the wavelength correction of each bandwidth, the
// radiometric correction of each accessory and aperture, and the three
// spectral-match corrections kept at the last accessory indexes. Each is
// downloaded at its first use and kept until the meter closes.
class KVElementCorrections
{
public:
    KVElementCorrections(KVExchange &exchange, KVSession &session, KVImageTransfers &transfers);
    ~KVElementCorrections();

    using WavelengthCorrections = QMap<short, QSharedPointer<Colorimeter::IWavelengthCorrection>>;
    using AccessoryCorrections
        = QMap<short, QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>>;
    using ApertureCorrections
        = QMap<short, QSharedPointer<Colorimeter::IApertureRadiometricCorrection>>;
    QSharedPointer<Colorimeter::IWavelengthCorrection> wavelengthCorrection(short index);
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> accessoryCorrection(short index);
    QSharedPointer<Colorimeter::IApertureRadiometricCorrection> apertureCorrection(short index);
    Colorimeter::IWavelengthCorrectionEditor *wavelengthCorrectionEditor(short index);
    Colorimeter::IAccessoryRadiometricCorrectionEditor *accessoryCorrectionEditor(short index);
    Colorimeter::IApertureRadiometricCorrectionEditor *apertureCorrectionEditor(short index);
    // Every element's record, each downloaded first where it was not.
    WavelengthCorrections const &wavelengthCorrections();
    AccessoryCorrections const &accessoryCorrections();
    ApertureCorrections const &apertureCorrections();

    bool downloadWavelengthCorrection(short index);
    bool downloadAccessoryCorrection(short index);
    bool downloadApertureCorrection(short index);
    // The record's image, or (verified) that of a record other than the
    // cached one (a copy being restored).
    bool uploadWavelengthCorrection(short index);
    bool uploadWavelengthCorrection(short index, Meter::IMeterCorrection const *record);
    bool uploadAccessoryCorrection(short index);
    bool uploadAccessoryCorrection(short index, Meter::IMeterCorrection const *record);
    bool uploadApertureCorrection(short index);
    bool uploadApertureCorrection(short index, Meter::IMeterCorrection const *record);
    // The record takes an image the meter has verified: into its record of
    // the right class, else into a new one.
    void storeWavelengthCorrection(short index, QByteArray const &image);
    void storeAccessoryCorrection(short index, QByteArray const &image);
    void storeApertureCorrection(short index, QByteArray const &image);
    // Kept for callers of the colorimeter interface; this meter has nothing
    // to update.
    void updateAccessoryCalibFromMatrices() { }

    // The spectral-match corrections, slot i at accessory index 19 - i
    // (firmware 1.40 or later). `handedOut`, when given, tells whether the
    // meter handed out an image at all (one the record refused among them).
    AccessoryCorrections const &matchCorrections();
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> matchCorrection(short index);
    bool setMatchCorrection(
        short index,
        QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> const &correction);
    bool downloadSpectralMatchCorrection(
        short index, QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> &correction,
        bool *handedOut = nullptr);
    bool uploadSpectralMatchCorrection(
        short index, QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> correction);
    // The slot's record takes `image`, as read from the meter: an empty
    // record when a record refuses it; the record a write put into the slot
    // stays when it holds the image.
    void takeMatchImage(short index, QByteArray const &image);

    // Every record dropped: at the close.
    void clear();

private:
    KVExchange &m_exchange;
    KVSession &m_session;
    KVImageTransfers &m_transfers;
    WavelengthCorrections wavelengthCorrectionCache;
    AccessoryCorrections accessoryCorrectionCache;
    ApertureCorrections apertureCorrectionCache;
    AccessoryCorrections spectralMatchCache;
};

} // namespace Tovani
