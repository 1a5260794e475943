/*
 * Plays the introduction into its second stage, aborts it there, and repeats the whole run to show
 * that nothing is left over to disturb a new start. Leftovers are found by comparing the listener
 * count of four event channels with the count taken before the first run, and by looking for
 * popups still open.
 */
#include "foundation/events/event_channel_registry.h"
#include "missions/mission_fixture.h"
#include "missions/objectives/mission_objective.h"
#include "missions/runtime/mission_stage.h"
#include "ui/popups/base_popup_view.h"
#include "ui/popups/dialog_view.h"
#include "ui/popups/popup_manager.h"

#include <gtest/gtest.h>

namespace sitework::test {
namespace {

/// The mission's zone needs the place registry of the game scene.
class IntroductionAbortTest : public MissionTest {
protected:
    IntroductionAbortTest() {
        Spawn("name: Locations\nLocationManager: {}");
        RunFrames();
    }
};

/// The listeners of the channels that the introduction's tasks watch.
std::size_t Listeners() {
    // Only differences in this sum matter, so listeners that the scene holds for itself do no
    // harm.
    return EventChannelRegistry::InterfaceEvent.Count() + EventChannelRegistry::MachineLocationChanged.Count() +
           EventChannelRegistry::CurrentMachineChanged.Count() + EventChannelRegistry::MachineStateChanged.Count();
}

TEST_F(IntroductionAbortTest, AbortedInItsSecondStageItLeavesNoListenerAndCanBeTakenAgain) {
    const std::size_t before = Listeners();
    for (int run = 0; run < 2; ++run) {
        Ref<Mission> mission = LoadMission("missions/intro_mission");
        mission->StartCoroutine(mission->CreateStartRoutine(std::nullopt));
        PlayFrames(mission, 3);
        ASSERT_EQ(mission->GetState(), MissionState::Running) << run;
        PlayFrames(mission, 10);
        ASSERT_TRUE(PopupManager::Instance()->dialogView->IsOpen()) << "its first question";
        PopupManager::Instance()->dialogView->OnConfirmClicked();
        PlayFrames(mission, 60);
        // Ends the first stage without playing its task. Stage indices start at 0, so index 1
        // below is the second stage.
        mission->GetCurrentStage()->GetAllObjectives().front()->CompleteNow();
        PlayFrames(mission, 10);
        ASSERT_EQ(mission->GetCurrentStageIndex(), 1) << run;
        EXPECT_GT(Listeners(), before) << "the fleet list's task listens";
        mission->StartCoroutine(mission->CreateAbortRoutine(true, {}));
        PlayFrames(mission, 10);
        // The reference turns false once the mission object is gone, so this checks destruction
        // and not just a stopped state.
        EXPECT_FALSE(mission) << run;
        RunSeconds(1);
        // The baseline is never retaken, so a listener leaked in the first run cannot hide in the
        // second.
        EXPECT_EQ(Listeners(), before) << run;
        EXPECT_FALSE(PopupManager::Instance()->instructionView->IsOpen()) << "its message went with it";
        EXPECT_FALSE(PopupManager::Instance()->dialogView->IsOpen()) << "and its question";
    }
}

} // namespace
} // namespace sitework::test
