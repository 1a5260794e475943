/*
 * Checks a toggle inside its row: the value, the animator state that mirrors it, the label and the
 * change callback. The fixture builds the row from inline YAML and reaches the toggle through the
 * row's own reference, so a broken link between them fails here too. Taps go to the toggle's
 * object, while setup and disabling go through the row or the toggle directly.
 */
#include "engine_api/canvas/text.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/controls/animated_toggle.h"
#include "ui/controls/toggle_row.h"
#include "ui/ui_test_support.h"

#include <gmock/gmock.h>

namespace sitework {
namespace {

using testing::ElementsAre;

class AnimatedToggleTest : public test::UITest {
protected:
    AnimatedToggleTest() {
        GameObject& canvas = SpawnCanvas(R"(
  - name: Row
    RectTransform: {size: [400, 60]}
    ToggleRow: {icon: Icon, toggle: Toggle, label: Label}
    children:
      - {name: Icon, RectTransform: {size: 20}, Image: {}}
      - {name: Label, RectTransform: {}, Text: {text: Prefab}}
      - name: Toggle
        RectTransform: {size: [60, 60]}
        Image: {}
        CanvasGroup: {}
        UIStateAnimator: {alphaTweens: [{target: ., active: 0.5, hidden: 0.2}]}
        AnimatedToggle: {animator: ., isOn: false}
)");
        row = Find(canvas, "Row").GetComponent<ToggleRow>().Get();
        toggle = row->toggle.Get();
    }

    ToggleRow* row = nullptr;
    AnimatedToggle* toggle = nullptr;
};

TEST_F(AnimatedToggleTest, AnimatorFollowsTheValueAndClicksAlwaysSound) {
    std::vector<bool> changes;
    row->Setup({{[&changes](bool on) { changes.push_back(on); }}, nullptr, "Tipper", 4, ToggleRowSize::Small});
    EXPECT_EQ(row->GetId(), 4);
    EXPECT_EQ(row->label->GetText(), "Tipper");
    Tap(toggle->GetGameObject());
    // Gives the animator time to move to its new state before that state is read.
    RunSeconds(0.3);
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(toggle->animator->CurrentState(), UIState::Active);
    EXPECT_THAT(host->sounds, ElementsAre(UISoundId::Click));

    // The tap left the toggle on, so disabling adds a second change: true from the tap, then
    // false.
    row->SetEnabled(false); // an on toggle is switched off first, and says so
    EXPECT_THAT(changes, ElementsAre(true, false));
    EXPECT_FALSE(toggle->IsEnabled());
}

TEST_F(AnimatedToggleTest, KeptComponentStillFlipsWhileItLooksDisabled) {
    // The second argument keeps the component itself enabled: the animator goes to Hidden, yet the
    // tap below still turns the value on.
    toggle->SetEnabled(false, true);
    RunSeconds(0.3);
    EXPECT_EQ(toggle->animator->CurrentState(), UIState::Hidden);
    Tap(toggle->GetGameObject());
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(AnimatedToggleTest, WideRowKeepsThePrefabLabel) {
    // The wide size leaves the label alone, so the text passed in is not shown and no prefab
    // wording is lost.
    row->Setup({{}, nullptr, "ignored", 1, ToggleRowSize::Wide});
    EXPECT_EQ(row->label->GetText(), "Prefab");
}

} // namespace
} // namespace sitework
