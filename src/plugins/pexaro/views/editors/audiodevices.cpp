/*
 * Puts Qt Multimedia's devices and streams behind two abstract interfaces, so that an engine can
 * run on other implementations. Devices are addressed by name, and the name is looked up afresh
 * for each format query and each new stream. A stream wraps one QAudioInput or QAudioOutput,
 * forwards calls to it and passes its signals on as its own. Which set of devices is used hangs on
 * one shared pointer, with the system's devices as the fallback while it is null.
 */
#include "audiodevices.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioInput>
#include <QAudioOutput>
#include <QIODevice>

namespace PEXARO_VIEWS_NAMESPACE {

AudioStream::AudioStream(QObject *parent)
    : QObject(parent)
{ }

AudioStream::~AudioStream() = default;

AudioDevices::~AudioDevices() = default;

namespace {

QAudioDeviceInfo deviceInfo(QAudio::Mode mode, QString const &name)
{
    // The default device is tried first because several entries of the list can carry the same
    // name; among the others the first match wins. A name that is not found gives a null device
    // info, which the callers test for.
    QAudioDeviceInfo const preferred = mode == QAudio::AudioInput
        ? QAudioDeviceInfo::defaultInputDevice()
        : QAudioDeviceInfo::defaultOutputDevice();
    if (!preferred.isNull() && preferred.deviceName() == name)
        return preferred;
    for (QAudioDeviceInfo const &device : QAudioDeviceInfo::availableDevices(mode))
        if (device.deviceName() == name)
            return device;
    return QAudioDeviceInfo();
}

class SystemInputStream : public AudioStream
{
public:
    SystemInputStream(QAudioDeviceInfo const &device, QAudioFormat const &format, QObject *parent)
        : AudioStream(parent)
        , m_input(new QAudioInput(device, format, this))
    {
        // Signal to signal: listeners connect to the AudioStream and need not know which Qt class
        // is behind it.
        connect(m_input, &QAudioInput::notify, this, &AudioStream::notify);
        connect(m_input, &QAudioInput::stateChanged, this, &AudioStream::stateChanged);
    }

    QIODevice *start() override { return m_input->start(); }
    // An input delivers samples and takes no source, so the output's way of starting does nothing
    // here.
    void start(QIODevice *) override { }
    void stop() override { m_input->stop(); }
    void suspend() override { m_input->suspend(); }
    void resume() override { m_input->resume(); }
    qint64 processedUSecs() const override { return m_input->processedUSecs(); }
    qint64 bytesReady() const override { return m_input->bytesReady(); }
    QAudio::State state() const override { return m_input->state(); }
    QAudio::Error error() const override { return m_input->error(); }
    void setNotifyInterval(int milliseconds) override { m_input->setNotifyInterval(milliseconds); }

private:
    QAudioInput *m_input;
};

class SystemOutputStream : public AudioStream
{
public:
    SystemOutputStream(QAudioDeviceInfo const &device, QAudioFormat const &format, QObject *parent)
        : AudioStream(parent)
        , m_output(new QAudioOutput(device, format, this))
    {
        connect(m_output, &QAudioOutput::notify, this, &AudioStream::notify);
        connect(m_output, &QAudioOutput::stateChanged, this, &AudioStream::stateChanged);
    }

    // The mirror image of the input: an output has no device to read from, and bytesReady() is 0
    // because nothing is captured.
    QIODevice *start() override { return nullptr; }
    void start(QIODevice *source) override { m_output->start(source); }
    void stop() override { m_output->stop(); }
    void suspend() override { m_output->suspend(); }
    void resume() override { m_output->resume(); }
    qint64 processedUSecs() const override { return m_output->processedUSecs(); }
    qint64 bytesReady() const override { return 0; }
    QAudio::State state() const override { return m_output->state(); }
    QAudio::Error error() const override { return m_output->error(); }
    void setNotifyInterval(int milliseconds) override { m_output->setNotifyInterval(milliseconds); }

private:
    QAudioOutput *m_output;
};

class SystemAudioDevices : public AudioDevices
{
public:
    QStringList deviceNames(QAudio::Mode mode) const override
    {
        QStringList names;
        for (QAudioDeviceInfo const &device : QAudioDeviceInfo::availableDevices(mode))
            names << device.deviceName();
        return names;
    }

    QString defaultDeviceName(QAudio::Mode mode) const override
    {
        QAudioDeviceInfo const device = mode == QAudio::AudioInput
            ? QAudioDeviceInfo::defaultInputDevice()
            : QAudioDeviceInfo::defaultOutputDevice();
        return device.isNull() ? QString() : device.deviceName();
    }

    QList<int> supportedSampleRates(QAudio::Mode mode, QString const &name) const override
    {
        // An unknown name gives an empty list, so a search through the rates simply finds no
        // candidate from this device.
        QAudioDeviceInfo const device = deviceInfo(mode, name);
        return device.isNull() ? QList<int>() : device.supportedSampleRates();
    }

    QList<int> supportedChannelCounts(QAudio::Mode mode, QString const &name) const override
    {
        QAudioDeviceInfo const device = deviceInfo(mode, name);
        return device.isNull() ? QList<int>() : device.supportedChannelCounts();
    }

    bool isFormatSupported(QAudio::Mode mode, QString const &name,
                           QAudioFormat const &format) const override
    {
        QAudioDeviceInfo const device = deviceInfo(mode, name);
        return !device.isNull() && device.isFormatSupported(format);
    }

    AudioStream *createStream(QAudio::Mode mode, QString const &name, QAudioFormat const &format,
                              QObject *parent) override
    {
        // The stream is made but not started. With a null `parent` the caller has to delete it.
        QAudioDeviceInfo const device = deviceInfo(mode, name);
        if (device.isNull())
            return nullptr;
        if (mode == QAudio::AudioInput)
            return new SystemInputStream(device, format, parent);
        return new SystemOutputStream(device, format, parent);
    }
};

// Returns a reference to the pointer itself, so that setAudioDevices() can assign through it.
// Being a static inside a function, it is ready even when first used during the start of another
// source file.
AudioDevices *&devicesInPlace()
{
    static AudioDevices *devices = nullptr;
    return devices;
}

} // namespace

AudioDevices *audioDevices()
{
    if (AudioDevices *devices = devicesInPlace())
        return devices;
    // Built on the first call that finds nothing put in place, and kept until the program ends, so
    // the pointer stays valid for engines that hold it.
    static SystemAudioDevices system;
    return &system;
}

// An AudioEngine takes its pointer once, in its constructor, so engines that already exist keep
// their old devices. `devices` must therefore outlive the engines built while it was in place.
void setAudioDevices(AudioDevices *devices)
{
    devicesInPlace() = devices;
}

} // namespace PEXARO_VIEWS_NAMESPACE
