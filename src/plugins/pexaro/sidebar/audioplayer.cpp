/*
 * Gives every playback slot an empty body and has setAudio() refuse whatever it gets, so no state
 * is kept.
 */
#include "audioplayer.h"

namespace Pexaro {

AudioPlayer::AudioPlayer(QObject *parent)
    : QObject(parent)
{ }

AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::startPlayback() { }

void AudioPlayer::suspend() { }

void AudioPlayer::setAudioOutputDevice(QAudioDeviceInfo) { }

bool AudioPlayer::setAudio(QAudioFormat const &, QByteArray const &)
{
    return false;
}

} // namespace Pexaro
