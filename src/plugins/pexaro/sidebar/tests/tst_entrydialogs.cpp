/*
 * Checks a white-point editor directly, and then dialogs that other code opens and waits for: a
 * profile property's editor, a typed measurement and a meter's setup page. For the second kind,
 * init() has the dialog answers pass dialogs to one plain function, which forwards them to a
 * handler held in a file-level variable. A test stores its handler first and then makes the call
 * that opens the dialog; the handler fills in fields, clicks a button and returns the dialog's
 * result. The handlers refer to locals of their test, so the variable is cleared between tests.
 */
#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/core/properties/colorprofileproperty.h>
#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/sidebar/editcolorprofilewhitepointluminance.h>
#include <pexaro/workspacecomponents.h>

#include <colorimeter/ireadings.h>
#include <corvane/devices/metersetupwidget.h>
#include <corvane/model/measurement.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <utils/fields/typedfield.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Pexaro;

namespace {

// Kept at file scope because a plain function pointer is what gets registered, and that cannot
// carry the captures of a test's lambda.
std::function<int(QDialog *)> entryDialogsExecAnswer;
// With no handler stored, a dialog counts as cancelled, so one that a test did not expect does not
// wait for input.
int entryDialogsAnswerExec(QDialog *dialog)
{
    return entryDialogsExecAnswer ? entryDialogsExecAnswer(dialog) : int(QDialog::Rejected);
}

// The numbers are x, y and Y for red, green and blue, then x and y of white, its luminance and the
// gamma 2.2. Just the companding and the white luminance vary, so the tests can expect fixed
// chromaticities.
Spectrane::ColorProfilePtr profile(Spectrane::ColorProfile::Companding companding, double whiteY)
{
    auto p = Spectrane::ColorProfilePtr::create(QStringLiteral("Panel"), 0.64, 0.33, 1.0, 0.30,
                                                0.60, 1.0, 0.15, 0.06, 1.0, 0.3127, 0.3290, whiteY,
                                                2.2, companding);
    return p;
}

QLineEdit *entryDialogsEdit(QWidget *dialog, char const *name)
{
    return dialog->findChild<QLineEdit *>(QLatin1String(name));
}

QPushButton *okOf(QWidget *dialog)
{
    return dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
        ->button(QDialogButtonBox::Ok);
}

// The label's text comes back as it was set, markup included, so expected strings must contain the
// same tags.
QString contentOf(QWidget *dialog)
{
    return dialog->findChild<QLabel *>(QStringLiteral("labelColorProfileContent"))->text();
}

// A setup page that records what the dialog does with it.
class EntryDialogsRecordingSetup : public Application::MeterSetupWidget
{
public:
    using Application::MeterSetupWidget::MeterSetupWidget;
    // Reports success and counts the call, so a test can tell an accepted dialog, which applies
    // the page, from a cancelled one, which resets it.
    bool apply() override
    {
        ++applied;
        return true;
    }
    bool reset() override
    {
        ++resets;
        return true;
    }
    int applied = 0;
    int resets = 0;
};

} // namespace

// The white-point luminance editor and the entry dialogs the workspace runs
// through its table: tristimulus entry, white point, meter setup.
class TestEntryDialogs : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

    std::unique_ptr<PexaroTesting::Fixture> fixture;
    std::unique_ptr<TestSupport::DialogAnswers> dialogs;

private slots:
    void init()
    {
        fixture.reset(new PexaroTesting::Fixture);
        dialogs.reset(new TestSupport::DialogAnswers(TestSupport::MessageBoxAnswers::Declined,
                                                     TestSupport::MessageBoxAnswers::ShowOpened));
        dialogs->answerEach(&entryDialogsAnswerExec);
        entryDialogsExecAnswer = nullptr;
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(): the answering ends before the handler it
        // calls is cleared, and the fixture goes last.
        dialogs.reset();
        entryDialogsExecAnswer = nullptr;
        fixture.reset();
    }

    void whitePointEditorShowsTheProfile_data()
    {
        QTest::addColumn<int>("companding");
        QTest::addColumn<double>("whiteY");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("gamma") << int(Spectrane::ColorProfile::Gamma) << 250.0
                               << "<br/><i>Linear Gamma=<b>2.2</b></i>";
        QTest::newRow("sRGB") << int(Spectrane::ColorProfile::sRGB) << 1.0 << "<br/><i>sRGB</i>";
        QTest::newRow("none") << int(Spectrane::ColorProfile::None) << 0.5
                              << "<br/><i>No Tone Correction</i>";
        // The number 9 stands for a companding the editor has no text for, which must read the
        // same as None.
        QTest::newRow("unknown") << 9 << 80.0 << "<br/><i>No Tone Correction</i>";
    }
    void whitePointEditorShowsTheProfile()
    {
        QFETCH(int, companding);
        QFETCH(double, whiteY);
        QFETCH(QString, lastLine);
        EditColorProfileWhitePointLuminance dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Color Profile White Point"));
        Spectrane::ColorProfilePtr const p
            = profile(Spectrane::ColorProfile::Companding(companding), whiteY);
        dialog.setColorProfile(p);
        QCOMPARE(dialog.colorProfile(), p);
        QCOMPARE(entryDialogsEdit(&dialog, "lineEditName")->text(), QStringLiteral("Panel"));
        // Six significant digits without trailing zeros: 250.0 is shown as "250" and 0.5 as "0.5".
        QCOMPARE(entryDialogsEdit(&dialog, "lineEditLuminance")->text(),
                 QLocale().toString(whiteY, 'g', 6));
        // qFuzzyCompare() is relative and does not work against 0, which is fine here because each
        // row's luminance is above 0.
        QVERIFY(qFuzzyCompare(dialog.whitePointY(), whiteY));
        QLocale const locale;
        // The first arg() call fills %1 to %7 in one pass and the second fills %8, the lowest
        // marker left. The values go x of R, G, B, W and then y in the same order, with four
        // decimals, so 0.64 becomes "0.6400".
        QString const expected
            = QStringLiteral("<b>x<sub>R</sub></b>: %1 <b>x<sub>G</sub></b>: %2 "
                             "<b>x<sub>B</sub></b>: %3 <b>x<sub>W</sub></b>: %4<br>"
                             "<b>y<sub>R</sub></b>: %5 <b>y<sub>G</sub></b>: %6 "
                             "<b>y<sub>B</sub></b>: %7 <b>y<sub>W</sub></b>: %8")
                  .arg(locale.toString(0.64, 'f', 4), locale.toString(0.30, 'f', 4),
                       locale.toString(0.15, 'f', 4), locale.toString(0.3127, 'f', 4),
                       locale.toString(0.33, 'f', 4), locale.toString(0.60, 'f', 4),
                       locale.toString(0.06, 'f', 4))
                  .arg(locale.toString(0.3290, 'f', 4))
            + lastLine;
        QCOMPARE(contentOf(&dialog), expected);
        QVERIFY(okOf(&dialog)->isEnabled());
        if (companding == Spectrane::ColorProfile::Gamma)
            QVERIFY(SidebarTesting::saveScreenshot(&dialog, QStringLiteral("whitepoint-editor")));
    }

    void whitePointEditorWithoutPrimaries()
    {
        EditColorProfileWhitePointLuminance dialog;
        // A null profile is accepted: the name and the content show a placeholder, and the
        // luminance falls back to 1.
        dialog.setColorProfile(Spectrane::ColorProfilePtr());
        QCOMPARE(entryDialogsEdit(&dialog, "lineEditName")->text(), QStringLiteral("[Empty]"));
        QCOMPARE(contentOf(&dialog), QStringLiteral("[Empty]"));
        QCOMPARE(entryDialogsEdit(&dialog, "lineEditLuminance")->text(), QStringLiteral("1"));

        auto white = Spectrane::ColorProfilePtr::create();
        white->setName(QStringLiteral("White only"));
        // This profile has a white point of luminance 300 but no primaries. The editor takes its
        // name, yet still shows the placeholder content and 1 instead of 300.
        white->setWhite(Spectrane::Tristimulus::fromYxy(300.0, 0.3127, 0.3290));
        dialog.setColorProfile(white);
        QCOMPARE(entryDialogsEdit(&dialog, "lineEditName")->text(), QStringLiteral("White only"));
        QCOMPARE(contentOf(&dialog), QStringLiteral("[Empty]"));
        QCOMPARE(entryDialogsEdit(&dialog, "lineEditLuminance")->text(), QStringLiteral("1"));
        QCOMPARE(dialog.whitePointY(), 1.0);
    }

    void whitePointEditorReadsWhatIsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The luminance the dialog reports for the typed text. It is 1 for refused input as well
        // as for an empty field, so this number alone does not tell whether the text was accepted.
        QTest::addColumn<double>("y");
        QTest::addColumn<bool>("acceptable");
        QString const point = QLocale().decimalPoint();
        QTest::newRow("number") << "80" + point + "5"
                                << "80" + point + "5" << 80.5 << true;
        // Kept as typed and refused under the field: OK waits (Qt's
        // validator turned "-a7b" into 7 and took 0 as 1).
        QTest::newRow("letters and minus refused") << "-a7b"
                                                   << "-a7b" << 1.0 << false;
        QTest::newRow("zero") << "0"
                              << "0" << 1.0 << false;
        QTest::newRow("-3") << "-3"
                            << "-3" << 1.0 << false;
        // Just above the largest single-precision number, about 3.4e38, so it is refused although
        // a double could hold it.
        QTest::newRow("1e39") << "1e39"
                              << "1e39" << 1.0 << false;
        // Unlike the refused rows, an empty field leaves OK enabled and stands for a luminance of
        // 1.
        QTest::newRow("empty") << ""
                               << "" << 1.0 << true;
        // Beyond single precision: no white point can be scaled to it.
        QString const huge = "1" + QString(60, QLatin1Char('0'));
        QTest::newRow("beyond single precision") << huge << huge << 1.0 << false;
    }
    void whitePointEditorReadsWhatIsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, y);
        QFETCH(bool, acceptable);
        EditColorProfileWhitePointLuminance dialog;
        // The profile starts at 250, so an expected 1 shows that the fallback is used and not the
        // luminance the profile came with.
        dialog.setColorProfile(profile(Spectrane::ColorProfile::Gamma, 250.0));
        QLineEdit *luminance = entryDialogsEdit(&dialog, "lineEditLuminance");
        luminance->clear();
        // Typed key by key, not set as text, so that a validator dropping characters would show up
        // in the comparison below.
        QTest::keyClicks(luminance, typed);
        QCOMPARE(luminance->text(), shown);
        QVERIFY(qFuzzyCompare(dialog.whitePointY(), y));
        QCOMPARE(okOf(&dialog)->isEnabled(), acceptable);
        // The refusal message and the OK button must agree: there is a message exactly when OK is
        // disabled.
        QCOMPARE(Utils::TypedField::refusal(luminance).isEmpty(), acceptable);

        // A cleared name reads as the default one.
        entryDialogsEdit(&dialog, "lineEditName")->clear();
        QCOMPARE(dialog.name(), QStringLiteral("Color Profile"));
        dialog.setName(QStringLiteral("Bench"));
        QCOMPARE(dialog.name(), QStringLiteral("Bench"));
        QVERIFY(dialog.isNameEnabled());
        dialog.setWhitePointY(42.25);
        QCOMPARE(dialog.whitePointY(), 42.25);
    }

    void colorProfilePropertyEditsThroughTheEditor()
    {
        RGBColorProfileProperty property(fixture->application());
        property.setColorProfile(profile(Spectrane::ColorProfile::Gamma, 1.0));
        // Keeps the original profile alive, so the test can see later whether editing changed it
        // or put another one in its place.
        Spectrane::ColorProfilePtr const held = property.colorProfile();
        QSignalSpy changed(&property, &PropertyWidget::changed);
        bool cancel = true;
        // The flag is captured by reference, so one handler serves both the cancelled and the
        // accepted run.
        entryDialogsExecAnswer = [&cancel](QDialog *dialog) {
            // QVERIFY and QCOMPARE leave their function with a plain return, which does not
            // compile in a lambda that returns int. The inner lambda returns nothing, and after a
            // failed check the click below still happens, so the dialog is not left open.
            [&] {
                QVERIFY(dialog->windowModality() == Qt::WindowModal);
                QLineEdit *luminance = entryDialogsEdit(dialog, "lineEditLuminance");
                // This has to hold in the second run too, so the 50 typed before the cancel must
                // not have been kept.
                QCOMPARE(luminance->text(), QStringLiteral("1"));
                luminance->clear();
                QTest::keyClicks(luminance, QStringLiteral("50"));
                entryDialogsEdit(dialog, "lineEditName")->setText(QStringLiteral("Dimmed"));
            }();
            QTest::mouseClick(
                cancel ? dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)
                       : okOf(dialog),
                Qt::LeftButton);
            return dialog->result();
        };
        property.editProperty();
        QCOMPARE(changed.count(), 0);
        // Cancelling must leave the very same profile object in place, not an equal copy.
        QCOMPARE(property.colorProfile(), held);
        cancel = false;
        property.editProperty();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(property.colorProfile()->name(), QStringLiteral("Dimmed"));
        QVERIFY(qFuzzyCompare(property.colorProfile()->white().Y(), 50.0));
        // The held profile keeps its old name after the accepted edit, so the editor must not
        // write into a profile that others may share.
        QCOMPARE(held->name(), QStringLiteral("Panel"));
    }

    void typedMeasurementIsAddedToTheWorkspace()
    {
        ColorimeterWorkspace workspace(fixture->application());
        QSignalSpy added(&workspace, &Application::IWorkspaceWidget::measurementAdded);
        bool accept = false;
        entryDialogsExecAnswer = [&accept](QDialog *dialog) {
            [&] {
                // The dialog has a name field, but for a typed measurement it must be hidden.
                QVERIFY(entryDialogsEdit(dialog, "lineEditName")->isHidden());
                QVERIFY(dialog->windowModality() == Qt::WindowModal);
                entryDialogsEdit(dialog, "lineEdit1")->setText(QStringLiteral("100"));
                entryDialogsEdit(dialog, "lineEdit2")->setText(QLocale().toString(0.3127));
                entryDialogsEdit(dialog, "lineEdit3")->setText(QLocale().toString(0.3290));
            }();
            if (!accept)
                return int(QDialog::Rejected);
            QPushButton *ok = okOf(dialog);
            // If OK stays disabled the handler gives up and rejects, and the test then fails on
            // the number of added measurements.
            if (!ok->isEnabled())
                return int(QDialog::Rejected);
            QTest::mouseClick(ok, Qt::LeftButton);
            return dialog->result();
        };
        // While accept is false, both argument values must open and close without adding a
        // measurement, even though the fields have been filled in.
        workspace.addManualMeasurement(0);
        QCOMPARE(added.count(), 0);
        workspace.addManualMeasurement(1);
        QCOMPARE(added.count(), 0);
        accept = true;
        workspace.addManualMeasurement(0);
        QCOMPARE(added.count(), 1);
        auto *measurement
            = dynamic_cast<Application::Measurement *>(workspace.lastMeasurement().data());
        QVERIFY(measurement);
        auto *reading
            = dynamic_cast<Colorimeter::ITristimulusReading *>(measurement->reading().data());
        QVERIFY(reading);
        Spectrane::Tristimulus const value = reading->tristimulus(Spectrane::CIE1931_2Degree);
        // The three fields are read as Y, x and y. With Y = 100, X = 100 * 0.3127 / 0.3290, about
        // 95.05, and Z = 100 * (1 - 0.3127 - 0.3290) / 0.3290, about 108.91, so both checks leave
        // room for rounding.
        QVERIFY(qAbs(value.X() - 95.05) < 0.1);
        QVERIFY(qAbs(value.Z() - 108.9) < 0.11);
    }

    void meterSetupRunsWithoutConnecting()
    {
        QSharedPointer<Meter::IMeter> const meter = fixture->addKV900();
        QWidget owner;
        // The page is a child of owner, which deletes it at the end of the test. That works only
        // if each run hands the page back to that parent.
        auto *page = new EntryDialogsRecordingSetup(&owner);
        page->setMeter(meter);
        QString title;
        // Starts as true, so the check after the run fails if the handler was never called.
        bool connectShown = true;
        bool accept = true;
        entryDialogsExecAnswer = [&](QDialog *dialog) {
            title = dialog->windowTitle();
            connectShown = false;
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->text() == QLatin1String("Disconnect")
                    || button->text() == QLatin1String("Connect"))
                    connectShown = connectShown || !button->isHidden();
            QDialogButtonBox *box = dialog->findChild<QDialogButtonBox *>();
            QTest::mouseClick(box->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                              Qt::LeftButton);
            return dialog->result();
        };
        // The function is taken from the components table, the way the workspace reaches it, and
        // returns whether the dialog was accepted.
        auto run = Pexaro::workspaceComponents().runMeterSetupDialog;
        QVERIFY(run(fixture->application(), page, QStringLiteral("KV-900 CMF Selection"), &owner));
        QCOMPARE(title, QStringLiteral("KV-900 CMF Selection"));
        QVERIFY(!connectShown);
        QCOMPARE(page->applied, 1);
        // The caller keeps its page.
        QCOMPARE(page->parentWidget(), &owner);
        accept = false;
        QVERIFY(!run(fixture->application(), page, QStringLiteral("again"), &owner));
        QCOMPARE(page->applied, 1);
        // One reset after two runs: the cancelled run called it and the accepted one did not. The
        // apply count staying at 1 shows the opposite split.
        QCOMPARE(page->resets, 1);
        QCOMPARE(page->parentWidget(), &owner);
        // A null page must be tolerated and reported as not accepted.
        QVERIFY(!run(fixture->application(), nullptr, QString(), &owner));
    }
};

VISTREL_TEST(TestEntryDialogs)
#include "tst_entrydialogs.moc"
