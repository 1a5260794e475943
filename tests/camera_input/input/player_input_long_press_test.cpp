#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/gestures/long_press_gesture.h"
#include "camera_input/gestures/screen_transform_gesture.h"
#include "camera_input/gestures/standard_input_source.h"
#include "camera_input/input/player_input.h"
#include "data/config/game_flags.h"
#include "engine/input/input_event.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/rect_transform.h"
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
        // The mouse on the world, and the drag that its moves make, as the game scene wires them.
        object.AddComponent<StandardInputSource>();
        input->dragGesture = &object.AddComponent<ScreenTransformGesture>();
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

// A slow drag over the thing at four frames a second: the pointer stays over it for the press's time, but the drag
// that began on the way is no press, and the ring that its first moment showed goes again.
TEST_F(LongPressTest, ASlowDragAtALowFrameRateOpensNoMenu) {
    constexpr double kSlowFrame = 0.25;
    engine::QueueInput(engine::MouseMoveEvent{centre});
    engine::QueueInput(engine::KeyEvent{KeyCode::Mouse0, true});
    GetEngine().RunFrame(kSlowFrame);
    for (int frame = 1; frame <= 8; ++frame) {
        engine::QueueInput(engine::MouseMoveEvent{{centre.x + 4.0f * static_cast<float>(frame), centre.y}});
        GetEngine().RunFrame(kSlowFrame);
        EXPECT_NE(Menu().State(), ContextMenuState::Open) << "after " << frame * kSlowFrame << " s";
    }
    engine::QueueInput(engine::KeyEvent{KeyCode::Mouse0, false});
    RunSeconds(1);
    EXPECT_EQ(Menu().State(), ContextMenuState::Closed);

    // Held still as long, the same pointer opens the thing's menu at that frame rate.
    engine::QueueInput(engine::KeyEvent{KeyCode::Mouse0, true});
    for (int frame = 0; frame < 8; ++frame) {
        GetEngine().RunFrame(kSlowFrame);
    }
    EXPECT_EQ(Menu().State(), ContextMenuState::Open);
    engine::QueueInput(engine::KeyEvent{KeyCode::Mouse0, false});
    RunFrames();
    Menu().Close();
}

TEST_F(LongPressTest, AFingerThatSlidOffTheThingOrAnUnavailableThingOpensNothing) {
    Press(Phase::Began, centre);
    Press(Phase::Recognized, {centre.x, centre.y * 0.4f}); // now over the open ground
    EXPECT_EQ(Menu().State(), ContextMenuState::Closed);

    crate->available = false;
    Press(Phase::Began, centre);
    EXPECT_EQ(Menu().State(), ContextMenuState::Closed);
    Press(Phase::Recognized, centre);
    EXPECT_EQ(Menu().State(), ContextMenuState::Closed);
}

/// A thing seen at an edge of the screen opens its menu all the same, moved in until the ring and its caption show
/// whole; the menu still names the thing pressed.
TEST_F(LongPressTest, AHoldOnAThingAtTheScreensEdgeOpensItsMenuWhollyOnTheScreen) {
    const Ref<Camera> camera = GameCameraController::GetCamera();
    const RectTransform& root = *PopupManager::Instance()->rootRect;
    const RectTransform& caption = RectTransform::Of(*Menu().captionGroup);
    for (const Vector2 at : {Vector2{centre.x, Screen::Height() - 12.0f}, Vector2{10.0f, 14.0f},
                             Vector2{Screen::Width() - 8.0f, centre.y}}) {
        SCOPED_TRACE(fmt::format("at {} {}", at.x, at.y));
        const Ray ray = camera->ScreenPointToRay(at);
        crate->GetTransform().SetPosition(ray.origin + ray.direction * 8.0f);
        RunFixedSteps();
        Press(Phase::Began, at);
        Press(Phase::Recognized, at);
        ASSERT_EQ(Menu().State(), ContextMenuState::Open);
        EXPECT_EQ(Menu().Target(), Ref<IContextMenuProvider>(crate.Get()));
        const auto ring = RectTransform::Of(Menu()).WorldCorners();
        const auto label = caption.WorldCorners();
        const auto screen = root.WorldCorners();
        for (const auto* corners : {&ring, &label}) {
            EXPECT_GE((*corners)[0].x, screen[0].x - 0.5f);
            EXPECT_GE((*corners)[0].y, screen[0].y - 0.5f);
            EXPECT_LE((*corners)[2].x, screen[2].x + 0.5f);
            EXPECT_LE((*corners)[2].y, screen[2].y + 0.5f);
        }
        Menu().Close();
        RunSeconds(1);
    }
}

TEST_F(LongPressTest, InTheMapViewAHoldOpensNothing) {
    GameFlags::SetMapViewActive(true);
    Press(Phase::Began, centre);
    Press(Phase::Recognized, centre);
    EXPECT_EQ(Menu().State(), ContextMenuState::Closed);
}

} // namespace
} // namespace sitework
