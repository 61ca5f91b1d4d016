// The command layer's hardware tunnel (factory tools) and firmware record
// commands.
#include "../kvcommandlayer.h"
#include <tovani/records/firmwarerecords.h>

#include <meter/binarymessage.h>
#include <meter/busyhelper.h>

#include <QCoreApplication>

namespace Tovani {

namespace {

constexpr short TunnelCode = 0x0E40;
constexpr int TunnelSize = 256;
constexpr int TunnelWait = 5000;
constexpr short WriteSignaturesCode = 0x1C40;
constexpr short ReadSignaturesCode = 0x1D40;
constexpr int FirmwareWait = 5000;

} // namespace

// A reply whose echo differs from the test pattern comes from firmware that
// does not carry the tunnel; what it answers to the serial-number commands
// cannot be trusted, so the operation stops here.
bool KVCommandLayer::testRemoteHardwareInterface()
{
    // Sub-command 1 asks for the echo: the request itself is the test pattern, so it is kept to be
    // compared with the reply.
    QByteArray const request = tunnelRequest(1);
    QByteArray reply;
    // A failed exchange ends here without the -107 report, which is kept for a meter that answered
    // but echoed something else.
    if (!command(TunnelCode, request, TunnelSize, TunnelWait, &reply))
        return false;
    if (tunnelEchoMatches(request, reply))
        return true;
    return report(Meter::MeterStatus::Error, -107,
                  QCoreApplication::translate("Colorimeter::Internal::IColorimeterPrivate",
                                              "Pre-Calibration not supported by instrument "
                                              "firmware"));
}

// Shared path of the read, write and compare commands: the echo test, then one tunnel exchange
// with the given sub-command. The serial number is assigned only after both exchanges succeeded,
// so a failure leaves the caller's bytes as they were.
bool KVCommandLayer::remoteSerialNumber(quint16 subCommand, QByteArray &serial,
                                        char const *failureText)
{
    if (!testRemoteHardwareInterface())
        return false;
    QByteArray reply;
    // The callers mark their texts with QT_TR_NOOP, which only lets the translation tools find
    // them; the translation itself happens here, at run time.
    if (!command(TunnelCode, tunnelRequest(subCommand), TunnelSize, TunnelWait, &reply))
        return report(Meter::MeterStatus::Error, -103, tr(failureText));
    serial = tunnelSerialNumber(reply);
    return true;
}

bool KVCommandLayer::readRemoteHardwareSerialNumber(QByteArray &serial)
{
    return remoteSerialNumber(2, serial, QT_TR_NOOP("Error reading hardware serial number"));
}

bool KVCommandLayer::writeRemoteHardwareSerialNumber(QByteArray &serial)
{
    return remoteSerialNumber(3, serial, QT_TR_NOOP("Error writing hardware serial number"));
}

bool KVCommandLayer::compareRemoteHardwareSerialNumber(QByteArray &serial)
{
    return remoteSerialNumber(4, serial, QT_TR_NOOP("Error comparing hardware serial number"));
}

bool KVCommandLayer::firmwareCommand(short code, QByteArray const &payload, int replyLength,
                                     int readWait, QByteArray *reply)
{
    if (!channel)
        return false;
    // A non-const copy, because the buffer call takes a writable pointer that a const payload
    // cannot give. An empty payload goes out as a null pointer with size 0.
    QByteArray transmit = payload;
    Meter::BinaryMessage message;
    message.setCommand(code);
    message.setBinaryBuffers(transmit.isEmpty() ? nullptr : transmit.data(), transmit.size(),
                             nullptr, replyLength);
    message.setReadWait(readWait);
    message.setPause(10);
    Meter::BusyHelper guard(m_owner);
    bool const done = message.run(channel, 3);
    // The reply is touched only on success. left() caps it at the length asked for but does not
    // pad it, so a caller that needs the full length must check the size.
    if (done && reply)
        *reply = message.readBuffer().left(replyLength);
    return done;
}

bool KVCommandLayer::uploadFirmwareSignatures(sFirmwareSignatures *record)
{
    if (!record)
        return false;
    // Sealing comes before the bytes are taken, so that the image sent passes the isSealed() test
    // of a later download. It changes the caller's record.
    record->seal();
    // Two reply bytes are asked for but not looked at: true means that the exchange succeeded.
    return command(WriteSignaturesCode, record->bytes(), 2, FirmwareWait, nullptr);
}

bool KVCommandLayer::downloadFirmwareSignatures(sFirmwareSignatures *record)
{
    if (!record)
        return false;
    Meter::BusyHelper guard(m_owner);
    QByteArray reply;
    if (!command(ReadSignaturesCode, QByteArray(), record->size(), FirmwareWait, &reply))
        return false;
    // The seal is tested on the record after it took the reply, so the record may already hold the
    // new bytes when the result is false.
    return record->take(reply) && record->isSealed();
}

// The meter's record goes back as it is when it is of the known kind, else
// the default record replaces it.
bool KVCommandLayer::testFirmwareSignatures()
{
    Meter::BusyHelper guard(m_owner);
    sFirmwareSignatures meterRecord;
    if (!downloadFirmwareSignatures(&meterRecord))
        return false;
    if (meterRecord.hasHeaderOf(*m_firmwareSignatures))
        return uploadFirmwareSignatures(&meterRecord);
    sFirmwareSignatures defaults;
    return uploadFirmwareSignatures(&defaults);
}

// Works on the host alone: the record is overwritten with a default one and nothing is sent.
bool KVCommandLayer::initFirmwareSignatures(sFirmwareSignatures *record)
{
    if (!record)
        return false;
    *record = sFirmwareSignatures();
    return true;
}

bool KVCommandLayer::uploadBootDirective()
{
    return false;
}

bool KVCommandLayer::uploadFirmwarePage()
{
    return false;
}

bool KVCommandLayer::downloadFirmwarePage()
{
    return false;
}

bool KVCommandLayer::testBootDirective()
{
    return false;
}

bool KVCommandLayer::testFirmwareUpload()
{
    return false;
}

bool KVCommandLayer::firmwareUpload()
{
    return false;
}

bool KVCommandLayer::testFirmwareVerify()
{
    return false;
}

bool KVCommandLayer::testFirmwareSave()
{
    return false;
}

bool KVCommandLayer::resetMCU()
{
    return false;
}

} // namespace Tovani
