/*
 * Runs the factory operations as binary commands on the shared KVExchange: requests through the
 * hardware tunnel, and transfers of the firmware-signature record. A tunnel operation starts with
 * an echo test and goes on only when the echo matches; its own sub-command then brings back a
 * serial number. The signature methods seal a record before writing it and accept one that was
 * read only with its seal in place, and testFirmwareSignatures() chains a read to a write. A null
 * record is refused before anything is sent.
 */
#include "kvfactorycommands.h"

#include "kvcommandcodes.h"
#include "kvexchange.h"

#include <tovani/records/firmwarerecords.h>

#include <colorimeter/icolorimeter.h>
#include <meter/binarymessage.h>
#include <meter/busyhelper.h>

namespace Tovani {

namespace {

constexpr int TunnelSize = 256;
constexpr int TunnelWait = 5000;
constexpr int FirmwareWait = 5000;

} // namespace

KVFactoryCommands::KVFactoryCommands(KVExchange &exchange)
    : m_exchange(exchange)
    , m_firmwareSignatures(new sFirmwareSignatures)
{ }

// Defined here, where sFirmwareSignatures is a complete type: the header only declares it, and
// QScopedPointer needs the full type to delete the record.
KVFactoryCommands::~KVFactoryCommands() = default;

// A reply whose echo differs from the test pattern comes from firmware that
// does not carry the tunnel; what it answers to the serial-number commands
// cannot be trusted, so the operation stops here.
bool KVFactoryCommands::testRemoteHardwareInterface()
{
    QByteArray const request = tunnelRequest(1);
    QByteArray reply;
    if (!m_exchange.command(KVCommandCode::HardwareTunnel, request, TunnelSize, TunnelWait, &reply))
        return false;
    if (tunnelEchoMatches(request, reply))
        return true;
    // report() passes on the meter object's answer, which is false for an error, so this one line
    // both reports and fails.
    return m_exchange.report(Meter::MeterStatus::Error, -107,
                             tr("Pre-Calibration not supported by instrument firmware"));
}

bool KVFactoryCommands::remoteSerialNumber(quint16 subCommand, QByteArray &serial,
                                           char const *failureText)
{
    if (!testRemoteHardwareInterface())
        return false;
    QByteArray reply;
    // The exchange reports its own failure first; -103 then names the operation that failed.
    // `serial` is assigned only after this point, so a failure leaves the caller's bytes as they
    // were.
    if (!m_exchange.command(KVCommandCode::HardwareTunnel, tunnelRequest(subCommand), TunnelSize,
                            TunnelWait, &reply))
        return m_exchange.report(Meter::MeterStatus::Error, -103, tr(failureText));
    serial = tunnelSerialNumber(reply);
    return true;
}

bool KVFactoryCommands::readRemoteHardwareSerialNumber(QByteArray &serial)
{
    // QT_TR_NOOP only marks the text for the translators; the translation itself is looked up by
    // tr() in remoteSerialNumber().
    return remoteSerialNumber(2, serial, QT_TR_NOOP("Error reading hardware serial number"));
}

bool KVFactoryCommands::writeRemoteHardwareSerialNumber(QByteArray &serial)
{
    return remoteSerialNumber(3, serial, QT_TR_NOOP("Error writing hardware serial number"));
}

bool KVFactoryCommands::compareRemoteHardwareSerialNumber(QByteArray &serial)
{
    return remoteSerialNumber(4, serial, QT_TR_NOOP("Error comparing hardware serial number"));
}

bool KVFactoryCommands::firmwareCommand(short code, QByteArray const &payload, int replyLength,
                                        int readWait, QByteArray *reply)
{
    return m_exchange.unreportedCommand(code, payload, replyLength, readWait, reply);
}

bool KVFactoryCommands::uploadFirmwareSignatures(sFirmwareSignatures *record)
{
    if (!record)
        return false;
    // Seals the caller's own record in place, and before bytes() is taken, so that the bytes sent
    // carry the seal.
    record->seal();
    return m_exchange.command(KVCommandCode::WriteFirmwareSignatures, record->bytes(), 2,
                              FirmwareWait, nullptr);
}

bool KVFactoryCommands::downloadFirmwareSignatures(sFirmwareSignatures *record)
{
    if (!record)
        return false;
    Meter::BusyHelper guard(m_exchange.meter());
    QByteArray reply;
    if (!m_exchange.command(KVCommandCode::ReadFirmwareSignatures, QByteArray(), record->size(),
                            FirmwareWait, &reply))
        return false;
    // The seal is asked for only once the record has taken the reply; a record without one counts
    // as a failed download.
    return record->take(reply) && record->isSealed();
}

// The meter's record goes back as it is when it is of the known kind, else
// the default record replaces it.
bool KVFactoryCommands::testFirmwareSignatures()
{
    Meter::BusyHelper guard(m_exchange.meter());
    sFirmwareSignatures meterRecord;
    // A download that fails ends the test here, so the meter's record is replaced only after a
    // sealed one was read.
    if (!downloadFirmwareSignatures(&meterRecord))
        return false;
    if (meterRecord.hasHeaderOf(*m_firmwareSignatures))
        return uploadFirmwareSignatures(&meterRecord);
    sFirmwareSignatures defaults;
    return uploadFirmwareSignatures(&defaults);
}

bool KVFactoryCommands::initFirmwareSignatures(sFirmwareSignatures *record)
{
    if (!record)
        return false;
    *record = sFirmwareSignatures();
    return true;
}

bool KVFactoryCommands::uploadBootDirective()
{
    return false;
}

bool KVFactoryCommands::uploadFirmwarePage()
{
    return false;
}

bool KVFactoryCommands::downloadFirmwarePage()
{
    return false;
}

bool KVFactoryCommands::testBootDirective()
{
    return false;
}

bool KVFactoryCommands::testFirmwareUpload()
{
    return false;
}

bool KVFactoryCommands::firmwareUpload()
{
    return false;
}

bool KVFactoryCommands::testFirmwareVerify()
{
    return false;
}

bool KVFactoryCommands::testFirmwareSave()
{
    return false;
}

bool KVFactoryCommands::resetMCU()
{
    return false;
}

} // namespace Tovani
