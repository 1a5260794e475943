/// Makes a machine's jointed parts movable one step at a time, as a first lesson does: each step waits until a
/// watched part has passed a threshold, then frees its parts; the controls of the parts that the current step will
/// free are highlighted meanwhile.
#pragma once

#include "machines/core/machine_component.h"

#include <functional>
#include <string>
#include <vector>

namespace sitework {

class JointedMachinePart;

struct PartUnlockStep {
    Ref<JointedMachinePart> watchedPart;
    /// The step completes once the watched part's position is above this.
    float threshold = 0;
    std::vector<Ref<JointedMachinePart>> unlockParts;
    bool done = false;

    /// Its parts may no longer move.
    void ResetStep();
    /// True once, when the watched part has passed the threshold and the parts are freed.
    bool TryComplete();

    static void DescribeFields(FieldTable<PartUnlockStep>& fields);
};

/// What the sequences need of the HUD and of the developer settings; the HUD fills it in while it lives.
struct PartUnlockSequenceHooks {
    /// Highlights or clears the on-screen control bound to the named axis.
    std::function<void(const std::string& axisName, bool on)> setAxisControlHighlight;
    /// The developer toggle that switches the sequences off: every part stays as it is.
    bool sequencesDisabled = false;

    /// Reset with the engine.
    static PartUnlockSequenceHooks& Get();
};

class PartUnlockSequence final : public MachineComponent {
public:
    static constexpr int kFinished = -1;

    std::vector<PartUnlockStep> steps;

    PartUnlockSequence() { order = 90; }

    void OnInitialize() override { Restart(); }
    void OnMachineUpdate() override { Advance(); }
    /// Set to work from a state it does not work in, it starts over: a boom laid back in its rest holds the parts
    /// again until it is lifted clear, and one that stands clear frees them at once.
    void OnMachineStateChanged(int oldState, int newState) override;
    void OnResetPlacement() override { RestartWithHighlights(); }

    void ResetSteps();
    void Restart() { ResetSteps(); }
    void RefreshHighlights();
    /// Completes the current step when its watched part has passed its threshold.
    void Advance();
    void RestartWithHighlights();
    void HighlightStep(bool on);
    int GetCurrentStep() const { return currentStep; }

    static void DescribeFields(FieldTable<PartUnlockSequence>& fields);

private:
    int currentStep = 0;
};

} // namespace sitework
