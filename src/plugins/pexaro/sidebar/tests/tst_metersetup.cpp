#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/sidebar/metersetupdialog.h>

#include <colorimeter/virtualcolorimeter.h>
#include <corvane/devices/metermanager.h>
#include <corvane/devices/metersetupwidget.h>
#include <kvsimulator.h>
#include <meter/imeter.h>
#include <meter/tcpchannel.h>
#include <testsupport/testregistry.h>
#include <tovani/kvcolorimeter.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// A setup page that counts what the window asks of it.
class RecordingSetup : public Application::MeterSetupWidget
{
public:
    bool apply() override
    {
        ++applied;
        return true;
    }
    bool reset() override
    {
        ++resets;
        return true;
    }
    int applied = 0;
    int resets = 0;
};

QPushButton *button(QWidget *window, QString const &text)
{
    for (QPushButton *b : window->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

QPushButton *standard(QWidget *window, QDialogButtonBox::StandardButton which)
{
    return window->findChild<QDialogButtonBox *>()->button(which);
}

} // namespace

// The meter setup dialog and pop-up over the KV-900, connected and
// disconnected in the background by the activity manager.
class TestMeterSetup : public QObject
{
    Q_OBJECT

    std::unique_ptr<PexaroTesting::Fixture> fixture;

private slots:
    void init()
    {
        fixture.reset(new PexaroTesting::Fixture);
        SidebarTesting::loadMeterFactories();
    }
    void cleanup() { fixture.reset(); }

    void dialogFollowsTheConnection()
    {
        Meter::MeterPtr meter = fixture->addKV900();
        QVERIFY(meter);
        QTRY_VERIFY(meter->isOpen());
        auto *setup = new RecordingSetup;
        setup->setMeter(meter);
        MeterSetupDialog dialog(fixture->application(), setup);
        dialog.setWindowTitle(QString::fromLatin1(meter->model()));
        dialog.show();
        QVERIFY(setup->isVisible());
        QVERIFY(standard(&dialog, QDialogButtonBox::Ok)->isVisible());
        QVERIFY(button(&dialog, "Disconnect"));
        QVERIFY(SidebarTesting::saveScreenshot(&dialog, QStringLiteral("meter-setup-open")));

        button(&dialog, "Disconnect")->click();
        QTRY_VERIFY(!meter->isOpen());
        QTRY_VERIFY(!setup->isVisible());
        QVERIFY(!standard(&dialog, QDialogButtonBox::Ok)->isVisible());
        QVERIFY(standard(&dialog, QDialogButtonBox::Cancel)->isVisible());
        QVERIFY(button(&dialog, "Connect"));
        QVERIFY(SidebarTesting::saveScreenshot(&dialog, QStringLiteral("meter-setup-closed")));

        // Cancel on the connect page closes without resetting the setup.
        standard(&dialog, QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(setup->resets, 0);

        dialog.show();
        button(&dialog, "Connect")->click();
        QTRY_VERIFY(meter->isOpen());
        QTRY_VERIFY(setup->isVisible());
        QVERIFY(standard(&dialog, QDialogButtonBox::Ok)->isVisible());
        standard(&dialog, QDialogButtonBox::Cancel)->click();
        QCOMPARE(setup->resets, 1);

        dialog.show();
        standard(&dialog, QDialogButtonBox::Ok)->click();
        QCOMPARE(setup->applied, 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        dialog.setAllowConnectivity(false);
        dialog.show();
        QVERIFY(!button(&dialog, "Disconnect")->isVisible());
    }

    // The meter's answer shows the rows of its page as the dialog opens,
    // before the window system has shown it on the screen: the dialog keeps
    // the size it opened at until then (resized in between, a window
    // manager that was framing it left it at the screen's corner, its
    // title bar above the screen), and takes its page's size once shown.
    void keepsItsSizeUntilShownOnScreen()
    {
        Meter::MeterPtr meter = fixture->addKV900();
        QTRY_VERIFY(meter->isOpen());
        auto *setup = new RecordingSetup;
        auto *rows = new QVBoxLayout(setup);
        rows->addWidget(new QLabel(QStringLiteral("Alias")));
        auto *answered = new QLabel(QStringLiteral("Exposure time of the meter's last answer"));
        answered->setMinimumSize(480, 120);
        answered->hide();
        rows->addWidget(answered);
        setup->setMeter(meter);
        MeterSetupDialog dialog(fixture->application(), setup);
        dialog.show();
        QVERIFY2(!dialog.windowHandle()->isExposed(),
                 "the platform showed the dialog on the screen at once: nothing to hold");
        QSize const opened = dialog.size();
        answered->show();
        for (int round = 0; round < 3; ++round)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(dialog.size(), opened);

        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTRY_VERIFY(dialog.width() > opened.width() && dialog.height() > opened.height());
        QVERIFY(answered->width() >= 480 && answered->height() >= 120);
    }

    // The KV-900's own page: a colour temperature typed and then cancelled
    // (by the Cancel button or by Esc) is not what the next capture uses;
    // OK keeps it.
    void kv900CancelDropsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("close");
        QTest::addColumn<double>("kept");
        QTest::newRow("Cancel") << "Cancel" << 2856.0;
        QTest::newRow("Esc") << "Esc" << 2856.0;
        QTest::newRow("OK") << "OK" << 3000.0;
    }

    void kv900CancelDropsWhatWasTyped()
    {
        QFETCH(QString, close);
        QFETCH(double, kept);
        Meter::MeterPtr meter = fixture->addKV900();
        QTRY_VERIFY(meter->isOpen());
        auto *simulated = qobject_cast<Colorimeter::VirtualColorimeter *>(meter.data());
        QVERIFY(simulated);
        QCOMPARE(simulated->CCT(), 2856.0);
        Application::MeterSetupWidget *page
            = fixture->application()->meterManager()->createSetupWidget("KV-900", nullptr);
        QVERIFY(page);
        page->setMeter(meter);
        MeterSetupDialog dialog(fixture->application(), page);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *cct = dialog.findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBoxCCT"));
        QVERIFY(cct && cct->isVisible());
        cct->setFocus();
        cct->selectAll();
        QTest::keyClicks(cct, QStringLiteral("3000"));
        QTest::keyClick(cct, Qt::Key_Tab);
        // The page writes at once: the meter holds it while the dialog is open.
        QCOMPARE(simulated->CCT(), 3000.0);
        if (close == QLatin1String("Cancel"))
            standard(&dialog, QDialogButtonBox::Cancel)->click();
        else if (close == QLatin1String("Esc"))
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            standard(&dialog, QDialogButtonBox::Ok)->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(simulated->CCT(), kept);
    }

    void popupResetsOnlyAfterAChange()
    {
        Meter::MeterPtr meter = fixture->addKV900();
        QTRY_VERIFY(meter->isOpen());
        auto *setup = new RecordingSetup;
        setup->setMeter(meter);
        auto *popup = new MeterSetupPopup(fixture->application(), setup);
        QSignalSpy destroyed(popup, &QObject::destroyed);
        popup->show();
        QPushButton *reset = standard(popup, QDialogButtonBox::Reset);
        QVERIFY(!reset->isEnabled());
        QVERIFY(!standard(popup, QDialogButtonBox::Ok));
        setup->setSetupChanged(true);
        QVERIFY(reset->isEnabled());
        reset->click();
        QCOMPARE(setup->resets, 1);
        QVERIFY(popup->isVisible()); // stays open
        QCOMPARE(setup->applied, 0);
        popup->close();
        QTRY_COMPARE(destroyed.count(), 1);
    }

    // A closed network meter's setup: an address typed over its own that
    // cannot be one is refused under the address and Connect stays off, the
    // meter keeping the last channel it was given; the simulated meter's loopback address
    // turns Connect on, and the meter connects on it.
    void connectStaysOffForATypedTextThatIsNoAddress()
    {
        KVSimulator simulator { KVImages::Meter() };
        QVERIFY(simulator.listenTcp());
        QString const reachable = QStringLiteral("127.0.0.1:%1").arg(simulator.port());
        Meter::MeterPtr meter(new Tovani::KVColorimeter(QByteArray("KV-510")));
        Meter::IChannel::ChannelPtr unreached
            = Meter::TcpChannel::create(QStringLiteral("192.0.2.17"));
        meter->setChannel(unreached);
        auto *setup = new RecordingSetup;
        setup->setMeter(meter);
        MeterSetupDialog dialog(fixture->application(), setup);
        dialog.show();
        QPushButton *connect = button(&dialog, "Connect");
        QVERIFY(connect);
        QVERIFY(connect->isEnabled());
        QLineEdit *address
            = dialog.findChild<QComboBox *>(QStringLiteral("comboBoxChannel"))->lineEdit();
        auto *description = dialog.findChild<QLabel *>(QStringLiteral("labelDescription"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QSize const shownSize = dialog.size();

        address->setFocus();
        address->selectAll();
        QTest::keyClicks(address, QStringLiteral("127.0.0.1:70000"));
        QCOMPARE(description->text(), QStringLiteral("The port 70000 is not between 1 and 65535."));
        QVERIFY(!connect->isEnabled());
        // Each accepted text on the way was handed over; the refused one
        // was not.
        QCOMPARE(meter->channel()->channelName(), QStringLiteral("127.0.0.1:7000"));
        // The sentence shows whole, on the line or by the field, never cut;
        // the dialog keeps its size for it.
        QVERIFY(SidebarTesting::refusalShownWhole(&dialog, description));
        QCOMPARE(dialog.size(), shownSize);
        QVERIFY(SidebarTesting::saveScreenshot(&dialog, QStringLiteral("meter-setup-refused")));

        address->selectAll();
        QTest::keyClicks(address, reachable);
        QVERIFY(description->text().isEmpty());
        QCOMPARE(meter->channel()->channelName(), reachable);
        QVERIFY(connect->isEnabled());
        QTest::mouseClick(connect, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(meter->isOpen(), 10000);
        QTRY_VERIFY(setup->isVisible());
        meter->close();
    }
};

VISTREL_TEST(TestMeterSetup)
#include "tst_metersetup.moc"
