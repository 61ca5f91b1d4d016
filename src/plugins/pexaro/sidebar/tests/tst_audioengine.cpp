/*
 * Runs the voice-note engine on fake devices and checks its format, state, positions and sound
 * data. A test builds the devices first and the engine on them, then fetches the engine's streams
 * from the devices and plays the hardware's part: it captures samples, advances time or makes a
 * stream fail. The devices are declared before the engine so that they outlive it. Streams are
 * fetched after the engine is built and after any first setAudio(). Released streams linger until
 * deferred deletions run, which cleanup() sees to.
 */
#include "fakeaudio.h"

#include <pexaro/views/editors/audioengine.h>

#include <testsupport/testregistry.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

using namespace Pexaro;
using SidebarTesting::FakeAudioDevices;
using SidebarTesting::FakeAudioStream;
using SidebarTesting::pcm16;
using SidebarTesting::sineSamples;

// The format table has columns of this type, and QTest needs a metatype for each column type.
Q_DECLARE_METATYPE(QList<int>)

namespace {

using ModeState = QPair<QAudio::Mode, QAudio::State>;

// Mode and state are compared as one value, because a stopped engine still has a mode: stopped
// after playing and stopped after recording are different results.
ModeState modeState(AudioEngine const &engine)
{
    return { engine.mode(), engine.state() };
}

// Works on its own copy of the format, so a table can derive several variants from one base; the
// size is in bits.
QAudioFormat withType(QAudioFormat format, QAudioFormat::SampleType type, int size,
                      QAudioFormat::Endian order = QAudioFormat::LittleEndian)
{
    format.setSampleType(type);
    format.setSampleSize(size);
    format.setByteOrder(order);
    return format;
}

// The streams the engine let go of are deleted once control is back in the
// event loop; the tests hand it back here.
void runDeferredDeletes()
{
    // The null receiver means every object, and the event type limits the call to deletions, so no
    // other posted event is delivered. A plain processEvents() would leave these deletions
    // pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Feeds `seconds` of the sine in tenths of a second, as a microphone does,
// with a notify after each.
void speak(FakeAudioStream *input, QByteArray const &samples, int chunk)
{
    // The chunk is in bytes and must be above zero, or the loop would not end. The last piece may
    // be shorter: 12000 bytes in chunks of 1600 give seven full ones and one of 800.
    for (int at = 0; at < samples.size(); at += chunk) {
        input->capture(samples.mid(at, chunk));
        emit input->notify();
    }
}

} // namespace

// The voice-note engine on audio devices without hardware: format choice,
// the record/pause/play states, positions and levels, the buffer limit and
// the sounds it refuses.
class TestAudioEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSignalSpy can record arguments of these types only once they are registered, so this
        // has to come before the first spy.
        qRegisterMetaType<QAudio::Mode>();
        qRegisterMetaType<QAudio::State>();
        qRegisterMetaType<QAudioFormat>();
    }

    // Runs when the test's engine and devices are already gone, so streams released in one test do
    // not live on into the next.
    void cleanup() { runDeferredDeletes(); }

    void lengthsAndTexts_data()
    {
        QTest::addColumn<QAudioFormat>("format");
        QTest::addColumn<qint64>("bytesPerSecond");
        QTest::addColumn<QString>("text");
        QTest::newRow("8000 mono")
            << pcm16(8000, 1) << qint64(16000) << "8000 Hz 16 bit signed LE mono";
        // 176400 rounded down to whole 32-bit frames.
        QTest::newRow("44100 stereo")
            << pcm16(44100, 2) << qint64(176384) << "44100 Hz 16 bit signed LE stereo";
        // 22050 frames of 6 bytes are 132300 bytes; the expected 132288 is the largest multiple of
        // 48 (6 channels times 8 bits) that is not above it.
        QTest::newRow("8-bit unsigned big-endian, 6 channels")
            << withType(pcm16(22050, 6), QAudioFormat::UnSignedInt, 8, QAudioFormat::BigEndian)
            << qint64(132288) << "22050 Hz 8 bit unsigned BE 6 channels";
        QAudioFormat floating = withType(pcm16(48000, 1), QAudioFormat::Float, 32);
        QTest::newRow("float") << floating << qint64(192000) << "48000 Hz 32 bit float LE mono";
        QAudioFormat compressed = pcm16(8000, 1);
        // The codec name replaces the whole description, while the length is still reckoned from
        // the rate, sample size and channels.
        compressed.setCodec(QStringLiteral("audio/x-adpcm"));
        QTest::newRow("not PCM") << compressed << qint64(16000) << "audio/x-adpcm";
        QTest::newRow("null") << QAudioFormat() << qint64(0) << QString();
        QAudioFormat noChannels = pcm16(8000, 1);
        // A rate and a sample size without channels still give a text, but no bytes, so this row
        // takes the zero branch of the test.
        noChannels.setChannelCount(0);
        QTest::newRow("no channels")
            << noChannels << qint64(0) << "8000 Hz 16 bit signed LE 0 channels";
    }
    void lengthsAndTexts()
    {
        QFETCH(QAudioFormat, format);
        QFETCH(qint64, bytesPerSecond);
        QFETCH(QString, text);
        // The length is asked for in microseconds, so 1000000 gives the bytes of one second.
        QCOMPARE(audioLength(format, 1000000), bytesPerSecond);
        QCOMPARE(formatToString(format), text);
        // The loss from rounding is far inside the tolerance: 16 bytes missing from 176400 per
        // second are about 91 microseconds.
        if (bytesPerSecond > 0) {
            // One second of sound takes one second to play, give or take
            // the frame rounding.
            QVERIFY(qAbs(audioDuration(format, bytesPerSecond) - 1000000) < 1000);
        } else {
            // A format with no bytes per second would otherwise mean dividing by zero; the
            // expected duration is 0 for a length that is not.
            QCOMPARE(audioDuration(format, 16000), qint64(0));
        }
    }

    void formatIsTheLowestBothDevicesTake_data()
    {
        QTest::addColumn<QList<int>>("inputRates");
        QTest::addColumn<QList<int>>("outputRates");
        QTest::addColumn<QList<int>>("inputChannels");
        QTest::addColumn<QList<int>>("outputChannels");
        QTest::addColumn<QList<int>>("refusedOutputRates");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        // The lists stand in different orders, and the input names its highest values first, so
        // taking the first entry instead of the lowest would fail.
        QTest::newRow("both take 8000 and 44100, mono and stereo")
            << QList<int> { 44100, 8000 } << QList<int> { 8000, 44100 } << QList<int> { 2, 1 }
            << QList<int> { 1, 2 } << QList<int>() << 8000 << 1;
        QTest::newRow("output lacks 8000")
            << QList<int> { 8000, 44100 } << QList<int> { 44100 } << QList<int> { 1, 2 }
            << QList<int> { 1, 2 } << QList<int>() << 44100 << 1;
        // 8000 is the lowest rate of the input, but the output refuses it, so the search has to go
        // on to 22050 instead of giving up.
        QTest::newRow("output names 8000 but takes it with no channel count")
            << QList<int> { 8000, 22050 } << QList<int> { 22050 } << QList<int> { 1 }
            << QList<int> { 1 } << QList<int> { 8000 } << 22050 << 1;
        // The lowest channel count of the output is 1, but the input takes 2 alone, so stereo is
        // the lowest common choice.
        QTest::newRow("input stereo only")
            << QList<int> { 8000 } << QList<int> { 8000 } << QList<int> { 2 } << QList<int> { 1, 2 }
            << QList<int>() << 8000 << 2;
        // A rate of 0 marks the row where no format is to be found.
        QTest::newRow("nothing in common")
            << QList<int> { 8000 } << QList<int> { 44100 } << QList<int> { 1 } << QList<int> { 1 }
            << QList<int>() << 0 << 0;
    }
    void formatIsTheLowestBothDevicesTake()
    {
        QFETCH(QList<int>, inputRates);
        QFETCH(QList<int>, outputRates);
        QFETCH(QList<int>, inputChannels);
        QFETCH(QList<int>, outputChannels);
        QFETCH(QList<int>, refusedOutputRates);
        QFETCH(int, rate);
        QFETCH(int, channels);
        FakeAudioDevices devices;
        // The devices are set up before the engine is built, because its constructor already
        // chooses the format.
        devices.input.rates = inputRates;
        devices.input.channels = inputChannels;
        devices.output.rates = outputRates;
        devices.output.channels = outputChannels;
        devices.refusedOutputRates = refusedOutputRates;

        AudioEngine engine(nullptr, &devices);
        QSignalSpy errors(&engine, &AudioEngine::errorMessage);
        bool const found = rate > 0;
        // Built and initialised once already: a second initialize() keeps
        // the format and reports no change.
        QVERIFY(!engine.initialize());
        if (!found) {
            QVERIFY(engine.format() == QAudioFormat());
            // The spy was attached after the constructor had run, so this one message comes from
            // the second initialize().
            QCOMPARE(errors.size(), 1);
            QCOMPARE(errors.first().at(0).toString(),
                     QStringLiteral("No common input / output format found"));
            QCOMPARE(errors.first().at(1).toString(), QString());
            QVERIFY(!engine.canRecord());
            // Without a common format no stream is made at all.
            QVERIFY(!devices.stream(QAudio::AudioInput));
            return;
        }
        QVERIFY(errors.isEmpty());
        QVERIFY(engine.format() == pcm16(rate, channels));
        // The length is 30 seconds in microseconds; for 8000 Hz mono that is 480000 bytes.
        QCOMPARE(engine.bufferLength(), audioLength(pcm16(rate, channels), 30000000));
        // The room for 30 seconds is made only when a recording starts.
        QVERIFY(engine.buffer().isEmpty());
        QVERIFY(engine.canRecord());
        QVERIFY(!engine.canPlay());
        QVERIFY(!engine.canPause());
        FakeAudioStream *input = devices.stream(QAudio::AudioInput);
        FakeAudioStream *output = devices.stream(QAudio::AudioOutput);
        QVERIFY(input && output);
        QVERIFY(input->format() == engine.format());
        // In milliseconds: both streams are to notify every tenth of a second.
        QCOMPARE(input->notifyInterval(), 100);
        QCOMPARE(output->notifyInterval(), 100);
    }

    void recordsPausesAndPlays()
    {
        FakeAudioDevices devices;
        AudioEngine engine(nullptr, &devices);
        QSignalSpy states(&engine, &AudioEngine::stateChanged);
        QSignalSpy buffers(&engine, &AudioEngine::bufferChanged);
        QSignalSpy levels(&engine, &AudioEngine::levelChanged);
        QSignalSpy plays(&engine, &AudioEngine::playPositionChanged);
        // One pair of streams serves the whole test: the pointers stay in use through pause,
        // resume and the change from recording to playing.
        FakeAudioStream *input = devices.stream(QAudio::AudioInput);
        FakeAudioStream *output = devices.stream(QAudio::AudioOutput);
        QCOMPARE(modeState(engine), ModeState(QAudio::AudioInput, QAudio::StoppedState));

        engine.startRecording();
        QCOMPARE(modeState(engine), ModeState(QAudio::AudioInput, QAudio::ActiveState));
        QVERIFY(engine.canPause());
        QVERIFY(!engine.canRecord());
        QVERIFY(!engine.canPlay());

        // One second at 8000 Hz mono is 16000 bytes, so a byte offset divided by 16000 is the time
        // in seconds.
        QByteArray const second = sineSamples(engine.format(), 1.0);
        speak(input, second.left(12000), 1600);
        QCOMPARE(engine.dataLength(), qint64(12000));
        QCOMPARE(engine.recordPosition(), qint64(12000));
        // The level of the last tenth of a second of a half-scale sine.
        QVERIFY(!levels.isEmpty());
        // The RMS of a sine is its peak divided by the square root of 2, here about 0.354. A tenth
        // of a second holds 44 whole cycles of 440 Hz, so no partial cycle shifts the value.
        QVERIFY(qAbs(engine.rmsLevel() - 0.5 / std::sqrt(2.0)) < 0.01);
        QVERIFY(qAbs(engine.peakLevel() - 0.5) < 0.01);
        // A tenth of a second at 8000 Hz mono is 800 samples, or 1600 bytes.
        QCOMPARE(levels.last().at(2).toInt(), 800);

        // Pause reports everything recorded so far; Record resumes.
        input->capture(second.mid(12000, 1000));
        // No notify follows the last capture, so the 13000 bytes have to be reported by the pause
        // itself.
        engine.suspend();
        QCOMPARE(modeState(engine), ModeState(QAudio::AudioInput, QAudio::SuspendedState));
        QCOMPARE(buffers.last().at(1).toLongLong(), qint64(13000));
        // The reported buffer has room beyond the recorded data, so just the first 13000 bytes are
        // compared.
        QCOMPARE(buffers.last().at(2).toByteArray().left(13000), second.left(13000));
        QVERIFY(engine.canRecord());
        QVERIFY(engine.canPlay());
        engine.startRecording();
        QCOMPARE(modeState(engine), ModeState(QAudio::AudioInput, QAudio::ActiveState));
        input->capture(second.mid(13000));
        // 13000 bytes from before the pause plus the remaining 3000: resuming adds to the
        // recording and does not restart it.
        QCOMPARE(engine.dataLength(), qint64(16000));
        QCOMPARE(engine.buffer().left(16000), second);

        // Play stops the recording and plays from the start.
        states.clear();
        engine.startPlayback();
        QCOMPARE(input->state(), QAudio::StoppedState);
        QCOMPARE(modeState(engine), ModeState(QAudio::AudioOutput, QAudio::ActiveState));
        QVERIFY(output->source());
        // Reading the source moves its position, so the seek(0) below is needed; without it the
        // next advance() would begin at the end of the sound.
        QCOMPARE(output->source()->read(16000), second);
        output->source()->seek(0);

        output->advance(500000);
        // Half a second at 16000 bytes per second.
        QCOMPARE(engine.playPosition(), qint64(8000));
        QVERIFY(qAbs(engine.rmsLevel() - 0.5 / std::sqrt(2.0)) < 0.01);
        // Pause, then Play resumes where it stopped.
        engine.suspend();
        QCOMPARE(modeState(engine), ModeState(QAudio::AudioOutput, QAudio::SuspendedState));
        QVERIFY(engine.canPlay());
        engine.startPlayback();
        QCOMPARE(modeState(engine), ModeState(QAudio::AudioOutput, QAudio::ActiveState));
        output->advance(250000);
        // 8000 bytes from before the pause plus 4000 for the quarter second; a playback restarted
        // from the beginning would stand at 4000.
        QCOMPARE(engine.playPosition(), qint64(12000));
        // At the end of the recorded sound playback stops, though the buffer
        // holds 30 seconds.
        output->advance(300000);
        // The last step asks for 4800 bytes with 4000 left, so it runs past the 16000 recorded
        // bytes. The mode stays AudioOutput, and the position returns to 0 for the next playback.
        QCOMPARE(modeState(engine), ModeState(QAudio::AudioOutput, QAudio::StoppedState));
        QCOMPARE(engine.playPosition(), qint64(0));
        QVERIFY(plays.size() >= 3);
        QVERIFY(engine.canRecord());
        QVERIFY(engine.canPlay());

        // A device that runs dry goes idle: playback stops there too.
        engine.startPlayback();
        output->playToEnd();
        QCOMPARE(modeState(engine), ModeState(QAudio::AudioOutput, QAudio::StoppedState));
        // Reaching the end of the playback leaves the recorded sound in place, ready to be played
        // again.
        QCOMPARE(engine.dataLength(), qint64(16000));
    }

    void recordInPausedPlaybackStartsAfresh()
    {
        FakeAudioDevices devices;
        AudioEngine engine(nullptr, &devices);
        // Half a second, or 8000 bytes, which is also the size the buffer is expected to keep when
        // the recording starts over.
        QVERIFY(engine.setAudio(pcm16(8000, 1), sineSamples(pcm16(8000, 1), 0.5)));
        FakeAudioStream *input = devices.stream(QAudio::AudioInput);
        FakeAudioStream *output = devices.stream(QAudio::AudioOutput);
        engine.startPlayback();
        output->advance(200000);
        engine.suspend();
        QCOMPARE(modeState(engine), ModeState(QAudio::AudioOutput, QAudio::SuspendedState));

        // Record continues a paused recording, but here the pause belongs to a playback, so the
        // output is stopped and the old sound is dropped.
        engine.startRecording();
        QCOMPARE(modeState(engine), ModeState(QAudio::AudioInput, QAudio::ActiveState));
        QCOMPARE(output->state(), QAudio::StoppedState);
        QCOMPARE(engine.dataLength(), qint64(0));
        // Same length as the loaded sound, but zeroed.
        QVERIFY(engine.buffer() == QByteArray(8000, '\0'));
        input->capture(QByteArray(100, '\x01'));
        QCOMPARE(engine.dataLength(), qint64(100));
        // The byte after the new data is still zero, which shows that nothing of the old sound is
        // left behind the recording.
        QCOMPARE(engine.buffer().left(101), QByteArray(100, '\x01') + '\0');
    }

    void recordingStopsAtThirtySeconds()
    {
        FakeAudioDevices devices;
        AudioEngine engine(nullptr, &devices);
        QSignalSpy buffers(&engine, &AudioEngine::bufferChanged);
        FakeAudioStream *input = devices.stream(QAudio::AudioInput);
        engine.startRecording();
        // 310 tenths are 31 seconds, or 496000 bytes, one second more than the buffer takes.
        for (int tenth = 0; tenth < 310; ++tenth)
            input->advance(100000);
        QCOMPARE(engine.bufferLength(), qint64(480000));
        QCOMPARE(engine.dataLength(), engine.bufferLength());
        QCOMPARE(engine.buffer().size(), 480000);
        // The engine stops by itself when the buffer is full; the test never asks for it.
        QCOMPARE(modeState(engine), ModeState(QAudio::AudioInput, QAudio::StoppedState));
        QCOMPARE(input->state(), QAudio::StoppedState);
        // What arrives after the stop is not read.
        QVERIFY(input->bytesReady() == 0);
        QCOMPARE(buffers.last().at(1).toLongLong(), qint64(480000));
        // Pause, when there is nothing to pause, does nothing.
        engine.suspend();
        QCOMPARE(modeState(engine), ModeState(QAudio::AudioInput, QAudio::StoppedState));
    }

    void loadsOnlyWhatItCanPlay_data()
    {
        QTest::addColumn<QAudioFormat>("format");
        QTest::addColumn<QByteArray>("samples");
        QTest::addColumn<QString>("heading");
        // An empty heading marks a row that must load; otherwise it is the text of the expected
        // error.
        QAudioFormat const mono = pcm16(8000, 1);
        QTest::newRow("1 s mono") << mono << sineSamples(mono, 1.0) << QString();
        QTest::newRow("stereo 44100")
            << pcm16(44100, 2) << sineSamples(pcm16(44100, 2), 0.2) << QString();
        // The limit is inclusive: 30 seconds at 16000 bytes each are 480000 bytes and load, while
        // the 496000 of the next row do not.
        QTest::newRow("exactly 30 s") << mono << QByteArray(480000, '\0') << QString();
        QTest::newRow("31 s") << mono << QByteArray(496000, '\0') << "Audio data not supported";
        QTest::newRow("half a frame")
            << mono << QByteArray(1001, '\0') << "Audio data not supported";
        // In this row and the next three the format itself is refused, whatever the length of the
        // samples.
        QTest::newRow("8-bit unsigned") << withType(mono, QAudioFormat::UnSignedInt, 8)
                                        << QByteArray(8000, '\x80') << "Audio format not supported";
        QTest::newRow("big-endian")
            << withType(mono, QAudioFormat::SignedInt, 16, QAudioFormat::BigEndian)
            << QByteArray(16000, '\0') << "Audio format not supported";
        QTest::newRow("24-bit") << withType(mono, QAudioFormat::SignedInt, 24)
                                << QByteArray(24000, '\0') << "Audio format not supported";
        QAudioFormat negativeRate = mono;
        negativeRate.setSampleRate(-8000);
        QTest::newRow("negative rate")
            << negativeRate << QByteArray(16000, '\0') << "Audio format not supported";
        // The format is well formed, but the fake devices take 8000 and 44100 by default, so the
        // refusal comes from the search for a device format and has its heading.
        QTest::newRow("rate the output lacks") << pcm16(22050, 1) << QByteArray(44100, '\0')
                                               << "No common input / output format found";
    }
    void loadsOnlyWhatItCanPlay()
    {
        QFETCH(QAudioFormat, format);
        QFETCH(QByteArray, samples);
        QFETCH(QString, heading);
        FakeAudioDevices devices;
        AudioEngine engine(nullptr, &devices);
        QSignalSpy errors(&engine, &AudioEngine::errorMessage);
        QSignalSpy lengths(&engine, &AudioEngine::dataLengthChanged);

        bool const loaded = engine.setAudio(format, samples);
        QCOMPARE(loaded, heading.isEmpty());
        if (loaded) {
            QVERIFY(errors.isEmpty());
            QVERIFY(engine.format() == format);
            // A loaded sound sets the buffer to its own length, not to the 30 seconds kept for a
            // new recording.
            QCOMPARE(engine.bufferLength(), qint64(samples.size()));
            QCOMPARE(engine.dataLength(), qint64(samples.size()));
            QCOMPARE(lengths.last().at(0).toLongLong(), qint64(samples.size()));
            QVERIFY(engine.canPlay());
            QVERIFY(engine.canRecord());
            // It plays to its end, whole frames or not.
            engine.startPlayback();
            FakeAudioStream *output = devices.stream(QAudio::AudioOutput);
            // 300 steps play the longest sound accepted; the bound of 310 keeps a playback that
            // does not stop from hanging the test.
            for (int tenth = 0; tenth < 310 && engine.state() == QAudio::ActiveState; ++tenth)
                output->advance(100000);
            QCOMPARE(modeState(engine), ModeState(QAudio::AudioOutput, QAudio::StoppedState));
            QCOMPARE(engine.dataLength(), qint64(samples.size()));
            // A recording into a loaded sound is held to its length.
            FakeAudioStream *input = devices.stream(QAudio::AudioInput);
            engine.startRecording();
            // 64 bytes more than the buffer holds: the excess is dropped and the engine stops
            // itself.
            input->capture(QByteArray(samples.size() + 64, '\x02'));
            QCOMPARE(engine.dataLength(), qint64(samples.size()));
            QCOMPARE(engine.state(), QAudio::StoppedState);
            return;
        }
        // The spy was attached after the constructor, so the one message belongs to setAudio().
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().at(0).toString(), heading);
        // Refused: no sound, no format, nothing to record or play with.
        QVERIFY(engine.format() == QAudioFormat());
        QCOMPARE(engine.dataLength(), qint64(0));
        QVERIFY(!engine.canPlay());
        QVERIFY(!engine.canRecord());
        // Both calls must leave the mode and state alone, since there is no format to work with.
        engine.startRecording();
        engine.startPlayback();
        QCOMPARE(modeState(engine), ModeState(QAudio::AudioInput, QAudio::StoppedState));
        // clear() prepares a fresh recording buffer.
        QVERIFY(engine.clear());
        QVERIFY(engine.canRecord());
        QCOMPARE(engine.bufferLength(), qint64(480000));
    }

    void emptySoundChangesNothing()
    {
        FakeAudioDevices devices;
        AudioEngine engine(nullptr, &devices);
        QVERIFY(engine.setAudio(pcm16(8000, 1), sineSamples(pcm16(8000, 1), 0.25)));
        // The spies come after the first load, so they would catch signals of the empty one alone.
        QSignalSpy formats(&engine, &AudioEngine::formatChanged);
        QSignalSpy lengths(&engine, &AudioEngine::dataLengthChanged);
        // An empty sound returns false like a refused one, but the sound before it survives: a
        // quarter second, 4000 bytes, can still be played.
        QVERIFY(!engine.setAudio(pcm16(8000, 1), QByteArray()));
        QVERIFY(formats.isEmpty());
        QVERIFY(lengths.isEmpty());
        QCOMPARE(engine.dataLength(), qint64(4000));
        QVERIFY(engine.canPlay());
    }

    void deviceErrorResetsTheEngine_data()
    {
        QTest::addColumn<bool>("playing");
        QTest::newRow("recording") << false;
        QTest::newRow("playing") << true;
    }
    void deviceErrorResetsTheEngine()
    {
        QFETCH(bool, playing);
        FakeAudioDevices devices;
        AudioEngine engine(nullptr, &devices);
        QVERIFY(engine.setAudio(pcm16(8000, 1), sineSamples(pcm16(8000, 1), 0.5)));
        QSignalSpy formats(&engine, &AudioEngine::formatChanged);
        // Fetched after setAudio(), so that the failure hits the stream the engine is using now.
        FakeAudioStream *stream
            = devices.stream(playing ? QAudio::AudioOutput : QAudio::AudioInput);
        if (playing)
            engine.startPlayback();
        else
            engine.startRecording();
        QCOMPARE(engine.state(), QAudio::ActiveState);

        stream->fail(QAudio::IOError);
        // The mode returns to AudioInput even when it was the output that failed.
        QCOMPARE(modeState(engine), ModeState(QAudio::AudioInput, QAudio::StoppedState));
        QVERIFY(engine.format() == QAudioFormat());
        // One report of the lost format, not one for each stream.
        QCOMPARE(formats.size(), 1);
        QCOMPARE(engine.dataLength(), qint64(0));
        QVERIFY(!engine.canRecord());
        QVERIFY(!engine.canPlay());
        // Without devices the transport does nothing.
        engine.startRecording();
        engine.startPlayback();
        engine.suspend();
        QCOMPARE(engine.state(), QAudio::StoppedState);
        // The engine gives up its streams through deferred deletion, so they vanish here and the
        // devices' guarded pointers turn null. The local stream pointer must not be used after
        // this.
        runDeferredDeletes();
        QVERIFY(!devices.stream(QAudio::AudioInput));
        // Builds the devices up again after the failure; until then recording stays unavailable.
        QVERIFY(engine.initializeRecord());
        QVERIFY(engine.canRecord());
    }
};

VISTREL_TEST(TestAudioEngine)
#include "tst_audioengine.moc"
