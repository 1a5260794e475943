// Makes a machine's jointed parts movable one step at a time, as a first lesson does: each step waits until a watched
// part has passed a threshold, then frees its parts; the controls of the parts that the current step will free are
// highlighted meanwhile.
#include "machines/joints/part_unlock_sequence.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "machines/joints/jointed_machine_part.h"

namespace sitework {

namespace {
// Keeps the index of the current step and moves it on from the machine's update: `Advance` asks
// that step to complete, which frees its parts, then moves the highlight to the next step and
// locks that step's parts again. Past the last step the index becomes `kFinished`, and updates do
// nothing more until a reset sets it back to 0. Highlights go through the shared hooks, whose
// toggle also stops the advance.
EngineStatic<PartUnlockSequenceHooks> hooks;

bool SwitchedOff() {
    return PartUnlockSequenceHooks::Get().sequencesDisabled;
}
} // namespace

PartUnlockSequenceHooks& PartUnlockSequenceHooks::Get() {
    return *hooks;
}

void PartUnlockStep::ResetStep() {
    for (const Ref<JointedMachinePart>& part : unlockParts) {
        if (part) {
            part->canMove = false;
        }
    }
    done = false;
}

bool PartUnlockStep::TryComplete() {
    // At exactly the threshold the step still waits: with 0.5, a position of 0.5 fails and 0.51
    // passes. A step without a watched part never completes, so the sequence stays on it.
    if (done || !watchedPart || watchedPart->GetPosition() <= threshold) {
        return false;
    }
    for (const Ref<JointedMachinePart>& part : unlockParts) {
        if (part) {
            part->canMove = true;
        }
    }
    done = true;
    return true;
}

void PartUnlockStep::DescribeFields(FieldTable<PartUnlockStep>& fields) {
    fields.Add("watchedPart", &PartUnlockStep::watchedPart);
    fields.Add("threshold", &PartUnlockStep::threshold);
    fields.Add("unlockParts", &PartUnlockStep::unlockParts);
}

void PartUnlockSequence::ResetSteps() {
    currentStep = 0;
    for (PartUnlockStep& step : steps) {
        step.ResetStep();
    }
    // Runs after the loop, since the first watched part may itself be among the parts just locked,
    // and it has to move for the first step to complete.
    if (!steps.empty() && steps.front().watchedPart) {
        steps.front().watchedPart->canMove = true;
    }
}

void PartUnlockSequence::RefreshHighlights() {
    if (!SwitchedOff()) {
        HighlightStep(IsEnabledInMachineState());
    }
}

void PartUnlockSequence::OnMachineStateChanged(int oldState, int /*newState*/) {
    if (IsEnabledInMachineState() && (stateMask & oldState) == 0) {
        RestartWithHighlights();
        Advance();
        return;
    }
    RefreshHighlights();
}

void PartUnlockSequence::Advance() {
    if (SwitchedOff() || currentStep == kFinished || currentStep >= static_cast<int>(steps.size())) {
        return;
    }
    if (!steps[currentStep].TryComplete()) {
        return;
    }
    // The highlight is found through `currentStep`, so the old one is cleared before the index
    // moves. With two steps, completing index 1 raises it to 2, which equals the size and ends the
    // sequence.
    HighlightStep(false);
    if (++currentStep == static_cast<int>(steps.size())) {
        currentStep = kFinished;
        return;
    }
    HighlightStep(true);
    steps[currentStep].ResetStep();
}

void PartUnlockSequence::RestartWithHighlights() {
    if (SwitchedOff()) {
        return;
    }
    if (IsEnabledInMachineState()) {
        // Cleared before `ResetSteps` puts the index back to 0, after which the old step's
        // controls could no longer be found.
        HighlightStep(false);
        ResetSteps();
        HighlightStep(true);
    } else {
        ResetSteps();
    }
}

void PartUnlockSequence::HighlightStep(bool on) {
    const auto& highlight = PartUnlockSequenceHooks::Get().setAxisControlHighlight;
    if (currentStep == kFinished || currentStep >= static_cast<int>(steps.size()) || !highlight) {
        return;
    }
    for (const Ref<JointedMachinePart>& part : steps[currentStep].unlockParts) {
        if (part) {
            highlight(part->GetActiveAxisName(), on);
        }
    }
}

void PartUnlockSequence::DescribeFields(FieldTable<PartUnlockSequence>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("steps", &PartUnlockSequence::steps);
}

SITEWORK_MACHINE_PART(PartUnlockSequence);

} // namespace sitework
