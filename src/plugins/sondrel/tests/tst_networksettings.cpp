// The meter utility's network pane on the simulated KV meter over TCP: what
// it shows for each network mode, what Apply writes into the meter's system
// configuration, and what it refuses.

#include "sondreltesting.h"

#include <kvsimulator.h>
#include <meterpeer.h>
#include <testsupport/testregistry.h>

#include <sondrel/network/networksettings.h>

#include <tovani/records/kvsystemconfiguration.h>
#include <utils/fields/typedfield.h>

#include <QDialogButtonBox>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using SondrelTesting::child;
using SondrelTesting::SimulatedKV;

namespace {

// The simulator's image is looked up under the read command, even after a write, so the tests
// check saved values through this one and use the write command only to count or disturb saves.
constexpr short SystemConfigurationRead = 0x2140;
constexpr short SystemConfigurationWrite = 0x2040;

// A system configuration image with user and factory settings, a DHCP
// address and the given mode byte.
QByteArray systemImage(quint8 modeByte)
{
    Tovani::KVSystemConfiguration seed;
    seed.setStaticIPv4Address(0x0A000005);
    seed.setStaticSubnetMask(0xFFFFFF00);
    seed.setStaticRouter(0x0A000001);
    seed.setFactoryIPv4Address(0xC0A80164);
    seed.setFactorySubnetMask(0xFFFF0000);
    seed.setHardwareAddress(QStringLiteral("00:11:22:33:44:55"));
    QByteArray image = seed.data();
    // The DHCP address is put straight into bytes 58 to 61 of the raw image, after the setters
    // have done their part.
    image[58] = 10;
    image[59] = 0;
    image[60] = 0;
    image[61] = 7;
    image[114] = char(modeByte);
    return image;
}

// The button belongs to the button box and is found by its standard role, so the pane must have a
// "buttonBox" with an Apply button; button() returns null without one.
QPushButton *applyButton(Sondrel::NetworkSettings &pane)
{
    return child<QDialogButtonBox>(&pane, "buttonBox")->button(QDialogButtonBox::Apply);
}

void type(Sondrel::NetworkSettings &pane, char const *field, QString const &text)
{
    SondrelTesting::typeInto(child<QLineEdit>(&pane, field), text, false);
}

} // namespace

// Qt Test runs each private slot as a test. Every test builds its own simulator and pane, so no
// image, command count or typed text carries over from one to the next.
class TestNetworkSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SondrelTesting::initialize(); }

    void markerFollowsTheMode_data()
    {
        QTest::addColumn<int>("modeByte");
        QTest::addColumn<QString>("marker");
        QTest::newRow("DHCP") << 2 << "labelDHCP";
        QTest::newRow("user") << 3 << "labelUser";
        QTest::newRow("factory") << 1 << "labelFactory";
        // A mode byte of 0 shares the factory marker with 1, so only 2 and 3 move the marker
        // elsewhere.
        QTest::newRow("none") << 0 << "labelFactory";
    }

    void markerFollowsTheMode()
    {
        QFETCH(int, modeByte);
        QFETCH(QString, marker);
        SimulatedKV kv(SondrelTesting::kv510());
        QByteArray const image = systemImage(quint8(modeByte));
        // The image has to be in place before the meter is opened, because opening is what leads
        // the pane to read it.
        kv.simulator->setImage(SystemConfigurationRead, 0, image);
        Sondrel::NetworkSettings pane;
        pane.setMeter(kv.meter);
        // isVisible() is false for a child of a window that is not shown, so the marker checks
        // need the pane on screen.
        pane.show();
        // Closed: nothing read, disabled, the factory marker.
        QVERIFY(!pane.isEnabled());
        QCOMPARE(child<QLineEdit>(&pane, "lineEditIPv4AddressUser")->text(),
                 QStringLiteral("0.0.0.0"));
        QCOMPARE(child<QLabel>(&pane, "labelMACAddressFactoryValue")->text(), QString());
        QVERIFY(child<QLabel>(&pane, "labelFactory")->isVisible());

        QVERIFY(kv.meter->open());
        QVERIFY(pane.isEnabled());
        // Read off the window's thread.
        QVERIFY(SondrelTesting::answered(&pane));
        // All three markers are checked, not just the expected one: for mode 3 labelUser must be
        // visible and the other two hidden.
        for (char const *name : { "labelDHCP", "labelUser", "labelFactory" })
            QCOMPARE(child<QLabel>(&pane, name)->isVisible(), marker == QLatin1String(name));
        // The expected text is decoded from the same image by the record class, so this compares
        // the pane with that class and not with a literal address.
        QCOMPARE(child<QLabel>(&pane, "labelIPv4AddressDHCPValue")->text(),
                 QHostAddress(Tovani::KVSystemConfiguration(image).dhcpIPv4Address()).toString());
        QCOMPARE(child<QLineEdit>(&pane, "lineEditIPv4AddressUser")->text(),
                 QStringLiteral("10.0.0.5"));
        QCOMPARE(child<QLineEdit>(&pane, "lineEditSubnetMaskUser")->text(),
                 QStringLiteral("255.255.255.0"));
        QCOMPARE(child<QLineEdit>(&pane, "lineEditRouterUser")->text(), QStringLiteral("10.0.0.1"));
        QCOMPARE(child<QLabel>(&pane, "labelIPv4AddressFactoryValue")->text(),
                 QStringLiteral("192.168.1.100"));
        QCOMPARE(child<QLabel>(&pane, "labelRouterFactoryValue")->text(),
                 QStringLiteral("0.0.0.0"));
        QCOMPARE(child<QLabel>(&pane, "labelMACAddressFactoryValue")->text(),
                 QStringLiteral("00:11:22:33:44:55"));
        // One row is enough for the picture; the user mode is the one taken.
        if (modeByte == 3)
            SondrelTesting::screenshot(&pane, QStringLiteral("networksettings"));
        kv.meter->close();
    }

    // A typed address stays as typed: one that is none is refused with its
    // reason under the field, Apply is off and nothing is written; a full
    // one is written as address, router and mask and saved.
    void applyWritesCompleteAddressesOnly()
    {
        TestSupport::MessageBoxAnswers boxes;
        SimulatedKV kv(SondrelTesting::kv510());
        kv.simulator->setImage(SystemConfigurationRead, 0, systemImage(3));
        Sondrel::NetworkSettings pane;
        pane.setMeter(kv.meter);
        pane.show();
        QVERIFY(kv.meter->open());
        QVERIFY(SondrelTesting::answered(&pane));
        QVERIFY(applyButton(pane)->isEnabled());

        // Qt's validator made "999.1.1.1" into "99.1.1.1", and Apply wrote it.
        auto *router = child<QLineEdit>(&pane, "lineEditRouterUser");
        type(pane, "lineEditRouterUser", QStringLiteral("999.1.1.1"));
        QCOMPARE(router->text(), QStringLiteral("999.1.1.1"));
        QCOMPARE(Utils::TypedField::refusal(router),
                 QStringLiteral("Each number must be 0 to 255, not 999."));
        QVERIFY(Utils::TypedField::of(router)->reasonLabel()->isVisible());
        QVERIFY(!applyButton(pane)->isEnabled());
        type(pane, "lineEditRouterUser", QStringLiteral("192.168.001.001"));
        QCOMPARE(router->text(), QStringLiteral("192.168.001.001"));
        QVERIFY(applyButton(pane)->isEnabled());

        // The router is valid again by now, so the three-number address alone must be what turns
        // Apply off.
        type(pane, "lineEditIPv4AddressUser", QStringLiteral("192.168.1"));
        QVERIFY(!applyButton(pane)->isEnabled());
        // Counting starts from zero here and is not reset again in this test, which is why the two
        // later saves are expected to give 1 and then 2.
        kv.simulator->clearCommands();
        QTest::mouseClick(applyButton(pane), Qt::LeftButton);
        // A click on a disabled button does nothing, so the slot is also called by name to show
        // that it refuses by itself. invokeMethod() returns true when the slot was found and
        // called; the refusal shows only in the write count and the unchanged address below.
        QVERIFY(QMetaObject::invokeMethod(&pane, "applyChanges"));
        QCOMPARE(kv.simulator->count(SystemConfigurationWrite), 0);
        QCOMPARE(
            Tovani::KVSystemConfiguration(kv.simulator->workingImage(SystemConfigurationRead, 0))
                .staticIPv4Address(),
            0x0A000005u);

        QString text;
        type(pane, "lineEditIPv4AddressUser", QStringLiteral("192.168.1.20"));
        type(pane, "lineEditSubnetMaskUser", QStringLiteral("255.255.0.0"));
        // The answer is queued before the click because the box appears during the save; its
        // message is put into text, which the test then waits on.
        boxes.answerNext(QMessageBox::Ok, &text);
        QTest::mouseClick(applyButton(pane), Qt::LeftButton);
        // Written off the window's thread; the box says when it has ended.
        QTRY_COMPARE(text, QStringLiteral("Network settings were updated."));
        // Address, mask and router go out together in a single write command.
        QCOMPARE(kv.simulator->count(SystemConfigurationWrite), 1);
        Tovani::KVSystemConfiguration const stored(
            kv.simulator->workingImage(SystemConfigurationRead, 0));
        QCOMPARE(stored.staticIPv4Address(), 0xC0A80114u);
        QCOMPARE(stored.staticRouter(), 0xC0A80101u);
        QCOMPARE(stored.staticSubnetMask(), 0xFFFF0000u);

        // Octets with leading zeros are the decimal numbers shown: 010 is
        // ten (an octal reading would make it eight and 011 nine).
        type(pane, "lineEditRouterUser", QStringLiteral("010.000.000.011"));
        boxes.answerNext(QMessageBox::Ok, &text);
        // Both saves end with the same message. Left uncleared, text would match at once and the
        // checks below could run before the second write.
        text.clear();
        QTest::mouseClick(applyButton(pane), Qt::LeftButton);
        QTRY_COMPARE(text, QStringLiteral("Network settings were updated."));
        QCOMPARE(kv.simulator->count(SystemConfigurationWrite), 2);
        QCOMPARE(
            Tovani::KVSystemConfiguration(kv.simulator->workingImage(SystemConfigurationRead, 0))
                .staticRouter(),
            0x0A00000Bu);

        // A save the meter refuses says so.
        type(pane, "lineEditIPv4AddressUser", QStringLiteral("192.168.1.21"));
        kv.simulator->misbehave(SystemConfigurationWrite,
                                MeterTest::PeerAction::wrongHandshake(QByteArray()), 3);
        // text still holds the success message, which differs from the one expected now, so the
        // wait cannot end early and no clearing is needed.
        boxes.answerNext(QMessageBox::Ok, &text);
        QTest::mouseClick(applyButton(pane), Qt::LeftButton);
        QTRY_COMPARE(text, QStringLiteral("There was an error updating network settings!"));
        kv.meter->close();
    }

    // Once its meter goes, the pane cannot write to it any more.
    void nothingReachesAMeterThatWent()
    {
        SimulatedKV kv(SondrelTesting::kv510());
        kv.simulator->setImage(SystemConfigurationRead, 0, systemImage(3));
        Sondrel::NetworkSettings pane;
        pane.setMeter(kv.meter);
        pane.show();
        QVERIFY(kv.meter->open());
        QVERIFY(pane.isEnabled());
        QVERIFY(SondrelTesting::answered(&pane));
        // Only the pane lets go of the meter. The meter itself stays open, so a count of zero
        // below is due to the pane and not to a closed connection.
        pane.setMeter(Meter::MeterPtr());
        QVERIFY(!pane.isEnabled());
        kv.simulator->clearCommands();
        // Both slots are called directly since the disabled pane would swallow clicks.
        QVERIFY(QMetaObject::invokeMethod(&pane, "applyChanges"));
        QVERIFY(QMetaObject::invokeMethod(&pane, "resetToFactory"));
        QCOMPARE(kv.simulator->count(SystemConfigurationWrite), 0);
        kv.meter->close();
    }
};

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included after
// it.
VISTREL_TEST(TestNetworkSettings)
#include "tst_networksettings.moc"
