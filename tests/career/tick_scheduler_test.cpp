/*
 * Drives the scheduler that runs tasks one at a time, first in a start pass when play begins and
 * then by ticks, and checks when and in what order they run. The fixture spawns a scheduler with a
 * cooldown of 3, and its tasks append their names to one string, so a test reads a whole run as
 * text such as "aba". Time moves in two ways: RunSeconds lets the scheduler's own loop run, while
 * Ticks calls Tick directly. The last two tests go through the same scheduler to the perk reminder
 * and the milestone toast.
 */
#include "career/hints/tick_scheduler.h"
#include "career/perks/perk_tree.h"
#include "career_fixture.h"
#include "data/config/game_options.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "foundation/events/event_channel_registry.h"
#include "ui/popups/popup_manager.h"
#include "ui/popups/toast_view.h"

#include <gtest/gtest.h>

#include <string>

namespace sitework::test {

namespace {

class TickSchedulerTest : public CareerTest {
protected:
    // The level is set to Repeat before a test adds tasks: at Once a fired task that is not
    // persistent leaves the list, and at None new tasks are ignored. The instance is fetched after
    // a few frames, once the spawned object has had time to start.
    TickSchedulerTest() {
        GameOptions::SetPromptLevel(static_cast<std::int32_t>(HintLevel::Repeat));
        Spawn("TickScheduler: {cooldown: 3}");
        RunFrames(3);
        scheduler = TickScheduler::Instance();
    }
    // The flags are static and outlive the fixture, so a test that ends in play or with the camera
    // held would hand that state to the next one.
    ~TickSchedulerTest() override { GameFlags::Set(0); }

    /// A task that writes its name into `fired` when it runs.
    std::shared_ptr<ScheduledTask> Task(std::string name, std::int32_t interval, bool runAtStart = false,
                                        bool persistent = false, const bool* holds = nullptr) {
        // The condition reads the bool through the pointer at each call, so a test can flip it
        // after adding the task; the bool has to live as long as the task may be asked. With no
        // pointer the condition is always true. The action holds the fixture itself and must not
        // run after it is gone.
        return std::make_shared<ScheduledTask>([holds] { return holds == nullptr || *holds; },
                                               [this, name] { fired += name; }, interval, runAtStart, persistent);
    }

    /// Enters play with no tasks, so that the start pass ends at once; the tests then tick by hand.
    void StartTicking() {
        // Call this before adding tasks. A task already in the list costs the start pass one
        // cooldown of waiting, marked or not, and the check for running on the next line would
        // then fail.
        GameFlags::SetInGame(true);
        ASSERT_TRUE(scheduler->IsRunning());
    }
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            scheduler->Tick();
        }
    }

    Ref<TickScheduler> scheduler;
    std::string fired;
};

// Timeline: "a" runs at 0 s, the turn of "b" passes silently at 3 s, "c" runs at 6 s and the pass
// ends at 9 s. The checks stand 0.1 s to either side of the last two moments, at 5.9, 6.1, 8.9 and
// 9.1 s.
TEST_F(TickSchedulerTest, TheStartPassRunsItsTasksOneCooldownApartThenTheTicksBegin) {
    scheduler->AddTask(Task("a", ScheduledTask::kNeverByTicking, true));
    scheduler->AddTask(Task("b", ScheduledTask::kNeverByTicking, false));
    scheduler->AddTask(Task("c", ScheduledTask::kNeverByTicking, true));
    GameFlags::SetInGame(true);
    EXPECT_EQ(fired, "a") << "the first task runs at once";
    RunSeconds(5.9);
    EXPECT_EQ(fired, "a") << "the second is not marked for the pass, but the third waits for its turn too";
    RunSeconds(0.2);
    EXPECT_EQ(fired, "ac");
    RunSeconds(2.8);
    EXPECT_FALSE(scheduler->IsRunning());
    RunSeconds(0.2);
    EXPECT_TRUE(scheduler->IsRunning()) << "after the third wait, three cooldowns of 3 s";
    RunSeconds(30);
    EXPECT_EQ(fired, "ac") << "an interval of 0 is never due by ticking";
}

// With a cooldown of 3, firings fall on ticks 1, 4 and 7. If the fired task kept its place at the
// front, tick 4 would give "a" again and "b" would never get a turn.
TEST_F(TickSchedulerTest, OneDueTaskFiresPerTickThenTheCooldownHoldsTheRest) {
    StartTicking();
    scheduler->AddTask(Task("a", ScheduledTask::kEveryTick));
    scheduler->AddTask(Task("b", ScheduledTask::kEveryTick));
    Ticks(1);
    EXPECT_EQ(fired, "a") << "only the earlier of two due tasks";
    Ticks(2);
    EXPECT_EQ(fired, "a") << "the cooldown of 3 ticks";
    Ticks(1);
    EXPECT_EQ(fired, "ab") << "the one fired went to the end of the list";
    Ticks(3);
    EXPECT_EQ(fired, "aba");
}

// A due tick missed while the condition fails is not made up later: when the condition holds again
// after tick 840, the task still waits for the next multiple of 420.
TEST_F(TickSchedulerTest, ATaskWithAnIntervalFiresOnItsMultiplesWhileItsConditionHolds) {
    StartTicking();
    bool holds = true;
    scheduler->AddTask(Task("r", 420, false, false, &holds));
    Ticks(419);
    EXPECT_EQ(fired, "");
    Ticks(1);
    EXPECT_EQ(fired, "r") << "tick 420";
    holds = false;
    Ticks(420);
    EXPECT_EQ(fired, "r") << "tick 840 passes while the condition fails";
    holds = true;
    Ticks(420);
    EXPECT_EQ(fired, "rr") << "tick 1260";
}

TEST_F(TickSchedulerTest, TheHintOptionDecidesWhatAFiredTaskBecomes) {
    GameOptions::SetPromptLevel(static_cast<std::int32_t>(HintLevel::Once));
    StartTicking();
    const auto once = Task("o", ScheduledTask::kEveryTick);
    const auto kept = Task("p", ScheduledTask::kEveryTick, false, true);
    scheduler->AddTask(once);
    scheduler->AddTask(kept);
    // Tick 1 fires "o", which then leaves the list; "p" has the field to itself on ticks 4, 7 and
    // 10.
    Ticks(10);
    EXPECT_EQ(fired, "oppp") << "a hint shown once is gone; a persistent one keeps coming";
    EXPECT_FALSE(scheduler->ContainsTask(once));
    EXPECT_TRUE(scheduler->ContainsTask(kept));

    GameOptions::SetPromptLevel(static_cast<std::int32_t>(HintLevel::None));
    scheduler->AddTask(Task("x", ScheduledTask::kEveryTick));
    EXPECT_EQ(scheduler->GetTasks().size(), 1u) << "no hints: new tasks are ignored";
    GameFlags::SetInGame(false);
    // The level goes back to Repeat just long enough to get the task into the list, since None
    // would refuse it. Play is left first so that entering it again at None is what does the
    // dropping.
    GameOptions::SetPromptLevel(static_cast<std::int32_t>(HintLevel::Repeat));
    scheduler->AddTask(once);
    GameOptions::SetPromptLevel(static_cast<std::int32_t>(HintLevel::None));
    GameFlags::SetInGame(true);
    EXPECT_FALSE(scheduler->ContainsTask(once)) << "entering play without hints drops all but persistent tasks";
    EXPECT_TRUE(scheduler->ContainsTask(kept));
}

TEST_F(TickSchedulerTest, LeavingPlayOrACameraFocusStopsTheTicksAndTheTasksStay) {
    scheduler->AddTask(Task("a", ScheduledTask::kEveryTick));
    GameFlags::SetInGame(true);
    // The single task costs the start pass one wait of 3 s although it is not marked for it, so
    // the tick loop is already going when the camera takes over at 3.5 s.
    RunSeconds(3.5);
    GameFlags::SetCameraFocusActive(true);
    const std::int32_t ticks = scheduler->GetTickCount();
    RunSeconds(10);
    EXPECT_EQ(scheduler->GetTickCount(), ticks) << "the loop waits but does not tick while the camera is held";
    EXPECT_TRUE(scheduler->IsTickLoopRunning());
    GameFlags::SetCameraFocusActive(false);
    RunSeconds(1);
    EXPECT_EQ(scheduler->GetTickCount(), ticks + 1);
    EXPECT_EQ(fired, "a");

    GameFlags::SetInGame(false);
    EXPECT_FALSE(scheduler->IsTickLoopRunning());
    RunSeconds(10);
    EXPECT_EQ(fired, "a");
    EXPECT_EQ(scheduler->GetTasks().size(), 1u);
    GameFlags::SetInGame(true);
    EXPECT_TRUE(scheduler->IsTickLoopRunning()) << "a new loop";
    EXPECT_EQ(scheduler->GetTickCount(), 0) << "the counters start again";
}

// The first "a" runs at 0 s and play stops at 1 s, before the turn of "b". The second pass runs
// "a" at once and "b" after 3 s, and would end at 6 s; the checks come at 4 s.
TEST_F(TickSchedulerTest, LeavingPlayInTheStartPassEndsIt) {
    scheduler->AddTask(Task("a", ScheduledTask::kNeverByTicking, true));
    scheduler->AddTask(Task("b", ScheduledTask::kNeverByTicking, true));
    GameFlags::SetInGame(true);
    RunSeconds(1);
    GameFlags::SetInGame(false);
    RunSeconds(1);
    GameFlags::SetInGame(true);
    RunSeconds(4);
    EXPECT_EQ(fired, "aab") << "the first pass stopped where it was; the new one ran from the start";
    EXPECT_FALSE(scheduler->IsRunning()) << "the new pass has one more wait";
}

TEST_F(TickSchedulerTest, ThePerkReminderRunsInTheStartPassWhilePointsWait) {
    GameState& profile = SelectNewSlot();
    profile.GetData().level = 3;
    PerkTree::Reset();
    PerkTree::ScheduleReminder();
    PerkTree::ScheduleReminder();
    ASSERT_EQ(scheduler->GetTasks().size(), 1u) << "one reminder";
    EXPECT_EQ(scheduler->GetTasks().front()->GetInterval(), PerkTree::kReminderInterval);
    GameFlags::SetInGame(true);
    EXPECT_FALSE(TakeErrors().empty()) << "the notice was asked for (there is no popup manager here)";

    // Taking the task out of the list does not make it schedulable again: what blocks a second
    // reminder is kept apart from the list, and Reset clears it. The closing Reset keeps that
    // static state from reaching the next test.
    scheduler->RemoveTask(PerkTree::GetReminderTask());
    PerkTree::ScheduleReminder();
    EXPECT_TRUE(scheduler->GetTasks().empty()) << "made once until the next load";
    PerkTree::Reset();
    PerkTree::ScheduleReminder();
    EXPECT_EQ(scheduler->GetTasks().size(), 1u) << "a load schedules it again";
    PerkTree::Reset();
}

TEST_F(TickSchedulerTest, LevelsFiveTenAndFifteenAndANewStageShowTheMilestoneLater) {
    Instantiate(Resources::LoadPrefab("ui/popups/popups"));
    RunFrames(2);
    const Ref<ToastView> toast = PopupManager::Instance()->toastView;
    GameFlags::SetInGame(true);
    EventChannelRegistry::LevelChanged.Raise({}, LevelChangedArgs(6));
    EventChannelRegistry::EvoStageChanged.Raise({}, EvoStageChangedArgs(1));
    // Longer than the 15 s delay of a milestone, so a toast wrongly scheduled by either event
    // would have opened by now.
    RunSeconds(20);
    EXPECT_FALSE(toast->IsOpen()) << "level 6 and the first stage are no milestones";

    EventChannelRegistry::LevelChanged.Raise({}, LevelChangedArgs(5));
    // Seen from the event, the checks fall at 14.5, 15.5 and 20.5 s, while the toast stands from
    // 15 to 19 s.
    RunSeconds(14.5);
    EXPECT_FALSE(toast->IsOpen());
    RunSeconds(1);
    EXPECT_TRUE(toast->IsOpen()) << "15 s after level 5";
    RunSeconds(5);
    EXPECT_FALSE(toast->IsOpen()) << "for 4 s";

    int rating = 0;
    // The handler writes to a local by reference, so the count must be declared before the
    // subscription. It is read straight after the two events with no time run, which shows that
    // the rating prompt does not share the toast's delay.
    const Subscription asked = TickScheduler::Events().ratingPromptDue.Subscribe([&rating] { ++rating; });
    EventChannelRegistry::EvoStageChanged.Raise({}, EvoStageChangedArgs(2));
    EventChannelRegistry::EvoStageChanged.Raise({}, EvoStageChangedArgs(3));
    EXPECT_EQ(rating, 1) << "the second stage only";
    RunSeconds(16);
    EXPECT_TRUE(toast->IsOpen());
    TakeErrors(); // the notice's wording: this folder holds no texts
}

} // namespace

} // namespace sitework::test
