#pragma once

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QByteArray>
#include <QObject>

namespace Pexaro {

// A player of voice notes apart from the recording engine. It plays
// nothing: the measurement properties dialog plays its notes through the
// audio engine, and nothing makes one of these.
class AudioPlayer : public QObject
{
    Q_OBJECT

public:
    explicit AudioPlayer(QObject *parent = nullptr);
    ~AudioPlayer() override;

public slots:
    void startPlayback();
    void suspend();
    void setAudioOutputDevice(QAudioDeviceInfo device);
    // Takes no sound: false.
    bool setAudio(QAudioFormat const &format, QByteArray const &data);
};

} // namespace Pexaro
