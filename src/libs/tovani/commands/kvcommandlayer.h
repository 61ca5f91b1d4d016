#pragma once

#include <colorimeter/icolorimeter.h>
#include <colorimeter/icolorimeterprivate.h>
#include <meter/ichannel.h>
#include <meter/ireading.h>
#include <meter/meterstatus.h>

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <QScopedPointer>
#include <QSharedPointer>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Meter {
class IMessage;
class IMeterCorrection;
} // namespace Meter

namespace Spectrane {
class ColorMatchingFunction;
}

namespace Colorimeter {
class IAccessoryRadiometricCorrection;
class IApertureRadiometricCorrection;
class IWavelengthCorrection;
namespace Internal {
class IAccessoryRadiometricCorrectionEditor;
class IApertureRadiometricCorrectionEditor;
class IWavelengthCorrectionEditor;
} // namespace Internal
} // namespace Colorimeter

namespace Tovani {

class KVCIEData;
class KVChromaticityCorrection;
class KVLookupData;
class KVConfiguration;
class KVCorrection;
class KVIdentification;
class KVReferenceData;
class KVSetup;
class KVSystemConfiguration;
class KVSystemCorrection;

struct FlashRule;
struct ImageFamily;
struct sFirmwareSignatures;

// The command layer of one of the maker's meters: it holds the channel and
// the cached instrument images, builds every binary command, runs it on the
// channel and turns a failed exchange into a status report of the owner.
class KVCommandLayer : public Colorimeter::Internal::IColorimeterPrivate
{
    Q_OBJECT

public:
    explicit KVCommandLayer(Colorimeter::IColorimeter *owner);
    ~KVCommandLayer() override;

    bool executeMessage(Meter::IMessage &message, short attempts);
    bool checkVersion(int major, int minor);
    // The meter front that owns this layer; null for a layer made without one.
    Colorimeter::IColorimeter *meter() const { return m_owner; }

    KVConfiguration *config() const;
    KVSetup *setup() const;
    KVIdentification *idData();
    Meter::IReadingPtr lastReading() const;
    int modelNumber() const;
    QByteArray model() const;
    QByteArray serialNumber() const;
    void setModel(QByteArray const &model);
    bool isOpen() const { return m_open.load(); }
    quint8 setupChangeMask() const { return m_setupChangeMask.load(); }
    bool isSetupFlashPending() const { return m_setupFlashPending.load(); }

    // Opening, identification and the image transfers.
    bool open();
    bool close();
    // Lets the meter go at once, without another word to it: nothing more
    // is sent (a changed setup stays unsent, no closing command), the
    // exchange under way is cut short and its end waited for (it ends at
    // once), and the channel closed. For a program or a window that ends
    // and for a meter that does not answer: it never waits on the meter.
    // Exchanges are refused from here until the next open(). True when
    // this call closed the layer; false when it was closed, or a close()
    // under way (now without its exchanges) does that.
    bool dropLink();
    void cleanUp();
    bool verifyConnect();
    bool getHeadIDBuffer();
    bool getHeadID(KVIdentification *record);
    bool setHeadID(KVIdentification *record);
    // From now on a connection the channel makes again by itself must reach
    // the meter `expected` names (null: any meter).
    void expectOnReconnect(KVIdentification const *expected);
    bool verifyStructures();
    bool downloadConfig(KVConfiguration *target);
    bool uploadConfig(KVConfiguration *source);
    bool readConfigFromFlash(short *status);
    bool writeConfigToFlash(short *status);
    bool downloadSetup(KVSetup *target);
    bool uploadSetup(KVSetup *source, bool readBack, bool force);
    bool readSetupFromFlash(short *status);
    bool writeSetupToFlash(short *status);

    // Instrument image transfers: index selection, flash reload and store,
    // downloads and uploads with read-back.
    bool setBandwidthTransferIndex(short index);
    bool setAccessoryTransferIndex(short index);
    bool setApertureTransferIndex(short index);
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
    bool downloadChromaticityCorrection();
    bool downloadHeadCorrection(KVSystemCorrection *target);
    bool downloadReferenceData();
    bool downloadWavelengthCorrection(short index);
    bool downloadAccessoryCorrection(short index);
    bool downloadApertureCorrection(short index);
    bool downloadControlUnitConfig(KVSystemConfiguration *target);
    bool uploadChromaticityCorrection();
    // The chromaticity correction as the host last read it from or wrote it
    // into the meter: its record differs from it only while it holds an
    // edit not written yet.
    QByteArray chromaticityAsExchanged() const
    {
        std::lock_guard<std::mutex> locker(m_headCorrectionLock);
        return m_chromaticityAsExchanged;
    }
    bool uploadHeadCorrection(KVSystemCorrection *record);
    // The head correction as the meter holds it, kept at the first edit of
    // the cached record that is not uploaded yet; taking it ends the edit.
    void keepHeadCorrectionBeforeEdit(QByteArray const &image)
    {
        std::lock_guard<std::mutex> locker(m_headCorrectionLock);
        if (headCorrectionBeforeEdit.isEmpty())
            headCorrectionBeforeEdit = image;
    }
    QByteArray takeHeadCorrectionBeforeEdit()
    {
        std::lock_guard<std::mutex> locker(m_headCorrectionLock);
        QByteArray const image = headCorrectionBeforeEdit;
        headCorrectionBeforeEdit.clear();
        return image;
    }
    bool uploadReferenceData();
    bool uploadWavelengthCorrection(short index);
    bool uploadAccessoryCorrection(short index);
    bool uploadApertureCorrection(short index);
    bool uploadControlUnitConfig(short *status);

    // Colour tables of the meter (CIE data blocks, firmware 1.11 or later),
    // the spectral-match corrections kept at the last accessory indexes and
    // the images no record holds.
    bool setCIEDataIndex(short index);
    bool readCIEDataFromFlash(short *status = nullptr);
    bool writeCIEDataToFlash(short *status = nullptr);
    bool downloadCIEData(short id, KVCIEData &block);
    bool downloadCIEData(short id);
    // Reads the seven blocks of the lookup data into its record. Each block
    // is checked as it comes (the meter's reload word, the reply's length
    // and signature, the image's size and end marker, that the block is
    // the one asked for and that it holds a function) and proved: read again
    // until two reads in a row agree byte for byte, a few times at most
    // (another program's reads on the meter choose other blocks in between,
    // and a reply can hold one of them). A block that fails a check or
    // cannot be proved is left out of the record and named in
    // lookupDataProblems().
    bool downloadLookupData();
    // The lookup data read afresh from the meter (downloadLookupData()),
    // not the record read at its first use: what a backup holds. Null
    // where lookupData() gives none.
    KVLookupData *lookupDataReadNow();
    // One line for each lookup block the last read could not take, naming
    // the block and why; empty when every block came whole.
    QStringList lookupDataProblems() const { return m_lookupDataProblems; }
    // One status request, tried once: whether the meter answers now. A meter
    // that hangs costs one wait here, not one for each attempt.
    bool answersNow();
    bool uploadCIEData(short id, KVCIEData &block);
    bool uploadCIEData(short id);
    bool uploadLookupData();
    // `handedOut`, when given, tells whether the meter handed out an image
    // at all (one the record refused among them).
    bool downloadSpectralMatchCorrection(
        short index, QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> &correction,
        bool *handedOut = nullptr);
    bool uploadSpectralMatchCorrection(
        short index, QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> correction);
    bool readHeadCorrectionFromEeprom(short *status = nullptr);
    bool writeHeadCorrectionToEeprom(short *status = nullptr);
    bool initHeadCorrectionEeprom(short *status = nullptr);
    bool setBandwidthToPosition(short *status = nullptr);
    bool readLevelCorrectionFromFlash(short *status = nullptr);
    bool writeLevelCorrectionToFlash(short *status = nullptr);
    bool readBandwidthCorrectionFromFlash(short *status = nullptr);
    bool writeBandwidthCorrectionToFlash(short *status = nullptr);
    bool downloadLevelCorrection();
    bool uploadLevelCorrection();
    bool downloadBandwidthCorrection();
    bool uploadBandwidthCorrection();

    // Host-side records of the instrument images, downloaded on first use and
    // kept until the layer closes.
    using WavelengthCorrections = QMap<short, QSharedPointer<Colorimeter::IWavelengthCorrection>>;
    using AccessoryCorrections
        = QMap<short, QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>>;
    using ApertureCorrections
        = QMap<short, QSharedPointer<Colorimeter::IApertureRadiometricCorrection>>;
    QSharedPointer<Colorimeter::IWavelengthCorrection> wavelengthCorrection(short index);
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> accessoryCorrection(short index);
    QSharedPointer<Colorimeter::IApertureRadiometricCorrection> apertureCorrection(short index);
    Colorimeter::Internal::IWavelengthCorrectionEditor *wavelengthCorrectionEditor(short index);
    Colorimeter::Internal::IAccessoryRadiometricCorrectionEditor *
    accessoryCorrectionEditor(short index);
    Colorimeter::Internal::IApertureRadiometricCorrectionEditor *
    apertureCorrectionEditor(short index);
    WavelengthCorrections const &wavelengthCorrections();
    AccessoryCorrections const &accessoryCorrections();
    ApertureCorrections const &apertureCorrections();
    QSharedPointer<KVSystemCorrection> headCorrection();
    QSharedPointer<KVChromaticityCorrection> chromaticityCorrection();
    KVReferenceData *referenceData();
    KVSystemConfiguration *systemConfiguration();
    KVCorrection *correction();
    KVLookupData *lookupData();
    AccessoryCorrections const &matchCorrections();
    QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> matchCorrection(short index);
    bool setMatchCorrection(
        short index,
        QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> const &correction);
    int maxUserColorMatchingFunctions() const { return 3; }
    QSharedPointer<Spectrane::ColorMatchingFunction> userColorMatchingFunction(short index);
    // User functions are written block by block through the meter front's
    // colour-table uploads; this layer offers no shortcut for them.
    bool setUserColorMatchingFunction(short, QSharedPointer<Spectrane::ColorMatchingFunction> &)
    {
        return false;
    }
    // Kept for callers of the colorimeter interface; this meter has nothing
    // to update.
    void updateAccessoryCalibFromMatrices() { }
    bool isSystemConfigurationModified() const { return m_systemConfigurationChanged.load(); }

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
    // The host's record of the image takes `image`, as read from the meter
    // (a spectral-match slot's record is an empty one when its record
    // refuses it). The setup record keeps its edits not sent yet (the
    // bytes in which it differs from setupAsExchanged()) over the image.
    void takeHeldImage(HeldImage kind, short index, QByteArray const &image);
    // The setup as the host last read it from or wrote it into the meter.
    QByteArray setupAsExchanged() const
    {
        std::lock_guard<std::mutex> locker(m_headCorrectionLock);
        return m_setupAsExchanged;
    }
    // The host's record of a correction image takes what the meter holds
    // now (the same record, so that every holder of it sees the change):
    // what an editor or a calibration reads before it starts from the
    // record, as another program may have written the meter since the
    // record was read. False when the meter did not hand it out; the record
    // then keeps what it held.
    bool takeHeldImageAfresh(HeldImage kind, short index);
    // The bytes of the host's record of a correction image, as it holds
    // them now (read from the meter at its first use); empty without one.
    QByteArray heldRecordImage(HeldImage kind, short index);

    // Verified uploads of a record other than the cached one (a copy being
    // restored): on success the caller lets the cache take the bytes.
    bool uploadChromaticityCorrection(KVChromaticityCorrection const *record);
    bool uploadReferenceData(KVReferenceData const *record);
    bool uploadLookupData(KVLookupData *record);
    // How a lookup block's read ended.
    enum class BlockRead { Whole, Absent, AnotherBlock, Failed };
    // Reads lookup block `id` as downloadLookupBlock() does, and again until
    // two whole reads in a row agree (a reply that answered another
    // program's request between them is read again, within a bound, and
    // counts for neither); what a read that was not whole said, or that no
    // two agreed, in `problem`.
    BlockRead downloadProvedLookupBlock(short id, KVCIEData &block, QString *problem);
    // Reads lookup block `id` into `block` with every check of
    // downloadLookupData(); the reason of any other end than Whole in
    // `problem`.
    BlockRead downloadLookupBlock(short id, KVCIEData &block, QString *problem);
    QString lastExchangeFailure() const;
    bool uploadWavelengthCorrection(short index, Meter::IMeterCorrection const *record);
    bool uploadAccessoryCorrection(short index, Meter::IMeterCorrection const *record);
    bool uploadApertureCorrection(short index, Meter::IMeterCorrection const *record);
    // The cache takes an image the meter has verified: into its record of
    // the right class, else into a new one.
    void storeWavelengthCorrection(short index, QByteArray const &image);
    void storeAccessoryCorrection(short index, QByteArray const &image);
    void storeApertureCorrection(short index, QByteArray const &image);
    // A user function just written is read again on its next use.
    void dropUserColorMatchingFunction(short index);

    // The hardware tunnel of the factory tools (0x0E40): the interface test
    // and the remote hardware's serial number.
    bool testRemoteHardwareInterface();
    bool readRemoteHardwareSerialNumber(QByteArray &serial);
    bool writeRemoteHardwareSerialNumber(QByteArray &serial);
    bool compareRemoteHardwareSerialNumber(QByteArray &serial);

    // Firmware commands. The upgrade runs its exchanges through
    // firmwareCommand, which leaves the meter's status alone.
    bool firmwareCommand(short code, QByteArray const &payload, int replyLength, int readWait,
                         QByteArray *reply);
    bool uploadFirmwareSignatures(sFirmwareSignatures *record);
    bool downloadFirmwareSignatures(sFirmwareSignatures *record);
    bool testFirmwareSignatures();
    bool initFirmwareSignatures(sFirmwareSignatures *record);
    // The upgrade runs its boot-directive and page exchanges itself
    // (KVUpgrade); these steps of the command layer do nothing and answer
    // false.
    bool uploadBootDirective();
    bool uploadFirmwarePage();
    bool downloadFirmwarePage();
    bool testBootDirective();
    bool testFirmwareUpload();
    bool firmwareUpload();
    bool testFirmwareVerify();
    bool testFirmwareSave();
    bool resetMCU();

    // Measuring.
    bool measure(bool keepOptions);
    bool measure(short start, short end);
    bool measureAsync();
    bool measureAsync(short start, short end);
    bool getStatus();
    // The link check: one status request, asked only while no other
    // exchange of this meter runs (an exchange of another thread that comes
    // meanwhile waits for it), so that the check never makes a command of
    // the user's fail, nor takes a channel held by that command for a meter
    // gone. An unanswered request loses the link.
    enum class LinkAnswer { Answered, Unanswered, NotAsked };
    LinkAnswer checkLink();
    bool abortMeasure(short *status);
    bool downloadColorMeasurement();
    bool downloadMeasurement();
    bool download4KTemporal(short index, QByteArray &block);
    bool download6KTemporal(short index, QByteArray &block);
    void logMeasurementStatus(long long code);
    bool setMeasurementTransferIndex(short index);
    bool setLastMeasurementHeadIndex();
    bool setApertureToPosition();
    bool forceStandardMeasurementSetup(KVSetup *setup);
    bool uploadMeasurement();

    // The read wait of the measure command, from the configuration's longest
    // exposure and the setup's exposure multiplier.
    int measureReadWait() const;

    // True once after the link was lost under an open meter: the owner then
    // announces the meter closed.
    bool takeLinkLost() { return m_linkLost.exchange(false); }
    // The meter is taken for gone while open: no longer open, its channel
    // closed without a word to the meter, and linkLost() emitted. Nothing
    // while the meter is being closed or is closed already.
    void loseLink();

signals:
    // The channel closed itself under an open meter (the meter's connection
    // is gone), or the meter stopped answering a link check; emitted on the
    // thread of the failed exchange.
    void linkLost();

public slots:
    void channelChanged(Meter::IChannel::ChannelPtr channel);
    void setupChanged(int part);
    void systemConfigurationChanged();

private:
    // Holds the layer's exchanges for this thread while it lives: an
    // exchange of another thread (and a link check) waits until it goes,
    // this thread's own go through. A transfer of several exchanges (select
    // an index, then read or write at it) holds them throughout, so that no
    // other thread's selection comes between its steps.
    class ExchangeHold
    {
    public:
        explicit ExchangeHold(KVCommandLayer &layer);
        ~ExchangeHold();
        ExchangeHold(ExchangeHold const &) = delete;
        ExchangeHold &operator=(ExchangeHold const &) = delete;

    private:
        KVCommandLayer &m_layer;
    };

    bool report(Meter::MeterStatus::Type type, qint64 code, QString const &text);
    // Runs one command with the layer's conventions; `reply` receives the
    // reply payload when one is expected.
    bool command(short code, QByteArray const &payload, int replyLength, int readWait,
                 QByteArray *reply, int pause = 10, short attempts = 3);
    bool statusWordCommand(short code, int readWait, short *word);
    bool remoteSerialNumber(quint16 subCommand, QByteArray &serial, char const *failureText);
    // The image transfers: one path for every family (imagetransfers.cpp).
    using ImageSink = std::function<bool(QByteArray const &image)>;
    bool firmwareAllows(int minimumMinor);
    bool selectIndex(ImageFamily const &family, short index);
    bool flash(FlashRule const &rule, short *status, bool reportFailure = true);
    bool downloadImage(ImageFamily const &family, short index, bool decide, bool reportFailure,
                       ImageSink const &accept);
    bool uploadImage(ImageFamily const &family, short index, QByteArray const *image,
                     bool reportFailure = true);
    void clearImageCaches();
    bool takeMeasurement(bool force);
    // The asynchronous measurement, over the custom pixel range
    // {start, end} when `range` is given.
    bool measureAsynchronously(short const *range);
    bool downloadRecord(bool abortable = false);
    bool downloadSpectralRecord(bool abortable);
    bool abortRequested(bool abortable) const;
    bool downloadTemporal(short code, int size, short index, QByteArray &block, bool abortable,
                          bool *aborted);
    void setLastReading(Meter::IReadingPtr reading);

    Colorimeter::IColorimeter *m_owner;
    // Read by the user interface while a pool thread opens, measures or
    // closes; the change flags are also set from the thread that edits the
    // setup record.
    std::atomic<bool> m_open { false };
    std::atomic<bool> m_closing { false };
    std::atomic<bool> m_linkLost { false };
    // Set by dropLink(): every exchange is refused until the next open().
    std::atomic<bool> m_dropped { false };
    // The exchanges under way and the transfers holding them (their thread,
    // counted), and the link check (its thread), under the lock; an
    // exchange waits until the check and the exchanges of another thread
    // have ended.
    std::mutex m_exchangeLock;
    std::condition_variable m_checkEnded;
    int m_exchanges = 0;
    std::thread::id m_exchangeThread;
    bool m_checking = false;
    std::thread::id m_checkingThread;
    QByteArray m_model;
    QScopedPointer<KVConfiguration> m_configuration;
    QScopedPointer<KVSetup> m_setup;
    QScopedPointer<KVIdentification> m_identification;
    mutable std::mutex m_readingLock; // guards m_lastReading
    Meter::IReadingPtr m_lastReading;
    QScopedPointer<sFirmwareSignatures> m_firmwareSignatures;
    std::atomic<quint8> m_setupChangeMask { 0 };
    std::atomic<bool> m_setupFlashPending { false };
    std::atomic<bool> m_systemConfigurationChanged { false };
    QScopedPointer<KVSystemConfiguration> cachedSystemConfiguration;
    QScopedPointer<KVCorrection> cachedCorrection;
    // The head correction is read by the user interface (the overall factor,
    // the backup) while a pool thread opens, restores or closes the meter,
    // which replaces or drops it: the record's pointer and the image kept
    // before an edit are taken and changed under this lock only.
    mutable std::mutex m_headCorrectionLock;
    QSharedPointer<KVSystemCorrection> cachedHeadCorrection;
    // The head correction as the meter held it before an edit of the front
    // (the overall factor) that is not uploaded yet; empty without one.
    QByteArray headCorrectionBeforeEdit;
    QSharedPointer<KVChromaticityCorrection> cachedChromaticityCorrection;
    // Under the head correction's lock.
    QByteArray m_chromaticityAsExchanged;
    QByteArray m_setupAsExchanged;
    QScopedPointer<KVReferenceData> cachedReferenceData;
    WavelengthCorrections wavelengthCorrectionCache;
    AccessoryCorrections accessoryCorrectionCache;
    ApertureCorrections apertureCorrectionCache;
    QScopedPointer<KVLookupData> cachedLookupData;
    QStringList m_lookupDataProblems;
    AccessoryCorrections spectralMatchCache;
    QMap<short, QSharedPointer<Spectrane::ColorMatchingFunction>> userCmfCache;
};

} // namespace Tovani
