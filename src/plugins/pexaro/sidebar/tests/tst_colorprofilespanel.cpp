/*
 * Tests the colour-profiles panel as a user drives it: the commands are triggered as actions, rows
 * are clicked in the view, and the effect is read from the application's library and from the
 * list's selection. Dialogs opened by a command do not wait for a user; they reach answerExec(),
 * which passes them to the function a test has put in execAnswer, and its return value stands for
 * the dialog's result. A test therefore sets execAnswer before it triggers the action. Message
 * boxes take another path and stay open until the test answers them.
 */
#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/sidebar/addcolorprofiledialog.h>
#include <pexaro/sidebar/colorprofilelistwidget.h>
#include <pexaro/sidebar/colorprofilewidget.h>
#include <pexaro/sidebar/colorprofilewizard.h>

#include <corvane/devices/metermanager.h>
#include <corvane/libraries/colorprofilemanager.h>
#include <meter/imeter.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDialogButtonBox>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <functional>

using namespace Pexaro;

namespace {

// Shared by the tests and answerExec(). It lives at namespace scope because the dialog seam is
// given a plain function, which cannot capture a test's locals. The functions stored here do
// capture such locals by reference, so they must not outlast their test.
std::function<int(QDialog *)> execAnswer;

int answerExec(QDialog *dialog)
{
    // Without an answer the dialog counts as cancelled, so one that a test did not expect adds
    // nothing to the library.
    return execAnswer ? execAnswer(dialog) : int(QDialog::Rejected);
}

} // namespace

// The COLOR PROFILES panel: its commands over the application's library,
// the editor and the wizard answered through the sidebar's dialog seam.
class TestColorProfilesPanel : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

    // Owns the application that the panels are built over, so it is created first in init() and
    // reset last in cleanup().
    std::unique_ptr<PexaroTesting::Fixture> fixture;
    std::unique_ptr<TestSupport::DialogAnswers> dialogs;

    Application::ColorProfileManager *library() const
    {
        return fixture->application()->colorProfileManager();
    }
    // Looks a command up by its visible text and returns the first match, or null if there is
    // none. A changed menu text therefore breaks the tests that use it.
    static QAction *action(ColorProfileWidget &panel, QString const &text)
    {
        for (QAction *a : panel.findChildren<QAction *>())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    static ColorProfileListWidget *list(ColorProfileWidget &panel)
    {
        return panel.findChild<ColorProfileListWidget *>();
    }
    static QListView *view(ColorProfileWidget &panel)
    {
        return panel.findChild<QListView *>(QStringLiteral("ColorProfileListView"));
    }
    // Sends a real mouse click to the centre of the row. The row is scrolled into view first,
    // because the rectangle of a row outside the viewport lies outside it too and the click would
    // hit nothing. The panel has to be shown beforehand.
    static void clickRow(ColorProfileWidget &panel, int row)
    {
        QModelIndex const index = view(panel)->model()->index(row, 0);
        view(panel)->scrollTo(index);
        QTest::mouseClick(view(panel)->viewport(), Qt::LeftButton, Qt::NoModifier,
                          view(panel)->visualRect(index).center());
    }
    // Clicks the row of the profile, as the user picks it.
    static void pick(ColorProfileWidget &panel, Spectrane::ColorProfilePtr const &profile)
    {
        // Compares the pointers and not the profiles' contents, so a user copy with the same
        // values as a built-in profile is not mistaken for it. If the profile is not in the list,
        // nothing is clicked.
        QAbstractItemModel *model = view(panel)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(Qt::UserRole).value<Spectrane::ColorProfilePtr>()
                == profile)
                clickRow(panel, row);
    }
    // Replaces the text by key strokes instead of setText(), so that the field's validator and its
    // textEdited signal take part as they do for a user. Selecting everything first makes the
    // single Backspace clear the field.
    static void typeInto(QWidget *dialog, QString const &name, QString const &text)
    {
        auto *edit = dialog->findChild<QLineEdit *>(name);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Finds the built-in profile by the start of its name, so a suffix in the name does not
    // matter. Returns a null pointer if there is no match.
    Spectrane::ColorProfilePtr sRGB() const
    {
        for (Spectrane::ColorProfilePtr const &p : library()->factoryColorProfiles())
            if (p->name().startsWith(QStringLiteral("sRGB")))
                return p;
        return Spectrane::ColorProfilePtr();
    }

private slots:
    void init()
    {
        fixture.reset(new PexaroTesting::Fixture);
        SidebarTesting::loadMeterFactories();
        dialogs.reset(new TestSupport::DialogAnswers(TestSupport::MessageBoxAnswers::Declined,
                                                     TestSupport::MessageBoxAnswers::HoldOpened));
        // The panel's questions are held open until the test answers them.
        dialogs->boxes();
        // Has to be in place before a test triggers a command that opens a dialog. Each test
        // starts with an empty execAnswer, which means Rejected.
        dialogs->answerEach(&answerExec);
        execAnswer = nullptr;
    }
    void cleanup()
    {
        // The seam goes first so that no dialog is passed on any more; then the stored function is
        // dropped, as the locals it refers to ended with the test.
        dialogs.reset();
        execAnswer = nullptr;
        fixture.reset();
    }

    void listsTheLibraryAndRemembersTheBuiltIns()
    {
        // The library holds no user profiles at this point, so this is also the full row count of
        // a new panel.
        int const builtIn = library()->factoryColorProfiles().size();
        {
            // Lives in an inner scope so that it is destroyed before the second panel is built.
            // What that one shows can then come only from the stored setting and the library.
            ColorProfileWidget panel(fixture->application());
            QAbstractItemModelTester tester(view(panel)->model(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
            QCOMPARE(panel.title(), QStringLiteral("COLOR PROFILES"));
            panel.resize(260, 420);
            panel.show();
            QCOMPARE(view(panel)->model()->rowCount(), builtIn);
            QAction *viewFactory = action(panel, QStringLiteral("View Factory Color Profiles"));
            QVERIFY(viewFactory && viewFactory->isCheckable());
            QVERIFY(viewFactory->isChecked());
            // Nothing is selected yet, so there is nothing these two commands could act on.
            QVERIFY(!action(panel, QStringLiteral("Copy"))->isEnabled());
            QVERIFY(!action(panel, QStringLiteral("Remove"))->isEnabled());
            QVERIFY(SidebarTesting::saveScreenshot(&panel, QStringLiteral("color-profiles-panel")));

            library()->addColorProfile(Spectrane::ColorProfilePtr(
                new Spectrane::ColorProfile(QStringLiteral("Mine"), *sRGB())));
            // With the built-ins hidden just "Mine" is left, whatever the number of factory
            // profiles.
            viewFactory->setChecked(false);
            QCOMPARE(view(panel)->model()->rowCount(), 1);
            // The menu's check mark follows the list when it opens.
            list(panel)->setShowFactoryColorProfiles(true);
            auto *options = panel.findChild<QToolButton *>(QStringLiteral("colorProfileOptions"));
            QVERIFY(options && options->menu());
            // Emitting the signal runs the menu's update without opening a real pop-up. Before it,
            // the list was switched directly, without going through the action, so the check mark
            // is not relied on until the menu is about to open.
            emit options->menu()->aboutToShow();
            QVERIFY(viewFactory->isChecked());
            // Switched off once more, so that the value left behind differs from the initial
            // checked state and the checks below can tell a stored setting from the default.
            viewFactory->setChecked(false);
        }
        QCOMPARE(QSettings().value(QStringLiteral("ColorProfiles/ViewFactoryColorProfiles")),
                 QVariant(false));
        ColorProfileWidget again(fixture->application());
        QVERIFY(!list(again)->showFactoryColorProfiles());
        QVERIFY(!action(again, QStringLiteral("View Factory Color Profiles"))->isChecked());
        // "Mine" is still there because the library holds it, not the panel; the built-ins stay
        // hidden from the start.
        QCOMPARE(view(again)->model()->rowCount(), 1);
    }

    void selectionEnablesCopyAndRemove()
    {
        Spectrane::ColorProfilePtr mine(
            new Spectrane::ColorProfile(QStringLiteral("Mine"), *sRGB()));
        library()->addColorProfile(mine);
        ColorProfileWidget panel(fixture->application());
        panel.resize(260, 420);
        panel.show();
        QAction *copy = action(panel, QStringLiteral("Copy"));
        QAction *remove = action(panel, QStringLiteral("Remove"));
        // Row 0 is a built-in profile, which may be copied but not removed.
        clickRow(panel, 0);
        QVERIFY(copy->isEnabled());
        QVERIFY(!remove->isEnabled());
        // The user profile comes after the built-ins: with n of them the model has n + 1 rows and
        // this one has index n.
        int const last = view(panel)->model()->rowCount() - 1;
        clickRow(panel, last);
        QCOMPARE(list(panel)->selectedColorProfile(), mine);
        QVERIFY(copy->isEnabled());
        QVERIFY(remove->isEnabled());
        // Remove asks through the list, and only OK removes.
        remove->trigger();
        QVERIFY(SidebarTesting::answerQuestion(list(panel), QMessageBox::Ok));
        QVERIFY(!library()->colorProfiles().contains(mine));
        // No current row: nothing to copy or remove.
        clickRow(panel, 0);
        QVERIFY(copy->isEnabled());
        // Clears the current row on the view itself, so the panel has to follow the view's
        // selection and not just calls made on its list.
        view(panel)->setCurrentIndex(QModelIndex());
        QVERIFY(!copy->isEnabled());
        QVERIFY(!remove->isEnabled());
        // Copy with nothing selected opens nothing.
        bool opened = false;
        // Accepts any dialog and notes that it was opened, so a copy that went ahead by mistake
        // would show.
        execAnswer = [&opened](QDialog *) {
            opened = true;
            return int(QDialog::Accepted);
        };
        // QAction::trigger() does nothing on a disabled action. Enabling it by hand gets the call
        // through to the command, which must then check for itself that a profile is selected.
        copy->setEnabled(true);
        copy->trigger();
        QVERIFY(!opened);
    }

    // Copy opens the editor on "<name>(Copy)"; accepting adds a selected
    // user profile and leaves the original, cancelling adds nothing.
    void copyAddsAnEditedProfile()
    {
        Spectrane::ColorProfilePtr builtIn = sRGB();
        QVERIFY(builtIn);
        // A user profile with the built-in's values and a similar name. It lets the test copy from
        // both kinds and tell them apart by pointer.
        Spectrane::ColorProfilePtr original(
            new Spectrane::ColorProfile(QStringLiteral("sRGB"), *builtIn));
        library()->addColorProfile(original);
        // Taken by value before any copying. The library hands out shared pointers, so an editor
        // that changed the source in place would show up as a difference from these two.
        Spectrane::ColorProfile const before = *original;
        Spectrane::ColorProfile const builtInBefore = *builtIn;
        ColorProfileWidget panel(fixture->application());
        panel.resize(260, 420);
        panel.show();
        QAction *copy = action(panel, QStringLiteral("Copy"));

        QString shownName;
        // The first round only reads the suggested name and cancels. Two copies are tried this
        // way, and the library must still hold just the original.
        execAnswer = [&shownName](QDialog *dialog) {
            auto *editor = qobject_cast<AddColorProfileDialog *>(dialog);
            if (!editor)
                return int(QDialog::Rejected);
            shownName = editor->findChild<QLineEdit *>(QStringLiteral("lineEditName"))->text();
            return int(QDialog::Rejected);
        };
        pick(panel, builtIn);
        QCOMPARE(list(panel)->selectedColorProfile(), builtIn);
        QVERIFY(copy->isEnabled());
        copy->trigger();
        QCOMPARE(shownName, builtIn->name() + QStringLiteral("(Copy)"));
        pick(panel, original);
        copy->trigger();
        QCOMPARE(shownName, QStringLiteral("sRGB(Copy)"));
        QCOMPARE(library()->colorProfiles().size(), 1);

        // The window's properties are checked while the dialog is at hand. QVERIFY cannot be used
        // in a function that returns a value, so a mismatch is reported as Rejected; then nothing
        // is added and the size check after the trigger fails.
        execAnswer = [](QDialog *dialog) {
            auto *editor = qobject_cast<AddColorProfileDialog *>(dialog);
            if (!editor || !(dialog->windowFlags() & Qt::Sheet)
                || dialog->windowModality() != Qt::WindowModal
                || dialog->layout()->sizeConstraint() != QLayout::SetFixedSize)
                return int(QDialog::Rejected);
            // This field carries the y coordinate of the white point, as the check on CIExy().y()
            // below shows.
            typeInto(dialog, QStringLiteral("lineEditWhiteZ"), QStringLiteral("0.3300"));
            return int(QDialog::Accepted);
        };
        // The original is still selected from the last pick, so this copies the user profile and
        // not the built-in one.
        copy->trigger();
        QCOMPARE(library()->colorProfiles().size(), 2);
        // The new profile is appended, so it is the last of the two. It has to be an object of its
        // own, hence the pointer comparison with the original.
        Spectrane::ColorProfilePtr added = library()->colorProfiles().last();
        QVERIFY(added != original);
        QCOMPARE(added->name(), QStringLiteral("sRGB(Copy)"));
        // The usual sRGB white has y = 0.3290, which is 0.001 away and ten times the tolerance, so
        // an edit that was lost would fail here.
        QVERIFY(qAbs(added->white().CIExy().y() - 0.33) < 1e-4);
        QVERIFY(*original == before);
        QVERIFY(*builtIn == builtInBefore);
        QCOMPARE(list(panel)->selectedColorProfile(), added);
        QVERIFY(action(panel, QStringLiteral("Remove"))->isEnabled());
    }

    void addTypesANewProfile()
    {
        ColorProfileWidget panel(fixture->application());
        panel.show();
        QAction *add = action(panel, QStringLiteral("Add"));
        QVERIFY(add);
        // No answer is set yet, so the editor is cancelled and the library stays empty.
        add->trigger();
        QVERIFY(library()->colorProfiles().isEmpty());

        // The numbers are x, y pairs for red, green, blue and white, in that order.
        Spectrane::ColorProfile const typed(QStringLiteral("Typed"), 0.64, 0.33, 0.30, 0.60, 0.15,
                                            0.06, 0.3127, 0.3290);
        execAnswer = [&typed](QDialog *dialog) {
            auto *editor = qobject_cast<AddColorProfileDialog *>(dialog);
            if (!editor)
                return int(QDialog::Rejected);
            // Fills the editor through its own setter. The profile that arrives in the library
            // must equal the one put in, so the trip through the editor's fields may not lose any
            // digits of these values.
            editor->setColorProfile(typed);
            return int(QDialog::Accepted);
        };
        add->trigger();
        QCOMPARE(library()->colorProfiles().size(), 1);
        QVERIFY(*library()->colorProfiles().first() == typed);
        QCOMPARE(list(panel)->selectedColorProfile(), library()->colorProfiles().first());
        // The new row is shown: the last one, scrolled into view.
        QAbstractItemModel *model = view(panel)->model();
        QModelIndex const row = model->index(model->rowCount() - 1, 0);
        QVERIFY(view(panel)->selectionModel()->isSelected(row));
        // Tests for overlap, so a row that is only partly visible still counts as shown.
        QVERIFY(view(panel)->viewport()->rect().intersects(view(panel)->visualRect(row)));
    }

    // The wizard gets the selected meter (or none) and its profile is added
    // and selected.
    void wizardAddsItsProfile()
    {
        ColorProfileWidget panel(fixture->application());
        panel.show();
        QAction *wizardAction = action(panel, QStringLiteral("Create using Wizard"));
        QVERIFY(wizardAction);
        // The wizard command has to be in the menu of the add button, not merely exist somewhere
        // in the panel.
        auto *addButton = panel.findChild<QToolButton *>(QStringLiteral("colorProfileAdd"));
        QVERIFY(addButton && addButton->menu()->actions().contains(wizardAction));

        // The flags start with the values that would fail, so a wizard that never reaches the
        // answer function cannot pass for one that was checked.
        Meter::MeterPtr handed;
        bool sawWizard = false;
        bool hadMeter = true;
        bool hasIcon = false;
        execAnswer = [&](QDialog *dialog) {
            auto *wizard = qobject_cast<ColorProfileWizard *>(dialog);
            if (!wizard)
                return int(QDialog::Rejected);
            sawWizard = true;
            hadMeter = !wizard->meter().isNull();
            hasIcon = !wizard->windowIcon().isNull();
            return int(QDialog::Rejected);
        };
        wizardAction->trigger();
        QVERIFY(sawWizard);
        // No meter has been added to the application so far, so the wizard is opened without one.
        QVERIFY(!hadMeter);
        QVERIFY(hasIcon);
        QVERIFY(library()->colorProfiles().isEmpty());

        Meter::MeterPtr meter = fixture->addKV900();
        // The new meter becomes the selected one by itself, and the selected meter is what the
        // panel is expected to hand on.
        QCOMPARE(fixture->application()->meterManager()->selectedMeter(), meter);
        execAnswer = [&](QDialog *dialog) {
            auto *wizard = qobject_cast<ColorProfileWizard *>(dialog);
            if (!wizard)
                return int(QDialog::Rejected);
            handed = wizard->meter();
            // Fills the registered fields directly, without walking the pages; the answer
            // function's return value takes the place of the Finish button. In each name the digit
            // 1 stands for Y, 2 for x and 3 for y. The primaries get no Y, the white point gets
            // all three.
            wizard->setField(QStringLiteral("ValueR2"), QStringLiteral("0.64"));
            wizard->setField(QStringLiteral("ValueR3"), QStringLiteral("0.33"));
            wizard->setField(QStringLiteral("ValueG2"), QStringLiteral("0.3"));
            wizard->setField(QStringLiteral("ValueG3"), QStringLiteral("0.6"));
            wizard->setField(QStringLiteral("ValueB2"), QStringLiteral("0.15"));
            wizard->setField(QStringLiteral("ValueB3"), QStringLiteral("0.06"));
            wizard->setField(QStringLiteral("ValueW1"), QStringLiteral("80"));
            wizard->setField(QStringLiteral("ValueW2"), QStringLiteral("0.3127"));
            wizard->setField(QStringLiteral("ValueW3"), QStringLiteral("0.329"));
            wizard->setField(QStringLiteral("Name"), QStringLiteral("Wizard made"));
            return int(QDialog::Accepted);
        };
        wizardAction->trigger();
        QCOMPARE(handed, meter);
        QCOMPARE(library()->colorProfiles().size(), 1);
        Spectrane::ColorProfilePtr added = library()->colorProfiles().first();
        QCOMPARE(added->name(), QStringLiteral("Wizard made"));
        // The tolerance can be this tight because 80 is exact even in single precision.
        QVERIFY(qAbs(added->white().Y() - 80.0) < 1e-9);
        // As with Copy and Add, the new profile ends up selected.
        QCOMPARE(list(panel)->selectedColorProfile(), added);
    }
};

VISTREL_TEST(TestColorProfilesPanel)
#include "tst_colorprofilespanel.moc"
