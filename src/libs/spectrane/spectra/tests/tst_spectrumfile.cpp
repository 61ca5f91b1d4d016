/*
 * Checks how spectra and colour matching functions are read from and written to text, and what the
 * blackbody and daylight generators return. Most inputs are byte arrays wrapped in a QBuffer,
 * while the tests that need a path work in a QTemporaryDir. The two readers differ in strictness:
 * the spectrum reader skips stray text and keeps incomplete data, whereas the colour matching
 * function reader rejects the whole file at the first irregular line. Amplitudes read from text
 * pass through float, so expected values are written as double(1.3f) and the like.
 */
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/illuminant.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/filesizelimit.h>
#include <testsupport/testregistry.h>

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

#include <cmath>

using namespace Spectrane;

namespace {

// The buffer is handed over closed, so fromFile has to open the device itself. `name` is changed
// only if the text starts with a name, which is why callers preset it.
Spectrum readText(QByteArray const &text, QString &name)
{
    QBuffer buffer;
    buffer.setData(text);
    return Spectrum::fromFile(&buffer, name);
}

ColorMatchingFunction readCmf(QByteArray const &text, bool *ok)
{
    QBuffer buffer;
    buffer.setData(text);
    return ColorMatchingFunction::fromFile(&buffer, QStringLiteral("cmf"), QLatin1Char(','), ok);
}

// The layout is name, start, end, step and then one amplitude per line, here 81 values from 0.5 to
// 1.3 to match the 380 to 780 grid.
QByteArray lampA()
{
    QByteArray text = "Lamp A\n380\n780\n5\n";
    for (int i = 0; i < 81; ++i)
        text += QByteArray::number(0.5 + i * 0.01) + '\n';
    return text;
}

} // namespace

class TestSpectrumFile : public QObject
{
    Q_OBJECT

private slots:
    void readsTheReadableFormat()
    {
        QString name = QStringLiteral("unchanged");
        Spectrum const s = readText(lampA(), name);
        QCOMPARE(name, QStringLiteral("Lamp A"));
        QVERIFY(s.isValid());
        QCOMPARE(s.start(), 380.0);
        QCOMPARE(s.end(), 780.0);
        QCOMPARE(s.delta(), 5.0);
        QCOMPARE(s.data().size(), 81);
        // 1.3 is not exactly representable, and its float value differs from the double one by far
        // more than QCOMPARE tolerates.
        QCOMPARE(s.at(80), double(1.3f));

        // The same numbers spread over commas and lines read the same.
        QByteArray spread = "Lamp A,380,780,5\n";
        // Three amplitudes share a line, and since 80 % 3 is 2 the last one ends its line as well.
        for (int i = 0; i < 81; ++i)
            spread += QByteArray::number(0.5 + i * 0.01) + (i % 3 == 2 ? "\r\n" : ",");
        QString other;
        QVERIFY(readText(spread, other) == s);
        QCOMPARE(other, QStringLiteral("Lamp A"));
    }

    // For rows with `empty` set, the step and amplitude columns are only fillers; the test does
    // not compare them.
    void readerEdgeCases_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("delta");
        QTest::addColumn<int>("amplitudes");

        QTest::newRow("empty file") << QByteArray() << true << false << 0.0 << 0;
        QTest::newRow("blank lines") << QByteArray("\n\n\r\n") << true << false << 0.0 << 0;
        QTest::newRow("name only") << QByteArray("Lamp\n") << true << false << 0.0 << 0;
        // A reversed range discards everything, including the amplitude that follows.
        QTest::newRow("end not above start")
            << QByteArray("x\n780\n380\n5\n1\n") << true << false << 0.0 << 0;
        // 0.5 is not taken as the step, so the step falls back to 1 and 0.5 becomes the first of
        // three amplitudes, just enough for 400, 401 and 402.
        QTest::newRow("third number 0.5 is an amplitude")
            << QByteArray("400\n402\n0.5\n1\n2\n") << false << true << 1.0 << 3;
        QTest::newRow("third number 25 is an amplitude")
            << QByteArray("400\n402\n25\n1\n2\n") << false << true << 1.0 << 3;
        // The grid asks for 21 amplitudes and two are there; the spectrum is kept but reports
        // itself invalid.
        QTest::newRow("missing amplitudes")
            << QByteArray("400\n500\n5\n1\n2\n") << false << false << 5.0 << 2;
        // A range alone already makes the spectrum non-empty, though with step 0 it has no grid.
        QTest::newRow("missing step") << QByteArray("400\n500\n") << false << false << 0.0 << 0;
        // Once \"abc\" is dropped, 1, 2 and 3 remain for the three grid points.
        QTest::newRow("text among numbers is skipped")
            << QByteArray("400\n402\n1\n1\nabc\n2\n3\n") << false << true << 1.0 << 3;
        QTest::newRow("trailing comma and blank line")
            << QByteArray("400,402,1,1,2,3,\n\n") << false << true << 1.0 << 3;
        // Unlike stray text, a NaN is not skipped: it makes the whole spectrum empty.
        QTest::newRow("NaN amplitude")
            << QByteArray("400\n402\n1\n1\nnan\n3\n") << true << false << 0.0 << 0;
        QTest::newRow("infinite start")
            << QByteArray("inf\n402\n1\n1\n") << true << false << 0.0 << 0;
        // 1e60 exceeds the float range of about 3.4e38, yet the value still counts as an amplitude
        // and the file is accepted.
        QTest::newRow("beyond float range")
            << QByteArray("400\n402\n1\n1\n1e60\n2\n3\n") << false << true << 1.0 << 3;
        // The size is passed explicitly because QByteArray would otherwise stop at the first NUL.
        // The reader keeps the 2 before the NUL, drops the rest of that line and goes on with the
        // 3.
        QTest::newRow("NUL ends a line")
            << QByteArray("400\n402\n1\n1\n2\0junk\n3\n", 22) << false << true << 1.0 << 3;
        // 3 << 20 is three million digits and more without a line break; the reader gives up on
        // the file instead of parsing them.
        QTest::newRow("huge line") << QByteArray("400\n402\n1\n") + QByteArray(3 << 20, '1') + "\n"
                                   << true << false << 0.0 << 0;
        QTest::newRow("binary garbage")
            << QByteArray("\xff\xfe\x00\x01\x80,,\x7f", 8) << true << false << 0.0 << 0;
    }

    void readerEdgeCases()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, empty);
        QFETCH(bool, valid);
        QFETCH(double, delta);
        QFETCH(int, amplitudes);
        QString name;
        Spectrum const s = readText(text, name);
        QCOMPARE(s.isEmpty(), empty);
        QCOMPARE(s.isValid(), valid);
        if (!empty) {
            QCOMPARE(s.delta(), delta);
            QCOMPARE(s.data().size(), amplitudes);
        }
    }

    void numberFirstLeavesNameAndFloatPrecisionHolds()
    {
        QString name = QStringLiteral("kept");
        // Twelve decimals exceed what a float holds, so the value that comes back is the nearest
        // float.
        Spectrum const s = readText("400\n401\n1\n0.123456789012\n2\n", name);
        QCOMPARE(name, QStringLiteral("kept"));
        QCOMPARE(s.at(0), double(0.123456789012f));
        // The cast picks the device overload; a null device and a missing file both yield an empty
        // spectrum.
        QVERIFY(Spectrum::fromFile(static_cast<QIODevice *>(nullptr), name).isEmpty());
        QVERIFY(Spectrum::fromFile(QStringLiteral("/nonexistent/spectrum.txt"), name).isEmpty());
    }

    void readableFormatRoundTrips()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVector<double> v;
        for (int i = 0; i < 81; ++i)
            v.append(1.23456789e-3 * (i + 1));
        Spectrum const s(380, 780, 5, v);
        // The written name is the file name up to its first dot, so \"lamp.d65.txt\" gives
        // \"lamp\".
        QString const path = dir.filePath(QStringLiteral("lamp.d65.txt"));
        QVERIFY(Spectrum::toFile(s, path, Spectrum::Readable));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QList<QByteArray> const lines = file.readAll().split('\n');
        QCOMPARE(lines.at(0), QByteArray("lamp"));
        QCOMPARE(lines.at(1), QByteArray("380.0"));
        QCOMPARE(lines.at(3), QByteArray("5.0"));
        // Amplitudes are written with five significant digits: 1.23456789e-3 becomes 1.2346e-03.
        QCOMPARE(lines.at(4), QByteArray("1.2346e-03"));
        file.close();

        QString name;
        Spectrum const back = Spectrum::fromFile(path, name);
        QCOMPARE(name, QStringLiteral("lamp"));
        QVERIFY(back.isSimilar(s));
        // Rounding to four decimals of a mantissa of at least 1 is off by at most 5e-5 of the
        // value, which sets this tolerance.
        for (int i = 0; i < 81; ++i)
            QVERIFY(std::fabs(back.at(i) - v.at(i)) <= 5e-5 * v.at(i));

        // A spectrum that does not fit on the disk (the file-size limit
        // stands for a full one) is not written; the file that was there
        // stays byte for byte.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray const before = file.readAll();
        file.close();
        // At 11 bytes for a line such as 5.0000e-01, 4001 amplitudes need about 44 kB, far more
        // than the 4096 bytes allowed below.
        Spectrum const fine(380, 780, 0.1, QVector<double>(4001, 0.5));
        bool written = true;
        {
            // The limit is confined to this block so that it covers the one write and not the
            // checks after it.
            Testing::FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            written = Spectrum::toFile(fine, path, Spectrum::Readable);
        }
        QVERIFY(!written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        // Listing hidden files too makes sure the failed write leaves no temporary file beside the
        // original.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList { "lamp.d65.txt" });
    }

    void commaSeparatedFormatAndWriterFailures()
    {
        QBuffer buffer;
        Spectrum const s(400, 410, 5, QVector<double> { 1.0, 0.5, 0.25 });
        QVERIFY(Spectrum::toFile(s, &buffer, QStringLiteral("Filter"), Spectrum::CommaSeparated));
        // This format has the name, one line with start, end and step, and then a wavelength and
        // amplitude pair per line.
        QCOMPARE(buffer.data(), QByteArray("Filter\n400,410,5\n400,1\n405,0.5\n410,0.25\n"));

        QVERIFY(!Spectrum::toFile(s, static_cast<QIODevice *>(nullptr), QString()));
        QVERIFY(!Spectrum::toFile(s, QStringLiteral("/nonexistent/dir/x.txt")));
        QBuffer shortBuffer;
        // Three amplitudes do not fill a 21-point grid, and the writer refuses an invalid spectrum
        // even though the reader would accept such a file.
        QVERIFY(!Spectrum::toFile(Spectrum(400, 500, 5, QVector<double>(3)), &shortBuffer,
                                  QStringLiteral("short")));
    }

    void blackbodyAndDaylight()
    {
        QVERIFY(Spectrum::blackbody(0).isEmpty());
        QVERIFY(Spectrum::blackbody(std::nan("")).isEmpty());
        QVERIFY(Spectrum::blackbody(400, 300, 1, 3000).isEmpty());
        QVERIFY(Spectrum::blackbody(-1, 300, 1, 3000).isEmpty());
        // 371 points from 360 to 1100 nm lie 2 nm apart, so the peak can be found only to the
        // nearest sample; that is why the check below allows 2 nm.
        Spectrum const a = Spectrum::blackbody(2856);
        QCOMPARE(a.length(), 371);
        QCOMPARE(a.start(), 360.0);
        QCOMPARE(a.end(), 1100.0);
        // Wien's displacement law: the peak of 2856 K lies near 1015 nm.
        QVERIFY(std::fabs(a.wavelength(a.maximumIndex()) - 1014.6) < 2.0);

        Spectrum const d = Spectrum::daylight(6500);
        QCOMPARE(d.length(), 54);
        QCOMPARE(d.start(), 300.0);
        // Computed at 1.025 times the request, which lies on the locus at 6662.5 K.
        QVERIFY(!Spectrum::daylight(6662.5 / 1.025).isEmpty());
        // 6662.5 / 1.025 is 6500 again, so both calls must give identical spectra.
        QVERIFY(d == Spectrum::daylight(6662.5 / 1.025));
        // 1.04 x 3846 = 3999.84 just misses the 4000 K limit, while 1.04 x 3846.2 = 4000.05 just
        // passes it.
        QVERIFY(Spectrum::daylight(3846.0).isEmpty()); // 1.04 x 3846 < 4000 K
        QVERIFY(!Spectrum::daylight(3846.2).isEmpty()); // 1.04 x 3846.2 >= 4000 K
        QVERIFY(Spectrum::daylight(30000).isEmpty());

        Spectrum const fine = Spectrum::daylight(400, 700, 1, 6500);
        QCOMPARE(fine.length(), 301);
        // The default grid has 10 nm steps from 300 nm, so its index 10 is 400 nm. On the finer
        // grid 405 nm lies midway between two of those samples and must equal their mean.
        QCOMPARE(fine.at(0), d.at(10));
        QVERIFY(std::fabs(fine.at(5) - (d.at(10) + d.at(11)) / 2.0) < 1e-9);
        QVERIFY(Spectrum::daylight(400, 700, 1, 100).isEmpty());
    }

    void colourMatchingFunctionFile()
    {
        QTemporaryDir dir;
        QString const path = dir.filePath(QStringLiteral("observer.cmf.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Spaces after commas and a mix of line endings are accepted.
        file.write("380,0.1,0.2,0.3\n385, 0.2, 0.3, 0.4\r\n390,0.3,0.4,0.5\n");
        // Closing flushes the data; without it the reader could find an incomplete file at the
        // path.
        file.close();
        bool ok = false;
        ColorMatchingFunction const cmf
            = ColorMatchingFunction::fromFile(path, QLatin1Char(','), &ok);
        QVERIFY(ok);
        QCOMPARE(cmf.name(), QStringLiteral("observer"));
        QVERIFY(cmf.isValid());
        QCOMPARE(cmf.X().start(), 380.0);
        QCOMPARE(cmf.Y().end(), 390.0);
        QCOMPARE(cmf.Z().delta(), 5.0);
        QCOMPARE(cmf.Z().at(2), double(0.5f));

        QVariant v;
        v << cmf;
        ColorMatchingFunction back;
        v >> back;
        QVERIFY(back == cmf);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << cmf;
        }
        ColorMatchingFunction streamed;
        QDataStream in(bytes);
        in >> streamed;
        QVERIFY(streamed == cmf);
        // The name takes part in equality, so two functions with identical curves still differ.
        streamed.setName(QStringLiteral("other"));
        QVERIFY(streamed != cmf);

        QVERIFY(ColorMatchingFunction().isEmpty());
        QVERIFY(!ColorMatchingFunction().isValid());
    }

    void colourMatchingFunctionBadFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("good") << QByteArray("380,1,2,3\n385,1,2,3\n390,1,2,3\n") << true;
        // One line is enough, although no step can be derived from it.
        QTest::newRow("single line") << QByteArray("380,1,2,3\n") << true;
        // A header line is an error here, whereas the spectrum reader would skip the text.
        QTest::newRow("header") << QByteArray("nm,x,y,z\n380,1,2,3\n385,1,2,3\n") << false;
        QTest::newRow("blank line") << QByteArray("380,1,2,3\n\n385,1,2,3\n") << false;
        // Even a blank line after the last data line rejects the file; a single closing line break
        // does not.
        QTest::newRow("blank last line") << QByteArray("380,1,2,3\n385,1,2,3\n\n") << false;
        QTest::newRow("three fields") << QByteArray("380,1,2,3\n385,1,2\n") << false;
        // The first two lines fix the step at 5, so the 6 from 385 to 391 is refused.
        QTest::newRow("unequal step") << QByteArray("380,1,2,3\n385,1,2,3\n391,1,2,3\n") << false;
        QTest::newRow("decreasing") << QByteArray("380,1,2,3\n375,1,2,3\n") << false;
        QTest::newRow("repeated") << QByteArray("380,1,2,3\n380,1,2,3\n") << false;
        // The spacing is even, so it is the zero start wavelength alone that is refused.
        QTest::newRow("zero start") << QByteArray("0,1,2,3\n5,1,2,3\n") << false;
        QTest::newRow("non-numeric") << QByteArray("380,1,2,3\n385,1,two,3\n") << false;
        QTest::newRow("NaN value") << QByteArray("380,1,2,3\n385,1,nan,3\n") << false;
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("huge line") << QByteArray("380,1,2,3\n") + QByteArray(1 << 20, ' ')
                + "385,1,2,3\n" << false;
    }

    void colourMatchingFunctionBadFiles()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        // Starting from the opposite of the expected value proves that the reader sets the flag in
        // both outcomes.
        bool result = !ok;
        ColorMatchingFunction const cmf = readCmf(text, &result);
        QCOMPARE(result, ok);
        QCOMPARE(cmf.isEmpty(), !ok);
        // With a null device the reader must not turn the flag to false, so callers cannot rely on
        // it to detect that case.
        bool untouched = true;
        ColorMatchingFunction::fromFile(static_cast<QIODevice *>(nullptr), QString(),
                                        QLatin1Char(','), &untouched);
        QVERIFY(untouched);
    }

    void illuminantStreamsNameAndWhite()
    {
        // The second of the four values comes back as Xb and the fourth as Z.
        Illuminant const d65(QStringLiteral("D65"), Tristimulus(95.047, 1.0, 100.0, 108.883));
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << d65;
        }
        Illuminant back;
        QDataStream in(bytes);
        in >> back;
        QCOMPARE(back.name(), QStringLiteral("D65"));
        QCOMPARE(back.Xr(), 95.047);
        QCOMPARE(back.Xb(), 1.0);
        QCOMPARE(back.Z(), 108.883);
        // A NaN component is replaced by 0 on construction.
        QCOMPARE(Illuminant(QStringLiteral("x"), std::nan(""), 1, 1).X(), 0.0);
    }
};

VISTREL_TEST(TestSpectrumFile)
#include "tst_spectrumfile.moc"
