#pragma once

#include "../viewsnamespace.h"

// Between the header of a stored voice note and the format the audio engine
// plays: a note is stored as the bytes of a whole WAVE file.

class QAudioFormat;

namespace Utils {
class WaveAudioFile;
}

namespace PEXARO_VIEWS_NAMESPACE {

// Sample size, rate, channels, codec and byte order of the file; unsigned
// samples for 8-bit files, signed otherwise.
void audioFormatFromWaveFile(QAudioFormat &format, Utils::WaveAudioFile const &file);
// Sample size, rate, channels and byte order of the format, then the sample
// type, which decides the bits per sample: 16 unless the format is unsigned.
void waveFileFromAudioFormat(Utils::WaveAudioFile &file, QAudioFormat const &format);

} // namespace PEXARO_VIEWS_NAMESPACE
