// Runs the hints and reminders of play: once a second it fires at most one due task whose condition holds, then waits a
// cooldown; on entering play a start pass runs the tasks marked for it, one after another.
#include "career/hints/tick_scheduler.h"

#include "data/config/game_flags.h"
#include "data/config/game_options.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>
#include <array>

namespace sitework {

namespace {

// Two coroutines drive the hints: a start pass over a copy of the task list, and a loop that calls
// Tick. Tick does nothing until the running flag is set, either by the end of the start pass or by
// reaching the first level. Entering play resets the counters and restarts the coroutines; leaving
// it stops them. Level and stage events come in through the same registry, and their handlers hold
// this object's address, so they must be removed before it goes.
EngineStatic<TickSchedulerEvents> events;

constexpr std::array kMilestoneLevels{5, 10, 15};
constexpr int kFirstLevel = 1;
constexpr int kRatingStage = 2;

} // namespace

EngineStatic<Delegate<bool()>> TickScheduler::missionLoaded;
EngineStatic<Delegate<bool()>> TickScheduler::missionRunning;

void TickScheduler::DescribeFields(FieldTable<TickScheduler>& fields) {
    fields.Inherit<ManagerBase>();
    fields.Add("cooldown", &TickScheduler::cooldown);
}

TickSchedulerEvents& TickScheduler::Events() {
    return *events;
}

HintLevel TickScheduler::GetHintLevel() {
    const std::int32_t level = GameOptions::GetPromptLevel();
    // An option value outside the known range counts as Repeat, so hints stay on.
    if (level < static_cast<std::int32_t>(HintLevel::None) || level > static_cast<std::int32_t>(HintLevel::Repeat)) {
        return HintLevel::Repeat;
    }
    return static_cast<HintLevel>(level);
}

Routine TickScheduler::OnInitialize() {
    // Tasks added before initialisation are lost here.
    tasks.clear();
    EventChannelRegistry::InGameChanged.Add({this, &TickScheduler::OnInGameChanged});
    EventChannelRegistry::LevelChanged.Add({this, &TickScheduler::OnLevelChanged});
    EventChannelRegistry::EvoStageChanged.Add({this, &TickScheduler::OnStageChanged});
    ResetCounters();
    co_return;
}

Routine TickScheduler::Deactivate() {
    // The tasks and the event handlers stay, unlike in OnDestroy, so entering play again can
    // restart the loops.
    StopTickLoop();
    ResetCounters();
    co_await NextFrame();
}

void TickScheduler::OnDestroy() {
    StopTickLoop();
    Unsubscribe();
    ResetCounters();
    tasks.clear();
}

void TickScheduler::Unsubscribe() {
    EventChannelRegistry::InGameChanged.Remove({this, &TickScheduler::OnInGameChanged});
    EventChannelRegistry::LevelChanged.Remove({this, &TickScheduler::OnLevelChanged});
    EventChannelRegistry::EvoStageChanged.Remove({this, &TickScheduler::OnStageChanged});
}

void TickScheduler::AddTask(std::shared_ptr<ScheduledTask> task) {
    // With hints off even a persistent task is refused; persistence only protects tasks that are
    // already in the list.
    if (!task || GetHintLevel() == HintLevel::None) {
        return;
    }
    tasks.push_back(std::move(task));
}

void TickScheduler::RemoveTask(const std::shared_ptr<ScheduledTask>& task) {
    // Tasks are matched by pointer and only the first match goes, so a task added twice is still
    // there once.
    const auto found = std::ranges::find(tasks, task);
    if (found != tasks.end()) {
        tasks.erase(found);
        Log::Info("A scheduled hint was removed");
    }
}

bool TickScheduler::ContainsTask(const std::shared_ptr<ScheduledTask>& task) const {
    return std::ranges::find(tasks, task) != tasks.end();
}

void TickScheduler::ResetCounters() {
    tickCount = 0;
    cooldownLeft = 0;
    running = false;
}

void TickScheduler::Tick() {
    if (!running) {
        return;
    }
    ++tickCount;
    // After a task fires on tick 20 with a cooldown of 10, ticks 21 to 29 fire nothing and tick 30
    // can fire again. A task that falls due in between is not queued: with an interval of 25 it
    // misses tick 25 and waits for tick 50.
    if (cooldownLeft > 0) {
        --cooldownLeft;
    }
    if (cooldownLeft == 0) {
        for (auto it = tasks.begin(); it != tasks.end(); ++it) {
            if (!(*it)->IsDue(tickCount) || !(*it)->Holds()) {
                continue;
            }
            // The action may add or remove tasks: keep the task and take it out of the list first.
            const std::shared_ptr<ScheduledTask> task = *it;
            tasks.erase(it);
            task->Run();
            // Going to the back of the list lets the other tasks have their turn first. The option
            // is read after the action, so a change made by the action already counts.
            if (GetHintLevel() != HintLevel::Once || task->GetPersistent()) {
                tasks.push_back(task);
            }
            cooldownLeft = cooldown;
            // Besides limiting a tick to one task, this leaves the loop before the iterator,
            // invalidated by the erase, is used again.
            break;
        }
    }
    // A negative cooldown setting would otherwise leave a value that never equals 0, and no task
    // would fire again.
    cooldownLeft = std::max(cooldownLeft, 0);
}

void TickScheduler::OnInGameChanged(const InGameChangedArgs& args) {
    if (!args.inGame) {
        StopTickLoop();
        return;
    }
    ResetCounters();
    if (GetHintLevel() == HintLevel::None) {
        // These tasks are gone for good; switching hints back on does not restore them.
        std::erase_if(tasks, [](const std::shared_ptr<ScheduledTask>& task) { return !task->GetPersistent(); });
    }
    StopTickLoop();
    if (!IsMissionLoaded()) {
        startPass = StartCoroutine(StartPass());
    }
    tickLoop = StartCoroutine(TickLoop());
}

void TickScheduler::StopTickLoop() {
    // A start pass left unfinished would set the scheduler running in the middle of the next one.
    for (Coroutine* loop : {&tickLoop, &startPass}) {
        if (loop->IsRunning()) {
            StopCoroutine(*loop);
        }
        *loop = {};
    }
}

Routine TickScheduler::StartPass() {
    // A copy: an action may change the list, and the pass goes over the tasks it began with.
    const std::vector<std::shared_ptr<ScheduledTask>> pass = tasks;
    for (const std::shared_ptr<ScheduledTask>& task : pass) {
        if (task->GetRunAtStart() && task->Holds()) {
            task->Run();
        }
        // The wait follows every task, even one that did not run: four tasks with a cooldown of 10
        // delay regular ticking by 40 seconds. Tick calls made meanwhile return early and count
        // nothing.
        co_await Seconds(static_cast<float>(cooldown));
    }
    running = true;
}

Routine TickScheduler::TickLoop() {
    while (GameFlags::IsInGame()) {
        co_await Seconds(kTickSeconds);
        // Skipped seconds are not counted at all, so intervals and the cooldown pause while a
        // mission runs or the camera is focused.
        if (!GameFlags::IsCameraFocusActive() && !IsMissionRunning()) {
            Tick();
        }
    }
}

void TickScheduler::OnLevelChanged(const LevelChangedArgs& args) {
    if (!GameFlags::IsInGame()) {
        return;
    }
    if (args.level == kFirstLevel) {
        running = true;
    }
    if (std::ranges::find(kMilestoneLevels, args.level) != kMilestoneLevels.end()) {
        ShowMilestoneNotice();
    }
}

void TickScheduler::OnStageChanged(const EvoStageChangedArgs& args) {
    if (!GameFlags::IsInGame() || args.stage < kRatingStage) {
        return;
    }
    ShowMilestoneNotice();
    // The notice shows for stage 2 and each later one, the rating event only for stage 2 itself.
    if (args.stage == kRatingStage) {
        events->ratingPromptDue.Raise();
    }
}

void TickScheduler::ShowMilestoneNotice() {
    PopupManager::ShowToastById(TextId{kMilestoneText}, 0, true, kMilestoneSeconds, kMilestoneDelay);
}

bool TickScheduler::IsMissionLoaded() {
    return (*missionLoaded)();
}

bool TickScheduler::IsMissionRunning() {
    return (*missionRunning)();
}

SITEWORK_COMPONENT(TickScheduler);

} // namespace sitework
