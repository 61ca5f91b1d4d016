/*
 * Checks the answers IColorimeter gives when no driver overrides them, and how it joins accessory
 * names and dispatches its slots. A plain IColorimeter serves for the defaults, while a small
 * subclass supplies name lists and records the range it is given. Some calls go through the
 * meta-object by name, so property and method names are checked along with the results.
 */
#include <colorimeter/icolorimeter.h>
#include <testsupport/testregistry.h>

#include <QTest>

using namespace Colorimeter;

namespace {

// Takes both accessory counts from the lists, so a test sets up a meter just by filling them.
class Accessorized : public IColorimeter
{
public:
    QStringList primary;
    QStringList addons;
    // The range members start at a value that the test does not pass, so a slot that never ran
    // cannot look like one that did.
    int rangeSensor = -99;
    short rangeIndex = -99;

    short primaryAccessoryCount() const override { return short(primary.size()); }
    // QStringList::value() returns an empty string for an index outside the list, so a wrong index
    // does not assert.
    QString primaryAccessoryName(short index) const override { return primary.value(index); }
    short addonAccessoryCount() const override { return short(addons.size()); }
    QString addonAccessoryName(short index) const override { return addons.value(index); }
    void setRange(short index, SensorId sensor) override
    {
        rangeIndex = index;
        rangeSensor = sensor;
    }
};

} // namespace

class TestIColorimeter : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        IColorimeter meter;
        QCOMPARE(meter.apertureCount(), short(1));
        QCOMPARE(meter.currentAperture(), short(0));
        QCOMPARE(meter.accessoryCount(), short(0));
        QCOMPARE(meter.rangeCount(), short(0));
        QCOMPARE(meter.filterCount(), short(0));
        QCOMPARE(meter.bandwidthCount(), short(0));
        QCOMPARE(meter.average(), short(1));
        QCOMPARE(meter.minimumAverage(), short(1));
        QCOMPARE(meter.maximumAverage(), short(1));
        QVERIFY(meter.supportsAutoSync());
        QCOMPARE(meter.overallFactor(), 1.0f);
        QCOMPARE(meter.maximumMatrixNameLength(), short(25));
        QCOMPARE(meter.colorimeterMode(), NoColorimeterMode);
        QCOMPARE(meter.syncMode(), NoSync);
        QCOMPARE(meter.exposureMode(), NoExposureMode);
        QCOMPARE(meter.energyMode(), short(-1));
        QCOMPARE(meter.currentPrimaryAccessory(), short(-1));
        QVERIFY(meter.accessoryNames().isEmpty());
        QVERIFY(meter.configuration() == nullptr);
        QVERIFY(meter.setup() == nullptr);
        QVERIFY(meter.matrixCorrection(0, 0).isNull());
        QVERIFY(meter.colorMatchingFunction(CIE1931Table).name().isEmpty());
        // Reading by name fails with an invalid variant, and so a default value, if the property
        // is renamed; for the aperture count that would be 0, not 1.
        QCOMPARE(meter.property("ApertureCount").value<short>(), short(1));
        QCOMPARE(meter.property("ColorimeterMode").value<ColorimeterMode>(), NoColorimeterMode);
        QVERIFY(qobject_cast<Meter::IMeter *>(static_cast<QObject *>(&meter)));
        QVERIFY(qobject_cast<IColorimeter *>(static_cast<QObject *>(&meter)));
    }

    void accessoryNames_data()
    {
        QTest::addColumn<QStringList>("primary");
        QTest::addColumn<QStringList>("addons");
        QTest::addColumn<QString>("names");
        // Primary accessories come first, then add-ons, joined by a comma and a space. With no
        // primary ones, as in the next row, no leading separator may appear.
        QTest::newRow("two and one")
            << QStringList { QStringLiteral("Lens"), QStringLiteral("Cone") }
            << QStringList { QStringLiteral("ND") } << QStringLiteral("Lens, Cone, ND");
        QTest::newRow("add-on only")
            << QStringList() << QStringList { QStringLiteral("ND") } << QStringLiteral("ND");
    }

    void accessoryNames()
    {
        QFETCH(QStringList, primary);
        QFETCH(QStringList, addons);
        QFETCH(QString, names);
        Accessorized meter;
        meter.primary = primary;
        meter.addons = addons;
        QCOMPARE(meter.accessoryNames(), names);
        QString invoked;
        QVERIFY(
            QMetaObject::invokeMethod(&meter, "accessoryNames", Q_RETURN_ARG(QString, invoked)));
        QCOMPARE(invoked, names);
    }

    void slotWithoutSensorAddressesTheFirst()
    {
        Accessorized meter;
        // Only the index is passed. The override declares no default for the sensor, so a direct
        // call on this class would need both arguments; the call by name must still arrive there
        // with PrimarySensor filled in.
        QVERIFY(QMetaObject::invokeMethod(&meter, "setRange", Q_ARG(short, 2)));
        QCOMPARE(meter.rangeIndex, short(2));
        QCOMPARE(meter.rangeSensor, int(PrimarySensor));
    }
};

VISTREL_TEST(TestIColorimeter)
#include "tst_icolorimeter.moc"
