/*
 * Tests the lamp panel and the dialog that records a lamp, driving both as a user does: actions
 * are triggered, keys typed and buttons clicked. Each test gets a fresh application in an isolated
 * home, so the lamp registry and the light-source library start empty. Answers for message boxes,
 * file choosers and modal dialogs are prepared before the step that opens the window. The checks
 * then compare what the widgets show with what the registry, the library or the dialog holds.
 */
#include "mendoratesting.h"

#include <mendora/sidebar/addlampdialog.h>
#include <mendora/sidebar/addlightsourcedialog.h>
#include <mendora/sidebar/lamplistwidget.h>
#include <mendora/sidebar/lampswidget.h>

#include <testsupport/filechooseranswers.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <lampfixture.h>
#include <lumentor/ollampfactory.h>

#include <corvane/devices/lampmanager.h>
#include <corvane/libraries/lightsourcemanager.h>
#include <spectrane/spectra/spectrum.h>
#include <utils/fields/typedfield.h>

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace MendoraTest;

class LampsTest : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private:
    // Declared before the application: members are destroyed in reverse order, so the application
    // still goes first if cleanup() has not run.
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;

    // Usable between init() and cleanup(); outside them the optional is empty and must not be
    // dereferenced.
    Calibrator::CalibrationApplication *application() { return &*m_application; }

private slots:
    // Runs once, ahead of the first init(), so the factory is loaded before a test asks the
    // registry for a lamp.
    void initTestCase() { Lumentor::OLLampFactory::LoadLampFactory(); }

    void init()
    {
        // The home has to exist before the application is made, so that the application starts
        // inside it.
        m_home.reset(new IsolatedHome);
        m_application.emplace();
    }

    void cleanup()
    {
        // The reverse of init(): the application is destroyed while its home is still there.
        m_application.reset();
        m_home.reset();
    }

    // The rows follow the lamp registry; Remove names the lamp and takes it
    // out of the registry.
    void lampRows()
    {
        LampFixture fixture;
        Application::LampManager *lamps = application()->lampManager();
        Calibrator::LampsWidget panel(application());
        panel.resize(280, 200);
        panel.show();
        auto *view = panel.list()->findChild<QListView *>(QStringLiteral("LampListView"));
        QVERIFY(view);
        // The tester follows the model from here on, so the row added and the row removed below
        // are also checked for consistent model signals; a breach is reported as a test failure.
        QAbstractItemModelTester tester(view->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(view->model()->rowCount(), 0);
        QVERIFY(!panel.removeAction()->isEnabled());
        Lamp::LampPtr const lamp = lamps->addLamp(QByteArrayLiteral("OL-400CS"));
        QVERIFY(lamp);
        QCOMPARE(view->model()->rowCount(), 1);
        QVERIFY(lamp->open());
        // The fixture's lamp reports serial number 4242 once open.
        QString const title = QStringLiteral("OL-400CS - 4242");
        // Polls instead of comparing once, since the title with the serial number may reach the
        // model after open() has returned.
        QTRY_COMPARE(
            view->model()->index(0, 0).data(Calibrator::LampListWidget::TitleRole).toString(),
            title);
        panel.list()->setSelectedLamp(lamp);
        QVERIFY(panel.removeAction()->isEnabled());
        screenshot(&panel, QStringLiteral("mendora-lamps.png"));
        // The question is held open until the test answers it.
        TestSupport::MessageBoxAnswers held(TestSupport::MessageBoxAnswers::Declined,
                                            TestSupport::MessageBoxAnswers::HoldOpened);
        panel.removeAction()->trigger();
        auto const *box = held.waitingOver(panel.list());
        QVERIFY(box);
        QCOMPARE(box->box.text,
                 QStringLiteral("Are you sure you want to remove the lamp %1?").arg(title));
        // Cancel comes first: the lamp must stay registered, and the second trigger must be able
        // to ask again.
        QVERIFY(held.answerWaiting(panel.list(), QMessageBox::Cancel));
        QCOMPARE(lamps->lamps().size(), 1);
        panel.removeAction()->trigger();
        QVERIFY(held.waitingOver(panel.list()));
        QVERIFY(held.answerWaiting(panel.list(), QMessageBox::Ok));
        QVERIFY(lamps->lamps().isEmpty());
        QCOMPARE(view->model()->rowCount(), 0);
        QVERIFY(!panel.removeAction()->isEnabled());
        // The lamp has left the registry by now; the test closes it through the pointer it kept.
        lamp->close();
    }

    // The lamp's record: OK only for a complete form, checked as in the
    // add-light-source dialog; an accepted record joins the library.
    void addLampRecord()
    {
        QTemporaryDir folder;
        QString const path = folder.filePath(QStringLiteral("lamp.csv"));
        {
            // The inner block closes the file, and so flushes it, before the dialog reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            Spectrane::Spectrum const spectrum = Spectrane::Spectrum::blackbody(380, 780, 5, 2856);
            QStringList lines { QStringLiteral("OL lamp"), QStringLiteral("380"),
                                QStringLiteral("780"), QStringLiteral("5") };
            // One value per line after the four heading lines: 380 to 780 in steps of 5 takes (780
            // - 380) / 5 + 1 = 81 values.
            for (double value : spectrum.data())
                lines << QString::number(value, 'g', 10);
            file.write(lines.join(QLatin1Char('\n')).toUtf8());
        }
        TestSupport::FileChooserAnswers files;
        files.answerNext(path);
        Calibrator::LampsWidget panel(application());
        TestSupport::DialogAnswers dialogs;
        // Queued now, run later: the function is called with the open dialog while trigger() below
        // is still waiting for it to close.
        dialogs.actOnNext([](QWidget *modal) {
            auto *dialog = qobject_cast<Calibrator::AddLampDialog *>(modal);
            if (!dialog)
                return;
            Calibrator::Ui_AddLampDialog *ui = dialog->form();
            QPushButton *ok = ui->buttonBox->button(QDialogButtonBox::Ok);
            QTest::keyClicks(ui->lineEditName, QStringLiteral("None"));
            // Index 0 is no choice, so index 1 gives type 0, the number compared after the dialog
            // closes.
            ui->comboBoxRadiometricType->setCurrentIndex(1);
            QTest::mouseClick(ui->pushButtonSelectSource, Qt::LeftButton);
            ui->dateEditCalibrationDue->setDate(QDate::currentDate().addDays(10));
            // The name is the one field changed between this reading and the next, so OK turning
            // on shows that "None" alone was holding it back.
            bool const refusedNone = !ok->isEnabled();
            ui->lineEditName->clear();
            QTest::keyClicks(ui->lineEditName, QStringLiteral("Bench lamp"));
            // Rejecting in the other case lets trigger() return, so a wrong OK state shows up as a
            // missing record below and not as a dialog left waiting.
            if (refusedNone && ok->isEnabled())
                ok->click();
            else
                dialog->reject();
        });
        panel.addAction()->trigger();
        QList<Colorimeter::LampDataPtr> const records
            = application()->lightSourceManager()->lampDataList();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first()->name(), QStringLiteral("Bench lamp"));
        QCOMPARE(int(records.first()->type()), 0);
        QVERIFY(records.first()->spectrum().isValid());

        // The second dialog is rejected and must leave the library at the one record added above.
        dialogs.actOnNext([](QWidget *modal) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        });
        panel.addAction()->trigger();
        QCOMPARE(application()->lightSourceManager()->lampDataList().size(), 1);
    }

    // The due date typed as a user does: a text that is no date stays as
    // typed with its reason under the field and OK stays off, the record
    // keeping the date it had; a future date typed in the field's format is
    // the record's due date and lets OK on.
    void typedDueDate()
    {
        QTemporaryDir folder;
        QString const path = folder.filePath(QStringLiteral("lamp.csv"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QStringList lines { QStringLiteral("OL lamp"), QStringLiteral("380"),
                                QStringLiteral("780"), QStringLiteral("5") };
            for (double value : Spectrane::Spectrum::blackbody(380, 780, 5, 2856).data())
                lines << QString::number(value, 'g', 10);
            file.write(lines.join(QLatin1Char('\n')).toUtf8());
        }
        Calibrator::AddLampDialog dialog(nullptr, Qt::WindowFlags());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Calibrator::Ui_AddLampDialog *ui = dialog.form();
        QPushButton *ok = ui->buttonBox->button(QDialogButtonBox::Ok);
        QTest::keyClicks(ui->lineEditName, QStringLiteral("Bench lamp"));
        ui->comboBoxRadiometricType->setCurrentIndex(1);
        // Loaded directly, without the file chooser. With the name and the type already given, the
        // due date is the last thing that keeps OK off.
        QVERIFY(dialog.loadSpectrumFromFile(path));
        QDateTimeEdit *due = ui->dateEditCalibrationDue;
        QCOMPARE(due->date(), QDate::currentDate());
        QVERIFY(!ok->isEnabled()); // today is not in the future

        // Replaces the whole text by keystrokes: select all, delete, type. Calling setDate() would
        // go round the handling of typed text that is being tested.
        auto type = [due](QString const &text) {
            due->setFocus();
            QTest::keyClick(due, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(due, Qt::Key_Delete);
            QTest::keyClicks(due, text);
        };
        // In the C locale this is "Feb/30/2031". The month is a real one, but February has no 30th
        // day, so the text cannot be a date.
        QString const noDate
            = due->locale().monthName(2, QLocale::ShortFormat) + QStringLiteral("/30/2031");
        type(noDate);
        QCOMPARE(due->text(), noDate);
        Utils::TypedField *watch = Utils::TypedField::of(due);
        QVERIFY(watch && watch->reasonLabel());
        QVERIFY(!watch->refusal().isEmpty());
        QVERIFY(watch->reasonLabel()->isVisible());
        QVERIFY2(watch->reasonLabel()->text().endsWith(watch->refusal()),
                 qPrintable(watch->reasonLabel()->text()));
        QVERIFY(!ok->isEnabled());
        // Text and date differ at this point: the field shows the refused text while its date is
        // still today.
        QCOMPARE(due->date(), QDate::currentDate());

        QDate const future(2031, 3, 3);
        // Written with the field's own locale and display format, so the test follows the field if
        // that format changes.
        QString const written = due->locale().toString(future, due->displayFormat());
        type(written);
        QCOMPARE(due->text(), written);
        QCOMPARE(Utils::TypedField::refusal(due), QString());
        QVERIFY(!watch->reasonLabel()->isVisible());
        // Taken as the field is left, as every number box takes its value.
        QTest::keyClick(due, Qt::Key_Tab);
        QCOMPARE(due->text(), written);
        QVERIFY(ok->isEnabled());
        QCOMPARE(dialog.lightSource().calibrationDue().date(), future);

        // The dialog goes while a date is still being typed: the date is
        // taken by the whole dialog, not by one half destroyed.
        type(due->locale().toString(future.addDays(1), due->displayFormat()));
        // Focus still in the field means that the text for 4 March 2031 was not left with Tab; the
        // dialog is destroyed in that state as the function returns.
        QVERIFY(due->hasFocus());
    }
};

VISTREL_TEST(LampsTest)
#include "tst_lamps.moc"
