// The maintenance pane on the maker's meter (the simulated KV meter over
// TCP, the driver's own archive and upgrade), driven as a user does: the
// backup folder picked in the dialog, archive files dropped, rows
// unchecked, questions answered.

#include "sondreltesting.h"

#include <kvcalibrationimages.h>
#include <kvsimulator.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/filechooseranswers.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>

#include <sondrel/maintenancepane.h>
#include <sondrel/toolvaneapplication.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatus.h>
#include <corvane/capture/captureactivity.h>
#include <corvane/capture/capturereceiver.h>

#include <tovani/firmware/kvfirmwarepackage.h>
#include <tovani/records/kvciedata.h>
#include <tovani/records/kvlookupdata.h>

#include <meter/imeterarchive.h>
#include <meter/imeterfirmwarepackage.h>
#include <meter/imeterupgrade.h>
#include <meter/tcpchannel.h>
#include <tovani/kvcolorimeter.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <memory>

#include <atomic>
#include <thread>

using SondrelTesting::child;
using SondrelTesting::SimulatedKV;

namespace {

QStringList maintenanceRows(QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

void maintenanceDrop(QWidget *target, QStringList const &paths)
{
    QList<QUrl> urls;
    for (QString const &path : paths)
        urls << (path.contains(QLatin1String("://")) ? QUrl(path) : QUrl::fromLocalFile(path));
    QMimeData data;
    data.setUrls(urls);
    QPoint const centre = target->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent event(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Answers the message boxes that come up through the dialog seam, one
// after the other, with the given buttons in turn, and keeps their texts.
struct Answers
{
    TestSupport::MessageBoxAnswers boxes;
    int cleared = 0;

    void next(QList<int> const &answers)
    {
        for (int button : answers)
            boxes.answerNext(QMessageBox::StandardButton(button));
    }
    // The texts of the boxes since the last clear().
    QStringList texts() const
    {
        QStringList shown;
        for (int i = cleared; i < boxes.count(); ++i)
            shown << boxes.asked().at(i).box.text;
        return shown;
    }
    void clear() { cleared = boxes.count(); }
};

// Answers the questions (boxes with Yes) that go through the dialog seam
// with one button and records them and the other boxes, each as
// "title|text", while it lives.
struct SeamAnswers
{
    explicit SeamAnswers(QMessageBox::StandardButton answer)
    {
        boxes.answerUnsetWith(answer);
        boxes.onAsked([this](TestSupport::MessageBoxAnswers::Asked const &box) {
            QString const said = box.box.title + QLatin1Char('|') + box.box.text;
            if (box.box.buttons & QMessageBox::Yes)
                asked << said;
            else
                shown << said;
        });
    }

    // The boxes opened beside the pane stay on the screen for the test.
    TestSupport::MessageBoxAnswers boxes { TestSupport::MessageBoxAnswers::Declined,
                                           TestSupport::MessageBoxAnswers::ShowOpened };
    QStringList asked;
    QStringList shown;
};

// The window of that kind on the screen now (the last one), or null.
template<typename T> T *shownWindow()
{
    T *shown = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<T *>(widget))
            if (found->isVisible())
                shown = found;
    return shown;
}

// The pane shown on the simulated meter, which it then opens; false when
// the meter did not open or the pane did not list its images.
bool showOnOpenMeter(Sondrel::MaintenancePane &pane, SimulatedKV &kv)
{
    pane.setMeter(kv.meter);
    pane.show();
    return kv.meter->open() && SondrelTesting::answered(&pane);
}

// Presses a button of the pane and confirms the question box it opens
// (without blocking) with Ok; what the confirmation starts (off the
// window's thread, and the restart that may follow) has ended when this
// returns.
void pressAndConfirm(Sondrel::MaintenancePane *pane, char const *button)
{
    QTest::mouseClick(child<QPushButton>(pane, button), Qt::LeftButton);
    QMessageBox *const box = shownWindow<QMessageBox>();
    QVERIFY(box);
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!pane->isTransferRunning(), 60000);
}

// A meter's images by the read command and index of their family.
using ImageKey = QPair<short, short>;

// Writes a file the test hands to the pane; false when it could not.
bool writeFile(QString const &path, QByteArray const &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The simulated meter's backup, saved packed into the folder by the
// driver's own archive; the path of the archive file, empty when it could
// not be made. The meter is closed again.
QString backupOf(SimulatedKV &kv, QString const &folder)
{
    if (!kv.meter->open())
        return QString();
    QSharedPointer<Meter::IMeterArchive> const archive = kv.meter->archive();
    bool const saved = archive && archive->download() && archive->save(folder, true);
    kv.meter->close();
    QStringList const files = QDir(folder).entryList(QDir::Files);
    return saved && files.size() == 1 ? QDir(folder).filePath(files.first()) : QString();
}

// Counts the readings of a capture.
class CountingReceiver : public Application::CaptureReceiver
{
public:
    Meter::MeterPtr meter() const override { return Meter::MeterPtr(); }
    void addReading(QSharedPointer<Meter::IReading>, short) override { ++readings; }
    void onCaptureCompeted() override { ++ended; }

    std::atomic<int> readings { 0 };
    std::atomic<int> ended { 0 };
};

// How the meter of a test goes while it is idle: it hangs (the simulator
// silent, its connection standing, as under SIGSTOP), another meter takes
// its address (a KV-610 "12345"), or the same meter's program starts again.
void loseMeter(SimulatedKV &kv, QString const &cause)
{
    quint16 const port = kv.simulator->port();
    if (cause == QLatin1String("silent")) {
        kv.simulator->setSilent(true);
        return;
    }
    KVImages::Meter next = SondrelTesting::kv510();
    if (cause == QLatin1String("stranger")) {
        next.model = "KV-610";
        next.modelNumber = 610;
        next.serialNumber = "12345";
    }
    // The next one listens before the old one hangs up, as a meter that has
    // started again by the time its link is found lost: the meter's new
    // connection finds it, not a closed port.
    kv.simulator->peer()->stopListening();
    auto started = std::make_unique<KVSimulator>(next);
    started->setImage(16, 0, KVImages::headCorrection());
    started->setImage(22, 0, KVImages::chromaticityCorrection());
    started->setImage(49, 0, KVImages::referenceData());
    started->setMeasureDelay(10);
    kv.listening = started->listenTcp(port);
    kv.simulator = std::move(started);
}

// The rows of a pane's list without their numbers ("1. Configuration").
QString listedItems(QTreeWidget *tree)
{
    QStringList items;
    for (QString const &row : maintenanceRows(tree))
        items << row.section(QStringLiteral(". "), 1);
    return items.join(QStringLiteral(", "));
}

} // namespace

class TestMaintenance : public QObject
{
    Q_OBJECT

    // The utility's services object, which the panes and forms of these
    // tests are handed as the utility hands its own.
    std::unique_ptr<Sondrel::ToolvaneApplication> m_services;

    QTemporaryDir m_settings;

    // A series on the open meter, which then goes as `cause` says: the
    // series reports `told` once (the meter named as the lists name it),
    // or, with `told` empty, goes on measuring.
    void capturedTold(SimulatedKV &kv, QString const &cause, QString const &told)
    {
        Application::ActivityManager *activities = m_services->activityManager();
        QStringList reports;
        QMetaObject::Connection const listening
            = connect(activities, &Application::ActivityManager::status, this,
                      [&reports](Application::ActivityStatus const &status) {
                          reports << status.description();
                      });
        CountingReceiver receiver;
        auto *series = new Application::CaptureActivity({ kv.meter }, receiver, 0, 0.1, -1);
        QVERIFY(activities->addActivity(series));
        QTRY_VERIFY_WITH_TIMEOUT(receiver.readings.load() >= 1, 20000);
        loseMeter(kv, cause);
        int const before = receiver.readings.load();
        if (told.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(receiver.readings.load() >= before + 2, 20000);
            activities->stop();
        }
        QTRY_VERIFY_WITH_TIMEOUT(receiver.ended.load() == 1, 90000);
        // Ended for the log too, so that the next job is not refused.
        QTRY_VERIFY_WITH_TIMEOUT(!activities->runningActivity(), 30000);
        disconnect(listening);
        QStringList const lost = reports.filter(QStringLiteral("Nothing was captured"));
        QCOMPARE(lost, told.isEmpty() ? QStringList() : QStringList { told });
    }

private slots:
    void initTestCase()
    {
        SondrelTesting::initialize();
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        m_services = std::make_unique<Sondrel::ToolvaneApplication>();
    }
    void cleanupTestCase() { m_services.reset(); }

    // Backup into a picked folder; the archive file dropped back; an
    // unchecked row is not uploaded; the meter restarts behind the progress
    // dialog.
    void backupAndRecover()
    {
        QTemporaryDir parent;
        QDir(parent.path()).mkdir(QStringLiteral("backup"));
        QString const folder = parent.filePath(QStringLiteral("backup"));
        SimulatedKV kv(SondrelTesting::kv510());
        auto *application = m_services.get();
        Sondrel::MaintenancePane pane(application);
        pane.setMeter(kv.meter);
        pane.resize(520, 480);
        pane.show();
        QVERIFY(!pane.isEnabled());
        QCOMPARE(child<QLabel>(&pane, "labelModel")->text(), QStringLiteral("KV-510"));
        QVERIFY(kv.meter->open());
        QVERIFY(pane.isEnabled());
        QVERIFY(SondrelTesting::answered(&pane));
        auto *saved = child<QTreeWidget>(&pane, "treeWidgetBackup");
        QVERIFY(saved->topLevelItemCount() >= 2);
        QCOMPARE(saved->topLevelItem(1)->text(0), QStringLiteral("2. System Calibration"));
        SondrelTesting::screenshot(&pane, QStringLiteral("maintenance-backup"));

        TestSupport::FileChooserAnswers chooser;
        chooser.answerNext(folder);
        Answers answers;
        answers.next({ QMessageBox::Ok });
        QTest::mouseClick(child<QPushButton>(&pane, "pushButtonBackup"), Qt::LeftButton);
        // A window of its own: the pane is disabled whenever its meter closes.
        QCOMPARE(chooser.count(), 1);
        QVERIFY(chooser.last().beside);
        QCOMPARE(chooser.last().request.kind, Utils::FileChooserRequest::ExistingFolder);
        QVERIFY(chooser.last().parent != &pane);
        QTRY_COMPARE(answers.texts(),
                     QStringList({ "All selected items were backed up successfully." }));
        // The next backup starts in the folder chosen now.
        QCOMPARE(QSettings().value(QStringLiteral("BackupDefaultPath")).toString(),
                 QDir(folder).absolutePath());
        QStringList const files = QDir(folder).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QString const archiveFile = QDir(folder).filePath(files.first());

        // Dropped: the Recover tab lists the items, every one checked.
        maintenanceDrop(&pane, { archiveFile });
        auto *tabs = child<QTabWidget>(&pane, "tabWidget");
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("tabRecover"));
        auto *listed = child<QTreeWidget>(&pane, "treeWidgetRecover");
        QStringList const names = maintenanceRows(listed);
        QVERIFY(names.contains(QStringLiteral("System Calibration")));
        // Changed in the meter since the backup: the checked one comes back,
        // the unchecked one stays as it is now.
        QByteArray const head = kv.simulator->flashImage(16, 0);
        QByteArray changedHead = head;
        changedHead[100] = char(changedHead[100] ^ 0x01);
        QByteArray changedChromaticity = kv.simulator->flashImage(22, 0);
        changedChromaticity[100] = char(changedChromaticity[100] ^ 0x01);
        kv.simulator->setImage(16, 0, changedHead);
        kv.simulator->setImage(22, 0, changedChromaticity);
        QVERIFY(names.contains(QStringLiteral("Chromaticity Calibration")));
        QCOMPARE(QSettings().value(QStringLiteral("RecoverDefaultPath")).toString(),
                 QDir(folder).absolutePath());
        for (int i = 0; i < listed->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = listed->topLevelItem(i);
            if (row->text(0) == QLatin1String("Chromaticity Calibration"))
                row->setCheckState(0, Qt::Unchecked);
            else if (row->text(0) != QLatin1String("System Calibration"))
                row->setCheckState(0, Qt::Unchecked);
        }
        SondrelTesting::screenshot(&pane, QStringLiteral("maintenance-recover"));

        kv.simulator->clearCommands();
        answers.clear();
        answers.next({ QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok });
        QTest::mouseClick(child<QPushButton>(&pane, "pushButtonRecover"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(answers.texts().size(), 3, 20000);
        QCOMPARE(answers.texts().at(1),
                 QStringLiteral("All selected items were recovered successfully."));
        QCOMPARE(answers.texts().at(2), QStringLiteral("The instrument will now restart!"));
        // The restart runs off the window's thread after the last box.
        QTRY_VERIFY_WITH_TIMEOUT(!pane.isTransferRunning(), 20000);
        QVERIFY(kv.meter->isOpen());
        QCOMPARE(kv.simulator->flashImage(16, 0), head);
        QCOMPARE(kv.simulator->flashImage(22, 0), changedChromaticity);
        QCOMPARE(
            child<QStackedWidget>(&pane, "stackedWidgetRecover")->currentWidget()->objectName(),
            QStringLiteral("pageDropZoneRecover"));
        kv.meter->close();
    }

    // A backup first asks the meter whether it still answers. The window's
    // own link check (after each change of pane) may be asking it at that
    // moment: the backup waits for its turn, and does not take the check
    // it could not ask for a meter that no longer answers.
    void backupWaitsForALinkCheckUnderWay()
    {
        QTemporaryDir parent;
        QString const folder = parent.path();
        SimulatedKV kv(SondrelTesting::kv510());
        Sondrel::MaintenancePane pane(m_services.get());
        QVERIFY(showOnOpenMeter(pane, kv));
        // The check's reply is held for a second and a half; what comes
        // after it is answered at once.
        kv.simulator->clearCommands();
        kv.simulator->setReplyDelay(1500);
        std::atomic<bool> checked { false };
        std::thread check([&] { checked = kv.meter->checkLink(); });
        auto const joined = qScopeGuard([&] {
            if (check.joinable())
                check.join();
        });
        QTRY_COMPARE(kv.simulator->commands().size(), 1);
        kv.simulator->setReplyDelay(0);

        TestSupport::FileChooserAnswers chooser;
        chooser.answerNext(folder);
        Answers answers;
        answers.next({ QMessageBox::Ok });
        QTest::mouseClick(child<QPushButton>(&pane, "pushButtonBackup"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(answers.texts().size(), 1, 20000);
        check.join();
        QVERIFY(checked);
        QCOMPARE(answers.texts(),
                 QStringList({ "All selected items were backed up successfully." }));
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
        QVERIFY(kv.meter->isOpen());
        kv.meter->close();
    }

#ifdef KVSIMULATOR_SERVE
    // The KV-610 a person serves with kvsimulator-serve: its backup list
    // names the radiometric corrections of its two accessories and two
    // apertures after them.
    void servedKV610ListsItsElementCorrections()
    {
        TestSupport::ServedMeter serve;
        QString const address
            = serve.start(QStringLiteral(KVSIMULATOR_SERVE),
                          { QStringLiteral("--model"), QStringLiteral("KV-610") });
        QVERIFY2(!address.isEmpty(), qPrintable(serve.error()));
        Meter::MeterPtr const kv(new Tovani::KVColorimeter("KV-610"));
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(address);
        kv->setChannel(channel);
        Sondrel::MaintenancePane pane(m_services.get());
        pane.setMeter(kv);
        pane.resize(520, 480);
        pane.show();
        QVERIFY(kv->open());
        QVERIFY(SondrelTesting::answered(&pane));
        QStringList titles;
        for (QString const &row : maintenanceRows(child<QTreeWidget>(&pane, "treeWidgetBackup")))
            titles << row.section(QStringLiteral(". "), 1);
        for (char const *name : { "Lens", "Diffuser", "1 deg", "1/4 deg" })
            QVERIFY2(titles.contains(QStringLiteral("%1 Calibration").arg(QLatin1String(name))),
                     qPrintable(titles.join(QLatin1Char('|'))));
        QVERIFY(!titles.contains(QStringLiteral(" Calibration")));
        SondrelTesting::screenshot(&pane, QStringLiteral("maintenance-backup-served"));
        kv->close();
    }
#endif

    // The restart after a restore reopens the meter on the pool, and the
    // meter's opening downloads its images there. Here the GUI thread is
    // held until that download has begun (the head correction answered
    // late), so that the meter's closed and opened news arrive while the
    // pool still reads the meter: the pane must not read it then, and lists
    // its images again only once the restart has ended.
    void restartLeavesTheMeterToThePool()
    {
        QTemporaryDir folder;
        SimulatedKV kv(SondrelTesting::kv510());
        Sondrel::MaintenancePane pane(m_services.get());
        QVERIFY(showOnOpenMeter(pane, kv));
        QSharedPointer<Meter::IMeterArchive> const backup = kv.meter->archive();
        QVERIFY(backup && backup->download());
        QVERIFY(backup->save(folder.path(), true));
        QString const archiveFile
            = QDir(folder.path()).filePath(QDir(folder.path()).entryList(QDir::Files).first());
        maintenanceDrop(&pane, { archiveFile });
        // Only the chromaticity correction goes back: the head correction
        // is read again first by the reopening.
        auto *listed = child<QTreeWidget>(&pane, "treeWidgetRecover");
        for (int i = 0; i < listed->topLevelItemCount(); ++i) {
            QTreeWidgetItem *row = listed->topLevelItem(i);
            row->setCheckState(0,
                               row->text(0) == QLatin1String("Chromaticity Calibration")
                                   ? Qt::Checked
                                   : Qt::Unchecked);
        }

        auto *saved = child<QTreeWidget>(&pane, "treeWidgetBackup");
        QList<bool> busyAtListing;
        connect(saved->model(), &QAbstractItemModel::rowsInserted, &pane,
                [&busyAtListing, &kv]() { busyAtListing << kv.meter->isBusy(); });
        kv.simulator->clearCommands();
        kv.simulator->misbehave(
            16, MeterTest::PeerAction::late(kv.simulator->workingImage(16, 0), 1500));
        // Once the restart's progress dialog shows (opened beside the pane
        // through the dialog seam), the GUI thread waits until the reopening
        // meter asks for its head correction.
        TestSupport::DialogAnswers dialogs;
        bool held = false;
        QTimer holder;
        connect(&holder, &QTimer::timeout, &pane, [&]() {
            if (held)
                return;
            for (TestSupport::DialogAnswers::Asked const &asked : dialogs.asked()) {
                auto *progress = qobject_cast<QProgressDialog *>(asked.dialog);
                if (asked.run || !progress || !progress->isVisible()
                    || progress->windowTitle() != QLatin1String("Restarting..."))
                    continue;
                held = true;
                QElapsedTimer waited;
                waited.start();
                while (kv.simulator->count(16) == 0 && waited.elapsed() < 10000)
                    QThread::msleep(5);
                return;
            }
        });
        holder.start(5);

        Answers answers;
        answers.next({ QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok });
        QTest::mouseClick(child<QPushButton>(&pane, "pushButtonRecover"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(answers.texts().size(), 3, 20000);
        QCOMPARE(answers.texts().at(1),
                 QStringLiteral("All selected items were recovered successfully."));
        // The restart's box opens once the last box is answered, and the
        // holder sees it at its next turn, which may come after this check's.
        QTRY_VERIFY_WITH_TIMEOUT(held, 20000);
        // The restart runs off the window's thread after the last box.
        QTRY_VERIFY_WITH_TIMEOUT(!pane.isTransferRunning(), 20000);
        QVERIFY(kv.meter->isOpen());
        // The recovery's box and the restart's, each opened beside the pane
        // (not run to its end), and gone with its transfer.
        QStringList opened;
        for (TestSupport::DialogAnswers::Asked const &asked : dialogs.asked())
            opened << QStringLiteral("%1 %2").arg(asked.title, asked.run ? "run" : "opened");
        QCOMPARE(opened,
                 QStringList({ QStringLiteral("Recovery in progress... opened"),
                               QStringLiteral("Restarting... opened") }));
        QTRY_VERIFY(dialogs.asked().first().dialog.isNull() && dialogs.last().dialog.isNull());
        QTRY_VERIFY(saved->topLevelItemCount() >= 2);
        QCOMPARE(saved->topLevelItem(1)->text(0), QStringLiteral("2. System Calibration"));
        QVERIFY(!busyAtListing.isEmpty());
        QVERIFY2(!busyAtListing.contains(true),
                 "the pane read the meter while the pool was opening it");
        kv.meter->close();
    }

    // Files of another instrument are written only when the user agrees;
    // another meter attached forgets the listed items; unreadable files and
    // links are reported.
    void recoveryIsKeptToItsMeter()
    {
        QTemporaryDir folder;
        KVImages::Meter otherDescription = SondrelTesting::kv510();
        otherDescription.serialNumber = "SIM00002";
        SimulatedKV other(otherDescription);
        QString const archiveFile = backupOf(other, folder.path());
        QVERIFY(!archiveFile.isEmpty());

        SimulatedKV kv(SondrelTesting::kv510());
        Sondrel::MaintenancePane pane(m_services.get());
        QVERIFY(showOnOpenMeter(pane, kv));
        maintenanceDrop(&pane, { archiveFile });
        auto *listed = child<QTreeWidget>(&pane, "treeWidgetRecover");
        QVERIFY(listed->topLevelItemCount() > 0);
        kv.simulator->clearCommands();
        Answers answers;
        answers.next({ QMessageBox::Ok, QMessageBox::No });
        QTest::mouseClick(child<QPushButton>(&pane, "pushButtonRecover"), Qt::LeftButton);
        QTRY_COMPARE(answers.texts().size(), 2);
        QVERIFY(answers.texts().at(1).contains(QStringLiteral("another instrument")));
        QCOMPARE(kv.simulator->count(17), 0);
        QCOMPARE(kv.simulator->count(23), 0);

        // Another meter: the listed items are gone.
        SimulatedKV third(SondrelTesting::kv510());
        pane.setMeter(third.meter);
        QCOMPARE(listed->topLevelItemCount(), 0);
        pane.setMeter(kv.meter);
        QVERIFY(SondrelTesting::answered(&pane));

        // A folder, a missing file and a link: told, nothing listed.
        answers.clear();
        answers.next({ QMessageBox::Ok });
        QDir(folder.path()).mkdir(QStringLiteral("empty"));
        maintenanceDrop(&pane,
                        { folder.filePath(QStringLiteral("empty")),
                          folder.filePath(QStringLiteral("missing.kvconfig")) });
        QTRY_COMPARE(answers.texts().size(), 1);
        QVERIFY(answers.texts().first().contains(QStringLiteral("missing.kvconfig")));
        QCOMPARE(listed->topLevelItemCount(), 0);
        answers.clear();
        answers.next({ QMessageBox::Ok });
        maintenanceDrop(&pane, { QStringLiteral("http://example.invalid/a.kvconfig") });
        QTRY_COMPARE(answers.texts().size(), 1);
        QCOMPARE(listed->topLevelItemCount(), 0);
        kv.meter->close();
    }

    // A KV-610's backup restored into a KV-510, every item checked: the
    // question names the other meter; Yes writes its images into the KV-510
    // (its flash then holds the KV-610's, its configuration too; the
    // spectral calibration, which a colorimeter has no place for, is told
    // as not written) and the restart follows; No writes nothing and
    // restarts nothing. Yes with every item unchecked writes nothing, and
    // the restart follows as after every recovery.
    void foreignArchiveOnlyWhenConfirmed_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<bool>("checked");
        QTest::newRow("Yes") << true << true;
        QTest::newRow("No") << false << true;
        QTest::newRow("Yes, nothing checked") << true << false;
    }

    void foreignArchiveOnlyWhenConfirmed()
    {
        QFETCH(bool, confirmed);
        QFETCH(bool, checked);
        QTemporaryDir folder;
        QList<ImageKey> const keys { { 16, 0 }, { 22, 0 }, { 49, 0 } };
        SimulatedKV source(KVImages::kv610(), "KV-610");
        // Each image of the KV-610 unlike the KV-510's.
        for (ImageKey const &key : keys) {
            QByteArray image = source.simulator->flashImage(key.first, key.second);
            image[100] = char(image.at(100) ^ 0x21);
            source.simulator->setImage(key.first, key.second, image);
        }
        QString const archiveFile = backupOf(source, folder.path());
        QVERIFY(!archiveFile.isEmpty());

        SimulatedKV kv(SondrelTesting::kv510());
        QMap<ImageKey, QByteArray> before;
        for (ImageKey const &key : keys) {
            before[key] = kv.simulator->flashImage(key.first, key.second);
            QVERIFY(before[key] != source.simulator->flashImage(key.first, key.second));
        }
        QByteArray const configuration = kv.simulator->configuration();
        QVERIFY(configuration != source.simulator->configuration());
        Sondrel::MaintenancePane pane(m_services.get());
        QVERIFY(showOnOpenMeter(pane, kv));
        maintenanceDrop(&pane, { archiveFile });
        auto *listed = child<QTreeWidget>(&pane, "treeWidgetRecover");
        QVERIFY(listed->topLevelItemCount() >= 4);
        for (int i = 0; i < listed->topLevelItemCount() && !checked; ++i)
            listed->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        kv.simulator->clearCommands();

        SeamAnswers seam(confirmed ? QMessageBox::Yes : QMessageBox::No);
        pressAndConfirm(&pane, "pushButtonRecover");
        QCOMPARE(seam.asked,
                 QStringList { "Recover|The files belong to another instrument (610 12AB). Do you "
                               "want to write them into this one all the same?" });
        if (confirmed && checked) {
            // A colorimeter has no place for a spectral calibration: that
            // one image is told as not written.
            QCOMPARE(seam.shown,
                     QStringList({ "Recover|There was an error during recovery!\nSpectral "
                                   "Calibration - Upload Failed\n",
                                   "Recover|The instrument will now restart!" }));
            for (ImageKey const &key : keys)
                QCOMPARE(kv.simulator->flashImage(key.first, key.second),
                         source.simulator->flashImage(key.first, key.second));
            QCOMPARE(kv.simulator->configuration(), source.simulator->configuration());
            // Closed and opened again: the closing command, then the
            // identification read of the opening.
            QVERIFY(kv.simulator->count(63) >= 1);
            QVERIFY(kv.simulator->commands().lastIndexOf(63)
                    < kv.simulator->commands().lastIndexOf(35));
        } else {
            // Declined, nothing is sent; with nothing checked nothing is
            // written, and the meter restarts.
            QStringList const restarted { "Recover|All selected items were recovered "
                                          "successfully.",
                                          "Recover|The instrument will now restart!" };
            QCOMPARE(seam.shown, confirmed ? restarted : QStringList());
            for (ImageKey const &key : keys)
                QCOMPARE(kv.simulator->flashImage(key.first, key.second), before[key]);
            QCOMPARE(kv.simulator->configuration(), configuration);
            if (confirmed) {
                // No image written; closed and opened again.
                for (short write : { 15, 21, 25, 48 })
                    QCOMPARE(kv.simulator->count(write), 0);
                QVERIFY(kv.simulator->count(63) >= 1);
                QVERIFY(kv.simulator->commands().lastIndexOf(63)
                        < kv.simulator->commands().lastIndexOf(35));
            } else {
                // Neither written nor restarted.
                QVERIFY2(kv.simulator->commands().isEmpty(),
                         qPrintable(QString::number(kv.simulator->commands().size())));
            }
        }
        QVERIFY(kv.meter->isOpen());
        kv.meter->close();
    }

    // A KV-610 whose reply for lookup table 4 is damaged: it holds another
    // table, it is no table, its signature is wrong, or the meter refuses
    // to load the table (these last two from table 4 on). The backup the
    // user asks for fails, names the table and why, and writes nothing.
    void damagedLookupBlockFailsTheBackup_data()
    {
        QTest::addColumn<int>("damage");
        QTest::addColumn<QString>("reason");
        // Whether the tables after it come whole.
        QTest::addColumn<bool>("alone");
        QTest::newRow("another table") << 0 << "the reply holds table 6 instead" << true;
        QTest::newRow("not a table")
            << 1 << "the reply is not a table (its length, size word or end marker is wrong)"
            << true;
        QTest::newRow("wrong signature")
            << 2
            << "the reply did not come whole (Communication timed out receiving message "
               "signature)"
            << false;
        QTest::newRow("load refused")
            << 3 << "the meter could not load it from its memory" << false;
        // An empty block, as another program's read of an empty slot of the
        // same table answers in between.
        QTest::newRow("empty table") << 4 << "the reply holds no function (an empty table)" << true;
    }

    void damagedLookupBlockFailsTheBackup()
    {
        QFETCH(int, damage);
        QFETCH(QString, reason);
        QFETCH(bool, alone);
        QTemporaryDir folder;
        SimulatedKV kv(KVImages::kv610(), "KV-610");
        QByteArray const sixth = kv.simulator->flashImage(short(0x2540), 6);
        QByteArray notATable = kv.simulator->flashImage(short(0x2540), 4);
        KVImages::setU16(notATable, 0, 3000);
        // The meter reads its tables as it opens; the wire numbers them from
        // 1, and three come whole first, each read twice.
        if (damage == 0)
            kv.simulator->setImage(short(0x2540), 4, sixth);
        else if (damage == 1)
            kv.simulator->setImage(short(0x2540), 4, notATable);
        else if (damage == 2)
            kv.simulator->misbehave(short(0x2540), MeterTest::PeerAction::wrongSignature(sixth),
                                    1000, 6);
        else if (damage == 3)
            kv.simulator->misbehave(short(0x2640), MeterTest::PeerAction::reply(KVImages::word(0)),
                                    1000, 6);
        else
            kv.simulator->setImage(short(0x2540), 4, Tovani::KVCIEData(QByteArray()).data());
        Sondrel::MaintenancePane pane(m_services.get());
        QVERIFY(showOnOpenMeter(pane, kv));
        QVERIFY(pane.isEnabled());

        TestSupport::FileChooserAnswers files;
        files.answerNext(folder.path());
        Answers answers;
        answers.next({ QMessageBox::Ok });
        QTest::mouseClick(child<QPushButton>(&pane, "pushButtonBackup"), Qt::LeftButton);
        QCOMPARE(files.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(answers.texts().size(), 1, 30000);
        QString const text = answers.texts().first();
        QVERIFY2(text.startsWith(QStringLiteral("There was an error backing up!\nNothing was "
                                                "written: the Lookup Tables could not be read "
                                                "whole from the meter: table ")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("table 4 (CIEv2Deg): ") + reason), qPrintable(text));
        // Tables that come whole are not named.
        if (alone) {
            for (char const *whole : { "table 3 (", "table 5 (" })
                QVERIFY2(!text.contains(QLatin1String(whole)), qPrintable(text));
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
        kv.meter->close();
    }

    // A KV-610's backup whose lookup tables a backup would refuse, dropped
    // on the Recover tab and recovered with every item checked: table 7
    // holds table 2's block (what a backup that took another program's
    // reply kept, or a hand copying blocks), or table 3 is empty. The
    // recovery names the table and why; nothing of the lookup tables is
    // sent (the meter's flash keeps its tables); the other items are
    // written, and the meter restarts as after every recovery.
    void recoveryRefusesATableABackupWould_data()
    {
        QTest::addColumn<bool>("anotherTable");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("another table")
            << true
            << "Lookup Tables not written: table 7 (CIEz10Deg) of the archive holds table 2 "
               "instead, so the archive is not a whole copy of them\n";
        QTest::newRow("empty table")
            << false
            << "Lookup Tables not written: table 3 (CIEz2Deg) of the archive holds no function, "
               "as no table a meter holds does, so the archive is not a whole copy of them\n";
    }

    void recoveryRefusesATableABackupWould()
    {
        QFETCH(bool, anotherTable);
        QFETCH(QString, refusal);
        QTemporaryDir folder;
        SimulatedKV kv(KVImages::kv610(), "KV-610");
        // The backup as loose files, its lookup tables then damaged.
        QVERIFY(kv.meter->open());
        {
            QSharedPointer<Meter::IMeterArchive> const backup = kv.meter->archive();
            QVERIFY(backup && backup->download());
            QVERIFY2(backup->save(folder.path(), false), qPrintable(backup->errorString()));
        }
        kv.meter->close();
        QStringList files;
        for (QString const &name : QDir(folder.path()).entryList(QDir::Files))
            files << QDir(folder.path()).filePath(name);
        QStringList const lookup = files.filter(QStringLiteral(".kvlookup"));
        QCOMPARE(lookup.size(), 1);
        QFile file(lookup.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        Tovani::KVLookupData tables(bytes);
        if (anotherTable) {
            // Table 2's block as it is, its identifier that of table 2.
            QByteArray const seventh = tables.CIEData(Tovani::CIEz10Deg).data();
            int const at = bytes.indexOf(seventh);
            QVERIFY(at > 0);
            bytes.replace(at, seventh.size(), tables.CIEData(Tovani::CIEy2Deg).data());
        } else {
            tables.setCIEData(Tovani::CIEz2Deg, Tovani::KVCIEData(QByteArray()));
            bytes = tables.data();
        }
        QVERIFY(writeFile(lookup.first(), bytes));
        // The head correction changed in the meter since the backup: the
        // recovery puts it back.
        QByteArray const head = kv.simulator->flashImage(16, 0);
        QByteArray changedHead = head;
        changedHead[100] = char(changedHead[100] ^ 0x01);
        kv.simulator->setImage(16, 0, changedHead);
        QList<QByteArray> before;
        for (short table = 1; table <= 7; ++table)
            before << kv.simulator->flashImage(short(0x2540), table);

        Sondrel::MaintenancePane pane(m_services.get());
        QVERIFY(showOnOpenMeter(pane, kv));
        maintenanceDrop(&pane, files);
        auto *listed = child<QTreeWidget>(&pane, "treeWidgetRecover");
        QVERIFY(maintenanceRows(listed).contains(QStringLiteral("Lookup Tables")));
        kv.simulator->clearCommands();
        SeamAnswers seam(QMessageBox::Yes);
        pressAndConfirm(&pane, "pushButtonRecover");
        // The pane reads the restarted meter's backup list again.
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(seam.asked, QStringList());
        QCOMPARE(seam.shown,
                 QStringList({ "Recover|There was an error during recovery!\n" + refusal,
                               "Recover|The instrument will now restart!" }));
        // No table was sent, and the meter holds the tables it held.
        QCOMPARE(kv.simulator->count(0x2440), 0);
        QList<QByteArray> after;
        for (short table = 1; table <= 7; ++table)
            after << kv.simulator->flashImage(short(0x2540), table);
        QVERIFY(after == before);
        QCOMPARE(kv.simulator->flashImage(16, 0), head);
        QVERIFY(kv.meter->isOpen());
        kv.meter->close();
    }

    // A recovery whose meter goes at its third item, the chromaticity
    // correction: the simulator's program ended (its connection dropped, a
    // new one refused), or the simulator silent as a stopped one is. The
    // message says why the meter was lost (refused, silent), which items were
    // written and which not; nothing more is tried once the meter is gone
    // (each item would wait out every attempt), and the meter is not told
    // to restart: it shows closed.
    void recoveryCutByALostMeter_data()
    {
        QTest::addColumn<bool>("ended");
        QTest::newRow("simulator ended") << true;
        QTest::newRow("simulator silent") << false;
    }

    void recoveryCutByALostMeter()
    {
        QFETCH(bool, ended);
        QTemporaryDir folder;
        SimulatedKV kv(SondrelTesting::kv510());
        Sondrel::MaintenancePane pane(m_services.get());
        QVERIFY(showOnOpenMeter(pane, kv));
        QSharedPointer<Meter::IMeterArchive> const backup = kv.meter->archive();
        QVERIFY(backup && backup->download());
        QVERIFY(backup->save(folder.path(), true));
        QString const archiveFile
            = QDir(folder.path()).filePath(QDir(folder.path()).entryList(QDir::Files).first());
        maintenanceDrop(&pane, { archiveFile });
        QString const serial = child<QLabel>(&pane, "labelId")->text();
        QVERIFY(!serial.isEmpty());
        QCOMPARE(maintenanceRows(child<QTreeWidget>(&pane, "treeWidgetRecover")),
                 QStringList({ QStringLiteral("Configuration (KV-510: %1)").arg(serial),
                               "System Calibration", "Chromaticity Calibration", "Lens Calibration",
                               "Diffuser Calibration", "Reference Tables" }));
        kv.simulator->clearCommands();
        if (ended) {
            kv.simulator->peer()->stopListening();
            kv.simulator->misbehave(21, MeterTest::PeerAction::dropMidReply(QByteArray(), 0));
        } else {
            kv.simulator->setSilentFrom(21);
        }

        SeamAnswers seam(QMessageBox::No);
        pressAndConfirm(&pane, "pushButtonRecover");
        // The reason is the one the channel knows: a program that ended
        // refuses the new connection, a silent meter does not answer.
        QCOMPARE(seam.shown,
                 QStringList {
                     QStringLiteral(
                         "Recover|There was an error during recovery!\nChromaticity Calibration "
                         "- Upload Failed\n\nThe connection to KV-510 %1 was lost: %2. Written "
                         "into it: Configuration (KV-510: %1), System "
                         "Calibration. Not written: Chromaticity Calibration, Lens Calibration, "
                         "Diffuser Calibration, Reference Tables. Connect it again and recover "
                         "the items not written.")
                         .arg(serial,
                              ended ? QStringLiteral("it refuses a new connection")
                                    : QStringLiteral("it does not answer")) });
        // The later items were not tried, nor a restart.
        QCOMPARE(kv.simulator->count(43), 0);
        QCOMPARE(kv.simulator->count(48), 0);
        QCOMPARE(kv.simulator->count(63), 0);
        // The failed write's attempts; then the silent meter, reached on a
        // new connection, is asked who it is (unanswered), and nothing more.
        QCOMPARE(kv.simulator->count(21), ended ? 1 : 3);
        QCOMPARE(kv.simulator->count(35), ended ? 0 : 1);
        QCOMPARE(kv.simulator->count(32), 0);
        QVERIFY(!kv.meter->isOpen());
        QVERIFY(!pane.isEnabled());
    }

    // An upgrade whose meter goes at its third page: the simulator's
    // program ended (its connection dropped, a new one refused), or the
    // simulator silent as a stopped one is. The upgrade's own texts stay;
    // the message goes on to say that the link was lost, that the upload
    // stopped part way, what the meter holds and what to do; the meter
    // shows closed. The saved firmware is untouched.
    void upgradeCutByALostLink_data()
    {
        QTest::addColumn<bool>("ended");
        QTest::newRow("simulator ended") << true;
        QTest::newRow("simulator silent") << false;
    }

    void upgradeCutByALostLink()
    {
        QFETCH(bool, ended);
        QTemporaryDir folder;
        Tovani::KVFirmwarePackage package;
        package.setMajorVersion(1);
        package.setMinorVersion(7);
        QVERIFY(package.setPayload(QByteArray(70000, '\x5a'), false));
        QString const packagePath = folder.filePath(QStringLiteral("firmware.kvos"));
        QVERIFY(writeFile(packagePath, package.data()));
        SimulatedKV kv(SondrelTesting::kv510());
        Sondrel::MaintenancePane pane(m_services.get());
        QVERIFY(showOnOpenMeter(pane, kv));
        maintenanceDrop(&pane, { packagePath });
        QCOMPARE(maintenanceRows(child<QTreeWidget>(&pane, "treeWidgetUpgrade")).value(1),
                 QStringLiteral("Version: 1.07"));
        // The serial number as the pane shows it while the meter is open.
        QString const serial = child<QLabel>(&pane, "labelId")->text();
        QVERIFY(!serial.isEmpty());
        // Two pages go through; the third is where the meter goes.
        short const writePage = 0x1840;
        if (ended) {
            kv.simulator->peer()->stopListening();
            kv.simulator->misbehave(
                writePage, MeterTest::PeerAction::dropMidReply(QByteArray(2, '\0'), 1), 1, 2);
        } else {
            kv.simulator->misbehave(writePage, MeterTest::PeerAction::silent(), 3, 2);
            // Nor does it answer the link check that follows.
            kv.simulator->misbehave(32, MeterTest::PeerAction::silent(), 3);
        }

        SeamAnswers seam(QMessageBox::No);
        pressAndConfirm(&pane, "pushButtonUpgrade");
        QCOMPARE(
            seam.shown,
            QStringList {
                QStringLiteral("Upgrade|There was an error during upgrade!\nUploaded failed\n\n"
                               "The connection to KV-510 %1 was lost: %2. The "
                               "upload stopped part way, before the new firmware was saved: "
                               "KV-510 %1 still runs its previous firmware, and its upload area "
                               "may hold part of the new one, which it does not use. Connect it "
                               "again and repeat the upgrade with the same file.")
                    .arg(serial,
                         ended ? QStringLiteral("it refuses a new connection")
                               : QStringLiteral("it does not answer")) });
        QCOMPARE(kv.simulator->count(writePage), ended ? 3 : 5);
        QCOMPARE(kv.simulator->storedPageCount(1), 2);
        QCOMPARE(kv.simulator->storedPageCount(2), 0);
        QCOMPARE(kv.simulator->count(short(0x1F40)), 0);
        QVERIFY(!kv.meter->isOpen());
        QVERIFY(!pane.isEnabled());
        QCOMPARE(child<QLabel>(&pane, "labelModel")->text(), QStringLiteral("KV-510"));
    }

    // Files refused when they are chosen: told why, not listed, and no
    // upgrade path left behind, not even that of the package listed before:
    // an upgrade asked for afterwards sends nothing.
    void refusedFirmwareFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("reason");
        QTest::newRow("4 KB of noise") << "noise.kvos" << 4096 << "is not a firmware package:";
        QTest::newRow("larger than a package image")
            << "huge.kvos" << Tovani::KVFirmwarePackage::ImageSize + 1 << "could not be read:";
    }

    void refusedFirmwareFiles()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        Tovani::KVFirmwarePackage package;
        QVERIFY(package.setPayload(QByteArray(5000, '\x5a'), false));
        QString const packagePath = folder.filePath(QStringLiteral("firmware.kvos"));
        QString const refusedPath = folder.filePath(name);
        QByteArray noise(size, '\0');
        for (int i = 0; i < size; ++i)
            noise[i] = char((i * 7919 + i / 3) & 0xFF);
        QVERIFY(writeFile(packagePath, package.data()));
        QVERIFY(writeFile(refusedPath, noise));
        SimulatedKV kv(SondrelTesting::kv510());
        Sondrel::MaintenancePane pane(m_services.get());
        QVERIFY(showOnOpenMeter(pane, kv));
        auto *listed = child<QTreeWidget>(&pane, "treeWidgetUpgrade");
        maintenanceDrop(&pane, { packagePath });
        QCOMPARE(maintenanceRows(listed).value(0), QStringLiteral("File Name: ") + packagePath);

        SeamAnswers seam(QMessageBox::No);
        maintenanceDrop(&pane, { refusedPath });
        QCOMPARE(seam.shown.size(), 1);
        QString const told
            = QStringLiteral("Upgrade|%1 %2").arg(QDir::toNativeSeparators(refusedPath), reason);
        QVERIFY2(seam.shown.first().startsWith(told), qPrintable(seam.shown.first()));
        QCOMPARE(listed->topLevelItemCount(), 0);
        QCOMPARE(
            child<QStackedWidget>(&pane, "stackedWidgetUpgrade")->currentWidget()->objectName(),
            QStringLiteral("pageDropZoneUpgrade"));
        kv.simulator->clearCommands();
        QMetaObject::invokeMethod(&pane, "startUpgrade", Q_ARG(int, QMessageBox::Ok));
        QCOMPARE(seam.shown.size(), 1);
        QVERIFY(seam.asked.isEmpty());
        QCOMPARE(kv.simulator->count(short(0x1840)) + kv.simulator->count(short(0x1D40)), 0);
        kv.meter->close();
    }

    // Package 1, 7, "a" shows "Version: 1.07a" and
    // "Encryption: No"; a raw file is written only after a warning.
    void firmwareFiles()
    {
        QTemporaryDir folder;
        Tovani::KVFirmwarePackage package;
        package.setMajorVersion(1);
        package.setMinorVersion(7);
        package.setRevision("a");
        package.setDescription(QStringLiteral("Bench firmware"));
        QVERIFY(package.setPayload(QByteArray(5000, '\x5a'), false));
        QString const packagePath = folder.filePath(QStringLiteral("firmware.KVOS"));
        QVERIFY(writeFile(packagePath, package.data()));
        QString const rawPath = folder.filePath(QStringLiteral("raw.bin"));
        QVERIFY(writeFile(rawPath, QByteArray(1000, '\x11')));
        SimulatedKV kv(SondrelTesting::kv510());
        Sondrel::MaintenancePane pane(m_services.get());
        QVERIFY(showOnOpenMeter(pane, kv));

        // One file with the upgrade's extension, in capitals: the Upgrade tab.
        maintenanceDrop(&pane, { packagePath });
        QCOMPARE(child<QTabWidget>(&pane, "tabWidget")->currentWidget()->objectName(),
                 QStringLiteral("tabUpgrade"));
        QStringList const shown = maintenanceRows(child<QTreeWidget>(&pane, "treeWidgetUpgrade"));
        QCOMPARE(shown.value(0), QStringLiteral("File Name: ") + packagePath);
        QCOMPARE(shown.value(1), QStringLiteral("Version: 1.07a"));
        QCOMPARE(shown.value(2), QStringLiteral("Encryption: No"));
        QCOMPARE(shown.value(3), QStringLiteral("Description: Bench firmware"));
        SondrelTesting::screenshot(&pane, QStringLiteral("maintenance-upgrade"));

        // A raw file: the warning answered No writes nothing.
        QSharedPointer<Meter::IMeterUpgrade> const upgrade = kv.meter->upgrade();
        QVERIFY(upgrade);
        QMetaObject::invokeMethod(&pane, "displayUpgradeItems", Q_ARG(QString, rawPath));
        kv.simulator->clearCommands();
        Answers answers;
        answers.next({ QMessageBox::Ok, QMessageBox::No });
        QTest::mouseClick(child<QPushButton>(&pane, "pushButtonUpgrade"), Qt::LeftButton);
        QTRY_COMPARE(answers.texts().size(), 2);
        QVERIFY(answers.texts().at(1).contains(QStringLiteral("raw firmware")));
        QVERIFY(kv.simulator->commands().isEmpty());
        QVERIFY(child<QPushButton>(&pane, "pushButtonUpgrade")->isVisible());
        kv.meter->close();
    }

    // A folder remembered for the next dialog that was removed since (a
    // backup folder cleared away): the dialog starts in its nearest parent
    // that is still there, not in the program's working folder.
    void dialogsStartInTheNearestRemainingFolder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("button");
        QTest::newRow("backup") << "BackupDefaultPath"
                                << "tabBackup"
                                << "pushButtonBackup";
        QTest::newRow("recover") << "RecoverDefaultPath"
                                 << "tabRecover"
                                 << "pushButtonSelectFilesDropZoneRecover";
        QTest::newRow("upgrade") << "UpgradeDefaultPath"
                                 << "tabUpgrade"
                                 << "pushButtonSelectFilesDropZoneUpgrade";
    }
    void dialogsStartInTheNearestRemainingFolder()
    {
        QFETCH(QString, key);
        QFETCH(QString, tab);
        QFETCH(QString, button);
        QTemporaryDir parent;
        QString const removed = parent.filePath(QStringLiteral("backups/2021"));
        QVERIFY(QDir().mkpath(removed));
        QVERIFY(QDir(parent.filePath(QStringLiteral("backups"))).removeRecursively());
        QSettings().setValue(key, removed);
        SimulatedKV kv(SondrelTesting::kv510());
        Sondrel::MaintenancePane pane(m_services.get());
        QVERIFY(showOnOpenMeter(pane, kv));
        auto *tabs = child<QTabWidget>(&pane, "tabWidget");
        tabs->setCurrentWidget(child<QWidget>(&pane, qPrintable(tab)));
        TestSupport::FileChooserAnswers files;
        files.cancelNext();
        QTest::mouseClick(child<QPushButton>(&pane, qPrintable(button)), Qt::LeftButton);
        QCOMPARE(files.count(), 1);
        QCOMPARE(QDir(files.last().request.folder).absolutePath(),
                 QDir(parent.path()).absolutePath());
        kv.meter->close();
    }

    // The reason a job gives when its meter went while it was idle comes
    // from what the channel knows: a meter that hangs does not answer (it
    // is not a meter that "does not say who it is"), another meter that
    // took the address is named beside the one expected and the advice
    // never leads to it, and the same meter started again is simply used.
    // Capture: a series; backup, recover and upgrade: the maintenance
    // pane. The texts are written here as the user is to read them; {port},
    // {folder}, {listed} (the backup list) and {items} (the recovery list)
    // stand for what the test and the pane show.
    void lostMeterIsToldByItsCause_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("told");
        QString const silent = QStringLiteral("The connection to KV-510 A00001%1 was lost: it "
                                              "does not answer.");
        QString const stranger
            = QStringLiteral("The connection to KV-510 A00001%1 was lost: another meter answers "
                             "there now: KV-610 12345, not KV-510 A00001.");
        QString const at = QStringLiteral(" (127.0.0.1:{port})");
        QTest::newRow("capture, silent") << "capture"
                                         << "silent"
                                         << silent.arg(at)
                + " Nothing was captured and the series stopped. Connect it again or select "
                  "another meter.";
        QTest::newRow("capture, stranger") << "capture"
                                           << "stranger"
                                           << stranger.arg(at)
                + " Nothing was captured and the series stopped. Connect KV-510 A00001 "
                  "(127.0.0.1:{port}) again, not KV-610 12345, or select another meter.";
        QTest::newRow("capture, restarted") << "capture"
                                            << "restarted" << QString();
        QTest::newRow("backup, silent")
            << "backup"
            << "silent"
            << silent.arg(QString()) + " Nothing was written to {folder}. Not backed up: {listed}.";
        QTest::newRow("backup, stranger") << "backup"
                                          << "stranger"
                                          << stranger.arg(QString())
                + " Nothing was written to {folder}. Not backed up: {listed}.";
        QTest::newRow("backup, restarted") << "backup"
                                           << "restarted"
                                           << "All selected items were backed up successfully.";
        QTest::newRow("recover, silent") << "recover"
                                         << "silent"
                                         << silent.arg(QString())
                + " Nothing was written into it. Not written: {items}. Connect it again and "
                  "recover the items not written.";
        QTest::newRow("recover, stranger") << "recover"
                                           << "stranger"
                                           << stranger.arg(QString())
                + " Nothing was written into it. Not written: {items}. Connect KV-510 A00001 "
                  "again, not KV-610 12345, and recover the items not written.";
        QTest::newRow("recover, restarted") << "recover"
                                            << "restarted"
                                            << "All selected items were recovered successfully.";
        // The upload area counts as touched once the upload has begun.
        QString const uploadArea = QStringLiteral(
            " The upload stopped part way, before the new firmware was saved: KV-510 A00001 "
            "still runs its previous firmware, and its upload area may hold part of the new "
            "one, which it does not use. %1 and repeat the upgrade with the same file.");
        QTest::newRow("upgrade, silent")
            << "upgrade"
            << "silent"
            << silent.arg(QString()) + uploadArea.arg(QStringLiteral("Connect it again"));
        QTest::newRow("upgrade, stranger") << "upgrade"
                                           << "stranger"
                                           << stranger.arg(QString())
                + uploadArea.arg(QStringLiteral("Connect KV-510 A00001 again, not KV-610 12345,"));
        QTest::newRow("upgrade, restarted") << "upgrade"
                                            << "restarted"
                                            << "All selected items were upgraded successfully.";
    }

    void lostMeterIsToldByItsCause()
    {
        QFETCH(QString, job);
        QFETCH(QString, cause);
        QFETCH(QString, told);
        QTemporaryDir folder;
        SimulatedKV kv(SondrelTesting::kv510());
        kv.simulator->setMeasureDelay(10);
        told.replace(QStringLiteral("{port}"), QString::number(kv.simulator->port()));
        if (job == QLatin1String("capture")) {
            QVERIFY(kv.meter->open());
            capturedTold(kv, cause, told);
            return;
        }
        QString const archiveFile
            = job == QLatin1String("recover") ? backupOf(kv, folder.path()) : QString();
        QString const packagePath = folder.filePath(QStringLiteral("firmware.kvos"));
        Tovani::KVFirmwarePackage package;
        package.setMajorVersion(1);
        package.setMinorVersion(7);
        QVERIFY(package.setPayload(QByteArray(70000, '\x5a'), false));
        QVERIFY(writeFile(packagePath, package.data()));
        Sondrel::MaintenancePane pane(m_services.get());
        QVERIFY(showOnOpenMeter(pane, kv));
        told.replace(QStringLiteral("{listed}"),
                     listedItems(child<QTreeWidget>(&pane, "treeWidgetBackup")));
        if (job == QLatin1String("recover")) {
            maintenanceDrop(&pane, { archiveFile });
            told.replace(QStringLiteral("{items}"),
                         maintenanceRows(child<QTreeWidget>(&pane, "treeWidgetRecover"))
                             .join(QStringLiteral(", ")));
        } else if (job == QLatin1String("upgrade")) {
            maintenanceDrop(&pane, { packagePath });
        }
        QDir(folder.path()).mkdir(QStringLiteral("backup"));
        QString const target = folder.filePath(QStringLiteral("backup"));
        told.replace(QStringLiteral("{folder}"), QDir::toNativeSeparators(target));
        loseMeter(kv, cause);

        SeamAnswers seam(QMessageBox::Ok);
        if (job == QLatin1String("backup")) {
            TestSupport::FileChooserAnswers files;
            files.answerNext(target);
            QTest::mouseClick(child<QPushButton>(&pane, "pushButtonBackup"), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!seam.shown.isEmpty(), 60000);
        } else {
            pressAndConfirm(
                &pane, job == QLatin1String("recover") ? "pushButtonRecover" : "pushButtonUpgrade");
        }
        QVERIFY(!seam.shown.isEmpty());
        // The first box: what the job says of itself; the reason is the part
        // after the job's own error text.
        QString const shown = seam.shown.first().section(QLatin1Char('|'), 1);
        QCOMPARE(shown.section(QStringLiteral("\n\n"), -1), told);
        if (cause == QLatin1String("stranger"))
            QVERIFY(!kv.meter->isOpen());
    }
};

VISTREL_TEST(TestMaintenance)
#include "tst_maintenance.moc"
