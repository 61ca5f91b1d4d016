#include "amendistesting.h"

#include <amendis/editors/indexedcorrectioneditor.h>
#include <amendis/editors/wavelengthcorrectioneditor.h>
#include <amendis/factortables/photometriccorrectionfactorsmodel.h>
#include <amendis/factortables/tabularcorrectionfactoreditor.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>

using namespace AmendisTesting;

namespace {

// A page that counts the calls the base makes into it.
class CountingPage : public Amendis::IndexedCorrectionEditor
{
public:
    CountingPage()
        : Amendis::IndexedCorrectionEditor(Amendis::AccessoryCorrection, nullptr)
    { }
    void archiveChanged() override { ++archiveChanges; }
    void elementIndexChanged() override { ++indexChanges; }
    int archiveChanges = 0;
    int indexChanges = 0;
};

} // namespace

// The table editor under its grey title bar, and the bases of the archive
// correction pages with the wavelength page.
class TestEditors : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    // A new editor shows "Factor Title" over an empty table; given a model
    // and its title it shows the model's table, editable where the model
    // says; no model empties it again.
    void tableEditorShowsItsModel()
    {
        Amendis::TabularCorrectionFactorEditor editor;
        QCOMPARE(editor.objectName(), QStringLiteral("Amendis__TabularCorrectionFactorEditor"));
        QCOMPARE(editor.titleLabel()->text(), QStringLiteral("Factor Title"));
        QVERIFY(!editor.model());
        QVERIFY(!editor.tableView()->model());
        QCOMPARE(editor.titleLabel()->font().pixelSize(), 16);
        QVERIFY(editor.titleLabel()->font().bold());

        auto const set = QSharedPointer<PhotometricSet>::create(
            QList<double> { 1.25, 0.5, 2.0 }, QStringList { "Overall", "Spot", "Lens" });
        Amendis::PhotometricCorrectionFactorsModel model;
        model.setFactors(set);
        editor.setModel(&model);
        editor.setTitle(QStringLiteral("Correction Factors: %1").arg("Photometric"));
        QCOMPARE(editor.model(), &model);
        QCOMPARE(editor.titleLabel()->text(), QStringLiteral("Correction Factors: Photometric"));
        QTableView *table = editor.tableView();
        QCOMPARE(table->model()->rowCount(), 3);
        QCOMPARE(table->verticalHeader()->model()->headerData(2, Qt::Vertical).toString(),
                 QStringLiteral("Lens"));

        editor.resize(420, 260);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The title band is mid-grey with white text.
        QImage const shot = editor.grab().toImage();
        QCOMPARE(shot.pixel(2, 2), QColor("#808080").rgb());

        // The user edits the second factor: a double click, new text, Enter.
        QModelIndex const spot = model.index(1, 0);
        QRect const cell = table->visualRect(spot);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        auto *line = table->viewport()->findChild<QLineEdit *>();
        QVERIFY(line);
        QCOMPARE(line->text(), QStringLiteral("0.5"));
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("0.75"));
        QCOMPARE(line->text(), QStringLiteral("0.75"));
        QTest::keyClick(line, Qt::Key_Return);
        QTRY_COMPARE(set->values.at(1), 0.75); // committed from the event loop
        QVERIFY(set->isModified());
        // The cell shows the new factor once the editor has closed.
        QTRY_VERIFY(!table->viewport()->findChild<QLineEdit *>());
        QCOMPARE(spot.data(Qt::DisplayRole).toString(), QStringLiteral("0.75"));
        QVERIFY(inkColumns(&editor, table->viewport(), table->visualRect(spot)) >= 3);
        screenshot(&editor, QStringLiteral("tabular-editor"));

        editor.setModel(nullptr);
        QVERIFY(!editor.model());
        QVERIFY(!table->model());
    }

    // The page bases: no archive and no mark at first; the mark reported
    // once per change; the hooks called only for a real change.
    void pageBasesReportChanges()
    {
        Amendis::ICorrectionEditor blank;
        QCOMPARE(blank.type(), Amendis::UndefinedCorrection);
        QVERIFY(!blank.isModified());
        QVERIFY(!blank.archive());

        CountingPage page;
        QCOMPARE(page.type(), Amendis::AccessoryCorrection);
        QVERIFY(!page.isModified());
        QSignalSpy marks(&page, &Amendis::ICorrectionEditor::modified);
        page.save();
        page.reset();
        QCOMPARE(marks.count(), 0);
        page.setModified(true);
        page.setModified(true);
        QCOMPARE(marks.count(), 1);
        page.save();
        QCOMPARE(marks.count(), 2);
        QCOMPARE(marks.last().first().toBool(), false);
        page.setModified(true);
        page.reset();
        QCOMPARE(marks.count(), 4);
        QVERIFY(!page.isModified());

        auto const first = FakeArchive::create();
        page.setArchive({});
        QCOMPARE(page.archiveChanges, 0);
        page.setArchive(first);
        page.setArchive(first);
        QCOMPARE(page.archiveChanges, 1);
        page.setArchive(FakeArchive::create());
        page.setArchive({});
        QCOMPARE(page.archiveChanges, 3);

        page.setElementIndex(2);
        page.setElementIndex(2);
        QCOMPARE(page.indexChanges, 1);
        QCOMPARE(page.elementIndex(), 2);
        QVERIFY(Amendis::isIndexedCorrection(3) && Amendis::isIndexedCorrection(4)
                && Amendis::isIndexedCorrection(6));
        QVERIFY(!Amendis::isIndexedCorrection(5) && !Amendis::isIndexedCorrection(7)
                && !Amendis::isIndexedCorrection(-1));
    }

    // The wavelength page: a table in a group box and a tree; it never
    // changes its mark.
    void wavelengthPage()
    {
        Amendis::WavelengthCorrectionEditor page;
        QCOMPARE(page.type(), Amendis::WavelengthCorrection);
        QCOMPARE(page.objectName(), QStringLiteral("Amendis__WavelengthCorrectionEditor"));
        QCOMPARE(page.size(), QSize(707, 531));
        auto *box = page.findChild<QGroupBox *>(QStringLiteral("groupBox"));
        QVERIFY(box);
        QCOMPARE(box->title(), QStringLiteral("GroupBox"));
        QVERIFY(box->findChild<QTableWidget *>(QStringLiteral("tableWidget")));
        QVERIFY(page.findChild<QTreeView *>(QStringLiteral("treeView")));
        QSignalSpy marks(&page, &Amendis::ICorrectionEditor::modified);
        page.setModified(true);
        page.save();
        page.reset();
        QVERIFY(page.isModified());
        QCOMPARE(marks.count(), 1);
        page.setArchive(FakeArchive::create());
        QVERIFY(page.archive());
    }
};

VISTREL_TEST(TestEditors)
#include "tst_editors.moc"
