/*
 * Tests how light sources are listed, added, selected and removed, from the single list and its
 * two dialogs up to the panel and the whole sidebar. Each test starts with a fresh application in
 * an isolated home, whose library is filled either directly with made-up records or through the
 * add dialog with files written to a temporary folder. Choosers, boxes and modal dialogs are
 * answered by helper objects that have to be prepared before the click that opens them. Results
 * are read twice where possible: from the widgets, and from the library or the record behind them.
 */
#include "mendoratesting.h"

#include <mendora/sidebar/activitynotifierwidget.h>
#include <mendora/sidebar/addlightsourcedialog.h>
#include <mendora/sidebar/lampdatalistwidget.h>
#include <mendora/sidebar/lampdatawidget.h>
#include <mendora/sidebar/meterwidget.h>
#include <mendora/sidebar/selectlampdatadialog.h>
#include <mendora/sidebar/sidebarwidget.h>

#include <testsupport/dialoganswers.h>
#include <testsupport/filechooseranswers.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <corvane/libraries/lightsourcemanager.h>
#include <corvane/shell/actionmanager.h>
#include <utils/widgets/skinnysplitter.h>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTextEdit>
#include <QToolBar>

using namespace MendoraTest;

namespace {

// Makes a record with a flat spectrum of 1.0 from 380 to 780 nm in steps of 5. The type is a plain
// number cast to the enumeration, so tests can loop over it. The due time is noon: whatever the
// hour of the run, a date of yesterday is past and a date of tomorrow is still to come.
Colorimeter::LampDataPtr lightSourceRecord(QString const &name, int type, QDate const &due)
{
    auto record = Colorimeter::LampDataPtr::create(name, Spectrane::RadiometricType(type),
                                                   Spectrane::Spectrum(380, 780, 5, 1.0));
    // Set after creation, as the constructor call used here takes the name, the type and the
    // spectrum but no date.
    record->setCalibrationDue(QDateTime(due, QTime(12, 0)));
    return record;
}

} // namespace

class LightSourcesTest : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private:
    // Declared ahead of the application, so that reverse destruction removes the application
    // before its home even without cleanup().
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;

    // Dereferences the optional, so it may be called between init() and cleanup() and not from a
    // _data function, which fills its table before init() runs.
    Application::LightSourceManager *library() { return m_application->lightSourceManager(); }

private slots:
    void init()
    {
        // The home goes first, so that the application and the settings used by the tests start
        // from an isolated place.
        m_home.reset(new IsolatedHome);
        m_application.emplace();
    }

    void cleanup()
    {
        // The application is destroyed while the home it was started in still exists.
        m_application.reset();
        m_home.reset();
    }

    // Rows in the library's order with their type words, narrowed by the
    // type filter; the description names the due date and the range.
    void listRows()
    {
        QDate const due(2036, 3, 5);
        // One record for each of the types 0 to 3, added in that order, so L0 to L3 check both the
        // order of the rows and the word shown for each type.
        for (int type = 0; type <= 3; ++type)
            library()->addLampData(lightSourceRecord(QStringLiteral("L%1").arg(type), type, due));
        Calibrator::LampDataListWidget list(library());
        // Found by object name; renaming the view in the widget makes this null, which the next
        // check reports.
        auto *view = list.findChild<QListView *>(QStringLiteral("LampDataListView"));
        QVERIFY(view);
        // Stays attached for the rest of the test, so the change of filter below is checked for
        // consistent row signals as well.
        QAbstractItemModelTester tester(view->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList titles;
        // Qt::UserRole carries the title with the type in brackets; Qt::UserRole + 2, read further
        // down, carries the description.
        for (int row = 0; row < view->model()->rowCount(); ++row)
            titles << view->model()->index(row, 0).data(Qt::UserRole).toString();
        QCOMPARE(titles,
                 QStringList({ "L0 [Radiance]", "L1 [Irradiance]", "L2 [Radiant Intensity]",
                               "L3 [Radiant Flux]" }));
        QCOMPARE(view->model()->index(0, 0).data(Qt::UserRole + 2).toString(),
                 QStringLiteral("Expires on: 05-Mar-2036 (380 to 780 nm. every 5 nm.)"));
        // The same type is set twice and one signal is expected: setting the type that is already
        // in force must not announce a change.
        QSignalSpy typeChanges(&list, &Calibrator::LampDataListWidget::radiometricTypeChanged);
        list.setRadiometricType(Spectrane::RadiometricType(2));
        list.setRadiometricType(Spectrane::RadiometricType(2));
        QCOMPARE(typeChanges.count(), 1);
        // Of the four records only L2 has type 2, so one row is left and it moves up to row 0.
        QCOMPARE(view->model()->rowCount(), 1);
        QCOMPARE(view->model()->index(0, 0).data(Qt::UserRole).toString(),
                 QStringLiteral("L2 [Radiant Intensity]"));
        list.resize(300, 200);
        list.show();
        screenshot(&list, QStringLiteral("mendora-lightsources-filtered.png"));
    }

    // The expiry flag hides the records whose calibration is over.
    void expiredHidden()
    {
        // One record ran out yesterday at noon and the other has 30 days left, so exactly one of
        // the two may be hidden by the flag.
        library()->addLampData(
            lightSourceRecord(QStringLiteral("Old"), 1, QDate::currentDate().addDays(-1)));
        library()->addLampData(
            lightSourceRecord(QStringLiteral("New"), 1, QDate::currentDate().addDays(30)));
        Calibrator::LampDataListWidget list(library());
        auto *view = list.findChild<QListView *>(QStringLiteral("LampDataListView"));
        QCOMPARE(view->model()->rowCount(), 2);
        // The flag is switched on a list that is already filled: the rows must follow it at once,
        // and come back when it is cleared.
        list.setFilterExpired(true);
        QCOMPARE(view->model()->rowCount(), 1);
        QCOMPARE(view->model()->index(0, 0).data(Qt::UserRole).toString(),
                 QStringLiteral("New [Irradiance]"));
        list.setFilterExpired(false);
        QCOMPARE(view->model()->rowCount(), 2);
    }

    // Selection by the very record; removal asks by name, shown as plain
    // text, and Cancel keeps the record.
    void selectAndRemove()
    {
        // The markup in the name is deliberate: a box that read its text as rich text would show
        // "Lab" in italics and lose the tags.
        auto record = lightSourceRecord(QStringLiteral("<i>Lab</i> lamp"), 0,
                                        QDate::currentDate().addDays(30));
        library()->addLampData(record);
        Calibrator::LampDataListWidget list(library());
        QSignalSpy canDelete(&list, &Calibrator::LampDataListWidget::canDelete);
        // A copy with equal contents must not be selected. The list looks for the very object held
        // by the library, so callers have to pass a pointer they got from it or gave to it.
        list.setSelectedLampData(Colorimeter::LampDataPtr::create(*record));
        QVERIFY(list.selectedLampData().isNull());
        list.setSelectedLampData(record);
        QCOMPARE(list.selectedLampData(), record);
        // Looks at the last signal rather than the number of them, so it does not matter how often
        // the state was announced on the way.
        QCOMPARE(canDelete.last().at(0).toBool(), true);
        // The question is held open until the test answers it.
        TestSupport::MessageBoxAnswers held(TestSupport::MessageBoxAnswers::Declined,
                                            TestSupport::MessageBoxAnswers::HoldOpened);
        // Returns with the question still open, which is why the box can be examined and answered
        // by the lines that follow.
        list.maybeRemoveLampData();
        auto const *box = held.waitingOver(&list);
        QVERIFY(box);
        QCOMPARE(box->box.title, QStringLiteral("Remove Lamp Data"));
        QCOMPARE(box->box.text,
                 QStringLiteral("Are you sure you want to remove the lamp data "
                                "\"<i>Lab</i> lamp\"?"));
        QCOMPARE(box->box.textFormat, Qt::PlainText);
        // First Cancel, then OK on a second question: the record must survive the one and be gone
        // after the other.
        QVERIFY(held.answerWaiting(&list, QMessageBox::Cancel));
        QCOMPARE(library()->lampDataList().size(), 1);
        list.maybeRemoveLampData();
        QVERIFY(held.waitingOver(&list));
        QVERIFY(held.answerWaiting(&list, QMessageBox::Ok));
        QVERIFY(library()->lampDataList().isEmpty());
        // Removing the selected record must clear the selection too, or the list would hand out a
        // record the library no longer holds.
        QVERIFY(list.selectedLampData().isNull());
    }

    // The name must be given and not "None"; the type chosen; the spectrum
    // valid; the due date after today.
    void dialogValidation_data()
    {
        // typeIndex is the combo box's index, where 0 is no choice and 2 is type 1. dueDays is
        // counted from today. Each refused row spoils one field of the complete one, so the
        // refusal can be traced to it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<int>("dueDays");
        QTest::addColumn<bool>("ok");
        QTest::newRow("complete") << "Lamp A" << 2 << 1 << true;
        QTest::newRow("name None") << "None" << 2 << 1 << false;
        // The comparison with "None" heeds case: "none" is an ordinary name and lets OK on.
        QTest::newRow("name none") << "none" << 2 << 1 << true;
        QTest::newRow("no name") << "" << 2 << 1 << false;
        QTest::newRow("no type") << "Lamp A" << 0 << 1 << false;
        QTest::newRow("due today") << "Lamp A" << 2 << 0 << false;
    }

    // Opens an empty form, checks that it refuses with four reasons, fills in every field from the
    // row and checks that marks, reasons and OK agree with it.
    void dialogValidation()
    {
        QFETCH(QString, name);
        QFETCH(int, typeIndex);
        QFETCH(int, dueDays);
        QFETCH(bool, ok);
        QTemporaryDir folder;
        // The file is given no name of its own, and the dialog then names the light source after
        // the file, as the "unnamed" row of spectralFiles() shows.
        QString const file = writeLightSourceFile(
            folder, QStringLiteral("a.csv"),
            lightSourceCsv(QString(), Spectrane::Spectrum::blackbody(380, 780, 5, 2856)).toUtf8());
        Calibrator::AddLightSourceDialog dialog;
        dialog.show();
        Calibrator::Ui_AddLightSourceDialog *ui = dialog.form();
        QPushButton *okButton = ui->buttonBox->button(QDialogButtonBox::Ok);
        // At the start every mark shows and Ok is off; why is written out,
        // not only in the marks' tool tips (the due date of today, the
        // default, among the reasons).
        for (QLabel *mark : { ui->labelNameError, ui->labelTypeError, ui->labelSourceError,
                              ui->labelCalibrationDueError })
            QVERIFY2(mark->isVisible(), qPrintable(mark->objectName()));
        QVERIFY(!okButton->isEnabled());
        QVERIFY(ui->labelRefusals->isVisible());
        QCOMPARE(ui->labelRefusals->text(),
                 QStringLiteral("A valid name for the lamp data is required\n"
                                "A radiometic type selection is required\n"
                                "A valid spectral source is required\n"
                                "Please set a future calibration due date"));
        // Taken while all four reasons are shown, when the message text is at its longest, and
        // compared again once they have changed.
        QPoint const okPlace = okButton->mapTo(&dialog, QPoint(0, 0));
        TestSupport::FileChooserAnswers files;
        files.answerNext(file);
        QTest::mouseClick(ui->pushButtonSelectSource, Qt::LeftButton);
        // Reading the file may have filled in the name, here "a.csv". Without clearing it, the row
        // "no name" would keep that name and OK would turn on.
        ui->lineEditName->selectAll();
        QTest::keyClick(ui->lineEditName, Qt::Key_Delete);
        QTest::keyClicks(ui->lineEditName, name);
        ui->comboBoxRadiometricType->setCurrentIndex(typeIndex);
        // With dueDays at 0 the date stays at today, the value the dialog opened with, and is
        // refused; 1 is the first day accepted.
        ui->dateEditCalibrationDue->setDate(QDate::currentDate().addDays(dueDays));
        QCOMPARE(okButton->isEnabled(), ok);
        // Changes of layout are posted as events, so they have to be handled before the button's
        // place is measured.
        QCoreApplication::processEvents();
        // The reasons come and go; the buttons stay where they were.
        QCOMPARE(okButton->mapTo(&dialog, QPoint(0, 0)), okPlace);
        if (ok)
            QVERIFY(ui->labelRefusals->text().isEmpty());
        // The row "due today" has everything else in order, so its reason must stand alone,
        // without the three that were answered.
        if (dueDays == 0)
            QCOMPARE(ui->labelRefusals->text(),
                     QStringLiteral("Please set a future calibration due date"));
        // Follows the same rule as the data: the mark shows for "" and "None" but not for "none".
        QCOMPARE(ui->labelNameError->isVisible(), name.isEmpty() || name == QLatin1String("None"));
        if (ui->labelNameError->isVisible())
            QCOMPARE(ui->labelNameError->toolTip(),
                     QStringLiteral("A valid name for the lamp data is required"));
        if (ok) {
            Colorimeter::LampData const source = dialog.lightSource();
            QCOMPARE(source.name(), name);
            // The combo box has one entry more than there are types, the empty choice at 0, hence
            // index 2 gives type 1.
            QCOMPARE(int(source.type()), typeIndex - 1);
            QVERIFY(source.spectrum().isValid());
            QCOMPARE(source.calibrationDue().date(), QDate::currentDate().addDays(dueDays));
            screenshot(&dialog, QStringLiteral("mendora-addlightsource-complete.png"));
        }
    }

    // Spectral files from outside: only a valid spectrum is taken, and only
    // it names the light source; the others show "None" (nothing read) or
    // "Error", leave the name empty and the stored folder alone.
    void spectralFiles_data()
    {
        // bytes is the content of the file and missing says that none is written. shown is the
        // text expected in the spectrum field, and name the name the record ends up with.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("name");
        Spectrane::Spectrum const lamp = Spectrane::Spectrum::blackbody(380, 780, 5, 2856);
        QTest::newRow("named") << lightSourceCsv(QStringLiteral("Lamp 2856 K"), lamp).toUtf8()
                               << false << "380 to 780 every 5 nm."
                               << "Lamp 2856 K";
        // Without a name inside the file, the file's own name is used.
        QTest::newRow("unnamed") << lightSourceCsv(QString(), lamp).toUtf8() << false
                                 << "380 to 780 every 5 nm."
                                 << "lamp.csv";
        QTest::newRow("missing") << QByteArray() << true << "None"
                                 << "";
        QTest::newRow("empty") << QByteArray() << false << "None"
                               << "";
        QTest::newRow("non-numeric") << QByteArray("a,b,c\nd,e\n") << false << "None"
                                     << "";
        QTest::newRow("NaN") << QByteArray("380\n780\n5\nnan\n1\n") << false << "None"
                             << "";
        // The first wavelength lies above the last, 780 before 380, so the heading describes no
        // range and nothing is read.
        QTest::newRow("descending") << QByteArray("780\n380\n5\n1\n1\n") << false << "None"
                                    << "";
        // The heading is sound, but 380 to 780 in steps of 5 needs 81 values and two are given.
        // This is the row that shows "Error" instead of "None".
        QTest::newRow("too few values") << QByteArray("380\n780\n5\n1\n2\n") << false << "Error"
                                        << "";
        // 5 MiB of the digit 1: refused for its size, before its content matters.
        QTest::newRow("huge") << QByteArray(5 * 1024 * 1024, '1') << false << "None"
                              << "";
        // An ordinary table of wavelength and value, as a spreadsheet writes it.
        QByteArray pairs;
        // Makes 81 lines such as "380,0.38". The values are fine in themselves, but the layout is
        // not the expected name, range and step followed by single values.
        for (int nm = 380; nm <= 780; nm += 5)
            pairs += QByteArray::number(nm) + ',' + QByteArray::number(0.001 * nm) + '\n';
        QTest::newRow("two columns") << pairs << false << "None"
                                     << "";
        QTest::newRow("two columns with a heading")
            << QByteArray("nm,value\n") + pairs << false << "None"
            << "";
    }

    // Chooses one file through the button and checks everything that depends on the outcome: the
    // text, the name, the mark, the stored path, the explanation and OK.
    void spectralFiles()
    {
        MessageBoxAnswers boxes;
        QFETCH(QByteArray, bytes);
        QFETCH(bool, missing);
        QFETCH(QString, shown);
        QFETCH(QString, name);
        QTemporaryDir folder;
        // For a missing file the path points into the real temporary folder, so it is the file
        // alone that does not exist.
        QString const path = missing
            ? folder.filePath(QStringLiteral("lamp.csv"))
            : writeLightSourceFile(folder, QStringLiteral("lamp.csv"), bytes);
        // A marker value: the chooser must open there, and after a failed read the setting must
        // still hold it.
        QSettings().setValue(QStringLiteral("LightSourceDefaultPath"), QStringLiteral("/before"));
        Calibrator::AddLightSourceDialog dialog;
        TestSupport::FileChooserAnswers files;
        files.answerNext(path);
        dialog.form()->comboBoxRadiometricType->setCurrentIndex(1);
        // A file that cannot be read at all (missing, larger than any
        // spectral file) is refused with a box that says why.
        bool const refused = missing || bytes.size() > Spectrane::Spectrum::maximumFileSize();
        QString told;
        if (refused)
            boxes.answerNext(QMessageBox::Ok, &told);
        // The chooser and, for a refused file, the box both open during this click, so both
        // answers had to be queued above.
        QTest::mouseClick(dialog.form()->pushButtonSelectSource, Qt::LeftButton);
        if (refused)
            QVERIFY2(told.contains(QStringLiteral("could not be read")), qPrintable(told));
        QCOMPARE(files.count(), 1);
        QCOMPARE(files.last().request.folder, QStringLiteral("/before"));
        QCOMPARE(dialog.form()->lineEditSpectrum->text(), shown);
        QCOMPARE(dialog.lightSource().name(), name);
        // Read off the expected text: a range ends in "nm.", while "None" and "Error" do not. The
        // remaining checks turn on this flag.
        bool const valid = shown.endsWith(QLatin1String("nm."));
        QCOMPARE(dialog.form()->labelSourceError->isHidden(), valid);
        // On success the setting receives the absolute path of the file itself, although it serves
        // as the starting place for the next question.
        QCOMPARE(QSettings().value(QStringLiteral("LightSourceDefaultPath")).toString(),
                 valid ? QFileInfo(path).absoluteFilePath() : QStringLiteral("/before"));
        QCOMPARE(int(dialog.lightSource().type()), 0);
        // OK stays off for good files too, since the due date is still today.
        QVERIFY(!dialog.form()->buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
        // A file that gave no spectrum says so in the dialog: the layout
        // that is read, or that the file could not be read at all.
        QLabel *problem = dialog.form()->labelSourceProblem;
        QCOMPARE(problem->isHidden(), valid);
        if (!valid) {
            // Among these rows only the missing file and the one of 5 MiB count as unreadable; the
            // others are opened and judged by their layout.
            bool const unreadable = missing || bytes.size() > 4 * 1024 * 1024;
            QString const expected = unreadable
                ? QStringLiteral("lamp.csv could not be read")
                : QStringLiteral("lamp.csv holds no spectrum that can be read. The file must give "
                                 "a name, then the first wavelength, the last wavelength and the "
                                 "step in nm, then one value for every wavelength");
            // Compares the beginning alone, so the message may go on after the expected words.
            QVERIFY2(problem->text().startsWith(expected), qPrintable(problem->text()));
        }
    }

    // A cancelled file question keeps the loaded spectrum; a stored folder
    // of the wrong kind reads as the documents folder.
    void cancelledFileQuestion()
    {
        QTemporaryDir folder;
        QString const file = writeLightSourceFile(
            folder, QStringLiteral("a.csv"),
            lightSourceCsv(QStringLiteral("A"), Spectrane::Spectrum::blackbody(380, 780, 5, 2856))
                .toUtf8());
        // A number where a path belongs: the dialog must fall back to the documents folder instead
        // of using "42" as a folder.
        QSettings().setValue(QStringLiteral("LightSourceDefaultPath"), 42);
        TestSupport::FileChooserAnswers files;
        files.answerNext(file);
        Calibrator::AddLightSourceDialog dialog;
        QTest::mouseClick(dialog.form()->pushButtonSelectSource, Qt::LeftButton);
        QCOMPARE(files.asked().value(0).request.folder,
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QVERIFY(dialog.lightSource().spectrum().isValid());
        // The second question is cancelled after a good file was loaded. The spectrum and its text
        // must both stay, as if the button had not been pressed.
        files.cancelNext();
        QTest::mouseClick(dialog.form()->pushButtonSelectSource, Qt::LeftButton);
        QVERIFY(dialog.lightSource().spectrum().isValid());
        QCOMPARE(dialog.form()->lineEditSpectrum->text(), QStringLiteral("380 to 780 every 5 nm."));
        // Notes do not re-run the checks.
        dialog.form()->textEditNotes->setPlainText(QStringLiteral("bench 2"));
        QCOMPARE(dialog.lightSource().notes(), QStringLiteral("bench 2"));
    }

    // The LIGHT SOURCES panel: Remove off until a row is selected; an
    // accepted dialog adds the record and selects it; Cancel adds nothing;
    // no settings key is written.
    void lightSourcesPanel()
    {
        QTemporaryDir folder;
        QString const file
            = writeLightSourceFile(folder, QStringLiteral("a.csv"),
                                   lightSourceCsv(QStringLiteral("Lamp A"),
                                                  Spectrane::Spectrum::blackbody(380, 780, 5, 2856))
                                       .toUtf8());
        // A record is there beforehand, so the test can tell a record added at the end from one
        // that replaced another: the size goes from 1 to 2.
        library()->addLampData(
            lightSourceRecord(QStringLiteral("Kept"), 1, QDate::currentDate().addDays(3)));
        Calibrator::CalibrationApplication *application = &*m_application;
        {
            // Lives in an inner block, so the panel is already destroyed when the settings are
            // read, and a key written on destruction would be noticed as well.
            Calibrator::LampDataWidget panel(application);
            panel.resize(280, 240);
            panel.show();
            QVERIFY(!panel.removeAction()->isEnabled());
            TestSupport::FileChooserAnswers files;
            // Used by the click inside the dialog, not by the panel: the file question is opened
            // while the add dialog is itself open.
            files.answerNext(file);
            TestSupport::DialogAnswers dialogs;
            // Fills in the dialog and accepts it while trigger() waits. The name is not typed;
            // "Lamp A" comes from the file.
            dialogs.actOnNext([](QWidget *modal) {
                auto *dialog = qobject_cast<Calibrator::AddLightSourceDialog *>(modal);
                if (!dialog)
                    return;
                QTest::mouseClick(dialog->form()->pushButtonSelectSource, Qt::LeftButton);
                dialog->form()->comboBoxRadiometricType->setCurrentIndex(2);
                dialog->form()->dateEditCalibrationDue->setDate(QDate::currentDate().addDays(60));
                dialog->form()->buttonBox->button(QDialogButtonBox::Ok)->click();
            });
            panel.addAction()->trigger();
            QCOMPARE(library()->lampDataList().size(), 2);
            // New records go to the end of the library, so the last one is the one just accepted.
            Colorimeter::LampDataPtr const added = library()->lampDataList().last();
            QCOMPARE(added->name(), QStringLiteral("Lamp A"));
            QCOMPARE(int(added->type()), 1);
            // The selected record has to be the library's own object, because removal works on the
            // selection.
            QCOMPARE(panel.list()->selectedLampData(), added);
            QVERIFY(panel.removeAction()->isEnabled());
            screenshot(&panel, QStringLiteral("mendora-lightsources-panel.png"));

            dialogs.actOnNext([](QWidget *modal) {
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
            });
            panel.addAction()->trigger();
            QCOMPARE(library()->lampDataList().size(), 2);
        }
        // Reads the settings afresh and expects the group "LightSources" to be empty after adding,
        // selecting and cancelling.
        QSettings settings;
        settings.beginGroup(QStringLiteral("LightSources"));
        QVERIFY(settings.allKeys().isEmpty());
    }

    // An empty list says where light sources are added; a list that holds
    // one of the type asked for says nothing more.
    void selectionDialogEmpty()
    {
        Calibrator::SelectLampDataDialog dialog(&*m_application);
        // Type 0 is Radiance, the word the hint has to name.
        dialog.setRadiometricType(Spectrane::RadiometricType(0));
        dialog.show();
        QLabel *hint = dialog.form()->labelEmpty;
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(),
                 QStringLiteral("No light source of the type Radiance is in the "
                                "library. Add one with + under LIGHT SOURCES in the "
                                "sidebar, then select it here."));
        // An irradiance record does not help someone who asks for radiance: the library is no
        // longer empty, but the narrowed list is, so the hint stays.
        library()->addLampData(
            lightSourceRecord(QStringLiteral("I"), 1, QDate::currentDate().addDays(9)));
        QVERIFY(hint->isVisible());
        // Added while the dialog is open. The hint must go without the type being set again or the
        // dialog reopened.
        library()->addLampData(
            lightSourceRecord(QStringLiteral("R"), 0, QDate::currentDate().addDays(9)));
        QVERIFY(!hint->isVisible());
    }

    // The selection dialog shows its filter and hands back the chosen record.
    void selectionDialog()
    {
        auto radiance = lightSourceRecord(QStringLiteral("R"), 0, QDate::currentDate().addDays(9));
        auto irradiance
            = lightSourceRecord(QStringLiteral("I"), 1, QDate::currentDate().addDays(9));
        library()->addLampData(radiance);
        library()->addLampData(irradiance);
        Calibrator::SelectLampDataDialog dialog(&*m_application);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Light Source"));
        // Until a type is asked for, both filter labels are hidden and the list shows both
        // records.
        QVERIFY(!dialog.form()->labelFilteredBy->isVisible());
        QVERIFY(!dialog.form()->labelRadiometricType->isVisible());
        auto *view = dialog.list()->findChild<QListView *>();
        QCOMPARE(view->model()->rowCount(), 2);
        dialog.setRadiometricType(Spectrane::RadiometricType(1));
        QVERIFY(dialog.form()->labelFilteredBy->isVisible());
        QCOMPARE(dialog.form()->labelRadiometricType->text(), QStringLiteral("Irradiance"));
        QCOMPARE(view->model()->rowCount(), 1);
        // 7 is not one of the types 0 to 3 used here. The label must stay visible and keep the
        // last known word, "Irradiance".
        dialog.setRadiometricType(Spectrane::RadiometricType(7));
        QVERIFY(dialog.form()->labelRadiometricType->isVisible());
        QCOMPARE(dialog.form()->labelRadiometricType->text(), QStringLiteral("Irradiance"));
        // Returns to a known type before selecting, so that the irradiance record is among the
        // rows.
        dialog.setRadiometricType(Spectrane::RadiometricType(1));
        QVERIFY(dialog.selectedLampData().isNull());
        dialog.setSelectedLampData(irradiance);
        screenshot(&dialog, QStringLiteral("mendora-selectlightsource.png"));
        dialog.form()->buttonBox->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Read after the dialog has closed: the choice must outlast OK, because that is when a
        // caller asks for it.
        QCOMPARE(dialog.selectedLampData(), irradiance);
    }

    // The sidebar: METERS above LIGHT SOURCES in the splitter, ACTIVITY and
    // the tool bar below it; the toggles hide and show.
    void sidebar()
    {
        Calibrator::CalibrationApplication *application = &*m_application;
        // Registered before the sidebar is made and unregistered after it is gone, so the action
        // is available for the sidebar's whole life. The application is its parent and deletes it.
        auto *log = new QAction(QStringLiteral("Show &Activity"), application);
        application->actionManager()->registerAction(log, "Varnelle.View.ActivityLog");
        {
            Calibrator::SidebarWidget sidebar(application);
            sidebar.resize(280, 700);
            sidebar.show();
            auto *splitter = sidebar.findChild<Utils::SkinnySplitter *>();
            QVERIFY(splitter);
            // The splitter takes its children in the order they are created, so making the two
            // panels in another order would swap them on screen.
            QCOMPARE(splitter->count(), 2);
            QCOMPARE(splitter->widget(0), static_cast<QWidget *>(sidebar.metersPanel()));
            QCOMPARE(splitter->widget(1), static_cast<QWidget *>(sidebar.lightSourcesPanel()));
            // The activity panel belongs to the sidebar itself. As a child of the splitter it
            // would make the count above 3.
            QCOMPARE(sidebar.activityPanel()->parentWidget(), &sidebar);
            // Each toggle reads the panel's own hidden flag and sets the opposite, so two calls
            // bring METERS back; LIGHT SOURCES must not be touched by either.
            sidebar.toggleMeters();
            QVERIFY(sidebar.metersPanel()->isHidden());
            sidebar.toggleMeters();
            QVERIFY(!sidebar.metersPanel()->isHidden());
            QVERIFY(!sidebar.lightSourcesPanel()->isHidden());
            screenshot(&sidebar, QStringLiteral("mendora-sidebar.png"));
        }
        // Takes the same action and the same identifier as the registration above, and comes after
        // the block that destroys the sidebar.
        application->actionManager()->unregisterAction(log, "Varnelle.View.ActivityLog");
    }
};

VISTREL_TEST(LightSourcesTest)
#include "tst_lightsources.moc"
