#include "camera_input/camera/game_camera_controller.h"
#include "camera_input/input/game_player_input.h"
#include "career/save/save_slot_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization_manager.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/canvas/text.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/resources.h"
#include "game_interface.h"
#include "machines/core/machine.h"
#include "missions/objectives/zone_reach_objective.h"
#include "ui/popups/message_panel.h"
#include "ui/popups/notice_view.h"
#include "ui/popups/popup_manager.h"
#include "ui/ui_test_support.h"

#include <fmt/format.h>

#include <array>
#include <vector>

namespace sitework {
namespace {

using Corners = std::array<Vector3, 4>;

/// The yard's plain, at 32 m as in the town.
constexpr std::string_view kYardFloor = R"(
name: Yard Floor
position: [45, 31.5, 60]
scale: [200, 1, 200]
BoxCollider: {size: [1, 1, 1]}
)";

bool Inside(const Vector3& point, const Corners& box) {
    return point.x > box[0].x && point.x < box[2].x && point.y > box[0].y && point.y < box[2].y;
}

/// A new company's first drive as the player sees it: the truck where the start fleet stands it, nose to the yard's
/// gate, the camera behind it as it starts, and the introduction's message and goal line over the view.
class FirstDriveViewTest : public test::UITest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    FirstDriveViewTest() {
        RestartOnScreen(GetParam().first, GetParam().second);
        SaveSlotManager::SelectSlot(1);
        Spawn(kYardFloor);
        test::CreateGamePlayerInput();
        screen = &RectTransform::Of(*Instantiate(Resources::LoadPrefab("ui/popups/popups")));
        Spawn(test::GameInterface());
        Instantiate(Resources::LoadPrefab("camera/game_camera"));
        truck = Instantiate(Resources::LoadPrefab("machines/flatbed_truck"))->GetComponent<Machine>();
        // The game scene's start fleet: the truck at (45, 32.4, 72), turned to face the gate in the south fence.
        truck->GetTransform().SetPosition({45, 32.4f, 72});
        truck->GetTransform().SetRotation(Quaternion::Euler(0, 180, 0));
        RunFrames();
        GameFlags::SetInGame(true);
        truck->Setup(nullptr);
        truck->Activate();
        RunFrames(3);
    }

    ~FirstDriveViewTest() override { GameFlags::Set(0); }

    /// The corners of the spot that the first drive asks the player to reach, as the introduction marks them.
    static std::vector<Vector3> SpotCorners() {
        GameObject& mission = *Instantiate(Resources::LoadPrefab("missions/intro_mission"));
        const Ref<ZoneReachObjective> reach =
            mission.GetTransform().Find("Drive/Reach Back")->GetComponent<ZoneReachObjective>();
        EXPECT_TRUE(reach->pointsInWorld);
        std::vector<Vector3> corners = reach->points;
        DestroyImmediate(&mission);
        return corners;
    }

    /// Where the camera shows a point of the world, in the popups' space.
    Vector3 OnScreen(const Vector3& world) const {
        const Vector3 viewport = GameCameraController::GetCamera()->WorldToViewportPoint(world);
        const Corners frame = screen->WorldCorners();
        return {frame[0].x + viewport.x * (frame[2].x - frame[0].x),
                frame[0].y + viewport.y * (frame[2].y - frame[0].y), viewport.z};
    }

    std::string Screen() const { return fmt::format("{}x{}", GetParam().first, GetParam().second); }

    RectTransform* screen = nullptr;
    Ref<Machine> truck;
};

TEST_P(FirstDriveViewTest, TheMarkedSpotShowsBetweenTheWelcomeAndTheGoalLineWhoseTextsReadInFull) {
    // As the drive begins: its goal line, then the welcome that gives the keys.
    PopupManager::ShowNotice(LocalizationManager::GetTextByName("IntroDriveGoal"));
    PopupManager::ShowInstruction(LocalizationManager::GetTextByName("IntroWelcome"));
    RunSeconds(1);
    const Ref<MessagePanel> panel = PopupManager::Instance()->instructionView.As<MessagePanel>();
    const Ref<NoticeView> notice = PopupManager::Instance()->noticeView;
    ASSERT_TRUE(panel->IsOpen());
    ASSERT_TRUE(notice->IsOpen());
    const Corners message = RectTransform::Of(*panel->root).WorldCorners();
    const Corners goal = notice->noticeRect->WorldCorners();
    const Corners frame = screen->WorldCorners();

    const std::vector<Vector3> corners = SpotCorners();
    ASSERT_EQ(corners.size(), 4u);
    for (const Vector3& corner : corners) {
        const Vector3 point = OnScreen(corner);
        const std::string where = fmt::format("{}: the spot's corner at ({}, {})", Screen(), corner.x, corner.z);
        ASSERT_GT(point.z, 0) << where << " is behind the camera";
        EXPECT_TRUE(Inside(point, frame)) << where << " is off the screen";
        EXPECT_FALSE(Inside(point, message)) << where << " is under the welcome";
        EXPECT_FALSE(Inside(point, goal)) << where << " is under the goal line";
    }
    for (const Ref<Text>& text : {panel->label, notice->noticeText}) {
        EXPECT_LE(text->PreferredHeight(), RectTransform::Of(*text).Size().y + 0.5f)
            << Screen() << ": '" << text->GetText() << "' shrinks to fit";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstDriveViewTest,
                         testing::Values(std::pair{1024, 576}, std::pair{1136, 640}, std::pair{1280, 720},
                                         std::pair{1920, 1080}, std::pair{1024, 768}, std::pair{2048, 1536}));

} // namespace
} // namespace sitework
