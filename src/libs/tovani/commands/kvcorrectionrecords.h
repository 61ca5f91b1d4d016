#pragma once

#include <QByteArray>
#include <QScopedPointer>
#include <QSharedPointer>

#include <atomic>
#include <mutex>

namespace Tovani {

class KVChromaticityCorrection;
class KVCorrection;
class KVExchange;
class KVImageTransfers;
class KVReferenceData;
class KVSession;
class KVSystemConfiguration;
class KVSystemCorrection;

// The host's records of the images the meter holds once: the head (system)
// correction, the chromaticity correction, the reference data, the control
// unit's configuration and the correction container over them. Each is
// downloaded at its first use while the meter is open and kept until the
// meter closes; the uploads write the record, or a copy being restored.
class KVCorrectionRecords
{
public:
    KVCorrectionRecords(KVExchange &exchange, KVSession &session, KVImageTransfers &transfers);
    ~KVCorrectionRecords();

    QSharedPointer<KVSystemCorrection> headCorrection();
    QSharedPointer<KVChromaticityCorrection> chromaticityCorrection();
    KVReferenceData *referenceData();
    KVSystemConfiguration *systemConfiguration();
    KVCorrection *correction();
    bool isSystemConfigurationModified() const { return m_systemConfigurationChanged.load(); }
    void systemConfigurationChanged() { m_systemConfigurationChanged = true; }

    bool downloadChromaticityCorrection();
    // Into `target`, else into the record.
    bool downloadHeadCorrection(KVSystemCorrection *target);
    bool downloadReferenceData();
    bool downloadControlUnitConfig(KVSystemConfiguration *target);
    // The record's image, or (verified) that of a record other than the
    // cached one (a copy being restored): on success the caller lets the
    // record take the bytes. A record that is missing or empty is nothing
    // to upload, reported with -104.
    bool uploadChromaticityCorrection();
    bool uploadChromaticityCorrection(KVChromaticityCorrection const *record);
    // Null: the record.
    bool uploadHeadCorrection(KVSystemCorrection *record);
    bool uploadReferenceData();
    bool uploadReferenceData(KVReferenceData const *record);
    bool uploadControlUnitConfig(short *status);

    // The chromaticity correction as the host last read it from or wrote it
    // into the meter: its record differs from it only while it holds an
    // edit not written yet.
    QByteArray chromaticityAsExchanged() const;
    // The record takes `image`, as read from the meter (the head
    // correction's edit not uploaded yet ends).
    void takeHeadImage(QByteArray const &image);
    void takeChromaticityImage(QByteArray const &image);
    void takeReferenceImage(QByteArray const &image);

    // The head correction as the meter holds it, kept at the first edit of
    // the cached record that is not uploaded yet; taking it ends the edit.
    void keepHeadCorrectionBeforeEdit(QByteArray const &image);
    QByteArray takeHeadCorrectionBeforeEdit();
    // The overall factor of the head correction (1 without a usable
    // record); an edit changes the record only, kept as above, and is sent
    // with the correction's save.
    float overallFactor();
    void setOverallFactor(float factor);

    // Every record dropped: at the close.
    void clear();

private:
    KVExchange &m_exchange;
    KVSession &m_session;
    KVImageTransfers &m_transfers;
    QScopedPointer<KVSystemConfiguration> cachedSystemConfiguration;
    std::atomic<bool> m_systemConfigurationChanged { false };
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
    QScopedPointer<KVReferenceData> cachedReferenceData;
};

} // namespace Tovani
