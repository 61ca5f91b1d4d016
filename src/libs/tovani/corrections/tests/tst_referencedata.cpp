/*
 * Checks the 6144-byte reference data record, which packs six tables of fixed-size slots for match
 * corrections, illuminants and phosphors, most of them followed by a count word. The helpers build
 * an empty image and fill single slots, and the tests go both ways: from bytes to lists, and from
 * lists to bytes. A list set by the caller and the list parsed from an image can differ in length,
 * so several tests feed data() back through setData() to see what a later reader gets. Refused
 * input comes last.
 */
#include <tovani/testing/imagefixture.h>

#include <tovani/corrections/kvmatchcorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/corrections/kvreferenceilluminant.h>
#include <tovani/corrections/kvrgbphosphor.h>

#include <spectrane/corrections/matchcorrection.h>

#include <testsupport/testregistry.h>

#include <QTest>

using namespace Tovani;
using MatchPointer = QSharedPointer<Spectrane::MatchCorrection>;

namespace {

// Layout of one slot table: slot s covers slotSize bytes from first + slotSize * s.
struct ReferenceDataTable
{
    int first;
    int slotSize;
    int slotCount;
};

// In order: user match corrections, factory match corrections, factory illuminants, user
// illuminants, factory phosphors, user phosphors. For matches the user table is the one with 20
// slots, for the other two kinds it is the factory table. Four bytes separate each table from the
// next, starting with the count word: 28 + 72 * 20 = 1468 holds the first count, and the second
// table starts at 1472.
ReferenceDataTable const tables[] = { { 28, 72, 20 },  { 1472, 72, 6 },  { 1908, 68, 20 },
                                      { 3272, 68, 6 }, { 3684, 76, 20 }, { 5208, 76, 6 } };

QByteArray emptyReferenceImage()
{
    ImageFixture f(6144);
    f.frame(6142).i16(4, 1011).i16(6, 1);
    for (ReferenceDataTable const &t : tables) {
        // Even an unused slot carries its size in the first word and the marker 0xABCD in its last
        // two bytes.
        for (int s = 0; s < t.slotCount; ++s)
            f.u16(t.first + t.slotSize * s, quint16(t.slotSize))
                .u16(t.first + t.slotSize * (s + 1) - 2, 0xABCD);
    }
    return f;
}

// A user match correction slot as the meter writes it.
void putMatch(ImageFixture &f, int offset, QByteArray const &name, bool enabled, bool initialized)
{
    // The values are stored in the order Y, Xr, Z, Xb. The two flag bytes at +52 and +53 are
    // separate, so that a test can switch off one of them alone.
    f.u16(offset, 72).i16(offset + 6, 1).raw(offset + 10, name);
    f.f32(offset + 32, 1.5f)
        .f32(offset + 36, 0.25f)
        .f32(offset + 40, 0.75f)
        .f32(offset + 44, 0.125f);
    f.u8(offset + 52, enabled ? 1 : 0)
        .u8(offset + 53, initialized ? 1 : 0)
        .u16(offset + 70, 0xABCD);
}

// A calibration source from outside the driver.
class ForeignSource : public Colorimeter::IMatchCorrection
{
public:
    // There is no image to take over, so a record made from this source has to be filled through
    // the other getters.
    QByteArray data() const override { return QByteArray(); }
    short dataVersion() const override { return 3; }
    short dataIdentifier() const override { return 4; }
    bool isEmpty() const override { return false; }
    bool isEnabled() const override { return true; }
    bool isInitialized() const override { return true; }
    QByteArray identifier() const override { return "9"; }
    short identifierIndex() const override { return 9; }
    QString name() const override { return QStringLiteral("Foreign"); }
    Spectrane::Tristimulus tristimulus() const override
    {
        return Spectrane::Tristimulus(1.0, 2.0, 3.0);
    }
};

} // namespace

class TestReferenceData : public QObject
{
    Q_OBJECT

private slots:
    void emptyRecord()
    {
        KVReferenceData reference { QByteArray() };
        QVERIFY(reference.isEmpty());
        QCOMPARE(reference.data(), emptyReferenceImage());
        QVERIFY(reference.userMatchCorrections().isEmpty());
        QVERIFY(reference.factoryIlluminants().isEmpty());
        QCOMPARE(reference.maximumUserMatchCorrections(), short(20));
        QCOMPARE(reference.maximumFactoryMatchCorrections(), short(6));
        QCOMPARE(reference.maximumUserCalibrationSources(), short(20));
        QCOMPARE(reference.maximumFactoryCalibrationSources(), short(6));
        QCOMPARE(reference.maximumUserIlluminants(), short(6));
        QCOMPARE(reference.maximumFactoryIlluminants(), short(20));
        QCOMPARE(reference.maximumUserPhosphors(), short(6));
        QCOMPARE(reference.maximumFactoryPhosphors(), short(20));
        // A single setter does not turn an empty record into a valid one; that takes an accepted
        // image.
        reference.setSerialNumber("SN5");
        QVERIFY(reference.isEmpty());
    }

    void readsTheSlotTables()
    {
        ImageFixture f(emptyReferenceImage());
        // The model number is taken from the digits of the text at 17: "KV-410" gives 410.
        f.raw(8, "SN000777").raw(17, "KV-410");
        putMatch(f, 28, "Tungsten", true, true);
        // Slot 1 is initialised but not enabled, so the match list skips it. Slot 2 has bytes
        // after the zero in its name, which must not be read as part of "LED".
        putMatch(f, 28 + 72, "Disabled", false, true);
        putMatch(f, 28 + 144, QByteArray("LED\0tail", 8), true, true);
        // The count 25 is larger than the table and has to be cut to its 20 slots; otherwise
        // reading would run on into the factory table. The word behind it, at 1470, is the default
        // index.
        f.u16(1468, 25).i16(1470, 2);
        f.raw(1908 + 10, "D65").f32(1908 + 52, 100.0f).u16(3268, 2).i16(3270, 1);
        // Read as a signed word, 0xFFFF is -1, which has to give an empty list.
        f.u16(3680, 0xFFFF);
        f.raw(3684 + 76 + 10, "sRGB").u16(5204, 2);
        QByteArray const bytes = f;

        KVReferenceData reference(bytes);
        QVERIFY(!reference.isEmpty());
        QCOMPARE(reference.data(), bytes);
        QCOMPARE(reference.serialNumber(), QByteArray("SN000777"));
        QCOMPARE(reference.modelNumber(), 410);
        QList<MatchPointer> const user = reference.userMatchCorrections();
        QCOMPARE(user.size(), 2);
        QCOMPARE(user.at(0)->name(), QStringLiteral("Tungsten"));
        QCOMPARE(user.at(1)->name(), QStringLiteral("LED"));
        QCOMPARE(user.at(0)->Y(), 1.5);
        QCOMPARE(user.at(0)->Xr(), 0.25);
        QCOMPARE(user.at(0)->Xb(), 0.125);
        QCOMPARE(user.at(0)->Z(), 0.75);
        QCOMPARE(reference.defaultMatchCorrection(), short(2));
        QCOMPARE(reference.factoryIlluminants().size(), 2);
        QCOMPARE(reference.factoryIlluminants().at(0)->name(), QStringLiteral("D65"));
        QCOMPARE(reference.factoryIlluminants().at(0)->Y(), 100.0);
        QCOMPARE(reference.defaultIlluminant(), short(1));
        QVERIFY(reference.userIlluminants().isEmpty()); // count word -1
        QCOMPARE(reference.factoryPhosphors().size(), 2);
        QCOMPARE(reference.factoryPhosphors().at(1)->name(), QStringLiteral("sRGB"));
        // The calibration sources are the same slots seen as records.
        QCOMPARE(reference.userCalibrationSources().size(), 20);
        QCOMPARE(reference.userCalibrationSources().at(1)->name(), QStringLiteral("Disabled"));
    }

    void writesMatchCorrectionsIntoSlots()
    {
        KVReferenceData reference { QByteArray() };
        // The four-argument Tristimulus takes Xr, Xb, Y, Z, whereas a slot stores Y, Xr, Z, Xb:
        // 0.5, 0.25, 1.0, 2.0 becomes 1.0, 0.5, 2.0, 0.25 in the bytes.
        reference.setUserMatchCorrections(
            { MatchPointer::create(QStringLiteral("A"),
                                   Spectrane::Tristimulus(0.5, 0.25, 1.0, 2.0)),
              MatchPointer(),
              MatchPointer::create(QStringLiteral("B"), Spectrane::Tristimulus(1.0, 2.0, 3.0)) });
        QCOMPARE(reference.userMatchCorrections().size(), 2);

        ImageFixture expected(emptyReferenceImage());
        // The table is cleared first, so slots left unused lose their size word and marker too.
        // The count word holds the length of the list passed in, 3, null entry included.
        expected.raw(28, QByteArray(72 * 20, '\0')).u16(1468, 3);
        expected.u16(28, 72).i16(28 + 6, 1).i16(28 + 8, 0).raw(28 + 10, "A");
        expected.f32(28 + 32, 1.0f).f32(28 + 36, 0.5f).f32(28 + 40, 2.0f).f32(28 + 44, 0.25f);
        expected.u8(28 + 52, 1).u8(28 + 53, 1).u16(28 + 70, 0xABCD);
        int const second = 28 + 72;
        Spectrane::Tristimulus const b(1.0, 2.0, 3.0);
        // B moves up into the second slot because the null takes none, but its index word keeps
        // its list position, 2.
        expected.u16(second, 72).i16(second + 6, 1).i16(second + 8, 2).raw(second + 10, "B");
        // B was made from X, Y and Z alone, so the expected Xr and Xb are asked from the class
        // instead of being written as numbers.
        expected.f32(second + 32, 2.0f).f32(second + 36, float(b.Xr())).f32(second + 40, 3.0f);
        expected.f32(second + 44, float(b.Xb()))
            .u8(second + 52, 1)
            .u8(second + 53, 1)
            .u16(second + 70, 0xABCD);
        QCOMPARE(reference.data(), expected.bytes());

        // An index past the end appends: C goes into the third slot, at 28 + 144, and the count
        // stays at 3.
        reference.setUserMatchCorrections(
            5, Spectrane::MatchCorrection(QStringLiteral("C"), 1.0, 1.0, 1.0));
        QCOMPARE(reference.userMatchCorrections().size(), 3);
        QCOMPARE(ImageFixture::u16At(reference.data(), 1468), quint16(3));
        QCOMPARE(ImageFixture::i16At(reference.data(), 28 + 144 + 8), qint16(2));

        // Read back through an accepted image: the names and values return.
        QVERIFY(reference.setData(reference.data()));
        QList<MatchPointer> const back = reference.userMatchCorrections();
        QCOMPARE(back.size(), 3);
        QCOMPARE(back.at(0)->name(), QStringLiteral("A"));
        QCOMPARE(back.at(1)->name(), QStringLiteral("B"));
        QCOMPARE(back.at(2)->name(), QStringLiteral("C"));
        QCOMPARE(back.at(0)->Xb(), 0.25);
    }

    void fullTablesTakeNoMore()
    {
        KVReferenceData reference { QByteArray() };
        QList<MatchPointer> many;
        for (int i = 0; i < 8; ++i)
            many.append(MatchPointer::create(QStringLiteral("F%1").arg(i), 1.0, 1.0, 1.0));
        // Eight entries meet six slots. The count word is limited to 6, while the list in memory
        // keeps all 8.
        reference.setFactoryMatchCorrections(many);
        QCOMPARE(ImageFixture::u16At(reference.data(), 1904), quint16(6));
        QCOMPARE(reference.factoryMatchCorrections().size(), 8);
        QByteArray const before = reference.data();
        reference.setFactoryMatchCorrections(
            100, Spectrane::MatchCorrection(QStringLiteral("X"), 1.0, 1.0, 1.0));
        QCOMPARE(reference.data(), before);
        // Nothing spills over the following count word or table.
        QCOMPARE(reference.data().mid(1904),
                 emptyReferenceImage().mid(1904).replace(0, 2, QByteArray("\x06\x00", 2)));
    }

    void writesRecordTables()
    {
        KVReferenceData reference { QByteArray() };
        QList<QSharedPointer<Colorimeter::IReferenceIlluminant>> illuminants;
        for (int i = 0; i < 8; ++i) {
            auto illuminant
                = QSharedPointer<KVReferenceIlluminant>::create(ImageFixture(68).frame(66));
            illuminant->setName(QStringLiteral("I%1").arg(i));
            illuminants.append(illuminant);
        }
        // Here a null does use up its slot, unlike in the match tables: illuminant 2 is still
        // found in slot 2, at 3272 + 136. Positions 0 to 5 fit, and without the null that makes a
        // count of 5.
        illuminants[1].reset();
        reference.setUserIlluminants(illuminants);
        QCOMPARE(ImageFixture::i16At(reference.data(), 3680), qint16(5));
        QCOMPARE(reference.data().mid(3272 + 68 * 2, 68), illuminants.at(2)->data());
        // Setting illuminants writes the image only; the list is filled once setData() has parsed
        // those bytes.
        QVERIFY(reference.userIlluminants().isEmpty());
        QVERIFY(reference.setData(reference.data()));
        QCOMPARE(reference.userIlluminants().size(), 5);

        // Both names refer to one default: the value set for calibration sources is read back as
        // the default match correction.
        reference.setDefaultCalibrationSource(3);
        QCOMPARE(reference.defaultMatchCorrection(), short(3));
    }

    void foreignCalibrationSourcesAreCopiedIntoRecords()
    {
        KVReferenceData reference { QByteArray() };
        reference.setUserCalibrationSources({ QSharedPointer<ForeignSource>::create() });
        QByteArray const data = reference.data();
        QCOMPARE(ImageFixture::i16At(data, 1468), qint16(1));
        // The index comes from identifierIndex(), 9, not from the source's position in the list.
        // The 2.0 in the next check is the Y of the source.
        QCOMPARE(ImageFixture::i16At(data, 28 + 8), qint16(9));
        QCOMPARE(ImageFixture::f32At(data, 28 + 32), 2.0f);
        // The copy is neither enabled nor initialised, so it is no match correction.
        QCOMPARE(ImageFixture::u8At(data, 28 + 52), quint8(0));
        QVERIFY(reference.setData(data));
        QVERIFY(reference.userMatchCorrections().isEmpty());
        QCOMPARE(reference.userCalibrationSources().size(), 1);
        QCOMPARE(reference.userCalibrationSources().at(0)->name(), QStringLiteral("Foreign"));
    }

    void refusedImages()
    {
        ImageFixture f(emptyReferenceImage());
        putMatch(f, 28, "Kept", true, true);
        f.u16(1468, 1);
        KVReferenceData reference(f.bytes());
        QCOMPARE(reference.userMatchCorrections().size(), 1);

        // A zero-length array keeps the image but drops the match lists.
        QVERIFY(!reference.setData(QByteArray()));
        QVERIFY(!reference.isEmpty());
        QVERIFY(reference.userMatchCorrections().isEmpty());
        QCOMPARE(reference.data(), f.bytes());

        // One byte short, or with the marker two bytes too early, the image is refused, and the
        // record then falls back to the empty image, losing the slot it had.
        QVERIFY(!reference.setData(f.bytes().left(6143)));
        QVERIFY(reference.isEmpty());
        QCOMPARE(reference.data(), emptyReferenceImage());
        QVERIFY(
            !reference.setData(ImageFixture(emptyReferenceImage()).u16(6142, 0).u16(6140, 0xABCD)));
        QVERIFY(reference.isEmpty());
    }
};

VISTREL_TEST(TestReferenceData)
#include "tst_referencedata.moc"
