#include <utils/audio/waveaudiofile.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    Utils::WaveAudioFile file(bytes);
    if (file.isValid()) {
        // What was accepted must round-trip and never claim more samples
        // than the input held.
        const QByteArray image = file.data();
        if (image.size() > bytes.size() || file.audioData().isEmpty())
            __builtin_trap();
        Utils::WaveAudioFile again(image);
        if (!again.isValid() || again.data() != image)
            __builtin_trap();
    }
    return 0;
}
