#pragma once

// The image families of the maker's meters: each family's commands, size,
// texts and the firmware it needs, in one table that every transfer of the
// driver's parts reads (the transfers themselves, the records, the colour
// tables).

#include "../kvcommandcodes.h"

#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <tovani/records/kvciedata.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvsetup.h>
#include <tovani/records/kvsystemconfiguration.h>

#include <QString>

namespace Tovani {
namespace Internal {

// How the status word of a reload or store command is judged when the
// caller does not take the word itself.
struct FlashRule
{
    enum Done : quint8 {
        WordIsOne, // 1 means done
        WordIsZero, // 0 means done
        ColourTable, // any word but 0 and 0xFFFF; 0xFFFF (no table) fails unreported
        Unjudged // the word is the caller's business; the result is the exchange's
    };

    short code;
    Done done;
    qint64 failureCode; // reported when not done; 0: never reported
    char const *failureText;
    // A reload the meter did not confirm is reported and the image read as
    // it stands; a store it did not confirm fails, so that an upload is never
    // taken as kept in flash when it is not.
    bool failsWhenNotDone;
    int minimumMinor; // firmware 1.x with x at least this; -1: any firmware
};

// One image family: its commands, its size and its texts.
struct ImageFamily
{
    short write, read;
    short select; // the index-select command, 0: none
    short selectOffset; // what the messages add to an index
    FlashRule reload, store;
    int size;
    int minimumMinor; // firmware needed for every transfer; -1: any
    char const *verifyText; // -105 when the read-back differs; %1 the index + 1
    char const *missingText; // -104 when there is nothing to upload; null: silent
};

// The table, with the waits and the rules its rows are made of.
namespace ImageFamilies {

inline constexpr int SelectWait = 500;
inline constexpr int ImageWait = 5000;
inline constexpr int AnyFirmware = -1;
inline constexpr int ColourTableFirmware = 11;

constexpr FlashRule reloadRule(short code, char const *text)
{
    return { code, FlashRule::WordIsOne, -103, text, false, AnyFirmware };
}

constexpr FlashRule storeRule(short code, char const *text, int minimumMinor = AnyFirmware)
{
    return { code, FlashRule::WordIsOne, -104, text, true, minimumMinor };
}

constexpr FlashRule zeroDoneRule(short code)
{
    return { code, FlashRule::WordIsZero, 0, nullptr, true, AnyFirmware };
}

inline constexpr FlashRule NoFlash { 0, FlashRule::Unjudged, 0, nullptr, false, AnyFirmware };

inline constexpr ImageFamily Configuration { 25,
                                             26,
                                             0,
                                             0,
                                             reloadRule(27, "Error reading configuration."),
                                             storeRule(28, "Error writing configuration."),
                                             KVConfiguration::ImageSize,
                                             AnyFirmware,
                                             "Error verifying configuration.",
                                             nullptr };
inline constexpr ImageFamily Setup { KVCommandCode::WriteSetup,
                                     KVCommandCode::ReadSetup,
                                     0,
                                     0,
                                     { 0x2240, FlashRule::WordIsOne, -103, "Error reading setup.",
                                       true, AnyFirmware },
                                     storeRule(0x2340, "Error writing setup.", 8),
                                     KVSetup::ImageSize,
                                     AnyFirmware,
                                     nullptr,
                                     nullptr };
inline constexpr ImageFamily Chromaticity { 21,
                                            22,
                                            0,
                                            0,
                                            reloadRule(23,
                                                       "Error reading chromaticity correction."),
                                            storeRule(24, "Error writing chromaticity correction."),
                                            KVChromaticityCorrection::ImageSize,
                                            AnyFirmware,
                                            "Error verifying chromaticity correction.",
                                            "No chromaticity correction available for upload." };
inline constexpr ImageFamily Head { 15,
                                    16,
                                    0,
                                    0,
                                    reloadRule(17, "Error reading system correction."),
                                    storeRule(18, "Error writing system correction."),
                                    KVSystemCorrection::ImageSize,
                                    AnyFirmware,
                                    "Error verifying system correction.",
                                    "No system correction available for upload." };
inline constexpr ImageFamily Reference { 48,
                                         49,
                                         0,
                                         0,
                                         reloadRule(50, "Error reading reference data."),
                                         storeRule(51, "Error writing reference data."),
                                         KVReferenceData::ImageSize,
                                         AnyFirmware,
                                         "Error verifying reference data.",
                                         "No reference data available for upload." };
inline constexpr ImageFamily Wavelength { 54,
                                          55,
                                          3,
                                          0,
                                          reloadRule(56, "Error reading spectral correction."),
                                          storeRule(57, "Error writing spectral correction."),
                                          KVWavelengthCorrection::ImageSize,
                                          AnyFirmware,
                                          "Error verifying wavelength correction.",
                                          "No wavelength correction available for upload." };
inline constexpr ImageFamily Accessory {
    44,
    45,
    43,
    0,
    { 46, FlashRule::WordIsOne, -103, "Error reading accessory correction.", true, AnyFirmware },
    storeRule(47, "Error writing accessory correction."),
    KVRadiometricCorrection::ImageSize,
    AnyFirmware,
    "Error verifying accessorry correction.",
    "No accessory calibration available for upload."
};
inline constexpr ImageFamily Aperture { 39,
                                        40,
                                        38,
                                        0,
                                        reloadRule(41, "Error reading aperture correction."),
                                        storeRule(42, "Error writing aperture correction."),
                                        KVRadiometricCorrection::ImageSize,
                                        AnyFirmware,
                                        "Error verifying aperture correction.",
                                        "No aperture correction available for upload." };
// The messages number the colour tables from 1.
inline constexpr ImageFamily ColourTables {
    0x2440,
    0x2540,
    0x2840,
    1,
    { 0x2640, FlashRule::ColourTable, -103, "Error reading color tables.", true,
      ColourTableFirmware },
    storeRule(0x2740, "Error writing reference tables.", ColourTableFirmware),
    KVCIEData::ImageSize,
    ColourTableFirmware,
    "Error verifying reference table %1.",
    nullptr
};
inline constexpr ImageFamily Level { 58,
                                     59,
                                     0,
                                     0,
                                     { 60, FlashRule::WordIsZero, -103,
                                       "Error reading level correction.", false, AnyFirmware },
                                     storeRule(61, "Error writing level correction."),
                                     18636,
                                     AnyFirmware,
                                     nullptr,
                                     nullptr };
inline constexpr ImageFamily Bandwidth {
    4, 5, 0, 0, zeroDoneRule(6), zeroDoneRule(7), 2048, AnyFirmware, nullptr, nullptr
};
inline constexpr ImageFamily ControlUnitImages {
    0x2040,      0x2140,  0,      0, NoFlash, NoFlash, KVSystemConfiguration::ImageSize,
    AnyFirmware, nullptr, nullptr
};

inline constexpr FlashRule EepromLoad {
    0x1240, FlashRule::Unjudged, 0, nullptr, false, AnyFirmware
};
inline constexpr FlashRule EepromSave {
    0x1340, FlashRule::Unjudged, 0, nullptr, false, AnyFirmware
};
inline constexpr FlashRule EepromInit = zeroDoneRule(0x1440);

inline constexpr int LookupBlocks = 7;
inline constexpr int ImageTransferUserFunctionBlock = 7; // first block of user function 0
// Spectral-match correction i lives at accessory index 19 - i.
inline constexpr short SpectralMatchBase = 19;

// A family's text, with %1 the index + 1 where it holds one.
inline QString familyText(char const *text, short index)
{
    QString const result = QString::fromLatin1(text);
    return result.contains(QLatin1String("%1")) ? result.arg(index + 1) : result;
}

} // namespace ImageFamilies
} // namespace Internal
} // namespace Tovani
