#pragma once

#include <QByteArray>

#include <functional>

namespace Tovani {

class KVConfiguration;
class KVExchange;
class KVSession;

namespace Internal {
struct FlashRule;
struct ImageFamily;
} // namespace Internal

// The transfers of the meter's fixed-size images and its flash storage:
// for each image family (configuration, setup, corrections, colour tables,
// control unit) the index selection, the reload of the working copy from
// flash and its store, the download (reload, read) and the upload (write,
// store, reload, read back, compare). Every family goes through the same
// three paths, driven by the family table (internal/imagefamilies.h), which
// the parts that keep the host's records use too.
class KVImageTransfers
{
public:
    KVImageTransfers(KVExchange &exchange, KVSession &session);
    ~KVImageTransfers();

    // The three paths, and the firmware they need (1.x with x at least
    // `minimumMinor`; -1: any).
    using ImageSink = std::function<bool(QByteArray const &image)>;
    bool firmwareAllows(int minimumMinor);
    bool selectIndex(Internal::ImageFamily const &family, short index);
    // A reload or store; with `status` the caller takes the word itself,
    // else the family's rule judges it.
    bool flash(Internal::FlashRule const &rule, short *status, bool reportFailure = true);
    // Select, reload from flash, read; `accept` takes the image and gives
    // the result. A reload that does not `decide` is sent and its answer
    // only reported.
    bool downloadImage(Internal::ImageFamily const &family, short index, bool decide,
                       bool reportFailure, ImageSink const &accept);
    // Select, write, store in flash, reload, read back and compare. A null
    // image is nothing to upload, found after the select.
    bool uploadImage(Internal::ImageFamily const &family, short index, QByteArray const *image,
                     bool reportFailure = true);
    // The upload of a record's image. A record that is missing or holds the
    // empty image (a refused or failed download leaves one cached) is
    // nothing to upload: sending it would write the empty default over what
    // the meter holds. It is reported with -104.
    template<typename Record>
    bool uploadRecord(Internal::ImageFamily const &family, short index, Record const *record)
    {
        bool const holds = record && !record->isEmpty();
        QByteArray const image = holds ? record->data() : QByteArray();
        return uploadImage(family, index, holds ? &image : nullptr);
    }

    // The configuration (into the opened meter's record without a target)
    // and the setup's flash commands.
    bool downloadConfig(KVConfiguration *target);
    bool uploadConfig(KVConfiguration *source);
    bool readConfigFromFlash(short *status);
    bool writeConfigToFlash(short *status);
    bool readSetupFromFlash(short *status);
    bool writeSetupToFlash(short *status);

    // Index selection.
    bool setBandwidthTransferIndex(short index);
    bool setAccessoryTransferIndex(short index);
    bool setApertureTransferIndex(short index);
    bool setCIEDataIndex(short index);

    // Flash reload and store, and the head correction's EEPROM.
    bool readColorCorrectionFromFlash(short *status = nullptr);
    bool writeColorCorrectionToFlash(short *status = nullptr);
    bool readHeadCorrectionFromFlash(short *status = nullptr);
    bool writeHeadCorrectionToFlash(short *status = nullptr);
    bool readReferenceDataFromFlash(short *status = nullptr);
    bool writeReferenceDataToFlash(short *status = nullptr);
    bool readWavelengthCorrectionFromFlash(short *status = nullptr);
    bool writeWavelengthCorrectionToFlash(short *status = nullptr);
    bool readApertureCorrectionFromFlash(short *status = nullptr);
    bool writeApertureCorrectionToFlash(short *status = nullptr);
    bool readAccessoryCorrectionFromFlash(short *status, bool report);
    bool writeAccessoryCorrectionToFlash(short *status, bool report);
    bool readCIEDataFromFlash(short *status = nullptr);
    bool writeCIEDataToFlash(short *status = nullptr);
    bool readLevelCorrectionFromFlash(short *status = nullptr);
    bool writeLevelCorrectionToFlash(short *status = nullptr);
    bool readBandwidthCorrectionFromFlash(short *status = nullptr);
    bool writeBandwidthCorrectionToFlash(short *status = nullptr);
    bool readHeadCorrectionFromEeprom(short *status = nullptr);
    bool writeHeadCorrectionToEeprom(short *status = nullptr);
    bool initHeadCorrectionEeprom(short *status = nullptr);

    // The level and bandwidth corrections, which have no record, and the
    // bandwidth's move to its position.
    bool downloadLevelCorrection();
    bool uploadLevelCorrection();
    bool downloadBandwidthCorrection();
    bool uploadBandwidthCorrection();
    bool setBandwidthToPosition(short *status = nullptr);

    // A correction image as the meter holds it now, read past the host's
    // records (which keep the copy read when it was first used): what a
    // calibration compares with the copy it started from before it writes.
    // The reference data (index 0) holds a KV-410's match corrections; a
    // spectral-match slot (index 0 to 2) is the accessory image at 19, 18 or
    // 17, read even when the meter refuses to reload it (an empty slot).
    enum class HeldImage {
        Head,
        Chromaticity,
        Wavelength,
        Accessory,
        Aperture,
        Reference,
        SpectralMatch,
        Setup
    };
    bool readHeldImage(HeldImage kind, short index, QByteArray &image);

private:
    // What a download and an upload begin with: the firmware checked, the
    // meter marked busy and held, the index selected; then `transfer`.
    bool onFamily(Internal::ImageFamily const &family, short index,
                  std::function<bool()> const &transfer);
    // The family's read command alone, and its write command with an image
    // of zeroes.
    bool readWhole(Internal::ImageFamily const &family);
    bool writeZeroes(Internal::ImageFamily const &family);

    KVExchange &m_exchange;
    KVSession &m_session;
};

} // namespace Tovani
