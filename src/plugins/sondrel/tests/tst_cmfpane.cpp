// The colour-matching-function pane on a simulated KV meter of type 102
// with its three user slots, driven as a user does: files picked in the
// file dialog or dropped, renaming, clearing, and files the reader rejects.

#include "sondreltesting.h"

#include <kvsimulator.h>
#include <testsupport/filechooseranswers.h>
#include <testsupport/testregistry.h>

#include <sondrel/cmf/colormatchingfunctionpane.h>

#include <tovani/records/kvciedata.h>

#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using SondrelTesting::child;
using SondrelTesting::SimulatedKV;

namespace {

// Passed with a record number to the simulator's flashImage; slotBlocks is where the two are
// combined.
constexpr short CIEDataRead = 0x2540;

// The model name set here has to agree with the "KV-610" that the tests pass to SimulatedKV, and
// which the pane's model label is checked against.
KVImages::Meter typeTwoMeter()
{
    KVImages::Meter meter;
    meter.model = "KV-610";
    meter.modelNumber = 610;
    meter.serialNumber = "SIM00610";
    meter.meterTypeCode = 2;
    meter.accessories = { { "Lens", 1, 0 } };
    meter.ranges = { { "Normal", 10 } };
    return meter;
}

// The three blocks of a user slot as the meter holds them.
QList<QByteArray> slotBlocks(KVSimulator &simulator, int slot)
{
    // Slots count from 0 and take three consecutive records each, beginning at record 8. Slot 0
    // gives 8, 9 and 10, slot 1 gives 11, 12 and 13, slot 2 gives 14, 15 and 16, so a write to one
    // slot cannot show up in the blocks of another.
    QList<QByteArray> blocks;
    for (int c = 0; c < 3; ++c)
        blocks << simulator.flashImage(CIEDataRead, short(7 + 3 * slot + c + 1));
    return blocks;
}

// Returns the path of the written file, or an empty string if it cannot be opened or takes fewer
// bytes than given. Empty text is no failure: 0 bytes written equals its size. A folder within the
// name must exist already, as only the file is created.
QString writeFile(QTemporaryDir const &folder, QString const &name, QByteArray const &text)
{
    QString const path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return path;
}

// Plays a drag and its drop on the middle of the widget, and reports through accepted whether the
// drop itself was taken.
void drop(QWidget *target, QList<QUrl> const &urls, bool *accepted)
{
    // The events keep only a pointer to this data. It can live on the stack because sendEvent
    // returns after the handlers have run.
    QMimeData data;
    data.setUrls(urls);
    QPoint const centre = target->rect().center();
    // The enter has to go first: QApplication passes a drop on to the widget that accepted the
    // drag enter before it, so a drop sent alone would reach nobody.
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent event(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Cleared beforehand, so that an accepted drop can only be the work of the handler.
    event.setAccepted(false);
    QApplication::sendEvent(target, &event);
    *accepted = event.isAccepted();
}

// Moves to a slot, counted from 0, with the arrow keys, and sends none if it is already current.
// The index must be one the box holds and the slots must have been read: at the end of the list,
// or in an empty box, the keys change nothing and the loop would not end.
void chooseSlot(Sondrel::ColorMatchingFunctionPane &pane, int index)
{
    auto *box = child<QComboBox>(&pane, "comboBoxCMF");
    box->setFocus();
    while (box->currentIndex() < index)
        QTest::keyClick(box, Qt::Key_Down);
    while (box->currentIndex() > index)
        QTest::keyClick(box, Qt::Key_Up);
}

} // namespace

// Each test builds its own simulated meter, pane and temporary folder, opens the meter and waits
// with answered before it relies on the slots, since reads and writes run off the window's thread.
// Results are checked twice over, in what the widgets show and in the blocks the simulator holds.
// Only the settings folder is shared between the tests.
class TestCmfPane : public QObject
{
    Q_OBJECT

    QTemporaryDir m_settings;

private slots:
    void initTestCase()
    {
        SondrelTesting::initialize();
        // Both calls are needed to keep the user's own settings out of the tests: the path applies
        // to the INI format alone, and the default format makes a plain QSettings() use it.
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    }

    // A two-line file picked in the dialog goes into the chosen
    // slot under the file's name; the table heads 380, 381 and X, Y, Z.
    void loadFromTheFileDialog()
    {
        QTemporaryDir folder;
        QString const path = writeFile(folder, QStringLiteral("a.csv"), "380,1,2,3\n381,4,5,6\n");
        // The folder the file dialog is expected to start in, checked below against the request it
        // received.
        QSettings().setValue(QStringLiteral("CMFDefaultPath"), folder.path());
        // Declared before the pane, so that the pane is destroyed first, while its meter still
        // exists.
        SimulatedKV kv(typeTwoMeter(), "KV-610");
        Sondrel::ColorMatchingFunctionPane pane(nullptr);
        pane.setMeter(kv.meter);
        pane.show();
        // A closed meter already gives the pane its model name, but the pane stays disabled until
        // the meter opens.
        QVERIFY(!pane.isEnabled());
        QCOMPARE(child<QLabel>(&pane, "labelModel")->text(), QStringLiteral("KV-610"));
        QVERIFY(kv.meter->open());
        QVERIFY(pane.isEnabled());
        // The slots are read off the window's thread.
        QVERIFY(SondrelTesting::answered(&pane));
        auto *slotList = child<QComboBox>(&pane, "comboBoxCMF");
        QCOMPARE(slotList->count(), 3);
        QCOMPARE(slotList->itemText(2), QStringLiteral("User C.M.F. 3"));
        QVERIFY(!child<QPushButton>(&pane, "pushButtonExportCMF")->isVisible());
        auto *pages = child<QStackedWidget>(&pane, "stackedWidgetCMF");

        // The second slot, not the first, so that a write that ignored the choice would show in
        // the blocks of slot 0 kept here.
        chooseSlot(pane, 1);
        QList<QByteArray> const untouched = slotBlocks(*kv.simulator, 0);
        TestSupport::FileChooserAnswers files;
        files.answerNext(path);
        QTest::mouseClick(child<QPushButton>(&pane, "pushButtonSelectCMFDropZone"), Qt::LeftButton);
        QCOMPARE(files.count(), 1);
        QVERIFY(files.last().beside);
        QCOMPARE(files.last().parent.data(), &pane);
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link.
        QCOMPARE(QDir(files.last().request.folder).canonicalPath(),
                 QDir(folder.path()).canonicalPath());

        QTRY_COMPARE(pages->currentWidget()->objectName(), QStringLiteral("pageCMF"));
        // Written off the window's thread: the pane answers once it is.
        QVERIFY(SondrelTesting::answered(&pane));
        QCOMPARE(child<QLineEdit>(&pane, "lineEditCMFName")->text(), QStringLiteral("a"));
        auto *table = child<QTableView>(&pane, "tableView");
        QAbstractItemModel *model = table->model();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->headerData(0, Qt::Vertical).toDouble(), 380.0);
        QCOMPARE(model->headerData(1, Qt::Vertical).toDouble(), 381.0);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("X"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Z"));
        // Row 1, column 2 is Z at 381, the last number of the file's second line.
        QCOMPARE(model->index(1, 2).data().toDouble(), 6.0);
        QVERIFY(child<QPushButton>(&pane, "pushButtonClearCMF")->isEnabled());
        SondrelTesting::screenshot(&pane, QStringLiteral("cmfpane-table"));

        // In the meter: slot 2 holds "a", slot 1 is as it was.
        for (QByteArray const &block : slotBlocks(*kv.simulator, 1))
            QCOMPARE(Tovani::KVCIEData(block).spectrumName(), QByteArray("a"));
        QCOMPARE(slotBlocks(*kv.simulator, 0), untouched);

        // Renaming writes the slot again under the new name.
        SondrelTesting::typeInto(child<QLineEdit>(&pane, "lineEditCMFName"),
                                 QStringLiteral("Bench"));
        // Without this wait the blocks could be read before the new name is written.
        QVERIFY(SondrelTesting::answered(&pane));
        QCOMPARE(Tovani::KVCIEData(slotBlocks(*kv.simulator, 1).at(1)).spectrumName(),
                 QByteArray("Bench"));

        // Reading the meter again shows its resampled copy.
        kv.meter->close();
        QVERIFY(!pane.isEnabled());
        QCOMPARE(child<QLabel>(&pane, "labelId")->text(),
                 QString::fromLatin1(kv.meter->serialNumber()));
        QVERIFY(kv.meter->open());
        QVERIFY(SondrelTesting::answered(&pane));
        chooseSlot(pane, 1);
        QCOMPARE(child<QLineEdit>(&pane, "lineEditCMFName")->text(), QStringLiteral("Bench"));
        kv.meter->close();
    }

    // A file the reader rejects leaves the slot as it was, and
    // the user is told, its path shown as it is (its folder's name looks
    // like markup).
    void rejectedFilesWriteNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("missing numbers") << QByteArray("380,1,2\n381,4,5\n");
        // Four numbers to a line and an even step of 1, so only the start at 0 is left to be
        // rejected.
        QTest::newRow("wavelength 0") << QByteArray("0,1,2,3\n1,4,5,6\n");
        // The step is 1 from 380 to 381, then 2 from 381 to 383.
        QTest::newRow("uneven step") << QByteArray("380,1,2,3\n381,4,5,6\n383,7,8,9\n");
        QTest::newRow("words") << QByteArray("wavelength,x,y,z\n");
        QTest::newRow("empty") << QByteArray();
    }

    // A good file goes into the slot first, so that there is a name, a table and a set of blocks
    // for the rejected one to leave alone.
    void rejectedFilesWriteNothing()
    {
        TestSupport::MessageBoxAnswers boxes;
        QFETCH(QByteArray, text);
        QTemporaryDir folder;
        QString const good
            = writeFile(folder, QStringLiteral("good.csv"), "380,1,2,3\n381,4,5,6\n");
        // The slash of the closing tag splits the name into two nested folders, "<b>backups<" and
        // "b>", which is why mkpath is used.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("<b>backups</b>")));
        QString const path = writeFile(folder, QStringLiteral("<b>backups</b>/bad.csv"), text);
        QVERIFY(!path.isEmpty());
        SimulatedKV kv(typeTwoMeter(), "KV-610");
        Sondrel::ColorMatchingFunctionPane pane(nullptr);
        pane.setMeter(kv.meter);
        pane.show();
        QVERIFY(kv.meter->open());
        QVERIFY(SondrelTesting::answered(&pane));
        bool accepted = false;
        drop(&pane, { QUrl::fromLocalFile(good) }, &accepted);
        QVERIFY(accepted);
        QVERIFY(SondrelTesting::answered(&pane));
        QList<QByteArray> const before = slotBlocks(*kv.simulator, 0);

        QString message;
        // The answer is queued before the drop, because the box comes up while the drop is being
        // handled.
        boxes.answerNext(QMessageBox::Ok, &message);
        drop(&pane, { QUrl::fromLocalFile(path) }, &accepted);
        QVERIFY(!accepted);
        QVERIFY(message.contains(QStringLiteral("bad.csv")));
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
        // As rich text the box would take the folder's tags for formatting and drop them from the
        // path.
        QCOMPARE(boxes.last().box.textFormat, Qt::PlainText);
        QCOMPARE(slotBlocks(*kv.simulator, 0), before);
        QCOMPARE(child<QLineEdit>(&pane, "lineEditCMFName")->text(), QStringLiteral("good"));
        QCOMPARE(child<QStackedWidget>(&pane, "stackedWidgetCMF")->currentWidget()->objectName(),
                 QStringLiteral("pageCMF"));
        kv.meter->close();
    }

    // The steps build on each other in the first slot: a refused link leaves it empty, a drop
    // fills it, a cancelled Clear keeps it and a confirmed one empties it.
    void dropsAndClearing()
    {
        TestSupport::MessageBoxAnswers boxes;
        QTemporaryDir folder;
        QString const first
            = writeFile(folder, QStringLiteral("my.cmf.csv"), "380,1,2,3\n381,4,5,6\n");
        QString const second = writeFile(folder, QStringLiteral("b.csv"), "380,1,2,3\n381,4,5,6\n");
        SimulatedKV kv(typeTwoMeter(), "KV-610");
        Sondrel::ColorMatchingFunctionPane pane(nullptr);
        pane.setMeter(kv.meter);
        pane.show();
        QVERIFY(kv.meter->open());
        QVERIFY(SondrelTesting::answered(&pane));
        QList<QByteArray> const empty = slotBlocks(*kv.simulator, 0);

        // A link that is no local file: not accepted, nothing written.
        bool accepted = true;
        QString message;
        boxes.answerNext(QMessageBox::Ok, &message);
        drop(&pane, { QUrl(QStringLiteral("http://example.invalid/a.csv")) }, &accepted);
        QVERIFY(!accepted);
        QVERIFY(!message.isEmpty());
        QCOMPARE(slotBlocks(*kv.simulator, 0), empty);

        // Two files: the first only.
        drop(&pane, { QUrl::fromLocalFile(first), QUrl::fromLocalFile(second) }, &accepted);
        QVERIFY(accepted);
        // The name ends at the first dot, so "my.cmf.csv" becomes "my" and not "my.cmf". The field
        // shows it at once, while the meter's blocks are checked only after the wait.
        QCOMPARE(child<QLineEdit>(&pane, "lineEditCMFName")->text(), QStringLiteral("my"));
        QVERIFY(SondrelTesting::answered(&pane));
        QCOMPARE(Tovani::KVCIEData(slotBlocks(*kv.simulator, 0).at(0)).spectrumName(),
                 QByteArray("my"));

        // Clear asks; Cancel keeps the slot, OK empties it.
        auto *clear = child<QPushButton>(&pane, "pushButtonClearCMF");
        boxes.answerNext(QMessageBox::Cancel, &message);
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(message, QStringLiteral("Are you sure you want to clear the current CMF?"));
        QTRY_COMPARE(boxes.answered(), boxes.count());
        QCOMPARE(child<QLineEdit>(&pane, "lineEditCMFName")->text(), QStringLiteral("my"));
        boxes.answerNext(QMessageBox::Ok);
        QTest::mouseClick(clear, Qt::LeftButton);
        QTRY_COMPARE(
            child<QStackedWidget>(&pane, "stackedWidgetCMF")->currentWidget()->objectName(),
            QStringLiteral("pageDropZone"));
        QVERIFY(!clear->isEnabled());
        SondrelTesting::screenshot(&pane, QStringLiteral("cmfpane-dropzone"));
        // The drop zone can be back before the cleared slot is written, so the blocks are read
        // after this wait.
        QVERIFY(SondrelTesting::answered(&pane));
        QVERIFY(Tovani::KVCIEData(slotBlocks(*kv.simulator, 0).at(0)).spectrumName().isEmpty());
        kv.meter->close();
    }

    // Once its meter goes, the pane cannot write to it any more.
    void nothingReachesAMeterThatWent()
    {
        QTemporaryDir folder;
        QString const path = writeFile(folder, QStringLiteral("a.csv"), "380,1,2,3\n381,4,5,6\n");
        SimulatedKV kv(typeTwoMeter(), "KV-610");
        Sondrel::ColorMatchingFunctionPane pane(nullptr);
        pane.setMeter(kv.meter);
        pane.show();
        QVERIFY(kv.meter->open());
        QVERIFY(SondrelTesting::answered(&pane));
        QList<QByteArray> const before = slotBlocks(*kv.simulator, 0);
        // The pane lets go of the meter while the meter itself stays open, so a write that still
        // got through would change the blocks compared below.
        pane.setMeter(Meter::MeterPtr());
        QVERIFY(!pane.isEnabled());
        // Starts as true, so that false has to come from loadCMF. The method is called by its
        // name, and the check on invokeMethod fails if no such method can be found.
        bool loaded = true;
        QVERIFY(QMetaObject::invokeMethod(&pane, "loadCMF", Q_RETURN_ARG(bool, loaded),
                                          Q_ARG(QString, path)));
        QVERIFY(!loaded);
        QCOMPARE(slotBlocks(*kv.simulator, 0), before);
        kv.meter->close();
    }
};

VISTREL_TEST(TestCmfPane)
#include "tst_cmfpane.moc"
