/*
 * Turns the bytes of one archive entry into a listed item and checks the outcome for good, damaged
 * and misnamed entries. A data table feeds makeArchiveItem an extension set, an extension and an
 * image; the body then looks at both the returned item and the list it was added to. A separate
 * test pins the file names, the two extension sets and the file filter.
 */
#include <tovani/testing/archivefixture.h>

#include <testsupport/testregistry.h>
#include <tovani/archive/kvarchive.h>
#include <tovani/archive/kvarchiveitems.h>

#include <QTest>

using namespace Tovani;

class TestArchiveItems : public QObject
{
    Q_OBJECT

private slots:
    void makingItems_data()
    {
        QTest::addColumn<int>("set");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("title"); // empty: no item

        using namespace ArchiveFixture;
        QTest::newRow("configuration") << 1 << "kvconfig" << configuration(610, "SN42", 0, 0)
                                       << "Configuration (KV-610: SN42)";
        QTest::newRow("old configuration")
            << 0 << "cfg" << configuration(610, "SN42", 0, 0) << "Configuration (KV-610: SN42)";
        QTest::newRow("setup never listed") << 1 << "kvsetup" << setup() << QString();
        QTest::newRow("old setup never listed") << 0 << "sup" << setup() << QString();
        QTest::newRow("system") << 1 << "kvsystem" << systemCorrection() << "System Calibration";
        // Same extension and leading bytes as the accepted row above; the shortened length alone
        // makes it no item.
        QTest::newRow("system wrong size")
            << 1 << "kvsystem" << systemCorrection().left(1000) << QString();
        QTest::newRow("system in capitals") << 1 << "KVSYSTEM" << systemCorrection() << QString();
        QTest::newRow("system under old set") << 0 << "kvsystem" << systemCorrection() << QString();
        QTest::newRow("chromaticity")
            << 1 << "kvchroma" << chromaticityCorrection() << "Chromaticity Calibration";
        QTest::newRow("wavelength")
            << 0 << "wcl" << wavelengthCorrection() << "Spectral Calibration";
        QTest::newRow("old aperture") << 0 << "ap" << radiometric("Spot") << "Spot Calibration";
        // Capitals are accepted for this extension but not for kvsystem, so the match is not
        // equally strict for all kinds.
        QTest::newRow("aperture in capitals")
            << 1 << "KVAPE" << radiometric("Spot") << "Spot Calibration";
        QTest::newRow("old accessory") << 0 << "a" << radiometric("Lens") << "Lens Calibration";
        QTest::newRow("accessory") << 1 << "kvacc" << radiometric("Lens") << "Lens Calibration";
        QTest::newRow("reference") << 1 << "kvtables" << referenceData() << "Reference Tables";
        QTest::newRow("lookup") << 0 << "cie" << lookupData() << "Lookup Tables";
        // The extension is a known one, so the refusal comes from the bytes: the kind's own record
        // has to accept them.
        QTest::newRow("lookup, reference bytes") << 1 << "kvlookup" << referenceData() << QString();
        QTest::newRow("unknown") << 1 << "txt" << systemCorrection() << QString();
        // Set 2 is neither of the two sets in use and must give no item.
        QTest::newRow("no such set") << 2 << "kvsystem" << systemCorrection() << QString();
    }

    void makingItems()
    {
        QFETCH(int, set);
        QFETCH(QString, extension);
        QFETCH(QByteArray, data);
        QFETCH(QString, title);

        QList<Meter::MeterArchiveItemPtr> items;
        // One item is in the list beforehand, so a refusal must leave the size at 1 and a success
        // must append, giving 2.
        items << Meter::MeterArchiveItemPtr(new Meter::MeterArchiveItem);
        Meter::MeterArchiveItemPtr const item
            = makeArchiveItem(set, extension, QStringLiteral("X.") + extension, data, items);
        if (title.isEmpty()) {
            QVERIFY(!item);
            QCOMPARE(items.size(), 1);
            return;
        }
        QVERIFY(item);
        QCOMPARE(items.size(), 2);
        // Compares pointers: the item returned is the very object in the list, not a copy.
        QCOMPARE(items.last(), item);
        QCOMPARE(item->title, title);
        QCOMPARE(item->fileName, QStringLiteral("X.") + extension);
        QCOMPARE(item->data, data);
        QCOMPARE(item->index, short(0));
        QVERIFY(item->selected);
    }

    void namesAndFilter()
    {
        // The number is the index plus one, padded to two digits: 0 gives 01, 9 gives 10, and 99
        // grows to 100.
        QCOMPARE(archiveItemName("610SN42", "kvacc", 0), QStringLiteral("610SN42.kvacc01"));
        QCOMPARE(archiveItemName("610SN42", "kvacc", 9), QStringLiteral("610SN42.kvacc10"));
        QCOMPARE(archiveItemName("610SN42", "kvacc", 11), QStringLiteral("610SN42.kvacc12"));
        QCOMPARE(archiveItemName("610SN42", "kvape", 99), QStringLiteral("610SN42.kvape100"));
        // Without an index the name gets no number.
        QCOMPARE(archiveItemName("610SN42", "kvsystem"), QStringLiteral("610SN42.kvsystem"));
        // A per-cent sign in a serial number is text, not a place holder.
        QCOMPARE(archiveItemName("610S%3", "kvacc", 0), QStringLiteral("610S%3.kvacc01"));
        // An extension found in both sets for the same kind would fail here; QString makes it a
        // comparison of text.
        for (int kind = 0; kind < ArchiveKindCount; ++kind)
            QVERIFY(QString(archiveExtensions[0][kind]) != QString(archiveExtensions[1][kind]));
        QSharedPointer<Meter::IMeterArchive> archive = (new KVArchive)->sharedSelf();
        QCOMPARE(archive->filter(), QStringLiteral("Configuration (*.archive *.kvconfig *.cfg)"));
    }
};

VISTREL_TEST(TestArchiveItems)
#include "tst_archiveitems.moc"
