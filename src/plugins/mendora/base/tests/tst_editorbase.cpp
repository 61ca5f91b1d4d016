/*
 * Checks the behaviour of a calibration editor in isolation: stepping through selected steps,
 * action flags and mode, file names derived from a meter, log and data files, the cancel question,
 * the button bar and the remembered lamp. The fixture's init() builds a new home, application and
 * process before a test runs, and cleanup() takes them down again. Tests that need an editor
 * create it as a local on top of that application, so it is gone before cleanup() destroys the
 * application. Functions ending in _data() supply the rows that the function of the same name
 * fetches by column name.
 */
#include "mendoratesting.h"

#include <mendora/base/calibrationeditorcontrols.h>

#include <testsupport/testregistry.h>

#include <colorimeter/lampdata.h>
#include <corvane/libraries/lightsourcemanager.h>
#include <corvane/shell/actionmanager.h>

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>

using namespace MendoraTest;

// Qt Test runs all slots on one object of this class, so the members live on from test to test.
// Independence comes from init() and cleanup(), which Qt Test calls around every test function and
// every data row.
class EditorBaseTest : public QObject
{
    Q_OBJECT

private:
    // The fixtures sit in holders that can be emptied and refilled, because they must be rebuilt
    // per row. They are declared in the order init() creates them, so implicit destruction would
    // also remove the home last.
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;
    QSharedPointer<CountingProcess> m_process;

    // Builds count new steps, an empty list for 0. A step is given the process as a raw pointer,
    // which does not keep it alive, so m_process must be set before the call and the steps must
    // not outlast it. The callers hold them in locals, which end before cleanup().
    QList<Meter::CalibrationStepPtr> makeSteps(int count)
    {
        QList<Meter::CalibrationStepPtr> steps;
        for (int i = 0; i < count; ++i)
            steps.append(Meter::CalibrationStepPtr(new CountingStep(m_process.data())));
        return steps;
    }

private slots:
    // The home has to exist before the application is constructed, so that the application starts
    // up inside it and not in the user's own.
    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
        m_process.reset(new CountingProcess);
    }

    // Runs after a failed test too. The application goes first, while the home it was started in
    // still exists; the home goes last.
    void cleanup()
    {
        m_application.reset();
        m_process.reset();
        m_home.reset();
    }

    // Walking the selected steps: forward past the last step leaves no
    // current step, backward from the first or from none goes to the last.
    void stepWalk_data()
    {
        // An index of -1 means no current step, both as the start and as the result. The column
        // moved is the return value expected from nextStep() or previousStep(), and is true in
        // exactly those rows where from and to differ.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<int>("to");
        QTest::newRow("next from none") << 3 << -1 << true << true << 0;
        QTest::newRow("next from the middle") << 3 << 1 << true << true << 2;
        // Leaving the last step counts as a move: with 3 steps, going on from index 2 gives -1 and
        // still returns true.
        QTest::newRow("next past the last") << 3 << 2 << true << true << -1;
        QTest::newRow("previous from none") << 3 << -1 << false << true << 2;
        QTest::newRow("previous from the first") << 3 << 0 << false << true << 2;
        QTest::newRow("previous from the last") << 3 << 2 << false << true << 1;
        // Going back from the first step wraps to the last. With one step that is index 0 again,
        // so nothing changes and the result is false, whereas going forward from the same place
        // does leave the step.
        QTest::newRow("previous at the only step") << 1 << 0 << false << false << 0;
        QTest::newRow("next at the only step") << 1 << 0 << true << true << -1;
        QTest::newRow("next without steps") << 0 << -1 << true << false << -1;
        QTest::newRow("previous without steps") << 0 << -1 << false << false << -1;
    }

    void stepWalk()
    {
        QFETCH(int, count);
        QFETCH(int, from);
        QFETCH(bool, forward);
        QFETCH(bool, moved);
        QFETCH(int, to);
        TestEditor editor(&*m_application, nullptr);
        QList<Meter::CalibrationStepPtr> const steps = makeSteps(count);
        editor.selectSteps(steps);
        editor.setCurrentStepIndex(from);
        // Confirms the starting position by itself, so that a refused start is not mistaken for a
        // fault in the walk.
        QCOMPARE(editor.currentStepIndex(), from);
        bool const result = forward ? editor.nextStep() : editor.previousStep();
        QCOMPARE(result, moved);
        QCOMPARE(editor.currentStepIndex(), to);
        // With -1 there is no list entry to compare with, and steps.at(-1) would be out of range.
        // The pointer comparison demands the very same step object, not an equal one.
        if (to >= 0)
            QCOMPARE(editor.currentStep().data(), steps.at(to).data());
    }

    // Hooks run only for a real change of the index; clearing keeps the
    // last step current.
    void stepHooks()
    {
        TestEditor editor(&*m_application, nullptr);
        QList<Meter::CalibrationStepPtr> const steps = makeSteps(2);
        editor.selectSteps(steps);
        // None of these three calls may change anything: -1 is already the current value, and -2
        // and 2 lie outside the range of two steps, whose valid indexes are 0 and 1.
        editor.setCurrentStepIndex(-1);
        editor.setCurrentStepIndex(-2);
        editor.setCurrentStepIndex(2);
        QCOMPARE(editor.changing + editor.changed, 0);
        editor.setCurrentStepIndex(1);
        // Repeats the index just set, so both counters must stay at 1 after the pair of calls.
        editor.setCurrentStepIndex(1);
        QCOMPARE(editor.changing, 1);
        QCOMPARE(editor.changed, 1);
        // Going from 1 to -1 is a real change and brings changed to 2. Because currentStep() still
        // returns the step at index 1 afterwards, code that wants to know whether a step is
        // current has to ask the index, not the step pointer.
        editor.clearCurrentStepIndex();
        QCOMPARE(editor.currentStepIndex(), -1);
        QCOMPARE(editor.changed, 2);
        QCOMPARE(editor.currentStep().data(), steps.at(1).data());
    }

    // Flags: set and cleared silently; the navigation slots act only with
    // their flag; the mode hook runs for a different mode only.
    void flagsAndMode()
    {
        TestEditor editor(&*m_application, nullptr);
        // The spy is attached before the first flag is touched, so the zero count further down
        // covers all the setActionState() calls of this test.
        QSignalSpy status(&editor, &Calibrator::ICalibrationEditor::statusChanged);
        editor.next();
        editor.previous();
        editor.skip();
        QVERIFY(editor.actions.isEmpty());
        // Flags can be set in one call as a combined mask. Clearing Next later must leave Finish
        // standing, which canFinish() confirms.
        editor.setActionState(
            Calibrator::ICalibrationEditor::Next | Calibrator::ICalibrationEditor::Finish, true);
        editor.next();
        editor.setActionState(Calibrator::ICalibrationEditor::Next, false);
        editor.next();
        // Of the three calls to next(), the first comes before the flag is set and the last after
        // it is cleared. One entry is left, from the call in between.
        QCOMPARE(editor.actions,
                 QList<Calibrator::ICalibrationEditor::ActionState>()
                     << Calibrator::ICalibrationEditor::Next);
        QVERIFY(editor.canFinish());
        QVERIFY(!editor.canNext());
        QCOMPARE(status.count(), 0);
        // A new editor is already in CalibrateMode, so this is no change and the hook stays quiet.
        editor.setMode(Colorimeter::CalibrateMode);
        QCOMPARE(editor.modeChanges, 0);
        editor.setMode(Colorimeter::VerifyMode);
        QCOMPARE(editor.modeChanges, 1);
        QCOMPARE(editor.mode(), Colorimeter::VerifyMode);
    }

    // The instrument's folder and file names, made safe from what the meter
    // reports; nothing for a closed meter or a base that is no folder.
    void instrumentNames_data()
    {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        // The length is given because construction from a plain C string would stop at the zero
        // byte. The 8 bytes are the five of A1234, the zero and two z, and the name must end
        // before the zero: 550 followed by A1234.
        QByteArray const zeroSerial("A1234\0zz", 8);
        QTest::newRow("serial up to its zero byte") << zeroSerial << true << "/some/dir/cal"
                                                    << "550A1234"
                                                    << "/some/dir/cal/550A1234";
        QTest::newRow("base cleaned") << zeroSerial << true << "/some//dir/./cal/"
                                      << "550A1234"
                                      << "/some/dir/cal/550A1234";
        // Both dots and the slash each turn into an underscore, so ../x becomes ___x and the
        // result stays a single folder name below the base.
        QTest::newRow("no way out of the folder") << QByteArray("../x") << true << "/some/dir/cal"
                                                  << "550___x"
                                                  << "/some/dir/cal/550___x";
        QTest::newRow("closed meter") << zeroSerial << false << "/some/dir/cal"
                                      << ""
                                      << "";
        // The name comes from the meter alone, so it is still produced when the base is unusable;
        // just the folder comes back empty. The root and relative rows below follow the same
        // pattern.
        QTest::newRow("empty base") << zeroSerial << true << ""
                                    << "550A1234"
                                    << "";
        QTest::newRow("root base") << zeroSerial << true << "/"
                                   << "550A1234"
                                   << "";
        QTest::newRow("relative base") << zeroSerial << true << "cal"
                                       << "550A1234"
                                       << "";
    }

    void instrumentNames()
    {
        QFETCH(QByteArray, serial);
        QFETCH(bool, open);
        QFETCH(QString, base);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        SimulatedMeter kv(KVImages::calibrationMeter("KV-550", 550, 0, serial));
        QVERIFY(kv.listening);
        // The closed-meter row skips this, leaving the meter constructed but not opened.
        if (open)
            QVERIFY(kv.meter->open());
        QCOMPARE(Calibrator::ICalibrationEditor::meterFileName(kv.meter), name);
        QCOMPARE(Calibrator::ICalibrationEditor::meterStoragePath(kv.meter, base), folder);
        // A null meter pointer must be accepted and give an empty name.
        QCOMPARE(Calibrator::ICalibrationEditor::meterFileName(Meter::MeterPtr()), QString());
    }

    // The log is appended in the instrument folder, which is made when
    // missing; data files replace what was there.
    void logAndData()
    {
        QTemporaryDir storage;
        SimulatedMeter kv(KVImages::kv610("12345"));
        QVERIFY(kv.listening);
        QVERIFY(kv.meter->open());
        TestEditor editor(&*m_application, nullptr);
        editor.followMeter = false;
        editor.setStorageLocation(storage.path());
        // The qualified name calls the version of setMeter() in ContainsMeter directly, bypassing
        // any override in the editor.
        editor.ContainsMeter::setMeter(kv.meter);
        QVERIFY(!editor.appendLog("first\n", 1048576)); // no process yet
        editor.setProcess(m_process);
        // Now a process is set but there are no bytes. The next check shows that neither refused
        // call left a folder behind, so the folder is made by the first write that has something
        // to store.
        QVERIFY(!editor.appendLog(QByteArray(), 1048576));
        QVERIFY(!QFileInfo::exists(storage.filePath(QStringLiteral("61012345"))));
        QVERIFY(editor.appendLog("first\n", 1048576));
        QVERIFY(editor.appendLog("second\n", 1048576));
        QFile log(storage.filePath(QStringLiteral("61012345/TestLog.txt")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll(), QByteArray("first\nsecond\n"));

        QVERIFY(editor.saveData("abc", QStringLiteral("kvsystem")));
        // The second content is shorter on purpose: overwriting abc with de without truncating
        // would leave dec. The instrument name serves as both folder and file name, with the
        // second argument as the extension.
        QVERIFY(editor.saveData("de", QStringLiteral("kvsystem")));
        QFile data(storage.filePath(QStringLiteral("61012345/61012345.kvsystem")));
        QVERIFY(data.open(QIODevice::ReadOnly));
        QCOMPARE(data.readAll(), QByteArray("de"));
        QVERIFY(!editor.saveData(QByteArray(), QStringLiteral("kvsystem")));

        // A process whose log name would leave the folder writes nothing.
        m_process->logName = QStringLiteral("../escape.txt");
        // The log name was changed after the editor received the process, so it has to be read at
        // the time of writing. From the folder 61012345, the name would lead to escape.txt
        // directly in the storage folder, which is where the next line looks.
        QVERIFY(!editor.appendLog("x", 1048576));
        QVERIFY(!QFileInfo::exists(storage.filePath(QStringLiteral("escape.txt"))));

        kv.meter->close();
        QVERIFY(!editor.appendLog("third\n", 1048576));
    }

    // Every log of the plug-in is added to the same way: in the folder,
    // which is made when missing, after what the log already held; a name
    // that would leave the folder, no bytes or no folder write nothing, and
    // a folder standing in the log's place is refused.
    void logAppend_data()
    {
        QTest::addColumn<QString>("folder"); // below the temporary folder; "-" none
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("expectedPath"); // below the temporary folder
        QTest::newRow("new folder") << "61012345"
                                    << "Inspect61012345.txt" << QByteArray("new\n") << true
                                    << "61012345/Inspect61012345.txt";
        QTest::newRow("after the old text")
            << "old"
            << "Log.txt" << QByteArray("new\n") << true << "old/Log.txt";
        QTest::newRow("parent in the name") << "61012345"
                                            << "../Log.txt" << QByteArray("new\n") << false << "";
        QTest::newRow("separator in the name")
            << "61012345"
            << "sub/Log.txt" << QByteArray("new\n") << false << "";
        QTest::newRow("no name") << "61012345"
                                 << "" << QByteArray("new\n") << false << "";
        QTest::newRow("no bytes") << "61012345"
                                  << "Log.txt" << QByteArray() << false << "";
        QTest::newRow("no folder") << "-"
                                   << "Log.txt" << QByteArray("new\n") << false << "";
        // This row is refused but still reports a path. The other refused rows, with a bad or
        // missing name, no bytes or no folder, expect the path to stay empty.
        QTest::newRow("a folder in the log's place")
            << "old"
            << "Taken.txt" << QByteArray("new\n") << false << "old/Taken.txt";
    }

    void logAppend()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, written);
        QFETCH(QString, expectedPath);
        QTemporaryDir storage;
        QVERIFY(storage.isValid());
        // One call makes both the folder old, which the log below needs, and a folder named
        // Taken.txt inside it that blocks the log of that name.
        QVERIFY(QDir(storage.path()).mkpath(QStringLiteral("old/Taken.txt")));
        {
            // The inner block closes the file at its end, so the four bytes are on disk before
            // appendToLog() opens the same file.
            QFile old(storage.filePath(QStringLiteral("old/Log.txt")));
            QVERIFY(old.open(QIODevice::WriteOnly));
            QCOMPARE(old.write("old\n"), qint64(4));
        }
        // The dash becomes a null string here; passed through filePath() it would name a real
        // folder below the storage.
        QString const target = folder == QLatin1String("-") ? QString() : storage.filePath(folder);
        QString path;
        QCOMPARE(Calibrator::ICalibrationEditor::appendToLog(target, name, bytes, &path), written);
        QCOMPARE(path, expectedPath.isEmpty() ? QString() : storage.filePath(expectedPath));
        // Nothing lands outside the folder, whatever the name.
        QVERIFY(!QFileInfo::exists(storage.filePath(QStringLiteral("Log.txt"))));
        QFile log(storage.filePath(QStringLiteral("old/Log.txt")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The old log is read in every row. It grows just in the row that writes to it; the
        // Taken.txt row uses the same folder but must leave it untouched.
        QCOMPARE(log.readAll(),
                 QByteArray(folder == QLatin1String("old") && written ? "old\nnew\n" : "old\n"));
        // A newly made log must hold exactly the given bytes. Rows in the folder old are left out
        // because earlier text precedes the new bytes there, and that was compared above.
        if (written && folder != QLatin1String("old")) {
            QFile made(path);
            QVERIFY(made.open(QIODevice::ReadOnly));
            QCOMPARE(made.readAll(), bytes);
        }
    }

    // Cancel asks only when confirmation is on and asked for; No keeps the
    // editor, Yes ends it.
    void cancelQuestion_data()
    {
        // The question appears when confirmSetting and confirm are both true. Without it the
        // editor ends at once, so the answer column has no effect in the first two rows.
        QTest::addColumn<bool>("confirmSetting");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("done");
        QTest::newRow("confirmation off")
            << false << true << int(QMessageBox::Yes) << false << true;
        QTest::newRow("not asked for") << true << false << int(QMessageBox::Yes) << false << true;
        QTest::newRow("answered No") << true << true << int(QMessageBox::No) << true << false;
        QTest::newRow("answered Yes") << true << true << int(QMessageBox::Yes) << true << true;
    }

    void cancelQuestion()
    {
        QFETCH(bool, confirmSetting);
        QFETCH(bool, confirm);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, done);
        m_application->setConfirmOnCancel(confirmSetting);
        TestEditor editor(&*m_application, nullptr);
        editor.show();
        QSignalSpy doneSpy(&editor, &Calibrator::ICalibrationEditor::done);
        // Has to be in place before cancel() is called, so that the question is answered by the
        // queued button and no real dialog waits for a user. An answer is queued just for rows
        // that expect the question.
        MessageBoxAnswers boxes;
        if (asked)
            boxes.answerNext(QMessageBox::StandardButton(answer));
        editor.cancel(confirm);
        QCOMPARE(doneSpy.count(), done ? 1 : 0);
        QCOMPARE(boxes.count(), asked ? 1 : 0);
        if (asked) {
            Utils::MessageBoxRequest const &box = boxes.last().box;
            QCOMPARE(box.title, QStringLiteral("Cancelling Calibration"));
            QCOMPARE(box.text,
                     QStringLiteral("You have chosen to cancel the current calibration. "
                                    "Do you want continue?"));
            QCOMPARE(box.icon, QMessageBox::Warning);
            QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
            // No is both the default and the escape button, so pressing Enter or Escape keeps the
            // calibration going.
            QCOMPARE(box.defaultButton, QMessageBox::No);
            QCOMPARE(box.escapeButton, QMessageBox::No);
        }
        // This follows the application's setting and not the argument of cancel(): in the row that
        // did not ask for confirmation it is still true.
        QCOMPARE(editor.supportsPromptOnCancel(), confirmSetting);
    }

    // The button bar: clicks reach the bound editor's slots, flags enable
    // the buttons at the next status change, Skip hidden on request.
    void controls()
    {
        TestEditor editor(&*m_application, nullptr);
        Calibrator::CalibrationEditorControls bar(&editor);
        bar.setCalibrationEditor(&editor);
        bar.setSupportSkip(false);
        editor.show();
        // The buttons are looked up by object name, so renaming one in the form makes the lookup
        // return null and the check below fail.
        auto *next = bar.findChild<QPushButton *>(QStringLiteral("pushButtonNext"));
        auto *finish = bar.findChild<QPushButton *>(QStringLiteral("pushButtonFinish"));
        auto *skip = bar.findChild<QPushButton *>(QStringLiteral("pushButtonSkip"));
        QVERIFY(next && finish && skip);
        QVERIFY(next->isEnabled()); // as the form made it, until the first update
        editor.setActionState(
            Calibrator::ICalibrationEditor::Finish | Calibrator::ICalibrationEditor::Skip, true);
        // Setting flags alone does not reach the bar; this call makes it read them. Next is then
        // disabled because its flag was not set, and Skip stays hidden although its flag is.
        editor.updateButtons();
        QVERIFY(!next->isEnabled());
        QVERIFY(finish->isEnabled());
        QVERIFY(skip->isHidden());
        QVERIFY(!bar.supportsSkip());
        QSignalSpy done(&editor, &Calibrator::ICalibrationEditor::done);
        // A disabled button ignores mouse clicks, so this depends on the update having enabled
        // Finish.
        QTest::mouseClick(finish, Qt::LeftButton);
        QCOMPARE(done.count(), 1);

        TestEditor second(&*m_application, nullptr);
        // Binding another editor must cut the connection to the first. If the click still reached
        // both, the first count would become 2. The second editor is declared after the bar and so
        // destroyed before it; the bar is unbound below by then.
        bar.setCalibrationEditor(&second);
        QSignalSpy secondDone(&second, &Calibrator::ICalibrationEditor::done);
        QTest::mouseClick(finish, Qt::LeftButton);
        QCOMPARE(done.count(), 1);
        QCOMPARE(secondDone.count(), 1);
        bar.setCalibrationEditor(nullptr);
        // Calls the slot by name through the meta-object system. Both sides are in the same
        // thread, so it has run before the loop starts, and without an editor it must disable all
        // the buttons, the hidden Skip included.
        QMetaObject::invokeMethod(&bar, "updateControls");
        for (QPushButton *button : bar.findChildren<QPushButton *>())
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        screenshot(&editor, QStringLiteral("mendora-editorcontrols.png"));
    }

    // The editor keeps the chosen light source of each radiometric type in
    // the light-source manager, so it outlives the editor.
    void lightSourceChoice()
    {
        auto *application = &*m_application;
        auto lamp = QSharedPointer<Colorimeter::LampData>::create(
            QStringLiteral("Lamp A"), Spectrane::RadiometricType(1),
            Spectrane::Spectrum(380, 780, 5, 1.0));
        {
            // The block destroys the first editor before the second is made, so the lamp found
            // later cannot come from the first editor itself.
            TestEditor editor(application, nullptr);
            QVERIFY(editor.selectedLampData(Spectrane::RadiometricType(1)).isNull());
            editor.setSelectedLampData(Spectrane::RadiometricType(1), lamp);
        }
        TestEditor later(application, nullptr);
        // Comparing shared pointers compares addresses, so the very same lamp object must come
        // back. Type 0 stays empty, which shows that the choice is stored per type.
        QCOMPARE(later.selectedLampData(Spectrane::RadiometricType(1)), lamp);
        QVERIFY(later.selectedLampData(Spectrane::RadiometricType(0)).isNull());
    }
};

// The moc include has to follow the class, since a Q_OBJECT class defined in a .cpp needs its
// generated code compiled in the same unit.
VISTREL_TEST(EditorBaseTest)
#include "tst_editorbase.moc"
