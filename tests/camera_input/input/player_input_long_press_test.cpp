#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/gestures/long_press_gesture.h"
#include "camera_input/input/player_input.h"
#include "data/config/game_flags.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/screen.h"
#include "foundation/events/event_channel_registry.h"
#include "ui/context_menu/context_menu.h"
#include "ui/context_menu/context_menu_provider.h"
#include "ui/popups/popup_manager.h"
#include "ui/ui_test_support.h"

namespace sitework {
namespace {

/// A crate in front of the game camera that offers a context menu.
class Crate final : public Behaviour, public IContextMenuProvider {
public:
    bool available = true;
    std::vector<Ref<Collider>> colliders;
    /// One action: a thing with nothing to offer opens no menu.
    std::vector<ContextMenuEntry> entries{ContextMenuEntry({this, [] {}})};

    std::int32_t GetPickPriority() const override { return 1; }
    bool IsContextMenuAvailable() const override { return available; }
    std::span<const Ref<Collider>> GetContextColliders() const override { return colliders; }
    std::int32_t GetContextKind() const override { return kContextCargo; }
    std::string GetContextCaption() const override { return "Crate"; }
    const std::vector<ContextMenuEntry>& GetContextEntries() override { return entries; }
    void OnContextActionUsed(std::int32_t) override {}
};

/// The popup layer over the game, the game camera and the player input, in game.
class LongPressTest : public test::UITest {
protected:
    LongPressTest() {
        GameObject& object = GameObject::Create("Player Input");
        input = &object.AddComponent<PlayerInput>();
        input->longPressGesture = &object.AddComponent<LongPressGesture>();
        SpawnCanvas("[{name: Popups, prefab: ui/popups/popups}]");
        Instantiate(Resources::LoadPrefab("camera/game_camera"));
        RunFrames();
        const Transform& camera = GameCameraController::GetCamera()->GetTransform();
        GameObject& box = GameObject::Create("Crate");
        box.GetTransform().SetPosition(camera.Position() + camera.Forward() * 8);
        box.GetTransform().SetRotation(camera.Rotation());
        crate = &box.AddComponent<Crate>();
        crate->colliders.push_back(&box.AddComponent<BoxCollider>());
        ContextMenu::RegisterProvider(crate);
        GameFlags::SetInGame(true);
        input->ComputeContextMenuArea();
        RunFixedSteps();
        centre = {Screen::Width() * 0.5f, Screen::Height() * 0.5f};
    }

    ~LongPressTest() override {
        ContextMenu::UnregisterProvider(*crate);
        GameFlags::Set(0);
    }

    /// The phase of a press, then the time for the menu to settle.
    void Press(LongPressGesture::Phase phase, Vector2 at) {
        EventChannelRegistry::LongPressGesture.Raise({}, {static_cast<int>(phase), at.x, at.y});
        RunSeconds(1);
    }
    ContextMenu& Menu() { return *PopupManager::Instance()->contextMenu; }

    Ref<PlayerInput> input;
    Ref<Crate> crate;
    Vector2 centre;
};

using Phase = LongPressGesture::Phase;

TEST_F(LongPressTest, AHoldOnAThingOpensItsMenuWhenTheSameThingIsStillUnderTheFinger) {
    Press(Phase::Began, centre);
    EXPECT_EQ(Menu().State(), ContextMenuState::AtPoint) << "placed at the finger while it is held";
    Press(Phase::Recognized, centre);
    EXPECT_EQ(Menu().State(), ContextMenuState::Open);
    EXPECT_EQ(Menu().Target(), Ref<IContextMenuProvider>(crate.Get()));
    Menu().Close();
}

TEST_F(LongPressTest, AFingerThatSlidOffTheThingOrAnUnavailableThingOpensNothing) {
    Press(Phase::Began, centre);
    Press(Phase::Recognized, {centre.x, 2 * PlayerInput::kContextMenuMargin}); // now over the open ground
    EXPECT_EQ(Menu().State(), ContextMenuState::Closed);

    crate->available = false;
    Press(Phase::Began, centre);
    EXPECT_EQ(Menu().State(), ContextMenuState::Closed);
    Press(Phase::Recognized, centre);
    EXPECT_EQ(Menu().State(), ContextMenuState::Closed);
}

TEST_F(LongPressTest, NearTheEdgeOrInTheMapViewAHoldOpensNothing) {
    Press(Phase::Began, {PlayerInput::kContextMenuMargin * 0.5f, centre.y});
    EXPECT_EQ(Menu().State(), ContextMenuState::Closed);
    GameFlags::SetMapViewActive(true);
    Press(Phase::Began, centre);
    Press(Phase::Recognized, centre);
    EXPECT_EQ(Menu().State(), ContextMenuState::Closed);
}

} // namespace
} // namespace sitework
