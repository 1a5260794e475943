#include "career/save/save_slot_manager.h"
#include "cargo/manager/cargo_manager.h"
#include "data/config/game_flags.h"
#include "data/localization/localization_manager.h"
#include "engine/rendering/frame_capture.h"
#include "engine/system/build_info.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/resources.h"
#include "foundation/io/file_store.h"
#include "hud/interface/ui_manager.h"
#include "missions/data/mission_data.h"
#include "missions/data/mission_manager.h"
#include "screens/career/career_window_id.h"
#include "screens/career/game_page_panel.h"
#include "screens/missions/mission_briefing_window.h"
#include "support/temporary_directory.h"
#include "ui/ui_test_support.h"

namespace sitework {
namespace {

/// The mission windows drawn off screen at the smallest and a common screen, with a mission offered and with one
/// running, for a person to look at.
class MissionWindowsPictureTest : public test::UITest, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    MissionWindowsPictureTest() {
        settings.width = GetParam().first;
        settings.height = GetParam().second;
        RestartEngine();
        GameFlags::Set(0);
        LocalizationManager::LoadTexts(true);
        host = &GameObject::Create("Interface").AddComponent<test::TestInterfaceHost>();
        InterfaceRoot::SetHost(Ref<IInterfaceHost>(host));
        FileStore::Init(DataFolders{folder.Path(), folder.Path(), folder.Path() / "player"});
        SaveSlotManager::SelectSlot(1);
        Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
        camera.SetClearFlags(CameraClearFlags::SolidColor);
        Instantiate(Resources::LoadPrefab("ui/popups/popups"));
        Instantiate(Resources::LoadPrefab("cargo/cargo_manager"));
        manager = Spawn("MissionManager: {missionNames: [practice_yard]}").GetComponent<MissionManager>();
        GameObject& canvas = SpawnCanvas("[{name: Page, RectTransform: {}}]");
        Instantiate(Resources::LoadPrefab("ui/career/career_menu"),
                    Ref<Transform>(&Find(canvas, "Page").GetTransform()));
        RunFrames(2);
        TakeWarnings();
        panel = GamePagePanel::Instance();
    }

    void Picture(std::string_view name) {
        RunSeconds(0.6);
        ASSERT_TRUE(engine::CaptureScreen());
        engine::SaveScreenshot(engine::build_info::BakedContentDirectory().parent_path() /
                               fmt::format("pictures/career/{}_{}x{}.png", name, GetParam().first, GetParam().second));
    }

    test::TemporaryDirectory folder;
    Ref<MissionManager> manager;
    Ref<GamePagePanel> panel;
};

TEST_P(MissionWindowsPictureTest, OfferedAndRunning) {
    const std::shared_ptr<MissionData> offer = MissionManager::GetMissionInfo("practice_yard");
    ASSERT_TRUE(offer);
    manager->GetOffers().push_back(offer);
    UIManager::OpenPage(UIManager::kPageFlagsAll, ToWindowId(CareerWindowId::MissionList), 0);
    Picture("offers");
    panel->OpenMissionDetails(*offer);
    panel->ShowPage(ToWindowId(CareerWindowId::MissionDetails));
    Picture("briefing");

    panel->Close(true);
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

INSTANTIATE_TEST_SUITE_P(Screens, MissionWindowsPictureTest,
                         testing::Values(std::pair(1136, 640), std::pair(1280, 720)),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.first, info.param.second); });

} // namespace
} // namespace sitework
