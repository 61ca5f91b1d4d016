/*
 * Checks the page rules of six kinds of calibration editor, first as a table of single moves and
 * then as a running machine that drives a widget stack. The table gives a starting place, the
 * facts that hold and an action; a machine built from the editor's static rules is asked for the
 * move, and then for the actions open at the place it reached. Table rows share no state, so one
 * can be changed without touching the others. The last test instead calls run() repeatedly on one
 * machine, whose page, buttons and current step carry over, so the order of its calls matters.
 */
#include <mendora/editors/absolutecalibrationeditor.h>
#include <mendora/editors/calibrationstepmachine.h>
#include <mendora/editors/exposurelinearitycalibrationeditor.h>
#include <mendora/editors/radiometriccalibrationeditor.h>
#include <mendora/editors/rangecalibrationeditor.h>
#include <mendora/editors/sensorcalibrationeditor.h>
#include <mendora/editors/wavelengthcalibrationeditor.h>

#include <testsupport/testregistry.h>

#include <QStackedWidget>
#include <QtTest>

// Named, not anonymous: the suite's sources are compiled together.
namespace StepMachineTesting {

using Machine = Calibrator::CalibrationStepMachine;
using Editor = Calibrator::ICalibrationEditor;

// A table row carries one of these kinds rather than the rules themselves; rulesOf() turns it into
// rules when the row runs.
enum EditorKind { Sensor, Wavelength, Radiometric, Absolute, Range, Linearity };

// The rules come from static functions, so no editor, meter or application has to be built to test
// them.
Machine::Rules rulesOf(EditorKind kind)
{
    // There is no default branch, which lets a compiler warn when a new kind is added without its
    // rules.
    switch (kind) {
    case Sensor:
        return Calibrator::SensorCalibrationEditor::stepRules();
    case Wavelength:
        return Calibrator::WavelengthCalibrationEditor::stepRules();
    case Radiometric:
        return Calibrator::RadiometricCalibrationEditor::stepRules();
    case Absolute:
        return Calibrator::AbsoluteCalibrationEditor::stepRules();
    case Range:
        return Calibrator::RangeCalibrationEditor::stepRules();
    case Linearity:
        return Calibrator::ExposureLinearityCalibrationEditor::stepRules();
    }
    // Reached only by a value that is none of the enumerators; the machine then gets
    // default-constructed rules.
    return {};
}

// Where the editor stands: its lists, its current step and zone, and what it
// knows of that step.
struct Standing
{
    // The type has no constructor, so rows fill it by position: page, step, steps, selected, then
    // optionally zone and zones. Reordering the fields would silently change the meaning of the
    // rows, since five of them are plain ints.
    Machine::Page page;
    // Counted from 0; -1 while no step is current, as on the selection page.
    int step;
    int steps;
    // How many of the steps are chosen, not which: { Select, -1, 2, 1 } is one chosen out of two.
    int selected;
    // Counted from 0 within the step. The defaults here and below let the rows of editors without
    // zones stop after four values.
    int zone = -1;
    int zones = 0;
};

} // namespace StepMachineTesting

// These stand at global scope because the macro specializes a template of Qt's, and ahead of the
// test because addColumn and QFETCH need the types known. Machine::Page is not declared, so pages
// travel through the table as int.
Q_DECLARE_METATYPE(StepMachineTesting::EditorKind)
Q_DECLARE_METATYPE(Calibrator::CalibrationStepMachine::Facts)
Q_DECLARE_METATYPE(Calibrator::ICalibrationEditor::ActionState)
Q_DECLARE_METATYPE(Calibrator::ICalibrationEditor::ActionStates)

// The page sequence of every calibration editor, as the operator walks it:
// from a page, with a step that is or is not measured, Previous, Next or a
// plain refresh leads to a page, a step and a zone, and leaves Previous,
// Next and Finish open or closed (Cancel is always open, outside the
// machine). The pages of a refresh are those the editor would show; the
// facts are those of the step current after the move.
class StepMachineTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the two by name: walk_data() fills the table, then walk() runs once for each
    // row.
    void walk_data();
    void walk();
    void showsThePageOfTheStateInForce();
};

void StepMachineTest::walk_data()
{
    using namespace StepMachineTesting;
    QTest::addColumn<EditorKind>("editor");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("zone");
    QTest::addColumn<int>("zones");
    QTest::addColumn<Machine::Facts>("facts");
    QTest::addColumn<Editor::ActionState>("action");
    QTest::addColumn<int>("expectedPage");
    QTest::addColumn<int>("expectedStep");
    QTest::addColumn<int>("expectedZone");
    QTest::addColumn<Editor::ActionStates>("expectedOpen");

    using F = Machine::Facts;
    // No fact holds. Rows using it show what the rules allow from the position and the counts
    // alone.
    F const none;
    // Starting from F(...) makes each | combine flags rather than bare enumerators.
    F const sensorValid
        = F(Machine::MemberStep) | Machine::ReadingValid | Machine::Usable | Machine::FinishAllowed;
    // FinishAllowed is left out on purpose of the rows below: the absolute, range and linearity
    // editors open Finish without it, while the sensor editors need it. LightSource is missing
    // too, which keeps Next closed on an absolute information page.
    F const referenceValid = F(Machine::MemberStep) | Machine::ReadingShown | Machine::ReadingValid
        | Machine::ReferenceValid | Machine::Usable;
    // Empty means that only Cancel is left, because the machine does not report Cancel itself.
    Editor::ActionStates const closed;
    Editor::ActionStates const back(Editor::Previous);
    Editor::ActionStates const next(Editor::Next);
    Editor::ActionStates const backNext(Editor::Previous | Editor::Next);
    Editor::ActionStates const backFinish(Editor::Previous | Editor::Finish);
    // Of the expected standing only page, step and zone reach the table. Its steps, selected and
    // zones are there for the reader, and a wrong number in them would not fail a row.
    auto row = [](char const *name, EditorKind editor, Standing from, F facts,
                  Editor::ActionState action, Standing to, Editor::ActionStates open) {
        // Values must follow the order and the exact types of the columns above, hence the int
        // casts on the pages.
        QTest::newRow(name) << editor << int(from.page) << from.step << from.steps << from.selected
                            << from.zone << from.zones << facts << action << int(to.page) << to.step
                            << to.zone << open;
    };
    auto const None = Machine::NoState;
    auto const Select = Machine::SelectSteps;
    auto const Info = Machine::Information;
    auto const Capture = Machine::Capture;
    auto const Refresh = Editor::NoAction;
    auto const Previous = Editor::Previous;
    auto const Next = Editor::Next;

    // The sensor family (dark, offset, responsivity, stray light).
    row("sensor: one step opens its information page with Next", Sensor, { None, -1, 1, 1 }, none,
        Refresh, { Info, 0, 1, 1 }, next);
    // With two steps and none selected Next stays closed; selecting one is enough to open it, as
    // the row after next shows.
    row("sensor: two steps open the selection, only Cancel", Sensor, { None, -1, 2, 0 }, none,
        Refresh, { Select, -1, 2, 0 }, closed);
    row("sensor: no process stays nowhere", Sensor, { None, -1, 0, 0 }, none, Refresh,
        { None, -1, 0, 0 }, closed);
    row("sensor: a selection opens Next", Sensor, { Select, -1, 2, 1 }, none, Refresh,
        { Select, -1, 2, 1 }, next);
    row("sensor: Next on the selection opens step 0's information", Sensor, { Select, -1, 2, 2 },
        none, Next, { Info, 0, 2, 2 }, backNext);
    row("sensor: Next on information opens capture of the same step", Sensor, { Info, 0, 1, 1 },
        none, Next, { Capture, 0, 1, 1 }, back);
    // Step 1 goes back to 0 here, whereas the wavelength editor keeps its step on the same move.
    // Next is open afterwards, not Finish, because step 0 of 2 is not the last.
    row("sensor: Next on a later information restarts at step 0", Sensor, { Info, 1, 2, 2 },
        sensorValid, Next, { Capture, 0, 2, 2 }, backNext);
    row("sensor: Previous on the first information returns to the selection", Sensor,
        { Info, 0, 2, 2 }, none, Previous, { Select, -1, 2, 2 }, next);
    row("sensor: Previous on a later information opens the previous capture", Sensor,
        { Info, 1, 2, 2 }, none, Previous, { Capture, 0, 2, 2 }, back);
    row("sensor: Previous on capture returns to the same information", Sensor, { Capture, 0, 1, 1 },
        Machine::MemberStep, Previous, { Info, 0, 1, 1 }, next);
    // Without MemberStep the move is refused, yet Previous remains open: the open actions do not
    // depend on that fact here.
    row("sensor: Previous on capture of a foreign step stays", Sensor, { Capture, 0, 1, 1 }, none,
        Previous, { Capture, 0, 1, 1 }, back);
    row("sensor: Next on capture changes nothing, Finish on the last step", Sensor,
        { Capture, 0, 1, 1 }, sensorValid, Next, { Capture, 0, 1, 1 }, backFinish);
    // The mask clears a single flag from a set that otherwise opens Finish, so the row shows that
    // this fact alone closes it.
    row("sensor: a failed capture or an absent meter keeps Finish closed", Sensor,
        { Capture, 0, 1, 1 }, sensorValid & ~F(Machine::Usable), Refresh, { Capture, 0, 1, 1 },
        back);
    row("sensor: the editor's own check keeps Finish closed", Sensor, { Capture, 0, 1, 1 },
        sensorValid & ~F(Machine::FinishAllowed), Refresh, { Capture, 0, 1, 1 }, back);

    // The wavelength editor: every step selected.
    row("wavelength: three steps open the selection with Next", Wavelength, { None, -1, 3, 3 },
        none, Refresh, { Select, -1, 3, 3 }, next);
    row("wavelength: one step opens its instructions with Next", Wavelength, { None, -1, 1, 1 },
        none, Refresh, { Info, 0, 1, 1 }, next);
    row("wavelength: Next on instructions keeps the step", Wavelength, { Info, 1, 3, 3 }, none,
        Next, { Capture, 1, 3, 3 }, back);
    // Three steps start on the selection page, but Previous does not lead back to it, so the
    // button is closed on step 0.
    row("wavelength: Previous on the first instructions goes nowhere", Wavelength,
        { Info, 0, 3, 3 }, none, Previous, { Info, 0, 3, 3 }, next);
    row("wavelength: Previous on later instructions opens the previous capture", Wavelength,
        { Info, 2, 3, 3 }, none, Previous, { Capture, 1, 3, 3 }, back);
    // The move asks for Measured, while the open Next button in the usable middle step's row comes
    // without it. The two questions read different facts, so changing one rule does not change the
    // other.
    row("wavelength: a measured step leads to the next instructions", Wavelength,
        { Capture, 0, 3, 3 }, Machine::Measured, Next, { Info, 1, 3, 3 }, backNext);
    row("wavelength: an unmeasured step stays", Wavelength, { Capture, 0, 3, 3 }, none, Next,
        { Capture, 0, 3, 3 }, back);
    row("wavelength: a usable middle step opens Next", Wavelength, { Capture, 1, 3, 3 },
        F(Machine::MemberStep) | Machine::ReadingValid | Machine::Usable, Refresh,
        { Capture, 1, 3, 3 }, backNext);
    // Step 2 of 3 is the last, so even a measured step has nowhere to go and Finish takes the
    // place of Next.
    row("wavelength: the last step's Next goes nowhere, Finish opens", Wavelength,
        { Capture, 2, 3, 3 },
        F(Machine::MemberStep) | Machine::Measured | Machine::ReadingValid | Machine::Usable, Next,
        { Capture, 2, 3, 3 }, backFinish);
    row("wavelength: a grating error keeps Finish closed", Wavelength, { Capture, 2, 3, 3 },
        F(Machine::MemberStep) | Machine::Measured | Machine::Usable, Refresh, { Capture, 2, 3, 3 },
        back);

    // The radiometric editor: no reference value.
    row("radiometric: Previous on the first information returns to the choice", Radiometric,
        { Info, 0, 2, 1 }, none, Previous, { Select, -1, 2, 1 }, next);
    // With one step there is no choice to return to. The row before has two steps, one of them
    // selected, and does return.
    row("radiometric: Previous on the only step's information stays", Radiometric,
        { Info, 0, 1, 1 }, Machine::LightSource, Previous, { Info, 0, 1, 1 }, next);
    row("radiometric: no light source keeps Next closed", Radiometric, { Info, 0, 2, 2 }, none,
        Refresh, { Info, 0, 2, 2 }, back);
    // Measured is enough to move on, but it says nothing of a light source, so Next is closed on
    // the page reached.
    row("radiometric: a step with a reading leads to the next information", Radiometric,
        { Capture, 0, 2, 2 }, Machine::Measured, Next, { Info, 1, 2, 2 }, back);
    row("radiometric: a valid reading on the last step opens Finish", Radiometric,
        { Capture, 1, 2, 2 }, F(Machine::ReadingValid) | Machine::Usable, Refresh,
        { Capture, 1, 2, 2 }, backFinish);
    row("radiometric: a failed capture keeps Finish closed", Radiometric, { Capture, 1, 2, 2 },
        Machine::ReadingValid, Refresh, { Capture, 1, 2, 2 }, back);
    row("radiometric: Previous on capture returns to the same information", Radiometric,
        { Capture, 1, 2, 2 }, Machine::LightSource, Previous, { Info, 1, 2, 2 }, backNext);

    // The absolute editor: a reference value per step.
    row("absolute: Previous on the first information returns to the selection", Absolute,
        { Info, 0, 1, 1 }, none, Previous, { Select, -1, 1, 1 }, next);
    row("absolute: reading and reference valid lead to the next information", Absolute,
        { Capture, 0, 2, 2 },
        F(Machine::MemberStep) | Machine::ReadingValid | Machine::ReferenceValid, Next,
        { Info, 1, 2, 2 }, back);
    // Pressing Next does not move without a valid reference, although ReadingShown keeps the
    // button open. On the last step, in the next row, the same facts open neither Next nor Finish.
    row("absolute: without a reference the capture page stays; a shown reading opens Next",
        Absolute, { Capture, 0, 2, 2 }, referenceValid & ~F(Machine::ReferenceValid), Next,
        { Capture, 0, 2, 2 }, backNext);
    row("absolute: the last step waits for the reference", Absolute, { Capture, 1, 2, 2 },
        referenceValid & ~F(Machine::ReferenceValid), Refresh, { Capture, 1, 2, 2 }, back);
    row("absolute: the last step with its reference opens Finish", Absolute, { Capture, 1, 2, 2 },
        referenceValid, Refresh, { Capture, 1, 2, 2 }, backFinish);

    // The range editor: every range selected, no selection page.
    row("range: one range opens its light source page", Range, { None, -1, 1, 1 },
        Machine::LightSource, Refresh, { Info, 0, 1, 1 }, next);
    row("range: no range stays nowhere", Range, { None, -1, 0, 0 }, none, Refresh,
        { None, -1, 0, 0 }, closed);
    row("range: Previous on information goes nowhere", Range, { Info, 0, 3, 3 }, none, Previous,
        { Info, 0, 3, 3 }, closed);
    // The next range opens straight on its capture page, with no information page between. Next is
    // open there because the row's facts are also taken as those of range 1.
    row("range: a valid range leads to the next range's capture", Range, { Capture, 0, 3, 3 },
        referenceValid, Next, { Capture, 1, 3, 3 }, backNext);
    row("range: Previous on a later capture opens the previous range's capture", Range,
        { Capture, 2, 3, 3 }, none, Previous, { Capture, 1, 3, 3 }, back);
    row("range: Previous on the first capture returns to information", Range, { Capture, 0, 3, 3 },
        none, Previous, { Info, 0, 3, 3 }, closed);
    // Stricter than the absolute editor: here a missing reference closes the button as well as
    // refusing the move.
    row("range: a reading without a reference keeps Next closed", Range, { Capture, 0, 3, 3 },
        referenceValid & ~F(Machine::ReferenceValid), Next, { Capture, 0, 3, 3 }, back);
    row("range: the last range with its reference opens Finish", Range, { Capture, 2, 3, 3 },
        referenceValid, Refresh, { Capture, 2, 3, 3 }, backFinish);

    // The exposure linearity editor: zone after zone on the capture page.
    row("linearity: one step opens its information with Next", Linearity, { None, -1, 1, 1, -1, 3 },
        none, Refresh, { Info, 0, 1, 1, -1, 3 }, next);
    row("linearity: Next on information opens the first zone", Linearity, { Info, 0, 1, 1, -1, 3 },
        none, Next, { Capture, 0, 1, 1, 0, 3 }, back);
    row("linearity: a valid zone leads to the next zone", Linearity, { Capture, 0, 1, 1, 0, 3 },
        referenceValid, Next, { Capture, 0, 1, 1, 1, 3 }, backNext);
    // Zone 2 of 3 is the last, so step 0 gives way to step 1. The zone arrives as 0, not as the -1
    // that going back from the first zone gives.
    row("linearity: the last zone of a step leads to the next step's information", Linearity,
        { Capture, 0, 2, 2, 2, 3 }, referenceValid, Next, { Info, 1, 2, 2, 0, 3 }, backNext);
    row("linearity: the last zone of the last step opens Finish", Linearity,
        { Capture, 1, 2, 2, 2, 3 }, referenceValid, Refresh, { Capture, 1, 2, 2, 2, 3 },
        backFinish);
    // The move needs a valid reading, but the button follows the reference, so Next is open and
    // leaves the page and zone unchanged.
    row("linearity: an invalid reading stays, its reference still opens Next", Linearity,
        { Capture, 0, 1, 1, 0, 3 }, referenceValid & ~F(Machine::ReadingValid), Next,
        { Capture, 0, 1, 1, 0, 3 }, backNext);
    row("linearity: Previous on a later zone opens the previous zone", Linearity,
        { Capture, 0, 1, 1, 2, 3 }, Machine::MemberStep, Previous, { Capture, 0, 1, 1, 1, 3 },
        back);
    row("linearity: Previous on the first zone returns to information", Linearity,
        { Capture, 0, 1, 1, 0, 3 }, Machine::MemberStep, Previous, { Info, 0, 1, 1, -1, 3 }, next);
    row("linearity: Previous on the first information returns to the selection", Linearity,
        { Info, 0, 2, 2, -1, 3 }, none, Previous, { Select, -1, 2, 2, -1, 3 }, next);
}

void StepMachineTest::walk()
{
    using namespace StepMachineTesting;
    // Each name and type has to match a column of walk_data(); Qt Test aborts on a mismatch.
    QFETCH(EditorKind, editor);
    QFETCH(int, page);
    QFETCH(int, step);
    QFETCH(int, steps);
    QFETCH(int, selected);
    QFETCH(int, zone);
    QFETCH(int, zones);
    QFETCH(Machine::Facts, facts);
    QFETCH(Editor::ActionState, action);
    QFETCH(int, expectedPage);
    QFETCH(int, expectedStep);
    QFETCH(int, expectedZone);
    QFETCH(Editor::ActionStates, expectedOpen);

    // No widget stack is passed: move() and openActions() only compute an answer and leave the
    // machine unchanged.
    Machine const machine(rulesOf(editor), nullptr);
    Machine::Situation now;
    now.steps = steps;
    now.selected = selected;
    now.step = step;
    now.zone = zone;
    now.zones = zones;
    // One fixed set of facts answers both for the move and for the place reached, whichever step
    // is current.
    now.fact = [facts](Machine::Fact fact) { return facts.testFlag(fact); };

    Machine::Position const to = machine.move({ Machine::Page(page), step, zone }, action, now);
    QCOMPARE(int(to.page), expectedPage);
    QCOMPARE(to.step, expectedStep);
    QCOMPARE(to.zone, expectedZone);

    // The open actions depend on the new position. When a measured wavelength step 0 leads to
    // instructions 1, Previous must be open; asked with the old step 0, the machine would answer
    // with Next alone.
    now.step = to.step;
    now.zone = to.zone;
    QCOMPARE(int(machine.openActions(to.page, now)), int(expectedOpen));
}

// The machine shows the page of the state it enters on the editor's
// stack, keeps the page shown for `NoState`, and starts afresh after a
// restart.
void StepMachineTest::showsThePageOfTheStateInForce()
{
    using namespace StepMachineTesting;
    QStackedWidget pages;
    for (int i = 0; i < 4; ++i)
        pages.addWidget(new QWidget);
    // Starts on a page that the moves below do not lead to, so the checks of index 1 and 2 cannot
    // pass by leaving the stack alone.
    pages.setCurrentIndex(3);
    Machine machine(rulesOf(Sensor), &pages);

    // A bare editor to receive the action state. It has no application, and its process is a null
    // pointer, so the steps come from the hooks alone.
    struct Host : Editor
    {
        Host()
            : Editor(nullptr, nullptr, Colorimeter::NoCalibration)
        { }
        QSharedPointer<Colorimeter::ICalibrationProcess> process() const override { return {}; }
    } editor;
    Machine::Hooks hooks;
    int steps = 1;
    int current = -1;
    // Captures by reference, so each call sees the present steps and current. No facts are
    // supplied, which matches the table rows using none.
    hooks.situation = [&] {
        Machine::Situation now;
        now.steps = steps;
        now.selected = steps;
        now.step = current;
        return now;
    };
    // Closes the loop: the step the machine chooses is stored here and reported back by the next
    // situation(). The zone is dropped, as sensor editors have none.
    hooks.moveTo = [&](int step, int) { current = step; };

    // With one step and no page yet, the machine goes to step 0's information. The editor's state
    // then also holds Cancel, which openActions() leaves out.
    machine.run(&editor, Editor::NoAction, hooks);
    QCOMPARE(machine.page(), Machine::Information);
    QCOMPARE(pages.currentIndex(), 1);
    QCOMPARE(current, 0);
    QCOMPARE(int(editor.actionState()), int(Editor::Cancel | Editor::Next));

    machine.run(&editor, Editor::Next, hooks);
    QCOMPARE(pages.currentIndex(), 2);
    QCOMPARE(int(editor.actionState()), int(Editor::Cancel | Editor::Previous));

    // A reload without steps: the page stays where it was, only Cancel.
    machine.restart();
    // restart() knows nothing of these variables, so the test clears them itself before asking
    // again.
    steps = 0;
    current = -1;
    machine.run(&editor, Editor::NoAction, hooks);
    QCOMPARE(machine.page(), Machine::NoState);
    // Index 2 is left over from the capture page above: entering NoState does not touch the stack.
    QCOMPARE(pages.currentIndex(), 2);
    QCOMPARE(int(editor.actionState()), int(Editor::Cancel));
}

VISTREL_TEST(StepMachineTest)
#include "tst_stepmachine.moc"
