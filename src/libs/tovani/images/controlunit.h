#pragma once

#include "imagebuffer.h"

#include <colorimeter/colorimeterenums.h>

#include <QString>

namespace Tovani {

// The 256-byte control-unit layout. The configuration image embeds a copy of
// it, and the meter also transfers it on its own; both records read and edit
// it through these helpers, given the offset where the record starts.
namespace ControlUnit {

constexpr int Size = 256;
constexpr int MarkerOffset = 254;
constexpr int CheckWordsOffset = 248;
constexpr int ZeroWordOffset = 246;
constexpr int CheckedWords = 61;

constexpr int UsbSwitch = 18;
constexpr int BluetoothSwitch = 20;
constexpr int EthernetSwitch = 22;
constexpr int SdSwitch = 24;
constexpr int ExternalTriggerSwitch = 26;
constexpr int RamSize = 28;
constexpr int FlashSize = 30;
constexpr int MaximumMeasurements = 32;
constexpr int ApertureType = 50;
constexpr int DhcpAddress = 58;
constexpr int DhcpMask = 62;
constexpr int DhcpRouter = 70;
constexpr int StaticAddress = 84;
constexpr int StaticMask = 88;
constexpr int StaticRouter = 96;
constexpr int HardwareAddress = 100;
constexpr int FactoryAddress = 106;
constexpr int FactoryMask = 110;
constexpr int NetworkMode = 114;

// An IPv4 field: the first octet is the most significant byte.
quint32 address(ImageBuffer const &image, int offset);
void setAddress(ImageBuffer &image, int offset, quint32 value);

QString hardwareAddress(ImageBuffer const &image, int offset);
// Takes six hexadecimal groups split at `separator`; any other count of
// groups changes nothing. Returns whether the address was written.
bool setHardwareAddress(ImageBuffer &image, int offset, QString const &text, QChar separator);

Colorimeter::NetworkMode networkMode(ImageBuffer const &image, int offset);

} // namespace ControlUnit
} // namespace Tovani
