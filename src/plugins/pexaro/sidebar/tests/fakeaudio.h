#pragma once

// Audio devices without hardware, for the voice-note engine in tests and
// the fuzzer: the test decides which formats each device takes, feeds the
// input's samples and lets the output consume its source, and every step
// reports as Qt's streams do (readyRead, notify, stateChanged).

#include <pexaro/views/editors/audiodevices.h>

#include <QAudioFormat>
#include <QByteArray>
#include <QList>
#include <QPointer>

namespace SidebarTesting {

class FakeCaptureDevice;

class FakeAudioStream : public Pexaro::AudioStream
{
    Q_OBJECT

public:
    FakeAudioStream(QAudio::Mode mode, QAudioFormat const &format, QObject *parent);
    ~FakeAudioStream() override;

    QIODevice *start() override;
    void start(QIODevice *source) override;
    void stop() override;
    void suspend() override;
    void resume() override;
    qint64 processedUSecs() const override;
    qint64 bytesReady() const override;
    QAudio::State state() const override;
    QAudio::Error error() const override;
    void setNotifyInterval(int milliseconds) override;

    QAudio::Mode mode() const { return m_mode; }
    QAudioFormat format() const { return m_format; }
    int notifyInterval() const { return m_notifyInterval; }
    // The output's source while playing.
    QIODevice *source() const { return m_source; }

    // Input: the microphone delivers these samples (readyRead while active).
    void capture(QByteArray const &samples);
    // Input: `microseconds` of silence arrive; output: that much of the
    // source is played, and an output whose source runs dry goes idle.
    // Either way a notify follows.
    void advance(qint64 microseconds);
    // Output: plays whatever the source still holds, then goes idle as the
    // device does when it runs dry.
    void playToEnd();
    // The device fails: stopped with an error.
    void fail(QAudio::Error error = QAudio::IOError);

private:
    void setState(QAudio::State state);

    QAudio::Mode m_mode;
    QAudioFormat m_format;
    QAudio::State m_state = QAudio::StoppedState;
    QAudio::Error m_error = QAudio::NoError;
    int m_notifyInterval = 1000;
    qint64 m_processedBytes = 0;
    FakeCaptureDevice *m_capture = nullptr;
    QIODevice *m_source = nullptr;
};

class FakeAudioDevices : public Pexaro::AudioDevices
{
public:
    struct Device
    {
        QString name;
        QList<int> rates;
        QList<int> channels;
    };

    // Both devices take 16-bit signed little-endian PCM at these rates and
    // channel counts, and every combination of them.
    explicit FakeAudioDevices(QList<int> const &rates = { 8000, 44100 },
                              QList<int> const &channels = { 1, 2 });

    QStringList deviceNames(QAudio::Mode mode) const override;
    QString defaultDeviceName(QAudio::Mode mode) const override;
    QList<int> supportedSampleRates(QAudio::Mode mode, QString const &device) const override;
    QList<int> supportedChannelCounts(QAudio::Mode mode, QString const &device) const override;
    bool isFormatSupported(QAudio::Mode mode, QString const &device,
                           QAudioFormat const &format) const override;
    Pexaro::AudioStream *createStream(QAudio::Mode mode, QString const &device,
                                      QAudioFormat const &format, QObject *parent) override;

    // The latest stream made of that kind (one the engine let go of lives on
    // until deferred deletions run), null when none lives.
    FakeAudioStream *stream(QAudio::Mode mode) const;

    Device input;
    Device output;
    // Rates a device names but does not take with any channel count.
    QList<int> refusedInputRates;
    QList<int> refusedOutputRates;

private:
    Device const *device(QAudio::Mode mode, QString const &name) const;

    QList<QPointer<FakeAudioStream>> m_streams;
};

// Puts the devices in place for every engine built while this lives.
class AudioDevicesInPlace
{
public:
    explicit AudioDevicesInPlace(Pexaro::AudioDevices *devices);
    ~AudioDevicesInPlace();
    AudioDevicesInPlace(AudioDevicesInPlace const &) = delete;
    AudioDevicesInPlace &operator=(AudioDevicesInPlace const &) = delete;
};

// `seconds` of a 440 Hz sine at half scale, 16-bit signed little-endian.
QByteArray sineSamples(QAudioFormat const &format, double seconds);
// 16-bit signed little-endian PCM at the rate with the channels.
QAudioFormat pcm16(int rate, int channels);

} // namespace SidebarTesting
