#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "locations/core/location_manager.h"
#include "missions/data/mission_document.h"
#include "missions/data/mission_manager.h"
#include "missions/mission_fixture.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_stage.h"
#include "texts/mission_basics.h"
#include "ui/controls/ui_text.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

class MissionManagerTest : public MissionTest {
protected:
    MissionManagerTest() {
        manager = Spawn("MissionManager: {missionNames: [practice_yard, no_such_job]}").GetComponent<MissionManager>();
        RunFrames(2);
        TakeWarnings();
    }

    static std::string Toast() { return PopupManager::Instance()->toastView->label->GetText(); }

    /// Loads a mission as a start behind the loading screen would, without the screen.
    void Load(std::string name) {
        manager->StartCoroutine(manager->CreateLoadRoutine(std::move(name), std::nullopt, std::nullopt));
        RunFrames(2);
    }

    Ref<MissionManager> manager;
};

TEST_F(MissionManagerTest, OnlyPlainNamesBecomePartOfAPath) {
    for (const auto& [name, plain] :
         {std::pair("practice_yard", true), std::pair("Job-2", true), std::pair("../saves/slot1", false),
          std::pair("a/b", false), std::pair("", false), std::pair("job name", false)}) {
        EXPECT_EQ(MissionManager::IsPlainMissionName(name), plain) << name;
    }
    EXPECT_EQ(MissionManager::LoadMissionInfo("../texts/texts"), nullptr);
    EXPECT_EQ(TakeWarnings().size(), 1u);
}

TEST_F(MissionManagerTest, LoadsTheDefinitionsItKnowsAndSkipsTheMissingOnes) {
    ASSERT_EQ(manager->GetMissionInfos().size(), 1u);
    const std::shared_ptr<MissionData> info = manager->GetMissionInfos().front();
    EXPECT_EQ(info->name, "practice_yard");
    EXPECT_EQ(info->totalReward, 500);
    EXPECT_EQ(MissionManager::GetMissionInfo("practice_yard"), info);
    // A name that is not listed is read from its file every time.
    EXPECT_NE(MissionManager::LoadMissionInfo("practice_yard"), info);
}

TEST_F(MissionManagerTest, ALoadedMissionRunsIsSavedAndRefusesASecondStart) {
    EXPECT_EQ(LocationManager::GetMissions().Get(), static_cast<ILocationMissions*>(manager.Get()));
    EXPECT_FALSE(manager->GetSaveState().hasMission);
    Load("practice_yard");
    ASSERT_TRUE(MissionManager::IsMissionRunning());
    EXPECT_TRUE(manager->IsMissionLoaded());
    EXPECT_EQ(manager->GetSaveState().missionName, "practice_yard");
    EXPECT_EQ(MissionManager::GetCurrentMission()->GetTransform().Parent(), Ref<Transform>(&manager->GetTransform()));

    EXPECT_FALSE(MissionManager::TryStartMission("practice_yard", std::nullopt, {}));
    RunFrames(2);
    EXPECT_EQ(Toast(), Localization::GetText(text::kMissionAlreadyRunning));
}

TEST_F(MissionManagerTest, AMissionThatCannotBeLoadedLeavesNoneBehind) {
    Load("no_such_job");
    EXPECT_FALSE(MissionManager::HasCurrentMission());
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_EQ(Toast(), Localization::GetText(text::kMissionLoadFailed));
}

TEST_F(MissionManagerTest, ASaveNamingAMissionThisGameLacksWarnsAndTellsThePlayer) {
    MissionProgressRecord saved;
    saved.hasMission = true;
    saved.missionName = "retired_job";
    manager->StartCoroutine(manager->CreateLoadRoutine(saved.missionName, std::nullopt, saved));
    RunFrames(2);
    EXPECT_FALSE(MissionManager::HasCurrentMission());
    EXPECT_TRUE(TakeErrors().empty());
    EXPECT_EQ(TakeWarnings().size(), 1u);
    EXPECT_EQ(Toast(), Localization::GetText(text::kMissionLoadFailed));
}

TEST_F(MissionManagerTest, TheShutdownEndsTheMissionQuietly) {
    Load("practice_yard");
    const Ref<Mission> mission = MissionManager::GetCurrentMission();
    int autosaves = 0;
    *MissionManager::autoSaveRequest = Action([&autosaves] { ++autosaves; });
    ManagerBase& base = *manager;
    manager->StartCoroutine(base.Deactivate());
    RunFrames(2);
    EXPECT_FALSE(mission);
    EXPECT_FALSE(MissionManager::HasCurrentMission());
    EXPECT_EQ(autosaves, 0);
    EXPECT_FALSE(Profile().GetStatistics().HasCompletedMission("practice_yard"));
    EXPECT_FALSE(MissionManager::IsIntroMissionActive());
}

/// A new company is led into the introductory mission as play begins; a company past level 0 is not.
class IntroMissionTest : public MissionTest {
protected:
    void StartPlayAtLevel(std::int32_t experience) {
        Instantiate(Resources::LoadPrefab("ui/loading/loading_screen"));
        WriteWaitingMission("intro_mission", "needsArea: false");
        Profile().AddExperience(experience);
        const Ref<MissionManager> manager =
            Spawn("MissionManager: {missionNames: [intro_mission]}").GetComponent<MissionManager>();
        RunFrames(2);
        ManagerBase& base = *manager;
        manager->StartCoroutine(base.OnPrepare());
        GameFlags::SetInGame(true);
        RunSeconds(3);
    }
};

TEST_F(IntroMissionTest, ANewCompanyIsLedIntoIt) {
    StartPlayAtLevel(0);
    ASSERT_TRUE(MissionManager::IsMissionRunning());
    EXPECT_TRUE(MissionManager::GetCurrentMission()->IsIntroMission());
    EXPECT_TRUE(MissionManager::IsIntroMissionActive());
}

TEST_F(IntroMissionTest, ACompanyPastItsFirstLevelIsNot) {
    StartPlayAtLevel(1500);
    ASSERT_GE(Profile().GetLevel(), 1);
    EXPECT_FALSE(MissionManager::HasCurrentMission());
}

} // namespace
} // namespace sitework::test
