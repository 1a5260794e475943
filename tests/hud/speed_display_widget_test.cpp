#include "data/config/game_options.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/text.h"
#include "hud/widgets/speed_display_widget.h"
#include "ui/controls/animated_button.h"
#include "ui/ui_test_support.h"

namespace sitework {
namespace {

/// Stands in for the machine that the player drives.
struct DrivenMachine : Trackable {
    float GetDisplaySpeed() { return speed; }
    void ToggleCruiseControl(bool /*forceOff*/) {
        ++toggles;
        engaged = !engaged;
    }
    bool IsCruiseEngaged() { return engaged; }
    float speed = 0;
    int toggles = 0;
    bool engaged = false;
};

class SpeedDisplayWidgetTest : public test::UITest {
protected:
    SpeedDisplayWidgetTest() {
        GameObject& root = SpawnCanvas("[{name: Speed, prefab: ui/hud/speed_display}]");
        widget = Find(root, "Speed").GetComponent<SpeedDisplayWidget>().Get();
        widget->SetMachine({&machine, &DrivenMachine::GetDisplaySpeed}, {&machine, &DrivenMachine::ToggleCruiseControl},
                           {&machine, &DrivenMachine::IsCruiseEngaged});
    }

    DrivenMachine machine;
    SpeedDisplayWidget* widget = nullptr;
};

TEST_F(SpeedDisplayWidgetTest, ShowsTheSpeedInTheUnitOfTheOptions) {
    // Unit system 0 is metric, 1 imperial: the label names the unit that the machine gives the number in.
    GameOptions::SetUnitSystem(1);
    widget->SetShown(true);
    EXPECT_EQ(widget->unitText->GetText(), "mph");
    GameOptions::SetUnitSystem(0);
    widget->RefreshUnitLabel();
    EXPECT_EQ(widget->unitText->GetText(), "km/h");
    machine.speed = 47.6f;
    widget->UpdateSpeed();
    EXPECT_EQ(widget->speedText->GetText(), "48");
    widget->SetVerticalOffset(240);
    EXPECT_EQ(widget->frame->AnchoredPosition(), Vector2(0, 240));
}

TEST_F(SpeedDisplayWidgetTest, ASecondMessageRestartsTheSecondItStays) {
    widget->SetShown(true);
    widget->ShowMessage("Forward");
    EXPECT_TRUE(widget->messageText->IsEnabled());
    RunSeconds(0.7);
    widget->ShowMessage("Reverse");
    RunSeconds(0.7);
    EXPECT_TRUE(widget->messageText->IsEnabled());
    EXPECT_EQ(widget->messageText->GetText(), "Reverse");
    RunSeconds(0.4);
    EXPECT_FALSE(widget->messageText->IsEnabled());

    widget->ShowMessage("Neutral");
    widget->SetShown(false);
    EXPECT_FALSE(widget->messageText->IsEnabled()) << "hiding takes the message with it";
}

TEST_F(SpeedDisplayWidgetTest, ShownOftenItStillTogglesCruiseOncePerPress) {
    for (int i = 0; i < 3; ++i) {
        widget->SetShown(false);
        widget->SetShown(true);
    }
    RunFrames();
    Tap(widget->cruiseButton->GetGameObject());
    EXPECT_EQ(machine.toggles, 1);
}

/// The button is lit while the cruise control holds the speed: at once on the press, and on the next reading of the
/// speed once braking has let it go. Dimmed, a press does nothing.
TEST_F(SpeedDisplayWidgetTest, TheCruiseButtonIsLitWhileTheSpeedIsHeld) {
    widget->SetShown(true);
    RunFrames();
    EXPECT_FALSE(widget->IsCruiseLit());
    Tap(widget->cruiseButton->GetGameObject());
    EXPECT_TRUE(widget->IsCruiseLit()) << "lit as the press engages it";
    EXPECT_TRUE(Find(widget->GetGameObject(), "Panel/Cruise/Engaged").IsActiveInHierarchy());

    machine.engaged = false; // the player brakes
    widget->UpdateSpeed();
    EXPECT_FALSE(widget->IsCruiseLit());

    widget->SetCruiseInteractable(false);
    EXPECT_FALSE(widget->IsCruiseInteractable());
    EXPECT_LT(widget->cruiseGroup->Alpha(), 1.0f) << "a button that may not be pressed looks it";
    Tap(widget->cruiseButton->GetGameObject());
    EXPECT_EQ(machine.toggles, 1);
    widget->SetCruiseInteractable(true);
    EXPECT_EQ(widget->cruiseGroup->Alpha(), 1.0f);
    Tap(widget->cruiseButton->GetGameObject());
    EXPECT_EQ(machine.toggles, 2);
}

} // namespace
} // namespace sitework
