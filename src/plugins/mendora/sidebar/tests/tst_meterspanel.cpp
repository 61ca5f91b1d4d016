/*
 * Checks the sidebar's meter widgets, and at the end a whole user session, against simulated
 * meters that answer over TCP. The tests share one application object, rebuilt with its home for
 * each run, and the meter registry inside it is what ties the parts together: a test adds,
 * selects, opens or closes a meter there and then reads the widget's model, buttons or pixels.
 * Questions are caught by the message box answers instead of a user, so a test can look at a
 * pending question and then answer it. Work that finishes later is polled with the QTRY macros,
 * and the order of those waits matters because later steps build on finished ones.
 */
#include "calibrationhost.h"
#include "mendoratesting.h"

#include <mendora/base/calibrationeditortypes.h>
#include <mendora/base/calibrationtitle.h>
#include <mendora/calibrate/backuparchivestatus.h>
#include <mendora/calibrate/calibrationstatus.h>
#include <mendora/calibrate/icalibrationprocessstatus.h>
#include <mendora/sidebar/calibrationtypeswidget.h>
#include <mendora/sidebar/meterlistwidget.h>
#include <mendora/sidebar/selectedmeterwidget.h>

#include <testsupport/messageboxanswers.h>
#include <testsupport/testregistry.h>

#include <sondrel/kvcolorimeterfactory.h>
#include <sondrel/meterlist/meterselectorstyleditemdelegate.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/devices/metermanager.h>
#include <meter/tcpchannelscanner.h>
#include <utils/widgets/elidedtextframe.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleOptionViewItem>
#include <QToolBar>
#include <QToolButton>

using namespace MendoraTest;

namespace {

// Searches the window's whole child tree and returns the first button that is visible and whose
// text matches exactly, so a mnemonic "&" would have to be part of the text. Null means no such
// button yet, which lets callers poll with QTRY_VERIFY while a popup changes its buttons.
QPushButton *meterPanelButton(QWidget *window, QString const &text)
{
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->text() == text && button->isVisible())
            return button;
    }
    return nullptr;
}

// For popups that are windows of their own and are found through the application's top-level list
// by object name. Hidden ones are skipped, so a non-null result is a window on screen.
QWidget *meterPanelTopLevel(QString const &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// The question held open over a panel (by the test's box answers), null
// when none is.
TestSupport::MessageBoxAnswers::Asked const *openQuestion(QWidget *panel)
{
    // With no answers object in force there can be no held question, and the result is null just
    // as when nothing waits over the panel.
    TestSupport::MessageBoxAnswers *answers = TestSupport::MessageBoxAnswers::answering();
    return answers ? answers->waitingOver(panel) : nullptr;
}

// The question held open over a panel, answered by its standard button.
bool answerOpenQuestion(QWidget *panel, QMessageBox::StandardButton button, QString *text)
{
    // Returns false when no question waits, so a caller's QVERIFY fails there instead of going on
    // without an answer.
    TestSupport::MessageBoxAnswers::Asked const *box = openQuestion(panel);
    if (!box)
        return false;
    // The text is copied before the answer is given, so nothing is read through box once the
    // question has been closed. Callers that don't need the text pass null.
    if (text)
        *text = box->box.text;
    return TestSupport::MessageBoxAnswers::answering()->answerWaiting(panel, button);
}

} // namespace

// One test object serves the whole run, while home and application are replaced around each test
// function and each data row. Tests therefore start with an empty meter registry and can't rely on
// anything an earlier one left there.
class MetersPanelTest : public QObject
{
    Q_OBJECT

private:
    // Declared before the application so that, even when members are destroyed without cleanup(),
    // the application goes first and its home last.
    std::unique_ptr<IsolatedHome> m_home;
    // Optional so that the application can be built and torn down once per test while the test
    // object stays alive.
    std::optional<Calibrator::CalibrationApplication> m_application;

    // Valid only between init() and cleanup(); outside that span the optional is empty and must
    // not be dereferenced.
    Calibrator::CalibrationApplication *application() { return &*m_application; }

    // Registers a meter whose channel points at the simulator's address. Opening it is left to the
    // caller, and the simulator has to be listening by then.
    Meter::MeterPtr addSimulated(SimulatedMeter &kv, QByteArray const &model)
    {
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(kv.address());
        return application()->meterManager()->addMeter(model, channel, false, true);
    }

private slots:
    // Qt Test calls this once, ahead of the first init(), so the meter factory is loaded before
    // any test asks for a model by name.
    void initTestCase() { KVColorimeterFactory::LoadMeterFactory(); }

    void init()
    {
        // The home comes first, so that it is in place when the application is constructed.
        m_home.reset(new IsolatedHome);
        m_application.emplace();
    }

    // Runs after failed tests too. A failing check returns from the test function at once and
    // skips its own meter->close(), so meters that are still registered and open are closed here.
    void cleanup()
    {
        if (auto *meters = application()->meterManager()) {
            for (Meter::MeterPtr const &meter : meters->meters()) {
                if (meter->isOpen())
                    meter->close();
                meters->removeMeter(meter);
            }
        }
        // Reverse order of init(): the application is gone before the home it ran in is taken
        // away.
        m_application.reset();
        m_home.reset();
    }

    // The row names the meter by its alias when it has one; the remove
    // question always by model and serial number.
    void rowTitles_data()
    {
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("question");
        QTest::newRow("alias") << "Lab" << QByteArray("123") << "Lab (KV-410 - 123)"
                               << "Are you sure you want to remove the meter KV-410 - 123?";
        QTest::newRow("no alias") << "" << QByteArray("123") << "KV-410 - 123"
                                  << "Are you sure you want to remove the meter KV-410 - 123?";
        // The alias is data, not formatting: the tags must come back from the model character for
        // character.
        QTest::newRow("markup in the alias")
            << "<b>Lab</b>" << QByteArray("123") << "<b>Lab</b> (KV-410 - 123)"
            << "Are you sure you want to remove the meter KV-410 - 123?";
    }

    void rowTitles()
    {
        QFETCH(QString, alias);
        QFETCH(QByteArray, serial);
        QFETCH(QString, title);
        QFETCH(QString, question);
        SimulatedMeter kv(KVImages::kv410(serial));
        QVERIFY(kv.listening);
        // Built before the meter is added, so the row checked below must come from the registry's
        // change and not from an initial fill.
        Calibrator::MeterListWidget list(application());
        list.show();
        Meter::MeterPtr const meter = addSimulated(kv, "KV-410");
        QVERIFY(meter);
        QVERIFY(meter->open());
        if (!alias.isEmpty())
            QVERIFY(meter->setAlias(alias));
        // Calls the slot by its name, with the argument type spelled as in its signature. The list
        // lives in this thread, so the slot has run by the time the call returns.
        QMetaObject::invokeMethod(&list, "onMeterFriendlyNameChanged",
                                  Q_ARG(Meter::MeterPtr, meter));
        auto *view = list.findChild<QListView *>(QStringLiteral("MeterListView"));
        QVERIFY(view);
        // Stays attached for the rest of the test and also watches the row removal below; a broken
        // model rule is reported as a test failure.
        QAbstractItemModelTester tester(view->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(view->model()->rowCount(), 1);
        // The row's custom roles as used here: UserRole + 1 is the title, + 2 the link state and +
        // 4 the address. The state is 0 for a closed meter, 1 for an open one and 2 for a busy
        // one, as busyRows() walks through.
        QCOMPARE(view->model()->index(0, 0).data(Qt::UserRole + 1).toString(), title);
        QCOMPARE(view->model()->index(0, 0).data(Qt::UserRole + 2).toInt(), 1);
        QCOMPARE(view->model()->index(0, 0).data(Qt::UserRole + 4).toString(), kv.address());
        QCOMPARE(list.selectedMeter(), meter);
        // The data tag keeps the pictures of the rows apart; "no alias" becomes
        // mendora-meterlist-no-alias.png.
        screenshot(&list,
                   QStringLiteral("mendora-meterlist-%1.png")
                       .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));

        // The question is held open until the test answers it.
        TestSupport::MessageBoxAnswers held(TestSupport::MessageBoxAnswers::Declined,
                                            TestSupport::MessageBoxAnswers::HoldOpened);
        // The call returns while its question is still pending, which is why the box can be
        // inspected on the following lines.
        list.maybeRemoveMeter();
        QString text;
        auto const *box = openQuestion(&list);
        QVERIFY(box);
        // Plain text keeps Qt from detecting markup in the text and rendering it as rich text.
        QCOMPARE(box->box.textFormat, Qt::PlainText);
        QCOMPARE(box->box.title, QStringLiteral("Remove meter"));
        // Cancel must leave the registry as it was. The second round asks again and answers OK,
        // which removes the meter and its row.
        QVERIFY(answerOpenQuestion(&list, QMessageBox::Cancel, &text));
        QCOMPARE(text, question);
        QCOMPARE(application()->meterManager()->meters().size(), 1);
        list.maybeRemoveMeter();
        QVERIFY(answerOpenQuestion(&list, QMessageBox::Ok, nullptr));
        QVERIFY(application()->meterManager()->meters().isEmpty());
        QCOMPARE(view->model()->rowCount(), 0);
        // Nothing listed: no question.
        list.maybeRemoveMeter();
        QVERIFY(!openQuestion(&list));
        // The meter has left the registry, so cleanup() no longer reaches it. The shared pointer
        // held here keeps it alive to be closed.
        meter->close();
    }

    // A row is read whole: in a narrow sidebar its texts are shortened and
    // its tool tip holds them whole, and the selected row's address is drawn
    // in the highlight's text colour, never grey on the highlight (as when
    // another panel has the focus).
    void rowsReadWhole()
    {
        SimulatedMeter kv(KVImages::kv410("123"));
        QVERIFY(kv.listening);
        Calibrator::MeterListWidget list(application());
        // Narrow on purpose, so that the tool tip is checked at a width where the row has little
        // room for its texts.
        list.resize(150, 120);
        list.show();
        Meter::MeterPtr const meter = addSimulated(kv, "KV-410");
        QVERIFY(meter && meter->open());
        auto *view = list.findChild<QListView *>(QStringLiteral("MeterListView"));
        QModelIndex const row = view->model()->index(0, 0);
        QCOMPARE(row.data(Qt::ToolTipRole).toString(),
                 QStringLiteral("KV-410 - 123\n") + kv.address());

        // The row is painted by hand into an image, so state and colours are fixed by the test and
        // don't depend on the desktop's palette or on which window has the focus.
        QStyleOptionViewItem option;
        option.initFrom(view);
        // Moved to the origin, so that image coordinates and row coordinates are the same in the
        // pixel scan below.
        option.rect = QRect(QPoint(0, 0), view->visualRect(row).size());
        option.state |= QStyle::State_Selected;
        option.state &= ~QStyle::State_HasFocus;
        QColor const highlight(48, 140, 198);
        // Both colour groups get the same colours, because whether the view counts as active
        // depends on the window at that moment.
        for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
            option.palette.setColor(group, QPalette::Highlight, highlight);
            option.palette.setColor(group, QPalette::HighlightedText, Qt::white);
        }
        QImage image(option.rect.size(), QImage::Format_ARGB32);
        image.fill(highlight);
        {
            // The painter's own block ends it before the pixels are read.
            QPainter painter(&image);
            view->itemDelegate()->paint(&painter, option, row);
        }
        // The address's line: below the name, right of the icon, left of
        // the arrow.
        int const lineTop = option.rect.height() / 2;
        int grey = 0;
        int white = 0;
        for (int y = lineTop; y < option.rect.height(); ++y) {
            for (int x = 43; x < option.rect.width() - 18; ++x) {
                QColor const c = image.pixelColor(x, y);
                // Tells grey text from the blue highlight and from smoothed glyph edges. The
                // highlight (48, 140, 198) has channels 92 and 58 apart. A half-covered white edge
                // is about (151, 197, 226), still 46 and 29 apart, so it is not neutral. Edges
                // close enough to white to be neutral have a red above 230 and miss the grey
                // range, while (200, 200, 200) is counted.
                bool const neutral
                    = qAbs(c.red() - c.green()) < 8 && qAbs(c.green() - c.blue()) < 8;
                if (neutral && c.red() >= 150 && c.red() <= 230)
                    ++grey;
                if (c.red() > 240 && c.green() > 240 && c.blue() > 240)
                    ++white;
            }
        }
        QCOMPARE(grey, 0);
        // Without this a row that drew no address would pass, since it has no grey pixels either.
        QVERIFY(white > 0);
        meter->close();
    }

    // The one-row panel follows the registry's selection, never shows the
    // alias, and removes the meter it shows.
    void selectedMeterPanel()
    {
        SimulatedMeter first(KVImages::kv410("123"));
        SimulatedMeter second(KVImages::kv610("456"));
        QVERIFY(first.listening && second.listening);
        Calibrator::SelectedMeterWidget panel(application());
        panel.show();
        auto *view = panel.findChild<QListView *>(QStringLiteral("MeterListView"));
        QAbstractItemModelTester tester(view->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // With no meter selected the panel is empty, and asking to remove must not raise a
        // question.
        QCOMPARE(view->model()->rowCount(), 0);
        // The questions are held open until the test answers them.
        TestSupport::MessageBoxAnswers held(TestSupport::MessageBoxAnswers::Declined,
                                            TestSupport::MessageBoxAnswers::HoldOpened);
        panel.maybeRemoveMeter();
        QVERIFY(!openQuestion(&panel));

        Meter::MeterPtr const a = addSimulated(first, "KV-410");
        QVERIFY(a->open());
        QVERIFY(a->setAlias(QStringLiteral("Lab")));
        Meter::MeterPtr const b = addSimulated(second, "KV-610");
        QVERIFY(b->open());
        // Two meters are registered but the panel keeps a single row. The selection is set
        // explicitly, so the result doesn't hang on what adding the second meter did to it.
        application()->meterManager()->setSelectedMeter(a);
        QCOMPARE(view->model()->rowCount(), 1);
        // The alias "Lab" is set on this meter by now, yet the title is model and serial number
        // alone.
        QCOMPARE(view->model()->index(0, 0).data(Qt::UserRole + 1).toString(),
                 QStringLiteral("KV-410 - 123"));
        QVERIFY(view->selectionModel()->isSelected(view->model()->index(0, 0)));
        application()->meterManager()->setSelectedMeter(b);
        QCOMPARE(view->model()->rowCount(), 1);
        QCOMPARE(view->model()->index(0, 0).data(Qt::UserRole + 1).toString(),
                 QStringLiteral("KV-610 - 456"));
        screenshot(&panel, QStringLiteral("mendora-selectedmeter.png"));

        // The question is about the row shown; OK removes that meter even
        // though the view never had a current row.
        panel.maybeRemoveMeter();
        QString text;
        QVERIFY(answerOpenQuestion(&panel, QMessageBox::Ok, &text));
        QCOMPARE(text, QStringLiteral("Are you sure you want to remove the meter KV-610 - 456?"));
        // Only the meter shown is removed; the other one stays registered though it was selected
        // earlier.
        QCOMPARE(application()->meterManager()->meters(), Meter::MeterList() << a);
        b->close();
        a->close();
    }

    // Busy reports turn the icon of the busy meter's row, counted per
    // meter; a closed meter stays disconnected.
    void busyRows()
    {
        SimulatedMeter kv(KVImages::kv410("123"));
        QVERIFY(kv.listening);
        Calibrator::MeterListWidget list(application());
        Meter::MeterPtr const meter = addSimulated(kv, "KV-410");
        QVERIFY(meter->open());
        auto *view = list.findChild<QListView *>(QStringLiteral("MeterListView"));
        // The cast gives null if the view uses another delegate, so the check below also proves
        // that the animating delegate is installed.
        auto *delegate
            = qobject_cast<Sondrel::MeterSelectorStyledItemDelegate *>(view->itemDelegate());
        QVERIFY(delegate);
        // Each setBusy(true) is paired with a setBusy(false). State and animation are read
        // straight after each call, with no event loop in between, so the row has to follow at
        // once.
        meter->setBusy(true);
        QCOMPARE(view->model()->index(0, 0).data(Qt::UserRole + 2).toInt(), 2);
        QVERIFY(delegate->isAnimating());
        meter->setBusy(false);
        QCOMPARE(view->model()->index(0, 0).data(Qt::UserRole + 2).toInt(), 1);
        QVERIFY(!delegate->isAnimating());
        // Closing changes the state to 0 but keeps the row: a closed meter is still registered and
        // listed.
        meter->close();
        QCOMPARE(view->model()->index(0, 0).data(Qt::UserRole + 2).toInt(), 0);
    }

    // Timer: the button and the strip follow the registry's flag, also when
    // it is switched elsewhere. The panel goes off with the capture command
    // while a meter is open.
    void metersPanel()
    {
        Host host(application());
        host.show();
        Calibrator::MeterWidget *panel = host.meters;
        QAction *timer = panel->timerAction();
        QVERIFY(!timer->isChecked());
        // isHidden() looks at the widget's own hidden flag, whereas isVisible() would also depend
        // on its parents being shown.
        QVERIFY(panel->timedReadings()->isHidden());
        // First direction: the button drives the registry and the strip. The
        // setTimerEnabled(false) further down is the other one, where the registry is changed
        // directly and button and strip must follow.
        timer->trigger();
        QVERIFY(application()->meterManager()->isTimerEnabled());
        QVERIFY(timer->isChecked());
        QVERIFY(!panel->timedReadings()->isHidden());
        application()->meterManager()->setTimerEnabled(false);
        QVERIFY(!timer->isChecked());
        QVERIFY(panel->timedReadings()->isHidden());
        QStringList texts;
        for (QAction *action : panel->toolbar()->actions())
            texts << action->text();
        QVERIFY(texts.contains(QStringLiteral("Timer")));
        QVERIFY(texts.contains(QStringLiteral("&Add Meter")));
        QVERIFY(texts.contains(QStringLiteral("&Remove Meter")));

        host.read->setEnabled(false);
        QVERIFY(panel->isEnabled()); // no meter open
        SimulatedMeter kv(KVImages::kv410("123"));
        QVERIFY(kv.listening);
        Meter::MeterPtr const meter = addSimulated(kv, "KV-410");
        QVERIFY(meter->open());
        // The command is still disabled from the step above, and disabling it again would change
        // nothing and send no signal. It is switched on first, so that it goes off while a meter
        // is open.
        host.read->setEnabled(true);
        host.read->setEnabled(false);
        QVERIFY(!panel->isEnabled());
        host.read->setEnabled(true);
        QVERIFY(panel->isEnabled());
        meter->close();
    }

    // A meter lost while open (the program on its address ended), then
    // served again: the quick setup its row opens shows the address the
    // meter had in its channel field, and Connect reaches the meter there
    // without the address typed again.
    void reconnectShowsTheMeterAddress()
    {
        SimulatedMeter kv(KVImages::kv410("123"));
        QVERIFY(kv.listening);
        // Remembered now, because the simulator is destroyed below and its successor has to listen
        // on the same port for the meter's address to be good again.
        quint16 const port = kv.simulator->port();
        Meter::MeterPtr const meter = addSimulated(kv, "KV-410");
        Host host(application());
        host.show();
        QVERIFY(meter->open());
        // Destroying the simulator ends the connection from the far side, while the meter still
        // believes it is open.
        kv.simulator.reset();
        // The check reports the lost link, but the meter may become closed only once events are
        // processed, hence the polling on the next line.
        QVERIFY(!meter->checkLink());
        QTRY_VERIFY(!meter->isOpen());
        kv.simulator.reset(new KVSimulator(KVImages::kv410("123")));
        KVImages::loadCalibrationImages(*kv.simulator, KVImages::kv410("123"));
        QVERIFY(kv.simulator->listenTcp(port));

        auto *list = host.meters->findChild<QListView *>(QStringLiteral("MeterListView"));
        QVERIFY(list);
        QPoint const centre = list->visualRect(list->model()->index(0, 0)).center();
        // A plain click selects the row, then the double click opens its quick setup, as a user's
        // mouse would do.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QWidget *setup = nullptr;
        QTRY_VERIFY((setup = meterPanelTopLevel(QStringLiteral("MeterSetupPopup"))));
        auto *channel = setup->findChild<QComboBox *>(QStringLiteral("comboBoxChannel"));
        QVERIFY(channel && channel->isVisible());
        QCOMPARE(channel->currentText(), QStringLiteral("127.0.0.1:%1").arg(port));
        screenshot(setup, QStringLiteral("mendora-quicksetup-lost-meter.png"));
        QPushButton *connectButton = meterPanelButton(setup, QStringLiteral("Connect"));
        QVERIFY(connectButton && connectButton->isEnabled());
        QTest::mouseClick(connectButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(meter->isOpen(), 15000);
        setup->close();
        // The connecting activity is allowed to end before the meter is closed under it.
        QTRY_VERIFY(!application()->activityManager()->runningActivity());
        meter->close();
    }

    // The types panel holds the registry's selected meter.
    void typesPanel()
    {
        SimulatedMeter kv(KVImages::kv410("123"));
        QVERIFY(kv.listening);
        Calibrator::CalibrationTypesWidget types(application());
        QVERIFY(types.meter().isNull());
        Meter::MeterPtr const meter = addSimulated(kv, "KV-410");
        // Nothing selects the meter explicitly: adding it to an empty registry makes it the
        // selected one, and the panel follows.
        QCOMPARE(types.meter(), meter);
        application()->meterManager()->setSelectedMeter(Meter::MeterPtr());
        QVERIFY(types.meter().isNull());
    }

    // The road a user takes: "Add Meter" with the address typed, connected
    // from the quick setup; the status list shows the KV-610's seven rows;
    // Backup writes the archive and the foot hides; Verify on Offset and
    // Ctrl+R verify through the activity, and ACTIVITY shows it.
    void addConnectBackupVerify()
    {
        MessageBoxAnswers boxes;
        auto scanner = Meter::TcpChannel::scanner().dynamicCast<Meter::TcpChannelScanner>();
        QVERIFY(scanner);
        // An empty interface list leaves the scanner no networks to search, so the test doesn't
        // depend on the machine it runs on. The address is typed instead.
        scanner->setAddressSource([] { return QList<Meter::NetworkInterfaceEntry>(); });
        QTemporaryDir storage;
        // Backups are written below this path; pointing it at a temporary folder lets the test
        // find the archive and have it deleted afterwards.
        application()->setNamedPath(Calibrator::CalibrationApplication::storageName(),
                                    storage.path());
        // Guarded pointers, since the editors are created with a parent that may delete them; an
        // entry then turns null instead of dangling.
        QList<QPointer<TestEditor>> editors;
        Calibrator::CalibrationEditorTypes::registerEditor(
            Colorimeter::OffsetCalibration,
            [&editors](Application::IApplication *app, QWidget *parent) {
                auto *editor = new TestEditor(app, parent, 3);
                editors.append(editor);
                return editor;
            });
        // The maker refers to this case's list: it goes with the case,
        // whether its checks pass or not.
        auto const unregister = qScopeGuard([] {
            // The guard is declared after the editors list and so runs before that list is
            // destroyed.
            Calibrator::CalibrationEditorTypes::registerEditor(Colorimeter::OffsetCalibration,
                                                               nullptr);
        });
        KVSimulator simulator(KVImages::kv610("12345"));
        KVImages::loadCalibrationImages(simulator, KVImages::kv610("12345"));
        QVERIFY(simulator.listenTcp());
        QString const address = QStringLiteral("127.0.0.1:%1").arg(simulator.port());

        Host host(application());
        host.show();
        // Key events and shortcuts need an active window, so the test waits until the host really
        // is one.
        QApplication::setActiveWindow(&host);
        QVERIFY(QTest::qWaitForWindowActive(&host));
        Application::MeterManager *meters = application()->meterManager();

        host.addMeterCommand->trigger();
        auto *add = host.meters->findChild<QDialog *>(QStringLiteral("AddMeterDialog"));
        QVERIFY(add);
        QCOMPARE(add->windowTitle(), QStringLiteral("Add Meter"));
        auto *model = add->findChild<QComboBox *>(QStringLiteral("comboBoxModel"));
        auto *interfaces = add->findChild<QComboBox *>(QStringLiteral("comboBoxInterface"));
        auto *channels = add->findChild<QComboBox *>(QStringLiteral("comboBoxChannel"));
        auto *automatic = add->findChild<QCheckBox *>(QStringLiteral("checkBoxAutoConnect"));
        QVERIFY(model && interfaces && channels && automatic);
        model->setCurrentIndex(model->findText(QStringLiteral("KV-610")));
        // findText() gives -1 for a missing entry, which would clear the selection; checking the
        // index afterwards catches that.
        QVERIFY(model->currentIndex() >= 0);
        interfaces->setCurrentIndex(interfaces->findText(QStringLiteral("Network")));
        QVERIFY(interfaces->currentIndex() >= 0);
        // Off, so that the meter is added closed and the connection is made through the quick
        // setup further down.
        automatic->setChecked(false);
        channels->lineEdit()->clear();
        QTest::keyClicks(channels->lineEdit(), address);
        QPushButton *ok = add->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(meters->meters().size(), 1);
        Meter::MeterPtr const meter = meters->meters().first();
        QCOMPARE(meters->selectedMeter(), meter);
        QVERIFY(!meter->isOpen());
        Calibrator::CalibrationStatus *status = host.calibrateMode()->statusPanel();
        QVERIFY(status->rows().isEmpty());

        auto *list = host.meters->findChild<QListView *>(QStringLiteral("MeterListView"));
        QPoint const centre = list->visualRect(list->model()->index(0, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QWidget *setup = nullptr;
        QTRY_VERIFY((setup = meterPanelTopLevel(QStringLiteral("MeterSetupPopup"))));
        QPushButton *connectButton = meterPanelButton(setup, QStringLiteral("Connect"));
        QVERIFY(connectButton);
        screenshot(setup, QStringLiteral("mendora-quicksetup-closed.png"));
        QTest::mouseClick(connectButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(meter->isOpen(), 15000);
        QTRY_VERIFY(meterPanelButton(setup, QStringLiteral("Disconnect")));
        screenshot(setup, QStringLiteral("mendora-quicksetup-open.png"));
        setup->close();
        // The window may show "Disconnect" before the connecting activity has ended, so its end is
        // awaited before the status rows are counted.
        QTRY_VERIFY(!application()->activityManager()->runningActivity());

        QTRY_COMPARE(status->rows().size(), 7);
        QCOMPARE(status->title()->title(), QStringLiteral("Calibration Status : KV-610 - 12345"));
        QVERIFY(status->backupStatus()->isVisible());

        // Queued ahead of the click, so that the next message box is answered with Cancel and
        // doesn't wait for a user.
        boxes.answerNext(QMessageBox::Cancel);
        auto *backup
            = status->backupStatus()->findChild<QToolButton *>(QStringLiteral("toolButton"));
        // The panel is off while it reads the meter's status off the
        // window's thread; a user clicks once it is on.
        QTRY_VERIFY_WITH_TIMEOUT(backup->isEnabled(), 30000);
        QTest::mouseClick(backup, Qt::LeftButton);
        // Folder and file carry the model number followed by the serial number: 610 and 12345 give
        // 61012345.
        QString const archive = storage.filePath(QStringLiteral("61012345/61012345.archive"));
        // The backup runs off the window's thread; its archive is written
        // whole or not at all.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(archive).isFile(), 30000);
        QProcess zipinfo;
        // Lists the archive's entries one name per line. The zipinfo program has to be installed
        // on the machine; if it can't be started, the wait below fails.
        zipinfo.start(QStringLiteral("zipinfo"), { QStringLiteral("-1"), archive });
        QVERIFY(zipinfo.waitForFinished(10000));
        QCOMPARE(zipinfo.exitCode(), 0);
        QVERIFY(zipinfo.readAllStandardOutput().contains("61012345"));
        QTRY_VERIFY(!status->backupStatus()->isVisible());
        screenshot(&host, QStringLiteral("mendora-user-road-status.png"));

        Calibrator::ICalibrationProcessStatus *offset = nullptr;
        for (Calibrator::ICalibrationProcessStatus *row : status->rows()) {
            if (row->processTitle() == QStringLiteral("Offset Calibration"))
                offset = row;
        }
        QVERIFY(offset);
        // The second action on the row's title strip opens the editor registered above, in verify
        // mode. The list having one entry proves that the maker was called exactly once.
        QTest::mouseClick(offset->titleStrip()->action2(), Qt::LeftButton);
        QCOMPARE(editors.size(), 1);
        TestEditor *editor = editors.first();
        QCOMPARE(editor->mode(), Colorimeter::VerifyMode);
        editor->setCurrentStepIndex(0);
        QVERIFY(editor->currentStep());
        int readings = 0;
        connect(editor->currentStep().data(), &Meter::ICalibrationStep::readingChanged, this,
                [&readings](int index) {
                    // A negative index names no single reading and is not counted.
                    if (index >= 0)
                        ++readings;
                });
        // Slower measuring keeps the activity's message up long enough for the 20 ms poll below to
        // catch it.
        simulator.setMeasureDelay(600);
        QStringList shown;
        auto *message = host.activity->findChild<Utils::ElidedTextFrame *>();
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            // Collects each distinct message once, in the order seen; the joined list also serves
            // as the failure text of the checks below.
            if (!message->text().isEmpty() && !shown.contains(message->text()))
                shown << message->text();
        });
        watch.start(20);
        QVERIFY(host.workspace->canCapture());
        // Made active again, because the clicks and windows since the start may have moved
        // activation, and Ctrl+R goes to the active window's shortcuts.
        QApplication::setActiveWindow(&host);
        QVERIFY(QTest::qWaitForWindowActive(&host));
        QTest::keyClick(&host, Qt::Key_R, Qt::ControlModifier);
        QTRY_VERIFY2_WITH_TIMEOUT(readings > 0, qPrintable(shown.join('|')), 20000);
        // A first reading doesn't mean the capture is over. The poll keeps running until no
        // activity is left, and only then is the message list judged.
        QTRY_VERIFY_WITH_TIMEOUT(!application()->activityManager()->runningActivity(), 10000);
        watch.stop();
        QVERIFY2(shown.contains(QStringLiteral("Capturing...")), qPrintable(shown.join('|')));
        // Signals are public in Qt, so the test can report the editor as finished itself, before
        // the meter is closed.
        emit editor->done();
        meter->close();
    }
};

VISTREL_TEST(MetersPanelTest)
#include "tst_meterspanel.moc"
