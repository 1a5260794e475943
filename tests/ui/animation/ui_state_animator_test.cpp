/*
 * Checks an animator that moves a panel's opacity and position between named states, on a canvas
 * built from text. A request sets a target state, frames carry the properties there, and arrival
 * plays a sound and runs the callback. An instant request does all of this but the sound within
 * the call. The frames and the recorded sounds come from the UI fixture, and the animator must be
 * initialised before its first request.
 */
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/time/time.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/ui_test_support.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

using testing::ElementsAre;

// A target of "." is the panel itself. No values are given for Normal, so they come from the panel
// as spawned: opacity 1 and y 0.
constexpr std::string_view kPanel = R"(
  - name: Panel
    RectTransform: {size: [200, 100]}
    CanvasGroup: {}
    UIStateAnimator:
      defaultDuration: 0.5
      activeSoundId: Highlight
      hiddenSoundId: WindowClose
      alphaTweens: [{target: ., active: 0.5, hidden: 0}]
      rectTweens: [{target: ., anchoredPosition: {enabled: true, active: [0, 40], hidden: [0, -300]}}]
)";

class UIStateAnimatorTest : public test::UITest {
protected:
    UIStateAnimatorTest() {
        GameObject& canvas = SpawnCanvas(kPanel);
        GameObject& panel = Find(canvas, "Panel");
        animator = panel.GetComponent<UIStateAnimator>().Get();
        group = panel.GetComponent<CanvasGroup>().Get();
        rect = &RectTransform::Of(panel);
        // Captures the Normal look, so it has to run while the panel still stands as it was
        // spawned.
        animator->Initialize();
    }

    UIStateAnimator* animator = nullptr;
    CanvasGroup* group = nullptr;
    RectTransform* rect = nullptr;
};

TEST_F(UIStateAnimatorTest, TimedChangeMovesEveryTweenAndSettlesWithItsSoundAndCallback) {
    int arrivals = 0;
    animator->SetStateWithCallback(UIState::Hidden, {[&arrivals] { ++arrivals; }}, 0.5f);
    EXPECT_EQ(animator->CurrentState(), UIState::Transition);
    // Half of the 0.5 seconds: opacity is between 1 and 0, and y is on its way from 0 to -300.
    RunSeconds(0.25);
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_LT(rect->AnchoredPosition().y, 0.0f);
    // Brings the total to 0.65 seconds, past the end, so the exact final values can be compared.
    RunSeconds(0.4);
    EXPECT_EQ(animator->CurrentState(), UIState::Hidden);
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_EQ(rect->AnchoredPosition().y, -300.0f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_THAT(host->sounds, ElementsAre(UISoundId::WindowClose));
}

TEST_F(UIStateAnimatorTest, RepeatedRequestChangesNothingAndDropsItsCallback) {
    animator->SetState(UIState::Active);
    int arrivals = 0;
    // Active is already the target, so the second request is ignored together with its callback,
    // and the one sound belongs to the first.
    animator->SetStateThen(UIState::Active, {[&arrivals] { ++arrivals; }});
    RunSeconds(1);
    EXPECT_EQ(animator->CurrentState(), UIState::Active);
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(host->sounds.size(), 1u);
}

TEST_F(UIStateAnimatorTest, InterruptionGoesOnFromWhereThePropertiesAreAndDropsTheEarlierCallback) {
    int arrivals = 0;
    animator->SetStateThen(UIState::Hidden, {[&arrivals] { ++arrivals; }});
    RunSeconds(0.25);
    // The new tween must start from this opacity. Starting from a state's stored value, such as
    // Normal's 1, would show as a jump in the next frame.
    const float midway = group->Alpha();
    animator->SetState(UIState::Active);
    RunFrames();
    EXPECT_NEAR(group->Alpha(), midway, 0.05f); // no jump back to the start
    RunSeconds(1);
    EXPECT_EQ(animator->CurrentState(), UIState::Active);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);
    EXPECT_EQ(arrivals, 0);
}

TEST_F(UIStateAnimatorTest, InstantChangeSnapsSilentlyAndCallsBackBeforeReturning) {
    int arrivals = 0;
    animator->SetStateThen(UIState::Hidden, {[&arrivals] { ++arrivals; }}, true);
    // No frame has run yet, so the callback must have come from inside the call.
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(group->Alpha(), 0.0f);
    EXPECT_TRUE(host->sounds.empty());
    // Normal is the look captured at initialisation.
    animator->SetState(UIState::Normal, true);
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_EQ(rect->AnchoredPosition().y, 0.0f);
}

TEST_F(UIStateAnimatorTest, RunsAtUnchangedSpeedWhileTheGameIsPaused) {
    // With the game's time stopped, only a tween on unscaled time can get through its 0.5 seconds.
    Time::SetTimeScale(0);
    animator->SetState(UIState::Hidden);
    RunSeconds(0.6);
    EXPECT_EQ(animator->CurrentState(), UIState::Hidden);
    // The time scale is static and outlives the animator, so it is put back. The expectation above
    // does not abort the test, so this line runs even when it fails.
    Time::SetTimeScale(1);
}

TEST_F(UIStateAnimatorTest, PulsesUntilAskedToStop) {
    animator->pulseDuration = 0.2f;
    animator->StartPulsing();
    std::vector<UIState> seen;
    for (int i = 0; i < 30; ++i) {
        RunFrames();
        // Only a change of target is recorded, so three entries mean that the pulse has turned at
        // least twice within the 30 frames.
        if (seen.empty() || seen.back() != animator->TargetState()) {
            seen.push_back(animator->TargetState());
        }
    }
    EXPECT_GE(seen.size(), 3u);
    EXPECT_TRUE(animator->IsPulsing());
    animator->StopPulsing();
    EXPECT_FALSE(animator->IsPulsing());
    RunSeconds(1);
    EXPECT_EQ(animator->CurrentState(), UIState::Normal);
    EXPECT_EQ(group->Alpha(), 1.0f);
}

TEST_F(UIStateAnimatorTest, InteractableFlagIsKeptEvenWhenAlreadyHidden) {
    animator->SetState(UIState::Hidden, true);
    // The panel is already hidden, so there may be nothing to animate, but the flag must still
    // change. Setting it back then brings the panel to Normal.
    animator->SetInteractable(false);
    EXPECT_FALSE(animator->IsInteractable());
    animator->SetInteractable(true);
    RunSeconds(1);
    EXPECT_TRUE(animator->IsInteractable());
    EXPECT_EQ(animator->CurrentState(), UIState::Normal);
}

TEST_F(UIStateAnimatorTest, WithoutAHostATimedChangeArrivesAtOnce) {
    // Without a host no frames drive the tween. A timed change has to finish within the call, or
    // the animator would stay in Transition.
    InterfaceRoot::SetHost({});
    animator->SetState(UIState::Hidden);
    EXPECT_EQ(animator->CurrentState(), UIState::Hidden);
    animator->StartPulsing(); // nothing to step it: it rests instead of spinning
    EXPECT_FALSE(animator->IsPulsing());
}

} // namespace
} // namespace sitework
