#pragma once

#include <utils/utils_global.h>

#include <QByteArray>
#include <QObject>
#include <QSysInfo>

namespace Utils {

namespace Internal {
class WaveAudioFilePrivate;
}

// Reads and writes the bytes of a PCM WAVE image: a 44-byte header followed
// by the samples.
class UTILS_EXPORT WaveAudioFile : public QObject
{
    Q_OBJECT

public:
    enum SampleType { UnsignedInt8 = 1, SignedInt16 = 2 };

    explicit WaveAudioFile(QObject *parent = nullptr);
    explicit WaveAudioFile(const QByteArray &data);
    ~WaveAudioFile() override;

    bool setData(const QByteArray &data);
    QByteArray data() const;

    QByteArray audioData() const;
    void setAudioData(const QByteArray &samples);

    QSysInfo::Endian byteOrder() const;
    void setByteOrder(QSysInfo::Endian byteOrder);

    SampleType sampleType() const;
    void setSampleType(SampleType type);

    int sampleSize() const;
    void setSampleSize(int bits);
    int sampleRate() const;
    void setSampleRate(int rate);
    int channelCount() const;
    void setChannelCount(int channels);

    int byteRate() const;
    int blockAlign() const;

    bool isValid() const;
    QString codec() const;
    // Why the last setData() refused its input; empty after success.
    QString errorString() const;

private:
    Internal::WaveAudioFilePrivate *d;
};

} // namespace Utils
