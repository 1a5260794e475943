// What every manager is: it takes the engine's three per-frame messages once and calls the callbacks that components
// have subscribed, and it is set up, with the other managers of the scene, in the order of its priority.
#include "foundation/core/manager_base.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"

#include <algorithm>

namespace sitework {
namespace {

struct FrameworkState {
    bool initializationStarted = false;
    bool allInitialized = false;
    Coroutine initializationRun;
    Event<> onAllInitialized;
    std::vector<Ref<ManagerBase>> managers;
};
EngineStatic<FrameworkState> framework;

void EraseFirst(std::vector<Action>& list, const Action& callback) {
    if (const auto found = std::find(list.begin(), list.end(), callback); found != list.end()) {
        list.erase(found);
    }
}

bool Holds(const std::vector<Action>& list, const Action& callback) {
    return std::find(list.begin(), list.end(), callback) != list.end();
}

} // namespace

void ManagerBase::DescribeFields(FieldTable<ManagerBase>& fields) {
    fields.Add("priority", &ManagerBase::priority);
    fields.Add("persistent", &ManagerBase::persistent);
}

// A callback that is already queued for adding is held once as well: two adds before a dispatch must not make two
// entries that one remove would leave half in place.
void ManagerBase::Channel::Add(Action callback) {
    EraseFirst(pendingRemoves, callback);
    if (Holds(active, callback) || Holds(pendingAdds, callback)) {
        return;
    }
    pendingAdds.push_back(std::move(callback));
    dirty = true;
}

void ManagerBase::Channel::Remove(const Action& callback) {
    EraseFirst(pendingAdds, callback);
    if (!Holds(active, callback) || Holds(pendingRemoves, callback)) {
        return;
    }
    pendingRemoves.push_back(callback);
    dirty = true;
}

void ManagerBase::Channel::Apply() {
    for (const Action& callback : pendingRemoves) {
        EraseFirst(active, callback);
    }
    // Callbacks of destroyed objects would never be removed by their owners.
    std::erase_if(active, [](const Action& callback) { return !callback; });
    for (Action& callback : pendingAdds) {
        if (callback) {
            active.push_back(std::move(callback));
        }
    }
    pendingAdds.clear();
    pendingRemoves.clear();
    dirty = false;
}

// The list is read afresh on every step: a callback may clear it, and then the walk ends. A callback that fails is
// logged and the others still run.
void ManagerBase::Channel::Dispatch() const {
    for (std::size_t i = active.size(); i > 0;) {
        --i;
        if (i >= active.size()) {
            break;
        }
        const Action callback = active[i];
        RunGuarded(callback);
    }
}

void ManagerBase::AddUpdate(Action callback) {
    frame.Add(std::move(callback));
}

void ManagerBase::RemoveUpdate(const Action& callback) {
    frame.Remove(callback);
}

void ManagerBase::AddFixedUpdate(Action callback) {
    fixed.Add(std::move(callback));
}

void ManagerBase::RemoveFixedUpdate(const Action& callback) {
    fixed.Remove(callback);
}

void ManagerBase::AddLateUpdate(Action callback) {
    late.Add(std::move(callback));
}

void ManagerBase::RemoveLateUpdate(const Action& callback) {
    late.Remove(callback);
}

int ManagerBase::CompareTo(const Ref<ManagerBase>& other) const {
    if (!other) {
        Log::Error(*this, "a manager was compared with something that is no live manager");
        return -1;
    }
    return priority < other->priority ? -1 : (priority > other->priority ? 1 : 0);
}

void ManagerBase::ApplyPendingChanges() {
    if (frame.dirty) {
        frame.Apply();
    }
    if (fixed.dirty) {
        fixed.Apply();
    }
    if (late.dirty) {
        late.Apply();
    }
}

void ManagerBase::Update() {
    Dispatch(frame);
}

void ManagerBase::FixedUpdate() {
    Dispatch(fixed);
}

void ManagerBase::LateUpdate() {
    Dispatch(late);
}

void ManagerBase::Dispatch(const Channel& channel) {
    if (!framework->allInitialized) {
        return;
    }
    if (HasPendingChanges()) {
        ApplyPendingChanges();
    }
    channel.Dispatch();
}

void ManagerBase::LogLeftoverCallbacks() const {
    if (frame.active.empty() && fixed.active.empty() && late.active.empty()) {
        return;
    }
    Log::Info("{} still holds callbacks: {} per frame, {} per physics step, {} late", GetGameObject().Name(),
              frame.active.size(), fixed.active.size(), late.active.size());
}

void ManagerBase::ClearCallbacks() {
    if (persistent) {
        return;
    }
    frame = {};
    fixed = {};
    late = {};
}

Routine ManagerBase::WaitForPendingChanges() {
    while (HasPendingChanges()) {
        co_await NextFrame();
    }
}

Routine ManagerBase::Initialize() {
    co_await NextFrame();
}

bool ManagerBase::InitializationStarted() {
    return framework->initializationStarted;
}

bool ManagerBase::AllInitialized() {
    return framework->allInitialized;
}

Routine ManagerBase::WaitForAllInitialized() {
    while (!framework->allInitialized) {
        // A run that is stopped, or replaced by a manager that wakes meanwhile, ends the wait for it within a frame.
        if (const Coroutine run = framework->initializationRun; run.IsRunning()) {
            co_await run;
        } else {
            co_await NextFrame();
        }
    }
}

Event<>& ManagerBase::OnAllInitialized() {
    return framework->onAllInitialized;
}

const std::vector<Ref<ManagerBase>>& ManagerBase::Managers() {
    return framework->managers;
}

void ManagerBase::ResetFramework() {
    FrameworkState& state = *framework;
    state.initializationStarted = false;
    state.allInitialized = false;
    state.onAllInitialized = Event<>();
}

void ManagerBase::StartInitializationOnce() {
    if (framework->initializationStarted) {
        return;
    }
    framework->initializationStarted = true;
    framework->initializationRun = StartCoroutine(InitializeAll());
}

Routine ManagerBase::InitializeAll() {
    std::vector<Ref<ManagerBase>> found = FindObjectsOfType<ManagerBase>();
    // Stable, so that managers of one priority keep the order of the scene and every run is the same.
    std::stable_sort(found.begin(), found.end(),
                     [](const Ref<ManagerBase>& a, const Ref<ManagerBase>& b) { return a->CompareTo(b) < 0; });
    framework->managers = found;
    co_await WalkManagers(&ManagerBase::Initialize);
    framework->allInitialized = true;
    framework->onAllInitialized.Raise();
}

Routine ManagerBase::WalkManagers(Routine (ManagerBase::*hook)()) {
    // A copy: a manager that wakes meanwhile starts a run of its own, which replaces the list.
    const std::vector<Ref<ManagerBase>> managers = framework->managers;
    for (const Ref<ManagerBase>& manager : managers) {
        if (!manager || !manager->GetGameObject().IsActiveInHierarchy()) {
            continue;
        }
        const Coroutine running = manager->StartCoroutine((manager.Get()->*hook)());
        co_await running;
    }
}

Routine ManagerBase::PrepareAll() {
    co_await WalkManagers(&ManagerBase::OnPrepare);
}

Routine ManagerBase::LateInitializeAll() {
    co_await WalkManagers(&ManagerBase::OnLateInitialize);
    co_await NextFrame();
}

Routine ManagerBase::DeactivateAll() {
    co_await WalkManagers(&ManagerBase::Deactivate);
}

Routine ManagerBase::SettleAll() {
    co_await WaitForAll();
    ApplyPendingChanges();
}

Routine ManagerBase::WaitForAll() {
    co_await WalkManagers(&ManagerBase::WaitForPendingChanges);
}

void ManagerBase::CleanUpSceneManagers() {
    for (const Ref<ManagerBase>& manager : framework->managers) {
        if (manager && !manager->persistent) {
            manager->LogLeftoverCallbacks();
            manager->ClearCallbacks();
        }
    }
}

Routine ManagerBase::WaitOneFrame() {
    co_await NextFrame();
}

} // namespace sitework
