/*
 * Checks how a wavelength range starts out, repairs unusable input, is copied and is stored. Each
 * test builds its own ranges and shares no state with the others. The thread through them is the
 * limits, which start at 300 and 1100 nm but become 380 and 1080 nm once a range is read from a
 * map or stream without them.
 */
#include <spectrane/spectra/spectralrange.h>
#include <testsupport/testregistry.h>

#include <QDataStream>
#include <QTest>
#include <QVariant>

using Spectrane::SpectralRange;

class TestSpectralRange : public QObject
{
    Q_OBJECT

private slots:
    void defaultsAndEmptiness()
    {
        SpectralRange r;
        QVERIFY(!r.isEmpty());
        QCOMPARE(r.start(), 380.0);
        QCOMPARE(r.end(), 780.0);
        QCOMPARE(r.delta(), 1.0);
        QCOMPARE(r.minimumRange(), 300.0);
        QCOMPARE(r.maximumRange(), 1100.0);
        QCOMPARE(r.length(), 401);
        QVERIFY(r.autoRange());
        QCOMPARE(r.interpolationMethod(), Spectrane::LinearInterpolation);
    }

    void settersRepairNonPositiveValues()
    {
        SpectralRange r;
        r.setRange(500, 400, 1);
        QCOMPARE(r.start(), 380.0);
        // One bad member spoils the whole triple: with a step of 0 the valid end of 700 is not
        // taken either.
        r.setRange(400, 700, 0);
        QCOMPARE(r.end(), 780.0);
        r.setRange(400, 700, 5);
        QCOMPARE(r.start(), 400.0);
        // (700 - 400) / 5 + 1 = 61 points, both ends counted.
        QCOMPARE(r.length(), 61);
        r.setStart(-5);
        // The repair value is the default start, neither the 400 set before nor the lower limit of
        // 300.
        QCOMPARE(r.start(), 380.0);
        r.setEnd(0);
        QCOMPARE(r.end(), 780.0);
        r.setDelta(-1);
        QCOMPARE(r.delta(), 1.0);
        r.setDelta(2);
        QCOMPARE(r.delta(), 2.0);
        QCOMPARE(r.minimumRange(), 300.0); // positive limits are kept
    }

    void assignmentKeepsLimitsButCopyTakesThem()
    {
        QVariantMap map;
        map.insert("Start", 400.0);
        SpectralRange b;
        QVariant(map) >> b; // limits become the repair values
        // Set after the read, which would otherwise put the method back to 0.
        b.setAutoRange(false);
        b.setInterpolationMethod(Spectrane::Lagrange5Interpolation);

        SpectralRange a;
        a = b;
        QCOMPARE(a.start(), 400.0);
        QCOMPARE(a.interpolationMethod(), Spectrane::Lagrange5Interpolation);
        QVERIFY(!a.autoRange());
        // The limits of b are 380 and 1080 by now, so 300 and 1100 show that assignment left a's
        // own in place.
        QCOMPARE(a.minimumRange(), 300.0);
        QCOMPARE(a.maximumRange(), 1100.0);
        SpectralRange const c(b);
        QCOMPARE(c.minimumRange(), 380.0);
        QCOMPARE(c.maximumRange(), 1080.0);
        QVERIFY(a == c); // the limits are not compared
        a.setAutoRange(true);
        QVERIFY(a != c);
    }

    void variantFormRepairsWhatIsMissing()
    {
        QVariantMap map;
        map.insert("Start", 400.0);
        SpectralRange r;
        QVariant(map) >> r;
        QCOMPARE(r.start(), 400.0);
        QCOMPARE(r.end(), 780.0);
        QCOMPARE(r.delta(), 1.0);
        // A missing flag reads as false, although a new range has it true.
        QVERIFY(!r.autoRange());
        QCOMPARE(int(r.interpolationMethod()), 0);
        QCOMPARE(r.minimumRange(), 380.0);
        QCOMPARE(r.maximumRange(), 1080.0);
        QCOMPARE(r.minimumDelta(), 0.5);
        QCOMPARE(r.maximumDelta(), 10.0);

        SpectralRange s;
        s.setRange(390, 730, 2);
        s.setInterpolationMethod(Spectrane::Lagrange3Interpolation);
        QVariant v;
        v << s;
        QCOMPARE(v.toMap().value("AutoRange").userType(), int(QMetaType::Short));
        QVERIFY(!v.toMap().contains("MinimumRange"));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << s;
        }
        SpectralRange back;
        QDataStream in(bytes);
        in >> back;
        QVERIFY(back == s);
        // s itself still has 1100: the stream carries no limits, and equality above cannot show
        // it.
        QCOMPARE(back.maximumRange(), 1080.0);
    }
};

VISTREL_TEST(TestSpectralRange)
#include "tst_spectralrange.moc"
