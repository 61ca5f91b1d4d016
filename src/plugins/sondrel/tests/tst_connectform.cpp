// The meter connection form and the recent-meter chooser, driven as a user
// does: choosing the interface, scanning the loopback network for the
// simulated KV meter, typing an address, applying, and picking a recent
// meter from the pop-up.

#include "sondreltesting.h"

#include <kvsimulator.h>
#include <testsupport/testregistry.h>
#include <testsupport/typedfieldwalk.h>

#include <sondrel/connect/addmeter.h>
#include <sondrel/connect/meterconnectsummary.h>
#include <sondrel/connect/meterconnectwidget.h>
#include <sondrel/connect/recentmeterswidget.h>
#include <sondrel/toolvaneapplication.h>

#include <corvane/devices/metermanager.h>
#include <utils/widgets/popupwidget.h>

#include <meter/tcpchannel.h>
#include <meter/tcpchannelscanner.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <memory>

using SondrelTesting::child;
using SondrelTesting::SimulatedKV;

namespace {

// Keeps the shared network scanner to the loopback network 127.0.0.0/22,
// probing `port`. Its thousand refused probes keep a scan running long enough
// for the form to show it; on two addresses a scan could end before the form
// heard that it began.
void connectFormConfineScanner(quint16 port)
{
    auto scanner = Meter::TcpChannel::scanner().dynamicCast<Meter::TcpChannelScanner>();
    QVERIFY(scanner);
    QNetworkAddressEntry entry;
    entry.setIp(QHostAddress(QStringLiteral("127.0.0.2")));
    entry.setNetmask(QHostAddress(QStringLiteral("255.255.252.0")));
    Meter::NetworkInterfaceEntry const loopback { QStringLiteral("test0"), true, false, { entry } };
    scanner->setAddressSource(
        [loopback] { return QList<Meter::NetworkInterfaceEntry> { loopback }; });
    scanner->setPort(port);
}

// Clicks a check box on its box, at its left end.
void connectFormClickCheckBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

void chooseInterface(MeterConnectWidget &form, QString const &text)
{
    auto *box = child<QComboBox>(&form, "comboBoxInterface");
    box->setFocus();
    int const index = box->findText(text);
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

void typeChannel(MeterConnectWidget &form, QString const &text)
{
    auto *box = child<QComboBox>(&form, "comboBoxChannel");
    SondrelTesting::typeInto(box->lineEdit(), text, false);
}

Application::MeterInfo record(QString const &name, QByteArray const &model,
                              QByteArray const &serial, QString const &connection,
                              int type = Meter::Network)
{
    return Application::MeterInfo(name, model, serial, connection, type);
}

void setRecentMeters(Application::MeterManager *manager, Application::MeterInfoList const &list)
{
    QVariantList recent;
    for (Application::MeterInfo const &info : list) {
        QVariant variant;
        variant << info;
        recent.append(variant);
    }
    QVariantMap state;
    state.insert(QStringLiteral("RecentMeters"), recent);
    QVERIFY(manager->applyStateRecord(state));
    QCOMPARE(manager->recentMeters().size(), list.size());
}

QStringList connectFormRows(QListView *view)
{
    QStringList texts;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        texts << view->model()->index(row, 0).data().toString();
    return texts;
}

// A form where a meter's channel is typed, made over the test's
// application: the Connection pane's, Add Meter or the Colorimeter Setup's.
QWidget *connectFormChannelForm(QString const &kind, Sondrel::ToolvaneApplication *application)
{
    if (kind == QLatin1String("add meter"))
        return new AddMeter(application->meterManager());
    if (kind == QLatin1String("colorimeter setup"))
        return new Sondrel::MeterConnectSummary(application);
    return new MeterConnectWidget(application);
}

} // namespace

class TestConnectForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        SondrelTesting::initialize();
    }

    // 300 characters typed as a meter's network address in each form that
    // takes one (the Connection pane's, Add Meter, the Colorimeter Setup's):
    // nothing in the form moves or resizes, the refusal, too long for the
    // description line's one line, is not shown cut there (the line hides)
    // but whole by the field (its whole text inside the window), and said
    // in the field's tool tip. An address taken then says nothing there.
    void longAddressShownWhole_data()
    {
        QTest::addColumn<QString>("kind");
        for (char const *kind : { "connection form", "add meter", "colorimeter setup" })
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void longAddressShownWhole()
    {
        QFETCH(QString, kind);
        Sondrel::ToolvaneApplication application;
        std::unique_ptr<QWidget> form(connectFormChannelForm(kind, &application));
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        auto *interfaces = child<QComboBox>(form.get(), "comboBoxInterface");
        interfaces->setFocus();
        int const network = interfaces->findText(QStringLiteral("Network"));
        QVERIFY(network >= 0);
        while (interfaces->currentIndex() < network)
            QTest::keyClick(interfaces, Qt::Key_Down);
        while (interfaces->currentIndex() > network)
            QTest::keyClick(interfaces, Qt::Key_Up);
        auto *channels = child<QComboBox>(form.get(), "comboBoxChannel");
        auto *description = child<QLabel>(form.get(), "labelDescription");
        // The description line spans at least the channel's field: it had
        // no width at all, so no description or refusal ever showed there.
        QTRY_VERIFY2(description->width() >= channels->width(),
                     qPrintable(QStringLiteral("%1 px beside a field of %2")
                                    .arg(description->width())
                                    .arg(channels->width())));
        auto floating = [&form]() -> QLabel * {
            for (QLabel *line : form->findChildren<QLabel *>(QStringLiteral("typedFieldReason")))
                if (line->isVisible())
                    return line;
            return nullptr;
        };

        // Nothing moves, typed and typed back.
        QString const typed = QStringLiteral("N/").repeated(150);
        TestSupport::TypedFieldWalk walk;
        walk.freeText << QStringLiteral("comboBoxChannel");
        walk.texts = QStringList { typed };
        walk.walk(channels);
        QVERIFY2(walk.found(QStringLiteral("comboBoxChannel")), qPrintable(walk.walked.join(',')));
        QVERIFY2(walk.problems.isEmpty(), qPrintable(walk.problems.join(QLatin1Char('\n'))));

        // The host is quoted shortened in its middle, to its first 20 and
        // last 19 characters.
        QString const refusal
            = QStringLiteral("\"N/N/N/N/N/N/N/N/N/N/\u2026/N/N/N/N/N/N/N/N/N/\" is not an IP "
                             "address: a meter is reached by its numbers, such as 192.0.2.17.");
        SondrelTesting::typeInto(channels->lineEdit(), typed, false);
        QCOMPARE(description->text(), refusal);
        QVERIFY(description->fontMetrics().horizontalAdvance(refusal)
                > description->contentsRect().width());
        // Too long for the line: not shown there cut, but hidden.
        QVERIFY(!description->isVisible());
        QCOMPARE(description->toolTip(), refusal);
        QLabel *whole = floating();
        QVERIFY2(whole, "the refusal is shown nowhere whole");
        QVERIFY2(whole->text().endsWith(refusal), qPrintable(whole->text()));
        QVERIFY(whole->wordWrap());
        QVERIFY(whole->heightForWidth(whole->width()) <= whole->height());
        QRect const place(whole->mapTo(form.get(), QPoint()), whole->size());
        QVERIFY2(form->rect().contains(place),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(place.x())
                                .arg(place.y())
                                .arg(place.width())
                                .arg(place.height())));
        QPoint const middle = channels->lineEdit()->rect().center();
        QHelpEvent help(QEvent::ToolTip, middle, channels->lineEdit()->mapToGlobal(middle));
        QCoreApplication::sendEvent(channels->lineEdit(), &help);
        QString const tip = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        QVERIFY2(tip.contains(refusal), qPrintable(tip));
        SondrelTesting::screenshot(form.get(),
                                   QStringLiteral("connectform-long-address-%1")
                                       .arg(QString::fromLatin1(QTest::currentDataTag())
                                                .replace(QLatin1Char(' '), QLatin1Char('-'))));

        // An address taken says none: the line goes with the refusal.
        SondrelTesting::typeInto(channels->lineEdit(), QStringLiteral("127.0.0.1:4000"), false);
        QVERIFY(description->text() != refusal);
        QVERIFY(!floating());
    }

    // An empty channel field nobody typed into asks for what it needs in a
    // plain hint on the description line, whole, on a serial port and on
    // the network alike: no red refusal floats over the form before
    // anything is typed.
    void emptyFieldAsksPlainly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("hint");
        for (char const *kind : { "connection form", "add meter", "colorimeter setup" }) {
            QTest::addRow("%s, network", kind)
                << QString::fromLatin1(kind) << QStringLiteral("Network")
                << QStringLiteral("Enter the meter's network address.");
            QTest::addRow("%s, port", kind)
                << QString::fromLatin1(kind) << QStringLiteral("COM Port")
                << QStringLiteral("Enter the meter's port.");
        }
    }

    void emptyFieldAsksPlainly()
    {
        QFETCH(QString, kind);
        QFETCH(QString, interface);
        QFETCH(QString, hint);
        Sondrel::ToolvaneApplication application;
        std::unique_ptr<QWidget> form(connectFormChannelForm(kind, &application));
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        auto *interfaces = child<QComboBox>(form.get(), "comboBoxInterface");
        int const chosen = interfaces->findText(interface);
        QVERIFY(chosen >= 0);
        // Chosen as a user does; on a serial port the served meters' test
        // machine has no port to offer.
        interfaces->setFocus();
        QTest::keyClick(interfaces, Qt::Key_Home);
        while (interfaces->currentIndex() < chosen)
            QTest::keyClick(interfaces, Qt::Key_Down);
        QVERIFY(child<QComboBox>(form.get(), "comboBoxChannel")->currentText().isEmpty());
        auto *description = child<QLabel>(form.get(), "labelDescription");
        QTRY_COMPARE(description->text(), hint);
        QVERIFY2(description->fontMetrics().horizontalAdvance(hint)
                     <= description->contentsRect().width(),
                 qPrintable(QStringLiteral("\"%1\" in %2 px")
                                .arg(hint)
                                .arg(description->contentsRect().width())));
        for (QLabel *line : form->findChildren<QLabel *>(QStringLiteral("typedFieldReason")))
            QVERIFY2(!line->isVisible(), qPrintable(line->text()));
    }

    // The form's style sheets are all understood: Qt has nothing to say
    // about them while the form is shown and painted.
    void styleSheetsAreUnderstood()
    {
        static QStringList warnings;
        warnings.clear();
        QtMessageHandler const previous
            = qInstallMessageHandler([](QtMsgType, QMessageLogContext const &,
                                        QString const &message) { warnings << message; });
        {
            Sondrel::ToolvaneApplication application;
            MeterConnectWidget form(&application);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            form.grab();
        }
        qInstallMessageHandler(previous);
        QStringList unknown = warnings.filter(QStringLiteral("Unknown property"));
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QLatin1Char('\n'))));
    }

    void startsOnTheSerialInterface()
    {
        Sondrel::ToolvaneApplication application;
        application.meterManager()->enableAutoConnect(true);
        MeterConnectWidget form(&application);
        form.show();
        QCOMPARE(form.objectName(), QStringLiteral("MeterConnectWidget"));
        QCOMPARE(child<QComboBox>(&form, "comboBoxInterface")->currentText(),
                 QStringLiteral("COM Port"));
        QVERIFY(!child<QPushButton>(&form, "pushButtonScan")->isVisible());
        QVERIFY(!child<QComboBox>(&form, "comboBoxInterfaceGroup")->isVisible());
        QCOMPARE(child<QLabel>(&form, "labelChannelName")->text(), QStringLiteral("Channel Name:"));
        QVERIFY(child<QCheckBox>(&form, "checkBoxAutoConnect")->isChecked());
        auto *models = child<QComboBox>(&form, "comboBoxModel");
        QStringList names;
        for (int i = 0; i < models->count(); ++i)
            names << models->itemText(i);
        QVERIFY(names.contains(QStringLiteral("KV-510")));
        QVERIFY(names.contains(QStringLiteral("KV-900")));
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(names, sorted);
        QCOMPARE(models->currentIndex(), 0);
        QVERIFY(!form.canApply());
        QSignalSpy canApply(&form, &MeterConnectWidget::canApplyChanged);
        form.setCanApply(true);
        form.setCanApply(true);
        QCOMPARE(canApply.count(), 1);
        QVERIFY(form.canApply());

        chooseInterface(form, QStringLiteral("Network"));
        QCOMPARE(child<QLabel>(&form, "labelChannelName")->text(),
                 QStringLiteral("Channel Address:"));
        QVERIFY(child<QPushButton>(&form, "pushButtonScan")->isVisible());
        QCOMPARE(child<QComboBox>(&form, "comboBoxInterfaceGroup")->itemText(0),
                 QStringLiteral("All"));
        QCOMPARE(child<QComboBox>(&form, "comboBoxChannel")->count(), 0);
        SondrelTesting::screenshot(&form, QStringLiteral("meterconnectwidget-network"));
        chooseInterface(form, QStringLiteral("COM Port"));
        QVERIFY(!child<QPushButton>(&form, "pushButtonScan")->isVisible());
        QCOMPARE(child<QLabel>(&form, "labelChannelName")->text(), QStringLiteral("Channel Name:"));
    }

    // Scan on the loopback network finds the simulated meter; a typed
    // address with a port, automatic connection off, adds it closed and
    // selected; with it on, the meter opens at once.
    void scanAndApplyANetworkAddress()
    {
        SimulatedKV kv(SondrelTesting::kv510());
        QVERIFY(kv.isListening());
        connectFormConfineScanner(kv.simulator->port());
        Sondrel::ToolvaneApplication application;
        Application::MeterManager *manager = application.meterManager();
        MeterConnectWidget form(&application);
        form.show();
        chooseInterface(form, QStringLiteral("Network"));
        auto *scan = child<QPushButton>(&form, "pushButtonScan");
        auto *channels = child<QComboBox>(&form, "comboBoxChannel");
        QTest::mouseClick(scan, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(scan->text(), QStringLiteral("Stop"), 2000);
        QVERIFY(!child<QComboBox>(&form, "comboBoxInterface")->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(scan->text(), QStringLiteral("Scan"), 10000);
        QVERIFY(child<QComboBox>(&form, "comboBoxInterface")->isEnabled());
        QCOMPARE(channels->count(), 1);
        QCOMPARE(channels->currentText(), kv.address());
        SondrelTesting::screenshot(&form, QStringLiteral("meterconnectwidget-scanned"));

        // Typed over, not confirmed: the text makes the channel.
        typeChannel(form, kv.address());
        child<QComboBox>(&form, "comboBoxModel")->setCurrentText(QStringLiteral("KV-510"));
        auto *automatic = child<QCheckBox>(&form, "checkBoxAutoConnect");
        automatic->setChecked(true);
        connectFormClickCheckBox(automatic);
        QVERIFY(!automatic->isChecked());
        form.apply();
        QVERIFY(!manager->autoConnectEnabled());
        QCOMPARE(manager->meters().size(), 1);
        Meter::MeterPtr const added = manager->meters().first();
        QCOMPARE(manager->selectedMeter(), added);
        QCOMPARE(added->model(), QByteArray("KV-510"));
        QVERIFY(!added->isOpen());
        QCOMPARE(added->channel()->channelName(), kv.address());
        QVERIFY(added->open());
        added->close();

        connectFormClickCheckBox(automatic);
        form.apply();
        QCOMPARE(manager->meters().size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(manager->selectedMeter()->isOpen(), 20000);
        manager->selectedMeter()->close();
    }

    // A serial port typed over the listed ones: the simulated meter's
    // pseudo-terminal, at 115200 baud, opened at once with automatic
    // connection on.
    void typedSerialPort()
    {
        KVSimulator simulator(SondrelTesting::kv510());
        simulator.setImage(16, 0, KVImages::headCorrection());
        simulator.setImage(22, 0, KVImages::chromaticityCorrection());
        simulator.setImage(49, 0, KVImages::referenceData());
        QVERIFY(simulator.openPty());
        Sondrel::ToolvaneApplication application;
        Application::MeterManager *manager = application.meterManager();
        MeterConnectWidget form(&application);
        form.show();
        QCOMPARE(child<QComboBox>(&form, "comboBoxInterface")->currentText(),
                 QStringLiteral("COM Port"));
        typeChannel(form, simulator.ptyPath());
        child<QComboBox>(&form, "comboBoxModel")->setCurrentText(QStringLiteral("KV-510"));
        auto *automatic = child<QCheckBox>(&form, "checkBoxAutoConnect");
        if (!automatic->isChecked())
            connectFormClickCheckBox(automatic);
        form.apply();
        QCOMPARE(manager->meters().size(), 1);
        Meter::MeterPtr const added = manager->meters().first();
        QCOMPARE(added->channel()->channelName(), simulator.ptyPath());
        QCOMPARE(added->channel()->type(), Meter::SerialFast);
        QTRY_VERIFY_WITH_TIMEOUT(added->isOpen(), 20000);
        added->close();
    }

    // Holding a meter: channel and model choices go to it; while it is open
    // its model cannot change.
    void heldMeterFollowsTheForm()
    {
        SimulatedKV kv(SondrelTesting::kv510());
        Sondrel::ToolvaneApplication application;
        MeterConnectWidget form(&application);
        form.show();
        form.setMeter(kv.meter);
        auto *models = child<QComboBox>(&form, "comboBoxModel");
        QCOMPARE(child<QComboBox>(&form, "comboBoxInterface")->currentText(),
                 QStringLiteral("Network"));
        QVERIFY(models->isEnabled());
        QCOMPARE(models->currentText(), QStringLiteral("KV-510"));

        QVERIFY(kv.meter->open());
        QCOMPARE(models->count(), 0);
        QVERIFY(!models->isEnabled());
        kv.meter->close();
        QVERIFY(models->count() > 1);
        QVERIFY(models->isEnabled());
        form.setModelSelectionEnabled(false);
        QVERIFY(!models->isEnabled());
        form.setModelSelectionEnabled(true);
        QVERIFY(!models->isEnabled()); // until the next refresh

        // Every change of the typed address gives the meter a new channel.
        typeChannel(form, QStringLiteral("127.0.0.9:4000"));
        QCOMPARE(kv.meter->channel()->channelName(), QStringLiteral("127.0.0.9:4000"));
        QVERIFY(!kv.meter->open()); // nobody listens there
        typeChannel(form, kv.address());
        QVERIFY(kv.meter->open());
        kv.meter->close();
        form.setMeter(Meter::MeterPtr());
    }

    // The texts of the recent records; Delete removes the
    // current entry unasked; Clear asks first.
    void recentMeterTexts()
    {
        TestSupport::MessageBoxAnswers boxes;
        Sondrel::ToolvaneApplication application;
        Application::MeterManager *manager = application.meterManager();
        setRecentMeters(
            manager,
            { record(QString(), "KV-510", "SIM00001", QStringLiteral("127.0.0.1")),
              record(QStringLiteral("Lab"), "KV-510", QByteArray(), QStringLiteral("127.0.0.1")),
              record(QStringLiteral("Lab"), "KV-510", "SIM00002", QStringLiteral("127.0.0.1")),
              record(QString(), "KV-420", QByteArray(), QStringLiteral("/dev/ttyUSB0"),
                     Meter::SerialFast) });
        Sondrel::RecentMetersWidget recent(&application);
        recent.show();
        QCOMPARE(recent.title(), QStringLiteral("RECENT METERS"));
        auto *view = child<QListView>(&recent, "listView");
        QCOMPARE(
            connectFormRows(view),
            QStringList({ "KV-510 - SIM00001 -- 127.0.0.1", "Lab (KV-510) -- 127.0.0.1",
                          "Lab (KV-510 - SIM00002)-- 127.0.0.1", "KV-420 -  -- /dev/ttyUSB0" }));
        QCOMPARE(view->currentIndex().row(), 0);
        SondrelTesting::screenshot(&recent, QStringLiteral("recentmeters"));

        // Select and a double click send the same record.
        QSignalSpy chosen(recent.widget(),
                          &Sondrel::RecentMeterListWidget::meterInfoSelectionChanged);
        view->setCurrentIndex(view->model()->index(2, 0));
        QTest::mouseClick(child<QPushButton>(&recent, "pushButtonSelect"), Qt::LeftButton);
        QRect const rect = view->visualRect(view->model()->index(2, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QCOMPARE(chosen.count(), 2);
        QCOMPARE(chosen.at(0).at(0).value<Application::MeterInfo>().serialNumber(),
                 QByteArray("SIM00002"));
        QCOMPARE(chosen.at(1).at(0).value<Application::MeterInfo>(),
                 chosen.at(0).at(0).value<Application::MeterInfo>());

        view->setFocus();
        view->setCurrentIndex(view->model()->index(1, 0));
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(connectFormRows(view).size(), 3);
        QVERIFY(!connectFormRows(view).contains(QStringLiteral("Lab (KV-510) -- 127.0.0.1")));
        QCOMPARE(view->currentIndex().row(), 0);

        QString question;
        boxes.answerNext(QMessageBox::No, &question);
        QTest::mouseClick(child<QPushButton>(&recent, "pushButtonClear"), Qt::LeftButton);
        QCOMPARE(question, QStringLiteral("Do you want to clear all the recent meters?"));
        QCOMPARE(connectFormRows(view).size(), 3);
        boxes.answerNext(QMessageBox::Yes);
        QTest::mouseClick(child<QPushButton>(&recent, "pushButtonClear"), Qt::LeftButton);
        QVERIFY(connectFormRows(view).isEmpty());
        QVERIFY(manager->recentMeters().isEmpty());
        QVERIFY(!view->currentIndex().isValid());
        QTest::mouseClick(child<QPushButton>(&recent, "pushButtonSelect"), Qt::LeftButton);
        QCOMPARE(chosen.count(), 2);
    }

    // The history button's pop-up fills the form from a recent meter; apply
    // then makes the channel from that address.
    void recentMeterFillsTheForm()
    {
        SimulatedKV kv(SondrelTesting::kv510());
        Sondrel::ToolvaneApplication application;
        Application::MeterManager *manager = application.meterManager();
        setRecentMeters(manager,
                        { record(QStringLiteral("Lab"), "KV-510", "SIM00001", kv.address()) });
        MeterConnectWidget form(&application);
        form.show();
        child<QCheckBox>(&form, "checkBoxAutoConnect")->setChecked(false);
        QTest::mouseClick(child<QToolButton>(&form, "toolButton"), Qt::LeftButton);
        auto *popup = form.findChild<PopupWidget *>();
        QVERIFY(popup);
        QTRY_VERIFY(popup->isVisible());
        SondrelTesting::screenshot(popup, QStringLiteral("meterconnectwidget-recent"));
        QTest::mouseClick(child<QPushButton>(popup, "pushButtonSelect"), Qt::LeftButton);
        QVERIFY(!popup->isVisible());
        QCOMPARE(child<QComboBox>(&form, "comboBoxInterface")->currentText(),
                 QStringLiteral("Network"));
        QCOMPARE(child<QComboBox>(&form, "comboBoxModel")->currentText(), QStringLiteral("KV-510"));
        QCOMPARE(child<QComboBox>(&form, "comboBoxChannel")->currentText(), kv.address());
        form.apply();
        QCOMPARE(manager->meters().size(), 1);
        QCOMPARE(manager->meters().first()->channel()->channelName(), kv.address());
        QVERIFY(manager->meters().first()->open());
        manager->meters().first()->close();
    }

    // In the utility's add form a recent meter of another model than the
    // first brings its own heading and picture, and its network interface
    // the channel's address title.
    void recentMeterShowsItsModel()
    {
        Sondrel::ToolvaneApplication application;
        Application::MeterManager *manager = application.meterManager();
        setRecentMeters(manager,
                        { record(QStringLiteral("Spectro"), "KV-610", "12345",
                                 QStringLiteral("127.0.0.1:4000")) });
        Sondrel::MeterConnectSummary summary(&application);
        summary.show();
        auto *title = child<QLabel>(&summary, "labelTitle");
        QCOMPARE(title->text(), QStringLiteral("KV-410"));
        QTest::mouseClick(child<QToolButton>(&summary, "toolButton"), Qt::LeftButton);
        auto *popup = summary.findChild<PopupWidget *>();
        QVERIFY(popup);
        QTRY_VERIFY(popup->isVisible());
        // Select keeps a margin from the pop-up's edges, as a dialog's button
        // does.
        auto *select = child<QPushButton>(popup, "pushButtonSelect");
        QRect const place(select->mapTo(popup, QPoint()), select->size());
        QVERIFY2(place.right() <= popup->width() - 1 - 4
                     && place.bottom() <= popup->height() - 1 - 4,
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                .arg(place.x())
                                .arg(place.y())
                                .arg(place.width())
                                .arg(place.height())
                                .arg(popup->width())
                                .arg(popup->height())));
        QTest::mouseClick(select, Qt::LeftButton);
        QCOMPARE(title->text(), QStringLiteral("KV-610"));
        QCOMPARE(child<QComboBox>(&summary, "comboBoxModel")->currentText(),
                 QStringLiteral("KV-610"));
        QCOMPARE(child<QLabel>(&summary, "labelIcon")->pixmap(Qt::ReturnByValue).toImage(),
                 manager->createMeterImage("KV-610", QSize(200, 200)).toImage());
        QCOMPARE(child<QLabel>(&summary, "labelChannelName")->text(),
                 QStringLiteral("Channel Address:"));
        QCOMPARE(child<QComboBox>(&summary, "comboBoxChannel")->currentText(),
                 QStringLiteral("127.0.0.1:4000"));
    }
};

VISTREL_TEST(TestConnectForm)
#include "tst_connectform.moc"
