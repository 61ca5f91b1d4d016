/*
 * Checks the 2048-byte radiometric correction records, whose area from byte 428 holds either 401
 * spectral factors or up to 20 matrix records of 80 bytes. The helpers build the expected images;
 * the tests then read fields, store spectra and matrix lists, and compare the bytes that result.
 * Several checks turn on the difference between the values a record keeps in memory and what it
 * writes into the image, so getters and bytes are tested separately. The bandwidth variant at the
 * end shares the length but leaves most of the fields unread.
 */
#include <tovani/testing/imagefixture.h>

#include <tovani/corrections/kvradiometriccorrection.h>

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/corrections/rmatrix.h>
#include <spectrane/spectra/spectrum.h>

#include <testsupport/testregistry.h>

#include <QTest>

using namespace Tovani;
using Colorimeter::ColorimeterFactorMode;
using Colorimeter::FilterType;
using MatrixPointer = QSharedPointer<Spectrane::RMatrix>;

namespace {

QByteArray emptyRadiometricImage()
{
    // The factors fill 428 to 2031, as 401 * 4 = 1604, and so sit exactly between the marker words
    // at 424 and 2032. A write that runs past either end of the area would damage one of them.
    ImageFixture f(2048);
    f.frame(2044).i16(6, 1).u32(424, 0xABCDEF00u).u32(2032, 0xABCDEF01u);
    for (int i = 0; i < 401; ++i)
        f.f32(428 + 4 * i, 1.0f);
    f.f32(48, 1.0f).f32(52, 100.0f).f32(56, 1.0f).f32(60, 1.0f);
    return f;
}

// A matrix record as the image keeps it.
void putMatrix(ImageFixture &f, int record, QByteArray const &name, quint8 version, float base)
{
    // Twenty records take 1600 of the 1604 bytes, so the last factor, at 2028, lies behind all of
    // them. Record 3 starts at 428 + 240 = 668. The byte at +8 marks the record as used.
    int const offset = 428 + 80 * record;
    f.u16(offset, 80).u8(offset + 8, 1).u8(offset + 9, version).raw(offset + 10, name);
    for (int i = 0; i < 9; ++i)
        f.f32(offset + 36 + 4 * i, base + float(i));
}

// Gives the same nine ascending values as putMatrix for the same base, with the version fixed at
// 1, so a list built here can be compared with a hand-written record.
MatrixPointer radiometricCorrectionMatrix(QString const &name, double base)
{
    return MatrixPointer::create(name, 1, base, base + 1, base + 2, base + 3, base + 4, base + 5,
                                 base + 6, base + 7, base + 8);
}

} // namespace

class TestRadiometricCorrection : public QObject
{
    Q_OBJECT

private slots:
    void emptyRecord()
    {
        KVAccessoryRadiometricCorrection correction { QByteArray() };
        QVERIFY(correction.isEmpty());
        QCOMPARE(correction.data(), emptyRadiometricImage());
        QVERIFY(correction.matrices().isEmpty());
        QVERIFY(correction.spectrum().isEmpty());
        QCOMPARE(correction.maximumMatrixCount(), 20);

        // Given back, the empty image is accepted: 401 factors 1.0 on the grid 0, 0, 0.
        QVERIFY(correction.setData(correction.data()));
        QVERIFY(correction.matrices().isEmpty());
        QCOMPARE(correction.spectrum().data(), QVector<double>(401, 1.0));
        QCOMPARE(correction.spectrum().start(), 0.0);
    }

    void readsFieldsAndTheSpectrum()
    {
        // Starting from the empty image keeps the frame and both marker words valid, so that only
        // the fields under test differ.
        ImageFixture f(emptyRadiometricImage());
        f.i16(8, -3)
            .raw(10, "Cosine")
            .raw(27, "SN42")
            .f32(36, 380.0f)
            .f32(40, 780.0f)
            .f32(44, 1.0f);
        f.f32(48, 2.5f).f32(52, 50.0f).f32(56, 3.5f).f32(60, 4.0f);
        f.f32(64, 0.9f)
            .f32(68, 1.1f)
            .f32(72, 1.2f)
            .i16(92, 2)
            .i16(94, 1)
            .u32(96, 10)
            .u32(100, 20)
            .i16(422, 512);
        // Factor 120 belongs to wavelength 380 + 120 * 1 = 500 and lies at 428 + 480 = 908.
        f.f32(428 + 4 * 120, 0.8f);
        KVApertureRadiometricCorrection correction(f.bytes());
        QVERIFY(!correction.isEmpty());
        QCOMPARE(correction.identifier(), QByteArray("-3"));
        QCOMPARE(correction.name(), QStringLiteral("Cosine"));
        QCOMPARE(correction.serialNumber(), QByteArray("SN42"));
        QVERIFY(correction.model().isEmpty());
        // Mode 1 reads the pair at 48 and 52, mode 0 the pair at 56 and 60. An unknown mode such
        // as -1 gives the neutral factor 1.0 and level 0.0.
        QCOMPARE(correction.absolutePhotometricIntensityFactor(ColorimeterFactorMode(1)), 2.5);
        QCOMPARE(correction.absolutePhotometricIntensityLevel(ColorimeterFactorMode(1)), 50.0);
        QCOMPARE(correction.absolutePhotometricIntensityFactor(ColorimeterFactorMode(0)), 3.5);
        QCOMPARE(correction.absolutePhotometricIntensityLevel(ColorimeterFactorMode(0)), 4.0);
        QCOMPARE(correction.absolutePhotometricIntensityFactor(ColorimeterFactorMode(-1)), 1.0);
        QCOMPARE(correction.absolutePhotometricIntensityLevel(ColorimeterFactorMode(-1)), 0.0);
        // The image keeps Y first, at 64, then X at 68 and Z at 72. The expected values are
        // widened from float because 1.1f is not equal to the double 1.1.
        Spectrane::XYZ const xyz = correction.chromaticityFactor();
        QCOMPARE(xyz.X(), double(1.1f));
        QCOMPARE(xyz.Y(), double(0.9f));
        QCOMPARE(xyz.Z(), double(1.2f));
        QCOMPARE(correction.chromaticityFactor(FilterType(-1)), 1.0);
        QCOMPARE(int(correction.radiometricType()), 2);
        QCOMPARE(int(correction.type()), 1);
        // There are two time stamps, index 0 at 96 and index 1 at 100; any index beyond them must
        // give an invalid date.
        QCOMPARE(correction.timeStamp(1).toSecsSinceEpoch(), qint64(20));
        QVERIFY(!correction.timeStamp(2).isValid());
        QCOMPARE(correction.pixelCount(), short(512));
        Spectrane::Spectrum const spectrum = correction.spectrum();
        QCOMPARE(spectrum.start(), 380.0);
        QCOMPARE(spectrum.data().size(), 401);
        QCOMPARE(spectrum.data().at(120), double(0.8f));
    }

    void anyValidMatrixRecordMeansMatrices()
    {
        // The other records still hold factors of 1.0, stored as 00 00 80 3F. Read as a record,
        // such bytes give 0 for both the size word and the used byte, so they do not pass for
        // matrices.
        ImageFixture f(emptyRadiometricImage());
        putMatrix(f, 3, "Panel A", 7, 1.0f);
        KVAccessoryRadiometricCorrection correction(f.bytes());
        // One used record is enough to turn the area into matrices, and the spectrum is then
        // empty. The list is packed: record 3 comes back at position 0, and its last element is 1
        // + 8 = 9.
        QCOMPARE(correction.matrices().size(), 1);
        QVERIFY(correction.spectrum().isEmpty());
        MatrixPointer const m = correction.matrices().at(0);
        QCOMPARE(m->name(), QStringLiteral("Panel A"));
        QCOMPARE(m->version(), quint16(7));
        QCOMPARE(m->at(2, 2), 9.0);
    }

    void spectrumStorage()
    {
        KVRadiometricCorrection correction { QByteArray() };
        QVector<double> amplitudes(401, 0.5);
        // A negative factor goes into the image as the neutral 1.0, while the spectrum held in
        // memory keeps -0.2. Its neighbour 121 shows that the replacement is made per value.
        amplitudes[120] = -0.2;
        correction.setSpectrum(Spectrane::Spectrum(380.0, 780.0, 1.0, amplitudes));
        QByteArray const data = correction.data();
        QCOMPARE(ImageFixture::f32At(data, 428 + 4 * 120), 1.0f);
        QCOMPARE(ImageFixture::f32At(data, 428 + 4 * 121), 0.5f);
        QCOMPARE(ImageFixture::f32At(data, 36), 380.0f);
        QCOMPARE(correction.spectrum().data().at(120), -0.2);
        QCOMPARE(correction.startWavelength(), 380.0);

        // Fewer amplitudes than grid points: the rest is the neutral 1.0.
        correction.setSectralFactors(QVector<double> { 2.0, 3.0 });
        QCOMPARE(ImageFixture::f32At(correction.data(), 428 + 4), 3.0f);
        QCOMPARE(ImageFixture::f32At(correction.data(), 428 + 8), 1.0f);
        // The getter returns the two values as given, not the 401 factors padded for the image.
        QCOMPARE(correction.spectralFactors(), (QVector<double> { 2.0, 3.0 }));
        QCOMPARE(ImageFixture::u32At(correction.data(), 2032), quint32(0xABCDEF01u));
    }

    void matrixLists()
    {
        KVAccessoryRadiometricCorrection correction { QByteArray() };
        QList<MatrixPointer> list;
        // Five more than fit: the surplus is dropped from the list as well as from the image. The
        // last record's used byte is at 428 + 1520 + 8 = 1956.
        for (int i = 0; i < 25; ++i)
            list.append(radiometricCorrectionMatrix(QStringLiteral("M%1").arg(i), i));
        correction.setMatrices(list);
        QCOMPARE(correction.matrices().size(), 20);
        QCOMPARE(ImageFixture::u8At(correction.data(), 428 + 80 * 19 + 8), quint8(1));
        QVERIFY(correction.matrices().at(0) != list.at(0)); // the record keeps clones

        // Null entries take no record, so M and N end up side by side in records 0 and 1.
        correction.setMatrices({ MatrixPointer(), radiometricCorrectionMatrix("M", 1),
                                 MatrixPointer(), radiometricCorrectionMatrix("N", 2) });
        QCOMPARE(correction.matrices().size(), 2);
        // The whole 1604-byte area is reset, the last factor after the records included.
        ImageFixture expected(emptyRadiometricImage());
        expected.u32(2028, 0);
        // An unused record is not all zero: it keeps its size word and an identity matrix, whose
        // diagonal is at +36, +52 and +68.
        for (int k = 0; k < 20; ++k) {
            int const offset = 428 + 80 * k;
            expected.raw(offset, QByteArray(80, '\0')).u16(offset, 80);
            expected.f32(offset + 36, 1.0f).f32(offset + 52, 1.0f).f32(offset + 68, 1.0f);
        }
        // M has base 1 and holds 1 to 9, N has base 2 and holds 2 to 10, which is k + 1 + i.
        for (int k = 0; k < 2; ++k) {
            int const offset = 428 + 80 * k;
            expected.u8(offset + 8, 1).u8(offset + 9, 1).raw(offset + 10, k == 0 ? "M" : "N");
            for (int i = 0; i < 9; ++i)
                expected.f32(offset + 36 + 4 * i, float(k + 1 + i));
        }
        QCOMPARE(correction.data(), expected.bytes());

        // Index -1 appends, here into record 2 at 428 + 160. An index in use replaces that record
        // and must leave the bytes from 428 + 80 on as they were.
        correction.setMatrix(-1, *radiometricCorrectionMatrix("O", 3));
        QCOMPARE(correction.matrices().size(), 3);
        QCOMPARE(ImageFixture::u8At(correction.data(), 428 + 160 + 8), quint8(1));
        QByteArray const before = correction.data();
        correction.setMatrix(0, *radiometricCorrectionMatrix("P", 4));
        QCOMPARE(correction.matrices().at(0)->name(), QStringLiteral("P"));
        QCOMPARE(correction.data().mid(428 + 80), before.mid(428 + 80));

        // The image has no room for a twenty-first matrix.
        correction.setMatrices(list);
        QByteArray const full = correction.data();
        correction.setMatrix(25, *radiometricCorrectionMatrix("Q", 5));
        QCOMPARE(correction.matrices().size(), 20);
        QCOMPARE(correction.data(), full);
    }

    void factorSettersRefuseNonPositiveValues()
    {
        KVAccessoryRadiometricCorrection correction { QByteArray() };
        // Each call has one reason to be ignored: zero, a negative value, an unknown mode, an
        // unknown filter, a negative value again, and a time stamp index past 1. The image must
        // stay byte for byte the empty one.
        correction.setAbsolutePhotometricIntensityFactor(ColorimeterFactorMode(1), 0.0);
        correction.setAbsolutePhotometricIntensityLevel(ColorimeterFactorMode(0), -1.0);
        correction.setAbsolutePhotometricIntensityFactor(ColorimeterFactorMode(-1), 5.0);
        correction.setChromaticityFactor(FilterType(5), 5.0);
        correction.setChromaticityFactor(FilterType(1), -5.0);
        correction.setTimeStamp(QDateTime::fromSecsSinceEpoch(5, Qt::UTC), 2);
        QCOMPARE(correction.data(), emptyRadiometricImage());

        correction.setAbsolutePhotometricIntensityFactor(ColorimeterFactorMode(0), 2.0);
        correction.setAbsolutePhotometricIntensityLevel(ColorimeterFactorMode(1), 3.0);
        correction.setChromaticityFactor(FilterType(4), 0.5);
        // Unlike the setter for a single filter, the XYZ setter stores a negative component, so
        // -1.0 does reach offset 68.
        correction.setChromaticityFactor(Spectrane::XYZ(-1.0, 2.0, 3.0));
        // "12x" is not a number, so the index word at 8 stays 0.
        correction.setIdentifier("12x");
        correction.setTimeStamp(QDateTime::fromSecsSinceEpoch(5, Qt::UTC), 1);
        QCOMPARE(correction.data(),
                 QByteArray(ImageFixture(emptyRadiometricImage())
                                .f32(56, 2.0f)
                                .f32(52, 3.0f)
                                .f32(80, 0.5f)
                                .f32(64, 2.0f)
                                .f32(68, -1.0f)
                                .f32(72, 3.0f)
                                .u32(100, 5)));
    }

    void bandwidthKeepsItsOwnImage()
    {
        // The name ends at the first zero byte, but the B behind it has to survive in data().
        QByteArray const bytes = ImageFixture(2048)
                                     .frame(2044)
                                     .i16(8, 14)
                                     .raw(10, QByteArray("Slit\0B", 6))
                                     .f32(36, 400.0f);
        KVBandwidthRadiometricCorrection bandwidth(bytes);
        QVERIFY(!bandwidth.isEmpty());
        QCOMPARE(bandwidth.identifier(), QByteArray("14"));
        QCOMPARE(bandwidth.name(), QStringLiteral("Slit"));
        // The 400.0 at offset 36 is not taken as a start wavelength: this variant reports 0.0 and
        // no spectrum.
        QCOMPARE(bandwidth.startWavelength(), 0.0);
        QVERIFY(bandwidth.spectrum().isEmpty());
        QCOMPARE(bandwidth.data(), bytes);

        // After a refusal the image falls back to this variant's own empty form, which has the
        // frame and the 1 at offset 6 but neither the factors of 1.0 nor the words at 424 and
        // 2032.
        QVERIFY(!bandwidth.setData(bytes.left(2047)));
        QCOMPARE(bandwidth.data(), QByteArray(ImageFixture(2048).frame(2044).i16(6, 1)));
    }
};

VISTREL_TEST(TestRadiometricCorrection)
#include "tst_radiometriccorrection.moc"
