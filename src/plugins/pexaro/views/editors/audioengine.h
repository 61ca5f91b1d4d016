#pragma once

#include "../viewsnamespace.h"

#include <QAudio>
#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QString>

class QBuffer;
class QIODevice;

namespace PEXARO_VIEWS_NAMESPACE {

class AudioDevices;
class AudioStream;

// Sound lengths: bytes of sample data and microseconds. Formats without a
// rate, channels or sample size give 0.
qint64 audioDuration(QAudioFormat const &format, qint64 bytes);
// Rounded down to whole frames.
qint64 audioLength(QAudioFormat const &format, qint64 microSeconds);
qreal nyquistFrequency(QAudioFormat const &format);
// "8000 Hz 16 bit signed LE mono"; empty for a null format, the codec alone
// for anything other than PCM.
QString formatToString(QAudioFormat const &format);
bool isPCM(QAudioFormat const &format);
bool isPCMS16LE(QAudioFormat const &format);
qreal pcmToReal(qint16 value);
qint16 realToPcm(qreal value);

// Records a voice note from the default input device into memory and plays
// it back on the default output device, with position, length and level
// reports. It works only with 16-bit signed little-endian PCM, at the lowest
// rate and channel count both devices take. A recording holds at most 30
// seconds, and so does a sound loaded for playback.
class AudioEngine : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 MaximumDurationUs = 30000000;

    // With null `devices` the engine uses audioDevices().
    explicit AudioEngine(QObject *parent = nullptr, AudioDevices *devices = nullptr);
    ~AudioEngine() override;

    QAudio::Mode mode() const;
    QAudio::State state() const;
    QAudioFormat const &format() const;

    bool initialize();
    bool initializeRecord();
    bool clear();
    // Loads a sound for playback; false, with an error message, for a sound
    // that is not 16-bit signed little-endian PCM, is longer than 30
    // seconds, is no whole number of frames or that the output device does
    // not take. An empty sound changes nothing.
    bool setAudio(QAudioFormat const &format, QByteArray const &data);
    void reset();
    bool selectFormat(bool keepCurrent);

    bool canRecord() const;
    bool canPlay() const;
    bool canPause() const;
    bool isInputFormatSupported() const;
    bool isOutputFormatSupported() const;

    qint64 bufferLength() const;
    qint64 dataLength() const;
    QByteArray const &buffer() const;
    qint64 recordPosition() const;
    qint64 playPosition() const;
    qreal rmsLevel() const;
    qreal peakLevel() const;

    void stopRecording();
    void stopPlayback();

public slots:
    void startRecording();
    void startPlayback();
    void suspend();
    void setAudioInputDevice(QAudioDeviceInfo const &device);
    void setAudioOutputDevice(QAudioDeviceInfo const &device);

signals:
    void stateChanged(QAudio::Mode mode, QAudio::State state);
    void infoMessage(QString const &message, int durationMs);
    void errorMessage(QString const &heading, QString const &detail);
    void formatChanged(QAudioFormat const &format);
    // Both lengths are byte counts.
    void bufferLengthChanged(qint64 duration);
    void dataLengthChanged(qint64 duration);
    void recordPositionChanged(qint64 position);
    void playPositionChanged(qint64 position);
    void levelChanged(qreal rmsLevel, qreal peakLevel, int numSamples);
    void bufferChanged(qint64 position, qint64 length, QByteArray const &buffer);

private slots:
    void audioNotify();
    void audioStateChanged(QAudio::State state);
    void audioDataReady();

private:
    void setDevice(QAudio::Mode mode, QString const &name);
    void setState(QAudio::Mode mode, QAudio::State state);
    void setState(QAudio::State state);
    void setRecordPosition(qint64 position, bool forceEmit = false);
    void setPlayPosition(qint64 position, bool forceEmit = false);
    void setFormat(QAudioFormat const &format);
    void setLevel(qreal rmsLevel, qreal peakLevel, int numSamples);
    void createStreams();
    void resetAudioDevices();
    void calculateLevel(qint64 position, qint64 length);
    // The engine has no spectrum of its sound to offer: nothing to do.
    void calculateSpectrum(qint64 position);
    // The engine itself never reports an information message; this is how
    // it would.
    void emitInfoMessage(QString const &message, int durationMs);
    void emitErrorMessage(QString const &heading, QString const &detail);

    AudioDevices *m_devices;
    QAudio::Mode m_mode = QAudio::AudioInput;
    QAudio::State m_state = QAudio::StoppedState;
    QAudioFormat m_format;
    QString m_inputDevice;
    QString m_outputDevice;
    AudioStream *m_input = nullptr;
    QIODevice *m_inputIODevice = nullptr;
    AudioStream *m_output = nullptr;
    QBuffer *m_playBuffer;
    qint64 m_recordPosition = 0;
    qint64 m_playPosition = 0;
    QByteArray m_buffer;
    qint64 m_bufferPosition = 0;
    qint64 m_bufferLength = 0;
    qint64 m_dataLength = 0;
    int m_levelWindow = 0;
    qreal m_rmsLevel = 0.0;
    qreal m_peakLevel = 0.0;
};

} // namespace PEXARO_VIEWS_NAMESPACE
