/*
 * Checks the neutral defaults of the generic lamp and the casts from a plain QObject to the lamp
 * interfaces. The generic lamp is abstract, so a stub class fills the remaining pure methods with
 * zero, false or empty values. Both tests create their own stub and share no state.
 */
#include <lamp/genericlamp.h>
#include <lamp/icalibration.h>
#include <testsupport/testregistry.h>

#include <QTest>

namespace {

// A lamp that supplies only what the generic lamp leaves to a driver.
class MinimalLamp : public Lamp::GenericLamp
{
public:
    // The stubs from here on make the class instantiable. A pure method added to ILamp needs an
    // entry here too, or the test stops compiling.
    QByteArray saveState() const override { return {}; }
    bool restoreState(QByteArray const &) override { return false; }
    double minimumTargetCurrent() const override { return 0.0; }
    double maximumTargetCurrent() const override { return 0.0; }
    double targetCurrent() const override { return 0.0; }
    bool setTargetCurrent(double, bool) override { return false; }
    double colorTemperature() const override { return 0.0; }
    double lampVoltage() const override { return 0.0; }
    double lampCurrent() const override { return 0.0; }
    double lampReading(int) const override { return 0.0; }
    double displayReading() const override { return 0.0; }
    bool isApertureEnabled() const override { return false; }
    bool isApertureSeeking() const override { return false; }
    bool isApertureAtMinimum() const override { return false; }
    bool isApertureAtMaximum() const override { return false; }
    void setAutoRange(bool) const override { }
    bool isAutoRange() const override { return false; }
    void autoUpdate(bool) override { }
    bool isAutoUpdate() const override { return false; }
    bool isDisplayOff() const override { return false; }
    QStringList unitsLabels() const override { return {}; }
    int units() const override { return 0; }
    void setUnits(int) const override { }
    bool isLampOn() const override { return false; }
    void setLampStatus(bool) override { }
    bool isLampStable() const override { return false; }
    bool isLampRamping() const override { return false; }
    bool isShutterOpen() const override { return false; }
    QStringList rangeLabels() const override { return {}; }
    int range() const override { return 0; }
    void setRange(int) const override { }
    qint64 lifetimeElapsedTime() const override { return 0; }
    // Neither ILamp nor GenericLamp defines the serialisation pair, so the stub has to.
    void serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const override { }
    void deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) override { }
};

} // namespace

class TestLamp : public QObject
{
    Q_OBJECT

private slots:
    void genericDefaults()
    {
        MinimalLamp lamp;
        QVERIFY(lamp.serialNumber().isEmpty());
        QVERIFY(lamp.model().isEmpty());
        QVERIFY(lamp.provider().isEmpty());
        // GenericLamp does not override version(), isProgrammable() or the open state, so these
        // answers come from ILamp.
        QVERIFY(lamp.version().isEmpty());
        QVERIFY(!lamp.isProgrammable());
        QVERIFY(lamp.availableModels().isEmpty());
        QVERIFY(!lamp.isOpen());
        QVERIFY(!lamp.open());
        QVERIFY(!lamp.isBusy());
        // The choice of type has no influence, as GenericLamp ignores the argument.
        QVERIFY(!lamp.supportsRadiometricType(Spectrane::RadiometricTypeRadiance));
        QVERIFY(lamp.spectrum(Spectrane::RadiometricTypeRadiance).isEmpty());
        // Reads the property by name through the meta-object; its READ function is virtual, so the
        // value comes from GenericLamp::model().
        QCOMPARE(lamp.property("Model").toByteArray(), QByteArray());
    }

    void castsByInterfaceIds()
    {
        MinimalLamp lamp;
        QObject *object = &lamp;
        // The stub has no Q_OBJECT of its own, so the inherited meta-object code of GenericLamp
        // answers the cast. Comparing addresses shows that it yields the very ILamp part of the
        // object.
        QCOMPARE(qobject_cast<Lamp::ILamp *>(object), static_cast<Lamp::ILamp *>(&lamp));
        // Looks up the id text directly, the same lookup that a qobject_cast to an interface
        // performs.
        QVERIFY(object->qt_metacast(Lamp_ILamp_iid));
        // ILamp lists this interface in its Q_INTERFACES, and the lookup passes up from
        // GenericLamp to it.
        QVERIFY(qobject_cast<Core::ISerializable *>(object));
        // The counter-check: a bare QObject knows no lamp id, so the cast gives null.
        QObject plain;
        QVERIFY(!qobject_cast<Lamp::ILamp *>(&plain));
    }
};

VISTREL_TEST(TestLamp)
#include "tst_lamp.moc"
