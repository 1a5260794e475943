#include "camera_input/input/player_input.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "engine/input/input_event.h"
#include "engine_api/canvas/image.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/resources.h"
#include "game_interface.h"
#include "hud/controls/virtual_joystick.h"
#include "hud/core/hud_controller.h"
#include "machines/controls/control_group.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/joints/jointed_machine_part.h"
#include "ui/canvas/interface_root.h"
#include "ui/icons/icon_id.h"
#include "ui/ui_test_support.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace sitework {
namespace {

/// The excavator of the game's content at work in the player's hands, under the game's HUD, whose arm sticks show the
/// arrows of the main scene's icons.
class OperatingModeTest : public test::UITest {
protected:
    OperatingModeTest() {
        SaveSlotManager::SelectSlot(1); // the money counter shows the slot's money
        GameObject::Create("Player Input").AddComponent<PlayerInput>();
        Spawn(test::GameInterface("UIManager: {iconSprites: {StickBoomUp: ui/hud/icons/arm_boom_up, "
                                  "StickBoomDown: ui/hud/icons/arm_boom_down, StickArmIn: ui/hud/icons/arm_stick_in, "
                                  "StickArmOut: ui/hud/icons/arm_stick_out}}"));
        GameFlags::SetInGame(true);
        Spawn("name: Yard\nposition: [0, -0.5, 0]\nBoxCollider: {size: [200, 1, 200]}");
        const Ref<FleetManager> fleet = Spawn("name: World\nFleetManager: {}").GetComponent<FleetManager>();
        RunFrames();
        excavator = Instantiate(Resources::LoadPrefab("machines/tracked_excavator"))->GetComponent<Machine>().Get();
        excavator->GetTransform().SetPosition({0, 0.3f, 0});
        excavator->Setup(nullptr);
        fleet->SetCurrentMachine(*excavator);
        RunSeconds(1); // settles on its tracks
        EXPECT_TRUE(excavator->SetState(Machine::kWorking));
        RunSeconds(0.5);
    }

    ~OperatingModeTest() override {
        GameOptions::ResetToDefaults();
        GameFlags::Set(0);
    }

    JointedMachinePart& Part(std::string_view path) {
        return *excavator->GetGameObject()
                    .GetTransform()
                    .Find(path)
                    ->GetGameObject()
                    .GetComponent<JointedMachinePart>();
    }
    VirtualJoystick& Stick(std::string_view name) {
        return *HudController::Instance()
                    ->GetGameObject()
                    .GetTransform()
                    .Find(fmt::format("Controls/{}", name))
                    ->GetGameObject()
                    .GetComponent<VirtualJoystick>();
    }
    /// How far the part moves through its travel while the key is held for a second and a half.
    float MovedBy(JointedMachinePart& part, KeyCode key) {
        const float before = part.GetPosition();
        engine::QueueInput(engine::KeyEvent{key, true});
        RunSeconds(1.5);
        engine::QueueInput(engine::KeyEvent{key, false});
        RunSeconds(1); // the key eases out
        return part.GetPosition() - before;
    }

    Machine* excavator = nullptr;
};

/// Simple lifts the boom with the right stick pushed forward (the Up arrow) and draws the arm in with the left one (W).
/// Realistic turns the right stick round, as a cab's lever lowers the boom when pushed; Expert turns the left one
/// round, as a digger's cab reaches the arm out. The sticks' top arrows show what a push forward does in each mode. The
/// keys feed the same two axes as the controller's sticks and the on-screen ones.
TEST_F(OperatingModeTest, EachModeDecidesWhichWayTheSticksMoveTheArmAndTheArrowsSayIt) {
    struct Case {
        const char* mode;
        KeyCode liftsBoom;
        KeyCode drawsArmIn;
        IconId rightTop;
        IconId leftTop;
    };
    const Case cases[] = {
        {"Simple", KeyCode::UpArrow, KeyCode::W, IconId::StickBoomUp, IconId::StickArmIn},
        {"Realistic", KeyCode::DownArrow, KeyCode::W, IconId::StickBoomDown, IconId::StickArmIn},
        {"Expert", KeyCode::UpArrow, KeyCode::S, IconId::StickBoomUp, IconId::StickArmOut},
    };
    JointedMachinePart& boom = Part("Body/House/Boom");
    JointedMachinePart& stick = Part("Body/House/Boom/Stick");
    ASSERT_TRUE(boom.IsSetupValid() && stick.IsSetupValid());
    for (std::int32_t mode = 0; mode < 3; ++mode) {
        const Case& expected = cases[mode];
        SCOPED_TRACE(expected.mode);
        GameOptions::SetControlScheme(mode); // switched during play, as from the options
        RunFrames(HudController::kRefreshFrames + 1);

        VirtualJoystick& right = Stick("Right Stick");
        VirtualJoystick& left = Stick("Left Stick");
        const auto rightTop = right.iconYPositive->GetSprite();
        ASSERT_TRUE(rightTop);
        EXPECT_EQ(rightTop, InterfaceRoot::GetSprite(expected.rightTop));
        EXPECT_EQ(left.iconYPositive->GetSprite(), InterfaceRoot::GetSprite(expected.leftTop));
        EXPECT_NE(right.iconYNegative->GetSprite(), rightTop) << "the other arrow shows the other way";

        EXPECT_GT(MovedBy(boom, expected.liftsBoom), 0.1f) << "the boom goes up";
        EXPECT_LT(MovedBy(boom, expected.liftsBoom == KeyCode::UpArrow ? KeyCode::DownArrow : KeyCode::UpArrow), -0.1f)
            << "and down again";
        EXPECT_GT(MovedBy(stick, expected.drawsArmIn), 0.1f) << "the arm comes in";
        EXPECT_LT(MovedBy(stick, expected.drawsArmIn == KeyCode::W ? KeyCode::S : KeyCode::W), -0.1f)
            << "and goes out again";
    }
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

} // namespace
} // namespace sitework
