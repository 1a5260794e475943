/*
 * Plays the practice mission to its end, confirms the result window and checks how the player's
 * money changes and which sound the result gets. The fixture sets a perk bonus of 10%, which comes
 * on top of what the mission itself has paid. The last test skips the mission and hands result
 * records straight to the presenter.
 */
#include "career/perks/perk_modifiers.h"
#include "missions/data/mission_manager.h"
#include "missions/mission_fixture.h"
#include "missions/objectives/mission_objective.h"
#include "missions/results/mission_result_presenter.h"
#include "missions/runtime/mission_stage.h"
#include "ui/controls/animated_button.h"
#include "ui/popups/mission_result_data.h"
#include "ui/popups/mission_result_view.h"
#include "ui/popups/popup_manager.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

class MissionResultPresenterTest : public MissionTest {
protected:
    // Ending a mission asks for an autosave; the empty action answers that request without doing
    // anything.
    MissionResultPresenterTest() {
        *MissionManager::autoSaveRequest = Action([] {});
        PerkModifiers::Get().SetRewardBonus(0.1f);
    }
    // The modifiers are shared, so without the reset the bonus would carry over into later tests.
    ~MissionResultPresenterTest() override { PerkModifiers::Reset(); }

    /// The practice job, its one task at the given completion, then ended as asked; then OK on its result.
    void PlayAndClose(float completion, bool abort) {
        // The completion matters only for an abort, since CompleteNow takes no amount.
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
        const Ref<MissionResultView> view = PopupManager::Instance()->missionResultView;
        // The window gets half a second to open, and the same again to close after the click.
        RunSeconds(0.5);
        // A failed ASSERT leaves only this helper; the calling test still goes on to its own money
        // check.
        ASSERT_TRUE(view->IsOpen());
        view->okButton->GetClickEvent().Raise();
        RunSeconds(0.5);
        EXPECT_FALSE(view->IsOpen());
    }
};

TEST_F(MissionResultPresenterTest, ClosingAFinishedMissionsResultPaysThePerksBonusOnWhatItPaid) {
    const std::int32_t before = Profile().GetMoney();
    PlayAndClose(1.0f, false);
    EXPECT_EQ(Profile().GetMoney(), before + 500 + 50) << "the stage's pay, then 10% more from the perk";
}

TEST_F(MissionResultPresenterTest, AnAbortedMissionsResultPaysNoBonusOnWhatItDidNotPay) {
    const std::int32_t before = Profile().GetMoney();
    // Half of the task is done, yet aborting pays nothing, and ten percent of nothing adds
    // nothing.
    PlayAndClose(0.5f, true);
    EXPECT_EQ(Profile().GetMoney(), before);
}

TEST_F(MissionResultPresenterTest, TheResultsSoundByItsEnd) {
    struct Case {
        const char* name;
        MissionResultState state;
        UISoundId sound;
    };
    for (const Case& c : {Case{"dig_pit", MissionResultState::Completed, UISoundId::MissionCompleted},
                          Case{"dig_pit", MissionResultState::Aborted, UISoundId::MissionFailed},
                          Case{"practice_yard", MissionResultState::Completed, UISoundId::None}}) {
        MissionResultData record = MissionResultData::Make(c.name, "A job", c.state, {});
        MissionResultPresenter::Complete(record);
        EXPECT_EQ(record.sound, c.sound) << c.name;
        // The factor is 1 + 0.1 from the fixture's bonus, and an aborted record gets it too.
        EXPECT_FLOAT_EQ(record.moneyFactor, 1.1f);
    }
    TakeWarnings(); // dig_pit has no definition here
}

} // namespace
} // namespace sitework::test
