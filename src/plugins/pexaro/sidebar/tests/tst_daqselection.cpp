/*
 * Drives the device picker, the channel list and the channel settings dialog against a real
 * logging manager, using a fake device that stores the outputs it is asked to make. The
 * application with its DaqManager and loggers is rebuilt by init() for each case, while the table
 * of device factories is reached through static DaqManager calls, so a case that changes it has to
 * undo the change. A case typically puts a device on the DaqDataLogger, operates widgets found by
 * object name and reads the result back from the logger or the manager. The channel list case goes
 * one step further and pushes a measurement through the logger to the device.
 */
#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/core/kinds/standardmeasurement.h>
#include <pexaro/sidebar/daqchannellistwidget.h>
#include <pexaro/sidebar/daqchannelsettings.h>
#include <pexaro/sidebar/daqfactories.h>
#include <pexaro/sidebar/daqselector.h>

#include <colorimeter/ireadings.h>
#include <colorimeter/readings.h>
#include <corvane/devices/daqmanager.h>
#include <corvane/logging/daqdatalogger.h>
#include <corvane/logging/loggingmanager.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementdatafield.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Pexaro;
using Application::MeasurementDataField;
using Application::MeasurementDataFieldPtr;

namespace {

// Shared by the device and its factory, so the name offered in the combo box and the name the
// added device shows in the list agree.
QByteArray const recordingModel("REC DAQ-2");

// A two-channel device with a volt and a milliampere range that records
// what it is told to output.
class RecordingDaq : public Daq::IDaq
{
public:
    QByteArray model() const override { return recordingModel; }
    QList<QByteArray> availableModels() const override { return { recordingModel }; }
    bool isOpen() const override { return opened; }
    // The assignment is also the return value, so opening succeeds and leaves isOpen() true.
    bool open() override { return opened = true; }
    // Assigning false yields false and the negation turns it into true, so closing reports success
    // too.
    bool close() override { return !(opened = false); }
    int channels() const override { return 2; }
    // The ids 3 and 7 differ from the list positions 0 and 1. Code that stored a position or a
    // combo box index instead of the range id would therefore fail the checks for range id 3.
    QList<Daq::DaqRange> availableRanges() override
    {
        return { Daq::DaqRange(3, Daq::Volts, QStringLiteral("0 to 10 V"), 0, 10),
                 Daq::DaqRange(7, Daq::Milliamperes, QStringLiteral("4 to 20 mA"), 4, 20) };
    }
    // Appends instead of overwriting, so the number of writes and their order can be checked as
    // well as the values. Nothing is range-checked here: a value outside the range is recorded and
    // reported as a success.
    bool setOutput(int channel, double value, int range) override
    {
        outputs.append({ channel, value, range });
        return true;
    }
    struct Output
    {
        int channel;
        double value;
        int range;
    };
    // Nothing clears this list, so a case that counts writes needs a device of its own.
    QList<Output> outputs;
    bool opened = false;
};

class RecordingDaqFactory : public Application::IDaqFactory
{
public:
    QList<QByteArray> availableModels() const override { return { recordingModel }; }
    // The requested model is ignored because the factory offers just one. The device starts out
    // closed.
    Daq::DaqPtr createDaq(QByteArray const &) override { return Daq::DaqPtr(new RecordingDaq); }
};

// Luminance of a measurement's reading, numeric.
class LuminanceField : public MeasurementDataField
{
public:
    // Field id 10 is what the cases pass to setFieldId() and expect back from fieldId(), so it
    // can't be changed here alone.
    LuminanceField()
        : MeasurementDataField(10, QStringLiteral("Luminance"), QStringLiteral("Luminance"),
                               QStringLiteral("Photometric"), 1.0, QStringLiteral("%1"), true, true,
                               true)
    { }
    // Gives an invalid QVariant when the measurement is not an Application::Measurement or its
    // reading holds no tristimulus values. Both casts have to succeed before Y is read; a reading
    // with Y 50 gives the number 50.
    QVariant data(Application::IMeasurementPtr measurement, bool) const override
    {
        auto m = measurement.dynamicCast<Application::Measurement>();
        auto r = m ? m->reading().dynamicCast<Colorimeter::ITristimulusReading>()
                   : QSharedPointer<Colorimeter::ITristimulusReading>();
        if (!r)
            return QVariant();
        return r->tristimulus(Spectrane::ColorMatchingFunctionType(0)).Y();
    }
};

// The counterpart to LuminanceField: its data is text, so there is nothing to scale to an output,
// and the settings dialog is expected to leave it out of its field list.
MeasurementDataFieldPtr textField()
{
    return MeasurementDataFieldPtr(new Application::MeasurementTextDataField(
        nullptr, 20, QStringLiteral("Name"), QStringLiteral("Name"), QStringLiteral("General"),
        true, true, true));
}

// Searches the whole widget tree and needs both the type and the object name to match, otherwise
// it returns null. Most callers use the result directly, so renaming a widget in a form means
// renaming it here too.
template<typename T> T *child(QWidget *parent, char const *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

} // namespace

// Choosing the data-acquisition device, its channels' fields and scaling,
// and what the DAQ logger then writes.
class TestDaqSelection : public QObject
{
    Q_OBJECT

    std::unique_ptr<PexaroTesting::Fixture> fixture;
    // The DaqManager is given the address of this object, so it has to outlive its registration.
    // As a member it lives through the whole case.
    RecordingDaqFactory recordingFactory;

    Application::DaqManager *daqs() const { return fixture->application()->daqManager(); }
    // Finds the logger by its registered name. The result is null if there is no such logger or it
    // is of another type.
    QSharedPointer<Application::DaqDataLogger> daqLogger() const
    {
        return fixture->application()
            ->loggingManager()
            ->dataLogger(QStringLiteral("DaqDataLogger"))
            .dynamicCast<Application::DaqDataLogger>();
    }

private slots:
    // Runs before each case and also before each row of a data-driven case. The faulty settings
    // rows depend on that, as they expect to find channel 0 unset.
    void init() { fixture.reset(new PexaroTesting::Fixture); }
    void cleanup() { fixture.reset(); }

    // With no factory registered nothing can be added. The fixture launches
    // the plug-in, which registers its device: it is withdrawn for this case
    // and put back after it.
    void withoutFactoriesNothingCanBeAdded()
    {
        // Keeps model and object together because registering a factory again needs both.
        QList<QPair<QByteArray, QObject *>> withdrawn;
        for (QByteArray const &model : Application::DaqManager::supportedModels()) {
            // The object is held as a QObject for the register and unregister calls. A null result
            // ends the case before this model is withdrawn.
            auto *object = dynamic_cast<QObject *>(Application::DaqManager::factory(model));
            QVERIFY(object);
            withdrawn.append(qMakePair(model, object));
            Application::DaqManager::unregisterFactory(model, object);
        }
        // The QVERIFY and QCOMPARE macros return from the function on failure, so the factories
        // are put back by a guard and not by code at the end. It is declared after the list it
        // refers to and is therefore destroyed before it.
        auto const restore = qScopeGuard([&withdrawn] {
            for (auto const &entry : withdrawn)
                Application::DaqManager::registerFactory(entry.first, entry.second);
        });
        QVERIFY(Application::DaqManager::supportedModels().isEmpty());
        DaqSelector selector(nullptr, daqs());
        auto *models = child<QComboBox>(&selector, "comboBoxDaqModel");
        QCOMPARE(models->count(), 0);
        QVERIFY(!child<QPushButton>(&selector, "pushButtonAdd")->isEnabled());
        // The press is sent although the button is disabled: trying it must leave the manager
        // empty as well.
        QTest::mousePress(child<QPushButton>(&selector, "pushButtonAdd"), Qt::LeftButton);
        QVERIFY(daqs()->daqs().isEmpty());
    }

    void launchRegistersTheVirtualDevice()
    {
        // The plug-in's launch makes the simulated device available.
        PexaroTesting::initializePlugin();
        VirtualDaqFactory::LoadDaqFactory();
        VirtualDaqFactory::LoadDaqFactory(); // once is enough
        QList<QByteArray> const models = Application::DaqManager::supportedModels();
        // Comparing the count with 1 catches a doubled entry as well as a missing one.
        QCOMPARE(models.count(QByteArray("KV USB-900")), 1);
    }

    void devicesAreAddedPickedAndRemoved()
    {
        VirtualDaqFactory::LoadDaqFactory();
        Application::DaqManager::registerFactories(recordingFactory.availableModels(),
                                                   &recordingFactory);
        DaqSelector selector(nullptr, daqs());
        auto *models = child<QComboBox>(&selector, "comboBoxDaqModel");
        auto *list = child<QListView>(&selector, "listViewDaqs");
        // Watches the model for as long as it lives and turns inconsistent row signals during the
        // adding and removing below into failures.
        QAbstractItemModelTester tester(list->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(selector.windowTitle(), QStringLiteral("Select DAC"));
        QVERIFY(models->findText("KV USB-900") >= 0);
        QVERIFY(models->findText(QString::fromLatin1(recordingModel)) >= 0);

        // The order fixes the rows: the virtual device becomes row 0 and the recording one row 1,
        // which the checks below rely on.
        for (QString const &model :
             { QStringLiteral("KV USB-900"), QString::fromLatin1(recordingModel) }) {
            models->setCurrentText(model);
            // Only a press is sent, without a release, so this works because the dialog acts on
            // the press; a handler for clicked() would not run.
            QTest::mousePress(child<QPushButton>(&selector, "pushButtonAdd"), Qt::LeftButton);
        }
        QCOMPARE(daqs()->daqs().size(), 2);
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(list->model()->index(1, 0).data().toString(), QString::fromLatin1(recordingModel));
        // The recording device starts closed and nothing here opens it, so it was opened in the
        // course of being added.
        QVERIFY(daqs()->daqs().at(1)->isOpen());
        QVERIFY(!selector.selectedDaq());

        // Item views take mouse events on their viewport, and visualRect() is in viewport
        // coordinates, so the click has to go there and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(list->model()->index(1, 0)).center());
        QCOMPARE(selector.selectedDaq(), daqs()->daqs().at(1));
        selector.show();
        QVERIFY(SidebarTesting::saveScreenshot(&selector, QStringLiteral("daq-selector")));

        // Removing the picked device leaves nothing picked.
        QTest::mousePress(child<QPushButton>(&selector, "pushButtonRemove"), Qt::LeftButton);
        QCOMPARE(daqs()->daqs().size(), 1);
        QCOMPARE(list->model()->rowCount(), 1);
        QVERIFY(!selector.selectedDaq());

        // Picked from outside, then removed by someone else.
        Daq::DaqPtr const virtualDaq = daqs()->daqs().at(0);
        // The local pointer keeps the device alive through removeDaq(), so the selection must be
        // emptied by the selector noticing the removal, not by the device being destroyed.
        selector.setSelectedDaq(virtualDaq);
        QVERIFY(list->selectionModel()->isRowSelected(0, QModelIndex()));
        daqs()->removeDaq(virtualDaq);
        QVERIFY(!selector.selectedDaq());
        QCOMPARE(list->model()->rowCount(), 0);
        // The table of factories outlasts the case, so without this it would still offer the
        // recording model to later cases, and would hold a pointer to this member.
        Application::DaqManager::unregisterFactories(recordingFactory.availableModels(),
                                                     &recordingFactory);
    }

    void channelsListTheirFieldAndScaling()
    {
        auto logger = daqLogger();
        QVERIFY(logger);
        auto daq = QSharedPointer<RecordingDaq>::create();
        logger->setDaq(daq);
        // Gives the ids used below their meaning: 10 is the luminance field, 20 the text field,
        // and 99 matches nothing.
        fixture->application()->loggingManager()->setMeasurementDataFields(
            { MeasurementDataFieldPtr(new LuminanceField), textField() });

        DaqChannelListWidget channels(fixture->application());
        QListView *view = child<QListView>(&channels, "DaqChannelsListView");
        QAbstractItemModelTester tester(view->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        channels.setDataLogger(logger);
        QCOMPARE(channels.title(), QStringLiteral("DATA CHANNELS"));
        QAbstractItemModel *model = view->model();
        QCOMPARE(model->rowCount(), 2);
        // The first role holds the row's title and the other its summary of the scaling.
        QCOMPARE(model->index(0, 0).data(Qt::UserRole + 1).toString(), QStringLiteral("Channel"));
        QCOMPARE(model->index(0, 0).data(Qt::UserRole + 3).toString(),
                 QStringLiteral("Not configured"));

        Daq::DaqUnits units;
        units.setRangeId(3);
        // Levels are the measured input and units the device output, as the row's text shows
        // further down: levels 0 to 100 become the input, units 0 to 10 the output in volts.
        units.setLowerLevel(0);
        units.setUpperLevel(100);
        units.setLowerUnits(0);
        units.setUpperUnits(10);
        logger->setUnits(0, units);
        logger->setFieldId(0, 10);
        logger->setFieldId(1, 99); // not among the fields
        // Channel 1 ends up with an unknown field id and a scaling that has nothing but a range
        // id, so its row must stay as it was at the start.
        Daq::DaqUnits zero;
        zero.setRangeId(3);
        logger->setUnits(1, zero);
        // The logger is not handed to the widget again after the changes, so the rows have to
        // follow the logger by themselves.
        QCOMPARE(model->index(0, 0).data(Qt::UserRole + 1).toString(),
                 QStringLiteral("Channel: Luminance"));
        QCOMPARE(model->index(0, 0).data(Qt::UserRole + 3).toString(),
                 QStringLiteral("Input: 0 to 100  Output: 0 to 10 V"));
        QCOMPARE(model->index(1, 0).data(Qt::UserRole + 1).toString(), QStringLiteral("Channel"));
        QCOMPARE(model->index(1, 0).data(Qt::UserRole + 3).toString(),
                 QStringLiteral("Not configured"));
        channels.resize(260, 160);
        channels.show();
        QVERIFY(SidebarTesting::saveScreenshot(&channels, QStringLiteral("daq-channels")));

        // What the channel settings store is what the logger writes: Y 50 -> 5 V.
        logger->setEnabled(true);
        // The luminance is the first argument, so LuminanceField reads 50 whatever the
        // chromaticity is.
        Application::IMeasurementPtr measurement(
            new StandardMeasurement(Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                Spectrane::Tristimulus::fromYxy(50, 0.3127, 0.329),
                Spectrane::ColorMatchingFunctionType(0), QDateTime::currentDateTime()))));
        logger->logMeasurement(measurement);
        // A single write shows that channel 1, which is not configured, is skipped. For channel 0
        // the value is 0 + (50 - 0) / (100 - 0) * (10 - 0) = 5, sent with range id 3.
        QCOMPARE(daq->outputs.size(), 1);
        QCOMPARE(daq->outputs.at(0).channel, 0);
        QCOMPARE(daq->outputs.at(0).value, 5.0);
        QCOMPARE(daq->outputs.at(0).range, 3);
        logger->setDaq(Daq::DaqPtr());
    }

    void channelSettingsValidateBeforeStoring_data()
    {
        // Field and range are combo box positions, not ids. Position 0 means nothing chosen, field
        // 1 is the luminance field with id 10, and range 1 is the volt range with id 3.
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("range");
        QTest::addColumn<QList<double>>("levels"); // lower in, upper in, lower out, upper out
        QTest::addColumn<QString>("message");
        QList<double> const good { 0, 100, 0, 10 };
        // Each faulty row breaks one rule and keeps the rest valid, so the message can be traced
        // to that rule.
        QTest::newRow("no field") << 0 << 1 << good << "Field selection is required.";
        QTest::newRow("no range") << 1 << 0 << good << "Range selection is required.";
        // With inputs 50 and 50 the input span is 0, and scaling would have to divide by it.
        QTest::newRow("equal inputs")
            << 1 << 1 << QList<double> { 50, 50, 0, 10 } << "Invalid Input/Out level selection.";
        QTest::newRow("equal outputs")
            << 1 << 1 << QList<double> { 0, 100, 5, 5 } << "Invalid Input/Out level selection.";
        // The empty message marks the row that must be accepted.
        QTest::newRow("valid") << 1 << 1 << good << QString();
    }
    void channelSettingsValidateBeforeStoring()
    {
        QFETCH(int, field);
        QFETCH(int, range);
        QFETCH(QList<double>, levels);
        QFETCH(QString, message);
        auto logger = daqLogger();
        auto daq = QSharedPointer<RecordingDaq>::create();
        logger->setDaq(daq);

        DaqChannelSettings dialog;
        dialog.setFields({ MeasurementDataFieldPtr(new LuminanceField), textField() });
        dialog.setDataLogger(logger);
        dialog.setCurrentChannel(0);
        dialog.show();
        auto *fields = child<QComboBox>(&dialog, "comboBoxField");
        auto *ranges = child<QComboBox>(&dialog, "comboBoxRange");
        QCOMPARE(fields->count(), 2); // "None" and the numeric field only
        // One entry for no range plus the two ranges of RecordingDaq.
        QCOMPARE(ranges->count(), 3);
        QVERIFY(!child<QPushButton>(&dialog, "buttonBox")); // not a button
        // Prev and Next are found by their text, including the mnemonic sign, among all the
        // dialog's push buttons, so a changed caption ends the case at the check below.
        QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
        QPushButton *prev = nullptr, *next = nullptr;
        for (QPushButton *b : buttons) {
            if (b->text() == "&Prev")
                prev = b;
            if (b->text() == "&Next")
                next = b;
        }
        QVERIFY(prev && next);
        // Channel 0 of two is shown, so there is nothing before it and one channel after it.
        QVERIFY(!prev->isEnabled());
        QVERIFY(next->isEnabled());

        fields->setCurrentIndex(field);
        // The range has to be chosen before the levels are set: it limits the output boxes, and a
        // spin box clamps a value that lies outside its limits at the time.
        ranges->setCurrentIndex(range);
        if (range == 1) {
            // The volt range bounds the output values.
            QCOMPARE(child<QDoubleSpinBox>(&dialog, "doubleSpinBoxUpperOut")->maximum(), 10.0);
        }
        child<QDoubleSpinBox>(&dialog, "doubleSpinBoxLowerIn")->setValue(levels[0]);
        child<QDoubleSpinBox>(&dialog, "doubleSpinBoxUpperIn")->setValue(levels[1]);
        child<QDoubleSpinBox>(&dialog, "doubleSpinBoxLowerOut")->setValue(levels[2]);
        child<QDoubleSpinBox>(&dialog, "doubleSpinBoxUpperOut")->setValue(levels[3]);
        QVERIFY(SidebarTesting::saveScreenshot(&dialog, QStringLiteral("daq-channel-settings")));

        // Next: a fault is named and the channel stays.
        next->click();
        // A reference, so messages added by later clicks show up in it as well.
        auto &messages = fixture->dialogs().messages;
        if (message.isEmpty()) {
            QVERIFY(messages.isEmpty());
            QCOMPARE(dialog.currentChannel(), 1);
            // The title counts from one while currentChannel() counts from zero, so channel 1 is
            // shown as 2.
            QCOMPARE(child<QLabel>(&dialog, "labelChannelTitle")->text(), QStringLiteral("2"));
            QVERIFY(prev->isEnabled());
            QVERIFY(!next->isEnabled());
            // Moving on has stored channel 0, and as ids: field position 1 became id 10 and range
            // position 1 became id 3.
            QCOMPARE(logger->fieldId(0), 10);
            QCOMPARE(logger->units(0).upperUnits(), 10.0);
            QCOMPARE(logger->units(0).rangeId(), 3);
            return;
        }
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).title, QStringLiteral("Channel Settings"));
        QCOMPARE(messages.at(0).text, message);
        QCOMPARE(dialog.currentChannel(), 0);

        // OK with the same fault: named again, nothing stored, still open.
        child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        // The list still holds the message from Next, so the same fault named again makes two.
        QCOMPARE(messages.size(), 2);
        QVERIFY(dialog.isVisible());
        // The value -1 is what a channel without a field reports.
        QCOMPARE(logger->fieldId(0), -1);
        QVERIFY(logger->units(0).isEmpty());
        logger->setDaq(Daq::DaqPtr());
    }

    void theVirtualDeviceIsConfiguredWithoutRanges()
    {
        auto logger = daqLogger();
        // The device is created directly from a temporary factory, so this case needs neither the
        // table of factories nor the selector.
        logger->setDaq(VirtualDaqFactory().createDaq("KV USB-900"));
        DaqChannelSettings dialog;
        dialog.setFields({ MeasurementDataFieldPtr(new LuminanceField) });
        dialog.setDataLogger(logger);
        dialog.setCurrentChannel(3);
        dialog.show();
        // A device without ranges leaves just the entry for no range. Position 0 must therefore be
        // accepted here, whereas for RecordingDaq it leads to the message that a range is
        // required.
        QCOMPARE(child<QComboBox>(&dialog, "comboBoxRange")->count(), 1);
        child<QComboBox>(&dialog, "comboBoxField")->setCurrentIndex(1);
        QVERIFY(child<QDoubleSpinBox>(&dialog, "doubleSpinBoxUpperIn")->isEnabled());
        // Only the upper ends are set; the lower ones keep the values the dialog gave them, and
        // the result must still count as valid scaling.
        child<QDoubleSpinBox>(&dialog, "doubleSpinBoxUpperIn")->setValue(200);
        child<QDoubleSpinBox>(&dialog, "doubleSpinBoxUpperOut")->setValue(5);
        child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        QVERIFY(fixture->dialogs().messages.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(logger->fieldId(3), 10);
        QCOMPARE(logger->units(3).upperLevel(), 200.0);
        QVERIFY(logger->units(3).isValid());
        logger->setDaq(Daq::DaqPtr());
    }
};

VISTREL_TEST(TestDaqSelection)
#include "tst_daqselection.moc"
