/*
 * Turns Previous, Next and refresh on a calibration editor into moves between the pages of its
 * stack, following the rules the editor handed over. A run closes the actions, takes a snapshot of
 * the editor's situation, works out the new position with functions that change nothing, shows the
 * page, tells the editor of a new step or zone, and opens the actions that suit a second snapshot.
 * Only the page in force is kept here between runs; step and zone belong to the editor and come in
 * through its hooks.
 */
#include "calibrationstepmachine.h"

#include <QStackedWidget>

namespace Calibrator {

namespace {

// The pages scroll in their editor: only the page in front asks for room,
// so a short page shows whole without the scroll bar the tallest one needs.
void askRoomForPageInFront(QStackedWidget *pages)
{
    for (int index = 0; index < pages->count(); ++index) {
        // A stacked widget asks for the largest size among its pages, and a page with the Ignored
        // policy counts as zero in that. The policy must therefore be set again on every page
        // whenever another one comes to the front.
        QSizePolicy::Policy const policy
            = index == pages->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        pages->widget(index)->setSizePolicy(policy, policy);
    }
}

} // namespace

CalibrationStepMachine::CalibrationStepMachine(Rules const &rules, QStackedWidget *pages)
    : m_rules(rules)
    , m_pages(pages)
{
    // Without a stack the machine still keeps its page and works out moves; show() then has
    // nothing to switch.
    if (!pages)
        return;
    askRoomForPageInFront(pages);
    // The lambda holds only the stack, which is also the context object, so the connection ends
    // with the stack and does not depend on how long the machine lives. The signal tells of later
    // changes only, hence the direct call before it.
    QObject::connect(pages, &QStackedWidget::currentChanged, pages,
                     [pages] { askRoomForPageInFront(pages); });
}

CalibrationStepMachine::Situation
CalibrationStepMachine::Situation::of(ICalibrationEditor const &editor, int step,
                                      std::function<bool(Fact)> fact)
{
    Situation now;
    // Zone and zone count keep their defaults (-1 and 0), so an editor with zones has to fill them
    // in itself. The facts are not asked here: the function is stored and called when a rule needs
    // an answer.
    now.steps = editor.steps().size();
    now.selected = editor.selectedSteps().size();
    now.step = step;
    now.fact = std::move(fact);
    return now;
}

bool CalibrationStepMachine::Situation::holds(Facts needs) const
{
    // Walks the flags from the lowest bit to the highest. Empty needs hold even without a fact
    // function, while a single need fails when there is none.
    for (int bit = MemberStep; bit <= FinishAllowed; bit <<= 1) {
        if (needs.testFlag(Fact(bit)) && !(fact && fact(Fact(bit))))
            return false;
    }
    return true;
}

// Gives the position an action leads to and changes nothing itself. An action that a page does not
// handle, or whose conditions fail, returns the old position, which run() takes as no move. Out of
// NoState the kind of action does not matter: start() decides.
CalibrationStepMachine::Position
CalibrationStepMachine::move(Position const &from, ICalibrationEditor::ActionState action,
                             Situation const &now) const
{
    // A refresh moves only out of `NoState`.
    if (action == ICalibrationEditor::NoAction && from.page != NoState)
        return from;
    switch (from.page) {
    case NoState:
        return start(from, now);
    case SelectSteps:
        if (action == ICalibrationEditor::Next && now.selected > 0)
            return { Information, 0, -1 };
        return from;
    case Information:
        if (action == ICalibrationEditor::Previous)
            return backFromInformation(from, now);
        if (action == ICalibrationEditor::Next)
            return forwardFromInformation(from);
        return from;
    case Capture:
        if (action == ICalibrationEditor::Previous)
            return backFromCapture(from, now);
        if (action == ICalibrationEditor::Next)
            return forwardFromCapture(from, now);
        return from;
    }
    return from;
}

// With FirstSelectedStep and nothing selected the position stays in NoState, so the next run tries
// again. By step count, no steps give NoState, one step gives its information page and three steps
// give the selection page with step -1.
CalibrationStepMachine::Position CalibrationStepMachine::start(Position const &from,
                                                               Situation const &now) const
{
    Position to = from;
    if (m_rules.start == Start::FirstSelectedStep) {
        if (now.steps > 0 && now.selected > 0)
            to = { Information, 0, from.zone };
    } else if (now.steps == 1) {
        to = { Information, 0, -1 };
    } else {
        to.page = now.steps > 1 ? SelectSteps : NoState;
        to.step = -1;
    }
    return to;
}

CalibrationStepMachine::Position
CalibrationStepMachine::backFromInformation(Position const &from, Situation const &now) const
{
    Position to = from;
    // The zone is kept here: from the information page of step 2 with zone 0, Previous leads to
    // the capture page of step 1 at zone 0. Without backToPreviousCapture a later step's
    // information page has no way back.
    if (from.step > 0) {
        if (m_rules.backToPreviousCapture) {
            to.page = Capture;
            to.step = from.step - 1;
        }
        return to;
    }
    bool const toSelection = m_rules.backFromFirstInformation == BackFromFirstStep::ToSelection
        || (m_rules.backFromFirstInformation == BackFromFirstStep::ToSelectionWhenSeveralSteps
            && now.steps > 1);
    if (toSelection) {
        to.page = SelectSteps;
        to.step = -1;
    }
    return to;
}

CalibrationStepMachine::Position
CalibrationStepMachine::forwardFromInformation(Position const &from) const
{
    Position to = from;
    to.page = Capture;
    // With this rule, Next on the information page of step 2 opens the capture page of step 0.
    // With zones, each entry to the capture page begins at zone 0, since the way back to
    // information may have left the zone at -1.
    if (m_rules.captureStartsAtFirstStep)
        to.step = 0;
    if (m_rules.zones)
        to.zone = 0;
    return to;
}

CalibrationStepMachine::Position CalibrationStepMachine::backFromCapture(Position const &from,
                                                                         Situation const &now) const
{
    Position to = from;
    // Unmet needs return the position unchanged, so run() neither switches the page nor calls
    // moveTo.
    if (!now.holds(m_rules.backFromCaptureNeeds))
        return to;
    switch (m_rules.backFromCapture) {
    case BackFromCapture::ToInformation:
        to.page = Information;
        break;
    case BackFromCapture::ToPreviousStepCapture:
        if (from.step > 0)
            to.step = from.step - 1;
        else
            to.page = Information;
        break;
    case BackFromCapture::ToPreviousZone:
        // Zone 2 goes back to zone 1. Zone 0 goes back to the information page of the same step,
        // with zone -1 to say that none is current.
        if (from.zone > 0) {
            to.zone = from.zone - 1;
        } else {
            to.page = Information;
            to.zone = -1;
        }
        break;
    }
    return to;
}

CalibrationStepMachine::Position
CalibrationStepMachine::forwardFromCapture(Position const &from, Situation const &now) const
{
    Position to = from;
    if (!now.holds(m_rules.forwardNeeds))
        return to;
    int const i = from.step;
    // With three selected steps, step 1 may go on (2 < 3) and step 2 may not. When
    // forwardWithinSelection is off this limit is gone, and moveTo can receive an index equal to
    // the number of selected steps.
    bool const stepAhead = !m_rules.forwardWithinSelection || i + 1 < now.selected;
    switch (m_rules.forward) {
    case Forward::Nowhere:
        break;
    case Forward::NextStepInformation:
        if (stepAhead)
            to = { Information, i + 1, from.zone };
        break;
    case Forward::NextStepCapture:
        if (stepAhead)
            to.step = i + 1;
        break;
    case Forward::NextZoneThenNextStep:
        // With three zones, zone 1 leads to zone 2, and zone 2 to the next step's information
        // page. With no zones at all, 0 < -1 fails and the step moves on at once.
        if (from.zone < now.zones - 1)
            to.zone = from.zone + 1;
        else if (stepAhead)
            to = { Information, i + 1, 0 };
        break;
    }
    return to;
}

ICalibrationEditor::ActionStates CalibrationStepMachine::openActions(Page page,
                                                                     Situation const &now) const
{
    auto const holds = [&now](Facts needs) { return now.holds(needs); };
    ICalibrationEditor::ActionStates open;
    int const c = now.step;
    int const m = now.selected;
    switch (page) {
    case NoState:
        break;
    case SelectSteps:
        if (m > 0)
            open |= ICalibrationEditor::Next;
        break;
    case Information: {
        // WhenSeveralSteps counts all steps of the editor, not the selected ones: four steps with
        // one selected still open Previous. Never matches neither branch and gives false.
        bool const back = m_rules.informationBack == InformationBack::WhenSeveralSteps
            ? now.steps >= 2
            : m_rules.informationBack == InformationBack::AfterFirstStep && c > 0;
        if (back)
            open |= ICalibrationEditor::Previous;
        if (holds(m_rules.informationNextNeeds))
            open |= ICalibrationEditor::Next;
        break;
    }
    case Capture: {
        open |= ICalibrationEditor::Previous;
        // With zones, Finish waits for the last zone of the last step and
        // every other zone leads on with Next.
        bool const last = c == m - 1 && (!m_rules.zones || now.zone == now.zones - 1);
        // With two selected steps of three zones, zone 2 of step 0 still opens Next, and only zone
        // 2 of step 1 opens Finish. Without zones the step index alone decides.
        bool const ahead = m_rules.zones ? !last : c < m - 1;
        if (ahead && holds(m_rules.captureNextNeeds))
            open |= ICalibrationEditor::Next;
        if (last && holds(m_rules.captureFinishNeeds))
            open |= ICalibrationEditor::Finish;
        break;
    }
    }
    return open;
}

void CalibrationStepMachine::run(ICalibrationEditor *editor, ICalibrationEditor::ActionState action,
                                 Hooks const &hooks)
{
    // Closed before anything else happens, so that no action but Cancel is open while the editor's
    // hooks change step and page.
    editor->setActionState(
        ICalibrationEditor::ActionStates(ICalibrationEditor::Previous | ICalibrationEditor::Next
                                         | ICalibrationEditor::Reset | ICalibrationEditor::Cancel
                                         | ICalibrationEditor::Skip | ICalibrationEditor::Finish),
        false);
    editor->setActionState(ICalibrationEditor::Cancel, true);
    Situation const before = hooks.situation();
    Position const from { m_page, before.step, before.zone };
    Position const to = move(from, action, before);
    // The page is shown before the step changes: the step's hooks run with
    // their page in front.
    if (to.page != from.page)
        show(to.page);
    if (to.step != from.step || to.zone != from.zone)
        hooks.moveTo(to.step, to.zone);
    // The situation is read again because moveTo may have changed the step and with it every fact.
    // The facts are asked here, before the refresh, so what the refresh changes counts only from
    // the next run on.
    ICalibrationEditor::ActionStates const open = openActions(m_page, hooks.situation());
    if (hooks.refresh)
        hooks.refresh(m_page);
    editor->setActionState(open, true);
}

void CalibrationStepMachine::show(Page page)
{
    // Set before the stack switches, so that code reacting to the stack's currentChanged signal
    // already finds the new page in page().
    m_page = page;
    if (page != NoState && m_pages) {
        m_pages->setCurrentIndex(int(page) - 1);
        // What the page asked for while hidden (a table's width, a column
        // filled in) reached no layout above it: asked again now, the
        // editor's scrolled pages make room for the page as it shows,
        // instead of laying its parts over each other until a capture
        // happens to ask.
        // Splitters on the way up keep what they heard last: each is asked.
        if (QWidget *shown = m_pages->currentWidget()) {
            for (QWidget *part : shown->findChildren<QWidget *>())
                part->updateGeometry();
            for (QWidget *up = shown; up && !up->isWindow(); up = up->parentWidget())
                up->updateGeometry();
        }
    }
}

} // namespace Calibrator
