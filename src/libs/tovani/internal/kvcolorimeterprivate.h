#pragma once

#include <colorimeter/icolorimeter.h>
#include <meter/ichannel.h>
#include <meter/ireading.h>
#include <meter/meterstatus.h>

#include <QByteArray>
#include <QDateTime>
#include <QPointer>
#include <QScopedPointer>

#include <atomic>
#include <mutex>

namespace Meter {
class IMessage;
}

namespace Tovani {

class KVConfiguration;
class KVIdentification;
class KVSetup;

namespace Internal {

// The command layer of one of the maker's meters: it holds the channel and
// the cached instrument images, builds every binary command, runs it on the
// channel and turns a failed exchange into a status report of the owner.
class KVColorimeterPrivate : public Colorimeter::Internal::IColorimeterPrivate
{
    Q_OBJECT

public:
    explicit KVColorimeterPrivate(Colorimeter::IColorimeter *owner);
    ~KVColorimeterPrivate() override;

    bool executeMessage(Meter::IMessage &message, short attempts);
    bool checkVersion(int major, int minor);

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
    void cleanUp();
    bool verifyConnect();
    bool getHeadIDBuffer();
    bool getHeadID(KVIdentification *record);
    bool setHeadID(KVIdentification *record);
    bool verifyStructures();
    bool downloadConfig(KVConfiguration *target);
    bool uploadConfig(KVConfiguration *source);
    bool readConfigFromFlash(short *status);
    bool writeConfigToFlash(short *status);
    bool downloadSetup(KVSetup *target);
    bool uploadSetup(KVSetup *source, bool readBack, bool force);
    bool readSetupFromFlash(short *status);
    bool writeSetupToFlash(short *status);

    // Measuring.
    bool measure(bool keepOptions);
    bool measure(short start, short end);
    bool measureAsync();
    bool measureAsync(short start, short end);
    bool getStatus();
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

public slots:
    void channelChanged(Meter::IChannel::ChannelPtr channel);
    void setupChanged(int part);
    void systemConfigurationChanged();

private:
    bool report(Meter::MeterStatus::Type type, qint64 code, QString const &text);
    // Runs one command with the layer's conventions; `reply` receives the
    // reply payload when one is expected.
    bool command(short code, QByteArray const &payload, int replyLength, int readWait,
                 QByteArray *reply, int pause = 10, short attempts = 3);
    bool statusWordCommand(short code, int readWait, short *word);
    bool takeMeasurement(bool force);
    bool downloadRecord();
    bool downloadTemporal(short code, int size, short index, QByteArray &block);
    void setLastReading(Meter::IReadingPtr reading);

    Colorimeter::IColorimeter *m_owner;
    // Read by the user interface while a pool thread opens, measures or
    // closes; the change flags are also set from the thread that edits the
    // setup record.
    std::atomic<bool> m_open { false };
    QByteArray m_model;
    QScopedPointer<KVConfiguration> m_configuration;
    QScopedPointer<KVSetup> m_setup;
    QScopedPointer<KVIdentification> m_identification;
    mutable std::mutex m_readingLock; // guards m_lastReading
    Meter::IReadingPtr m_lastReading;
    QByteArray m_firmwareSignature;
    std::atomic<quint8> m_setupChangeMask { 0 };
    std::atomic<bool> m_setupFlashPending { false };
    std::atomic<bool> m_systemConfigurationChanged { false };
};

} // namespace Internal
} // namespace Tovani
