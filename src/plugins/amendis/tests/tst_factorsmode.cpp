#include "amendistesting.h"
#include "meterfixture.h"

#include <amendis/factorsworkspace/correctionfactorsmode.h>
#include <amendis/factorsworkspace/correctionfactorsnavigatorwidget.h>
#include <amendis/factorsworkspace/correctionfactorsworkspace.h>
#include <amendis/factortables/photometriccorrectionfactorsmodel.h>
#include <amendis/factortables/rangecorrectionfactorsmodel.h>
#include <amendis/factortables/tabularcorrectionfactoreditor.h>

#include <amendis/correctionworkspace/correctionnavigatorwidget.h>
#include <amendis/factorsworkspace/configurationmode.h>

#include <tovani/archive/kvarchive.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/records/kvconfiguration.h>

#include <colorimeter/ichromaticitycorrection.h>

#include <testsupport/filesizelimit.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <QPlainTextEdit>

#include <cmath>

using namespace AmendisTesting;
using Amendis::CorrectionFactorsMode;
using Amendis::CorrectionFactorsWorkspace;

namespace {

CorrectionFactorsMode *factorsMode(CorrectionFactorsWorkspace &workspace)
{
    return dynamic_cast<CorrectionFactorsMode *>(workspace.mode(0));
}

QPushButton *button(CorrectionFactorsMode *mode, QDialogButtonBox::StandardButton which)
{
    return mode->buttonBox()->button(which);
}

void pickRow(CorrectionFactorsMode *mode, int row)
{
    QTreeView *view = mode->navigator()->view();
    view->setCurrentIndex(view->model()->index(row, 0));
}

KVImages::Meter meterDescription(QByteArray const &model, quint16 number, qint16 typeCode)
{
    KVImages::Meter meter;
    meter.serialNumber = "SN42";
    meter.model = model;
    meter.modelNumber = number;
    meter.meterTypeCode = typeCode;
    meter.accessories = { { "Lens", 1, 0 }, { "Diffuser", 2, 1 } };
    meter.apertures = { { "Spot", 4 } };
    meter.ranges = { { "R0", 20 }, { "R1", 21 } };
    return meter;
}

} // namespace

// The correction-factors mode over the workspace's archive: the list of
// sets, the table of the picked one, and Save, Apply and Reset with their
// questions; saves go into the archive's images and the archive back to
// its file.
class TestFactorsMode : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    // Before any archive: an empty list, an empty table, buttons off.
    void newModeWaitsForAnArchive()
    {
        TestApplication application;
        CorrectionFactorsWorkspace workspace(&application);
        CorrectionFactorsMode *mode = factorsMode(workspace);
        QVERIFY(mode);
        QVERIFY(!mode->buttonBox()->isEnabled());
        QCOMPARE(mode->navigator()->model()->rowCount(), 0);
        QVERIFY(!mode->editor()->model());
        QVERIFY(mode->findChild<QWidget *>(QStringLiteral("CorrectionWidget")));
        QVERIFY(button(mode, QDialogButtonBox::Save) && button(mode, QDialogButtonBox::Apply)
                && button(mode, QDialogButtonBox::Reset));
        // An archive without sets leaves nothing to save or load.
        workspace.setArchive(FakeArchive::create());
        QVERIFY(!mode->buttonBox()->isEnabled());
    }

    // Each picked type gets a new table model of its kind, titled; the one
    // it replaces goes; the wavelength set and unknown types get none.
    void pickingATypeShowsItsTable()
    {
        Dialogs dialogs;
        TestApplication application;
        CorrectionFactorsWorkspace workspace(&application);
        CorrectionFactorsMode *mode = factorsMode(workspace);
        auto const archive = FakeArchive::create();
        archive->sets = sixSets();
        workspace.setArchive(archive);
        QVERIFY(mode->buttonBox()->isEnabled());
        QPointer<Amendis::CorrectionFactorsModel> first = mode->editor()->model();
        QVERIFY(qobject_cast<Amendis::PhotometricCorrectionFactorsModel *>(first.data()));
        QCOMPARE(first->title(), QStringLiteral("Photometric"));
        QCOMPARE(first->factors(), archive->sets.at(0));
        QCOMPARE(mode->editor()->titleLabel()->text(),
                 QStringLiteral("Correction Factors: Photometric"));

        pickRow(mode, 2);
        QVERIFY(!first);
        auto *range = qobject_cast<Amendis::RangeCorrectionFactorsModel *>(mode->editor()->model());
        QVERIFY(range);
        QCOMPARE(range->rowCount(), 8);
        QCOMPARE(mode->editor()->titleLabel()->text(), QStringLiteral("Correction Factors: Range"));

        mode->correctionTypeChanged(Colorimeter::CorrectionFactorsType(7));
        QVERIFY(!mode->editor()->model());
        QCOMPARE(mode->editor()->titleLabel()->text(),
                 QStringLiteral("Correction Factors: Wavelength"));
        QTest::mouseClick(button(mode, QDialogButtonBox::Reset), Qt::LeftButton);
        mode->resetEditor();
        QVERIFY(dialogs.questions().isEmpty());
        mode->correctionTypeChanged(Colorimeter::CorrectionFactorsType(9));
        QCOMPARE(mode->editor()->titleLabel()->text(), QStringLiteral("Correction Factors: "));

        // The archive goes: list and table empty, buttons off.
        pickRow(mode, 0);
        workspace.setArchive({});
        QCOMPARE(mode->navigator()->model()->rowCount(), 0);
        QVERIFY(!mode->editor()->model());
        QVERIFY(!mode->buttonBox()->isEnabled());
    }

    // Switching the type again and again, as a user who looks through the
    // sets does: the table keeps one selection model (its headers share
    // it), on the model it shows, and still selects what is clicked.
    void switchingTypesLeavesNoSelectionModelsBehind()
    {
        Dialogs dialogs;
        TestApplication application;
        CorrectionFactorsWorkspace workspace(&application);
        CorrectionFactorsMode *mode = factorsMode(workspace);
        auto const archive = FakeArchive::create();
        archive->sets = sixSets();
        workspace.setArchive(archive);
        workspace.resize(900, 600);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        QTreeView *navigator = mode->navigator()->view();
        QTableView *table = mode->editor()->tableView();
        int const rows = navigator->model()->rowCount();
        QCOMPARE(rows, 6);
        for (int i = 0; i < 1000; ++i) {
            QModelIndex const row = navigator->model()->index(i % rows, 0);
            QTest::mouseClick(navigator->viewport(), Qt::LeftButton, Qt::NoModifier,
                              navigator->visualRect(row).center());
        }
        // The last click picked row 999 % 6 = 3, the fourth set.
        QCOMPARE(navigator->currentIndex().row(), 3);
        QCOMPARE(mode->editor()->model()->factors(), archive->sets.at(3));
        QList<QItemSelectionModel *> const selections
            = table->findChildren<QItemSelectionModel *>();
        QCOMPARE(selections.size(), 1);
        QCOMPARE(selections.first(), table->selectionModel());
        QCOMPARE(table->selectionModel()->model(), table->model());
        QCOMPARE(table->horizontalHeader()->selectionModel(), table->selectionModel());
        QVERIFY(table->model()->rowCount() > 0);
        QModelIndex const cell = table->model()->index(0, 0);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(cell).center());
        QVERIFY(table->selectionModel()->isSelected(cell));
    }

    // Reset asks the Load question; No keeps the edits, Yes reads the set
    // again. A reload the set refuses is shown.
    void resetAsksBeforeReloading()
    {
        Dialogs dialogs;
        TestApplication application;
        CorrectionFactorsWorkspace workspace(&application);
        CorrectionFactorsMode *mode = factorsMode(workspace);
        auto const archive = FakeArchive::create();
        archive->sets = sixSets();
        auto const photometric = archive->sets.at(0).dynamicCast<PhotometricSet>();
        workspace.setArchive(archive);
        Amendis::CorrectionFactorsModel *model = mode->editor()->model();
        QVERIFY(model->setData(model->index(1, 0), QStringLiteral("3")));
        int const loads = photometric->calls.loads;

        QTest::mouseClick(button(mode, QDialogButtonBox::Reset), Qt::LeftButton);
        QCOMPARE(dialogs.questions().size(), 1);
        QCOMPARE(dialogs.questions().first().icon, QMessageBox::Warning);
        QCOMPARE(dialogs.questions().first().title, QStringLiteral("Load Correction Factors"));
        QCOMPARE(dialogs.questions().first().text,
                 QStringLiteral("Are you sure you want to load the Photometric Correction "
                                "Factors? This will undo all modifications made."));
        QCOMPARE(photometric->calls.loads, loads);
        QCOMPARE(photometric->values.at(1), 3.0);

        dialogs.boxes.answerNext(QMessageBox::Yes);
        QTest::mouseClick(button(mode, QDialogButtonBox::Reset), Qt::LeftButton);
        QCOMPARE(photometric->calls.loads, loads + 1);
        QCOMPARE(photometric->values.at(1), 1.5);
        QCOMPARE(model->data(model->index(1, 0)).toDouble(), 1.5);
        QVERIFY(dialogs.messages().isEmpty());

        photometric->answer = false;
        dialogs.boxes.answerNext(QMessageBox::Yes);
        QTest::mouseClick(button(mode, QDialogButtonBox::Reset), Qt::LeftButton);
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.messages().first().text,
                 QStringLiteral("The Photometric Correction Factors could not be loaded."));

        // The defaults come in only through the reset slot, after its own
        // question.
        photometric->answer = true;
        dialogs.boxes.answerNext(QMessageBox::Yes);
        mode->resetEditor();
        QCOMPARE(dialogs.questions().last().title, QStringLiteral("Reset Correction Factors"));
        QCOMPARE(dialogs.questions().last().icon, QMessageBox::Critical);
        // It names what the reset changes: the one factor not at 1.
        QCOMPARE(dialogs.questions().last().text,
                 QStringLiteral("Are you sure you want to reset the <b>Photometric</b> "
                                "Correction Factors? This sets every factor of the set to its "
                                "default value, and changes these 1:<ul><li>Lens: "
                                "1.5</li></ul>"));
        QCOMPARE(photometric->calls.resets, 1);
    }

    // Apply and Save: one question, then the set into the archive's image
    // and the archive back to its file, zip or item files; the outcome is
    // shown. Without a path (after a failed open) nothing is asked.
    void applyAndSaveWriteTheArchiveBack_data()
    {
        QTest::addColumn<bool>("packed");
        QTest::addColumn<int>("which");
        QTest::newRow("zip, apply") << true << int(QDialogButtonBox::Apply);
        QTest::newRow("zip, save") << true << int(QDialogButtonBox::Save);
        QTest::newRow("items, apply") << false << int(QDialogButtonBox::Apply);
    }

    void applyAndSaveWriteTheArchiveBack()
    {
        QFETCH(bool, packed);
        QFETCH(int, which);
        Dialogs dialogs;
        QTemporaryDir dir;
        QString path;
        if (packed) {
            path = fixtureArchive(dir.path());
        } else {
            ArchiveFixture::writeFiles(dir.filePath("items"),
                                       ArchiveFixture::fullSet("610SN42", false));
            path = dir.filePath("items");
        }
        TestApplication application;
        CorrectionFactorsWorkspace workspace(&application);
        CorrectionFactorsMode *mode = factorsMode(workspace);
        // A path with a doubled separator and a "." part names the same file.
        QString const given = QFileInfo(path).path() + "//./" + QFileInfo(path).fileName();
        QVERIFY(workspace.open(given, nullptr, false));
        Amendis::CorrectionFactorsModel *model = mode->editor()->model();
        QCOMPARE(model->title(), QStringLiteral("Photometric"));
        QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("Overall"));
        QVERIFY(model->setData(model->index(0, 0), QStringLiteral("1.25")));
        auto *push = button(mode, QDialogButtonBox::StandardButton(which));

        QTest::mouseClick(push, Qt::LeftButton); // No
        QCOMPARE(dialogs.questions().size(), 1);
        QCOMPARE(dialogs.questions().first().title, QStringLiteral("Save Correction Factors"));
        QCOMPARE(dialogs.questions().first().text,
                 QStringLiteral("Are you sure you want to save the modified <b>Photometric</b> "
                                "Correction Factors to the instrument?"));
        QCOMPARE(
            workspace.archive()->chromaticityCorrection()->overallFactor(Colorimeter::SensorId(1)),
            1.0f);

        QStringList const before = QDir(dir.path()).entryList(QDir::Files);
        dialogs.boxes.answerNext(QMessageBox::Yes);
        QTest::mouseClick(push, Qt::LeftButton);
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.messages().first().icon, QMessageBox::Information);
        QVERIFY2(dialogs.messages().first().text.startsWith(
                     "The Photometric Correction Factors were saved to "),
                 qPrintable(dialogs.messages().first().text));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before); // nothing beside it
        QVERIFY(!model->factors()->isModified());

        // Reopened from disk, the edit is there.
        auto const reopened = newArchive();
        QVERIFY(reopened->open(path));
        QCOMPARE(reopened->chromaticityCorrection()->overallFactor(Colorimeter::SensorId(1)),
                 1.25f);
        QCOMPARE(reopened->isPacked(), packed);

        // A failed open leaves no path: nothing is asked.
        QVERIFY(!workspace.open(dir.filePath("missing.archive"), nullptr, false));
        QTest::mouseClick(push, Qt::LeftButton);
        QCOMPARE(dialogs.questions().size(), 2);
    }

    // An archive of a configuration alone: sets without factors give empty
    // tables, the tree lists the elements only, the text has no reference
    // groups; a save writes the archive and nothing beside it.
    void bareArchive()
    {
        Dialogs dialogs;
        QTemporaryDir dir;
        ArchiveFixture::Files files;
        files["610SN42.kvconfig"]
            = ArchiveFixture::fullSet("610SN42", false).value("610SN42.kvconfig");
        QString const path = dir.filePath("610SN42.archive");
        QVERIFY(writeArchive(path, files));
        TestApplication application;
        CorrectionFactorsWorkspace workspace(&application);
        CorrectionFactorsMode *mode = factorsMode(workspace);
        QVERIFY(workspace.open(path, nullptr, false));
        QStandardItemModel *sets = mode->navigator()->model();
        QCOMPARE(sets->rowCount(), 4);
        for (int row = 0; row < sets->rowCount(); ++row) {
            pickRow(mode, row);
            QVERIFY(mode->editor()->model());
            QCOMPARE(mode->editor()->model()->rowCount(), 0);
        }
        Amendis::CorrectionNavigatorWidget corrections;
        corrections.setArchive(workspace.archive());
        QCOMPARE(corrections.model()->rowCount(), 2); // accessories and apertures
        QString const text = Amendis::ConfigurationMode::configurationText(
            workspace.archive()->configuration(), workspace.archive()->referenceData());
        IniText const ini = readIni(text);
        QVERIFY(ini.errors.isEmpty());
        QVERIFY(ini.section("Head_Configuration"));
        QVERIFY(!ini.section("CalibrationSource_Configuration"));

        dialogs.boxes.answerNext(QMessageBox::Yes);
        QTest::mouseClick(button(mode, QDialogButtonBox::Apply), Qt::LeftButton);
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.messages().first().icon, QMessageBox::Information);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "610SN42.archive" });
        QCOMPARE(ArchiveFixture::readZip(path, Password), files);
    }

    // Twelve zones claimed where a block holds ten, one factor not a number:
    // the table shows ten zones, the odd one as what it is, and an edit of it
    // reaches the file.
    void oddLinearityZones()
    {
        Dialogs dialogs;
        QTemporaryDir dir;
        ArchiveFixture::Files files = ArchiveFixture::fullSet("610SN42", false);
        Tovani::KVConfiguration configuration(files.value("610SN42.kvconfig"));
        configuration.setMeterType(102);
        files["610SN42.kvconfig"] = configuration.data();
        Tovani::KVChromaticityCorrection chromaticity(files.value("610SN42.kvchroma"));
        auto const exposure = Colorimeter::LinearityType(0);
        chromaticity.setLinearityZoneCount(exposure, 12);
        for (int i = 0; i < 10; ++i) {
            chromaticity.setLinearityZone(exposure, i, 10.0 * (i + 1));
            chromaticity.setLinearityFactor(exposure, i, i == 4 ? NAN : 1.0);
        }
        files["610SN42.kvchroma"] = chromaticity.data();
        QString const path = dir.filePath("610SN42.archive");
        QVERIFY(writeArchive(path, files));

        TestApplication application;
        CorrectionFactorsWorkspace workspace(&application);
        CorrectionFactorsMode *mode = factorsMode(workspace);
        QVERIFY(workspace.open(path, nullptr, false));
        QCOMPARE(mode->navigator()->model()->rowCount(), 3);
        pickRow(mode, 1);
        Amendis::CorrectionFactorsModel *table = mode->editor()->model();
        QCOMPARE(table->title(), QStringLiteral("Exposure Linearity"));
        // The ten zones the image holds, then the overall factor.
        QCOMPARE(table->rowCount(), 11);
        QCOMPARE(table->headerData(9, Qt::Vertical).toDouble(), 100.0);
        QCOMPARE(table->headerData(10, Qt::Vertical).toString(), QStringLiteral("Overall"));
        QVERIFY(std::isnan(table->data(table->index(4, 0)).toDouble()));
        QVERIFY(!table->setData(table->index(3, 0), QStringLiteral("nan")));
        // The mode tells why, over its window.
        QTRY_COMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.messages().first().icon, QMessageBox::Warning);
        QCOMPARE(dialogs.messages().first().title,
                 QStringLiteral("Exposure Linearity Correction Factors"));
        QCOMPARE(dialogs.messages().first().text,
                 QStringLiteral("Not a number.\nThe factor keeps its value."));
        QVERIFY(table->setData(table->index(4, 0), QStringLiteral("1.5")));
        dialogs.boxes.answerNext(QMessageBox::Yes);
        QTest::mouseClick(button(mode, QDialogButtonBox::Save), Qt::LeftButton);
        QCOMPARE(dialogs.messages().last().icon, QMessageBox::Information);
        auto const reopened = newArchive();
        QVERIFY(reopened->open(path));
        QCOMPARE(reopened->chromaticityCorrection()->linearityFactor(exposure, 4), 1.5);
        QCOMPARE(reopened->chromaticityCorrection()->linearityFactor(exposure, 3), 1.0);
    }

    // A backup of the simulated meter, downloaded over TCP and saved
    // packed: photometric factor 0 to 1.25, Save, Yes. The zip keeps its
    // entries, an entry read with Info-ZIP equals the held image, a reopen
    // shows 1.25. A save that runs into the file-size limit is shown and
    // leaves the file byte for byte.
    void simulatedMeterBackup_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("typeCode");
        QTest::newRow("KV-510") << QByteArray("KV-510") << 510 << 0;
        QTest::newRow("KV-610 spectral") << QByteArray("KV-610") << 610 << 2;
    }

    void simulatedMeterBackup()
    {
        QFETCH(QByteArray, model);
        QFETCH(int, number);
        QFETCH(int, typeCode);
        QVERIFY2(!QStandardPaths::findExecutable("zipinfo").isEmpty()
                     && !QStandardPaths::findExecutable("unzip").isEmpty(),
                 "zipinfo and unzip are installed by scripts/install-deps.sh");
        QTemporaryDir dir;
        {
            SimulatedMeter rig;
            QVERIFY(rig.open(meterDescription(model, quint16(number), qint16(typeCode)), model));
            auto const backup = rig.meter->archive().dynamicCast<Tovani::KVArchive>();
            QVERIFY(backup && backup->download());
            QVERIFY(backup->save(dir.path(), true));
        }
        QString const path = dir.filePath(QStringLiteral("%1SN42.archive").arg(number));
        QStringList const entries = zipEntries(path);
        QVERIFY(entries.contains(QStringLiteral("%1SN42.kvchroma").arg(number)));

        Dialogs dialogs;
        TestApplication application;
        CorrectionFactorsWorkspace workspace(&application);
        CorrectionFactorsMode *mode = factorsMode(workspace);
        workspace.resize(900, 520);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        QVERIFY(workspace.open(path, nullptr, false));
        QCOMPARE(mode->navigator()->model()->rowCount(), typeCode == 2 ? 3 : 4);
        Amendis::CorrectionFactorsModel *table = mode->editor()->model();
        QCOMPARE(table->title(), QStringLiteral("Photometric"));
        QTableView *view = mode->editor()->tableView();
        QRect const cell = view->visualRect(table->index(0, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        auto *line = view->viewport()->findChild<QLineEdit *>();
        QVERIFY(line);
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("1.25"));
        QTest::keyClick(line, Qt::Key_Return);
        QTRY_COMPARE(table->data(table->index(0, 0)).toDouble(), 1.25);
        // The cell shows the new factor once the editor has closed.
        QTRY_VERIFY(!view->viewport()->findChild<QLineEdit *>());
        QVERIFY(inkColumns(&workspace, view->viewport(), view->visualRect(table->index(0, 0)))
                >= 3);
        screenshot(&workspace, QStringLiteral("factors-mode-%1").arg(number));

        // The file-size limit: the save fails, is shown, the file stays.
        QByteArray const original = readFile(path);
        dialogs.boxes.answerNext(QMessageBox::Yes);
        {
            Testing::FileSizeLimit const limit(256);
            QTest::mouseClick(button(mode, QDialogButtonBox::Save), Qt::LeftButton);
        }
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(dialogs.messages().first().icon, QMessageBox::Warning);
        QVERIFY2(dialogs.messages().first().text.contains("cannot be written"),
                 qPrintable(dialogs.messages().first().text));
        QCOMPARE(readFile(path), original);

        // Once it fits, the same Save goes through.
        dialogs.boxes.answerNext(QMessageBox::Yes);
        QTest::mouseClick(button(mode, QDialogButtonBox::Save), Qt::LeftButton);
        QCOMPARE(dialogs.messages().size(), 2);
        QCOMPARE(dialogs.messages().last().icon, QMessageBox::Information);
        QCOMPARE(zipEntries(path), entries);
        QString const chroma = QStringLiteral("%1SN42.kvchroma").arg(number);
        QCOMPARE(unzipEntry(path, chroma), workspace.archive()->chromaticityCorrection()->data());

        // Opened again, the table shows the edit.
        QVERIFY(workspace.open(path, nullptr, false));
        QCOMPARE(mode->editor()->model()->data(mode->editor()->model()->index(0, 0)).toDouble(),
                 1.25);
    }
};

VISTREL_TEST(TestFactorsMode)
#include "tst_factorsmode.moc"
