#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QScopedPointer>

#include <atomic>
#include <mutex>

namespace Tovani {

class KVConfiguration;
class KVExchange;
class KVIdentification;
class KVSetup;

// Who and how the meter is, as the host holds it between an opening and
// the close: its identification, its configuration and its measurement
// setup, each read from the meter (the setup also written back), and the
// firmware test that gates several operations of the other parts.
class KVSession
{
    Q_DECLARE_TR_FUNCTIONS(Tovani::KVSession)

public:
    explicit KVSession(KVExchange &exchange);
    ~KVSession();

    bool isOpen() const;
    // True exactly when the identification's firmware version has the major
    // number `major` and a minor one of at least `minor`; the record is read
    // first when an open meter has none yet.
    bool checkVersion(int major, int minor);

    // The configuration and setup records: never null, empty while the
    // meter is not open.
    KVConfiguration *config() const;
    KVSetup *setup() const;
    // The identification record, read first when an open meter has none
    // yet; null without one.
    KVIdentification *idData();
    int modelNumber() const;
    QByteArray model() const;
    QByteArray serialNumber() const;
    // The model named before opening: one of the meter object's models.
    void setModel(QByteArray const &model);
    // Which parts of the setup differ from the meter's (bit 0 the whole
    // image, bits 1 and 2 its two parts), and whether an upload waits to be
    // stored in the meter's flash at close.
    quint8 setupChangeMask() const { return m_setupChangeMask.load(); }
    bool isSetupFlashPending() const { return m_setupFlashPending.load(); }
    void setupChanged(int part);
    // Reports -102 and answers false unless the meter is open.
    bool verifyConnect();

    // Identification and structure check.
    bool getHeadIDBuffer();
    bool getHeadID(KVIdentification *record);
    bool setHeadID(KVIdentification *record);
    // From now on a connection the channel makes again by itself must reach
    // the meter `expected` names (null: any meter).
    void expectOnReconnect(KVIdentification const *expected);
    bool verifyStructures();

    // Setup transfers (the flash commands are with the image transfers).
    bool downloadSetup(KVSetup *target);
    bool uploadSetup(KVSetup *source, bool readBack, bool force);
    // The setup as the host last read it from or wrote it into the meter.
    QByteArray setupAsExchanged() const;
    // The setup record takes `image`, as read from the meter, keeping its
    // edits not sent yet (the bytes in which it differs from
    // setupAsExchanged()) over it.
    void takeSetupImage(QByteArray const &image);

    // The records emptied, the identification dropped: at the close, and
    // after an opening that failed.
    void cleanUp();

private:
    KVExchange &m_exchange;
    QByteArray m_model;
    QScopedPointer<KVConfiguration> m_configuration;
    QScopedPointer<KVSetup> m_setup;
    QScopedPointer<KVIdentification> m_identification;
    // Also set from the thread that edits the setup record.
    std::atomic<quint8> m_setupChangeMask { 0 };
    std::atomic<bool> m_setupFlashPending { false };
    // The setup is read and written on the pool while an editor asks what
    // was exchanged: taken and changed under this lock only.
    mutable std::mutex m_exchangedLock;
    QByteArray m_setupAsExchanged;
};

} // namespace Tovani
