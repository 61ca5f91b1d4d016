/*
 * Records sound into one memory buffer and plays that same buffer back, reporting position, level
 * and state by signals. A format has to be settled first, by initialize() or setAudio(), which
 * then create a stream for each direction; without them the start methods do nothing. While
 * recording, audioDataReady() fills the buffer and m_dataLength counts the bytes that are real
 * sound. While playing, a QBuffer reads the buffer and audioNotify() follows the position. Both
 * directions share m_mode and m_state, so starting one stops the other. Stopping runs the event
 * loop, so other slots can run in the middle of it.
 */
#include "audioengine.h"

#include "audiodevices.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <limits>

namespace PEXARO_VIEWS_NAMESPACE {

namespace {

constexpr qint64 MicrosecondsPerSecond = 1000000;
// The level is measured over the last tenth of a second of sound.
constexpr qint64 LevelWindowUs = 100000;
constexpr int NotifyIntervalMs = 100;

qint64 bytesPerSecond(QAudioFormat const &format)
{
    if (format.sampleRate() <= 0 || format.channelCount() <= 0 || format.sampleSize() <= 0)
        return 0;
    // Widened before multiplying so that the product is computed in 64 bits. 8000 Hz, one channel
    // and 16 bits give 16000; a sample size below 8 bits gives 0, which the callers treat as no
    // usable format.
    return qint64(format.sampleRate()) * format.channelCount() * (format.sampleSize() / 8);
}

bool isNullFormat(QAudioFormat const &format)
{
    return format == QAudioFormat();
}

QList<int> mergedAscending(QList<int> values, QList<int> const &more)
{
    values << more;
    // std::unique only drops equal neighbours, so the values must be sorted first.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

} // namespace

// At 16000 bytes a second, 24000 bytes are one whole second plus 8000 * 1000000 / 16000, which
// makes 1500000 microseconds.
qint64 audioDuration(QAudioFormat const &format, qint64 bytes)
{
    qint64 const perSecond = bytesPerSecond(format);
    if (perSecond <= 0 || bytes <= 0)
        return 0;
    // Whole seconds and the rest apart, so that no product leaves the range.
    return bytes / perSecond * MicrosecondsPerSecond
        + bytes % perSecond * MicrosecondsPerSecond / perSecond;
}

qint64 audioLength(QAudioFormat const &format, qint64 microSeconds)
{
    qint64 const perSecond = bytesPerSecond(format);
    qint64 const frameBits = qint64(format.channelCount()) * format.sampleSize();
    // The first limit keeps the product of the remainder in range, the second that of the whole
    // seconds. The second uses half the range so that the sum of the two parts fits as well. A
    // length beyond the limits gives 0, not a wrapped value.
    if (perSecond <= 0 || frameBits <= 0 || microSeconds <= 0
        || perSecond > std::numeric_limits<qint64>::max() / MicrosecondsPerSecond
        || microSeconds / MicrosecondsPerSecond
            > std::numeric_limits<qint64>::max() / 2 / perSecond)
        return 0;
    // For 8000 Hz, 16-bit mono, 100000 microseconds give 1600 bytes. 1100 microseconds give 17,
    // which is cut to 16, since frameBits is 16 there.
    qint64 const length = microSeconds / MicrosecondsPerSecond * perSecond
        + microSeconds % MicrosecondsPerSecond * perSecond / MicrosecondsPerSecond;
    // Whole frames, as players expect; the frame counted in bits here.
    return length - length % frameBits;
}

qreal nyquistFrequency(QAudioFormat const &format)
{
    return format.sampleRate() / 2;
}

QString formatToString(QAudioFormat const &format)
{
    if (isNullFormat(format))
        return QString();
    if (!isPCM(format))
        return format.codec();

    QString type;
    switch (format.sampleType()) {
    case QAudioFormat::SignedInt:
        type = QStringLiteral("signed");
        break;
    case QAudioFormat::UnSignedInt:
        type = QStringLiteral("unsigned");
        break;
    case QAudioFormat::Float:
        type = QStringLiteral("float");
        break;
    default:
        type = QStringLiteral("unknown");
        break;
    }
    QString const order = format.byteOrder() == QAudioFormat::LittleEndian ? QStringLiteral("LE")
                                                                           : QStringLiteral("BE");
    QString channels;
    switch (format.channelCount()) {
    case 1:
        channels = QStringLiteral("mono");
        break;
    case 2:
        channels = QStringLiteral("stereo");
        break;
    default:
        channels = QStringLiteral("%1 channels").arg(format.channelCount());
        break;
    }
    // The numbers go in one after the other; the three strings go in together, so no text inserted
    // by one is searched for place markers by the next.
    return QStringLiteral("%1 Hz %2 bit %3 %4 %5")
        .arg(format.sampleRate())
        .arg(format.sampleSize())
        .arg(type, order, channels);
}

bool isPCM(QAudioFormat const &format)
{
    return format.codec() == QLatin1String("audio/pcm");
}

bool isPCMS16LE(QAudioFormat const &format)
{
    return isPCM(format) && format.sampleType() == QAudioFormat::SignedInt
        && format.sampleSize() == 16 && format.byteOrder() == QAudioFormat::LittleEndian;
}

// Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just under 1.0.
qreal pcmToReal(qint16 value)
{
    return qreal(value) / 32768;
}

// Expects a value from -1.0 to 1.0. The factor 32767 keeps 1.0 within qint16, and the fraction is
// cut off: 0.5 gives 16383. The scale differs from pcmToReal(), so a round trip can be off by one.
qint16 realToPcm(qreal value)
{
    return qint16(value * 32767);
}

// The device names must be set before initialize(), which searches for a format by them. Signals
// sent from here reach nobody, as no one can be connected yet; callers read the getters for the
// starting values. `devices` is kept but not owned.
AudioEngine::AudioEngine(QObject *parent, AudioDevices *devices)
    : QObject(parent)
    , m_devices(devices ? devices : audioDevices())
    , m_playBuffer(new QBuffer(this))
{
    m_inputDevice = m_devices->defaultDeviceName(QAudio::AudioInput);
    m_outputDevice = m_devices->defaultDeviceName(QAudio::AudioOutput);
    initialize();
}

AudioEngine::~AudioEngine()
{
    // The streams are children; they must not report into a half-destroyed
    // engine.
    if (m_input)
        disconnect(m_input, nullptr, this, nullptr);
    if (m_output)
        disconnect(m_output, nullptr, this, nullptr);
}

QAudio::Mode AudioEngine::mode() const
{
    return m_mode;
}

QAudio::State AudioEngine::state() const
{
    return m_state;
}

QAudioFormat const &AudioEngine::format() const
{
    return m_format;
}

// True only when a new format was put to use. False means either that no format fits, with an
// error message, or that the format is the one already set, in which case streams and buffer stay
// as they are. After reset() the format is null, so a format that is found counts as new.
bool AudioEngine::initialize()
{
    QAudioFormat const previous = m_format;
    if (!selectFormat(false)) {
        emitErrorMessage(tr("No common input / output format found"), QString());
        return false;
    }
    if (m_format == previous)
        return false;

    resetAudioDevices();
    // At 8000 Hz mono this is 480000 bytes. It is only the planned size; startRecording()
    // allocates it.
    m_bufferLength = audioLength(m_format, MaximumDurationUs);
    // The room for a recording (megabytes) is made when a recording starts:
    // an engine that plays a stored note never needs it.
    m_buffer.clear();
    emit bufferLengthChanged(m_bufferLength);
    emit bufferChanged(0, 0, m_buffer);
    createStreams();
    return true;
}

bool AudioEngine::initializeRecord()
{
    // reset() drops the current format; without that, initialize() would keep it and change
    // nothing.
    reset();
    return initialize();
}

bool AudioEngine::clear()
{
    reset();
    return initialize();
}

// The engine is emptied before the sound is checked, so a refused sound leaves it without sound
// and streams. `format` and `data` are read after that, so they must not refer to the engine's own
// format() and buffer().
bool AudioEngine::setAudio(QAudioFormat const &format, QByteArray const &data)
{
    if (data.isEmpty())
        return false;
    reset();

    if (!isPCMS16LE(format) || format.sampleRate() <= 0 || format.channelCount() <= 0) {
        emitErrorMessage(tr("Audio format not supported"), formatToString(format));
        return false;
    }
    // Sounds come from outside (stored notes in workspace archives): only
    // whole frames, and no more than a recording can hold.
    qint64 const frame = qint64(format.channelCount()) * 2;
    // A stereo frame is 4 bytes, so 10 bytes of stereo are refused. At 8000 Hz mono the limit is
    // 480000 bytes.
    if (data.size() % frame != 0 || audioDuration(format, data.size()) > MaximumDurationUs) {
        emitErrorMessage(tr("Audio data not supported"),
                         tr("%1 bytes of %2; at most 30 seconds of whole frames are played.")
                             .arg(data.size())
                             .arg(formatToString(format)));
        return false;
    }
    // With a format set, selectFormat(false) searches for nothing and only asks the output device,
    // so a sound can be played that the input device could not record.
    setFormat(format);
    if (!selectFormat(false)) {
        setFormat(QAudioFormat());
        emitErrorMessage(tr("No common input / output format found"), QString());
        return false;
    }

    resetAudioDevices();
    m_bufferLength = data.size();
    m_dataLength = data.size();
    m_buffer = data;
    emit bufferLengthChanged(m_bufferLength);
    emit bufferChanged(0, 0, m_buffer);
    emit dataLengthChanged(m_dataLength);
    createStreams();
    return true;
}

// The streams are stopped first, while the buffer is whole, so that listeners get the end of a
// running recording before it is cleared. Afterwards there are no streams until initialize() or
// setAudio() makes new ones.
void AudioEngine::reset()
{
    stopRecording();
    stopPlayback();
    setState(QAudio::AudioInput, QAudio::StoppedState);
    setFormat(QAudioFormat());
    m_buffer.clear();
    m_bufferPosition = 0;
    m_bufferLength = 0;
    m_dataLength = 0;
    emit bufferChanged(0, 0, m_buffer);
    emit dataLengthChanged(0);
    resetAudioDevices();
}

// Works in two ways: a format already set is only tested against the output device, otherwise one
// is searched for that both devices accept. A failed test leaves m_format alone; a failed search
// leaves it null.
bool AudioEngine::selectFormat(bool keepCurrent)
{
    if (keepCurrent || !isNullFormat(m_format)) {
        if (!isOutputFormatSupported())
            return false;
        // Passing the format to itself sends no formatChanged(); it only works out the level
        // window again.
        setFormat(m_format);
        return true;
    }

    QList<int> const rates
        = mergedAscending(m_devices->supportedSampleRates(QAudio::AudioInput, m_inputDevice),
                          m_devices->supportedSampleRates(QAudio::AudioOutput, m_outputDevice));
    QList<int> const channels
        = mergedAscending(m_devices->supportedChannelCounts(QAudio::AudioInput, m_inputDevice),
                          m_devices->supportedChannelCounts(QAudio::AudioOutput, m_outputDevice));

    QAudioFormat candidate;
    candidate.setByteOrder(QAudioFormat::LittleEndian);
    candidate.setCodec(QStringLiteral("audio/pcm"));
    candidate.setSampleSize(16);
    candidate.setSampleType(QAudioFormat::SignedInt);
    // The lists hold what either device offers, so each candidate is still put to both. Rates are
    // the outer loop: 8000 Hz stereo is tried before 44100 Hz mono.
    for (int rate : rates) {
        for (int count : channels) {
            candidate.setSampleRate(rate);
            candidate.setChannelCount(count);
            if (m_devices->isFormatSupported(QAudio::AudioInput, m_inputDevice, candidate)
                && m_devices->isFormatSupported(QAudio::AudioOutput, m_outputDevice, candidate)) {
                setFormat(candidate);
                return true;
            }
        }
    }
    setFormat(QAudioFormat());
    return false;
}

// Running playback is no obstacle, since startRecording() stops it; only a recording under way is.
// canPlay() follows the same rule the other way round, but also needs some sound.
bool AudioEngine::canRecord() const
{
    return isInputFormatSupported()
        && (m_mode == QAudio::AudioOutput
            || (m_state != QAudio::ActiveState && m_state != QAudio::IdleState));
}

bool AudioEngine::canPlay() const
{
    return isOutputFormatSupported() && m_dataLength > 0
        && (m_mode == QAudio::AudioInput
            || (m_state != QAudio::ActiveState && m_state != QAudio::IdleState));
}

bool AudioEngine::canPause() const
{
    return m_state == QAudio::ActiveState || m_state == QAudio::IdleState;
}

bool AudioEngine::isInputFormatSupported() const
{
    return m_devices->isFormatSupported(QAudio::AudioInput, m_inputDevice, m_format);
}

bool AudioEngine::isOutputFormatSupported() const
{
    return m_devices->isFormatSupported(QAudio::AudioOutput, m_outputDevice, m_format);
}

qint64 AudioEngine::bufferLength() const
{
    return m_bufferLength;
}

qint64 AudioEngine::dataLength() const
{
    return m_dataLength;
}

QByteArray const &AudioEngine::buffer() const
{
    return m_buffer;
}

qint64 AudioEngine::recordPosition() const
{
    return m_recordPosition;
}

qint64 AudioEngine::playPosition() const
{
    return m_playPosition;
}

qreal AudioEngine::rmsLevel() const
{
    return m_rmsLevel;
}

qreal AudioEngine::peakLevel() const
{
    return m_peakLevel;
}

// Goes on with a suspended recording, otherwise begins a new one and discards the sound held so
// far. After setAudio() the buffer length is that of the loaded sound, so initializeRecord() has
// to come first to get room for the full 30 seconds.
void AudioEngine::startRecording()
{
    if (!m_input)
        return;
    if (m_mode == QAudio::AudioInput && m_state == QAudio::SuspendedState) {
        m_input->resume();
        return;
    }
    // Allocated in full now, so that audioDataReady() can write into it without growing it.
    m_buffer = QByteArray(int(m_bufferLength), '\0');
    setRecordPosition(0, true);
    // Done before m_mode changes, so that the end of playback is still stored and reported under
    // the output mode.
    stopPlayback();
    m_mode = QAudio::AudioInput;
    // Connected before start(), so that a state change during the start is not missed. Unique,
    // because a second start without a stop in between would otherwise call each slot twice.
    connect(m_input, &AudioStream::stateChanged, this, &AudioEngine::audioStateChanged,
            Qt::UniqueConnection);
    connect(m_input, &AudioStream::notify, this, &AudioEngine::audioNotify, Qt::UniqueConnection);
    m_dataLength = 0;
    emit dataLengthChanged(0);
    m_inputIODevice = m_input->start();
    if (m_inputIODevice)
        connect(m_inputIODevice, &QIODevice::readyRead, this, &AudioEngine::audioDataReady,
                Qt::UniqueConnection);
}

void AudioEngine::startPlayback()
{
    if (!m_output)
        return;
    if (m_mode == QAudio::AudioOutput && m_state == QAudio::SuspendedState) {
        m_output->resume();
        return;
    }
    // The forced signal tells listeners of the new start even when the position was already 0.
    setPlayPosition(0, true);
    stopRecording();
    m_mode = QAudio::AudioOutput;
    connect(m_output, &AudioStream::stateChanged, this, &AudioEngine::audioStateChanged,
            Qt::UniqueConnection);
    connect(m_output, &AudioStream::notify, this, &AudioEngine::audioNotify, Qt::UniqueConnection);
    // QBuffer accepts another buffer only while closed. It reads m_buffer in place through the
    // pointer, not from a copy.
    m_playBuffer->close();
    m_playBuffer->setBuffer(&m_buffer);
    m_playBuffer->open(QIODevice::ReadOnly);
    m_output->start(m_playBuffer);
}

// m_state is not set here: it follows when the stream reports the change to audioStateChanged().
// The start methods look for that suspended state to resume.
void AudioEngine::suspend()
{
    if (m_state != QAudio::ActiveState && m_state != QAudio::IdleState)
        return;
    if (m_mode == QAudio::AudioInput) {
        if (!m_input)
            return;
        m_input->suspend();
        // What arrived since the last notify belongs to the recording too.
        emit bufferChanged(0, m_dataLength, m_buffer);
    } else if (m_output) {
        m_output->suspend();
    }
}

void AudioEngine::stopRecording()
{
    if (m_input) {
        m_input->stop();
        // Lets events that are already waiting arrive while the engine is still connected: the
        // final state change is stored and a last readyRead() can still add to m_dataLength.
        // Disconnecting first would lose both.
        QCoreApplication::processEvents();
        disconnect(m_input, nullptr, this, nullptr);
        if (m_inputIODevice) {
            disconnect(m_inputIODevice, nullptr, this, nullptr);
            // The last reads came after the last notify: report the whole
            // recording, or its tail would be lost to whoever keeps it.
            emit bufferChanged(0, m_dataLength, m_buffer);
        }
    }
    m_inputIODevice = nullptr;
}

void AudioEngine::stopPlayback()
{
    if (!m_output)
        return;
    // Same order as in stopRecording(): stop, let the state change arrive, then disconnect.
    // startPlayback() connects again.
    m_output->stop();
    QCoreApplication::processEvents();
    disconnect(m_output, nullptr, this, nullptr);
    setPlayPosition(0);
}

void AudioEngine::setAudioInputDevice(QAudioDeviceInfo const &device)
{
    setDevice(QAudio::AudioInput, device.deviceName());
}

void AudioEngine::setAudioOutputDevice(QAudioDeviceInfo const &device)
{
    setDevice(QAudio::AudioOutput, device.deviceName());
}

void AudioEngine::setDevice(QAudio::Mode mode, QString const &name)
{
    QString &current = mode == QAudio::AudioInput ? m_inputDevice : m_outputDevice;
    if (name == current)
        return;
    current = name;
    initialize();
}

void AudioEngine::audioNotify()
{
    qint64 const window = m_levelWindow;
    if (m_mode == QAudio::AudioOutput) {
        if (!m_output)
            return;
        // The stream counts time, the engine counts bytes: 500000 microseconds at 8000 Hz mono are
        // position 8000.
        qint64 const position = audioLength(m_format, m_output->processedUSecs());
        setPlayPosition(qMin(position, m_bufferLength));
        // After a recording the buffer is longer than its sound. With 48000 bytes recorded out of
        // 480000, playback ends at the first notify that reaches 48000 and does not go on through
        // the zeros behind.
        if (position >= m_dataLength)
            stopPlayback();
        // The level needs a full window of sound behind the position, so there is none during the
        // first tenth of a second.
        if (position - window >= 0 && position < m_bufferPosition + m_dataLength)
            calculateLevel(position - window, window);
    } else {
        if (!m_input)
            return;
        setRecordPosition(qMin(audioLength(m_format, m_input->processedUSecs()), m_bufferLength));
        // The window ends at the last byte captured, not at the record position, which comes from
        // the stream's clock and can be ahead of the bytes read.
        if (m_dataLength - window >= 0)
            calculateLevel(m_dataLength - window, window);
        emit bufferChanged(0, m_dataLength, m_buffer);
    }
}

void AudioEngine::audioStateChanged(QAudio::State state)
{
    // A stream that stopped by an error empties the whole engine, the recorded sound included.
    // reset() has then set the state itself, so nothing more is stored.
    if (state == QAudio::StoppedState) {
        AudioStream *device = m_mode == QAudio::AudioInput ? m_input : m_output;
        if (device && device->error() != QAudio::NoError) {
            reset();
            return;
        }
    }
    // An output goes idle when its source has run out, which ends playback. IdleState is not
    // stored: stopPlayback() stops the stream while it is still connected, so StoppedState arrives
    // here next. For an input going idle, m_state keeps its value.
    if (state == QAudio::IdleState) {
        stopPlayback();
        return;
    }
    setState(state);
}

void AudioEngine::audioDataReady()
{
    if (!m_input || !m_inputIODevice)
        return;
    // Reading is capped by the space left: with 479000 of 480000 bytes filled and 3200 ready, 1000
    // are read and the recording then stops by itself.
    qint64 const room = m_buffer.size() - m_dataLength;
    qint64 const wanted = qMin(m_input->bytesReady(), room);
    if (wanted > 0) {
        // data() detaches a shared QByteArray, so a copy that a listener kept from bufferChanged()
        // is not written to. A failed read returns a negative number, which must not reach
        // m_dataLength.
        qint64 const read = m_inputIODevice->read(m_buffer.data() + m_dataLength, wanted);
        if (read > 0) {
            m_dataLength += read;
            emit dataLengthChanged(m_dataLength);
        }
    }
    if (m_dataLength >= m_buffer.size())
        stopRecording();
}

// Mode and state are both stored before the one signal goes out, so a slot that asks the engine
// never sees a new mode with an old state.
void AudioEngine::setState(QAudio::Mode mode, QAudio::State state)
{
    bool const changed = mode != m_mode || state != m_state;
    m_mode = mode;
    m_state = state;
    if (changed)
        emit stateChanged(m_mode, m_state);
}

void AudioEngine::setState(QAudio::State state)
{
    setState(m_mode, state);
}

void AudioEngine::setRecordPosition(qint64 position, bool forceEmit)
{
    bool const changed = position != m_recordPosition;
    m_recordPosition = position;
    if (changed || forceEmit)
        emit recordPositionChanged(m_recordPosition);
}

void AudioEngine::setPlayPosition(qint64 position, bool forceEmit)
{
    bool const changed = position != m_playPosition;
    m_playPosition = position;
    if (changed || forceEmit)
        emit playPositionChanged(m_playPosition);
}

void AudioEngine::setFormat(QAudioFormat const &format)
{
    bool const changed = format != m_format;
    m_format = format;
    // The window depends on the format and has to change with it: 1600 bytes at 8000 Hz mono, 0
    // for a null format. It is set before the signal so that slots find both in step.
    m_levelWindow = int(audioLength(m_format, LevelWindowUs));
    if (changed)
        emit formatChanged(m_format);
}

void AudioEngine::setLevel(qreal rmsLevel, qreal peakLevel, int numSamples)
{
    m_rmsLevel = rmsLevel;
    m_peakLevel = peakLevel;
    emit levelChanged(m_rmsLevel, m_peakLevel, numSamples);
}

// Overwrites both pointers, so resetAudioDevices() must have released the old streams first.
// Either can be null afterwards when its device is unknown, which is why the other methods test
// them.
void AudioEngine::createStreams()
{
    m_input = m_devices->createStream(QAudio::AudioInput, m_inputDevice, m_format, this);
    if (m_input)
        m_input->setNotifyInterval(NotifyIntervalMs);
    m_output = m_devices->createStream(QAudio::AudioOutput, m_outputDevice, m_format, this);
    if (m_output)
        m_output->setNotifyInterval(NotifyIntervalMs);
}

void AudioEngine::resetAudioDevices()
{
    // A stream may be the sender of the signal that brought us here: it goes
    // once control is back in the event loop, cut off from the engine now.
    if (m_input) {
        disconnect(m_input, nullptr, this, nullptr);
        m_input->deleteLater();
        m_input = nullptr;
    }
    // The device belongs to the input stream and goes with it, so the pointer must not be kept.
    if (m_inputIODevice)
        disconnect(m_inputIODevice, nullptr, this, nullptr);
    m_inputIODevice = nullptr;
    setRecordPosition(0);
    if (m_output) {
        disconnect(m_output, nullptr, this, nullptr);
        m_output->deleteLater();
        m_output = nullptr;
    }
    m_playBuffer->close();
    setPlayPosition(0);
    setLevel(0, 0, 0);
}

// Measures `length` bytes from `position`, cut to what the buffer holds. 1600 bytes are 800
// samples; with several channels all their samples count together.
void AudioEngine::calculateLevel(qint64 position, qint64 length)
{
    qint64 const start = qMax<qint64>(0, position - m_bufferPosition);
    qint64 const end = qMin<qint64>(m_buffer.size(), start + qMax<qint64>(0, length));
    int const numSamples = int((end - start) / 2);
    char const *samples = m_buffer.constData() + start;
    qreal sum = 0.0;
    qreal peak = 0.0;
    for (int i = 0; i < numSamples; ++i) {
        // Read as little-endian from plain bytes, which works on any processor and at any
        // alignment.
        qreal const value = pcmToReal(qFromLittleEndian<qint16>(samples + 2 * i));
        sum += value * value;
        peak = qMax(peak, value);
    }
    // Without samples the level is 0, which avoids a division by zero. Samples that all have the
    // value 16384 are 0.5 each and give a level of 0.5.
    qreal const rms = numSamples > 0 ? qBound(0.0, std::sqrt(sum / numSamples), 1.0) : 0.0;
    setLevel(rms, peak, numSamples);
}

void AudioEngine::calculateSpectrum(qint64) { }

void AudioEngine::emitInfoMessage(QString const &message, int durationMs)
{
    emit infoMessage(message, durationMs);
}

void AudioEngine::emitErrorMessage(QString const &heading, QString const &detail)
{
    emit errorMessage(heading, detail);
}

} // namespace PEXARO_VIEWS_NAMESPACE
