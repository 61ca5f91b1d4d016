#pragma once

#include "kvimages.h"

#include <meterpeer.h>

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>

#include <functional>
#include <mutex>

// A KV meter that answers the binary command set from its instrument images,
// keeps what is uploaded to it, measures with a delay and misbehaves on
// demand. It serves TCP on a loopback port and a pseudo-terminal through the
// meter peer; its handler runs on the peer's thread, so every image and
// setting is guarded by one lock (a standard one, whose hand-overs a thread
// checker can see).
class KVSimulator : public QObject
{
    Q_OBJECT

public:
    explicit KVSimulator(KVImages::Meter const &meter = KVImages::Meter(),
                         QObject *parent = nullptr);
    ~KVSimulator() override;

    bool listenTcp(quint16 port = 0);
    quint16 port() const;
    bool openPty();
    QString ptyPath() const;
    MeterTest::MeterPeer *peer() { return &m_peer; }

    // Images the meter answers with.
    void setIdentification(QByteArray const &image);
    void setStructureTable(QByteArray const &table);
    void setStructureWord(int index, quint16 value);
    void setConfiguration(QByteArray const &image);
    QByteArray configuration() const;
    void setSetup(QByteArray const &image);
    QByteArray setup() const;
    // Every record handed over, scripted ones too, is measured as a meter
    // measures: the time of the capture where it holds none, and a spectral
    // record's tristimulus values from its spectrum (KVImages::stampMeasurement).
    void setColorRecord(QByteArray const &record);
    void setSpectralRecord(QByteArray const &record);
    void setTemporalBlocks(QList<QByteArray> const &blocks);
    // A record made for each record request (12 spectral, 20 colour) from the
    // setup the meter measures with; `index` counts the requests since the
    // script was set. An empty record falls back to the fixed one. The
    // script runs on the peer's thread with the simulator locked: it must
    // not call the simulator.
    using RecordScript
        = std::function<QByteArray(int index, short command, QByteArray const &setup)>;
    void setRecordScript(RecordScript script);

    // When set, every record carries the conditions of the setup the meter
    // measured with and the names of its elements, as a meter's records do
    // (KVImages::stampConditions); scripted records too.
    void setReportsSetup(bool reports);

    // Behaviour of a measurement: its length and the status code it ends with.
    void setMeasureDelay(int ms);
    void setMeasurementCode(qint16 code);
    // Status words of the flash commands (1: done).
    void setFlashStatus(qint16 status);
    // When set, the configuration read back after an upload differs in one byte.
    void setCorruptReadBack(bool corrupt);

    // Instrument images kept in a working copy and a flash copy, by the code
    // of the family's read command and the transfer index (0 for families
    // without one). Setting an image sets both copies.
    void setImage(short readCode, short index, QByteArray const &image);
    QByteArray flashImage(short readCode, short index) const;
    // Told of each image a store puts into the flash copy, before the store
    // is answered, so that whoever keeps a copy of the flash has it when the
    // meter's user hears the store is done. It runs on the peer's thread
    // with the simulator locked: it must not call the simulator.
    using FlashStored = std::function<void(short readCode, short index, QByteArray const &image)>;
    void setFlashStored(FlashStored stored);
    QByteArray workingImage(short readCode, short index) const;
    // The status word of one reload, store or EEPROM command (1 by default).
    void setCommandStatus(short code, qint16 status);
    // When set, every image read with `readCode` differs in one byte from
    // the working copy.
    void setCorruptImageRead(short readCode, bool corrupt);

    // Firmware upgrade (0x1640 .. 0x1F40) and hardware tunnel (0x0E40), in
    // kvsimulatorfirmware.cpp. The meter keeps a page buffer, an upload area
    // and the saved firmware of 26 pages each, a signature record and a boot
    // directive.
    QByteArray firmwareSignatureRecord() const;
    void setFirmwareSignatureRecord(QByteArray const &record);
    QByteArray bootDirective() const;
    // A page record stored in the upload area (1) or the saved firmware (2);
    // empty when none was stored there.
    QByteArray firmwarePage(int area, int page) const;
    int storedPageCount(int area) const;
    // When set, the page buffer reads back with one firmware byte changed
    // and its CRC words made to match.
    void setCorruptPageRead(bool corrupt);
    // The 2-byte reply of a firmware step done (two zero bytes by default;
    // some firmware answers the ASCII digits "00").
    void setFirmwareDoneReply(QByteArray const &reply);
    // The 6-byte serial number of the remote hardware behind the tunnel.
    QByteArray hardwareSerialNumber() const;
    void setHardwareSerialNumber(QByteArray const &serial);
    // Bytes laid over the echoed test pattern of the interface test.
    void setTunnelEchoPatch(int offset, QByteArray const &bytes);
    QList<QByteArray> tunnelRequests() const;

    // The next `times` requests of `code` get `action` instead of their reply;
    // with `after`, only once that many more of them were served as usual.
    void misbehave(short code, MeterTest::PeerAction const &action, int times = 1, int after = 0);
    // Holds every reply (a misbehaving one too) this long before its first
    // byte, as a slow meter or link does; 0, the default, holds none.
    void setReplyDelay(int ms);
    // Answers nothing at all while set.
    void setSilent(bool silent);
    // Answers nothing at all from the next request of `code` on, as a meter
    // stopped then does; setSilent(false) ends it.
    void setSilentFrom(short code);

    // Command codes received, in order (the start line counts as -1): the
    // newest CommandWindow of them, so that a simulator left running does not
    // grow. count() counts every one received since the last clearCommands().
    static constexpr int CommandWindow = 4096;
    QList<short> commands() const;
    int count(short code) const;
    void clearCommands();
    // Setups written with command 52 or by parts.
    int setupUploads() const;
    bool isMeasuring() const;

    // The transmit payload length of a command; -1 for an unknown one.
    static int payloadLength(short code);

private:
    void seedElementCorrections(KVImages::Meter const &meter);
    static int firmwarePayloadLength(short code);
    MeterTest::PeerAction firmwareAnswer(short code, QByteArray const &payload, bool *handled);
    int handle(QByteArray const &pending, MeterTest::PeerAction *action);
    int handleRequest(QByteArray const &pending, MeterTest::PeerAction *action);
    MeterTest::PeerAction answer(short code, QByteArray const &payload);
    // The table of the answers to the meter's own commands (kvsimulator.cpp).
    struct Commands;
    bool measuringLocked() const;
    MeterTest::PeerAction imageAnswer(short code, QByteArray const &payload, bool *handled);

    mutable std::mutex m_lock;
    MeterTest::MeterPeer m_peer;
    QByteArray m_identification;
    QByteArray m_structure;
    QByteArray m_configuration;
    QByteArray m_pendingConfiguration;
    QByteArray m_setup;
    QByteArray m_colorRecord;
    QByteArray m_spectralRecord;
    QList<QByteArray> m_blocks;
    RecordScript m_recordScript;
    FlashStored m_flashStored;
    int m_recordIndex = 0;
    int m_measureDelay = 0;
    int m_replyDelay = 0;
    qint16 m_measurementCode = 0;
    qint16 m_flashStatus = 1;
    bool m_corruptReadBack = false;
    bool m_reportsSetup = false;
    bool m_silent = false;
    short m_silentFrom = -2; // -2: none
    bool m_asyncRunning = false;
    QElapsedTimer m_asyncTimer;
    short m_setupPart = 0;
    int m_setupUploads = 0;
    QHash<short, QList<MeterTest::PeerAction>> m_misbehaviour;
    QHash<short, int> m_servedBeforeMisbehaving;
    QHash<short, short> m_selected; // by select command
    QHash<QPair<short, short>, QByteArray> m_working; // by read command, index
    QHash<QPair<short, short>, QByteArray> m_flash;
    QHash<short, qint16> m_commandStatus;
    QHash<short, bool> m_corruptRead;
    void noteCommand(short code); // the lock is held
    QList<short> m_commands;

    QByteArray m_pageBuffer;
    short m_selectedPage = 0;
    QHash<int, QByteArray> m_uploadArea;
    QHash<int, QByteArray> m_savedArea;
    QByteArray m_signatures;
    QByteArray m_bootDirective;
    bool m_corruptPageRead = false;
    QByteArray m_hardwareSerial;
    QByteArray m_firmwareDone = QByteArray(2, '\0');
    QList<QPair<int, QByteArray>> m_tunnelPatches;
    QList<QByteArray> m_tunnelRequests;
    QHash<short, int> m_commandCounts;
};
