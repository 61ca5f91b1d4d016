// The raw-pixel view as its user meets it: the pixel-type actions, the
// saved state, the header menu over measurements, the signed export read
// back, the library's own property dialog, and pausing and resuming.
#include "exportfiles.h"
#include "graphyxtesting.h"
#include "rfc4180.h"
#include "screenshots.h"
#include "toolbuttons.h"

#include <graphyx/rawpixelsmeasurementproxymodel.h>
#include <graphyx/rawpixelsplot.h>
#include <graphyx/rawpixelstable.h>
#include <graphyx/rawpixelsview.h>
#include <pexaro/views/common/measurementslistview.h>
#include <pexaro/views/common/measurementslistwidget.h>
#include <pexaro/views/common/viewstate.h>
#include <pexaro/views/editors/measurementpropertyeditor.h>

#include <corvane/model/measurementproxymodel.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/filesizelimit.h>
#include <testsupport/formpicture.h>
#include <testsupport/testregistry.h>
#include <utils/models/transposeproxymodel.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

using GraphyxTesting::rampReading;
using GraphyxTesting::standardMeasurement;
using Visualization::RawPixelsView;

namespace {

// The tests drive the view through its actions, menus, saved state, export and pausing, then
// compare the table, chart, list and files that result. The view's table is transposed: a column
// per measurement and a row per pixel, so a short measurement leaves empty cells at the bottom of
// its column. Dialogs are answered by script, and an answer has to be queued before the action
// that opens its dialog.
struct RawPixelsViewProject
{
    GraphyxTesting::Project project;
    // Difference counts: M1 900, 902, 904; M2 500, 510.
    RawPixelsViewProject()
    {
        // The arguments are the number of pixels, the first light count, its step and the dark
        // count: 1000, 1002, 1004 less 100 for M1, and 600, 610 less 100 for M2. The lengths
        // differ, so the third table row has a value for M1 alone.
        project.add(standardMeasurement(QStringLiteral("M1"), rampReading(3, 1000, 2, 100)));
        project.add(standardMeasurement(QStringLiteral("M2"), rampReading(2, 600, 10, 100)));
    }
};

QString rawPixelsFileText(QString const &path)
{
    return ViewsTesting::readFile(path);
}

// Packs a map into the bytes restoreState() takes without going through a view, so a test can pick
// value types and leave out keys that saveState() would write.
QByteArray rawPixelsState(QVariantMap const &map)
{
    return ViewsTesting::rawState(QVariant(map));
}

} // namespace

// Each test makes its own view, and where there is a project it is declared first, so the view is
// destroyed before the model it shows. QSettings is shared between the tests: what one of them
// sets there stays until it is removed.
class TestRawPixelsView : public QObject
{
    Q_OBJECT

private slots:
    // The view as it is laid out, on its data page and on its chart page:
    // its picture (every widget with its texts, geometry, visibility, size
    // hints and layouts, then the focus chain) equals the stored one in
    // forms/, whether its pages are built in code or from a designer file.
    void formStaysAsStored_data()
    {
        // The mode travels as an int, which a test column can hold without the enum being declared
        // to Qt's meta-type system; formStaysAsStored() casts it back.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("picture");
        QTest::newRow("data") << int(Visualization::RawPixelsDataMode)
                              << QStringLiteral("rawpixelsview-data.txt");
        QTest::newRow("chart") << int(Visualization::RawPixelsChartMode)
                               << QStringLiteral("rawpixelsview-chart.txt");
    }

    void formStaysAsStored()
    {
        QFETCH(int, mode);
        QFETCH(QString, picture);
        RawPixelsView view(nullptr);
        // No model is set, so the stored picture describes the form without measurements.
        view.setViewMode(Visualization::RawPixelsViewMode(mode));
        QString difference;
        // The size is fixed because the geometry is part of the picture. TEST_SOURCE_DIR has to be
        // a string literal, as it is joined to "/forms/" while compiling.
        QVERIFY2(TestSupport::FormPicture::shownAsStored(
                     &view, QSize(800, 500), QStringLiteral(TEST_SOURCE_DIR "/forms/") + picture,
                     &difference),
                 qPrintable(difference));
    }

    // An action checks itself alone and moves the label, the table and the
    // chart together.
    void pixelDataTypeActions()
    {
        RawPixelsViewProject p;
        RawPixelsView view(nullptr);
        view.setModel(&p.project.model);
        QCOMPARE(view.name(), QStringLiteral("RawPixels View"));
        QCOMPARE(view.viewMode(), Visualization::RawPixelsDataMode);
        // Row 2, column 0 is the third pixel of M1: 1004 - 100 = 904. The same pointer is read
        // again after each action below, so a change of type has to keep the table's model object.
        QAbstractItemModel *table = view.dataWidget()->table()->model();
        QCOMPARE(table->data(table->index(2, 0)), QVariant(QStringLiteral("904")));

        view.pixelDataTypeAction(Colorimeter::PixelDataType(1))->trigger();
        QVERIFY(view.pixelDataTypeAction(Colorimeter::PixelDataType(1))->isChecked());
        QVERIFY(!view.pixelDataTypeAction(Colorimeter::PixelDataType(0))->isChecked());
        QVERIFY(!view.pixelDataTypeAction(Colorimeter::PixelDataType(2))->isChecked());
        QCOMPARE(view.dataWidget()->description(), QStringLiteral("Dark"));
        QCOMPARE(view.plot()->pixelDataType(), Colorimeter::PixelDataType(1));
        QCOMPARE(table->data(table->index(2, 0)), QVariant(QStringLiteral("100")));

        view.pixelDataTypeAction(Colorimeter::PixelDataType(0))->trigger();
        QCOMPARE(view.dataWidget()->description(), QStringLiteral("Light"));
        QCOMPARE(table->data(table->index(2, 0)), QVariant(QStringLiteral("1004")));
        // Transposing swaps the headers: names run across the top and pixel numbers, counted from
        // 1, down the side, so row 2 is headed 3.
        QCOMPARE(table->headerData(0, Qt::Horizontal).toString(), QStringLiteral("M1"));
        QCOMPARE(table->headerData(2, Qt::Vertical).toInt(), 3);

        // The list shows the fixed columns: Name, u and v hidden, CCT.
        QStringList names;
        // Joining each name with + or - lets one comparison cover the fields, their order and
        // their visibility.
        for (Application::MeasurementDataFieldPtr const &field : view.listModel()->fields())
            names << field->name() + (field->isVisible() ? "+" : "-");
        QCOMPARE(names, (QStringList { "Name-", "u-", "v-", "CCT+" }));

        // The mode action flips the chart between one and all curves.
        view.modeAction()->trigger();
        QCOMPARE(view.plot()->rawPixelsMode(), Visualization::MultipleRawPixels);
        QCOMPARE(view.plot()->curves().size(), 2);
        view.modeAction()->trigger();
        QCOMPARE(view.plot()->rawPixelsMode(), Visualization::SingleRawPixels);
    }

    // The texts "Switch to data" and "Switch to chart" start past the arrow
    // their button draws at its left (19 pixels), not over it.
    void switchTextsKeepClearOfTheirArrows()
    {
        RawPixelsViewProject p;
        RawPixelsView view(nullptr);
        view.setModel(&p.project.model);
        ViewsTesting::checkSwitchTextsClearOfArrows(view);
    }

    void savedState_data()
    {
        QTest::addColumn<QVariantMap>("state");
        QTest::addColumn<int>("pixelDataType");
        QTest::addColumn<int>("viewMode");
        QTest::addColumn<bool>("listShown");
        // Missing keys are read as 0 instead of leaving the view as it was. A new view starts on
        // the difference counts and the data page with its list shown, so all three values have to
        // change here.
        QTest::newRow("empty map: light, chart, list hidden") << QVariantMap() << 0 << 0 << false;
        QTest::newRow("all keys") << QVariantMap {
            { "RawPixelsViewMode", QVariant::fromValue<short>(1) },
            { "IsDataViewVisible", QVariant::fromValue<short>(1) },
            { "PixelDataType", QVariant::fromValue<short>(1) }
        } << 1 << 1 << true;
        // Saved values are shorts, but an int or the text "1" has to restore just as well.
        QTest::newRow("ints and text are read as numbers")
            << QVariantMap { { "RawPixelsViewMode", 1 },
                             { "IsDataViewVisible", QStringLiteral("1") },
                             { "PixelDataType", 2 } }
            << 2 << 1 << true;
    }

    void savedState()
    {
        QFETCH(QVariantMap, state);
        QFETCH(int, pixelDataType);
        QFETCH(int, viewMode);
        QFETCH(bool, listShown);
        RawPixelsView view(nullptr);
        QVERIFY(view.restoreState(rawPixelsState(state)));
        QCOMPARE(int(view.pixelDataType()), pixelDataType);
        QCOMPARE(int(view.viewMode()), viewMode);
        // The view is not shown in this test, so isVisible() would be false in either case;
        // isHidden() tells whether the panel itself was hidden.
        QCOMPARE(!view.listPanel()->isHidden(), listShown);

        // What it writes back reads the same in a new view.
        RawPixelsView again(nullptr);
        // The second view starts from the defaults, so the values can only have come through the
        // saved bytes.
        QVERIFY(again.restoreState(view.saveState()));
        QCOMPARE(int(again.pixelDataType()), pixelDataType);
        QCOMPARE(int(again.viewMode()), viewMode);
        QCOMPARE(!again.listPanel()->isHidden(), listShown);
    }

    // Damaged, foreign or empty states are ignored whole; the list's state
    // is the user's choice, not whether a hidden page shows it.
    void stateIgnoredWhenDamaged()
    {
        RawPixelsView view(nullptr);
        // Type 1 is neither a new view's type nor the 0 that a missing key gives, so a bad state
        // that was applied in part would show.
        view.setPixelDataType(Colorimeter::PixelDataType(1));
        QByteArray const good = view.saveState();
        QByteArray trailing = good;
        trailing.append('\0');
        // In turn: no bytes at all, a state cut short by three bytes, a whole state with one byte
        // too many, and a well-formed value that is not a map.
        for (QByteArray const &bad :
             { QByteArray(), good.left(good.size() - 3), trailing,
               ViewsTesting::rawState(QVariant(QStringLiteral("a text"))) }) {
            QVERIFY(!view.restoreState(bad));
            QCOMPARE(int(view.pixelDataType()), 1);
            QCOMPARE(int(view.viewMode()), 1);
        }

        QVariantMap map;
        QVERIFY(Visualization::Internal::ViewState::read(view.saveState(), map));
        // The flag is 1 although the view was not shown, because it records the choice and not
        // what is on screen.
        QCOMPARE(map.value("IsDataViewVisible").toInt(), 1);
        QCOMPARE(map.value("PixelDataType").userType(), int(QMetaType::Short));
        view.toggleDataView();
        QVERIFY(Visualization::Internal::ViewState::read(view.saveState(), map));
        QCOMPARE(map.value("IsDataViewVisible").toInt(), 0);
    }

    // The menu over column titles names the measurements joined by commas
    // and stops with three dots once the list reaches 11 characters; Remove
    // asks first, in a box with the critical icon (it cannot be undone).
    void headerMenu()
    {
        GraphyxTesting::Project project;
        for (char const *name : { "M1", "M2", "Measurement3", "M4" })
            project.add(standardMeasurement(QLatin1String(name), rampReading(2, 10, 1, 0)));
        RawPixelsView view(nullptr);
        view.setModel(&project.model);
        // The caller owns the returned menu. "M1,M2" has 5 characters, so another name is added;
        // with "Measurement3" the list has 18, which ends it with dots and leaves M4 out.
        std::unique_ptr<QMenu> menu(view.createHeaderMenu({ 0, 1, 2, 3 }));
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Edit M1,M2,Measurement3..."));
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Remove M1,M2,Measurement3..."));
        // Column 7 is past the four measurements, and such a selection gives no menu.
        QVERIFY(!view.createHeaderMenu({ 7 }));

        GraphyxTesting::ScriptedDialogs dialogs;
        // Cancel has to leave all four measurements in place, which the count below checks.
        dialogs.boxes.answerNext(QMessageBox::Cancel);
        menu->actions().at(1)->trigger();
        QCOMPARE(dialogs.questions().size(), 1);
        QCOMPARE(dialogs.questions().first(),
                 QStringLiteral("Remove measurements|Are you sure you want to remove the "
                                "measurements currently highlighted?"));
        QCOMPARE(project.project->measurements().size(), 4);

        // With a single column the question is worded in the singular. Column 1 is M2, so once it
        // is removed Measurement3 moves from column 2 to column 1.
        std::unique_ptr<QMenu> one(view.createHeaderMenu({ 1 }));
        dialogs.boxes.answerNext(QMessageBox::Ok);
        one->actions().at(1)->trigger();
        QCOMPARE(dialogs.questions().last(),
                 QStringLiteral("Remove measurement|Are you sure you want to remove the "
                                "measurement?"));
        QCOMPARE(dialogs.questionIcons(),
                 (QList<QMessageBox::Icon> { QMessageBox::Critical, QMessageBox::Critical }));
        QCOMPARE(project.project->measurements().size(), 3);
        QAbstractItemModel *table = view.dataWidget()->table()->model();
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(table->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Measurement3"));
    }

    // The header menu's Edit opens the library's own "Measurement
    // Properties" dialog (nothing initialized the library): a new name
    // typed there and OK rename the measurement and its column. The
    // dialog's voice-note buttons show this library's icons.
    void editOpensThePropertyDialog()
    {
        RawPixelsViewProject fixture;
        RawPixelsView view(nullptr);
        view.setModel(&fixture.project.model);
        std::unique_ptr<QMenu> menu(view.createHeaderMenu({ 1 }));
        QVERIFY(menu);

        struct Seen
        {
            QString title;
            QString name;
            bool recordIcon = false;
        };
        // Static, so the lambda below can use it without a capture. It outlives the call, which is
        // why the next line clears it.
        static Seen seen;
        seen = Seen();
        // Held by pointer so that reset() can end the scripted answers right after the menu
        // action, before the checks.
        auto dialogs = std::make_unique<TestSupport::DialogAnswers>();
        // This runs while trigger() is still waiting for the dialog. QVERIFY leaves a function
        // with a plain return, which does not fit a lambda returning int, so the findings are
        // stored and checked afterwards.
        dialogs->answerNext([](QDialog *dialog) {
            auto *editor = qobject_cast<Visualization::MeasurementPropertyEditor *>(dialog);
            // A dialog of another kind is rejected and nothing is recorded, so the title check
            // below fails instead of the test hanging.
            if (!editor)
                return int(QDialog::Rejected);
            seen.title = editor->windowTitle();
            auto *name = editor->findChild<QLineEdit *>(QStringLiteral("lineEditTitle"));
            seen.name = name ? name->text() : QString();
            auto *record = editor->findChild<QPushButton *>(QStringLiteral("pushButtonRecord"));
            seen.recordIcon = record && !record->icon().isNull();
            if (name)
                name->setText(QStringLiteral("Lamp A"));
            // The dialog's own result is handed back, not a fixed Accepted, so a refusal to close
            // would be passed on.
            editor->accept();
            return editor->result();
        });
        menu->actions().at(0)->trigger();
        dialogs.reset();

        QCOMPARE(seen.title, QStringLiteral("Measurement Properties"));
        QCOMPARE(seen.name, QStringLiteral("M2"));
        QVERIFY(seen.recordIcon);
        // A path starting with ":/" is looked up in the resources built into the program, so this
        // also shows that the library's images are registered.
        QVERIFY(QFile::exists(QStringLiteral(":/visualization/images/record-button_16x16.png")));
        QCOMPARE(fixture.project.project->measurements().at(1)->name(), QStringLiteral("Lamp A"));
        QAbstractItemModel *table = view.dataWidget()->table()->model();
        QCOMPARE(table->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Lamp A"));
    }

    // x.csv gets commas, x.CSV tabs; both verify with the public key and a
    // changed digit does not. Names are quoted as RFC 4180 asks and a
    // formula-like name is defused.
    void exportReadBack()
    {
        GraphyxTesting::Project project;
        // The comma in the first name would split the cell in x.csv unless it is quoted. The
        // second would be taken for a formula by a spreadsheet, so an apostrophe is put before it.
        project.add(standardMeasurement(QStringLiteral("a,b"), rampReading(3, 1000, 2, 100)));
        project.add(standardMeasurement(QStringLiteral("=SUM(A1)"), rampReading(2, 600, 10, 100)));
        RawPixelsView view(nullptr);
        view.setModel(&project.model);
        QVERIFY(view.canExportData());
        QTemporaryDir folder;
        GraphyxTesting::ScriptedDialogs dialogs;
        // The answers are used in order, one for each export. The paths differ in case alone, so
        // the test needs a file system that tells them apart.
        dialogs.files.answerNext(folder.filePath("x.csv"));
        dialogs.files.answerNext(folder.filePath("x.CSV"));
        view.exportData();
        view.exportData();
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join('\n')));

        // The corner cell is empty and pixels count from 1. The second measurement has two pixels,
        // so its last cell is empty, yet the row keeps three cells. Reading back removes the
        // quotes, so one table serves both separators.
        QList<QStringList> const expected = { { "", "a,b", "'=SUM(A1)" },
                                              { "1", "900", "500" },
                                              { "2", "902", "510" },
                                              { "3", "904", "" } };
        for (auto const &file : { qMakePair(QStringLiteral("x.csv"), QChar(',')),
                                  qMakePair(QStringLiteral("x.CSV"), QChar('\t')) }) {
            QString const text = rawPixelsFileText(folder.filePath(file.first));
            QVERIFY2(ViewsTesting::verifies(text), qPrintable(file.first));
            // The signature is cut off first, since it is not part of the table.
            QList<QStringList> const cells
                = ViewsTesting::readRfc4180(ViewsTesting::unsignedPart(text), file.second);
            QCOMPARE(cells, expected);
            // 902 is the first measurement's second pixel, so the text is sure to change; a
            // replacement that matched nothing would leave a file that still verifies.
            QString tampered = text;
            tampered.replace(QStringLiteral("902"), QStringLiteral("903"));
            QVERIFY(!ViewsTesting::verifies(tampered));
        }
        // The setting keeps the full path of the latest export, not its folder.
        QCOMPARE(QSettings().value("ExportDefaultPath").toString(), folder.filePath("x.CSV"));
    }

    // A failed export says why and keeps the file that was there: a write
    // cut short, and a missing signing key.
    void failedExportKeepsTheOldFile()
    {
        RawPixelsViewProject p;
        RawPixelsView view(nullptr);
        view.setModel(&p.project.model);
        QTemporaryDir folder;
        QString const path = folder.filePath("x.csv");
        {
            // The block closes the file, so its text is on disk before the export tries to replace
            // it.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old export");
        }
        GraphyxTesting::ScriptedDialogs dialogs;
        dialogs.files.answerNext(path);
        {
            // The limit ends with this block, before the test goes on to read files and export
            // again.
            Testing::FileSizeLimit limit(4);
            // Without a working limit the export would succeed and the checks below would say
            // nothing about a failed write.
            QVERIFY(limit.isActive());
            view.exportData();
        }
        QCOMPARE(dialogs.messages().size(), 1);
        QCOMPARE(rawPixelsFileText(path), QStringLiteral("old export"));

        QSettings settings;
        // The key file is missing from a folder the test has just made, so opening it is sure to
        // fail.
        settings.setValue("Signing/PrivateKeyFile", folder.filePath("no-such.pem"));
        dialogs.files.answerNext(path);
        view.exportData();
        // Removed before the next checks, because a failing check leaves the function and the bad
        // path would then spoil later exports.
        settings.remove("Signing/PrivateKeyFile");
        QCOMPARE(dialogs.messages().size(), 2);
        QVERIFY2(dialogs.messages().last().contains("signing key"),
                 qPrintable(dialogs.messages().last()));
        QCOMPARE(rawPixelsFileText(path), QStringLiteral("old export"));
        // Hidden files are listed too, so a temporary file left behind by either failed export
        // would be found.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList { "x.csv" });
    }

    // Pausing detaches everything; each resume reuses the one transposing
    // proxy.
    void pauseAndResume()
    {
        RawPixelsViewProject p;
        RawPixelsView view(nullptr);
        view.setModel(&p.project.model);
        view.onPaused();
        // Table and chart both have to let go of their models, or one of them would go on
        // following the project while paused.
        QVERIFY(!view.dataWidget()->table()->model());
        QVERIFY(!view.plot()->model());
        // Added while nothing is attached. The table can only show it, as a third column and a
        // fourth row, if resuming reads the project again.
        p.project.add(standardMeasurement(QStringLiteral("M3"), rampReading(4, 0, 1, 0)));
        for (int i = 0; i < 3; ++i) {
            // The first pass pauses a view that is already paused, so a second pause in a row has
            // to be harmless.
            view.onPaused();
            view.onResumed();
        }
        // A proxy made on each resume would stay on as a child of the widget, and three passes
        // would leave several.
        QCOMPARE(view.dataWidget()->findChildren<Utils::TransposeProxyModel *>().size(), 1);
        // Fetched only now, since pausing took the table's model away.
        QAbstractItemModel *table = view.dataWidget()->table()->model();
        QCOMPARE(table->columnCount(), 3);
        QCOMPARE(table->rowCount(), 4);
    }

    void screenshots()
    {
        RawPixelsViewProject p;
        // The ramps start at 0, 200 and 400 and climb by 3, 4 and 5 a pixel, with hues 0, 90 and
        // 180, so each gives a curve that can be told from the others.
        for (int i = 0; i < 3; ++i)
            p.project.add(standardMeasurement(QStringLiteral("Ramp %1").arg(i + 1),
                                              rampReading(512, 200 * i, 3 + i, 50),
                                              QColor::fromHsv(90 * i, 200, 220)));
        RawPixelsView view(nullptr);
        view.resize(900, 500);
        view.setModel(&p.project.model);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Two measurements from the fixture and three ramps.
        QCOMPARE(view.listModel()->rowCount(), 5);
        QTreeView *list = view.listPanel()->measurementList();
        QCOMPARE(list->model()->rowCount(), 5);
        // Column 3 is CCT, the one field that is not hidden. A hidden column has an empty
        // rectangle, so this shows that the column is laid out.
        QVERIFY(!list->visualRect(list->model()->index(0, 3)).isEmpty());
        QVERIFY(ViewsTesting::saveScreenshot(view.grab().toImage(),
                                             QStringLiteral("graphyx-rawpixels-table")));
        view.switchToChart();
        // A chart starts with a single curve; the toggle is what brings in all five for the
        // picture.
        view.toggleMode();
        QCOMPARE(view.plot()->curves().size(), 5);
        QVERIFY(ViewsTesting::saveScreenshot(view.grab().toImage(),
                                             QStringLiteral("graphyx-rawpixels-chart")));
    }
};

VISTREL_TEST(TestRawPixelsView)
#include "tst_rawpixelsview.moc"
