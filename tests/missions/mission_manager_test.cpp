#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "data/localization/localization.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/interface_events.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine_record.h"
#include "missions/data/mission_document.h"
#include "missions/data/mission_manager.h"
#include "missions/mission_fixture.h"
#include "missions/objectives/mission_objective.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_stage.h"
#include "texts/common.h"
#include "texts/mission_basics.h"
#include "ui/controls/ui_text.h"
#include "ui/popups/dialog_view.h"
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

/// A machine worn past half or a quarter offers the tutorial to a player past the first level, until it is taken or
/// turned down; the first mark, a small change and the prompt option "none" offer nothing.
class TutorialOfferTest : public MissionManagerTest {
protected:
    TutorialOfferTest() { record.state = MachineRecord::kInUse; }

    /// Experience past the first level.
    static constexpr std::int32_t kSecondLevel = 1500;

    /// The titles of the dialogs waiting for the player, the one shown first.
    static std::vector<std::string> Dialogs() {
        std::vector<std::string> titles;
        for (const DialogData& dialog : PopupManager::Instance()->dialogView->Queue()) {
            titles.push_back(dialog.title);
        }
        return titles;
    }

    /// Wears the machine from `from` by `delta` and answers whether the tutorial was offered.
    bool Offered(float from, float delta) {
        PopupManager::Instance()->dialogView->ClearQueue();
        record.SetCondition(from);
        record.ChangeCondition(delta);
        return Dialogs() == std::vector<std::string>{Localization::GetText(text::kTutorialOfferTitle)};
    }

    MachineRecord record;
};

TEST_F(TutorialOfferTest, OnlyTheHalfAndQuarterMarksOfferIt) {
    Profile().AddExperience(kSecondLevel);
    struct Case {
        float from, delta;
        bool offered;
    };
    for (const Case& test :
         {Case{0.55f, -0.1f, true}, Case{0.3f, -0.06f, true}, Case{0.51f, -0.01f, true}, Case{0.8f, -0.1f, false},
          Case{0.8f, -0.4f, false}, Case{0.5f, -0.1f, false}, Case{0.45f, 0.1f, false}}) {
        EXPECT_EQ(Offered(test.from, test.delta), test.offered) << test.from << " by " << test.delta;
    }
    record.state = MachineRecord::kAtDepot;
    EXPECT_FALSE(Offered(0.55f, -0.1f)) << "a machine out of the world";
    record.state = MachineRecord::kInUse;
    GameOptions::SetPromptLevel(0);
    EXPECT_FALSE(Offered(0.55f, -0.1f)) << "no prompts";
    GameOptions::SetPromptLevel(1);
    MissionManager::SetTutorialDone(true);
    EXPECT_FALSE(Offered(0.55f, -0.1f)) << "the tutorial was taken";
}

TEST_F(TutorialOfferTest, NotNowAsksAgainOnlyWhenThePromptsAreAlways) {
    Profile().AddExperience(kSecondLevel);
    for (const std::int32_t prompts : {2, 1}) {
        GameOptions::SetPromptLevel(prompts);
        MissionManager::SetTutorialDone(false);
        ASSERT_TRUE(Offered(0.55f, -0.1f)) << prompts;
        RunFrames(2);
        const Ref<DialogView> dialog = PopupManager::Instance()->dialogView;
        ASSERT_TRUE(dialog->IsOpen());
        EXPECT_EQ(dialog->Current().cancelText, Localization::GetText(prompts == 2 ? text::kTutorialLater : text::kOk));
        dialog->OnCancelClicked();
        RunSeconds(1);
        EXPECT_EQ(MissionManager::IsTutorialDone(), prompts != 2) << prompts;
    }
}

TEST_F(TutorialOfferTest, ANewCompanyIsNotAskedAndDuringAMissionItIsOnlyAMessage) {
    ASSERT_EQ(Profile().GetLevel(), 0);
    EXPECT_FALSE(Offered(0.3f, -0.1f));

    Profile().AddExperience(kSecondLevel);
    Load("practice_yard");
    ASSERT_TRUE(MissionManager::IsMissionRunning());
    ASSERT_TRUE(Offered(0.3f, -0.1f));
    EXPECT_EQ(PopupManager::Instance()->dialogView->Queue().front().kind, DialogKind::OneButton);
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

// The tutorial that the offer opens: its tasks follow the interface from the fleet page to the depot's showroom and
// out of it again, the menus know it runs until it ends, and it ends quietly with the tutorial still taken.
TEST_F(MissionManagerTest, TheTutorialFollowsTheFleetPageAndTheShowroomToItsQuietEnd) {
    ASSERT_TRUE(MissionManager::GetMissionInfo(std::string(MissionManager::kTutorialMissionName)));
    MissionManager::SetTutorialDone(true); // as the offer's yes does
    const std::int32_t moneyBefore = Profile().GetMoney();
    Load(std::string(MissionManager::kTutorialMissionName));
    ASSERT_TRUE(MissionManager::IsMissionRunning());
    EXPECT_TRUE(MissionManager::IsTutorialRunning());
    const Ref<Mission> mission = MissionManager::GetCurrentMission();
    const std::vector<Ref<MissionObjective>> tasks = mission->GetCurrentStage()->GetAllObjectives();
    ASSERT_EQ(tasks.size(), 3u);
    const auto active = [&] {
        std::vector<std::string> names;
        for (const Ref<MissionObjective>& task : tasks) {
            if (task && task->GetState() == ObjectiveRunState::Active) {
                names.push_back(task->GetGameObject().Name());
            }
        }
        return names;
    };
    // A closed showroom before it was opened counts for nothing: each task waits for its own event. The fleet page
    // and the showroom cover the HUD's message panel, so the tasks over them tell what to do in a message box, which
    // the player closes.
    struct Case {
        ScreenEvent event;
        const char* next;
        std::string box;
    };
    const Ref<DialogView> dialog = PopupManager::Instance()->dialogView;
    for (const Case& c :
         {Case{ScreenEvent::ShowroomClosed, "Open Fleet", ""}, Case{ScreenEvent::HudWindowOpened, "Open Fleet", ""},
          Case{ScreenEvent::DialogOpened, "Open Showroom", "To the depot"},
          Case{ScreenEvent::MenuClosed, "Open Showroom", ""},
          Case{ScreenEvent::ShowroomOpened, "Close Showroom", "Repair"}}) {
        EventChannelRegistry::InterfaceEvent.Raise(nullptr, InterfaceEventArgs(c.event));
        PlayFrames(mission, 30);
        EXPECT_EQ(active(), std::vector<std::string>{c.next}) << EnumName(c.event);
        EXPECT_EQ(dialog->IsOpen() ? dialog->Current().title : "", c.box) << EnumName(c.event);
        PopupManager::CloseDialog();
        PlayFrames(mission, 30);
    }
    EventChannelRegistry::InterfaceEvent.Raise(nullptr, InterfaceEventArgs(ScreenEvent::ShowroomClosed));
    PlayFrames(mission, 300);
    EXPECT_FALSE(MissionManager::HasCurrentMission());
    EXPECT_FALSE(MissionManager::IsTutorialRunning());
    EXPECT_TRUE(MissionManager::IsTutorialDone());
    EXPECT_EQ(Profile().GetMoney(), moneyBefore) << "the tutorial pays nothing and charges nothing";
}

} // namespace
} // namespace sitework::test
