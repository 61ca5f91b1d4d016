// Plays outside bytes as a stored voice note: WAVE image, format, then the
// engine on fake audio devices that take 8000 and 44100 Hz, mono and stereo.
// A sound the engine loads must be 16-bit signed PCM of at most 30 seconds,
// play to its end and be written back sample for sample; one it refuses
// must leave nothing to play.

#include "../sidebar/tests/fakeaudio.h"

#include <pexaro/views/editors/audioengine.h>
#include <pexaro/views/editors/voicenoteformat.h>
#include <utils/audio/waveaudiofile.h>

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_voicenote";
    static char *argv[] = { name, nullptr };
    static QCoreApplication application(argc, argv);
    static SidebarTesting::FakeAudioDevices devices;

    QByteArray const bytes(reinterpret_cast<char const *>(data), int(size));
    Utils::WaveAudioFile file;
    if (!file.setData(bytes))
        return 0;
    QAudioFormat format;
    Pexaro::audioFormatFromWaveFile(format, file);
    QByteArray const samples = file.audioData();

    {
        Pexaro::AudioEngine engine(nullptr, &devices);
        if (!engine.setAudio(format, samples)) {
            if (engine.dataLength() != 0 || engine.canPlay() || engine.canRecord())
                std::abort();
        } else {
            if (!Pexaro::isPCMS16LE(engine.format()) || engine.dataLength() != samples.size()
                || Pexaro::audioDuration(engine.format(), samples.size())
                    > Pexaro::AudioEngine::MaximumDurationUs
                || !engine.canPlay())
                std::abort();

            // Played in tenths of a second, with level reports, to its end.
            engine.startPlayback();
            SidebarTesting::FakeAudioStream *output = devices.stream(QAudio::AudioOutput);
            if (!output || engine.state() != QAudio::ActiveState)
                std::abort();
            for (int tenth = 0; tenth < 310 && engine.state() == QAudio::ActiveState; ++tenth) {
                output->advance(100000);
                if (engine.rmsLevel() < 0.0 || engine.rmsLevel() > 1.0 || engine.peakLevel() > 1.0)
                    std::abort();
            }
            if (engine.state() != QAudio::StoppedState || engine.mode() != QAudio::AudioOutput)
                std::abort();

            // Written back as the dialog stores it, it reads the same.
            Utils::WaveAudioFile stored;
            Pexaro::waveFileFromAudioFormat(stored, engine.format());
            stored.setAudioData(engine.buffer().left(int(engine.dataLength())));
            Utils::WaveAudioFile reread;
            if (!reread.setData(stored.data()) || reread.audioData() != samples
                || reread.sampleRate() != format.sampleRate()
                || reread.channelCount() != format.channelCount() || reread.sampleSize() != 16)
                std::abort();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
