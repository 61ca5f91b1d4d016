/*
 * Drives the plug-in from its registration up to the connect page and the two frames around a
 * setup page, with lamps taken from a fixture. Qt Test runs initTestCase() first, and the models
 * registered there stay in the process-wide registry, which the later tests rely on. A counting
 * page stands in for the real one, so a test can tell whether a frame called apply() or reset().
 * Connecting finishes on a later turn of the event loop, so its outcome is polled with the QTRY
 * macros.
 */
#include "lampfixture.h"
#include "testapplication.h"

#include <corvane/devices/lampsetupwidget.h>
#include <lumentor/lampconnectwidget.h>
#include <lumentor/lampsetupdialog.h>
#include <lumentor/lampsetuppopup.h>
#include <lumentor/lumentorplugin.h>
#include <lumentor/ol400setup.h>
#include <lumentor/ollampfactory.h>

#include <testsupport/testregistry.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Lumentor;

namespace {

QStringList entries(QComboBox const *box)
{
    QStringList result;
    for (int i = 0; i < box->count(); ++i)
        result << box->itemText(i);
    return result;
}

// Compares the whole text and returns the first match at any depth, or null. A button that goes
// from "Connect" to "Disconnect" is no longer found under its old text, so the tests look it up
// once and keep the pointer.
QPushButton *buttonWithText(QWidget *frame, QString const &text)
{
    for (QPushButton *button : frame->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Creates the folder when needed. The result of saving is not checked, so a picture that cannot be
// written does not fail the test.
void saveShot(QWidget *widget, QString const &name)
{
    QDir().mkpath(QStringLiteral(TEST_BINARY_DIR "/screenshots"));
    QCoreApplication::sendPostedEvents(); // pending layout requests
    widget->grab().save(QStringLiteral(TEST_BINARY_DIR "/screenshots/") + name);
}

// A setup page that counts what the frames ask of it.
class CountingSetup : public Application::LampSetupWidget
{
public:
    int applied = 0;
    int resets = 0;
    // The raised count doubles as the result: the first call returns 1, which converts to true, so
    // the frame sees a successful apply.
    bool apply() override { return ++applied; }
    bool reset() override { return ++resets; }
};

} // namespace

class TestPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Nothing registers a lamp model before the plug-in is launched.
        QVERIFY(Application::LampManager::supportedModels().isEmpty());
        // Built before the launch to show that the model list is empty until then;
        // connectWidgetWithoutLamp() finds two entries in the same box.
        TestApplication application;
        LampConnectWidget widget(&application);
        QCOMPARE(widget.findChild<QComboBox *>(QStringLiteral("comboBoxModel"))->count(), 0);

        LumentorPlugin entry;
        QVERIFY(entry.initialize({}, nullptr));
        // type() looks the name up and gives UnknownType unless something registered it. The
        // second initialize() must leave the id as it was.
        int const id = QMetaType::type("Lamp::LampPtr");
        QVERIFY(id != QMetaType::UnknownType);
        QVERIFY(entry.initialize({}, nullptr));
        QCOMPARE(QMetaType::type("Lamp::LampPtr"), id);
        // Has to come after the checks for an empty registry. `entry` is gone when this function
        // returns, but the factories stay, since OLLampFactory keeps them for the life of the
        // process.
        entry.launch();
    }

    void factory()
    {
        QCOMPARE(Application::LampManager::supportedModels(),
                 (QList<QByteArray> { "OL-400C", "OL-400CS" }));
        Application::ILampFactory *const factory = Application::LampManager::factory("OL-400CS");
        QVERIFY(factory);
        // One factory object is registered for both models, so the two lookups give the same
        // pointer.
        QCOMPARE(Application::LampManager::factory("OL-400C"), factory);
        // The model comparison is exact and case-sensitive: a neighbouring number, a changed
        // letter case and an empty name each give no page.
        for (QByteArray const model : { "OL-401C", "ol-400C", "OL-400c", "" })
            QVERIFY(!factory->createSetupWidget(model, nullptr));
        // The page is made without a parent, so the unique_ptr has to delete it.
        std::unique_ptr<Application::LampSetupWidget> page(
            factory->createSetupWidget("OL-400CS", nullptr));
        QVERIFY(qobject_cast<OL400Setup *>(page.get()));
        QVERIFY(!page->parent());
        QVERIFY(!page->lamp());
        // createLamp() passes the name on unchecked, so even "OL-999", which is not a supported
        // model, yields a closed lamp object.
        for (QByteArray const model : { "OL-400C", "OL-999" }) {
            Lamp::LampPtr const lamp = factory->createLamp(model);
            QVERIFY(lamp);
            QVERIFY(!lamp->isOpen());
        }
    }

    void connectWidgetWithoutLamp()
    {
        TestApplication application;
        LampConnectWidget widget(&application);
        auto *models = widget.findChild<QComboBox *>(QStringLiteral("comboBoxModel"));
        QCOMPARE(entries(models), (QStringList { "OL-400C", "OL-400CS" }));
        QVERIFY(models->isEnabled());
        models->setCurrentIndex(1);
        QSignalSpy added(application.lampManager(), &Application::LampManager::lampAdded);
        // With no lamp set, apply() adds a new one of the selected model to the manager. Index 1
        // was picked, hence the OL-400CS below; the lamp stays closed and the widget does not
        // adopt it.
        widget.apply();
        QCOMPARE(added.count(), 1);
        QCOMPARE(application.lampManager()->lamps().size(), 1);
        Lamp::LampPtr const lamp = application.lampManager()->lamps().first();
        QCOMPARE(lamp->model(), QByteArray("OL-400CS"));
        QVERIFY(!lamp->isOpen());
        QVERIFY(!widget.lamp());

        QSignalSpy canApply(&widget, &LampConnectWidget::canApplyChanged);
        widget.setCanApply(true);
        // The repeated value must not signal again: two calls, one canApplyChanged.
        widget.setCanApply(true);
        QCOMPARE(canApply.count(), 1);
    }

    void connectWidgetFollowsItsLamp()
    {
        LampFixture fixture;
        TestApplication application;
        LampConnectWidget widget(&application);
        widget.show();
        auto *models = widget.findChild<QComboBox *>(QStringLiteral("comboBoxModel"));
        // release() takes the lamp out of the fixture, so that the shared pointer alone owns it.
        Lamp::LampPtr const lamp(fixture.lamp.release());
        widget.setLamp(lamp);
        QCOMPARE(entries(models), (QStringList { "OL-400C", "OL-400CS" }));
        QCOMPARE(models->currentText(), QStringLiteral("OL-400CS"));
        models->setCurrentIndex(0); // from code: the lamp keeps its model
        QCOMPARE(lamp->model(), QByteArray("OL-400CS"));

        // The user picks the other model from the list.
        models->setFocus();
        // Key_Up needs an entry above the current one: from index 1 it moves to 0, "OL-400C".
        // Unlike setCurrentIndex(), a key press counts as the user's choice and reaches the lamp.
        models->setCurrentIndex(1);
        QTest::keyClick(models, Qt::Key_Up);
        QCOMPARE(lamp->model(), QByteArray("OL-400C"));
        lamp->setModel("OL-400CS");

        QVERIFY(lamp->open());
        // An open lamp's model cannot be picked, so the list empties and comes back with both
        // models after close(). The widget may follow a little later, hence the polling.
        QTRY_COMPARE(models->count(), 0);
        QVERIFY(!models->isEnabled());
        QVERIFY(lamp->close());
        QTRY_COMPARE(models->count(), 2);
        QVERIFY(models->isEnabled());

        widget.setModelSelectionEnabled(false);
        QVERIFY(!models->isEnabled());
        // Taking the lamp away must not undo the disabled selection; the box is usable again only
        // after selection is switched back on.
        widget.setLamp(Lamp::LampPtr());
        QVERIFY(!models->isEnabled());
        widget.setModelSelectionEnabled(true);
        widget.setLamp(lamp);
        QVERIFY(models->isEnabled());
        VERIFY_CLEAN_TRAFFIC(fixture);
    }

    // Connect and Disconnect switch the dialog between the connect page
    // and the setup page; Cancel resets only a shown setup page.
    void setupDialog()
    {
        LampFixture fixture;
        TestApplication application;
        Lamp::LampPtr const lamp(fixture.lamp.release());
        auto *page = new CountingSetup;
        page->setLamp(lamp);
        LampSetupDialog dialog(&application, page, nullptr, Qt::WindowTitleHint);
        dialog.show();
        auto *connectPage = dialog.findChild<LampConnectWidget *>();
        QVERIFY(connectPage && connectPage->isVisible());
        QVERIFY(page->isHidden());
        // The lamp is closed, yet the model box is off, unlike in a stand-alone LampConnectWidget
        // holding a closed lamp.
        QVERIFY(!connectPage->findChild<QComboBox *>()->isEnabled());
        auto *box = dialog.findChild<QDialogButtonBox *>();
        QVERIFY(box->button(QDialogButtonBox::Ok)->isHidden());
        QVERIFY(box->button(QDialogButtonBox::Cancel)->isVisible());
        QPushButton *const connectButton = buttonWithText(&dialog, QStringLiteral("Connect"));
        QVERIFY(connectButton);
        saveShot(&dialog, QStringLiteral("lumentor_setupdialog_closed.png"));

        QTest::mouseClick(connectButton, Qt::LeftButton);
        QTRY_VERIFY(page->isVisible());
        QVERIFY(lamp->isOpen());
        QVERIFY(box->button(QDialogButtonBox::Ok)->isVisible());
        QCOMPARE(connectButton->text(), QStringLiteral("Disconnect"));

        QTest::mouseClick(connectButton, Qt::LeftButton);
        QTRY_VERIFY(connectPage->isVisible());
        QVERIFY(!lamp->isOpen());
        QVERIFY(dialog.isVisible());

        // The connect page is in front here, so Cancel rejects the dialog without calling reset()
        // on the hidden setup page.
        QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QCOMPARE(page->resets, 0);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        dialog.show();
        QTest::mouseClick(connectButton, Qt::LeftButton);
        QTRY_VERIFY(page->isVisible());
        QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        QCOMPARE(page->resets, 1);
        QVERIFY(lamp->isOpen()); // closing the frame leaves the lamp alone
        // The lamp is still open from the previous round, so Ok can be clicked without connecting
        // again.
        dialog.show();
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(page->applied, 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(lamp->close());
        VERIFY_CLEAN_TRAFFIC(fixture);
    }

    void setupPopup()
    {
        LampFixture fixture;
        TestApplication application;
        Lamp::LampPtr const lamp(fixture.lamp.release());
        // Opened before the pop-up is made, so the setup page is in front from the start.
        QVERIFY(lamp->open());
        auto *page = new CountingSetup;
        page->setLamp(lamp);
        QPointer<LampSetupPopup> popup = new LampSetupPopup(&application, page, nullptr);
        popup->show();
        auto *box = popup->findChild<QDialogButtonBox *>();
        QPushButton *const reset = box->button(QDialogButtonBox::Reset);
        QVERIFY(page->isVisible());
        QVERIFY(!reset->isEnabled());
        page->setSetupChanged(true);
        QVERIFY(reset->isEnabled());
        QTest::mouseClick(reset, Qt::LeftButton);
        QCOMPARE(page->resets, 1);
        QVERIFY(popup->isVisible());
        // CountingSetup::reset() only counts and leaves the changed mark alone, so the test clears
        // it to see the button go off again.
        page->setSetupChanged(false);
        QVERIFY(!reset->isEnabled());
        popup->close();
        // The pop-up deletes itself once closed, which turns the QPointer null; the lamp must
        // outlive it.
        QTRY_VERIFY(!popup);
        QVERIFY(lamp->isOpen());
        QVERIFY(lamp->close());
    }

    // Connect reaches the lamp off the window's thread, from the dialog and
    // from the pop-up: meanwhile the frame names the lamp it waits for, with
    // Connect off, and then shows the setup page; a lamp that cannot be
    // opened (no such device) is named with what it did not do, the connect
    // page left in front.
    void connectWaitsOffTheWindowsThread_data()
    {
        QTest::addColumn<bool>("popup");
        QTest::addColumn<quint16>("product");
        // The line expected once the attempt is over. Empty stands for success: the lamp open, the
        // setup page visible and the line hidden.
        QTest::addColumn<QString>("after");
        QTest::newRow("dialog, lamp answers") << false << quint16(16) << QString();
        QTest::newRow("pop-up, lamp answers") << true << quint16(16) << QString();
        QTest::newRow("dialog, no such lamp")
            << false << quint16(99) << QStringLiteral("OL-400CS could not be connected.");
        QTest::newRow("pop-up, no such lamp")
            << true << quint16(99) << QStringLiteral("OL-400CS could not be connected.");
    }

    void connectWaitsOffTheWindowsThread()
    {
        QFETCH(bool, popup);
        QFETCH(quint16, product);
        QFETCH(QString, after);
        LampFixture fixture(QByteArrayLiteral("OL-400CS"), { product });
        // Each of the opening's exchanges takes a moment.
        fixture.device->setReplyDelay(5);
        TestApplication application;
        Lamp::LampPtr const lamp(fixture.lamp.release());
        auto *page = new CountingSetup;
        page->setLamp(lamp);
        std::unique_ptr<QWidget> frame;
        if (popup)
            frame.reset(new LampSetupPopup(&application, page, nullptr));
        else
            frame.reset(new LampSetupDialog(&application, page, nullptr, Qt::WindowTitleHint));
        frame->show();
        QPushButton *const connectButton = buttonWithText(frame.get(), QStringLiteral("Connect"));
        QVERIFY(connectButton);
        auto *line = frame->findChild<QLabel *>(QStringLiteral("labelLampWaiting"));
        QVERIFY(line);
        QVERIFY(line->isHidden());

        QTest::mouseClick(connectButton, Qt::LeftButton);
        // Checked straight after the click with no polling: the frame has to enter its waiting
        // state within the click itself.
        QVERIFY(!connectButton->isEnabled());
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("Waiting for OL-400CS to connect..."));
        QVERIFY(page->isHidden());

        // Connect is off while waiting and comes back on success and failure alike, so this ends
        // the wait for every row, within 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(connectButton->isEnabled(), 30000);
        QCOMPARE(lamp->isOpen(), after.isEmpty());
        QCOMPARE(page->isVisible(), after.isEmpty());
        QCOMPARE(line->isVisible(), !after.isEmpty());
        if (!after.isEmpty()) {
            QCOMPARE(line->text(), after);
            QCOMPARE(connectButton->text(), QStringLiteral("Connect"));
            // In the failing rows the lamp never opened, so there is nothing to close.
            return;
        }
        QCOMPARE(connectButton->text(), QStringLiteral("Disconnect"));
        QVERIFY(lamp->close());
        VERIFY_CLEAN_TRAFFIC(fixture);
    }

    // A page without a lamp keeps the frame in its first look.
    void frameWithoutLamp()
    {
        TestApplication application;
        auto *page = new CountingSetup;
        LampSetupDialog dialog(&application, page, nullptr, Qt::WindowTitleHint);
        dialog.show();
        QVERIFY(page->isVisible());
        auto *box = dialog.findChild<QDialogButtonBox *>();
        // Fetched by its role, because its text is what the next check is about.
        QPushButton *const close = box->button(QDialogButtonBox::Close);
        QVERIFY(close->text() != QStringLiteral("Connect"));
        QTest::mouseClick(close, Qt::LeftButton);
        // A child widget is visible only while its window is, so this shows that the click neither
        // closed the dialog nor switched pages.
        QVERIFY(page->isVisible());
    }
};

VISTREL_TEST(TestPlugin)

#include "tst_plugin.moc"
