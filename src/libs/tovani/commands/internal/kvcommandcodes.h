#pragma once

namespace Tovani {
namespace Internal {

// The codes of the meter's control, identification and measurement
// commands. Codes below 64 go out as one byte; an extended code carries its
// number in the high byte and 0x40 in the low one. The image families'
// transfer codes stand in their own tables beside the images.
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
    WriteSetupPart = 0x0B40
};

} // namespace KVCommandCode
} // namespace Internal
} // namespace Tovani
