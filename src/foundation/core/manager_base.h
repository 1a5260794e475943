/// What every manager is: it takes the engine's three per-frame messages once and calls the callbacks that components
/// have subscribed, and it is set up, with the other managers of the scene, in the order of its priority.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/delegate.h"
#include "engine_api/objects/event.h"
#include "foundation/core/fixed_update_channel.h"
#include "foundation/core/late_update_channel.h"
#include "foundation/core/update_channel.h"

#include <cstdint>
#include <vector>

namespace sitework {

/// Changes of subscription are queued and applied when the manager's next dispatch of any channel begins, never in
/// the middle of one. Callbacks run from the last subscribed to the first; one whose object is gone is passed over.
/// Nothing is dispatched until every manager of the scene has finished its set-up.
class ManagerBase : public Behaviour, public IUpdateChannel, public IFixedUpdateChannel, public ILateUpdateChannel {
public:
    /// Set-up order: lower first.
    std::int32_t priority = 0;
    /// The scene clean-up leaves this manager's callbacks alone.
    bool persistent = false;

    static void DescribeFields(FieldTable<ManagerBase>& fields);

    /// Whether this manager has finished its set-up since it last woke.
    bool IsInitialized() const { return initialized; }

    void AddUpdate(Action callback) final;
    void RemoveUpdate(const Action& callback) final;
    void AddFixedUpdate(Action callback) final;
    void RemoveFixedUpdate(const Action& callback) final;
    void AddLateUpdate(Action callback) final;
    void RemoveLateUpdate(const Action& callback) final;

    /// -1, 0 or 1 by ascending priority; -1, with an error, when the other is no live manager.
    int CompareTo(const Ref<ManagerBase>& other) const;

    /// Applies the queued changes of every channel that has any.
    void ApplyPendingChanges();
    bool HasPendingChanges() const { return frame.dirty || fixed.dirty || late.dirty; }

    /// Active callbacks of each channel, counted with those whose object is gone.
    std::size_t UpdateCount() const { return frame.active.size(); }
    std::size_t FixedUpdateCount() const { return fixed.active.size(); }
    std::size_t LateUpdateCount() const { return late.active.size(); }

    /// Logs the numbers of callbacks that are still subscribed, if there are any.
    void LogLeftoverCallbacks() const;
    /// Drops every callback, queued or active, unless the manager is persistent.
    void ClearCallbacks();

    /// Ends once this manager has applied its queued changes.
    Routine WaitForPendingChanges();

    // Hooks of the framework's walks. A manager that has nothing to do in one leaves it: the base ends at once.

    /// The set-up, which the initialisation run awaits manager by manager in priority order.
    virtual Routine Initialize();
    virtual Routine OnInitialize() { co_return; }
    /// Activation: when the game starts.
    virtual Routine OnPrepare() { co_return; }
    virtual Routine OnLateInitialize() { co_return; }
    /// Deactivation: when the game is left, after the save.
    virtual Routine Deactivate() { co_return; }

    // The state of the scene's framework, shared by all managers.

    static bool InitializationStarted();
    static bool AllInitialized();
    /// Ends in the step in which the last manager of the scene finishes its set-up, so that what waits for it goes
    /// on in that same frame; at once when that has happened already. Started before the run, it waits for the run.
    static Routine WaitForAllInitialized();
    /// Raised once when the last manager of the scene has finished its set-up; a manager that wakes drops its
    /// listeners.
    static Event<>& OnAllInitialized();
    /// The managers found by the last initialisation run, in priority order. Some may have been destroyed since.
    static const std::vector<Ref<ManagerBase>>& Managers();

    /// Set-up of every manager of the loaded scenes, one after another in ascending priority; then dispatch starts.
    Routine InitializeAll();

    // Walks over `Managers`, each hook awaited before the next manager's starts. The hooks run on their own
    // manager, so that they end with it; a manager that is gone or switched off is passed over.

    /// Activation of every manager, then one frame.
    Routine PrepareAll();
    Routine LateInitializeAll();
    /// Deactivation of every manager.
    Routine DeactivateAll();
    /// Waits until every manager has applied its queued changes, then applies this one's.
    Routine SettleAll();
    Routine WaitForAll();

    /// Logs and drops the callbacks of every manager of the last run that is not persistent: between scenes.
    static void CleanUpSceneManagers();

    /// Yields one frame.
    static Routine WaitOneFrame();

protected:
    ManagerBase() = default;

    /// Stops dispatch in every manager until the next initialisation run has ended.
    static void ResetFramework();
    /// Starts the initialisation run on this manager unless another has started it.
    void StartInitializationOnce();

    void MarkInitializedFlag() { initialized = true; }
    void ClearInitializedFlag() { initialized = false; }

private:
    struct Channel {
        std::vector<Action> active;
        std::vector<Action> pendingAdds;
        std::vector<Action> pendingRemoves;
        bool dirty = false;

        void Add(Action callback);
        void Remove(const Action& callback);
        void Apply();
        void Dispatch() const;
    };

    void Update() final;
    void FixedUpdate() final;
    void LateUpdate() final;
    void Dispatch(const Channel& channel);

    /// Runs `hook` of each manager of the last run, awaiting each.
    Routine WalkManagers(Routine (ManagerBase::*hook)());

    Channel frame;
    Channel fixed;
    Channel late;
    bool initialized = false;
};

} // namespace sitework
