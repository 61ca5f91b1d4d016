#include "amendistesting.h"
#include "meterfixture.h"

#include <testsupport/filesizelimit.h>
#include <testsupport/formpicture.h>

#include <amendis/correctionfactorsapplication.h>
#include <amendis/correctionworkspace/correctionnavigatorwidget.h>
#include <amendis/correctionworkspace/correctionworkspace.h>
#include <amendis/editors/accessoryradiometriccorrectioneditor.h>
#include <amendis/editors/apertureradiometriccorrectioneditor.h>
#include <amendis/editors/systemcorrectioneditor.h>

#include <tovani/archive/kvarchive.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvsystemcorrection.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <cstring>

using namespace AmendisTesting;
using Amendis::CorrectionType;
using Amendis::CorrectionWorkspace;

namespace {

// An archive that opens whatever it is given and holds what the case puts
// in it.
class OpeningArchive : public FakeArchive
{
public:
    static QSharedPointer<OpeningArchive> create()
    {
        return (new OpeningArchive)->sharedSelf().dynamicCast<OpeningArchive>();
    }
    bool open(QString const &) override { return true; }
};

// A workspace whose opens read into a prepared archive object.
class PreparedWorkspace : public CorrectionWorkspace
{
public:
    using CorrectionWorkspace::CorrectionWorkspace;
    QSharedPointer<Colorimeter::IColorimeterArchive> prepared;

protected:
    QSharedPointer<Colorimeter::IColorimeterArchive> createArchive() const override
    {
        return prepared;
    }
};

void correctionWorkspaceTypeInto(QLineEdit *edit, QString const &text)
{
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QLineEdit *correctionWorkspaceField(QWidget *page, char const *name)
{
    return page ? page->findChild<QLineEdit *>(QLatin1String(name)) : nullptr;
}

// The navigator row with the text, searched in both levels.
QModelIndex row(CorrectionWorkspace &workspace, QString const &text)
{
    QStandardItemModel *model = workspace.navigator()->model();
    QModelIndexList const found = model->match(model->index(0, 0), Qt::DisplayRole, text, 1,
                                               Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

void pick(CorrectionWorkspace &workspace, QModelIndex const &index)
{
    QVERIFY(index.isValid());
    workspace.navigator()->view()->setCurrentIndex(index);
}

QPushButton *correctionWorkspaceButton(CorrectionWorkspace &workspace,
                                       QDialogButtonBox::StandardButton which)
{
    return workspace.buttonBox()->button(which);
}

KVImages::Meter correctionWorkspaceMeterDescription(QByteArray const &model, quint16 number,
                                                    qint16 typeCode)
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

// The positions where two images differ.
QList<int> differences(QByteArray const &a, QByteArray const &b)
{
    QList<int> positions;
    for (int i = 0; i < qMin(a.size(), b.size()); ++i) {
        if (a.at(i) != b.at(i))
            positions << i;
    }
    return positions;
}

// The little-endian bytes of a float.
QByteArray floatBytes(float value)
{
    quint32 word = 0;
    std::memcpy(&word, &value, sizeof word);
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(char(word >> (8 * i) & 0xFF));
    return bytes;
}

} // namespace

// The archive correction workspace: the navigator's page chosen on the
// right, Apply and Reset, open and save of a backup archive.
class TestCorrectionWorkspace : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    // A fresh workspace shows nothing and saves nothing; an archive without
    // configuration opens, with an empty tree and the buttons enabled.
    void freshWorkspace()
    {
        TestApplication application;
        PreparedWorkspace workspace(&application);
        QCOMPARE(workspace.identifier(), QByteArray("Correction.Workspace"));
        QVERIFY(!workspace.createNew());
        QCOMPARE(workspace.navigator()->model()->rowCount(), 0);
        QVERIFY(!workspace.currentPage());
        QVERIFY(!workspace.buttonBox()->isEnabled());
        QVERIFY(workspace.statusButton()->text().isEmpty());
        QVERIFY(!workspace.save(QStringLiteral("/nonexistent/x.archive"), nullptr));
        QVERIFY(!workspace.isModified() && !workspace.isPackage());

        auto const bare = OpeningArchive::create();
        workspace.prepared = bare;
        QVERIFY(workspace.open(QStringLiteral("bare.archive"), nullptr, false));
        QCOMPARE(workspace.navigator()->model()->rowCount(), 0);
        QVERIFY(workspace.buttonBox()->isEnabled());
        QCOMPARE(workspace.statusButton()->text(), QStringLiteral("bare.archive"));
        QCOMPARE(workspace.archive(), bare.dynamicCast<Colorimeter::IColorimeterArchive>());
    }

    // The workspace before an archive is open, as it is laid out: its
    // picture (every widget with its texts, geometry, visibility, size hints
    // and layouts, then the focus chain) equals the stored one in forms/,
    // whether its status bar is made in code or from a designer file.
    void formStaysAsStored()
    {
        TestApplication application;
        CorrectionWorkspace workspace(&application);
        QString difference;
        QVERIFY2(TestSupport::FormPicture::shownAsStored(
                     &workspace, QSize(900, 560),
                     QStringLiteral(TEST_SOURCE_DIR "/tests/forms/correctionworkspace.txt"),
                     &difference),
                 qPrintable(difference));
    }

    // System, an accessory, System again: two pages, the system page reused
    // and not read again (its unsaved edit is still there). The second
    // aperture after the first: the same page, showing the second. Apply
    // with one modified page among three saves that one; Reset reloads all.
    void pagesFollowTheNavigator()
    {
        QTemporaryDir dir;
        QString const path = fixtureArchive(dir.path());
        TestApplication application;
        CorrectionWorkspace workspace(&application);
        workspace.resize(900, 560);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        QVERIFY(workspace.open(path, nullptr, false));
        QCOMPARE(workspace.statusButton()->text(), path);
        QStandardItemModel *tree = workspace.navigator()->model();
        QStringList top;
        for (int r = 0; r < tree->rowCount(); ++r)
            top << tree->item(r)->text();
        QCOMPARE(top, QStringList({ "System", "Chromaticity", "Accessories", "Apertures" }));

        // The first row is current: the system page shows.
        auto *system = qobject_cast<Amendis::SystemCorrectionEditor *>(
            workspace.page(Amendis::SystemCorrection));
        QVERIFY(system);
        QCOMPARE(workspace.currentPage(), system);
        correctionWorkspaceTypeInto(correctionWorkspaceField(system, "lineEditOverall"),
                                    QStringLiteral("1.75"));
        QVERIFY(system->isModified());
        // The typed factor is on screen.
        QVERIFY(inkColumns(&workspace, correctionWorkspaceField(system, "lineEditOverall")) >= 3);
        screenshot(&workspace, QStringLiteral("correction-workspace"));

        QModelIndex const accessories = row(workspace, QStringLiteral("Accessories"));
        pick(workspace, tree->index(0, 0, accessories));
        QWidget *accessory = workspace.page(Amendis::AccessoryCorrection);
        QVERIFY(accessory);
        QCOMPARE(workspace.currentPage(), accessory);
        // The navigator draws its rows' names.
        QVERIFY(inkColumns(workspace.navigator(), workspace.navigator()) > 40);
        screenshot(workspace.navigator(), QStringLiteral("delegate-correction-elements"));
        pick(workspace, row(workspace, QStringLiteral("System")));
        QCOMPARE(workspace.currentPage(), system);
        QCOMPARE(correctionWorkspaceField(system, "lineEditOverall")->text(),
                 QStringLiteral("1.75"));
        QVERIFY(system->isModified());

        QModelIndex const apertures = row(workspace, QStringLiteral("Apertures"));
        pick(workspace, tree->index(0, 0, apertures));
        auto *aperture = qobject_cast<Amendis::IndexedCorrectionEditor *>(
            workspace.page(Amendis::ApertureCorrection));
        QVERIFY(aperture);
        QCOMPARE(aperture->elementIndex(), 0);
        auto *title = aperture->findChild<QLabel *>(QStringLiteral("labelAperture"));
        QCOMPARE(title->text(), QStringLiteral("Aperture")); // no correction at 0
        pick(workspace, tree->index(1, 0, apertures));
        QCOMPARE(workspace.page(Amendis::ApertureCorrection), aperture);
        QCOMPARE(aperture->elementIndex(), 1);
        QCOMPARE(title->text(),
                 QStringLiteral("<b>Aperture</b>: %1")
                     .arg(tree->index(1, 0, apertures).data().toString()));

        // Apply: the system page alone is saved.
        QSignalSpy systemSaved(system, &Amendis::ICorrectionEditor::modified);
        QSignalSpy accessorySaved(workspace.page(Amendis::AccessoryCorrection),
                                  &Amendis::ICorrectionEditor::modified);
        QSignalSpy apertureSaved(aperture, &Amendis::ICorrectionEditor::modified);
        QTest::mouseClick(correctionWorkspaceButton(workspace, QDialogButtonBox::Apply),
                          Qt::LeftButton);
        QCOMPARE(systemSaved.count(), 1);
        QCOMPARE(systemSaved.first().first().toBool(), false);
        QVERIFY(accessorySaved.isEmpty() && apertureSaved.isEmpty());
        QCOMPARE(workspace.archive()->systemCorrection()->overallFactor(), 1.75f);

        // Reset: every page reads the images again.
        correctionWorkspaceTypeInto(correctionWorkspaceField(system, "lineEditOverall"),
                                    QStringLiteral("2.25"));
        correctionWorkspaceTypeInto(correctionWorkspaceField(aperture, "lineEditLevel"),
                                    QStringLiteral("42"));
        QTest::mouseClick(correctionWorkspaceButton(workspace, QDialogButtonBox::Reset),
                          Qt::LeftButton);
        QVERIFY(!system->isModified() && !aperture->isModified());
        QCOMPARE(correctionWorkspaceField(system, "lineEditOverall")->text(),
                 QStringLiteral("1.75"));
        QVERIFY(correctionWorkspaceField(aperture, "lineEditLevel")->text()
                != QStringLiteral("42"));

        // Closed: no tree, pages without archive, buttons off; reset closes.
        workspace.close();
        QCOMPARE(tree->rowCount(), 0);
        QVERIFY(!system->archive() && !aperture->archive());
        QVERIFY(!workspace.buttonBox()->isEnabled());
        QVERIFY(workspace.statusButton()->text().isEmpty());
        QVERIFY(workspace.filePath().isEmpty());
        QVERIFY(workspace.open(path, nullptr, false));
        QCOMPARE(system->archive(), workspace.archive());
        // The file was not saved: the page shows the file's factor again.
        float const stored = workspace.archive()->systemCorrection()->overallFactor();
        QVERIFY(stored != 1.75f);
        QCOMPARE(correctionWorkspaceField(system, "lineEditOverall")->text(),
                 QString::number(double(stored), 'g', 6));
        workspace.reset();
        QVERIFY(!workspace.archive());
    }

    // A damaged archive: false, and what was open stays open with its path,
    // tree and pages; the reason is in the status tool bar.
    void failedOpenKeepsTheArchive()
    {
        QTemporaryDir dir;
        QString const path = fixtureArchive(dir.path());
        TestApplication application;
        CorrectionWorkspace workspace(&application);
        QVERIFY(workspace.open(path, nullptr, false));
        auto const held = workspace.archive();
        QWidget *page = workspace.currentPage();
        QFile damaged(dir.filePath("damaged.archive"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("PK\x03\x04 not a zip");
        damaged.close();
        QString error;
        QVERIFY(!workspace.open(damaged.fileName(), &error, false));
        QVERIFY2(error.contains("damaged.archive"), qPrintable(error));
        QCOMPARE(workspace.archive(), held);
        QCOMPARE(workspace.filePath(), path);
        QCOMPARE(workspace.statusButton()->text(), path);
        QCOMPARE(workspace.currentPage(), page);
        QCOMPARE(workspace.navigator()->model()->rowCount(), 4);
        QCOMPARE(workspace.statusMessage()->text(), error);
        QVERIFY(!workspace.statusMessage()->isHidden());
        QVERIFY(workspace.buttonBox()->isEnabled());
        QVERIFY(workspace.open(path, nullptr, false));
        QVERIFY(workspace.statusMessage()->isHidden());
    }

    // A backup of the simulated meter opened, System's overall factor to
    // 1.25 and the first accessory's X to 0.9, saved: Info-ZIP lists the
    // same entries in the same order, the extracted images hold the values
    // as floats where they changed, a reopen shows both. Under a file-size
    // limit the save fails, says why and leaves the file; the applied edits
    // stay for the next try.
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
            QVERIFY(rig.open(
                correctionWorkspaceMeterDescription(model, quint16(number), qint16(typeCode)),
                model));
            auto const backup = rig.meter->archive().dynamicCast<Tovani::KVArchive>();
            QVERIFY(backup && backup->download());
            QVERIFY(backup->save(dir.path(), true));
        }
        QString const path = dir.filePath(QStringLiteral("%1SN42.archive").arg(number));
        QString const systemEntry = QStringLiteral("%1SN42.kvsystem").arg(number);
        QString const chromaEntry = QStringLiteral("%1SN42.kvchroma").arg(number);
        QString const accessoryEntry = QStringLiteral("%1SN42.kvacc01").arg(number);
        QStringList const entries = zipEntries(path);
        QVERIFY2(entries.contains(systemEntry) && entries.contains(accessoryEntry),
                 qPrintable(entries.join(',')));
        QByteArray const systemBefore = unzipEntry(path, systemEntry);
        QByteArray const accessoryBefore = unzipEntry(path, accessoryEntry);
        QByteArray const chromaBefore = unzipEntry(path, chromaEntry);
        QVERIFY(!systemBefore.isEmpty() && !accessoryBefore.isEmpty());

        // Hosted as a stand-alone correction program would host it.
        Amendis::CorrectionFactorsApplication services;
        Amendis::CorrectionFactorsApplication *application = &services;
        CorrectionWorkspace workspace(application);
        workspace.resize(900, 560);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        QVERIFY(workspace.open(path, nullptr, false));
        QCOMPARE(row(workspace, QStringLiteral("Wavelength")).isValid(), typeCode == 2);
        pick(workspace, row(workspace, QStringLiteral("System")));
        QWidget *system = workspace.currentPage();
        correctionWorkspaceTypeInto(correctionWorkspaceField(system, "lineEditOverall"),
                                    QStringLiteral("1.25"));
        pick(workspace, row(workspace, QStringLiteral("Lens")));
        QWidget *accessory = workspace.currentPage();
        QCOMPARE(accessory, workspace.page(Amendis::AccessoryCorrection));
        correctionWorkspaceTypeInto(correctionWorkspaceField(accessory, "lineEditX"),
                                    QStringLiteral("0.9"));
        // The typed factor is on screen.
        QVERIFY(inkColumns(&workspace, correctionWorkspaceField(accessory, "lineEditX")) >= 2);
        screenshot(&workspace, QStringLiteral("correction-workspace-%1").arg(number));

        QString error;
        QVERIFY2(workspace.save(path, &error), qPrintable(error));
        QCOMPARE(zipEntries(path), entries);
        QByteArray const systemAfter = unzipEntry(path, systemEntry);
        QByteArray const accessoryAfter = unzipEntry(path, accessoryEntry);
        QCOMPARE(systemAfter, workspace.archive()->systemCorrection()->data());
        QCOMPARE(unzipEntry(path, chromaEntry), chromaBefore);
        // One float changed in each image, to the typed value.
        QList<int> const systemChanged = differences(systemBefore, systemAfter);
        QVERIFY(!systemChanged.isEmpty());
        QVERIFY(systemChanged.last() - systemChanged.first() < 4);
        int const overallAt = systemAfter.indexOf(floatBytes(1.25f), systemChanged.last() - 3);
        QVERIFY(overallAt >= systemChanged.last() - 3 && overallAt <= systemChanged.first());
        QList<int> const accessoryChanged = differences(accessoryBefore, accessoryAfter);
        QVERIFY(!accessoryChanged.isEmpty());
        QVERIFY(accessoryChanged.last() - accessoryChanged.first() < 4);
        int const xAt = accessoryAfter.indexOf(floatBytes(0.9f), accessoryChanged.last() - 3);
        QVERIFY(xAt >= accessoryChanged.last() - 3 && xAt <= accessoryChanged.first());

        // Opened again, the pages show the edits.
        {
            CorrectionWorkspace reopened(application);
            QVERIFY(reopened.open(path, nullptr, false));
            pick(reopened, row(reopened, QStringLiteral("System")));
            QCOMPARE(correctionWorkspaceField(reopened.currentPage(), "lineEditOverall")->text(),
                     QStringLiteral("1.25"));
            pick(reopened, row(reopened, QStringLiteral("Lens")));
            QCOMPARE(correctionWorkspaceField(reopened.currentPage(), "lineEditX")->text(),
                     QStringLiteral("0.9"));
        }

        // The file-size limit: false, the reason shown, the file untouched,
        // the applied edit kept for another try.
        pick(workspace, row(workspace, QStringLiteral("System")));
        correctionWorkspaceTypeInto(correctionWorkspaceField(system, "lineEditOverall"),
                                    QStringLiteral("1.5"));
        QByteArray const original = readFile(path);
        {
            Testing::FileSizeLimit const limit(256);
            QVERIFY(!workspace.save(path, &error));
        }
        QVERIFY2(error.contains("cannot be written"), qPrintable(error));
        QCOMPARE(workspace.statusMessage()->text(), error);
        QCOMPARE(readFile(path), original);
        QCOMPARE(workspace.archive()->systemCorrection()->overallFactor(), 1.5f);
        QVERIFY(workspace.save(path, &error));
        QVERIFY(workspace.statusMessage()->isHidden());
        Tovani::KVSystemCorrection const saved(unzipEntry(path, systemEntry));
        QCOMPARE(saved.overallFactor(), 1.5f);
    }
};

VISTREL_TEST(TestCorrectionWorkspace)
#include "tst_correctionworkspace.moc"
