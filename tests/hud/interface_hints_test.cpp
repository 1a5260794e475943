/*
 * Drives the interface manager's hints against a laid-out HUD and judges them by their visible
 * outcome: a pulsing control, an open notice, a lifted button, a highlight mask or an active
 * pointer. The fixture builds the scene and sets the game flags, and its helpers turn widget state
 * into plain values that the tests compare. Several tests hide the HUD first, because a goal or
 * highlight asked for then waits until the HUD shows, and they check that releasing it in between
 * cancels the wait. Options and flags are static state that outlives the scene, so the fixture
 * resets them at the end.
 */
#include "camera_input/input/player_input.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "data/localization/localization.h"
#include "engine_api/canvas/text.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/resources.h"
#include "foundation/events/event_channel_registry.h"
#include "game_interface.h"
#include "hud/controls/virtual_axis_slider.h"
#include "hud/controls/virtual_input_button.h"
#include "hud/controls/virtual_joystick.h"
#include "hud/core/hud_controller.h"
#include "hud/interface/hint_highlighter.h"
#include "hud/interface/ui_manager.h"
#include "hud/widgets/pointer_hint.h"
#include "missions/runtime/mission_interface.h"
#include "texts/hud.h"
#include "ui/animation/ui_state_animator.h"
#include "ui/context_menu/context_menu.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/notice_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/ui_test_support.h"

namespace sitework {
namespace {

/// The game's interface as the game scene lays it out (the HUD, the hint layer and the highlighter), the popups and
/// the interface manager, in game.
class InterfaceHintsTest : public test::UITest {
protected:
    InterfaceHintsTest() {
        SaveSlotManager::SelectSlot(1);
        GameObject::Create("Player Input").AddComponent<PlayerInput>();
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        // Only the pointer prefab is given here. The highlighter comes from the layout spawned
        // next, where it starts inactive, and the first test checks that the manager has it.
        GameObject& interface = Spawn(R"(
name: Interface
UIManager: {pointerPrefab: "@ui/hud/pointer_hint"}
)");
        manager = interface.GetComponent<UIManager>();
        Spawn(test::GameInterface("", R"(
  - name: Hint Layer
    RectTransform: {}
  - name: Hint Highlighter
    active: false
    RectTransform: {}
    HintHighlighter: {frame: Dim, frameHome: ., buttonLayer: ../Hint Layer}
    children: [{name: Dim, RectTransform: {}, Image: {}}])"));
        // The HUD controller is fetched after the frames have run on the spawned layout, and the
        // in-game flag gets frames of its own before a test body starts.
        RunFrames();
        hud = HudController::Instance();
        GameFlags::SetInGame(true);
        RunFrames();
    }

    // Without this the control mode 1 that the control hint test leaves set would carry over into
    // later tests.
    ~InterfaceHintsTest() override {
        GameOptions::ResetToDefaults();
        GameFlags::Set(0);
    }

    /// Whether the HUD control of that kind pulses.
    bool Pulsing(std::int32_t kind) {
        // Kinds are bits, and the first control that shares one with the argument decides the
        // answer. Later matches are not looked at, even when the first has no animator.
        for (const Ref<OnScreenControl>& control : hud->GetControls()) {
            if ((control->controlKind & kind) == 0) {
                continue;
            }
            // The animator is a member of each concrete control class, so it is reached by casts.
            // A control of another class leaves this empty and counts as not pulsing.
            Ref<UIStateAnimator> pulse;
            if (const auto* button = dynamic_cast<VirtualInputButton*>(control.Get())) {
                pulse = button->pulseAnimator;
            } else if (const auto* slider = dynamic_cast<VirtualAxisSlider*>(control.Get())) {
                pulse = slider->pulseAnimator;
            } else if (const auto* stick = dynamic_cast<VirtualJoystick*>(control.Get())) {
                pulse = stick->pulseAnimator;
            }
            return pulse && pulse->IsPulsing();
        }
        return false;
    }
    std::string Notice() {
        const Ref<NoticeView> notice = PopupManager::Instance()->noticeView;
        // A closed notice reads as empty, whatever text its label still holds, so one comparison
        // covers both "no notice" and "the right notice".
        return notice->IsOpen() ? notice->noticeText->GetText() : std::string();
    }
    void RaiseScreenEvent(ScreenEvent code) {
        EventChannelRegistry::InterfaceEvent.Raise({}, InterfaceEventArgs(code));
    }
    Ref<AnimatedButton> Lifted() { return manager->hintHighlighter->GetButton(); }

    Ref<UIManager> manager;
    Ref<HudController> hud;
};

TEST_F(InterfaceHintsTest, PutsItselfInForTheMissionsWhileInGame) {
    EXPECT_EQ(MissionInterface::GetHints().Get(), manager.Get());
    EXPECT_TRUE(manager->hintHighlighter);
    EXPECT_TRUE(manager->pointer);
    // No frame runs before the check: leaving the game must withdraw the manager at once.
    GameFlags::SetInGame(false);
    EXPECT_FALSE(MissionInterface::GetHints());
}

TEST_F(InterfaceHintsTest, ControlHintsFindTheirControlByKindAndFollowTheControlOptions) {
    struct Case {
        std::int32_t flag;
        std::int32_t variant;
        bool result;
        std::int32_t pulsingKind; // 0: none
        TextId text;              // None: no notice
    };
    // Flag 2 moves from the gas pedal to the pedal lever when the variant goes from 0 to 1, while
    // flag 4 has no hint under variant 1 and returns false. Flag 3 contains the bit of 2, yet
    // succeeds without the gas pedal's notice. A row with pulsing kind 0 leaves the pulse
    // unchecked.
    for (const Case& c :
         {Case{2, 0, true, HudController::kGasPedal, text::kHintGasPedal},
          Case{2, 1, true, HudController::kPedalLever, text::kHintPedalLever},
          Case{4, 0, true, HudController::kBrakePedal, text::kHintBrakePedal}, Case{4, 1, false, 0, TextId::None},
          Case{8, 0, true, HudController::kPedalLever, text::kHintPedalLever},
          Case{16, 0, true, HudController::kSteering, text::kHintSteerTilt},
          Case{256, 0, true, HudController::kLeftStick, TextId::None}, Case{3, 0, true, 0, TextId::None}}) {
        GameOptions::SetControlVariant(c.variant);
        EXPECT_EQ(manager->ShowControlHint(c.flag, 1), c.result) << c.flag;
        RunFrames();
        if (c.pulsingKind != 0) {
            EXPECT_TRUE(Pulsing(c.pulsingKind)) << c.flag;
        }
        EXPECT_EQ(Notice(), c.text == TextId::None ? "" : Localization::GetText(c.text)) << c.flag;
        manager->HideControlHint(c.flag, 1);
        // The pulse and the notice get half a second to end, else a leftover would be read as the
        // next row's.
        RunSeconds(0.5);
        if (c.pulsingKind != 0) {
            EXPECT_FALSE(Pulsing(c.pulsingKind)) << c.flag;
        }
        EXPECT_EQ(Notice(), "") << c.flag;
    }
    // Flag 16 gave the tilt text in the table; control mode 1 turns it into the stick text.
    GameOptions::SetControlMode(1);
    manager->ShowControlHint(16, 1);
    RunFrames();
    EXPECT_EQ(Notice(), Localization::GetText(text::kHintSteerStick));

    // The last row left variant 0, under which flag 2 succeeded above, so the refusal comes from
    // the hidden HUD alone.
    hud->SetShown(false);
    EXPECT_FALSE(manager->ShowControlHint(2, 1)) << "no hint while the HUD is hidden";
}

TEST_F(InterfaceHintsTest, AnInterfaceGoalOnlyLooksWhenAskedToAndLiftsTheButtonThatLeadsThere) {
    EXPECT_FALSE(manager->CheckInterfaceState(8, true));
    EXPECT_FALSE(Lifted()) << "a check alone shows nothing";
    EXPECT_TRUE(manager->CheckInterfaceState(4, false));
    EXPECT_TRUE(manager->CheckInterfaceState(1, false)) << "the map is closed";
    EXPECT_FALSE(manager->CheckInterfaceState(6, false));

    // State 8 is unmet as before, but with false as the second argument the call also lifts the
    // button and opens the notice.
    EXPECT_FALSE(manager->CheckInterfaceState(8, false));
    EXPECT_EQ(Lifted(), hud->fleetButton);
    RunFrames();
    EXPECT_EQ(Notice(), Localization::GetText(text::kHintFleetList));
    manager->ReleaseInterfaceState(8, true);
    EXPECT_EQ(Lifted(), hud->fleetButton) << "a skipped release leaves the hint";
    manager->ReleaseInterfaceState(8, false);
    EXPECT_FALSE(Lifted());
}

TEST_F(InterfaceHintsTest, AGoalAskedWhileTheHudIsHiddenShowsItsHintOnceTheHudShowsUnlessReleased) {
    hud->SetShown(false);
    // Both goals are left waiting: 0 leads to the Travel button, 10 to the fleet page. Releasing
    // 10 before the HUD shows must drop it alone.
    EXPECT_FALSE(manager->CheckInterfaceState(0, false));
    EXPECT_FALSE(manager->CheckInterfaceState(10, false));
    EXPECT_FALSE(Lifted());
    manager->ReleaseInterfaceState(10, false);
    RaiseScreenEvent(ScreenEvent::HudHidden);
    EXPECT_FALSE(Lifted()) << "other events are passed over";
    hud->SetShown(true);
    EXPECT_EQ(Lifted(), hud->travelButton) << "the map's hint, on a long press of Travel";
    manager->ReleaseInterfaceState(0, false);
    // The HUD is already shown, so the event is raised by hand to give a goal still waiting
    // another chance to lift its button.
    RaiseScreenEvent(ScreenEvent::HudShown);
    EXPECT_FALSE(Lifted()) << "the fleet page's hint was released before the HUD showed";
}

TEST_F(InterfaceHintsTest, ActionHighlightMasksTheMenuAndAClearedOneLeavesNothingWaiting) {
    const Ref<ContextMenu> menu = PopupManager::Instance()->contextMenu;
    // With false the mask goes to the context menu; with true, further down, the HUD's state flag
    // is set instead. Mask 6 is bits 2 and 4, so clearing 1 changes nothing, while clearing 0
    // removes the whole highlight.
    manager->HighlightActionButtons(6, false);
    EXPECT_EQ(menu->HighlightMask(), 6);
    manager->ClearActionButtons(1, false);
    EXPECT_EQ(menu->HighlightMask(), 6) << "no shared bit";
    manager->ClearActionButtons(0, false);
    EXPECT_EQ(menu->HighlightMask(), 0);

    manager->HighlightActionButtons(4, true);
    EXPECT_NE(hud->GetStateFlags() & HudController::kMenuHighlight, 0);
    manager->ClearActionButtons(4, true);
    EXPECT_EQ(hud->GetStateFlags() & HudController::kMenuHighlight, 0);

    hud->SetShown(false);
    manager->HighlightActionButtons(4, true);
    // The highlight was asked for with true and is cleared with false, which must still cancel the
    // one waiting for the HUD.
    manager->ClearActionButtons(4, false);
    hud->SetShown(true);
    EXPECT_EQ(hud->GetStateFlags() & HudController::kMenuHighlight, 0) << "the cleared highlight's handler is gone";
    // The same steps without the clear do set the flag, which shows that the zero above came from
    // the clear and not from a highlight that never arrives.
    hud->SetShown(false);
    manager->HighlightActionButtons(4, true);
    hud->SetShown(true);
    EXPECT_NE(hud->GetStateFlags() & HudController::kMenuHighlight, 0);
}

TEST_F(InterfaceHintsTest, PointerStandsOverTheWorldPointUntilHidden) {
    manager->ShowPointer(false, 2, {10, 0, 5});
    RunSeconds(0.5);
    // The reference is used again after hiding, so the pointer must be switched off rather than
    // destroyed.
    const GameObject& pointer = manager->pointer->GetGameObject();
    EXPECT_TRUE(pointer.IsActiveSelf());
    EXPECT_NEAR(pointer.GetTransform().Position().x, 10, 1e-4);
    manager->HidePointer();
    RunSeconds(0.5);
    EXPECT_FALSE(pointer.IsActiveSelf());
}

} // namespace
} // namespace sitework
