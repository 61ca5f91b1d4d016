/*
 * Holds a WAVE image as a 44-byte header plus the raw samples, and translates between header
 * fields and properties. The header bytes are themselves the storage: getters decode little-endian
 * fields from them, setters write into them and then refresh the derived fields. Reading takes one
 * fixed layout and checks it in steps, where any failure puts the default header back. The valid
 * flag reports the outcome of the last read and is not touched by the setters.
 */
#include "waveaudiofile.h"

#include <QtEndian>

#include <cstring>

namespace Utils {
namespace Internal {

// Byte offsets into the header. Format is where the "WAVE" id stands; the number of the sample
// encoding is at AudioFormat.
enum Offset {
    ChunkId = 0,
    ChunkSize = 4,
    Format = 8,
    SubChunkId = 12,
    SubChunkSize = 16,
    AudioFormat = 20,
    Channels = 22,
    SampleRate = 24,
    ByteRate = 28,
    BlockAlign = 32,
    BitsPerSample = 34,
    DataId = 36,
    DataSize = 40,
    HeaderSize = 44
};

class WaveAudioFilePrivate
{
public:
    WaveAudioFilePrivate() { reset(); }

    // Rebuilds the header alone; samples, the valid flag and the error text are left to the
    // caller.
    void reset()
    {
        header = QByteArray(HeaderSize, '\0');
        setId(ChunkId, "RIFF");
        set32(ChunkSize, 0);
        setId(Format, "WAVE");
        setId(SubChunkId, "fmt ");
        set32(SubChunkSize, 16);
        set16(AudioFormat, 1);
        set16(Channels, 0);
        set32(SampleRate, 0);
        set32(ByteRate, 2);
        set16(BlockAlign, 2);
        set16(BitsPerSample, 16);
        setId(DataId, "data");
        set32(DataSize, 0);
    }

    quint32 get32(int offset) const
    {
        return qFromLittleEndian<quint32>(header.constData() + offset);
    }
    quint16 get16(int offset) const
    {
        return qFromLittleEndian<quint16>(header.constData() + offset);
    }
    void set32(int offset, quint32 value) { qToLittleEndian(value, header.data() + offset); }
    void set16(int offset, quint16 value) { qToLittleEndian(value, header.data() + offset); }
    void setId(int offset, const char *id) { std::memcpy(header.data() + offset, id, 4); }
    bool hasId(int offset, const char *id) const
    {
        return std::memcmp(header.constData() + offset, id, 4) == 0;
    }

    // A header built by the library states byte rate and block align that
    // follow from its format, as players expect.
    void updateDerived()
    {
        const quint32 channels = get16(Channels);
        const quint32 bits = get16(BitsPerSample);
        const quint32 rate = get32(SampleRate);
        // Without channels or a sample size there is nothing to derive, so the present values
        // stay. This lets the setters be called in any order: the one that completes the format
        // fills both fields.
        if (channels == 0 || bits == 0)
            return;
        // Bits are rounded up to whole bytes, so 12 bits take 2. Stereo 16 bit gives 2 * 2 = 4,
        // and at 22050 Hz a byte rate of 88200.
        const quint32 align = channels * ((bits + 7) / 8);
        set16(BlockAlign, quint16(align));
        set32(ByteRate, rate * align);
    }

    QSysInfo::Endian byteOrder = QSysInfo::LittleEndian;
    QByteArray header;
    QByteArray samples;
    bool valid = false;
    QString error;
};

} // namespace Internal

WaveAudioFile::WaveAudioFile(QObject *parent)
    : QObject(parent)
    , d(new Internal::WaveAudioFilePrivate)
{ }

// The result of setData() is dropped here, so callers have to ask isValid() afterwards.
WaveAudioFile::WaveAudioFile(const QByteArray &data)
    : QObject(nullptr)
    , d(new Internal::WaveAudioFilePrivate)
{
    setData(data);
}

WaveAudioFile::~WaveAudioFile()
{
    delete d;
}

bool WaveAudioFile::setData(const QByteArray &bytes)
{
    using namespace Internal;
    // The earlier content goes first, so a failed read cannot leave old samples behind.
    d->valid = false;
    d->samples.clear();
    d->reset();
    auto fail = [this](const QString &why) {
        d->error = why;
        // Needed because the later checks run after the rejected header has been stored in d.
        d->reset();
        return false;
    };

    // Must come first: the id comparisons below read fixed offsets and rely on 44 bytes being
    // there.
    if (bytes.size() < HeaderSize)
        return fail(tr("The WAVE header is truncated."));
    const QByteArray header = bytes.left(HeaderSize);
    const char *raw = header.constData();
    if (std::memcmp(raw, "RIFX", 4) == 0)
        return fail(tr("Big-endian (RIFX) WAVE data is not supported."));
    if (std::memcmp(raw, "RIFF", 4) != 0 || std::memcmp(raw + Format, "WAVE", 4) != 0
        || std::memcmp(raw + SubChunkId, "fmt ", 4) != 0)
        return fail(tr("The data is not a WAVE image."));

    // Stored before it is fully checked, so that the field accessors can decode it.
    d->header = header;
    const quint16 format = d->get16(AudioFormat);
    const quint16 channels = d->get16(Channels);
    const quint32 rate = d->get32(SampleRate);
    const quint16 bits = d->get16(BitsPerSample);
    const quint16 align = d->get16(BlockAlign);
    const quint32 byteRate = d->get32(ByteRate);
    const quint32 dataSize = d->get32(DataSize);
    const quint32 chunkSize = d->get32(ChunkSize);

    if (format != 0 && format != 1)
        return fail(tr("Only PCM WAVE data is supported."));
    // The fixed offsets hold only if the format chunk has exactly 16 bytes and the data chunk
    // follows at once; an image with another chunk in between is refused.
    if (d->get32(SubChunkSize) != 16 || !d->hasId(DataId, "data"))
        return fail(tr("The WAVE header has an unsupported layout."));
    // Also guarantees a frame size above zero, which the remainder taken further down needs as its
    // divisor.
    if (channels == 0 || rate == 0 || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return fail(tr("The WAVE format is invalid."));
    const quint32 expectedAlign = quint32(channels) * (bits / 8);
    // Multiplied in 64 bits, so a huge rate cannot wrap around and happen to match the stated
    // value.
    if (align != expectedAlign || quint64(byteRate) != quint64(rate) * expectedAlign)
        return fail(tr("The WAVE header's byte rate or block align contradicts its format."));
    if (dataSize == 0)
        return fail(tr("The WAVE data chunk is empty."));
    if (dataSize % expectedAlign != 0)
        return fail(tr("The WAVE data size is not a whole number of frames."));
    // The subtraction cannot go negative after the length check at the top.
    if (quint64(dataSize) > quint64(bytes.size() - HeaderSize))
        return fail(tr("The WAVE data is shorter than its header states."));
    // The 36 is the part of the header that follows the chunk size field. A larger chunk size is
    // accepted, since more chunks may follow the data.
    if (quint64(chunkSize) < quint64(dataSize) + 36)
        return fail(tr("The WAVE chunk size is smaller than its contents."));

    d->byteOrder = QSysInfo::LittleEndian;
    // Bytes beyond the stated data size are dropped, so data() does not give them back.
    d->samples = bytes.mid(HeaderSize, int(dataSize));
    d->valid = true;
    d->error.clear();
    return true;
}

QByteArray WaveAudioFile::data() const
{
    return d->header + d->samples;
}

QByteArray WaveAudioFile::audioData() const
{
    return d->samples;
}

void WaveAudioFile::setAudioData(const QByteArray &samples)
{
    // Both size fields follow the samples: 1000 bytes give a data size of 1000 and a chunk size of
    // 1036.
    d->samples = samples;
    d->set32(Internal::DataSize, quint32(samples.size()));
    d->set32(Internal::ChunkSize, quint32(samples.size()) + 36);
}

QSysInfo::Endian WaveAudioFile::byteOrder() const
{
    return d->byteOrder;
}

void WaveAudioFile::setByteOrder(QSysInfo::Endian byteOrder)
{
    d->byteOrder = byteOrder;
}

WaveAudioFile::SampleType WaveAudioFile::sampleType() const
{
    // Any size other than 8 maps to SignedInt16, also 24 and 32 bits; sampleSize() tells those
    // apart.
    return sampleSize() == 8 ? UnsignedInt8 : SignedInt16;
}

void WaveAudioFile::setSampleType(SampleType type)
{
    setSampleSize(type == SignedInt16 ? 16 : 8);
}

int WaveAudioFile::sampleSize() const
{
    return d->get16(Internal::BitsPerSample);
}

void WaveAudioFile::setSampleSize(int bits)
{
    d->set16(Internal::BitsPerSample, quint16(bits));
    d->updateDerived();
}

int WaveAudioFile::sampleRate() const
{
    return int(d->get32(Internal::SampleRate));
}

void WaveAudioFile::setSampleRate(int rate)
{
    d->set32(Internal::SampleRate, quint32(rate));
    d->updateDerived();
}

int WaveAudioFile::channelCount() const
{
    return d->get16(Internal::Channels);
}

void WaveAudioFile::setChannelCount(int channels)
{
    d->set16(Internal::Channels, quint16(channels));
    d->updateDerived();
}

int WaveAudioFile::byteRate() const
{
    return int(d->get32(Internal::ByteRate));
}

int WaveAudioFile::blockAlign() const
{
    return d->get16(Internal::BlockAlign);
}

bool WaveAudioFile::isValid() const
{
    // True only after a successful setData(); an image put together with the setters does not
    // become valid by that.
    return d->valid;
}

QString WaveAudioFile::codec() const
{
    return QStringLiteral("audio/pcm");
}

QString WaveAudioFile::errorString() const
{
    // Keeps the reason of the last failed read until a later read succeeds.
    return d->error;
}

} // namespace Utils
