#pragma once

#include <QByteArray>
#include <QString>

namespace Tovani {

// The key file of the firmware packages: the setting "Firmware/KeyFile",
// else the development key beside the programs. The key is never logged.
QString firmwareKeyPath();
QString defaultFirmwareKeyPath();

// Copies the key file's 16-byte initialisation vector to `iv`; false (and
// `iv` zeroed) when the file gives none. The second argument is kept for the
// callers of the maker's tools and not used.
bool AESGenerateIV(unsigned char *iv, int);

// AES-128 in CBC mode, no padding, starting from the fixed vector on every
// call: `input` is processed in 16-byte blocks, a last partial block from a
// zero-filled block, and the result cut to the input's length. Empty (and
// `ok` false) when the key file cannot be read.
QByteArray firmwareCipher(QByteArray const &input, bool encipher, bool *ok = nullptr);

} // namespace Tovani
