/*
 * Checks reading, refusing and building of WAVE images held in memory. A helper writes a 44-byte
 * header field by field, independently of the class under test, and can be told to state sizes and
 * rates that contradict the samples. Good images must come back byte for byte, while each broken
 * one must leave the object invalid, without samples and with a default header. One test reads a
 * file made by another program, and the last one builds an image with the setters and reads it
 * back.
 */
#include <testsupport/testregistry.h>
#include <utils/audio/waveaudiofile.h>

#include <QFile>
#include <QTest>
#include <QtEndian>

using Utils::WaveAudioFile;

namespace {

// A negative statedSize, align or byteRate means "derive the right value"; any other value goes
// into the header as it is, which is how the broken images are made.
QByteArray image(const char *riff, quint16 channels, quint32 rate, quint16 bits,
                 const QByteArray &samples, qint64 statedSize = -1, int align = -1,
                 qint64 byteRate = -1, quint16 format = 1)
{
    // Mono 16 bit gives 1 * 16 / 8 = 2 bytes per frame, and so does stereo 8 bit.
    const quint16 blockAlign = align < 0 ? quint16(channels * bits / 8) : quint16(align);
    const quint32 rateBytes = byteRate < 0 ? rate * blockAlign : quint32(byteRate);
    const quint32 dataSize = statedSize < 0 ? quint32(samples.size()) : quint32(statedSize);
    QByteArray bytes(44, '\0');
    char *p = bytes.data();
    memcpy(p, riff, 4);
    // The RIFF size counts what follows its own field: 44 - 8 = 36 header bytes plus the data.
    qToLittleEndian<quint32>(36 + dataSize, p + 4);
    memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(format, p + 20);
    qToLittleEndian<quint16>(channels, p + 22);
    qToLittleEndian<quint32>(rate, p + 24);
    qToLittleEndian<quint32>(rateBytes, p + 28);
    qToLittleEndian<quint16>(blockAlign, p + 32);
    qToLittleEndian<quint16>(bits, p + 34);
    memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(dataSize, p + 40);
    // The real samples are appended whatever size the header states.
    return bytes + samples;
}

} // namespace

class TestWaveAudioFile : public QObject
{
    Q_OBJECT

private slots:
    void defaultsAfterConstruction()
    {
        WaveAudioFile file;
        QVERIFY(!file.isValid());
        const QByteArray bytes = file.data();
        QCOMPARE(bytes.size(), 44);
        QCOMPARE(bytes.left(4), QByteArray("RIFF"));
        QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(bytes.mid(36, 4), QByteArray("data"));
        QCOMPARE(file.sampleSize(), 16);
        // The default byte rate and block align are fixed values, not derived: no channel count or
        // sample rate is set yet.
        QCOMPARE(file.byteRate(), 2);
        QCOMPARE(file.blockAlign(), 2);
        QCOMPARE(file.codec(), QStringLiteral("audio/pcm"));
        QCOMPARE(file.byteOrder(), QSysInfo::LittleEndian);
    }

    void readsAndGivesBackTheSameImage_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::newRow("mono 16 bit") << 1 << 8000 << 16;
        QTest::newRow("stereo 8 bit") << 2 << 44100 << 8;
    }

    void readsAndGivesBackTheSameImage()
    {
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(int, bits);
        QByteArray samples;
        // 64 bytes per channel is a whole number of frames in both rows: 32 frames of mono 16 bit,
        // 64 of stereo 8 bit.
        for (int i = 0; i < 64 * channels; ++i)
            samples.append(char(i * 7));
        const QByteArray bytes
            = image("RIFF", quint16(channels), quint32(rate), quint16(bits), samples);
        WaveAudioFile file(bytes);
        QVERIFY2(file.isValid(), qPrintable(file.errorString()));
        QCOMPARE(file.channelCount(), channels);
        QCOMPARE(file.sampleRate(), rate);
        QCOMPARE(file.sampleSize(), bits);
        // Pins the numeric values of the enum: 1 for 8-bit samples, 2 for 16-bit ones.
        QCOMPARE(int(file.sampleType()), bits == 8 ? 1 : 2);
        QCOMPARE(file.audioData(), samples);
        QCOMPARE(file.data(), bytes);
    }

    void readsAFileWrittenBySox()
    {
        // sox -n -r 8000 -c 1 -b 16 sine-8k-mono.wav synth 0.05 sine 440
        QFile in(QStringLiteral(TEST_SOURCE_DIR "/audio/tests/data/sine-8k-mono.wav"));
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        WaveAudioFile file(bytes);
        QVERIFY2(file.isValid(), qPrintable(file.errorString()));
        QCOMPARE(file.channelCount(), 1);
        QCOMPARE(file.sampleRate(), 8000);
        QCOMPARE(file.sampleSize(), 16);
        // 0.05 s at 8000 samples per second is 400 samples of 2 bytes each.
        QCOMPARE(file.audioData().size(), 800);
        // Equality holds only if nothing follows the samples in the file, since data() returns
        // just the header and the samples.
        QCOMPARE(file.data(), bytes);
    }

    void ignoresBytesBehindTheDataChunk()
    {
        const QByteArray samples(16, '\x11');
        // The header still states 16 data bytes, so the 8 extra ones lie outside the data chunk.
        WaveAudioFile file(image("RIFF", 1, 8000, 16, samples) + QByteArray("LIST....", 8));
        QVERIFY(file.isValid());
        QCOMPARE(file.audioData(), samples);
    }

    void refusesBrokenImages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray s(32, '\x22');
        const QByteArray good = image("RIFF", 1, 8000, 16, s);
        QTest::newRow("43 bytes") << good.left(43);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("RIFX") << image("RIFX", 1, 8000, 16, s);
        QTest::newRow("not RIFF") << image("JUNK", 1, 8000, 16, s);
        // Block align and byte rate are derived correctly for 32 bits, so the format number is the
        // sole reason to refuse.
        QTest::newRow("float format") << image("RIFF", 1, 8000, 32, s, -1, -1, -1, 3);
        QTest::newRow("zero-length data") << image("RIFF", 1, 8000, 16, QByteArray());
        QTest::newRow("data size past the end") << image("RIFF", 1, 8000, 16, s, 4000);
        // Must be compared in more than 32 bits without overflow; the RIFF size written by the
        // helper wraps around to 20 here.
        QTest::newRow("data size near 4 GiB") << image("RIFF", 1, 8000, 16, s, 0xFFFFFFF0LL);
        // Stereo 16 bit needs 4 bytes per frame, but the header states 2.
        QTest::newRow("lying block align") << image("RIFF", 2, 8000, 16, s, -1, 2);
        // 8000 frames of 2 bytes make 16000 bytes per second, not 12345.
        QTest::newRow("lying byte rate") << image("RIFF", 1, 8000, 16, s, -1, -1, 12345);
        // Align and byte rate are given explicitly, because with no channels both would be derived
        // as 0.
        QTest::newRow("no channels") << image("RIFF", 0, 8000, 16, s, -1, 2, 16000);
        // 31 bytes leave one over when split into 2-byte frames.
        QTest::newRow("half a frame") << image("RIFF", 1, 8000, 16, s.left(31));
        QByteArray wrongId = good;
        // Overwrites the id at offset 36 with one of the same length, so no other field moves.
        wrongId.replace(36, 4, "dat!");
        QTest::newRow("no data chunk id") << wrongId;
    }

    void refusesBrokenImages()
    {
        QFETCH(QByteArray, bytes);
        WaveAudioFile file;
        QVERIFY(!file.setData(bytes));
        QVERIFY(!file.isValid());
        QVERIFY(!file.errorString().isEmpty());
        QVERIFY(file.audioData().isEmpty());
        // The header is back to its defaults.
        QCOMPARE(file.data(), WaveAudioFile().data());
    }

    void aFailedReadForgetsTheEarlierOne()
    {
        WaveAudioFile file(image("RIFF", 1, 8000, 16, QByteArray(8, 'x')));
        QVERIFY(file.isValid());
        // Ten bytes are too few for a header, so reading stops at the first check; the earlier
        // samples must be gone even then.
        QVERIFY(!file.setData(QByteArray(10, 'y')));
        QVERIFY(!file.isValid());
        QVERIFY(file.audioData().isEmpty());
    }

    void buildsAValidImage()
    {
        WaveAudioFile file;
        file.setSampleType(WaveAudioFile::SignedInt16);
        file.setSampleRate(22050);
        // With the channel count still 0, the two setters before this one could not derive
        // anything; this call settles block align and byte rate.
        file.setChannelCount(2);
        file.setByteOrder(QSysInfo::LittleEndian);
        QByteArray samples(1000, '\0');
        file.setAudioData(samples);

        const QByteArray bytes = file.data();
        QCOMPARE(bytes.size(), 1044);
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 40), 1000u);
        QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 4), 1036u);
        QCOMPARE(file.blockAlign(), 4);
        // Two channels of 2 bytes give 4 bytes per frame, hence 88200 bytes per second.
        QCOMPARE(file.byteRate(), 22050 * 4);

        // Reading the image back applies all the checks of setData(), including that 1000 bytes
        // are a whole number of 4-byte frames.
        WaveAudioFile back(bytes);
        QVERIFY2(back.isValid(), qPrintable(back.errorString()));
        QCOMPARE(back.channelCount(), 2);
        QCOMPARE(back.sampleRate(), 22050);
        QCOMPARE(back.audioData(), samples);

        // Kept for a look with soxi / file.
        QFile out(QStringLiteral(TEST_BINARY_DIR "/voice-note.wav"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
};

VISTREL_TEST(TestWaveAudioFile)
#include "tst_waveaudiofile.moc"
