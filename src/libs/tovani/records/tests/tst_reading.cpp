/*
 * Tests a reading, which holds a 5120-byte measurement record plus optional extended blocks, and
 * the file that stores several readings. The helpers build measurement, spectral, colour and
 * flicker records; a 1280-byte colour record is expanded to the 5120-byte form when it is taken
 * in. Spectrum, time series and tristimulus values are then derived from that image, and for some
 * flicker records only after a block has been delivered. Later tests send the same bytes through
 * copies, maps, data streams and files, and feed in damaged versions of them.
 */
#include <tovani/testing/imagefixture.h>

#include <testsupport/filesizelimit.h>
#include <testsupport/testregistry.h>
#include <tovani/records/kvmeafile.h>
#include <tovani/records/kvreading.h>

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <spectrane/temporal/flicker.h>
#include <spectrane/temporal/temporal.h>

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Tovani;

namespace {

// The smallest record that is accepted. The time at 72 is not zero because a reading replaces a
// zero time with the current one, and then byte comparisons would fail.
ImageFixture measurementRecord()
{
    ImageFixture record(5120);
    record.frame(5116);
    record.u16(4, 1001).u16(6, 1).u32(72, 1600000000);
    return record;
}

// A spectral record of model 250 with its grid, amplitudes and pixel arrays.
ImageFixture spectralRecord(int pixelCount)
{
    // The arrays lie end to end: 401 floats from 1452 end at 3056, where the first array of 512
    // pixel words begins; it ends at 4080, where the second begins. The floats from 960 and 1092
    // are the stored values for two observers.
    ImageFixture record = measurementRecord();
    record.u16(34, 250).u16(66, 2).u16(808, quint16(pixelCount));
    record.f32(816, 380.f).f32(820, 780.f).f32(824, 1.f);
    for (int i = 0; i < 401; ++i)
        record.f32(1452 + 4 * i, 0.5f + 0.001f * i);
    record.f32(960, 10.f).f32(964, 20.f).f32(968, 30.f).f32(972, 1.f);
    record.f32(1092, 11.f).f32(1096, 21.f).f32(1100, 31.f).f32(1104, 2.f);
    return record;
}

// A result kind of 0 gives luminance only, 1 gives the full tristimulus. The fourth float of a
// group is a second part of X: channel 0 reads X as 1 + 0.5 = 1.5.
ImageFixture colorRecord(int resultKind)
{
    ImageFixture record(1280);
    record.frame(1276);
    record.raw(16, "KV123456")
        .raw(25, "KV-410")
        .u16(34, 100)
        .u16(66, quint16(resultKind))
        .u32(72, 1500000000);
    record.raw(106, "1 deg").u16(270, 4);
    record.f32(812, 1.f).f32(816, 2.f).f32(820, 3.f).f32(824, 0.5f); // channel 0, observer 0
    record.f32(880, 4.f).f32(884, 5.f).f32(888, 6.f).f32(892, 0.25f); // channel 1, observer 0
    record.f32(944, 7.f).f32(948, 8.f).f32(952, 9.f).f32(956, 0.5f); // channel 0, observer 1
    record.f32(1012, 1.f).f32(1016, 2.f).f32(1020, 3.f).f32(1024, 0.f); // channel 1, observer 1
    return record;
}

// An extendedType of 0 announces no block, any other value announces one. The 1024 samples repeat
// 100 to 109, so the first one is 100 before scaling.
ImageFixture flickerRecord(int model, float factor, int extendedType)
{
    ImageFixture record = measurementRecord();
    record.u16(34, quint16(model)).i16(414, 1).f32(1252, 1000.f).f32(1272, factor);
    record.u16(720, extendedType ? 1 : 0).u16(722, quint16(extendedType));
    for (int i = 0; i < 1024; ++i)
        record.u16(1452 + 2 * i, quint16(100 + (i % 10)));
    return record;
}

// The 4096 samples start at 8 and end at 8200; the remaining 110 bytes stay zero. They count up
// from first and repeat after seven, so blocks with different first values can be told apart.
QByteArray block4K(quint16 first)
{
    ImageFixture block(8310);
    for (int i = 0; i < 4096; ++i)
        block.u16(8 + 2 * i, quint16(first + (i % 7)));
    return block;
}

} // namespace

class TestReading : public QObject
{
    Q_OBJECT

private slots:
    void emptyReading()
    {
        KVReading reading;
        QVERIFY(reading.isEmpty());
        QCOMPARE(reading.type(), 150);
        // An empty reading reports time 0, not the current time, and its image is all zeros,
        // without size word or marker.
        QCOMPARE(reading.timeStamp().toTime_t(), 0u);
        QVERIFY(reading.spectrum().isNull());
        QVERIFY(reading.temporal().isNull());
        QCOMPARE(reading.data(), QByteArray(5120, '\0'));
        QCOMPARE(reading.tristimulus(Spectrane::ColorMatchingFunctionType(0)).Y(), 0.0);
    }

    void refusedRecords_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("5119 bytes") << measurementRecord().bytes().left(5119);
        QTest::newRow("wrong size word") << measurementRecord().u16(0, 5121).bytes();
        QTest::newRow("no end marker") << measurementRecord().u16(5116, 0).bytes();
        QTest::newRow("colour record without marker") << colorRecord(1).u16(1276, 1).bytes();
        QTest::newRow("truncated colour record") << colorRecord(1).bytes().left(1279);
    }

    void refusedRecords()
    {
        QFETCH(QByteArray, record);
        KVReading reading(record);
        QVERIFY(reading.isEmpty());
        QCOMPARE(reading.data(), QByteArray(5120, '\0'));
        // A refusal by either setter leaves the earlier record in place, so a failed update loses
        // nothing. The constructor has nothing to keep and ends up empty.
        KVReading loaded(spectralRecord(10).bytes());
        QByteArray const before = loaded.data();
        QVERIFY(!loaded.setMeasurementRecord(record));
        QVERIFY(!loaded.setColorRecord(record));
        QCOMPARE(loaded.data(), before);
    }

    void timeStampOfTakingIn()
    {
        uint const before = QDateTime::currentDateTimeUtc().toTime_t();
        KVReading stamped(measurementRecord().u32(72, 0).bytes());
        uint const stored = ImageFixture::u32At(stamped.data(), 72);
        // The clock may move on between the two reads, hence a window of five seconds in place of
        // equality. A time already in the record is kept.
        QVERIFY(stored >= before && stored <= before + 5);
        KVReading kept(measurementRecord().bytes());
        QCOMPARE(ImageFixture::u32At(kept.data(), 72), 1600000000u);
    }

    void colourRecordIsExpanded()
    {
        KVReading reading(colorRecord(1).bytes());
        QByteArray const image = reading.data();
        QCOMPARE(image.size(), 5120);
        QCOMPARE(ImageFixture::u16At(image, 0), quint16(5120));
        QCOMPARE(ImageFixture::u16At(image, 4), quint16(1001));
        QCOMPARE(ImageFixture::u16At(image, 6), quint16(1));
        // The expansion inserts two framed parts: 800 + 60 = 860 starts the second, and 860 + 88 =
        // 948 starts the colour data. Their markers stand four bytes before their ends, at 856 and
        // 944.
        QCOMPARE(ImageFixture::u16At(image, 800), quint16(60));
        QCOMPARE(ImageFixture::u16At(image, 804), quint16(1009));
        QCOMPARE(ImageFixture::u16At(image, 856), quint16(0xABCD));
        QCOMPARE(ImageFixture::u16At(image, 860), quint16(88));
        QCOMPARE(ImageFixture::u16At(image, 944), quint16(0xABCD));
        QCOMPARE(ImageFixture::u16At(image, 5116), quint16(0xABCD));
        // The 264 bytes move from 800 to 948, a shift of 148. The X of channel 0 thus goes from
        // 812 to 960, the place where a spectral record has it too.
        QCOMPARE(image.mid(948, 264), colorRecord(1).bytes().mid(800, 264));
        // The eight-character serial KV123456 is reported as A23456. A nine-character one comes
        // back unchanged, as the conditions test shows.
        QCOMPARE(reading.serialNumber(), QByteArray("A23456"));
        QCOMPARE(reading.model(), QByteArray("KV-410"));
        QCOMPARE(reading.aperture(), QString("1 deg"));
        QCOMPARE(reading.averageCount(), short(4));
        Spectrane::Tristimulus const c0
            = reading.tristimulus(Spectrane::ColorMatchingFunctionType(0));
        QCOMPARE(c0.X(), 1.5);
        QCOMPARE(c0.Y(), 2.0);
        QCOMPARE(c0.Z(), 3.0);
        Spectrane::Tristimulus const c1
            = reading.tristimulusChannel(1, Spectrane::ColorMatchingFunctionType(0));
        QCOMPARE(c1.X(), 4.25);
        QCOMPARE(c1.Y(), 5.0);
        QCOMPARE(reading.tristimulusChannel(0, Spectrane::ColorMatchingFunctionType(1)).Y(), 8.0);
        // Channels are 0 and 1; a channel beyond them gives zeros and does not read on into the
        // next values.
        QCOMPARE(reading.tristimulusChannel(2, Spectrane::ColorMatchingFunctionType(0)).Y(), 0.0);
        QVERIFY(reading.pixels(Colorimeter::RawPixelData).isEmpty());
        // Starting from 7 makes it visible that the call writes -1 when there are no pixels, so
        // callers can tell "no peak" from a peak at index 0.
        int index = 7;
        QCOMPARE(reading.peakRawPixel(Colorimeter::RawPixelData, &index), 0);
        QCOMPARE(index, -1);
    }

    void luminanceOnlyColourRecord()
    {
        KVReading reading(colorRecord(0).bytes());
        // The record contains X and Z values for both channels, but with result kind 0 they have
        // to read as 0.
        for (short channel : { 0, 1 }) {
            Spectrane::Tristimulus const value
                = reading.tristimulusChannel(channel, Spectrane::ColorMatchingFunctionType(0));
            QCOMPARE(value.X(), 0.0);
            QCOMPARE(value.Z(), 0.0);
            QVERIFY(value.Y() > 0.0);
        }
        // The result kind is left at 0 here as well, so only Y is looked up, at 964. Channel 1 has
        // nothing stored and gives 0.
        KVReading measured(measurementRecord().f32(964, 3.f).bytes());
        QCOMPARE(measured.tristimulus(Spectrane::ColorMatchingFunctionType(0)).Y(), 3.0);
        QCOMPARE(measured.tristimulusChannel(1, Spectrane::ColorMatchingFunctionType(0)).Y(), 0.0);
    }

    void spectralRecordAndPixels_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        QTest::newRow("100") << 100 << 100;
        QTest::newRow("600 is bounded") << 600 << 512;
        QTest::newRow("0") << 0 << 0;
    }

    void spectralRecordAndPixels()
    {
        QFETCH(int, count);
        QFETCH(int, expected);
        ImageFixture record = spectralRecord(count);
        // The first three raw pixels are 5, 9, 9 and the dark ones 1, 10, 2, so the corrected ones
        // are 4, -1 and 7.
        record.u16(3056, 5).u16(3058, 9).u16(3060, 9).u16(4080, 1).u16(4082, 10).u16(4084, 2);
        KVReading reading(record.bytes());
        for (int type = 0; type < 3; ++type)
            QCOMPARE(reading.pixels(Colorimeter::PixelDataType(type)).size(), expected);
        QVERIFY(reading.pixels(Colorimeter::PixelDataType(3)).isEmpty());
        QVERIFY(reading.spectrum());
        QCOMPARE(reading.spectrum()->start(), 380.0);
        QCOMPARE(reading.maximumPixelData(), 57200);
        // With no pixels there is no peak to look for. The spectrum checked above does not depend
        // on the pixel count.
        if (expected < 3)
            return;
        int index = -1;
        QCOMPARE(reading.peakRawPixel(Colorimeter::RawPixelData, &index), 9);
        // The value 9 occurs at 1 and 2; the first occurrence is reported.
        QCOMPARE(index, 1);
        // 9 - 10 wraps to a negative difference; the peak is among the others.
        QCOMPARE(reading.pixels(Colorimeter::CorrectedPixelData).at(1), -1);
        QCOMPARE(reading.peakRawPixel(Colorimeter::CorrectedPixelData, &index), 7);
        QCOMPARE(index, 2);
    }

    void tristimulusFromTheSpectrumIsCached()
    {
        KVReading reading(spectralRecord(10).bytes());
        // Type 0 returns the stored Y of 20. Type 3 is not taken from those values but needs the
        // spectrum, and a second call has to give the same result.
        QCOMPARE(reading.tristimulus(Spectrane::ColorMatchingFunctionType(0)).Y(), 20.0);
        Spectrane::Tristimulus const judd
            = reading.tristimulus(Spectrane::ColorMatchingFunctionType(3));
        QVERIFY(judd.Y() > 0.0);
        QCOMPARE(reading.tristimulus(Spectrane::ColorMatchingFunctionType(3)).Y(), judd.Y());
        KVReading plain(measurementRecord().u16(66, 1).bytes());
        // Without a spectrum there is nothing to calculate from, so the answer is 0.
        QCOMPARE(plain.tristimulus(Spectrane::ColorMatchingFunctionType(3)).Y(), 0.0);
    }

    void conditions()
    {
        ImageFixture record = measurementRecord();
        // The filter names occupy slots 17 bytes apart: 150, 167 and 184. The middle one is left
        // blank and has to be skipped in the list.
        record.raw(16, "KV1234567")
            .raw(126, "Lens")
            .u16(222, 5)
            .raw(150, "Add one")
            .raw(184, "Add three");
        record.raw(204, "Range 2").i16(224, 2).i16(226, 9).u32(228, 12500).u32(244, 1).u32(248, 7);
        record.i16(268, 1).i16(274, 1).i16(276, 0).i16(278, 3).i16(280, 5).f32(284, 25.5f);
        record.i16(376, -2).i16(378, 300).u16(380, 1).i16(398, 1).u8(401, 5).raw(402, "ND1");
        record.i16(422, 1).f32(428, -1.f).f32(696, 16666.f).u16(812, 3).u16(814, 400);
        // Four tables of five 32-bit counts follow one another: raw and dark for measurement 0 at
        // 616 and 636, then raw and dark for measurement 1 at 656 and 676. The last value, at 676
        // + 16, is the fifth entry of the last table.
        record.u32(616 + 8, 111).u32(636 + 4, 222).u32(656, 333).u32(676 + 16, 444);
        record.u16(34, 210);
        KVReading reading(record.bytes());
        QCOMPARE(reading.serialNumber(), QByteArray("KV1234567"));
        QCOMPARE(reading.accessories(), QStringList { "Lens" });
        QCOMPARE(reading.filters(), (QStringList { "Add one", "Add three" }));
        QCOMPARE(reading.range(), QString("Range 2"));
        QVERIFY(reading.speed().isNull());
        QCOMPARE(reading.accessoryRadiometricMode(), Spectrane::RadiometricType(2));
        // The code 9 in the record is reported as -1.
        QCOMPARE(int(reading.accessoryPhotometricMode()), -1);
        // Times are stored in microseconds: 12500 gives 0.0125 s. The fifth entry, at 228 + 4 * 4
        // = 244, holds 1 and gives 0.000001 s. An index outside 0 to 4 gives 0.
        QCOMPARE(reading.exposureTime(0), 0.0125);
        QCOMPARE(reading.exposureTime(4), 0.000001);
        QCOMPARE(reading.exposureTime(5), 0.0);
        QCOMPARE(reading.exposureTime(-1), 0.0);
        QCOMPARE(reading.exposureFrames(0), 7.0);
        QCOMPARE(reading.exposureMode(), Colorimeter::ManualExposure);
        QCOMPARE(reading.energyMode(), short(1));
        QCOMPARE(reading.syncMode(), Colorimeter::NTSCSync);
        QCOMPARE(reading.viewShutterMode(), Colorimeter::ViewShutterOpen);
        QCOMPARE(reading.averageMode(), Colorimeter::NoAverageMode);
        QCOMPARE(reading.temperature(0), 25.5);
        QCOMPARE(reading.temperature(2), 0.0);
        QCOMPARE(reading.customPixelRangeStartIndex(), -2);
        QVERIFY(reading.isCustomPixelRangeEnabled());
        QCOMPARE(reading.rangeMode(), Colorimeter::ManualRange);
        QCOMPARE(reading.bandwidth(), QString("5"));
        QCOMPARE(reading.NDFilter(), QString("ND1"));
        QCOMPARE(reading.NDFilterMode(), Colorimeter::NoNDFilterMode);
        QCOMPARE(reading.meterEmulation(), Colorimeter::EmulationPR704);
        QCOMPARE(reading.meterEmulationDescription(), QString("PR-704/705"));
        QCOMPARE(reading.maximumFlickerSearchFrequency(), 120.0);
        // The stored value is a period in microseconds: 1000000 / 16666 is about 60.0024 Hz. The
        // float is not exact, hence the tolerance.
        QVERIFY(qAbs(reading.syncFrequency() - 60.0024) < 1e-4);
        QCOMPARE(reading.firstPixelIndex(), 3);
        QCOMPARE(reading.lastPixelIndex(), 400);
        QCOMPARE(reading.tristimulusPixels(Colorimeter::BlueFilter, 0, Colorimeter::RawPixelData),
                 111);
        QCOMPARE(reading.tristimulusPixels(Colorimeter::RedFilter, 0, Colorimeter::DarkPixelData),
                 222);
        QCOMPARE(
            reading.tristimulusPixels(Colorimeter::PhotopicFilter, 1, Colorimeter::RawPixelData),
            333);
        QCOMPARE(reading.tristimulusPixels(Colorimeter::FilterType4, 1, Colorimeter::DarkPixelData),
                 444);
        // FilterType5 would be a sixth entry, and measurement 2 in the next check a third pair of
        // tables. Both give 0 and do not read the fields that follow.
        QCOMPARE(reading.tristimulusPixels(Colorimeter::FilterType5, 1, Colorimeter::DarkPixelData),
                 0);
        QCOMPARE(
            reading.tristimulusPixels(Colorimeter::PhotopicFilter, 2, Colorimeter::RawPixelData),
            0);
        QCOMPARE(reading.temporalMaximumCount(), 4095);
        QCOMPARE(reading.maximumPixelData(), 0);

        // The text at 204 is a range name in the record above and a speed name in this one. The
        // accessor that does not apply returns a null string, and the range mode is ignored along
        // with it.
        KVReading spectral(spectralRecord(0).raw(204, "Fast").i16(398, 1).bytes());
        QCOMPARE(spectral.speed(), QString("Fast"));
        QVERIFY(spectral.range().isNull());
        QCOMPARE(spectral.rangeMode(), Colorimeter::NoRangeMode);
    }

    // With a factor of 2, models 110 and 210 keep the sample at 100 and model 200 doubles it to
    // 200. A factor of 0 means no scaling; multiplying by it would wipe out the series.
    void flickerScaling_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<float>("factor");
        QTest::addColumn<double>("firstSample");
        QTest::newRow("model 110 unscaled") << 110 << 2.f << 100.0;
        QTest::newRow("model 210 unscaled") << 210 << 2.f << 100.0;
        QTest::newRow("model 200 scaled") << 200 << 2.f << 200.0;
        QTest::newRow("no factor") << 200 << 0.f << 100.0;
    }

    void flickerScaling()
    {
        QFETCH(int, model);
        QFETCH(float, factor);
        QFETCH(double, firstSample);
        KVReading reading(flickerRecord(model, factor, 0).i16(278, 3).bytes());
        QVERIFY(reading.temporal());
        QVERIFY(reading.temporal().dynamicCast<Spectrane::Flicker>());
        QCOMPARE(reading.temporal()->timeAmplitudes().size(), 1024);
        QCOMPARE(reading.temporal()->timeAmplitudes().at(0), firstSample);
        // The word at 278 is 3, which the conditions test reads as NTSC sync. For a flicker record
        // it has to be ignored.
        QCOMPARE(reading.syncMode(), Colorimeter::NoSync);
        QVERIFY(reading.spectrum().isNull());
    }

    void extendedBlocks()
    {
        KVReading reading(flickerRecord(200, 0.f, 1).bytes());
        // The record carries 1024 samples of its own, but once a block is announced no series is
        // built until that block arrives.
        QVERIFY(reading.temporal().isNull());
        QVERIFY(reading.hasExtendedData());
        QCOMPARE(reading.extendedDataCount(), 1);
        QVERIFY(reading.extendedData(0).isEmpty());
        // A block has to be exactly 8310 bytes long and its index below the announced count of 1.
        // A refused block leaves the reading as it was.
        QVERIFY(!reading.setExtendedData(0, block4K(5).left(8309)));
        QVERIFY(!reading.setExtendedData(0, block4K(5) + QByteArray(1, '\0')));
        QVERIFY(!reading.setExtendedData(1, block4K(5)));
        QVERIFY(reading.temporal().isNull());
        QVERIFY(reading.setExtendedData(0, block4K(5)));
        QVERIFY(reading.temporal());
        QCOMPARE(reading.temporal()->timeAmplitudes().size(), 4096);
        // The block starts at 5 and counts up, so the second sample is 6. The 4096 samples of the
        // block replace the 1024 in the record.
        QCOMPARE(reading.temporal()->timeAmplitudes().at(1), 6.0);
        QCOMPARE(reading.extendedData(0), block4K(5));
        QVERIFY(reading.extendedData(1).isEmpty());

        // A tristimulus record announcing a block stores it but builds no series.
        KVReading plain(measurementRecord().u16(720, 1).u16(722, 1).bytes());
        QVERIFY(plain.setExtendedData(0, block4K(1)));
        QVERIFY(plain.temporal().isNull());
        QCOMPARE(plain.extendedData(0), block4K(1));
    }

    void copiesKeepBlocksAndChannels()
    {
        KVReading flicker(flickerRecord(200, 0.f, 1).bytes());
        QVERIFY(flicker.setExtendedData(0, block4K(9)));
        QSharedPointer<Meter::IReading> const copy = flicker.clone();
        // clone() returns the general reading interface, so the cast is needed to reach the image
        // and the blocks.
        auto const *copied = dynamic_cast<KVReading const *>(copy.data());
        QVERIFY(copied);
        QCOMPARE(copied->data(), flicker.data());
        QCOMPARE(copied->extendedData(0), block4K(9));
        QVERIFY(copied->temporal());
        QCOMPARE(copied->temporal()->timeAmplitudes(), flicker.temporal()->timeAmplitudes());

        KVReading colour(colorRecord(1).bytes());
        KVReading colourCopy(colour);
        // The second channel has to survive the copy: its Y is 5, where channel 0 has 2.
        QCOMPARE(colourCopy.tristimulusChannel(1, Spectrane::ColorMatchingFunctionType(0)).Y(),
                 5.0);
    }

    void serialization()
    {
        // Two blocks are announced but only the first is delivered. The list keeps an empty entry
        // for the second, so positions in it still match block indexes.
        KVReading flicker(flickerRecord(200, 0.f, 1).u16(720, 2).bytes());
        QVERIFY(flicker.setExtendedData(0, block4K(3)));
        QMap<QString, QVariant> map;
        map.insert("Other", 1);
        flicker.serialize(map, nullptr);
        QCOMPARE(map.value("Data").toByteArray(), flicker.data());
        QList<QVariant> const blocks = map.value("ExtendedData").toList();
        QCOMPARE(blocks.size(), 2);
        QCOMPARE(blocks.at(0).toByteArray().size(), 8310);
        QVERIFY(blocks.at(1).toByteArray().isEmpty());
        // serialize() adds its keys to the map and leaves entries of others alone.
        QVERIFY(map.contains("Other"));
        KVReading back;
        back.deserialize(map, nullptr);
        QCOMPARE(back.data(), flicker.data());
        QVERIFY(back.temporal());
        QCOMPARE(back.temporal()->timeAmplitudes(), flicker.temporal()->timeAmplitudes());

        QMap<QString, QVariant> spectral;
        KVReading(spectralRecord(10).bytes()).serialize(spectral, nullptr);
        // A reading without extended blocks writes no "ExtendedData" key.
        QCOMPARE(spectral.keys(), QStringList { "Data" });

        // A stored 1280-byte colour record is accepted too and expanded on loading, so "Data" may
        // hold either form.
        QMap<QString, QVariant> colour { { "Data", colorRecord(1).bytes() } };
        KVReading fromColour;
        fromColour.deserialize(colour, nullptr);
        QCOMPARE(fromColour.data().size(), 5120);
        QVERIFY(!fromColour.isEmpty());

        // Blocks without a record cannot be placed, since the record announces how many there are;
        // the reading stays empty.
        QMap<QString, QVariant> blocksOnly { { "ExtendedData", QList<QVariant> { block4K(1) } } };
        KVReading nothing;
        nothing.deserialize(blocksOnly, nullptr);
        QVERIFY(nothing.isEmpty());
        QVERIFY(nothing.temporal().isNull());

        QByteArray bytes;
        {
            // The inner scope ends the writing stream before the bytes are read back.
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << flicker;
        }
        QDataStream in(bytes);
        KVReading streamed;
        in >> streamed;
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(streamed.data(), flicker.data());
        QCOMPARE(streamed.extendedData(0), block4K(3));

        QVariant variant;
        variant << flicker;
        // The same entries in a hash, not a map, have to be accepted by the extraction operator as
        // well.
        QVariantHash hash;
        for (auto it = variant.toMap().constBegin(); it != variant.toMap().constEnd(); ++it)
            hash.insert(it.key(), it.value());
        KVReading fromHash;
        QVariant(hash) >> fromHash;
        QCOMPARE(fromHash.extendedData(0), block4K(3));
    }

    // Damaged or crafted streams: nothing is reserved for a count the bytes
    // cannot hold, the stream says it is corrupt and the reading stays empty.
    void damagedStreams_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Written field by field as Qt's data stream lays out a variant: the
        // type number, the null flag, then the value.
        auto stream = [](auto write) {
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            write(out);
            return bytes;
        };
        // A polygon (type 71) claiming 0x47474769 points: Qt would reserve
        // room for all of them before reading one.
        QTest::newRow("polygon claiming a billion points")
            << QByteArray::fromHex("000000470047474769");
        // Type 8 is a string-keyed map. It claims 2147483647 entries, and no byte follows the
        // count.
        QTest::newRow("map claiming a billion entries") << stream(
            [](QDataStream &out) { out << quint32(8) << qint8(0) << quint32(0x7FFFFFFF); });
        // Here the map is sound, with one entry, and the false count sits a level deeper: a list
        // (type 9) that claims 1073741824 elements.
        QTest::newRow("list claiming a billion blocks") << stream([](QDataStream &out) {
            out << quint32(8) << qint8(0) << quint32(1) << QStringLiteral("ExtendedData")
                << quint32(9) << qint8(0) << quint32(0x40000000);
        });
        // The layout is intact, but "Data" holds a string (type 10) where bytes are expected. This
        // also has to mark the stream as bad, not just leave the reading empty.
        QTest::newRow("text instead of a record") << stream([](QDataStream &out) {
            out << quint32(8) << qint8(0) << quint32(1) << QStringLiteral("Data") << quint32(10)
                << qint8(0) << QStringLiteral("record");
        });
    }

    void damagedStreams()
    {
        QFETCH(QByteArray, bytes);
        QDataStream in(bytes);
        KVReading reading;
        in >> reading;
        QVERIFY(in.status() != QDataStream::Ok);
        QVERIFY(reading.isEmpty());
    }

    void readingFile()
    {
        QTemporaryDir dir;
        QString const path = dir.filePath("readings.mea");
        KVMeaFile file(path);
        // isEmpty() is about the file name, not the readings: it is false here although nothing
        // has been added, and saving is refused for lack of data.
        QVERIFY(!file.isEmpty());
        QVERIFY(!file.save());
        QCOMPARE(file.errorString(), QString("There is no data to save."));
        auto colour = QSharedPointer<Meter::IReading>(new KVReading(colorRecord(1).bytes()));
        auto spectral = QSharedPointer<Meter::IReading>(new KVReading(spectralRecord(20).bytes()));
        // The general reading and the null pointer have no record to write. They are left out, and
        // the save still succeeds with two.
        file.setReadings(
            { colour, QSharedPointer<Meter::IReading>(new Meter::Reading), spectral, {} });
        QVERIFY(file.save());
        QVERIFY(file.errorString().isNull());
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QByteArray const bytes = raw.readAll();
        // A header of 16 bytes is followed by slots of 4 + 5120 bytes, which makes 10264 in total.
        // The first record therefore starts at 20. The count stands in the header twice, at 4 and
        // at 8.
        QCOMPARE(bytes.size(), 16 + 2 * 5124);
        QCOMPARE(ImageFixture::u16At(bytes, 0), quint16(16));
        QCOMPARE(ImageFixture::u16At(bytes, 2), quint16(2));
        QCOMPARE(ImageFixture::u32At(bytes, 4), 2u);
        QCOMPARE(ImageFixture::u32At(bytes, 8), 2u);
        QCOMPARE(ImageFixture::u16At(bytes, 12), quint16(0xABCD));
        QCOMPARE(bytes.mid(20, 5120), dynamic_cast<KVReading *>(colour.data())->data());

        // A disk that fills up (the file-size limit stands for it) fails the
        // save with a reason and keeps the file that was there.
        raw.close();
        // Three readings need 16 + 3 * 5124 = 15388 bytes, well above the limit of 4096, so the
        // write has to fail partway.
        file.setReadings({ colour, spectral, colour });
        {
            // The limit is tied to this scope, so that it does not affect the file work that
            // follows.
            Testing::FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            QVERIFY(!file.save());
        }
        QVERIFY(!file.errorString().isEmpty());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QCOMPARE(raw.readAll(), bytes);
        raw.close();

        KVMeaFile loaded(path);
        QVERIFY(loaded.load());
        QCOMPARE(loaded.readings().size(), 2);
        QCOMPARE(dynamic_cast<KVReading *>(loaded.readings().at(1).data())->data(),
                 dynamic_cast<KVReading *>(spectral.data())->data());
        // load() appends to the readings already held; loading the same file twice gives 2 + 2 =
        // 4.
        QVERIFY(loaded.load());
        QCOMPARE(loaded.readings().size(), 4);

        KVMeaFile none(QString {});
        QVERIFY(none.isEmpty());
        QVERIFY(!none.load());
        QCOMPARE(none.errorString(), QString("The file name is empty."));
        KVMeaFile missing(dir.filePath("missing.mea"));
        QVERIFY(!missing.load());
        QVERIFY(!missing.errorString().isEmpty());
    }

    void damagedReadingFiles_data()
    {
        // Four zero bytes stand before the record, so an offset inside the slot is the record's
        // offset plus 4.
        QByteArray const slot = QByteArray(4, '\0') + measurementRecord().bytes();
        auto header = [](quint32 count, quint16 marker) {
            return ImageFixture(16)
                .u16(0, 16)
                .u16(2, 2)
                .u32(4, count)
                .u32(8, count)
                .u16(12, marker)
                .bytes();
        };
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("readings");
        // A file too short for a header counts as loaded with no readings. Only a wrong header
        // marker makes load() return false.
        QTest::newRow("empty file") << QByteArray() << true << 0;
        QTest::newRow("short header") << header(1, 0xABCD).left(15) << true << 0;
        QTest::newRow("wrong marker") << header(1, 0xABCC) + slot << false << 0;
        // The claimed count would need about 20 TB. Reading goes by the slots really present,
        // which are two.
        QTest::newRow("count beyond the file")
            << header(4000000000u, 0xABCD) + slot + slot << true << 2;
        QTest::newRow("truncated slot") << header(2, 0xABCD) + slot + slot.left(5000) << true << 1;
        // A first word other than 0 makes the slot be skipped, and reading goes on with the next
        // one.
        QTest::newRow("flagged slot")
            << header(2, 0xABCD) + ImageFixture(slot).u16(0, 1).bytes() + slot << true << 1;
        // Offset 5120 in the slot is the marker at 5116 of the record. A record that is refused is
        // left out without failing the load.
        QTest::newRow("bad record marker")
            << header(1, 0xABCD) + ImageFixture(slot).u16(5120, 0).bytes() << true << 0;
        // The size word claims a colour record of 1280 bytes, but the slot holds 5120, so the
        // record is refused.
        QTest::newRow("bad size word")
            << header(1, 0xABCD) + ImageFixture(slot).u16(4, 1280).bytes() << true << 0;
    }

    void damagedReadingFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, result);
        QFETCH(int, readings);
        QTemporaryDir dir;
        QString const path = dir.filePath("damaged.mea");
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        // Closing flushes the bytes to disk; the loader opens the file by its path and could
        // otherwise see less.
        out.close();
        KVMeaFile meaFile(path);
        QCOMPARE(meaFile.load(), result);
        QCOMPARE(meaFile.readings().size(), readings);
        // The error text stays empty even for the row where load() returns false, so the return
        // value has to be checked.
        QVERIFY(meaFile.errorString().isEmpty());
    }
};

VISTREL_TEST(TestReading)
#include "tst_reading.moc"
