/// Runs the hints and reminders of play: once a second it fires at most one due task whose condition holds, then
/// waits a cooldown; on entering play a start pass runs the tasks marked for it, one after another. It also shows the
/// milestone notice at levels 5, 10 and 15 and when the expansion stage advances.
#pragma once

#include "career/hints/scheduled_task.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/objects/event.h"
#include "engine_api/system/engine_static.h"
#include "foundation/core/manager.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

struct EvoStageChangedArgs;
struct InGameChangedArgs;
struct LevelChangedArgs;

/// The player's prompt option, as the scheduler reads it.
enum class HintLevel : std::int32_t {
    None = 0,
    /// A task that fired is dropped unless it is persistent.
    Once = 1,
    /// A task that fired goes to the end of the list and fires again when due.
    Repeat = 2,
};

struct TickSchedulerEvents {
    /// The second expansion stage was reached in play: the moment to ask the player for a rating, for whoever
    /// offers that.
    Event<> ratingPromptDue;
};

class TickScheduler final : public Manager<TickScheduler> {
public:
    static constexpr float kTickSeconds = 1.0f;
    static constexpr std::int32_t kMilestoneText = 3613;
    static constexpr float kMilestoneSeconds = 4.0f;
    /// Seconds of game time before the milestone notice shows.
    static constexpr float kMilestoneDelay = 15.0f;

    /// Ticks to wait after a task fired; also the seconds between the tasks of the start pass.
    std::int32_t cooldown = 10;

    static void DescribeFields(FieldTable<TickScheduler>& fields);
    static TickSchedulerEvents& Events();
    /// Set by the mission code: whether a job is loaded, and whether it runs. Unset, none is.
    static EngineStatic<Delegate<bool()>> missionLoaded;
    static EngineStatic<Delegate<bool()>> missionRunning;

    /// Ignored while the player has switched hints off; duplicates are not checked.
    void AddTask(std::shared_ptr<ScheduledTask> task);
    void RemoveTask(const std::shared_ptr<ScheduledTask>& task);
    bool ContainsTask(const std::shared_ptr<ScheduledTask>& task) const;
    void ResetCounters();
    /// One second of play: see the header's summary.
    void Tick();

    void OnInGameChanged(const InGameChangedArgs& args);
    void OnLevelChanged(const LevelChangedArgs& args);
    void OnStageChanged(const EvoStageChangedArgs& args);

    const std::vector<std::shared_ptr<ScheduledTask>>& GetTasks() const { return tasks; }
    std::int32_t GetTickCount() const { return tickCount; }
    bool IsRunning() const { return running; }
    bool IsTickLoopRunning() const { return tickLoop.IsRunning(); }

    static HintLevel GetHintLevel();

protected:
    Routine OnInitialize() override;
    Routine Deactivate() override;
    void OnDestroy() override;

private:
    Routine StartPass();
    Routine TickLoop();
    void StopTickLoop();
    void Unsubscribe();
    static bool IsMissionLoaded();
    static bool IsMissionRunning();
    static void ShowMilestoneNotice();

    std::vector<std::shared_ptr<ScheduledTask>> tasks;
    Coroutine tickLoop;
    Coroutine startPass;
    std::int32_t tickCount = 0;
    std::int32_t cooldownLeft = 0;
    bool running = false;
};

} // namespace sitework
