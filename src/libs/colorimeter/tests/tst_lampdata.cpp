/*
 * Checks LampData by building records, pushing them through its operators and comparing the
 * results field by field or as a whole. The comparisons start from fullRecord(), which sets name,
 * type, spectrum, notes and due date, so a field lost in a clone, a QVariant or a QDataStream
 * makes the two records unequal. The reader defaults go the other way: bad input is read into a
 * full record to see that the old values do not survive. Qt Test runs each private slot by itself,
 * so no state passes from one to the next.
 */
#include <colorimeter/lampdata.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/testregistry.h>

#include <QBuffer>
#include <QDataStream>
#include <QTest>
#include <QVariant>

using namespace Colorimeter;

namespace {

Spectrane::Spectrum lampSpectrum()
{
    // From 380 to 780 in steps of 5 there are 400 / 5 + 1 = 81 points, so the count has to change
    // together with the range or the step.
    return Spectrane::Spectrum(380.0, 780.0, 5.0, QVector<double>(81, 1.5));
}

LampData fullRecord()
{
    LampData lamp(QStringLiteral("FEL 1234"), Spectrane::RadiometricTypeIrradiance, lampSpectrum());
    lamp.setNotes(QStringLiteral("calibrated at 8.2 A"));
    lamp.setCalibrationDue(QDateTime(QDate(2027, 3, 1), QTime(12, 0), Qt::UTC));
    return lamp;
}

} // namespace

class TestLampData : public QObject
{
    Q_OBJECT

private slots:
    void emptiness()
    {
        LampData lamp;
        QVERIFY(lamp.isEmpty());
        QCOMPARE(lamp.type(), Spectrane::RadiometricTypeUnspecified);
        // Notes alone make a record count as filled; it needs no name or spectrum.
        lamp.setNotes(QStringLiteral("x"));
        QVERIFY(!lamp.isEmpty());
    }

    void equalityAndSpectrumType()
    {
        LampData a = fullRecord();
        LampData b = fullRecord();
        QVERIFY(a == b);
        // The records were equal just before, so the one second added here is all that can make
        // them differ.
        b.setCalibrationDue(b.calibrationDue().addSecs(1));
        QVERIFY(a != b);

        // The record gets its own spectrum back under another type, so the type must change and
        // the values must not.
        a.setSpectrum(a.spectrum(), Spectrane::RadiometricTypeRadiance);
        QCOMPARE(a.type(), Spectrane::RadiometricTypeRadiance);
        QCOMPARE(a.spectrum(), lampSpectrum());
    }

    void expiry()
    {
        LampData lamp;
        lamp.setCalibrationDue(QDateTime::currentDateTime().addSecs(-1));
        QVERIFY(lamp.hasCalibrationExpired());
        // A whole day of margin keeps the result independent of how long the test takes to run.
        lamp.setCalibrationDue(QDateTime::currentDateTime().addDays(1));
        QVERIFY(!lamp.hasCalibrationExpired());
    }

    void cloneIsIndependent()
    {
        LampData source = fullRecord();
        QSharedPointer<LampData> copy = source.clone();
        QVERIFY(*copy == source);
        copy->setName(QStringLiteral("other"));
        QCOMPARE(source.name(), QStringLiteral("FEL 1234"));
    }

    void variantAndStreamRoundTrip()
    {
        LampData const lamp = fullRecord();
        QVariant variant;
        variant << lamp;
        QVariantMap const map = variant.toMap();
        // Comparing the records after reading would not reveal which integer kind was stored, so
        // the short is checked on its own.
        QCOMPARE(map.value(QStringLiteral("Type")).userType(), int(QMetaType::Short));
        LampData read;
        variant >> read;
        QVERIFY(read == lamp);

        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << lamp;
        }
        QDataStream in(bytes);
        LampData streamed;
        in >> streamed;
        QCOMPARE(in.status(), QDataStream::Ok);
        QVERIFY(streamed == lamp);
    }

    // The expected type is -1 without a map or without a Type key, 0 when Type is text that is no
    // number, and the given 2 when Type is usable though the other keys hold the wrong kinds.
    void readerDefaults_data()
    {
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<int>("type");
        QTest::newRow("not a map") << QVariant(42) << -1;
        QTest::newRow("empty map") << QVariant(QVariantMap()) << -1;
        QTest::newRow("type is text")
            << QVariant(QVariantMap { { QStringLiteral("Type"), QStringLiteral("lamp") } }) << 0;
        QTest::newRow("wrong kinds")
            << QVariant(QVariantMap { { QStringLiteral("Type"), 2 },
                                      { QStringLiteral("Spectrum"), QStringLiteral("no spectrum") },
                                      { QStringLiteral("DueDate"), QStringLiteral("no date") } })
            << 2;
    }

    void readerDefaults()
    {
        QFETCH(QVariant, input);
        QFETCH(int, type);
        // With an empty record the checks for empty fields would pass even if the reader did
        // nothing.
        LampData lamp = fullRecord();
        input >> lamp;
        QVERIFY(lamp.name().isEmpty());
        QVERIFY(lamp.notes().isEmpty());
        QVERIFY(lamp.spectrum().isEmpty());
        QVERIFY(lamp.calibrationDue().isNull());
        QCOMPARE(int(lamp.type()), type);
    }
};

VISTREL_TEST(TestLampData)
#include "tst_lampdata.moc"
