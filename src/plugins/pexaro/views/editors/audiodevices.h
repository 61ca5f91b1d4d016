#pragma once

#include "../viewsnamespace.h"

#include <QAudio>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAudioFormat;
class QIODevice;

namespace PEXARO_VIEWS_NAMESPACE {

// One input or output of the audio system, as the voice-note engine drives
// it: what it needs of QAudioInput and QAudioOutput. The stream emits
// notify() every notify interval of processed sound and stateChanged() on
// every change of its state.
class AudioStream : public QObject
{
    Q_OBJECT

public:
    explicit AudioStream(QObject *parent = nullptr);
    ~AudioStream() override;

    // Input: starts capturing in pull mode and answers the device the
    // samples arrive on (null when the device cannot start).
    virtual QIODevice *start() = 0;
    // Output: starts playing what `source` delivers.
    virtual void start(QIODevice *source) = 0;
    virtual void stop() = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    virtual qint64 processedUSecs() const = 0;
    // Input: bytes captured and not yet read.
    virtual qint64 bytesReady() const = 0;
    virtual QAudio::State state() const = 0;
    virtual QAudio::Error error() const = 0;
    virtual void setNotifyInterval(int milliseconds) = 0;

signals:
    void notify();
    void stateChanged(QAudio::State state);
};

// The audio devices of the system as the voice-note engine asks after them:
// by name, by the formats they take, and making streams on them.
class AudioDevices
{
public:
    virtual ~AudioDevices();

    virtual QStringList deviceNames(QAudio::Mode mode) const = 0;
    // Empty when the system has no such device.
    virtual QString defaultDeviceName(QAudio::Mode mode) const = 0;
    virtual QList<int> supportedSampleRates(QAudio::Mode mode, QString const &device) const = 0;
    virtual QList<int> supportedChannelCounts(QAudio::Mode mode, QString const &device) const = 0;
    virtual bool isFormatSupported(QAudio::Mode mode, QString const &device,
                                   QAudioFormat const &format) const = 0;
    // A stream on the device in the format, a child of `parent`; null when
    // the device is unknown.
    virtual AudioStream *createStream(QAudio::Mode mode, QString const &device,
                                      QAudioFormat const &format, QObject *parent)
        = 0;
};

// The devices engines use when they are given none: the system's (Qt
// Multimedia) unless others were put in place.
AudioDevices *audioDevices();
// Puts `devices` in place for engines built from now on (not owned); null
// brings back the system's.
void setAudioDevices(AudioDevices *devices);

} // namespace PEXARO_VIEWS_NAMESPACE
