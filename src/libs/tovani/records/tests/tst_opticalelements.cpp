/*
 * Runs one set of layout, edit and refusal tests over eight kinds of optical element records, then
 * tests what is special to single kinds. The table in kinds() pairs a factory with the sizes,
 * offsets and constructor checks of a kind; addKinds() turns it into Qt Test rows, and the shared
 * tests fetch the columns they need and work through the common editor interface. Images start
 * with a size word and end with a marker in their last two bytes. setData() applies the full
 * checks for all kinds, while some constructors accept more.
 */
#include <tovani/testing/imagefixture.h>

#include <tovani/records/kvaccessory.h>
#include <tovani/records/kvaperture.h>
#include <tovani/records/kvbandwidth.h>
#include <tovani/records/kvelectronicfilter.h>
#include <tovani/records/kvfilter.h>
#include <tovani/records/kvndfilter.h>
#include <tovani/records/kvrange.h>
#include <tovani/records/kvspeed.h>

#include <testsupport/testregistry.h>

#include <QTest>

#include <functional>
#include <memory>

using namespace Tovani;
using Element = Colorimeter::IOpticalElementEditor;
using Maker = std::function<std::shared_ptr<Element>(QByteArray const &)>;

// Qt Test keeps column values by meta type, so the factory type has to be declared before
// addColumn<Maker>() can compile. The macro specializes a template and therefore stands outside
// the unnamed namespace.
Q_DECLARE_METATYPE(Maker)

namespace {

// One row of the table: what differs between the kinds. The offsets of the two identifying words
// (4 and 6), the index (8) and the name (10) are common to all of them and are written out in the
// tests.
struct Kind
{
    char const *name;
    Maker make;
    int size;
    // Counted from offset 10. A width of 17 ends at 27, one byte before the enabled word at 28;
    // the width of 10 ends at 20, exactly where the enabled word of that kind begins.
    int nameWidth;
    int enabledOffset;
    // The version word an element has after a refusal. It is 1 for the aperture and 0 for the
    // other kinds.
    qint16 emptyDataVersion;
    // The two flags describe the constructor alone. When one is false, an image with that defect
    // is still accepted on construction, although setData() refuses it.
    bool constructorChecksSizeWord;
    bool constructorChecksMarker;
};

// A new kind needs only a row here to go through the shared tests. The values are positional, so
// they have to follow the order of the fields in Kind.
QList<Kind> kinds()
{
    return {
        { "accessory", [](QByteArray const &b) { return std::make_shared<KVAccessory>(b); }, 116,
          17, 56, 0, false, true },
        { "aperture", [](QByteArray const &b) { return std::make_shared<KVAperture>(b); }, 116, 17,
          56, 1, false, true },
        { "bandwidth", [](QByteArray const &b) { return std::make_shared<KVBandwidth>(b); }, 116,
          17, 56, 0, false, false },
        { "filter",
          [](QByteArray const &b) {
              // The filter takes its type as a separate argument, since the image has no place for
              // it. The factory fixes it at 3 so that the filter fits the common signature.
              return std::make_shared<KVFilter>(Colorimeter::FilterType(3), b);
          },
          52, 17, 28, 0, false, true },
        { "electronic filter",
          [](QByteArray const &b) { return std::make_shared<KVElectronicFilter>(b); }, 52, 17, 28,
          0, true, true },
        { "range", [](QByteArray const &b) { return std::make_shared<KVRange>(b); }, 52, 17, 28, 0,
          true, true },
        { "speed", [](QByteArray const &b) { return std::make_shared<KVSpeed>(b); }, 52, 17, 28, 0,
          true, true },
        { "nd filter", [](QByteArray const &b) { return std::make_shared<KVNDFilter>(b); }, 44, 10,
          20, 0, true, true },
    };
}

} // namespace

class TestOpticalElements : public QObject
{
    Q_OBJECT

private:
    // This is a plain private method, not a slot, so Qt Test does not run it as a test. The
    // streamed values have to match the columns in order and in type, which is why the version is
    // widened to int.
    void addKinds()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("nameWidth");
        QTest::addColumn<int>("enabledOffset");
        QTest::addColumn<int>("emptyDataVersion");
        QTest::addColumn<bool>("checksSizeWord");
        QTest::addColumn<bool>("checksMarker");
        for (Kind const &kind : kinds()) {
            QTest::newRow(kind.name)
                << kind.make << kind.size << kind.nameWidth << kind.enabledOffset
                << int(kind.emptyDataVersion) << kind.constructorChecksSizeWord
                << kind.constructorChecksMarker;
        }
    }

private slots:
    void parsesAnImageBuiltFieldByField_data() { addKinds(); }

    void parsesAnImageBuiltFieldByField()
    {
        QFETCH(Maker, make);
        QFETCH(int, size);
        QFETCH(int, enabledOffset);

        // Negative numbers show that the words are read as signed. The enabled word is 2, not 1,
        // because any value but 0 is meant to be tested as set, and data() has to return that 2
        // unchanged.
        QByteArray const bytes = ImageFixture(size)
                                     .frame(size - 2)
                                     .i16(4, -7)
                                     .i16(6, 3)
                                     .i16(8, -12)
                                     .raw(10, "Lens 1")
                                     .u16(enabledOffset, 2);
        auto element = make(bytes);
        QVERIFY(!element->isEmpty());
        QCOMPARE(element->data(), bytes);
        QCOMPARE(element->dataIdentifier(), short(-7));
        QCOMPARE(element->dataVersion(), short(3));
        QCOMPARE(element->identifierIndex(), short(-12));
        // The textual identifier is the signed index in decimal.
        QCOMPARE(element->identifier(), QByteArray("-12"));
        QCOMPARE(element->name(), QStringLiteral("Lens 1"));
        QVERIFY(element->isEnabled());
        QVERIFY(element->description().isEmpty());
    }

    void editsLandAtTheirOffsets_data() { addKinds(); }

    void editsLandAtTheirOffsets()
    {
        QFETCH(Maker, make);
        QFETCH(int, size);
        QFETCH(int, nameWidth);
        QFETCH(int, enabledOffset);

        // Reserved bytes hold a pattern the record must leave alone.
        ImageFixture fixture(size);
        for (int i = 2; i < size - 2; ++i)
            fixture.u8(i, quint8(0xA0 + i % 16));
        // Framing comes after the pattern. The loop leaves out the first and last two bytes, which
        // hold the size word and the marker that setData() checks.
        fixture.frame(size - 2);
        QByteArray const original = fixture;
        auto element = make(original);
        QVERIFY(element->setData(original));

        element->setDataIdentifier(0x1234);
        element->setDataVersion(-2);
        element->setIdentifier("12");
        element->setEnabled(true);
        element->setName(QStringLiteral("A name far longer than any field"));
        // The image has no field for a description, so this call may not change a byte.
        element->setDescription(QStringLiteral("ignored"));

        ImageFixture edited(size);
        // The original goes in first and the edits on top; the other way round it would overwrite
        // them. What is not edited keeps the pattern, so a setter that touches reserved bytes is
        // noticed.
        edited.raw(0, original).i16(4, 0x1234).i16(6, -2).i16(8, 12).u16(enabledOffset, 1);
        // A width of 17 keeps "A name far longer", a width of 10 keeps "A name far".
        edited.raw(10, QByteArray("A name far longer than any field").left(nameWidth));
        QCOMPARE(element->data(), edited.bytes());
        QCOMPARE(element->identifierIndex(), short(12));

        // Text that is no number and a number above 32767 both give index 0. Wrapping 40000 into
        // 16 bits would give -25536 instead.
        element->setIdentifier("twelve");
        QCOMPARE(element->identifierIndex(), short(0));
        element->setIdentifier("40000");
        QCOMPARE(element->identifierIndex(), short(0));
        element->setEnabled(false);
        QCOMPARE(ImageFixture::u16At(element->data(), enabledOffset), quint16(0));
    }

    void refusedImagesLeaveTheEmptyImage_data() { addKinds(); }

    void refusedImagesLeaveTheEmptyImage()
    {
        QFETCH(Maker, make);
        QFETCH(int, size);
        QFETCH(int, emptyDataVersion);
        QFETCH(bool, checksSizeWord);
        QFETCH(bool, checksMarker);

        // This differs from a good image in the index at 8, which is 0 here and 5 there. Without
        // that difference the test could not tell a cleared element from one that kept its old
        // image.
        QByteArray const empty
            = ImageFixture(size).frame(size - 2).i16(6, qint16(emptyDataVersion));
        QByteArray const good = ImageFixture(size).frame(size - 2).i16(8, 5);
        QByteArray const wrongSizeWord = ImageFixture(size).u16(size - 2, 0xABCD).i16(8, 5);
        QByteArray const noMarker = ImageFixture(size).u16(0, quint16(size)).i16(8, 5);

        // Empty, one byte short, one byte long, then a missing size word and a missing marker. The
        // length has to match exactly.
        QList<QByteArray> const refused
            = { QByteArray(), good.left(size - 1), good + '\0', wrongSizeWord, noMarker };
        for (QByteArray const &bytes : refused) {
            // Every pass starts from a filled element, so the checks below prove that the refusal
            // cleared it.
            auto element = make(good);
            QVERIFY(!element->isEmpty());
            QVERIFY(!element->setData(bytes));
            QVERIFY(element->isEmpty());
            QCOMPARE(element->data(), empty);
        }

        // The constructors of some kinds skip some of the checks.
        QCOMPARE(!make(wrongSizeWord)->isEmpty(), !checksSizeWord);
        QCOMPARE(!make(noMarker)->isEmpty(), !checksMarker);
        // A constructor that accepts the image keeps it as it came and does not repair the size
        // word.
        if (!checksSizeWord)
            QCOMPARE(make(wrongSizeWord)->data(), wrongSizeWord);
        // The length is checked by the constructors of all kinds, including those that skip the
        // other two checks.
        QVERIFY(make(good.left(size - 1))->isEmpty());
        QCOMPARE(make(QByteArray())->data(), empty);
    }

    void accessoryFields()
    {
        // The sync word is 7 to show that a value other than 0 or 1 still counts as support.
        QByteArray const bytes
            = ImageFixture(116).frame(114).i16(36, 1).i16(38, 2).i16(40, 3).i16(60, -1).u16(64, 7);
        KVAccessory accessory(bytes);
        QCOMPARE(int(accessory.type()), 1);
        QCOMPARE(int(accessory.radiometricType()), 2);
        QCOMPARE(int(accessory.photometricType()), 3);
        QCOMPARE(int(accessory.calibrationSourceType()), -1);
        QVERIFY(accessory.supportsSync());

        accessory.setType(Colorimeter::AccessoryType(0));
        accessory.setRadiometricType(Spectrane::RadiometricType(1));
        accessory.setPhotometricType(Spectrane::PhotometricType(4000));
        accessory.setSupportsSync(false);
        accessory.setCalibrationSourceType(Colorimeter::CalibrationSourceType(-1));
        QByteArray const expected
            = ImageFixture(116).frame(114).i16(36, 0).i16(38, 1).i16(40, 4000).i16(60, -1).u16(64,
                                                                                               0);
        QCOMPARE(accessory.data(), expected);

        // Codes the enumerations do not name are kept as they are.
        QCOMPARE(int(KVAccessory(ImageFixture(116).frame(114).i16(36, 2)).type()), 2);

        // Values beyond the 16-bit field are clamped, not wrapped.
        accessory.setPhotometricType(Spectrane::PhotometricType(70000));
        // Wrapping 70000 would give 70000 - 65536 = 4464, which looks like a valid code; the upper
        // bound 32767 does not pass for the value that was set.
        QCOMPARE(int(accessory.photometricType()), 32767);
    }

    void aperturePositionAndTypes()
    {
        KVAperture aperture(ImageFixture(116).frame(114).i16(38, 1).i16(40, 2).i16(70, -4));
        QCOMPARE(int(aperture.radiometricType()), 1);
        QCOMPARE(int(aperture.photometricType()), 2);
        QCOMPARE(aperture.position(), short(-4));
        aperture.setPosition(9);
        QCOMPARE(ImageFixture::i16At(aperture.data(), 70), qint16(9));

        // This image has neither size word nor marker. The bandwidth constructor checks neither,
        // so the length of 116 is enough.
        KVBandwidth bandwidth(ImageFixture(116).i16(70, 33));
        QVERIFY(!bandwidth.isEmpty());
        QCOMPARE(bandwidth.position(), short(33));
    }

    void copiesFromAnotherElementStayEmpty()
    {
        KVAccessory source(ImageFixture(116)
                               .frame(114)
                               .i16(4, 21)
                               .i16(6, 22)
                               .i16(8, 23)
                               .raw(10, "Probe")
                               .i16(36, 1)
                               .i16(38, 3)
                               .i16(40, 2)
                               .u16(56, 1)
                               .i16(60, -1)
                               .u16(64, 1)
                               .u16(100, 0x5555));
        // The cast selects the constructor that takes the interface; without it the ordinary copy
        // constructor would be chosen. The fields are filled in, yet the copy counts as empty
        // until setData() takes in an image.
        KVAccessory copy(static_cast<Colorimeter::IAccessory const &>(source));
        QVERIFY(copy.isEmpty());
        // Only the fields the interface carries are copied; reserved bytes stay 0.
        QCOMPARE(copy.data(),
                 QByteArray(ImageFixture(116)
                                .frame(114)
                                .i16(4, 21)
                                .i16(6, 22)
                                .i16(8, 23)
                                .raw(10, "Probe")
                                .i16(36, 1)
                                .i16(38, 3)
                                .i16(40, 2)
                                .u16(56, 1)
                                .i16(60, -1)
                                .u16(64, 1)));
        QVERIFY(copy.setData(copy.data()));
        QVERIFY(!copy.isEmpty());

        KVAperture aperture(ImageFixture(116).frame(114).i16(40, 2).i16(70, 6));
        KVAperture apertureCopy(static_cast<Colorimeter::IAperture const &>(aperture));
        // The photometric type 2 of the source does not come across, while the position does.
        QCOMPARE(int(apertureCopy.photometricType()), 0);
        QCOMPARE(apertureCopy.position(), short(6));
        QVERIFY(apertureCopy.isEmpty());

        KVNDFilter nd(ImageFixture(44).frame(42).raw(10, "ND 2").u16(20, 1));
        KVNDFilter ndCopy(static_cast<Colorimeter::INDFilter const &>(nd));
        QCOMPARE(ndCopy.name(), QStringLiteral("ND 2"));
        QVERIFY(ndCopy.isEnabled());
        QVERIFY(ndCopy.isEmpty());
    }

    void filterTypeLivesBesideTheImage()
    {
        QByteArray const sizeWordZero = ImageFixture(52).u16(50, 0xABCD).raw(10, "Red");
        KVFilter filter(Colorimeter::FilterType(3), sizeWordZero);
        QVERIFY(!filter.isEmpty());
        QCOMPARE(int(filter.filterType()), 3);
        QCOMPARE(filter.data(), sizeWordZero);

        // The constructor took this image without a size word, but setData() refuses it and also
        // resets the type to -1.
        QVERIFY(!filter.setData(sizeWordZero));
        QVERIFY(filter.isEmpty());
        QCOMPARE(int(filter.filterType()), -1);

        filter.setFilterType(Colorimeter::FilterType(5));
        // The type set before survives an accepted image, and it leaves no trace in data().
        QVERIFY(filter.setData(ImageFixture(52).frame(50)));
        QCOMPARE(int(filter.filterType()), 5);
        QCOMPARE(filter.data(), QByteArray(ImageFixture(52).frame(50)));

        KVFilter copy(static_cast<Colorimeter::IFilter const &>(filter));
        QCOMPARE(int(copy.filterType()), 5);
        QVERIFY(copy.isEmpty());

        // Without a marker the constructor refuses the image, and the type 2 passed along is
        // dropped with it.
        KVFilter refused(Colorimeter::FilterType(2), QByteArray(52, '\0'));
        QCOMPARE(int(refused.filterType()), -1);
    }

    void namesStopAtTheFirstZeroAndStayInTheirField()
    {
        // The explicit length 7 is needed: built from the literal alone, the array would stop at
        // the zero and DEF would never reach the record.
        KVRange range(ImageFixture(52).frame(50).raw(10, QByteArray("ABC\0DEF", 7)));
        QCOMPARE(range.name(), QStringLiteral("ABC"));

        QByteArray const pattern = ImageFixture(44).frame(42).u16(20, 0x7777).u16(22, 0x1111);
        KVNDFilter nd(pattern);
        nd.setName(QStringLiteral("123456789012"));
        QCOMPARE(nd.name(), QStringLiteral("1234567890"));
        // The name fills its ten bytes without a closing zero, so reading has to stop at the
        // field's width. An eleventh byte would fall into the enabled word at 20.
        QCOMPARE(nd.data().mid(20), pattern.mid(20));
    }
};

VISTREL_TEST(TestOpticalElements)
#include "tst_opticalelements.moc"
