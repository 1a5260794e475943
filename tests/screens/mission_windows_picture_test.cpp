/*
 * Opens the career menu's mission pages one after another and takes a named picture of each, once
 * per screen size. The constructor builds the menu and a manager that knows one mission. The test
 * then follows that mission from offer to briefing to running, so the order of its steps matters.
 */
#include "cargo/manager/cargo_manager.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "hud/interface/ui_manager.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "screens/career/career_window_id.h"
#include "screens/career/game_page_panel.h"
#include "screens/missions/mission_briefing_window.h"
#include "screens/screen_picture_test.h"

namespace sitework {
namespace {

/// The mission windows drawn off screen at the smallest and a common screen, with a mission offered and with one
/// running, for a person to look at.
class MissionWindowsPictureTest : public test::ScreenPictureTest {
protected:
    MissionWindowsPictureTest() : ScreenPictureTest("career") {
        Instantiate(Resources::LoadPrefab("cargo/cargo_manager"));
        manager = Spawn("MissionManager: {missionNames: [practice_yard]}").GetComponent<MissionManager>();
        GameObject& canvas = SpawnCanvas("[{name: Page, RectTransform: {}}]");
        Instantiate(Resources::LoadPrefab("ui/career/career_menu"),
                    Ref<Transform>(&Find(canvas, "Page").GetTransform()));
        RunFrames(2);
        TakeWarnings();
        // Read only after the frames above, when the menu has come up.
        panel = GamePagePanel::Instance();
    }

    Ref<MissionManager> manager;
    Ref<GamePagePanel> panel;
};

TEST_P(MissionWindowsPictureTest, OfferedAndRunning) {
    const std::shared_ptr<MissionData> offer = MissionManager::GetMissionInfo("practice_yard");
    ASSERT_TRUE(offer);
    // The offer goes in by hand before the page opens, so that the list has a tile to draw.
    manager->GetOffers().push_back(offer);
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::MissionList), 0);
    Picture("offers");
    panel->OpenMissionDetails(*offer);
    panel->ShowPage(ToWindowId(CareerWindowId::MissionDetails));
    Picture("briefing");

    panel->Close(true);
    // Loading is a coroutine and moves on only as frames run; the assertion after the three frames
    // stops the test before it pictures a running page without a running mission.
    manager->StartCoroutine(manager->CreateLoadRoutine("practice_yard", std::nullopt, std::nullopt));
    RunFrames(3);
    ASSERT_TRUE(MissionManager::IsMissionRunning());
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::RunningMission), 0);
    Picture("running");
    panel->ShowPage(ToWindowId(CareerWindowId::JobCategories));
    Picture("categories");
    panel->ShowPage(ToWindowId(CareerWindowId::Loans));
    Picture("loans");
    TakeWarnings();
}

// Each pair is a width and a height, and makes a run of its own named after its size.
INSTANTIATE_TEST_SUITE_P(Screens, MissionWindowsPictureTest,
                         testing::Values(std::pair(1136, 640), std::pair(1280, 720)), test::ScreenSizeName);

} // namespace
} // namespace sitework
