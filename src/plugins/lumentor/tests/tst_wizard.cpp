/*
 * Drives the light-source calibration wizard as a user does, against a simulated lamp and a meter
 * whose colour temperature follows that lamp's current. WizardRig joins the device, the tool and
 * the shown editor; the tests click the editor's buttons or use the tool directly, then read the
 * widgets, the signals and the device. Connecting, disconnecting and a calibration run end later
 * in the event loop, so a test has to wait for them before it checks their outcome. The plugin is
 * launched once, in initTestCase, for all the tests here.
 */
#include "lampfixture.h"
#include "searchfixture.h"
#include "testapplication.h"

#include <colorimeter/readings.h>
#include <colorimeter/virtualcolorimeter.h>
#include <corvane/activities/activitystatus.h>
#include <lamp/icalibration.h>
#include <lumentor/lampsetupdialog.h>
#include <lumentor/lightsourcecalibrationeditor.h>
#include <lumentor/lightsourcecalibrationstatus.h>
#include <lumentor/lightsourcecalibrationtool.h>
#include <lumentor/lumentorplugin.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <tovani/kvcolorimeter.h>

#include <testsupport/dialoganswers.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <optional>

using namespace Lumentor;

namespace {

// Looks the widget up by both type and object name, so a widget renamed or changed to another
// class in the form gives null. The warning then tells which one was wanted.
template<typename T> T *wizardChild(QWidget *widget, char const *name)
{
    T *const found = widget->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

// The pictures are for looking at only: the result of the save is not checked, so a picture that
// cannot be written fails no test.
void wizardSaveShot(QWidget *widget, QString const &name)
{
    QDir().mkpath(QStringLiteral(TEST_BINARY_DIR "/screenshots"));
    QCoreApplication::sendPostedEvents(); // pending layout requests
    widget->grab().save(QStringLiteral(TEST_BINARY_DIR "/screenshots/") + name);
}

// A colorimeter reading with the values the reading table formats.
class FixedReading : public Colorimeter::ColorimeterReading
{
public:
    // In seconds, while the table shows milliseconds: 0.125 appears as "125".
    double exposure = 0.125;
    short count = 4;
    // 0 makes the table add "[Auto]" to the exposure; 1 adds nothing.
    int exposureModeValue = 0;
    // readingTable() leaves this at its default, which is why each of its rows expects "60.00".
    double sync = 60;
    // As the rows of readingTable_data() show, 0 to 4 give "[Auto]", no label, "[NTSC]", "[PAL]"
    // and "[CINEMA]".
    int syncModeValue = 2;

    // The chromaticity is that of CIE illuminant A, about 2856 K, so the table's colour
    // temperature must come out as 28xx whichever matching function is asked for.
    Spectrane::Tristimulus tristimulus(Spectrane::ColorMatchingFunctionType) const override
    {
        return Spectrane::Tristimulus::fromYxy(100, 0.4476, 0.4074);
    }
    // The cast of 0 only picks the other overload, which ignores its argument.
    Spectrane::Tristimulus
    tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction>) const override
    {
        return tristimulus(Spectrane::ColorMatchingFunctionType(0));
    }
    // The index is an optional output, so a null pointer has to be accepted.
    int peakRawPixel(Colorimeter::PixelDataType, int *index) const override
    {
        if (index)
            *index = 0;
        return 0;
    }
    Colorimeter::ExposureMode exposureMode() const override
    {
        return Colorimeter::ExposureMode(exposureModeValue);
    }
    double exposureTime(int) const override { return exposure; }
    short averageCount() const override { return count; }
    double syncFrequency() const override { return sync; }
    Colorimeter::SyncMode syncMode() const override { return Colorimeter::SyncMode(syncModeValue); }
};

// The tool with its editor shown, the simulated lamp behind the lamp
// registry and a KV-900 whose colour temperature follows the lamp.
struct WizardRig
{
    WizardRig()
        : meter(new FollowingMeter(fixture.device))
        , tool(&application)
    {
        tool.setMeter(meter);
        // With no settling time a run does not pause between setting a current and reading the
        // meter, which keeps the tests short.
        tool.setSettleTime(0);
        editor = static_cast<LightSourceCalibrationEditor *>(tool.createEditor(0, nullptr));
        editor->resize(969, 580);
        // The editor must really be shown: isVisible() is false for every child of a hidden
        // window, whatever the child's own state.
        editor->show();
    }
    // Also runs when a failed check leaves a test early, so a lamp that is still open is closed
    // here. The lamp is reached through the editor and therefore has to be closed before the
    // editor is destroyed. The pointer is null when no lamp was ever picked.
    ~WizardRig()
    {
        if (Lamp::LampPtr const lamp = editor->lamp()) {
            if (lamp->isOpen())
                lamp->close();
        }
        tool.destroyEditor(0);
    }
    QPushButton *button(char const *name) { return wizardChild<QPushButton>(editor, name); }
    int page() { return wizardChild<QStackedWidget>(editor, "stackedWidget")->currentIndex(); }

    // Picks the OL-400CS and connects it, off the window's thread: true once
    // the lamp has answered (Connect is on again) and is open.
    bool connectLamp()
    {
        auto *models = wizardChild<QComboBox>(editor, "comboBoxModels");
        // findText() gives -1 for a model that is not listed, which clears the selection; the
        // check at the end of this method then returns false.
        models->setCurrentIndex(models->findText(QStringLiteral("OL-400CS")));
        QTest::mouseClick(button("pushButtonConnect"), Qt::LeftButton);
        return lampAnswered() && editor->lamp() && editor->lamp()->isOpen();
    }
    // Waits for Connect to be enabled again, running the event loop for up to qWaitFor's default
    // of five seconds. It works only after a click that has already switched the button off;
    // otherwise it is true at once. It tells only that the attempt has ended, not that it
    // succeeded, so callers check isOpen() themselves.
    bool lampAnswered()
    {
        return QTest::qWaitFor([this] { return button("pushButtonConnect")->isEnabled(); });
    }

    // The order of these members matters: the meter is built from the fixture's device and the
    // tool from the application. They are destroyed in reverse, so the tool goes before the
    // application it points to.
    LampFixture fixture;
    TestApplication application;
    QSharedPointer<FollowingMeter> meter;
    LightSourceCalibrationTool tool;
    // Belongs to the tool, which hands it out in createEditor() and deletes it in destroyEditor();
    // the rig must not delete it.
    LightSourceCalibrationEditor *editor = nullptr;
};

} // namespace

// Apart from the plugin's launch and the locale, the tests share nothing: each one builds its own
// tool, and most of them a whole WizardRig.
class TestWizard : public QObject
{
    Q_OBJECT

    // The texts checked here are written with a point, as the C locale
    // shows them.
    std::optional<TestSupport::ShownLocale> m_locale;

private slots:
    void initTestCase()
    {
        // Being optional, the locale can begin here and end in cleanupTestCase() instead of
        // lasting as long as the test object.
        m_locale.emplace(QLocale::c());
        LumentorPlugin entry;
        entry.initialize({}, nullptr);
        entry.launch();
        // QSignalSpy can record a signal's argument only if its type is known to the meta-object
        // system; unreachableLevelReportsAnError() reads ActivityStatus values back from such a
        // spy.
        qRegisterMetaType<Application::ActivityStatus>("Application::ActivityStatus");
    }

    void cleanupTestCase() { m_locale.reset(); }

    void toolBasics()
    {
        TestApplication application;
        LightSourceCalibrationTool tool(&application);
        QCOMPARE(tool.id(), QStringLiteral("OLLamp.LightSourceCalibration"));
        QCOMPARE(tool.displayName(), QStringLiteral("Light Source Calibration"));
        QVERIFY(!tool.supportsLogging());
        QVERIFY(!tool.canAbort());
        QVERIFY(!tool.canCapture());
        QWidget *const status = tool.createStatus(nullptr);
        // Asking again must return the same widget, not a second one; the editor below follows the
        // same rule.
        QCOMPARE(tool.createStatus(nullptr), status);
        QWidget *const editor = tool.createEditor(0, nullptr);
        QCOMPARE(tool.createEditor(0, nullptr), editor);

        QSignalSpy launch(&tool, &Application::ITool::launchTool);
        QTest::mouseClick(wizardChild<QPushButton>(status, "pushButtonCalibrate"), Qt::LeftButton);
        QTest::mouseClick(wizardChild<QPushButton>(status, "pushButtonCalibrate"), Qt::LeftButton);
        // Each click launches anew: the tool does not swallow the second one because of the first.
        QCOMPARE(launch.count(), 2);
        QCOMPARE(launch.at(0).at(0).toInt(), 0);
        LightSourceCalibrationStatus orphan(&application, nullptr);
        orphan.onCalibrate(); // no tool: nothing

        // A QPointer becomes null when its object is deleted. No event loop runs between the
        // destroy call and the check, so a deletion put off with deleteLater() would fail here.
        QPointer<QWidget> statusGuard = status;
        tool.destroyStatus(0);
        QVERIFY(!statusGuard);
        QPointer<QWidget> editorGuard = editor;
        tool.destroyEditor(0);
        QVERIFY(!editorGuard);
    }

    // The tool supports a meter whose calibration bundle says the factory
    // calibrates it: the maker's KV-410 and KV-610 (models with calibration
    // processes), not its KV-420; a meter without a bundle (the virtual
    // one) never. A closed meter is not available.
    void supportedMeters_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<bool>("supported");
        QTest::newRow("KV-410") << QByteArray("KV-410") << true;
        QTest::newRow("KV-610") << QByteArray("KV-610") << true;
        QTest::newRow("KV-420") << QByteArray("KV-420") << false;
    }

    // Starts without a meter, then sets the model under test and finally swaps in the virtual one.
    // The swap shows that support is judged anew for each meter: after a KV-410 the answer has to
    // go from true back to false.
    void supportedMeters()
    {
        QFETCH(QByteArray, model);
        QFETCH(bool, supported);
        TestApplication application;
        LightSourceCalibrationTool tool(&application);
        QVERIFY(!tool.isSupported());
        tool.setMeter(Meter::MeterPtr(new Tovani::KVColorimeter(model)));
        QCOMPARE(tool.isSupported(), supported);
        QVERIFY(!tool.isAvailable());
        // The virtual meter carries a model name as well, so the name alone must not be enough for
        // support.
        tool.setMeter(Meter::MeterPtr(new Colorimeter::VirtualColorimeter("KV-900")));
        QVERIFY(!tool.isSupported());
    }

    // Connect opens the lamp off the window's thread, and Disconnect closes
    // it so: meanwhile the row above the lamp's controls names the lamp the
    // editor waits for, with Connect and the model list off.
    void connectWaitsOffTheWindowsThread()
    {
        WizardRig rig;
        // Each of the lamp's exchanges takes a moment.
        rig.fixture.device->setReplyDelay(5);
        auto *models = wizardChild<QComboBox>(rig.editor, "comboBoxModels");
        auto *message = wizardChild<QLabel>(rig.editor, "labelLightSourceMessage");
        QString const idle = message->text();
        QCOMPARE(idle, QStringLiteral("A connection to a light source is required to proceed."));
        models->setCurrentIndex(models->findText(QStringLiteral("OL-400CS")));
        QTest::mouseClick(rig.button("pushButtonConnect"), Qt::LeftButton);
        // Checked straight after the click, before the event loop runs again: the waiting look has
        // to be set by the click itself, not by the lamp's answer.
        QCOMPARE(message->text(), QStringLiteral("Waiting for OL-400CS to connect..."));
        QVERIFY(!rig.button("pushButtonConnect")->isEnabled());
        QVERIFY(!models->isEnabled());
        QVERIFY(rig.lampAnswered());
        QVERIFY(rig.editor->lamp()->isOpen());
        QVERIFY(rig.editor->lamp()->isLampOn());
        QCOMPARE(rig.button("pushButtonConnect")->text(), QStringLiteral("Disconnect"));

        QTest::mouseClick(rig.button("pushButtonConnect"), Qt::LeftButton);
        // The serial number is part of the name now because the lamp has been open; while it was
        // connecting only the chosen model was known.
        QCOMPARE(message->text(), QStringLiteral("Waiting for OL-400CS 4242 to disconnect..."));
        QVERIFY(!rig.button("pushButtonConnect")->isEnabled());
        QVERIFY(rig.lampAnswered());
        QVERIFY(!rig.editor->lamp()->isOpen());
        QCOMPARE(message->text(), idle);
        QVERIFY(models->isEnabled());
        VERIFY_CLEAN_TRAFFIC(rig.fixture);
    }

    // Only Cancel at first; connecting the lamp fills the first page and
    // enables Next; Previous comes back with Next enabled.
    void firstPage()
    {
        // Follows the buttons through connect, setup dialog, Next, Previous and Disconnect on a
        // single rig, so each block starts from the state the previous one left.
        WizardRig rig;
        QCOMPARE(rig.tool.state(), StateSelectLamp);
        QCOMPARE(rig.page(), 0);
        QVERIFY(rig.button("pushButtonCancel")->isEnabled());
        QVERIFY(!rig.button("pushButtonNext")->isEnabled());
        QVERIFY(!rig.button("pushButtonPrevious")->isEnabled());
        QVERIFY(!rig.button("pushButtonFinish")->isEnabled());
        QVERIFY(!rig.button("pushButtonLampSetup")->isEnabled());
        wizardSaveShot(rig.editor, QStringLiteral("lumentor_wizard_selectlamp.png"));

        QVERIFY(rig.connectLamp());
        QCOMPARE(rig.button("pushButtonConnect")->text(), QStringLiteral("Disconnect"));
        QVERIFY(rig.button("pushButtonLampSetup")->isEnabled());
        QVERIFY(!wizardChild<QComboBox>(rig.editor, "comboBoxModels")->isEnabled());
        // isHidden() tells whether this widget itself was hidden, whichever page or window it sits
        // on.
        QVERIFY(wizardChild<QWidget>(rig.editor, "widgetSelectLampWarning")->isHidden());
        QCOMPARE(wizardChild<QLineEdit>(rig.editor, "lineEditTargetColorTemp")->text(),
                 QStringLiteral("2856"));
        auto *table = wizardChild<QTableWidget>(rig.editor, "tableWidgetColorTemp");
        QCOMPARE(table->rowCount(), 6);
        // Row 4 is the 2856 K level that the other tests calibrate; column 0 holds the kelvin and
        // column 1 the amperes.
        QCOMPARE(table->item(4, 0)->text(), QStringLiteral("2856"));
        QVERIFY(rig.button("pushButtonNext")->isEnabled());
        QVERIFY(rig.editor->lamp()->isLampOn());
        wizardSaveShot(rig.editor, QStringLiteral("lumentor_wizard_connected.png"));

        // The lamp's setup dialog over the wizard, opened beside it (the
        // wizard goes on), window modal, through the dialog seam.
        {
            TestSupport::DialogAnswers dialogs;
            QTest::mouseClick(rig.button("pushButtonLampSetup"), Qt::LeftButton);
            QCOMPARE(dialogs.count(), 1);
            QVERIFY(!dialogs.last().run);
            auto *dialog = qobject_cast<LampSetupDialog *>(dialogs.last().dialog);
            QVERIFY(dialog && dialog->isVisible());
            QCOMPARE(dialog->parentWidget(), rig.editor);
            QCOMPARE(dialog->windowModality(), Qt::WindowModal);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("OL-400CS Setup"));
            wizardSaveShot(dialog, QStringLiteral("lumentor_wizard_setupdialog.png"));
            dialog->reject();
            // It goes once closed.
            QTRY_VERIFY(dialogs.last().dialog.isNull());
        }

        QTest::mouseClick(rig.button("pushButtonNext"), Qt::LeftButton);
        QCOMPARE(rig.page(), 1);
        QVERIFY(rig.button("pushButtonPrevious")->isEnabled());
        // Nothing has been measured yet, so both ways forward stay off; a capture is what the page
        // waits for.
        QVERIFY(!rig.button("pushButtonNext")->isEnabled());
        QVERIFY(!rig.button("pushButtonFinish")->isEnabled());
        QVERIFY(rig.tool.canCapture());
        QTest::mouseClick(rig.button("pushButtonPrevious"), Qt::LeftButton);
        QCOMPARE(rig.page(), 0);
        QVERIFY(rig.button("pushButtonNext")->isEnabled());

        // Disconnect brings the disconnected look back.
        QTest::mouseClick(rig.button("pushButtonConnect"), Qt::LeftButton);
        QVERIFY(rig.lampAnswered());
        QVERIFY(!rig.editor->lamp()->isOpen());
        QCOMPARE(rig.button("pushButtonConnect")->text(), QStringLiteral("Connect"));
        QVERIFY(!rig.button("pushButtonNext")->isEnabled());
        // The tool lets go of the lamp on disconnecting, while the editor still holds the closed
        // one, as the check of isOpen() above relies on.
        QVERIFY(!rig.tool.lamp());
        VERIFY_CLEAN_TRAFFIC(rig.fixture);
    }

    // A Quick Calibration at 2856 K, driven as the user does: connect, Next,
    // capture, Finish. The simulated flash then holds the level's new
    // current and the two luminance units. With a monitor reading of 0 the
    // calibration cannot be written: Finish says why and keeps the wizard.
    void quickCalibration_data()
    {
        QTest::addColumn<int>("monitor");
        QTest::newRow("written") << 5000;
        QTest::newRow("monitor reads 0") << 0;
    }

    // The meter's line rises by 400 K per ampere. At the starting 4.8 A it reads 2856 - 0.45 * 400
    // = 2676 K, so the run has to raise the current by 0.45 A to reach 2856 K, and 5.25 A is the
    // one right answer.
    void quickCalibration()
    {
        QFETCH(int, monitor);
        WizardRig rig;
        rig.fixture.device->setMonitorWord(quint16(monitor));
        // 2856 K at 5.25 A; the run starts at 4.8 A.
        rig.meter->cctOf = [](double amperes) { return 2856 + (amperes - 5.25) * 400; };
        QVERIFY(rig.connectLamp());
        QTest::mouseClick(rig.button("pushButtonNext"), Qt::LeftButton);
        QVERIFY(
            wizardChild<QRadioButton>(rig.editor, "radioButtonPartialCalibration")->isChecked());
        // Both spies have to be in place before the capture, since a spy records only what is
        // emitted after it was made.
        QSignalSpy completed(&rig.tool, &LightSourceCalibrationTool::factorCompleted);
        QSignalSpy closed(&rig.tool, &Application::ITool::closed);

        rig.tool.capture(); // the host's capture command
        // The run goes on in the event loop, so Finish being enabled serves as the sign that it
        // has ended. The longer timeout leaves room for a search of many steps.
        QTRY_VERIFY_WITH_TIMEOUT(rig.button("pushButtonFinish")->isEnabled(), 30000);
        QCOMPARE(completed.count(), 1);
        // The signal's first argument is the index of the calibrated level, here row 4 of the
        // table.
        QCOMPARE(completed.at(0).at(0).toInt(), 4);
        auto *table = wizardChild<QTableWidget>(rig.editor, "tableWidgetColorTemp");
        QCOMPARE(table->item(4, 1)->text(), QStringLiteral("5.250"));
        QCOMPARE(wizardChild<QLineEdit>(rig.editor, "lineEditReferenceCurrent")->text(),
                 QStringLiteral("5.250"));
        // The KV-900's readings are not colorimeter readings: the reading
        // table stays empty and the message row shows.
        auto *reading = wizardChild<QTableWidget>(rig.editor, "tableWidgetReading");
        QCOMPARE(reading->rowCount(), 9);
        // The nine rows remain, but their cells have no items at all, so item() gives null instead
        // of an empty text.
        QVERIFY(!reading->item(6, 0));
        QVERIFY(wizardChild<QWidget>(rig.editor, "labelMeasurementMessage")->isVisible());
        wizardSaveShot(rig.editor, QStringLiteral("lumentor_wizard_completed.png"));

        // The editor's message is held open until the test answers it.
        TestSupport::MessageBoxAnswers boxes(TestSupport::MessageBoxAnswers::Declined,
                                             TestSupport::MessageBoxAnswers::HoldOpened);
        QTest::mouseClick(rig.button("pushButtonFinish"), Qt::LeftButton);
        Lamp::LampPtr const lamp = rig.editor->lamp();
        // The message must carry the calibration's own error text. After it is answered the wizard
        // has not closed, the lamp is still open and Finish can be tried again. The early return
        // leaves closing the lamp to the rig's destructor.
        if (monitor == 0) {
            auto const *box = boxes.waitingOver(rig.editor);
            QVERIFY(box);
            auto const calibration
                = lamp.dynamicCast<Lamp::ICalibration>()->chromaticityCalibration();
            QVERIFY(!box->box.text.isEmpty());
            QCOMPARE(box->box.text, calibration->errorDescription());
            wizardSaveShot(rig.editor, QStringLiteral("lumentor_wizard_finishfailed.png"));
            QVERIFY(boxes.answerWaiting(rig.editor, QMessageBox::Ok));
            QCOMPARE(closed.count(), 0);
            QVERIFY(lamp->isOpen());
            QVERIFY(rig.button("pushButtonFinish")->isEnabled());
            return;
        }
        QCOMPARE(closed.count(), 1);
        // Closed off the window's thread.
        QTRY_VERIFY(!lamp->isOpen());
        // A fresh open reads the new level and units from the device.
        AMPERON::OLLamp check("OL-400CS");
        // Opened only once the editor's lamp has closed, so that two objects never use the device
        // together. A new object has no values left over from the run, so what it reports was
        // really written.
        QVERIFY(check.open());
        // The current is the result of a search, so it is compared with a tolerance of 1 mA.
        QVERIFY(std::fabs(check.colorTemperatureAmperes(4) - 5.25) < 0.001);
        QCOMPARE(check.colorTemperatureKelvin(4), 2856.0);
        QCOMPARE(check.unitsLabels().mid(1, 2), (QStringList { "fL1", "cd/m1" }));
        QVERIFY(check.close());
        VERIFY_CLEAN_TRAFFIC(rig.fixture);
    }

    void readingTable_data()
    {
        QTest::addColumn<double>("exposure");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("exposureMode");
        QTest::addColumn<int>("syncMode");
        QTest::addColumn<QString>("exposureText");
        QTest::addColumn<QString>("syncText");
        // The count is shown only above one: four exposures of 0.125 s give "125 x 4", a single
        // one of 0.5 s just "500".
        QTest::newRow("averaged, automatic, NTSC") << 0.125 << 4 << 0 << 2 << "125 x 4 [Auto]"
                                                   << "60.00 [NTSC]";
        QTest::newRow("single, manual, user") << 0.5 << 1 << 1 << 1 << "500"
                                              << "60.00";
        QTest::newRow("PAL") << 0.02 << 1 << 0 << 3 << "20 [Auto]"
                             << "60.00 [PAL]";
        QTest::newRow("cinema, automatic sync") << 0.02 << 2 << 1 << 4 << "20 x 2"
                                                << "60.00 [CINEMA]";
        QTest::newRow("automatic sync") << 0.02 << 1 << 1 << 0 << "20"
                                        << "60.00 [Auto]";
    }

    // Emits the tool's signal directly, so the table's formatting is tested without a lamp or a
    // run.
    void readingTable()
    {
        QFETCH(double, exposure);
        QFETCH(int, count);
        QFETCH(int, exposureMode);
        QFETCH(int, syncMode);
        QFETCH(QString, exposureText);
        QFETCH(QString, syncText);
        WizardRig rig;
        auto reading = QSharedPointer<FixedReading>::create();
        reading->exposure = exposure;
        // The data column is an int because QFETCH needs the exact type the column was declared
        // with; the reading itself takes a short.
        reading->count = short(count);
        reading->exposureModeValue = exposureMode;
        reading->syncModeValue = syncMode;
        emit rig.tool.readingChanged(reading);
        auto *table = wizardChild<QTableWidget>(rig.editor, "tableWidgetReading");
        QVERIFY(table->item(7, 0));
        QCOMPARE(table->item(7, 0)->text(), exposureText);
        QCOMPARE(table->item(8, 0)->text(), syncText);
        // The two escaped bytes are the degree sign in UTF-8, hence fromUtf8(). Row 6 is the
        // colour temperature, 7 the exposure and 8 the sync frequency.
        QCOMPARE(table->verticalHeaderItem(6)->text(), QString::fromUtf8("CCT (\xc2\xb0K)"));
        // Whole kelvin, a blank and "K.".
        QVERIFY(QRegularExpression(QStringLiteral("^28[0-9][0-9] K\\.$"))
                    .match(table->item(6, 0)->text())
                    .hasMatch());
        QVERIFY(wizardChild<QWidget>(rig.editor, "labelMeasurementMessage")->isHidden());
        // A reading that is not a colorimeter reading empties the table.
        emit rig.tool.readingChanged(Meter::IReadingPtr());
        QVERIFY(!table->item(7, 0));
        QVERIFY(!wizardChild<QWidget>(rig.editor, "labelMeasurementMessage")->isHidden());
    }

    // A level the lamp cannot give ends the run with an Error status.
    void unreachableLevelReportsAnError()
    {
        WizardRig rig;
        // The meter reads 1500 K at every current, so no current the run tries can bring it to
        // 2856 K.
        rig.meter->cctOf = [](double) { return 1500.0; };
        QVERIFY(rig.connectLamp());
        QTest::mouseClick(rig.button("pushButtonNext"), Qt::LeftButton);
        QSignalSpy statuses(rig.application.activityManager(),
                            &Application::ActivityManager::status);
        rig.tool.capture();
        // Searches every status recorded so far, since others may come before or after the error.
        // The description must name 2856, so an unrelated error does not count.
        auto errorSeen = [&statuses] {
            for (QList<QVariant> const &arguments : statuses) {
                auto const status = arguments.at(0).value<Application::ActivityStatus>();
                if (status.type() == Application::ActivityStatus::Error
                    && status.description().contains(QStringLiteral("2856")))
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(errorSeen(), 30000);
        // The error may be reported before the editor is usable again, so this is waited for as
        // well. Finish has to stay off because no level was completed.
        QTRY_VERIFY(rig.editor->isEnabled());
        QVERIFY(!rig.button("pushButtonFinish")->isEnabled());
        VERIFY_CLEAN_TRAFFIC(rig.fixture);
    }
};

VISTREL_TEST(TestWizard)

#include "tst_wizard.moc"
