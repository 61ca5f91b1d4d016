/*
 * Operates the Data Log tab over the fixture's logging manager with its file and DAQ loggers, and
 * checks that widgets and loggers follow each other in both directions. No dialog waits for a
 * user: the tab's own dialogs are answered by a plain function that forwards to the running case's
 * Answers, while file choosers and message boxes take answers queued beforehand. init() sets this
 * up before a case builds its tab, and cleanup() takes it down ahead of the fixture. An answer has
 * to be in place before the click that opens the dialog, because the click runs the whole
 * exchange.
 */
#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/sidebar/activitywidgets.h>
#include <pexaro/sidebar/daqchannellistwidget.h>
#include <pexaro/sidebar/daqfactories.h>
#include <pexaro/sidebar/daqselector.h>
#include <pexaro/sidebar/fieldselectorsorter.h>
#include <pexaro/sidebar/workspacedatalog.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatusmodel.h>
#include <corvane/devices/daqmanager.h>
#include <corvane/logging/daqdatalogger.h>
#include <corvane/logging/filedatalogger.h>
#include <corvane/logging/loggingmanager.h>
#include <corvane/model/measurementdatafield.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/filechooseranswers.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/specialfiles.h>
#include <testsupport/testregistry.h>
#include <utils/widgets/elidedtextframe.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace Pexaro;

namespace {

// What the test answers to the tab's own dialogs.
struct Answers
{
    // Receives the dialog, may operate its widgets, and returns the code the tab takes as the
    // dialog's result. While it is empty, dialogs are rejected.
    std::function<int(QDialog *)> exec;
};
// The answering function is a plain function with no object of its own, so it finds the running
// case's answers here. The pointer is valid only between init() and cleanup().
Answers *answers = nullptr;

// Looks the answer up at each call, so a case can replace given.exec between two clicks and the
// next dialog gets the new one.
int dataLogTabAnswerExec(QDialog *dialog)
{
    return answers->exec ? answers->exec(dialog) : int(QDialog::Rejected);
}

// A file that can't be opened gives the same empty result as an empty one, so compare with
// expected content and not with emptiness.
QByteArray fileContents(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns null unless both the type and the object name match somewhere below the parent.
template<typename T> T *dataLogTabChild(QWidget *parent, char const *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

} // namespace

// The Data Log tab over the application's real logging manager and loggers.
class TestDataLogTab : public QObject
{
    Q_OBJECT

    std::unique_ptr<PexaroTesting::Fixture> fixture;
    // The answers pointer refers to this member, so its address has to stay the same for the whole
    // case; init() resets its content, not its place.
    Answers given;
    // The tab's dialogs, choosers and boxes; a question with no answer set
    // up is declined.
    std::unique_ptr<TestSupport::DialogAnswers> dialogs;
    // This pointer and the next are borrowed from dialogs and are valid only while that object
    // exists.
    TestSupport::FileChooserAnswers *files = nullptr;
    TestSupport::MessageBoxAnswers *boxes = nullptr;

    Application::LoggingManager *logging() const
    {
        return fixture->application()->loggingManager();
    }
    // Looks the logger up by name in the manager the tab is given, so a case sees the changes the
    // tab makes. It is null if the name or the type does not match.
    QSharedPointer<Application::FileDataLogger> fileLogger() const
    {
        return logging()
            ->dataLogger(QStringLiteral("FileDataLogger"))
            .dynamicCast<Application::FileDataLogger>();
    }
    QSharedPointer<Application::DaqDataLogger> daqLogger() const
    {
        return logging()
            ->dataLogger(QStringLiteral("DaqDataLogger"))
            .dynamicCast<Application::DaqDataLogger>();
    }

private slots:
    void init()
    {
        fixture.reset(new PexaroTesting::Fixture);
        // Drops the answer left by the case before, which would otherwise reply to this case's
        // dialogs.
        given = Answers();
        answers = &given;
        // The first argument makes a message box without a queued answer count as declined, so an
        // unexpected question never agrees to something.
        dialogs.reset(new TestSupport::DialogAnswers(TestSupport::MessageBoxAnswers::Declined,
                                                     TestSupport::MessageBoxAnswers::ShowOpened));
        dialogs->answerEach(&dataLogTabAnswerExec);
        files = &dialogs->files();
        boxes = &dialogs->boxes();
    }
    void cleanup()
    {
        // Taken down from the borrowed pointers to what they depend on. The dialogs object goes
        // before the answers pointer is cleared, because its answering function reads that
        // pointer, and the fixture goes last.
        boxes = nullptr;
        files = nullptr;
        dialogs.reset();
        answers = nullptr;
        fixture.reset();
    }

    // A logger that fails (its folder is gone) shows why below its row and
    // in the ACTIVITY strip, once while the trouble lasts; the rows that
    // follow are tried again and the first one written clears it.
    void failingLoggerIsShownOnce()
    {
        // The tab and the activity strip both exist before the first failure, so both have to pick
        // it up as it happens.
        WorkspaceDataLog tab(nullptr, fixture->application());
        ActivityNotifierWidget strip(fixture->application());
        tab.resize(280, 420);
        tab.show();
        auto *error = dataLogTabChild<QLabel>(&tab, "labelErrorFileLogging");
        QVERIFY(error);
        // isHidden() reads the label's own flag, while isVisible() also needs its parents to be
        // shown, which is why the tab is shown before the checks.
        QVERIFY(error->isHidden());
        QTemporaryDir folder;
        // Only the path is made up here. The folder does not exist until mkpath() below, so
        // opening data.csv in it fails.
        QString const logFolder = folder.filePath(QStringLiteral("logs"));
        QSharedPointer<Application::FileDataLogger> logger = fileLogger();
        logger->setFileName(logFolder + QStringLiteral("/data.csv"));
        logger->setEnabled(true);
        Application::ActivityStatusModel *activity
            = fixture->application()->activityManager()->statusModel();
        // Reads the model afresh at each call and picks entries by title, so entries from other
        // sources don't disturb the count.
        auto const reports = [activity] {
            QStringList found;
            for (int row = 0; row < activity->rowCount(); ++row)
                if (activity->status(row).title() == QStringLiteral("Data Log"))
                    found << activity->status(row).description();
            return found;
        };

        // Two rows fail for the same reason, yet the comparison below expects a list with a single
        // report.
        logger->log(QStringLiteral("first"));
        logger->log(QStringLiteral("second"));
        QVERIFY(error->isVisible());
        QVERIFY2(error->text().contains(QStringLiteral("data.csv")), qPrintable(error->text()));
        QCOMPARE(reports(), QStringList { error->text() });
        // The last row is the newest entry here, so the report must be there and be marked as an
        // error.
        QCOMPARE(activity->status(activity->rowCount() - 1).type(),
                 Application::ActivityStatus::Error);
        auto *message
            = strip.findChild<Utils::ElidedTextFrame *>(QStringLiteral("activityMessage"));
        QVERIFY(message);
        // The strip is given time to catch up through the event loop, whereas the tab's label is
        // checked at once after logging.
        QTRY_COMPARE(message->text(), error->text());
        QVERIFY(SidebarTesting::saveScreenshot(&tab, QStringLiteral("datalog-error")));

        // Only the folder changes: file name and enabled state stay as they are, so the logger has
        // to try the file again by itself for the next row.
        QVERIFY(QDir().mkpath(logFolder));
        logger->log(QStringLiteral("third"));
        QVERIFY(error->isHidden());
        // The label is cleared, but the activity entry stays, and the successful row adds no
        // second one.
        QCOMPARE(reports().size(), 1);
        // The file holds the third row alone, so rows that could not be written are lost and not
        // kept for later.
        QCOMPARE(fileContents(logFolder + QStringLiteral("/data.csv")), QByteArray("third\n"));
    }

    void withoutApplicationTheTabIsDisabled()
    {
        WorkspaceDataLog tab;
        QVERIFY(!tab.isEnabled());
        QVERIFY(!tab.application());
        QCOMPARE(
            dataLogTabChild<QLineEdit>(&tab, "lineEditFileLoggingProperties")->placeholderText(),
            QStringLiteral("No file selected."));
        QVERIFY(
            dataLogTabChild<QLineEdit>(&tab, "lineEditFileLoggingProperties")->text().isEmpty());
        // The application can be supplied after construction, and the tab becomes usable without
        // being rebuilt.
        tab.setApplication(fixture->application());
        QVERIFY(tab.isEnabled());
    }

    void theSwitchFollowsTheManagerBothWays()
    {
        WorkspaceDataLog tab(nullptr, fixture->application());
        tab.resize(280, 420);
        tab.show();
        auto *master = dataLogTabChild<QCheckBox>(&tab, "checkBoxEnableLogging");
        QVERIFY(dataLogTabChild<QWidget>(&tab, "widgetTcpLogging")->isHidden());
        QVERIFY(!dataLogTabChild<QWidget>(&tab, "widgetDaqLogging")->isHidden());
        QCOMPARE(master->isChecked(), logging()->isDataLoggingEnabled());
        // The starting state is read and not assumed. Starting from on, the click switches off,
        // the first toggle switches on again, and the toggle after setApplication() switches off.
        bool const before = master->isChecked();
        QTest::mouseClick(master, Qt::LeftButton);
        QCOMPARE(logging()->isDataLoggingEnabled(), !before);
        logging()->toggleDataLogging(); // what "Varnelle.File.DataLog" does
        QCOMPARE(master->isChecked(), before);

        // The same application again makes no second set of connections.
        tab.setApplication(fixture->application());
        logging()->toggleDataLogging();
        QCOMPARE(master->isChecked(), !before);

        auto *fileBox = dataLogTabChild<QCheckBox>(&tab, "checkBoxEnableFileLogging");
        // The state is again read first, so the case does not depend on whether file logging
        // starts out on or off.
        bool const fileBefore = fileLogger()->isEnabled();
        QTest::mouseClick(fileBox, Qt::LeftButton);
        QCOMPARE(fileLogger()->isEnabled(), !fileBefore);
        QVERIFY(SidebarTesting::saveScreenshot(&tab, QStringLiteral("datalog")));
    }

    void chosenFileIsKeptAndForeignFilesAsked()
    {
        WorkspaceDataLog tab(nullptr, fixture->application());
        auto *button = dataLogTabChild<QToolButton>(&tab, "toolButtonFileLoggingSettings");
        auto *edit = dataLogTabChild<QLineEdit>(&tab, "lineEditFileLoggingProperties");
        auto *logToFile = dataLogTabChild<QCheckBox>(&tab, "checkBoxEnableFileLogging");
        // Switched off first, so that the tick found after choosing a file must come from choosing
        // it. The box must also follow this change made directly on the logger.
        fileLogger()->setEnabled(false);
        QVERIFY(!logToFile->isChecked());
        QString const log = fixture->path(QStringLiteral("log.csv"));
        files->answerNext(log);
        button->click();
        QCOMPARE(files->last().request.caption, QStringLiteral("Data Log File"));
        QCOMPARE(files->last().request.filter, QStringLiteral("Comma Separated Values (*.csv)"));
        // The log is appended to, so the chooser's own question about overwriting an existing file
        // must not appear.
        QVERIFY(files->last().request.options & QFileDialog::DontConfirmOverwrite);
        QCOMPARE(fileLogger()->fileName(), log);
        QCOMPARE(edit->text(), log);
        // The file chosen is logged to: "Log to File" is ticked.
        QVERIFY(logToFile->isChecked());
        QVERIFY(fileLogger()->isEnabled());

        // Cancelling keeps the chosen file.
        files->cancelNext();
        button->click();
        // The count is cumulative, so 2 proves that the chooser was opened and cancelled, and that
        // the unchanged name is not just a click without effect.
        QCOMPARE(files->count(), 2);
        QCOMPARE(fileLogger()->fileName(), log);
        QCOMPARE(edit->text(), log);

        // A file that is not one of our logs is only appended to when the
        // user agrees; a log of ours asks nothing.
        QString const foreign = fixture->path(QStringLiteral("report.csv"));
        QString const ours = fixture->path(QStringLiteral("older-log.csv"));
        // The files differ in their first line: the one starting with ## passes for a log of ours,
        // the one with an ordinary header leads to the question.
        for (auto const &file : { qMakePair(foreign, QByteArray("Name,Value\nA,1\n")),
                                  qMakePair(ours, QByteArray("##Name,Y\nRun 1,5\n")) }) {
            // The file object is destroyed at the end of each pass, which closes it, so the
            // content is on disk before the tab looks at it.
            QFile f(file.first);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file.second);
        }
        files->answerNext(foreign);
        boxes->answerNext(QMessageBox::No);
        button->click();
        // One box in total also shows that choosing log.csv earlier asked nothing.
        QCOMPARE(boxes->count(), 1);
        QVERIFY(boxes->asked().first().box.text.contains(QStringLiteral("report.csv")));
        QCOMPARE(fileLogger()->fileName(), log);

        // The same file once more: the refusal is not remembered, so the question comes again and
        // can be answered differently.
        files->answerNext(foreign);
        boxes->answerNext(QMessageBox::Yes);
        button->click();
        QCOMPARE(fileLogger()->fileName(), foreign);

        files->answerNext(ours);
        button->click();
        // The two boxes are the refusal and the agreement for the foreign file; our own log added
        // none.
        QCOMPARE(boxes->count(), 2);
        QCOMPARE(fileLogger()->fileName(), ours);
    }

    // A pipe or a folder chosen as the log would keep the log waiting or
    // take no rows: it is refused at once, the user is told why, and the
    // log keeps the file it had. A log appends, so size is no reason.
    void specialFilesAreNotTakenAsTheLog_data()
    {
        // The kind doubles as the row's name and as the argument that tells SpecialFiles what to
        // make and which word to expect.
        QTest::addColumn<QString>("kind");
        for (QString const &kind :
             { QStringLiteral("pipe"), QStringLiteral("folder"), QStringLiteral("unreadable") })
            QTest::newRow(qPrintable(kind)) << kind;
    }
    void specialFilesAreNotTakenAsTheLog()
    {
        QFETCH(QString, kind);
        // Root can read the file in spite of its permissions, so there would be nothing to refuse.
        if (kind == QLatin1String("unreadable") && !Testing::SpecialFiles::permissionsApply())
            QSKIP("Running as root, which reads every file whatever its permissions say.");
        Testing::SpecialFiles special;
        QString const path = special.make(kind, QStringLiteral("log.csv"));
        WorkspaceDataLog tab(nullptr, fixture->application());
        auto *button = dataLogTabChild<QToolButton>(&tab, "toolButtonFileLoggingSettings");
        QString const before = fileLogger()->fileName();
        files->answerNext(path);
        // Opening a pipe can wait for its other end without limit. The rescue has to exist before
        // the click, because the click does not return until the choice is dealt with. If it had
        // to step in, or the time is too long, the tab tried to open the pipe.
        Testing::FifoRescue rescue(path);
        button->click();
        QVERIFY(!rescue.rescued());
        QVERIFY2(rescue.elapsed() < 1000, qPrintable(QString::number(rescue.elapsed())));
        // Comparing with the name from before the click shows that the refused path was not stored
        // even though the chooser returned it.
        QCOMPARE(fileLogger()->fileName(), before);
        QCOMPARE(boxes->count(), 1);
        // The expected word depends on the kind, so a general failure text shared by all kinds
        // would not do.
        QVERIFY2(boxes->asked().first().box.text.contains(Testing::SpecialFiles::expectedWord(kind),
                                                          Qt::CaseInsensitive),
                 qPrintable(boxes->asked().first().box.text));
    }

    void theDeviceComesFromTheSelector()
    {
        VirtualDaqFactory::LoadDaqFactory();
        // The device is added to the manager beforehand, so the selector has a row 0 that can be
        // clicked.
        QVERIFY(fixture->application()->daqManager()->addDaq("KV USB-900"));
        WorkspaceDataLog tab(nullptr, fixture->application());
        tab.show();
        auto *edit = dataLogTabChild<QLineEdit>(&tab, "lineEditDaqLoggingProperties");
        auto *channels = tab.findChild<DaqChannelListWidget *>();
        QVERIFY(channels);
        // The channel list has nothing to show without a device and must stay out of sight
        // although the tab is shown.
        QVERIFY(!channels->isVisible());

        // The user picks the device and presses OK.
        given.exec = [](QDialog *dialog) {
            // Runs inside the click on the settings button, with the dialog the tab has just
            // built. The row is really clicked, but OK is not: the returned code stands for it,
            // and the tab then takes the selector's device.
            auto *selector = qobject_cast<DaqSelector *>(dialog);
            auto *list = selector->findChild<QListView *>(QStringLiteral("listViewDaqs"));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualRect(list->model()->index(0, 0)).center());
            return int(QDialog::Accepted);
        };
        dataLogTabChild<QToolButton>(&tab, "toolButtonDaqLoggingSettings")->click();
        QVERIFY(daqLogger()->daq());
        QCOMPARE(edit->text(), QStringLiteral("KV USB-900"));
        QVERIFY(channels->isVisible());
        // The list must have one row for each channel the logger reports for the chosen device.
        QCOMPARE(channels->findChild<QListView *>()->model()->rowCount(), daqLogger()->channels());
        tab.resize(280, 520);
        QVERIFY(SidebarTesting::saveScreenshot(&tab, QStringLiteral("datalog-daq")));

        // Cancel changes nothing; OK without a pick removes the device.
        given.exec = [](QDialog *) { return int(QDialog::Rejected); };
        dataLogTabChild<QToolButton>(&tab, "toolButtonDaqLoggingSettings")->click();
        QVERIFY(daqLogger()->daq());
        // No row is clicked this time, so the dialog is accepted with nothing picked, and the tab
        // must pass that on to the logger as having no device.
        given.exec = [](QDialog *) { return int(QDialog::Accepted); };
        dataLogTabChild<QToolButton>(&tab, "toolButtonDaqLoggingSettings")->click();
        QVERIFY(!daqLogger()->daq());
        QVERIFY(edit->text().isEmpty());
        QCOMPARE(edit->placeholderText(), QStringLiteral("No DAC selected."));
        QVERIFY(!channels->isVisible());
    }

    void fieldsAreTheManagersSelection()
    {
        QList<Application::MeasurementDataFieldPtr> fields;
        // The ids run from 1 to 3 while rows count from 0, so the field with id 3 is in row 2.
        for (int id : { 1, 2, 3 })
            fields << Application::MeasurementDataFieldPtr(new Application::MeasurementDataField(
                id, QStringLiteral("Field %1").arg(id), QString(), QString(), 1.0, QString(), true,
                true, true));
        logging()->setMeasurementDataFields(fields);
        // The selection is made before the tab exists, so the first checks cover what the tab
        // takes over when it is built.
        logging()->setSelectedDataFieldIds({ 2 });
        WorkspaceDataLog tab(nullptr, fixture->application());
        auto *selector = tab.findChild<FieldSelectorSorter *>();
        QCOMPARE(selector->measurementDataFields().size(), 3);
        QCOMPARE(selector->selectedFieldIds(), QList<int> { 2 });

        auto *view = selector->findChild<QListView *>();
        view->setCurrentIndex(view->model()->index(2, 0));
        // Space ticks the current row. Field 3 joins field 2, and the manager must report 2 and 3
        // without any further confirmation.
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(logging()->selectedDataFieldIds(), (QList<int> { 2, 3 }));

        // The opposite direction: a selection set on the manager replaces the one in the widget
        // and is not merged with it, so 2 and 3 give way to 1.
        logging()->setSelectedDataFieldIds({ 1 });
        QCOMPARE(selector->selectedFieldIds(), QList<int> { 1 });
    }
};

VISTREL_TEST(TestDataLogTab)
#include "tst_datalogtab.moc"
