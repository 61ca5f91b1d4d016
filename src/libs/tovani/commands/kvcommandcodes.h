#pragma once

namespace Tovani {

// The codes of the meter's commands outside the image families: control,
// identification and measurement, the hardware tunnel of the factory tools
// and the firmware commands. Codes below 64 go out as one byte; an extended
// code carries its number in the high byte and 0x40 in the low one. The
// image families' transfer codes stand in their own table beside the images
// (internal/imagefamilies.h), the setup's among them by these names.
namespace KVCommandCode {

enum : short {
    SetBandwidthToPosition = 2,
    SelectMeasurementTransferIndex = 9,
    ReadSpectralMeasurement = 12,
    ReadStructureTable = 14,
    ReadColourMeasurement = 20,
    Measure = 29,
    StartAsynchronousMeasurement = 30,
    AbortMeasurement = 31,
    ReadMeasurementStatus = 32,
    WriteHeadIdentification = 33,
    ReadHeadIdentification = 34,
    ReadHeadIdentificationWithArgument = 35,
    SelectLastMeasurementHeadIndex = 36,
    MoveApertureToPosition = 37,
    WriteSetup = 52,
    ReadSetup = 53,
    // Tells the meter that the host is done with it.
    Closing = 63,
    SelectSetupPart = 0x0A40,
    WriteSetupPart = 0x0B40,
    // The hardware tunnel: a 256-byte request and reply.
    HardwareTunnel = 0x0E40,
    // The firmware upgrade's steps and the firmware signature record.
    WriteBootDirective = 0x1640,
    SelectFirmwarePage = 0x1740,
    WriteFirmwarePage = 0x1840,
    ReadFirmwarePage = 0x1940,
    StoreFirmwarePage = 0x1A40,
    LoadFirmwarePage = 0x1B40,
    WriteFirmwareSignatures = 0x1C40,
    ReadFirmwareSignatures = 0x1D40,
    SaveFirmware = 0x1F40,
    // The temporal extensions of a spectral record, by their kind.
    ReadTemporalExtension4K = 0x2940,
    ReadTemporalExtension6K = 0x2A40
};

} // namespace KVCommandCode
} // namespace Tovani
