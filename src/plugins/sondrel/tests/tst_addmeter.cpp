// The stand-alone add-meter panel and the empty connection pane, driven as
// a user does: choosing the interface and model with the keyboard,
// scanning the loopback network for the simulated KV meter, typing over a
// listed address, and applying with automatic connection on and off.

#include "sondreltesting.h"

#include <kvsimulator.h>
#include <testsupport/testregistry.h>

#include <sondrel/addmeter.h>
#include <sondrel/connectionpane.h>
#include <sondrel/meterselector.h>
#include <sondrel/toolvaneapplication.h>

#include <corvane/devices/metermanager.h>

#include <meter/serialchannel.h>
#include <meter/tcpchannel.h>
#include <meter/tcpchannelscanner.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <memory>

using SondrelTesting::child;
using SondrelTesting::SimulatedKV;

namespace {

// Keeps the shared network scanner to loopback: 127.0.0.1 and 127.0.0.2
// (`wide` false) or the 65534 addresses of 127.0.0.0/16, probing `port`.
void addMeterConfineScanner(quint16 port, bool wide = false)
{
    auto scanner = Meter::TcpChannel::scanner().dynamicCast<Meter::TcpChannelScanner>();
    QVERIFY(scanner);
    QNetworkAddressEntry entry;
    entry.setIp(QHostAddress(wide ? QStringLiteral("127.0.1.1") : QStringLiteral("127.0.0.2")));
    entry.setNetmask(
        QHostAddress(wide ? QStringLiteral("255.252.0.0") : QStringLiteral("255.255.255.252")));
    Meter::NetworkInterfaceEntry const loopback { QStringLiteral("test0"), true, false, { entry } };
    scanner->setAddressSource(
        [loopback] { return QList<Meter::NetworkInterfaceEntry> { loopback }; });
    scanner->setPort(port);
}

// Picks an item of a closed combo box with the arrow keys, as a user does.
void addMeterChoose(QComboBox *box, QString const &text)
{
    int const index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setFocus();
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

void addMeterClickCheckBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

QStringList texts(QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// The widget's area in its window, cut by every widget that holds it.
QRect addMeterShownArea(QWidget *widget, QWidget *window)
{
    QRect area(widget->mapTo(window, QPoint()), widget->size());
    for (QWidget *up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        area &= QRect(up->mapTo(window, QPoint()), up->size());
    return area & window->rect();
}

// The labels in sight in the window whose text does not show whole: wider
// than its one line, taller than the label when wrapped, or cut by the
// window or a widget holding it.
QStringList addMeterCutLabels(QWidget *window)
{
    QStringList cut;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        bool const fits = label->wordWrap()
            ? label->heightForWidth(label->width()) <= label->height()
            : label->fontMetrics().horizontalAdvance(label->text())
                <= label->contentsRect().width() + 1;
        QRect const place(label->mapTo(window, QPoint()), label->size());
        if (!fits || addMeterShownArea(label, window) != place)
            cut << QStringLiteral("%1 \"%2\" in %3x%4")
                       .arg(label->objectName(), label->text())
                       .arg(label->width())
                       .arg(label->height());
    }
    return cut;
}

// Where each input and button of the window lies.
QMap<QWidget *, QRect> addMeterInputPlaces(QWidget *window)
{
    QMap<QWidget *, QRect> places;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        bool const input = qobject_cast<QComboBox *>(widget)
            || qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget);
        if (input && widget->isVisible())
            places.insert(widget, QRect(widget->mapTo(window, QPoint()), widget->size()));
    }
    return places;
}

} // namespace

class TestAddMeter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        SondrelTesting::initialize();
    }

    void startsOnTheSerialInterface_data()
    {
        QTest::addColumn<bool>("autoConnect");
        QTest::newRow("automatic") << true;
        QTest::newRow("by hand") << false;
    }

    // A new panel: "COM Port" with the listed ports, no Scan, every
    // registered model, the box as the registry has it, ready to apply when
    // a port is listed or the first model needs none. "Network" brings the
    // address label, the groups and Scan.
    void startsOnTheSerialInterface()
    {
        QFETCH(bool, autoConnect);
        Sondrel::ToolvaneApplication application;
        application.meterManager()->enableAutoConnect(autoConnect);
        AddMeter panel(application.meterManager());
        panel.show();
        auto *interfaces = child<QComboBox>(&panel, "comboBoxInterface");
        auto *channels = child<QComboBox>(&panel, "comboBoxChannel");
        auto *label = child<QLabel>(&panel, "labelChannelName");
        auto *scan = child<QPushButton>(&panel, "pushButtonScan");
        auto *groups = child<QComboBox>(&panel, "comboBoxInterfaceGroup");
        QCOMPARE(texts(interfaces), QStringList({ "COM Port", "Network" }));
        QCOMPARE(interfaces->currentIndex(), 0);
        QCOMPARE(label->text(), QStringLiteral("Channel Name:"));
        QStringList ports;
        for (Meter::IChannel::ChannelPtr const &port :
             Meter::SerialChannel::availableChannels(true, true))
            ports << port->channelName();
        QCOMPARE(texts(channels), ports);
        QVERIFY(!scan->isVisible());
        QVERIFY(!groups->isVisible());
        QCOMPARE(child<QCheckBox>(&panel, "checkBoxAutoConnect")->isChecked(), autoConnect);
        QStringList models;
        for (QByteArray const &model : Application::MeterManager::supportedModels())
            models << QString::fromLatin1(model);
        QCOMPARE(texts(child<QComboBox>(&panel, "comboBoxModel")), models);
        QVERIFY(models.contains(QStringLiteral("KV-510")));
        QVERIFY(models.contains(QStringLiteral("KV-900")));
        QCOMPARE(panel.canApply(), !ports.isEmpty() || models.first() == QLatin1String("KV-900"));

        // The simulated KV-900 needs no port: chosen, the panel can apply.
        addMeterChoose(child<QComboBox>(&panel, "comboBoxModel"), QStringLiteral("KV-900"));
        QVERIFY(panel.canApply());
        QSignalSpy canApply(&panel, &AddMeter::canApplyChanged);
        panel.setCanApply(true);
        QCOMPARE(canApply.count(), 0);
        panel.setCanApply(false);
        panel.setCanApply(false);
        QVERIFY(!canApply.isEmpty());
        QCOMPARE(canApply.last().at(0).toBool(), false);
        QVERIFY(!panel.canApply());

        addMeterChoose(interfaces, QStringLiteral("Network"));
        QCOMPARE(label->text(), QStringLiteral("Channel Address:"));
        QVERIFY(scan->isVisible());
        QVERIFY(groups->isVisible());
        QVERIFY(groups->isEnabled());
        QCOMPARE(groups->itemText(0), QStringLiteral("All"));
        QCOMPARE(channels->count(), 0);
        addMeterChoose(interfaces, QStringLiteral("COM Port"));
        QCOMPARE(label->text(), QStringLiteral("Channel Name:"));
        QVERIFY(!scan->isVisible());
    }

    // Scan finds the simulated meter on loopback; applied with the box
    // unchecked, the meter is added selected and closed on a channel of its
    // own. A listed address typed over counts as typed: with the box
    // checked, the meter at the typed address is added and opened.
    void scanThenApply()
    {
        SimulatedKV kv(SondrelTesting::kv510());
        SimulatedKV other(SondrelTesting::kv510());
        QVERIFY(kv.isListening());
        QVERIFY(other.isListening());
        addMeterConfineScanner(kv.simulator->port());
        Sondrel::ToolvaneApplication application;
        Application::MeterManager *manager = application.meterManager();
        manager->enableAutoConnect(true);
        AddMeter panel(manager);
        panel.show();
        auto *interfaces = child<QComboBox>(&panel, "comboBoxInterface");
        auto *channels = child<QComboBox>(&panel, "comboBoxChannel");
        auto *scan = child<QPushButton>(&panel, "pushButtonScan");
        addMeterChoose(interfaces, QStringLiteral("Network"));
        // Two addresses are probed at once: the "Stop" phase may be over
        // before it is painted (it is shown in stopAndCloseEndTheScan).
        QTest::mouseClick(scan, Qt::LeftButton);
        // The find is reported before the end of the scan.
        QTRY_COMPARE_WITH_TIMEOUT(channels->count(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!Meter::TcpChannel::scanner()->isRunning(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(scan->text(), QStringLiteral("Scan"), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(interfaces->isEnabled(), 2000);
        QCOMPARE(texts(channels), QStringList({ kv.address() }));
        auto const listed = channels->itemData(0).value<Meter::IChannel::ChannelPtr>();
        QVERIFY(listed);
        addMeterChoose(child<QComboBox>(&panel, "comboBoxModel"), QStringLiteral("KV-510"));
        auto *automatic = child<QCheckBox>(&panel, "checkBoxAutoConnect");
        QVERIFY(automatic->isChecked());
        addMeterClickCheckBox(automatic);
        QVERIFY(!automatic->isChecked());
        SondrelTesting::screenshot(&panel, QStringLiteral("addmeter-scanned"));

        panel.apply();
        QVERIFY(!manager->autoConnectEnabled());
        QCOMPARE(manager->meters().size(), 1);
        Meter::MeterPtr const added = manager->meters().first();
        QCOMPARE(manager->selectedMeter(), added);
        QCOMPARE(added->model(), QByteArray("KV-510"));
        QVERIFY(!added->isOpen());
        QVERIFY(added->channel() != listed);
        QCOMPARE(added->channel()->channelName(), kv.address());
        QVERIFY(added->open());
        added->close();

        SondrelTesting::typeInto(channels->lineEdit(), other.address(), false);
        QCOMPARE(channels->currentIndex(), 0);
        addMeterClickCheckBox(automatic);
        panel.apply();
        QVERIFY(manager->autoConnectEnabled());
        QCOMPARE(manager->meters().size(), 2);
        Meter::MeterPtr const typed = manager->selectedMeter();
        QVERIFY(typed != added);
        QCOMPARE(typed->channel()->channelName(), other.address());
        QTRY_VERIFY_WITH_TIMEOUT(typed->isOpen(), 20000);
        typed->close();
    }

    // A second press of Scan and closing the panel both end a running scan.
    void stopAndCloseEndTheScan()
    {
        // Nothing listens there; the 262142 probes of 127.0.0.0/14 keep the
        // scan running long enough to be seen and stopped.
        addMeterConfineScanner(1, true);
        auto const scanner = Meter::TcpChannel::scanner();
        Sondrel::ToolvaneApplication application;
        AddMeter panel(application.meterManager());
        panel.show();
        auto *scan = child<QPushButton>(&panel, "pushButtonScan");
        addMeterChoose(child<QComboBox>(&panel, "comboBoxInterface"), QStringLiteral("Network"));

        auto *interfaces = child<QComboBox>(&panel, "comboBoxInterface");
        auto *groups = child<QComboBox>(&panel, "comboBoxInterfaceGroup");
        // The scan's start is announced at once; nothing here waits on the
        // event loop between Scan and Stop, so the probes, quick on loopback,
        // cannot all be done before Stop is pressed.
        QTest::mouseClick(scan, Qt::LeftButton);
        QVERIFY(scanner->isRunning());
        QCOMPARE(scan->text(), QStringLiteral("Stop"));
        QVERIFY(!interfaces->isEnabled());
        QVERIFY(!groups->isEnabled());
        QTest::mouseClick(scan, Qt::LeftButton);
        QVERIFY(!scanner->isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(scan->text(), QStringLiteral("Scan"), 2000);
        QVERIFY(interfaces->isEnabled());
        QVERIFY(groups->isEnabled());

        QTest::mouseClick(scan, Qt::LeftButton);
        QVERIFY(scanner->isRunning());
        QVERIFY(panel.close());
        QVERIFY(!scanner->isRunning());

        panel.show();
        QTest::mouseClick(scan, Qt::LeftButton);
        SondrelTesting::screenshot(&panel, QStringLiteral("addmeter-scanning"));
        QVERIFY(panel.close());
        QVERIFY(!scanner->isRunning());
    }

    // A typed port name: the simulated meter's pseudo-terminal. The panel
    // describes the channel made from it and, applied with the box checked,
    // opens the meter on it at 115200 baud.
    void typedSerialPort()
    {
        KVSimulator simulator(SondrelTesting::kv510());
        simulator.setImage(16, 0, KVImages::headCorrection());
        simulator.setImage(22, 0, KVImages::chromaticityCorrection());
        simulator.setImage(49, 0, KVImages::referenceData());
        QVERIFY(simulator.openPty());
        Sondrel::ToolvaneApplication application;
        Application::MeterManager *manager = application.meterManager();
        manager->enableAutoConnect(true);
        AddMeter panel(manager);
        panel.show();
        auto *channels = child<QComboBox>(&panel, "comboBoxChannel");
        // The maker's ports only: none on a machine without the meters.
        QCOMPARE(channels->count(), 0);
        SondrelTesting::typeInto(channels->lineEdit(), simulator.ptyPath(), false);
        QVERIFY(child<QLabel>(&panel, "labelDescription")
                    ->text()
                    .endsWith(QStringLiteral("(Baud 115200)")));
        addMeterChoose(child<QComboBox>(&panel, "comboBoxModel"), QStringLiteral("KV-510"));
        SondrelTesting::screenshot(&panel, QStringLiteral("addmeter-serial"));
        panel.apply();
        QCOMPARE(manager->meters().size(), 1);
        Meter::MeterPtr const added = manager->selectedMeter();
        QCOMPARE(added->channel()->channelName(), simulator.ptyPath());
        QCOMPARE(added->channel()->type(), Meter::SerialFast);
        QTRY_VERIFY_WITH_TIMEOUT(added->isOpen(), 20000);
        added->close();
    }

    // A meter of the maker needs its port or address: with the channel text
    // emptied the panel says so and adds nothing (it added "KV-410 / None").
    // The simulated KV-900 needs no channel: it is added without one,
    // selected and, with the box checked, opened.
    void addsTheSimulatedMeterWithoutAChannel_data()
    {
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("port") << "COM Port"
                              << "Enter the meter's port.";
        QTest::newRow("address") << "Network"
                                 << "Enter the meter's network address.";
    }
    void addsTheSimulatedMeterWithoutAChannel()
    {
        QFETCH(QString, interface);
        QFETCH(QString, refusal);
        Sondrel::ToolvaneApplication application;
        Application::MeterManager *manager = application.meterManager();
        manager->enableAutoConnect(true);
        AddMeter panel(manager);
        panel.show();
        addMeterChoose(child<QComboBox>(&panel, "comboBoxInterface"), interface);
        addMeterChoose(child<QComboBox>(&panel, "comboBoxModel"), QStringLiteral("KV-410"));
        auto *channels = child<QComboBox>(&panel, "comboBoxChannel");
        auto *description = child<QLabel>(&panel, "labelDescription");
        SondrelTesting::typeInto(channels->lineEdit(), QString(), false);
        QCOMPARE(description->text(), refusal);
        QVERIFY(!panel.canApply());
        panel.apply();
        QVERIFY(manager->meters().isEmpty());

        addMeterChoose(child<QComboBox>(&panel, "comboBoxModel"), QStringLiteral("KV-900"));
        QVERIFY(description->text().isEmpty());
        QVERIFY(panel.canApply());
        panel.apply();
        QCOMPARE(manager->meters().size(), 1);
        Meter::MeterPtr const added = manager->selectedMeter();
        QVERIFY(added);
        QCOMPARE(added->model(), QByteArray("KV-900"));
        QVERIFY(!added->channel());
        QTRY_VERIFY_WITH_TIMEOUT(added->isOpen(), 20000);
        added->close();
    }

    void refusesATypedTextThatIsNoAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("octet above 255, letters for a port")
            << "300.1.1.1:abc"
            << "\"300.1.1.1\" is not an IPv4 address: 300 is more than 255.";
        QTest::newRow("port 0") << "127.0.0.1:0"
                                << "The port 0 is not between 1 and 65535.";
        QTest::newRow("no host") << ":5000"
                                 << "The address has no host before the port.";
    }

    // A typed network address that cannot be one: the panel says why under
    // the channel, cannot apply, and adds nothing when applied all the same.
    // The simulated meter's loopback address then applies, and the meter
    // opens on it.
    void refusesATypedTextThatIsNoAddress()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        SimulatedKV kv(SondrelTesting::kv510());
        QVERIFY(kv.isListening());
        Sondrel::ToolvaneApplication application;
        Application::MeterManager *manager = application.meterManager();
        manager->enableAutoConnect(true);
        AddMeter panel(manager);
        panel.show();
        addMeterChoose(child<QComboBox>(&panel, "comboBoxInterface"), QStringLiteral("Network"));
        addMeterChoose(child<QComboBox>(&panel, "comboBoxModel"), QStringLiteral("KV-510"));
        auto *channels = child<QComboBox>(&panel, "comboBoxChannel");
        auto *description = child<QLabel>(&panel, "labelDescription");
        // No address yet: nothing to add.
        QCOMPARE(description->text(), QStringLiteral("Enter the meter's network address."));
        QVERIFY(!panel.canApply());
        SondrelTesting::typeInto(channels->lineEdit(), kv.address(), false);
        QVERIFY(panel.canApply());
        QSignalSpy canApply(&panel, &AddMeter::canApplyChanged);
        SondrelTesting::typeInto(channels->lineEdit(), typed, false);
        QCOMPARE(description->text(), refusal);
        QVERIFY(!panel.canApply());
        QVERIFY(!canApply.isEmpty());
        QCOMPARE(canApply.last().at(0).toBool(), false);
        SondrelTesting::screenshot(&panel, QStringLiteral("addmeter-refused"));
        panel.apply();
        QVERIFY(manager->meters().isEmpty());
        QCOMPARE(description->text(), refusal);
        // Enter makes the text a listed entry, which is refused all the same.
        QTest::keyClick(channels->lineEdit(), Qt::Key_Return);
        QCOMPARE(channels->currentText(), typed);
        QCOMPARE(description->text(), refusal);
        QVERIFY(!panel.canApply());
        panel.apply();
        QVERIFY(manager->meters().isEmpty());

        SondrelTesting::typeInto(channels->lineEdit(), kv.address(), false);
        QVERIFY(description->text().isEmpty());
        QVERIFY(panel.canApply());
        panel.apply();
        QCOMPARE(manager->meters().size(), 1);
        Meter::MeterPtr const added = manager->selectedMeter();
        QCOMPARE(added->channel()->channelName(), kv.address());
        QTRY_VERIFY_WITH_TIMEOUT(added->isOpen(), 20000);
        added->close();
    }

    void refusedAddressShownWholeOrNotAtAll_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("typed");
        // What the refusal must name of the text, so that it is the one said.
        QTest::addColumn<QString>("named");
        for (char const *form : { "dialog", "panel" }) {
            QTest::addRow("%s, octet above 255", form) << form << "999.1.1.1"
                                                       << "\"999.1.1.1\"";
            QTest::addRow("%s, letters", form) << form << "abc"
                                               << "\"abc\"";
            QTest::addRow("%s, host name", form) << form << "meter_1.lab"
                                                 << "\"meter_1.lab\"";
            QTest::addRow("%s, port above 65535", form) << form << "127.0.0.1:70000"
                                                        << "70000";
            // Short enough for the description line.
            QTest::addRow("%s, no port", form) << form << "127.0.0.1:"
                                               << "colon";
        }
    }

    // A refused network address typed into the Add Meter dialog (as the
    // meter list opens it) or the add-meter panel: every text in sight shows
    // whole, none cut at the form's edge, and the refusal is among them;
    // the window keeps its size, no input or button moves or lies under the
    // refusal. An address taken then shows no refusal and the description
    // line again.
    void refusedAddressShownWholeOrNotAtAll()
    {
        QFETCH(QString, form);
        QFETCH(QString, typed);
        QFETCH(QString, named);
        Sondrel::ToolvaneApplication application;
        std::unique_ptr<QWidget> owner;
        QWidget *window = nullptr;
        if (form == QLatin1String("dialog")) {
            owner = std::make_unique<Sondrel::MeterSelector>(&application);
            owner->show();
            QTest::mouseClick(child<QToolButton>(owner.get(), "toolButtonAdd"), Qt::LeftButton);
            QDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = owner->findChild<QDialog *>()) && dialog->isVisible());
            window = dialog;
        } else {
            owner = std::make_unique<AddMeter>(application.meterManager());
            owner->show();
            window = owner.get();
        }
        QVERIFY(QTest::qWaitForWindowExposed(window));
        addMeterChoose(child<QComboBox>(window, "comboBoxInterface"), QStringLiteral("Network"));
        addMeterChoose(child<QComboBox>(window, "comboBoxModel"), QStringLiteral("KV-510"));
        auto *channels = child<QComboBox>(window, "comboBoxChannel");
        auto *description = child<QLabel>(window, "labelDescription");
        QCoreApplication::sendPostedEvents();
        QSize const size = window->size();
        QMap<QWidget *, QRect> const inputs = addMeterInputPlaces(window);
        QStringList cut = addMeterCutLabels(window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));

        SondrelTesting::typeInto(channels->lineEdit(), typed, false);
        QCoreApplication::sendPostedEvents();
        QString const refusal = description->toolTip();
        QVERIFY2(refusal.contains(named), qPrintable(refusal));
        cut = addMeterCutLabels(window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        QLabel *said = nullptr;
        for (QLabel *label : window->findChildren<QLabel *>())
            if (label->isVisible() && label->text().endsWith(refusal))
                said = label;
        QVERIFY2(said, qPrintable(QStringLiteral("\"%1\" is shown nowhere").arg(refusal)));
        QRect const saidPlace(said->mapTo(window, QPoint()), said->size());
        SondrelTesting::screenshot(window,
                                   QStringLiteral("addmeter-whole-%1")
                                       .arg(QString::fromLatin1(QTest::currentDataTag())
                                                .replace(QLatin1String(", "), QLatin1String("-"))
                                                .replace(QLatin1Char(' '), QLatin1Char('-'))));
        QCOMPARE(window->size(), size);
        QMap<QWidget *, QRect> const refusedInputs = addMeterInputPlaces(window);
        for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) {
            QCOMPARE(refusedInputs.value(it.key()), it.value());
            if (said != description)
                QVERIFY2(!saidPlace.intersects(it.value()), qPrintable(it.key()->objectName()));
        }

        SondrelTesting::typeInto(channels->lineEdit(), QStringLiteral("127.0.0.1:4000"), false);
        QCoreApplication::sendPostedEvents();
        QVERIFY(description->isVisible());
        for (QLabel *line : window->findChildren<QLabel *>(QStringLiteral("typedFieldReason")))
            QVERIFY2(!line->isVisible(), qPrintable(line->text()));
        cut = addMeterCutLabels(window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        QCOMPARE(window->size(), size);
    }

    // Every refused address the Colorimeter Setup dialog frames beside its
    // form lies in one place, whatever it says: the room the dialog keeps
    // above its buttons, over no input or button, whole. Some lay over the
    // form's heading, others under "Connect Automatically", as long as
    // each reason was.
    void framedRefusalsLieInOnePlace()
    {
        Sondrel::ToolvaneApplication application;
        Sondrel::MeterSelector owner(&application);
        owner.show();
        QTest::mouseClick(child<QToolButton>(&owner, "toolButtonAdd"), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = owner.findChild<QDialog *>()) && dialog->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        addMeterChoose(child<QComboBox>(dialog, "comboBoxInterface"), QStringLiteral("Network"));
        auto *channels = child<QComboBox>(dialog, "comboBoxChannel");
        auto *buttons = child<QDialogButtonBox>(dialog, "");
        QCoreApplication::sendPostedEvents();
        QMap<QWidget *, QRect> const inputs = addMeterInputPlaces(dialog);
        QRect const buttonBar(buttons->mapTo(dialog, QPoint()), buttons->size());
        QMap<QString, QRect> framed;
        for (QString const &typed :
             { QStringLiteral("390.5"), QStringLiteral("-3"), QStringLiteral("999.1.1.1"),
               QStringLiteral("1,5"), QStringLiteral("abc"), QStringLiteral("N/").repeated(150) }) {
            SondrelTesting::typeInto(channels->lineEdit(), typed, false);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            for (QLabel *line : dialog->findChildren<QLabel *>(QStringLiteral("typedFieldReason")))
                if (line->isVisible())
                    framed.insert(typed.left(20),
                                  QRect(line->mapTo(dialog, QPoint()), line->size()));
            QStringList const cut = addMeterCutLabels(dialog);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        }
        // The long ones are framed (the description line would cut them).
        QVERIFY2(framed.size() >= 4, qPrintable(QStringList(framed.keys()).join(QLatin1Char(' '))));
        QPoint const first = framed.first().topLeft();
        for (auto it = framed.cbegin(); it != framed.cend(); ++it) {
            QVERIFY2(it.value().topLeft() == first,
                     qPrintable(QStringLiteral("\"%1\" lies at %2,%3, \"%4\" at %5,%6")
                                    .arg(it.key())
                                    .arg(it.value().x())
                                    .arg(it.value().y())
                                    .arg(framed.firstKey())
                                    .arg(first.x())
                                    .arg(first.y())));
            QVERIFY(dialog->rect().contains(it.value()));
            QVERIFY(!it.value().intersects(buttonBar));
            for (auto input = inputs.cbegin(); input != inputs.cend(); ++input)
                QVERIFY2(
                    !it.value().intersects(input.value()),
                    qPrintable(it.key() + QStringLiteral(" over ") + input.key()->objectName()));
        }
        SondrelTesting::screenshot(dialog, QStringLiteral("addmeter-one-place"));
        child<QDialogButtonBox>(dialog, "")->button(QDialogButtonBox::Cancel)->click();
    }

    void connectionPaneIsEmpty()
    {
        ConnectionPane pane;
        QCOMPARE(pane.objectName(), QStringLiteral("ConnectionPane"));
        QCOMPARE(pane.windowTitle(), QStringLiteral("Form"));
        QCOMPARE(pane.size(), QSize(400, 300));
        QVERIFY(pane.findChildren<QWidget *>().isEmpty());
        SondrelTesting::screenshot(&pane, QStringLiteral("connectionpane"));
    }
};

VISTREL_TEST(TestAddMeter)
#include "tst_addmeter.moc"
