/*
 * Provides in-memory audio devices and streams that tests drive by hand, with no hardware and no
 * clock. FakeAudioDevices answers queries about one input and one output and creates the streams,
 * and a test finds the latest one again through stream(). Time passes only when the test calls
 * advance, capture or playToEnd, which move bytes, count them and emit the signals.
 * AudioDevicesInPlace installs such a set of devices for the length of a scope, and the functions
 * at the end make a format and a tone to feed in.
 */
#include "fakeaudio.h"

#include <pexaro/views/editors/audioengine.h>

#include <QIODevice>
#include <QtEndian>

#include <algorithm>

#include <cmath>

namespace SidebarTesting {

// What a pull-mode input hands out: the captured bytes not yet read.
class FakeCaptureDevice : public QIODevice
{
public:
    explicit FakeCaptureDevice(QObject *parent)
        : QIODevice(parent)
    {
        // Opened at once, because QIODevice refuses to read from a device that is not open.
        open(QIODevice::ReadOnly);
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        // The base class adds bytes it has already drawn into its own read buffer, which are no
        // longer in m_pending.
        return m_pending.size() + QIODevice::bytesAvailable();
    }

    void deliver(QByteArray const &bytes)
    {
        // Appended before the signal, so that a slot reading on readyRead finds the new bytes.
        m_pending.append(bytes);
        emit readyRead();
    }

    qint64 pending() const { return m_pending.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Hands out at most what is there: with 1000 bytes pending, a request for 4096 gets 1000.
        // An empty store gives 0, which for a sequential device means nothing at the moment rather
        // than an error.
        qint64 const count = qMin<qint64>(maxSize, m_pending.size());
        std::copy(m_pending.constData(), m_pending.constData() + count, data);
        m_pending.remove(0, int(count));
        return count;
    }
    qint64 writeData(char const *, qint64) override { return -1; }

private:
    QByteArray m_pending;
};

FakeAudioStream::FakeAudioStream(QAudio::Mode mode, QAudioFormat const &format, QObject *parent)
    : Pexaro::AudioStream(parent)
    , m_mode(mode)
    , m_format(format)
{ }

FakeAudioStream::~FakeAudioStream() = default;

QIODevice *FakeAudioStream::start()
{
    if (m_mode != QAudio::AudioInput)
        return nullptr;
    // A restart deletes the earlier device with its unread bytes, so a pointer returned by a
    // previous start must no longer be used.
    delete m_capture;
    m_capture = new FakeCaptureDevice(this);
    m_processedBytes = 0;
    m_error = QAudio::NoError;
    // Comes after the resets, so that a slot on stateChanged sees a zero count and no error. The
    // slot runs before the caller has received the device.
    setState(QAudio::ActiveState);
    return m_capture;
}

void FakeAudioStream::start(QIODevice *source)
{
    if (m_mode != QAudio::AudioOutput)
        return;
    // The source is borrowed: stop only forgets it, and whoever passed it in must keep it alive
    // while the stream plays.
    m_source = source;
    m_processedBytes = 0;
    m_error = QAudio::NoError;
    setState(QAudio::ActiveState);
}

// Leaves the capture device in place, so bytes captured before the stop can still be read and
// counted by bytesReady.
void FakeAudioStream::stop()
{
    m_source = nullptr;
    setState(QAudio::StoppedState);
}

void FakeAudioStream::suspend()
{
    if (m_state == QAudio::ActiveState || m_state == QAudio::IdleState)
        setState(QAudio::SuspendedState);
}

void FakeAudioStream::resume()
{
    // Resuming leads to the active state even if the stream was idle when it was suspended.
    if (m_state == QAudio::SuspendedState)
        setState(QAudio::ActiveState);
}

qint64 FakeAudioStream::processedUSecs() const
{
    // Derived from the bytes moved since start, so it stands still between the test's calls.
    return Pexaro::audioDuration(m_format, m_processedBytes);
}

qint64 FakeAudioStream::bytesReady() const
{
    return m_capture ? m_capture->pending() : 0;
}

QAudio::State FakeAudioStream::state() const
{
    return m_state;
}

QAudio::Error FakeAudioStream::error() const
{
    return m_error;
}

void FakeAudioStream::setNotifyInterval(int milliseconds)
{
    m_notifyInterval = milliseconds;
}

void FakeAudioStream::capture(QByteArray const &samples)
{
    // Samples that arrive while the stream is suspended, idle or stopped are dropped and not
    // counted.
    if (m_mode != QAudio::AudioInput || m_state != QAudio::ActiveState || !m_capture)
        return;
    // Counted before delivery, so that a readyRead slot asking for processedUSecs gets a time that
    // includes these samples.
    m_processedBytes += samples.size();
    m_capture->deliver(samples);
}

// Moves the stream on by the given time: an input captures that much silence, an output reads that
// much from its source. Each call on an active stream emits notify once, whatever the notify
// interval.
void FakeAudioStream::advance(qint64 microseconds)
{
    if (m_state != QAudio::ActiveState)
        return;
    qint64 const bytes = Pexaro::audioLength(m_format, microseconds);
    if (m_mode == QAudio::AudioInput) {
        capture(QByteArray(int(bytes), '\0'));
        emit notify();
        return;
    }
    QByteArray const played = m_source ? m_source->read(bytes) : QByteArray();
    m_processedBytes += played.size();
    // A slot on notify may stop or suspend the stream, which is why the state is tested again
    // below before going idle. If 1000 bytes were due and the source gave 600, then 600 are
    // counted, notify goes out and the stream turns idle.
    emit notify();
    // A source that runs dry leaves the device idle, as Qt's outputs do.
    if (m_state == QAudio::ActiveState && played.size() < bytes)
        setState(QAudio::IdleState);
}

// Drains the source in one step without a notify and ends idle rather than stopped. The source has
// to be finite, since readAll reads until nothing more comes.
void FakeAudioStream::playToEnd()
{
    if (m_mode != QAudio::AudioOutput || m_state != QAudio::ActiveState || !m_source)
        return;
    m_processedBytes += m_source->readAll().size();
    setState(QAudio::IdleState);
}

void FakeAudioStream::fail(QAudio::Error error)
{
    // Set before the state, so that a slot on stateChanged can already read the error. On a stream
    // that is already stopped only the error changes and no signal is sent.
    m_error = error;
    setState(QAudio::StoppedState);
}

void FakeAudioStream::setState(QAudio::State state)
{
    if (state == m_state)
        return;
    // Stored before the signal, so that state() agrees with the value a slot receives.
    m_state = state;
    emit stateChanged(m_state);
}

FakeAudioDevices::FakeAudioDevices(QList<int> const &rates, QList<int> const &channels)
    : input { QStringLiteral("Fake microphone"), rates, channels }
    , output { QStringLiteral("Fake speaker"), rates, channels }
{ }

QStringList FakeAudioDevices::deviceNames(QAudio::Mode mode) const
{
    return { mode == QAudio::AudioInput ? input.name : output.name };
}

QString FakeAudioDevices::defaultDeviceName(QAudio::Mode mode) const
{
    return mode == QAudio::AudioInput ? input.name : output.name;
}

FakeAudioDevices::Device const *FakeAudioDevices::device(QAudio::Mode mode,
                                                         QString const &name) const
{
    Device const &candidate = mode == QAudio::AudioInput ? input : output;
    // An empty name never matches, and neither does the name of the other direction. The result
    // points into this object and is valid only as long as it lives.
    return !name.isEmpty() && candidate.name == name ? &candidate : nullptr;
}

QList<int> FakeAudioDevices::supportedSampleRates(QAudio::Mode mode, QString const &name) const
{
    Device const *found = device(mode, name);
    if (!found)
        return {};
    // The refused rates are advertised here, but isFormatSupported looks only at the device's own
    // rates. With rates of 48000 and a refused 96000, both are listed and 96000 is then turned
    // down, so a test can cover that disagreement.
    return found->rates + (mode == QAudio::AudioInput ? refusedInputRates : refusedOutputRates);
}

QList<int> FakeAudioDevices::supportedChannelCounts(QAudio::Mode mode, QString const &name) const
{
    Device const *found = device(mode, name);
    return found ? found->channels : QList<int>();
}

bool FakeAudioDevices::isFormatSupported(QAudio::Mode mode, QString const &name,
                                         QAudioFormat const &format) const
{
    Device const *found = device(mode, name);
    return found && Pexaro::isPCMS16LE(format) && found->rates.contains(format.sampleRate())
        && found->channels.contains(format.channelCount());
}

Pexaro::AudioStream *FakeAudioDevices::createStream(QAudio::Mode mode, QString const &name,
                                                    QAudioFormat const &format, QObject *parent)
{
    // Only the name is checked; a format that isFormatSupported rejects still gets a stream. The
    // parent owns the stream, while m_streams merely watches it.
    if (!device(mode, name))
        return nullptr;
    auto *stream = new FakeAudioStream(mode, format, parent);
    // Only the streams that live are kept: a fixture that serves engine
    // after engine would otherwise grow with every one of them.
    m_streams.removeAll(QPointer<FakeAudioStream>());
    m_streams.append(stream);
    return stream;
}

FakeAudioStream *FakeAudioDevices::stream(QAudio::Mode mode) const
{
    // Searches from the newest back, so after a restart the current stream is found. Entries whose
    // stream has died since the last createStream are null and are skipped.
    for (int i = m_streams.size() - 1; i >= 0; --i) {
        FakeAudioStream *stream = m_streams.at(i);
        if (stream && stream->mode() == mode)
            return stream;
    }
    return nullptr;
}

AudioDevicesInPlace::AudioDevicesInPlace(Pexaro::AudioDevices *devices)
{
    Pexaro::setAudioDevices(devices);
}

AudioDevicesInPlace::~AudioDevicesInPlace()
{
    // Sets null rather than the devices installed before, so the end of a nested scope also ends
    // the outer one. The devices are not owned and must outlive this object.
    Pexaro::setAudioDevices(nullptr);
}

QAudioFormat pcm16(int rate, int channels)
{
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleSize(16);
    format.setCodec(QStringLiteral("audio/pcm"));
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setSampleType(QAudioFormat::SignedInt);
    return format;
}

QByteArray sineSamples(QAudioFormat const &format, double seconds)
{
    // Rounded to whole frames of two bytes per channel: half a second at 44100 Hz in stereo is
    // 22050 frames, or 88200 bytes. The format must be 16-bit, as pcm16 makes it.
    int const frames = int(std::lround(format.sampleRate() * seconds));
    QByteArray samples(frames * format.channelCount() * 2, '\0');
    char *out = samples.data();
    for (int frame = 0; frame < frames; ++frame) {
        double const phase = 2.0 * M_PI * 440.0 * frame / format.sampleRate();
        // A 440 Hz tone at half of full scale, so the peaks of 16384 stay well inside a qint16.
        // Every channel gets the same value.
        qint16 const value = qint16(std::lround(16384.0 * std::sin(phase)));
        for (int channel = 0; channel < format.channelCount(); ++channel) {
            qToLittleEndian(value, out);
            out += 2;
        }
    }
    return samples;
}

} // namespace SidebarTesting
