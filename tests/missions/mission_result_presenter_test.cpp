#include "career/perks/perk_modifiers.h"
#include "missions/data/mission_manager.h"
#include "missions/mission_fixture.h"
#include "missions/objectives/mission_objective.h"
#include "missions/results/mission_result_presenter.h"
#include "missions/runtime/mission_result.h"
#include "missions/runtime/mission_stage.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/mission_result_view.h"
#include "ui/popups/popup_manager.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

class MissionResultPresenterTest : public MissionTest {
protected:
    MissionResultPresenterTest() {
        Spawn("MissionResultPresenter: {}");
        results = MissionResult::Requested().Subscribe([this](const MissionResult& result) { last = result; });
        *MissionManager::autoSaveRequest = Action([] {});
    }

    /// The practice job, its one task at the given completion, then ended as asked.
    void Play(float completion, bool abort) {
        const Ref<Mission> mission = LoadMission("missions/practice_yard");
        mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
        PlayFrames(mission, 2);
        const Ref<MissionObjective> task = mission->GetCurrentStage()->GetAllObjectives().front();
        if (abort) {
            task->SetCompletion(completion);
            mission->StartCoroutine(mission->CreateAbortRoutine(false, {}));
        } else {
            task->CompleteNow();
        }
        PlayFrames(mission, 6);
    }

    Subscription results;
    MissionResult last;
};

TEST_F(MissionResultPresenterTest, AFinishedMissionsResultShowsAndItsCloseClaimsThePerksBonus) {
    PerkModifiers::Get().SetRewardBonus(0.1f);
    const std::int32_t before = Profile().GetMoney();
    Play(1.0f, false);
    EXPECT_EQ(Profile().GetMoney(), before + 500) << "the stage pays at its end";
    const Ref<MissionResultView> view = PopupManager::Instance()->missionResultView;
    RunSeconds(0.5);
    ASSERT_TRUE(view->IsOpen());
    ASSERT_EQ(view->GetRows().size(), 1u);
    view->okButton->GetClickEvent().Raise();
    RunSeconds(0.5);
    EXPECT_EQ(Profile().GetMoney(), before + 550) << "the bonus of 10% on what was paid";
    PerkModifiers::Reset();
}

TEST_F(MissionResultPresenterTest, AStageCutShortByTheAbortShowsNothingEarnedAndPaysNoBonus) {
    PerkModifiers::Get().SetRewardBonus(0.1f);
    const std::int32_t before = Profile().GetMoney();
    Play(0.5f, true);
    ASSERT_EQ(last.rows.size(), 1u);
    EXPECT_EQ(last.state, MissionState::Aborted);
    EXPECT_EQ(last.rows[0].money, 0) << "half done when aborted, and not paid";
    const MissionResultData record = MissionResultPresenter::MakeRecord(last);
    EXPECT_EQ(record.money, 0);
    EXPECT_EQ(record.sound, UISoundId::MissionFailed);
    record.onClosed();
    EXPECT_EQ(Profile().GetMoney(), before);
    PerkModifiers::Reset();
    RunSeconds(0.5);
}

} // namespace
} // namespace sitework::test
