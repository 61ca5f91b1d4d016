// The meter utility's meter list pane with its connection and setup
// summaries, driven as a user does, and the whole way of a network meter:
// the simulated KV meter as a separate process, added through the
// connection form, connected, its setup edited on its model's page.

#include "sondreltesting.h"

#include <kvsimulator.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>

#include <sondrel/kv410setup.h>
#include <sondrel/listviewstyleditemdelegate.h>
#include <sondrel/meterconnectsummary.h>
#include <sondrel/meterconnectwidget.h>
#include <sondrel/meterselector.h>
#include <sondrel/metersetupdialog.h>
#include <sondrel/metersetupsummary.h>
#include <sondrel/recentmeterswidget.h>
#include <sondrel/toolvaneapplication.h>

#include <colorimeter/icolorimeter.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/activities/connectactivity.h>
#include <corvane/devices/metermanager.h>
#include <corvane/devices/metersetupwidget.h>
#include <meter/serialchannel.h>
#include <meter/tcpchannel.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <memory>

using SondrelTesting::child;
using SondrelTesting::SimulatedKV;

namespace {

QStringList rowTitles(QListView *view)
{
    QStringList titles;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        titles << view->model()
                      ->index(row, 0)
                      .data(Sondrel::ListViewStyledItemDelegate::TitleRole)
                      .toString();
    return titles;
}

QStringList setupRows(Sondrel::MeterSetupSummary &summary)
{
    QStringList rows;
    auto *form = child<QFormLayout>(&summary, "formLayoutSetup");
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem *label = form->itemAt(row, QFormLayout::LabelRole);
        if (label && label->widget())
            rows << qobject_cast<QLabel *>(label->widget())->text();
    }
    return rows;
}

void clickCheckBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

void chooseText(QComboBox *box, QString const &text)
{
    box->setFocus();
    int const index = box->findText(text);
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

void clearMeters(Application::MeterManager *manager)
{
    for (Meter::MeterPtr const &meter : manager->meters())
        manager->removeMeter(meter);
}

// A setup page with nothing to set, for the pop-up's connection alone.
class BlankSetupPage : public Application::MeterSetupWidget
{
public:
    bool apply() override { return true; }
    bool reset() override { return true; }
};

QPushButton *buttonWithText(QWidget *window, QString const &text)
{
    for (QPushButton *button : window->findChildren<QPushButton *>())
        if (button->text() == text && button->isVisible())
            return button;
    return nullptr;
}

} // namespace

class TestMeterList : public QObject
{
    Q_OBJECT

    // The utility's services object, which the panes and forms of these
    // tests are handed as the utility hands its own.
    std::unique_ptr<Sondrel::ToolvaneApplication> m_services;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        SondrelTesting::initialize();
        m_services = std::make_unique<Sondrel::ToolvaneApplication>();
    }
    void cleanupTestCase() { m_services.reset(); }

    void cleanup() { clearMeters(m_services->meterManager()); }

    // The simulated KV-900: identity while closed, its setup rows while open.
    void setupSummaryOfTheSimulatedMeter()
    {
        Application::MeterManager *manager = m_services->meterManager();
        Meter::MeterPtr const virtualMeter = manager->createMeter("KV-900");
        QVERIFY(virtualMeter);
        Sondrel::MeterSetupSummary summary(m_services.get());
        summary.show();
        QVERIFY(!summary.isEnabled());
        QVERIFY(setupRows(summary).isEmpty());
        QCOMPARE(child<QLabel>(&summary, "labelChannelName")->text(),
                 QStringLiteral("Virtual COM Port"));

        summary.setMeter(virtualMeter);
        QVERIFY(summary.isEnabled());
        QCOMPARE(child<QLabel>(&summary, "labelModel")->text(), QStringLiteral("KV-900"));
        QCOMPARE(child<QLabel>(&summary, "labelChannelName")->text(), QStringLiteral("None"));
        QVERIFY(child<QLabel>(&summary, "labelIcon")->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(setupRows(summary).isEmpty());
        QVERIFY(virtualMeter->open());
        // The rows are read off the window's thread.
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(setupRows(summary), QStringList({ "Color Temperature:", "Wavelength Range:" }));
        QVERIFY(!child<QLabel>(&summary, "labelIcon")->pixmap(Qt::ReturnByValue).isNull());
        SondrelTesting::screenshot(&summary, QStringLiteral("metersetupsummary-kv900"));

        // Hidden: a change only marks it stale; the next showing refreshes.
        summary.hide();
        virtualMeter->close();
        QCOMPARE(setupRows(summary).size(), 2);
        summary.show();
        QVERIFY(setupRows(summary).isEmpty());
    }

    // The four forms of a row title, and "None" for a meter without a
    // channel.
    void titleForms_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("title");
        QTest::newRow("model") << QString() << false << "KV-510";
        QTest::newRow("alias, model") << "Lab" << false << "Lab (KV-510)";
        QTest::newRow("model, serial") << QString() << true << "KV-510 - %1";
        QTest::newRow("alias, model, serial") << "Lab" << true << "Lab (KV-510 - %1)";
    }

    void titleForms()
    {
        QFETCH(QString, alias);
        QFETCH(bool, open);
        QFETCH(QString, title);
        SimulatedKV kv(SondrelTesting::kv510());
        if (open)
            QVERIFY(kv.meter->open());
        kv.meter->setAlias(alias);
        QString const expected = title.contains(QLatin1String("%1"))
            ? title.arg(QString::fromLatin1(kv.meter->serialNumber()))
            : title;
        QVERIFY(open == !kv.meter->serialNumber().isEmpty());
        QCOMPARE(Sondrel::MeterSelector::title(kv.meter), expected);
        if (open)
            kv.meter->close();
    }

    void listFollowsTheRegistry()
    {
        TestSupport::MessageBoxAnswers boxes;
        auto *application = m_services.get();
        Application::MeterManager *manager = application->meterManager();
        Sondrel::MeterSelector pane(application);
        pane.show();
        auto *list = child<QListView>(&pane, "listViewMeters");
        QCOMPARE(list->model()->rowCount(), 0);
        QVERIFY(!child<QPushButton>(&pane, "pushButtonConnect")->isVisible());
        QCOMPARE(child<QStackedWidget>(&pane, "stackedWidget")->currentIndex(), 0);

        Meter::MeterPtr const virtualMeter = manager->addMeter("KV-900", {}, false, true);
        QVERIFY(virtualMeter);
        QCOMPARE(rowTitles(list), QStringList({ "KV-900 - Virtual Colorimeter" }));
        QCOMPARE(list->model()
                     ->index(0, 0)
                     .data(Sondrel::ListViewStyledItemDelegate::DetailRole)
                     .toString(),
                 QStringLiteral("None"));
        QCOMPARE(pane.meter(), virtualMeter);
        auto *connectButton = child<QPushButton>(&pane, "pushButtonConnect");
        QVERIFY(connectButton->isVisible());
        QCOMPARE(connectButton->text(), QStringLiteral("Connect"));
        SondrelTesting::screenshot(&pane, QStringLiteral("meterselector-closed"));

        // Remove asks; Cancel keeps the meter, OK removes it.
        QString question;
        boxes.answerNext(QMessageBox::Cancel, &question);
        QTest::mouseClick(child<QToolButton>(&pane, "toolButtonRemove"), Qt::LeftButton);
        QVERIFY(question.contains(QStringLiteral("KV-900")));
        QTRY_COMPARE(boxes.answered(), boxes.count());
        QCOMPARE(manager->meters().size(), 1);
        boxes.answerNext(QMessageBox::Ok);
        QTest::mouseClick(child<QToolButton>(&pane, "toolButtonRemove"), Qt::LeftButton);
        QTRY_VERIFY(manager->meters().isEmpty());
        QCOMPARE(list->model()->rowCount(), 0);
        QVERIFY(!manager->selectedMeter());

        // Add, then Cancel: nothing is added.
        QTest::mouseClick(child<QToolButton>(&pane, "toolButtonAdd"), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = pane.findChild<QDialog *>()) && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Colorimeter Setup"));
        child<QDialogButtonBox>(dialog, "")->button(QDialogButtonBox::Cancel)->click();
        QVERIFY(manager->meters().isEmpty());
    }

    // The connection summary: with no meter it creates one; holding a meter
    // it hands the user's channel and model picks to it.
    void connectionSummary()
    {
        auto *application = m_services.get();
        Application::MeterManager *manager = application->meterManager();
        Sondrel::MeterConnectSummary summary(application);
        summary.show();
        auto *create = child<QPushButton>(&summary, "pushButtonCreate");
        auto *title = child<QLabel>(&summary, "labelTitle");
        auto *models = child<QComboBox>(&summary, "comboBoxModel");
        QVERIFY(create->isVisible());
        QCOMPARE(title->text(), models->itemText(0));
        QVERIFY(summary.model().isEmpty());
        summary.setModel(QStringLiteral("x"));
        QVERIFY(summary.model().isEmpty());
        // Picking a model changes title and picture at once.
        models->setFocus();
        QTest::keyClick(models, Qt::Key_Down);
        QCOMPARE(title->text(), models->currentText());

        SimulatedKV kv(SondrelTesting::kv510());
        QVERIFY(kv.meter->open());
        summary.setMeter(kv.meter);
        QVERIFY(!create->isVisible());
        QCOMPARE(title->text(), QStringLiteral("KV-510"));
        QVERIFY(!models->isEnabled());
        kv.meter->close();
        QVERIFY(models->isEnabled());
        QCOMPARE(models->currentText(), QStringLiteral("KV-510"));
        SondrelTesting::screenshot(&summary, QStringLiteral("meterconnectsummary"));

        // With the network chosen, a typed address is the meter's channel.
        auto *interfaces = child<QComboBox>(&summary, "comboBoxInterface");
        chooseText(interfaces, QStringLiteral("Network")); // keys are a user's pick
        QCOMPARE(child<QLabel>(&summary, "labelChannelName")->text(),
                 QStringLiteral("Channel Address:"));
        SondrelTesting::typeInto(child<QComboBox>(&summary, "comboBoxChannel")->lineEdit(),
                                 QStringLiteral("127.0.0.9:4000"), false);
        QCOMPARE(kv.meter->channel()->channelName(), QStringLiteral("127.0.0.9:4000"));
        SondrelTesting::typeInto(child<QComboBox>(&summary, "comboBoxChannel")->lineEdit(),
                                 kv.address(), false);
        QVERIFY(kv.meter->open());
        kv.meter->close();

        // Letting the meter go: Create comes back; it adds a meter on the
        // typed address with the registry's own automatic connection.
        summary.setMeter(Meter::MeterPtr());
        QVERIFY(create->isVisible());
        manager->enableAutoConnect(false);
        chooseText(models, QStringLiteral("KV-510"));
        SondrelTesting::typeInto(child<QComboBox>(&summary, "comboBoxChannel")->lineEdit(),
                                 kv.address(), false);
        QTest::mouseClick(create, Qt::LeftButton);
        QCOMPARE(manager->meters().size(), 1);
        QCOMPARE(manager->meters().first()->channel()->channelName(), kv.address());
        QVERIFY(!manager->meters().first()->isOpen());
    }

    // Two utilities' services alive at once, the second made last: the
    // Connection pane's summary adds its meter to the registry of the pane's
    // own services, and the other pane neither lists it nor shows it.
    void paneSummariesKeepToTheirServices()
    {
        SimulatedKV kv(SondrelTesting::kv510());
        QVERIFY(kv.isListening());
        Sondrel::ToolvaneApplication other;
        Sondrel::MeterSelector pane(m_services.get());
        Sondrel::MeterSelector otherPane(&other);
        pane.show();
        auto *summary = child<Sondrel::MeterConnectSummary>(&pane, "meterConnectSummary");
        m_services->meterManager()->enableAutoConnect(false);
        chooseText(child<QComboBox>(summary, "comboBoxInterface"), QStringLiteral("Network"));
        chooseText(child<QComboBox>(summary, "comboBoxModel"), QStringLiteral("KV-510"));
        SondrelTesting::typeInto(child<QComboBox>(summary, "comboBoxChannel")->lineEdit(),
                                 kv.address(), false);
        QTest::mouseClick(child<QPushButton>(summary, "pushButtonCreate"), Qt::LeftButton);
        QCOMPARE(m_services->meterManager()->meters().size(), 1);
        QCOMPARE(m_services->meterManager()->meters().first()->channel()->channelName(),
                 kv.address());
        QVERIFY(other.meterManager()->meters().isEmpty());
        QCOMPARE(rowTitles(child<QListView>(&pane, "listViewMeters")), QStringList({ "KV-510" }));
        QVERIFY(rowTitles(child<QListView>(&otherPane, "listViewMeters")).isEmpty());
        QVERIFY(!otherPane.meter());
    }

    // A typed network address that cannot be one, in the connection summary
    // and in the "+" dialog: the reason shows under the address, the button
    // that would add the meter is off and a click on it adds nothing, and a
    // held meter is not given a channel from it. The simulated meter's loopback address
    // is added and connects.
    void refusesATypedTextThatIsNoAddress()
    {
        SimulatedKV kv(SondrelTesting::kv510());
        QVERIFY(kv.isListening());
        auto *application = m_services.get();
        Application::MeterManager *manager = application->meterManager();
        manager->enableAutoConnect(true);
        QString const hostRefusal
            = QStringLiteral("\"meter_1.lab\" is not an IP address: a meter is reached by its "
                             "numbers, such as 192.0.2.17.");
        {
            Sondrel::MeterConnectSummary summary(application);
            summary.show();
            auto *create = child<QPushButton>(&summary, "pushButtonCreate");
            auto *description = child<QLabel>(&summary, "labelDescription");
            QLineEdit *address = child<QComboBox>(&summary, "comboBoxChannel")->lineEdit();
            chooseText(child<QComboBox>(&summary, "comboBoxInterface"), QStringLiteral("Network"));
            chooseText(child<QComboBox>(&summary, "comboBoxModel"), QStringLiteral("KV-510"));
            address->setFocus();
            QTest::keyClicks(address, QStringLiteral("meter_1.lab"));
            QCOMPARE(description->text(), hostRefusal);
            QVERIFY(!create->isEnabled());
            SondrelTesting::screenshot(&summary, QStringLiteral("meterconnectsummary-refused"));
            QTest::mouseClick(create, Qt::LeftButton);
            QVERIFY(manager->meters().isEmpty());

            // A held meter gets each accepted text on the way, not the
            // refused one.
            summary.setMeter(kv.meter);
            address->selectAll();
            QTest::keyClicks(address, QStringLiteral("127.0.0.1:"));
            QCOMPARE(description->text(), QStringLiteral("No port follows the colon."));
            QCOMPARE(kv.meter->channel()->channelName(), QStringLiteral("127.0.0.1"));
            summary.setMeter(Meter::MeterPtr());

            address->selectAll();
            QTest::keyClicks(address, kv.address());
            QVERIFY(description->text().isEmpty());
            QVERIFY(create->isEnabled());
            QTest::mouseClick(create, Qt::LeftButton);
            QCOMPARE(manager->meters().size(), 1);
            QCOMPARE(manager->meters().first()->channel()->channelName(), kv.address());
            QTRY_VERIFY(manager->meters().first()->isOpen());
            // Open once its connect activity has ended, as the user sees it
            // ("Connecting..." gone): until then the meter is busy opening
            // and refuses a close, and the next Connect is not started.
            QTRY_VERIFY(!application->activityManager()->runningActivity());
            manager->meters().first()->close();
            clearMeters(manager);
        }

        Sondrel::MeterSelector pane(application);
        pane.show();
        QTest::mouseClick(child<QToolButton>(&pane, "toolButtonAdd"), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = pane.findChild<QDialog *>()) && dialog->isVisible());
        chooseText(child<QComboBox>(dialog, "comboBoxInterface"), QStringLiteral("Network"));
        chooseText(child<QComboBox>(dialog, "comboBoxModel"), QStringLiteral("KV-510"));
        // Added closed: opening it inside the click, outside an event loop,
        // would let the closing dialog be deleted under its own signal.
        auto *automatic = child<QCheckBox>(dialog, "checkBoxAutoConnect");
        if (automatic->isChecked())
            clickCheckBox(automatic);
        QLineEdit *address = child<QComboBox>(dialog, "comboBoxChannel")->lineEdit();
        auto *description = child<QLabel>(dialog, "labelDescription");
        QPushButton *ok = child<QDialogButtonBox>(dialog, "")->button(QDialogButtonBox::Ok);
        address->setFocus();
        QTest::keyClicks(address, QStringLiteral("meter_1.lab"));
        QCOMPARE(description->text(), hostRefusal);
        QVERIFY(!ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(dialog->isVisible());
        QVERIFY(manager->meters().isEmpty());
        // Enter makes the text a listed entry, which is refused all the same.
        QTest::keyClick(address, Qt::Key_Return);
        QCOMPARE(description->text(), hostRefusal);
        QVERIFY(!ok->isEnabled());
        QVERIFY(dialog->isVisible());
        QVERIFY(manager->meters().isEmpty());

        address->selectAll();
        QTest::keyClicks(address, kv.address());
        QVERIFY(description->text().isEmpty());
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        QTRY_COMPARE(manager->meters().size(), 1);
        QCOMPARE(manager->meters().first()->channel()->channelName(), kv.address());
        QVERIFY(manager->meters().first()->open());
        manager->meters().first()->close();
    }

    // The row under a meter's name tells how the meter answers, from what
    // its channel measured while the manager's link checks asked it: slow
    // replies (held 1.6 s of a 3 s wait) with the time the slowest took,
    // nothing once it answers at once again, and that it does not answer
    // while an exchange waits on it (its program paused) until the check
    // gives it up and it shows closed.
    void rowTellsASlowOrSilentMeter()
    {
        auto *application = m_services.get();
        Application::MeterManager *manager = application->meterManager();
        manager->setLinkCheckPeriod(200);
        auto const period = qScopeGuard([manager] {
            manager->setLinkCheckPeriod(Application::MeterManager::DefaultLinkCheckPeriod);
        });
        KVSimulator simulator(SondrelTesting::kv510());
        QVERIFY(simulator.listenTcp());
        Sondrel::MeterSelector pane(application);
        pane.show();
        Meter::MeterPtr const meter = manager->addMeter(
            "KV-510", Meter::TcpChannel::create("127.0.0.1", simulator.port()), true, true);
        QVERIFY(meter);
        // A meter added open is opened off the window's thread.
        QTRY_VERIFY_WITH_TIMEOUT(meter->isOpen(), 30000);
        auto *list = child<QListView>(&pane, "listViewMeters");
        auto const detail = [list] {
            return list->model()
                ->index(0, 0)
                .data(Sondrel::ListViewStyledItemDelegate::DetailRole)
                .toString();
        };
        QString const address = QStringLiteral("127.0.0.1:%1").arg(simulator.port());
        QCOMPARE(detail(), address);

        simulator.setReplyDelay(1600);
        QString const slow = address + QStringLiteral(" - slow: a reply took ");
        // The bound guards a hang, not the pace: link checks run every
        // 200 ms, yet under a loaded sanitized run one took over 20 s.
        QTRY_VERIFY_WITH_TIMEOUT(detail().startsWith(slow), 60000);
        QString const seconds = detail().mid(slow.size());
        QVERIFY2(seconds.endsWith(QLatin1String(" s")), qPrintable(detail()));
        bool read = false;
        double const took = seconds.chopped(2).toDouble(&read);
        QVERIFY2(read && took >= 1.6, qPrintable(detail()));
        SondrelTesting::screenshot(&pane, QStringLiteral("meterselector-slow"));
        // The list cuts the line ("127.0.0.1:47420 - slow: a r..."): the
        // row's tool tip says it whole, with the meter's name.
        QRect const row = list->visualRect(list->model()->index(0, 0));
        QHelpEvent help(QEvent::ToolTip, row.center(), list->viewport()->mapToGlobal(row.center()));
        QCoreApplication::sendEvent(list->viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QString const tip = QToolTip::text();
        QToolTip::hideText();
        QVERIFY2(tip.contains(QStringLiteral("KV-510")) && tip.contains(slow), qPrintable(tip));

        simulator.setReplyDelay(0);
        QTRY_COMPARE_WITH_TIMEOUT(detail(), address, 30000);

        simulator.setSilent(true);
        QString const silent = address + QStringLiteral(" - not answering for ");
        QTRY_VERIFY_WITH_TIMEOUT(detail().startsWith(silent), 60000);
        QVERIFY(meter->isOpen());
        SondrelTesting::screenshot(&pane, QStringLiteral("meterselector-not-answering"));
        QTRY_VERIFY_WITH_TIMEOUT(!meter->isOpen(), 30000);
        QTRY_COMPARE(detail(), address);
    }

    // A closed meter's Connection panel shows the channel Connect will use,
    // on its interface (it showed "COM Port" and an empty channel asking
    // for a port), and a Connect that fails names the meter and the
    // channel in its report (it said "No such port" alone): a network
    // meter whose peer has gone, a serial port that was never there.
    void closedMeterShowsItsChannel_data()
    {
        QTest::addColumn<bool>("network");
        QTest::newRow("network meter gone") << true;
        QTest::newRow("serial port never found") << false;
    }

    void closedMeterShowsItsChannel()
    {
        QFETCH(bool, network);
        auto *application = m_services.get();
        Application::MeterManager *manager = application->meterManager();
        QString channelName;
        Meter::IChannel::ChannelPtr channel;
        if (network) {
            // A port nothing listens on: the listener is gone.
            QTcpServer gone;
            QVERIFY(gone.listen(QHostAddress::LocalHost));
            channelName = QStringLiteral("127.0.0.1:%1").arg(gone.serverPort());
            gone.close();
            channel = Meter::TcpChannel::create(channelName);
        } else {
            channelName = QStringLiteral("/dev/ttyNOPE");
            channel = Meter::SerialChannel::create(channelName, true);
        }
        Sondrel::MeterSelector pane(application);
        pane.show();
        Meter::MeterPtr const meter = manager->addMeter("KV-610", channel, false, true);
        QVERIFY(meter && !meter->isOpen());
        QTRY_COMPARE(pane.meter(), meter);
        QCOMPARE(child<QStackedWidget>(&pane, "stackedWidget")->currentIndex(), 0);
        auto *summary = child<Sondrel::MeterConnectSummary>(&pane, "meterConnectSummary");
        QCOMPARE(child<QComboBox>(summary, "comboBoxInterface")->currentText(),
                 network ? QStringLiteral("Network") : QStringLiteral("COM Port"));
        QCOMPARE(child<QComboBox>(summary, "comboBoxChannel")->currentText(), channelName);
        QString const described = child<QLabel>(summary, "labelDescription")->text();
        QVERIFY2(!described.startsWith(QStringLiteral("Enter the meter's")), qPrintable(described));
        // The panel handed the meter nothing of its own.
        QCOMPARE(meter->channel(), channel);

        Application::ActivityManager *activities = application->activityManager();
        QSignalSpy told(activities, &Application::ActivityManager::status);
        QTest::mouseClick(child<QPushButton>(&pane, "pushButtonConnect"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!told.isEmpty() && !activities->runningActivity(), 30000);
        QVERIFY(!meter->isOpen());
        auto const report = told.last().first().value<Application::ActivityStatus>();
        QVERIFY2(report.description().contains(channelName)
                     && report.description().contains(QStringLiteral("KV-610")),
                 qPrintable(report.description()));
        QCOMPARE(meter->channel(), channel);
    }

    // The quick setup's Connect pressed while another activity runs (a
    // second meter opening, slow to answer): the program runs one activity
    // at a time and refuses this one, and the pop-up says so beside the
    // button, over no button and moving nothing; pressed again once the
    // other has ended, it connects, and the reason goes.
    void setupPopupSaysWhyConnectDidNotStart()
    {
        TestSupport::ServedMeter slowServer;
        QString const slowAddress
            = slowServer.start(QStringLiteral(KVSIMULATOR_SERVE),
                               { QStringLiteral("--model"), QStringLiteral("KV-510"),
                                 QStringLiteral("--reply-delay"), QStringLiteral("100") });
        QVERIFY2(!slowAddress.isEmpty(), qPrintable(slowServer.error()));
        TestSupport::ServedMeter server;
        QString const address
            = server.start(QStringLiteral(KVSIMULATOR_SERVE),
                           { QStringLiteral("--model"), QStringLiteral("KV-510") });
        QVERIFY2(!address.isEmpty(), qPrintable(server.error()));
        Application::MeterManager *manager = m_services->meterManager();
        Meter::MeterPtr const slow
            = manager->addMeter("KV-510", Meter::TcpChannel::create(slowAddress), false, false);
        Meter::MeterPtr const meter
            = manager->addMeter("KV-510", Meter::TcpChannel::create(address), false, false);
        QVERIFY(slow && meter);

        auto *page = new BlankSetupPage;
        page->setMeter(meter);
        QPointer<Sondrel::MeterSetupPopup> popup(
            new Sondrel::MeterSetupPopup(m_services.get(), page));
        auto const closePopup = qScopeGuard([&popup] {
            if (popup)
                popup->close();
        });
        popup->show();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QPushButton *connectButton = buttonWithText(popup, QStringLiteral("Connect"));
        QVERIFY(connectButton && connectButton->isEnabled());
        auto const placeOf = [&popup](QWidget *widget) {
            return QRect(widget->mapTo(popup.data(), QPoint(0, 0)), widget->size());
        };
        QRect const buttonPlace = placeOf(connectButton);
        QSize const popupSize = popup->size();

        Application::ActivityManager *activities = m_services->activityManager();
        QVERIFY(activities->addActivity(new Application::ConnectActivity(slow, true)));
        QTRY_VERIFY(activities->runningActivity());
        QTest::mouseClick(connectButton, Qt::LeftButton);
        auto *refusal = popup->findChild<QLabel *>(QStringLiteral("connectionRefusal"));
        QVERIFY(refusal);
        QTRY_VERIFY(refusal->isVisible());
        QCOMPARE(refusal->text(),
                 QStringLiteral("Connect was not started: \"Connecting...\" is still running."));
        QCOMPARE(placeOf(connectButton), buttonPlace);
        QCOMPARE(popup->size(), popupSize);
        QVERIFY(!placeOf(refusal).intersects(buttonPlace));
        SondrelTesting::screenshot(popup, QStringLiteral("setuppopup-connect-refused"));
        QVERIFY(!meter->isOpen());

        QTRY_VERIFY_WITH_TIMEOUT(slow->isOpen(), 30000);
        QTRY_VERIFY(!activities->runningActivity());
        QTest::mouseClick(connectButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(meter->isOpen(), 15000);
        QTRY_VERIFY(!refusal->isVisible());
    }

    // The whole way: the simulated meter as a separate process; typed into
    // the connection form with automatic connection off; listed; connected
    // from the pane; its setup shown and edited on its page; remembered.
    void endToEnd()
    {
        TestSupport::ServedMeter serve;
        QString const address
            = serve.start(QStringLiteral(KVSIMULATOR_SERVE),
                          { QStringLiteral("--model"), QStringLiteral("KV-510") });
        QVERIFY2(!address.isEmpty(), qPrintable(serve.error()));

        auto *application = m_services.get();
        Application::MeterManager *manager = application->meterManager();
        Sondrel::MeterSelector pane(application);
        pane.resize(900, 640);
        pane.show();

        QTest::mouseClick(child<QToolButton>(&pane, "toolButtonAdd"), Qt::LeftButton);
        QDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = pane.findChild<QDialog *>()) && dialog->isVisible());
        auto *form = dialog->findChild<MeterConnectWidget *>();
        QVERIFY(form);
        chooseText(child<QComboBox>(form, "comboBoxInterface"), QStringLiteral("Network"));
        SondrelTesting::typeInto(child<QComboBox>(form, "comboBoxChannel")->lineEdit(), address,
                                 false);
        chooseText(child<QComboBox>(form, "comboBoxModel"), QStringLiteral("KV-510"));
        auto *automatic = child<QCheckBox>(form, "checkBoxAutoConnect");
        if (automatic->isChecked())
            clickCheckBox(automatic);
        SondrelTesting::screenshot(dialog, QStringLiteral("addmeter-dialog"));
        QTest::mouseClick(child<QDialogButtonBox>(dialog, "")->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
        QTRY_COMPARE(manager->meters().size(), 1);
        Meter::MeterPtr const meter = manager->meters().first();
        QVERIFY(!meter->isOpen());
        auto *list = child<QListView>(&pane, "listViewMeters");
        QCOMPARE(rowTitles(list), QStringList({ "KV-510" }));
        QCOMPARE(list->model()
                     ->index(0, 0)
                     .data(Sondrel::ListViewStyledItemDelegate::DetailRole)
                     .toString(),
                 address);
        QCOMPARE(pane.meter(), meter);

        // Connect opens it in the main thread through a connect activity.
        auto *connectButton = child<QPushButton>(&pane, "pushButtonConnect");
        QTest::mouseClick(connectButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(meter->isOpen(), 10000);
        QTRY_COMPARE(connectButton->text(), QStringLiteral("Disconnect"));
        QCOMPARE(child<QStackedWidget>(&pane, "stackedWidget")->currentIndex(), 1);
        QString const serial = QString::fromLatin1(meter->serialNumber());
        QVERIFY(!serial.isEmpty());
        QCOMPARE(rowTitles(list), QStringList({ QStringLiteral("KV-510 - ") + serial }));
        auto *summary = child<Sondrel::MeterSetupSummary>(&pane, "meterSetupSummary");
        QTRY_VERIFY(!setupRows(*summary).isEmpty());
        QVERIFY(setupRows(*summary).contains(QStringLiteral("Exposure:")));
        SondrelTesting::screenshot(&pane, QStringLiteral("meterselector-open"));

        // An edit on its model's page plus Apply is stored in the meter.
        auto *colorimeter = qobject_cast<Colorimeter::IColorimeter *>(meter.data());
        colorimeter->setExposureMode(Colorimeter::ManualExposure);
        colorimeter->setRange(colorimeter->maximumRangeIndex());
        std::unique_ptr<Application::MeterSetupWidget> page(
            manager->createSetupWidget("KV-510", nullptr));
        QVERIFY(qobject_cast<Sondrel::KV410Setup *>(page.get()));
        page->setMeter(meter);
        page->show();
        QVERIFY(SondrelTesting::answered(page.get()));
        SondrelTesting::typeInto(child<QDoubleSpinBox>(page.get(), "doubleSpinBoxExposure"),
                                 QStringLiteral("400"));
        QSignalSpy stored(page.get(), &Application::MeterSetupWidget::applyEnded);
        QVERIFY(page->apply());
        QTRY_COMPARE(stored.count(), 1);
        QVERIFY(stored.first().first().toBool());
        page.reset();

        QTest::mouseClick(connectButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!meter->isOpen(), 10000);
        QTRY_COMPARE(connectButton->text(), QStringLiteral("Connect"));
        QCOMPARE(child<QStackedWidget>(&pane, "stackedWidget")->currentIndex(), 0);
        QVERIFY(meter->open());
        QCOMPARE(colorimeter->exposure(), 0.4);
        meter->close();

        // The recent list holds it, by its address.
        bool found = false;
        for (Application::MeterInfo const &info : manager->recentMeters())
            found = found || (info.connection() == address && info.model() == "KV-510");
        QVERIFY(found);
        // Most recently opened last: the same meter reached another way by
        // an earlier case is an entry of its own.
        Sondrel::RecentMetersWidget recent(application);
        QAbstractItemModel const *listed = child<QListView>(&recent, "listView")->model();
        QVERIFY(listed->index(listed->rowCount() - 1, 0).data().toString().endsWith(address));
    }
};

VISTREL_TEST(TestMeterList)
#include "tst_meterlist.moc"
