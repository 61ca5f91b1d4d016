/*
 * Exercises the level record, the linearity record and the zone table they are tested beside,
 * comparing results with images built by ImageFixture. The level test covers loading, editing and
 * refusal of a framed image. The linearity tests show that zone records obtained from the record
 * write into its image, and when those records are released. The last test uses the zone table
 * alone, with sizes and indices at and beyond its limits.
 */
#include <tovani/testing/imagefixture.h>

#include <tovani/corrections/kvlevelcorrection.h>
#include <tovani/corrections/kvlinearitycorrection.h>
#include <tovani/corrections/kvlinearityzonecorrection.h>

#include <testsupport/testregistry.h>

#include <QTest>

using namespace Tovani;

class TestLinearityCorrection : public QObject
{
    Q_OBJECT

private slots:
    void levelCorrection()
    {
        KVLevelCorrection empty { QByteArray() };
        QVERIFY(empty.isEmpty());
        QCOMPARE(empty.data(), QByteArray(ImageFixture(18636).frame(18632).i16(6, 1)));

        QByteArray const bytes = ImageFixture(18636)
                                     .frame(18632)
                                     .raw(8, "SN0000042")
                                     .raw(17, "KV-610")
                                     .u32(28, 86400)
                                     .i32(32, 3)
                                     .u32(1000, 0xDEADBEEF);
        KVLevelCorrection level(bytes);
        QVERIFY(!level.isEmpty());
        QCOMPARE(level.serialNumber(), QByteArray("SN0000042"));
        QCOMPARE(level.model(), QByteArray("KV-610"));
        QCOMPARE(level.polynomialFitOrder(), 3);
        QCOMPARE(level.timeStamp(), QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC));
        level.setPolynomialFitOrder(5);
        level.setTimeStamp(QDateTime(QDate(1970, 1, 1), QTime(0, 1), Qt::UTC));
        // Cut at the zero byte and padded with zeros. If the old "KV-610" were not cleared behind
        // the new text, the field would read "KV-510".
        level.setModel(QByteArray("KV-5\0xx", 7));
        QCOMPARE(level.data(),
                 QByteArray(ImageFixture(18636)
                                .raw(0, bytes)
                                .raw(17, QByteArray("KV-5\0\0\0\0\0", 9))
                                .u32(28, 60)
                                .i32(32, 5)));

        // The marker is right but the size word is two too small, which is enough for a refusal.
        QVERIFY(!level.setData(ImageFixture(18636).u16(0, 18634).u16(18632, 0xABCD)));
        QVERIFY(level.isEmpty());
    }

    void linearityCorrectionFromNothingIsEmpty()
    {
        KVLinearityCorrection linearity { QByteArray() };
        QVERIFY(linearity.isEmpty());
        // With no image there are no zone records, so the pointers are null and need testing
        // before use.
        QVERIFY(!linearity.exposureLinearity());
        QVERIFY(!linearity.temperatureLinearity());
        QVERIFY(!linearity.levelLinearity());
        QCOMPARE(linearity.data(), QByteArray(ImageFixture(472).frame(468)));
    }

    void zoneRecordsAreLiveViewsOfTheImage()
    {
        ImageFixture fixture(472);
        fixture.frame(468).u16(32, 4).u16(34, 6);
        // The exposure table starts at 36, so its zones begin at 40 and its factors at 80;
        // temperature and level follow at 144 and 252, 108 bytes apart each.
        fixture.i16(36, 3).f32(40, 1.0f).f32(44, 2.0f).f32(48, 3.0f).f32(80, 0.9f);
        fixture.i16(144, 2).i16(252, 1);
        QByteArray const bytes = fixture;
        KVLinearityCorrection linearity(bytes);
        QVERIFY(!linearity.isEmpty());
        QCOMPARE(linearity.accessoryUsed(), 4);
        QCOMPARE(linearity.apertureUsed(), 6);
        QCOMPARE(int(linearity.sensor()), 0);

        auto exposure = linearity.exposureLinearity();
        QVERIFY(exposure);
        QCOMPARE(exposure->type(), 0);
        QCOMPARE(exposure->zoneCount(), short(3));
        QCOMPARE(exposure->zone(2), 3.0);
        QCOMPARE(exposure->factor(0), double(0.9f));
        QCOMPARE(linearity.temperatureLinearity()->type(), 1);
        QCOMPARE(linearity.levelLinearity()->zoneCount(), short(1));

        // The accessor returns the reading interface; the cast reaches the editing one and shares
        // ownership of the same record.
        auto editor = exposure.dynamicCast<Colorimeter::ILinearityZoneCorrectionEditor>();
        QVERIFY(editor);
        editor->setZone(2, 5.0);
        // Zone 2 lies at 40 + 4 * 2 = 48, and the edit shows in the parent's bytes without being
        // stored back.
        QCOMPARE(ImageFixture::f32At(linearity.data(), 48), 5.0f);

        // A zero-length array releases the zone records but keeps the image.
        QVERIFY(!linearity.setData(QByteArray()));
        QVERIFY(!linearity.isEmpty());
        QVERIFY(!linearity.exposureLinearity());
        QCOMPARE(ImageFixture::f32At(linearity.data(), 48), 5.0f);

        // Both ends of the unsigned 16-bit range are enforced: 70000 becomes 65535 and -1 becomes
        // 0.
        linearity.setApertureUsed(70000);
        QCOMPARE(linearity.apertureUsed(), 65535);
        linearity.setAccessoryUsed(-1);
        QCOMPARE(linearity.accessoryUsed(), 0);
    }

    void zoneTable()
    {
        // One byte short of the 108-byte table: the requested type is dropped for -1, whereas an
        // empty array below keeps its type.
        KVLinearityZoneCorrection refused(1, QByteArray(107, '\0'));
        QVERIFY(refused.isEmpty());
        QCOMPARE(refused.type(), -1);
        QCOMPARE(refused.data(), QByteArray(108, '\0'));

        KVLinearityZoneCorrection none(2, QByteArray());
        QVERIFY(none.isEmpty());
        QCOMPARE(none.type(), 2);

        KVLinearityZoneCorrection zones(0, ImageFixture(108).i16(0, 10).f32(4, 1.0f).f32(44, 1.0f));
        QVERIFY(!zones.isEmpty());
        QCOMPARE(zones.maximumZones(), 10);
        // A difference of one millionth is ignored; QCOMPARE on doubles is strict enough to notice
        // if it had been stored.
        zones.setZone(0, 1.0 + 1e-6);
        QCOMPARE(zones.zone(0), 1.0);
        zones.setZone(0, 1.1);
        QCOMPARE(zones.zone(0), double(1.1f));
        zones.setFactor(9, 0.5);
        QCOMPARE(ImageFixture::f32At(zones.data(), 44 + 36), 0.5f);

        // Indices outside the table neither read nor write other fields.
        QByteArray const before = zones.data();
        // In an unchecked table zone 10 would hit factor 0 at 4 + 40 = 44, and zone -1 would hit
        // the count at 0.
        zones.setZone(10, 7.0);
        zones.setZone(-1, 7.0);
        zones.setFactor(1000000, 7.0);
        QCOMPARE(zones.data(), before);
        QCOMPARE(zones.zone(10), 0.0);
        QCOMPARE(zones.factor(-1), 1.0);
    }
};

VISTREL_TEST(TestLinearityCorrection)
#include "tst_linearitycorrection.moc"
