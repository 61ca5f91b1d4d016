/*
 * Checks the byte layout of a 21696-byte lookup image and of the 3072-byte spectrum blocks inside
 * it, and what both records do with bad input. The helpers build expected images on zeroed
 * fixtures, and the tests compare them byte for byte with what the records return, so a field that
 * moves by one byte shows up. A block is tested alone first, then through the lookup record, which
 * reaches its blocks by ids 0 to 6. The test functions make their own records and share no state.
 */
#include <tovani/testing/imagefixture.h>

#include <tovani/records/kvciedata.h>
#include <tovani/records/kvlookupdata.h>

#include <spectrane/spectra/spectrum.h>

#include <testsupport/testregistry.h>

#include <QTest>

using namespace Tovani;

namespace {

// A block without a spectrum is not all zeros: it still has its size word, its end marker at 3068
// and the words 1025 and 1.
QByteArray emptyBlock()
{
    return ImageFixture(3072).frame(3068).u16(4, 1025).u16(6, 1);
}

// The size is a 32-bit word here, and the block areas stay zero, without even the frame of an
// empty block. The same image serves as accepted input and as the state a refusal leaves.
QByteArray emptyLookupImage()
{
    return ImageFixture(21696).u32(0, 21696).i16(6, 1024).i16(8, 1).u16(21692, 0xABCD);
}

// Blocks are 3072 bytes long but start 3080 apart, which leaves 8 bytes between neighbours. Id 2
// starts at 32 + 6160 = 6192; id 6 starts at 18512 and ends at 21584, ahead of the marker at
// 21692.
int blockOffset(int id)
{
    return 32 + 3080 * id;
}

} // namespace

// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the one it is
// named after. The class is defined in a .cpp file, so its moc output has to be included at the
// end.
class TestLookupData : public QObject
{
    Q_OBJECT

private slots:
    void cieBlockStoresASpectrum()
    {
        KVCIEData block { QByteArray() };
        QVERIFY(block.isEmpty());
        QCOMPARE(block.data(), emptyBlock());

        // setSpectrum resets the name, so a caller who wants both has to set the name second.
        block.setSpectrumName("early name");
        block.setSpectrum(
            Spectrane::Spectrum(400.0, 402.0, 1.0, QVector<double> { 0.5, 0.25, 2.0 }));
        QVERIFY(!block.isEmpty());
        block.setIdentifier(1112);
        // The grid is stored as doubles and the amplitudes as floats from offset 84. The values
        // 0.5, 0.25 and 2.0 are exact in both types, so the round trip can be compared without a
        // tolerance.
        QByteArray const expected = ImageFixture(emptyBlock())
                                        .i16(8, 1112)
                                        .u16(16, 3032)
                                        .f64(56, 400.0)
                                        .f64(64, 402.0)
                                        .f64(72, 1.0)
                                        .u16(80, 3)
                                        .f32(84, 0.5f)
                                        .f32(88, 0.25f)
                                        .f32(92, 2.0f);
        QCOMPARE(block.data(), expected); // the earlier name is gone
        QVERIFY(block.isUsable());

        // The three points of the 400-402 nm grid, no more.
        Spectrane::Spectrum const back = block.spectrum();
        QCOMPARE(back.start(), 400.0);
        QCOMPARE(back.end(), 402.0);
        QCOMPARE(back.data(), QVector<double>({ 0.5, 0.25, 2.0 }));

        // An observer's 401-point grid (380-780 nm in 1 nm steps) comes back
        // as 401 values.
        QVector<double> ramp(401);
        for (int i = 0; i < ramp.size(); ++i)
            ramp[i] = i / 400.0;
        block.setSpectrum(Spectrane::Spectrum(380.0, 780.0, 1.0, ramp));
        Spectrane::Spectrum const observer = block.spectrum();
        QCOMPARE(observer.data().size(), 401);
        QCOMPARE(observer.end(), 780.0);
        QCOMPARE(observer.data().last(), 1.0);
        // A count the block does not hold (a damaged image) reads no further
        // than the grid.
        KVCIEData claimed(ImageFixture(block.data()).u16(80, 60000));
        QCOMPARE(claimed.spectrum().data().size(), 401);

        // Of the 40 characters 32 are kept, and the word at 50 has to stay zero, which shows that
        // the cut name does not run on.
        block.setSpectrumName(QByteArray(40, 'n'));
        QCOMPARE(block.spectrumName(), QByteArray(32, 'n'));
        QCOMPARE(ImageFixture::u16At(block.data(), 50), quint16(0));
    }

    void cieBlockLimitsAndRefusals()
    {
        KVCIEData block { QByteArray() };
        block.setSpectrum(Spectrane::Spectrum());
        QVERIFY(block.isEmpty());
        QCOMPARE(block.data(), emptyBlock());

        // 900 grid points but only 3 amplitudes: 741 values are stored, the
        // missing amplitudes as 0, and nothing is read past the amplitudes.
        block.setSpectrum(
            Spectrane::Spectrum(300.0, 1199.0, 1.0, QVector<double> { 1.0, 2.0, 3.0 }));
        // The 741 floats end at 84 + 4 * 741 = 3048, so the marker at 3068 survives a grid that is
        // too long.
        QCOMPARE(ImageFixture::u16At(block.data(), 80), quint16(741));
        QCOMPARE(ImageFixture::f32At(block.data(), 84 + 8), 3.0f);
        QCOMPARE(ImageFixture::f32At(block.data(), 84 + 12), 0.0f);
        QCOMPARE(ImageFixture::u16At(block.data(), 3068), quint16(0xABCD));
        // Read back, the grid ends at the last of the 741 stored points.
        QCOMPARE(block.spectrum().data().size(), 741);
        QCOMPARE(block.spectrum().start(), 300.0);
        // The end is worked out from the stored count: 300 + 740 * 1 = 1040, not the 1199 that was
        // passed in.
        QCOMPARE(block.spectrum().end(), 1040.0);

        KVCIEData copy(block);
        QVERIFY(!copy.isEmpty());
        // Clearing the marker makes setData refuse the image, and the refusal also drops the
        // spectrum the copy held before.
        QVERIFY(!copy.setData(ImageFixture(block.data()).u16(3068, 0)));
        QVERIFY(copy.isEmpty());
        QCOMPARE(copy.data(), emptyBlock());
        copy = block;
        QCOMPARE(copy.data(), block.data());
    }

    void emptyLookupRecord()
    {
        KVLookupData lookup { QByteArray() };
        QVERIFY(lookup.isEmpty());
        QVERIFY(!lookup.isValid());
        QCOMPARE(lookup.data(), emptyLookupImage());
        for (int id = 0; id < 7; ++id) {
            QVERIFY(lookup.CIEData(CIEDataIds(id)).isEmpty());
            QVERIFY(lookup.spectrumName(CIEDataIds(id)).isEmpty());
        }
        QCOMPARE(lookup.dataIdentifier(), short(1024));
        QCOMPARE(lookup.dataVersion(), short(1));
    }

    void initializeFillsTheBuiltInTables()
    {
        KVLookupData lookup { QByteArray() };
        // Serial number and model set before initialize() survive it. The serial number is cut to
        // nine bytes.
        lookup.setSerialNumber("SN12345678901");
        lookup.setModel("KV-550");
        lookup.initialize();
        QVERIFY(!lookup.isEmpty());
        QVERIFY(lookup.isValid());
        QCOMPARE(lookup.serialNumber(), QByteArray("SN1234567"));
        QCOMPARE(lookup.model(), QByteArray("KV-550"));
        QCOMPARE(lookup.spectrumName(CIEDataIds(0)), QByteArray("CIEx2Deg"));
        QCOMPARE(lookup.spectrumName(CIEDataIds(6)), QByteArray("CIEz10Deg"));
        QCOMPARE(lookup.CIEData(CIEDataIds(3)).identifier(), short(1114));

        QByteArray const data = lookup.data();
        for (int id = 0; id < 7; ++id) {
            // The grid from 360 to 1100 in steps of 1 has 741 points; block 3 is the exception
            // with 401. Identifiers run from 1111 for id 0 to 1117 for id 6.
            int const expectedCount = id == 3 ? 401 : 741;
            QCOMPARE(int(ImageFixture::u16At(data, blockOffset(id) + 80)), expectedCount);
            QCOMPARE(ImageFixture::i16At(data, blockOffset(id) + 8), qint16(1111 + id));
        }
        Spectrane::Spectrum const y = lookup.spectrum(CIEDataIds(1));
        QCOMPARE(y.start(), 360.0);
        QCOMPARE(y.end(), 1100.0);
        QCOMPARE(y.delta(), 1.0);
        // With a step of 1 the index is the wavelength minus 360, so 555 is found at index 195 and
        // 831 at index 471.
        QCOMPARE(y.data().at(555 - 360), 1.0);
        QCOMPARE(y.data().at(831 - 360), 0.0);

        KVLookupData copy(data);
        QVERIFY(copy.compare(&lookup));
        QVERIFY(!copy.compare(nullptr));
    }

    void blocksOutsideTheTableAreIgnored()
    {
        KVLookupData lookup { QByteArray() };
        QByteArray const before = lookup.data();
        // Id 7 would start at 32 + 21560 = 21592, which is still inside the image. Comparing the
        // whole image therefore catches a stray write that need not crash.
        lookup.setSpectrum(CIEDataIds(7),
                           Spectrane::Spectrum(1.0, 2.0, 1.0, QVector<double> { 1.0, 1.0 }));
        lookup.setSpectrumName(CIEDataIds(-1), "x");
        lookup.setCIEData(CIEDataIds(7), KVCIEData(QByteArray()));
        QCOMPARE(lookup.data(), before);
        QVERIFY(lookup.isEmpty());
        QVERIFY(lookup.spectrum(CIEDataIds(7)).isEmpty());
        QVERIFY(lookup.CIEData(CIEDataIds(7)).isEmpty());
        QVERIFY(lookup.spectrumName(CIEDataIds(7)).isEmpty());
    }

    void setCIEDataStampsTheIdentifier()
    {
        KVLookupData lookup { QByteArray() };
        lookup.setCIEData(CIEDataIds(2), KVCIEData(QByteArray()));
        // Storing an empty block still makes the lookup record non-empty, and the identifier comes
        // from the slot: 1111 + 2 = 1113.
        QVERIFY(!lookup.isEmpty());
        QByteArray const expected = ImageFixture(emptyLookupImage())
                                        .raw(blockOffset(2), emptyBlock())
                                        .i16(blockOffset(2) + 8, 1113);
        QCOMPARE(lookup.data(), expected);
    }

    void refusedLookupImages_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The word at 2 is the upper half of the 32-bit size, so the image claims 65536 + 21696 =
        // 87232 bytes. A check of the lower half alone would let it pass.
        QTest::newRow("upper size word") << QByteArray(ImageFixture(emptyLookupImage()).u16(2, 1));
        QTest::newRow("marker") << QByteArray(ImageFixture(emptyLookupImage()).u16(21692, 0));
        QTest::newRow("short") << emptyLookupImage().left(21695);
        QTest::newRow("empty") << QByteArray();
    }

    void refusedLookupImages()
    {
        QFETCH(QByteArray, bytes);
        KVLookupData lookup(emptyLookupImage());
        // The bytes equal those of an empty record, yet the record counts as filled: isEmpty()
        // tells whether an image was taken in, not what it contains.
        QVERIFY(!lookup.isEmpty());
        QVERIFY(!lookup.setData(bytes));
        QVERIFY(lookup.isEmpty());
        QCOMPARE(lookup.data(), emptyLookupImage());
    }

    void modelNumberIsTheLastRunOfDigits()
    {
        KVLookupData lookup { QByteArray() };
        lookup.setModel("KV-410");
        // Digits are taken from the last run only: A12B34 gives 34, neither 12 nor 1234. A model
        // without digits gives 0.
        QCOMPARE(lookup.modelNumber(), 410);
        lookup.setModel("A12B34\0\0\0");
        QCOMPARE(lookup.modelNumber(), 34);
        lookup.setModel(QByteArray(9, '\0'));
        QCOMPARE(lookup.modelNumber(), 0);
    }
};

VISTREL_TEST(TestLookupData)
#include "tst_lookupdata.moc"
