/*
 * Checks two record classes against byte images built by hand: an 80-byte matrix entry, and a
 * 64-byte meter emulation block that is edited in place through a pointer. Each test writes fields
 * at fixed offsets with ImageFixture, runs them through a class, then compares the getters or the
 * whole image, so a setter that touches a byte outside its own field fails as well. The tests
 * share no state, since each builds its own buffers and objects.
 */
#include <tovani/testing/imagefixture.h>

#include <tovani/corrections/kvmatrixcorrection.h>
#include <tovani/corrections/kvmeteremulationcorrection.h>

#include <spectrane/corrections/rmatrix.h>

#include <testsupport/testregistry.h>

#include <QTest>

using namespace Tovani;

class TestMatrixCorrection : public QObject
{
    Q_OBJECT

private slots:
    void matrixImageHasNoMarker()
    {
        // The nine floats start at 36 in row order, so element (r, c) lies at 36 + 4 * (3 * r +
        // c): (1, 2) is index 5 at 56 and (2, 2) is index 8 at 68. The two words from 72 on have
        // no getter here, but data() must still return them unchanged.
        QByteArray const bytes = ImageFixture(80)
                                     .u16(0, 80)
                                     .i16(4, 3)
                                     .i16(6, 2)
                                     .u8(8, 1)
                                     .u8(9, 7)
                                     .raw(10, "Display 1")
                                     .f32(36, 1.5f)
                                     .f32(36 + 4 * 5, -0.5f)
                                     .f32(36 + 4 * 8, 2.0f)
                                     .u32(72, 0xFFFFFFFF)
                                     .u32(76, 0x12345678);
        KVMatrixCorrection correction(bytes);
        QVERIFY(!correction.isEmpty());
        QCOMPARE(correction.data(), bytes);
        QVERIFY(correction.isEnabled());
        QCOMPARE(correction.version(), short(7));
        QCOMPARE(correction.name(), QStringLiteral("Display 1"));
        Spectrane::RMatrix const matrix = correction.matrix();
        QCOMPARE(matrix.at(0, 0), 1.5);
        QCOMPARE(matrix.at(1, 2), -0.5);
        QCOMPARE(matrix.at(2, 2), 2.0);
        QCOMPARE(matrix.at(0, 1), 0.0);
        QCOMPARE(matrix.version(), quint16(7));

        // The length must be exactly 80 and the size word must agree with it: 79 bytes, 81 bytes
        // and a size word of 81 are each refused. A refused image leaves the record with just its
        // size word set.
        QVERIFY(KVMatrixCorrection(bytes.left(79)).isEmpty());
        QVERIFY(KVMatrixCorrection(bytes + '\0').isEmpty());
        QVERIFY(KVMatrixCorrection(ImageFixture(bytes).u16(0, 81)).isEmpty());
        QCOMPARE(KVMatrixCorrection(QByteArray()).data(), QByteArray(ImageFixture(80).u16(0, 80)));
    }

    void setMatrixWritesTheWholeEntry()
    {
        KVMatrixCorrection correction { QSharedPointer<Spectrane::RMatrix>() };
        QVERIFY(correction.isEmpty());
        QCOMPARE(correction.data(), QByteArray(ImageFixture(80).u16(0, 80)));

        // The version field is a single byte, so 300 is stored as 300 - 256 = 44.
        Spectrane::RMatrix const matrix(QStringLiteral("Panel"), 300, 1, 2, 3, 4, 5, 6, 7, 8, 9);
        correction.setMatrix(matrix);
        ImageFixture expected(80);
        expected.u16(0, 80).u8(8, 1).u8(9, 44).raw(10, "Panel");
        for (int i = 0; i < 9; ++i)
            expected.f32(36 + 4 * i, float(i + 1));
        QCOMPARE(correction.data(), expected.bytes());
        // Setting a matrix fills the bytes but does not end the empty state.
        QVERIFY(correction.isEmpty());

        KVMatrixCorrection fromPointer(QSharedPointer<Spectrane::RMatrix>::create(matrix));
        QCOMPARE(fromPointer.data(), expected.bytes());
        correction.setVersion(0x1FF);
        QCOMPARE(correction.version(), short(0xFF));
    }

    void meterEmulationViewWritesIntoItsBlock()
    {
        // constData() does not detach, so the view points at the very bytes that the checks on
        // block read. The block must outlive the view.
        QByteArray block(64, '\0');
        KVMeterEmulationCorrection view(block.constData());
        QVERIFY(!view.isEmpty());
        QCOMPARE(ImageFixture::u16At(block, 0), quint16(64));
        QCOMPARE(ImageFixture::u16At(block, 4), quint16(1026));
        QCOMPARE(ImageFixture::u16At(block, 6), quint16(1));

        view.setID(0xBEEF);
        view.setVersion(0x102);
        view.setCalibrated(true);
        view.setOverall(2.0);
        // The block has no room for a matrix name or version: "ignored" and 9 must not show up in
        // the expected bytes. The diagonal is at indexes 0, 4 and 8, hence offsets 12, 28 and 44.
        view.setRMatrix(
            Spectrane::RMatrix(QStringLiteral("ignored"), 9, 1, 0, 0, 0, 2, 0, 0, 0, 3));
        ImageFixture expected(64);
        expected.u16(0, 64).u16(4, 1026).u16(6, 1).u16(8, 0xBEEF).u8(10, 2).u8(11, 1).f32(48, 2.0f);
        expected.f32(12, 1.0f).f32(12 + 16, 2.0f).f32(12 + 32, 3.0f);
        QCOMPARE(block, expected.bytes());
        QCOMPARE(view.ID(), quint16(0xBEEF));
        QCOMPARE(view.version(), quint16(2));
        QVERIFY(view.isCalibrated());
        QCOMPARE(view.overall(), 2.0);
        QCOMPARE(view.matrix().at(1, 1), 2.0);

        KVMeterEmulationCorrection copy(view);
        QCOMPARE(copy.data(), block.constData());

        // Without a block the getters fall back to zero and the identity matrix, and a setter has
        // no effect.
        KVMeterEmulationCorrection blockless;
        QVERIFY(blockless.isEmpty());
        QCOMPARE(blockless.ID(), quint16(0));
        QCOMPARE(blockless.overall(), 0.0);
        QCOMPARE(blockless.matrix().at(0, 0), 1.0);
        blockless.setOverall(2.0);
        QVERIFY(!blockless.setData(nullptr));
        QVERIFY(blockless.isEmpty());
    }
};

VISTREL_TEST(TestMatrixCorrection)
#include "tst_matrixcorrection.moc"
