/*
 * Checks how a sound merges the inputs that arrive between two machine steps, and how the engine
 * load input turns them into smoothed shares. Tests call SetInput or Trigger and then
 * OnMachineFixedUpdate, which applies the merged value and clears it for the next step. A recorder
 * stands in for the sound's own reaction.
 */
#include "audio/machine/engine_load_input.h"
#include "audio/machine/sound_input_aggregator.h"
#include "engine_api/objects/game_object.h"
#include "support/engine_test.h"

#include <vector>

namespace sitework {
namespace {

/// Keeps what each step applies.
class ApplyRecorder final : public SoundInputAggregator {
public:
    // Runs inside the step, before the pending input is cleared, so it sees what that step merged.
    void ApplyValue() override { applied.push_back({hasInput, pendingValue}); }

    struct Applied {
        bool hasInput;
        float value;
    };
    std::vector<Applied> applied;
};

class SoundInputAggregatorTest : public test::EngineTest {};

TEST_F(SoundInputAggregatorTest, CombinesTheInputsOfOneStepByItsMode) {
    struct Case {
        InputCombineMode mode;
        std::vector<float> inputs;
        float applied;
    };
    // The largest magnitude keeps its sign (-0.7 beats 0.5), and Add does not clamp: 0.2 + 0.9
    // gives 1.1.
    const Case cases[] = {
        {InputCombineMode::LargestMagnitude, {0.3f, -0.7f, 0.5f}, -0.7f},
        {InputCombineMode::LargestMagnitude, {0.4f, -0.4f}, 0.4f}, // equal magnitudes keep the first
        {InputCombineMode::Average, {0.6f}, 0.6f},
        {InputCombineMode::Average, {0.2f, 0.6f}, 0.4f},
        {InputCombineMode::Set, {0.2f, 0.9f}, 0.9f},
        {InputCombineMode::Add, {0.2f, 0.9f}, 1.1f},
        {static_cast<InputCombineMode>(9), {0.2f, 0.5f}, 0.5f}, // an unknown mode sets
    };
    for (const Case& c : cases) {
        const Ref<ApplyRecorder> sound = &GameObject::Create("Sound").AddComponent<ApplyRecorder>();
        sound->combineMode = c.mode;
        for (const float input : c.inputs) {
            sound->SetInput(0, input);
        }
        sound->OnMachineFixedUpdate();
        sound->OnMachineFixedUpdate(); // a step without input
        // A step applies its value even when no input came; the second entry then holds no input
        // and 0.
        ASSERT_EQ(sound->applied.size(), 2u);
        EXPECT_TRUE(sound->applied[0].hasInput);
        EXPECT_NEAR(sound->applied[0].value, c.applied, 1e-6) << static_cast<int>(c.mode);
        EXPECT_FALSE(sound->applied[1].hasInput);
        EXPECT_EQ(sound->applied[1].value, 0);
    }
}

TEST_F(SoundInputAggregatorTest, ATriggerStaysMarkedAcrossSteps) {
    const Ref<ApplyRecorder> sound = &GameObject::Create("Sound").AddComponent<ApplyRecorder>();
    EXPECT_EQ(sound->order, 64900); // after the parts it hears
    sound->Trigger(0.5f);
    sound->OnMachineFixedUpdate();
    sound->OnMachineFixedUpdate();
    // Steps clear the pending input but not the trigger mark.
    EXPECT_TRUE(sound->IsTriggered());
    EXPECT_TRUE(sound->applied[0].hasInput);
}

TEST_F(SoundInputAggregatorTest, EngineLoadSharesFollowTheCurvesAndFallBackWithoutInput) {
    const Ref<EngineLoadInput> load = &GameObject::Create("Pump").AddComponent<EngineLoadInput>();
    load->rpmCurve = AnimationCurve::Linear(0, 0, 1, 1);
    load->loadCurve = AnimationCurve::Constant(0, 1, 0.5f);
    // A rate times the step of 0.02 s is the part of the remaining way covered: 10 gives 0.2, so
    // the rpm share goes from 0 to 0.8 * 0.2 = 0.16.
    load->rpmRate = 10;
    load->loadRate = 50; // one step's worth: it follows at once
    load->SetInput(0, 0.8f);
    load->OnMachineFixedUpdate();
    EXPECT_NEAR(load->RpmShare(), 0.8f * 0.2f, 1e-6);
    EXPECT_NEAR(load->LoadShare(), 0.5f, 1e-6);
    // On no vehicle it writes nothing, and without input both shares fall toward 0 at their rates.
    load->OnMachineFixedUpdate();
    // A fifth of 0.16 is lost, leaving 0.128. The load share drops to 0 although its curve gives
    // 0.5 everywhere, so without input the target is 0 and not the curve's value.
    EXPECT_NEAR(load->RpmShare(), 0.8f * 0.2f * 0.8f, 1e-6);
    EXPECT_EQ(load->LoadShare(), 0);
}

} // namespace
} // namespace sitework
