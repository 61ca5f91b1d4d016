/*
 * Tests colour filter files, the library of filter folders and the mix of stacked filters. The
 * file tests feed bytes through an in-memory buffer and a made-up path, from which the reader
 * takes only the suffix and a fallback name. The library tests work on temporary folders and
 * record signals in one list, so their order is checked along with their number. The mix tests use
 * flat spectra, for which the expected results can be worked out by hand. State tests save,
 * restore and compare, and then offer cut or wrongly built bytes that must be refused without
 * changing the target.
 */
#include <corvane/testing/corvanetesting.h>

#include <corvane/libraries/colorfilter.h>
#include <corvane/libraries/colorfiltermanager.h>
#include <corvane/libraries/colorfiltermimedata.h>
#include <corvane/libraries/colorfiltermix.h>

#include <spectrane/spectra/spectrum.h>

#include <testsupport/filesizelimit.h>
#include <testsupport/testregistry.h>

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Application;

namespace {

// 81 values for the 380-780 nm grid in 5 nm steps, spread over lines of
// varying length.
QVector<double> eightyOneValues()
{
    // The grid has (780 - 380) / 5 + 1 = 81 places. The values rise from 0.25 to 0.25 + 80 / 200 =
    // 0.65 and are all different, so a lost or displaced value shows in the comparison.
    QVector<double> values;
    for (int i = 0; i < 81; ++i)
        values.append(0.25 + i / 200.0);
    return values;
}

// A line break replaces the comma after each full line and after the last value: 81 values at 7
// per line give eleven full lines and one of 4.
QByteArray joined(QVector<double> const &values, int perLine)
{
    QByteArray text;
    for (int i = 0; i < values.size(); ++i) {
        text += QByteArray::number(values.at(i), 'g', 8);
        text += (i + 1) % perLine == 0 || i + 1 == values.size() ? "\n" : ",";
    }
    return text;
}

// The reader takes numbers as single-precision values.
QVector<double> asRead(QVector<double> const &values)
{
    // The expected values need the same rounding, as a decimal such as 0.255 differs between float
    // and double.
    QVector<double> read;
    for (double v : values)
        read.append(double(float(v)));
    return read;
}

// The buffer is handed over unopened, so the reader has to open it itself. No file needs to exist
// at the path.
ColorFilterPtr readBytes(QByteArray const &bytes, QString const &path)
{
    QBuffer buffer;
    buffer.setData(bytes);
    return ColorFilter::fromFile(&buffer, path);
}

bool writeFile(QString const &path, QByteArray const &bytes)
{
    QFile file(path);
    // A short write counts as failure, so a test does not go on with a truncated file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A device that never ends: the same bytes again and again.
class EndlessDevice : public QIODevice
{
public:
    explicit EndlessDevice(QByteArray pattern)
        : m_pattern(std::move(pattern))
    {
        // Opened here, so the reader meets a device that is already open.
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // Promises 1 MiB at any time, so a reader that goes by this number finds no end either.
    qint64 bytesAvailable() const override { return 1 << 20; }
    // Counts the bytes handed out, including those QIODevice buffers ahead; endlessData() sets a
    // bound on it.
    qint64 delivered = 0;

protected:
    // Fills the whole request and so signals no end. The offset starts from the bytes already
    // delivered, which keeps the pattern unbroken across calls of any size.
    qint64 readData(char *data, qint64 size) override
    {
        for (qint64 i = 0; i < size; ++i)
            data[i] = m_pattern.at(int((delivered + i) % m_pattern.size()));
        delivered += size;
        return size;
    }
    // The function is pure virtual in QIODevice and must exist; the device is opened for reading
    // only.
    qint64 writeData(char const *, qint64) override { return -1; }

private:
    QByteArray m_pattern;
};

// Covers 200 to 1100 nm in 1 nm steps, 901 values. This is the grid a mix brings its filters to,
// so nothing is interpolated in the tests that use it.
Spectrane::Spectrum flat(double value)
{
    return Spectrane::Spectrum(200, 1100, 1, value);
}

} // namespace

// QtTest runs each private slot as a test. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row.
class tst_ColorFilters : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this slot once, ahead of the tests.
    void initTestCase() { CorvaneTesting::registerClasses(); }

    void reading_data()
    {
        // The order of the columns is the order of the values in each row. Rows that are refused
        // carry zeros after the flag, which reading() does not look at.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("thickness");
        QTest::addColumn<int>("count");

        QVector<double> const values = eightyOneValues();
        QByteArray const body = joined(values, 7);
        QTest::newRow("name line") << "Red glass\n380,780,5,2\n" + body << "/f/red.VAR" << true
                                   << "Red glass" << 380.0 << 780.0 << 5.0 << 2.0 << 81;
        // Without a name line the name is the file name up to its first dot, here "blue" and not
        // "blue.v1".
        QTest::newRow("no name line") << "380,780,5,2\n" + body << "/f/blue.v1.FIX" << true
                                      << "blue" << 380.0 << 780.0 << 5.0 << 2.0 << 81;
        // The first line serves twice here: all of it becomes the name, and the numbers after the
        // text are the grid and thickness.
        QTest::newRow("text before the grid")
            << "Filter 7,380,780,5,2\n" + body << "/f/x.TAR" << true << "Filter 7,380,780,5,2"
            << 380.0 << 780.0 << 5.0 << 2.0 << 81;
        // The four leading numbers may be spread over lines, so the 3 is the thickness and the
        // values begin after it.
        QTest::newRow("thickness on the next line") << "380,780,5\n3," + body << "/f/t.VAR" << true
                                                    << "t" << 380.0 << 780.0 << 5.0 << 3.0 << 81;
        // The first of the 81 numbers is taken as the missing thickness, which leaves 80 values
        // for 81 places.
        QTest::newRow("one value short after a three-number line")
            << "380,780,5\n" + body << "/f/t.VAR" << false << "" << 0.0 << 0.0 << 0.0 << 0.0 << 0;
        // Reading stops once the grid is full, so the text at the end does not lead to a refusal
        // as it would further up.
        QTest::newRow("surplus values unread")
            << "N\n380,780,5,2\n" + body + "9,9,9\nnot read\n"
            << "/f/s.VAR" << true << "N" << 380.0 << 780.0 << 5.0 << 2.0 << 81;
        // A first line that is a number is not taken for a name, so the name comes from the path.
        QTest::newRow("a number alone is the start")
            << "380\n780,5,2\n" + body << "/f/n.VAR" << true << "n" << 380.0 << 780.0 << 5.0 << 2.0
            << 81;
        // The replacement puts an empty part between each pair of values. Such parts must be
        // skipped, not counted as zeros, or the number of values would be wrong.
        QTest::newRow("empty parts and carriage returns")
            << "N\r\n 380 , ,780,5\r,2,\r\n" + joined(values, 81).replace(",", ", ,") << "/f/e.VAR"
            << true << "N" << 380.0 << 780.0 << 5.0 << 2.0 << 81;
        QTest::newRow("too few values") << QByteArray("N\n380,780,5,2\n0.5,0.5\n") << "/f/f.VAR"
                                        << false << "" << 0.0 << 0.0 << 0.0 << 0.0 << 0;
        // Text is accepted only ahead of the grid; among the values it refuses the file.
        QTest::newRow("text on a later line") << "N\n380,780,5,2\nabc\n" + body << "/f/g.VAR"
                                              << false << "" << 0.0 << 0.0 << 0.0 << 0.0 << 0;
        QTest::newRow("start equals end") << QByteArray("N\n380,380,5,2\n0.5\n") << "/f/h.VAR"
                                          << false << "" << 0.0 << 0.0 << 0.0 << 0.0 << 0;
        QTest::newRow("step zero") << "N\n380,780,0,2\n" + body << "/f/i.VAR" << false << "" << 0.0
                                   << 0.0 << 0.0 << 0.0 << 0;
        QTest::newRow("empty") << QByteArray() << "/f/j.VAR" << false << "" << 0.0 << 0.0 << 0.0
                               << 0.0 << 0;
    }

    void reading()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        ColorFilterPtr const filter = readBytes(content, path);
        QCOMPARE(bool(filter), accepted);
        // A refused file gives a null pointer, so nothing below may touch the filter.
        if (!accepted)
            return;
        QFETCH(QString, name);
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, step);
        QFETCH(double, thickness);
        QFETCH(int, count);
        QCOMPARE(filter->name(), name);
        Spectrane::Spectrum const spectrum = filter->spectrum();
        QCOMPARE(spectrum.start(), start);
        QCOMPARE(spectrum.end(), end);
        QCOMPARE(spectrum.delta(), step);
        QCOMPARE(spectrum.data().size(), count);
        QCOMPARE(filter->thickness(), thickness);
        QCOMPARE(filter->reflectanceFactor(), 1.0);
        // The path is not kept as the tag when the bytes come from a device. Filters loaded from a
        // folder do carry it, as library() checks.
        QVERIFY(filter->tag().isEmpty() && filter->notes().isEmpty());
        QVERIFY(filter->timeStamp().isNull());
        QCOMPARE(spectrum.data(), asRead(eightyOneValues()));
    }

    // One number per line: numbers from 1 to 20 are steps in turn, the
    // first number outside that range is the first value on a 1 nm grid.
    void oneNumberPerLine()
    {
        // With start and end only, the step is 1 nm, which makes 780 - 380 + 1 = 401 places.
        QByteArray text = "380\n780\n";
        QByteArray withStep = text + "5\n";
        for (int i = 0; i < 401; ++i) {
            // The values run from 0.5 to 0.9 and stay below 1, so none of them can be taken for a
            // step.
            QByteArray const line = QByteArray::number(0.5 + i / 1000.0) + "\n";
            text += line;
            withStep += line;
        }
        for (QByteArray const &content : { text, withStep }) {
            ColorFilterPtr const filter = readBytes(content, QStringLiteral("one.VAR"));
            QVERIFY(filter);
            // The 5 in the second text does not count: the first value, 0.5, sets the grid back to
            // 1 nm, so both texts give the same spectrum.
            QCOMPARE(filter->spectrum().delta(), 1.0);
            QCOMPARE(filter->spectrum().data().size(), 401);
            QCOMPARE(filter->spectrum().at(0), double(0.5f));
        }
    }

    // "txt" values are behind a surface reflection and of the given
    // thickness: (v / 0.92)^(1 / thickness), whatever the letter case.
    void txtConversion()
    {
        QVector<double> const values = eightyOneValues();
        QByteArray const content = "N\n380,780,5,2\n" + joined(values, 81);
        // The same bytes under another suffix are read unconverted and serve as the base for the
        // expected values.
        ColorFilterPtr const var = readBytes(content, QStringLiteral("/d/a.VAR"));
        QVERIFY(var);
        for (QString const &path : { QStringLiteral("/d/a.txt"), QStringLiteral("/d/a.TXT") }) {
            ColorFilterPtr const txt = readBytes(content, path);
            QVERIFY(txt);
            QCOMPARE(txt->thickness(), 2.0);
            QVERIFY(txt->spectrum().isSimilar(var->spectrum()));
            // The thickness is 2, so the power is 1 / 2: a value of 0.25 becomes the square root
            // of 0.25 / 0.92, about 0.521.
            for (int i = 0; i < 81; ++i)
                QCOMPARE(txt->spectrum().at(i), std::pow(var->spectrum().at(i) / 0.92, 0.5));
        }
        // A thickness of 0: the division without the power, thickness 1.
        ColorFilterPtr const zero
            = readBytes("N\n380,780,5,0\n" + joined(values, 81), QStringLiteral("z.txt"));
        QVERIFY(zero);
        QCOMPARE(zero->thickness(), 1.0);
        // The value at index 3 is 0.265, which the division alone turns into about 0.288.
        QCOMPARE(zero->spectrum().at(3), double(float(values.at(3))) / 0.92);
    }

    // What the writer puts out reads back as the same filter.
    void writeAndReadBack()
    {
        // The three values are powers of two, exact in single precision, so the filters can be
        // compared for equality after the round trip.
        auto const filter = ColorFilterPtr::create(
            QStringLiteral("F"), 1.0, Spectrane::Spectrum(400, 402, 1, { 0.5, 0.25, 0.125 }));
        QBuffer buffer;
        QVERIFY(ColorFilter::toFile(filter, &buffer));
        // The buffer was handed over closed, and the writer closes again what it opened.
        QVERIFY(!buffer.isOpen());
        // The second line holds start, end, step and thickness. Each line after it pairs a
        // wavelength with its value, and the reader must not take the wavelengths for values.
        QCOMPARE(buffer.data(), QByteArray("F\n400,402,1,1\n400,0.5\n401,0.25\n402,0.125\n"));
        ColorFilterPtr const back = readBytes(buffer.data(), QStringLiteral("F.VAR"));
        QVERIFY(back);
        QCOMPARE(*back, *filter);

        // Longer, with a fractional step, a thickness and a Latin-1 name.
        QVector<double> values;
        // There are (780 - 380) / 2.5 + 1 = 161 places. The values are rounded to float beforehand
        // because the reader does the same; otherwise the comparison below would fail.
        for (int i = 0; i < 161; ++i)
            values.append(double(float(0.001 * i)));
        // The comma splits the name line into parts when it is read back, and still the whole line
        // must come out as the name.
        auto const longer = ColorFilterPtr::create(QStringLiteral("Gr\u00fcn 2,5 mm"), 2.5,
                                                   Spectrane::Spectrum(380, 780, 2.5, values));
        QTemporaryDir dir;
        QString const path = dir.filePath(QStringLiteral("green.FIX"));
        QVERIFY(ColorFilter::toFile(longer, path));
        ColorFilterPtr const read = ColorFilter::fromFile(path);
        QVERIFY(read);
        QCOMPARE(*read, *longer);

        // A null filter, a null device and a path in a folder that does not exist each give false.
        QVERIFY(!ColorFilter::toFile(ColorFilterPtr(), &buffer));
        QVERIFY(!ColorFilter::toFile(filter, static_cast<QIODevice *>(nullptr)));
        QVERIFY(!ColorFilter::toFile(filter, dir.filePath(QStringLiteral("no/such/dir/f.VAR"))));

        // A filter that does not fit on the disk (the file-size limit stands
        // for a full one) is not written; the file that was there stays
        // byte for byte.
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QByteArray const before = earlier.readAll();
        earlier.close();
        // A step of 0.1 makes 4001 places. With at least 8 bytes per line, such as "380,0.5" and
        // its line break, the text is far longer than the 4096 bytes allowed below.
        auto const fine = ColorFilterPtr::create(
            QStringLiteral("Fine"), 1.0,
            Spectrane::Spectrum(380, 780, 0.1, QVector<double>(4001, 0.5)));
        bool written = true;
        {
            // Kept in a scope of its own so that the limit object is gone before the results are
            // checked. Without an active limit the write would go through and the test would show
            // nothing.
            Testing::FileSizeLimit limit(4096);
            QVERIFY(limit.isActive());
            written = ColorFilter::toFile(fine, path);
        }
        QVERIFY(!written);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        // The target is compared in full, as a partial write could leave it with the right size or
        // beginning only.
        QCOMPARE(earlier.readAll(), before);
    }

    // Numbers are written as C's printf writes them with "%.6g": a tie
    // between two six-digit numbers goes to the even last digit.
    void writtenNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("text");
        // A number ending in .5 is exact in binary, so these are true ties. 100000.5 lies midway
        // between 100000 and 100001 and goes to the even 100000, whereas 100001.5 below goes up to
        // 100002.
        QTest::newRow("tie to even, kept") << 100000.5 << QByteArray("100000");
        QTest::newRow("tie to even, raised") << 100001.5 << QByteArray("100002");
        // Seven digits have to become six: 1.234565 lies midway between 1.23456 and 1.23457, and 6
        // is the even last digit. The row below is half a unit larger, no tie any more, and rounds
        // up.
        QTest::newRow("tie in exponent form") << 1234565.0 << QByteArray("1.23456e+06");
        QTest::newRow("above a tie") << 1234565.5 << QByteArray("1.23457e+06");
        // The "g" format changes to exponent form when the exponent is below -4; here it is -5.
        QTest::newRow("small") << 0.0000125 << QByteArray("1.25e-05");
        QTest::newRow("negative tie") << -100002.5 << QByteArray("-100002");
    }

    void writtenNumbers()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, text);
        // The value is the first of two on the smallest grid, so it appears once in the text,
        // after its wavelength 400.
        auto const filter = ColorFilterPtr::create(
            QStringLiteral("N"), 1.0, Spectrane::Spectrum(400, 401, 1, { value, 0.5 }));
        QBuffer buffer;
        QVERIFY(ColorFilter::toFile(filter, &buffer));
        QCOMPARE(buffer.data(), "N\n400,401,1,1\n400," + text + "\n401,0.5\n");
    }

    // A device the reader opened is closed again, also when the grid is full
    // before the data end; a caller's open device stays open then.
    void deviceHandling()
    {
        // The grid 400 to 402 has three places and the data four numbers, so reading ends with
        // bytes left over.
        QByteArray const content = "N\n400,402,1,1\n0.1,0.2,0.3,0.4\n";
        QBuffer own;
        own.setData(content);
        QVERIFY(ColorFilter::fromFile(&own, QStringLiteral("o.VAR")));
        QVERIFY(!own.isOpen());
        QBuffer callers;
        callers.setData(content);
        // Opened by the caller this time, so the reader must leave it open.
        callers.open(QIODevice::ReadOnly);
        QVERIFY(ColorFilter::fromFile(&callers, QStringLiteral("c.VAR")));
        QVERIFY(callers.isOpen());
        QVERIFY(!ColorFilter::fromFile(static_cast<QIODevice *>(nullptr), QStringLiteral("x")));
        QVERIFY(!ColorFilter::fromFile(QStringLiteral("/no/such/file.VAR")));
    }

    void badInput_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("path");

        QByteArray binary;
        // The fixed seed gives the same bytes in each run, so a failure can be repeated. The
        // unsigned arithmetic wraps by definition, and the middle bits are used because the low
        // bits of such a generator repeat after short periods.
        quint32 seed = 12345;
        for (int i = 0; i < 200000; ++i) {
            seed = seed * 1103515245u + 12345u;
            binary.append(char(seed >> 16));
        }
        QTest::newRow("binary") << binary << "b.VAR";
        QTest::newRow("garbage") << QByteArray("%%%\n&&&,***\n") << "g.VAR";
        // 8 MiB without a line break, so a reader that collects whole lines would have to hold all
        // of it.
        QTest::newRow("one long line of text") << QByteArray(8 << 20, 'x') << "l.VAR";
        QTest::newRow("long text after the grid")
            << "N\n380,780,5,2\n" + QByteArray(8 << 20, 'y') << "m.VAR";
        QTest::newRow("long number") << "N\n380,780,5,2\n" + QByteArray(100000, '1') << "k.VAR";
        // About 1e12 places, far beyond the largest int, 2147483647. The count has to be checked
        // as a floating-point number before it is converted.
        QTest::newRow("grid longer than any int")
            << QByteArray("N\n1,2,1e-12,1\n0.5,0.5\n") << "s.VAR";
        // 30 million places fit into an int, so this row needs a bound of its own and not just the
        // check for overflow.
        QTest::newRow("grid longer than any spectrum")
            << QByteArray("N\n1,3e7,1,1\n0.5,0.5\n") << "u.VAR";
        QTest::newRow("not-a-number value")
            << QByteArray("N\n400,402,1,1\n0.5,nan,0.5\n") << "n.VAR";
        QTest::newRow("not-a-number thickness")
            << QByteArray("N\n400,402,1,nan\n0.5,0.5,0.5\n") << "t.VAR";
        QTest::newRow("infinite value") << QByteArray("N\n400,402,1,1\n0.5,inf,0.5\n") << "i.VAR";
        // 1e39 is finite as a double but beyond the largest float, about 3.4e38.
        QTest::newRow("beyond single precision")
            << QByteArray("N\n400,402,1,1\n0.5,1e39,0.5\n") << "h.VAR";
        // 3e38 still fits into a float. The refusal has to come from the conversion, whose power
        // of 1 / 0.001 = 1000 goes beyond the range of a double.
        QTest::newRow("power overflows")
            << QByteArray("N\n400,402,1,0.001\n0.5,3e38,0.5\n") << "p.txt";
        // The power is 1 / 2, and the square root of a negative number is not a number.
        QTest::newRow("negative under a power")
            << QByteArray("N\n400,402,1,2\n0.5,-0.5,0.5\n") << "q.txt";
        // The three values match the three places, so the start of 0 is the sole reason for the
        // refusal.
        QTest::newRow("zero start") << QByteArray("N\n0,2,1,1\n0.5,0.5,0.5\n") << "z.VAR";
        // The rest of a line after a NUL byte is not read.
        QTest::newRow("nul bytes") << QByteArray("N\n400,402,1,1\n0.5") + '\0' + ",0.5,0.5\n"
                                   << "o.VAR";
    }

    // Refused, in memory and time that follow the file.
    void badInput()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, path);
        QVERIFY(!readBytes(content, path));
    }

    // A device that never ends is left after the first part that cannot be
    // a number, and a grid that is full stops the reading.
    void endlessData()
    {
        EndlessDevice text("abcdefgh");
        QVERIFY(!ColorFilter::fromFile(&text, QStringLiteral("e.VAR")));
        // Data without comma or line break forms one part that goes on for ever. The bound of 1
        // MiB shows that the reader gave up early instead of collecting it.
        QVERIFY(text.delivered < (1 << 20));
        // Numbers without end and without a line break; the first two, start and end, are both
        // 0.5.
        EndlessDevice numbers("0.5,");
        QVERIFY(!ColorFilter::fromFile(&numbers, QStringLiteral("e.VAR")));
        QVERIFY(numbers.delivered < (1 << 20));
    }

    void values()
    {
        // The constructor replaces a thickness of -1 by 1, and the setters called next leave the
        // current value when they get 0 or -1.
        ColorFilter filter(QStringLiteral("n"), -1.0, Spectrane::Spectrum(400, 402, 1, 0.5));
        QCOMPARE(filter.thickness(), 1.0);
        filter.setThickness(0);
        filter.setThickness(-1);
        filter.setReflectanceFactor(0);
        QCOMPARE(filter.thickness(), 1.0);
        QCOMPARE(filter.reflectanceFactor(), 1.0);
        filter.setTag(QStringLiteral("/x/n.VAR"));
        filter.setNotes(QStringLiteral("notes"));
        filter.setTimeStamp(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
        filter.setThickness(2.5);

        QVariant variant;
        variant << filter;
        // The map key is "Note", without the plural of the property name; saved data depends on
        // that spelling.
        QCOMPARE(variant.toMap().value("Note").toString(), QStringLiteral("notes"));
        ColorFilter back;
        variant >> back;
        QCOMPARE(back, filter);
        QVERIFY(*back.clone() == back);

        QByteArray bytes;
        {
            // The scope ends the writing stream before the bytes are read.
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << filter;
        }
        QDataStream in(bytes);
        ColorFilter streamed;
        in >> streamed;
        QCOMPARE(streamed, filter);

        // Values read from a map do not pass the checks of the setters: a thickness of 0 stays 0,
        // and text that is no number becomes 0.
        QVariantMap map = variant.toMap();
        map.insert(QStringLiteral("Thickness"), 0.0);
        map.insert(QStringLiteral("ReflectanceFactor"), QStringLiteral("x"));
        ColorFilter raw;
        QVariant(map) >> raw;
        QCOMPARE(raw.thickness(), 0.0);
        QCOMPARE(raw.reflectanceFactor(), 0.0);
        ColorFilter nan(QStringLiteral("n"), 1.0, Spectrane::Spectrum());
        // NaN is refused like 0 and negative values, and the thickness of 1 stays.
        nan.setThickness(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(nan.thickness(), 1.0);
    }

    // Filters of the suffixes VAR, FIX, txt and TAR in file-name order;
    // the library does not follow the folder afterwards.
    void library()
    {
        QTemporaryDir dir;
        // With a thickness of 2 the conversion of the txt file differs from a plain division,
        // which the check on the third filter relies on.
        QByteArray const content = "N\n400,402,1,2\n0.5,0.25,0.125\n";
        for (char const *name : { "b.var", "A.FIX", "c.txt", "d.doc" })
            QVERIFY(writeFile(dir.filePath(QLatin1String(name)), content));

        ColorFilterManager library;
        // Both signals write to one list, which shows that the filters are announced before their
        // folder.
        QStringList events;
        connect(&library, &ColorFilterManager::colorFiltersAdded, this,
                [&](ColorFilterList const &list) {
                    events.append(QStringLiteral("filters %1").arg(list.size()));
                });
        connect(&library, &ColorFilterManager::colorFilterDirectoryAdded, this,
                [&](QString const &folder) { events.append(QStringLiteral("folder ") + folder); });
        library.addColorFilterDirectory(dir.path());
        QCOMPARE(
            events,
            QStringList({ QStringLiteral("filters 3"), QStringLiteral("folder ") + dir.path() }));
        ColorFilterList const filters = library.colorFilters();
        QStringList tags;
        for (ColorFilterPtr const &filter : filters)
            tags.append(QFileInfo(filter->tag()).fileName());
        // The file d.doc is left out, and "b.var" shows that the letter case of a suffix does not
        // matter.
        QCOMPARE(tags,
                 QStringList({ QStringLiteral("A.FIX"), QStringLiteral("b.var"),
                               QStringLiteral("c.txt") }));
        QCOMPARE(filters.at(0)->tag(), QFileInfo(dir.filePath("A.FIX")).absoluteFilePath());
        QCOMPARE(filters.at(1)->spectrum().at(0), 0.5);
        // The square root of 0.5 / 0.92, about 0.737, as for a txt file read on its own.
        QCOMPARE(filters.at(2)->spectrum().at(0), std::pow(0.5 / 0.92, 1.0 / 2.0));

        // Adding again, even with another flag, changes nothing.
        library.addColorFilterDirectory(dir.path(), false);
        QCOMPARE(events.size(), 2);

        // The deleted file's filter stays, also after the watcher has told.
        QFileSystemWatcher observer({ dir.path() });
        // The test watches the folder itself and waits up to five seconds for the notice, so the
        // check is made after the deletion has been reported and not merely before it.
        QSignalSpy seen(&observer, &QFileSystemWatcher::directoryChanged);
        QVERIFY(QFile::remove(dir.filePath(QStringLiteral("b.var"))));
        QVERIFY(seen.wait(5000));
        // Delivers events still waiting in the queue, which could otherwise change the list after
        // the comparison.
        QCoreApplication::processEvents();
        QCOMPARE(library.colorFilters(), filters);

        QSignalSpy dispatched(&library, &ColorFilterManager::colorFilterDispatched);
        // A null pointer is not passed on, so the two calls give one signal.
        library.dispatchColorFilter(ColorFilterPtr());
        library.dispatchColorFilter(filters.first());
        QCOMPARE(dispatched.count(), 1);
    }

    void folders()
    {
        QTemporaryDir a;
        QTemporaryDir b;
        QByteArray const content = "N\n400,402,1,1\n0.5,0.25,0.125\n";
        QVERIFY(writeFile(a.filePath(QStringLiteral("a.VAR")), content));
        QVERIFY(writeFile(b.filePath(QStringLiteral("b.TAR")), content));
        // A bad file and a folder named like a filter lose nothing else.
        QVERIFY(writeFile(a.filePath(QStringLiteral("bad.FIX")), "garbage\nmore garbage\n"));
        QVERIFY(QDir(b.path()).mkdir(QStringLiteral("sub.VAR")));
        // The names of temporary folders differ from run to run. Sorting them here tells in which
        // order the library will list them.
        QString const first = a.path() < b.path() ? a.path() : b.path();
        QString const last = a.path() < b.path() ? b.path() : a.path();

        ColorFilterManager library;
        QSignalSpy removed(&library, &ColorFilterManager::colorFiltersRemoved);
        QSignalSpy folderRemoved(&library, &ColorFilterManager::colorFilterDirectoryRemoved);
        // Added in reverse, so the sorted list expected below cannot come from the order of the
        // calls.
        library.addColorFilterDirectory(last, false);
        library.addColorFilterDirectory(first, true);
        // Folders are told apart by their text: the trailing slash makes this a second entry for
        // the same folder, and its filter is loaded again.
        library.addColorFilterDirectory(first + QLatin1Char('/'));
        // A folder that does not exist is not taken into the list.
        library.addColorFilterDirectory(a.filePath(QStringLiteral("missing")));
        QCOMPARE(library.colorFilterDirectories(),
                 QStringList({ first, first + QLatin1Char('/'), last }));
        // The first folder counts twice and the other once, each with one readable filter, so the
        // total is 3 whichever of the two sorts first.
        QCOMPARE(library.colorFilters().size(), 3);
        QCOMPARE(library.colorFilters().first()->tag(), library.colorFilters().at(1)->tag());

        // Saved before the removal below, so the state holds all three entries.
        QByteArray const bytes = library.saveState();
        library.removeColorFilterDirectory(QStringLiteral("/never/added"));
        QCOMPARE(removed.count() + folderRemoved.count(), 0);
        library.removeColorFilterDirectory(first + QLatin1Char('/'));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(folderRemoved.count(), 1);

        ColorFilterManager restored;
        QStringList events;
        connect(&restored, &ColorFilterManager::reset, this,
                [&] { events.append(QStringLiteral("reset")); });
        connect(&restored, &ColorFilterManager::colorFilterDirectoryAdded, this,
                [&](QString const &folder) { events.append(folder); });
        QVERIFY(restored.restoreState(bytes));
        // The reset comes first and the folders follow, so a view can empty itself and then fill
        // up again.
        QCOMPARE(events,
                 QStringList({ QStringLiteral("reset"), first, first + QLatin1Char('/'), last }));
        QCOMPARE(restored.saveState(), bytes);

        // A state without folders keeps the current ones; damaged bytes
        // change nothing; an entry without its flag has none.
        QByteArray other;
        {
            QDataStream out(&other, QIODevice::WriteOnly);
            // States built by hand need the Qt_4_8 stream format. The same format is set further
            // down to read what saveState() returns.
            out.setVersion(QDataStream::Qt_4_8);
            out << QMap<QString, QVariant>({ { QStringLiteral("Other"), 1 } });
        }
        QVERIFY(restored.restoreState(other));
        QByteArray notAMap;
        {
            QDataStream out(&notAMap, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_4_8);
            // The key is right but holds a number instead of a map, which must be refused and not
            // read as an empty list of folders.
            out << QMap<QString, QVariant>({ { QStringLiteral("Folders"), 1 } });
        }
        QVERIFY(!restored.restoreState(notAMap));
        QVERIFY(!restored.restoreState(QByteArray()));
        QVERIFY(!restored.restoreState(bytes.left(bytes.size() - 4)));
        // One accepted state without folders and three refused ones have gone by, and the three
        // entries are still there.
        QCOMPARE(restored.colorFilterDirectories().size(), 3);

        QByteArray flagless;
        {
            QVariantMap folder({ { QStringLiteral("Folder"), first } });
            QDataStream out(&flagless, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_4_8);
            out << QMap<QString, QVariant>(
                { { QStringLiteral("Folders"), QVariantMap({ { first, folder } }) } });
        }
        QVERIFY(restored.restoreState(flagless));
        QVERIFY(restored.saveState().size() > 0);
        // The stream keeps its own shared copy of the bytes, so the temporary returned by
        // saveState() may go.
        QDataStream check(restored.saveState());
        check.setVersion(QDataStream::Qt_4_8);
        QMap<QString, QVariant> state;
        check >> state;
        QCOMPARE(state.value("Folders").toMap().value(first).toMap().value("AutoUpdate"),
                 QVariant(false));

        QSignalSpy reset(&restored, &ColorFilterManager::reset);
        QSignalSpy restoredRemoved(&restored, &ColorFilterManager::colorFiltersRemoved);
        restored.clear();
        // Clearing is announced by one reset, not by a removal for each folder.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(restoredRemoved.count(), 0);
        QVERIFY(restored.colorFilters().isEmpty());

        // A folder without filter files still announces itself.
        QTemporaryDir empty;
        QSignalSpy added(&restored, &ColorFilterManager::colorFiltersAdded);
        restored.addColorFilterDirectory(empty.path());
        QCOMPARE(added.count(), 1);
        QVERIFY(added.at(0).at(0).value<ColorFilterList>().isEmpty());
    }

    void mixDefaults()
    {
        ColorFilterMix mix;
        QCOMPARE(mix.f1prime(), 100.0);
        QCOMPARE(mix.compositeThickness(), 0.0);
        QCOMPARE(mix.filterType(), -1);
        QCOMPARE(mix.color(), QColor(Qt::black));
        QVERIFY(!mix.compositeResponse());
        QCOMPARE(mix.compositeTransmittance(), 0.0);

        Spectrane::Spectrum narrow(400, 700, 10, 0.5);
        // A thickness of 0 is accepted here and replaced by 1, unlike the empty spectrum below,
        // which is refused.
        QVERIFY(mix.addColorFilter(QStringLiteral("a"), 0.0, narrow));
        Spectrane::Spectrum empty;
        QVERIFY(!mix.addColorFilter(QStringLiteral("e"), 1.0, empty));
        ColorFilter thick(QStringLiteral("t"), 4.0, narrow);
        // The mix takes a copy of the filter, brought to its own grid and to thickness 1; the
        // filter passed in keeps its 4, as checked below.
        QVERIFY(mix.addColorFilter(thick));
        QCOMPARE(mix.colorFilters().size(), 2);
        for (ColorFilterPtr const &filter : mix.colorFilters()) {
            QCOMPARE(filter->thickness(), 1.0);
            QVERIFY(filter->spectrum().isSimilar(200, 1100, 1));
            QCOMPARE(filter->spectrum().data().size(), 901);
        }
        QCOMPARE(thick.thickness(), 4.0);
        // With two filters the valid positions are 0 and 1, so -1 and 2 are the nearest ones
        // outside. A pointer that is not in the mix is refused too.
        QVERIFY(!mix.removeColorFilter(-1));
        QVERIFY(!mix.removeColorFilter(2));
        QVERIFY(!mix.removeColorFilter(ColorFilterPtr::create()));
        QVERIFY(mix.removeColorFilter(1));

        ColorFilterMimeData mime;
        QVERIFY(!mime.colorFilter());
        QVERIFY(mime.formats().isEmpty());
        mime.setColorFilter(mix.colorFilters().first());
        QCOMPARE(mime.colorFilter(), mix.colorFilters().first());
    }

    // Flat open response and reference, one filter of 0.5: the composite is
    // scaled by 2 onto the reference, f1' 0; a reference without area gives
    // nothing to rate.
    void mixAnalysis()
    {
        // The rating can exceed 100, as the reference of 450 places below shows. Inside it the
        // difference is 451 / 901 at 450 places, outside it 450 / 901 at 451 places. Both sums are
        // equal, and together, divided by 450 and times 100, they give about 100.11.
        ColorFilterMix mix;
        auto const reference = QSharedPointer<Spectrane::Spectrum>::create(flat(1.0));
        QSignalSpy referenceChanged(&mix, &ColorFilterMix::referenceChanged);
        mix.setOpenResponse(reference);
        mix.setReferenceFilter(Colorimeter::FilterType(2), reference);
        // The same spectrum again is no change, so the call is ignored along with its new type:
        // the type stays 2 and the signal comes once.
        mix.setReferenceFilter(Colorimeter::FilterType(3), reference);
        QCOMPARE(mix.filterType(), 2);
        QCOMPARE(referenceChanged.count(), 1);
        Spectrane::Spectrum half = flat(0.5);
        mix.addColorFilter(QStringLiteral("half"), 1.0, half);
        QVERIFY(mix.compositeResponse());
        QCOMPARE(*mix.compositeResponse(), *reference);
        // The factor is the ratio of the two areas, 901 to 450.5.
        QCOMPARE(*mix.compositeResponse(), *mix.filterResponse() * 2.0);
        QCOMPARE(mix.f1prime(), 0.0);

        // No open response: 1.0 on the whole grid, same result here.
        mix.setOpenResponse(QSharedPointer<Spectrane::Spectrum>());
        QCOMPARE(mix.f1prime(), 0.0);

        // A reference over part of the grid counts as 0 elsewhere.
        mix.setReferenceFilter(
            Colorimeter::FilterType(2),
            QSharedPointer<Spectrane::Spectrum>::create(Spectrane::Spectrum(200, 649, 1, 1.0)));
        // sR 450, N 450/901 everywhere: |N - R| sums to 451 * 450/901 twice.
        QVERIFY(qAbs(mix.f1prime() - 100.0 * 2 * 451 * 450 / 901.0 / 450.0) < 1e-9);

        // Three ways to have no area on the grid: zero everywhere, values only beyond 1100 nm, and
        // no spectrum at all. Each must put the rating back to 100 and drop the composite.
        for (auto const &zero :
             { QSharedPointer<Spectrane::Spectrum>::create(flat(0.0)),
               QSharedPointer<Spectrane::Spectrum>::create(Spectrane::Spectrum(1200, 1300, 1, 1.0)),
               QSharedPointer<Spectrane::Spectrum>() }) {
            mix.setReferenceFilter(Colorimeter::FilterType(2), zero);
            QCOMPARE(mix.f1prime(), 100.0);
            QVERIFY(!mix.compositeResponse());
        }
    }

    void mixStack()
    {
        ColorFilterMix mix;
        Spectrane::Spectrum first = flat(0.8);
        Spectrane::Spectrum second = flat(0.25);
        // Thickness acts as a power on the transmittance: 0.8 squared is 0.64, and 0.25 to the
        // power 0.5 is 0.5, so the stack passes 0.32.
        mix.addColorFilter(QStringLiteral("1"), 2.0, first);
        mix.addColorFilter(QStringLiteral("2"), 0.5, second);
        QCOMPARE(mix.compositeThickness(), 2.5);
        QVERIFY(qAbs(mix.filterResponse()->at(100) - 0.64 * 0.5) < 1e-12);

        // The replacement keeps its thickness of 3 and passes 0.5 cubed, 0.125. The total
        // thickness becomes 2 + 3 = 5.
        ColorFilter replacement(QStringLiteral("3"), 3.0, flat(0.5));
        ColorFilterPtr const old = mix.colorFilters().at(1);
        QSignalSpy replaced(&mix, &ColorFilterMix::colorFilterReplaced);
        QVERIFY(mix.replaceColorFilter(old, replacement));
        // The old filter has left the mix, so the second call finds nothing to replace and emits
        // nothing.
        QVERIFY(!mix.replaceColorFilter(old, replacement));
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(mix.compositeThickness(), 5.0);
        QVERIFY(qAbs(mix.filterResponse()->at(0) - 0.64 * 0.125) < 1e-12);

        QStringList events;
        connect(&mix, &ColorFilterMix::reset, this,
                [&] { events.append(QStringLiteral("reset")); });
        connect(&mix, &ColorFilterMix::filterChanged, this,
                [&] { events.append(QStringLiteral("filter")); });
        connect(&mix, &ColorFilterMix::calculationsChanged, this,
                [&] { events.append(QStringLiteral("calculations")); });
        mix.clear();
        // Each signal comes once and the recalculation last, so a listener reads results that
        // belong to the emptied mix.
        QCOMPARE(events,
                 QStringList({ QStringLiteral("reset"), QStringLiteral("filter"),
                               QStringLiteral("calculations") }));
        QCOMPARE(mix.f1prime(), 100.0);
    }

    void mixState()
    {
        ColorFilterMix mix;
        mix.setName(QStringLiteral("Y channel"));
        mix.setColor(QColor(10, 20, 30));
        auto const reference = QSharedPointer<Spectrane::Spectrum>::create(flat(1.0));
        mix.setReferenceFilter(Colorimeter::FilterType(1), reference);
        Spectrane::Spectrum half = flat(0.5);
        mix.addColorFilter(QStringLiteral("half"), 2.0, half);
        QByteArray const bytes = mix.saveState();

        ColorFilterMix target;
        Spectrane::Spectrum quarter = flat(0.25);
        // The target is not empty on purpose: restoring adds the saved filters after those
        // present, while name, colour, type and reference are overwritten.
        target.addColorFilter(QStringLiteral("old"), 1.0, quarter);
        QVERIFY(target.restoreState(bytes));
        QCOMPARE(target.name(), QStringLiteral("Y channel"));
        QCOMPARE(target.color(), QColor(10, 20, 30));
        QCOMPARE(target.filterType(), 1);
        QCOMPARE(target.colorFilters().size(), 2);
        QCOMPARE(target.colorFilters().at(0)->name(), QStringLiteral("old"));
        // Compared by value, since restoring makes a new filter object.
        QCOMPARE(*target.colorFilters().at(1), *mix.colorFilters().first());
        QCOMPARE(*target.referenceFilter(), *reference);
        // The open response was not set in the saved mix and comes back as an empty spectrum, not
        // as a null pointer.
        QVERIFY(target.openResponse() && target.openResponse()->isEmpty());
        // The old filter contributes 1 and the restored one 2.
        QCOMPARE(target.compositeThickness(), 3.0);

        ColorFilterMix copy(target);
        // The copy lists the same filters as the mix it was made from.
        QCOMPARE(copy.colorFilters(), target.colorFilters());
        QCOMPARE(copy.f1prime(), target.f1prime());

        QVERIFY(!target.restoreState(QByteArray()));
        QVERIFY(!target.restoreState(bytes.left(bytes.size() - 5)));
        QByteArray list;
        {
            QDataStream out(&list, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_4_8);
            // Readable bytes, but a list where a map is expected, so the content has to be checked
            // as well as the stream.
            out << QVariant(QVariantList({ 1, 2 }));
        }
        QVERIFY(!target.restoreState(list));
        // None of the three refused states added a filter.
        QCOMPARE(target.colorFilters().size(), 2);
    }
};

// The moc output is included after this line because a Q_OBJECT class defined in a source file
// needs its generated code in the same translation unit.
VISTREL_TEST(tst_ColorFilters)
#include "tst_colorfilters.moc"
