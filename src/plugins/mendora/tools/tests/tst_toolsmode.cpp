// The Tools mode and its hardware-serialization and correction-factor
// tools against the simulated KV-610 and KV-410 over TCP and the KV-900.
#include "factorcells.h"
#include "mendoratesting.h"

#include <mendora/base/calibrationmodes.h>
#include <mendora/base/calibrationtitle.h>
#include <mendora/tools/correctionfactorstool.h>
#include <mendora/tools/hardwareserializationtool.h>
#include <mendora/tools/toolsmode.h>
#include <mendora/tools/wavelengthalignmenttool.h>

#include <amendis/factorsworkspace/correctionfactorsnavigatorwidget.h>
#include <amendis/factortables/correctionfactorsmodel.h>
#include <utils/dialogs/dialogseam.h>
#include <utils/fields/typedfield.h>
#include <utils/widgets/elidedlabel.h>

#include <testsupport/filesizelimit.h>
#include <testsupport/formpicture.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>
#include <tooleditorpicture.h>
#include <unwritablefolder.h>

#include <lampfixture.h>
#include <lumentor/ollampfactory.h>

#include <colorimeter/virtualcolorimeter.h>
#include <corvane/devices/containslamp.h>
#include <corvane/devices/lampmanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/shell/iapplication.h>
#include <corvane/testing/jobssettled.h>

#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>

#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

#include <memory>

#include <optional>

using namespace MendoraTest;

namespace {

// The questions (Yes and No) and the other boxes shown, as "title|text".
QStringList toolsTestQuestions;
QStringList toolsTestMessages;

// A tool that works on a lamp, as the calibration program adds fourth.
class LampUsingTool : public Calibrator::CorrectionFactorsTool, public ContainsLamp
{
public:
    explicit LampUsingTool(Application::IApplication *application)
        : Calibrator::CorrectionFactorsTool(application)
    { }
    void lampChanged(bool taken) override { changes << taken; }
    QList<bool> changes;
};

QString toolsTestReadFile(QString const &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Every correction image the meter keeps, as its flash holds them: the
// head and chromaticity corrections and the element corrections.
QList<QByteArray> toolsTestFlash(KVSimulator const &simulator)
{
    QList<QByteArray> images { simulator.flashImage(16, 0), simulator.flashImage(22, 0) };
    for (short code : { short(40), short(45) })
        for (short index = 0; index < 8; ++index)
            images << simulator.flashImage(code, index);
    return images;
}

// Save clicked as the user does; the meter is written off the window's
// thread: back once the editor no longer waits for it.
void saveAndWait(Calibrator::CorrectionFactorsToolEditor *editor)
{
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([editor] { return !editor->isWaiting(); }, 60000));
}

} // namespace

class ToolsModeTest : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private:
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    // The boxes of every test: a question with no answer set up is
    // declined (No).
    std::unique_ptr<MessageBoxAnswers> m_boxes;

    Calibrator::CalibrationApplication *application() { return &*m_application; }

    QString storage() { return application()->namedPath(QStringLiteral("CalibrationStorage")); }

    void select(Meter::MeterPtr const &meter)
    {
        application()->meterManager()->setSelectedMeter(meter);
    }

    template<typename Status> static Status *statusOf(Calibrator::ToolsMode &mode)
    {
        for (QWidget *widget : mode.statusWidgets())
            if (auto *status = qobject_cast<Status *>(widget))
                return status;
        return nullptr;
    }

private slots:
    void initTestCase() { Lumentor::OLLampFactory::LoadLampFactory(); }

    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        toolsTestQuestions.clear();
        toolsTestMessages.clear();
        m_boxes.reset(new MessageBoxAnswers);
        m_boxes->onAsked([](MessageBoxAnswers::Asked const &asked) {
            QString const shown = asked.box.title + QLatin1Char('|') + asked.box.text;
            if (asked.box.buttons & QMessageBox::Yes)
                toolsTestQuestions << shown;
            else
                toolsTestMessages << shown;
        });
    }

    void cleanup()
    {
        select(Meter::MeterPtr());
        m_boxes.reset();
        m_application.reset();
        m_home.reset();
    }

    // Without a meter the page says so and can close.
    void noMeter()
    {
        Calibrator::ToolsMode mode(application());
        mode.show();
        QCOMPARE(mode.number(), int(Calibrator::CalibrationModeTools));
        QCOMPARE(mode.title()->title(), QStringLiteral("Calibration Tools"));
        QVERIFY(mode.emptyLabel()->isVisible());
        QCOMPARE(mode.emptyLabel()->text(), QStringLiteral("No tools available."));
        QVERIFY(mode.statusWidgets().isEmpty());
        QCOMPARE(mode.tools().size(), 3);
        QVERIFY(qobject_cast<Calibrator::HardwareSerializationTool *>(mode.tools().at(0).data()));
        QVERIFY(qobject_cast<Calibrator::WavelengthAlignmentTool *>(mode.tools().at(1).data()));
        QVERIFY(qobject_cast<Calibrator::CorrectionFactorsTool *>(mode.tools().at(2).data()));
        QVERIFY(mode.canClose());
        QVERIFY(!mode.canCapture());
    }

    // The mode knows its tools through the interface ids alone: each tool
    // answers the meter-tool and the tool id with those parts of itself.
    void toolsAnswerTheirInterfaceIds()
    {
        QCOMPARE(QByteArray(qobject_interface_iid<Application::ITool *>()),
                 QByteArray("tesmira.application.ITool/1.0"));
        QCOMPARE(QByteArray(qobject_interface_iid<Application::IMeterTool *>()),
                 QByteArray("tesmira.application.IMeterTool/1.0"));
        Calibrator::ToolsMode mode(application());
        QCOMPARE(mode.tools().size(), 3);
        for (auto const &tool : mode.tools()) {
            QObject *object = tool.data();
            auto *meterTool = dynamic_cast<Application::IMeterTool *>(object);
            QVERIFY(meterTool);
            QCOMPARE(object->qt_metacast("tesmira.application.IMeterTool/1.0"),
                     static_cast<void *>(meterTool));
            QCOMPARE(object->qt_metacast("tesmira.application.ITool/1.0"),
                     static_cast<void *>(static_cast<Application::ITool *>(meterTool)));
            QCOMPARE(qobject_cast<Application::IMeterTool *>(object), meterTool);
        }
    }

    void toolsForMeters_data()
    {
        QTest::addColumn<QString>("meter");
        QTest::addColumn<bool>("open");
        // Enabled states of serialization, alignment, factors; empty: none
        // listed.
        QTest::addColumn<QList<bool>>("enabled");
        QTest::newRow("open KV-610") << "KV-610" << true << QList<bool> { true, true, true };
        QTest::newRow("closed KV-610") << "KV-610" << false << QList<bool> { false, false, false };
        QTest::newRow("open KV-410: no alignment")
            << "KV-410" << true << QList<bool> { true, false, true };
        QTest::newRow("KV-900") << "KV-900" << true << QList<bool>();
    }

    void toolsForMeters()
    {
        QFETCH(QString, meter);
        QFETCH(bool, open);
        QFETCH(QList<bool>, enabled);
        Calibrator::ToolsMode mode(application());
        mode.show();
        std::unique_ptr<SimulatedMeter> kv;
        Meter::MeterPtr chosen;
        if (meter == "KV-900") {
            chosen = Meter::MeterPtr(new Colorimeter::VirtualColorimeter("KV-900"));
        } else {
            kv.reset(new SimulatedMeter(meter == "KV-610" ? KVImages::kv610("12345")
                                                          : KVImages::kv410("12345")));
            QVERIFY(kv->listening);
            chosen = kv->meter;
        }
        if (open)
            QVERIFY(chosen->open());
        select(chosen);
        QList<QWidget *> const widgets = mode.statusWidgets();
        QCOMPARE(widgets.size(), enabled.size());
        QCOMPARE(mode.emptyLabel()->isVisible(), enabled.isEmpty());
        if (enabled.isEmpty())
            return;
        QVERIFY(qobject_cast<Calibrator::HardwareSerializationToolStatus *>(widgets.at(0)));
        QVERIFY(qobject_cast<Calibrator::WavelengthAlignmentToolStatus *>(widgets.at(1)));
        QVERIFY(qobject_cast<Calibrator::CorrectionFactorsToolStatus *>(widgets.at(2)));
        for (int i = 0; i < widgets.size(); ++i)
            QCOMPARE(widgets.at(i)->isEnabled(), enabled.at(i));
        if (meter == "KV-610" && open)
            screenshot(&mode, QStringLiteral("mendora-tools.png"));
        // Opening or closing the meter re-judges the widgets.
        if (open) {
            chosen->close();
            for (QWidget *widget : mode.statusWidgets())
                QVERIFY(!widget->isEnabled());
        }
    }

    // The page with an open KV-610's three tools listed, shown at a fixed
    // size: its picture (the title, each tool's panel with its texts,
    // buttons, geometry, size policies and layouts, and the focus chain)
    // equals the stored one in forms/, whether the panels are written in
    // code or in designer files.
    void toolsPageFormStaysAsStored()
    {
        Calibrator::ToolsMode mode(application());
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.listening);
        QVERIFY(kv.meter->open());
        select(kv.meter);
        QCOMPARE(mode.statusWidgets().size(), 3);
        QString difference;
        QVERIFY2(TestSupport::FormPicture::shownAsStored(
                     &mode, QSize(900, 500),
                     QStringLiteral(TEST_SOURCE_DIR "/tools/tests/forms/toolspage.txt"),
                     &difference),
                 qPrintable(difference));
    }

    // Launching a tool shows its editor; launching another closes the
    // first; the editor's Cancel brings the list back; closing the meter
    // closes an open tool.
    void launchingAndClosing()
    {
        Calibrator::ToolsMode mode(application());
        mode.resize(900, 500);
        mode.show();
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.meter->open());
        select(kv.meter);
        auto *factors = statusOf<Calibrator::CorrectionFactorsToolStatus>(mode);
        QVERIFY(factors);
        QTest::mouseClick(factors->editButton(), Qt::LeftButton);
        auto *factorsEditor
            = qobject_cast<Calibrator::CorrectionFactorsToolEditor *>(mode.currentEditor());
        QVERIFY(editorSettled(factorsEditor));
        QCOMPARE(mode.pageStack()->currentWidget(), factorsEditor);
        // Open with nothing edited, the tool holds nothing a quit would lose.
        QVERIFY(mode.canClose());

        // The list is no longer shown, so the alignment tool is launched as
        // its status widget would.
        auto *alignment
            = qobject_cast<Calibrator::WavelengthAlignmentTool *>(mode.tools().at(1).data());
        emit alignment->launchTool(0);
        auto *alignmentEditor
            = qobject_cast<Calibrator::WavelengthAlignmentToolEditor *>(mode.currentEditor());
        QVERIFY(alignmentEditor);
        QCOMPARE(mode.currentTool(), alignment);
        QVERIFY(!factorsEditor->isVisible());
        QVERIFY(
            !qobject_cast<Calibrator::CorrectionFactorsTool *>(mode.tools().at(2).data())->meter());

        QTest::mouseClick(alignmentEditor->cancelButton(), Qt::LeftButton);
        QVERIFY(!mode.currentTool());
        QCOMPARE(mode.pageStack()->currentIndex(), 0);
        QVERIFY(mode.canClose());
        QVERIFY(!alignment->meter()); // cleared on close, until the next launch

        QTest::mouseClick(factors->editButton(), Qt::LeftButton);
        QVERIFY(mode.currentTool());
        // The meter refuses to close while the editor still reads it.
        QVERIFY(editorSettled(
            qobject_cast<Calibrator::CorrectionFactorsToolEditor *>(mode.currentEditor())));
        QTRY_VERIFY(!kv.meter->isBusy());
        QVERIFY(kv.meter->close());
        QVERIFY(!mode.currentTool());
        QCOMPARE(mode.pageStack()->currentIndex(), 0);
        for (QWidget *widget : mode.statusWidgets())
            QVERIFY(!widget->isEnabled());

        // A launch from something that is not a tool opens nothing.
        QObject stranger;
        connect(&stranger, &QObject::objectNameChanged, &mode,
                [&mode]() { QMetaObject::invokeMethod(&mode, "openTool", Q_ARG(int, 0)); });
        stranger.setObjectName(QStringLiteral("x"));
        QVERIFY(!mode.currentTool());
    }

    void formatHex_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("three") << QByteArray("\x0a\xff\x00", 3) << "0x0a,ff,00";
        QTest::newRow("one") << QByteArray("\x7f", 1) << "0x7f";
        QTest::newRow("none") << QByteArray() << "";
    }

    void formatHex()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(Calibrator::HardwareSerializationToolStatus::formatHex(bytes), text);
    }

    // Verify reads the hardware serial number back: the box shows the read
    // line, the log in the meter's folder gets one framed report per run.
    void verifyAppendsFramedReports()
    {
        MessageBoxAnswers &boxes = *m_boxes;
        Calibrator::ToolsMode mode(application());
        mode.show();
        SimulatedMeter kv(KVImages::kv610("12345"));
        kv.simulator->setHardwareSerialNumber(QByteArray("\x0a\xff\x00\x01\x02\x03", 6));
        QVERIFY(kv.meter->open());
        select(kv.meter);
        auto *status = statusOf<Calibrator::HardwareSerializationToolStatus>(mode);
        QVERIFY(status);
        QVERIFY(status->verifyButton()->isEnabled());
        QVERIFY(status->programButton()->isEnabled());
        QVERIFY(!status->resetGroup()->isVisible());

        for (int run = 0; run < 2; ++run) {
            QString text;
            QString title;
            boxes.answerNext(QMessageBox::Ok, &text, &title);
            QTest::mouseClick(status->verifyButton(), Qt::LeftButton);
            QVERIFY(CorvaneTesting::jobsSettled());
            QCOMPARE(title, QStringLiteral("H/W Serialization"));
            QCOMPARE(text, QStringLiteral("Hardware SN - Read   : 0x0a,ff,00,01,02,03\n"));
        }
        QString const path = storage() + QStringLiteral("/61012345/HardwareSN61012345.txt");
        QString const log = toolsTestReadFile(path);
        QString const rule = QString(79, QLatin1Char('-'));
        QString const head = rule
            + QStringLiteral("\n| Hardware serialization report for KV-610 S/N 12345\n") + rule
            + QStringLiteral("\nHardware SN - Read   : 0x0a,ff,00,01,02,03\n\n"
                             "Hardware serialization completed on ");
        QCOMPARE(log.count(head), 2);
        QVERIFY(log.startsWith(head));
        QVERIFY(log.endsWith(QStringLiteral("\n\n****\n\n")));
        QCOMPARE(log.count(QStringLiteral("****")), 2);
    }

    // Program writes, then compares; a failing interface test fails the
    // write: both error lines, no compare, the error text alone in a
    // critical box.
    void programAndItsFailure()
    {
        MessageBoxAnswers &boxes = *m_boxes;
        Calibrator::ToolsMode mode(application());
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.meter->open());
        select(kv.meter);
        auto *status = statusOf<Calibrator::HardwareSerializationToolStatus>(mode);
        QVERIFY(status);
        QString path = storage() + QStringLiteral("/61012345/HardwareSN61012345.txt");

        // Asked first; No sends nothing to the meter's hardware and writes
        // no report.
        int const tunnelBefore = kv.simulator->tunnelRequests().size();
        QTest::mouseClick(status->programButton(), Qt::LeftButton);
        QCOMPARE(toolsTestQuestions,
                 QStringList { "H/W Serialization|Are you sure you want to program the hardware "
                               "serial number of the <b>KV-610 S/N 12345</b>?" });
        QCOMPARE(kv.simulator->tunnelRequests().size(), tunnelBefore);
        QVERIFY(!QFile::exists(path));

        boxes.answerNext(QMessageBox::Yes);
        QString text;
        boxes.answerNext(QMessageBox::Ok, &text);
        QTest::mouseClick(status->programButton(), Qt::LeftButton);
        QVERIFY(CorvaneTesting::jobsSettled());
        QVERIFY2(text.startsWith(QStringLiteral("Hardware SN - Compare : 0x")), qPrintable(text));
        QVERIFY(kv.simulator->tunnelRequests().size() > tunnelBefore);
        QString log = toolsTestReadFile(path);
        QVERIFY(log.contains(QStringLiteral("Hardware SN - Write   : 0x")));
        QVERIFY(log.contains(QStringLiteral("Hardware SN - Compare : 0x")));

        QFile::remove(path);
        // An echo of the interface test the firmware would not give.
        float const wrong = 10.01f;
        kv.simulator->setTunnelEchoPatch(36, QByteArray(reinterpret_cast<char const *>(&wrong), 4));
        boxes.answerNext(QMessageBox::Yes);
        boxes.answerNext(QMessageBox::Ok);
        QTest::mouseClick(status->programButton(), Qt::LeftButton);
        QVERIFY(CorvaneTesting::jobsSettled());
        QString const reason
            = QStringLiteral("Pre-Calibration not supported by instrument firmware");
        QCOMPARE(boxes.last().box.icon, QMessageBox::Critical);
        QCOMPARE(boxes.last().box.text, reason);
        // What the meter says is shown as it is, never as markup.
        QCOMPARE(boxes.last().box.textFormat, Qt::PlainText);
        log = toolsTestReadFile(path);
        QVERIFY(log.contains(QStringLiteral("Hardware SN - Write Error: ") + reason + "\n"));
        QVERIFY(log.contains(QStringLiteral("Hardware SN - Compare Error: ") + reason + "\n"));
        QVERIFY(!log.contains(QStringLiteral("Compare :")));
    }

    // A serial number from the instrument names the folder and the file
    // only as a cleaned part: "../x" stays inside the storage folder.
    void serialNumberCannotLeaveTheStorage()
    {
        MessageBoxAnswers &boxes = *m_boxes;
        Calibrator::ToolsMode mode(application());
        SimulatedMeter kv(KVImages::kv610("../x"));
        QVERIFY(kv.meter->open());
        select(kv.meter);
        auto *tool
            = qobject_cast<Calibrator::HardwareSerializationTool *>(mode.tools().at(0).data());
        QCOMPARE(tool->logFileName(), QStringLiteral("HardwareSN610___x.txt"));
        auto *factors
            = qobject_cast<Calibrator::CorrectionFactorsTool *>(mode.tools().at(2).data());
        QCOMPARE(factors->meterFolder(), QStringLiteral("610___x"));
        auto *status = statusOf<Calibrator::HardwareSerializationToolStatus>(mode);
        boxes.answerNext(QMessageBox::Ok);
        QTest::mouseClick(status->verifyButton(), Qt::LeftButton);
        QVERIFY(CorvaneTesting::jobsSettled());
        QVERIFY(QFile::exists(storage() + QStringLiteral("/610___x/HardwareSN610___x.txt")));
        QStringList written;
        QDirIterator files(QFileInfo(storage()).absolutePath(), QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext())
            written << files.next();
        QCOMPARE(written.filter(QStringLiteral("HardwareSN")).size(), 1);
    }

    // A report that cannot be written is said in the box, with the file.
    void lostReportIsShown()
    {
        MessageBoxAnswers &boxes = *m_boxes;
        Calibrator::ToolsMode mode(application());
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.meter->open());
        select(kv.meter);
        // A file where the meter's folder should be.
        QDir().mkpath(storage());
        QFile blocker(storage() + QStringLiteral("/61012345"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto *status = statusOf<Calibrator::HardwareSerializationToolStatus>(mode);
        QString text;
        boxes.answerNext(QMessageBox::Ok, &text);
        QTest::mouseClick(status->verifyButton(), Qt::LeftButton);
        QVERIFY(CorvaneTesting::jobsSettled());
        QVERIFY2(text.contains(QStringLiteral("The report was not written to")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("HardwareSN61012345.txt")));
    }

    // The factor editor lists the KV-610's sets, shows the first, and
    // saves, after Yes only, into <storage>/61012345/.
    void correctionFactorsEditAndSave()
    {
        Calibrator::ToolsMode mode(application());
        mode.show();
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.meter->open());
        select(kv.meter);
        auto *status = statusOf<Calibrator::CorrectionFactorsToolStatus>(mode);
        QTest::mouseClick(status->editButton(), Qt::LeftButton);
        auto *editor
            = qobject_cast<Calibrator::CorrectionFactorsToolEditor *>(mode.currentEditor());
        QVERIFY(editorSettled(editor));
        QStandardItemModel *rows = editor->navigator()->model();
        QStringList labels;
        for (int row = 0; row < rows->rowCount(); ++row)
            labels << rows->item(row)->text();
        QCOMPARE(labels,
                 (QStringList { "Photometric", "Exposure Linearity", "Temperature Linearity" }));
        QCOMPARE(editor->titleLabel()->fullText(),
                 QStringLiteral("Correction Factors: Photometric"));
        auto *model = qobject_cast<Amendis::CorrectionFactorsModel *>(editor->tableView()->model());
        QVERIFY(model);
        QVERIFY(model->rowCount() > 0);
        screenshot(&mode, QStringLiteral("mendora-correctionfactors.png"));

        // The set writes the images it changed: one edit first.
        QModelIndex const cell = firstEditableCell(model);
        QVERIFY(cell.isValid());
        QVERIFY(model->setData(cell, 1.25, Qt::EditRole));
        QString const folder = storage() + QStringLiteral("/61012345");
        saveAndWait(editor);
        QCOMPARE(toolsTestQuestions.size(), 1);
        QVERIFY(toolsTestQuestions.first().startsWith(QStringLiteral("Save Correction Factors|")));
        QVERIFY(toolsTestQuestions.first().contains(QStringLiteral("<b>Photometric</b>")));
        QVERIFY(!QDir(folder).exists());
        m_boxes->answerNext(QMessageBox::Yes);
        saveAndWait(editor);
        QVERIFY2(QDir(folder).exists(), qPrintable(toolsTestMessages.join(QLatin1Char('\n'))));
        QVERIFY(!QDir(folder).entryList(QDir::Files).isEmpty());
        QCOMPARE(toolsTestMessages,
                 QStringList { "Save Correction Factors|The Photometric Correction Factors were "
                               "saved to the instrument." });
    }

    // Cancel after an edit asks first: No stays in the editor with the
    // edit; Yes leaves it unsaved. The edit survives and shows again on
    // Edit; Load after Yes brings the meter's values back; Cancel empties
    // the list meanwhile.
    // The correction factors editor's form as it opens without a meter,
    // shown at a fixed size: its picture (every widget with its texts,
    // geometry, visibility, size hints and layouts, and the focus chain)
    // equals the stored one in forms/, whether the form is written in code
    // or in a designer file.
    void correctionFactorsFormStaysAsStored()
    {
        Calibrator::CorrectionFactorsTool tool(application());
        QString const difference = MendoraTest::toolEditorPictureDifference(
            tool, QStringLiteral(TEST_SOURCE_DIR "/tools/tests/forms/correctionfactors.txt"));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void editAfterCancel()
    {
        Calibrator::ToolsMode mode(application());
        mode.resize(900, 500);
        mode.show();
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.meter->open());
        select(kv.meter);
        auto *status = statusOf<Calibrator::CorrectionFactorsToolStatus>(mode);
        QTest::mouseClick(status->editButton(), Qt::LeftButton);
        auto *editor
            = qobject_cast<Calibrator::CorrectionFactorsToolEditor *>(mode.currentEditor());
        QVERIFY(editorSettled(editor));
        QAbstractItemModel *table = editor->tableView()->model();
        QModelIndex const cell = firstEditableCell(table);
        QVERIFY(cell.isValid());
        int const row = cell.row();
        int const column = cell.column();
        QVariant const original = table->data(cell, Qt::EditRole);
        QVERIFY(table->setData(cell, 1.2345, Qt::EditRole));
        QString const edited = table->data(cell, Qt::DisplayRole).toString();
        // The edit not saved holds the workspace open, and says so.
        QVERIFY(!mode.canClose());
        QCOMPARE(mode.pendingWork(),
                 QStringLiteral("The correction factors tool holds changes that are not saved."));

        QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
        QCOMPARE(toolsTestQuestions,
                 QStringList { "Correction Factors|The correction factors were edited and not "
                               "saved to the instrument. Leave the editor without saving them?" });
        QCOMPARE(mode.currentEditor(), editor);
        m_boxes->answerNext(QMessageBox::Yes);
        QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
        QVERIFY(!mode.currentTool());
        QCOMPARE(editor->navigator()->model()->rowCount(), 0);
        // Left without saving, as the user chose: nothing holds the quit.
        QVERIFY(mode.canClose());

        QTest::mouseClick(status->editButton(), Qt::LeftButton);
        QCOMPARE(mode.currentEditor(), editor);
        QVERIFY(editorSettled(editor));
        table = editor->tableView()->model();
        QCOMPARE(table->data(table->index(row, column), Qt::DisplayRole).toString(), edited);

        m_boxes->answerNext(QMessageBox::Yes);
        QTest::mouseClick(editor->loadButton(), Qt::LeftButton);
        QVERIFY(toolsTestQuestions.last().startsWith(QStringLiteral("Load Correction Factors|")));
        QCOMPARE(table->data(table->index(row, column), Qt::EditRole), original);
    }

    // Numbers no meter can take, or that are no factor, typed into the
    // first cell of every set the meter offers (the KV-610's photometric
    // and linearity factors, the KV-410's photometric, chromaticity and
    // range factors are factors kept as 32-bit floats, its dark offsets
    // 16-bit words): each is refused in
    // words under the cell while it is typed, the text stays as typed with
    // no box put over it, Save is off meanwhile, and the cell keeps its
    // value; a confirmed Save of each set then says that nothing changed and
    // leaves every correction image in the meter's flash as it was.
    void refusedFactorInputs_data()
    {
        QTest::addColumn<QString>("meter");
        QTest::addColumn<int>("sets");
        QTest::newRow("KV-610") << "KV-610" << 3;
        QTest::newRow("KV-410") << "KV-410" << 4;
    }

    void refusedFactorInputs()
    {
        QFETCH(QString, meter);
        QFETCH(int, sets);
        // What is typed, and the refusal for a factor and for a dark offset
        // (none: an offset takes the number).
        struct Input
        {
            QString typed;
            QString factor;
            QString offset;
        };
        // A factor lies within three decades of 1, as a calibration takes it:
        // "1e3" typed for "1.3" is no factor.
        QString const span = QStringLiteral("Must be from 0.001 to 1000.");
        QList<Input> const inputs = {
            { "inf", "Not a finite number.", "Not a finite number." },
            { QStringLiteral("1") + QString(308, QLatin1Char('0')), span,
              "Must be from 0 to 65535." },
            { QStringLiteral("1") + QString(38, QLatin1Char('0')), span,
              "Must be from 0 to 65535." },
            { QStringLiteral("0.") + QString(37, QLatin1Char('0')) + "1", span,
              "Must be a whole number." },
            { "5000", span, "" },
            { "1e39", "Type the number in plain digits, without an exponent.",
              "Type the number in plain digits, without an exponent." },
            { "-3", span, "Must be from 0 to 65535." },
            { "0", span, "" },
            { "NaN", "Not a number.", "Not a number." },
            { "abc", "Not a number.", "Not a number." },
            { "", "Enter a number.", "Enter a number." },
            { "1,5", "Write decimals after \".\", without \",\" between digits.",
              "Must be a whole number, without \",\" between digits." },
        };
        Calibrator::ToolsMode mode(application());
        mode.resize(900, 500);
        mode.show();
        SimulatedMeter kv(meter == "KV-610" ? KVImages::kv610("12345") : KVImages::kv410("12345"));
        QVERIFY(kv.meter->open());
        select(kv.meter);
        QList<QByteArray> const flashBefore = toolsTestFlash(*kv.simulator);
        QTest::mouseClick(statusOf<Calibrator::CorrectionFactorsToolStatus>(mode)->editButton(),
                          Qt::LeftButton);
        auto *editor
            = qobject_cast<Calibrator::CorrectionFactorsToolEditor *>(mode.currentEditor());
        QVERIFY(editorSettled(editor));
        QTreeView *navigator = editor->navigator()->view();
        QCOMPARE(navigator->model()->rowCount(), sets);
        // Every save asked is answered Yes.
        m_boxes->answerUnsetWith(QMessageBox::Yes);
        for (int row = 0; row < sets; ++row) {
            QModelIndex const item = navigator->model()->index(row, 0);
            QString const name = item.data().toString();
            QTest::mouseClick(navigator->viewport(), Qt::LeftButton, Qt::NoModifier,
                              navigator->visualRect(item).center());
            QVERIFY(editorSettled(editor));
            QCOMPARE(editor->titleLabel()->fullText(),
                     QStringLiteral("Correction Factors: ") + name);
            QTableView *view = editor->tableView();
            QModelIndex const cell = firstEditableCell(view->model());
            QVERIFY2(cell.isValid(), qPrintable(name));
            QString const shown = cell.data(Qt::DisplayRole).toString();
            for (Input const &input : inputs) {
                QString const refusal
                    = name == QLatin1String("Dark Offsets") ? input.offset : input.factor;
                if (refusal.isEmpty())
                    continue;
                QString const what = name + QStringLiteral(": ") + input.typed;
                toolsTestMessages.clear();
                // The reason shows under the cell while the text is typed,
                // as under any typed field; Enter and Tab take nothing and
                // leave the text as typed, with no box over it; Esc leaves
                // the cell as it was.
                QPointer<QLineEdit> const line = typeOpenInCell(view, cell, input.typed);
                QVERIFY2(line, qPrintable(what));
                Utils::TypedField *watch = Utils::TypedField::of(line);
                QVERIFY2(watch && watch->reasonLabel(), qPrintable(what));
                QVERIFY2(watch->reasonLabel()->isVisible(), qPrintable(what));
                QVERIFY2(watch->reasonLabel()->text().endsWith(refusal),
                         qPrintable(watch->reasonLabel()->text()));
                for (Qt::Key key : { Qt::Key_Return, Qt::Key_Tab }) {
                    QTest::keyClick(line, key);
                    QCoreApplication::processEvents();
                    QVERIFY2(line, qPrintable(what));
                    QCOMPARE(line->text(), input.typed);
                    QVERIFY2(watch->reasonLabel()->isVisible(), qPrintable(what));
                }
                QVERIFY2(toolsTestMessages.isEmpty(),
                         qPrintable(toolsTestMessages.join(QLatin1Char('\n'))));
                QVERIFY2(cell.data(Qt::DisplayRole).toString() == shown, qPrintable(what));
                // Save is off while the cell holds a refused text: it would
                // save the set without it.
                QVERIFY2(!editor->saveButton()->isEnabled(), qPrintable(what));
                QPointer<QLabel> const reason = watch->reasonLabel();
                QTest::keyClick(line, Qt::Key_Escape);
                QTRY_VERIFY2(line.isNull(), qPrintable(what));
                QTRY_VERIFY2(reason.isNull() || !reason->isVisible(), qPrintable(what));
                QVERIFY2(cell.data(Qt::DisplayRole).toString() == shown, qPrintable(what));
                QVERIFY(toolsTestMessages.isEmpty());
                QVERIFY2(editor->saveButton()->isEnabled(), qPrintable(what));
            }
            // Nothing was taken: Save says so and writes nothing.
            toolsTestMessages.clear();
            saveAndWait(editor);
            QCOMPARE(toolsTestMessages,
                     QStringList { "Save Correction Factors|Nothing changed: the " + name
                                   + " Correction Factors in the instrument are as they were, "
                                     "and nothing was written." });
        }
        QCOMPARE(toolsTestFlash(*kv.simulator), flashBefore);
    }

    // The mode closed while a cell holds a refused text: the cell's editor
    // goes with the table, and its last word on the refusal reaches no part
    // of the factor editor already taken down (under the sanitizers a call
    // into it is reported).
    void closedWithARefusedCell()
    {
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.meter->open());
        QPointer<QLineEdit> line;
        QPointer<Calibrator::CorrectionFactorsToolEditor> editor;
        {
            Calibrator::ToolsMode mode(application());
            editor = openFactorsTool(application(), mode, kv.meter);
            QVERIFY(editor);
            QTableView *view = editor->tableView();
            QModelIndex const cell = firstEditableCell(view->model());
            QVERIFY(cell.isValid());
            line = typeOpenInCell(view, cell, QStringLiteral("abc"));
            QVERIFY(line);
            QVERIFY(!editor->saveButton()->isEnabled());
        }
        QVERIFY(editor.isNull());
        QVERIFY(line.isNull());
    }

    // Reset puts every factor of a set to its default; its question names
    // each factor that changes, with the value it holds now (the aperture's
    // 1.7 and the accessory's 1e-30; the overall factor holds 1), before
    // anything changes. No leaves the table as it was; Yes sets both to 1,
    // and Save writes them into the meter. A set at its defaults has nothing
    // to reset: the tool says so and asks nothing.
    void resetNamesWhatItChanges()
    {
        SimulatedMeter kv(KVImages::kv610("12345"));
        Tovani::KVApertureRadiometricCorrection aperture(kv.simulator->flashImage(40, 0));
        aperture.setAbsolutePhotometricIntensityFactor(Colorimeter::FactorMode1, 1.7);
        kv.simulator->setImage(40, 0, aperture.data());
        Tovani::KVAccessoryRadiometricCorrection accessory(kv.simulator->flashImage(45, 0));
        accessory.setAbsolutePhotometricIntensityFactor(Colorimeter::FactorMode1, 1e-30);
        kv.simulator->setImage(45, 0, accessory.data());
        Tovani::KVChromaticityCorrection chromaticity(kv.simulator->flashImage(22, 0));
        chromaticity.setOverallFactor(1.f, Colorimeter::SensorId(1));
        kv.simulator->setImage(22, 0, chromaticity.data());
        QVERIFY(kv.meter->open());
        Calibrator::ToolsMode mode(application());
        Calibrator::CorrectionFactorsToolEditor *editor
            = openFactorsTool(application(), mode, kv.meter);
        QVERIFY(editor);
        QVERIFY(chooseFactorSet(editor, QStringLiteral("Photometric")));
        QAbstractItemModel *table = editor->tableView()->model();
        QModelIndex const lens = cellNamed(table, QStringLiteral("Objective"), QString());
        QModelIndex const opening = cellNamed(table, QStringLiteral("1 deg"), QString());
        // Shown in plain digits, as a factor is typed: 1e-30 is 29 zeros
        // after the point, then 1.
        QString const tiny = QStringLiteral("0.") + QString(29, QLatin1Char('0')) + "1";
        QCOMPARE(lens.data(Qt::EditRole).toString(), tiny);

        QString const question
            = QStringLiteral(
                  "Reset Correction Factors|Are you sure you want to reset the <b>Photometric</b> "
                  "Correction Factors? This sets every factor of the set to its default value, and "
                  "changes these 2:<ul><li>1 deg: 1.7</li><li>Objective: %1</li></ul>")
                  .arg(tiny);
        m_boxes->answerNext(QMessageBox::No);
        QTest::mouseClick(editor->resetButton(), Qt::LeftButton);
        QCOMPARE(toolsTestQuestions, QStringList { question });
        QCOMPARE(lens.data(Qt::EditRole).toString(), tiny);
        QCOMPARE(opening.data(Qt::EditRole).toString(), QStringLiteral("1.7"));

        m_boxes->answerNext(QMessageBox::Yes);
        QTest::mouseClick(editor->resetButton(), Qt::LeftButton);
        QCOMPARE(toolsTestQuestions, QStringList({ question, question }));
        QCOMPARE(cellNamed(table, QStringLiteral("Objective"), QString()).data().toDouble(), 1.0);
        QCOMPARE(cellNamed(table, QStringLiteral("1 deg"), QString()).data().toDouble(), 1.0);
        m_boxes->answerNext(QMessageBox::Yes);
        saveAndWait(editor);
        QCOMPARE(toolsTestMessages,
                 QStringList { "Save Correction Factors|The Photometric Correction Factors were "
                               "saved to the instrument." });
        QCOMPARE(Tovani::KVAccessoryRadiometricCorrection(kv.simulator->flashImage(45, 0))
                     .absolutePhotometricIntensityFactor(Colorimeter::FactorMode1),
                 1.0);
        QCOMPARE(Tovani::KVApertureRadiometricCorrection(kv.simulator->flashImage(40, 0))
                     .absolutePhotometricIntensityFactor(Colorimeter::FactorMode1),
                 1.0);

        toolsTestQuestions.clear();
        toolsTestMessages.clear();
        QTest::mouseClick(editor->resetButton(), Qt::LeftButton);
        QVERIFY(toolsTestQuestions.isEmpty());
        QCOMPARE(toolsTestMessages,
                 QStringList { "Reset Correction Factors|Every factor of the Photometric "
                               "Correction Factors holds its default value already: a reset "
                               "changes nothing." });
    }

    // A good factor typed into the cell: asked for, written into the
    // meter's flash only after Yes, and the outcome told.
    void goodFactorIsConfirmedAndWritten()
    {
        Calibrator::ToolsMode mode(application());
        mode.resize(900, 500);
        mode.show();
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.meter->open());
        select(kv.meter);
        QList<QByteArray> const flashBefore = toolsTestFlash(*kv.simulator);
        QTest::mouseClick(statusOf<Calibrator::CorrectionFactorsToolStatus>(mode)->editButton(),
                          Qt::LeftButton);
        auto *editor
            = qobject_cast<Calibrator::CorrectionFactorsToolEditor *>(mode.currentEditor());
        QVERIFY(editorSettled(editor));
        // The photometric set's first row is the overall factor, which the
        // KV-610 keeps in its chromaticity correction.
        QTableView *view = editor->tableView();
        QModelIndex const cell = view->model()->index(0, 0);
        QCOMPARE(view->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("Overall"));
        QVERIFY(typeInCell(view, cell, QStringLiteral("1.25")));
        QCOMPARE(cell.data(Qt::DisplayRole).toDouble(), 1.25);

        saveAndWait(editor);
        QCOMPARE(toolsTestQuestions,
                 QStringList { QStringLiteral(
                     "Save Correction Factors|Are you sure you want to save the modified "
                     "<b>Photometric</b> Correction Factors to the instrument? Only these values "
                     "change:<ul><li>Overall: 1 \u2192 1.25</li></ul>") });
        QCOMPARE(toolsTestFlash(*kv.simulator), flashBefore);
        QVERIFY(toolsTestMessages.isEmpty());

        m_boxes->answerNext(QMessageBox::Yes);
        saveAndWait(editor);
        QCOMPARE(toolsTestMessages,
                 QStringList { "Save Correction Factors|The Photometric Correction Factors were "
                               "saved to the instrument." });
        Tovani::KVChromaticityCorrection const flash(kv.simulator->flashImage(22, 0));
        QCOMPARE(flash.overallFactor(Colorimeter::SensorId(1)), 1.25f);
        QVERIFY(toolsTestFlash(*kv.simulator) != flashBefore);
    }

    // The two tools that write a meter, Correction Factors > Save (the
    // overall factor typed 1.25) and H/W Serialization > Program, with the
    // meter's folder unwritable and with a disk that takes no more (a file
    // size limit far below the files): nothing reaches the meter (its
    // correction images in the flash as they were, no command to its
    // hardware), no file is left, and the box gives the cause, naming the
    // folder, and says that the meter was not changed. Without the fault
    // both go through.
    void toolStorageFaults_data()
    {
        QTest::addColumn<bool>("factors");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("correction factors, read-only folder") << true << true;
        QTest::newRow("correction factors, full disk") << true << false;
        QTest::newRow("hardware serialization, read-only folder") << false << true;
        QTest::newRow("hardware serialization, full disk") << false << false;
    }

    void toolStorageFaults()
    {
        MessageBoxAnswers &boxes = *m_boxes;
        QFETCH(bool, factors);
        QFETCH(bool, readOnly);
        Calibrator::ToolsMode mode(application());
        mode.resize(900, 500);
        mode.show();
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.meter->open());
        select(kv.meter);
        QString const folder = storage() + QStringLiteral("/61012345");
        QList<QByteArray> const flash = toolsTestFlash(*kv.simulator);
        int const hardwareCommands = kv.simulator->tunnelRequests().size();
        // Every write asked is answered Yes.
        boxes.answerUnsetWith(QMessageBox::Yes);
        QTableView *view = nullptr;
        Calibrator::CorrectionFactorsToolEditor *editor = nullptr;
        if (factors) {
            QTest::mouseClick(statusOf<Calibrator::CorrectionFactorsToolStatus>(mode)->editButton(),
                              Qt::LeftButton);
            editor = qobject_cast<Calibrator::CorrectionFactorsToolEditor *>(mode.currentEditor());
            QVERIFY(editorSettled(editor));
            view = editor->tableView();
            QVERIFY(typeInCell(view, view->model()->index(0, 0), QStringLiteral("1.25")));
        }
        auto const act = [&] {
            if (factors)
                saveAndWait(editor);
            else
                QTest::mouseClick(
                    statusOf<Calibrator::HardwareSerializationToolStatus>(mode)->programButton(),
                    Qt::LeftButton);
        };
        if (readOnly) {
            UnwritableFolder unwritable(folder);
            // Root without the right to mark a folder immutable (a
            // container) writes it from the pool's threads whatever its
            // modes: there is no read-only folder to try then.
            if (!unwritable.holds())
                QSKIP("No folder can be made unwritable for every thread here.");
            act();
        } else {
            Testing::FileSizeLimit limit(100);
            QVERIFY(limit.isActive());
            act();
        }
        QCOMPARE(toolsTestMessages.size(), 1);
        QString const said = toolsTestMessages.first();
        QVERIFY2(said.startsWith(factors
                                     ? QStringLiteral("Save Correction Factors|The Photometric "
                                                      "Correction Factors could not be saved.\n")
                                     : QStringLiteral("H/W Serialization|The hardware serial "
                                                      "number was not programmed: ")),
                 qPrintable(said));
        QVERIFY2(said.contains(folder), qPrintable(said));
        QVERIFY2(said.endsWith(QStringLiteral("\nThe meter was not changed.")), qPrintable(said));
        QCOMPARE(toolsTestFlash(*kv.simulator), flash);
        QCOMPARE(kv.simulator->tunnelRequests().size(), hardwareCommands);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());

        toolsTestMessages.clear();
        if (factors) {
            act();
            QCOMPARE(toolsTestMessages,
                     QStringList { "Save Correction Factors|The Photometric Correction Factors "
                                   "were saved to the instrument." });
            QVERIFY(toolsTestFlash(*kv.simulator) != flash);
            QVERIFY(QFile::exists(folder + QStringLiteral("/61012345.kvchroma")));
        } else {
            QString text;
            boxes.answerNext(QMessageBox::Yes);
            boxes.answerNext(QMessageBox::Ok, &text);
            act();
            QVERIFY(CorvaneTesting::jobsSettled());
            QVERIFY2(text.startsWith(QStringLiteral("Hardware SN - Compare : 0x")),
                     qPrintable(text));
            QVERIFY(kv.simulator->tunnelRequests().size() > hardwareCommands);
            QVERIFY(QFile::exists(folder + QStringLiteral("/HardwareSN61012345.txt")));
        }
    }

    // Types without a table: the wavelength set and an unknown type.
    void typesWithoutATable()
    {
        Calibrator::ToolsMode mode(application());
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.meter->open());
        select(kv.meter);
        auto *tool = qobject_cast<Calibrator::CorrectionFactorsTool *>(mode.tools().at(2).data());
        auto *editor
            = qobject_cast<Calibrator::CorrectionFactorsToolEditor *>(tool->createEditor(0, &mode));
        QCOMPARE(tool->createEditor(0, &mode), editor);
        editor->correctionTypeChanged(Colorimeter::CorrectionFactorsType(7));
        QCOMPARE(editor->titleLabel()->fullText(),
                 QStringLiteral("Correction Factors: Wavelength"));
        QVERIFY(!editor->tableView()->model());
        // Nothing to save, reset or load: nothing asked, whatever the answer.
        m_boxes->answerUnsetWith(QMessageBox::Yes);
        editor->saveEditor();
        editor->resetEditor();
        editor->loadEditor();
        QVERIFY(toolsTestQuestions.isEmpty());
        editor->correctionTypeChanged(Colorimeter::CorrectionFactorsType(9));
        // The prefix with no name after it; the eliding label keeps its text
        // without the blank at its end.
        QCOMPARE(editor->titleLabel()->fullText(), QStringLiteral("Correction Factors:"));
        QVERIFY(!editor->tableView()->model());

        // Switching back and forth leaves the table one selection model,
        // shared with its headers, on the model it shows.
        for (int i = 0; i < 100; ++i)
            editor->correctionTypeChanged(i % 2 ? Colorimeter::PhotometricCorrectionFactors
                                                : Colorimeter::RangeCorrectionFactors);
        QTableView *table = editor->tableView();
        QVERIFY(table->model());
        QList<QItemSelectionModel *> const selections
            = table->findChildren<QItemSelectionModel *>();
        QCOMPARE(selections.size(), 1);
        QCOMPARE(selections.first()->model(), table->model());
        QCOMPARE(table->verticalHeader()->selectionModel(), table->selectionModel());
    }

    // A fourth tool registered later that works on a lamp follows the lamp
    // manager's selection.
    void lampToolFollowsTheSelectedLamp()
    {
        LampFixture fixture;
        Calibrator::ToolsMode mode(application());
        auto *tool = new LampUsingTool(application());
        mode.registerTool(tool);
        QCOMPARE(mode.tools().size(), 4);
        QCOMPARE(mode.tools().last().data(), tool);
        QVERIFY(!tool->lamp());
        Application::LampManager *lamps = application()->lampManager();
        Lamp::LampPtr const lamp = lamps->addLamp(QByteArrayLiteral("OL-400CS"));
        QVERIFY(lamp);
        lamps->setSelectedLamp(lamp);
        QCOMPARE(tool->lamp(), lamp);
        lamps->setSelectedLamp(Lamp::LampPtr());
        QVERIFY(!tool->lamp());
        QCOMPARE(tool->changes, (QList<bool> { true, false }));
    }

    // A tool registered while a meter is selected (the program adds its
    // fourth when the mode is first shown, a meter chosen long before) is
    // listed with the others and follows the meter as they do.
    void toolRegisteredWithAMeterSelectedIsListed()
    {
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.listening);
        select(kv.meter);
        QVERIFY(kv.meter->open());
        Calibrator::ToolsMode mode(application());
        mode.show();
        QCOMPARE(mode.statusWidgets().size(), 3);
        auto *tool = new LampUsingTool(application());
        mode.registerTool(tool);
        QCOMPARE(mode.statusWidgets().size(), 4);
        QWidget *status = mode.statusWidgets().last();
        QVERIFY(qobject_cast<Calibrator::CorrectionFactorsToolStatus *>(status));
        QTRY_VERIFY(status->isVisible());
        QVERIFY(status->isEnabled());
        kv.meter->close();
        for (QWidget *widget : mode.statusWidgets())
            QVERIFY(!widget->isEnabled());
        select(Meter::MeterPtr());
        QVERIFY(mode.statusWidgets().isEmpty());
    }
};

VISTREL_TEST(ToolsModeTest)
#include "tst_toolsmode.moc"
