#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QScopedPointer>

namespace Tovani {

class KVExchange;

struct sFirmwareSignatures;

// The factory's commands of one of the maker's meters: the hardware tunnel
// (the interface test and the remote hardware's serial number) and the
// firmware commands.
class KVFactoryCommands
{
    Q_DECLARE_TR_FUNCTIONS(Tovani::KVFactoryCommands)

public:
    explicit KVFactoryCommands(KVExchange &exchange);
    ~KVFactoryCommands();

    KVExchange &exchange() const { return m_exchange; }

    // The hardware tunnel.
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
    // (KVUpgrade); these steps do nothing and answer false.
    bool uploadBootDirective();
    bool uploadFirmwarePage();
    bool downloadFirmwarePage();
    bool testBootDirective();
    bool testFirmwareUpload();
    bool firmwareUpload();
    bool testFirmwareVerify();
    bool testFirmwareSave();
    bool resetMCU();

private:
    bool remoteSerialNumber(quint16 subCommand, QByteArray &serial, char const *failureText);

    KVExchange &m_exchange;
    // The signature record of the kind this driver knows, as it is made.
    QScopedPointer<sFirmwareSignatures> m_firmwareSignatures;
};

} // namespace Tovani
