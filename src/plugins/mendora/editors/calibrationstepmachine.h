#pragma once

#include <mendora/base/icalibrationeditor.h>

#include <functional>

class QStackedWidget;

namespace Calibrator {

// The page sequence that every calibration editor walks: the choice of
// steps, then per step its information page and its capture page. The
// machine holds the page in force, works out where Previous and Next lead
// and which actions are open; an editor gives its own rules (a `Rules` row)
// and, on each run, what it knows of its current step (`Situation`).
class CalibrationStepMachine
{
public:
    // The value of a page is its place in the editor's stack plus one;
    // `NoState` shows no page of its own.
    enum Page { NoState = 0, SelectSteps = 1, Information = 2, Capture = 3 };

    // What an editor knows of its current step.
    enum Fact {
        // A step of the editor's own kind is current.
        MemberStep = 0x01,
        // The step holds a reading to go on from (the editor says which).
        Measured = 0x02,
        // The step holds a tristimulus reading, shown in the reading table.
        ReadingShown = 0x04,
        ReadingValid = 0x08,
        ReferenceValid = 0x10,
        // The step's capture did not fail and the meter is there.
        Usable = 0x20,
        // The step has a reference light source.
        LightSource = 0x40,
        // The editor's own last check before Finish.
        FinishAllowed = 0x80
    };
    Q_DECLARE_FLAGS(Facts, Fact)

    // Where the first run after a reload leads.
    enum class Start {
        // One step: its information page; several: the choice of steps.
        ByStepCount,
        // The information page of the first selected step, when there is one.
        FirstSelectedStep
    };
    // Previous on the information page of the first step.
    enum class BackFromFirstStep { ToSelection, ToSelectionWhenSeveralSteps, Nowhere };
    // Previous on the capture page.
    enum class BackFromCapture {
        ToInformation,
        // The previous step's capture page; the first step's information page.
        ToPreviousStepCapture,
        // The previous zone; from the first zone the information page.
        ToPreviousZone
    };
    // Next on the capture page.
    enum class Forward {
        Nowhere,
        NextStepInformation,
        NextStepCapture,
        // The next zone; after the last zone the next step's information page.
        NextZoneThenNextStep
    };
    // When Previous is open on the information page.
    enum class InformationBack { WhenSeveralSteps, AfterFirstStep, Never };

    // One editor's rules.
    struct Rules
    {
        Start start = Start::ByStepCount;
        BackFromFirstStep backFromFirstInformation = BackFromFirstStep::ToSelection;
        // Previous on a later step's information page opens the previous
        // step's capture page.
        bool backToPreviousCapture = true;
        // Next on an information page opens the first selected step's
        // capture page instead of the same step's.
        bool captureStartsAtFirstStep = false;
        // The capture page walks the zones of each step.
        bool zones = false;
        BackFromCapture backFromCapture = BackFromCapture::ToInformation;
        Facts backFromCaptureNeeds;
        Forward forward = Forward::NextStepInformation;
        Facts forwardNeeds;
        // Next leads on only while a later selected step exists.
        bool forwardWithinSelection = true;
        InformationBack informationBack = InformationBack::WhenSeveralSteps;
        Facts informationNextNeeds;
        Facts captureNextNeeds;
        Facts captureFinishNeeds;
    };

    // The editor's step lists and current step, read before a move and
    // again before the actions are worked out. A fact is asked for only
    // when a rule needs it, in the order of their values, and no further
    // once one fails: a step is asked about its reading only once it is
    // known to be of the editor's kind.
    struct Situation
    {
        int steps = 0;
        int selected = 0;
        int step = -1;
        int zone = -1;
        int zones = 0;
        std::function<bool(Fact)> fact;

        // An editor's step lists with its current step and its facts.
        static Situation of(ICalibrationEditor const &editor, int step,
                            std::function<bool(Fact)> fact);
        bool holds(Facts needs) const;
    };

    struct Position
    {
        Page page = NoState;
        int step = -1;
        int zone = -1;
    };

    // What a run needs of the editor: its situation, the move to another
    // step or zone, and the refresh of the page now shown.
    struct Hooks
    {
        std::function<Situation()> situation;
        std::function<void(int step, int zone)> moveTo;
        std::function<void(Page page)> refresh;
    };

    CalibrationStepMachine(Rules const &rules, QStackedWidget *pages);

    Page page() const { return m_page; }
    // Back to `NoState`, the page shown kept: the next run starts afresh.
    void restart() { m_page = NoState; }

    // Where an action (`NoAction` for a refresh) leads from a position.
    Position move(Position const &from, ICalibrationEditor::ActionState action,
                  Situation const &now) const;
    // The actions open on a page, besides Cancel.
    ICalibrationEditor::ActionStates openActions(Page page, Situation const &now) const;

    // One action on the editor: every action closed but Cancel, the move,
    // the page shown, the refresh, then the actions open now.
    void run(ICalibrationEditor *editor, ICalibrationEditor::ActionState action,
             Hooks const &hooks);

private:
    // The moves out of each page: the first page of a run, Previous and
    // Next on Information and on Capture.
    Position start(Position const &from, Situation const &now) const;
    Position backFromInformation(Position const &from, Situation const &now) const;
    Position forwardFromInformation(Position const &from) const;
    Position backFromCapture(Position const &from, Situation const &now) const;
    Position forwardFromCapture(Position const &from, Situation const &now) const;
    void show(Page page);

    Rules m_rules;
    QStackedWidget *m_pages;
    Page m_page = NoState;
};

} // namespace Calibrator

Q_DECLARE_OPERATORS_FOR_FLAGS(Calibrator::CalibrationStepMachine::Facts)
